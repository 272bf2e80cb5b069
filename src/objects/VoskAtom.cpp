/*
 * Paints one imprint of a tool, such as a brush dab, a line, a shape, a ring sector, a stamp, a
 * spray, a bucket fill or an eraser square, from a parameter record whose point list gives its
 * place. Colour goes into the world pushed as current, and coverage goes into the record's 8-bit
 * mask world. Each atom then reports what it touched in p.dirty. Do_Atom_1/2/4 build a record,
 * push the target world, run the atom and dispose the record. Doc_Atom and Imprint run a tool's
 * atom in the record's paint world, repeat it for each symmetry copy and merge the widened dirty
 * rectangle into the document. Atom_Rgn chooses how a region is filled from p.fill.
 */
#include "objects/VoskAtom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "controls/VoskDelt.h"
#include "controls/VoskItem.h"
#include "controls/VoskNote.h"
#include "doc/VoskDoc.h"
#include "doc/VoskDraw.h"
#include "doc/VoskFunc.h"
#include "doc/VoskRend.h"
#include "host/HostRegion.h"
#include "objects/VoskBord.h"
#include "objects/VoskBrus.h"
#include "objects/VoskGrad.h"
#include "objects/VoskMarq.h"
#include "objects/VoskSpra.h"
#include "objects/VoskStam.h"
#include "pixel/Draw.h"
#include "pixel/DrawUtilMasked.h"
#include "pixel/FastFill.h"
#include "pixel/SysBlt.h"
#include "platform/QDRect.h"
#include "platform/SysErr.h"
#include "platform/SysRgn.h"
#include "platform/SysSound.h"
#include "platform/VoskErr.h"

namespace {

constexpr int16 ALERT_TOO_COMPLEX = 30;
// Alert raised by OK_Alert when a scratch world cannot be made or the gradient fill reports
// failure.
constexpr int16 ALERT_NO_MEMORY = 16;

// An imprint the painting tools have not yet given a drawing: nothing is
// drawn, nothing changed.
void No_Imprint(a_atom_rec& p) { p.dirty = Rect{0, 0, 0, 0}; }

// Clamped so that a frame's inset and a line's square always have at least one cell of size.
int16 Thickness() { return std::max<int16>(gs.slider_vals[LINE_THICKNESS_SLIDER], 1); }
// A negative corner slider value gives square corners, not a negative oval size.
int16 Corner() { return std::max<int16>(gs.slider_vals[PAINT_CORNER_SLIDER], 0); }

// The fills that leave world and mask alone.
bool Paints_Nothing(a_fill_kind fill) {
  // Paint_Area, Paint_Mask_Only, Stamp_Mask, Atom_Stamp and Atom_Spray return at once for these
  // fills, so marquee strokes only shape an outline.
  return fill == NULL_FILL || fill == TRACKING_MARQUEE || fill == GETTING_MARQUEE;
}

// A region owned for one scope.
struct a_rgn_owner {
  // Owns the handle and disposes it when the scope ends. Copying is deleted, so two owners never
  // dispose the same handle. A null handle is allowed and is left alone.
  RgnHandle rgn = nullptr;
  a_rgn_owner() = default;
  explicit a_rgn_owner(RgnHandle r) : rgn(r) {}
  a_rgn_owner(const a_rgn_owner&) = delete;
  a_rgn_owner& operator=(const a_rgn_owner&) = delete;
  ~a_rgn_owner() {
    if (rgn != nullptr) DisposeRgn(rgn);
  }
};

// The region painted with colour into the current port and its coverage
// into the mask world (the eraser: mask only, at 0).
void Paint_Area(a_atom_rec& p, RgnHandle rgn, const a_pixel32& colour) {
  // A null region, or a fill that paints nothing, leaves both worlds unchanged.
  if (rgn == nullptr || Paints_Nothing(p.fill)) return;
  const bool erase = p.fill == ERASER_FILL;
  // The eraser skips the colour pass, so its strokes only lower coverage and the pixels under them
  // are kept.
  if (!erase) {
    SetForeColor32(colour);
    PaintRgn(rgn);
  }
  // The mask world is pushed over the current port for one paint, so the same region lands in both
  // worlds. Popping restores the colour port for the caller.
  if (p.mask_world != nullptr) {
    Push_GWorld(p.mask_world);
    // Paint opacity sets the coverage byte written. The eraser writes 0.
    SetForeOpacity(erase ? 0 : gs.slider_vals[PAINT_OPACITY_SLIDER]);
    PaintRgn(rgn);
    Pop_GWorld();
  }
}

// The coverage alone into the mask world.
void Paint_Mask_Only(a_atom_rec& p, RgnHandle rgn) {
  if (rgn == nullptr || p.mask_world == nullptr || Paints_Nothing(p.fill)) return;
  Push_GWorld(p.mask_world);
  SetForeOpacity(p.fill == ERASER_FILL ? 0 : gs.slider_vals[PAINT_OPACITY_SLIDER]);
  PaintRgn(rgn);
  Pop_GWorld();
}

// The cells a stamp placed at dest covers: its 1-bit mask's set bits, or
// the whole of dest without a mask.
RgnHandle Stamp_Cover(const PixMap& stamp, PixMapPtr mask, const Rect& dest) {
  // Without usable mask bits, every cell of dest counts as covered.
  if (mask == nullptr || mask->baseAddr == nullptr) {
    RgnHandle rgn = NewRgn();
    RectRgn(rgn, dest);
    return rgn;
  }
  // Width and height come from the stamp, while row stride comes from the mask. The mask is read
  // as h rows of rb bytes and placed at dest's top-left.
  const int32 w = stamp.bounds.right - stamp.bounds.left, h = stamp.bounds.bottom - stamp.bounds.top;
  const int32 rb = int32(PixMap_RowBytes(*mask));
  return Host_Mask_To_Rgn(std::span<const uint8>(reinterpret_cast<const uint8*>(mask->baseAddr), size_t(rb) * size_t(h)),
                          rb, w, h, dest.left, dest.top);
}

// The byte the mask world holds where it is painted at the paint opacity
// (the eraser: where it is erased).
uint8 Mask_Level(const a_atom_rec& p) {
  // Paints a single pixel in a scratch 8-bit world and reads it back. The level then matches
  // exactly what a region paint at this opacity leaves. If the world cannot be made, 0 is
  // returned, the same level the eraser uses.
  GWorldPtr one = nullptr;
  if (New_GWorld(Rect{0, 0, 1, 1}, 8, nullptr, one) != noErr || one == nullptr) return 0;
  Push_GWorld(one);
  SetForeOpacity(p.fill == ERASER_FILL ? 0 : gs.slider_vals[PAINT_OPACITY_SLIDER]);
  PaintRect(Rect{0, 0, 1, 1});
  Pop_GWorld();
  const uint8 level = *reinterpret_cast<const uint8*>(one->pix.baseAddr);
  Dispose_GWorld(one);
  return level;
}

// A stamp's coverage at dest into the mask world: a 1-bit mask paints its
// set cells at the paint opacity; an 8-bit coverage (the custom stamp)
// moves each cell toward that level by its coverage, so cells it does not
// cover stay as they were.
void Stamp_Mask(a_atom_rec& p, const PixMap& stamp, PixMapPtr mask, const Rect& dest) {
  if (p.mask_world == nullptr || Paints_Nothing(p.fill)) return;
  // A 1-bit mask, or none at all, goes through a region painted at a flat level. Only an 8-bit
  // coverage map takes the per-cell blend below.
  if (mask == nullptr || mask->baseAddr == nullptr || mask->pixelSize != 8) {
    a_rgn_owner cover(Stamp_Cover(stamp, mask, dest));
    Paint_Mask_Only(p, cover.rgn);
    return;
  }
  const PixMap& mw = p.mask_world->pix;
  // The per-cell blend writes bytes directly, so it needs an 8-bit mask world. Any other depth is
  // left untouched.
  if (mw.pixelSize != 8) return;
  const int32 level = Mask_Level(p);
  Rect on;
  // Only the part of dest inside the mask world is visited. A stamp wholly outside does nothing.
  if (!SectRect(dest, mw.bounds, on)) return;
  const int32 sw = mask->bounds.right - mask->bounds.left, sh = mask->bounds.bottom - mask->bounds.top;
  for (int32 y = on.top; y < on.bottom; ++y) {
    const int32 sy = y - dest.top;
    // Cells of dest that lie beyond the coverage map's own rows or columns are skipped.
    if (sy < 0 || sy >= sh) continue;
    const uint8* src = reinterpret_cast<const uint8*>(mask->baseAddr) + size_t(sy) * PixMap_RowBytes(*mask);
    uint8* dst = reinterpret_cast<uint8*>(mw.baseAddr) + size_t(y - mw.bounds.top) * PixMap_RowBytes(mw);
    for (int32 x = on.left; x < on.right; ++x) {
      const int32 sx = x - dest.left;
      if (sx < 0 || sx >= sw) continue;
      const int32 c = src[sx];
      if (c == 0) continue;
      uint8& m = dst[x - mw.bounds.left];
      // Moves m toward level by c/255 of the gap, rounded to the nearest value in either
      // direction. For example, level 255, m 0 and c 128 gives (32640+127)/255 = 128. Level 0, m
      // 200 and c 255 gives (-51000-127)/255 = -200, so m becomes 0.
      m = uint8(m + ((level - int32(m)) * c + (level >= m ? 127 : -127)) / 255);
    }
  }
}

// The bounds are inclusive: right and bottom are the largest coordinates, not one past them, which
// is why Corner_Dirty adds one. With no points the result is an empty rectangle at the origin.
void Bounds_Of(const Point* pts, int32 n, Rect& r) {
  r = Rect{0, 0, 0, 0};
  if (n <= 0) return;
  r = Rect{pts[0].v, pts[0].h, pts[0].v, pts[0].h};
  for (int32 i = 1; i < n; ++i) {
    r.top = std::min(r.top, pts[i].v);
    r.left = std::min(r.left, pts[i].h);
    r.bottom = std::max(r.bottom, pts[i].v);
    r.right = std::max(r.right, pts[i].h);
  }
}

// --- Shapes of four corners ----------------------------------------------------------

enum a_shape_kind { SHAPE_RECT, SHAPE_ROUNDRECT, SHAPE_OVAL };

// TRUE when the corner set is an axis-aligned rectangle (also a quarter turn
// of one); r := it.
bool Is_Upright(const Point c[4], Rect& r) {
  // Accepts two orders: the edge c0-c1 is horizontal, or it is vertical. Do_Atom_4's order
  // (top-left, top-right, bottom-right, bottom-left) matches the first.
  const bool upright = (c[0].v == c[1].v && c[2].v == c[3].v && c[1].h == c[2].h && c[3].h == c[0].h) ||
                       (c[0].h == c[1].h && c[2].h == c[3].h && c[1].v == c[2].v && c[3].v == c[0].v);
  if (!upright) return false;
  Bounds_Of(c, 4, r);
  return true;
}

// The local point (x16, y16) in 1/16 cell of rp's frame, turned and placed.
Point Place(const a_rotation_parms& rp, int64 x16, int64 y16) {
  // Coordinates are 1/16 cell scaled by 16384, with cos and sin as fractions of 16384. For
  // example, ch16 160, x16 16, cos 16384 and sin 0 give h = 176*16384, which rounds to cell 11.
  const int64 h = rp.ch16 * int64(16384) + x16 * rp.cos - y16 * rp.sin;
  const int64 v = rp.cv16 * int64(16384) + x16 * rp.sin + y16 * rp.cos;
  auto round = [](int64 q) {  // 1/16 cell x 16384 to a cell, to the nearest
    const int64 unit = int64(16) * 16384;
    // Rounds half away from zero, so points mirrored about the centre land on mirrored cells.
    return int16(q >= 0 ? (q + unit / 2) / unit : -((-q + unit / 2) / unit));
  };
  return Point{round(v), round(h)};
}

// The outline of a turned rounded rectangle whose half axes are reduced by
// inset: corner arcs of radius rx, ry (cells) drawn a degree at a time.
std::vector<Point> Rotated_RoundRect(const a_rotation_parms& rp, int16 inset, int32 rx, int32 ry) {
  // a and b are the half axes in 1/16 cell after the inset, floored at 0. ex and ey are the corner
  // radii, capped by the half axes so the arcs never cross.
  const int64 a = std::max<int64>(rp.a16 - inset * 16, 0), b = std::max<int64>(rp.b16 - inset * 16, 0);
  const int64 ex = std::min<int64>(rx * 16, a), ey = std::min<int64>(ry * 16, b);
  std::vector<Point> pts;
  // With no corner radius the outline is just the four turned corners of the rectangle.
  if (ex == 0 || ey == 0) {
    for (auto [sx, sy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) pts.push_back(Place(rp, sx * a, sy * b));
    return pts;
  }
  // Corner centres, going round: top-right, bottom-right, bottom-left, top-left.
  const std::array<std::pair<int, int>, 4> centres{{{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}};
  for (int k = 0; k < 4; ++k) {
    // Each arc is centred radius-in from its corner. Its 91 points run from 270+90k degrees, so
    // the four arcs join into a closed loop of 364 points.
    const int64 cx = centres[k].first * (a - ex), cy = centres[k].second * (b - ey);
    for (int d = 0; d <= 90; ++d) {
      const double ang = (270 + k * 90 + d) * M_PI / 180.0;
      pts.push_back(Place(rp, cx + std::llround(ex * std::cos(ang)), cy + std::llround(ey * std::sin(ang))));
    }
  }
  return pts;
}

// The shape of the parameter's corners inset by inset cells on each side
// (NIL when no region could be made; empty when the inset leaves nothing).
RgnHandle Shape_Rgn(a_shape_kind kind, const a_atom_rec& p, int16 inset) {
  // Expects at least four corner points. Both callers check npoints first.
  const Point* c = p.list->points;
  Rect r;
  if (Is_Upright(c, r)) {
    // An inset reaches the upright rectangle directly. If nothing remains, the new region is
    // returned empty.
    InsetRect(r, inset, inset);
    HRGN rgn = NewRgn();
    if (EmptyRect(r)) return rgn;
    switch (kind) {
      case SHAPE_RECT: RectRgn(rgn, r); break;
      case SHAPE_ROUNDRECT: {
        // The corner diameter shrinks by twice the inset, so a frame's inner curve stays
        // concentric with the outer one. For example, corner 20 and thickness 4 give an inner
        // diameter of 12.
        const int16 oval = int16(std::max(Corner() - 2 * inset, 0));
        if (oval == 0) RectRgn(rgn, r);
        else RoundRectRgn(rgn, r, oval, oval);
        break;
      }
      case SHAPE_OVAL: OvalRgn(r, rgn); break;
    }
    return rgn;
  }
  a_rotation_parms rp;
  Calc_Rotation_Parms(c, rp);
  // An oval whose half axis is under three cells is drawn through the rectangle branch below,
  // because its 361-point outline would collapse.
  const bool thin = rp.a16 < 3 * 16 || rp.b16 < 3 * 16;
  // An inset that uses up either half axis yields an empty region rather than a turned-in shape.
  if (rp.a16 - inset * 16 <= 0 || rp.b16 - inset * 16 <= 0) return NewRgn();
  std::vector<Point> pts;
  if (kind == SHAPE_OVAL && !thin) {
    pts.resize(361);
    Calc_Rotated_Oval(rp, inset, pts.data());
  } else if (kind == SHAPE_ROUNDRECT) {
    // Rotated_RoundRect takes a radius, so the diameter from the corner slider is halved.
    const int32 rad = std::max(Corner() - 2 * inset, 0) / 2;
    pts = Rotated_RoundRect(rp, inset, rad, rad);
  } else {
    pts = Rotated_RoundRect(rp, inset, 0, 0);
  }
  return Polygon_Rgn(pts.data(), int32(pts.size()));
}

void Corner_Dirty(a_atom_rec& p) {
  // The corners are inclusive, so one is added to right and bottom to make the end exclusive.
  Bounds_Of(p.list->points, 4, p.dirty);
  ++p.dirty.right;
  ++p.dirty.bottom;
}

void Solid_Shape(a_shape_kind kind, a_atom_rec& p) {
  No_Imprint(p);
  // With too few corners the imprint stays empty, as No_Imprint set it.
  if (p.list == nullptr || p.list->npoints < 4) return;
  a_rgn_owner shape(Shape_Rgn(kind, p, 0));
  if (shape.rgn == nullptr) return;
  Atom_Rgn(p, shape.rgn);
  Corner_Dirty(p);
}

// The ring between the shape and the shape inset by the line thickness.
void Framed_Shape(a_shape_kind kind, a_atom_rec& p) {
  No_Imprint(p);
  if (p.list == nullptr || p.list->npoints < 4) return;
  a_rgn_owner outer(Shape_Rgn(kind, p, 0));
  if (outer.rgn == nullptr) return;
  // While a marquee is being taken, the outer shape is copied into t.marq_rgn, which is made on
  // first use. Nothing is painted in this case.
  if (p.fill == GETTING_MARQUEE) {
    if (t.marq_rgn == nullptr) t.marq_rgn = NewRgn();
    CopyRgn(outer.rgn, t.marq_rgn);
    Corner_Dirty(p);
    return;
  }
  a_rgn_owner inner(Shape_Rgn(kind, p, Thickness()));
  if (inner.rgn == nullptr) return;
  // The outer shape minus the shape inset by the thickness leaves a band exactly one thickness
  // wide.
  DiffRgn(outer.rgn, inner.rgn, outer.rgn);
  Atom_Rgn(p, outer.rgn);
  Corner_Dirty(p);
}

// --- The line ---------------------------------------------------------------------------

struct a_line_walk {
  a_atom_rec* p;
  // side is the edge of the square painted at each step. nrepeat is the number of steps that share
  // one gradient band.
  int16 side;
  int16 nrepeat;
};

void Line_Step(int16 x, int16 y, void* data) {
  auto& w = *static_cast<a_line_walk*>(data);
  // A side-by-side square placed side/2 before the point. For side 4 at x = 10 it covers cells 8
  // to 11.
  const Rect sq{int16(y - w.side / 2), int16(x - w.side / 2), int16(y - w.side / 2 + w.side),
                int16(x - w.side / 2 + w.side)};
  a_rgn_owner rgn(NewRgn());
  RectRgn(rgn.rgn, sq);
  // For a gradient, each step advances the band counter, so colour changes along the line every
  // nrepeat steps.
  const a_pixel32 colour = w.p->fill == GRADIENT_FILL ? Inc_Gradient_Band(w.nrepeat) : gs.fill_color32;
  Paint_Area(*w.p, rgn.rgn, colour);
}

// --- The bucket -----------------------------------------------------------------------------

// Runs of open cells (state 1) in a row of the bucket's cell states, looked
// at eight cells a word where they can be.
constexpr uint64 kOpenWord = 0x0101010101010101ull;

// The first cell in [i, end) that is not open (end when all are).
int32 Open_Run_End(const uint8* row, int32 i, int32 end) {
  // Skips whole words of open cells, then finishes cell by cell. A word containing any 0 or 2
  // stops the fast scan.
  for (uint64 v; i + 8 <= end; i += 8) {
    std::memcpy(&v, row + i, 8);
    if (v != kOpenWord) break;
  }
  while (i < end && row[i] == 1) ++i;
  return i;
}

// The first cell of the open run that ends at open cell i.
int32 Open_Run_Start(const uint8* row, int32 i) {
  // Scans the eight cells just before i a word at a time, then steps back cell by cell while the
  // previous cell is open.
  for (uint64 v; i >= 8; i -= 8) {
    std::memcpy(&v, row + i - 8, 8);
    if (v != kOpenWord) break;
  }
  while (i > 0 && row[i - 1] == 1) --i;
  return i;
}

// Sets bits lx .. rx - 1 of a row of a 1-bit mask (its high bit first).
void Set_Bit_Run(uint8* out, int32 lx, int32 rx) {
  if (lx >= rx) return;
  const int32 first = lx / 8, last = (rx - 1) / 8;
  // head keeps bits from lx%8 to the end of its byte, and tail keeps bits up to (rx-1)%8. For
  // example, lx 3 and rx 12 give head 0x1F in byte 0 and tail 0xF0 in byte 1.
  const uint8 head = uint8(0xFF >> (lx % 8)), tail = uint8(0xFF << (7 - (rx - 1) % 8));
  if (first == last) {
    out[first] |= uint8(head & tail);
    return;
  }
  out[first] |= head;
  if (last > first + 1) std::memset(out + first + 1, 0xFF, size_t(last - first - 1));
  out[last] |= tail;
}

// The 4-connected area around seed of cells equal in colour and coverage
// (unpainted cells, coverage 0, all count as one colour), as a region; its
// bounds into bbox.
RgnHandle Bucket_Area(GWorldPtr world, GWorldPtr mask, const Rect& bounds, Point seed) {
  // bounds must lie inside both worlds, because rows are addressed from it without checks.
  // Atom_Bucket intersects it first.
  const int32 w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  std::vector<const uint32*> colour_rows(static_cast<size_t>(h));
  std::vector<const uint8*> mask_rows(static_cast<size_t>(h), nullptr);
  for (int32 y = 0; y < h; ++y) {
    const PixMap& wp = world->pix;
    colour_rows[size_t(y)] = reinterpret_cast<const uint32*>(wp.baseAddr + size_t(y + bounds.top - wp.bounds.top) *
                                                                             PixMap_RowBytes(wp)) +
                             (bounds.left - wp.bounds.left);
    if (mask != nullptr) {
      const PixMap& mp = mask->pix;
      mask_rows[size_t(y)] = reinterpret_cast<const uint8*>(mp.baseAddr) +
                             size_t(y + bounds.top - mp.bounds.top) * PixMap_RowBytes(mp) + (bounds.left - mp.bounds.left);
    }
  }
  // Sits above every colour or coverage key, which fit in 32 bits, so unpainted cells match only
  // one another, whatever colour lies under them.
  constexpr uint64 kUnpainted = uint64(1) << 40;
  auto key = [&](int32 x, int32 y) -> uint64 {
    const uint8* m = mask_rows[size_t(y)];
    if (m != nullptr) {
      if (m[x] == 0) return kUnpainted;
      // The top byte of a colour pixel is dropped. Coverage goes into bits 24 to 31, so the same
      // colour at a different coverage counts as a different key.
      return (uint64(m[x]) << 24) | (colour_rows[size_t(y)][x] & 0xFFFFFFu);
    }
    return colour_rows[size_t(y)][x] & 0xFFFFFFu;
  };
  // Each cell once: 1 where it matches the seed's key (open), 0 elsewhere;
  // the fill turns open cells into 2.
  const int32 sx = seed.h - bounds.left, sy = seed.v - bounds.top;
  const uint64 want = key(sx, sy);
  std::vector<uint8> state(size_t(w) * size_t(h));
  for (int32 y = 0; y < h; ++y) {
    uint8* row = state.data() + size_t(y) * size_t(w);
    const uint32* c = colour_rows[size_t(y)];
    const uint8* m = mask_rows[size_t(y)];
    if (m == nullptr) {
      const uint32 wc = uint32(want);
      for (int32 x = 0; x < w; ++x) row[x] = (c[x] & 0xFFFFFFu) == wc;
    } else if (want == kUnpainted) {
      for (int32 x = 0; x < w; ++x) row[x] = m[x] == 0;
    } else {
      const uint32 wc = uint32(want & 0xFFFFFFu);
      const uint8 wm = uint8(want >> 24);
      for (int32 x = 0; x < w; ++x) row[x] = m[x] == wm && (c[x] & 0xFFFFFFu) == wc;
    }
  }
  // Each row's span of filled cells is taken whole: found, marked and
  // written out once; the rows above and below are searched for open runs
  // along it.
  struct a_span {
    int32 y, lx, rx;  // cells lx .. rx - 1 of row y
  };
  std::vector<a_span> spans;
  std::vector<std::pair<int32, int32>> stack{{sx, sy}};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    uint8* row = state.data() + size_t(y) * size_t(w);
    // A cell already filled by another span (2) or never matching (0) is skipped, so duplicate
    // stack entries are harmless.
    if (row[x] != 1) continue;
    // The whole run around x is taken at once, so each row segment is filled and recorded exactly
    // once.
    const int32 lx = Open_Run_Start(row, x), rx = Open_Run_End(row, x + 1, w);
    std::memset(row + lx, 2, size_t(rx - lx));
    spans.push_back(a_span{y, lx, rx});
    for (int32 ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const uint8* nrow = state.data() + size_t(ny) * size_t(w);
      for (int32 i = lx; i < rx;) {
        // Pushes one seed per open run found in the neighbouring row under this span, then jumps
        // past that run.
        const void* open = std::memchr(nrow + i, 1, size_t(rx - i));
        if (open == nullptr) break;
        i = int32(static_cast<const uint8*>(open) - nrow);
        stack.emplace_back(i, ny);
        i = Open_Run_End(nrow, i + 1, rx);
      }
    }
  }
  // Mask rows are rounded up to a multiple of four bytes. For example, w 33 gives 8 bytes.
  const int32 rowbytes = (w + 31) / 32 * 4;
  std::vector<uint8> bits(size_t(rowbytes) * size_t(h), 0);
  for (const a_span& s : spans) Set_Bit_Run(bits.data() + size_t(s.y) * size_t(rowbytes), s.lx, s.rx);
  return Host_Mask_To_Rgn(std::span<const uint8>(bits), rowbytes, w, h, bounds.left, bounds.top);
}

}  // namespace

// --- Parameters and drivers ----------------------------------------------------------------

void New_PaintParm(int32 npoints, a_atom_rec& p) {
  // Clears every field, including list, dirty and both worlds, so nothing is carried over from an
  // earlier stroke.
  p = a_atom_rec{};
  // The eraser tool forces the eraser fill whatever fill kind is chosen.
  if (gs.grid_vals[TOOL_GRID] == ERASER_TOOL) {
    p.fill = ERASER_FILL;
    p.marqf = true;
  } else {
    p.fill = gs.fill_kind;
    p.marqf = false;
  }
  // With npoints 0 the list stays null. The drivers treat a null list as a failed allocation and
  // draw nothing.
  if (npoints != 0) New_Pointlist(npoints, p.list);
}

void Dispose_PaintParm(a_atom_rec& p) {
  if (p.list != nullptr) Dispose_Pointlist(p.list);
  p.list = nullptr;
}

namespace {
void Run_Atom(a_atom_rec& p, a_atom_proc atomproc, GWorldPtr world, GWorldPtr mask, Rect* dirty) {
  // The mask world is set on every run. A paint world already in the record is kept, and only a
  // missing one takes the target world.
  p.mask_world = mask;
  if (p.paint_world == nullptr) p.paint_world = world;
  Push_GWorld(world);
  atomproc(p);
  Pop_GWorld();
  // dirty is copied out before disposal, because disposal frees the point list and the record
  // cannot be reused afterwards.
  if (dirty != nullptr) *dirty = p.dirty;
  Dispose_PaintParm(p);
}
}  // namespace

void Do_Atom_1(Point p1, a_atom_proc atomproc, GWorldPtr world, GWorldPtr mask, Rect* dirty) {
  a_atom_rec p;
  New_PaintParm(1, p);
  if (p.list == nullptr) return;
  p.list->points[0] = p1;
  Run_Atom(p, atomproc, world, mask, dirty);
}

void Do_Atom_2(Point p1, Point p2, a_atom_proc atomproc, GWorldPtr world, GWorldPtr mask, Rect* dirty) {
  a_atom_rec p;
  New_PaintParm(2, p);
  if (p.list == nullptr) return;
  p.list->points[0] = p1;
  p.list->points[1] = p2;
  Run_Atom(p, atomproc, world, mask, dirty);
}

void Do_Atom_4(const Rect& r, a_atom_proc atomproc, GWorldPtr world, GWorldPtr mask, Rect* dirty) {
  a_atom_rec p;
  New_PaintParm(4, p);
  if (p.list == nullptr) return;
  // Corners go clockwise from top-left, the order that Is_Upright and Calc_Rotation_Parms read.
  p.list->points[0] = Point{r.top, r.left};
  p.list->points[1] = Point{r.top, r.right};
  p.list->points[2] = Point{r.bottom, r.right};
  p.list->points[3] = Point{r.bottom, r.left};
  p.paint_world = world;
  Run_Atom(p, atomproc, world, mask, dirty);
}

void Doc_Atom(a_atom_proc atomproc, a_atom_rec& p) {
  // p.paint_world must already be set. The atom draws into it as the current port.
  Push_GWorld(p.paint_world);
  atomproc(p);
  Pop_GWorld();
  // An empty imprint merges nothing. Otherwise the dirty rectangle grows by the line thickness on
  // every side before it is merged.
  if (EmptyRect(p.dirty)) return;
  Rect r = p.dirty;
  const int16 out = Thickness();
  InsetRect(r, int16(-out), int16(-out));
  Doc_Merge_Draw(r);
}

void Imprint(bool8 drawfirst, a_tool toolx, const a_atom_rec& base) {
  if (toolx >= NTOOLS) return;
  const a_atom_proc proc = gs.tool_desc[toolx].atom_proc;
  if (proc == nullptr || base.list == nullptr) return;
  // Border fills and marquee taking are never repeated under symmetry, even when the toggle is on.
  const bool symmetric = gs.toggle_vals[SYMMETRY_TOGGLE] && gs.tool_desc[toolx].symmetry &&
                         base.fill != BORDER_FILL && base.fill != GETTING_MARQUEE;
  // The work is done on a copy with its own point list, so mapping points for each symmetry copy
  // never alters base.
  a_atom_rec copy = base;
  copy.list = nullptr;
  Copy_Pointlist(base.list, copy.list);
  if (copy.list == nullptr) return;
  if (!symmetric) {
    // Without symmetry, drawfirst false draws nothing at all.
    if (drawfirst) Doc_Atom(proc, copy);
  } else {
    const int16 n = std::max<int16>(gs.slider_vals[SYMMETRY_COUNT_SLIDER], 1);
    auto one_copy = [&](a_symmetry_kind kind, int16 i) {
      Calc_Symmetry_Init(kind, i, n);
      for (uint16 k = 0; k < base.list->npoints; ++k) {
        const Point in = base.list->points[k];
        // Break markers in the list are copied unchanged, so a mapped stroke keeps its separate
        // pieces.
        if (Is_Pointlist_Break(in)) copy.list->points[k] = in;
        else Calc_Symmetry_Map(in, copy.list->points[k]);
      }
      // dirty is cleared for each copy, so each Doc_Atom merges only that copy's area.
      copy.dirty = Rect{0, 0, 0, 0};
      Doc_Atom(proc, copy);
      Calc_Symmetry_Stop();
    };
    // drawfirst false starts the cyclic copies at 1 instead of 0. The mirror copies always run all
    // n.
    for (int16 i = drawfirst ? 0 : 1; i < n; ++i) one_copy(CYCLIC_SYMMETRY, i);
    if (gs.grid_vals[SYMMETRY_KIND_GRID] == MIRROR_SYMMETRY)
      for (int16 i = 0; i < n; ++i) one_copy(MIRROR_SYMMETRY, i);
  }
  Dispose_PaintParm(copy);
}

// --- Fills --------------------------------------------------------------------------------

namespace {
// draw(box) draws into an offscreen copy of the current port over box, the
// region's bounds within the port; what it drew is copied back inside the
// region only. Nothing is drawn without a 32-bit port or outside it.
template <typename Draw>
void Draw_Inside_Rgn(RgnHandle rgn, Draw draw) {
  GWorldPtr port = Get_GWorld();
  // Works only on a 32-bit port. Any other port, or a null region, leaves the port unchanged.
  if (rgn == nullptr || port == nullptr || port->pix.pixelSize != 32) return;
  Rect box;
  Rgn_GetBounds(rgn, box);
  if (!SectRect(box, port->pix.bounds, box)) return;
  GWorldPtr copy = nullptr;
  if (New_GWorld(box, 32, nullptr, copy) != noErr || copy == nullptr) {
    OK_Alert(false, ALERT_NO_MEMORY);
    return;
  }
  auto row = [](GWorldPtr g, int32 y) {
    return reinterpret_cast<uint32*>(g->pix.baseAddr + size_t(y - g->pix.bounds.top) * PixMap_RowBytes(g->pix));
  };
  const int32 bw = box.right - box.left, bh = box.bottom - box.top;
  // The scratch world starts as a copy of the port, so draw blends over the existing pixels
  // instead of over blank ones.
  for (int32 y = box.top; y < box.bottom; ++y)
    std::copy_n(row(port, y) + (box.left - port->pix.bounds.left), bw, row(copy, y));
  Push_GWorld(copy);
  draw(box);
  Pop_GWorld();
  const int32 rb = (bw + 31) / 32 * 4;
  std::vector<uint8> bits(size_t(rb) * size_t(bh));
  // The region becomes a 1-bit mask over box, and only its set cells are copied back. If the
  // conversion fails, nothing from draw reaches the port.
  if (Host_Rgn_To_Mask(rgn, std::span<uint8>(bits), rb, bw, bh, box.left, box.top)) {
    for (int32 y = 0; y < bh; ++y) {
      uint32* dst = row(port, box.top + y) + (box.left - port->pix.bounds.left);
      const uint32* src = row(copy, box.top + y);
      for (int32 x = 0; x < bw; ++x)
        if ((bits[size_t(y) * rb + x / 8] >> (7 - x % 8)) & 1) dst[x] = src[x];
    }
  }
  Dispose_GWorld(copy);
}
}  // namespace

void Atom_Rgn(a_atom_rec& p, RgnHandle rgn) {
  if (rgn == nullptr) return;
  switch (p.fill) {
    case PATTERN_FILL:
      Draw_Pattern_Rgn(rgn);
      break;
    case STAMP_FILL:
      Draw_Stamp_Rgn(rgn, 0, gs.slider_vals[STAMP_SPACINGF_SLIDER], gs.slider_vals[STAMP_SPACINGF_SLIDER]);
      break;
    case BORDER_FILL: {
      // The border chosen in the border bar round the region's bounds, kept
      // inside the region, colour and coverage alike; its pieces bring their
      // own coverage.
      Rect frame;
      Rgn_GetBounds(rgn, frame);
      // The shared border mask world and opacity are lent to the border code for this call and
      // restored afterwards. A caller that set them finds them unchanged.
      GWorldPtr const lent_world = g_border_mask_world;
      const int16 lent_opacity = g_border_mask_opacity;
      g_border_mask_world = p.mask_world;
      g_border_mask_opacity = gs.slider_vals[PAINT_OPACITY_SLIDER];
      Draw_Inside_Rgn(rgn, [&](const Rect&) { Border_Draw_Clipped(true, gs.bar_selection[BORDER_BAR], frame, rgn); });
      g_border_mask_world = lent_world;
      g_border_mask_opacity = lent_opacity;
      // The border pieces write their own coverage, so the coverage pass at the end is skipped.
      return;
    }
    case GRADIENT_FILL: {
      PixMap bits{};
      // The gradient is clipped by a 1-bit pixmap of the region. If the pixmap cannot be made,
      // nothing is drawn, but coverage is still painted below.
      Rgn_To_PixMap1(rgn, bits);
      if (bits.baseAddr != nullptr) {
        Draw_Gradient(&bits, bits.bounds);
        Dispose_PixMap(bits);
      }
      break;
    }
    default:
      // Flat colour goes through Paint_Area, which writes colour and coverage together.
      Paint_Area(p, rgn, gs.fill_color32);
      return;
  }
  // The tiled and gradient fills have drawn the colour: the coverage alone.
  a_atom_rec cover = p;
  Paint_Mask_Only(cover, rgn);
}

void Draw_Stamp3(PixMapPtr stamp, PixMapPtr mask, const Rect& dest) {
  if (stamp == nullptr || stamp->baseAddr == nullptr) return;
  const int16 opacity = gs.slider_vals[PAINT_OPACITY_SLIDER];
  // At full opacity, or without a mask, the stamp is copied, through its mask when there is one.
  // Only a partial opacity with a mask takes the blended copy.
  if (opacity >= 100 || mask == nullptr || mask->baseAddr == nullptr) {
    if (mask != nullptr && mask->baseAddr != nullptr)
      Pix_To_PortM(stamp, mask, Get_GWorld(), stamp->bounds, mask->bounds, dest, nullptr);
    else
      Pix_To_Port(stamp, Get_GWorld(), stamp->bounds, dest, srcCopy, nullptr);
  } else {
    // A negative opacity is clamped to 0 before it is passed as unsigned.
    CopyMask_Blend(uint16(std::max<int16>(opacity, 0)), stamp, mask, dest, nullptr);
  }
}

void Tile_Rgn(RgnHandle fill_rgn, PixMapPtr stamp, PixMapPtr mask, int16 spacex, int16 spacey, bool8 plain) {
  if (fill_rgn == nullptr || stamp == nullptr || stamp->baseAddr == nullptr) return;
  const int32 w = stamp->bounds.right - stamp->bounds.left, h = stamp->bounds.bottom - stamp->bounds.top;
  if (w <= 0 || h <= 0) return;
  // Tiles are spaced at least 6 cells apart, start to start. For example, w 4 with spacing 0 gives
  // a step of 6, and w 10 with spacing 3 gives 13.
  const int32 stepx = w + std::max<int32>(6 - w, spacex), stepy = h + std::max<int32>(6 - h, spacey);
  Draw_Inside_Rgn(fill_rgn, [&](const Rect& box) {
    GWorldPtr tiles = Get_GWorld();
    // Rounds down to a multiple of step, even for negative values. For example, floor_to(-5, 6) is
    // -6. Tiles then sit on one fixed grid, so separate fills line up.
    auto floor_to = [](int32 v, int32 step) { return (v >= 0 ? v / step : -((-v + step - 1) / step)) * step; };
    for (int32 y = floor_to(box.top, stepy); y < box.bottom; y += stepy)
      for (int32 x = floor_to(box.left, stepx); x < box.right; x += stepx) {
        const Rect dest{int16(y), int16(x), int16(y + h), int16(x + w)};
        // A plain pattern is copied whole and ignores the mask and opacity.
        if (plain) Pix_To_Port(stamp, tiles, stamp->bounds, dest, srcCopy, nullptr);
        else Draw_Stamp3(stamp, mask, dest);
      }
  });
}

void Draw_Stamp_Rgn(RgnHandle fill_rgn, int16, int16 spacex, int16 spacey) {
  PixMapPtr stamp = nullptr, mask = nullptr;
  Get_Fill_Stamp(stamp, mask);
  Tile_Rgn(fill_rgn, stamp, mask, spacex, spacey, false);
}

void Draw_Pattern_Rgn(RgnHandle fill_rgn) {
  PixMapPtr stamp = nullptr, mask = nullptr;
  Get_Fill_Stamp(stamp, mask);
  Tile_Rgn(fill_rgn, stamp, mask, 0, 0, true);
}

void Draw_Gradient(PixMapPtr maskbits, const Rect& maskbbox) {
  GWorldPtr port = Get_GWorld();
  // Without a gradient, or with no bands, nothing is drawn.
  if (port == nullptr || gs.fill_gradient == nullptr || gs.fill_gradient->nbands == 0) return;
  // The angle slider is passed negated. The centre and radius come from t.grad_center and
  // t.grad_radius.
  const bool8 ok = Fill_Dither(a_dither_kind(gs.grid_vals[GRAD_KIND_GRID]), &port->pix, maskbits, maskbbox, nullptr,
                               nullptr, true, gs.fill_gradient, gs.slider_vals[GRAD_TWIST_SLIDER],
                               int16(-gs.slider_vals[GRAD_ANGLE_SLIDER]), t.grad_center, t.grad_radius);
  if (!ok) OK_Alert(false, ALERT_NO_MEMORY);
}

void Atom_Rect(a_atom_rec& p, const Rect& bounds) {
  // An empty rectangle makes no region and paints nothing.
  if (EmptyRect(bounds)) return;
  a_rgn_owner rgn(NewRgn());
  RectRgn(rgn.rgn, bounds);
  Atom_Rgn(p, rgn.rgn);
}

a_pixel32 Inc_Gradient_Band(int16 nrepeat) {
  const a_grad_rec* g = gs.fill_gradient;
  a_pixel32 colour = gs.fill_color32;
  // Without a usable gradient the fill colour is returned and the foreground colour is left
  // unchanged.
  if (g == nullptr || g->nbands == 0 || g->nbands > MAXGRADBANDS) return colour;
  ++gs.grad_bandx;
  // The counter goes up once per call, and nrepeat calls share a band. For example, with nrepeat 3
  // and two bands, counts 1 and 2 give band 0, counts 3 to 5 give band 1, and count 6 wraps back
  // to 0.
  int32 band = gs.grad_bandx / std::max<int16>(nrepeat, 1);
  if (band >= g->nbands || gs.grad_bandx < 0) {
    gs.grad_bandx = 0;
    band = 0;
  }
  colour = g->bands[band];
  // The band colour also becomes the foreground colour, so a following paint uses it.
  SetForeColor32(colour);
  return colour;
}

void Calc_Rotation_Parms(const Point c[4], a_rotation_parms& rp) {
  // Four times the sum of the corners is their mean in 1/16 cell.
  rp.ch16 = (int32(c[0].h) + c[1].h + c[2].h + c[3].h) * 4;
  rp.cv16 = (int32(c[0].v) + c[1].v + c[2].v + c[3].v) * 4;
  const double dx = double(c[1].h) - c[0].h, dy = double(c[1].v) - c[0].v;
  const double ex = double(c[3].h) - c[0].h, ey = double(c[3].v) - c[0].v;
  const double len = std::hypot(dx, dy);
  // Half the length of edge c0-c1 in 1/16 cell (length times 8) is a16, and half of edge c0-c3 is
  // b16.
  rp.a16 = int32(std::lround(len * 8));
  rp.b16 = int32(std::lround(std::hypot(ex, ey) * 8));
  // The direction of c0 to c1 in units of 1/16384. A zero-length edge counts as unturned.
  rp.cos = len == 0 ? 16384 : int32(std::lround(dx / len * 16384));
  rp.sin = len == 0 ? 0 : int32(std::lround(dy / len * 16384));
}

void Calc_Rotated_Oval(const a_rotation_parms& rp, int16 inset, Point pts[361]) {
  const int64 a = std::max<int64>(rp.a16 - inset * 16, 0), b = std::max<int64>(rp.b16 - inset * 16, 0);
  for (int d = 0; d < 360; ++d) {
    const int64 c = std::lround(std::cos(d * M_PI / 180.0) * 16384), s = std::lround(std::sin(d * M_PI / 180.0) * 16384);
    // Adding 8192 before the shift rounds the product to the nearest 1/16 cell.
    pts[d] = Place(rp, (a * c + 8192) >> 14, (b * s + 8192) >> 14);
  }
  // The last point repeats the first, closing the outline for Polygon_Rgn.
  pts[360] = pts[0];
}

// --- The ring sector ----------------------------------------------------------------------

void Do_Arc(Point origin, int32 radius, int32 a0, int32 a1, std::vector<Point>& pts) {
  auto at = [&](int32 tenths) {
    // Angles are in tenths of a degree. v subtracts the sine, so on the y-down screen angles
    // increase counter-clockwise.
    const double ang = tenths * M_PI / 1800.0;
    return Point{int16(origin.v - std::lround(radius * std::sin(ang))), int16(origin.h + std::lround(radius * std::cos(ang)))};
  };
  if (radius <= 0) {
    pts.push_back(origin);
    return;
  }
  // Arc points are spaced about 30 cells apart along the arc, but never less than 2 tenths. For
  // example, radius 10 gives 30 tenths and radius 200 gives 2.
  const int32 step = std::max<int32>(300 / radius, 2);
  if (a1 >= a0) {
    for (int32 a = a0; a < a1; a += step) pts.push_back(at(a));
  } else {
    for (int32 a = a0; a > a1; a -= step) pts.push_back(at(a));
  }
  // The end angle is always appended, so both ends of the arc land exactly on a0 and a1.
  pts.push_back(at(a1));
}

namespace {
// Appends the corner at q between the edges coming from prev and going to
// next, cut back by round cells along each edge and joined by a quadratic
// curve through q.
void Round_Corner(Point prev, Point q, Point next, int32 round, std::vector<Point>& pts) {
  if (round <= 0) {
    pts.push_back(q);
    return;
  }
  auto toward = [&](Point from, Point to) {
    const double dx = double(to.h) - from.h, dy = double(to.v) - from.v, len = std::hypot(dx, dy);
    if (len == 0) return std::pair<double, double>{double(from.h), double(from.v)};
    // The cut is capped at the edge's length, so a short edge is cut back to its far end and no
    // further.
    const double k = std::min(double(round), len) / len;
    return std::pair<double, double>{from.h + dx * k, from.v + dy * k};
  };
  const auto [x0, y0] = toward(q, prev);
  const auto [x2, y2] = toward(q, next);
  // Nine points of a quadratic curve from the cut on the incoming edge, pulled toward q, to the
  // cut on the outgoing edge.
  for (int i = 0; i <= 8; ++i) {
    const double s = i / 8.0, u = 1 - s;
    const double x = u * u * x0 + 2 * u * s * q.h + s * s * x2, y = u * u * y0 + 2 * u * s * q.v + s * s * y2;
    pts.push_back(Point{int16(std::lround(y)), int16(std::lround(x))});
  }
}
}  // namespace

void Calc_Furter_Rgn(int16 corner, Point origin, a_polar anchor, a_polar extend, RgnHandle& rgn) {
  rgn = nullptr;
  const int32 r0 = std::max<int32>(std::min(anchor.dist, extend.dist), 0);
  const int32 r1 = std::max<int32>(std::max(anchor.dist, extend.dist), 0);
  int32 a0 = anchor.angle, a1 = extend.angle;
  // a1 is unwrapped to lie above a0, so the span a1-a0 is always counter-clockwise.
  if (a1 < a0) a1 += 3600;
  // A ring of zero width, or a span of zero, gives an empty region.
  if (r0 == r1 || a0 == a1) {
    rgn = NewRgn();
    return;
  }
  // A full turn or more is drawn as an annulus of two ovals, or as a disc when the inner radius is
  // 0.
  if (a1 - a0 >= 3600) {
    HRGN outer = nullptr, inner = nullptr;
    OvalRgn(Rect{int16(origin.v - r1), int16(origin.h - r1), int16(origin.v + r1), int16(origin.h + r1)}, outer);
    if (r0 > 0) {
      OvalRgn(Rect{int16(origin.v - r0), int16(origin.h - r0), int16(origin.v + r0), int16(origin.h + r0)}, inner);
      if (outer != nullptr && inner != nullptr) DiffRgn(outer, inner, outer);
      if (inner != nullptr) DisposeRgn(inner);
    }
    rgn = outer;
    return;
  }
  std::vector<Point> outer_arc, inner_arc;
  Do_Arc(origin, r1, a0, a1, outer_arc);
  // The inner arc runs back from a1 to a0, so outer and inner arcs together form one closed loop.
  Do_Arc(origin, r0, a1, a0, inner_arc);
  const double half_span = (a1 - a0) * M_PI / 3600.0;
  const int32 half_chord = r0 == 0 ? 0 : int32(std::lround(r0 * std::sin(std::min(half_span, M_PI / 2))));
  const int32 half_width = (r1 - r0) / 2;
  const int32 c = std::max<int32>(corner, 0);
  // The inner rounding is capped by half the inner chord, the inner radius and half the ring
  // width, so the two cuts on an edge never cross.
  const int32 round_in = std::min({c, half_chord, r0, half_width});
  // With r0 0 the chord cap becomes r1, so a pie slice rounds its outer corners by up to the outer
  // radius, still capped by half the width.
  const int32 round_out = std::min({c, std::max(half_chord, r0 == 0 ? r1 : half_chord), r1, half_width});
  std::vector<Point> pts;
  // Outer arc with its two corners rounded, then the inner arc with its.
  const size_t no = outer_arc.size(), ni = inner_arc.size();
  Round_Corner(inner_arc.back(), outer_arc.front(), no > 1 ? outer_arc[1] : outer_arc.front(), round_out, pts);
  for (size_t i = 1; i + 1 < no; ++i) pts.push_back(outer_arc[i]);
  if (no > 1) Round_Corner(outer_arc[no - 2], outer_arc.back(), inner_arc.front(), round_out, pts);
  // A zero inner radius gives a single origin point, which is used as the pie's tip without
  // rounding.
  if (ni == 1) {
    pts.push_back(inner_arc.front());
  } else {
    Round_Corner(outer_arc.back(), inner_arc.front(), inner_arc[1], round_in, pts);
    for (size_t i = 1; i + 1 < ni; ++i) pts.push_back(inner_arc[i]);
    Round_Corner(inner_arc[ni - 2], inner_arc.back(), outer_arc.front(), round_in, pts);
  }
  rgn = Polygon_Rgn(pts.data(), int32(pts.size()));
}

void Atom_Furter(a_atom_rec& p) {
  No_Imprint(p);
  if (p.list == nullptr || p.list->npoints < 3) return;
  const Point origin = p.list->points[0];
  // Points 1 and 2 hold the polar anchor and extent in their h and v fields, not cell positions.
  const a_polar anchor{p.list->points[1].h, p.list->points[1].v};
  const a_polar extend{p.list->points[2].h, p.list->points[2].v};
  RgnHandle sector = nullptr;
  Calc_Furter_Rgn(Corner(), origin, anchor, extend, sector);
  a_rgn_owner owner(sector);
  if (sector == nullptr || EmptyRgn(sector)) return;
  // The frame is drawn only for the FFURTER tool. Other tools paint the solid sector.
  if (gs.tool_net == FFURTER_TOOL) {
    // The frame: the sector less the sector shrunk by the thickness.
    const int16 th = Thickness();
    const int32 span = ((extend.angle < anchor.angle ? extend.angle + 3600 : extend.angle) - anchor.angle);
    const int32 rin = std::min(anchor.dist, extend.dist), rout = std::max(anchor.dist, extend.dist);
    const int32 mid = std::max(rout - th, 1);
    // The angular inset is th cells of arc at radius mid, in tenths of a degree. For example, th 4
    // and mid 100 give 4*1800/(pi*100), about 23.
    const int32 shrink = span >= 3600 ? 0 : int32(std::lround(th * 1800.0 / (M_PI * mid)));
    RgnHandle inner = nullptr;
    // The inner sector is cut only while room is left in both radius and angle. Otherwise the
    // whole sector is painted as if solid.
    if (rout - rin > 2 * th && span - 2 * shrink > 0) {
      Calc_Furter_Rgn(0, origin, a_polar{rin + th, anchor.angle + (span >= 3600 ? 0 : shrink)},
                      a_polar{rout - th, span >= 3600 ? anchor.angle + 3600 : anchor.angle + span - shrink}, inner);
    }
    a_rgn_owner inner_owner(inner);
    if (inner != nullptr) DiffRgn(sector, inner, sector);
  }
  Atom_Rgn(p, sector);
  Rgn_GetBounds(sector, p.dirty);
}

// Only these four fills can flood an area. Any other fill sounds the limit effect and returns
// false, and the caller then leaves dirty empty.
bool8 Fill_Via_Mask(a_atom_rec& p, RgnHandle area) {
  switch (p.fill) {
    case COLOR_FILL:
    case PATTERN_FILL:
    case STAMP_FILL:
    case GRADIENT_FILL:
      Atom_Rgn(p, area);
      return true;
    default:
      Sound_Effect(SND_LIMIT);
      return false;
  }
}

// --- The atoms ------------------------------------------------------------------------------

void Atom_Brush(a_atom_rec& p) {
  No_Imprint(p);
  if (p.list == nullptr || p.list->npoints < 1) return;
  RgnHandle brush = Get_Brush_Rgn();
  if (brush == nullptr) return;
  a_rgn_owner rgn(NewRgn());
  CopyRgn(brush, rgn.rgn);
  Rect b;
  Rgn_GetBounds(rgn.rgn, b);
  const Point c = p.list->points[0];
  // Moves the brush so the centre of its bounds lands on the point. An odd width places the extra
  // cell after the centre.
  OffsetRgn(rgn.rgn, c.h - (b.right - b.left) / 2 - b.left, c.v - (b.bottom - b.top) / 2 - b.top);
  // With a gradient fill, each dab takes one flat band colour instead of a full gradient drawn
  // into the dab.
  if (p.fill == GRADIENT_FILL) Paint_Area(p, rgn.rgn, Inc_Gradient_Band(1));
  else Atom_Rgn(p, rgn.rgn);
  Rgn_GetBounds(rgn.rgn, p.dirty);
}

void Atom_BrushLine(a_atom_rec& p) {
  No_Imprint(p);
  if (p.list == nullptr || p.list->npoints < 2) return;
  Rect b{0, 0, 1, 1};
  if (RgnHandle brush = Get_Brush_Rgn(); brush != nullptr) Rgn_GetBounds(brush, b);
  // The line's square is the larger of the brush's width and height, and at least one cell.
  const int16 side = int16(std::max({b.right - b.left, b.bottom - b.top, 1}));
  a_atom_rec line = p;
  // The change is made on the copy only, so p.fill is unchanged. Each step then paints the fill
  // colour rather than advancing bands.
  if (line.fill == GRADIENT_FILL) line.fill = COLOR_FILL;
  a_line_walk walk{&line, side, 1};
  const Point a = p.list->points[0], e = p.list->points[1];
  DDA(a, e, Line_Step, &walk);
  // The dirty area is the endpoints' bounds made exclusive and widened by the square's side on
  // every side.
  Rect r{std::min(a.v, e.v), std::min(a.h, e.h), int16(std::max(a.v, e.v) + 1), int16(std::max(a.h, e.h) + 1)};
  InsetRect(r, int16(-side), int16(-side));
  p.dirty = r;
}
void Atom_Stamp(a_atom_rec& p) {
  No_Imprint(p);
  if (p.list == nullptr || p.list->npoints < 1 || Paints_Nothing(p.fill)) return;
  PixMapPtr stamp = nullptr, mask = nullptr;
  Get_Fill_Stamp(stamp, mask);
  if (stamp == nullptr || stamp->baseAddr == nullptr) return;
  Rect dest;
  Calc_Stamp(*stamp, p.list->points[0], dest);
  // The eraser draws no colour but still lowers coverage through Stamp_Mask.
  if (p.fill != ERASER_FILL) Draw_Stamp3(stamp, mask, dest);
  Stamp_Mask(p, *stamp, mask, dest);
  p.dirty = dest;
}
void Atom_Spray(a_atom_rec& p) {
  No_Imprint(p);
  if (p.list == nullptr || p.list->npoints < 1 || Paints_Nothing(p.fill)) return;
  // The record follows the fill, spread and radius in force (a stroke on a
  // fresh start has none yet).
  Spray_Init(a_spray_spread(gs.grid_vals[SPRAY_KIND_GRID]));
  const Point c = p.list->points[0];
  const int16 radius = g_spray.radius;
  switch (g_spray.method) {
    case POINTLIST_SPRAY: {
      a_pointlist_ptr dots = nullptr;
      New_Pointlist(g_spray.ndots, dots);
      if (dots == nullptr) return;
      Rect bounds;
      Spray_GetPointlist(dots, radius, bounds);
      const a_pixel32 colour = p.fill == GRADIENT_FILL ? Inc_Gradient_Band(1) : gs.fill_color32;
      a_rgn_owner area(NewRgn());
      a_rgn_owner dot(NewRgn());
      for (uint16 i = 0; i < dots->npoints; ++i) {
        // Each dot is an offset from the centre and becomes a 1-cell region. All dots are joined
        // so coverage is painted once.
        const Point d{int16(c.v + dots->points[i].v), int16(c.h + dots->points[i].h)};
        RectRgn(dot.rgn, Rect{d.v, d.h, int16(d.v + 1), int16(d.h + 1)});
        UnionRgn(area.rgn, dot.rgn, area.rgn);
      }
      Dispose_Pointlist(dots);
      Paint_Area(p, area.rgn, colour);
      Rgn_GetBounds(area.rgn, p.dirty);
      return;
    }
    case BITMAP_SPRAY: {
      PixMap bits{};
      Spray_GetBitMap(bits, radius);
      if (bits.baseAddr == nullptr) return;
      // The spray bitmap is a square of side 2r+1 centred on the point.
      const int32 side = 2 * radius + 1, rb = int32(PixMap_RowBytes(bits));
      a_rgn_owner area(Host_Mask_To_Rgn(std::span<const uint8>(reinterpret_cast<const uint8*>(bits.baseAddr), size_t(rb) * size_t(side)),
                                        rb, side, side, c.h - radius, c.v - radius));
      Dispose_PixMap(bits);
      if (area.rgn == nullptr) return;
      Atom_Rgn(p, area.rgn);
      Rgn_GetBounds(area.rgn, p.dirty);
      return;
    }
    case STAMP_SPRAY: {
      PixMapPtr pix = nullptr, mask = nullptr;
      Point offset{0, 0};
      Spray_GetStamp(pix, mask, radius, offset);
      if (pix == nullptr || pix->baseAddr == nullptr) return;
      Rect dest;
      Calc_Stamp(*pix, Point{int16(c.v + offset.v), int16(c.h + offset.h)}, dest);
      Draw_Stamp3(pix, mask, dest);
      Stamp_Mask(p, *pix, mask, dest);
      p.dirty = dest;
      return;
    }
    default:
      return;
  }
}
void Atom_Eyedropper(a_atom_rec& p) {
  No_Imprint(p);
  if (p.list == nullptr || p.list->npoints < 1) return;
  Set_Color_From_Doc_Pixel(p.list->points[0]);
}

// Returns 0 when there is no unit, no 32-bit merge world, or a point outside either rectangle.
// Index 0 is also a real palette entry.
int16 Get_Merged_ColorX(Point cell) {
  const a_doc_unit* unit = g_doc.up;
  if (unit == nullptr) return 0;
  Rect rect;
  GWorldPtr world = nullptr;
  Current_Unit_Merge_Check(rect, world);
  if (world == nullptr || world->pix.pixelSize != 32) return 0;
  Point merge;
  CellToMerge(unit, cell, merge);
  if (!PtInRect(merge, rect) || !PtInRect(merge, world->pix.bounds)) return 0;
  const PixMap& pm = world->pix;
  a_pixel32 c;
  c.raw = reinterpret_cast<const uint32*>(pm.baseAddr + size_t(merge.v - pm.bounds.top) * PixMap_RowBytes(pm))[merge.h - pm.bounds.left];
  return Find_In_Palette32(c);
}

void Set_Color_From_Doc_Pixel(Point cell) {
  const a_doc_unit* unit = g_doc.up;
  if (unit == nullptr || !PtInRect(cell, unit->paintbounds)) return;
  const int16 colorx = Get_Merged_ColorX(cell);
  a_bar bar = PAINT_COLORBAR;
  // A colour bar that is current takes the colour. Otherwise, in the text phase, the text part
  // picks the paint, outline, glow or shadow bar, and the symbol phase picks the symbols bar.
  if (gs.curr_bar >= PAINT_COLORBAR && gs.curr_bar <= SYMBOLS_COLORBAR) {
    bar = gs.curr_bar;
  } else if (gs.curr_phase == TEXT_PHASE) {
    constexpr a_bar kByTextPart[4] = {PAINT_COLORBAR, TEXT_OUTL_COLORBAR, TEXT_GLOW_COLORBAR, TEXT_SHAD_COLORBAR};
    const int16 part = gs.grid_vals[TEXT_PHASE_GRID];
    bar = part >= 0 && part < 4 ? kByTextPart[part] : PAINT_COLORBAR;
  } else if (gs.curr_phase == SYMBOL_PHASE) {
    bar = SYMBOLS_COLORBAR;
  }
  // Picking the colour already selected makes no sound and does not go through the bar. The hit
  // flag below is still set.
  if (gs.bar_selection[bar] != colorx) {
    Sound_Effect(SND_EYEDROPPER);
    // Through the bar: it is redrawn and its own select procedure takes
    // the colour (the fill colour, a text's outline ...).
    Bar_JumpToID(false, bar, colorx);
  }
  t.eyedropper_hit = true;
}

void Atom_Eraser(a_atom_rec& p) {
  No_Imprint(p);
  if (p.list == nullptr || p.list->npoints < 1) return;
  // The square's side comes from the eraser size grid, centred on the point as in Line_Step.
  const int16 side = Eraser_Size(gs.grid_vals[ERASER_GRID]);
  const Point c = p.list->points[0];
  const Rect r{int16(c.v - side / 2), int16(c.h - side / 2), int16(c.v - side / 2 + side), int16(c.h - side / 2 + side)};
  // The copy is forced to the eraser fill, so only coverage is lowered whatever p.fill is.
  a_atom_rec erase = p;
  erase.fill = ERASER_FILL;
  Atom_Rect(erase, r);
  p.dirty = r;
}

void Atom_Line(a_atom_rec& p) {
  No_Imprint(p);
  if (p.list == nullptr || p.list->npoints < 3) return;
  // The line runs from point 0 to point 2. Point 1 is not read.
  const Point a = p.list->points[0], b = p.list->points[2];
  a_line_walk walk{&p, Thickness(), std::max<int16>(gs.slider_vals[GRAD_REP_SLIDER], 1)};
  // The band counter is restarted so each line runs through the gradient from its start.
  gs.grad_bandx = 0;
  DDA(a, b, Line_Step, &walk);
  Rect r{std::min(a.v, b.v), std::min(a.h, b.h), int16(std::max(a.v, b.v) + 1), int16(std::max(a.h, b.h) + 1)};
  InsetRect(r, int16(-walk.side), int16(-walk.side));
  p.dirty = r;
}

void Atom_SOval(a_atom_rec& p) { Solid_Shape(SHAPE_OVAL, p); }
void Atom_SRect(a_atom_rec& p) { Solid_Shape(SHAPE_RECT, p); }
void Atom_SRoundRect(a_atom_rec& p) { Solid_Shape(SHAPE_ROUNDRECT, p); }
void Atom_FOval(a_atom_rec& p) { Framed_Shape(SHAPE_OVAL, p); }
void Atom_FRect(a_atom_rec& p) {
  if (p.fill != BORDER_FILL) {
    Framed_Shape(SHAPE_RECT, p);
    return;
  }
  // The border chosen in the border bar, centred in the corners' rectangle,
  // its coverage into the layer's mask at the paint opacity.
  No_Imprint(p);
  if (p.list == nullptr || p.list->npoints < 4) return;
  Rect frame;
  Bounds_Of(p.list->points, 4, frame);
  GWorldPtr const lent_world = g_border_mask_world;
  const int16 lent_opacity = g_border_mask_opacity;
  g_border_mask_world = p.mask_world;
  g_border_mask_opacity = gs.slider_vals[PAINT_OPACITY_SLIDER];
  // Border_Draw writes the dirty rectangle itself.
  Border_Draw(true, gs.bar_selection[BORDER_BAR], frame, &p.dirty);
  g_border_mask_world = lent_world;
  g_border_mask_opacity = lent_opacity;
}
void Atom_FRoundRect(a_atom_rec& p) { Framed_Shape(SHAPE_ROUNDRECT, p); }

void Atom_SPolygon(a_atom_rec& p) {
  No_Imprint(p);
  if (p.list == nullptr || p.list->npoints < 3) return;
  a_rgn_owner rgn(Polygon_Rgn(p.list->points, p.list->npoints));
  if (rgn.rgn == nullptr) return;
  Atom_Rgn(p, rgn.rgn);
  // dirty is the points' inclusive bounds.
  Bounds_Of(p.list->points, p.list->npoints, p.dirty);
}

void Atom_Bucket(a_atom_rec& p) {
  No_Imprint(p);
  const a_doc_unit* unit = g_doc.up;
  if (p.list == nullptr || p.list->npoints < 1 || p.paint_world == nullptr) return;
  const Point seed = p.list->points[0];
  // The fill is limited to the unit's paint bounds, or to the whole world without a unit. The
  // rectangle is then cut to both worlds so Bucket_Area's row pointers stay inside them.
  Rect bounds = unit != nullptr ? unit->paintbounds : p.paint_world->pix.bounds;
  SectRect(bounds, p.paint_world->pix.bounds, bounds);
  if (p.mask_world != nullptr) SectRect(bounds, p.mask_world->pix.bounds, bounds);
  // A seed outside the area sounds the limit effect and fills nothing.
  if (!PtInRect(seed, bounds)) {
    Sound_Effect(SND_LIMIT);
    return;
  }
  a_rgn_owner area(Bucket_Area(p.paint_world, p.mask_world, bounds, seed));
  if (area.rgn == nullptr) return;
  if (Fill_Via_Mask(p, area.rgn)) Rgn_GetBounds(area.rgn, p.dirty);
}

void Atom_Symmetry(a_atom_rec& p) {
  No_Imprint(p);
  a_doc_unit* unit = g_doc.up;
  if (p.list == nullptr || p.list->npoints < 1 || unit == nullptr) return;
  // Symmetry is switched on and its centre moved to the point. dirty covers the whole paint area,
  // so every cell is redrawn around the new centre.
  SV_Set_Bool(SV_SYMMETRY_ENABLED, true);
  unit->symmetry_center = p.list->points[0];
  p.dirty = unit->paintbounds;
}

void Atom_Error(a_atom_rec&) { QUIT(); }

int16 Find_In_Palette24(const a_pixel24& targ) {
  // The entry count is clamped to the table's size. An empty table gives index 0.
  const int32 n = gs.ncolor_table < 0 ? 0 : (gs.ncolor_table > NCOLOR_TABLE ? NCOLOR_TABLE : gs.ncolor_table);
  int16 best = 0;
  int32 best_dist = INT32_MAX;
  for (int32 i = 0; i < n; ++i) {
    const a_pixel32& c = gs.color_table[i];
    const int32 dr = int32(c.r) - targ.r, dg = int32(c.g) - targ.g, db = int32(c.b) - targ.b;
    // Squared RGB distance. An exact match returns at once, and ties keep the lower index.
    const int32 dist = dr * dr + dg * dg + db * db;
    if (dist == 0) return int16(i);
    if (dist < best_dist) {
      best_dist = dist;
      best = int16(i);
    }
  }
  return best;
}

int16 Find_In_Palette32(const a_pixel32& targ32) {
  return Find_In_Palette24(a_pixel24{targ32.r, targ32.g, targ32.b});
}
