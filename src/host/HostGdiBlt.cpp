// Software GDI, part 3: PatBlt, BitBlt, StretchBlt, DIB transfers and
// scrolling. Source pixels are converted to the destination's format first
// (nearest palette entry into indexed surfaces), then the raster operation
// combines raw values.
#include <algorithm>
#include <cstring>

#include "host/HostGdi.h"
#include "host/HostGdiCore.h"

using namespace hostgdi;

namespace {

// The ternary raster code sits in bits 16 to 23 of the 32-bit raster operation, so 0x00CC0020
// gives 0xCC.
uint8 Rop_Code(uint32 rop) { return uint8(rop >> 16); }
// A truth-table bit's index is P*4 + S*2 + D. Mask 0x33 keeps the entries with S = 0, and shifting
// right by 2 brings the S = 1 entries onto them. If both halves match, the source never changes
// the result: 0xF0 gives 0x30 on both sides, while 0xCC gives 0x33 against 0x00.
bool Uses_Src(uint8 c) { return ((c >> 2) & 0x33) != (c & 0x33); }
// This compares the upper nibble (P = 1) with the lower nibble (P = 0). For 0xCC both are 0x0C, so
// the pattern is ignored.
bool Uses_Pat(uint8 c) { return ((c >> 4) & 0x0F) != (c & 0x0F); }

// The ROP2 mode equal to a ROP3 code that does not use the source.
int32 Rop3_To_Rop2(uint8 c) {
  // It takes the four S = 0 entries at bit P*4 + D and repacks each as bit P*2 + D of a 4-bit
  // table, then adds 1. For 0xF0, bits 4 and 5 become bits 2 and 3, so t4 = 12 and the mode is 13
  // (R2_COPYPEN). For 0x00 the mode is 1 (R2_BLACK).
  int32 t4 = 0;
  for (int p = 0; p < 2; ++p)
    for (int d = 0; d < 2; ++d)
      if ((c >> ((p << 2) | d)) & 1) t4 |= 1 << ((p << 1) | d);
  return t4 + 1;
}

// Tables with different counts never match, even when their shared entries agree.
bool Same_Table(const HostSurface& a, const HostSurface& b) {
  return a.ncolors == b.ncolors && std::memcmp(a.colors, b.colors, sizeof(RGBQUAD) * size_t(a.ncolors)) == 0;
}

// Source raw value -> destination raw value.
class Converter {
 public:
  // The converter has three modes: identity, a lookup table for sources of 8 bits or less, and
  // per-value RGB conversion for deeper sources. In the last mode, results are cached when the
  // destination is indexed.
  Converter(const HostDC* src_dc, const HostSurface& src, const HostDC* dst_dc, const HostSurface& dst)
      : src_(src), dst_(dst) {
    // Identity needs the same depth, the same mono_ddb flag, and for indexed formats identical
    // colour tables.
    if (src.depth == dst.depth && (src.depth > 8 || Same_Table(src, dst)) && src.mono_ddb == dst.mono_ddb) {
      identity_ = true;
      return;
    }
    if (src.depth <= 8) {
      // The table holds one entry per possible raw value, for example 256 at 8 bits. operator()
      // masks with size - 1, which relies on this power-of-two size.
      const int32 n = 1 << src.depth;
      lut_.resize(size_t(n));
      for (int32 v = 0; v < n; ++v) {
        COLORREF c = Raw_To_Rgb(src, uint32(v));
        // Without a destination DC, or into another 1-bit surface, the bitmap's own table colours
        // are used instead.
        if (src.mono_ddb && dst.depth > 1 && dst_dc) {
          // Monochrome bitmaps take the destination's colours: 0 = text, 1 = background.
          c = v ? dst_dc->st.bk_color : dst_dc->st.text_color;
          lut_[size_t(v)] = Color_To_Raw(dst_dc, dst, c);
          continue;
        }
        lut_[size_t(v)] = To_Dst(c, src_dc);
      }
      return;
    }
    // A direct-colour source going into a monochrome bitmap maps pixels equal to the source DC's
    // background colour to 1 and all others to 0. Without a source DC, bk_ stays CLR_INVALID and
    // normal conversion applies.
    if (dst.mono_ddb && src_dc) bk_ = Resolve_Rgb(src_dc, src_dc->st.bk_color) & 0xFFFFFF;
    // Each cache entry packs the RGB colour in its high 32 bits and the converted value in its low
    // 32 bits. All entries start as all ones.
    if (dst.depth <= 8) cache_.assign(4096, ~uint64(0));
  }
  uint32 operator()(uint32 v) {
    if (identity_) return v;
    // The mask keeps stray high bits of v inside the table.
    if (!lut_.empty()) return lut_[v & (lut_.size() - 1)];
    const COLORREF c = Raw_To_Rgb(src_, v);
    if (cache_.empty()) return To_Dst(c, nullptr);
    // The hash folds the colour onto 12 bits. For 0x00123456, xor with 0x123 gives 0x00123575, so
    // the slot is 0x575. A different colour in the same slot simply overwrites the entry.
    uint64& e = cache_[(c ^ (c >> 12)) & 4095];
    if ((e >> 32) == c) return uint32(e);
    const uint32 r = To_Dst(c, nullptr);
    e = (uint64(c) << 32) | r;
    return r;
  }

 private:
  // The DC argument is not used. The monochrome case compares exact 24-bit RGB against bk_.
  uint32 To_Dst(COLORREF c, const HostDC*) const {
    if (dst_.mono_ddb && bk_ != CLR_INVALID) return (c & 0xFFFFFF) == bk_ ? 1 : 0;
    return Rgb_To_Raw(dst_, GetRValue(c), GetGValue(c), GetBValue(c));
  }
  const HostSurface& src_;
  const HostSurface& dst_;
  bool identity_ = false;
  COLORREF bk_ = CLR_INVALID;
  std::vector<uint32> lut_;
  std::vector<uint64> cache_;
};

// An axis of a stretch: destination [d0, d0 + dn) from source [s0, s0 + sn),
// mirrored or not. A negative extent e at origin o stands for [o + e, o).
struct Axis {
  int64 d0, dn, s0, sn;
  bool mirror;
};
// Negative extents are turned into positive ranges. The axis is mirrored when exactly one extent
// is negative: d = 10, dext = -4, s = 0, sext = 4 gives d0 = 6, dn = 4 and mirror set.
Axis Make_Axis(int64 d, int64 dext, int64 s, int64 sext) {
  Axis a;
  a.d0 = dext < 0 ? d + dext : d;
  a.dn = dext < 0 ? -dext : dext;
  a.s0 = sext < 0 ? s + sext : s;
  a.sn = sext < 0 ? -sext : sext;
  a.mirror = (dext < 0) != (sext < 0);
  return a;
}
// Source coordinate of destination coordinate v (inside [d0, d0 + dn)).
inline int64 Src_Of(const Axis& a, int64 v) {
  // Integer scaling truncates. With dn = 4 and sn = 2, offsets 0..3 map to j = 0, 0, 1, 1, or to
  // 1, 1, 0, 0 when mirrored.
  int64 j = (v - a.d0) * a.sn / a.dn;
  if (a.mirror) j = a.sn - 1 - j;
  return a.s0 + j;
}

// The general blit: every visible destination pixel of the two axes gets
// Rop3(P, converted S, D). `src` may be NIL when the code ignores it.
void Blit(const HostDC* dst_dc, const ClipView& cv, const Axis& ax, const Axis& ay, const HostSurface* src,
          const HostDC* src_dc, uint8 code, const Ink* pat) {
  HostSurface& d = *cv.surf;
  // Empty destinations draw nothing. Source extents are checked only when there is a source.
  if (ax.dn <= 0 || ay.dn <= 0 || (src && (ax.sn <= 0 || ay.sn <= 0))) return;
  // The mask keeps only the bits the destination depth can hold, since the raster operation may
  // set higher bits.
  const uint32 mask = Depth_Mask(d.depth);
  // Reading from the surface being written: work from a copy of the source rows.
  HostSurface* copy = nullptr;
  int64 copy_y0 = 0;
  // When source and destination are the same surface, writes would otherwise feed later reads.
  // Only the source rows clamped to the surface are copied, and copy_y0 rebases row numbers into
  // the copy.
  if (src && src == cv.surf) {
    const int64 y0 = std::max<int64>(ay.s0, 0), y1 = std::min<int64>(ay.s0 + ay.sn, src->height);
    if (y0 >= y1) return;
    copy = New_Surface(src->width, int32(y1 - y0), src->depth, src->colors, src->ncolors);
    if (!copy) return;
    copy->mono_ddb = src->mono_ddb;
    // Row bytes are the packed pixel bits rounded up to whole bytes: width 10 at 1 bit gives 2
    // bytes.
    const size_t rb = size_t((int64(src->width) * src->depth + 7) / 8);
    for (int64 y = y0; y < y1; ++y) std::memcpy(Row_Ptr(*copy, int32(y - y0)), Row_Ptr(*src, int32(y)), rb);
    copy_y0 = y0;
  }
  const HostSurface* s = copy ? copy : src;
  // Without a source, the converter is built from the destination against itself, which makes it
  // identity.
  Converter conv(src_dc, src ? *src : d, dst_dc, d);
  // Here the run is clipped only to the surface bounds. The clip region is applied per run by
  // For_Each.
  const int64 x_lo = std::max<int64>(ax.d0, 0), x_hi = std::min<int64>(ax.d0 + ax.dn, d.width);
  const int64 y_lo = std::max<int64>(ay.d0, 0), y_hi = std::min<int64>(ay.d0 + ay.dn, d.height);
  if (x_lo >= x_hi || y_lo >= y_hi) {
    delete copy;
    return;
  }
  std::vector<int64> col;
  // Each destination column's source x is computed once and reused on every row.
  if (s) {
    col.resize(size_t(x_hi - x_lo));
    for (int64 x = x_lo; x < x_hi; ++x) col[size_t(x - x_lo)] = Src_Of(ax, x);
  }
  // The fast path needs SRCCOPY at 1:1 horizontal scale, no mirroring and the same whole-byte
  // pixel format. Vertical stretching is still allowed because each row is chosen through Src_Of.
  const bool plain_copy = code == 0xCC && s && !ax.mirror && ax.sn == ax.dn && s->depth == d.depth &&
                          d.depth >= 8 && (d.depth > 8 || Same_Table(*s, d)) && s->mono_ddb == d.mono_ddb;
  for (int64 y = y_lo; y < y_hi; ++y) {
    const uint8* srow = nullptr;
    if (s) {
      // Destination rows whose source row falls outside the source are left unchanged.
      const int64 sy = Src_Of(ay, y) - copy_y0;
      if (sy < 0 || sy >= s->height) continue;
      srow = Row_Ptr(*s, int32(sy));
    }
    uint8* drow = Row_Ptr(d, int32(y));
    cv.For_Each(y, x_lo, x_hi, [&](int32 a, int32 b) {
      if (plain_copy) {
        // Straight copy of the part of the run whose source lies on the surface.
        int64 sa = col[size_t(a - x_lo)], sb = sa + (b - a);
        int64 da = a;
        if (sa < 0) {
          da -= sa;
          sa = 0;
        }
        if (sb > s->width) sb = s->width;
        if (sa < sb) {
          const int64 bpp = d.depth / 8;
          std::memmove(drow + da * bpp, srow + sa * bpp, size_t((sb - sa) * bpp));
        }
        return;
      }
      for (int32 x = a; x < b; ++x) {
        uint32 sv = 0, pv = 0;
        if (s) {
          const int64 sx = col[size_t(x - x_lo)];
          // Destination pixels whose source lies off the source surface are left unchanged.
          if (sx < 0 || sx >= s->width) continue;
          sv = conv(Get_Raw(*s, srow, int32(sx)));
        }
        if (pat) {
          if (pat->solid) {
            pv = pat->raw;
          } else {
            // The pattern tiles from the brush origin. The C++ remainder can be negative, so w or
            // h is added back: with w = 8, an offset of -3 becomes column 5.
            const int64 px = (int64(x) - pat->org_x) % pat->w, py = (y - pat->org_y) % pat->h;
            pv = pat->raw_pat[size_t((py < 0 ? py + pat->h : py) * pat->w + (px < 0 ? px + pat->w : px))];
          }
        }
        const uint32 dv = Get_Raw(d, drow, x);
        Put_Raw(d, drow, x, Rop3(code, pv, sv, dv) & mask);
      }
    });
  }
  delete copy;
}

// A temporary surface over DIB bits described by a header (no copy). Rows
// are presented top-down whatever the header's order.
bool Dib_View(const HostDC* dc, const BITMAPINFO* info, uint32 usage, const void* bits, size_t bits_size,
              HostSurface& v) {
  // Only uncompressed single-plane DIBs with a header of at least 40 bytes and a depth of 1, 8,
  // 16, 24 or 32 are accepted.
  if (!info || !bits || info->bmiHeader.biSize < 40 || info->bmiHeader.biCompression != BI_RGB ||
      info->bmiHeader.biPlanes != 1)
    return false;
  const int32 depth = info->bmiHeader.biBitCount;
  if (depth != 1 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
  const int64 w = info->bmiHeader.biWidth;
  const int64 h = info->bmiHeader.biHeight < 0 ? -int64(info->bmiHeader.biHeight) : info->bmiHeader.biHeight;
  if (w <= 0 || h <= 0 || w > (1 << 28) || h > (1 << 28)) return false;
  // Rows are padded to 4 bytes: width 10 at 24 bits is 240 bits, giving a stride of 32 bytes.
  const int64 stride = (w * depth + 31) / 32 * 4;
  // The size limit on stride * h guards the unsigned comparison against the caller's buffer size.
  if (stride * h > int64(1) << 40 || uint64(stride * h) > bits_size) return false;
  v.width = int32(w);
  v.height = int32(h);
  v.depth = depth;
  auto* base = static_cast<uint8*>(const_cast<void*>(bits));
  // A negative height means top-down rows. For bottom-up data, bits starts at the last stored row
  // and the stride is negative, so row 0 is always the top.
  if (info->bmiHeader.biHeight < 0) {
    v.bits = base;
    v.stride = int32(stride);
  } else {
    v.bits = base + (h - 1) * stride;
    v.stride = -int32(stride);
  }
  if (depth <= 8) {
    const uint32 cap = 1u << depth;
    // A biClrUsed of zero means a full table. Larger counts are capped at 2^depth.
    const uint32 n = info->bmiHeader.biClrUsed ? std::min(info->bmiHeader.biClrUsed, cap) : cap;
    v.ncolors = int32(n);
    // With DIB_PAL_COLORS the table holds 16-bit indices into the DC's palette, which are resolved
    // to RGB here.
    if (usage == DIB_PAL_COLORS) {
      uint16 idx[256];
      std::memcpy(idx, info->bmiColors, sizeof(uint16) * n);
      for (uint32 i = 0; i < n; ++i) {
        const COLORREF c = Resolve_Rgb(dc, PALETTEINDEX(idx[i]));
        v.colors[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
      }
    } else {
      std::memcpy(v.colors, info->bmiColors, sizeof(RGBQUAD) * n);
    }
  }
  return true;
}

// The colour table GetDIBits hands out for a format the bitmap does not have.
void Default_Table(int32 depth, RGBQUAD* colors) {
  // For 8 bits, index 0xB6 splits into r = 5, g = 5, b = 2, giving red 182, green 182 and blue
  // 170. RGBQUAD stores blue first.
  if (depth == 1) {
    colors[0] = RGBQUAD{0, 0, 0, 0};
    colors[1] = RGBQUAD{255, 255, 255, 0};
    return;
  }
  // 8 bits: red 3 bits, green 3 bits, blue 2 bits.
  for (int i = 0; i < 256; ++i) {
    const int r = (i >> 5) & 7, g = (i >> 2) & 7, b = i & 3;
    colors[i] = RGBQUAD{uint8(b * 255 / 3), uint8(g * 255 / 7), uint8(r * 255 / 7), 0};
  }
}

}  // namespace

bool PatBlt(HDC hdc, int32 x, int32 y, int32 w, int32 h, uint32 rop) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return false;
  const uint8 code = Rop_Code(rop);
  // Operations that need a source fail. A missing surface or a brush that cannot be realised
  // returns true without drawing anything.
  if (Uses_Src(code)) return false;
  ClipView cv(dc);
  if (!cv.surf) return true;
  Ink ink;
  if (Uses_Pat(code) && !Make_Brush_Ink(dc, *cv.surf, dc->st.brush, ink)) return true;
  // A zero source extent leaves only the destination to normalise, so a negative w or h extends
  // left or up from the origin.
  const Axis ax = Make_Axis(Dev_X(dc, x), w, 0, 0), ay = Make_Axis(Dev_Y(dc, y), h, 0, 0);
  const int32 rop2 = Rop3_To_Rop2(code);
  // Rows are clipped to the surface height here. The x range goes to Paint_Span unclipped.
  const int64 y0 = std::max<int64>(ay.d0, 0), y1 = std::min<int64>(ay.d0 + ay.dn, cv.surf->height);
  for (int64 yy = y0; yy < y1; ++yy) Paint_Span(cv, ink, rop2, int32(yy), ax.d0, ax.d0 + ax.dn);
  return true;
}

bool StretchBlt(HDC hdst, int32 x, int32 y, int32 w, int32 h, HDC hsrc, int32 sx, int32 sy, int32 sw, int32 sh,
                uint32 rop) {
  HostDC* dst = As_DC(hdst);
  if (!dst) return false;
  const uint8 code = Rop_Code(rop);
  // Operations that ignore the source go to PatBlt, so hsrc is not even checked for them.
  if (!Uses_Src(code)) return PatBlt(hdst, x, y, w, h, rop);
  HostDC* src = As_DC(hsrc);
  if (!src) return false;
  ClipView cv(dst);
  ClipView scv(src, true);
  if (!cv.surf || !scv.surf) return true;
  Ink pat;
  const Ink* patp = nullptr;
  if (Uses_Pat(code)) {
    if (!Make_Brush_Ink(dst, *cv.surf, dst->st.brush, pat)) return true;
    patp = &pat;
  }
  // Both origins are converted to device coordinates. The extents are passed through unchanged.
  const Axis ax = Make_Axis(Dev_X(dst, x), w, Dev_X(src, sx), sw);
  const Axis ay = Make_Axis(Dev_Y(dst, y), h, Dev_Y(src, sy), sh);
  Blit(dst, cv, ax, ay, scv.surf, src, code, patp);
  return true;
}

bool BitBlt(HDC dst, int32 x, int32 y, int32 w, int32 h, HDC src, int32 sx, int32 sy, uint32 rop) {
  // Equal source and destination extents make this an unscaled copy.
  return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

int32 StretchDIBits(HDC hdc, int32 x, int32 y, int32 w, int32 h, int32 sx, int32 sy, int32 sw, int32 sh,
                    const void* bits, const BITMAPINFO* info, uint32 usage, uint32 rop, size_t bits_size) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return 0;
  const uint8 code = Rop_Code(rop);
  HostSurface view;
  // A bad header or a buffer that is too short returns 0 before anything is drawn.
  if (!Dib_View(dc, info, usage, bits, bits_size, view)) return 0;
  ClipView cv(dc);
  if (!cv.surf) return 0;
  Ink pat;
  const Ink* patp = nullptr;
  if (Uses_Pat(code)) {
    if (!Make_Brush_Ink(dc, *cv.surf, dc->st.brush, pat)) return 0;
    patp = &pat;
  }
  Axis ay = Make_Axis(Dev_Y(dc, y), h, sy, sh);
  // For a bottom-up DIB with height 100, sy = 0 and sh = 10, s0 becomes 90, which selects the ten
  // bottom rows of the top-down view.
  if (info->bmiHeader.biHeight > 0) {
    // Bottom-up DIB: source rows are counted from the bottom edge.
    ay.s0 = int64(view.height) - ay.s0 - ay.sn;
  }
  const Axis ax = Make_Axis(Dev_X(dc, x), w, sx, sw);
  Blit(dc, cv, ax, ay, Uses_Src(code) ? &view : nullptr, nullptr, code, patp);
  // The return value is the source height requested, clamped to int32, whatever was actually
  // visible.
  return int32(std::min<int64>(ay.sn, INT32_MAX));
}

int32 GetDIBits(HDC dc, HBITMAP hbm, uint32 start, uint32 lines, void* bits, BITMAPINFO* info, uint32 usage,
                size_t bits_size) {
  HostSurface* bm = As_Surface(hbm);
  if (!bm || !info || !bm->bits) return 0;
  BITMAPINFOHEADER& hd = info->bmiHeader;
  const int32 depth = hd.biBitCount;
  if (hd.biSize < 40 || hd.biCompression != BI_RGB || hd.biPlanes != 1 ||
      (depth != 1 && depth != 8 && depth != 16 && depth != 24 && depth != 32))
    return 0;
  const int64 H = hd.biHeight < 0 ? -int64(hd.biHeight) : hd.biHeight;
  // The header must match the bitmap's width and absolute height.
  if (hd.biWidth != bm->width || H != bm->height) return 0;
  const int64 stride = (int64(bm->width) * depth + 31) / 32 * 4;
  hd.biSizeImage = uint32(std::min<int64>(stride * H, UINT32_MAX));
  HostSurface target;
  target.depth = depth;
  target.width = bm->width;
  if (depth <= 8) {
    // A matching depth reuses the bitmap's table. Any other indexed depth gets the default
    // black-and-white or 3-3-2 table.
    if (bm->depth == depth) {
      target.ncolors = bm->ncolors;
      std::memcpy(target.colors, bm->colors, sizeof(target.colors));
    } else {
      target.ncolors = 1 << depth;
      Default_Table(depth, target.colors);
    }
    if (usage == DIB_RGB_COLORS) {
      // The full 2^depth table is zeroed before the used entries are copied in, and biClrUsed = 0
      // then declares it complete.
      std::memset(info->bmiColors, 0, sizeof(RGBQUAD) << depth);
      std::memcpy(info->bmiColors, target.colors, sizeof(RGBQUAD) * size_t(target.ncolors));
    }
    hd.biClrUsed = 0;
  }
  // A null buffer is a header-only query and returns the full height.
  if (!bits) return int32(H);
  if (start >= uint64(H)) return 0;
  const int64 n = std::min<int64>(lines, H - start);
  // The n requested lines must fit in the caller's buffer, or nothing is written.
  if (uint64(n * stride) > bits_size) return 0;
  target.height = int32(n);
  target.stride = int32(stride);
  target.bits = static_cast<uint8*>(bits);
  // No destination DC is given, so the monochrome text and background rule never applies here.
  Converter conv(As_DC(dc), *bm, nullptr, target);
  for (int64 k = 0; k < n; ++k) {
    const int64 scan = int64(start) + k;
    // Scan lines count from the bottom for bottom-up output: with H = 100, scan 0 is bitmap row
    // 99.
    const int64 row = hd.biHeight < 0 ? scan : H - 1 - scan;
    const uint8* srow = Row_Ptr(*bm, int32(row));
    uint8* drow = Row_Ptr(target, int32(k));
    // Clearing the row first leaves the padding past the last pixel as zero.
    std::memset(drow, 0, size_t(stride));
    for (int32 x = 0; x < bm->width; ++x) Put_Raw(target, drow, x, conv(Get_Raw(*bm, srow, x)));
  }
  return int32(n);
}

int32 SetDIBits(HDC dc, HBITMAP hbm, uint32 start, uint32 lines, const void* bits, const BITMAPINFO* info,
                uint32 usage, size_t bits_size) {
  HostSurface* bm = As_Surface(hbm);
  // Stock bitmaps cannot be written.
  if (!bm || !info || !bm->bits || bm->stock) return 0;
  const BITMAPINFOHEADER& hd = info->bmiHeader;
  const int64 H = hd.biHeight < 0 ? -int64(hd.biHeight) : hd.biHeight;
  if (hd.biWidth != bm->width || H != bm->height) return 0;
  if (start >= uint64(H)) return 0;
  const int64 n = std::min<int64>(lines, H - start);
  // View the given scan lines as a DIB of n rows in the header's order.
  BITMAPINFO part = *info;
  // The partial header keeps the original row order but covers only n rows, so the size check and
  // row layout match the lines supplied.
  part.bmiHeader.biHeight = hd.biHeight < 0 ? -int32(n) : int32(n);
  HostSurface view;
  if (!Dib_View(As_DC(dc), &part, usage, bits, bits_size, view)) return 0;
  Converter conv(nullptr, view, As_DC(dc), *bm);
  for (int64 k = 0; k < n; ++k) {
    const int64 scan = int64(start) + k;
    const int64 row = hd.biHeight < 0 ? scan : H - 1 - scan;
    // Row k of the part in the header's order is view row k (top-down) or n-1-k (bottom-up).
    const uint8* srow = Row_Ptr(view, int32(hd.biHeight < 0 ? k : n - 1 - k));
    uint8* drow = Row_Ptr(*bm, int32(row));
    for (int32 x = 0; x < bm->width; ++x) Put_Raw(*bm, drow, x, conv(Get_Raw(view, srow, x)));
  }
  // Only when rows were written is the write counted and the whole bitmap marked drawn.
  if (n > 0) {
    Count_Write(bm);
    Note_Drawn(bm, RECT{0, 0, bm->width, bm->height});
  }
  return int32(n);
}

bool ScrollDC(HDC hdc, int32 dx, int32 dy, const RECT* scroll, const RECT* clip, HRGN update_rgn, RECT* update_rect) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return false;
  ClipView cv(dc);
  if (!cv.surf) return false;
  HostSurface& s = *cv.surf;
  // The area starts as the whole surface and is intersected with the scroll and clip rectangles in
  // device coordinates.
  RECT area{0, 0, s.width, s.height};
  auto sect = [](RECT a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  };
  if (scroll) area = sect(area, Dev_Rect(dc, scroll->left, scroll->top, scroll->right, scroll->bottom));
  if (clip) area = sect(area, Dev_Rect(dc, clip->left, clip->top, clip->right, clip->bottom));
  const bool empty = area.left >= area.right || area.top >= area.bottom;
  RECT moved{0, 0, 0, 0};
  if (!empty) {
    const RECT shifted{Clamp32(int64(area.left) + dx), Clamp32(int64(area.top) + dy), Clamp32(int64(area.right) + dx),
                       Clamp32(int64(area.bottom) + dy)};
    // moved holds the destination pixels whose source also lies in the area. For an area 0..100
    // wide and dx = 10, moved is 10..100, read from 0..90.
    moved = sect(area, shifted);
  }
  if (moved.left < moved.right && moved.top < moved.bottom) {
    std::vector<uint32> buf(size_t(moved.right - moved.left));
    // When scrolling down, rows are walked bottom-up so each source row is read before it is
    // overwritten. Buffering the whole row handles horizontal overlap.
    const bool down = dy > 0;
    for (int64 i = 0; i < moved.bottom - moved.top; ++i) {
      const int64 y = down ? moved.bottom - 1 - i : moved.top + i;
      const uint8* srow = Row_Ptr(s, int32(y - dy));
      for (int64 x = moved.left; x < moved.right; ++x) buf[size_t(x - moved.left)] = Get_Raw(s, srow, int32(x - dx));
      uint8* drow = Row_Ptr(s, int32(y));
      // Reads ignore the clip region. Only clipped pixels are written.
      cv.For_Each(y, moved.left, moved.right, [&](int32 a, int32 b) {
        for (int32 x = a; x < b; ++x) Put_Raw(s, drow, x, buf[size_t(x - moved.left)]);
      });
    }
  }
  // The uncovered part, in logical coordinates.
  HRGN upd = CreateRectRgn(0, 0, 0, 0);
  if (upd && !empty) {
    HRGN a = CreateRectRgn(area.left, area.top, area.right, area.bottom);
    // The max keeps m a valid empty rectangle when nothing moved, which makes the update region
    // the whole area.
    HRGN m = CreateRectRgn(moved.left, moved.top, std::max(moved.left, moved.right), std::max(moved.top, moved.bottom));
    if (a && m) CombineRgn(upd, a, m, RGN_DIFF);
    DeleteRgn(a);
    DeleteRgn(m);
    // Device coordinates become logical ones by shifting with the window and viewport origins
    // only. No scaling is applied.
    OffsetRgn(upd, dc->st.window_org.x - dc->st.viewport_org.x, dc->st.window_org.y - dc->st.viewport_org.y);
  }
  if (update_rgn && upd) CombineRgn(update_rgn, upd, nullptr, RGN_COPY);
  if (update_rect) {
    *update_rect = RECT{0, 0, 0, 0};
    // The result is the bounding box of the uncovered part, or an all-zero rectangle when nothing
    // is uncovered.
    if (upd) GetRgnBox(upd, update_rect);
  }
  DeleteRgn(upd);
  return true;
}
