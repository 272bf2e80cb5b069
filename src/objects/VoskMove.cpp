#include "objects/VoskMove.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "controls/VoskItem.h"
#include "controls/VoskNote.h"
#include "doc/VoskFunc.h"
#include "doc/VoskHist.h"
#include "doc/VoskRend.h"
#include "host/HostRegion.h"
#include "objects/VoskBlok.h"
#include "objects/VoskPhot.h"
#include "objects/VoskText.h"
#include "objects/VoskTrac.h"
#include "pixel/DrawUtilDraw.h"
#include "pixel/OPUtil.h"
#include "platform/Events.h"
#include "platform/QDRect.h"
#include "platform/SysKey.h"
#include "platform/SysRgn.h"
#include "platform/SysSound.h"
#include "platform/SysTrack.h"
#include "platform/SysWin.h"
#include "platform/VoskDef.h"
#include "platform/VoskErr.h"

namespace {

int32 Width(const Rect& r) { return int32(r.right) - r.left; }
int32 Height(const Rect& r) { return int32(r.bottom) - r.top; }

// A coordinate the photo and text procedures leave as it is.
constexpr int16 kKeep = -10000;
// Steps of the arrow keys.
constexpr int16 kNudgeStep = 1;
constexpr int16 kNudgeShiftStep = 10;

constexpr int16 kStrPaintLayer = 134;
constexpr int16 kStrTextObject = 135;
constexpr int16 kStrMissing = 12;
constexpr int16 kStrEmpty = 260;
constexpr int16 kStrClipboard = 335;
constexpr int16 kStrCollage = 336;

// One step of the history, but none in the collage: undo is off there, and
// a state holding slots would bring them back after the collage ends.
void Emit(a_history_op op) {
  if (gs.curr_phase != COLLAGE_PHASE) History_Emit(op);
}

bool Is_Photo_Kind(a_oj_kind kind) { return kind == PHOTO_BLOCK || kind == SYMBOL_BLOCK || kind == SLOT_BLOCK; }

int16 Clamp16(int32 v) { return int16(std::clamp<int32>(v, -32768, 32767)); }

// --- Saved copies of a drag ------------------------------------------------------------------

std::array<a_oj_item, MAX_OJ> g_saved_oj{};
std::array<bool8, MAX_OJ> g_saved_used{};

// --- The drag in progress ----------------------------------------------------------------------

struct a_move_state {
  bool active;
  uint16 vx;
  Point start;           // cell of the press
  Point last;            // cell of the last step
  bool8 last_constrain;  // Shift at the last step
  Rect dirty_before;     // the unit's render-dirty area before the drag
};
a_move_state g_move{};

// The frame of object omx in cells into a new point list (NIL: none).
a_pointlist_ptr Frame_Cells(int32 omx) {
  const a_oj_item* item = Obj_Item(omx);
  if (item == nullptr) return nullptr;
  a_pointlist_ptr cells = nullptr;
  if (Is_Photo_Kind(item->kind) && item->ph != nullptr) {
    New_Pointlist(PH_FRAME_POINTS, cells);
    if (cells != nullptr) PH_Calc_Frame(cells, item->ph);
  } else if (item->kind == TEXT_BLOCK && item->om != nullptr) {
    const a_om_pointlist& f = item->om->cache.frame;
    const int32 n = std::min<int32>({f.npoints, f.max, MAX_OM_POINTS});
    if (n < 2) return nullptr;
    New_Pointlist(n, cells);
    if (cells != nullptr) {
      std::copy_n(f.points, n, cells->points);
      cells->npoints = uint16(n);
    }
  }
  return cells;
}

// The frames of the selection in exclusive-or: drawn twice, they are gone.
void XOR_Selected_Frames() {
  if (gs.outer_window == nullptr) return;
  Push_Window(gs.outer_window);
  for (int32 omx = ENUM_START; Selection_Enum(omx);) {
    a_pointlist_ptr cells = Frame_Cells(omx);
    if (cells == nullptr) continue;
    Draw_XOR_Pointlist(cells);
    Dispose_Pointlist(cells);
  }
  Pop_Window();
}

// Moves object omx by (dx, dy) along one axis, horizontally or vertically.
void Move_By(int32 omx, int32 dx, int32 dy) {
  if (dx != 0 || dy != 0) Obj_Move_XY(omx, dx, dy);
}

// The selected objects of the phase's kinds.
std::vector<int32> Selected_Objects() {
  std::vector<int32> v;
  for (int32 omx = ENUM_START; Selection_Enum(omx);) v.push_back(omx);
  return v;
}

// The selected object whose box side is extreme: better(a, b) tells that a
// beats b; the first found bottom-up wins ties.
template <typename Better>
int32 Extreme(Better better) {
  int32 best = ENUM_DONE;
  Rect best_box{0, 0, 0, 0};
  for (int32 omx = ENUM_START; Selection_Enum(omx);) {
    Rect box;
    Obj_BBox(omx, box);
    if (best == ENUM_DONE || better(box, best_box)) {
      best = omx;
      best_box = box;
    }
  }
  return best;
}

enum a_align_kind { ALIGN_H_L, ALIGN_H_C, ALIGN_H_R, ALIGN_V_T, ALIGN_V_C, ALIGN_V_B };

void Enum_Align(a_align_kind how) {
  if (Validate_For_Move() < 2) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  const int32 ref = TopMost();
  Rect r;
  Obj_BBox(ref, r);
  for (int32 omx : Selected_Objects()) {
    if (omx == ref) continue;
    Rect b;
    Obj_BBox(omx, b);
    int32 dx = 0, dy = 0;
    switch (how) {
      case ALIGN_H_L: dx = int32(r.left) - b.left; break;
      case ALIGN_H_C: dx = (int32(r.left) + r.right) / 2 - (int32(b.left) + b.right) / 2; break;
      case ALIGN_H_R: dx = int32(r.right) - b.right; break;
      case ALIGN_V_T: dy = int32(r.top) - b.top; break;
      case ALIGN_V_C: dy = (int32(r.top) + r.bottom) / 2 - (int32(b.top) + b.bottom) / 2; break;
      case ALIGN_V_B: dy = int32(r.bottom) - b.bottom; break;
    }
    Move_By(omx, dx, dy);
  }
  Emit(OP_BLOCK_ALIGN);
}

// Spreading across (horizontal) or down.
void Obj_Spread(bool horizontal) {
  if (Validate_For_Move() < 3) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  const int32 first = horizontal ? LeftMost() : TopMost();
  const int32 last = horizontal ? RightMost() : BottomMost();
  if (first == last) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  // The low and high edges of a box on the axis.
  const auto lo = [horizontal](const Rect& b) { return int32(horizontal ? b.left : b.top); };
  const auto hi = [horizontal](const Rect& b) { return int32(horizontal ? b.right : b.bottom); };
  struct a_inner {
    int32 key;
    int32 omx;
  };
  std::vector<a_inner> inner;
  int32 total = 0;
  for (int32 omx : Selected_Objects()) {
    if (omx == first || omx == last) continue;
    Rect b;
    Obj_BBox(omx, b);
    inner.push_back(a_inner{lo(b), omx});
    total += hi(b) - lo(b);
  }
  // A stable sort keeps equal edges in list order.
  std::stable_sort(inner.begin(), inner.end(), [](const a_inner& a, const a_inner& b) { return a.key < b.key; });
  Rect fb, lb;
  Obj_BBox(first, fb);
  Obj_BBox(last, lb);
  const int32 free_space = lo(lb) - hi(fb) - total;
  const int32 n = int32(inner.size());
  int32 pos = hi(fb), prev = 0;
  for (int32 i = 1; i <= n; ++i) {
    const int32 g = int32(int64(free_space) * i / (n + 1));
    pos += g - prev;
    const int32 omx = inner[size_t(i - 1)].omx;
    Rect b;
    Obj_BBox(omx, b);
    const int32 d = pos - lo(b);
    Move_By(omx, horizontal ? d : 0, horizontal ? 0 : d);
    prev = g;
    Obj_BBox(omx, b);
    pos = hi(b);
  }
  Emit(OP_BLOCK_SPREAD);
}

// Each selected object's centre to c (a coordinate of kKeep stays).
void Align_To(Point c) {
  for (int32 omx : Selected_Objects()) {
    const a_oj_item* item = Obj_Item(omx);
    if (Is_Photo_Kind(item->kind))
      Photo_Set_Center(omx, c);
    else if (item->kind == TEXT_BLOCK)
      Text_AlignTo(c, omx);
  }
  Emit(OP_BLOCK_ALIGN);
}

// The unit's paintbounds' side times num / den, in 16-bit arithmetic.
int16 Fraction_Of(int16 side, int16 num, int16 den) {
  if (den == 0) return side;
  return int16(int32(int16(side * num)) / den);
}

void Append_Text(char* text, int32 cap, const char* more) {
  const size_t n = std::strlen(text);
  if (cap <= 0 || n + 1 >= size_t(cap)) return;
  std::strncat(text, more, size_t(cap) - n - 1);
}

}  // namespace

// --- Move classes ------------------------------------------------------------------------------

uint8 Calc_Move_Class(int32 omx) {
  const a_oj_item* item = Obj_Item(omx);
  if (item == nullptr) return 0;
  switch (item->kind) {
    case PHOTO_BLOCK:
    case SYMBOL_BLOCK: return 2;
    case TEXT_BLOCK:
      if (item->om == nullptr || item->om->layout >= NTEXT_LAYOUTS) return 0;
      return TEXT_MOVE_KINDS[item->om->layout];
    default: return 0;
  }
}

void Obj_Move_XY(int32 omx, int32 dx, int32 dy) {
  const a_oj_item* item = Obj_Item(omx);
  if (item == nullptr) return;
  if (Is_Photo_Kind(item->kind))
    Photo_Delta_XY1(omx, false, Clamp16(dx), Clamp16(dy));
  else if (item->kind == TEXT_BLOCK)
    Text_Move_XY(omx, dx, dy);
}

// --- Dragging ------------------------------------------------------------------------------------

void Deselect_Incompatible(int32 omx) {
  const uint8 cls = Calc_Move_Class(omx);
  Begin_Selection_Change();
  for (int32 x = ENUM_START; Selection_Enum(x);)
    if (Calc_Move_Class(x) != cls) Selection_Toggle(x);
  End_Selection_Change();
}

void Save_Selected_Blocks() {
  if (t.old_saved) Dispose_Saved_Blocks();
  for (int32 omx = ENUM_START; Enum(true, true, OBJECT_KINDS, omx);) {
    const a_oj_item* item = Obj_Item(omx);
    a_oj_item& copy = g_saved_oj[size_t(omx - 1)];
    copy = a_oj_item{};
    OJ_Copy(true, *item, copy);
    g_saved_used[size_t(omx - 1)] = true;
  }
  t.old_saved = true;
}

void Restore_Selected_Blocks() {
  if (!t.old_saved) return;
  for (int32 i = 0; i < MAX_OJ; ++i) {
    if (!g_saved_used[size_t(i)]) continue;
    a_oj_item* item = Obj_Item(i + 1);
    const a_oj_item& copy = g_saved_oj[size_t(i)];
    // The list keeps its order during a drag; an object found elsewhere is
    // not the one saved.
    if (item == nullptr || item->objid != copy.objid || !Is_Photo_Kind(item->kind)) continue;
    if (item->ph != nullptr && copy.ph != nullptr) *item->ph = *copy.ph;
  }
}

void Dispose_Saved_Blocks() {
  for (int32 i = 0; i < MAX_OJ; ++i) {
    if (!g_saved_used[size_t(i)]) continue;
    Dispose_Obj1(g_saved_oj[size_t(i)]);
    g_saved_oj[size_t(i)] = a_oj_item{};
    g_saved_used[size_t(i)] = false;
  }
  t.old_saved = false;
}

void Apply_Move(bool8 renderf, bool8 constrainf, Point startcell, Point newcell) {
  const int32 dx = int32(newcell.h) - startcell.h, dy = int32(newcell.v) - startcell.v;
  for (int32 omx : Selected_Objects()) {
    const a_oj_item* item = Obj_Item(omx);
    if (Is_Photo_Kind(item->kind))
      Photo_Delta_XY1(omx, constrainf, Clamp16(dx), Clamp16(dy));
    else if (item->kind == TEXT_BLOCK)
      Apply_Move_Text(newcell, startcell, constrainf, renderf, omx);
  }
  if (renderf) Emit(OP_BLOCK_MOVEXY);
}

bool8 Move_Begin(uint16 vx, Point startcell, int32 omx) {
  g_move = a_move_state{};
  if (g_doc.up == nullptr || Obj_Item(omx) == nullptr) return false;
  Deselect_Incompatible(omx);
  if (Selection_Count() == 0) return false;
  Save_Selected_Blocks();
  g_move.active = true;
  g_move.vx = vx;
  g_move.start = startcell;
  g_move.last = startcell;
  g_move.last_constrain = false;
  g_move.dirty_before = g_doc.up->render_dirty;
  XOR_Selected_Frames();
  return true;
}

void Move_Step(Point cell, bool8 constrain) {
  if (!g_move.active || g_doc.up == nullptr) return;
  if (cell == g_move.last && constrain == g_move.last_constrain) return;
  XOR_Selected_Frames();
  Restore_Selected_Blocks();
  Apply_Move(false, constrain, g_move.start, cell);
  // Nothing is rendered while the drag goes on: what the steps posted is
  // the final move's to post again.
  g_doc.up->render_dirty = g_move.dirty_before;
  XOR_Selected_Frames();
  g_move.last = cell;
  g_move.last_constrain = constrain;
}

void Move_End(Point cell, bool8 constrain) {
  if (!g_move.active) return;
  g_move.active = false;
  XOR_Selected_Frames();
  Restore_Selected_Blocks();
  if (g_doc.up != nullptr) g_doc.up->render_dirty = g_move.dirty_before;
  // A press held and let go where it began moved nothing: no history step.
  Point net = cell;
  if (constrain) {
    if (std::abs(int32(cell.v) - g_move.start.v) <= std::abs(int32(cell.h) - g_move.start.h))
      net.v = g_move.start.v;
    else
      net.h = g_move.start.h;
  }
  if (net == g_move.start) {
    // A text's frame showed the last preview: put it back.
    Apply_Move(false, false, g_move.start, g_move.start);
    Post_Refresh_For_Selected();
  } else {
    Apply_Move(true, constrain, g_move.start, cell);
  }
  Dispose_Saved_Blocks();
}

void Obj_Track_Move(uint16 vx, Point startcell, int32 omx) {
  const a_oj_item* item = Obj_Item(omx);
  if (item == nullptr || !StillDown()) return;
  const bool contour = item->kind == TEXT_BLOCK && item->om != nullptr && item->om->layout == LAYOUT_CONTOUR;
  Cursor_Set_Shape(gs.curr_phase == TEXT_PHASE && contour ? UPDOWN_CURSOR : GRABBER2_CURSOR);
  Sound_Tool_Init(gs.tool_net);
  if (!Move_Begin(vx, startcell, omx)) {
    Sound_Tool_Stop();
    return;
  }
  t.status_tracking = true;
  TrackMouse_Init(gs.outer_window);
  Point mouse{0, 0}, cell = startcell;
  while (TrackMouse_StillDown(mouse)) {
    ScreenToCell(vx, mouse, cell);
    Move_Step(cell, ShiftKeyDown());
    Sound_Tool_NextNote();
  }
  // Where the button was let go counts too (the loop read the pointer
  // before it found the release).
  GetMouse(mouse);
  ScreenToCell(vx, mouse, cell);
  TrackMouse_Stop();
  t.status_tracking = false;
  Cursor_Set_Shape(GRABBER_CURSOR);
  Move_End(cell, ShiftKeyDown());
  Sound_Tool_Stop();
  Current_Unit_UpToDate();
}

// --- Arrow keys ------------------------------------------------------------------------------------

void Obj_Nudge(bool8 is_shift, int16 signx, int16 signy) {
  const std::vector<int32> selected = Selected_Objects();
  if (selected.empty()) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  if (Sound_Done()) Sound_Effect(SND_SUBTOOL_SLIDER);
  int16 step = is_shift ? kNudgeShiftStep : kNudgeStep;
  const a_ratio& zoom = gs.views[0].zoom_factor;
  if (zoom.num > 0 && zoom.num < zoom.den) step = ScreenToCellInt(1, step);
  for (int32 omx : selected) {
    const a_oj_item* item = Obj_Item(omx);
    if (Is_Photo_Kind(item->kind))
      Photo_Delta_XY1(omx, false, int16(step * signx), int16(step * signy));
    else if (item->kind == TEXT_BLOCK)
      Text_Nudge(omx, is_shift, signx, signy);
  }
  Emit(OP_BLOCK_MOVEXY);
}

// --- Aligning, spreading and placing ---------------------------------------------------------------

int32 Validate_For_Move() {
  Begin_Selection_Change();
  for (int32 omx = ENUM_START; Selection_Enum(omx);)
    if (Calc_Move_Class(omx) != 2) Selection_Toggle(omx);
  End_Selection_Change();
  return Selection_Count();
}

int32 TopMost() {
  return Extreme([](const Rect& a, const Rect& b) { return a.top < b.top; });
}
int32 LeftMost() {
  return Extreme([](const Rect& a, const Rect& b) { return a.left < b.left; });
}
int32 BottomMost() {
  return Extreme([](const Rect& a, const Rect& b) { return a.bottom > b.bottom; });
}
int32 RightMost() {
  return Extreme([](const Rect& a, const Rect& b) { return a.right > b.right; });
}

void Enum_Align_H_L() { Enum_Align(ALIGN_H_L); }
void Enum_Align_H_C() { Enum_Align(ALIGN_H_C); }
void Enum_Align_H_R() { Enum_Align(ALIGN_H_R); }
void Enum_Align_V_T() { Enum_Align(ALIGN_V_T); }
void Enum_Align_V_C() { Enum_Align(ALIGN_V_C); }
void Enum_Align_V_B() { Enum_Align(ALIGN_V_B); }

void Obj_Spread_H() { Obj_Spread(true); }
void Obj_Spread_V() { Obj_Spread(false); }

void Align_Center() {
  if (g_doc.up == nullptr) return;
  const Rect& b = g_doc.up->paintbounds;
  Align_To(Point{int16((int32(b.top) + b.bottom) / 2), int16((int32(b.left) + b.right) / 2)});
}

void Align_Horz(int16 num, int16 den) {
  if (g_doc.up == nullptr) return;
  Align_To(Point{kKeep, Fraction_Of(g_doc.up->paintbounds.right, num, den)});
}

void Align_Vert(int16 num, int16 den) {
  if (g_doc.up == nullptr) return;
  Align_To(Point{Fraction_Of(g_doc.up->paintbounds.bottom, num, den), kKeep});
}

// --- A design on another unit --------------------------------------------------------------

namespace {

// The least move of the span lo..hi onto the span from..to: inside it when
// it fits, else covering it.
int32 Shift_Onto(int32 lo, int32 hi, int32 from, int32 to) {
  if (hi - lo <= to - from) {
    if (lo < from) return from - lo;
    if (hi > to) return to - hi;
    return 0;
  }
  if (lo > from) return from - lo;
  if (hi < to) return to - hi;
  return 0;
}

Point Shift_Onto(const Rect& box, const Rect& area) {
  return Point{Clamp16(Shift_Onto(box.top, box.bottom, area.top, area.bottom)),
               Clamp16(Shift_Onto(box.left, box.right, area.left, area.right))};
}

Point Moved(Point p, Point d) {
  return Point{Clamp16(int32(p.v) + d.v), Clamp16(int32(p.h) + d.h)};
}

// Cells of one row that a region holds: runs [first, second), left to right.
using a_runs = std::vector<std::pair<int32, int32>>;
// Closed ranges [first, second] of the left edges a box may take, left to right.
using a_ranges = std::vector<std::pair<int32, int32>>;
constexpr int32 kFar = 1 << 30;

// The cut of a unit row by row over its canvas, in the canvas's own cells
// (its top left is 0, 0): with the holes (where the label is), and with
// them filled (the label's outline).
struct a_cut_rows {
  int32 width = 0, height = 0;
  std::vector<a_runs> cut, outline;
  Rect box{};  // round the cut
};

void Rows_Of(RgnHandle rgn, const Rect& canvas, std::vector<a_runs>& rows) {
  const int32 w = Width(canvas), h = Height(canvas);
  rows.assign(size_t(std::max<int32>(h, 0)), a_runs{});
  for (const RECT& r : Host_Rgn_Rects(rgn)) {
    const int32 left = std::max<int32>(r.left - canvas.left, 0), right = std::min<int32>(r.right - canvas.left, w);
    if (left >= right) continue;
    const int32 top = std::max<int32>(r.top - canvas.top, 0), bottom = std::min<int32>(r.bottom - canvas.top, h);
    for (int32 y = top; y < bottom; ++y) {
      a_runs& row = rows[size_t(y)];
      if (!row.empty() && row.back().second >= left)
        row.back().second = std::max(row.back().second, right);
      else
        row.emplace_back(left, right);
    }
  }
}

// rgn := the cut of unit ux, with its holes or without, and of each clone
// that follows it (a clone may bleed on other sides than its master).
void Design_Cut(uint32 ux, bool holes, const Rect& canvas, RgnHandle rgn) {
  Calc_Cut_Rgn(ux, holes, canvas, rgn);
  RgnHandle clone = NewRgn();
  if (clone == nullptr) return;
  for (uint32 cx = ux + 1; cx <= g_doc.doc_template.nunits; ++cx) {
    const a_doc_unit* u = Doc_Unit(cx);
    if (u == nullptr || !u->clonef) break;
    if (!(u->paintbounds == canvas)) continue;
    Calc_Cut_Rgn(cx, holes, canvas, clone);
    SectRgn(rgn, clone, rgn);
  }
  DisposeRgn(clone);
}

a_cut_rows Cut_Rows(uint32 ux, const Rect& canvas) {
  a_cut_rows m;
  m.width = Width(canvas);
  m.height = Height(canvas);
  RgnHandle rgn = NewRgn();
  if (rgn == nullptr) return m;
  Design_Cut(ux, true, canvas, rgn);
  Rgn_GetBounds(rgn, m.box);
  OffsetRect(m.box, int16(-canvas.left), int16(-canvas.top));
  Rows_Of(rgn, canvas, m.cut);
  Design_Cut(ux, false, canvas, rgn);
  Rows_Of(rgn, canvas, m.outline);
  DisposeRgn(rgn);
  return m;
}

// What of an object's box it covers, row by row: the whole box, or for a
// text round a centre the ellipse in it. Cells of the canvas.
struct a_footprint {
  int32 left = 0, top = 0;
  std::vector<std::pair<int32, int32>> rows;  // [first, second) from left; empty when first >= second
};

a_footprint Footprint(const Rect& box, const Rect& canvas, bool round) {
  a_footprint fp;
  fp.left = int32(box.left) - canvas.left;
  fp.top = int32(box.top) - canvas.top;
  const int32 w = Width(box), h = Height(box);
  fp.rows.assign(size_t(std::max<int32>(h, 0)), {0, w});
  if (round && w > 0 && h > 0) {
    for (int32 i = 0; i < h; ++i) {
      const double y = (i + 0.5) / h * 2 - 1;
      const double half = w / 2.0 * std::sqrt(std::max(0.0, 1 - y * y));
      fp.rows[size_t(i)] = {int32(std::floor(w / 2.0 - half)), int32(std::ceil(w / 2.0 + half))};
    }
  }
  return fp;
}

// ranges := ranges and the left edges that put [l, r) within one of runs
// (kept: a buffer of the caller's, so that rows need no allocation).
void Keep_Within(a_ranges& ranges, a_ranges& kept, const a_runs& runs, int32 l, int32 r) {
  kept.clear();
  size_t i = 0;
  for (const auto& run : runs) {
    const int32 a = run.first - l, b = run.second - r;
    if (a > b) continue;
    while (i < ranges.size() && ranges[i].second < a) ++i;
    for (size_t k = i; k < ranges.size() && ranges[k].first <= b; ++k)
      kept.emplace_back(std::max(a, ranges[k].first), std::min(b, ranges[k].second));
  }
  ranges.swap(kept);
}

// The rows of a footprint in the order that finds a place it does not fit
// soonest: its first and last, then halves, quarters ... between them.
std::vector<int32> Row_Order(int32 h) {
  std::vector<int32> order;
  if (h <= 0) return order;
  order.reserve(size_t(h));
  std::vector<bool> seen(size_t(h), false);
  const auto take = [&](int32 i) {
    if (!seen[size_t(i)]) seen[size_t(i)] = true, order.push_back(i);
  };
  take(0);
  take(h - 1);
  std::vector<std::pair<int32, int32>> spans{{0, h - 1}}, next;
  while (!spans.empty()) {
    next.clear();
    for (const auto& [lo, hi] : spans) {
      if (hi - lo < 2) continue;
      const int32 mid = lo + (hi - lo) / 2;
      take(mid);
      next.emplace_back(lo, mid);
      next.emplace_back(mid, hi);
    }
    spans.swap(next);
  }
  for (int32 i = 0; i < h; ++i) take(i);
  return order;
}

// The left edges at which fp, its top on row t, lies wholly on rows (its
// rows taken in order; ranges and kept: the caller's buffers).
void Places_At(const std::vector<a_runs>& rows, const a_footprint& fp, const std::vector<int32>& order, int32 t,
               a_ranges& ranges, a_ranges& kept) {
  ranges.assign(1, {-kFar, kFar});
  static const a_runs none;
  for (size_t n = 0; n < order.size() && !ranges.empty(); ++n) {
    const size_t i = size_t(order[n]);
    const auto [l, r] = fp.rows[i];
    if (l >= r) continue;
    const int64 y = int64(t) + int64(i);
    Keep_Within(ranges, kept, y >= 0 && y < int64(rows.size()) ? rows[size_t(y)] : none, l, r);
  }
}

// The point of ranges nearest x.
int32 Nearest(const a_ranges& ranges, int32 x) {
  int32 best = ranges.front().first;
  for (const auto& [a, b] : ranges) {
    const int32 c = std::clamp(x, a, b);
    if (std::abs(int64(c) - x) < std::abs(int64(best) - x)) best = c;
  }
  return best;
}

// The rows at which fp's top may lie, nearest its own first, every step
// rows, to the walk of try_row; it returns the square of the distance of
// its answer (-1: none), and the walk ends once no row can do better.
template <typename F>
int64 Walk_Rows(const a_footprint& fp, int32 height, int32 step, F try_row) {
  int64 best = -1;
  const int32 h = int32(fp.rows.size());
  const int32 reach = std::max(std::abs(fp.top), std::abs(height - h - fp.top)) + 1;
  for (int32 k = 0; k <= reach; k += step) {
    if (best >= 0 && int64(k) * k >= best) break;
    for (int side = 0; side < (k == 0 ? 1 : 2); ++side) {
      const int32 t = side == 0 ? fp.top - k : fp.top + k;
      if (t < 0 || t + h > height) continue;
      const int64 d = try_row(t, int64(k) * k, best);
      if (d >= 0 && (best < 0 || d < best)) best = d;
    }
  }
  return best;
}

// The least move that puts fp wholly on rows; FALSE when no place does.
bool Least_Move_Onto(const std::vector<a_runs>& rows, const a_footprint& fp, Point& move) {
  Point found{0, 0};
  const std::vector<int32> order = Row_Order(int32(fp.rows.size()));
  a_ranges ranges, kept;
  const int64 best = Walk_Rows(fp, int32(rows.size()), 1, [&](int32 t, int64 dy2, int64 best_so_far) -> int64 {
    Places_At(rows, fp, order, t, ranges, kept);
    if (ranges.empty()) return -1;
    const int32 x = Nearest(ranges, fp.left);
    const int64 d = dy2 + (int64(x) - fp.left) * (int64(x) - fp.left);
    if (best_so_far < 0 || d < best_so_far) found = Point{Clamp16(t - fp.top), Clamp16(int64(x) - fp.left)};
    return d;
  });
  move = found;
  return best >= 0;
}

// Whether at least half of fp, its top left at (x, t), lies on the cut
// (of what of it lies on the canvas at all), judged on every step-th row.
bool Shows(const a_cut_rows& m, const a_footprint& fp, int32 x, int32 t, int32 step) {
  int64 on = 0, all = 0;
  for (size_t i = size_t(step / 2); i < fp.rows.size(); i += size_t(step)) {
    const int64 y = int64(t) + int64(i);
    if (y < 0 || y >= m.height) continue;
    const int64 l = std::max<int64>(int64(x) + fp.rows[i].first, 0);
    const int64 r = std::min<int64>(int64(x) + fp.rows[i].second, m.width);
    if (l >= r) continue;
    all += r - l;
    for (const auto& [a, b] : m.cut[size_t(y)]) on += std::max<int64>(0, std::min<int64>(r, b) - std::max<int64>(l, a));
  }
  return all > 0 && 2 * on >= all;
}

// The least move, on a grid of step cells, after which at least half of fp
// shows on the cut, and (within_outline) fp lies wholly within the label's
// outline; FALSE when no place does. The places are tried nearest first.
bool Least_Move_Showing(const a_cut_rows& m, const a_footprint& fp, bool within_outline, int32 step, Point& move) {
  const int32 h = int32(fp.rows.size());
  if (h <= 0 || h > m.height) return false;
  int32 w = 0;
  for (const auto& row : fp.rows) w = std::max(w, row.second);
  struct a_place {
    int64 d;
    int32 x, t;
  };
  std::vector<a_place> places;
  const std::vector<int32> order = Row_Order(h);
  a_ranges ranges, kept;
  const auto add = [&](int32 x, int32 t) {
    const int64 dx = int64(x) - fp.left, dy = int64(t) - fp.top;
    places.push_back(a_place{dx * dx + dy * dy, x, t});
  };
  // Each row on the grid (and the object's own), each range's point nearest
  // the object, then the grid out from it.
  for (int64 t0 = int64(fp.top) % step - step; t0 <= m.height - h; t0 += step) {
    const int32 t = int32(std::clamp<int64>(t0, 0, m.height - h));
    if (within_outline)
      Places_At(m.outline, fp, order, t, ranges, kept);
    else
      ranges.assign(1, {-w, m.width});
    for (const auto& [a, b] : ranges) {
      const int32 c = std::clamp(fp.left, a, b);
      add(c, t);
      for (int64 x = int64(c) - step; x >= a; x -= step) add(int32(x), t);
      for (int64 x = int64(c) + step; x <= b; x += step) add(int32(x), t);
    }
  }
  std::sort(places.begin(), places.end(), [](const a_place& a, const a_place& b) { return a.d < b.d; });
  for (const a_place& p : places)
    if (Shows(m, fp, p.x, p.t, step)) {
      move = Point{Clamp16(int64(p.t) - fp.top), Clamp16(int64(p.x) - fp.left)};
      return true;
    }
  return false;
}

// One object of the design as the placing sees it.
struct a_placing {
  virtual ~a_placing() = default;
  virtual Rect Box() const = 0;
  virtual bool Round() const { return false; }
  virtual void Move(Point d) = 0;
  // Made smaller by about f; FALSE when it cannot get smaller.
  virtual bool Shrink(double f) = 0;
};

struct a_text_placing final : a_placing {
  a_om_rec* om;
  uint32 ux;
  a_text_placing(a_om_rec* o, uint32 u) : om(o), ux(u) {}
  Rect Box() const override { return om->bbox; }
  // A text round a centre covers the ellipse in its box, not its corners.
  bool Round() const override {
    switch (om->layout) {
      case LAYOUT_CIRC_CW:
      case LAYOUT_CIRC_CCW:
      case LAYOUT_SPIRAL_CW:
      case LAYOUT_SPIRAL_CCW:
      case LAYOUT_SPOKE: return true;
      default: return false;
    }
  }
  void Move(Point d) override {
    if (d.v == 0 && d.h == 0) return;
    om->anchor = Moved(om->anchor, d);
    om->rotcenter = Moved(om->rotcenter, d);
    OM_Recalc(om, ux);
  }
  bool Shrink(double f) override {
    const int32 smallest = SLIDER_VALUES[TEXT_SIZE_SLIDER].minval;
    const int32 size = std::max<int32>(smallest, int32(std::floor(om->size * f)));
    if (size >= om->size) return false;
    om->size = int16(size);
    OM_Recalc(om, ux);
    return true;
  }
};

struct a_picture_placing final : a_placing {
  a_ph_rec* ph;
  explicit a_picture_placing(a_ph_rec* p) : ph(p) {}
  Rect Box() const override { return ph->dst_box; }
  void Move(Point d) override {
    if (d.v == 0 && d.h == 0) return;
    ph->dst_center = Moved(ph->dst_center, d);
    OffsetRect(ph->dst_box, d.h, d.v);
  }
  bool Shrink(double f) override {
    a_spec& s = ph->spec;
    const int16 sh = Clamp16(std::max<int32>(1, int32(std::floor(s.scalingh * f))));
    const int16 sv = Clamp16(std::max<int32>(1, int32(std::floor(s.scalingv * f))));
    if (sh >= s.scalingh && sv >= s.scalingv) return false;
    const double fh = double(sh) / std::max<int16>(s.scalingh, 1), fv = double(sv) / std::max<int16>(s.scalingv, 1);
    s.scalingh = sh;
    s.scalingv = sv;
    // The box the picture now takes, as the render cache sizes it; in
    // proportion for a picture it cannot size (its record alone would not
    // keep its shape).
    int32 w = 0, h = 0;
    if (!Is_Photo_Missing(ph)) {
      a_spec spec = s;
      a_cache_result c;
      Cache_Get(FOR_SIZING, spec, c);
      w = Width(c.union_);
      h = Height(c.union_);
    }
    if (w <= 0 || h <= 0) {
      w = std::max<int32>(1, int32(std::lround(Width(ph->dst_box) * fh)));
      h = std::max<int32>(1, int32(std::lround(Height(ph->dst_box) * fv)));
    }
    const int32 left = int32(ph->dst_center.h) - w / 2, top = int32(ph->dst_center.v) - h / 2;
    ph->dst_box = Rect{Clamp16(top), Clamp16(left), Clamp16(int64(top) + h), Clamp16(int64(left) + w)};
    return true;
  }
};

// The grid the looser placings search on: fine enough for the eye, coarse
// enough for a large canvas.
int32 Search_Step(const a_cut_rows& m) { return std::max<int32>(1, std::max(m.width, m.height) / 256); }

// An object inside the cut: wholly on it by the least move. On a label with
// a hole that the object cannot lie beside at its size, within the outline
// with at least half of it showing. Where it lies neither way, made smaller
// until it lies wholly on the cut, beside any hole.
void Place_Inside(const a_cut_rows& m, const Rect& canvas, a_placing& obj) {
  const int32 step = Search_Step(m);
  bool shrunk = false;
  for (int attempt = 0; attempt < 64; ++attempt) {
    const Rect box = obj.Box();
    if (EmptyRect(box)) return;
    const a_footprint fp = Footprint(box, canvas, obj.Round());
    Point d;
    if (Least_Move_Onto(m.cut, fp, d) || (!shrunk && Least_Move_Showing(m, fp, true, step, d))) {
      obj.Move(d);
      return;
    }
    // Smaller: at once to the size of the cut's box, then by steps.
    double f = 0.9;
    if (!shrunk) {
      const double fit = std::min(double(Width(m.box)) / std::max<int32>(Width(box), 1),
                                  double(Height(m.box)) / std::max<int32>(Height(box), 1));
      if (fit < 1) f = fit * 0.99;
    }
    if (!obj.Shrink(f)) break;
    shrunk = true;
  }
  // As small as it gets and still too large: as much of it as can show.
  const Rect box = obj.Box();
  if (EmptyRect(box)) return;
  const a_footprint fp = Footprint(box, canvas, obj.Round());
  Point d;
  Rect cut = m.box;
  OffsetRect(cut, canvas.left, canvas.top);
  obj.Move(Least_Move_Showing(m, fp, false, step, d) ? d : Shift_Onto(box, cut));
}

// A picture meant to run past the cut: onto the canvas by the least move
// (across it where it is larger), then, where that leaves less than half of
// it on the label (a disc's corner), moved until half of it shows.
void Place_Bleeding(const a_cut_rows& m, const Rect& canvas, a_placing& obj) {
  obj.Move(Shift_Onto(obj.Box(), canvas));
  const Rect box = obj.Box();
  const a_footprint fp = Footprint(box, canvas, false);
  Point d;
  const int32 step = Search_Step(m);
  if (!Shows(m, fp, fp.left, fp.top, step) && Least_Move_Showing(m, fp, false, step, d)) obj.Move(d);
}

// Whether box reaches an edge of the canvas (or past it).
bool Reaches_Edge(const Rect& box, const Rect& canvas) {
  return box.left <= canvas.left || box.top <= canvas.top || box.right >= canvas.right ||
         box.bottom >= canvas.bottom;
}

}  // namespace

void Obj_Bring_Onto_Unit(uint32 ux, const Rect& from_canvas) {
  a_doc_unit* unit = Doc_Unit(ux);
  if (unit == nullptr || unit->clonef || unit->oj.nlist <= 0) return;
  const Rect canvas = unit->paintbounds;
  const a_cut_rows m = Cut_Rows(ux, canvas);
  const bool no_cut = EmptyRect(m.box);
  const int32 n = std::min<int32>(unit->oj.nlist, MAX_OJ);
  for (int32 i = 0; i < n; ++i) {
    a_oj_item& item = unit->oj.list[i];
    if (item.kind == TEXT_BLOCK && item.om != nullptr) {
      a_om_rec* om = item.om;
      // Laid out for this canvas (texts round a disc take their size from it).
      OM_Recalc(om, ux);
      if (EmptyRect(om->bbox)) continue;
      a_text_placing text(om, ux);
      // A text along the label's contour follows the new outline by itself.
      if (no_cut || om->layout == LAYOUT_CONTOUR)
        text.Move(Shift_Onto(om->bbox, canvas));
      else
        Place_Inside(m, canvas, text);
    } else if (Is_Photo_Kind(item.kind) && item.ph != nullptr) {
      a_ph_rec* ph = item.ph;
      if (EmptyRect(ph->dst_box)) continue;
      a_picture_placing picture(ph);
      // A picture that ran to the old canvas's edge was meant to bleed.
      if (no_cut)
        picture.Move(Shift_Onto(ph->dst_box, canvas));
      else if (Reaches_Edge(ph->dst_box, from_canvas))
        Place_Bleeding(m, canvas, picture);
      else
        Place_Inside(m, canvas, picture);
    }
  }
}

// --- Status --------------------------------------------------------------------------------------------

void Calc_Spec_PStatus(int32 omx, char* text, int32 cap) {
  if (cap <= 0) return;
  text[0] = 0;
  const a_oj_item* item = Obj_Item(omx);
  if (item == nullptr || !Is_Photo_Kind(item->kind) || item->ph == nullptr) return;
  const a_spec& spec = item->ph->spec;
  int32 ix = 0;
  const bool held = Find_Basis(spec.source.sid, ix);
  switch (spec.source.kind) {
    case SOURCE_EXTFILE: {
      // The file's name when its bytes go with the document, else its path.
      const a_cache_item* entry = held ? Cache_Entry(ix) : nullptr;
      const char* path = spec.source.path.name;
      const char* slash = std::strrchr(path, '/');
      Append_Text(text, cap, entry != nullptr && entry->c.raw != nullptr && slash != nullptr ? slash + 1 : path);
      break;
    }
    case SOURCE_CLIPBOARD:
    case SOURCE_COLLAGE: {
      Str255 s{};
      Get_DLOG_String(s, spec.source.kind == SOURCE_CLIPBOARD ? kStrClipboard : kStrCollage);
      Append_Text(text, cap, s);
      break;
    }
    default: return;  // a library picture or an empty slot: nothing to tell
  }
  if (held) {
    // The status is made again on every idle tick the pointer rests on the
    // photo: the numbers are written without going through printf.
    char size[40] = "  ";
    char* end = std::to_chars(size + 2, size + 16, int(Width(spec.subset))).ptr;
    end = std::copy_n(" x ", 3, end);
    *std::to_chars(end, size + sizeof size - 1, int(Height(spec.subset))).ptr = 0;
    Append_Text(text, cap, size);
  } else {
    Str255 s{};
    Get_DLOG_String(s, item->kind == SLOT_BLOCK ? kStrEmpty : kStrMissing);
    Append_Text(text, cap, s);
  }
}

void Calc_Hover_PStatus(int32 omx) {
  const a_oj_item* item = Obj_Item(omx);
  Str255 s{};
  if (item != nullptr) {
    if (item->kind == TEXT_BLOCK)
      Get_DLOG_String(s, kStrTextObject);
    else if (item->kind == PAINT_BLOCK)
      Get_DLOG_String(s, kStrPaintLayer);
    else
      Calc_Spec_PStatus(omx, s, int32(sizeof s));
  }
  PStatus_Set(CStrSpan(s, std::strlen(s)));
}

void Calc_Default_PStatus() {
  int32 omx = 0;
  if (Is_One_Selected(omx))
    Calc_Hover_PStatus(omx);
  else
    PStatus_Set(CStrSpan("", 0));
}
