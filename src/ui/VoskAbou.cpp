/*
 * Shows the about box. About_Open loads a stored picture into g_about, About_Track runs a modal
 * window the size of that picture, and About_Close shuts the window and unloads the picture;
 * Do_About runs the three in that order. About_Open also picks the painter: the main about picture
 * gets the program's version drawn over it, and any other id gets the picture alone. g_about holds
 * the picture, the loaded flag, the painter and the open window, and the modal window's callbacks
 * and the painters all share it.
 */
#include "ui/VoskAbou.h"

#include <cstring>

#include "pixel/ArtKeys.h"
#include "pixel/Draw.h"
#include "pixel/SysPixt.h"
#include "pixel/TextUtil.h"
#include "platform/Quickdraw.h"
#include "platform/SysDlog.h"
#include "platform/SysFont.h"
#include "platform/SysInfo.h"
#include "platform/SysKey.h"
#include "platform/SysSound.h"
#include "platform/SysWin.h"
#include "platform/VoskDef.h"
#include "platform/VoskErr.h"
#include "platform/Windowv.h"
#include "ui/VoskMenu.h"

static_assert(ABOUT_PICTURE == PIXT_ABOUT_ID);

namespace {

constexpr int16 kVersionStrx = 131;  // "Version "
constexpr int16 SND_ABOUT_CLOSE = SND_STENCIL_PREVIEW;  // sound 175

struct a_about {
  a_pixt pixt{};
  bool8 loaded = false;
  void (*paint)(HWND) = nullptr;
  HWND window = nullptr;
};
a_about g_about;

int16 Picture_Width() { return int16(g_about.pixt.pixmap.bounds.right - g_about.pixt.pixmap.bounds.left); }
int16 Picture_Height() { return int16(g_about.pixt.pixmap.bounds.bottom - g_about.pixt.pixmap.bounds.top); }

// Runs as the modal window opens. It records the window and captures the mouse, so a press reaches
// About_Event.
void About_Start(HWND window) {
  g_about.window = window;
  SetWindowTextA(window, "ABOUT");
  SetCapture(window);
}

void About_Stop(HWND window) {
  // The capture is released only while this window holds it, so a capture taken elsewhere is left
  // alone.
  if (GetCapture() == window) ReleaseCapture();
  g_about.window = nullptr;
}

// A press closes the box; so do Return and Escape (and the Escape a quit or
// an unattended run sends).
bool8 About_Event(HWND window, const EventRecord& e, bool8& okay) {
  switch (e.what) {
    case updateEvt:
      if (g_about.paint != nullptr) g_about.paint(window);
      return false;
    case mouseDown:
      // Only a press sets okay; Return and Escape close the box with okay unchanged.
      Sound_Effect(SND_ABOUT_CLOSE);
      okay = true;
      return true;
    case keyDown: {
      // A modal window hands a typed character on with the key code of the
      // character, which Return (and the keypad's Enter) has not: it is
      // told by its character, 13.
      const uint8 vk = Event_KeyCode(e), ch = Event_CharCode(e);
      return vk == VK_ESCAPE || vk == VK_RETURN || ch == 13;
    }
    default: return false;
  }
}

}  // namespace

void Do_About() {
  if (!About_Open(ABOUT_PICTURE)) return;
  About_Track();
  About_Close();
}

bool8 About_Open(int16 id) {
  // Any earlier box is closed first, so its picture is unloaded before the new one goes into the
  // same pixt.
  About_Close();
  Pixt_Load(id, g_about.pixt);
  // A picture with no bits or a side of zero is unloaded at once, and FALSE makes the caller skip
  // About_Track.
  g_about.loaded = g_about.pixt.bits != nullptr && Picture_Width() > 0 && Picture_Height() > 0;
  if (!g_about.loaded) {
    Pixt_Unload(g_about.pixt);
    return false;
  }
  g_about.paint = id == ABOUT_PICTURE ? About_Paint : About_Paint2;
  return true;
}

void About_Track() {
  if (!g_about.loaded) return;
  (void)Modal_WindowM(ENABLE_NONE, Picture_Width(), Picture_Height(), About_Start, About_Stop, About_Event);
}

void About_Close() {
  if (g_about.window != nullptr && IsWindow(g_about.window)) CloseWindow(g_about.window);
  g_about.window = nullptr;
  if (g_about.loaded) Pixt_Unload(g_about.pixt);
  g_about.loaded = false;
  g_about.paint = nullptr;
}

HWND About_Window() { return g_about.window; }

void About_Paint2(HWND window) {
  if (!g_about.loaded || window == nullptr) return;
  Push_Window(window);
  Pixt_Draw(g_about.pixt, 0, 0);
  Pop_Window();
}

void About_Paint(HWND window) {
  if (!g_about.loaded || window == nullptr) return;
  Push_Window(window);
  Pixt_Draw(g_about.pixt, 0, 0);
  Str255 text{};
  Get_DLOG_String(text, kVersionStrx);
  size_t n = std::strlen(text);
  // Example: "Version" becomes "Version ", and the version follows it. A string that already ends
  // in a space gets no second one, and the space is added only while room for it and a terminator
  // remains.
  if (n > 0 && text[n - 1] != ' ' && n + 1 < sizeof text) {
    text[n++] = ' ';
    text[n] = 0;
  }
  if (n + 1 < sizeof text) info_prog_version(StrSpan(text + n, sizeof text - n));
  SetFont(gs.font_18pt);
  ForeColor(1);
  TextMode(1);
  const int16 right = Picture_Width();
  // Rect is top, left, bottom, right, so the band is ART_ABOUT_BAND_WIDTH wide and ends at the
  // picture's right edge.
  const Rect band{ART_ABOUT_BAND_TOP, int16(right - ART_ABOUT_BAND_WIDTH), ART_ABOUT_BAND_BOTTOM, right};
  DrawStringCentered(CStrSpan(text, std::strlen(text) + 1), band);
  Pop_Window();
}
