/*
 * Forwards each notice through the table of procedures g_notices to whatever procedure is
 * installed. kQuiet is a constant table in which every entry does nothing, answers FALSE or 0, or
 * (for bar_blast) only stores the bar's id. g_notices starts as a copy of kQuiet. Installing
 * procedures overwrites its fields, and Notices_Reset copies kQuiet back. Each forwarding function
 * reads the field when it is called, so a procedure installed later answers the very next notice.
 */
#include "controls/VoskNote.h"

namespace {

// The notices that do nothing.
constexpr a_notices kQuiet = {
    .slider_changed = [](int16, int16) {},
    .slider_blasted = [](int16) {},
    .toggle_paint = [](a_toggle_enum) {},
    .toggle_inval = [](a_toggle_enum) {},
    .oneshot_inval = [](a_oneshot_enum) {},
    .custom_inval = [](int16) {},
    .custom_paint = [](a_custom_enum) {},
    .custom_get_info = [](a_custom_enum, HWND&, Rect&) -> bool8 { return false; },
    .dynamic_label_inval = [](a_dynamic_label) {},
    .draw_decoration = [](a_decoration, const Rect&) {},
    .nav_inval = [] {},
    .cursor_set_shape = [](a_cursor_shape) {},
    .cursor_push_watch = [] {},
    .cursor_pop = [] {},
    .cursor_hide_custom = [] {},
    .calc_edit_cursor = [](uint16, const a_mousestroke&, a_tool) {},
    .custom_cursor_paint = [](const Rect&) {},
    .pstatus_set = [](CStrSpan) {},
    .status_due = []() -> int32 { return 0; },
    .status_recalc = [] {},
    .init_sp1 = [] {},
    .init_sp2 = [] {},
    .stop_sp = [] {},
    .bar_jump_to_id = [](bool8, a_bar, int16) {},
    // Without the interface a bar's value is only stored.
    .bar_blast = [](a_bar bar, int16 id) {
      // A bar at or beyond NBARS is dropped, so the write stays inside gs.bar_selection.
      if (bar < NBARS) gs.bar_selection[bar] = id;
    },
    .synchronize_rings = [](a_bar) {},
    .recent_lay_add = [](CStrSpan) {},
    .recent_add_path = [](const FSSpec&) {},
    .crop_screen_open = [] {},
};

}  // namespace

// A copy of kQuiet, so overwriting a field never changes kQuiet, which stays whole for
// Notices_Reset.
a_notices g_notices = kQuiet;
bool8 g_cursor_dirty = false;

// Installed procedures are replaced too, so afterwards Custom_Get_Info answers FALSE and
// Status_Due answers 0.
void Notices_Reset() { g_notices = kQuiet; }

void Toggle_Inval(a_toggle_enum ix) { g_notices.toggle_inval(ix); }
void OneShot_Inval(a_oneshot_enum ix) { g_notices.oneshot_inval(ix); }
void Custom_Inval(int16 customx) { g_notices.custom_inval(customx); }
void Custom_Paint(a_custom_enum ix) { g_notices.custom_paint(ix); }
// Under kQuiet, window and bounds keep whatever the caller passed in, so read them only on TRUE.
bool8 Custom_Get_Info(a_custom_enum ix, HWND& window, Rect& bounds) {
  return g_notices.custom_get_info(ix, window, bounds);
}
void Dynamic_Label_Inval(a_dynamic_label label) { g_notices.dynamic_label_inval(label); }
void Draw_Decoration(a_decoration decor, const Rect& rect) { g_notices.draw_decoration(decor, rect); }
void Nav_Inval() { g_notices.nav_inval(); }

void Cursor_Set_Shape(a_cursor_shape cursor) { g_notices.cursor_set_shape(cursor); }
void Cursor_Push_Watch() { g_notices.cursor_push_watch(); }
void Cursor_Pop() { g_notices.cursor_pop(); }
void Cursor_HideCustom() { g_notices.cursor_hide_custom(); }
void Calc_Edit_Cursor(uint16 vx, const a_mousestroke& stroke, a_tool tool) {
  g_notices.calc_edit_cursor(vx, stroke, tool);
}
void Custom_Cursor_Paint(const Rect& rect) { g_notices.custom_cursor_paint(rect); }

void PStatus_Set(CStrSpan text) { g_notices.pstatus_set(text); }
int32 Status_Due() { return g_notices.status_due(); }
void Status_ReCalc() { g_notices.status_recalc(); }
void Init_SP1() { g_notices.init_sp1(); }
void Init_SP2() { g_notices.init_sp2(); }
void Stop_SP() { g_notices.stop_sp(); }

void Bar_JumpToID(bool8 reset_sliders, a_bar bar, int16 id) { g_notices.bar_jump_to_id(reset_sliders, bar, id); }
// Under kQuiet, Bar_Blast(bar, 5) with a bar below NBARS sets gs.bar_selection[bar] to 5 and
// repaints nothing.
void Bar_Blast(a_bar bar, int16 id) { g_notices.bar_blast(bar, id); }
void Synchronize_Rings(a_bar bar) { g_notices.synchronize_rings(bar); }
void RecentLay_Add(CStrSpan label) { g_notices.recent_lay_add(label); }
void Recent_Add_Path(const FSSpec& path) { g_notices.recent_add_path(path); }
void Crop_Screen_Open() { g_notices.crop_screen_open(); }
