/*
 * Stores the values of sliders and toggles in gs after checking their index. Slider values are
 * first clamped to the slider's row in g_slider_values, a copy of SLIDER_VALUES that can be
 * changed. Slider_SetVal reports the old value through slider_changed, Slider_Blast raises
 * slider_blasted, Slider_Blast_Invis stores with no notice, and Toggle_Blast invalidates the
 * toggle.
 */
#include "controls/VoskItem.h"

#include <algorithm>

#include "controls/VoskNote.h"
#include "platform/SysErr.h"

namespace {

// Copies the constant rows so that g_slider_values rows can change while SLIDER_VALUES stays
// fixed.
constexpr std::array<a_slider_values, NSLIDERS> Slider_Value_Table() {
  std::array<a_slider_values, NSLIDERS> t{};
  for (int16 s = 0; s < NSLIDERS; ++s) t[size_t(s)] = SLIDER_VALUES[s];
  return t;
}

}  // namespace

std::array<a_slider_values, NSLIDERS> g_slider_values = Slider_Value_Table();

void Slider_Values_Init() { g_slider_values = Slider_Value_Table(); }

int16 Slider_Limit_Value(int16 slider, int16 value) {
  if (!Is_Slider(slider)) {
    QUIT();
    return value;
  }
  const a_slider_values& s = g_slider_values[size_t(slider)];
  // With a range of 0..95, 120 gives 95 and -3 gives 0.
  return value < s.minval ? s.minval : (value > s.maxval ? s.maxval : value);
}

void Slider_SetVal(int16 slider, int16 value) {
  if (!Is_Slider(slider)) return;
  value = Slider_Limit_Value(slider, value);
  const int16 old = gs.slider_vals[slider];
  // A value equal to the stored one after clamping raises no notice.
  if (value == old) return;
  gs.slider_vals[slider] = value;
  g_notices.slider_changed(slider, old);
}

void Slider_SetRel(int16 slider, int16 delta) {
  if (!Is_Slider(slider)) return;
  // Adds in 32 bits and clamps to int16 first, so 32767 + 10 gives 32767 instead of wrapping.
  Slider_SetVal(slider, int16(std::clamp(int32(gs.slider_vals[slider]) + delta, -32768, 32767)));
}

void Slider_Default(int16 slider) {
  if (!Is_Slider(slider)) return;
  Slider_SetVal(slider, g_slider_values[size_t(slider)].defaultval);
}

void Slider_Blast(int16 slider, int16 value) {
  if (!Is_Slider(slider)) return;
  value = Slider_Limit_Value(slider, value);
  if (value == gs.slider_vals[slider]) return;
  gs.slider_vals[slider] = value;
  g_notices.slider_blasted(slider);
}

void Slider_Blast_Invis(int16 slider, int16 value) {
  if (!Is_Slider(slider)) return;
  gs.slider_vals[slider] = Slider_Limit_Value(slider, value);
}

void Toggle_Blast(a_toggle_enum ix, bool8 value) {
  if (!Is_Toggle(ix) || gs.toggle_vals[ix] == value) return;
  gs.toggle_vals[ix] = value;
  Toggle_Inval(ix);
}
