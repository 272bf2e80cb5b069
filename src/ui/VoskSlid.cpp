/*
 * Draws and drives an on-screen slider made of six parts: label, rack, thumb, minus and plus
 * buttons, and a reset button. Each part's box is a fixed offset from the slider's node. Every
 * part is painted by Draw_Part, which combines the whole slider's state with the part's own and
 * paints offscreen when an area opens. Mouse input enters through Slider_Track, which opens the
 * file-wide tracking record, finds the part under the pointer and passes the press to
 * Slider_MouseDown for stepping, dragging or reset. The thumb, value-mapping and annotation
 * routines do nothing until Slider_Open has filled that record; Slider_Close ends it.
 */
#include "ui/VoskSlid.h"

#include <algorithm>
#include <cstdlib>

#include "doc/VoskRend.h"
#include "host/HostClock.h"
#include "pixel/ArtItems.h"
#include "pixel/Draw.h"
#include "pixel/Fast.h"
#include "pixel/SysPixt.h"
#include "pixel/TextUtil.h"
#include "platform/Events.h"
#include "platform/QDRect.h"
#include "platform/Quickdraw.h"
#include "platform/SysSound.h"
#include "platform/SysTrack.h"
#include "platform/SysWin.h"
#include "platform/VoskDef.h"
#include "platform/VoskErr.h"
#include "platform/Windowv.h"
#include "controls/VoskDelt.h"
#include "ui/VoskIntf.h"
#include "ui/VoskStus.h"

// Tracking record shared by every tracking routine below; only meaningful while active is set,
// which Slider_Open sets and Slider_Close clears.
a_slider_track qq = {};

namespace {

// The thumb's travel: the rack's width less the thumb's.
constexpr int16 kThumbWidth = 18;
// 249 - 18 = 231 pixels, so the thumb's left edge runs from 0 to 231 relative to the node.
constexpr int16 kThumbTravel = 249 - kThumbWidth;

// The parts' boxes at the thumb's left end (top, left, bottom, right).
constexpr Rect kPartBox[] = {
    {0, 0, 17, 249},     // label
    {23, 0, 28, 249},    // rack
    {17, 0, 34, 18},     // thumb at p = 0
    {10, 254, 34, 285},  // minus
    {10, 285, 34, 316},  // plus
    {0, 196, 16, 251},   // reset
};
// What the rack is drawn over: its band with the thumb's rows.
constexpr Rect kRackBand = {17, 0, 34, 249};

// The slider's node on screen: its bounds and window. FALSE when the slider
// is not shown.
bool Slider_Node(int16 slider, Rect& bounds, HWND& owner) {
  // Fails for a non-slider index, for a slider with no node, or when the node found is not a
  // slider node, leaving bounds and owner unwritten.
  if (!Is_Slider(slider) || g_sliders[slider].nodex == 0) return false;
  const a_node_rec& node = Node_Get(CURR, g_sliders[slider].nodex);
  if (node.kind != SLIDER_NODE) return false;
  bounds = node.nbounds;
  owner = node.nowner;
  return true;
}

Rect Offset(Rect r, int16 dh, int16 dv) {
  r.left = int16(r.left + dh);
  r.right = int16(r.right + dh);
  r.top = int16(r.top + dv);
  r.bottom = int16(r.bottom + dv);
  return r;
}

// Half-open test: a point on the bottom or right edge is outside.
bool Contains(const Rect& r, Point pt) {
  return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
}

Rect Grown(Rect r, int16 dh, int16 dv) {
  r.left = int16(r.left - dh);
  r.right = int16(r.right + dh);
  r.top = int16(r.top - dv);
  r.bottom = int16(r.bottom + dv);
  return r;
}

// A click of the slider (not while a script drives the interface unseen).
void Click_Sound() {
  if (gs.controller != STEALTH && Sound_Done()) Sound_Effect(SND_SUBTOOL_SLIDER);
}

// The look of a picture part in a state; the buttons show their big-step
// (tiny-step) look while Shift (Ctrl) is held and the slider has that step.
a_art_slider_look Part_Look(int16 slider, a_slider_part part, a_tri_state state) {
  // Highlight and dim take precedence over the modifier looks, and Shift's big look is checked
  // before the tiny one.
  if (state == HILITE_BUTTON) return ART_SLIDER_HILITE;
  if (state == DIM_BUTTON) return ART_SLIDER_DIM;
  if (part == PART_MINUS || part == PART_PLUS) {
    if (g_tracked.shift && Is_Slider_Biggable(slider)) return ART_SLIDER_BIG;
    if (g_tracked.option && Is_Slider_Tinyable(slider)) return ART_SLIDER_TINY;
  }
  return ART_SLIDER_PLAIN;
}

void Draw_Label_Text(int16 slider, const Rect& box, bool8 dimmed) {
  uStr255 text;
  Get_Translated_UString(text, 500, g_sliders[slider].stringx);
  RGBForeColor(dimmed ? RGBColor{0x9999, 0x9999, 0x9999} : RGBColor{0, 0, 0});
  Rect r = box;
  r.left = int16(r.left + 2);
  Draw_UString_Fit(JUST_LEFT, gs.font_14pt, text, r);
  ForeColor(1);
}

// The rack with the thumb at the slider's value, over its band.
void Draw_Rack(int16 slider, a_pixt& pixt, const Rect& node, a_tri_state state) {
  // Rack and thumb share one look, so a highlighted drag lights both.
  const a_art_slider_look look = Part_Look(slider, PART_RACK, state);
  Pixt_DrawPartial(pixt, ART_SLIDER_PARTS[look][ART_PART_RACK], Offset(kPartBox[PART_RACK], node.left, node.top), 0x24,
                   nullptr);
  // The thumb box follows the stored value, so this redraw always shows the thumb where the value
  // puts it.
  const Rect thumb = Offset(Slider_Part_Box(slider, PART_THUMB), node.left, node.top);
  Pixt_DrawPartial(pixt, ART_SLIDER_PARTS[look][ART_PART_THUMB], thumb, 0x24, nullptr);
}

}  // namespace

// --- Geometry ----------------------------------------------------------------------------

int16 Slider_Thumb_Offset(int16 slider, int16 value) {
  if (!Is_Slider(slider)) return 0;
  const a_slider_values& s = g_slider_values[slider];
  // Scales the value's min..max range onto 0..231; at minval the thumb sits at offset 0, at maxval
  // at 231.
  return Interpolate_Rounded(value, s.minval, s.maxval, 0, kThumbTravel);
}

Rect Slider_Part_Box(int16 slider, a_slider_part part) {
  // Out-of-range parts give an empty rect rather than reading past kPartBox.
  if (!Is_Slider(slider) || part > PART_RESET) return Rect{0, 0, 0, 0};
  if (part == PART_THUMB) return Offset(kPartBox[PART_THUMB], Slider_Thumb_Offset(slider, gs.slider_vals[slider]), 0);
  return kPartBox[part];
}

int16 Slider_ValueToThumb(int16 value) {
  if (!qq.active) return 0;
  const a_slider_values& s = g_slider_values[qq.sliderx];
  // Unlike Slider_Thumb_Offset, this maps onto absolute thumb_min..thumb_max from Slider_Open, so
  // it returns window coordinates.
  return Interpolate_Rounded(value, s.minval, s.maxval, qq.thumb_min, qq.thumb_max);
}

int16 Slider_ThumbToValue(int16 thumbleft) {
  if (!qq.active) return 0;
  const a_slider_values& s = g_slider_values[qq.sliderx];
  return Interpolate_Rounded(thumbleft, qq.thumb_min, qq.thumb_max, s.minval, s.maxval);
}

// --- State -------------------------------------------------------------------------------

a_tri_state Slider_Get_State(int16 slider) {
  if (!Is_Slider(slider)) return HIDDEN_BUTTON;
  const a_slider_item& s = g_sliders[slider];
  // Without a hiproc a slider is always plain.
  return s.hiproc != nullptr ? s.hiproc(0) : PLAIN_BUTTON;
}

bool8 Is_Slider_Tinyable(int16 slider) { return Is_Slider(slider) && g_slider_values[slider].tiny_step != 0; }

bool8 Is_Slider_Biggable(int16 slider) { return Is_Slider(slider) && g_slider_values[slider].big_step != 0; }

bool8 Is_Reset_Visible(int16 slider) {
  return Is_Slider(slider) && Is_Reset_Visible_At(slider, gs.slider_vals[slider]);
}

bool8 Is_Reset_Visible_At(int16 slider, int16 value) {
  if (!Is_Slider(slider)) return false;
  // The reset button appears only on a slider that is not hidden, wants a reset, and sits off its
  // default value.
  return Slider_Get_State(slider) != HIDDEN_BUTTON && g_sliders[slider].show_reset &&
         value != g_slider_values[slider].defaultval;
}

void Slider_Update_Reset(int16 slider) {
  Draw_Part(slider, PART_RESET, Is_Reset_Visible(slider) ? PLAIN_BUTTON : HIDDEN_BUTTON);
}

// --- The setters' notices ------------------------------------------------------------------

void Slider_Changed(int16 slider, int16 old) {
  // Called after the value has changed; old is the previous value, used only to tell whether the
  // reset button's visibility flipped.
  if (!Is_Slider(slider)) return;
  const int16 value = gs.slider_vals[slider];
  a_slider_item& s = g_sliders[slider];
  if (s.nodex != 0) {
    // Keeps the tracked thumb in step with a value changed from outside a drag, preserving its
    // width.
    if (qq.active && qq.sliderx == slider) {
      const int16 left = Slider_ValueToThumb(value);
      qq.thumb.right = int16(left + (qq.thumb.right - qq.thumb.left));
      qq.thumb.left = left;
    }
    Draw_Part(slider, PART_RACK, PLAIN_BUTTON);
    // The reset button is redrawn only when it appears or disappears, not on every change.
    if (Is_Reset_Visible(slider) != Is_Reset_Visible_At(slider, old)) Slider_Update_Reset(slider);
    if (qq.active && qq.sliderx == slider) Slider_Annotation_Update();
  }
  // Runs for nodeless sliders too, so a change with nothing on screen still records history and
  // calls the jump procedure.
  pending_op = s.history_op;
  if (s.jump_proc != nullptr) s.jump_proc();
}

void Slider_Blasted(int16 slider) {
  if (!Is_Slider(slider)) return;
  // These two sliders repaint by invalidating the colorize area instead of drawing their own
  // parts.
  if (slider == COLOR_HUE_SLIDER || slider == COLOR_DIST_SLIDER) {
    Custom_Inval(CUSTOM_COLORIZE);
    return;
  }
  Draw_Part(slider, PART_RACK, PLAIN_BUTTON);
  Slider_Update_Reset(slider);
}

// --- Drawing -----------------------------------------------------------------------------

void Draw_Part(int16 slider, a_slider_part part, a_tri_state state) {
  Rect node;
  HWND owner;
  if (part > PART_RESET || !Slider_Node(slider, node, owner)) return;
  // Rack and thumb both map to the full rack band, so redrawing either repaints both together.
  const Rect box = Offset(part == PART_RACK || part == PART_THUMB ? kRackBand : kPartBox[part], node.left, node.top);
  // Returns before the window is touched, so nothing is drawn or invalidated in this mode.
  if (gs.controller == GHOST2) return;
  Push_Window(owner);
  // Only marks the box for a later update instead of drawing now.
  if (gs.controller == STEALTH) {
    InvalRect(box);
    Pop_Window();
    return;
  }
  // A dimmed slider shows every part dimmed; a hidden one shows none of
  // them, only the panel under it.
  const a_tri_state whole = Slider_Get_State(slider);
  if (whole == HIDDEN_BUTTON)
    state = HIDDEN_BUTTON;
  else if (state != HIDDEN_BUTTON && whole == DIM_BUTTON)
    state = DIM_BUTTON;
  a_off_area area{};
  Off_Open(box, area);
  // Off_Open may yield no world; drawing then goes straight to the window.
  const bool8 off = area.gworld != nullptr;
  if (off) Off_Push(area);
  // A hidden slider gets the node's background so the panel shows through; otherwise the box is
  // cleared to a light stripe before the part is drawn.
  if (whole == HIDDEN_BUTTON)
    Draw_Node_Background(Node_Get(CURR, g_sliders[slider].nodex).loc, box);
  else
    Fill_LightStripe(box);
  a_pixt* pixt = g_sliders[slider].src_pixtptr;
  if (state != HIDDEN_BUTTON) {
    if (part == PART_LABEL) {
      Draw_Label_Text(slider, box, state == DIM_BUTTON);
    } else if (pixt != nullptr && (part == PART_RACK || part == PART_THUMB)) {
      Draw_Rack(slider, *pixt, node, state);
    } else if (pixt != nullptr) {
      const a_art_slider_part art = part == PART_MINUS ? ART_PART_MINUS : part == PART_PLUS ? ART_PART_PLUS : ART_PART_RESET;
      Pixt_DrawPartial(*pixt, ART_SLIDER_PARTS[Part_Look(slider, part, state)][art], box, 0x24, nullptr);
    }
  }
  if (off) {
    Off_Pop();
    Rect whole;
    // Copies the finished offscreen image into the box in one step, avoiding visible flicker.
    Get_GWorld_Bounds(area.gworld, whole);
    Off_UpdateRect(whole, box);
    Off_Close(area);
  }
  Pop_Window();
}

void Slider_Paint(int16 slider) {
  if (!Is_Slider(slider) || g_sliders[slider].nodex == 0) return;
  // The state shown, against which a later change of it is seen.
  if (gs.controller != STEALTH && gs.controller != GHOST2) g_sliders[slider].state = Slider_Get_State(slider);
  Draw_Part(slider, PART_MINUS, PLAIN_BUTTON);
  Draw_Part(slider, PART_PLUS, PLAIN_BUTTON);
  Draw_Part(slider, PART_LABEL, PLAIN_BUTTON);
  Draw_Part(slider, PART_RACK, PLAIN_BUTTON);
  // The reset part is drawn only when visible, leaving its area as painted by the label or panel
  // otherwise.
  if (Is_Reset_Visible(slider)) Draw_Part(slider, PART_RESET, PLAIN_BUTTON);
}

void Slider_Draw_PlusMinus(int16 slider) {
  Draw_Part(slider, PART_MINUS, PLAIN_BUTTON);
  Draw_Part(slider, PART_PLUS, PLAIN_BUTTON);
}

// --- Tracking ----------------------------------------------------------------------------

void Slider_Open(int16 slider) {
  Rect node;
  HWND owner;
  if (!Slider_Node(slider, node, owner)) return;
  // Clears every field left over from an earlier slider before filling it.
  qq = a_slider_track{};
  qq.active = true;
  qq.sliderx = slider;
  qq.nodex = g_sliders[slider].nodex;
  qq.owner = owner;
  // A two-pixel margin around the node.
  qq.guard = Grown(node, 2, 2);
  const Rect rack = Offset(kPartBox[PART_RACK], node.left, node.top);
  qq.thumb_min = rack.left;
  // With the node at left 100, the thumb's left ranges over 100..331.
  qq.thumb_max = int16(rack.right - kThumbWidth);
  qq.thumb = Offset(kPartBox[PART_THUMB], node.left, node.top);
  const int16 left = Slider_ValueToThumb(gs.slider_vals[slider]);
  qq.thumb.left = left;
  qq.thumb.right = int16(left + kThumbWidth);
  qq.last_part = OUTSIDE;
  qq.grack = rack;
  Push_Window(owner);
  // Point is built vertical first; the rack's top-left goes to global coordinates inside the
  // owner's port, then the rack rect is shifted by the same amount.
  Point tl{qq.grack.top, qq.grack.left};
  LocalToGlobal(tl);
  Pop_Window();
  qq.grack = Offset(qq.grack, int16(tl.h - qq.grack.left), int16(tl.v - qq.grack.top));
  Slider_Annotation_Update();
}

void Slider_Close() {
  if (qq.active) Annot_Zap();
  qq.active = false;
}

a_slider_part Slider_Find_Part(Point pt) {
  if (!qq.active) return OUTSIDE;
  // Tested first with a two-pixel margin, so the thumb wins wherever it overlaps another part.
  if (Contains(Grown(qq.thumb, 2, 2), pt)) return PART_THUMB;
  Rect node;
  HWND owner;
  if (!Slider_Node(qq.sliderx, node, owner)) return OUTSIDE;
  for (a_slider_part part : {PART_MINUS, PART_PLUS})
    if (Contains(Grown(Offset(kPartBox[part], node.left, node.top), 1, 1), pt)) return part;
  if (Is_Reset_Visible(qq.sliderx)) {
    // The reset box overlaps the label's area, so it is tested only while visible; it is widened
    // two pixels each side and extended two below.
    Rect reset = Grown(Offset(kPartBox[PART_RESET], node.left, node.top), 2, 0);
    reset.bottom = int16(reset.bottom + 2);
    if (Contains(reset, pt)) return PART_RESET;
  }
  // Any remaining point within a pixel of the thumb's rows counts as the bar on one side of the
  // thumb: at or right of its right edge pages up, anything else pages down.
  if (pt.v >= qq.thumb.top - 1 && pt.v < qq.thumb.bottom + 1) return pt.h >= qq.thumb.right ? PART_PLUSBAR : PART_MINUSBAR;
  return OUTSIDE;
}

void Slider_Track(bool8 enterf, bool8 leavef, const a_mousestroke& stroke, int16 slider) {
  if (leavef) {
    Slider_Close();
    return;
  }
  if (!Is_Slider(slider)) return;
  // Reopens on entry or when the pointer moves to another slider, so the record always describes
  // the slider being tracked.
  if (enterf || !qq.active || qq.sliderx != slider) Slider_Open(slider);
  if (!qq.active) return;
  const a_slider_part part = Slider_Find_Part(stroke.lmouse);
  if (stroke.button1) {
    Slider_MouseDown(stroke, part);
    // Time and part are recorded only for presses, not for hovering.
    qq.last_hit = uint32(stroke.when);
    qq.last_part = part;
  }
}

void Slider_MouseDown(const a_mousestroke& stroke, a_slider_part part) {
  if (!qq.active) return;
  // A dimmed slider shows a value that is not to be changed.
  if (Slider_Get_State(qq.sliderx) >= DIM_BUTTON) {
    Sound_Effect(SND_NULL);
    return;
  }
  const bool8 big = (stroke.mods & Keymod_Bit(SHIFTKEY)) != 0;
  const bool8 tiny = (stroke.mods & Keymod_Bit(OPTIONKEY)) != 0;
  switch (part) {
    case OUTSIDE: Sound_Effect(SND_NULL); break;
    case PART_RESET: Do_Reset(); break;
    case PART_THUMB: Track_Thumb(stroke); break;
    case PART_MINUS:
    case PART_MINUSBAR: Do_PlusMinus(qq.sliderx, PART_MINUS, big, tiny); break;
    case PART_PLUS:
    case PART_PLUSBAR: Do_PlusMinus(qq.sliderx, PART_PLUS, big, tiny); break;
    default: break;
  }
  // Runs after every handled press, the null-sound outside case included.
  SV_Finish();
}

void Do_PlusMinus(int16 slider, a_slider_part part, bool8 big, bool8 tiny) {
  if (!Is_Slider(slider) || (part != PART_MINUS && part != PART_PLUS)) return;
  const a_slider_item& s = g_sliders[slider];
  const a_slider_values& v = g_slider_values[slider];
  // A modifier is ignored when the slider has no step of that size.
  big = big && v.big_step != 0;
  tiny = tiny && v.tiny_step != 0;
  // Sets a floor on how long the button stays highlighted.
  const uint32 deadline = TickCount() + 3;
  Draw_Part(slider, part, HILITE_BUTTON);
  const bool8 up = part == PART_PLUS;
  const int16 value = gs.slider_vals[slider];
  int32 delta;
  if (s.incproc != nullptr) {
    delta = s.incproc(up, big);
  } else {
    // The step snaps to multiples: with step 10 and value 23, plus gives r = 3, delta 7, value 30;
    // minus gives delta 3, value 20. At -23, plus gives delta 3 (-20) and minus gives delta 7
    // (-30).
    const int32 step = big ? v.big_step : tiny ? v.tiny_step : v.normal_step;
    if (step <= 0) {
      delta = 0;
    } else {
      const int32 r = std::abs(int32(value)) % step;
      if (up) delta = value > 0 || r == 0 ? step - r : r;
      else delta = value < 0 || r == 0 ? step - r : r;
    }
  }
  if (!up) delta = -delta;
  // The sum is clamped to the int16 range before the slider's own limits apply.
  const int16 now = Slider_Limit_Value(slider, int16(std::clamp(int32(value) + delta, -32768, 32767)));
  // A step that lands on the same value, for example at a limit, plays the null sound and sets
  // nothing.
  if (now == value) {
    Sound_Effect(SND_NULL);
  } else {
    Click_Sound();
    Slider_SetVal(slider, now);
  }
  while (TickCount() < deadline) Host_Sleep_Millis(1);
  Draw_Part(slider, part, PLAIN_BUTTON);
}

void Track_Thumb(const a_mousestroke& stroke) {
  if (!qq.active) return;
  const int16 slider = qq.sliderx;
  a_slider_item& s = g_sliders[slider];
  Click_Sound();
  const int16 start = gs.slider_vals[slider];
  // A click that is released at once ends here with the click sound only.
  if (!StillDown()) return;
  // Offset between pointer and thumb edge, so the thumb keeps its grip point as the mouse moves.
  const int16 grab = int16(qq.thumb.left - stroke.lmouse.h);
  Draw_Part(slider, PART_RACK, HILITE_BUTTON);
  if (s.thumb_init != nullptr) s.thumb_init();
  TrackMouse_Init(qq.owner);
  t.status_tracking = true;
  Point mouse = stroke.lmouse;
  while (TrackMouse_StillDown(mouse)) Track_Thumb_Step(int16(std::clamp(int32(mouse.h) + grab, -32768, 32767)));
  // The thumb ends where the button was released.
  Track_Thumb_Step(int16(std::clamp(int32(mouse.h) + grab, -32768, 32767)));
  TrackMouse_Stop();
  t.status_tracking = false;
  // Each step has already written the value directly, bypassing the setter.
  const int16 final = gs.slider_vals[slider];
  // The thumb rests where the value puts it.
  qq.thumb.left = Slider_ValueToThumb(final);
  qq.thumb.right = int16(qq.thumb.left + kThumbWidth);
  if (s.thumb_trak == nullptr) {
    if (final != start) {
      // The slider's procedure and history operation run once, for the
      // final value.
      gs.slider_vals[slider] = start;
      Slider_SetVal(slider, final);
    } else {
      Draw_Part(slider, PART_RACK, PLAIN_BUTTON);
    }
    return;
  }
  Draw_Part(slider, PART_RACK, PLAIN_BUTTON);
  Slider_Update_Reset(slider);
  // A live drag that changed the value is undone as one step.
  if (final != start) pending_op = s.history_op;
  if (s.thumb_stop != nullptr) s.thumb_stop();
}

bool8 Track_Thumb_Step(int16 left) {
  if (!qq.active) return false;
  const int16 slider = qq.sliderx;
  // Keeps the thumb within the rack, so dragging beyond either end pins the value at that end.
  left = int16(std::clamp(left, qq.thumb_min, qq.thumb_max));
  qq.thumb.right = int16(left + kThumbWidth);
  qq.thumb.left = left;
  const int16 value = Slider_ThumbToValue(left);
  // Returns false when the new position maps to the current value, so no sound or redraw happens
  // for sub-step movement.
  if (value == gs.slider_vals[slider]) return false;
  gs.slider_vals[slider] = value;
  Click_Sound();
  Draw_Part(slider, PART_RACK, HILITE_BUTTON);
  if (g_sliders[slider].thumb_trak != nullptr) {
    g_sliders[slider].thumb_trak();
    // A live slider shows its effect on the label while it is dragged, not
    // only when the interaction ends.
    if (g_doc.doc_open && gs.curr_phase >= PAINT_PHASE && gs.curr_phase <= TEXT_PHASE) Current_Unit_UpToDate();
  }
  Slider_Annotation_Update();
  return true;
}

void Do_Reset() {
  if (!qq.active) return;
  const int16 slider = qq.sliderx;
  Click_Sound();
  // The click plays even when the value is already at its default, but nothing else happens then.
  if (gs.slider_vals[slider] == g_slider_values[slider].defaultval) return;
  Draw_Part(slider, PART_RESET, HILITE_BUTTON);
  Slider_Default(slider);
  Slider_Annotation_Update();
}

void Slider_Via_Keyboard(int16 slider, bool8 shift, bool8 ctrl, bool8 upwards) {
  // Refuses with the null sound for a non-slider, a slider with no node, or one that is dimmed or
  // in a later state.
  if (!Is_Slider(slider) || g_sliders[slider].nodex == 0 || Slider_Get_State(slider) >= DIM_BUTTON) {
    Sound_Effect(SND_NULL);
    return;
  }
  // Shift asks for the big step and Ctrl for the tiny one, each honoured only if the slider has
  // it.
  Do_PlusMinus(slider, upwards ? PART_PLUS : PART_MINUS, shift, ctrl);
}

void Slider_Annotation_Update() {
  if (!qq.active) return;
  Point size;
  Echo_Calc_Size(qq.sliderx, size);
  a_annot_spec spec{};
  // A zero echo width gives the plain slider annotation; otherwise an echo annotation is shown,
  // anchored right on the rack's global rect.
  spec.kind = size.h == 0 ? ANNOT_SLIDER : ANNOT_ECHO;
  spec.just = JUST_RIGHT;
  spec.ix = qq.sliderx;
  spec.subx = gs.slider_vals[qq.sliderx];
  spec.gref = qq.grack;
  Annot_Set_Targ(spec);
}
