/*
 * Holds two drawing objects shared by the platform layer, converts between the toolbox's 16-bit
 * coordinate records and the host's 32-bit ones, and builds DIB headers for pixel maps. Init_MS
 * must run before the shared context or font is used, and Stop_MS releases them. Conversions
 * toward the toolbox clamp each value, while conversions toward the host copy it exactly. The
 * Get_*_DIB calls fill one of three module records and return it, so a returned pointer stays
 * valid only until the next call that fills the same record.
 */
#include "platform/SysMS.h"

#include <cstring>

#include "host/HostGdi.h"
#include "platform/PixMaps.h"
#include "platform/Quickdraw.h"
#include "platform/SysErr.h"
#include "platform/SysFont.h"
#include "platform/SysVideo.h"
#include "platform/SysWin.h"

#include <cstdio>
#include <cstdlib>

HDC mem_hdc_A = nullptr;
HFONT entry_font_hdl = nullptr;

namespace {
constexpr int32 kEntryFontSize = 18;  // pixels
}  // namespace

void Init_MS() {
  // Releasing first means a second Init_MS frees the objects of the first instead of losing them.
  Stop_MS();
  mem_hdc_A = CreateCompatibleDC(nullptr);
  a_fontspec spec;
  Null_FontSpec(spec);
  // A zero BASE_ENTRY_FONT keeps whatever face Null_FontSpec left in the spec.
  if (BASE_ENTRY_FONT != 0) spec.fontID = BASE_ENTRY_FONT;
  spec.size = kEntryFontSize;
  entry_font_hdl = Create_Font_Hdl(spec);
}

void Stop_MS() {
  if (mem_hdc_A != nullptr) DeleteDC(mem_hdc_A);
  mem_hdc_A = nullptr;
  if (entry_font_hdl != nullptr) DeleteObject(entry_font_hdl);
  entry_font_hdl = nullptr;
}

void Pattern_To_Brush(HBRUSH& brush, const Pattern& pat) { brush = Host_CreateMonoPatternBrush(pat.pat); }

// With Point laid out v then h, the high half becomes v and the low half h: 0x0005FFFE gives v 5
// and h -2.
Point SwapXY(uint32 pos) {
  // The halves are signed: positions left of or above the origin are negative.
  return Point{int16(uint16(pos >> 16)), int16(uint16(pos & 0xFFFF))};
}

// 40000 gives 32000, -70000 gives -32000, and 1234 passes unchanged.
int16 INT32_To_INT16(int32 i) {
  if (i < -INT16_CLAMP) return -INT16_CLAMP;
  if (i > INT16_CLAMP) return INT16_CLAMP;
  return int16(i);
}

void ToPOINT(POINT& P, const Point& pt) {
  P.x = pt.h;
  P.y = pt.v;
}

void ToPoint(Point& pt, const POINT& P) {
  // The toolbox fields are 16-bit, so each coordinate is clamped rather than truncated.
  pt.h = INT32_To_INT16(P.x);
  pt.v = INT32_To_INT16(P.y);
}

void ToRECT(RECT& R, const Rect& r) {
  R.left = r.left;
  R.top = r.top;
  R.right = r.right;
  R.bottom = r.bottom;
}

void ToRect(Rect& r, const RECT& R) {
  r.top = INT32_To_INT16(R.top);
  r.left = INT32_To_INT16(R.left);
  r.bottom = INT32_To_INT16(R.bottom);
  r.right = INT32_To_INT16(R.right);
}

void Quit(const char* msg) {
  std::fprintf(stderr, "%s\n", msg ? msg : "");
  std::fflush(stderr);
  std::_Exit(1);
}

// --- DIB headers of pixel maps ------------------------------------------------------

namespace {

BITMAPINFO g_rgb8_dib;
BITMAPINFO g_pal8_dib;
BITMAPINFO g_pal1_dib;

// Bounds with left 0, right 64, top 10 and bottom 110 give width 64 and height -100.
void Fill_DIB_Header(BITMAPINFOHEADER& hd, const PixMap& pix) {
  std::memset(&hd, 0, sizeof(hd));
  hd.biSize = sizeof(BITMAPINFOHEADER);
  hd.biWidth = int32(pix.bounds.right) - pix.bounds.left;
  hd.biHeight = int32(pix.bounds.top) - pix.bounds.bottom;  // negative: rows top-down
  hd.biPlanes = 1;
  hd.biBitCount = uint16(pix.pixelSize);
  hd.biCompression = BI_RGB;
}

}  // namespace

void Calc_RGB_DIB(BITMAPINFO& bmi, const PixMap& pix) {
  const int16 depth = pix.pixelSize;
  if (depth != 1 && depth != 8 && depth != 16 && depth != 24 && depth != 32) {
    QUIT();
    return;
  }
  // Clearing the whole record leaves 16-, 24- and 32-bit maps with an all-zero colour table.
  std::memset(&bmi, 0, sizeof(bmi));
  Fill_DIB_Header(bmi.bmiHeader, pix);
  if (depth == 8) {
    for (int j = 0; j < 256; ++j) {
      // For gray_ctable, index 0 becomes white (255) and index 255 becomes black (0).
      if (pix.pmTable != nullptr && pix.pmTable == gray_ctable) {
        const uint8 v = uint8(255 - j);
        bmi.bmiColors[j] = RGBQUAD{v, v, v, 0};
      } else if (pix.pmTable != nullptr && pix.pmTable == gray_ctable2) {
        bmi.bmiColors[j] = RGBQUAD{uint8(j), uint8(j), uint8(j), 0};
      } else {
        const a_win_pixel32 c = g_video.main_colors32[j];
        // RGBQUAD holds blue, green, red, so the channels are placed in that order.
        bmi.bmiColors[j] = RGBQUAD{c.b, c.g, c.r, 0};
      }
    }
  } else if (depth == 1) {
    bmi.bmiColors[0] = RGBQUAD{255, 255, 255, 0};
    bmi.bmiColors[1] = RGBQUAD{0, 0, 0, 0};
  }
}

void Calc_Pal_DIB(BITMAPINFO& bmi, const PixMap& pix) {
  const int16 depth = pix.pixelSize;
  if (depth != 1 && depth != 8) {
    QUIT();
    return;
  }
  std::memset(&bmi, 0, sizeof(bmi));
  Fill_DIB_Header(bmi.bmiHeader, pix);
  // The table holds palette indices rather than colours: 8-bit maps map index j to j, and 1-bit
  // maps take the port's two colour indices.
  uint16 idx[256] = {};
  if (depth == 8) {
    for (int j = 0; j < 256; ++j) idx[j] = uint16(j);
  } else {
    idx[0] = theShadow ? theShadow->back_colorx : 255;
    idx[1] = theShadow ? theShadow->fore_colorx : 0;
  }
  std::memcpy(bmi.bmiColors, idx, sizeof(idx));
}

BITMAPINFO* Get_RGB_DIB(const PixMap& pix) {
  Calc_RGB_DIB(g_rgb8_dib, pix);
  return &g_rgb8_dib;
}

BITMAPINFO* Get_Pal_DIB(const PixMap& pix) {
  // 1-bit maps fill their own record, so a 1-bit header never overwrites an 8-bit one that is
  // still in use.
  BITMAPINFO& bmi = pix.pixelSize == 1 ? g_pal1_dib : g_pal8_dib;
  Calc_Pal_DIB(bmi, pix);
  return &bmi;
}
