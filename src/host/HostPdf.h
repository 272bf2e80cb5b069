// A PDF document written to a sink as it is made, for the print jobs: pages
// whose content draws filled rectangles and opaque RGB images. Each image is
// one object, compressed once as it is added (rows predicted from the row
// above, then deflated at zlib's fastest level: photo-like pictures come out
// smaller and several times faster than deflate alone at its default level),
// and any number of pages may show it. A large image is compressed in bands
// of rows at once, by worker threads that read only its pixels and write
// only their own band; the bands make one stream. Each object goes to the
// sink as soon as it is made.
//
// A failed write of the sink stops the document: every later call does
// nothing and answers failure.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Types.h"

class HostPdfWriter {
 public:
  using Sink = std::function<bool(const uint8* data, size_t length)>;
  // workers: how many threads may compress an image (0: as many as the
  // machine has processors, at most 4).
  explicit HostPdfWriter(Sink sink, int32 workers = 0);
  ~HostPdfWriter();
  HostPdfWriter(const HostPdfWriter&) = delete;
  HostPdfWriter& operator=(const HostPdfWriter&) = delete;

  // An image of w x h opaque pixels (0x00RRGGBB words, rows `stride` words
  // apart, top row first) as an object of the document: its number, which
  // page content names as /I<number>; 0 when it could not be written.
  uint32 Image(const uint32* px, size_t stride, int32 w, int32 h);
  // A page content stream (PDF operators): its object number; 0 on failure.
  uint32 Content(const std::string& ops);
  // A page of width x height points drawing the content `content`, which
  // uses the images `images`. FALSE on failure.
  bool Page(double width, double height, uint32 content, const std::vector<uint32>& images);
  // The page tree, the cross-reference table and the trailer; the sink has
  // had the whole document when this answers TRUE.
  bool Finish();
  bool Failed() const { return failed_; }

 private:
  uint32 New_Object();
  void Begin_Object(uint32 n);
  void Put(const char* s, size_t n);
  void Put(const std::string& s) { Put(s.data(), s.size()); }
  void Flush();
  // A stream object of the bytes piece(0) .. piece(pieces - 1) (spans),
  // deflated, whose dictionary starts with `dict`; its length is an object
  // of its own, written after it. Its number; 0 on failure.
  template <class F>
  uint32 Deflated_Stream(const std::string& dict, size_t pieces, F&& piece);

  Sink sink_;
  int32 workers_;                 // threads that may compress an image
  std::vector<uint8> out_;        // what waits for the sink
  uint64 offset_ = 0;             // bytes handed to the sink and waiting
  std::vector<uint64> xref_;      // each object's offset, by number (0: none)
  std::vector<uint32> pages_;     // the page objects, in order
  bool failed_ = false;
  bool finished_ = false;
};

// Appends a number as PDF writes it: an integer without a point, any other
// value with at most `decimals` decimals and no trailing zeros.
void Host_Pdf_Number(std::string& out, double v, int decimals = 4);
