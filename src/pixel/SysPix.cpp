/*
 * Fills, copies and per-pixel access for pixel maps, plus one colour-index lookup for worlds. The
 * 8-bit A and B accessors and the 32-bit frame fills keep a snapshot of a map's base, stride and
 * bounds in a slot of g_pix; the 16-bit, 1-bit and other 32-bit accessors bind through the Asm32
 * routines. Each Init must come before the reads and writes it serves, and each Stop does nothing.
 * The generic accessors record the depth at Init, and GetDot32, PutDot32 and Stop dispatch on it.
 * Frames are clipped to the map by Frame_Bands and painted in runs of at most 32767 pixels.
 */
#include "pixel/SysPix.h"

#include <algorithm>
#include <cstring>

#include "pixel/Asm32.h"
#include "pixel/SysBlt.h"
#include "platform/Quickdraw.h"
#include "platform/SysErr.h"
#include "platform/SysMem.h"
#include "platform/SysVideo.h"
#include "platform/SysWin.h"

a_8_to_1_mapping White_transparent1;

namespace {

// Slots indexed by a_pix_range; in this file only PIX8A, PIX8B and PIX32A are ever filled, by
// Bind_Slot.
a_pix_rec g_pix[8];
// Depth recorded by GenericPixA_Init; before any Init it is 0, which every switch below takes as
// its default, 32-bit case.
int16 genericA_bitsperpixel = 0;
int16 genericB_bitsperpixel = 0;

// Filled at load time too, so code that runs before module start-up (and
// tests) sees the finished table.
const bool kWhiteTableBuilt = [] {
  // Runs during static initialisation; SysPix_Init only overwrites a plain global array, so
  // calling it again at module start-up gives the same table.
  SysPix_Init();
  return true;
}();

// The difference is taken in 32 bits so that wide int16 bounds cannot overflow, and inverted
// bounds give 0 rather than a negative size.
inline int32 Width(const PixMap& pm) { return std::max<int32>(int32(pm.bounds.right) - pm.bounds.left, 0); }
inline int32 Height(const PixMap& pm) { return std::max<int32>(int32(pm.bounds.bottom) - pm.bounds.top, 0); }

inline uint8* Base(const PixMap& pm) { return reinterpret_cast<uint8*>(pm.baseAddr); }

// Address of (col, row) in a binding; 64-bit offsets for tall maps with wide rows.
inline uint8* DotAddr(const a_pix_rec& b, int32 col, int32 row, int32 bytesPerPixel) {
  // Offset = (row - top) x rowbytes + (col - left) x bytes per pixel; e.g. bounds top 10, left 5,
  // rowbytes 400, 4-byte pixel (7, 12): 2 x 400 + 2 x 4 = 808.
  return reinterpret_cast<uint8*>(b.base) + int64(row - b.bounds.top) * int64(b.rowbytes) +
         int64(col - b.bounds.left) * bytesPerPixel;
}

// Bytes are stored in BGRA memory order whatever the host's byte order.
inline void Put_Pixel32(uint8* p, a_win_pixel32 c) {
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
  p[3] = c.a;
}

// The bands of a frame of `thickness` inside `box`, each limited to the map's
// bounds: rows are painted with `rowFill`(col, row, len), the side bands
// column by column with `colFill`(col, bottom row, len) going up.
template <typename RowFill, typename ColFill>
void Frame_Bands(const Rect& box, int16 thickness, const Rect& bounds, RowFill rowFill, ColFill colFill) {
  // Zero or negative thickness paints nothing, and so does a box lying wholly left or right of the
  // map.
  if (thickness <= 0) return;
  const int32 t = thickness;
  const int32 left = std::max<int32>(box.left, bounds.left);
  const int32 right = std::min<int32>(box.right, bounds.right);
  if (right <= left) return;
  auto rows = [&](int32 from, int32 to) {  // full-width band, rows [from, to)
    from = std::max<int32>(from, bounds.top);
    to = std::min<int32>(to, bounds.bottom);
    for (int32 v = from; v < to; ++v) rowFill(left, v, right - left);
  };
  const int32 innerTop = int32(box.top) + t;
  const int32 innerBottom = int32(box.bottom) - t;
  // Top band: rows from box.top to box.top + t, never past box.bottom.
  rows(box.top, std::min<int32>(innerTop, box.bottom));
  // The bottom band starts no higher than the top band's end, so a thick frame paints each row
  // once; e.g. box rows 0-10 with t 8: the top band is rows 0-7, innerBottom is 2, and the bottom
  // band is rows 8-9.
  rows(std::max<int32>(innerBottom, innerTop), box.bottom);
  // When the two bands meet or cross there is no interior left, so no side bands are needed.
  if (innerBottom <= innerTop) return;
  const int32 top = std::max<int32>(innerTop, bounds.top);
  const int32 bottom = std::min<int32>(innerBottom, bounds.bottom);
  if (bottom <= top) return;
  auto cols = [&](int32 from, int32 to) {
    from = std::max<int32>(from, bounds.left);
    to = std::min<int32>(to, bounds.right);
    // Each column fill starts at the lowest interior row and runs up bottom - top pixels, covering
    // rows top to bottom - 1.
    for (int32 h = from; h < to; ++h) colFill(h, bottom - 1, bottom - top);
  };
  cols(box.left, std::min<int32>(int32(box.left) + t, box.right));
  // The right band starts no further left than the left band's end, so narrow boxes do not paint a
  // column twice.
  cols(std::max<int32>(int32(box.right) - t, int32(box.left) + t), box.right);
}

}  // namespace

void SysPix_Init() {
  // Every index is set to 1, then 255 alone is set to 0.
  std::fill(std::begin(White_transparent1), std::end(White_transparent1), uint8(1));
  White_transparent1[255] = 0;
}

// ---------------------------------------------------------------------------
// Whole-map contents
// ---------------------------------------------------------------------------

void PixMap_Zero(const PixMap& pix) {
  // A map without pixels is left alone; the fill covers PixMap_Len bytes, row padding included.
  if (pix.baseAddr != nullptr) Asm32_FillBytes(pix.baseAddr, PixMap_Len(pix), 0);
}

void GWorld_Zero(a_gworld_rec* world) {
  if (world != nullptr) PixMap_Zero(world->pix);
}

void PixMap_Ones(const PixMap& pix) {
  if (pix.baseAddr != nullptr) Asm32_FillBytes(pix.baseAddr, PixMap_Len(pix), 255);
}

void PixMap8_Fill(const PixMap& pix, uint8 val) {
  if (pix.baseAddr != nullptr) Asm32_FillBytes(pix.baseAddr, PixMap_Len(pix), val);
}

void PixMap16_Fill(const PixMap& pix, uint16 val) {
  if (pix.baseAddr == nullptr) return;
  // n is the pixel count; each pixel is stored low byte first, as the little-endian 16-bit layout
  // needs. When both bytes are equal (e.g. 0x0000), a plain byte fill does it.
  const uint32 n = PixMap_Len(pix) / 2;
  uint8* p = Base(pix);
  const uint8 lo = uint8(val), hi = uint8(val >> 8);
  if (lo == hi) {
    Asm32_FillBytes(p, n * 2, lo);
    return;
  }
  for (uint32 i = 0; i < n; ++i) {
    p[2 * i] = lo;
    p[2 * i + 1] = hi;
  }
}

void PixMap32_Fill(const PixMap& pix, a_win_pixel32 val) {
  // When all four channels are equal (e.g. opaque white), a byte fill does it; otherwise the
  // union's raw word is stored once per 4 bytes.
  if (pix.pixelSize == 32) {
    if (pix.baseAddr == nullptr) return;
    const uint32 n = PixMap_Len(pix) / 4;
    uint8* p = Base(pix);
    if (val.b == val.g && val.g == val.r && val.r == val.a) {
      Asm32_FillBytes(p, n * 4, val.b);
      return;
    }
    // The union's value is the four bytes in memory order, so whole words can be stored.
    const uint32 word = val.raw;
    for (uint32 i = 0; i < n; ++i) std::memcpy(p + 4 * uint64(i), &word, 4);
  } else if (pix.pixelSize == 24) {
    const int32 width = Width(pix), height = Height(pix);
    if (pix.baseAddr == nullptr || width == 0 || height == 0) return;
    // 24-bit pixels are blue, green, red everywhere else, so the fill lays
    // the colour down in that order too.
    uint8* row0 = Base(pix);
    // Only the first row is built pixel by pixel; each later row is a copy of the whole first row,
    // stride included.
    for (int32 h = 0; h < width; ++h) {
      row0[3 * h] = val.b;
      row0[3 * h + 1] = val.g;
      row0[3 * h + 2] = val.r;
    }
    const uint32 stride = PixMap_RowBytes(pix);
    for (int32 v = 1; v < height; ++v) Asm32_BlockMove(row0, row0 + int64(v) * stride, stride);
  } else {
    QUIT();
  }
}

void PixMap8_To_8(PixMapPtr pix, const a_8_to_8_mapping& map) {
  if (pix->baseAddr == nullptr) return;
  uint8* p = Base(*pix);
  // Every byte, padding included, is replaced by its entry in the table.
  for (uint32 i = 0, n = PixMap_Len(*pix); i < n; ++i) p[i] = map[p[i]];
}

void PixMap_Copy(const PixMap& src, PixMap& dst) {
  // New_PixMap rewrites dst's fields, so src's base, bounds and stride are read from this copy.
  const PixMap from = src;  // dst may be the same record
  if (from.baseAddr == nullptr) {
    // A source without pixels gives an empty map of the same depth and colour table.
    New_Empty_PixMap(dst, from.pixelSize, from.pmTable);
    return;
  }
  New_PixMap(dst, from.bounds, from.pixelSize, from.pmTable);
  // When the new pixels cannot be had, dst is left without pixels and nothing is copied.
  if (dst.baseAddr == nullptr) return;
  const uint32 ss = PixMap_RowBytes(from), ds = PixMap_RowBytes(dst);
  // Equal strides: one block move of the shorter length.
  if (ss == ds) {
    Asm32_BlockMove(from.baseAddr, dst.baseAddr, std::min(PixMap_Len(from), PixMap_Len(dst)));
    return;
  }
  // A record filled in by hand may have a wider stride than a map made here:
  // copy row by row so the new block is never overrun.
  const uint32 n = std::min(ss, ds);
  // Each row copies the narrower stride's bytes, so neither block is overrun.
  for (int32 v = 0, h = Height(from); v < h; ++v)
    Asm32_BlockMove(Base(from) + int64(v) * ss, Base(dst) + int64(v) * ds, n);
}

// ---------------------------------------------------------------------------
// 8-bit dot accessors
// ---------------------------------------------------------------------------

namespace {
void Bind_Slot(a_pix_range slot, const PixMap* pix, int16 pixelsize) {
  // A snapshot: a map given new pixels or new bounds later needs another Init.
  a_pix_rec& b = g_pix[slot];
  b.base = pix->baseAddr;
  b.rowbytes = PixMap_RowBytes(*pix);
  b.bounds = pix->bounds;
  b.pixelsize = pixelsize;
}
}  // namespace

void PixA_Init(PixMapPtr pix) { Bind_Slot(PIX8A, pix, 8); }
void PixB_Init(PixMapPtr pix) { Bind_Slot(PIX8B, pix, 8); }
// Unchecked; col and row are in the map's own coordinates, not counted from 0.
uint8 PixA_GetDot(int16 col, int16 row) { return *DotAddr(g_pix[PIX8A], col, row, 1); }
uint8 PixB_GetDot(int16 col, int16 row) { return *DotAddr(g_pix[PIX8B], col, row, 1); }
void PixA_PutDot(int16 col, int16 row, uint8 val) { *DotAddr(g_pix[PIX8A], col, row, 1) = val; }
void PixB_PutDot(int16 col, int16 row, uint8 val) { *DotAddr(g_pix[PIX8B], col, row, 1) = val; }

void PixA_ScaleDot(int16 col, int16 row, uint8 val) {
  uint8* p = DotAddr(g_pix[PIX8A], col, row, 1);
  *p = uint8(uint32(*p) * val / 255);
}
void PixB_ScaleDot(int16 col, int16 row, uint8 val) {
  uint8* p = DotAddr(g_pix[PIX8B], col, row, 1);
  *p = uint8(uint32(*p) * val / 255);
}

// Empty, so that callers' Init/Stop pairs stay balanced for every depth.
void PixA_Stop() {}
void PixB_Stop() {}
void Pix16A_Stop() {}
void Pix16B_Stop() {}
void Pix32A_Stop() {}
void Pix32B_Stop() {}
void BitA_Stop() {}
void BitB_Stop() {}

void Pix16A_Init(PixMapPtr pix) { Asm32_Pix16A_Init(pix); }
uint16 Pix16A_GetDot(int16 col, int16 row) { return Asm32_Pix16A_GetDot(col, row); }
void Pix16A_PutDot(int16 col, int16 row, uint16 val) { Asm32_Pix16A_PutDot(col, row, val); }
void Pix32A_Init(PixMapPtr pix) { Asm32_Pix32A_Init(pix); }
void Pix32A_PutDot(int16 col, int16 row, const a_pixel32* val) { Asm32_Pix32A_PutDot(col, row, val); }

// ---------------------------------------------------------------------------
// Depth-independent accessors
// ---------------------------------------------------------------------------

void GenericPixA_Init(PixMapPtr pix) {
  // Depth 1 binds the bit accessor, 8 the PIX8A slot, 16 the 16-bit routine; every other depth, 24
  // included, binds the 32-bit routine.
  genericA_bitsperpixel = pix->pixelSize;
  switch (pix->pixelSize) {
    case 1: Asm32_BitA_Init(pix); break;
    case 8: PixA_Init(pix); break;
    case 16: Asm32_Pix16A_Init(pix); break;
    default: Asm32_Pix32A_Init(pix); break;
  }
}

void GenericPixB_Init(PixMapPtr pix) {
  genericB_bitsperpixel = pix->pixelSize;
  switch (pix->pixelSize) {
    case 1: Asm32_BitB_Init(pix); break;
    case 8: PixB_Init(pix); break;
    case 16: Asm32_Pix16B_Init(pix); break;
    default: Asm32_Pix32B_Init(pix); break;
  }
}

void GenericPixA_GetDot32(int16 col, int16 row, a_win_pixel32& pixel) {
  switch (genericA_bitsperpixel) {
    // Only r is written at depths 1 and 8, so g, b and a keep whatever the caller left in pixel.
    case 1: pixel.r = Asm32_BitA_GetDot(col, row) != 0 ? 255 : 0; break;
    case 8: pixel.r = PixA_GetDot(col, row); break;
    case 16: {
      const uint16 p = Asm32_Pix16A_GetDot(col, row);
      const uint8 r5 = (p >> 10) & 31, g5 = (p >> 5) & 31, b5 = p & 31;
      // Widened as v x 8 + v / 4, so that 31 gives 255, 16 gives 132 and 0 gives 0.
      pixel.r = uint8(r5 * 8 + r5 / 4);
      pixel.g = uint8(g5 * 8 + g5 / 4);
      pixel.b = uint8(b5 * 8 + b5 / 4);
      break;
    }
    default: Asm32_Pix32A_GetDot(col, row, &pixel); break;
  }
}

void GenericPixB_PutDot32(int16 col, int16 row, const a_win_pixel32& pixel) {
  switch (genericB_bitsperpixel) {
    // Red alone decides the bit: 128 and above set it.
    case 1: Asm32_BitB_PutDot(col, row, pixel.r >= 128 ? 1 : 0); break;
    case 8: PixB_PutDot(col, row, pixel.r); break;
    case 16:
      // Each channel keeps its top 5 bits, red shifted into bits 10-14 and green into 5-9, and bit
      // 15 stays clear; e.g. r 255, g 0, b 255 gives 0x7C1F.
      Asm32_Pix16B_PutDot(col, row, uint16((pixel.r / 8) * 1024 + (pixel.g / 8) * 32 + pixel.b / 8));
      break;
    default: Asm32_Pix32B_PutDot(col, row, &pixel); break;
  }
}

void GenericPixA_Stop() {
  // Dispatches on the depth recorded by GenericPixA_Init, which must have been called first.
  switch (genericA_bitsperpixel) {
    case 1: BitA_Stop(); break;
    case 8: PixA_Stop(); break;
    case 16: Pix16A_Stop(); break;
    default: Pix32A_Stop(); break;
  }
}

void GenericPixB_Stop() {
  switch (genericB_bitsperpixel) {
    case 1: BitB_Stop(); break;
    case 8: PixB_Stop(); break;
    case 16: Pix16B_Stop(); break;
    default: Pix32B_Stop(); break;
  }
}

// ---------------------------------------------------------------------------
// Frames and row/column fills
// ---------------------------------------------------------------------------

void Pix8_FillRow(int16 startcol, int16 startrow, int16 len, uint8 color) {
  if (len <= 0) return;
  // Writes len bytes to the right of the start through the PIX8A binding; zero or negative len
  // writes nothing.
  std::memset(DotAddr(g_pix[PIX8A], startcol, startrow, 1), color, size_t(len));
}

void Pix8_FillCol(int16 startcol, int16 startrow, int16 len, uint8 color) {
  const a_pix_rec& b = g_pix[PIX8A];
  // Each next pixel is one row higher (startrow - i).
  for (int32 i = 0; i < len; ++i) *DotAddr(b, startcol, int32(startrow) - i, 1) = color;
}

// Records the map's own depth, but the 32-bit fills always write 4 bytes a pixel.
void M2_Pix32A_Init(PixMapPtr pix) { Bind_Slot(PIX32A, pix, pix->pixelSize); }
void M2_Pix32A_Stop() {}

void M2_Pix32_FillRow(int16 startcol, int16 startrow, int16 len, a_win_pixel32 color) {
  const a_pix_rec& b = g_pix[PIX32A];
  for (int32 i = 0; i < len; ++i) Put_Pixel32(DotAddr(b, int32(startcol) + i, startrow, 4), color);
}

void M2_Pix32_FillCol(int16 startcol, int16 startrow, int16 len, a_win_pixel32 color) {
  const a_pix_rec& b = g_pix[PIX32A];
  for (int32 i = 0; i < len; ++i) Put_Pixel32(DotAddr(b, startcol, int32(startrow) - i, 4), color);
}

void PixMap8_Frame(a_win_pixel32 color, const Rect& box, int16 thickness, PixMapPtr pix) {
  // Rebinds PIX8A, replacing any binding a caller had made there.
  if (pix->baseAddr == nullptr) return;
  PixA_Init(pix);
  Frame_Bands(
      box, thickness, pix->bounds,
      [&](int32 h, int32 v, int32 n) {
        // The fills take an int16 length, so a run is split into pieces of at most 32767; e.g.
        // 40000 pixels wide paints 32767 and then 7233 starting 32767 further right. The byte
        // painted is color.a.
        for (; n > 0; h += 32767, n -= 32767) Pix8_FillRow(int16(h), int16(v), int16(std::min<int32>(n, 32767)), color.a);
      },
      [&](int32 h, int32 v, int32 n) {
        // Column pieces move up: each next piece starts 32767 rows higher.
        for (; n > 0; v -= 32767, n -= 32767) Pix8_FillCol(int16(h), int16(v), int16(std::min<int32>(n, 32767)), color.a);
      });
  PixA_Stop();
}

void PixMap32_Frame(a_win_pixel32 color, const Rect& box, int16 thickness, PixMapPtr pix) {
  if (pix->baseAddr == nullptr) return;
  M2_Pix32A_Init(pix);
  Frame_Bands(
      box, thickness, pix->bounds,
      [&](int32 h, int32 v, int32 n) {
        for (; n > 0; h += 32767, n -= 32767) M2_Pix32_FillRow(int16(h), int16(v), int16(std::min<int32>(n, 32767)), color);
      },
      [&](int32 h, int32 v, int32 n) {
        for (; n > 0; v -= 32767, n -= 32767) M2_Pix32_FillCol(int16(h), int16(v), int16(std::min<int32>(n, 32767)), color);
      });
  M2_Pix32A_Stop();
}

void PixMap_Frame(a_win_pixel32 color, const Rect& box, int16 thickness, PixMapPtr pix) {
  switch (pix->pixelSize) {
    case 8: PixMap8_Frame(color, box, thickness, pix); break;
    case 32: PixMap32_Frame(color, box, thickness, pix); break;
    default: QUIT(); break;
  }
}

void Get_GWorld_Pixel(a_gworld_rec* port, int16 x, int16 y, uint8& pixel) {
  // Starts at 255, so no world or a point outside it reads as white.
  pixel = 255;
  if (port == nullptr) return;
  Rect b;
  Get_GWorld_Bounds(port, b);
  // Bounds are half-open: right and bottom themselves are outside.
  if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return;
  // A world of direct colours has no kernel into an index map: its pixel's
  // colour is matched in the main table as a copy through the host would.
  if (Get_GWorld_PixelSize(port) > 8) {
    // Read from the world's device context; CLR_INVALID leaves 255. Each 8-bit channel x 257 fills
    // the 16-bit range (255 gives 65535).
    const COLORREF c = GetPixel(Get_GWorld_HDC(port), x, y);
    if (c == CLR_INVALID) return;
    pixel = Color2Index(RGBColor{uint16(GetRValue(c) * 257), uint16(GetGValue(c) * 257), uint16(GetBValue(c) * 257)});
    return;
  }
  PixMap one;
  // A 1 x 1 8-bit map of the main table receives the copy; when it cannot be made, the result
  // stays 255.
  New_PixMap(one, Rect{0, 0, 1, 1}, 8, Get_Main_CTable());
  if (one.baseAddr == nullptr) return;
  // The colours of a 1-bit copy are those of the current port: the world's
  // own, black on white.
  Push_GWorld(port);
  ForeColor(1);
  BackColor(0);
  // The source rectangle is the single pixel (x, y) as top, left, bottom, right.
  Port_To_Pix(port, &one, Rect{y, x, int16(y + 1), int16(x + 1)}, Rect{0, 0, 1, 1}, srcCopy, nullptr);
  // The port is restored before the copied byte is read and the small map disposed of.
  Pop_GWorld();
  pixel = *reinterpret_cast<const uint8*>(one.baseAddr);
  Dispose_PixMap(one);
}
