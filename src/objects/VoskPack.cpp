/*
 * Runs the collage mode: while g_pack exists, the current unit's object list ends in a run of slot
 * objects, one per slot of a layout. The layout is a grid, one or two rings of sectors, a ring of
 * boxes, or lotus petals, and its numbers come from the sliders. Pack_Enter allocates g_pack and
 * records what Pack_Leave restores. Sliders_To_Pack turns the sliders into a spec, an area and,
 * through Pack_Rebuild_Regions, one region per slot in cells about PACK_CENTER. Pictures enter
 * empty slots through Inject_In_Slot and Paint_Slot2 draws each one clipped to its slot's region.
 * Pack_OK flattens the slots into one masked picture, which is pasted as a photo after the slots
 * leave the list.
 */
#include "objects/VoskPack.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "controls/VoskDelt.h"
#include "controls/VoskItem.h"
#include "doc/VoskDraw.h"
#include "doc/VoskFunc.h"
#include "doc/VoskHist.h"
#include "objects/VoskLayer.h"
#include "objects/VoskPhot.h"
#include "pixel/DrawUtilMasked.h"
#include "pixel/SysBlt.h"
#include "platform/QDRect.h"
#include "platform/SysErr.h"
#include "platform/SysIONav.h"
#include "platform/SysMem.h"
#include "platform/SysRgn.h"
#include "platform/SysSound.h"
#include "platform/SysVideo.h"
#include "platform/VoskErr.h"

// Null outside the collage mode; Pack_Enter sets it, and Pack_Leave sets it back to null before
// disposing of the block.
a_pack* g_pack = nullptr;

namespace {

// The forbidden region of the ring of boxes reaches this far past the area.
constexpr int16 kForbiddenMargin = 10;
// The smallest inner radius of a clock, cells.
constexpr double kMinInner = 30.0;
// Where a ring's slot centre lies between its inner and outer radius, on a
// scale of 1 to 100.
constexpr double kCentreAt = 55.0;
// Angles of the paths of sectors and petals step by a tenth of a degree.
constexpr double kArcStep = 0.1;

// Saturates rather than wraps: 40000 becomes 32767 and -40000 becomes -32768.
int16 Clamp16(int64 v) { return int16(std::clamp<int64>(v, -32768, 32767)); }

// Computed in int32, so a rect from -30000 to 30000 gives 60000 rather than an int16 overflow.
int32 Width(const Rect& r) { return int32(r.right) - r.left; }
int32 Height(const Rect& r) { return int32(r.bottom) - r.top; }

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Rounds half away from zero (2.5 to 3, -2.5 to -3), then saturates.
int16 Round16(double v) { return Clamp16(std::llround(v)); }

// The point at angle degrees (counter-clockwise from the right) and radius r
// about the collage's centre.
Point Polar(double degrees, double r) {
  // The sine is subtracted because v grows downward: Polar(90, 100) lies 100 cells straight above
  // PACK_CENTER and Polar(-90, 100) 100 below, so decreasing angles run clockwise on screen.
  const double a = Radians(degrees);
  return Point{Round16(PACK_CENTER.v - r * std::sin(a)), Round16(PACK_CENTER.h + r * std::cos(a))};
}

// An angle in tenths of a degree brought into -1800 .. 1800.
int16 Normalize_180(int32 tenths) {
  while (tenths > 1800) tenths -= 3600;
  while (tenths < -1800) tenths += 3600;
  // Example: 2000 tenths becomes -1600 and -1900 becomes 1700; 1800 and -1800 are both kept.
  return int16(tenths);
}

// No range check: callers test Is_Slot_Number or stay within totnslots.
a_slot& Slot(int32 slotx) { return g_pack->slots[slotx - PACK_FIRST_SLOT]; }

bool Is_Slot_Number(int32 slotx) {
  // Only the current layout's slots count, PACK_FIRST_SLOT to PACK_FIRST_SLOT + totnslots - 1, and
  // none while g_pack is null.
  return g_pack != nullptr && slotx >= PACK_FIRST_SLOT && slotx < PACK_FIRST_SLOT + g_pack->totnslots;
}

a_ph_rec* Slot_PH(int32 slotx) {
  const a_oj_item* item = Obj_Item(Slotx_To_Omx(slotx));
  // Null unless the slot's object exists and is a SLOT_BLOCK, so callers can pass any number.
  return item != nullptr && item->kind == SLOT_BLOCK ? item->ph : nullptr;
}

// A null record also counts as not filled; New_SlotObj and Pack_ClearSlot mark empty slots with
// SOURCE_EMPTYSLOT.
bool Is_Filled(const a_ph_rec* ph) { return ph != nullptr && ph->spec.source.kind != SOURCE_EMPTYSLOT; }

// Slot objects in the list: from first_slot_omx up to the top.
int32 Slot_Objects() {
  const a_oj_master* m = Curr_Obj_List();
  if (g_pack == nullptr || m == nullptr) return 0;
  int32 n = 0;
  // Only the unbroken run of SLOT_BLOCK objects from first_slot_omx counts, which can be more than
  // totnslots.
  for (int32 omx = g_pack->first_slot_omx; omx <= m->nlist && m->list[omx - 1].kind == SLOT_BLOCK; ++omx) ++n;
  return n;
}

// Whether the list has room for n slots (the slot objects already there
// count).
bool Room_For_Slots(int32 n) {
  const a_oj_master* m = Curr_Obj_List();
  if (m == nullptr) return false;
  // Only slots still to be created need room: with 12 slot objects present and 20 wanted, 8 more
  // must fit under MAX_OJ; shrinking needs none.
  const int32 more = std::max<int32>(0, n - Slot_Objects());
  return m->nlist + more <= MAX_OJ;
}

void Set_Rgn(int32 slotx, RgnHandle rgn) {
  a_slot& s = Slot(slotx);
  // A region handed back to the same slot is kept; afterwards slot_rgn is never null, a null
  // region becoming a new empty one.
  if (s.slot_rgn != rgn) DisposeRgn(s.slot_rgn);
  s.slot_rgn = rgn != nullptr ? rgn : NewRgn();
}

void Polygon_Slot(int32 slotx, const std::vector<Point>& pts) {
  RgnHandle rgn = nullptr;
  // An empty point list, as Calc_Clock_Regions gives a sector its margin swallows, takes the same
  // path.
  PolygonRgn(pts.data(), int32(pts.size()), rgn);
  Set_Rgn(slotx, rgn);
}

// The sliders the layout's numbers come from.
constexpr struct {
  // One table serves both Spec_From_Sliders and Pack_To_Sliders, so a row added here is read and
  // restored alike.
  a_slider_enum slider;
  int16 a_pack_spec::*field;
} kPackSliders[] = {
    {PACK_CLOCK_NOUTER_SLIDER, &a_pack_spec::clock_nouter},       {PACK_CLOCK_NINNER_SLIDER, &a_pack_spec::clock_ninner},
    {PACK_CLOCK_TOTANGLE_SLIDER, &a_pack_spec::clock_totangle},   {PACK_CLOCK_START_SLIDER, &a_pack_spec::clock_start},
    {PACK_CLOCK_SPACING_SLIDER, &a_pack_spec::clock_spacing},     {PACK_CLOCK_THICKNESS_SLIDER, &a_pack_spec::clock_thickness},
    {PACK_CLOCK_OUTERD_SLIDER, &a_pack_spec::clock_outerd},       {PACK_GRID_NX_SLIDER, &a_pack_spec::grid_nx},
    {PACK_GRID_NY_SLIDER, &a_pack_spec::grid_ny},                 {PACK_GRID_SPACING_SLIDER, &a_pack_spec::grid_spacing},
    {PACK_GRID_CORNER_SLIDER, &a_pack_spec::grid_corner},         {PACK_LOTUS_N_SLIDER, &a_pack_spec::lotus_n},
    {PACK_OUTLINE_SLIDER, &a_pack_spec::outline},
};

a_pack_spec Spec_From_Sliders() {
  a_pack_spec s{};
  // Version 1 marks a spec read from the sliders; the cleared g_pack starts at 0, which
  // Sliders_To_Pack reads as no layout accepted yet.
  s.version = 1;
  // The kind is clamped into PACK_GRID .. PACK_LOTUS and any orient other than vertical becomes
  // radial.
  s.packkind = a_pack_kind(std::clamp<int16>(gs.grid_vals[PACK_KIND_GRID], PACK_GRID, PACK_LOTUS));
  s.orient = gs.grid_vals[PACK_ORIENT_GRID] == PACK_ORIENT_VERT ? PACK_ORIENT_VERT : PACK_ORIENT_RAD;
  for (const auto& row : kPackSliders) s.*row.field = gs.slider_vals[row.slider];
  return s;
}

// The sliders and grids set back to spec (a layout refused).
void Pack_To_Sliders(const a_pack_spec& s) {
  gs.grid_vals[PACK_KIND_GRID] = s.packkind;
  gs.grid_vals[PACK_ORIENT_GRID] = int16(s.orient);
  for (const auto& row : kPackSliders) gs.slider_vals[row.slider] = s.*row.field;
  SV_Set_Virtual(SV_CONFIG_LSIDE);
}

// --- Layouts ---------------------------------------------------------------------------

// The angle a(k) of the ring's k-th boundary (k from 1), degrees.
double Ring_Angle(const a_pack_spec& s, int32 n, int32 k) {
  // The unused part of the turn is centred on the top: totangle 360, start 0, n 4 gives boundaries
  // 90, 0, -90, -180; totangle 180 gives offset 0, an arc from the right through the bottom to the
  // left.
  const double offset = 90.0 - (360.0 - s.clock_totangle) / 2.0;
  return -double(s.clock_totangle) * (k - 1) / n + s.clock_start + offset;
}

// A ring of n sectors between the radii, each losing the arc margin on its
// clockwise side; slotx advances.
void Calc_Clock_Regions(int32 n, double inner, double outer, double margin, int32& slotx) {
  const a_pack_spec& s = g_pack->packspec;
  // The margin is an arc length in cells turned into degrees at each radius, so the gap is equally
  // wide on both arcs: 18.85 cells is 3.6 degrees at radius 300 and 6 degrees at 180.
  const double mo = margin / outer * 180.0 / std::numbers::pi;
  // The inner radius is floored at 1 to keep the division finite.
  const double mi = margin / std::max(inner, 1.0) * 180.0 / std::numbers::pi;
  std::vector<Point> pts;
  for (int32 i = 1; i <= n; ++i, ++slotx) {
    const double a0 = Ring_Angle(s, n, i), a1 = Ring_Angle(s, n, i + 1);
    const double mid = (a0 + a1) / 2.0;
    // The sector runs clockwise from a0 to a1 (a1 < a0).
    const double oend = a1 + mo, iend = a1 + mi;
    pts.clear();
    // When the margin takes the whole sector at either radius, the point list stays empty.
    if (oend < a0 && iend < a0) {
      // Outline: inner point at a0, the outer arc clockwise to oend in kArcStep steps plus its
      // exact end, then the inner arc back from iend towards a0, closing the polygon.
      pts.push_back(Polar(a0, inner));
      for (double a = a0; a > oend; a -= kArcStep) pts.push_back(Polar(a, outer));
      pts.push_back(Polar(oend, outer));
      for (double a = iend; a < a0; a += kArcStep) pts.push_back(Polar(a, inner));
    }
    Polygon_Slot(slotx, pts);
    a_slot& sl = Slot(slotx);
    // Radial slots get an angle in tenths with the top slot (mid 90) upright: the slot at the
    // right (mid 0) gets -900. Vertical orientation keeps every slot at 0.
    sl.slot_base_angle = s.orient == PACK_ORIENT_VERT ? 0 : Normalize_180(std::lround(mid * 10.0) - 900);
    // (kCentreAt - 1) / 99 is about 54.5 % of the thickness out from the inner radius: with radii
    // 180 and 300 the centre lies at about 245.5 cells.
    sl.slot_rgn_center = Polar(mid, inner + (outer - inner) * (kCentreAt - 1.0) / 99.0);
    sl.slot_dirty = true;
  }
}

void Calc_Clock1() {
  const a_pack_spec& s = g_pack->packspec;
  // When Set_Number_Of_Slots refuses the count, the old regions remain.
  if (!Set_Number_Of_Slots(s.clock_nouter)) return;
  double ro, ri, sp;
  Calc_Clock_Radii(s, ro, ri, sp);
  int32 slotx = PACK_FIRST_SLOT;
  Calc_Clock_Regions(s.clock_nouter, ri, ro, sp, slotx);
}

void Calc_Clock2() {
  const a_pack_spec& s = g_pack->packspec;
  if (!Set_Number_Of_Slots(s.clock_nouter + s.clock_ninner)) return;
  double ro, ri, sp;
  Calc_Clock_Radii(s, ro, ri, sp);
  // The rings are split by a gap of 0.9 spacing centred on the middle radius: radii 180 and 300
  // with spacing 18.85 end the inner ring near 231.5 and start the outer near 248.5.
  const double g = 0.9 * sp, mid = (ri + ro) / 2.0, a = mid - g / 2.0, b = a + g;
  int32 slotx = PACK_FIRST_SLOT;
  // The outer ring takes the first clock_nouter slot numbers; slotx then runs on into the inner
  // ring.
  Calc_Clock_Regions(s.clock_nouter, b, ro, sp, slotx);
  Calc_Clock_Regions(s.clock_ninner, ri, a, sp, slotx);
}

// The geometry of the ring of boxes: the boxes' centres and the region they
// must keep out of.
struct a_box_ring {
  // outer and inner are the truncated radii; middle, their average, is the radius the box centres
  // lie on.
  int32 outer, inner, middle;
  std::vector<Point> centers;
  // Calc_ClockSQ and Calc_ClockSQ_Side dispose of this region after use.
  RgnHandle forbidden;
};

a_box_ring Box_Ring(const a_pack_spec& s) {
  a_box_ring r{};
  double ro, ri, sp;
  Calc_Clock_Radii(s, ro, ri, sp);
  r.outer = int32(ro);
  r.inner = int32(ri);
  r.middle = (r.outer + r.inner) / 2;
  const int32 n = std::max<int32>(s.clock_nouter, 0);
  for (int32 i = 1; i <= n; ++i) {
    // Each centre is its sector's mid-angle as Ring_Angle spaces them, rounded to a tenth of a
    // degree.
    const double mid = std::round((Ring_Angle(s, n, i) + Ring_Angle(s, n, i + 1)) / 2.0 * 10.0) / 10.0;
    r.centers.push_back(Polar(mid, r.middle));
  }
  // The region is a square reaching kForbiddenMargin past the collage, less the outer disc, plus
  // the inner disc. Only the ring between the radii stays open, so any box reaching outside the
  // ring meets the region.
  r.forbidden = NewRgn();
  RectRgn(r.forbidden, Rect{-kForbiddenMargin, -kForbiddenMargin, int16(PACK_SIDE + kForbiddenMargin),
                            int16(PACK_SIDE + kForbiddenMargin)});
  RgnHandle disc = nullptr;
  OvalRgn(Rect{int16(PACK_CENTER.v - r.outer), int16(PACK_CENTER.h - r.outer), int16(PACK_CENTER.v + r.outer),
               int16(PACK_CENTER.h + r.outer)},
          disc);
  if (disc != nullptr) DiffRgn(r.forbidden, disc, r.forbidden);
  OvalRgn(Rect{int16(PACK_CENTER.v - r.inner), int16(PACK_CENTER.h - r.inner), int16(PACK_CENTER.v + r.inner),
               int16(PACK_CENTER.h + r.inner)},
          disc);
  if (disc != nullptr) {
    UnionRgn(r.forbidden, disc, r.forbidden);
    DisposeRgn(disc);
  }
  return r;
}

// The box of side d about c, its corners rounded by corner per cent.
RgnHandle Calc_Box_Rgn(Point c, int32 d, int16 corner) {
  // For odd sides the extra cell lies after the centre: side 5 about h 100 runs from 98 to 103.
  const int16 half = int16(d / 2);
  const Rect box{int16(c.v - half), int16(c.h - half), int16(c.v - half + d), int16(c.h - half + d)};
  // The corner is a percentage of the side: side 80 at 25 gives ovals of 20.
  const int16 oval = int16(d * corner / 100);
  RgnHandle rgn = nullptr;
  RoundRectRgn(rgn, box, oval, oval);
  return rgn;
}

bool All_Blocks_Fit(const a_box_ring& r, int32 d, int16 corner) {
  RgnHandle meet = NewRgn();
  bool fit = true;
  for (Point c : r.centers) {
    RgnHandle box = Calc_Box_Rgn(c, d, corner);
    // A box whose region could not be made is skipped and does not fail the side.
    if (box == nullptr) continue;
    SectRgn(box, r.forbidden, meet);
    DisposeRgn(box);
    if (!EmptyRgn(meet)) {
      fit = false;
      break;
    }
  }
  DisposeRgn(meet);
  return fit;
}

// The largest fitting side by bisection (0 when even a side of 1 fails).
int32 Largest_Side(const a_box_ring& r, int16 corner) {
  // The search runs from 1 to the ring's thickness and takes a side as fitting whenever a larger
  // one fits. With radii 300 and 180 it tries 60 first, then 90 or 30.
  int32 lo = 1, hi = r.outer - r.inner, best = 0;
  while (lo <= hi) {
    const int32 d = (lo + hi) / 2;
    if (All_Blocks_Fit(r, d, corner)) {
      best = d;
      lo = d + 1;
    } else {
      hi = d - 1;
    }
  }
  return best;
}

void Calc_ClockSQ() {
  const a_pack_spec& s = g_pack->packspec;
  if (!Set_Number_Of_Slots(s.clock_nouter)) return;
  a_box_ring r = Box_Ring(s);
  // d is 0 when no side fits; each slot then gets an empty region but keeps its centre.
  const int32 d = Largest_Side(r, s.grid_corner);
  int32 slotx = PACK_FIRST_SLOT;
  for (Point c : r.centers) {
    Set_Rgn(slotx, d > 0 ? Calc_Box_Rgn(c, d, s.grid_corner) : NewRgn());
    a_slot& sl = Slot(slotx);
    sl.slot_base_angle = 0;
    sl.slot_rgn_center = c;
    sl.slot_dirty = true;
    ++slotx;
  }
  const int32 n = int32(r.centers.size());
  // The last box loses what it shares with the first, so where the ring closes the two have no
  // common pixel.
  if (n > 1) DiffRgn(Slot(PACK_FIRST_SLOT + n - 1).slot_rgn, Slot(PACK_FIRST_SLOT).slot_rgn,
                     Slot(PACK_FIRST_SLOT + n - 1).slot_rgn);
  // The slots keep their box regions; only the forbidden region is freed.
  DisposeRgn(r.forbidden);
}

// Petals: each a closed curve from the inner circle out to the outer one at
// its middle angle, filling the ring within its own step of the turn.
void Calc_Lotus_Regions() {
  const a_pack_spec& s = g_pack->packspec;
  const int32 n = s.lotus_n;
  // A count of 0 or less leaves the slots and regions as they were.
  if (n <= 0 || !Set_Number_Of_Slots(n)) return;
  double ro, ri, sp;
  Calc_Clock_Radii(s, ro, ri, sp);
  // Each petal owns 2 x half degrees: n 6 gives half 30, so petal 0 spans 60 to 120 degrees.
  const double half = 180.0 / n;
  std::vector<Point> pts;
  for (int32 i = 0; i < n; ++i) {
    const int32 slotx = PACK_FIRST_SLOT + i;
    // Petal 0 points straight up and the others follow clockwise, 360 / n degrees apart.
    const double mid = 90.0 - 2.0 * half * i;
    pts.clear();
    for (double a = -half; a <= half; a += kArcStep) {
      // The edge reaches ro at the mid-angle and ri at the sides, by sqrt(cos(a / half x 90
      // degrees)): with n 6 and a 15, cos 45 degrees gives radius ri + 0.841 x (ro - ri).
      const double c = std::cos(a / half * std::numbers::pi / 2.0);
      pts.push_back(Polar(mid + a, ri + (ro - ri) * std::sqrt(std::max(c, 0.0))));
    }
    for (double a = half; a >= -half; a -= kArcStep) pts.push_back(Polar(mid + a, ri));
    Polygon_Slot(slotx, pts);
    a_slot& sl = Slot(slotx);
    sl.slot_base_angle = s.orient == PACK_ORIENT_VERT ? 0 : Normalize_180(std::lround(mid * 10.0) - 900);
    sl.slot_rgn_center = Polar(mid, ri + (ro - ri) * (kCentreAt - 1.0) / 99.0);
    sl.slot_dirty = true;
  }
  // Neighbours share no pixel.
  for (int32 i = 0; i < n && n > 1; ++i) {
    RgnHandle self = Slot(PACK_FIRST_SLOT + i).slot_rgn;
    // Each petal gives up its overlap to the next; the modulo makes the last one yield to petal 0.
    // A single petal keeps its whole shape.
    DiffRgn(self, Slot(PACK_FIRST_SLOT + (i + 1) % n).slot_rgn, self);
  }
}

void Calc_Grid_Regions() {
  const a_pack_spec& s = g_pack->packspec;
  // Counts below 1 become 1, as in Pack_Slot_Count.
  const int32 nx = std::max<int16>(s.grid_nx, 1), ny = std::max<int16>(s.grid_ny, 1);
  if (!Set_Number_Of_Slots(nx * ny)) return;
  const Rect area = g_pack->composite_bounds;
  // The area splits evenly and spacing is the per cent of each cell left out. An area 600 wide and
  // 400 high with nx 3, ny 2 and spacing 10 gives 200 by 200 cells and 180 by 180 boxes. Slot 0
  // then runs from 10 to 190 both ways.
  const double cw = double(Width(area)) / nx, ch = double(Height(area)) / ny;
  const double iw = cw * (100 - s.grid_spacing) / 100.0, ih = ch * (100 - s.grid_spacing) / 100.0;
  // Slot numbers run row by row from the top left.
  int32 slotx = PACK_FIRST_SLOT;
  for (int32 row = 0; row < ny; ++row)
    for (int32 col = 0; col < nx; ++col, ++slotx) {
      const double cx = area.left + cw * (col + 0.5), cy = area.top + ch * (row + 0.5);
      const Rect box{Round16(cy - ih / 2), Round16(cx - iw / 2), Round16(cy + ih / 2), Round16(cx + iw / 2)};
      RgnHandle rgn = nullptr;
      // The corner ovals are per cent of the box's own width and height.
      RoundRectRgn(rgn, box, Round16(iw * s.grid_corner / 100.0), Round16(ih * s.grid_corner / 100.0));
      Set_Rgn(slotx, rgn);
      a_slot& sl = Slot(slotx);
      sl.slot_base_angle = 0;
      sl.slot_rgn_center = Point{Round16(cy), Round16(cx)};
      sl.slot_dirty = true;
    }
}

// --- Drawing ---------------------------------------------------------------------------

// The main view's screen region of slot slotx (a new region).
RgnHandle Screen_Rgn(int32 slotx) {
  // Converted through view 1 into screen pixels; the caller disposes of the result.
  RgnHandle rgn = NewRgn();
  CellToScreenRgn(1, Slot(slotx).slot_rgn, rgn);
  return rgn;
}

// The collage view within area (screen pixels) drawn off-screen and copied
// to the window.
void Paint_Area(const Rect& area) {
  if (g_pack == nullptr || gs.nviews < 1 || gs.outer_window == nullptr) return;
  Rect r;
  // Only the part inside view 0's bounds is drawn; nothing when they do not meet.
  if (!SectRect(area, gs.views[0].bounds, r)) return;
  GWorldPtr off = nullptr;
  // The off-screen world's bounds are r, so the drawing below uses screen coordinates unchanged.
  if (New_GWorld(r, 32, nullptr, off) != 0 || off == nullptr) return;
  Push_GWorld(off);
  Draw_PasteBoard_Rect(r);
  Pop_GWorld();
  for (int32 slotx = PACK_FIRST_SLOT; slotx < PACK_FIRST_SLOT + g_pack->totnslots; ++slotx) {
    RgnHandle rgn = Screen_Rgn(slotx);
    Rect bb, seen;
    Rgn_GetBounds(rgn, bb);
    // Slots whose screen bounds miss r are skipped, but every region is still disposed of.
    if (SectRect(bb, r, seen)) {
      const int32 omx = Slotx_To_Omx(slotx);
      Push_GWorld(off);
      // The slot's shape is painted white first, so an empty slot shows as a white shape on the
      // pasteboard.
      SetForeColor(255, 255, 255);
      PaintRgn(rgn);
      Pop_GWorld();
      Paint_Slot2(off, true, slotx, omx, rgn);
      // A filled slot's outline is its frame (the frame's line would cover
      // an outline of a pixel or two); a selected slot is framed over it.
      const a_oj_item* item = Obj_Item(omx);
      const bool outlined =
          g_pack->packspec.outline != 0 && item != nullptr && Is_Filled(item->ph) && Is_Obj_Visible(omx);
      if (Is_Obj_Selected(omx) || !outlined) {
        Push_GWorld(off);
        PenNormal();
        SetForeColor24(Is_Obj_Selected(omx) ? PH_SELECT_COLOR : PH_FRAME_COLOR);
        FrameRgn(rgn);
        Pop_GWorld();
      }
    }
    DisposeRgn(rgn);
  }
  const a_pack_kind kind = g_pack->packspec.packkind;
  // Ring layouts get a grey circle on the composite bounds; the grid gets none.
  if (kind != PACK_GRID) {
    Rect ring;
    CellToScreenRect(1, g_pack->composite_bounds, ring);
    Push_GWorld(off);
    PenNormal();
    SetForeColor24(PACK_RING_GREY);
    FrameOval(ring);
    Pop_GWorld();
  }
  SetForeColor(0, 0, 0);
  Push_Window(gs.outer_window);
  Port_To_Port(off, nullptr, r, r, srcCopy, nullptr);
  Pop_Window();
  Dispose_GWorld(off);
}

void Inval_Screen(const Rect& screen) {
  if (gs.outer_window == nullptr || EmptyRect(screen)) return;
  // Rect runs top, left, bottom, right and the Windows RECT left, top, right, bottom, hence the
  // reordering; false asks for no background erase.
  const RECT r{screen.left, screen.top, screen.right, screen.bottom};
  InvalidateRect(gs.outer_window, &r, false);
}

// The first empty slot from slotx on, wrapping round; -1 when none.
int32 Next_Empty_From(int32 slotx) {
  if (g_pack == nullptr || g_pack->totnslots <= 0) return -1;
  const int32 n = g_pack->totnslots;
  // A start that is no slot number searches from the first slot.
  const int32 start = Is_Slot_Number(slotx) ? slotx - PACK_FIRST_SLOT : 0;
  for (int32 k = 0; k < n; ++k) {
    // The search wraps: with 5 slots and start index 3 it tries indexes 3, 4, 0, 1, 2.
    const int32 s = PACK_FIRST_SLOT + (start + k) % n;
    if (Is_Empty_Slot(s)) return s;
  }
  return -1;
}

// The selected slots within the layout, in slot order.
std::vector<int32> Selected_Slots() {
  std::vector<int32> out;
  // Objects that map to no slot of the layout are left out.
  for (int32 omx = ENUM_START; Enum(true, true, SLOT_KINDS, omx);)
    if (const int32 s = Omx_To_Slotx(omx); Is_Slot_Number(s)) out.push_back(s);
  return out;
}

// Every slot object disposed of from the top down, with its picture.
void Dispose_Slots() {
  a_oj_master* m = Curr_Obj_List();
  if (g_pack == nullptr || m == nullptr) return;
  bool any = false;
  // Walking down from the top, every entry after a disposed one has already been visited.
  for (int32 omx = m->nlist; omx >= g_pack->first_slot_omx && omx >= 1; --omx) {
    a_oj_item& item = m->list[omx - 1];
    if (item.kind != SLOT_BLOCK) continue;
    // The picture's cache entry is cleared before its object goes; a sid of 0 is skipped.
    if (item.ph != nullptr && item.ph->spec.source.sid != 0) Cache_Clear1(item.ph->spec.source.sid);
    Obj_Dispose(*m, omx);
    any = true;
  }
  // Obj_Number_Changed runs once, and only when an object went.
  if (any) Obj_Number_Changed();
}

// Whether another slot object than omx shows the picture sid.
bool Sid_Shared(int32 omx, uint16 sid) {
  const a_oj_master* m = Curr_Obj_List();
  if (g_pack == nullptr || m == nullptr) return false;
  for (int32 i = g_pack->first_slot_omx; i <= m->nlist; ++i) {
    const a_oj_item& item = m->list[i - 1];
    // Duplicated slots share a sid, because Pack_DupSlot copies the whole spec, so callers clear a
    // cache entry only when this finds no other user.
    if (i != omx && item.kind == SLOT_BLOCK && Is_Filled(item.ph) && item.ph->spec.source.sid == sid) return true;
  }
  return false;
}

}  // namespace

// --- Entering and leaving ------------------------------------------------------------------

bool8 Pack_Enter() {
  a_doc_unit* unit = g_doc.up;
  const a_oj_master* m = Curr_Obj_List();
  // Pack_Enter never replaces a g_pack that is already set.
  if (unit == nullptr || m == nullptr || g_pack != nullptr) return false;
  // Cleared memory: totnslots and packspec.version start at 0.
  g_pack = reinterpret_cast<a_pack*>(New_Ptr_Clear(sizeof(a_pack)));
  if (g_pack == nullptr) {
    OutOfMemory(int32(sizeof(a_pack)));
    return false;
  }
  // Every slot's region exists from here on, so Set_Rgn and Pack_Leave can dispose of it.
  for (a_slot& s : g_pack->slots) {
    s.slot_rgn = NewRgn();
    s.slot_base_angle = 0;
  }
  Null_MW(g_pack->compositemw);
  g_pack->save_phase = gs.curr_phase;
  g_pack->save_doc_bounds = unit->paintbounds;
  // Slots go after every existing object, so slotx and omx differ by this fixed offset.
  g_pack->first_slot_omx = m->nlist + 1;
  // Pack_Leave compares this with the history's cumseq to tell whether the mode added history.
  g_pack->save_hist_seq = g_hist.cumseq;
  // A 10 by 10 placeholder until Sliders_To_Pack sets the layout's area, resetting zoom and focus
  // when the two differ.
  unit->paintbounds = Rect{0, 0, 10, 10};
  SV_Set_Enum(SV_PHASE, COLLAGE_PHASE);
  SV_Set_Virtual(SV_CONFIG_LSIDE);
  return true;
}

void Pack_New() {
  // Room for the sliders' slot count is checked before anything changes; nothing happens while the
  // mode is already on.
  if (g_doc.up == nullptr || g_pack != nullptr || !Room_For_Slots(Pack_Slot_Count(Spec_From_Sliders()))) {
    Sound_Effect(SND_NULL);
    return;
  }
  if (!Pack_Enter()) return;
  Sliders_To_Pack();
}

void Pack_RestoreBounds() {
  if (g_pack != nullptr && g_doc.up != nullptr) g_doc.up->paintbounds = g_pack->save_doc_bounds;
}

void Pack_OK() {
  if (g_pack == nullptr) return;
  // A collage with no filled slot is cancelled rather than pasted.
  if (Is_Pack_Empty()) {
    Pack_Cancel();
    return;
  }
  // The unit's bounds return first; the picture itself is sized by composite_bounds.
  Pack_RestoreBounds();
  a_masked_gworld& cw = g_pack->compositemw;
  New_MW("Collage", g_pack->composite_bounds, cw);
  // Without both worlds the mode is left as a cancel leaves it and nothing is pasted.
  if (cw.fore == nullptr || cw.mask == nullptr) {
    Dispose_MW(cw);
    Pack_Leave(false);
    return;
  }
  Fill_World_White(cw.fore, cw.bounds);
  // The mask starts fully transparent; each Paint_Slot2 call below makes its slot opaque, so only
  // the slots' shapes show in the pasted picture.
  Push_GWorld(cw.mask);
  SetForeOpacity(0);
  PaintRect(cw.bounds);
  Pop_GWorld();
  // Slots are drawn in cells with their cell regions, not the screen ones.
  for (int32 slotx = PACK_FIRST_SLOT; slotx < PACK_FIRST_SLOT + g_pack->totnslots; ++slotx)
    Paint_Slot2(cw.fore, false, slotx, Slotx_To_Omx(slotx), Slot(slotx).slot_rgn);
  SetForeColor(0, 0, 0);
  // The world moves to a local copy and compositemw is nulled, so Pack_Leave's Dispose_MW does not
  // free the picture handed to Photo_Paste.
  a_masked_gworld world = cw;
  Null_MW(cw);
  // The slots leave the list before the picture joins it: a list the slots
  // filled still takes the collage.
  Dispose_Slots();
  Pack_Leave(true);
  Photo_Paste(world, SOURCE_COLLAGE);
  SV_Finish();
}

void Pack_Cancel() {
  if (g_pack == nullptr) return;
  Pack_RestoreBounds();
  Pack_Leave(false);
}

void Pack_Leave(bool8 ok) {
  if (g_pack == nullptr) return;
  // OK goes on in the photo phase; a cancel returns to the phase saved on entry.
  SV_Set_Enum(SV_PHASE, ok ? PHOTO_PHASE : g_pack->save_phase);
  Dispose_Slots();
  // Read while g_pack still holds the saved sequence.
  const bool recorded = g_hist.cumseq != g_pack->save_hist_seq;
  for (a_slot& s : g_pack->slots) DisposeRgn(s.slot_rgn);
  Dispose_MW(g_pack->compositemw);
  Ptr block = reinterpret_cast<Ptr>(g_pack);
  g_pack = nullptr;
  Dispose_Ptr(block);
  // History_Base runs only when the history moved on since Pack_Enter.
  if (recorded) History_Base();
  SV_Set_Virtual(SV_CONFIG_EDIT);
  Edit_InvalAll();
  LayerBar_Inval();
}

// --- Layout ----------------------------------------------------------------------------------

Rect Pack_Area(const a_pack_spec& s) {
  if (s.packkind != PACK_GRID) return Rect{0, 0, PACK_SIDE, PACK_SIDE};
  const int32 nx = std::max<int16>(s.grid_nx, 1), ny = std::max<int16>(s.grid_ny, 1);
  // The grid's longer side is PACK_SIDE and the other is scaled so cells come out square: nx 3, ny
  // 2 gives a height of PACK_SIDE x 2 / 3.
  if (nx >= ny) return Rect{0, 0, int16(PACK_SIDE * ny / nx), PACK_SIDE};
  return Rect{0, 0, PACK_SIDE, int16(PACK_SIDE * nx / ny)};
}

int32 Pack_Slot_Count(const a_pack_spec& s) {
  switch (s.packkind) {
    case PACK_GRID: return std::max<int32>(s.grid_nx, 1) * std::max<int32>(s.grid_ny, 1);
    case PACK_CLOCK1:
    case PACK_CLOCKSQ: return std::max<int32>(s.clock_nouter, 0);
    case PACK_CLOCK2: return std::max<int32>(s.clock_nouter, 0) + std::max<int32>(s.clock_ninner, 0);
    case PACK_LOTUS: return std::max<int32>(s.lotus_n, 0);
  }
  return 0;
}

bool8 Sliders_To_Pack() {
  a_doc_unit* unit = g_doc.up;
  if (g_pack == nullptr || unit == nullptr) return false;
  const a_pack_spec spec = Spec_From_Sliders();
  const int32 n = Pack_Slot_Count(spec);
  // When the count is refused, the sliders return to the last accepted spec; before any was
  // accepted (version 0) they stay as they are.
  if (n > PACK_MAX_SLOTS || !Room_For_Slots(n)) {
    Sound_Effect(SND_NULL);
    if (g_pack->packspec.version != 0) Pack_To_Sliders(g_pack->packspec);
    return false;
  }
  ++unit->oj.seq;
  g_pack->packspec = spec;
  const Rect area = Pack_Area(spec);
  g_pack->composite_bounds = area;
  // Zoom and focus change only when the area does.
  if (!EqualRect(area, unit->paintbounds)) {
    unit->paintbounds = area;
    SV_Set_Virtual(SV_CONFIG_EDIT);
    SV_Set_Int(SV_ZOOM_IX, 0);
    // The view fits the new area and looks at its middle, whether or not
    // the zoom was already the fitting one.
    SV_Set_Point(SV_EDIT_FOCUS, Point{int16((int32(area.top) + area.bottom) / 2),
                                      int16((int32(area.left) + area.right) / 2)});
  }
  // The regions are rebuilt even when the area is unchanged, since counts, angles or spacing may
  // differ.
  Pack_Rebuild_Regions();
  return true;
}

void Delta_Pack() {
  if (g_pack == nullptr) return;
  Sliders_To_Pack();
  Pack_Paint();
}

void Delta_Pack_Orient() { Delta_Pack(); }

void Delta_Pack_Item() {
  if (g_pack == nullptr) return;
  // The slider's value goes into both scalings, the per-mille factors Calc_Slot_Dest_Rect applies
  // when the cache gives no size.
  const int16 v = gs.slider_vals[PACK_ITEM_SIZE_SLIDER];
  for (int32 slotx : Selected_Slots()) {
    a_ph_rec* ph = Slot_PH(slotx);
    if (!Is_Filled(ph)) continue;
    ph->spec.scalingh = ph->spec.scalingv = v;
    Slot(slotx).slot_dirty = true;
    Obj_PostRender(Slotx_To_Omx(slotx));
  }
  Pack_Paint();
}

void Slot_To_Sliders(int32 omx) {
  const a_oj_item* item = Obj_Item(omx);
  if (item == nullptr || item->kind != SLOT_BLOCK || item->ph == nullptr) return;
  // Only the horizontal scaling is read, held within the slider's limits; Delta_Pack_Item writes
  // one value to both.
  gs.slider_vals[PACK_ITEM_SIZE_SLIDER] = Slider_Limit_Value(PACK_ITEM_SIZE_SLIDER, item->ph->spec.scalingh);
}

void Pack_Rebuild_Regions() {
  if (g_pack == nullptr) return;
  switch (g_pack->packspec.packkind) {
    case PACK_GRID: Calc_Grid_Regions(); break;
    case PACK_CLOCK1: Calc_Clock1(); break;
    case PACK_CLOCK2: Calc_Clock2(); break;
    case PACK_CLOCKSQ: Calc_ClockSQ(); break;
    case PACK_LOTUS: Calc_Lotus_Regions(); break;
  }
  Pack_Inval();
  LayerBar_Inval();
}

bool8 New_SlotObj(int32& omx) {
  omx = ENUM_DONE;
  a_oj_master* m = Curr_Obj_List();
  // Fails at MAX_OJ or when no record can be made; omx then stays ENUM_DONE.
  if (m == nullptr || m->nlist >= MAX_OJ) return false;
  a_ph_rec* ph = New_PH_Rec();
  if (ph == nullptr) return false;
  Null_Spec(ph->spec);
  ph->spec.source.kind = SOURCE_EMPTYSLOT;
  omx = Obj_Append(*m, SLOT_BLOCK, OJ_Flag_Bit(VISIBLE_FLAG), ph, nullptr);
  return true;
}

bool8 Set_Number_Of_Slots(int32 n) {
  a_oj_master* m = Curr_Obj_List();
  if (g_pack == nullptr || m == nullptr) return false;
  // The count is clamped into 0 .. PACK_MAX_SLOTS before the room check.
  n = std::clamp<int32>(n, 0, PACK_MAX_SLOTS);
  if (!Room_For_Slots(n)) {
    Sound_Effect(SND_NULL);
    return false;
  }
  g_pack->totnslots = n;
  int32 have = Slot_Objects();
  bool changed = false;
  // Missing slot objects are appended; a failed append stops the loop.
  for (; have < n; ++have) {
    int32 omx;
    if (!New_SlotObj(omx)) break;
    changed = true;
  }
  // Surplus slots go from the top down, but the first filled one stops the removal: it and those
  // below it stay in the list beyond totnslots.
  for (; have > n; --have) {
    const int32 omx = g_pack->first_slot_omx + have - 1;
    if (Is_Filled(m->list[omx - 1].ph)) break;
    Obj_Dispose(*m, omx);
    changed = true;
  }
  if (changed) Obj_Number_Changed();
  return true;
}

void Calc_Clock_Radii(const a_pack_spec& s, double& outer, double& inner, double& spacing) {
  // Radii in cells: outerd 50 gives outer 300, and thickness 40 gives inner 180, never under
  // kMinInner.
  outer = s.clock_outerd * 6.0;
  inner = std::max(outer * (100 - s.clock_thickness) / 100.0, kMinInner);
  // Spacing is clock_spacing per mille of the total angle, taken as an arc at the outer radius:
  // 360 and 10 give 3.6 degrees, about 18.85 cells at radius 300.
  spacing = Radians(s.clock_totangle * s.clock_spacing / 1000.0) * outer;
}

int32 Calc_ClockSQ_Side(const a_pack_spec& s) {
  a_box_ring r = Box_Ring(s);
  const int32 d = Largest_Side(r, s.grid_corner);
  DisposeRgn(r.forbidden);
  return d;
}

// --- Slots -------------------------------------------------------------------------------------

int32 Slotx_To_Omx(int32 slotx) {
  if (g_pack == nullptr) return ENUM_DONE;
  // No range check: valid only for slot numbers within the layout.
  return g_pack->first_slot_omx + slotx - PACK_FIRST_SLOT;
}

int32 Omx_To_Slotx(int32 omx) {
  if (g_pack == nullptr) return -1;
  const a_oj_item* item = Obj_Item(omx);
  // Objects below first_slot_omx are no slots even when their kind is SLOT_BLOCK.
  if (item == nullptr || item->kind != SLOT_BLOCK || omx < g_pack->first_slot_omx) return -1;
  return PACK_FIRST_SLOT + omx - g_pack->first_slot_omx;
}

int32 Slot_Find(Point cell) {
  if (g_pack == nullptr) return ENUM_DONE;
  // Regions are tried in slot order and the first holding the cell wins.
  for (int32 slotx = PACK_FIRST_SLOT; slotx < PACK_FIRST_SLOT + g_pack->totnslots; ++slotx)
    if (PtInRgn(cell, Slot(slotx).slot_rgn)) return Slotx_To_Omx(slotx);
  return ENUM_DONE;
}

bool8 Calc_Slot_Dest_Rect(int32 slotx, bool8 toscreen, Rect& dest) {
  dest = Rect{0, 0, 0, 0};
  if (!Is_Slot_Number(slotx)) return false;
  a_ph_rec* ph = Slot_PH(slotx);
  if (!Is_Filled(ph)) return false;
  const a_slot& sl = Slot(slotx);
  // The picture's angle is set here from the slot's base angle plus its extra turn, both in
  // tenths: -900 and -1000 give -1900, stored as 1700.
  ph->spec.angle = Normalize_180(int32(sl.slot_base_angle) + sl.slot_extra_angle);
  int32 w = 0, h = 0;
  if (!Is_Photo_Missing(ph)) {
    a_spec spec = ph->spec;
    a_cache_result c;
    // The size comes from the render cache, asked with a copy of the spec, when the picture is
    // present.
    Cache_Get(FOR_SIZING, spec, c);
    w = Width(c.union_);
    h = Height(c.union_);
  }
  if (w <= 0 || h <= 0) {
    // Otherwise the subset is scaled per mille: 800 by 600 at scaling 500 gives 400 by 300.
    w = Width(ph->spec.subset) * ph->spec.scalingh / 1000;
    h = Height(ph->spec.subset) * ph->spec.scalingv / 1000;
  }
  // The box centres on the slot's centre moved by the picture's own offset dst_center, which
  // Inject_In_Slot resets to 0.
  const int32 cx = int32(sl.slot_rgn_center.h) + ph->dst_center.h, cy = int32(sl.slot_rgn_center.v) + ph->dst_center.v;
  // Half sizes round down, so an odd width puts the extra cell on the right; every edge saturates
  // to int16.
  ph->dst_box = Rect{Clamp16(cy - h / 2), Clamp16(cx - w / 2), Clamp16(cy - h / 2 + h), Clamp16(cx - w / 2 + w)};
  dest = ph->dst_box;
  // dst_box stays in cells; only the returned dest is converted to the screen.
  if (toscreen) CellToScreenRect(1, ph->dst_box, dest);
  return true;
}

void Slot_Calc_Frame(a_pointlist_rec* pointlist, int32 omx) {
  if (pointlist == nullptr || pointlist->max < PH_FRAME_POINTS) return;
  const int32 slotx = Omx_To_Slotx(omx);
  Rect b{0, 0, 0, 0};
  if (Is_Slot_Number(slotx)) Rgn_GetBounds(Slot(slotx).slot_rgn, b);
  // The region's bounding box as a closed path, its first corner repeated; an omx that is no slot
  // gives all zeros.
  const Point pts[PH_FRAME_POINTS] = {{b.top, b.left}, {b.top, b.right}, {b.bottom, b.right}, {b.bottom, b.left},
                                     {b.top, b.left}};
  pointlist->npoints = PH_FRAME_POINTS;
  std::copy(std::begin(pts), std::end(pts), pointlist->points);
}

// --- Drawing -----------------------------------------------------------------------------------

void Paint_Slot2(GWorldPtr target, bool8 toscreen, int32 slotx, int32 omx, RgnHandle rgn) {
  if (g_pack == nullptr || target == nullptr || rgn == nullptr) return;
  const a_oj_item* item = Obj_Item(omx);
  // Empty, hidden or non-slot objects draw nothing and leave slot_dirty as it was.
  if (item == nullptr || item->kind != SLOT_BLOCK || !Is_Filled(item->ph) || !Is_Obj_Visible(omx)) return;
  Rect dest, bb, area;
  if (!Calc_Slot_Dest_Rect(slotx, toscreen, dest)) return;
  Rgn_GetBounds(rgn, bb);
  // Work is limited to where the region's bounds meet the target's pixel map.
  if (!SectRect(bb, Get_GWorld_PixMap(target)->bounds, area)) return;
  GWorldPtr pict = nullptr, mask = nullptr;
  if (New_GWorld(area, 32, nullptr, pict) == 0 && pict != nullptr &&
      New_GWorld(area, 8, gray_ctable, mask) == 0 && mask != nullptr) {
    Fill_World_White(pict, area);
    // A copy carries the destination, which may be in screen pixels, so the object's own dst_box
    // keeps its cells.
    a_ph_rec placed = *item->ph;
    placed.dst_box = dest;
    PH_Draw(pict, &placed, toscreen ? FOR_SCREEN : FOR_COLLAGE, &area);
    // The mask is 0 over the area and 100 inside rgn, so the copy leaves the target untouched
    // outside the slot's shape.
    Push_GWorld(mask);
    SetForeOpacity(0);
    PaintRect(area);
    SetForeOpacity(100);
    PaintRgn(rgn);
    Pop_GWorld();
    Port_To_Port_Deep(pict, mask, target, area, area, area, nullptr);
  }
  Dispose_GWorld(pict);
  Dispose_GWorld(mask);
  if (const int16 outline = g_pack->packspec.outline; outline != 0) {
    // On the screen as wide as the view's zoom makes it, rounded, and never
    // less than a pixel.
    const a_ratio z = gs.views[0].zoom_factor;
    // Example: outline 3 at zoom 3/2 is 4.5, drawn 5 wide; outline 1 at zoom 1/4 gives 0, raised
    // to 1. In the collage the outline stays in cells.
    const int16 pen = toscreen && z.den > 0
                          ? int16(std::clamp<int32>((2 * int32(outline) * z.num + z.den) / (2 * z.den), 1, 32767))
                          : outline;
    Push_GWorld(target);
    PenSize(pen, pen);
    SetForeColor(0, 0, 0);
    FrameRgn(rgn);
    PenNormal();
    Pop_GWorld();
  }
  // While composing, the slot's region is made opaque in the collage's mask too.
  if (!toscreen && g_pack->compositemw.mask != nullptr) {
    Push_GWorld(g_pack->compositemw.mask);
    SetForeOpacity(100);
    PaintRgn(rgn);
    Pop_GWorld();
  }
  Slot(slotx).slot_dirty = false;
}

void Pack_Paint() {
  if (g_pack == nullptr || gs.nviews < 1) return;
  Paint_Area(gs.views[0].bounds);
}

void Paint_Slot(int32 slotx, bool8 direct) {
  if (!Is_Slot_Number(slotx)) return;
  RgnHandle rgn = Screen_Rgn(slotx);
  Rect bb;
  Rgn_GetBounds(rgn, bb);
  DisposeRgn(rgn);
  // The bounds grow by 2 pixels on each side before being painted or invalidated.
  InsetRect(bb, -2, -2);
  // direct paints at once; otherwise the area waits for the window's next paint.
  if (direct)
    Paint_Area(bb);
  else
    Inval_Screen(bb);
}

void Slot_Inval_Obj(int32 omx) {
  const int32 slotx = Omx_To_Slotx(omx);
  if (!Is_Slot_Number(slotx)) return;
  Slot(slotx).slot_dirty = true;
  Paint_Slot(slotx, false);
}

void Pack_Inval() {
  if (g_pack == nullptr) return;
  Edit_InvalAll();
}

// --- Filling -----------------------------------------------------------------------------------

int32 Find_Slot_To_Fill() {
  if (g_pack == nullptr) return -1;
  const std::vector<int32> sel = Selected_Slots();
  // The search starts at the first selected slot, or at the first slot when none is selected; a
  // filled start moves on.
  return Next_Empty_From(sel.empty() ? PACK_FIRST_SLOT : sel.front());
}

// Full means no empty slot, not a full object list.
bool8 Is_Pack_Full() { return Find_Slot_To_Fill() < 0; }

bool8 Is_Pack_Empty() {
  if (g_pack == nullptr) return true;
  for (int32 slotx = PACK_FIRST_SLOT; slotx < PACK_FIRST_SLOT + g_pack->totnslots; ++slotx)
    if (!Is_Empty_Slot(slotx)) return false;
  return true;
}

bool8 Is_Empty_Slot(int32 slotx) { return Is_Slot_Number(slotx) && !Is_Filled(Slot_PH(slotx)); }

bool8 Is_Pack_Sizeable() {
  // Exactly one object is selected, and it must be a filled slot.
  if (g_pack == nullptr || Count(true, OBJECT_KINDS) != 1) return false;
  int32 omx = ENUM_START;
  if (!Enum(true, true, SLOT_KINDS, omx)) return false;
  return Is_Filled(Obj_Item(omx)->ph);
}

void Calc_Reasonable_Size(int32& w, int32& h) {
  // Only when both sides exceed PACK_REASONABLE (R) does the picture shrink. The longer side
  // becomes R and the other keeps the ratio, at least 1: 3R by 2R gives R by 2R/3, while 3R by R/2
  // stays.
  if (w <= PACK_REASONABLE || h <= PACK_REASONABLE) return;
  if (w >= h) {
    // The product is formed in int64 so large sides cannot overflow.
    h = std::max<int32>(1, int32(int64(h) * PACK_REASONABLE / w));
    w = PACK_REASONABLE;
  } else {
    w = std::max<int32>(1, int32(int64(w) * PACK_REASONABLE / h));
    h = PACK_REASONABLE;
  }
}

// Takes world over: it is disposed of on the early failures, and a shrunk copy replaces it before
// insertion.
bool8 Inject_In_Slot(a_source_kind kind, const FSSpec* path, a_masked_gworld world, int32 slotx) {
  a_ph_rec* ph = Is_Slot_Number(slotx) ? Slot_PH(slotx) : nullptr;
  if (ph == nullptr || world.fore == nullptr || EmptyRect(world.bounds)) {
    Dispose_MW(world);
    return false;
  }
  int32 w = Width(world.bounds), h = Height(world.bounds);
  Calc_Reasonable_Size(w, h);
  if (w != Width(world.bounds) || h != Height(world.bounds)) {
    a_masked_gworld small;
    Null_MW(small);
    small.bounds = Rect{0, 0, int16(h), int16(w)};
    New_GWorldF("Collage Slot", small.bounds, 32, nullptr, small.fore);
    if (world.mask != nullptr) New_GWorldF("Collage Slot", small.bounds, 8, gray_ctable, small.mask);
    // Scaled copies into worlds of the size Calc_Reasonable_Size chose; the original is disposed
    // of after.
    if (small.fore != nullptr) Port_To_Port(world.fore, small.fore, world.bounds, small.bounds, srcCopy, nullptr);
    if (small.mask != nullptr) Port_To_Port(world.mask, small.mask, world.bounds, small.bounds, srcCopy, nullptr);
    Dispose_MW(world);
    world = small;
    if (world.fore == nullptr) {
      Dispose_MW(world);
      return false;
    }
  }
  a_source_desc source{};
  source.kind = kind;
  if (path != nullptr) source.path = *path;
  const Rect subset = world.bounds;
  if (!Cache_Insert_External(source, world, nullptr)) return false;
  const int32 omx = Slotx_To_Omx(slotx);
  // The slot's old picture leaves the cache unless another slot still shows it.
  if (Is_Filled(ph) && !Sid_Shared(omx, ph->spec.source.sid)) Cache_Clear1(ph->spec.source.sid);
  ph->spec.source = source;
  ph->spec.subset = subset;
  ph->dst_center = Point{0, 0};
  // The flags are replaced, not added to: visible and PENDING_FLAG only.
  Obj_Item(omx)->flags = uint8(OJ_Flag_Bit(VISIBLE_FLAG) | OJ_Flag_Bit(PENDING_FLAG));
  Slot(slotx).slot_dirty = true;
  Calc_Slot_Dest_Rect(slotx, false, ph->dst_box);
  Obj_PostRender(omx);
  return true;
}

bool8 Pack_Add_Photo(bool8& full, const FSSpec& path) {
  full = false;
  const int32 slotx = Find_Slot_To_Fill();
  // full is true only when no empty slot remains; false with full false means the file could not
  // be read or injected.
  if (slotx < 0) {
    full = true;
    return false;
  }
  a_picture_scan_rec scan;
  Rect natural;
  if (!Read_BitMap(true, path, scan, natural)) return false;
  a_masked_gworld world = scan.body;
  // scan.body is nulled so the world has one owner, now Inject_In_Slot.
  Null_MW(scan.body);
  if (!Inject_In_Slot(SOURCE_EXTFILE, &path, world, slotx)) return false;
  Selection_Convert_Pending();
  Pack_Inval();
  LayerBar_Inval();
  return true;
}

void Pack_Paste(a_masked_gworld world) {
  const int32 slotx = Find_Slot_To_Fill();
  if (slotx < 0) {
    Sound_Effect(SND_NULL);
    Dispose_MW(world);
    return;
  }
  if (!Inject_In_Slot(SOURCE_CLIPBOARD, nullptr, world, slotx)) return;
  Selection_Convert_Pending();
  Pack_Inval();
  LayerBar_Inval();
}

void Pack_Get() {
  const a_oj_master* m = Curr_Obj_List();
  // Refused before the dialog when the list is at MAX_OJ or no slot is empty.
  if (g_pack == nullptr || m == nullptr || m->nlist >= MAX_OJ || Is_Pack_Full()) {
    Sound_Effect(SND_NULL);
    return;
  }
  std::vector<FSSpec> paths(static_cast<size_t>(PACK_MAX_FILES));
  const int16 n = Ask_Get_Path(false, CStrSpan(""), FourCC("????"), Photo_File_Types(), kPhotoDialogKey, nullptr,
                               nullptr, nullptr, nullptr, PACK_MAX_FILES, paths.data());
  // A progress bar only for more than one file.
  const bool progress = n > 1;
  if (progress) Progress_Tick(PROGRESS_INIT, PROGRESS_INIT);
  bool no_slot = false;
  for (int16 i = 0; i < n; ++i) {
    bool8 full = false;
    // Once the slots run out, each later file finds none; the sound plays once after the loop.
    if (!Pack_Add_Photo(full, paths[size_t(i)]) && full) no_slot = true;
    if (progress) Progress_Tick(int16(i + 1), n);
  }
  if (progress) Progress_Tick(PROGRESS_STOP, PROGRESS_STOP);
  if (no_slot) Sound_Effect(SND_NULL);
}

void Pack_DupSlot() {
  if (g_pack == nullptr) return;
  bool no_slot = false;
  for (int32 slotx : Selected_Slots()) {
    const a_ph_rec* from = Slot_PH(slotx);
    if (!Is_Filled(from)) continue;
    // Searching from the filled source slot finds the next empty slot after it, wrapping round.
    const int32 to = Next_Empty_From(slotx);
    if (to < 0) {
      no_slot = true;
      continue;
    }
    a_ph_rec* ph = Slot_PH(to);
    // The whole spec is copied, sid included, so both slots share one cache entry, which
    // Sid_Shared keeps while either holds it.
    ph->spec = from->spec;
    ph->dst_center = from->dst_center;
    Slot(to).slot_extra_angle = Slot(slotx).slot_extra_angle;
    Slot(to).slot_dirty = true;
    const int32 omx = Slotx_To_Omx(to);
    // Unlike Inject_In_Slot, PENDING_FLAG is added to the flags already set.
    Obj_Item(omx)->flags |= OJ_Flag_Bit(PENDING_FLAG);
    Obj_PostRender(omx);
  }
  Selection_Convert_Pending();
  Pack_Inval();
  LayerBar_Inval();
  if (no_slot) Sound_Effect(SND_NULL);
}

void Pack_ClearSlot() {
  if (g_pack == nullptr) return;
  for (int32 slotx : Selected_Slots()) {
    a_ph_rec* ph = Slot_PH(slotx);
    if (!Is_Filled(ph)) continue;
    const int32 omx = Slotx_To_Omx(slotx);
    // The cache entry goes only when no other slot shows the same picture.
    if (!Sid_Shared(omx, ph->spec.source.sid)) Cache_Clear1(ph->spec.source.sid);
    const Rect subset{0, 0, 0, 0};
    // Only the source and subset are reset; dst_center and the slot's extra angle stay.
    ph->spec.source = a_source_desc{};
    ph->spec.source.kind = SOURCE_EMPTYSLOT;
    ph->spec.subset = subset;
    Slot(slotx).slot_dirty = true;
    Obj_PostRender(omx);
  }
  Pack_Inval();
  LayerBar_Inval();
  SV_Set_Virtual(SV_CONFIG_LSIDE);
}

void Slot_Rotate(int32 omx, int16 delta) {
  const int32 slotx = Omx_To_Slotx(omx);
  if (!Is_Slot_Number(slotx)) return;
  a_slot& sl = Slot(slotx);
  // delta is in tenths of a degree and the sum is kept in -1800 .. 1800: 1750 plus 100 gives
  // -1750.
  sl.slot_extra_angle = Normalize_180(int32(sl.slot_extra_angle) + delta);
  sl.slot_dirty = true;
  Obj_PostRender(omx);
}
