// Notices: what the document, the objects and the controls' setters tell the
// interface, which sits above them: a control or a panel area to be painted
// again, the pointer's shape and the busy pointer, the status line, the
// per-document state of the panels, a palette bar's choice, the recent lists,
// a screen of its own to open.
//
// Each notice is a procedure of g_notices. The interface installs its own at
// start-up (the pointer's with Cursor_Init, the others with Intf_Init); until
// then a notice does nothing, and a question answers "not shown". A notice is
// answered before it returns, so what the interface paints comes in the order
// the notices are raised.
#pragma once

#include "controls/VoskItem.h"
#include "platform/Quickdraw.h"  // HWND
#include "platform/SysLoop.h"    // a_mousestroke
#include "platform/Types.h"
#include "platform/VoskDef.h"

struct FSSpec;

// The pointer's shapes.
enum a_cursor_shape : int16 {
  ARROW_CURSOR = 0,
  TINY_CURSOR = 1,
  EYEDROPPER_CURSOR = 2,
  EYEMINUS_CURSOR = 3,
  EYEPLUS_CURSOR = 4,
  BRUSH_CURSOR = 5,
  ZOOMEQUAL_CURSOR = 6,
  ZOOMPLUS_CURSOR = 7,
  ZOOMMINUS_CURSOR = 8,
  PENCIL_CURSOR = 9,
  CROSSHAIR_CURSOR = 10,
  GRABBER_CURSOR = 11,
  GRABBER2_CURSOR = 12,
  RESIZE_L_CURSOR = 13,
  RESIZE_R_CURSOR = 14,
  CENTER_CURSOR = 15,
  BUCKET_CURSOR = 16,
  SPRAY_CURSOR = 17,
  SPIN_CURSOR = 18,
  FINGER_CURSOR = 19,
  FINGERX_CURSOR = 20,
  LCORNER_CURSOR = 21,
  RCORNER_CURSOR = 22,
  UPDOWN_CURSOR = 23,
  FOURCORNERS_CURSOR = 24,
  DRAG_PLUS_CURSOR = 25,
  DRAG_MINUS_CURSOR = 26,
  CARET_CURSOR = 27,
  FONT0_CURSOR = 28,
  FONT1_CURSOR = 29,
  FONT2_CURSOR = 30,
  FONT3_CURSOR = 31,
  BLINKS_CURSOR = 32,
  NCURSOR_SHAPES = 33,
};

// The looks of the panels' backgrounds and strips.
enum a_decoration : uint8 {
  DECORATION_NOPAINT = 0,
  DECORATION_SOLIDCOLOR = 1,  // a division's own colour
  DECORATION_STRIPED = 2,     // the light stripe
  DECORATION_DARKSTRIPE = 3,
  DECORATION_BLUELINE = 4,
  DECORATION_DOTTED = 5,      // the pasteboard's 8 x 8 pattern
  DECORATION_SOLIDGRAY = 6,   // the pasteboard grey
  DECORATION_STRIPED_RT = 7,  // light stripe with a grey line along the right edge
  DECORATION_PARQUET = 8,
  DECORATION_BARLINE = 9,
};

// The panels' labels whose text is worked out as they are drawn (a label's
// string index below 0): the print adjustment across and down, the layout's
// name, the page of examples shown.
enum a_dynamic_label : int16 {
  DYNAMIC_NUDGE_X = -1,
  DYNAMIC_NUDGE_Y = -2,
  DYNAMIC_LAYOUT_NAME = -3,
  DYNAMIC_EXAMPLES_PAGE = -4,
};

struct a_notices {
  // --- Controls and panel areas
  // A slider's value was stored by Slider_SetVal (old: the value before):
  // the slider shown is redrawn, its history operation made pending and its
  // procedure run.
  void (*slider_changed)(int16 slider, int16 old);
  // A slider's value was stored by Slider_Blast: the slider shown is redrawn.
  void (*slider_blasted)(int16 slider);
  // A state variable shown by a toggle changed: the toggle is repainted now.
  void (*toggle_paint)(a_toggle_enum ix);
  void (*toggle_inval)(a_toggle_enum ix);
  void (*oneshot_inval)(a_oneshot_enum ix);
  void (*custom_inval)(int16 customx);
  void (*custom_paint)(a_custom_enum ix);
  bool8 (*custom_get_info)(a_custom_enum ix, HWND& window, Rect& bounds);
  void (*dynamic_label_inval)(a_dynamic_label label);
  void (*draw_decoration)(a_decoration decor, const Rect& rect);
  void (*nav_inval)();
  // --- The pointer
  void (*cursor_set_shape)(a_cursor_shape cursor);
  void (*cursor_push_watch)();
  void (*cursor_pop)();
  void (*cursor_hide_custom)();
  void (*calc_edit_cursor)(uint16 vx, const a_mousestroke& stroke, a_tool tool);
  void (*custom_cursor_paint)(const Rect& rect);
  // --- Status line and the per-document state of the panels
  void (*pstatus_set)(CStrSpan text);
  int32 (*status_due)();
  void (*status_recalc)();
  void (*init_sp1)();
  void (*init_sp2)();
  void (*stop_sp)();
  // --- Palette bars and recent lists
  void (*bar_jump_to_id)(bool8 reset_sliders, a_bar bar, int16 id);
  void (*bar_blast)(a_bar bar, int16 id);
  void (*synchronize_rings)(a_bar bar);
  void (*recent_lay_add)(CStrSpan label);
  void (*recent_add_path)(const FSSpec& path);
  // --- Screens
  void (*crop_screen_open)();
};

// The notices installed: at first, and after Notices_Reset, those that do
// nothing (a value-initialised a_notices holds no procedures at all and is
// never installed).
extern a_notices g_notices;
// Every notice back to doing nothing.
void Notices_Reset();

// --- The notices by name ---------------------------------------------------------------
//
// The interface answers the notice X with its procedure Intf_X (and
// Crop_Screen_Open with Photo_Crop), whose declaration says what it does.

// Repainting: the item's or area's node invalidated (Custom_Paint: painted at
// once); nothing while it is not shown. Custom_Get_Info: the window and
// bounds of a custom area, FALSE while it is not shown.
void Toggle_Inval(a_toggle_enum ix);
void OneShot_Inval(a_oneshot_enum ix);
void Custom_Inval(int16 customx);
void Custom_Paint(a_custom_enum ix);
bool8 Custom_Get_Info(a_custom_enum ix, HWND& window, Rect& bounds);
void Dynamic_Label_Inval(a_dynamic_label label);
// Fills rect with a decoration in the current port.
void Draw_Decoration(a_decoration decor, const Rect& rect);
// The navigator's miniature is made again from idle time.
void Nav_Inval();

// The pointer: a shape; the busy pointer shown over the pointer saved, and
// the saved pointer back; the outline of a painting tool taken off; the
// cursor of a painting tool at a stroke of view vx.
void Cursor_Set_Shape(a_cursor_shape cursor);
void Cursor_Push_Watch();
void Cursor_Pop();
void Cursor_HideCustom();
void Calc_Edit_Cursor(uint16 vx, const a_mousestroke& stroke, a_tool tool);
// The document view painted rect of the main window afresh: the outline or
// crosshair lines of the pointer shown there are drawn again within rect
// (they are inverted pixels, which the painting took away).
void Custom_Cursor_Paint(const Rect& rect);
// Set by whoever changes what an outline shows (the stamp's warp, the
// brush): the next change of the pointer draws the outline again even at the
// same centre.
extern bool8 g_cursor_dirty;

// The layer bar's status column; the status line's next recalculation is
// due at tick Status_Due (0 while there is no status line), and
// recalculated by Status_ReCalc.
void PStatus_Set(CStrSpan text);
int32 Status_Due();
void Status_ReCalc();
// A document's panels' state: Init_SP1 once its units exist, Init_SP2 once
// its layout is known, Stop_SP when it is closed.
void Init_SP1();
void Init_SP2();
void Stop_SP();

// A palette bar's element chosen (as a person chooses it); every ring that
// may show bar shows it.
void Bar_JumpToID(bool8 reset_sliders, a_bar bar, int16 id);
// A bar's value set from an object's values, without applying it: the bar
// shown moves its mark to id. (Before the interface is there, the value is
// only stored.)
void Bar_Blast(a_bar bar, int16 id);
void Synchronize_Rings(a_bar bar);
// A document was made on the catalogue layout of this label; a project
// file was opened or saved.
void RecentLay_Add(CStrSpan label);
void Recent_Add_Path(const FSSpec& path);

// The crop screen of the lone selected photo (a double click on a photo
// opens it).
void Crop_Screen_Open();
