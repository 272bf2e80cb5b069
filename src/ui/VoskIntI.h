// The interface's item tables: every slider, icon grid, one-shot button,
// toggle and custom area a panel can show is a row of one of five tables,
// numbered as gs.slider_vals, gs.grid_vals and gs.toggle_vals index them. A
// row says where its artwork lies in which tool picture, which string names
// it, which history operation a use of it records, and which procedures
// decide its display state, filter keys and carry out its action. The tables
// are filled once at start-up (Intf_Init_Tables) and afterwards only the
// display state, the back pointer to the node and a few artwork rectangles
// change.
//
// The ids and the values' columns (ranges, defaults, steps, when a value is
// reset) are the controls layer's (controls/VoskItem.h), which the document
// and the objects read and set too. Also here: the small item procedures the
// tables name that belong to no other module.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <span>

#include "controls/VoskHistOp.h"
#include "controls/VoskItem.h"
#include "objects/VoskText.h"  // a_horz_just
#include "pixel/ArtKeys.h"     // a_art_item
#include "platform/SysLoop.h"  // a_keystroke, a_mousestroke
#include "platform/Types.h"
#include "platform/VoskDef.h"

// --- The rows -----------------------------------------------------------------------

// The display state of an item (4 is not used).
enum a_tri_state : uint8 { PLAIN_BUTTON = 0, HILITE_BUTTON = 1, DIM_BUTTON = 2, HIDDEN_BUTTON = 3 };

struct a_pixt;

// TRUE when the key was used.
using a_keyfilter_proc = bool8 (*)(const a_keystroke& key);
// The display state of an item; the argument is 0 (grids use
// a_grid_state_proc).
using a_state_proc = a_tri_state (*)(int16 arg);
// Whether element is a grid's current one.
using a_grid_state_proc = bool8 (*)(int16 element);
// The embedded label of a grid's element, instead of a fixed string.
using a_label_proc = void (*)(int16 element, UStrSpan label);
using a_item_proc = void (*)();
// A slider's step from its value now, asked for the plus button (upwards) or
// the minus button, with Shift held or not; replaces the fixed steps.
using a_step_proc = int16 (*)(bool8 upwards, bool8 shiftkey);
// Draws a one-shot button instead of its artwork.
using a_oneshot_draw_proc = void (*)(const Rect& bounds, a_pixt* pixt);
using a_custom_draw_proc = void (*)(const Rect& bounds);
using a_custom_hit_proc = void (*)(const a_mousestroke& stroke);

// The head every row has. stringx names the item: string list 500 for
// sliders, 200 for the others (the tip; a grid's element e uses stringx + e).
// The artwork of the plain state is src_rect of tool picture src_pixtx (0:
// none), whose size is the size of the item's node; version n lies n times
// (src_verh, src_verv) from it. src_pixtptr is the picture while some node
// shows the item (the node tree's picture cache keeps it). nodex is the slot
// of the item's node (0: not shown), state the display state last shown.
struct a_basic_item {
  a_keyfilter_proc keyfilter;  // NIL: no keys
  a_state_proc hiproc;         // NIL: always plain
  int16 stringx;
  a_label_proc string_calc;  // NIL: the string of stringx + element
  int16 src_pixtx;
  a_pixt* src_pixtptr;
  int16 src_verh;
  int16 src_verv;
  Rect src_rect;
  Rect src_marg;  // 0 in every row
  a_history_op history_op;  // recorded in pending_op on use (OP_NOP: none)
  bool8 translucent;        // artwork drawn with its alpha
  bool8 embed_flag;         // a text label is drawn into the item
  int16 embed_dx;
  int16 embed_dy;
  int16 embed_fontsize;  // 0: the interface font's own size
  a_horz_just embed_just;
  a_pixel24* embed_color;  // a swatch drawn into the button, or NIL
  a_when_init when_init;
  int16 nodex;
  a_tri_state state;
};

// A slider (its range, default and steps are in g_slider_values): the
// procedures of a thumb drag (a slider with thumb_trak follows the drag
// live), jump_proc on every change through Slider_SetVal, and incproc for a
// step that depends on the value.
struct a_slider_item : a_basic_item {
  Point thumbpos;
  a_item_proc thumb_init;
  a_item_proc thumb_trak;
  a_item_proc thumb_stop;
  a_item_proc jump_proc;
  a_step_proc incproc;
  bool8 show_reset;
};

// An icon grid: grid_ncells rows (v) by columns (h) of grid_cell (v height,
// h width) on screen, grid_sncells in the source picture when they differ
// (else 0), dividers grid_srcdiv in the source and grid_dstdiv on screen,
// cells overlapping by grid_overlap, a shadow grid_shadow wide along the
// right and bottom. A grid bound to a state variable stores its element
// through it; any other stores it in gs.grid_vals and calls grid_select.
// grid_hilite, when set, answers which element is current (the palette
// bar's tags) instead of the stored value.
struct a_grid_item : a_basic_item {
  bool8 grid_exclusive;
  a_grid_order grid_order;  // platform/VoskDef.h
  Point grid_sncells;
  Point grid_ncells;
  Point grid_cell;
  int16 grid_srcdiv;
  Point grid_dstdiv;
  int16 grid_overlap;
  int16 grid_shadow;
  int16 grid_defaultval;
  bool8 grid_is_statevar;
  a_item_proc grid_select;
  int16 grid_statevarx;  // an a_statevar (ui/VoskDelt.h)
  a_grid_state_proc grid_hilite;
};

// A one-shot button: its action, a procedure that draws it instead of its
// artwork, and the sound of a click (0: silent).
struct a_oneshot_item : a_basic_item {
  a_item_proc one_proc;
  a_oneshot_draw_proc one_draw;
  int16 one_sound;
};

// A toggle: toggle_proc runs after its value flipped. No row binds a toggle
// to a state variable (the two that show one are driven from its side).
struct a_toggle_item : a_basic_item {
  bool8 toggle_defaultval;
  bool8 toggle_is_statevar;
  a_item_proc toggle_proc;
  int16 toggle_statevarx;
};

// A custom area: its owner's procedures to paint it, take a mouse stroke
// and be left.
struct a_custom_item : a_basic_item {
  a_custom_draw_proc custom_draw;
  a_custom_hit_proc custom_hit;
  a_item_proc custom_exit;
};

// The tables.
extern std::array<a_slider_item, NSLIDERS> g_sliders;
extern std::array<a_grid_item, NGRIDS> g_grid;
extern std::array<a_oneshot_item, NONESHOTS> g_oneshots;
extern std::array<a_toggle_item, NTOGGLES> g_toggles;
extern std::array<a_custom_item, NCUSTOMS> g_custom;

// --- The rows as they are declared ------------------------------------------------

// Every control is declared once, as one row keyed by its id that carries
// its string, artwork, history operation, sound and procedures; the fill
// procedures copy the rows into the tables. A procedure keeps the name it
// was declared by, so that the tables can be read back by name. A row that
// has no procedure to act says why (inert); a row may not have both.
template <typename F>
struct a_named {
  F proc = nullptr;
  const char* name = nullptr;
};

struct a_slider_row {
  a_slider_enum id;
  a_history_op history_op = OP_NOP;
  a_named<a_state_proc> state;
  a_named<a_item_proc> action;  // jump_proc: every change of the value
  a_named<a_item_proc> init;    // the thumb drag's
  a_named<a_item_proc> trak;
  a_named<a_item_proc> stop;
  a_named<a_step_proc> step;
  const char* inert = nullptr;
};
struct a_grid_row {
  a_grid_enum id;
  const a_art_item* art = nullptr;
  int16 stringx = 0;
  a_history_op history_op = OP_NOP;
  a_named<a_grid_state_proc> state;
  a_named<a_item_proc> select;
  int16 statevar = -1;  // the a_statevar that stores the element (-1: none)
  a_named<a_keyfilter_proc> keys;
  a_named<a_label_proc> label;
  bool8 embed = false;
  const char* inert = nullptr;
};
struct a_oneshot_row {
  a_oneshot_enum id;
  const a_art_item* art = nullptr;
  int16 stringx = 0;
  a_history_op history_op = OP_NOP;
  a_named<a_state_proc> state;
  a_named<a_item_proc> action;
  a_named<a_keyfilter_proc> keys;
  a_named<a_oneshot_draw_proc> draw;
  int16 sound = 0;
  bool8 embed = false;
  const char* inert = nullptr;
};
struct a_toggle_row {
  a_toggle_enum id;
  const a_art_item* art = nullptr;
  int16 stringx = 0;
  a_history_op history_op = OP_NOP;
  a_named<a_state_proc> state;
  a_named<a_item_proc> proc;
  const char* inert = nullptr;
};
struct a_custom_row {
  a_custom_enum id;
  a_named<a_keyfilter_proc> keys;
  a_named<a_custom_draw_proc> paint;
  a_named<a_custom_hit_proc> mouse;
  a_named<a_item_proc> exit;
  const char* inert = nullptr;
};

std::span<const a_slider_row> Slider_Rows();
std::span<const a_grid_row> Grid_Rows();
std::span<const a_oneshot_row> OneShot_Rows();
std::span<const a_toggle_row> Toggle_Rows();
std::span<const a_custom_row> Custom_Rows();

// The tables' part of Intf_Init (ui/VoskIntf.h), run once the interface
// state is built: Init_Sliders, Init_Grids, Init_OneShots, Init_Toggles,
// Init_Custom in this order. Each clears its whole table and fills every
// row; Init_Sliders then puts every slider at its default.
void Intf_Init_Tables();
void Init_Sliders();
void Init_Grids();
void Init_OneShots();
void Init_Toggles();
void Init_Custom();

// Whether element lies among a grid's rows x columns.
bool8 Is_Grid_Element(int16 grid, int16 element);

// --- The item procedures of the tables ------------------------------------------------

// Plain while the disc printer's burn (print) toggle is on, else hidden;
// the disc printer's OK button is hidden while both are off.
a_tri_state Calc_Is_Flex_Burning(int16 arg);
a_tri_state Calc_Is_Flex_Printing(int16 arg);
a_tri_state Calc_Flex_OK_Vis(int16 arg);
// Plain while a text range is selected in the text editor, else hidden.
a_tri_state Calc_Override_Vis(int16 arg);
// The print panel's outer diameter: dimmed for a round disc of the hub
// printable or the standard medium (its outer diameter is the disc's, shown
// and not to be changed), plain for a custom medium.
a_tri_state Calc_OuterD_Vis(int16 arg);
// The plain colour tag is always current.
bool8 Calc_Hilite_PaletteD(int16 element);
// The text size's step: 1, or with Shift to the next standard size (4, 5 ..
// 288) above the size, or below it.
int16 Calc_Text_Inc(bool8 upwards, bool8 shiftkey);
// The name of media slot element of the current direct-print kind.
void Calc_Media_Name(int16 element, UStrSpan label);
// The chosen media slot becomes the document's and its kind's; the print
// adjustments follow it.
void Print_SelectMedia();
void Jump_Print_Adjust();
// The disc printer's density and quality into the media settings.
void Delta_Zadaz();
// With the proportions kept, the photo's horizontal and vertical sizes (and
// its size) become their average, without an action or a history step of
// their own; then the photo and the tool panel follow.
void Delta_Constrain();
// A shadow slider turns the photo's shadow on.
void Delta_Photo_Shadow();
// An effect turned on shows its page of the text (photo) panel.
void Do_Text_Glow_Toggle();
void Do_Text_Shad_Toggle();
void Do_Text_Outl_Toggle();
void Do_Photo_Shad_Toggle();
void Delta_Photo_Phase();
void Delta_Edge();
void Delta_Pack_Kind();
void Delta_Sort_Grid();
void Delta_Proj_Age();
void GridLines_Toggle();
// A grid-line slider turns the grid lines on; Center also puts the ruler
// origin at the middle of the unit.
void GridLines_Delta();
void GridLines_Center();
void CutLines_Toggle();
void Rulers_Toggle();
void Rulers_Delta_Units();
// The disc printer's copies: 1, or until the printer runs empty (0).
void QCombo_Reset();
void QCombo_All();
void Paper_OK();
void Paper_Cancel();
// The layout chooser's keys: Return (or the keypad's Enter) presses OK
// while a layout is highlighted (sound 136 while none is), Escape presses
// Cancel.
bool8 Paper_OK_KeyFilter(const a_keystroke& key);
bool8 Paper_Cancel_KeyFilter(const a_keystroke& key);
void PaperEcho_PaintAll(const Rect& bounds);
void Flex_Burn_Toggle();
void Do_Text_Undl_Toggle();
void Feed_Select();
