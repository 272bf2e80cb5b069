/*
 * Reacts to changes of the interface's state and derives the values that follow from them. The
 * change procedures rebuild what depends on the phase, text-edit phase, zoom, tool, document,
 * language, ring and bar, mostly by invalidating parts for repaint and by setting further state
 * variables through SV_Set_*. Calc_Tool_Net turns the phase and the tool panel into the tool and
 * ring in force, and Set_Text_Ring does the same for the text phase's pages. Recalc_Edit_Origin
 * places each view from the shared focus (gs.view_focus) through Focus_To_Origin, clamps the first
 * view by Calc_ScrollBar_Limits, and moves the focus back when it clamps. Everything works on the
 * globals gs and g_doc, and Calc_Max writes the memory budgets there.
 */
#include "ui/VoskFun2.h"

#include <algorithm>

#include "doc/VoskDoc.h"
#include "doc/VoskDraw.h"
#include "doc/VoskFunc.h"
#include "objects/VoskBlok.h"
#include "objects/VoskBord.h"
#include "objects/VoskEdit.h"
#include "objects/VoskPhot.h"
#include "objects/VoskSpra.h"
#include "objects/VoskSwat.h"
#include "objects/VoskSym.h"
#include "objects/VoskText.h"
#include "pixel/Asm32.h"
#include "pixel/SysPixt.h"
#include "platform/SysErr.h"
#include "platform/SysInfo.h"
#include "platform/SysMem.h"
#include "platform/Controls.h"
#include "platform/VoskErr.h"
#include "ui/VoskBar.h"
#include "ui/VoskConf.h"
#include "ui/VoskCurs.h"
#include "controls/VoskDelt.h"
#include "ui/VoskIntf.h"
#include "ui/VoskMenu.h"
#include "ui/VoskStus.h"

namespace {

// The object kinds the photo, symbol and text phases work on, and the
// collage phase's.
constexpr a_oj_kind_set kObjectPhaseKinds = a_oj_kind_set(Kind_Bit(PHOTO_BLOCK) | Kind_Bit(SYMBOL_BLOCK) |
                                                           Kind_Bit(TEXT_BLOCK));
// Only collage slots: Delta_Phase gives this set to the collage phase and clears the selection
// there, so objects of the other phases do not stay selected.
constexpr a_oj_kind_set kCollageKinds = Kind_Bit(SLOT_BLOCK);

// The nodes of the paper panel that show the chosen paper (locator bytes
// 1, 3, 240 and 1, 3, 242).
constexpr a_locator kPaperEchoNodes[] = {0x0103F000, 0x0103F200};

// The first view, whose origin the scroll bars show.
constexpr uint16 kMainView = 1;

// Views are counted from 1, and an index outside 1 .. MAXNVIEWS is an internal error (QUIT). The
// clamp still keeps the access inside gs.views should QUIT return, so vx = 0 would read views[0].
a_view_rec& View_Rec(uint16 vx) {
  if (vx < 1 || vx > MAXNVIEWS) QUIT();
  return gs.views[std::clamp<uint16>(vx, 1, MAXNVIEWS) - 1];
}

int16 Width(const Rect& r) { return int16(r.right - r.left); }
int16 Height(const Rect& r) { return int16(r.bottom - r.top); }

// A length of view pixels in cells of the view's zoom.
int16 Screen_To_Cells(const a_view_rec& v, int16 pixels) {
  // Asm32_Fraction gets the zoom's den before its num, turning the zoom around to go from screen
  // pixels back to cells. At a 1:1 zoom, pixels and cells are equal.
  return Asm32_Fraction(pixels, v.zoom_factor.den, v.zoom_factor.num);
}

// Half the view's size in cells (h, v).
Point Half_View_Cells(const a_view_rec& v) {
  // Point's first member is v, so the height's half comes first. Each half is halved in pixels
  // before conversion, which drops an odd pixel.
  return Point{Screen_To_Cells(v, int16(Height(v.bounds) / 2)), Screen_To_Cells(v, int16(Width(v.bounds) / 2))};
}

// One axis of the scroll limits: view pixels w, the unit's pixels dw on
// screen and its extent in cells from lo to hi.
void Axis_Limits(const a_view_rec& v, int16 w, int16 dw, int16 lo, int16 hi, int16& min, int16& max) {
  // The margin is a quarter of the view on each side. At 1:1 zoom, w = 400 and a unit 150 pixels
  // wide from lo = 0 give 100 + 150 + 100 <= 400, so min = max = 0 - 125 = -125, which centres the
  // unit at pixels 125 .. 275.
  const int16 quarter = int16(w / 4);
  if (int32(quarter) + dw + quarter <= w) {
    min = max = int16(lo - Screen_To_Cells(v, int16((w - dw) / 2)));
    return;
  }
  // A larger unit scrolls from a quarter-view margin before its start to one after its end. For w
  // = 400 and a unit from 0 to 1000 at 1:1, min = -100 and max = 1000 - 300 = 700, where the view
  // shows 700 .. 1100.
  min = int16(lo - Screen_To_Cells(v, quarter));
  // (Rounding to cells never leaves the range empty.)
  max = std::max(min, int16(hi - Screen_To_Cells(v, int16(w - quarter))));
}

bool Same_Point(const Point& a, const Point& b) { return a.h == b.h && a.v == b.v; }

// A missing scroll bar is skipped; the range is set before the value.
void Set_Scroll_Bar(HostWindow* bar, int16 min, int16 max, int16 value) {
  if (bar == nullptr) return;
  SetControlMinimum(bar, min);
  SetControlMaximum(bar, max);
  SetControlValue(bar, value);
}

}  // namespace

// --- Change procedures -------------------------------------------------------------------

void Delta_Phase(a_phase old) {
  // Every phase change first puts the text editor back in its moving state, before the old phase
  // is left.
  SV_Set_Enum(SV_TXEDIT_PHASE, TXEDIT_MOVE);
  Custom_Inval(CUSTOM_PHASE);
  // Only leaving the text phase runs Text_Leave; leaving the photo and symbol phases only repaints
  // the edit area.
  if (old == TEXT_PHASE) {
    Custom_Inval(CUSTOM_EDIT1);
    Text_Leave();
  } else if (old == PHOTO_PHASE || old == SYMBOL_PHASE) {
    Custom_Inval(CUSTOM_EDIT1);
  }
  // Cleared first, so any phase outside the four below works on no object kinds.
  gs.curr_kindset = 0;
  switch (gs.curr_phase) {
    case PHOTO_PHASE:
      gs.curr_kindset = kObjectPhaseKinds;
      Photo_Enter();
      break;
    case SYMBOL_PHASE:
      gs.curr_kindset = kObjectPhaseKinds;
      Symbol_Enter();
      break;
    case TEXT_PHASE:
      gs.curr_kindset = kObjectPhaseKinds;
      Text_Enter();
      break;
    case COLLAGE_PHASE:
      gs.curr_kindset = kCollageKinds;
      Obj_Select_None();
      break;
    default: break;
  }
  // Last, because it reads the new gs.curr_phase and sets the tool and ring from it.
  Calc_Tool_Net();
}

void Delta_TxEdit_Phase(a_txedit_phase /*old*/) {
  // Each switch between moving and editing drops the editor's own undo history.
  Edit_History_Forget();
  if (gs.txedit_phase == TXEDIT_MOVE) Caret_Inval();
  // The edited object is re-rendered only when one is set (edit_objid non-zero), it sits on the
  // current unit, and Obj_Item still finds it.
  if (g_ed.edit_objid != 0 && g_ed.edit_ux == g_doc.upx && Obj_Item(g_ed.edit_omx) != nullptr)
    Obj_PostRender(g_ed.edit_omx);
  Set_Text_Ring();
  SV_Set_Virtual(SV_CONFIG_LSIDE);
  Check_Edit_Change();
}

void Delta_Zoom(int16 old) {
  Caret_Inval();
  Grid_Paint1(true, ZOOM_GRID, old);
  Grid_Paint1(true, ZOOM_GRID, gs.grid_vals[ZOOM_GRID]);
  // The focus is reset from the new zoom index, which can move it to the unit's centre (see
  // Calc_Default_Focus).
  SV_Set_Point(SV_EDIT_FOCUS, Calc_Default_Focus(gs.grid_vals[ZOOM_GRID]));
  Custom_Inval(CUSTOM_NAV);
  Edit_InvalAll();
}

void Delta_Tool(int16 old) {
  Grid_Paint1(true, TOOL_GRID, old);
  Grid_Paint1(true, TOOL_GRID, gs.grid_vals[TOOL_GRID]);
  Calc_Tool_Net();
}

void Delta_Symmetry_Toggle(bool8 /*old*/) {
  // (The engine repaints the symmetry toggle itself, right after.)
  Custom_Inval(CUSTOM_EDIT1);
  Grid_Inval(TOOL_GRID);
}

void Delta_Stencil_Toggle(bool8 /*old*/) {}

void Delta_Doc_Open(bool8 /*old*/) {
  // Reads the new g_doc.doc_open; the phase follows that value alone.
  if (g_doc.doc_open) {
    SV_Set_Enum(SV_PHASE, PREVIEW_PHASE);
    Custom_Inval(CUSTOM_NAV);
  } else {
    SV_Set_Enum(SV_PHASE, NODOC_PHASE);
    Cursor_Set_Shape(ARROW_CURSOR);
  }
  // What the layer bar's column said belonged to the other document.
  Intf_PStatus_Set(CStrSpan(""));
}

void Delta_Language(int16 /*old*/) { Node_Inval(0); }

void Delta_Ring(a_ring_kind /*old*/) {
  // A ring index at or past NRINGS falls back to NULL_RING, so gs.bar_in_ring is read inside its
  // bounds.
  const a_ring_kind ring = gs.curr_ring < NRINGS ? gs.curr_ring : NULL_RING;
  SV_Set_Enum(SV_CURR_BAR, gs.bar_in_ring[ring]);
  Tags_Inval();
}

void Delta_Bar(a_bar /*old*/) {
  // The same fallback for the bar: an index at or past NBARS reads EMPTY_BAR's row.
  const a_bar bar = gs.curr_bar < NBARS ? gs.curr_bar : EMPTY_BAR;
  // The glyph list is built before the glyph bar's row is aligned and its fill kind applied.
  if (bar == GLYPH_BAR) Glyph_List_Init();
  SV_Set_Enum(SV_FILL_KIND, gs.bard[bar].fill_kind);
  const a_ring_kind ring = gs.curr_ring < NRINGS ? gs.curr_ring : NULL_RING;
  // The ring remembers the bar only when its capability mask has the bar's bit; otherwise it keeps
  // its earlier bar.
  if ((gs.ring_capability[ring] & Bar_Bit(bar)) != 0) gs.bar_in_ring[ring] = bar;
  Bar_Align_Row(gs.bar_selection[bar]);
  Tags_Inval();
  switch (bar) {
    case EMPTY_BAR:
    case STAMP_BAR:
    case PATTERN_BAR:
    case GRADIENT_BAR:
    case BORDER_BAR:
      // Only these five bars apply their selection on being shown, and only when they have a
      // selectproc.
      if (gs.bard[bar].selectproc != nullptr) gs.bard[bar].selectproc();
      break;
    default: break;
  }
  Swatch_PostUpdate();
  Custom_Inval(CUSTOM_BAR);
}

// --- Item procedures -----------------------------------------------------------------------

void Delta_Text_Phase() {
  // With an edited text, the selection's low and high ends both go to nxyl, so no range stays
  // selected across the page change.
  if (g_ed.edit_objid != 0 && g_ed.edit_om != nullptr) g_ed.sel_lo = g_ed.sel_hi = g_ed.edit_om->nxyl;
  // The effect toggles have a look of their own on their page.
  for (a_toggle_enum x : {TEXT_OUTL_TOGGLE, TEXT_SHAD_TOGGLE, TEXT_GLOW_TOGGLE}) Toggle_Inval(x);
  SV_Set_Virtual(SV_CONFIG_LSIDE);
  Set_Text_Ring();
}

void Symmetry_Select() {
  SV_Set_Bool(SV_SYMMETRY_ENABLED, true);
  Custom_Inval(CUSTOM_EDIT1);
}

void Delta_Paper() {
  Config_LSide();
  Custom_Inval(CUSTOM_EDIT1);
  for (a_locator loc : kPaperEchoNodes) Node_Inval(loc);
  OneShot_Inval(PRINT_TEMPLATE_LABEL);
}

a_tri_state Base_Calc_Hilite(int16 element) {
  // Elements 0 .. 6 are shown. With the tool grid at 3, for example, element 3 is hilited and 0 ..
  // 2 and 4 .. 6 are plain.
  if (element >= 7) return HIDDEN_BUTTON;
  return element == gs.grid_vals[TOOL_GRID] ? HILITE_BUTTON : PLAIN_BUTTON;
}

void Focus_Set(Point point) {
  // An equal point is not set again, so SV_EDIT_FOCUS's change procedure does not run for it.
  if (!Same_Point(point, gs.view_focus)) SV_Set_Point(SV_EDIT_FOCUS, point);
}

void Print_Align() {}

void Tags_Inval() {
  // Walks the grid enum from TAG_PALETTE to TAG_GLYPHS, so the tag grids must stay contiguous
  // there, as their rows in kGridRows are.
  for (int16 g = TAG_PALETTE; g <= TAG_GLYPHS; ++g) Grid_Inval(a_grid_enum(g));
}

// --- Derived recalculations ------------------------------------------------------------------

uint16 Calc_EditN() { return g_doc.doc_open ? 1 : 0; }

// TRUE only when gs.nviews actually moves, for example from 0 to 1 as a document opens.
bool8 Recalc_NViews() {
  const uint16 n = Calc_EditN();
  if (gs.nviews == n) return false;
  gs.nviews = n;
  return true;
}

bool8 Recalc_ZoomFactor() {
  // The index comes from the zoom grid. One outside 0 .. NZOOMS - 1 quits before the tables are
  // read.
  const int16 zoomx = gs.grid_vals[ZOOM_GRID];
  if (zoomx < 0 || zoomx >= NZOOMS) {
    QUIT();
    return false;
  }
  a_view_rec& view = gs.views[0];
  const a_ratio factor = ZoomxToFactor[zoomx];
  // The fudge is written on every call; only a change of the factor's num or den counts as a
  // change.
  view.zoom_fudge = ZoomxFudge[zoomx];
  if (view.zoom_factor.num == factor.num && view.zoom_factor.den == factor.den) return false;
  view.zoom_factor = factor;
  return true;
}

// --- Virtual procedures ----------------------------------------------------------------------

int16 Calc_Menubar_ID(a_phase phase) {
  switch (phase) {
    case TEXT_PHASE: return int16(gs.menu_base + 2);
    case SYMBOL_PHASE:
    case PHOTO_PHASE: return int16(gs.menu_base + 1);
    default: return gs.menu_base;
  }
}

void Recalc_Menubar_Config() { Menus_Load(Calc_Menubar_ID(gs.curr_phase), Current_Language()); }

void Recalc_Edit_Origin() {
  if (!g_doc.doc_open) return;
  a_view_rec& main = View_Rec(kMainView);
  // The collage phase places the view from the focus alone, with no clamping and no scroll bars.
  if (gs.curr_phase == COLLAGE_PHASE) {
    Point origin;
    Focus_To_Origin(kMainView, gs.view_focus, origin);
    if (!Same_Point(origin, main.origin)) {
      main.origin = origin;
      Edit_InvalAll2(kMainView);
    }
    return;
  }
  // Relies on the enum order: only phases from PAINT_PHASE through TEXT_PHASE get clamped origins
  // and scroll bars. The other phases leave the views as they are.
  if (gs.curr_phase < PAINT_PHASE || gs.curr_phase > TEXT_PHASE) return;

  Point origin;
  Focus_To_Origin(kMainView, gs.view_focus, origin);
  Point min, max;
  Calc_ScrollBar_Limits(min, max);
  // Each axis is clamped to its own range. For example, an origin h of 800 with the range -100 ..
  // 700 becomes 700.
  const Point clamped{std::clamp(origin.v, min.v, max.v), std::clamp(origin.h, min.h, max.h)};
  // A focus the limits pulled back follows the origin.
  if (!Same_Point(clamped, origin)) Origin_To_Focus(kMainView, clamped, gs.view_focus);
  // The caret, view and navigator are repainted only when the clamped origin differs from the
  // stored one.
  if (!Same_Point(clamped, main.origin)) {
    Caret_Inval();
    main.origin = clamped;
    Edit_InvalAll2(kMainView);
    Custom_Inval(CUSTOM_NAV);
  }
  // The scroll bars are set on every pass, even when the origin stayed.
  Set_Scroll_Bar(gs.hscroll_ctrl, min.h, max.h, clamped.h);
  Set_Scroll_Bar(gs.vscroll_ctrl, min.v, max.v, clamped.v);

  // Views 2 up to gs.nviews (at most MAXNVIEWS) follow the focus without clamping.
  const uint16 nviews = std::min<uint16>(gs.nviews, MAXNVIEWS);
  for (uint16 vx = 2; vx <= nviews; ++vx) {
    Point o;
    Focus_To_Origin(vx, gs.view_focus, o);
    a_view_rec& v = View_Rec(vx);
    if (Same_Point(o, v.origin)) continue;
    v.origin = o;
    Edit_InvalAll2(vx);
  }
}

// --- Tool, ring and views -------------------------------------------------------------------

void Calc_Tool_Net() {
  // NULL_TOOL and NULL_RING stand unless a phase below sets them; the canvas and grid phases set
  // only a ring.
  a_tool tool = NULL_TOOL;
  a_ring_kind ring = NULL_RING;
  switch (gs.curr_phase) {
    case CANVAS_PHASE: ring = CANVAS_RING; break;
    case PAINT_PHASE: {
      const int16 cell = gs.grid_vals[TOOL_GRID];
      // A tool cell outside 0 .. NGRID_TOOLS - 1 falls back to BRUSH_TOOL, so gs.tool_desc is
      // indexed in range.
      tool = cell >= 0 && cell < NGRID_TOOLS ? a_tool(cell) : BRUSH_TOOL;
      ring = gs.tool_desc[tool].ring_kind;
      break;
    }
    case SYMBOL_PHASE:
      tool = PHOTO_TOOL;
      ring = SYMBOL_RING;
      break;
    case PHOTO_PHASE: {
      tool = PHOTO_TOOL;
      const int16 edge = gs.grid_vals[PHOTO_EDGE_GRID];
      // The ring is PHOTOF_RING only on photo page 2 with an edge style from 1 to 3; any other
      // page or edge gives PHOTO_RING.
      ring = gs.grid_vals[PHOTO_PHASE_GRID] == 2 && edge >= 1 && edge <= 3 ? PHOTOF_RING : PHOTO_RING;
      break;
    }
    case COLLAGE_PHASE:
      tool = PHOTO_TOOL;
      ring = PHOTO_RING;
      break;
    case TEXT_PHASE:
      tool = TEXT_TOOL;
      ring = TEXT_SIZE_RING;
      break;
    case GRID_PHASE: ring = GRIDPHASE_RING; break;
    default: break;
  }
  // Guards the gs.ring_capability index below.
  if (ring >= NRINGS) ring = NULL_RING;
  // The eyedropper returns to the last tool that paints with a colour.
  if (gs.curr_phase == PAINT_PHASE && tool != DROPPER_TOOL &&
      (gs.ring_capability[ring] & Bar_Bit(PAINT_COLORBAR)) != 0)
    gs.dropper_jump = tool;
  // Leaving the spray can lets go of its sprayed stamps, and leaving the
  // rectangle that draws borders the border's pieces.
  if (gs.tool_net == SPRAY_TOOL && tool != SPRAY_TOOL) Spray_Stop();
  if (gs.tool_net == FRECT_TOOL && tool != FRECT_TOOL) Border_Unload();
  SV_Set_Enum(SV_TOOL_NET, tool);
  SV_Set_Enum(SV_CURR_RING, ring);
}

void Set_Text_Ring() {
  // Indexed by the text panel's page: 0 size, 1 outline, 2 glow, 3 shadow. These are the same
  // pages the effect toggles jump to.
  static constexpr a_ring_kind kPageRings[] = {TEXT_SIZE_RING, TEXT_OUTL_RING, TEXT_GLOW_RING, TEXT_SHAD_RING};
  a_ring_kind ring = TEXT_EDIT_RING;
  // While text is edited, TEXT_EDIT_RING wins over any page. A page outside the table gives
  // TEXT_SIZE_RING.
  if (gs.txedit_phase != TXEDIT_EDIT) {
    const int16 page = gs.grid_vals[TEXT_PHASE_GRID];
    ring = page >= 0 && page < int16(std::size(kPageRings)) ? kPageRings[page] : TEXT_SIZE_RING;
  }
  SV_Set_Enum(SV_CURR_RING, ring);
}

Point Calc_Default_Focus(int16 zoomx) {
  // Without a unit, or at a zoom index above 1 outside the collage phase, the current focus stays.
  // Index 0 or 1, or the collage phase, centres the focus.
  if (g_doc.up == nullptr || (zoomx > 1 && gs.curr_phase != COLLAGE_PHASE)) return gs.view_focus;
  // The middle of the unit, or of the collage's area (a grid's is not
  // square).
  const Rect& b = g_doc.up->paintbounds;
  // Sums in 32 bits so two large int16 edges cannot overflow. For example, top 0, bottom 600, left
  // 0 and right 800 centre at v = 300, h = 400.
  return Point{int16((int32(b.top) + b.bottom) / 2), int16((int32(b.left) + b.right) / 2)};
}

void Focus_To_Origin(uint16 vx, Point focus, Point& origin) {
  const Point half = Half_View_Cells(View_Rec(vx));
  // Subtracting the half view puts the focus in the view's middle. Origin_To_Focus adds the same
  // half back, so the two undo each other.
  origin = Point{int16(focus.v - half.v), int16(focus.h - half.h)};
}

void Origin_To_Focus(uint16 vx, Point origin, Point& focus) {
  const Point half = Half_View_Cells(View_Rec(vx));
  focus = Point{int16(origin.v + half.v), int16(origin.h + half.h)};
}

void Calc_ScrollBar_Limits(Point& min, Point& max) {
  // Both stay at 0, 0 without a unit, or when either part of the zoom factor is not above zero.
  min = max = Point{0, 0};
  const a_doc_unit* unit = g_doc.up;
  if (unit == nullptr) return;
  const a_view_rec& v = View_Rec(kMainView);
  if (v.zoom_factor.num <= 0 || v.zoom_factor.den <= 0) return;
  const Rect& cells = unit->paintbounds;
  Rect screen;
  // The unit's size on screen at the current zoom decides whether it fits the view with its
  // margins (see Axis_Limits).
  CellToScreenRect(kMainView, cells, screen);
  Axis_Limits(v, Width(v.bounds), Width(screen), cells.left, cells.right, min.h, max.h);
  Axis_Limits(v, Height(v.bounds), Height(screen), cells.top, cells.bottom, min.v, max.v);
}

// --- Memory budgets ---------------------------------------------------------------------------

void Calc_Max_From(uint64 free_bytes, int64 screen_pixels) {
  // Each budget is kept in 32 bits, and free memory above UINT32_MAX is clipped to it.
  const auto clamp32 = [](uint64 x) { return uint32(std::min<uint64>(x, UINT32_MAX)); };
  gs.total_avail = clamp32(free_bytes);
  const uint64 program = 1200000;
  // For example, 10,000,000 free bytes and a 1920 x 1080 screen (2,073,600 pixels, counted as
  // bytes) leave 8,800,000 - 2,073,600 = 6,726,400. That gives doc_limit = 3,363,200 and
  // pixt_cache_limit = 5,000,000.
  uint64 left = free_bytes > program ? free_bytes - program : 0;
  const uint64 pixels = screen_pixels > 0 ? uint64(screen_pixels) : 0;
  left = left > pixels ? left - pixels : 0;
  // The floors hold even when nothing is left. With 1,200,000 free bytes or fewer, doc_limit is
  // still 1,048,576 and the cache at least 700,000.
  gs.doc_limit = std::max<uint32>(clamp32(left / 2), 1048576);
  pixt_cache_limit = std::max<uint32>(clamp32(free_bytes / 2), 700000);
}

void Calc_Max() {
  const Rect& screen = info_videoavail;
  // The screen size comes from info_videoavail, multiplied in 64 bits.
  Calc_Max_From(Heap_CalcFree64(), int64(Width(screen)) * Height(screen));
}

// A fixed budget that does not depend on free memory.
void Calc_Max_Custom() { gs.custom_limit = 100000000; }
