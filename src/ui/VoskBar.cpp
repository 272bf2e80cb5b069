/*
 * Runs the selection bar and the small custom panels beside it: the phase buttons, the font
 * samples, the glyph list and the three-digit copy counter. Each bar has a descriptor in gs.bard
 * that holds its id range, cell geometry and the first id of the screenful shown. Bar_Recount
 * fills the id ranges, Bar_Calc_All_Desc adds the geometry for a given area, and Bar_Paint, the
 * hit tests and the mouse and key handlers read these descriptors. A choice made by mouse, key,
 * tag or browser goes through Intf_Bar_JumpToID and Bar_JumpToID2, which store gs.bar_selection
 * and call the bar's select procedure. Bar_Init must run before any of this, and Font_Cache_Init
 * must run before thumbnails are drawn.
 */
#include "ui/VoskBar.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "doc/VoskDoc.h"
#include "doc/VoskDraw.h"
#include "doc/VoskHist.h"
#include "host/HostFont.h"
#include "host/HostGdi.h"
#include "objects/VoskBlok.h"
#include "objects/VoskBord.h"
#include "objects/VoskCanv.h"
#include "objects/VoskEdit.h"
#include "objects/VoskGrad.h"
#include "objects/VoskPhot.h"
#include "objects/VoskStam.h"
#include "objects/VoskSym.h"
#include "objects/VoskText.h"
#include "pixel/ArtKeys.h"
#include "pixel/Draw.h"
#include "pixel/DrawUtilMasked.h"
#include "pixel/OPUtil.h"
#include "pixel/OP.h"
#include "pixel/SysBlt.h"
#include "pixel/SysPixt.h"
#include "pixel/TextUtil.h"
#include "platform/Events.h"
#include "platform/QDRect.h"
#include "platform/Quickdraw.h"
#include "platform/SysErr.h"
#include "platform/SysFont.h"
#include "platform/SysSound.h"
#include "platform/SysUnicode.h"
#include "platform/SysVideo.h"
#include "platform/SysWin.h"
#include "ui/VoskBrow.h"
#include "ui/VoskCurs.h"
#include "controls/VoskDelt.h"
#include "ui/VoskIntI.h"
#include "ui/VoskIntf.h"
#include "ui/VoskStus.h"

// The button rectangles come from ART_PHASE_BUTTON and their phases from PHASE_BUTTON_PHASES, both
// indexed by the same i, so the strip's sizes and button count must match the art's.
static_assert(PHASE_STRIP_WIDTH == ART_PHASE_STRIP_WIDTH && PHASE_STRIP_HEIGHT == ART_PHASE_STRIP_HEIGHT &&
              NPHASE_BUTTONS == ART_PHASE_BUTTONS);

namespace {

// These are the two bars whose selected colour is copied into the spec by Edge_Colors_To_Spec
// whenever their selection changes.
bool Is_Edge_Bar(a_bar bar) { return bar == EDGE_OUTL_COLORBAR || bar == EDGE_BORD_COLORBAR; }

// The buttons' picture for one paint (FALSE, and the buttons plain grey,
// when the library lacks it). It is not kept between paints: a picture held
// in the stored pictures' ring would outlive a ring started afresh.
bool Load_Phase_Picture(a_pixt& pixt) {
  // The picture is nulled first so it is in a known state on every return, including the early
  // one; Phase_Paint unloads it either way.
  Null_Pixt(pixt);
  if (!Pixt_Exists(ART_PICT_PHASE_STRIP)) return false;
  (void)KPixt_Load_Checked(Pixt_Key(ART_PICT_PHASE_STRIP), pixt);
  // The load's own result is ignored; success is judged only by whether bits were filled in.
  return pixt.bits != nullptr;
}

// kPlainGrey and kSelectedGrey are the fallback fills used when the picture is missing; the
// current phase gets the darker grey.
constexpr a_pixel24 kPlainGrey{200, 200, 200};
constexpr a_pixel24 kSelectedGrey{150, 150, 150};

// Linear search of PHASE_BUTTON_PHASES; -1 means the phase has no button.
int Button_Index(a_phase phase) {
  for (int i = 0; i < NPHASE_BUTTONS; ++i)
    if (PHASE_BUTTON_PHASES[i] == phase) return i;
  return -1;
}

// Takes the rectangle by value and returns an offset copy, so art constants passed in are left
// unchanged.
Rect Moved(Rect r, int16 dh, int16 dv) {
  OffsetRect(r, dh, dv);
  return r;
}

// Transparent text while one is alive, then the port's own text mode again:
// the bar draws into the main window, whose later text (the unit list's,
// the labels') must not come out on opaque boxes.
class Transparent_Text {
 public:
  // Saves theShadow's text mode, or srcOr when there is no shadow, and switches to srcOr; with no
  // shadow the destructor therefore leaves srcOr in place.
  Transparent_Text() : old_(theShadow != nullptr ? theShadow->text_mode : srcOr) { TextMode(srcOr); }
  ~Transparent_Text() { TextMode(old_); }
  // Copying is deleted so the saved mode is restored exactly once, by the one object that saved
  // it.
  Transparent_Text(const Transparent_Text&) = delete;
  Transparent_Text& operator=(const Transparent_Text&) = delete;

 private:
  int16 old_;
};

}  // namespace

// Returns an empty rectangle and false for a phase without a button. Otherwise the art rectangle
// is offset by the area's top-left corner: an art rectangle {0,10,20,40} in an area whose top-left
// is (top 100, left 5) becomes {100,15,120,45}.
bool8 Phase_Button_Rect(a_phase phase, const Rect& area, Rect& r) {
  const int i = Button_Index(phase);
  if (i < 0) {
    r = Rect{0, 0, 0, 0};
    return false;
  }
  r = Moved(ART_PHASE_BUTTON[i], area.left, area.top);
  return true;
}

// Buttons are tried in PHASE_BUTTON_PHASES order and the first that contains pt wins; NULL_PHASE
// means pt is on no button.
a_phase Phase_Find(const Rect& area, Point pt) {
  for (a_phase phase : PHASE_BUTTON_PHASES) {
    Rect r;
    if (Phase_Button_Rect(phase, area, r) && PtInRect(pt, r)) return phase;
  }
  return NULL_PHASE;
}

// The button picture is loaded for this paint only and unloaded at the end. Each button copies its
// part of the strip; the current phase's part is taken ART_PHASE_SELECTED_DV lower in the strip.
void Phase_Paint(const Rect& area) {
  a_pixt picture;
  const bool loaded = Load_Phase_Picture(picture);
  for (int i = 0; i < NPHASE_BUTTONS; ++i) {
    Rect dst;
    // The result is not checked: every phase in PHASE_BUTTON_PHASES has an index, so a rectangle
    // always comes back.
    Phase_Button_Rect(PHASE_BUTTON_PHASES[i], area, dst);
    if (!loaded) {
      SetForeColor24(PHASE_BUTTON_PHASES[i] == gs.curr_phase ? kSelectedGrey : kPlainGrey);
      PaintRect(dst);
      ForeColor(1);
      continue;
    }
    const int16 dv = PHASE_BUTTON_PHASES[i] == gs.curr_phase ? ART_PHASE_SELECTED_DV : int16(0);
    // The source is the button's own rectangle moved ART_PHASE_SOURCE_DH across and dv down within
    // the strip, and it is drawn at the same size into dst.
    Pixt_DrawPartial(picture, Moved(ART_PHASE_BUTTON[i], ART_PHASE_SOURCE_DH, dv), dst, srcCopy, nullptr);
  }
  Pixt_Unload(picture);
}

// Without button1 the stroke is a hover and only the cursor shape changes. A click on no button
// sounds a refusal, and a click on the current phase does nothing. Leaving the preview phase plays
// no sound; every other change plays one. The new phase is then stored and the buttons repainted.
void Phase_MouseDown(const a_mousestroke& stroke) {
  HWND window;
  Rect area;
  if (!Custom_Get_Info(CUSTOM_PHASE, window, area)) return;
  const a_phase phase = Phase_Find(area, stroke.lmouse);
  if (!stroke.button1) {
    Cursor_Set_Shape(phase != NULL_PHASE ? FINGER_CURSOR : ARROW_CURSOR);
    return;
  }
  if (phase == NULL_PHASE) {
    Sound_Effect(SND_NULL);
    return;
  }
  if (phase == gs.curr_phase) return;
  if (gs.curr_phase == PREVIEW_PHASE) {
    // A clone has no design of its own: its master is edited instead.
    if (g_doc.up != nullptr && g_doc.up->clonef) {
      // A master index of 0 means no master was found, and the selection is left as it is.
      const uint32 masterx = Find_Clone_Master(g_doc.upx);
      if (masterx != 0) Select_Doc_Unit(masterx);
    }
  } else {
    Sound_Effect(SND_SUBTOOL_ONESHOT);
  }
  SV_Set_Enum(SV_PHASE, phase);
  Custom_Paint(CUSTOM_PHASE);
}

// --- Module state -------------------------------------------------------------------

a_jump_rec g_jump;
// g_glyphs holds the glyph bar's entries, where bar id k shows g_glyphs[k - 1]; n_glyphs is its
// length, at most MAX_GLYPHS.
a_glyph_item g_glyphs[MAX_GLYPHS];
int16 n_glyphs = 0;
// The font the glyph list was built for; 0 means no list has been built yet, which forces
// Glyph_List_Init to build one.
uint32 g_glyph_fontx = 0;

namespace {

// The font samples: one 8-bit world (black 0 .. white 255) of FONT_CACHE_PER_ROW
// cells a row, made for nfonts fonts, the fonts still to do, and the busy
// cursor's step.
struct a_font_cache {
  Point size;  // a cell: h width, v height
  PixMap samples;
  // Compared with Font_Count on each draw and step; a mismatch rebuilds the whole cache.
  uint32 nfonts;
};
a_font_cache g_font_cache{};
// The number of fonts not yet marked as thumbnailed, counted by Font_Cache_Init and lowered once
// per thumbnail made.
int32 g_font_todo = 0;
// The tick of the last busy-cursor step and which of the four font cursors is showing; together
// they limit the cursor to one step every kCursorStepTicks.
uint32 g_thumbnail_last = 0;
int16 g_thumbnail_cursorx = 0;
// The world one sample is drawn into (32 bits, a cell's size).
GWorldPtr g_sample_world = nullptr;
// The bar area the geometry was last worked out for.
Rect g_measured_area{0, 0, 0, 0};

constexpr a_pixel24 kBarGrey{160, 160, 160};
constexpr a_pixel24 kFrameRed{255, 0, 0};
constexpr a_pixel24 kFrameGrey{128, 128, 128};
// The width reserved at the bar's right for the row buttons when a bar needs more than one
// screenful.
constexpr int16 kRowButtonsWidth = 57;
// kPaletteReserve is taken from the palette's width before the columns are sized, and
// kCustomColumnMax caps the width of the custom-colour column on the left.
constexpr int16 kPaletteReserve = 14;
constexpr int16 kCustomColumnMax = 28;
// The palette grid is laid out in blocks of kPaletteBlockColumns columns by PALETTE_ROWS rows,
// filled row by row within a block.
constexpr int16 kPaletteBlockColumns = 21;
constexpr int16 kPaletteBlockCells = kPaletteBlockColumns * PALETTE_ROWS;  // 147
// Gradient bars with fewer entries than this are laid out as a single row of equal cells.
constexpr int16 kGradientsInOneRow = 50;
constexpr int16 kThumbnailSize = 14;
// Minimum number of ticks between two steps of the font cursor while thumbnails are being made.
constexpr uint32 kCursorStepTicks = 6;

// True when the bar panel exists; area then holds its rectangle in window coordinates.
bool Bar_Area(Rect& area) {
  HWND window = nullptr;
  return Custom_Get_Info(CUSTOM_BAR, window, area);
}

// The empty bar and the layer bar are not real: they have no selection of their own to move here.
bool Is_Real_Bar(a_bar bar) { return bar < NBARS && bar != EMPTY_BAR && bar != LAYER_BAR; }

void Flush_Jump() { BarJump_Flush(); }

// The bar and the index button, whose number follows the screenful.
void Inval_Bar() {
  Custom_Inval(CUSTOM_BAR);
  OneShot_Inval(BAR_INDEX_BUTTON);
}

// std::clamp needs first_id <= last_id, so this is only called after the bar has been checked to
// be non-empty.
int16 Clamp_ID(const a_bar_row_desc& d, int16 id) { return std::clamp(id, d.first_id, d.last_id); }

// The number of pictures of a library family (0 with no library open).
int16 Family_Count(int16 a, int16 b, int16 c, int16 d) {
  // With no library pool there is nothing to count, so 0 is returned without building a subset.
  if (OP_Pool_Count() == 0) return 0;
  a_subset subset{};
  // The subset is built from the four key parts as given; a negative count is raised to 0.
  Subset_Init(subset, a_keyset{a, b, c, d});
  return std::max<int16>(0, Subset_Count(subset));
}

// Returns the kind of the current unit, or 0 when there is no unit or upx lies outside
// 1..MAXNUNITS; upx is 1-based into the template's units.
uint8 Curr_Unit_Kind() {
  if (g_doc.up == nullptr || g_doc.upx < 1 || g_doc.upx > MAXNUNITS) return 0;
  return g_doc.doc_template.units[g_doc.upx - 1].kind;
}

// A canvas cell (the canvas module takes its arguments the other way round).
void Canvas_Bar_DrawElement(int16 id, const Rect& r) { Canvas_DrawElement(r, id); }
// A border cell, likewise.
void Border_Bar_DrawElement(int16 id, const Rect& r) { Border_DrawElement(r, id); }

// One entry of kBarRows; Bar_Init copies each field into the matching descriptor, and the rest of
// the descriptor is worked out later.
struct a_bar_row_init {
  a_bar_draw_proc drawproc;
  a_bar_select_proc selectproc;
  a_fill_kind fill_kind;
  a_stamp_set stampset;
  bool8 showselect;
  bool8 resetsliders;
  int16 stringx;
  a_grid_order order;
};

// Ids, procedures and flags of every bar. The border bar's cells and choice
// come with the border module; the symbol, layer and paper bars are drawn
// and applied by their own modules.
const std::array<a_bar_row_init, NBARS> kBarRows = {{
    {nullptr, nullptr, ERASER_FILL, NULL_STAMPSET, false, false, 0, TBLR},                         // EMPTY_BAR
    {Canvas_Bar_DrawElement, Canvas_Select, NULL_FILL, CANVAS_STAMPSET, true, false, 0, LRTB},     // CANVAS_BAR
    {Stamp_DrawElement, Stamp_Select, STAMP_FILL, STAMP_STAMPSET, true, true, 15, LRTB},            // STAMP_BAR
    {Palette_DrawElement, Palette_Select, COLOR_FILL, NULL_STAMPSET, true, false, 16, LRTB},        // PAINT_COLORBAR
    {Palette_DrawElement, TextOutl_Color_Select, COLOR_FILL, NULL_STAMPSET, true, false, 16, LRTB}, // TEXT_OUTL
    {Palette_DrawElement, TextGlow_Color_Select, COLOR_FILL, NULL_STAMPSET, true, false, 16, LRTB}, // TEXT_GLOW
    {Palette_DrawElement, TextShad_Color_Select, COLOR_FILL, NULL_STAMPSET, true, false, 16, LRTB}, // TEXT_SHAD
    {Palette_DrawElement, CutLines_Color_Select, COLOR_FILL, NULL_STAMPSET, true, false, 16, LRTB}, // CUTLINES
    {Palette_DrawElement, GridLines_Color_Select, COLOR_FILL, NULL_STAMPSET, true, false, 16, LRTB},// GRIDLINES
    {Palette_DrawElement, EdgeOutl_Color_Select, COLOR_FILL, NULL_STAMPSET, true, false, 16, LRTB}, // EDGE_OUTL
    {Palette_DrawElement, EdgeBord_Color_Select, COLOR_FILL, NULL_STAMPSET, true, false, 16, LRTB}, // EDGE_BORD
    {Palette_DrawElement, Symbols_Color_Select, COLOR_FILL, NULL_STAMPSET, true, false, 16, LRTB},  // SYMBOLS
    {Pattern_DrawElement, Pattern_Select, PATTERN_FILL, PATTERN_STAMPSET, true, false, 17, LRTB},   // PATTERN_BAR
    {Gradient_DrawElement, Gradient_Select, GRADIENT_FILL, NULL_STAMPSET, true, false, 18, LRTB},   // GRADIENT_BAR
    {Border_Bar_DrawElement, Border_Select, BORDER_FILL, BORDER_STAMPSET, true, false, 19, LRTB},    // BORDER_BAR
    {Symbol_DrawElement, nullptr, NULL_FILL, NULL_STAMPSET, false, false, 0, LRTB},                 // SYMBOL_BAR
    {nullptr, nullptr, NULL_FILL, NULL_STAMPSET, false, false, 0, LRTB},                            // LAYER_BAR
    {Font_DrawElement, FontBar_Select, NULL_FILL, NULL_STAMPSET, true, false, 0, TBLR},             // FONT_BAR
    {Glyph_DrawElement, Glyph_Select, NULL_FILL, NULL_STAMPSET, false, false, 0, LRTB},             // GLYPH_BAR
    {nullptr, nullptr, NULL_FILL, NULL_STAMPSET, true, false, 0, TBLR},                             // PAPER_BAR
}};

// The bar's ids: first_id .. count (or the ids the families give).
void Set_Ids(a_bar bar, int16 first, int32 last) {
  // last is clamped to [first - 1, 32000], and first - 1 marks the bar as empty.
  // Set_Ids(PATTERN_BAR, 1, 0) gives ids 1..0, which is empty; a negative count gives the same.
  a_bar_row_desc& d = gs.bard[bar];
  d.first_id = first;
  d.last_id = int16(std::clamp<int32>(last, first - 1, 32000));
}

// On an empty bar only rowstart_id is reset. Otherwise the selection is clamped into range, the
// edge colours are refreshed for an edge bar, and a rowstart_id out of range goes back to
// first_id. rowstart_id is not snapped to a screenful boundary here.
void Keep_Within(a_bar bar) {
  a_bar_row_desc& d = gs.bard[bar];
  if (d.last_id < d.first_id) {
    d.rowstart_id = d.first_id;
    return;
  }
  gs.bar_selection[bar] = Clamp_ID(d, gs.bar_selection[bar]);
  if (Is_Edge_Bar(bar)) Edge_Colors_To_Spec();
  if (d.rowstart_id < d.first_id || d.rowstart_id > d.last_id) d.rowstart_id = d.first_id;
}

// nrows for the ids and the cells of a screenful.
void Count_Rows(a_bar_row_desc& d) {
  // Rounds up: 30 ids with 12 cells per screenful give (30 + 11) / 12 = 3 screenfuls. No ids or no
  // cells gives 0.
  const int32 count = int32(d.last_id) - d.first_id + 1;
  d.nrows = d.ncells_tot > 0 && count > 0 ? int16((count + d.ncells_tot - 1) / d.ncells_tot) : 0;
}

// Steps of the screenful shown, wrapping at both ends.
void Prev_Row(a_bar_row_desc& d) {
  // Stepping back from the first screenful wraps to the last one. With ids 1..30 and 12 cells,
  // screenfuls start at 1, 13 and 25. From 1 the start would be -11, so rem = 30 % 12 = 6 and
  // rowstart_id becomes 31 - 6 = 25. With ids 1..24, rem is 0 and it becomes 25 - 12 = 13.
  if (d.ncells_tot <= 0 || d.last_id < d.first_id) return;
  const int32 start = int32(d.rowstart_id) - d.ncells_tot;
  if (start >= d.first_id) {
    d.rowstart_id = int16(start);
    return;
  }
  const int32 count = int32(d.last_id) - d.first_id + 1;
  const int32 rem = count % d.ncells_tot;
  d.rowstart_id = int16(d.last_id + 1 - (rem != 0 ? rem : d.ncells_tot));
}

// Steps forward one screenful and wraps to first_id past the end: with ids 1..30 and 12 cells, 25
// + 12 = 37 > 30, so it goes back to 1.
void Next_Row(a_bar_row_desc& d) {
  if (d.ncells_tot <= 0 || d.last_id < d.first_id) return;
  const int32 start = int32(d.rowstart_id) + d.ncells_tot;
  d.rowstart_id = start > d.last_id ? d.first_id : int16(start);
}

// The screenful start that holds id.
int16 Row_Of(const a_bar_row_desc& d, int16 id) {
  if (d.ncells_tot <= 0 || id < d.first_id || id > d.last_id) return d.first_id;
  return int16(d.first_id + (int32(id) - d.first_id) / d.ncells_tot * d.ncells_tot);
}

// The mouse wheel over the bar: its screenfuls, notches of them towards the
// end (or, below 0, the start), stopping at either end (the row buttons wrap
// round; a wheel rolled on stops where the bar does). Nothing to move: a
// refusal sounds.
void Bar_Wheel(int16 notches) {
  // A current-bar value out of range is treated as the empty bar, which the next test refuses.
  const a_bar bar = gs.curr_bar < NBARS ? gs.curr_bar : EMPTY_BAR;
  a_bar_row_desc& d = gs.bard[bar];
  // Palette bars are refused because they always fit on one screenful, as is any bar with a single
  // screenful.
  if (!Is_Real_Bar(bar) || Is_Palette_Bar(bar) || d.nrows < 2 || d.ncells_tot <= 0) {
    Sound_Effect(SND_LIMIT);
    return;
  }
  const int16 last_start = Row_Of(d, d.last_id);
  // Moves whole screenfuls and clamps between the first start and the start of the last screenful.
  // With ids 1..30, 12 cells and a start of 13, two notches give 37, clamped to 25; two more then
  // leave it at 25 and a refusal sounds.
  const int32 start = std::clamp<int32>(int32(d.rowstart_id) + int32(notches) * d.ncells_tot, d.first_id, last_start);
  if (start == d.rowstart_id) {
    Sound_Effect(SND_LIMIT);
    return;
  }
  d.rowstart_id = int16(start);
  Inval_Bar();
}

// Returns an empty rectangle, not whatever Custom_Get_Info left in area, when the bar has no
// panel.
Rect Bar_Wheel_Area() {
  Rect area{0, 0, 0, 0};
  return Bar_Area(area) ? area : Rect{0, 0, 0, 0};
}

// Draws in the bar's area on screen (its window's port).
template <typename F>
void In_Bar(F&& draw) {
  // Nothing is drawn without a panel or window; otherwise draw runs between Push_Window and
  // Pop_Window with the panel's area.
  HWND window = nullptr;
  Rect area;
  if (!Custom_Get_Info(CUSTOM_BAR, window, area) || window == nullptr) return;
  Push_Window(window);
  draw(area);
  Pop_Window();
}

// With a margin, the frame is drawn in the margin around the cell at pen size margin, red when
// selected and grey when not. With no margin, a selected cell gets a red frame and a grey one
// inside it, and deselecting redraws the cell through drawproc to cover them. Ids not on the shown
// screenful are skipped.
void Frame_Element(const a_bar_row_desc& d, a_bar bar, const Rect& area, int16 id, bool8 selected) {
  Rect r;
  if (!Bar_ID_To_Rect(bar, area, id, r)) return;
  if (d.cell_margin > 0) {
    InsetRect(r, int16(-d.cell_margin), int16(-d.cell_margin));
    PenSize(d.cell_margin, d.cell_margin);
    SetForeColor24(selected ? kFrameRed : kFrameGrey);
    FrameRect(r);
    PenNormal();
  } else if (selected) {
    SetForeColor24(kFrameRed);
    FrameRect(r);
    InsetRect(r, 1, 1);
    SetForeColor24(kFrameGrey);
    FrameRect(r);
  } else if (d.drawproc != nullptr) {
    d.drawproc(id, r);
  }
  ForeColor(1);
}

}  // namespace

// --- Start-up and the descriptors ------------------------------------------------------

bool8 Is_Palette_Bar(a_bar bar) { return bar >= PAINT_COLORBAR && bar <= SYMBOLS_COLORBAR; }

// Ids out of range and the empty bar count as empty, so callers can test any bar value.
bool8 Bar_Is_Empty(a_bar bar) {
  if (bar >= NBARS || bar == EMPTY_BAR) return true;
  return gs.bard[bar].last_id < gs.bard[bar].first_id;
}

// Recounts every bar's ids from their current sources, then clamps each selection and screenful
// start and recounts rows. Rows are recounted with the cell counts of the last measurement.
void Bar_Recount() {
  // A table count beyond NCOLOR_TABLE or below 0 is held within the table's capacity.
  const int16 ncolors = int16(std::clamp<int32>(gs.ncolor_table, 0, NCOLOR_TABLE));
  Set_Ids(EMPTY_BAR, 0, 0);
  Set_Ids(CANVAS_BAR, 1, Canvas_Count(Curr_Unit_Kind()));
  Set_Ids(STAMP_BAR, 0, StampSet_Count(STAMP_STAMPSET));
  // Every palette bar shares the colour table, ids 0..ncolors - 1.
  for (int16 b = PAINT_COLORBAR; b <= SYMBOLS_COLORBAR; ++b) Set_Ids(a_bar(b), 0, ncolors - 1);
  Set_Ids(PATTERN_BAR, 1, StampSet_Count(PATTERN_STAMPSET));
  Set_Ids(GRADIENT_BAR, 1, Family_Count(ART_GRADIENT, 0, WILDCARD, 0));
  Set_Ids(BORDER_BAR, 1, Border_Count());
  Set_Ids(SYMBOL_BAR, 1, Symbol_Count());
  // The layer bar's range is copied from gs.layerbard and held at no lower than FIRST_LAYER_ID -
  // 1, which is empty.
  Set_Ids(LAYER_BAR, int16(FIRST_LAYER_ID), std::max<int32>(FIRST_LAYER_ID - 1, gs.layerbard.last_id));
  uint32 first = 1, last = 0;
  // Count_Fonts reports the last font index; the font bar's ids start at 1 and are capped at
  // 32000.
  Count_Fonts(first, last);
  Set_Ids(FONT_BAR, 1, int32(std::min<uint32>(last, 32000)));
  Set_Ids(GLYPH_BAR, 1, n_glyphs);
  // The paper bar lists templates, capped at MAXNTEMPLATES.
  Set_Ids(PAPER_BAR, 1, int32(std::min<uint32>(t.tlist_n, MAXNTEMPLATES)));
  for (int16 b = 0; b < NBARS; ++b) {
    Keep_Within(a_bar(b));
    Count_Rows(gs.bard[b]);
  }
}

// Each descriptor is value-initialised and then given its row of kBarRows. The template list is
// built before Bar_Recount so the paper bar has a count. Every bar then starts on its first
// screenful, the font cache is set up, and the wheel is routed to the bar.
void Bar_Init() {
  for (int16 b = 0; b < NBARS; ++b) {
    a_bar_row_desc& d = gs.bard[b];
    const a_bar_row_init& row = kBarRows[size_t(b)];
    d = a_bar_row_desc{};
    d.drawproc = row.drawproc;
    d.selectproc = row.selectproc;
    d.fill_kind = row.fill_kind;
    d.stampset = row.stampset;
    d.showselect = row.showselect;
    d.resetsliders = row.resetsliders;
    d.stringx = row.stringx;
    d.order = row.order;
  }
  Build_Template_List();
  Bar_Recount();
  for (a_bar_row_desc& d : gs.bard) d.rowstart_id = d.first_id;
  Font_Cache_Init();
  Set_Wheel_Action(Bar_Wheel, Bar_Wheel_Area);
}

// Unhooks the wheel before the font cache is released, in the reverse order of Bar_Init.
void Bar_Stop() {
  Set_Wheel_Action(nullptr, nullptr);
  Font_Cache_Stop();
}

// With fixednum, a and b are the numbers of cells across and down and the cell sizes follow.
// Otherwise a and b are cell sizes and the counts follow. addcell shares the leftover among the
// cells; any remainder is split as an indent on both sides. For a width of 500, margin 2, cells of
// 48 and no row buttons: usable 498 gives 9 cells, a leftover of 48 and an indent of 24. With row
// buttons: usable 441 gives 8 cells and an indent of 20.
void Calc_Desc(const Rect& area, bool8 updown, bool8 fixednum, bool8 addcell, int16 a, int16 b, int16 margin,
               a_bar_row_desc& desc) {
  // One margin is taken off because Bar_CellToRect puts a margin before every cell, including the
  // first.
  const int32 usable_h = std::max<int32>(0, area.right - area.left - margin - (updown ? kRowButtonsWidth : 0));
  const int32 usable_v = std::max<int32>(0, area.bottom - area.top - margin);
  int32 nh, nv, ch, cv;
  if (fixednum) {
    nh = std::max<int32>(1, a);
    nv = std::max<int32>(1, b);
    ch = std::max<int32>(1, usable_h / nh - margin);
    cv = std::max<int32>(1, usable_v / nv - margin);
  } else {
    ch = std::max<int32>(1, a);
    cv = std::max<int32>(1, b);
    nh = std::max<int32>(1, usable_h / (ch + margin));
    nv = std::max<int32>(1, usable_v / (cv + margin));
  }
  if (addcell) {
    ch += std::max<int32>(0, usable_h - nh * (ch + margin)) / nh;
    cv += std::max<int32>(0, usable_v - nv * (cv + margin)) / nv;
  }
  desc.ncells_h = int16(nh);
  desc.ncells_v = int16(nv);
  // Held to 32000 so the total fits the int16 field.
  desc.ncells_tot = int16(std::min<int32>(nh * nv, 32000));
  desc.cell_h = int16(ch);
  desc.cell_v = int16(cv);
  desc.cell_margin = margin;
  desc.cell_indent.h = int16(std::max<int32>(0, usable_h - nh * (ch + margin)) / 2);
  desc.cell_indent.v = int16(std::max<int32>(0, usable_v - nv * (cv + margin)) / 2);
  Count_Rows(desc);
}

// The palette always has PALETTE_COLUMNS by PALETTE_ROWS cells. The cell width comes from the
// width left after kPaletteReserve, and the leftover plus the reserve becomes the left indent,
// where the custom-colour column sits.
void Calc_Palette_Desc(const Rect& area, a_bar_row_desc& desc) {
  const int32 usable_h = std::max<int32>(0, area.right - area.left - kPaletteReserve);
  const int32 usable_v = std::max<int32>(0, area.bottom - area.top);
  const int32 ch = std::max<int32>(1, usable_h / PALETTE_COLUMNS);
  const int32 cv = std::max<int32>(1, usable_v / PALETTE_ROWS);
  int32 indent = std::max<int32>(0, usable_h - PALETTE_COLUMNS * ch) + kPaletteReserve;
  // An indent above kCustomColumnMax gives up a third of its excess: 34 becomes 34 - 6 / 3 = 32.
  if (indent > kCustomColumnMax) indent -= (indent - kCustomColumnMax) / 3;
  desc.ncells_h = PALETTE_COLUMNS;
  desc.ncells_v = PALETTE_ROWS;
  desc.ncells_tot = PALETTE_COLUMNS * PALETTE_ROWS;
  desc.cell_h = int16(ch);
  desc.cell_v = int16(cv);
  desc.cell_margin = 0;
  desc.cell_indent.h = int16(indent);
  desc.cell_indent.v = int16(std::max<int32>(0, usable_v - PALETTE_ROWS * cv) / 2);
  // A palette is one screenful, or none when the table is empty.
  desc.nrows = desc.last_id >= desc.first_id ? 1 : 0;
}

// Custom colours, ids 0..NCUSTOM_COLORS - 1, stack one per cell row in the left column, centred in
// the indent and at most kCustomColumnMax wide. The next two ids split the grid's first cell row,
// each half a block wide. Any other id is laid out in the blocks.
bool8 PaletteToRect(const a_bar_row_desc& desc, const Rect& area, int16 id, Rect& r) {
  r = Rect{0, 0, 0, 0};
  if (id < desc.first_id || id > desc.last_id || id < 0 || desc.cell_h <= 0) return false;
  const int16 left = int16(area.left + desc.cell_indent.h);
  const int16 top = int16(area.top + desc.cell_indent.v);
  if (id < NCUSTOM_COLORS) {
    const int16 w = std::min<int16>(kCustomColumnMax, desc.cell_indent.h);
    const int16 l = int16(area.left + (desc.cell_indent.h - w) / 2);
    r = Rect{int16(top + id * desc.cell_v), l, int16(top + (id + 1) * desc.cell_v), int16(l + w)};
    return true;
  }
  if (id < NCUSTOM_COLORS + 2) {
    const int16 half = int16(left + kPaletteBlockColumns * desc.cell_h / 2);
    const int16 right = int16(left + kPaletteBlockColumns * desc.cell_h);
    r = id == NCUSTOM_COLORS ? Rect{top, left, int16(top + desc.cell_v), half}
                             : Rect{top, half, int16(top + desc.cell_v), right};
    return true;
  }
  // Grid ids are shifted by 12 and placed block by block. With PALETTE_ROWS at 7, m = 150 lies in
  // block 150 / 147 = 1, column 21 + 150 % 21 = 24, row (150 / 21) % 7 = 0.
  const int32 m = id + 12;
  const int32 block = m / kPaletteBlockCells;
  const int32 col = block * kPaletteBlockColumns + m % kPaletteBlockColumns;
  const int32 row = (m / kPaletteBlockColumns) % PALETTE_ROWS;
  // Ids whose column falls past PALETTE_COLUMNS have no cell and return false.
  if (col >= PALETTE_COLUMNS) return false;
  const int16 l = int16(left + col * desc.cell_h), t = int16(top + row * desc.cell_v);
  r = Rect{t, l, int16(t + desc.cell_v), int16(l + desc.cell_h)};
  return true;
}

// The cell position is counted from rowstart_id, so only ids on the shown screenful have a cell.
// TBLR fills columns first: with 3 cells down, index 7 is column 2, row 1. LRTB fills rows first:
// with 5 cells across, index 7 is row 1, column 2.
bool8 Bar_IDToCell(const a_bar_row_desc& desc, int16 id, Point& cell) {
  cell = Point{0, 0};
  if (desc.ncells_tot <= 0 || desc.ncells_h <= 0 || desc.ncells_v <= 0) return false;
  if (id < desc.first_id || id > desc.last_id) return false;
  const int32 index = int32(id) - desc.rowstart_id;
  if (index < 0 || index >= desc.ncells_tot) return false;
  if (desc.order == TBLR) {
    cell.h = int16(index / desc.ncells_v);
    cell.v = int16(index % desc.ncells_v);
  } else {
    cell.v = int16(index / desc.ncells_h);
    cell.h = int16(index % desc.ncells_h);
  }
  return true;
}

// Every cell is preceded by a margin: with indent 20, margin 2 and cells 48 wide, column 1 starts
// at area.left + 20 + 2 + 50 = area.left + 72.
void Bar_CellToRect(const a_bar_row_desc& desc, const Rect& area, Point cell, Rect& r) {
  const int16 l = int16(area.left + desc.cell_indent.h + desc.cell_margin + cell.h * (desc.cell_h + desc.cell_margin));
  const int16 t = int16(area.top + desc.cell_indent.v + desc.cell_margin + cell.v * (desc.cell_v + desc.cell_margin));
  r = Rect{t, l, int16(t + desc.cell_v), int16(l + desc.cell_h)};
}

// Palette bars use their fixed layout; every other bar uses the screenful grid.
bool8 Bar_ID_To_Rect(a_bar bar, const Rect& area, int16 id, Rect& r) {
  r = Rect{0, 0, 0, 0};
  if (bar >= NBARS) return false;
  const a_bar_row_desc& d = gs.bard[bar];
  if (Is_Palette_Bar(bar)) return PaletteToRect(d, area, id, r);
  Point cell;
  if (!Bar_IDToCell(d, id, cell)) return false;
  Bar_CellToRect(d, area, cell, r);
  return true;
}

// A hit counts the margin around a cell, so a click between cells belongs to a neighbour. Palette
// bars search every id; other bars search only the shown screenful. The layer bar is never hit
// here.
int16 Bar_Find_Element(a_bar bar, const Rect& area, Point pt) {
  if (Bar_Is_Empty(bar) || bar == LAYER_BAR) return BAR_NO_ID;
  const a_bar_row_desc& d = gs.bard[bar];
  const auto hit = [&](int16 id) {
    Rect r;
    if (!Bar_ID_To_Rect(bar, area, id, r)) return false;
    InsetRect(r, int16(-d.cell_margin), int16(-d.cell_margin));
    return PtInRect(pt, r);
  };
  if (Is_Palette_Bar(bar)) {
    for (int16 id = d.first_id; id <= d.last_id; ++id)
      if (hit(id)) return id;
    return BAR_NO_ID;
  }
  for (int32 i = 0; i < d.ncells_tot; ++i) {
    const int32 id = int32(d.rowstart_id) + i;
    if (id > d.last_id) break;
    if (hit(int16(id))) return int16(id);
  }
  return BAR_NO_ID;
}

// The area is stored first so Bar_Paint can tell when it changes, and ids are recounted before
// measuring so Count_Rows in Calc_Desc sees the current ranges. After each bar is measured its
// selection and start are kept in range, and the current bar is then moved to the screenful
// holding its selection.
void Bar_Calc_All_Desc(const Rect& area) {
  g_measured_area = area;
  Bar_Recount();
  for (int16 b = 0; b < NBARS; ++b) {
    const a_bar bar = a_bar(b);
    a_bar_row_desc& d = gs.bard[b];
    // A bar that needs several screenfuls leaves room for its row buttons.
    const auto cells = [&](bool8 fixednum, bool8 addcell, int16 a, int16 bb, int16 margin) {
      // The first pass measures without row buttons; only a bar needing several screenfuls is
      // measured again with their width taken away.
      Calc_Desc(area, false, fixednum, addcell, a, bb, margin, d);
      if (d.nrows > 1) Calc_Desc(area, true, fixednum, addcell, a, bb, margin, d);
    };
    switch (bar) {
      case EMPTY_BAR:
      case SYMBOL_BAR:
        // No cells here.
        d.ncells_h = d.ncells_v = d.ncells_tot = d.cell_h = d.cell_v = d.cell_margin = d.nrows = 0;
        d.cell_indent = Point{0, 0};
        break;
      case CANVAS_BAR: cells(false, false, 98, 98, 2); break;
      case STAMP_BAR: cells(false, false, 48, 48, 2); break;
      case PATTERN_BAR: cells(false, false, 96, 96, 3); break;
      case GRADIENT_BAR: {
        // Fewer gradients than kGradientsInOneRow get one row with one cell per gradient: 10
        // gradients make 10 equal cells across and 1 down.
        const int16 count = int16(std::max<int32>(0, d.last_id - d.first_id + 1));
        if (count < kGradientsInOneRow)
          Calc_Desc(area, false, true, false, std::max<int16>(1, count), 1, 4, d);
        else
          cells(false, false, 45, 45, 4);
        break;
      }
      case BORDER_BAR: cells(false, false, 123, 96, 3); break;
      case LAYER_BAR: cells(false, false, 131, 98, 2); break;
      case FONT_BAR: cells(false, false, FONT_CELL_H, FONT_CELL_V, 2); break;
      case GLYPH_BAR: cells(false, false, 38, 32, 0); break;
      case PAPER_BAR: cells(false, false, 240, 16, 2); break;
      default: Calc_Palette_Desc(area, d); break;
    }
    Keep_Within(bar);
  }
  const a_bar curr = gs.curr_bar < NBARS ? gs.curr_bar : EMPTY_BAR;
  Bar_Find_Row_Containing(curr, gs.bar_selection[curr]);
}

// --- Painting and the mouse -----------------------------------------------------------------

void Bar_Paint(const Rect& area) {
  // A current-bar value out of range is painted as the empty bar, which gets the grey background
  // only.
  const a_bar bar = gs.curr_bar < NBARS ? gs.curr_bar : EMPTY_BAR;
  a_bar_row_desc& d = gs.bard[bar];
  // The cells are measured again for an area that is not the one measured
  // (the bar's own area lies at its right, after the row buttons).
  const Rect& m = g_measured_area;
  // The families may have changed since (another unit's canvases).
  if (area.top != m.top || area.bottom != m.bottom || area.right != m.right || area.left < m.left)
    Bar_Calc_All_Desc(area);
  else
    Bar_Recount();
  // The watch cursor is pushed for the whole paint and popped at the end, because cell drawing can
  // be slow, as with font samples made on demand.
  Cursor_Push_Watch();
  SetForeColor24(kBarGrey);
  PaintRect(area);
  ForeColor(1);
  // Palette bars draw every id; other bars draw only the shown screenful, and stamp cells get a
  // frame in the bar's grey.
  if (!Bar_Is_Empty(bar) && d.drawproc != nullptr) {
    if (Is_Palette_Bar(bar)) {
      for (int16 id = d.first_id; id <= d.last_id; ++id) {
        Rect r;
        if (PaletteToRect(d, area, id, r)) d.drawproc(id, r);
      }
    } else {
      for (int32 i = 0; i < d.ncells_tot; ++i) {
        const int32 id = int32(d.rowstart_id) + i;
        if (id > d.last_id) break;
        Rect r;
        if (!Bar_ID_To_Rect(bar, area, int16(id), r)) continue;
        d.drawproc(int16(id), r);
        if (bar == STAMP_BAR) {
          SetForeColor24(kBarGrey);
          FrameRect(r);
          ForeColor(1);
        }
      }
    }
    // The selection frame is drawn only while the current fill is the bar's own kind, or while the
    // text tool is active.
    if (d.showselect && (gs.fill_kind == d.fill_kind || gs.tool_net == TEXT_TOOL))
      Frame_Element(d, bar, area, gs.bar_selection[bar], true);
  }
  Cursor_Pop();
}

// Redraws one cell's frame straight into the window, with no full repaint; it does nothing on an
// empty bar.
void Bar_DrawElementFrame(int16 id, bool8 selected) {
  const a_bar bar = gs.curr_bar < NBARS ? gs.curr_bar : EMPTY_BAR;
  if (Bar_Is_Empty(bar)) return;
  In_Bar([&](const Rect& area) { Frame_Element(gs.bard[bar], bar, area, id, selected); });
}

// A hover sets the cursor and targets a note at the cell under the mouse, given in screen
// coordinates, or clears it off every cell. A click clears the note and any pending jump. Shift or
// OPTIONKEY on a custom colour opens the colour picker; any other click selects the cell,
// resetting the sliders when the bar asks for it and shift is up.
void Bar_MouseDown(const a_mousestroke& stroke) {
  HWND window = nullptr;
  Rect area;
  if (!Custom_Get_Info(CUSTOM_BAR, window, area)) return;
  const a_bar bar = gs.curr_bar < NBARS ? gs.curr_bar : EMPTY_BAR;
  const int16 id = Bar_Find_Element(bar, area, stroke.lmouse);
  if (!stroke.button1) {
    if (id == BAR_NO_ID) {
      Cursor_Set_Shape(ARROW_CURSOR);
      Annot_Zap();
      return;
    }
    Cursor_Set_Shape(Is_Palette_Bar(bar) ? EYEDROPPER_CURSOR : FINGER_CURSOR);
    Rect r;
    Bar_ID_To_Rect(bar, area, id, r);
    a_annot_spec spec{};
    spec.kind = ANNOT_BAR;
    spec.just = JUST_LEFT;
    spec.ix = bar;
    spec.subx = id;
    spec.delay1 = 60;
    spec.delay2 = 60;
    spec.gref = Client_To_Screen_Rect(window, r);
    Annot_Set_Targ(spec);
    return;
  }
  Annot_Zap();
  Flush_Jump();
  if (id == BAR_NO_ID) {
    Sound_Effect(SND_NULL);
    return;
  }
  const bool8 shift = (stroke.mods & Keymod_Bit(SHIFTKEY)) != 0;
  const bool8 ctrl = (stroke.mods & Keymod_Bit(OPTIONKEY)) != 0;
  if (Is_Palette_Bar(bar) && (shift || ctrl) && id >= 0 && id < NCUSTOM_COLORS) {
    Sound_Effect(SND_SUBTOOL_ONESHOT);
    a_win_pixel32 color = gs.color_table[id];
    static constexpr char kPrompt[] = "Please choose a color...";
    if (Pick_Color(CStrSpan(kPrompt, sizeof kPrompt - 1), color)) {
      // The picker's alpha is replaced by the entry's old one, so only red, green and blue change;
      // the preferences keep the same three.
      color.a = gs.color_table[id].a;
      gs.color_table[id] = color;
      gs.pref.colors[id] = a_pixel24{color.r, color.g, color.b};
      Edge_Colors_To_Spec();
      // The entry changed under a selection that may stay the same: it is
      // applied again then.
      const bool8 same = gs.curr_bar == bar && gs.bar_selection[bar] == id;
      Intf_Bar_JumpToID(false, bar, id);
      if (same && gs.bard[bar].selectproc != nullptr) gs.bard[bar].selectproc();
    }
    Custom_Inval(CUSTOM_BAR);
    return;
  }
  Sound_Effect(SND_BAR_SELECT);
  Intf_Bar_JumpToID(gs.bard[bar].resetsliders && !shift, bar, id);
}

// --- Choosing -------------------------------------------------------------------------

void Intf_Bar_JumpToID(bool8 reset_sliders, a_bar bar, int16 id) {
  if (bar >= NBARS) return;
  const a_bar_row_desc& d = gs.bard[bar];
  if (id != BAR_NO_ID) {
    // A bar without elements has nothing to choose.
    if (Bar_Is_Empty(bar)) {
      Sound_Effect(SND_NULL);
      Flush_Jump();
      return;
    }
    id = Clamp_ID(d, id);
  }
  const bool8 marked = d.showselect && id == gs.bar_selection[bar];
  if (gs.curr_bar == bar && marked) {
    if (Bar_Align_Row(id)) Inval_Bar();
  } else {
    Bar_JumpToID2(!marked, reset_sliders, bar, id);
  }
  Flush_Jump();
}

// Switches the current bar when it differs. For a real, non-empty bar with an id, it clamps the
// id, scrolls to it, stores the selection and calls the select procedure when asked. Bar_Align_Row
// works on gs.curr_bar, not on bar.
void Bar_JumpToID2(bool8 call_select, bool8 reset_sliders, a_bar bar, int16 id) {
  if (bar >= NBARS) return;
  const bool8 changed = gs.curr_bar != bar;
  if (changed) SV_Set_Enum(SV_CURR_BAR, bar);
  bool8 scrolled = false;
  a_bar_row_desc& d = gs.bard[bar];
  if (Is_Real_Bar(bar) && id != BAR_NO_ID && !Bar_Is_Empty(bar)) {
    id = Clamp_ID(d, id);
    scrolled = Bar_Align_Row(id);
    const int16 old = gs.bar_selection[bar];
    // A human or ghost change on the same bar with no scroll redraws only the old and new frames.
    // Any other change invalidates the whole bar, and GHOST2 and STEALTH always do.
    const bool8 in_place = (gs.controller == HUMAN || gs.controller == GHOST) && !scrolled && !changed;
    if (in_place && d.showselect && old != id) Bar_DrawElementFrame(old, false);
    gs.bar_selection[bar] = id;
    if (Is_Edge_Bar(bar)) Edge_Colors_To_Spec();
    if (in_place && d.showselect) Bar_DrawElementFrame(id, true);
    if (call_select && d.selectproc != nullptr) d.selectproc();
  }
  if (changed || scrolled || gs.controller == GHOST2 || gs.controller == STEALTH) Inval_Bar();
  if (reset_sliders) Warp_Slider_Default();
}

// Sets a bar's selection without calling its select procedure. On the current bar it goes through
// Bar_JumpToID2 so the frames and scrolling follow.
void Intf_Bar_Blast(a_bar bar, int16 id) {
  if (bar >= NBARS) return;
  if (bar == gs.curr_bar) {
    Bar_JumpToID2(false, false, bar, id);
    return;
  }
  if (Bar_Is_Empty(bar) || id == BAR_NO_ID) return;
  const int16 old = gs.bar_selection[bar];
  gs.bar_selection[bar] = Clamp_ID(gs.bard[bar], id);
  if (Is_Edge_Bar(bar)) Edge_Colors_To_Spec();
  // A new font picked while the glyph bar is showing rebuilds the glyph list for that font.
  if (bar == FONT_BAR && gs.curr_bar == GLYPH_BAR && gs.bar_selection[bar] != old) Glyph_List_Init();
}

namespace {
// A tag shows its bar with the bar's own selection (nothing particular on a
// bar without elements).
void Jump_To_Own(a_bar bar) {
  // Jumps with the bar's own stored selection, so a selection already marked is not applied again;
  // an empty bar is shown without a choice.
  Intf_Bar_JumpToID(false, bar, Bar_Is_Empty(bar) ? BAR_NO_ID : gs.bar_selection[bar]);
}
}  // namespace

void Bar_Jump_Stamp() { Jump_To_Own(STAMP_BAR); }
void Bar_Jump_Border() { Jump_To_Own(BORDER_BAR); }
// The canvas count depends on the current unit's kind, so it is recounted and its rows redone
// before the jump.
void Bar_Jump_Canvas() {
  Set_Ids(CANVAS_BAR, 1, Canvas_Count(Curr_Unit_Kind()));
  Keep_Within(CANVAS_BAR);
  Count_Rows(gs.bard[CANVAS_BAR]);
  Jump_To_Own(CANVAS_BAR);
}
void Bar_Jump_Gradient() { Jump_To_Own(GRADIENT_BAR); }
void Bar_Jump_Pattern() { Jump_To_Own(PATTERN_BAR); }
void Bar_Jump_Font() { Jump_To_Own(FONT_BAR); }
void Bar_Jump_Palette() { Jump_To_Own(PAINT_COLORBAR); }
void Bar_Jump_Grid_Color() { Jump_To_Own(GRIDLINES_COLORBAR); }
void Bar_Jump_Outl_Color() { Jump_To_Own(EDGE_OUTL_COLORBAR); }
void Bar_Jump_Cutl_Color() { Jump_To_Own(CUTLINES_COLORBAR); }
void Bar_Jump_Bord_Color() { Jump_To_Own(EDGE_BORD_COLORBAR); }
void Bar_Jump_Symb_Color() { Jump_To_Own(SYMBOLS_COLORBAR); }
// The layer bar has no selection here; only the current bar changes.
void Bar_Jump_Layers() { SV_Set_Enum(SV_CURR_BAR, LAYER_BAR); }
// The list is built for the selected font first, and BAR_NO_ID shows the bar without choosing a
// glyph.
void Bar_Jump_Glyphs() {
  Glyph_List_Init();
  Intf_Bar_JumpToID(false, GLYPH_BAR, BAR_NO_ID);
}

// Each tag is lit while its bar is current; the argument is ignored.
bool8 Calc_Hilite_Canvas(int16) { return gs.curr_bar == CANVAS_BAR; }
bool8 Calc_Hilite_Stamp(int16) { return gs.curr_bar == STAMP_BAR; }
bool8 Calc_Hilite_Glyphs(int16) { return gs.curr_bar == GLYPH_BAR; }
bool8 Calc_Hilite_Palette(int16) { return gs.curr_bar == PAINT_COLORBAR; }
bool8 Calc_Hilite_Font(int16) { return gs.curr_bar == FONT_BAR; }
bool8 Calc_Hilite_Layers(int16) { return gs.curr_bar == LAYER_BAR; }
bool8 Calc_Hilite_Pattern(int16) { return gs.curr_bar == PATTERN_BAR; }
bool8 Calc_Hilite_Border(int16) { return gs.curr_bar == BORDER_BAR; }
bool8 Calc_Hilite_Gradient(int16) { return gs.curr_bar == GRADIENT_BAR; }
bool8 Calc_Hilite_Grid_Color(int16) { return gs.curr_bar == GRIDLINES_COLORBAR; }
bool8 Calc_Hilite_Outl_Color(int16) { return gs.curr_bar == EDGE_OUTL_COLORBAR; }
bool8 Calc_Hilite_Cutl_Color(int16) { return gs.curr_bar == CUTLINES_COLORBAR; }
bool8 Calc_Hilite_Bord_Color(int16) { return gs.curr_bar == EDGE_BORD_COLORBAR; }
bool8 Calc_Hilite_Symb_Color(int16) { return gs.curr_bar == SYMBOLS_COLORBAR; }

// Returns 1 for the page that is the text phase grid's value, 2 for pages 1 to 3 whose effect
// toggle is on (outline, glow, then shadow), and 0 otherwise.
int16 Calc_Hilite_TextPhase(int16 page) {
  if (gs.grid_vals[TEXT_PHASE_GRID] == page) return 1;
  const a_toggle_enum effects[] = {TEXT_OUTL_TOGGLE, TEXT_GLOW_TOGGLE, TEXT_SHAD_TOGGLE};
  if (page >= 1 && page <= 3 && gs.toggle_vals[effects[page - 1]]) return 2;
  return 0;
}

// Every ring whose capability mask includes this bar's bit gets this bar as its current one.
void Intf_Synchronize_Rings(a_bar bar) {
  if (bar >= NBARS) return;
  for (int16 r = 0; r < NRINGS; ++r)
    if ((gs.ring_capability[r] & Bar_Bit(bar)) != 0) gs.bar_in_ring[r] = bar;
}

void Dropper_Jump_Back() {
  Intf_Synchronize_Rings(PAINT_COLORBAR);
  // The tool grid goes back to the tool stored in gs.dropper_jump only under the human controller.
  if (gs.controller == HUMAN) Grid_SetVal_Silent(TOOL_GRID, gs.dropper_jump);
}

namespace {
// Picking an effect colour also turns that effect on if it was off, then marks a text-adjust
// history step and applies the change.
void Text_Effect_Color(a_toggle_enum toggle) {
  if (!gs.toggle_vals[toggle]) Toggle_Blast(toggle, true);
  History_Set_Pending(OP_TEXT_ADJUST);
  Delta_Text_Minor();
}
// A selection outside the filled part of the table gives the zero colour instead of indexing past
// it.
a_win_pixel32 Bar_Color(a_bar bar) {
  const int16 id = gs.bar_selection[bar];
  return id >= 0 && id < std::min<int32>(gs.ncolor_table, NCOLOR_TABLE) ? gs.color_table[id] : a_win_pixel32{};
}
}  // namespace

void TextOutl_Color_Select() { Text_Effect_Color(TEXT_OUTL_TOGGLE); }
void TextGlow_Color_Select() { Text_Effect_Color(TEXT_GLOW_TOGGLE); }
void TextShad_Color_Select() { Text_Effect_Color(TEXT_SHAD_TOGGLE); }
// The chosen colour is stored in the preferences and everything is repainted, since cut lines can
// appear anywhere.
void CutLines_Color_Select() {
  gs.pref.cutlines_color = Bar_Color(CUTLINES_COLORBAR);
  Repaint_All();
}
void GridLines_Color_Select() {
  gs.pref.gridlines_color = Bar_Color(GRIDLINES_COLORBAR);
  Repaint_All();
}
// Both edge colours are copied together; it is called whenever either edge bar's selection or the
// colour table changes.
void Edge_Colors_To_Spec() {
  Set_Spec_Edge_Bord_Color(Bar_Color(EDGE_BORD_COLORBAR));
  Set_Spec_Edge_Outl_Color(Bar_Color(EDGE_OUTL_COLORBAR));
}

// The outline and border colour choices share the same photo-adjust history step and update.
void EdgeOutl_Color_Select() {
  History_Set_Pending(OP_PHOTO_ADJUST);
  Delta_Photo();
}
void EdgeBord_Color_Select() {
  History_Set_Pending(OP_PHOTO_ADJUST);
  Delta_Photo();
}
void Symbols_Color_Select() {
  History_Set_Pending(OP_SYMBOL_SETCOLOR);
  Delta_Symbol();
}

// --- Screenfuls and keys ---------------------------------------------------------------

void Bar_PrevRow() {
  // Steps the screenful only; the caller repaints.
  if (gs.curr_bar < NBARS) Prev_Row(gs.bard[gs.curr_bar]);
}

void Bar_NextRow() {
  if (gs.curr_bar < NBARS) Next_Row(gs.bard[gs.curr_bar]);
}

// Returns true only when the screenful start moved. Nothing moves on a bar with one screenful,
// with no bar panel, or for an id out of range.
bool8 Bar_Align_Row(int16 id) {
  if (gs.curr_bar >= NBARS) return false;
  a_bar_row_desc& d = gs.bard[gs.curr_bar];
  Rect area;
  if (d.nrows < 2 || !Bar_Area(area) || id < d.first_id || id > d.last_id) return false;
  const int16 start = Row_Of(d, id);
  if (start == d.rowstart_id) return false;
  d.rowstart_id = start;
  return true;
}

// Moves the bar's start to the screenful holding id, or to first_id when id is out of range,
// whether or not the bar is current.
void Bar_Find_Row_Containing(a_bar bar, int16 id) {
  if (bar >= NBARS) return;
  gs.bard[bar].rowstart_id = Row_Of(gs.bard[bar], id);
}

void Bar_JumpToPrevRow() {
  Bar_PrevRow();
  Inval_Bar();
  // Mouse-down events already queued are discarded after the step.
  FlushEvents(mDownMask, 0);
}

void Bar_JumpToNextRow() {
  Bar_NextRow();
  Inval_Bar();
  FlushEvents(mDownMask, 0);
}

// The 1-based number of the shown screenful: a start of 25 with ids from 1 and 12 cells gives 24 /
// 12 + 1 = 3. Without cells it is 1.
int16 Bar_CalcSequence() {
  if (gs.curr_bar >= NBARS) return 1;
  const a_bar_row_desc& d = gs.bard[gs.curr_bar];
  return d.ncells_tot > 0 ? int16((d.rowstart_id - d.first_id) / d.ncells_tot + 1) : 1;
}

// The browser starts at the bar's selection, or at its first id when the bar marks no selection; a
// confirmed choice jumps with the sliders reset.
void Ask_Stamp_Browser() {
  const a_bar bar = gs.curr_bar;
  if (bar >= NBARS || Bar_Is_Empty(bar)) {
    Sound_Effect(SND_NULL);
    return;
  }
  const a_bar_row_desc& d = gs.bard[bar];
  int16 chosen = d.showselect ? gs.bar_selection[bar] : d.first_id;
  if (Browser_Choose(bar, chosen)) Intf_Bar_JumpToID(true, bar, chosen);
}

void Ask_Stamp_Category() { Ask_Stamp_Browser(); }

// The face is drawn only when pixt is the same picture as the index button's source. The number is
// the current screenful, centred in 14 point black.
void Bar_Index_Draw(const Rect& bounds, a_pixt* pixt) {
  // The number stands alone on the button's bare face (the index icon's
  // squares would run through its strokes), in the panels' bold letters.
  const a_oneshot_item& face = g_oneshots[BAR_NOINDEX_BUTTON];
  if (pixt != nullptr && pixt->bits != nullptr && face.src_pixtx == g_oneshots[BAR_INDEX_BUTTON].src_pixtx)
    Pixt_DrawPartial(*pixt, face.src_rect, bounds, face.translucent ? ALPHA : transparent, nullptr);
  char number[8];
  const int n = std::snprintf(number, sizeof number, "%d", int(Bar_CalcSequence()));
  SetFont(gs.font_14pt);
  SetForeColor(0, 0, 0);
  {
    const Transparent_Text transparent;
    // A negative snprintf result is treated as an empty string.
    DrawStringCentered(CStrSpan(number, size_t(std::max(n, 0))), bounds);
  }
  ForeColor(1);
}

namespace {
// A button is shown when it has a node; the key filters only click buttons that are shown.
bool Shown(a_oneshot_enum ix) { return g_oneshots[ix].nodex != 0; }
}  // namespace

// A virtual key counts only when no character came with it. Page keys and square brackets click
// the previous or next screenful buttons. Home, end and the arrows move the selection on bars that
// mark one: in LRTB order up and down move a row's width and left and right move by 1, while TBLR
// swaps the two. A move past either end wraps to the other, with a refusal sound.
bool8 Bar_Arrow_KeyFilter(const a_keystroke& key) {
  const a_bar bar = gs.curr_bar;
  if (bar >= NBARS) return false;
  const a_bar_row_desc& d = gs.bard[bar];
  const uint8 c = key.charcode;
  const uint8 v = c == 0 ? key.virtcode : 0;
  if (v == VK_PRIOR || c == '[' || v == VK_NEXT || c == ']') {
    const a_oneshot_enum button = v == VK_PRIOR || c == '[' ? BAR_PREV_BUTTON : BAR_NEXT_BUTTON;
    if (!Shown(button)) return false;
    Oneshot_Click(button);
    return true;
  }
  const bool home = v == VK_HOME || c == '{', end = v == VK_END || c == '}';
  const bool up = v == VK_UP, down = v == VK_DOWN, left = v == VK_LEFT, right = v == VK_RIGHT;
  if (!(home || end || up || down || left || right) || !d.showselect) return false;
  if (Bar_Is_Empty(bar)) {
    Sound_Effect(SND_NULL);
    return true;
  }
  const int32 sel = gs.bar_selection[bar];
  const bool tblr = d.order == TBLR;
  int32 next = sel;
  // With LRTB, 8 cells across, ids 1..30 and a selection of 3, up gives -5, which is below 1, so
  // it wraps to 30.
  if (home) next = d.first_id;
  else if (end) next = d.last_id;
  else if (up) next = sel - (tblr ? 1 : std::max<int16>(1, d.ncells_h));
  else if (down) next = sel + (tblr ? 1 : std::max<int16>(1, d.ncells_h));
  else if (left) next = sel - (tblr ? std::max<int16>(1, d.ncells_v) : 1);
  else next = sel + (tblr ? std::max<int16>(1, d.ncells_v) : 1);
  bool wrapped = false;
  if (next < d.first_id) {
    next = d.last_id;
    wrapped = true;
  } else if (next > d.last_id) {
    next = d.first_id;
    wrapped = true;
  }
  Sound_Effect(wrapped ? SND_NULL : SND_SUBTOOL_ONESHOT);
  // The move is not held to the shown screenful; the jump scrolls the bar to the new id.
  Intf_Bar_JumpToID(true, bar, int16(next));
  return true;
}

bool8 BarTags_KeyFilter(const a_keystroke& key) { return Bar_Arrow_KeyFilter(key); }

// A plain or shifted i clicks the index button; with option or command held, the key is left for
// others.
bool8 I_KeyFilter(const a_keystroke& key) {
  if (key.charcode != 'i' && key.charcode != 'I') return false;
  if ((key.mods & (Keymod_Bit(OPTIONKEY) | Keymod_Bit(COMMANDKEY))) != 0) return false;
  if (!Shown(BAR_INDEX_BUTTON)) return false;
  Oneshot_Click(BAR_INDEX_BUTTON);
  return true;
}

// --- Font thumbnails ------------------------------------------------------------------

namespace {

uint32 Font_Count() {
  uint32 first = 1, last = 0;
  Count_Fonts(first, last);
  return last;
}

// Whether the font selected in the sample world for the entry named name
// draws in the entry's own face: the host resolved the name to the same
// family, from a file that is still there.
bool Font_Is_Drawable(CUStrSpan name) {
  HDC dc = Get_GWorld_HDC(g_sample_world);
  HFONT font = dc != nullptr ? Host_DC_Font(dc) : nullptr;
  HostFontFaceInfo info;
  if (font == nullptr || !Host_Font_Describe(font, &info) || info.file.empty()) return false;
  if (FILE* f = std::fopen(info.file.c_str(), "rb")) {
    std::fclose(f);
  } else {
    return false;
  }
  size_t n = 0;
  while (n < name.size() && name[n] != 0) ++n;
  const std::string want = Host_Utf16_To_Utf8(name.data(), n);
  return want.size() == info.family.size() &&
         std::equal(want.begin(), want.end(), info.family.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
         });
}

// Counts units up to the first zero or the end of the span.
int16 Units(CUStrSpan s) {
  int16 n = 0;
  while (n < int16(s.size()) && s[size_t(n)] != 0) ++n;
  return n;
}

// Draws len units at x on the baseline in that font; the pen's x after them.
int16 Draw_Run(const a_fontspec& spec, int16 x, int16 baseline, const UniChar* s, int32 len) {
  if (len <= 0) return x;
  Draw_Unicode_Text(spec, x, baseline, s, len);
  SetFont(spec);
  return int16(x + uStringWidth2(s, len));
}

}  // namespace

// Each part is checked before it is disposed and then nulled, so a second call finds nothing left
// to free.
void Font_Cache_Stop() {
  if (!Is_Null_PixMap(g_font_cache.samples)) Dispose_PixMap(g_font_cache.samples);
  Null_PixMap(g_font_cache.samples);
  if (g_sample_world != nullptr) Dispose_GWorld(g_sample_world);
  g_sample_world = nullptr;
  g_font_cache.nfonts = 0;
  g_font_todo = 0;
}

// Starts from a stopped cache. The sheet has one cell per font, FONT_CACHE_PER_ROW to a row, so
// with 10 to a row 25 fonts need 3 rows. If either the sheet or the sample world cannot be made,
// everything is stopped again. The fonts still to do are those not already marked.
void Font_Cache_Init() {
  Font_Cache_Stop();
  const uint32 n = Font_Count();
  g_font_cache.size = Point{FONT_CELL_V, FONT_CELL_H};
  g_font_cache.nfonts = n;
  g_font_todo = 0;
  if (n == 0) return;
  const int32 rows = int32((n + FONT_CACHE_PER_ROW - 1) / FONT_CACHE_PER_ROW);
  New_PixMap(g_font_cache.samples, Rect{0, 0, int16(rows * FONT_CELL_V), int16(FONT_CACHE_PER_ROW * FONT_CELL_H)}, 8,
             gray_ctable2);
  if (Is_Null_PixMap(g_font_cache.samples) ||
      New_GWorld(Rect{0, 0, FONT_CELL_V, FONT_CELL_H}, 32, nullptr, g_sample_world) != noErr) {
    Font_Cache_Stop();
    return;
  }
  for (uint32 f = 1; f <= n; ++f)
    if (!Is_Font_Thumbnailed(f)) ++g_font_todo;
}

int32 Font_Cache_Todo() { return g_font_todo; }

const PixMap& Font_Cache_Samples() { return g_font_cache.samples; }

// Cells are numbered row by row from font 1: with 10 to a row, font 13 is in row 1, column 2.
// Fonts out of range, or a missing sheet, give an empty box.
bool8 Font_Cache_Box(uint32 fontx, Rect& box) {
  box = Rect{0, 0, 0, 0};
  if (fontx < 1 || fontx > g_font_cache.nfonts || Is_Null_PixMap(g_font_cache.samples)) return false;
  const int32 i = int32(fontx - 1);
  const int16 left = int16(i % FONT_CACHE_PER_ROW * FONT_CELL_H), top = int16(i / FONT_CACHE_PER_ROW * FONT_CELL_V);
  box = Rect{top, left, int16(top + FONT_CELL_V), int16(left + FONT_CELL_H)};
  return true;
}

// Draws the font's name in black on white in the 32-bit sample world, then copies it into the
// font's 8-bit cell and marks the font done. Names the font can write appear in the font itself.
// Other names appear in the interface font, after a small square for PI fonts, followed by the
// letters a to d in the font when it is drawable.
void Make_Font_Thumbnail(uint32 fontx) {
  Rect box;
  if (!Font_Cache_Box(fontx, box) || g_sample_world == nullptr) return;
  UniChar name[kFontNameUnits] = {};
  FontX_To_Name(fontx, UStrSpan(name, kFontNameUnits));
  const int16 nlen = Units(CUStrSpan(name, kFontNameUnits));
  const a_font_attrib_set attrib = Get_Font_Attrib(fontx);
  const bool symbolic = (attrib & (Attrib_Bit(IS_PI_FONT) | Attrib_Bit(IS_SP_FONT))) != 0;
  // The baseline sits three quarters of the way down the cell.
  const int16 baseline = FONT_CELL_V * 3 / 4;

  Push_GWorld(g_sample_world);
  const Rect cell{0, 0, FONT_CELL_V, FONT_CELL_H};
  SetForeColor(255, 255, 255);
  PaintRect(cell);
  SetForeColor(0, 0, 0);
  TextMode(srcOr);
  a_fontspec own;
  Null_FontSpec(own);
  own.fontID = fontx;
  own.size = kThumbnailSize;
  SetFont(own);
  const bool drawable = Font_Is_Drawable(CUStrSpan(name, kFontNameUnits));
  // A font that cannot write its own name (a script without Latin letters)
  // would show a row of boxes: it gets its name in the interface font, as a
  // symbol font does.
  bool writes_name = drawable;
  // The name counts as writable only if the font is drawable and has a glyph for every unit that
  // is not a space.
  for (int16 i = 0; i < nlen && writes_name; ++i)
    writes_name = name[i] == ' ' || Is_Glyph_Avail(fontx, name[i]);
  if (writes_name && !symbolic) {
    Draw_Run(own, 2, baseline, name, nlen);
  } else {
    a_fontspec ui = gs.font_12pt;
    ui.size = kThumbnailSize;
    ui.effects = 0;
    int16 x = 2;
    if ((attrib & Attrib_Bit(IS_PI_FONT)) != 0) {
      // The small black square that marks a symbol font, painted (the
      // interface font may have no glyph for it) at the letters' middle.
      constexpr int16 kSquare = 5;
      const int16 top = int16(baseline - kThumbnailSize / 3 - kSquare / 2);
      PaintRect(Rect{top, int16(x + 1), int16(top + kSquare), int16(x + 1 + kSquare)});
      static constexpr UniChar kBlank[] = {' '};
      x = Draw_Run(ui, int16(x + 1 + kSquare), baseline, kBlank, 1);
    }
    x = Draw_Run(ui, x, baseline, name, nlen);
    // What a few letters look like in a symbol font.
    if (drawable) {
      UniChar letters[4];
      int32 n = 0;
      for (UniChar c = 'a'; c <= 'd'; ++c)
        if (Is_Glyph_Avail(fontx, c)) letters[n++] = c;
      if (n > 0) {
        static constexpr UniChar kOpen[] = {' ', '('}, kClose[] = {')'};
        x = Draw_Run(ui, x, baseline, kOpen, 2);
        x = Draw_Run(own, x, baseline, letters, n);
        Draw_Run(ui, x, baseline, kClose, 1);
      }
    }
  }
  TextMode(srcCopy);
  ForeColor(1);
  Pop_GWorld();

  // One channel of the sample into the font's cell.
  const PixMap* src = Get_GWorld_PixMap(g_sample_world);
  PixMap& dst = g_font_cache.samples;
  const uint32 srb = PixMap_RowBytes(*src), drb = PixMap_RowBytes(dst);
  for (int16 y = 0; y < FONT_CELL_V; ++y) {
    const auto* s = reinterpret_cast<const a_win_pixel32*>(reinterpret_cast<const uint8*>(src->baseAddr) + y * srb);
    uint8* d = reinterpret_cast<uint8*>(dst.baseAddr) + (box.top + y) * drb + box.left;
    // Black on white makes the channels equal, so the green channel alone gives the grey level of
    // each pixel.
    for (int16 x = 0; x < FONT_CELL_H; ++x) d[x] = s[x].g;
  }
  // The count is lowered only the first time a font is marked, so redrawing a font already done
  // leaves it alone.
  if (!Is_Font_Thumbnailed(fontx)) {
    Mark_As_Thumbnailed(fontx);
    if (g_font_todo > 0) --g_font_todo;
  }
}

// Makes at most one thumbnail per call and returns true when it made one. A change in the number
// of fonts rebuilds the cache first.
bool8 Font_Cache_Step() {
  if (g_font_todo <= 0) return false;
  if (g_font_cache.nfonts != Font_Count()) Font_Cache_Init();
  for (uint32 f = 1; f <= g_font_cache.nfonts; ++f) {
    if (Is_Font_Thumbnailed(f)) continue;
    Make_Font_Thumbnail(f);
    return true;
  }
  // The count was wrong: every font has its sample.
  g_font_todo = 0;
  return false;
}

// A font without a sample gets one made now. The cursor steps through the four font shapes at most
// once every kCursorStepTicks; the unsigned tick difference stays right when TickCount wraps. The
// sample is copied centred in r, cut to the cell's size.
void Font_DrawElement(int16 id, const Rect& r) {
  const uint32 fontx = uint32(std::max<int16>(id, 0));
  if (g_font_cache.nfonts != Font_Count()) Font_Cache_Init();
  Rect box;
  if (!Font_Cache_Box(fontx, box)) return;
  if (!Is_Font_Thumbnailed(fontx)) {
    Make_Font_Thumbnail(fontx);
    const uint32 now = TickCount();
    if (now - g_thumbnail_last >= kCursorStepTicks) {
      g_thumbnail_last = now;
      g_thumbnail_cursorx = int16((g_thumbnail_cursorx + 1) % 4);
      Cursor_Set_Shape(a_cursor_shape(FONT0_CURSOR + g_thumbnail_cursorx));
    }
  }
  SetForeColor(255, 255, 255);
  PaintRect(r);
  ForeColor(1);
  const int16 w = std::min<int16>(FONT_CELL_H, int16(r.right - r.left));
  const int16 h = std::min<int16>(FONT_CELL_V, int16(r.bottom - r.top));
  if (w <= 0 || h <= 0) return;
  const int16 left = int16(r.left + (r.right - r.left - w) / 2), top = int16(r.top + (r.bottom - r.top - h) / 2);
  const Rect src{box.top, box.left, int16(box.top + h), int16(box.left + w)};
  Pix_To_Port(&g_font_cache.samples, nullptr, src, Rect{top, left, int16(top + h), int16(left + w)}, srcCopy,
              nullptr);
}

// --- The glyph bar -----------------------------------------------------------------------

namespace {

// The accented letters and signs offered for text fonts, in their order.
constexpr UniChar kAccented[] = {
    0x00A9, 0x00AE, 0x2122, 0x00AA, 0x00E3, 0x00E4, 0x00E1, 0x00E2, 0x00E0, 0x00E5, 0x0103, 0x0105, 0x00E6, 0x00E7,
    0x0107, 0x010D, 0x010F, 0x0111, 0x00F0, 0x00E9, 0x00EA, 0x00E8, 0x00EB, 0x011B, 0x0119, 0x00ED, 0x00EE, 0x00EC,
    0x00EF, 0x0131, 0x013A, 0x013E, 0x0142, 0x00F1, 0x0144, 0x0148, 0x00BA, 0x00F5, 0x00F3, 0x0151, 0x00F4, 0x00F2,
    0x00F6, 0x0153, 0x00FE, 0x0155, 0x0159, 0x015B, 0x0161, 0x015F, 0x0165, 0x0163, 0x00FA, 0x0171, 0x00FB, 0x00FC,
    0x00F9, 0x016F, 0x00FD, 0x00C1, 0x00C2, 0x00C0, 0x00C4, 0x00C5, 0x0102, 0x0104, 0x00C6, 0x0106, 0x010C, 0x00C7,
    0x010E, 0x00D0, 0x00C9, 0x00CA, 0x00C8, 0x00CB, 0x0114, 0x0118, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x0139, 0x0141,
    0x013D, 0x00D1, 0x0143, 0x0147, 0x00D5, 0x00D3, 0x0150, 0x00D4, 0x00D2, 0x00D6, 0x00D8, 0x0152, 0x00DE, 0x0154,
    0x0158, 0x015A, 0x0160, 0x015E, 0x00DF, 0x0164, 0x0162, 0x00DA, 0x0170, 0x00DB, 0x00DC, 0x00D9, 0x016E, 0x00DD,
    0x0178, 0x0179, 0x017D, 0x017B, 0x20AC, 0x00A3, 0x00A5, 0x0192, 0x00A1, 0x00BF, 0x2018, 0x2019, 0x2039, 0x203A,
    0x00AB, 0x00BB, 0x201C, 0x201D, 0x201E, 0x2026, 0x2014, 0x2022, 0x00B0, 0x2032, 0x2033, 0x00B9, 0x00B2, 0x00B3,
};
static_assert(std::size(kAccented) == 140);

// Characters the font lacks are skipped, and the list stops growing at MAX_GLYPHS.
void Add_Glyph(uint32 fontx, UniChar c) {
  if (n_glyphs < MAX_GLYPHS && Is_Glyph_Avail(fontx, c)) g_glyphs[n_glyphs++] = a_glyph_item{c, fontx};
}

}  // namespace

// PI fonts offer the printable ranges 33 to 126 and 160 to 255; other fonts offer kAccented,
// keeping only what the font has. A font out of range, or a scratch world that cannot be made,
// leaves the list empty. The glyph bar's ids are then redone to match.
void Glyph_List_Build(uint32 fontx) {
  n_glyphs = 0;
  g_glyph_fontx = fontx;
  // The font is tried in a scratch port, leaving the window's font alone.
  GWorldPtr scratch = nullptr;
  if (fontx >= 1 && fontx <= Font_Count() && New_GWorld(Rect{0, 0, 1, 1}, 32, nullptr, scratch) == noErr) {
    Push_GWorld(scratch);
    if ((Get_Font_Attrib(fontx) & Attrib_Bit(IS_PI_FONT)) != 0) {
      for (UniChar c = 33; c <= 126; ++c) Add_Glyph(fontx, c);
      for (UniChar c = 160; c <= 255; ++c) Add_Glyph(fontx, c);
    } else {
      for (UniChar c : kAccented) Add_Glyph(fontx, c);
    }
    Pop_GWorld();
    Dispose_GWorld(scratch);
  }
  a_bar_row_desc& d = gs.bard[GLYPH_BAR];
  Set_Ids(GLYPH_BAR, 1, n_glyphs);
  Keep_Within(GLYPH_BAR);
  Count_Rows(d);
  if (gs.curr_bar == GLYPH_BAR) Custom_Inval(CUSTOM_BAR);
}

// Rebuilds only when the font bar's selection differs from the font the list was built for, or
// when none was built.
void Glyph_List_Init() {
  const uint32 fontx = uint32(std::max<int16>(0, gs.bar_selection[FONT_BAR]));
  if (g_glyph_fontx != 0 && fontx == g_glyph_fontx) return;
  Glyph_List_Build(fontx);
}

void Glyph_DrawElement(int16 id, const Rect& r) { Glyph_DrawElement2(false, id, r); }

// The tile is 4 pixels smaller than the cell, with four shadows from offset 4 down to 1 growing
// darker beneath it. The character starts at three quarters of the tile's height and shrinks until
// it is narrower than the tile by more than 2 or reaches size 1: a tile 28 high starts at 21. It
// is centred across and, by ascent minus descent, down.
void Glyph_DrawElement2(bool8 hilite, int16 id, const Rect& r) {
  if (id < 1 || id > n_glyphs) return;
  const a_glyph_item& g = g_glyphs[id - 1];
  constexpr a_pixel24 kShadow[4] = {{164, 160, 160}, {139, 139, 139}, {119, 119, 119}, {99, 99, 99}};
  const Rect tile{r.top, r.left, int16(r.bottom - 4), int16(r.right - 4)};
  if (EmptyRect(tile)) return;
  for (int16 step = 0; step < 4; ++step) {
    SetForeColor24(kShadow[step]);
    PaintRoundRect(Moved(tile, int16(4 - step), int16(4 - step)), 11, 11);
  }
  SetForeColor24(hilite ? a_pixel24{247, 255, 183} : a_pixel24{255, 251, 247});
  PaintRoundRect(tile, 11, 11);
  SetForeColor24(hilite ? a_pixel24{247, 239, 51} : a_pixel24{217, 187, 183});
  FrameRoundRect(tile, 11, 11);
  // The character at three quarters of the tile's height, smaller while it
  // is too wide.
  a_fontspec spec;
  Null_FontSpec(spec);
  spec.fontID = g.fontx;
  const int16 tw = int16(tile.right - tile.left), th = int16(tile.bottom - tile.top);
  int16 width = 0;
  for (spec.size = std::max<int32>(1, th * 3 / 4); spec.size > 1; --spec.size) {
    SetFont(spec);
    width = uStringWidth2(&g.uchar, 1);
    if (width < tw - 2) break;
  }
  SetFont(spec);
  width = uStringWidth2(&g.uchar, 1);
  a_font_info info{};
  Get_Font_Info(info);
  const int16 x = int16(tile.left + (tw - width) / 2);
  const int16 y = int16(tile.top + (th + info.ascent - info.descent) / 2);
  SetForeColor24(hilite ? a_pixel24{255, 0, 0} : a_pixel24{99, 23, 71});
  {
    const Transparent_Text transparent;
    Draw_Unicode_Text(spec, x, y, &g.uchar, 1);
  }
  ForeColor(1);
}

// Every selection but text blocks is dropped first. Then, with no text selected the character
// becomes new text; with one text it goes into that text at the editor; with more it is refused.
void Glyph_Select() {
  const int16 id = gs.bar_selection[GLYPH_BAR];
  if (id < 1 || id > n_glyphs) {
    Sound_Effect(SND_NULL);
    return;
  }
  const UniChar c = g_glyphs[id - 1].uchar;
  Begin_Selection_Change();
  Obj_Select_None_Except(TEXT_BLOCK);
  End_Selection_Change();
  switch (Count(true, TEXT_KINDS)) {
    case 0: Text_Inject_Unicode(&c, 1); break;
    case 1: Ed_Ins_UBuf(&c, 1); break;
    default: Sound_Effect(SND_NULL); break;
  }
}

// --- The copy counter ------------------------------------------------------------------------

namespace {

// Three digit boxes kDigitW wide, kDigitStep apart, span 2 * 37 + 32 = 106 pixels; in an area 200
// wide the first starts 47 from the left and the others at 84 and 121.
constexpr int16 kDigitStep = 37;
constexpr int16 kDigitW = 32;
constexpr int16 kDigitH = 28;
constexpr int16 kDigitTop = 34;
constexpr int16 kPlaces[3] = {100, 10, 1};

Rect Digit_Box(const Rect& area, int16 i) {
  const int16 left = int16(area.left + (area.right - area.left - (2 * kDigitStep + kDigitW)) / 2 + i * kDigitStep);
  const int16 top = int16(area.top + kDigitTop);
  return Rect{top, left, int16(top + kDigitH), int16(left + kDigitW)};
}
// The arrow sits 2 pixels above its box, as high as its art and as wide as the box; Down_Triangle
// mirrors it 2 pixels below.
Rect Up_Triangle(const Rect& box) {
  const int16 h = int16(ART_COPY_UP.bottom - ART_COPY_UP.top);
  return Rect{int16(box.top - h - 2), box.left, int16(box.top - 2), box.right};
}
Rect Down_Triangle(const Rect& box) {
  const int16 h = int16(ART_COPY_DOWN.bottom - ART_COPY_DOWN.top);
  return Rect{int16(box.bottom + 2), box.left, int16(box.bottom + 2 + h), box.right};
}

}  // namespace

// The count is shown clamped to 0 to 999. A hundreds or tens digit is blank while the count is
// below its place value, and the units digit is always drawn: 7 shows only 7, while 105 shows 1, 0
// and 5. The arrows are skipped when their picture is missing.
void QCombo_Paint(const Rect& area) {
  Draw_Node_Background(NX_To_Loc(g_custom[CUSTOM_QCOMBO].nodex), area);
  a_pixt arrows;
  Null_Pixt(arrows);
  if (Pixt_Exists(ART_PICT_COPY_ARROWS)) (void)KPixt_Load_Checked(Pixt_Key(ART_PICT_COPY_ARROWS), arrows);
  const int16 n = std::clamp<int16>(g_doc.doc_ncopies, 0, 999);
  a_fontspec font = gs.font_18pt;
  for (int16 i = 0; i < 3; ++i) {
    const Rect box = Digit_Box(area, i);
    if (arrows.bits != nullptr) {
      Pixt_DrawPartial(arrows, ART_COPY_UP, Up_Triangle(box), ALPHA, nullptr);
      Pixt_DrawPartial(arrows, ART_COPY_DOWN, Down_Triangle(box), ALPHA, nullptr);
    }
    SetForeColor(255, 255, 255);
    PaintRect(box);
    SetForeColor(131, 143, 111);
    FrameRect(box);
    Rect inner = box;
    InsetRect(inner, 1, 1);
    SetForeColor(199, 211, 181);
    FrameRect(inner);
    // Leading zeros stay blank.
    if (n >= kPlaces[i] || i == 2) {
      const UniChar digit = UniChar('0' + n / kPlaces[i] % 10);
      SetFont(font);
      a_font_info info{};
      Get_Font_Info(info);
      const int16 w = uStringWidth2(&digit, 1);
      SetForeColor(0, 0, 0);
      // Declared inside the if, so transparent text ends with each digit and the port's mode is
      // back before the next box.
      const Transparent_Text transparent;
      Draw_Unicode_Text(font, int16(box.left + (kDigitW - w) / 2),
                        int16(box.top + (kDigitH + info.ascent - info.descent) / 2), &digit, 1);
    }
  }
  ForeColor(1);
  Pixt_Unload(arrows);
}

// The count is clamped to 0 to 999, and a clamped step sounds the limit: 995 + 10 stops at 999.
void QC_Delta(int16 d) {
  const int32 want = int32(g_doc.doc_ncopies) + d;
  const int32 got = std::clamp<int32>(want, 0, 999);
  Sound_Effect(got != want ? SND_LIMIT : SND_SUBTOOL_ONESHOT);
  g_doc.doc_ncopies = int16(got);
  Custom_Inval(CUSTOM_QCOMBO);
}

// Hovering over an arrow shows the finger, and anywhere else the arrow cursor. A click on an arrow
// steps the count by that box's place value, up or down.
void QCombo_MouseDown(const a_mousestroke& stroke) {
  HWND window = nullptr;
  Rect area;
  if (!Custom_Get_Info(CUSTOM_QCOMBO, window, area)) return;
  for (int16 i = 0; i < 3; ++i) {
    const Rect box = Digit_Box(area, i);
    const bool up = PtInRect(stroke.lmouse, Up_Triangle(box)), down = PtInRect(stroke.lmouse, Down_Triangle(box));
    if (!up && !down) continue;
    if (!stroke.button1) {
      Cursor_Set_Shape(FINGER_CURSOR);
      return;
    }
    QC_Delta(up ? kPlaces[i] : int16(-kPlaces[i]));
    return;
  }
  if (!stroke.button1) Cursor_Set_Shape(ARROW_CURSOR);
}

// Only up and down with no character are taken, stepping by 1, or by 10 with option held; every
// other key is passed on.
bool8 QCombo_KeyFilter(const a_keystroke& key) {
  if (key.charcode != 0 || (key.virtcode != VK_UP && key.virtcode != VK_DOWN)) return false;
  const int16 step = (key.mods & Keymod_Bit(OPTIONKEY)) != 0 ? 10 : 1;
  QC_Delta(key.virtcode == VK_UP ? step : int16(-step));
  return true;
}
