// The print jobs' PDF writer; see HostPdf.h.
#include "host/HostPdf.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <new>
#include <system_error>
#include <thread>

namespace {

constexpr size_t kOutChunk = 64 * 1024;  // the sink gets at least this much a call, but for the last
constexpr int kLevel = Z_BEST_SPEED;
constexpr int32 kMaxWorkers = 4;

// Objects 1 and 2 are the catalogue and the page tree, written last.
constexpr uint32 kCatalog = 1, kPages = 2;

std::string Ref(uint32 n) { return std::to_string(n) + " 0 R"; }

}  // namespace

void Host_Pdf_Number(std::string& out, double v, int decimals) {
  char buf[64];
  if (!std::isfinite(v)) v = 0;
  const double r = std::round(v);
  std::to_chars_result res;
  if (std::fabs(v - r) < 0.5 * std::pow(10.0, -decimals) && std::fabs(r) < 1e15) {
    res = std::to_chars(buf, buf + sizeof buf, int64(r));
  } else {
    res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (res.ec == std::errc()) {
      char* e = res.ptr;
      while (e[-1] == '0') --e;
      if (e[-1] == '.') --e;
      res.ptr = e;
    }
  }
  if (res.ec == std::errc()) out.append(buf, res.ptr);
  else out += '0';
}

HostPdfWriter::HostPdfWriter(Sink sink, int32 workers)
    : sink_(std::move(sink)),
      workers_(std::clamp<int32>(workers > 0 ? workers : int32(std::thread::hardware_concurrency()), 1, kMaxWorkers)),
      xref_(3, 0) {
  out_.reserve(kOutChunk * 2);
  Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

HostPdfWriter::~HostPdfWriter() = default;

void HostPdfWriter::Put(const char* s, size_t n) {
  out_.insert(out_.end(), s, s + n);
  offset_ += n;
  if (out_.size() >= kOutChunk) Flush();
}

void HostPdfWriter::Flush() {
  if (!out_.empty() && !failed_ && !sink_(out_.data(), out_.size())) failed_ = true;
  out_.clear();
}

uint32 HostPdfWriter::New_Object() {
  xref_.push_back(0);
  return uint32(xref_.size() - 1);
}

void HostPdfWriter::Begin_Object(uint32 n) {
  xref_[n] = offset_;
  Put(std::to_string(n) + " 0 obj\n");
}

template <class F>
uint32 HostPdfWriter::Deflated_Stream(const std::string& dict, size_t pieces, F&& piece) {
  if (failed_ || finished_) return 0;
  z_stream z{};
  if (deflateInit(&z, kLevel) != Z_OK) {
    failed_ = true;
    return 0;
  }
  const uint32 n = New_Object(), length = New_Object();
  Begin_Object(n);
  Put(dict + " /Filter /FlateDecode /Length " + Ref(length) + " >>\nstream\n");
  const uint64 start = offset_;
  uint8 chunk[16384];
  for (size_t i = 0; i <= pieces && !failed_; ++i) {
    const bool last = i == pieces;
    const std::span<const uint8> in = last ? std::span<const uint8>() : piece(i);
    z.next_in = const_cast<uint8*>(in.data());
    z.avail_in = uInt(in.size());
    int rc;
    do {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_ERROR) {
        failed_ = true;
        break;
      }
      Put(reinterpret_cast<const char*>(chunk), sizeof chunk - z.avail_out);
    } while (z.avail_out == 0 || (last && rc != Z_STREAM_END));
  }
  deflateEnd(&z);
  const uint64 bytes = offset_ - start;
  Put("\nendstream\nendobj\n");
  Begin_Object(length);
  Put(std::to_string(bytes) + "\nendobj\n");
  return failed_ ? 0 : n;
}

namespace {

// Row y of an image as the PNG filter "up" (2) gives it: the filter's byte,
// then each byte of the row (red, green, blue) less the byte above it.
void Predict_Row(const uint32* px, size_t stride, int32 w, int32 y, uint8* out) {
  out[0] = 2;
  const uint32* p = px + size_t(y) * stride;
  uint8* o = out + 1;
  if (y == 0) {
    for (int32 x = 0; x < w; ++x, o += 3) o[0] = uint8(p[x] >> 16), o[1] = uint8(p[x] >> 8), o[2] = uint8(p[x]);
    return;
  }
  const uint32* u = p - stride;
  for (int32 x = 0; x < w; ++x, o += 3) {
    o[0] = uint8((p[x] >> 16) - (u[x] >> 16));
    o[1] = uint8((p[x] >> 8) - (u[x] >> 8));
    o[2] = uint8(p[x] - u[x]);
  }
}

// Rows [y0, y1) of an image, predicted and deflated on their own as a piece
// of a raw deflate stream: the last piece ends the stream, the others end on
// a byte boundary, so that the pieces in order make one stream. It reads
// only the pixels and writes only itself, so that pieces are made at once.
struct ImageBand {
  int32 y0 = 0, y1 = 0;
  bool last = false;
  std::vector<uint8> out;
  uLong adler = 1;  // of the predicted rows
  size_t bytes = 0;  // how many predicted bytes
  bool ok = false;

  // Runs on a worker: memory running short fails the band (and so the
  // image and the document) instead of leaving the thread by an exception.
  void Make(const uint32* px, size_t stride, int32 w) {
    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    try {
      Deflate(z, px, stride, w);
    } catch (const std::bad_alloc&) {
      ok = false;
      out = {};
    }
    deflateEnd(&z);
  }

  void Deflate(z_stream& z, const uint32* px, size_t stride, int32 w) {
    const size_t row_bytes = size_t(w) * 3 + 1;
    bytes = row_bytes * size_t(y1 - y0);
    out.resize(deflateBound(&z, uLong(bytes)) + 64);
    std::vector<uint8> row(row_bytes);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    int rc = Z_OK;
    for (int32 y = y0; y < y1 && rc == Z_OK; ++y) {
      Predict_Row(px, stride, w, y, row.data());
      adler = adler32(adler, row.data(), uInt(row_bytes));
      z.next_in = row.data();
      z.avail_in = uInt(row_bytes);
      rc = deflate(&z, y + 1 < y1 ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH);
      if (rc == Z_OK && z.avail_in != 0) rc = Z_BUF_ERROR;  // the bound was wrong
    }
    ok = last ? rc == Z_STREAM_END : rc == Z_OK;
    out.resize(out.size() - z.avail_out);
  }
};

// An image of fewer rows a band than this is not split.
constexpr int32 kBandRows = 128;

}  // namespace

uint32 HostPdfWriter::Image(const uint32* px, size_t stride, int32 w, int32 h) {
  if (px == nullptr || w <= 0 || h <= 0 || failed_ || finished_) return 0;
  // The rows in bands, each deflated by a worker of its own (the first by
  // this thread); the zlib stream is their pieces between its header and
  // the checksum of the whole.
  const int32 nbands = std::clamp(h / kBandRows, 1, workers_);
  std::vector<ImageBand> bands(static_cast<size_t>(nbands));
  for (int32 i = 0; i < nbands; ++i) {
    bands[size_t(i)].y0 = int32(int64(h) * i / nbands);
    bands[size_t(i)].y1 = int32(int64(h) * (i + 1) / nbands);
    bands[size_t(i)].last = i + 1 == nbands;
  }
  std::vector<std::thread> workers;
  workers.reserve(bands.size());
  for (size_t i = 1; i < bands.size(); ++i) {
    try {
      workers.emplace_back([&band = bands[i], px, stride, w] { band.Make(px, stride, w); });
    } catch (const std::system_error&) {
      break;  // made below, here
    }
  }
  bands[0].Make(px, stride, w);
  for (std::thread& t : workers) t.join();
  for (size_t i = workers.size() + 1; i < bands.size(); ++i) bands[i].Make(px, stride, w);
  uLong adler = 1;
  size_t length = 2 + 4;
  for (const ImageBand& b : bands) {
    if (!b.ok) {
      failed_ = true;
      return 0;
    }
    adler = adler32_combine(adler, b.adler, z_off_t(b.bytes));
    length += b.out.size();
  }
  const uint32 n = New_Object();
  Begin_Object(n);
  Put("<< /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
      " /ColorSpace /DeviceRGB /BitsPerComponent 8 /DecodeParms << /Predictor 12 /Colors 3 /BitsPerComponent 8"
      " /Columns " + std::to_string(w) + " >> /Filter /FlateDecode /Length " + std::to_string(length) +
      " >>\nstream\n");
  const uint8 header[2] = {0x78, 0x01};  // deflate, 32 KiB window, the fastest level
  Put(reinterpret_cast<const char*>(header), 2);
  for (const ImageBand& b : bands) Put(reinterpret_cast<const char*>(b.out.data()), b.out.size());
  const uint8 sum[4] = {uint8(adler >> 24), uint8(adler >> 16), uint8(adler >> 8), uint8(adler)};
  Put(reinterpret_cast<const char*>(sum), 4);
  Put("\nendstream\nendobj\n");
  return failed_ ? 0 : n;
}

uint32 HostPdfWriter::Content(const std::string& ops) {
  constexpr size_t kPiece = 64 * 1024;
  const auto* bytes = reinterpret_cast<const uint8*>(ops.data());
  return Deflated_Stream("<<", (ops.size() + kPiece - 1) / kPiece, [&](size_t i) {
    return std::span<const uint8>(bytes + i * kPiece, std::min(kPiece, ops.size() - i * kPiece));
  });
}

bool HostPdfWriter::Page(double width, double height, uint32 content, const std::vector<uint32>& images) {
  if (failed_ || finished_ || content == 0) return false;
  const uint32 n = New_Object();
  Begin_Object(n);
  std::string s = "<< /Type /Page /Parent " + Ref(kPages) + " /MediaBox [0 0 ";
  Host_Pdf_Number(s, width);
  s += ' ';
  Host_Pdf_Number(s, height);
  s += "] /Resources << /XObject <<";
  for (uint32 i : images) s += " /I" + std::to_string(i) + ' ' + Ref(i);
  s += " >> >> /Contents " + Ref(content) + " >>\nendobj\n";
  Put(s);
  pages_.push_back(n);
  return !failed_;
}

bool HostPdfWriter::Finish() {
  if (failed_ || finished_) return false;
  finished_ = true;
  Begin_Object(kPages);
  std::string s = "<< /Type /Pages /Kids [";
  for (uint32 p : pages_) s += ' ' + Ref(p);
  s += " ] /Count " + std::to_string(pages_.size()) + " >>\nendobj\n";
  Put(s);
  Begin_Object(kCatalog);
  Put("<< /Type /Catalog /Pages " + Ref(kPages) + " >>\nendobj\n");
  const uint64 xref = offset_;
  Put("xref\n0 " + std::to_string(xref_.size()) + "\n0000000000 65535 f \n");
  for (size_t i = 1; i < xref_.size(); ++i) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(xref_[i]));
    Put(entry, 20);
  }
  Put("trailer\n<< /Size " + std::to_string(xref_.size()) + " /Root " + Ref(kCatalog) + " >>\nstartxref\n" +
      std::to_string(xref) + "\n%%EOF\n");
  Flush();
  return !failed_;
}
