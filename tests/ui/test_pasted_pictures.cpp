// Pictures another program offers on the clipboard (the headless backend's
// stand-in for the desktop), pasted with the Edit menu's Paste: each is the
// picture the same file placed with the photo panel's New button gives, 32
// bits deep and reduced to what the unit shows, and the saved project keeps
// it so: a 32-bit "CLIP" of rows the format's 16,380-byte row takes. A table
// of bitmaps of every depth and packing, and PNG pictures.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "DispatchTestSupport.h"
#include "doc/ParsDISC.h"
#include "doc/VoskFile.h"
#include "host/HostCodecs.h"
#include "host/HostScript.h"
#include "pixel/OPUtil.h"
#include "pixel/ParsBMP.h"
#include "platform/SysIO.h"

namespace {

using Bytes = std::vector<uint8>;

void Put16(Bytes& b, uint32 v) {
  b.push_back(uint8(v));
  b.push_back(uint8(v >> 8));
}
void Put32(Bytes& b, uint32 v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The colour of pixel (x, y) of the test pictures: bands across, a ramp
// down.
uint32 Colour_At(int32 x, int32 y, int32 h) {
  static constexpr uint32 kBands[4] = {0xD03020, 0x20A040, 0x3050E0, 0xF0E0C0};
  const uint32 c = kBands[(x / 7) % 4];
  const uint32 shade = uint32(255 - 200 * y / std::max(h, 1));
  return (((c >> 16) & 0xFF) * shade / 255) << 16 | (((c >> 8) & 0xFF) * shade / 255) << 8 | (c & 0xFF) * shade / 255;
}

// A BMP file of w x h pixels at bitcount (1, 4, 8: the palette of the
// bands, the ramp left out; rle: 8 bits packed in runs), bottom row first.
Bytes Bmp(int32 w, int32 h, uint16 bitcount, bool rle) {
  const uint32 ncolors = bitcount <= 8 ? (1u << bitcount) : 0;
  std::vector<uint32> palette(ncolors);
  for (uint32 i = 0; i < ncolors; ++i) palette[i] = Colour_At(int32(7 * (i % 4)), 0, h) ^ (i / 4 * 0x010101u);
  const auto index_at = [&](int32 x) { return uint32((x / 7) % 4) % std::max<uint32>(ncolors, 1); };
  Bytes pixels;
  for (int32 y = h - 1; y >= 0; --y) {
    if (rle) {
      for (int32 x = 0; x < w;) {
        int32 run = 1;
        while (x + run < w && run < 255 && index_at(x + run) == index_at(x)) ++run;
        pixels.push_back(uint8(run));
        pixels.push_back(uint8(index_at(x)));
        x += run;
      }
      pixels.push_back(0);
      pixels.push_back(y == 0 ? 1 : 0);  // end of line, or of the bitmap
      continue;
    }
    Bytes row;
    uint32 bits = 0, nbits = 0;
    for (int32 x = 0; x < w; ++x) {
      const uint32 c = Colour_At(x, y, h);
      if (bitcount <= 8) {
        bits = bits << bitcount | index_at(x);
        nbits += bitcount;
        if (nbits == 8) row.push_back(uint8(bits)), bits = nbits = 0;
      } else if (bitcount == 16) {
        Put16(row, ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31));
      } else {
        row.push_back(uint8(c));
        row.push_back(uint8(c >> 8));
        row.push_back(uint8(c >> 16));
        if (bitcount == 32) row.push_back(0);
      }
    }
    if (nbits != 0) row.push_back(uint8(bits << (8 - nbits)));
    while (row.size() % 4 != 0) row.push_back(0);
    pixels.insert(pixels.end(), row.begin(), row.end());
  }
  Bytes b = {'B', 'M'};
  const uint32 offset = 14 + 40 + 4 * ncolors;
  Put32(b, offset + uint32(pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, uint32(w));
  Put32(b, uint32(h));
  Put16(b, 1);
  Put16(b, bitcount);
  Put32(b, rle ? 1 : 0);
  Put32(b, uint32(pixels.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, ncolors);
  Put32(b, 0);
  for (uint32 c : palette) Put32(b, c);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// A PNG of w x h pixels (alpha: the left half half clear).
Bytes Png(int32 w, int32 h, bool alpha) {
  Bytes px(size_t(w) * size_t(h) * 4);
  for (int32 y = 0; y < h; ++y)
    for (int32 x = 0; x < w; ++x) {
      const uint32 c = Colour_At(x, y, h);
      uint8* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8(c), p[1] = uint8(c >> 8), p[2] = uint8(c >> 16), p[3] = alpha && x < w / 2 ? 128 : 255;
    }
  Bytes out;
  EXPECT_EQ(Host_Encode_PNG(HostImageSource{px.data(), w, h, size_t(w) * 4, 72}, alpha, out), HC_OK);
  return out;
}

// A PNG written a row at a time (row(y, bytes) fills one row of samples),
// so that a picture of any size costs one row of memory: colour type 2
// (RGB) or 3 (palette, with tRNS giving each entry's alpha when trns is
// not empty), 8 bits a sample.
Bytes Png_Rows(int32 w, int32 h, uint8 colour_type, const std::vector<uint32>& palette, const Bytes& trns,
               const std::function<void(int32, uint8*)>& row) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto chunk = [&](const char* type, const Bytes& body) {
    for (int s : {24, 16, 8, 0}) out.push_back(uint8(body.size() >> s));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    const uint32 crc = uint32(crc32(0, typed.data(), uInt(typed.size())));
    for (int s : {24, 16, 8, 0}) out.push_back(uint8(crc >> s));
  };
  Bytes ihdr;
  for (uint32 v : {uint32(w), uint32(h)})
    for (int s : {24, 16, 8, 0}) ihdr.push_back(uint8(v >> s));
  for (uint8 b : {uint8(8), colour_type, uint8(0), uint8(0), uint8(0)}) ihdr.push_back(b);
  chunk("IHDR", ihdr);
  if (colour_type == 3) {
    Bytes plte;
    for (uint32 c : palette)
      for (int s : {16, 8, 0}) plte.push_back(uint8(c >> s));
    chunk("PLTE", plte);
    if (!trns.empty()) chunk("tRNS", trns);
  }
  const size_t rowbytes = size_t(w) * (colour_type == 2 ? 3 : 1);
  Bytes line(rowbytes + 1), idat;
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, 6), Z_OK);
  Bytes buf(1 << 16);
  for (int32 y = 0; y <= h; ++y) {
    const bool last = y == h;
    if (!last) {
      line[0] = 0;  // no filter
      row(y, line.data() + 1);
    }
    z.next_in = line.data();
    z.avail_in = last ? 0 : uInt(line.size());
    int r = Z_OK;
    do {
      z.next_out = buf.data();
      z.avail_out = uInt(buf.size());
      r = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      idat.insert(idat.end(), buf.begin(), buf.begin() + std::ptrdiff_t(buf.size() - z.avail_out));
    } while (z.avail_out == 0 || (last && r != Z_STREAM_END));
  }
  deflateEnd(&z);
  chunk("IDAT", idat);
  chunk("IEND", {});
  return out;
}

// A palette PNG of w x h whose left half is the palette's clear entry.
Bytes Palette_Png(int32 w, int32 h) {
  return Png_Rows(w, h, 3, {0x2040E0, 0xF0E0C0}, {0, 255}, [w](int32, uint8* p) {
    for (int32 x = 0; x < w; ++x) p[x] = x < w / 2 ? 0 : 1;
  });
}

uint32 BE(const Bytes& b, size_t at, int n) {
  uint32 v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | b[at + size_t(i)];
  return v;
}

// The picture of the photo on top of unit 1: its basis in the render cache
// as depth, bounds and pixels (blue, green, red; alpha left out), and
// whether it has a mask.
struct Picture {
  int16 depth = 0;
  Rect bounds{};
  bool mask = false;
  std::vector<uint32> pixels;
};
Picture Top_Photo() {
  Picture p;
  const a_oj_master& oj = Doc_Unit(1)->oj;
  const a_oj_item& item = oj.list[oj.nlist - 1];
  if (item.kind != PHOTO_BLOCK || item.ph == nullptr) return p;
  int32 ix = 0;
  if (!Find_Basis(item.ph->spec.source.sid, ix)) return p;
  const a_masked_gworld& body = Cache_Entry(ix)->c.body;
  const PixMap& pm = body.fore->pix;
  p.depth = pm.pixelSize;
  p.bounds = pm.bounds;
  p.mask = body.mask != nullptr;
  if (p.depth != 32) return p;
  for (int32 y = 0; y < pm.bounds.bottom - pm.bounds.top; ++y)
    for (int32 x = 0; x < pm.bounds.right - pm.bounds.left; ++x)
      p.pixels.push_back(reinterpret_cast<const uint32*>(pm.baseAddr + size_t(y) * PixMap_RowBytes(pm))[x] &
                         0xFFFFFF);
  return p;
}

class PastedPictures : public dispatchtest::Dispatch {
 protected:
  void SetUp() override {
    dispatchtest::Dispatch::SetUp();
    if (HasFatalFailure()) return;
    ParsBMP_Init();  // the clipboard's bitmap reader, as the program installs it
  }
};

TEST_F(PastedPictures, ArePlacedAndStoredAsTheSameFilesWouldBe) {
  struct Case {
    const char* what;
    const char* type;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"mono bitmap", "image/bmp", Bmp(640, 420, 1, false)},
      {"16-colour bitmap", "image/bmp", Bmp(640, 420, 4, false)},
      {"palette bitmap", "image/bmp", Bmp(640, 420, 8, false)},
      {"run-length bitmap", "image/bmp", Bmp(640, 420, 8, true)},
      {"16-bit bitmap", "image/bmp", Bmp(640, 420, 16, false)},
      {"24-bit bitmap", "image/bmp", Bmp(64, 42, 24, false)},
      {"32-bit bitmap", "image/bmp", Bmp(640, 420, 32, false)},
      {"small palette bitmap", "image/bmp", Bmp(50, 30, 8, false)},
      {"PNG", "image/png", Png(640, 420, false)},
      {"PNG with transparency", "image/png", Png(640, 420, true)},
      {"a PNG 16000 pixels wide", "image/png", Png(16000, 1, false)},
      {"palette PNG with a clear colour", "image/png", Palette_Png(640, 420)},
      {"a PNG of 12000 x 12000", "image/png", Png_Rows(12000, 12000, 2, {}, {}, [](int32 y, uint8* p) {
         for (int32 x = 0; x < 12000; ++x) {
           const uint32 c = Colour_At(x / 20, y / 20, 600);
           p[3 * x] = uint8(c >> 16), p[3 * x + 1] = uint8(c >> 8), p[3 * x + 2] = uint8(c);
         }
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(PHOTO_PHASE);
    // The file placed with the photo panel's New button.
    const std::string file = tmp_ + "/picture" + (std::string(c.type) == "image/png" ? ".png" : ".bmp");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                std::streamsize(c.bytes.size()));
    Host_Script_Push_Answer(HOST_ANSWER_OPEN, file);
    DoMenuEvent(PANEL_ONESHOT, PHOTO_NEW_BUTTON, false, false);
    Host_Script_Reset();
    const Picture placed = Top_Photo();
    (void)Sounds();
    ASSERT_EQ(placed.depth, 32) << "the file was not placed";
    // The same picture from another program, pasted.
    Host_Clipboard_Foreign_Set({{c.type, c.bytes}});
    DoMenuEvent(MENU_EDIT, EDIT_PASTE, false, false);
    const std::vector<int16> heard = Sounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), SND_NULL), 0) << "the paste was refused";
    ASSERT_EQ(Doc_Unit(1)->oj.list[Doc_Unit(1)->oj.nlist - 1].ph->spec.source.kind, SOURCE_CLIPBOARD);
    const Picture pasted = Top_Photo();
    EXPECT_EQ(pasted.depth, 32);
    EXPECT_EQ(pasted.bounds, placed.bounds);
    EXPECT_EQ(pasted.mask, placed.mask);
    EXPECT_TRUE(pasted.pixels == placed.pixels) << "the pasted picture is not the file's";

    // Saved: one picture, 32 bits deep, its rows within 16,380 bytes; and
    // it reads back.
    const std::string project = tmp_ + "/pasted.CD4";
    FSSpec spec{};
    ASSERT_TRUE(Path_From_Text(spec, project.c_str()));
    ASSERT_TRUE(Doc_Write(FMT_DISC, spec));
    std::ifstream in(project, std::ios::binary);
    const Bytes f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int clips = 0;
    for (size_t pos = 4; pos + 12 <= f.size();) {
      const size_t len = BE(f, pos + 8, 4), body = pos + 12;
      if (std::memcmp(&f[pos], "CLIP", 4) == 0) {
        ++clips;
        ASSERT_GE(len, 22u);
        const int32 width = int32(int16(BE(f, body + 18, 2))) - int32(int16(BE(f, body + 14, 2)));
        EXPECT_EQ(BE(f, body + 20, 2), 32u) << "depth of the stored picture";
        EXPECT_LE(width * 4, 16380) << "a stored row";
        EXPECT_EQ(width, pasted.bounds.right - pasted.bounds.left);
      }
      pos = body + len;
    }
    EXPECT_EQ(clips, 1);
    Doc_Dispose();
    ASSERT_TRUE(Read_DISC(spec, false)) << "defects " << defects;
    const Picture read = Top_Photo();
    EXPECT_EQ(read.bounds, pasted.bounds);
    EXPECT_TRUE(read.pixels == pasted.pixels);
    Dispose_Doc_Buffers();
    Cache_Clear();
  }
}

}  // namespace
