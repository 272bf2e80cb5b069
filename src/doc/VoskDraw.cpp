/*
 * Draws the current unit of the open document into the edit views and routes presses and drags
 * made over them. Doc_DrawS builds each screen rectangle off screen in this order: the pasteboard
 * around the unit, the unit's merged layer, the grid blended through a mask, cut lines, text
 * overflow marks and object frames. It then copies the result to the outer window and draws the
 * pointer's overlay again on top. Grid lines are placed from the unit's ruler origin in
 * real-valued steps and clipped to both the view and the unit. Edit_PushClip and Edit_PopClip must
 * be called in pairs. All state is read from gs and g_doc.up, the current unit.
 */
#include "doc/VoskDraw.h"

#include <algorithm>
#include <cmath>

#include "controls/VoskDelt.h"
#include "controls/VoskItem.h"
#include "controls/VoskNote.h"
#include "doc/VoskFunc.h"
#include "doc/VoskRend.h"
#include "doc/VoskShap.h"
#include "host/HostWin.h"
#include "objects/VoskBlok.h"
#include "objects/VoskEdit.h"
#include "objects/VoskMove.h"
#include "objects/VoskPack.h"
#include "objects/VoskTextDraw.h"
#include "objects/VoskTrac.h"
#include "pixel/DrawUtilMasked.h"
#include "pixel/Fast.h"
#include "pixel/SysBlt.h"
#include "platform/QDRect.h"
#include "platform/Quickdraw.h"
#include "platform/SysKey.h"
#include "platform/SysSound.h"
#include "platform/SysTrack.h"
#include "platform/SysVideo.h"
#include "platform/SysWin.h"

namespace {

// The grey level given to all three colour components of the area outside the unit.
constexpr uint8 kPasteboardGrey = 165;
// How much darker the origin's lines and square are: 20 on each colour
// component, 20 points of opacity on the mask.
constexpr int16 kDarker = 20;

// View 2 uses the second view record only when two views exist. Any other number, or view 2 with a
// single view, falls back to the first record: for example, vx 3 gives index 0.
uint16 View_Index(uint16 vx) { return vx == 2 && gs.nviews >= 2 ? 1 : 0; }
const a_view_rec& View(uint16 vx) { return gs.views[View_Index(vx)]; }

// The current unit's rectangle on the screen in view vx.
bool8 Unit_Screen_Rect(uint16 vx, Rect& r) {
  const a_doc_unit* unit = g_doc.up;
  // Returns false, leaving r untouched, when there is no current unit or its canvas is empty.
  if (unit == nullptr || EmptyRect(unit->paintbounds)) return false;
  CellToScreenRect(vx, unit->paintbounds, r);
  return true;
}

bool8 Cell_In_Unit(Point cell) {
  const a_doc_unit* unit = g_doc.up;
  return unit != nullptr && PtInRect(cell, unit->paintbounds);
}

// The clip saved by Edit_PushClip (one level: the views are never nested).
RgnHandle g_saved_clip = nullptr;
// The nesting count: only the outermost push saves the clip, and only the pop that brings the
// count back to 0 restores it.
int16 g_nclip = 0;

// The grid's clip: view vx and the unit on screen.
bool8 Grid_Clip(uint16 vx, Rect& clip) {
  // False when there is no current unit or the unit does not meet the view.
  Rect unitr;
  return Unit_Screen_Rect(vx, unitr) && SectRect(unitr, View(vx).bounds, clip);
}

// A line of the grid from a to b (one of them a pixel wide), solid or in
// dashes of the dash slider's length repeating every maximum of the slider,
// counted from the unit's top-left on the screen.
void Grid_Segment(const Rect& line, bool vertical, int16 anchor) {
  const int16 dash = gs.slider_vals[GRIDLINES_DASH_SLIDER];
  const int16 period = SLIDER_VALUES[GRIDLINES_DASH_SLIDER].maxval;
  // A dash that fills the whole period, or a slider value out of range, gives a solid line.
  if (dash >= period || dash < 1 || period < 1) {
    PaintRect(line);
    return;
  }
  const int32 from = vertical ? line.top : line.left, to = vertical ? line.bottom : line.right;
  const int32 back = from - anchor;
  // Floor division places start at the first dash start at or before from, on the anchor's period.
  // With anchor 10, from 3 and period 8: back is -7, -((7 + 7) / 8) is -1, so start is 2 and the
  // dashes begin at 2, 10, 18 and so on.
  int32 start = anchor + (back >= 0 ? back / period : -((-back + period - 1) / period)) * period;
  for (; start < to; start += period) {
    const int32 a = std::max<int32>(start, from), b = std::min<int32>(start + dash, to);
    // After clamping to from and to, a dash can lie wholly outside the line.
    if (a >= b) continue;
    Rect r = line;
    if (vertical) {
      r.top = int16(a);
      r.bottom = int16(b);
    } else {
      r.left = int16(a);
      r.right = int16(b);
    }
    PaintRect(r);
  }
}

}  // namespace

// --- Drawing services ------------------------------------------------------------------

void Edit_PushClip(uint16 vx) {
  // The window is pushed on every call, just as Edit_PopClip pops it on every call.
  Push_Window(gs.outer_window);
  if (g_nclip++ == 0) {
    // The saved region is allocated once and then kept for later pushes.
    if (g_saved_clip == nullptr) g_saved_clip = NewRgn();
    GetClip(g_saved_clip);
  }
  // The view's bounds replace the clip rather than intersecting with it.
  ClipRect(View(vx).bounds);
}

void Edit_PushOff(uint16 vx) { Edit_PushClip(vx); }

void Edit_PopClip() {
  // The window is popped even when there was no matching push.
  if (g_nclip > 0 && --g_nclip == 0 && g_saved_clip != nullptr) SetClip(g_saved_clip);
  Pop_Window();
}

void Edit_InvalAll2(uint16 vx) {
  if (gs.outer_window == nullptr || gs.nviews < 1) return;
  const Rect& b = View(vx).bounds;
  // The Rect fields are reordered into the window system's left, top, right, bottom order. Passing
  // false to InvalidateRect leaves the background unerased.
  const RECT r{b.left, b.top, b.right, b.bottom};
  InvalidateRect(gs.outer_window, &r, false);
  // The rulers measure the main view: its zoom and scroll move their ticks.
  if (View_Index(vx) == 0) {
    Custom_Inval(CUSTOM_RULERH);
    Custom_Inval(CUSTOM_RULERV);
  }
}

void Edit_InvalAll() {
  // Views are numbered from 1 and capped at MAXNVIEWS.
  const uint16 nviews = std::min<uint16>(gs.nviews, MAXNVIEWS);
  for (uint16 vx = 1; vx <= nviews; ++vx) Edit_InvalAll2(vx);
}

void Repaint_All() {
  Edit_InvalAll();
  Doc_Update();
}

// Fills r with the separator pattern in two fixed colours, then draws lines on its top and bottom
// rows. The pen state and both colours are restored at the end.
void Separator_Paint(const Rect& r) {
  PenState pen;
  GetPenState(pen);
  RGBColor fore, back;
  GetForeColor(fore);
  GetBackColor(back);
  PenMode(patCopy);
  SetForeColor(115, 115, 115);
  SetBackColor(239, 219, 215);
  FillRect(r, gs.separator_pat);
  ForeColor(1);
  PenNormal();
  // The edge lines are drawn only for a non-empty rectangle, so nothing falls outside it.
  if (r.right > r.left && r.bottom > r.top) {
    MoveTo(r.left, r.top);
    LineTo(int16(r.right - 1), r.top);
    MoveTo(r.left, int16(r.bottom - 1));
    LineTo(int16(r.right - 1), int16(r.bottom - 1));
  }
  RGBForeColor(fore);
  RGBBackColor(back);
  SetPenState(pen);
}

void Draw_PasteBoard_Rect(const Rect& r) {
  RGBColor saved;
  GetForeColor(saved);
  SetForeColor(kPasteboardGrey, kPasteboardGrey, kPasteboardGrey);
  PaintRect(r);
  RGBForeColor(saved);
}

// The region version erases with the back colour, while the rectangle version paints with the fore
// colour; each restores the colour it changed.
void Draw_PasteBoard_Rgn(RgnHandle rgn) {
  if (rgn == nullptr) return;
  RGBColor saved;
  GetBackColor(saved);
  SetBackColor(kPasteboardGrey, kPasteboardGrey, kPasteboardGrey);
  EraseRgn(rgn);
  RGBBackColor(saved);
}

void Calc_Darker_Color(const a_win_pixel32& in, a_win_pixel32& out) {
  // Fields other than r, g and b are copied unchanged. Each component is clamped at 0, so 10
  // becomes 0.
  out = in;
  out.r = uint8(std::max(0, int(in.r) - kDarker));
  out.g = uint8(std::max(0, int(in.g) - kDarker));
  out.b = uint8(std::max(0, int(in.b) - kDarker));
}

void Calc_Paper_Rect(const a_template& tmpl, a_frect& r) {
  // The paper's rectangle starts at 0, 0; a landscape layout swaps its width and height.
  const bool landscape = (tmpl.tflags & (1u << IS_LANDSCAPE)) != 0;
  r = a_frect{0, 0, landscape ? tmpl.papersize.y : tmpl.papersize.x,
              landscape ? tmpl.papersize.x : tmpl.papersize.y};
}

// --- The document view -----------------------------------------------------------------

bool8 Is_Doc_View_Shown() {
  // The view counts as shown only with a document open, a current unit, at least one view and a
  // window. The preview, paper, no-document and null phases never show it.
  if (!g_doc.doc_open || g_doc.up == nullptr || gs.nviews < 1 || gs.outer_window == nullptr) return false;
  switch (gs.curr_phase) {
    case PREVIEW_PHASE:
    case PAPER_PHASE:
    case NODOC_PHASE:
    case NULL_PHASE: return false;
    default: return true;
  }
}

void Doc_DrawS(const Rect& screenr) {
  a_doc_unit* unit = g_doc.up;
  if (unit == nullptr || gs.nviews < 1 || gs.outer_window == nullptr) return;
  Rect r;
  // Only the part of screenr inside the main view is drawn, in view 1 coordinates. If the
  // off-screen world cannot be made, nothing is drawn.
  if (!SectRect(screenr, gs.views[0].bounds, r)) return;
  GWorldPtr off = nullptr;
  if (New_GWorld(r, 32, nullptr, off) != 0 || off == nullptr) return;
  Push_GWorld(off);
  // 1. The pasteboard: the bands of r outside the unit.
  Rect unitr;
  CellToScreenRect(1, unit->paintbounds, unitr);
  Rect inside;
  if (!SectRect(r, unitr, inside)) {
    Draw_PasteBoard_Rect(r);
  } else {
    // Rect fields run top, left, bottom, right. The left and right bands take the full height of
    // r; the top and bottom bands span only between inside's sides, so no pixel is painted twice.
    const Rect bands[4] = {{r.top, r.left, r.bottom, inside.left},
                           {r.top, inside.right, r.bottom, r.right},
                           {r.top, inside.left, inside.top, inside.right},
                           {inside.bottom, inside.left, r.bottom, inside.right}};
    for (const Rect& b : bands)
      if (!EmptyRect(b)) Draw_PasteBoard_Rect(b);
  }
  // 2. The unit from its merged layer.
  Rect cells, area;
  // area is the part of r, in cells, that lies on the unit.
  ScreenToCellRect(1, r, cells);
  const bool meets = SectRect(cells, unit->paintbounds, area);
  if (meets) {
    Rect layer_bounds;
    GWorldPtr layer = nullptr;
    Current_Unit_Merge_Check(layer_bounds, layer);
    if (layer != nullptr) {
      Rect merge, screen;
      // area is mapped to the merged layer and back, so the screen rectangle is derived from the
      // same layer rectangle that gets copied.
      CellToMergeRect(unit, area, merge);
      MergeToCellRect(unit, merge, area);
      CellToScreenRect(1, area, screen);
      Port_To_Port(layer, off, merge, screen, srcCopy, nullptr);
    }
  }
  // 3. The grid, blended through its mask.
  Rect gridr;
  // The world receives the grid's colours, while the mask starts at 255 and is painted with each
  // line's level. Port_To_Port_Deep then blends the world through the mask.
  if (meets && gs.toggle_vals[GRIDLINES_TOGGLE] && SectRect(r, inside, gridr)) {
    GWorldPtr world = nullptr, mask = nullptr;
    if (New_GWorld(gridr, 32, nullptr, world) == 0 && world != nullptr &&
        New_GWorld(gridr, 8, gray_ctable, mask) == 0 && mask != nullptr) {
      Push_GWorld(world);
      Draw_Grid_Lines(1, false);
      Pop_GWorld();
      Push_GWorld(mask);
      SetForeColor8(255);
      PaintRect(gridr);
      Draw_Grid_Lines(1, true);
      Pop_GWorld();
      Port_To_Port_Deep(world, mask, off, gridr, gridr, gridr, nullptr);
    }
    Dispose_GWorld(world);
    Dispose_GWorld(mask);
    ForeColor(1);
  }
  // 4. Cut lines.
  if (gs.pref.cutlines_option && gs.tool_show) Draw_CutLines();
  // 5. The overflow marks of texts.
  if (meets && gs.curr_phase == TEXT_PHASE) Draw_Overflow_Marks(1);
  // 6. Frames of the phase's objects.
  if (meets && (gs.curr_phase == SYMBOL_PHASE || gs.curr_phase == PHOTO_PHASE || gs.curr_phase == TEXT_PHASE))
    Enum_Draw_Frames(1, area);
  // 7. To the screen, and the pointer's outline or crosshair lines drawn
  // again over what was painted.
  Pop_GWorld();
  Push_Window(gs.outer_window);
  Port_To_Port(off, nullptr, r, r, srcCopy, nullptr);
  Pop_Window();
  Dispose_GWorld(off);
  Custom_Cursor_Paint(r);
}

void Doc_Draw(const Rect& cellr) {
  // Takes cells and draws in view 1, and only while Is_Doc_View_Shown holds.
  if (EmptyRect(cellr) || !Is_Doc_View_Shown()) return;
  Rect screen;
  CellToScreenRect(1, cellr, screen);
  Doc_DrawS(screen);
}

void Doc_Merge_Draw(const Rect& cellr) {
  a_doc_unit* unit = g_doc.up;
  if (unit == nullptr || EmptyRect(cellr)) return;
  // Grows the unit's render area before bringing the unit up to date.
  UnionRect2(unit->render_dirty, cellr, unit->render_dirty);
  Current_Unit_UpToDate();
}

void Doc_InvalCells(const Rect& cellr) {
  if (gs.outer_window == nullptr || EmptyRect(cellr)) return;
  const uint16 nviews = std::min<uint16>(gs.nviews, MAXNVIEWS);
  for (uint16 vx = 1; vx <= nviews; ++vx) {
    Rect screen, shown;
    CellToScreenRect(vx, cellr, screen);
    // Each view has its own zoom and scroll, so the cells map to a separate screen rectangle in
    // each view; views they do not reach are skipped.
    if (!SectRect(screen, gs.views[vx - 1].bounds, shown)) continue;
    const RECT r{shown.left, shown.top, shown.right, shown.bottom};
    InvalidateRect(gs.outer_window, &r, false);
  }
}

void Edit1_PaintAll() {
  if (gs.nviews < 1) return;
  // The collage phase has its own painter.
  if (gs.curr_phase == COLLAGE_PHASE) {
    Pack_Paint();
    return;
  }
  Doc_DrawS(gs.views[0].bounds);
  // After a full paint of the main view, nothing is left waiting to be drawn on the screen.
  if (g_doc.up != nullptr) g_doc.up->refresh_dirty = Rect{0, 0, 0, 0};
}

// --- The grid --------------------------------------------------------------------------

void Calc_Grid_Color(bool8 darker, bool8 maskmode) {
  if (maskmode) {
    // The opacity percentage becomes a mask level of 255 - level * 255 / 100: opacity 40 gives
    // 153, and 100 gives 0. darker adds 20 points, capped at 100.
    int32 level = gs.slider_vals[GRIDLINES_OPACITY_SLIDER];
    if (darker) level = std::min<int32>(level + kDarker, 100);
    level = std::clamp<int32>(level, 0, 100);
    SetForeColor8(uint8(255 - level * 255 / 100));
    return;
  }
  // A copy: the preferences record is packed.
  const a_win_pixel32 base = gs.pref.gridlines_color;
  a_win_pixel32 c = base;
  if (darker) Calc_Darker_Color(base, c);
  SetForeColor(c.r, c.g, c.b);
}

Point Grid_Step() {
  const a_doc_unit* unit = g_doc.up;
  if (unit == nullptr) return Point{0, 0};
  const int32 nh = std::max<int16>(gs.slider_vals[GRIDLINES_HORZ_SLIDER], 1);
  const int32 nv = std::max<int16>(gs.slider_vals[GRIDLINES_VERT_SLIDER], 1);
  // Point is {v, h}. Each step is half the unit's size divided by its slider count: a height of
  // 1200 with the vertical slider at 3 gives 200, using integer division.
  return Point{int16(unit->paintbounds.bottom / (2 * nv)), int16(unit->paintbounds.right / (2 * nh))};
}

void Vert_Grid_Line(uint16 vx, Point pt) {
  Rect clip, unitr;
  // Nothing is drawn when the column falls outside the clip. The line is one pixel wide, and its
  // dashes count from the unit's top on the screen.
  if (!Grid_Clip(vx, clip) || pt.h < clip.left || pt.h >= clip.right) return;
  Unit_Screen_Rect(vx, unitr);
  Grid_Segment(Rect{clip.top, pt.h, clip.bottom, int16(pt.h + 1)}, true, unitr.top);
}

void Horz_Grid_Line(uint16 vx, Point pt) {
  Rect clip, unitr;
  // The horizontal counterpart of Vert_Grid_Line: one pixel high, with dashes counted from the
  // unit's left edge.
  if (!Grid_Clip(vx, clip) || pt.v < clip.top || pt.v >= clip.bottom) return;
  Unit_Screen_Rect(vx, unitr);
  Grid_Segment(Rect{pt.v, clip.left, int16(pt.v + 1), clip.right}, false, unitr.left);
}

void Draw_Grid_Lines(uint16 vx, bool8 maskmode) {
  const a_doc_unit* unit = g_doc.up;
  if (unit == nullptr) return;
  const Rect& pb = unit->paintbounds;
  const Point o = unit->ruler_origin;
  // Real steps, so the lines keep their places across the unit.
  const double stepx = double(pb.right) / (2.0 * std::max<int16>(gs.slider_vals[GRIDLINES_HORZ_SLIDER], 1));
  const double stepy = double(pb.bottom) / (2.0 * std::max<int16>(gs.slider_vals[GRIDLINES_VERT_SLIDER], 1));
  auto line_at = [&](bool vertical, int32 k) -> bool {
    // Lines sit at origin + k * step and are floored to a cell. With a width of 1000, the slider
    // at 4 and origin h 300, the step is 125, giving lines at 300, 425, 550 and so on, then 175
    // and 50.
    const double c = (vertical ? o.h : o.v) + k * (vertical ? stepx : stepy);
    const int32 cell = int32(std::floor(c));
    const int32 limit = vertical ? pb.right : pb.bottom;
    if (cell < 0 || cell >= limit) return false;
    Point screen;
    // Only the coordinate across the line matters; the other comes from the origin.
    CellToScreen(vx, vertical ? Point{o.v, int16(cell)} : Point{int16(cell), o.h}, screen);
    // The line at k 0 passes through the origin and is drawn darker.
    Calc_Grid_Color(k == 0, maskmode);
    if (vertical)
      Vert_Grid_Line(vx, screen);
    else
      Horz_Grid_Line(vx, screen);
    return true;
  };
  for (const bool vertical : {true, false}) {
    // A step below one cell draws no lines in that direction.
    if ((vertical ? stepx : stepy) < 1.0) continue;
    line_at(vertical, 0);
    // Each direction stops at the first line that falls outside the unit.
    for (int32 k = 1; line_at(vertical, k); ++k) {}
    for (int32 k = -1; line_at(vertical, k); --k) {}
  }
  // The origin's square.
  Point so;
  CellToScreen(vx, o, so);
  Rect clip;
  if (Grid_Clip(vx, clip)) {
    // A 3-by-3 square centred on the origin, clipped to the grid's area.
    Rect sq{int16(so.v - 1), int16(so.h - 1), int16(so.v + 2), int16(so.h + 2)}, shown;
    if (SectRect(sq, clip, shown)) {
      Calc_Grid_Color(true, maskmode);
      PaintRect(shown);
    }
  }
  ForeColor(1);
}

// --- Presses and keys ------------------------------------------------------------------

void Edit1_MouseDown(const a_mousestroke& stroke) {
  Point cell;
  ScreenToCell(1, stroke.lmouse, cell);
  const bool pressed = stroke.button1 || stroke.button2;
  const a_phase phase = gs.curr_phase;
  // Shift held alone over the unit, with a colour bar from paint to symbols showing or in the
  // paint, symbol or text phase, picks a colour instead of the phase's action.
  if (stroke.mods == Keymod_Bit(SHIFTKEY) && Cell_In_Unit(cell) &&
      ((gs.curr_bar >= PAINT_COLORBAR && gs.curr_bar <= SYMBOLS_COLORBAR) || phase == PAINT_PHASE ||
       phase == SYMBOL_PHASE || phase == TEXT_PHASE)) {
    Track_Dropper2(pressed, cell);
    return;
  }
  switch (phase) {
    case SYMBOL_PHASE:
    case PHOTO_PHASE:
    case COLLAGE_PHASE: Obj_MouseDown(1, stroke); return;
    case TEXT_PHASE:
      // Presses go to the text editor only while a text is being edited; otherwise they act on
      // objects.
      if (gs.txedit_phase != TXEDIT_EDIT) {
        Obj_MouseDown(1, stroke);
        return;
      }
      Edit_MouseDown(1, stroke);
      return;
    case PAINT_PHASE: Paint_MouseDown(1, stroke); return;
    case PREVIEW_PHASE: return;
    case GRID_PHASE: GridLines_MouseDown(1, stroke); return;
    default:
      // Phases with no action here: a press plays the null sound, and a hover sets the arrow.
      if (pressed)
        Sound_Effect(SND_NULL);
      else
        Cursor_Set_Shape(ARROW_CURSOR);
      return;
  }
}

void Edit1_Exit() {
  if (gs.curr_phase == PAINT_PHASE) Cursor_Set_Shape(ARROW_CURSOR);
}

void GridLines_MouseDown(uint16 vx, const a_mousestroke& stroke) {
  a_doc_unit* unit = g_doc.up;
  Point press;
  ScreenToCell(vx, stroke.lmouse, press);
  // The finger shows only when the grid is on and the pointer is over the unit; anything else sets
  // the arrow and ends here.
  const bool over = gs.toggle_vals[GRIDLINES_TOGGLE] && unit != nullptr && PtInRect(press, unit->paintbounds);
  Cursor_Set_Shape(over ? FINGER_CURSOR : ARROW_CURSOR);
  if (!over || !stroke.button1) return;
  Cursor_Set_Shape(GRABBER_CURSOR);
  const Point start = unit->ruler_origin;
  TrackMouse_Init(stroke.window != nullptr ? stroke.window : gs.outer_window);
  Point mouse = stroke.lmouse;
  auto step = [&]() {
    // The drag moves the origin by the pointer's offset, converted to cells. With Shift held, only
    // the larger axis moves: dh 30 and dv -10 give dv 0.
    int32 dh = ScreenToCellInt(vx, int16(mouse.h - stroke.lmouse.h));
    int32 dv = ScreenToCellInt(vx, int16(mouse.v - stroke.lmouse.v));
    if (ShiftKeyDown()) {
      if (std::abs(dh) >= std::abs(dv))
        dv = 0;
      else
        dh = 0;
    }
    // Clamped from 0 to the canvas size inclusive, so the origin may sit on the far edge.
    const Point next{int16(std::clamp<int32>(start.v + dv, 0, unit->paintbounds.bottom)),
                     int16(std::clamp<int32>(start.h + dh, 0, unit->paintbounds.right))};
    // An unchanged origin causes no redraw.
    if (next == unit->ruler_origin) return;
    unit->ruler_origin = next;
    Doc_Draw(unit->paintbounds);
    // The rulers count from the origin: they follow the drag.
    Custom_Paint(CUSTOM_RULERH);
    Custom_Paint(CUSTOM_RULERV);
  };
  while (TrackMouse_StillDown(mouse)) step();
  // One last step after release takes the final pointer position.
  step();
  TrackMouse_Stop();
  Cursor_Set_Shape(FINGER_CURSOR);
}

void Print_MouseDown(const a_mousestroke& /*stroke*/) {}

void Doc_Scroll(int16 dh, int16 dv) {
  if (dh == 0 && dv == 0) return;
  // Point is {v, h}; the scroll shifts the edit focus by the offset.
  SV_Set_Point(SV_EDIT_FOCUS, Point{int16(gs.view_focus.v + dv), int16(gs.view_focus.h + dh)});
}

void Doc_Center(Point pt) {
  Sound_Effect(SND_CENTERDOC);
  // The view is centred on pt, and the pointer is then moved to the centre of the main view.
  SV_Set_Point(SV_EDIT_FOCUS, pt);
  if (gs.outer_window == nullptr || gs.nviews < 1) return;
  const Rect& b = gs.views[0].bounds;
  POINT p{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  ClientToScreen(gs.outer_window, &p);
  SetCursorPos(p.x, p.y);
}
