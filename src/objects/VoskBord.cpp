/*
 * Loads one border picture from the library into the single global g_bord and draws it round
 * rectangles. Load_Comp fetches the picture and reads its layout: Read_Spec scans the separator
 * lines with FindH and FindV to find the corner, side and sliver rectangles and reads the class
 * markers. Make_Pieces then cuts those rectangles out and derives the other three directions, each
 * with a 1-bit mask. Border_Draw fits the pieces to a frame through Border_CalcSize2, which loads
 * the border first, and places them edge by edge with Fragment_Draw. g_bord.id skips reloading the
 * same border, and g_bord.refused_id skips rereading a border that already failed.
 */
#include "objects/VoskBord.h"

#include <algorithm>
#include <span>

#include "controls/VoskNote.h"
#include "doc/VoskFunc.h"  // Stamp_To_Mask1
#include "host/HostRegion.h"
#include "pixel/ArtKeys.h"
#include "pixel/DrawUtilMasked.h"  // SetForeOpacity
#include "pixel/OP.h"
#include "pixel/SysBlt.h"
#include "pixel/SysPixXform.h"
#include "pixel/SysPixt.h"
#include "platform/QDRect.h"
#include "platform/Quickdraw.h"
#include "platform/SysRgn.h"
#include "platform/SysSound.h"
#include "platform/VoskDef.h"

// Filled only by Load_Comp and emptied by Free_Pieces; every drawing call reads its pieces from
// here.
a_bord_rec g_bord{};
GWorldPtr g_border_mask_world = nullptr;
// A percentage passed to SetForeOpacity; Border_Init puts it back to 100.
int16 g_border_mask_opacity = 100;

namespace {

// Compared with Rgb_At results, which carry no alpha byte.
constexpr uint32 kWhite = 0xFFFFFF, kMagenta = 0xFF00FF, kBlack = 0x000000;
// The class markers take rows 0 to 5 of the rightmost column.
constexpr int32 kMarkerRows = 6;

int32 Width(const PixMap& p) { return p.bounds.right - p.bounds.left; }
int32 Height(const PixMap& p) { return p.bounds.bottom - p.bounds.top; }

// The pixel at (x, y) from the map's top-left as 0xRRGGBB (16-bit channels
// widened to 8 bits), or 0xFFFFFFFF outside the map, which matches no
// colour.
uint32 Rgb_At(const PixMap& p, int32 x, int32 y) {
  // The out-of-range value has its top byte set, and no 24-bit colour can equal it. A scan that
  // runs off the map therefore meets a mismatch and stops.
  if (x < 0 || y < 0 || x >= Width(p) || y >= Height(p)) return 0xFFFFFFFFu;
  const uint8* row = reinterpret_cast<const uint8*>(p.baseAddr) + size_t(y) * PixMap_RowBytes(p);
  // A 32-bit pixel keeps only its low 24 bits, so alpha never affects a match.
  if (p.pixelSize == 32) return reinterpret_cast<const uint32*>(row)[x] & 0xFFFFFFu;
  const uint16 v = reinterpret_cast<const uint16*>(row)[x];
  // Copies the top bits of a 5-bit channel into the low bits. For example, 31 becomes
  // (31<<3)|(31>>2) = 255 and 0 stays 0, so a 16-bit white matches kWhite exactly.
  auto widen = [](uint32 c5) { return (c5 << 3) | (c5 >> 2); };
  return widen((v >> 10) & 31) << 16 | widen((v >> 5) & 31) << 8 | widen(v & 31);
}

// A rectangle of the picture from a scan's results, left and top first.
Rect Piece(int32 top, int32 left, int32 bottom, int32 right) {
  return Rect{int16(top), int16(left), int16(bottom), int16(right)};
}
// The scans return 0 for "no separator met", so a zero bottom or right means the piece was not
// found.
bool Found(const Rect& r) { return r.bottom != 0 && r.right != 0; }
// Right and bottom are exclusive, so this needs at least one pixel in each direction.
bool Has_Area(const Rect& r) { return r.bottom > r.top && r.right > r.left; }

// The layout of a picture of depth bits (the key is kept).
bool8 Read_Spec(const PixMap& pic, int16 depth, a_bord_spec& spec) {
  // Clears everything except the key, so a failed read still leaves a record naming its picture.
  const a_keyset key = spec.key;
  spec = a_bord_spec{};
  spec.key = key;
  // Stays TURN unless the markers below select another class.
  spec.bclass = BORD_CLASS_TURN;
  if (pic.baseAddr == nullptr || pic.pixelSize != depth) return false;
  const int32 w = Width(pic), h = Height(pic);
  if (w < 3 || h < kMarkerRows) return false;
  const int32 last = w - 1;
  // The marker column must start white then magenta. The first black pixel in rows 2 to 5 then
  // sets the class to its row minus 1: black at row 2 gives class 1 (mirror), and black at row 5
  // gives class 4.
  if (Rgb_At(pic, last, 0) == kWhite && Rgb_At(pic, last, 1) == kMagenta) {
    for (int32 y = 2; y < kMarkerRows; ++y) {
      if (Rgb_At(pic, last, y) == kBlack) {
        spec.bclass = uint16(y - 1);
        break;
      }
    }
  }
  // The top-left pixel defines the separator colour for every scan that follows.
  const uint32 sep = Rgb_At(pic, 0, 0);
  // The corner begins at (1, 1), inside the separator lines. FindV walks column 0 down to the row
  // where column 1 also turns separator, and FindH walks row 0 to the column where row 1 does. For
  // a 10×10 corner with separators at row 11 and column 11, corner = {1, 1, 11, 11}.
  const Rect corner = Piece(1, 1, FindV(pic, sep, 0, 0), FindH(pic, sep, 0, 0));
  if (!Found(corner) || !Has_Area(corner)) return false;
  Rect side{}, sliver{};
  // If there is room right of the corner's separator column, the side sits to its right. Otherwise
  // it is looked for below the corner.
  if (corner.right + 1 < w) {
    // The scans start on the corner's right separator column, so the side's bottom and right come
    // from the lines that frame it.
    side = Piece(1, corner.right + 1, FindV(pic, sep, corner.right, 0), FindH(pic, sep, 0, corner.right));
    if (Found(side))
      sliver = Piece(1, side.right + 1, FindV(pic, sep, side.right, 0), FindH(pic, sep, 0, side.right));
  } else if (corner.bottom + 1 < h) {
    // The side sits under the corner and starts one row below the corner's bottom separator.
    side = Piece(corner.bottom + 1, 1, FindV(pic, sep, 0, corner.bottom), FindH(pic, sep, corner.bottom, 0));
    if (Found(side))
      sliver = Piece(1, side.right + 1, FindV(pic, sep, side.right, 0), FindH(pic, sep, corner.bottom, side.right));
  }
  // A side that is not found is allowed, but one that is found must have pixels.
  if (Found(side) && !Has_Area(side)) return false;
  spec.corn_piece = corner;
  // With no side found, the corner is repeated along the edges as the side.
  spec.side_piece = Found(side) ? side : corner;
  // Otherwise sliv_piece stays zeroed from the reset, and Make_Pieces reads that as "no sliver".
  if (Found(side) && Found(sliver) && Has_Area(sliver)) spec.sliv_piece = sliver;
  return true;
}

// --- The pieces -------------------------------------------------------------------------

void Free_Pieces() {
  // Disposes all six arrays of four maps. refused_id is left alone, and callers reset it
  // themselves.
  for (auto* set : {&g_bord.corn_pix, &g_bord.side_pix, &g_bord.sliv_pix, &g_bord.corn_pixm, &g_bord.side_pixm,
                    &g_bord.sliv_pixm})
    for (PixMap& p : *set) Dispose_PixMap(p);
  g_bord.id = 0;
  g_bord.bclass = 0;
}

// out := a copy of the 32-bit map p.
bool Copy_Of(const PixMap& p, PixMap& out) {
  // The copy has the same size as p, sits at the origin and is always 32 bits deep.
  New_PixMap(out, Rect{0, 0, int16(Height(p)), int16(Width(p))}, 32, nullptr);
  if (Is_Null_PixMap(out)) return false;
  Pix_To_Pix(const_cast<PixMapPtr>(&p), &out, p.bounds, out.bounds, srcCopy, nullptr);
  return true;
}

// out := p turned by angle tenths of a degree (counter-clockwise when
// positive), p kept.
bool Turned(const PixMap& p, int16 angle, PixMap& out) {
  PixMap in{};
  if (!Copy_Of(p, in)) return false;
  // out is nulled before the rotate, so a failed rotate shows up as a null result.
  Null_PixMap(out);
  PixMap_Rotate(NEAREST, false, angle, in, out);
  Dispose_PixMap(in);
  return !Is_Null_PixMap(out);
}

// The ways a direction 1 to 3 piece is made from the direction 0 piece.
enum a_derive { TURN_90, TURN_180, TURN_270, MIRROR_LR, MIRROR_TB, SAME };

bool Derived(const PixMap& p, a_derive how, PixMap& out) {
  switch (how) {
    // A negative angle turns clockwise, so TURN_90 gives the piece for the next edge clockwise.
    case TURN_90: return Turned(p, -900, out);
    case TURN_180: return Turned(p, -1800, out);
    case TURN_270: return Turned(p, -2700, out);
    case MIRROR_LR:
      if (!Copy_Of(p, out)) return false;
      PixMap_FlipX(&out);
      return true;
    case MIRROR_TB:
      if (!Copy_Of(p, out)) return false;
      PixMap_FlipY(&out);
      return true;
    case SAME: return Copy_Of(p, out);
  }
  return false;
}

// The piece r of the picture as a 32-bit map.
bool Cut(const PixMap& pic, const Rect& r, PixMap& out) {
  // The cut map is r's size, placed at the origin.
  New_PixMap(out, Rect{0, 0, int16(r.bottom - r.top), int16(r.right - r.left)}, 32, nullptr);
  if (Is_Null_PixMap(out)) return false;
  Pix_To_Pix(const_cast<PixMapPtr>(&pic), &out, r, out.bounds, srcCopy, nullptr);
  return true;
}

// The four directions of every piece from the picture's pieces, with their
// masks; FALSE when a map could not be made.
bool Make_Pieces(const PixMap& pic, const a_bord_spec& spec) {
  // Only the direction 0 pieces come from the picture; every other direction is derived from them.
  if (!Cut(pic, spec.corn_piece, g_bord.corn_pix[0]) || !Cut(pic, spec.side_piece, g_bord.side_pix[0])) return false;
  const bool sliver = Has_Area(spec.sliv_piece);
  if (sliver && !Cut(pic, spec.sliv_piece, g_bord.sliv_pix[0])) return false;
  // By default the top-left corner is turned 90, 180 and 270 degrees clockwise to make the
  // top-right, bottom-right and bottom-left corners. The mirror class flips it instead, and the
  // copy classes repeat it unchanged.
  std::array<a_derive, 3> corners{TURN_90, TURN_180, TURN_270};
  if (spec.bclass == BORD_CLASS_MIRROR) corners = {MIRROR_LR, TURN_180, MIRROR_TB};
  else if (spec.bclass == BORD_CLASS_COPY || spec.bclass == BORD_CLASS_COPY2) corners = {SAME, SAME, SAME};
  // Sides and slivers are always turned, whatever the class, so the top edge's pieces run down the
  // right edge, along the bottom and up the left.
  constexpr std::array<a_derive, 3> turns{TURN_90, TURN_180, TURN_270};
  for (int d = 1; d < NBORD_DIRS; ++d) {
    if (!Derived(g_bord.corn_pix[0], corners[size_t(d - 1)], g_bord.corn_pix[size_t(d)]) ||
        !Derived(g_bord.side_pix[0], turns[size_t(d - 1)], g_bord.side_pix[size_t(d)]))
      return false;
    if (sliver && !Derived(g_bord.sliv_pix[0], turns[size_t(d - 1)], g_bord.sliv_pix[size_t(d)])) return false;
  }
  // Masks are made only after all four directions exist, so each mask matches its own turned
  // piece.
  for (size_t d = 0; d < size_t(NBORD_DIRS); ++d) {
    Stamp_To_Mask1(g_bord.corn_pix[d], g_bord.corn_pixm[d]);
    Stamp_To_Mask1(g_bord.side_pix[d], g_bord.side_pixm[d]);
    if (sliver) Stamp_To_Mask1(g_bord.sliv_pix[d], g_bord.sliv_pixm[d]);
  }
  // When this fails part way, some maps are already allocated; Load_Comp frees them with
  // Free_Pieces.
  return true;
}

// A border without a sliver never cuts one, so its direction 0 sliver map stays null.
bool Has_Sliver() { return !Is_Null_PixMap(g_bord.sliv_pix[0]); }

// --- Drawing ----------------------------------------------------------------------------

// One piece with its top-left at (h, v) through its mask into the current
// port, clipped to clip (NIL: not clipped), and its coverage into the mask
// world when one is lent.
void Fragment_Draw(const PixMap& pix, const PixMap& mask, int32 h, int32 v, RgnHandle clip) {
  // This silently skips null maps, such as the sliver maps of a border that has none.
  if (Is_Null_PixMap(pix) || Is_Null_PixMap(mask)) return;
  const int32 w = Width(pix), ht = Height(pix);
  // The destination has the piece's own size, with its top-left at (h, v).
  const Rect dest{int16(v), int16(h), int16(v + ht), int16(h + w)};
  Pix_To_PortM(const_cast<PixMapPtr>(&pix), const_cast<PixMapPtr>(&mask), nullptr, pix.bounds, mask.bounds, dest,
               clip);
  if (g_border_mask_world == nullptr) return;
  const int32 rb = int32(PixMap_RowBytes(mask));
  // Turns the mask's bits into a host region, offset to (h, v), using the mask's row bytes as the
  // stride.
  HRGN cover = Host_Mask_To_Rgn(
      std::span<const uint8>(reinterpret_cast<const uint8*>(mask.baseAddr), size_t(rb) * size_t(ht)), rb, w, ht, h, v);
  if (cover == nullptr) return;
  if (clip != nullptr) SectRgn(cover, clip, cover);
  // The mask world is pushed only for the paint and popped before the region is freed, so the
  // caller's port is restored.
  Push_GWorld(g_border_mask_world);
  SetForeOpacity(g_border_mask_opacity);
  PaintRgn(cover);
  Pop_GWorld();
  DisposeRgn(cover);
}

bool8 Draw_Border(bool8 centerf, int16 targid, const Rect& frame, RgnHandle clip, Rect* dirty) {
  // Emptied first, so a failed load reports that nothing was drawn.
  if (dirty != nullptr) *dirty = Rect{0, 0, 0, 0};
  Point ncorn{}, nside{}, nsliv{}, used{};
  const Point framesize{int16(frame.bottom - frame.top), int16(frame.right - frame.left)};
  if (!Border_CalcSize2(targid, framesize, ncorn, nside, nsliv, used)) return false;
  int32 left = frame.left, top = frame.top;
  // Centring splits the unused space evenly. For example, a frame 100 wide with used.h 90 moves
  // left by 5.
  if (centerf) {
    left += (framesize.h - used.h) / 2;
    top += (framesize.v - used.v) / 2;
  }
  // The border's extent comes from the fitted size used, not from the frame.
  const int32 right = left + used.h, bottom = top + used.v;
  // One edge of direction d from its corner on: place(piece, mask, run,
  // len) draws a piece whose length along the edge is len, run cells from
  // the edge's start.
  auto edge = [&](size_t d, int32 nsides, int32 nslivers, auto place) {
    int32 run = 0;
    auto put = [&](const PixMap& pix, const PixMap& mask) {
      // Directions 0 and 2 run horizontally, so their pieces advance by width; directions 1 and 3
      // advance by height.
      const int32 len = d % 2 == 0 ? Width(pix) : Height(pix);
      place(pix, mask, run, len);
      run += len;
    };
    // Each edge draws only its starting corner; the next edge's corner fills its far end.
    put(g_bord.corn_pix[d], g_bord.corn_pixm[d]);
    // Gap i's slivers follow side i, and gap 0's slivers come before the first side. For 2 sides
    // and 4 slivers, Calc_NSliv gives 2, 1 and 1, so the order is corner, sliver, sliver, side,
    // sliver, side, sliver.
    for (int32 i = 0; i <= nsides; ++i) {
      if (i > 0) put(g_bord.side_pix[d], g_bord.side_pixm[d]);
      for (int32 k = Calc_NSliv(int16(i), int16(nsides), int16(nslivers)); k > 0; --k)
        put(g_bord.sliv_pix[d], g_bord.sliv_pixm[d]);
    }
  };
  // Top left to right, right edge down, bottom right to left, left edge up.
  edge(0, nside.h, nsliv.h,
       [&](const PixMap& p, const PixMap& m, int32 run, int32) { Fragment_Draw(p, m, left + run, top, clip); });
  // Right edge: pieces are right-aligned and go down from the top.
  edge(1, nside.v, nsliv.v, [&](const PixMap& p, const PixMap& m, int32 run, int32) {
    Fragment_Draw(p, m, right - Width(p), top + run, clip);
  });
  // Bottom edge: run counts from the right, so each piece ends run cells left of the right edge
  // and sits on the bottom.
  edge(2, nside.h, nsliv.h, [&](const PixMap& p, const PixMap& m, int32 run, int32 len) {
    Fragment_Draw(p, m, right - run - len, bottom - Height(p), clip);
  });
  // Left edge: run counts up from the bottom.
  edge(3, nside.v, nsliv.v, [&](const PixMap& p, const PixMap& m, int32 run, int32 len) {
    Fragment_Draw(p, m, left, bottom - run - len, clip);
  });
  // Reports the fitted rectangle after centring, which can differ from frame.
  if (dirty != nullptr) *dirty = Rect{int16(top), int16(left), int16(bottom), int16(right)};
  return true;
}

}  // namespace

// --- The module -----------------------------------------------------------------------

void Border_Init() {
  // Frees whatever a previous start loaded before forgetting the refusal and the lent mask world.
  Free_Pieces();
  g_bord.refused_id = 0;
  g_border_mask_world = nullptr;
  g_border_mask_opacity = 100;
}

void Border_Unload() {
  // The lent mask world and opacity are kept; only Border_Init resets them.
  Free_Pieces();
  g_bord.refused_id = 0;
}

int16 Border_Count() {
  // With no library open, the subset is never built.
  if (OP_Pool_Count() == 0) return 0;
  a_subset subset{};
  Subset_Init(subset, a_keyset{ART_BORDER, WILDCARD, WILDCARD, WILDCARD});
  return Subset_Count(subset);
}

void BorderID_To_Key(int16 id, a_keyset& key) {
  // Nulled first, so a closed library or an id out of range returns the null key.
  Null_Key(key);
  if (OP_Pool_Count() == 0) return;
  a_subset subset{};
  Subset_Init(subset, a_keyset{ART_BORDER, WILDCARD, WILDCARD, WILDCARD});
  // Border ids are 1-based positions in the subset.
  if (id >= 1 && id <= Subset_Count(subset)) Subset_GetKey(subset, id, key);
}

int32 FindH(const PixMap& pic, uint32 sep, int32 y, int32 spos) {
  // Starting at spos + 1 means a result of 0 can only mean "not found". The walk fails as soon as
  // row y leaves the separator colour, and succeeds where the row below also holds it, which is
  // where a vertical separator begins.
  for (int32 x = spos + 1; x < Width(pic); ++x) {
    if (Rgb_At(pic, x, y) != sep) return 0;
    if (Rgb_At(pic, x, y + 1) == sep) return x;
  }
  return 0;
}

int32 FindV(const PixMap& pic, uint32 sep, int32 x, int32 spos) {
  // The same walk down column x. It checks column x + 1 and ends where a horizontal separator
  // branches off.
  for (int32 y = spos + 1; y < Height(pic); ++y) {
    if (Rgb_At(pic, x, y) != sep) return 0;
    if (Rgb_At(pic, x + 1, y) == sep) return y;
  }
  return 0;
}

bool8 Load_Spec_32(const PixMap& pic, a_bord_spec& spec) { return Read_Spec(pic, 32, spec); }

bool8 Load_Spec_16(const PixMap& pic, a_bord_spec& spec) { return Read_Spec(pic, 16, spec); }

bool8 Load_Comp(int16 id) {
  // A cache hit reads nothing. Id 0 never hits, so it always goes through loading and fails on its
  // null key.
  if (id != 0 && id == g_bord.id) return true;
  if (id != 0 && id == g_bord.refused_id) return false;
  // The current border is dropped before the new one is tried, so a failure leaves nothing loaded.
  Free_Pieces();
  a_keyset key{};
  BorderID_To_Key(id, key);
  // A null key makes the sound but does not set refused_id, so the id is tried again on the next
  // call.
  if (Is_Null_Key(key)) {
    Sound_Effect(SND_LIMIT);
    return false;
  }
  // The watch cursor is pushed once and popped on every path below.
  Cursor_Push_Watch();
  a_pixt pixt{};
  bool ok = false;
  if (KPixt_Load_Checked(key, pixt) == PIXT_OK) {
    // The picture stays locked only while it is read. Make_Pieces copies every piece into its own
    // map, so unloading the picture afterwards leaves g_bord intact.
    Pixt_Lock(pixt);
    a_bord_spec spec{};
    spec.key = key;
    const PixMap& pic = pixt.pixmap;
    // Every depth other than 16 goes to the 32-bit reader, whose depth check rejects anything that
    // is not 32 bits.
    const bool8 read = pic.pixelSize == 16 ? Load_Spec_16(pic, spec) : Load_Spec_32(pic, spec);
    ok = read && Make_Pieces(pic, spec);
    if (ok) g_bord.bclass = spec.bclass;
    Pixt_Unlock(pixt);
    Pixt_Unload(pixt);
  }
  Cursor_Pop();
  if (!ok) {
    Free_Pieces();
    // The refusal is remembered, so the next call with this id returns FALSE at once, without a
    // sound.
    g_bord.refused_id = id;
    Sound_Effect(SND_LIMIT);
    return false;
  }
  g_bord.id = id;
  g_bord.refused_id = 0;
  return true;
}

bool8 Border_CalcSize2(int16 targid, Point framesize, Point& ncorn, Point& nside, Point& nsliv, Point& used) {
  // Zeroed first, so a failed load reports zero counts and a zero size.
  ncorn = nside = nsliv = used = Point{0, 0};
  if (!Load_Comp(targid)) return false;
  // How many pieces of length len fit in what is left of frame after used
  // (a piece has a length of at least 1).
  auto fit = [](int32 frame, int32& total, int32 len) {
    // For frame 100, total 20 and len 15: n = 80 / 15 = 5, and total becomes 95. A piece longer
    // than the space left gives 0.
    if (len <= 0 || frame - total < len) return 0;
    const int32 n = (frame - total) / len;
    total += n * len;
    return n;
  };
  const bool sliver = Has_Sliver();
  // Sides are fitted before slivers, so slivers only fill what the sides leave. For frame.h 100,
  // corners 10 + 10, side 30 and sliver 7: 2 sides bring across to 80, then 2 slivers bring it to
  // 94, so used.h = 94.
  int32 across = Width(g_bord.corn_pix[0]) + Width(g_bord.corn_pix[1]);
  // The two corners are never cut down, so a frame narrower than them yields 0 sides and a used
  // size larger than the frame. Centring then starts the border outside the frame.
  const int32 sides_h = fit(framesize.h, across, Width(g_bord.side_pix[0]));
  const int32 slivs_h = sliver ? fit(framesize.h, across, Width(g_bord.sliv_pix[0])) : 0;
  int32 down = Height(g_bord.corn_pix[0]) + Height(g_bord.corn_pix[3]);
  // The vertical runs measure the right-edge pieces (direction index 1), whose heights are the
  // turned top pieces' widths.
  const int32 sides_v = fit(framesize.v, down, Height(g_bord.side_pix[1]));
  const int32 slivs_v = sliver ? fit(framesize.v, down, Height(g_bord.sliv_pix[1])) : 0;
  ncorn = Point{2, 2};
  // Point takes v first, so each count is built as (down, across).
  nside = Point{int16(sides_v), int16(sides_h)};
  nsliv = Point{int16(slivs_v), int16(slivs_h)};
  used = Point{int16(down), int16(across)};
  return true;
}

void Border_CalcSize(Point& size, Point frame) {
  Point ncorn{}, nside{}, nsliv{};
  // The result is ignored. On failure, Border_CalcSize2 has already set size to (0, 0).
  Border_CalcSize2(gs.bar_selection[BORDER_BAR], frame, ncorn, nside, nsliv, size);
}

bool8 Border_Draw(bool8 centerf, int16 targid, const Rect& frame, Rect* dirty) {
  // A null clip draws unclipped.
  return Draw_Border(centerf, targid, frame, nullptr, dirty);
}

bool8 Border_Draw_Clipped(bool8 centerf, int16 targid, const Rect& frame, RgnHandle clip, Rect* dirty) {
  return Draw_Border(centerf, targid, frame, clip, dirty);
}

void Border_DrawElement(const Rect& cell, int16 id) {
  // The cell's region clips the drawing so a centred border wider than the cell stays inside it;
  // it is disposed after the draw.
  HRGN clip = NewRgn();
  RectRgn(clip, cell);
  SetForeColor(255, 255, 255);
  PaintRect(cell);
  Draw_Border(true, id, cell, clip, nullptr);
  DisposeRgn(clip);
}

// The gaps are the nside + 1 spaces around and between the sides. Their counts add up to nsliv,
// and the earliest gaps take the remainder. For nside 2 and nsliv 4: gaps get 1 each, and gap 0
// gets one extra, so the counts are 2, 1 and 1.
int16 Calc_NSliv(int16 ix, int16 nside, int16 nsliv) {
  const int32 ngaps = int32(nside) + 1;
  if (ngaps <= 0 || nsliv <= 0) return 0;
  return int16(nsliv / ngaps + (ix < nsliv % ngaps ? 1 : 0));
}

void Border_Select() {}
