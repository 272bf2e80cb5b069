/*
 * Keeps the fill stamp that painting uses and builds it from library pictures or the custom stamp
 * layer. Get_Fill_Stamp compares the settings stored in gsc with the current bar selection,
 * sliders and toggles, and rebuilds only when they differ. A rebuild loads a 32-bit picture and a
 * mask with Stamp_Get. Gen_Warped then runs Warp_GenStamp2, and Set_Cache hands the result to gsc,
 * which owns both maps until they are replaced or Stamp_Stop frees them. Warp_Predict and
 * Warp_Scaled_Size measure sizes first, so any step that would break the heap bound is left out
 * rather than attempted. The file also draws stamp and pattern bar cells and holds the flip,
 * rotate and slider commands.
 */
#include "objects/VoskStam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "controls/VoskItem.h"
#include "controls/VoskNote.h"
#include "doc/VoskFunc.h"  // Aspect_Ratio, Stamp_To_Mask1
#include "objects/VoskBrus.h"
#include "objects/VoskSwat.h"
#include "pixel/ArtKeys.h"
#include "pixel/Fast.h"  // Calc_Rect_Fit
#include "pixel/OP.h"
#include "pixel/SysBlt.h"
#include "pixel/SysPixColor.h"
#include "pixel/SysPixXform.h"
#include "pixel/SysPixt.h"
#include "platform/Quickdraw.h"
#include "platform/SysMem.h"
#include "platform/SysWin.h"
#include "platform/VoskErr.h"  // Memory_Constraint

// The cached fill stamp and its mask, plus the settings they were built from; Set_Cache disposes
// the old maps before storing new ones.
a_stamp_cache gsc{};

namespace {

// The library family of a bar's pictures; 0 for a family that has none (an
// internal error).
int16 Family_Of(a_stamp_set set) {
  // Unknown sets stop in QUIT; the 0 after it only matters if QUIT returns.
  switch (set) {
    case STAMP_STAMPSET: return ART_STAMP;
    case PATTERN_STAMPSET: return ART_PATTERN;
    case SYMBOL_STAMPSET: return ART_SYMBOL;
    default: QUIT(); return 0;
  }
}

// The family's keys in the library; FALSE with no library open.
bool8 Family_Subset(a_stamp_set set, a_subset& subset) {
  const int16 family = Family_Of(set);
  // With no library pool open there are no keys, so every count and lookup built on this returns
  // empty.
  if (family == 0 || OP_Pool_Count() == 0) return false;
  // Wildcards in the last three fields make the subset every key of the family.
  Subset_Init(subset, a_keyset{family, WILDCARD, WILDCARD, WILDCARD});
  return true;
}

}  // namespace

// Ids are 1-based positions in the family's key order; anything outside 1..count leaves key null,
// which callers test with Is_Null_Key.
void StampID_To_Key(a_stamp_set set, int16 id, a_keyset& key) {
  Null_Key(key);
  a_subset subset{};
  if (Family_Subset(set, subset) && id >= 1 && id <= Subset_Count(subset)) Subset_GetKey(subset, id, key);
}

// 0 when the family is unknown or no library is open.
int16 StampSet_Count(a_stamp_set set) {
  a_subset subset{};
  return Family_Subset(set, subset) ? Subset_Count(subset) : 0;
}

// --- The warp's geometry -----------------------------------------------------------------

namespace {

// The largest value of an int16, because every Rect built below casts its sides to int16.
constexpr int32 kMaxSide = 32767;

int32 Width(const PixMap& p) { return p.bounds.right - p.bounds.left; }
int32 Height(const PixMap& p) { return p.bounds.bottom - p.bounds.top; }
// Goes through PixMap_RowBytes rather than width times depth, because rows can be padded past
// their pixels.
uint8* Row(const PixMap& p, int32 y) { return reinterpret_cast<uint8*>(p.baseAddr) + y * PixMap_RowBytes(p); }

// Done in 64 bits so that the product of two sides up to 32767 cannot overflow.
bool Too_Big(int64_t w, int64_t h, uint32 bound) { return w * h > static_cast<int64_t>(bound) || w > kMaxSide || h > kMaxSide; }

}  // namespace

// Grows the size step by step through skew x, skew y, bend x, bend y and then rotation, as each
// step would enlarge the picture. A step that would pass the bound or the side limit is marked
// false in keep and adds nothing, and the steps after it are measured from the last kept size. For
// example, w=200, h=100 and skewx=50 give nw = 200 + |100*50/100| = 250. The return value is TRUE
// when any step was dropped.
bool8 Warp_Predict(int32 w, int32 h, int16 skewx, int16 skewy, int16 bendx, int16 bendy, int16 rotation,
                   uint32 bound, int32& outw, int32& outh, bool8 (&keep)[5]) {
  bool8 dropped = false;
  const int16 vals[4] = {skewx, skewy, bendx, bendy};
  for (int i = 0; i < 4; ++i) {
    keep[i] = false;
    if (vals[i] == 0) continue;
    int64_t nw = w, nh = h;
    if (i == 0 || i == 2) {
      // X skews and bends widen by the height times the percentage; the division truncates toward
      // zero before the absolute value is taken.
      nw += std::llabs(static_cast<int64_t>(h) * vals[i] / 100);
    } else {
      nh += std::llabs(static_cast<int64_t>(w) * vals[i] / 100);
    }
    if (Too_Big(nw, nh, bound)) {
      dropped = true;
      continue;
    }
    keep[i] = true;
    w = static_cast<int32>(nw);
    h = static_cast<int32>(nh);
  }
  keep[4] = false;
  if (rotation != 0) {
    // Rotation is in tenths of a degree: 1800 tenths equal pi radians.
    const double a = rotation * 3.14159265358979323846 / 1800.0;
    // Cosine and sine in 2.14 fixed point, taken as magnitudes because the bounding box of a
    // turned rectangle is w|cos| + h|sin| by h|cos| + w|sin|.
    const int64_t c = std::llabs(std::llround(std::cos(a) * 16384.0));
    const int64_t sn = std::llabs(std::llround(std::sin(a) * 16384.0));
    // Adding 8192 rounds to nearest before the 14-bit shift. At rotation 900, c=0 and sn=16384, so
    // nw=h and nh=w.
    const int64_t nw = (w * c + h * sn + 8192) >> 14;
    const int64_t nh = (h * c + w * sn + 8192) >> 14;
    if (Too_Big(nw, nh, bound)) {
      dropped = true;
    } else {
      keep[4] = true;
      w = static_cast<int32>(nw);
      h = static_cast<int32>(nh);
    }
  }
  outw = w;
  outh = h;
  return dropped;
}

// The scaling and the aspect numerators are both percentages, hence the division by 10000 with
// 5000 added for rounding. For example, w=200, scaling=150 and rh.num=100 give
// (3000000+5000)/10000 = 300. Only the numerators from Aspect_Ratio are read. The loop then
// shrinks both sides by nine tenths until the area is below the bound and both sides fit in an
// int16, stopping at 1x1. The return value is TRUE when it shrank anything.
bool8 Warp_Scaled_Size(int32 w, int32 h, int16 scaling, int16 aspect, uint32 bound, int32& outw, int32& outh) {
  a_ratio rh{100, 100}, rv{100, 100};
  Aspect_Ratio(aspect, rh, rv);
  int64_t nw = (static_cast<int64_t>(w) * scaling * rh.num + 5000) / 10000;
  int64_t nh = (static_cast<int64_t>(h) * scaling * rv.num + 5000) / 10000;
  nw = std::max<int64_t>(nw, 1);
  nh = std::max<int64_t>(nh, 1);
  bool8 reduced = false;
  // A side of 40000 goes to 36000 and then 32400, which fits. Each side is held at 1 or more, so a
  // 1x1 result ends the loop even when the bound is not met.
  while ((nw * nh >= static_cast<int64_t>(bound) || nw > kMaxSide || nh > kMaxSide) && (nw > 1 || nh > 1)) {
    nw = std::max<int64_t>(nw * 9 / 10, 1);
    nh = std::max<int64_t>(nh * 9 / 10, 1);
    reduced = true;
  }
  outw = static_cast<int32>(nw);
  outh = static_cast<int32>(nh);
  return reduced;
}

namespace {

// out := a copy of a 32-bit map.
void Copy32(const PixMap& src, PixMap& out) {
  // Rect runs top, left, bottom, right, so height comes before width. If allocation fails, out
  // stays null and nothing is copied.
  New_PixMap(out, Rect{0, 0, static_cast<int16>(Height(src)), static_cast<int16>(Width(src))}, 32, nullptr);
  if (Is_Null_PixMap(out)) return;
  for (int32 y = 0; y < Height(src); ++y) std::memcpy(Row(out, y), Row(src, y), static_cast<size_t>(Width(src)) * 4);
}

// out := the mask at 8 bits over the picture's size: a 1-bit mask widened
// (255 inside), an 8-bit one copied; no mask covers everything.
void Widen_Mask(const PixMap& mask, int32 w, int32 h, PixMap& out) {
  // Rows below the mask and columns right of it are 0, which is outside the mask; only a null mask
  // makes every pixel inside.
  New_PixMap(out, Rect{0, 0, static_cast<int16>(h), static_cast<int16>(w)}, 8, nullptr);
  if (Is_Null_PixMap(out)) return;
  const bool none = Is_Null_PixMap(mask);
  for (int32 y = 0; y < h; ++y) {
    uint8* d = Row(out, y);
    if (none || y >= Height(mask)) {
      std::memset(d, none ? 255 : 0, static_cast<size_t>(w));
      continue;
    }
    const uint8* m = Row(mask, y);
    for (int32 x = 0; x < w; ++x) {
      if (x >= Width(mask)) {
        d[x] = 0;
      } else if (mask.pixelSize == 1) {
        // Bits are read high bit first: x=10 reads byte 1 under 0x80>>2 = 0x20.
        d[x] = (m[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
      } else {
        d[x] = m[x];
      }
    }
  }
}

// out := a 1-bit mask set where the 8-bit mask is above 128.
void Threshold_Mask(const PixMap& mask8, PixMap& out) {
  // A strict comparison, so a value of exactly 128 counts as outside.
  New_PixMap(out, Rect{0, 0, static_cast<int16>(Height(mask8)), static_cast<int16>(Width(mask8))}, 1, nullptr);
  if (Is_Null_PixMap(out)) return;
  for (int32 y = 0; y < Height(mask8); ++y) {
    const uint8* m = Row(mask8, y);
    uint8* d = Row(out, y);
    for (int32 x = 0; x < Width(mask8); ++x)
      if (m[x] > 128) d[x >> 3] = static_cast<uint8>(d[x >> 3] | (0x80 >> (x & 7)));
  }
}

// Every pixel's hue turned by `shift` degrees (alpha kept).
void ColorShift32(PixMap& pix, int16 shift) {
  // The double modulo keeps the hue in 0..359 for negative shifts: h=10 with shift=-30 gives -20,
  // then 340.
  for (int32 y = 0; y < Height(pix); ++y) {
    auto* p = reinterpret_cast<a_win_pixel32*>(Row(pix, y));
    for (int32 x = 0; x < Width(pix); ++x) {
      a_hsv_color hsv{};
      RGB_To_HSV(p[x], hsv);
      hsv.h = static_cast<int16>(((hsv.h + shift) % 360 + 360) % 360);
      // Alpha is saved and written back around HSV_To_RGB.
      const uint8 alpha = p[x].a;
      HSV_To_RGB(hsv, p[x]);
      p[x].a = alpha;
    }
  }
}

// Replaces `map` by the result of an engine transform that takes in/out.
template <typename Op>
void Transform(PixMap& map, Op op) {
  // out starts null, so an op that produces nothing leaves map null; the input is always disposed.
  PixMap out;
  Null_PixMap(out);
  op(map, out);
  Dispose_PixMap(map);
  map = out;
}

using Warp8Proc = void (*)(int16, PixMap&, PixMap&);

// A skew or bend of a 32-bit map, one byte plane at a time through the
// 8-bit kernel.
void Warp32(Warp8Proc proc, int16 val, PixMap& pix) {
  // Each of the four bytes of a pixel is copied into its own 8-bit plane, warped by the 8-bit
  // kernel, and interleaved back in the same byte position.
  const int32 w = Width(pix), h = Height(pix);
  PixMap planes[4];
  for (int c = 0; c < 4; ++c) {
    PixMap plane;
    New_PixMap(plane, Rect{0, 0, static_cast<int16>(h), static_cast<int16>(w)}, 8, nullptr);
    for (int32 y = 0; y < h && !Is_Null_PixMap(plane); ++y) {
      const uint8* s = Row(pix, y);
      uint8* d = Row(plane, y);
      for (int32 x = 0; x < w; ++x) d[x] = s[4 * x + c];
    }
    Null_PixMap(planes[c]);
    proc(val, plane, planes[c]);
    Dispose_PixMap(plane);
  }
  PixMap out;
  // The result takes the warped size of plane 0; all four planes get the same kernel and value
  // from the same size.
  New_PixMap(out, planes[0].bounds, 32, nullptr);
  for (int32 y = 0; y < Height(out); ++y) {
    uint8* d = Row(out, y);
    for (int c = 0; c < 4; ++c) {
      const uint8* s = Row(planes[c], y);
      for (int32 x = 0; x < Width(out); ++x) d[4 * x + c] = s[x];
    }
  }
  for (PixMap& p : planes) Dispose_PixMap(p);
  Dispose_PixMap(pix);
  pix = out;
}

// A resample of a 32-bit or 8-bit map to w x h.
void Resample(PixMap& map, int32 w, int32 h) {
  // Bicubic resampling that keeps the pixel depth; if allocation fails, map is left as it was.
  PixMap out;
  const Rect dst{0, 0, static_cast<int16>(h), static_cast<int16>(w)};
  New_PixMap(out, dst, map.pixelSize, nullptr);
  if (Is_Null_PixMap(out)) return;
  Bicubic_Blt(&map, &out, map.bounds, dst);
  Dispose_PixMap(map);
  map = out;
}

// The smaller of the largest free heap block and gs.custom_limit, in the same units as the width
// times height products it is compared with.
uint32 Warp_Bound() { return std::min<uint32>(Heap_CalcLargest(), gs.custom_limit); }

}  // namespace

// Applies, in order: darkness, hue shift, rotation, the kept skews and bends, flips, and scaling
// with aspect. The mask is carried at 8 bits beside the picture and cut back to 1 bit at the end.
// Only 32-bit sources are accepted; otherwise both outputs stay null and the result is FALSE. The
// caller owns out_pix and out_mask. A TRUE result means a step was dropped or the size reduced,
// and Memory_Constraint has been called.
bool8 Warp_GenStamp2(bool8 flipx, bool8 flipy, int16 scaling, int16 rotation, int16 aspect, int16 darkness,
                     int16 colorshift, int16 skewx, int16 skewy, int16 bendx, int16 bendy, const PixMap& src_pix,
                     const PixMap& src_mask, PixMap& out_pix, PixMap& out_mask) {
  Null_PixMap(out_pix);
  Null_PixMap(out_mask);
  if (Is_Null_PixMap(src_pix) || src_pix.pixelSize != 32) return false;
  const uint32 bound = Warp_Bound();
  bool8 keep[5];
  int32 pw = 0, ph = 0;
  // Sizes are predicted before any allocation, so the keep flags decide which warps run at all.
  bool8 flagged = Warp_Predict(Width(src_pix), Height(src_pix), skewx, skewy, bendx, bendy, rotation, bound, pw, ph, keep);

  PixMap pix, mask;
  Copy32(src_pix, pix);
  Widen_Mask(src_mask, Width(src_pix), Height(src_pix), mask);
  // A darkness of 50 is left alone; other values are clamped to 0..100.
  if (darkness != 50) PixMap32_Darkness(&pix, static_cast<uint16>(std::clamp<int16>(darkness, 0, 100)));
  if (colorshift != 0) ColorShift32(pix, colorshift);
  if (keep[4]) {
    Transform(pix, [&](PixMap& in, PixMap& out) { PixMap_Rotate(NEAREST, false, rotation, in, out); });
    Transform(mask, [&](PixMap& in, PixMap& out) { PixMap_Rotate(NEAREST, false, rotation, in, out); });
  }
  const Warp8Proc procs[4] = {PixMap8_SkewX, PixMap8_SkewY, PixMap8_BendX, PixMap8_BendY};
  const int16 vals[4] = {skewx, skewy, bendx, bendy};
  for (int i = 0; i < 4; ++i) {
    // Once either map has failed to allocate, the remaining warps are skipped.
    if (!keep[i] || Is_Null_PixMap(pix) || Is_Null_PixMap(mask)) continue;
    Warp32(procs[i], vals[i], pix);
    Transform(mask, [&](PixMap& in, PixMap& out) { procs[i](vals[i], in, out); });
  }
  if (flipx) {
    PixMap_FlipX(&pix);
    PixMap_FlipX(&mask);
  }
  if (flipy) {
    PixMap_FlipY(&pix);
    PixMap_FlipY(&mask);
  }
  // A scaling of 100 with aspect 0 means no change in size. Any other case is measured against the
  // same bound, and a reduction there also sets the flag.
  if ((scaling != 100 || aspect != 0) && !Is_Null_PixMap(pix) && !Is_Null_PixMap(mask)) {
    int32 sw = 0, sh = 0;
    if (Warp_Scaled_Size(Width(pix), Height(pix), scaling, aspect, bound, sw, sh)) flagged = true;
    if (sw != Width(pix) || sh != Height(pix)) {
      Resample(pix, sw, sh);
      Resample(mask, sw, sh);
    }
  }
  // The 8-bit working mask is freed after this; out_mask stays null when the mask was lost.
  if (!Is_Null_PixMap(mask)) Threshold_Mask(mask, out_mask);
  Dispose_PixMap(mask);
  out_pix = pix;
  if (flagged) Memory_Constraint();
  return flagged;
}

// --- The stamp cache ---------------------------------------------------------------------

int16 Stamp_Scaling(int16 slider) {
  return SliderToScaling[std::clamp<int16>(slider, 1, 19) - 1];
}

// Frees whatever the cache held, resets every field, and puts an 8x8 stamp with its 1-bit mask in
// place, so the cache starts with maps rather than nulls.
void Stamp_Init() {
  Dispose_PixMap(gsc.stamp);
  Dispose_PixMap(gsc.stampM);
  gsc = a_stamp_cache{};
  New_PixMap(gsc.stamp, Rect{0, 0, 8, 8}, 32, nullptr);
  New_PixMap(gsc.stampM, Rect{0, 0, 8, 8}, 1, nullptr);
}

void Stamp_Stop() {
  Dispose_PixMap(gsc.stamp);
  Dispose_PixMap(gsc.stampM);
}

namespace {

// Takes ownership of pix and mask; the caller must not dispose them afterwards.
void Set_Cache(PixMap& pix, PixMap& mask) {
  Dispose_PixMap(gsc.stamp);
  Dispose_PixMap(gsc.stampM);
  gsc.stamp = pix;
  gsc.stampM = mask;
}

// The cached stamp made from pix and mask by the warp now set (aspect 0 for
// the custom stamp), or from them unchanged under a null warp.
void Gen_Warped(PixMap& pix, PixMap& mask, bool8 custom) {
  if (Is_Warp_Null()) {
    Set_Cache(pix, mask);
    return;
  }
  const int16* sv = gs.slider_vals;
  PixMap wpix, wmask;
  Warp_GenStamp2(gs.toggle_vals[FLIPX_TOGGLE], gs.toggle_vals[FLIPY_TOGGLE], Stamp_Scaling(sv[STAMP_SIZE_SLIDER]),
                 static_cast<int16>(sv[STAMP_ROTATE_SLIDER] * 10), custom ? int16{0} : sv[STAMP_STRETCH_SLIDER],
                 sv[STAMP_DARKNESS_SLIDER], sv[STAMP_COLORSHIFT_SLIDER], sv[STAMP_SKEWX_SLIDER],
                 sv[STAMP_SKEWY_SLIDER], sv[STAMP_BENDX_SLIDER], sv[STAMP_BENDY_SLIDER], pix, mask, wpix, wmask);
  Dispose_PixMap(pix);
  Dispose_PixMap(mask);
  Set_Cache(wpix, wmask);
}

}  // namespace

// This snapshot is what Is_Warp_Changed compares against.
void Cache_Warp_Parms() {
  const int16* sv = gs.slider_vals;
  gsc.warp_flipx = gs.toggle_vals[FLIPX_TOGGLE];
  gsc.warp_flipy = gs.toggle_vals[FLIPY_TOGGLE];
  gsc.size_slider = sv[STAMP_SIZE_SLIDER];
  gsc.rotate_slider = sv[STAMP_ROTATE_SLIDER];
  gsc.stretch_slider = sv[STAMP_STRETCH_SLIDER];
  gsc.darkness_slider = sv[STAMP_DARKNESS_SLIDER];
  gsc.colorshift_slider = sv[STAMP_COLORSHIFT_SLIDER];
  gsc.skewx_slider = sv[STAMP_SKEWX_SLIDER];
  gsc.skewy_slider = sv[STAMP_SKEWY_SLIDER];
  gsc.bendx_slider = sv[STAMP_BENDX_SLIDER];
  gsc.bendy_slider = sv[STAMP_BENDY_SLIDER];
}

// TRUE when the cache holds anything other than this stamp under these exact settings. It does not
// look at stamp_seq, so the custom stamp path checks that separately.
bool8 Is_Warp_Changed() {
  const int16* sv = gs.slider_vals;
  return !(gsc.stamp_set == STAMP_STAMPSET && gsc.stamp_id == gs.bar_selection[STAMP_BAR] &&
           gsc.warp_flipx == gs.toggle_vals[FLIPX_TOGGLE] && gsc.warp_flipy == gs.toggle_vals[FLIPY_TOGGLE] &&
           gsc.size_slider == sv[STAMP_SIZE_SLIDER] && gsc.rotate_slider == sv[STAMP_ROTATE_SLIDER] &&
           gsc.stretch_slider == sv[STAMP_STRETCH_SLIDER] && gsc.darkness_slider == sv[STAMP_DARKNESS_SLIDER] &&
           gsc.colorshift_slider == sv[STAMP_COLORSHIFT_SLIDER] && gsc.skewx_slider == sv[STAMP_SKEWX_SLIDER] &&
           gsc.skewy_slider == sv[STAMP_SKEWY_SLIDER] && gsc.bendx_slider == sv[STAMP_BENDX_SLIDER] &&
           gsc.bendy_slider == sv[STAMP_BENDY_SLIDER]);
}

// Every setting at its neutral value; Gen_Warped then caches the picture as loaded.
bool8 Is_Warp_Null() {
  const int16* sv = gs.slider_vals;
  return !gs.toggle_vals[FLIPX_TOGGLE] && !gs.toggle_vals[FLIPY_TOGGLE] && sv[STAMP_SIZE_SLIDER] == DEFAULT_STAMP_SIZE &&
         sv[STAMP_ROTATE_SLIDER] == 0 && sv[STAMP_STRETCH_SLIDER] == 0 && sv[STAMP_DARKNESS_SLIDER] == 50 &&
         sv[STAMP_COLORSHIFT_SLIDER] == 0 && sv[STAMP_SKEWX_SLIDER] == 0 && sv[STAMP_SKEWY_SLIDER] == 0 &&
         sv[STAMP_BENDX_SLIDER] == 0 && sv[STAMP_BENDY_SLIDER] == 0;
}

// On the custom path, the picture is a copy of the custom layer's 32-bit world, and the mask is
// widened from the layer's mask only if there is one. On the library path, the picture is copied
// into 32 bits and its mask comes from Stamp_To_Mask1. The result is TRUE only with a picture,
// though the mask may still be null. The caller owns both maps even on FALSE.
bool8 Stamp_Get(a_stamp_set set, int16 id, PixMap& pix, PixMap& mask) {
  Null_PixMap(pix);
  Null_PixMap(mask);
  if (set == STAMP_STAMPSET && id == CUSTOM_STAMP) {
    const a_doc_layer& cs = gs.custom_stamp;
    if (!cs.inuse || cs.world == nullptr) return false;
    const PixMap& w = *Get_GWorld_PixMap(cs.world);
    if (Is_Null_PixMap(w) || w.pixelSize != 32) return false;
    Copy32(w, pix);
    if (cs.mask != nullptr) {
      const PixMap& m = *Get_GWorld_PixMap(cs.mask);
      Widen_Mask(m, Width(w), Height(w), mask);
    }
    return !Is_Null_PixMap(pix);
  }
  a_keyset key{};
  StampID_To_Key(set, id, key);
  if (Is_Null_Key(key)) return false;
  a_pixt pixt{};
  // A key that fails to load is reported before giving up.
  if (KPixt_Load_Checked(key, pixt) != PIXT_OK) {
    Report_Missing_Key(kPixtType, key);
    return false;
  }
  // Locked while its pixmap is read, then unlocked and unloaded once copied.
  Pixt_Lock(pixt);
  const Rect b = pixt.pixmap.bounds;
  New_PixMap(pix, Rect{0, 0, static_cast<int16>(b.bottom - b.top), static_cast<int16>(b.right - b.left)}, 32,
             nullptr);
  if (!Is_Null_PixMap(pix)) Pix_To_Pix(&pixt.pixmap, &pix, b, pix.bounds, srcCopy, nullptr);
  Pixt_Unlock(pixt);
  Pixt_Unload(pixt);
  if (!Is_Null_PixMap(pix)) Stamp_To_Mask1(pix, mask);
  return !Is_Null_PixMap(pix);
}

// The id and settings are recorded before loading, so a picture that fails to load is not tried
// again until one of them changes. Swatch_PostUpdate runs only when a stamp was built.
void Stamp_GenStamp() {
  const int16 id = gs.bar_selection[STAMP_BAR];
  Cache_Warp_Parms();
  gsc.stamp_set = STAMP_STAMPSET;
  gsc.stamp_id = id;
  PixMap pix, mask;
  if (!Stamp_Get(STAMP_STAMPSET, id, pix, mask)) {
    Set_Cache(pix, mask);  // no picture: an empty stamp, not the last one
    return;
  }
  Gen_Warped(pix, mask, false);
  Swatch_PostUpdate();
}

void Custom_GenStamp() {
  Cache_Warp_Parms();
  gsc.stamp_set = STAMP_STAMPSET;
  gsc.stamp_id = CUSTOM_STAMP;
  // Recording the layer's sequence number lets an edit of the custom stamp trigger a rebuild.
  gsc.stamp_seq = gs.custom_stamp.seq;
  PixMap pix, mask;
  if (!Stamp_Get(STAMP_STAMPSET, CUSTOM_STAMP, pix, mask)) {
    Set_Cache(pix, mask);
    return;
  }
  Gen_Warped(pix, mask, true);
  Swatch_PostUpdate();
}

// Patterns are never warped; the cache holds the picture as loaded, or nulls when it fails to
// load.
void Pattern_GenStamp() {
  const int16 id = gs.bar_selection[PATTERN_BAR];
  gsc.stamp_set = PATTERN_STAMPSET;
  gsc.stamp_id = id;
  PixMap pix, mask;
  Stamp_Get(PATTERN_STAMPSET, id, pix, mask);
  Set_Cache(pix, mask);
}

// The brush tool comes first whatever the fill kind is; its stamp is rebuilt when the set, the
// fill colour or the brush shape differs. The pointers returned point into gsc and stay valid only
// until the next rebuild.
void Get_Fill_Stamp(PixMapPtr& stamp, PixMapPtr& mask) {
  if (gs.tool_net == BRUSH_TOOL) {
    if (gsc.stamp_set != BRUSH_STAMPSET || gsc.stamp_color.raw != gs.fill_color32.raw ||
        gsc.stamp_id != gs.grid_vals[BRUSH_SHAPE_GRID])
      Brush_GenStamp();
  } else if (gs.fill_kind == STAMP_FILL) {
    if (gs.bar_selection[STAMP_BAR] == CUSTOM_STAMP) {
      if (gsc.stamp_seq != gs.custom_stamp.seq || Is_Warp_Changed()) Custom_GenStamp();
    } else if (Is_Warp_Changed()) {
      Stamp_GenStamp();
    }
  } else if (gs.fill_kind == PATTERN_FILL) {
    if (gsc.stamp_set != PATTERN_STAMPSET || gsc.stamp_id != gs.bar_selection[PATTERN_BAR]) Pattern_GenStamp();
  }
  stamp = &gsc.stamp;
  mask = &gsc.stampM;
}

// --- Bar cells -----------------------------------------------------------------------------

void Draw_Pix_To_Fit(const PixMap& pix, const Rect& destrect) {
  if (Is_Null_PixMap(pix)) return;
  Rect fit{};
  Calc_Rect_Fit(pix.bounds, destrect, fit);
  // The blit calls take non-const pointers; the source is only read.
  PixMap& src = const_cast<PixMap&>(pix);
  const bool same = fit.right - fit.left == Width(pix) && fit.bottom - fit.top == Height(pix);
  // A picture of the fitted size, or one that is not 32-bit, is blitted directly. Otherwise it is
  // first resampled bicubically into a temporary map of the fitted size.
  if (same || pix.pixelSize != 32) {
    Pix_To_Port(&src, nullptr, pix.bounds, fit, srcCopy, nullptr);
    return;
  }
  PixMap scaled;
  const Rect sb{0, 0, static_cast<int16>(fit.bottom - fit.top), static_cast<int16>(fit.right - fit.left)};
  New_PixMap(scaled, sb, 32, nullptr);
  if (Is_Null_PixMap(scaled)) return;
  Bicubic_Blt(&src, &scaled, pix.bounds, sb);
  Pix_To_Port(&scaled, nullptr, sb, fit, srcCopy, nullptr);
  Dispose_PixMap(scaled);
}

// The cell is painted with colour 0 and the foreground set back to 1 before anything else is
// drawn. A custom stamp is drawn through its mask; a library stamp is drawn fitted.
void Stamp_DrawElement(int16 id, const Rect& destrect) {
  ForeColor(0);
  PaintRect(destrect);
  ForeColor(1);
  PixMap pix, mask;
  if (id == CUSTOM_STAMP) {
    // No custom stamp yet: an empty cell. The fill stamp's cache is not the
    // bar's to touch.
    if (!Stamp_Get(STAMP_STAMPSET, CUSTOM_STAMP, pix, mask)) {
      Dispose_PixMap(pix);
      Dispose_PixMap(mask);
      return;
    }
    Rect fit{};
    Calc_Rect_Fit(pix.bounds, destrect, fit);
    Pix_To_Port_Deep(&pix, Is_Null_PixMap(mask) ? nullptr : &mask, nullptr, pix.bounds, pix.bounds, fit, nullptr);
  } else {
    a_keyset key{};
    StampID_To_Key(STAMP_STAMPSET, id, key);
    if (Is_Null_Key(key)) return;
    a_keyset thumb = key;
    // A picture stored under the next d value of the same key is drawn instead, when it exists.
    thumb.d = static_cast<int16>(thumb.d + 1);
    a_pixt pixt{};
    const a_keyset& use = OP_Exists(thumb) ? thumb : key;
    if (KPixt_Load_Checked(use, pixt) != PIXT_OK) return;
    Pixt_Lock(pixt);
    Draw_Pix_To_Fit(pixt.pixmap, destrect);
    Pixt_Unlock(pixt);
    Pixt_Unload(pixt);
    return;
  }
  Dispose_PixMap(pix);
  Dispose_PixMap(mask);
}

// The pattern is tiled from the cell's top left, and the last row and column are clipped. For
// example, a 50-wide cell with a 20-wide pattern gets tiles at 0, 20 and 40, the last one 10 wide.
void Pattern_DrawElement(int16 id, const Rect& destrect) {
  PixMap pix, mask;
  if (!Stamp_Get(PATTERN_STAMPSET, id, pix, mask)) return;
  // The pattern repeats across the cell.
  const int32 w = Width(pix), h = Height(pix);
  // Requiring w>0 and h>0 keeps an empty picture from stepping by zero forever.
  for (int32 y = destrect.top; y < destrect.bottom && w > 0 && h > 0; y += h)
    for (int32 x = destrect.left; x < destrect.right; x += w) {
      const Rect src{0, 0, static_cast<int16>(std::min<int32>(h, destrect.bottom - y)),
                     static_cast<int16>(std::min<int32>(w, destrect.right - x))};
      const Rect dst{static_cast<int16>(y), static_cast<int16>(x), static_cast<int16>(y + src.bottom),
                     static_cast<int16>(x + src.right)};
      Pix_To_Port(&pix, nullptr, src, dst, srcCopy, nullptr);
    }
  Dispose_PixMap(pix);
  Dispose_PixMap(mask);
}

// --- Commands ------------------------------------------------------------------------------

void Stamp_Plus2() { Slider_SetRel(STAMP_SIZE_SLIDER, 1); }
void Stamp_Minus2() { Slider_SetRel(STAMP_SIZE_SLIDER, -1); }

// Wraps into -180..180 with both ends kept: 150 plus 90 is 240, which becomes -120.
int16 Stamp_Rotate_Value(int16 current, int16 angle) {
  int32 v = current + angle;
  while (v > 180) v -= 360;
  while (v < -180) v += 360;
  return static_cast<int16>(v);
}

void Stamp_Rotate(int16 angle) { Slider_SetVal(STAMP_ROTATE_SLIDER, Stamp_Rotate_Value(gs.slider_vals[STAMP_ROTATE_SLIDER], angle)); }
// Positive angles turn counter-clockwise, so clockwise is -90.
void Stamp_RotateCW() { Stamp_Rotate(-90); }
void Stamp_RotateCCW() { Stamp_Rotate(90); }
void Stamp_FlipX() { Toggle_Blast(FLIPX_TOGGLE, !gs.toggle_vals[FLIPX_TOGGLE]); }
void Stamp_FlipY() { Toggle_Blast(FLIPY_TOGGLE, !gs.toggle_vals[FLIPY_TOGGLE]); }

bool8 XYZ_KeyFilter(char key) {
  switch (key) {
    case 'x': case 'X': Stamp_FlipX(); break;
    case 'y': case 'Y': Stamp_FlipY(); break;
    case 'z': case 'Z': Stamp_RotateCW(); break;
    default: return false;
  }
  // Only a handled key marks the cursor dirty and returns TRUE; other keys fall through untouched.
  g_cursor_dirty = true;
  return true;
}

void Warp_Slider_Default() {
  Toggle_Blast(FLIPX_TOGGLE, false);
  Toggle_Blast(FLIPY_TOGGLE, false);
  // Resets every slider whose enum value lies from PAINT_OPACITY_SLIDER to STAMP_STRETCH_SLIDER,
  // so it depends on the enum's order.
  for (int16 s = PAINT_OPACITY_SLIDER; s <= STAMP_STRETCH_SLIDER; ++s) Slider_Default(s);
}

void Stamp_Select() {}
void Pattern_Select() {}

namespace {

// Dragging one of the four skew and bend sliders puts the other three back.
void Exclusive_Thumb(int16 dragged) {
  // At most one of the four skew and bend sliders is off its default; only the ones not already at
  // default are reset.
  for (int16 s : {STAMP_SKEWX_SLIDER, STAMP_SKEWY_SLIDER, STAMP_BENDX_SLIDER, STAMP_BENDY_SLIDER})
    if (s != dragged && gs.slider_vals[s] != SLIDER_VALUES[s].defaultval) Slider_Blast(s, SLIDER_VALUES[s].defaultval);
}

}  // namespace

void SkewX_Thumb() { Exclusive_Thumb(STAMP_SKEWX_SLIDER); }
void SkewY_Thumb() { Exclusive_Thumb(STAMP_SKEWY_SLIDER); }
void BendX_Thumb() { Exclusive_Thumb(STAMP_BENDX_SLIDER); }
void BendY_Thumb() { Exclusive_Thumb(STAMP_BENDY_SLIDER); }
