/*
 * Runs a photo's crop screen as a modal window. Photo_Crop opens the crop state, gives Crop_Event
 * to a modal window of the crop's size, and passes what that window returns to Crop_Close.
 * Crop_Draw paints the whole screen into the off-screen world g_crop.off, then copies it to the
 * window. Crop_Event redraws on update, starts Crop_Track on a side bar, and ends the loop on OK,
 * Cancel or a modal key. Crop_Track redraws whenever the mouse moves.
 */
#include "ui/VoskCrop.h"

#include <algorithm>
#include <cstring>

#include "doc/VoskRend.h"
#include "objects/VoskBlok.h"
#include "pixel/ArtKeys.h"
#include "pixel/DrawUtilMasked.h"
#include "pixel/SysBlt.h"
#include "platform/Events.h"
#include "platform/QDRect.h"
#include "platform/Quickdraw.h"
#include "platform/SysDlog.h"
#include "platform/SysInfo.h"
#include "platform/SysSound.h"
#include "platform/SysTrack.h"
#include "platform/SysWin.h"
#include "platform/VoskErr.h"
#include "ui/VoskBrow.h"

namespace {

constexpr a_pixel24 kCropOutside{167, 163, 163};
constexpr a_pixel24 kCropBar{40, 96, 200};
constexpr int16 kStrOK = 8;
constexpr int16 kStrCancel = 105;

// The part of the crop screen's picture outside the crop shown darker.
void Shade_Outside_Crop(GWorldPtr world) {
  PixMapPtr pm = Get_GWorld_PixMap(world);
  // Only 32-bit pixels are shaded; any other depth leaves the picture as drawn.
  if (pm == nullptr || pm->baseAddr == nullptr || pm->pixelSize != 32) return;
  const Rect& p = g_crop.bb_pict;
  const Rect& c = g_crop.crop_s;
  const int32 rb = PixMap_RowBytes(*pm);
  // The loops cover only the part of the picture inside the pixmap's bounds, and coordinates are
  // taken relative to those bounds.
  for (int32 y = std::max<int32>(p.top, pm->bounds.top); y < std::min<int32>(p.bottom, pm->bounds.bottom); ++y) {
    uint8* row = reinterpret_cast<uint8*>(pm->baseAddr) + int64(y - pm->bounds.top) * rb;
    for (int32 x = std::max<int32>(p.left, pm->bounds.left); x < std::min<int32>(p.right, pm->bounds.right); ++x) {
      // The crop is half-open, so its right and bottom edges are shaded.
      if (y >= c.top && y < c.bottom && x >= c.left && x < c.right) continue;
      uint8* px = row + int64(x - pm->bounds.left) * 4;
      // Each colour byte becomes half itself plus 48: 200 gives 148 and 0 gives 48. The largest
      // result is 175, so nothing wraps; the fourth byte is untouched.
      for (int32 k = 0; k < 3; ++k) px[k] = uint8(px[k] / 2 + 48);
    }
  }
}

void Draw_Crop_Button(const Rect& box, const Rect& face, int16 strx) {
  char label[256] = {};
  Get_DLOG_String(StrSpan(label), strx);
  Draw_Button_Face(face, box, CStrSpan(label, std::strlen(label)));
}

// The crop screen drawn off-screen and copied to the window.
void Crop_Draw(HWND window) {
  if (g_crop.off == nullptr) return;
  Push_GWorld(g_crop.off);
  const Rect all{0, 0, g_crop.height, g_crop.width};
  SetForeColor24(kCropOutside);
  PaintRect(all);
  if (g_crop.pict.fore != nullptr) Draw_Cached_MWorld(g_crop.pict, g_crop.bb_pict, nullptr);
  // Shading comes after the picture but before the bars, frame and buttons, so those stay at full
  // brightness.
  Shade_Outside_Crop(g_crop.off);
  SetForeColor24(kCropBar);
  for (const Rect* bar : {&g_crop.bb_l, &g_crop.bb_t, &g_crop.bb_r, &g_crop.bb_b}) PaintRect(*bar);
  SetForeColor(255, 255, 255);
  FrameRect(g_crop.crop_s);
  Draw_Crop_Button(g_crop.bb_ok, ART_FACE_DEFAULT, kStrOK);
  Draw_Crop_Button(g_crop.bb_cancel, ART_FACE_TEXT, kStrCancel);
  Pop_GWorld();
  if (window != nullptr) {
    Push_Window(window);
    Port_To_Port(g_crop.off, nullptr, all, all, srcCopy, nullptr);
    Pop_Window();
  }
}

bool8 Crop_Event(HWND window, const EventRecord& e, bool8& okay) {
  switch (e.what) {
    case updateEvt: Crop_Draw(window); return false;
    case mouseDown: {
      const int16 where = Crop_Where(Modal_Point(window, e));
      // A positive value names the sides to drag; the other values are the two buttons or a miss.
      if (where > 0) {
        Crop_Track(window, a_crop_sides(where));
        return false;
      }
      if (where == CROP_WHERE_OK || where == CROP_WHERE_CANCEL) {
        Sound_Effect(SND_SUBTOOL_ONESHOT);
        // okay is written only when the loop ends.
        okay = where == CROP_WHERE_OK;
        return true;
      }
      Sound_Effect(SND_OBJ_REFUSED);
      return false;
    }
    case keyDown:
      // Escape cancels; Return and the keypad's Enter accept.
      if (Modal_Key(e) != MODAL_KEY_OTHER) {
        okay = Modal_Key(e) == MODAL_KEY_RETURN;
        return true;
      }
      Sound_Effect(SND_OBJ_REFUSED);
      return false;
    default: return false;
  }
}

}  // namespace

void Crop_Track(HWND window, a_crop_sides sides) {
  TrackMouse_Init(window);
  // The sentinel differs from any real point, so the first position read is always applied.
  Point mouse{-32768, -32768}, last{-32768, -32768};
  while (TrackMouse_StillDown(mouse)) {
    if (mouse == last) continue;
    last = mouse;
    Crop_Move_Sides(sides, mouse);
    Crop_Draw(window);
  }
  TrackMouse_Stop();
  // The side ends where the button was released.
  if (!(mouse == last) && !(mouse == Point{-32768, -32768})) {
    Crop_Move_Sides(sides, mouse);
    Crop_Draw(window);
  }
}

void Photo_Crop() {
  // If Crop_Open fails, no window is shown and the photo is unchanged.
  if (!Crop_Open()) return;
  Crop_Close(Modal_Window(g_crop.width, g_crop.height, nullptr, nullptr, Crop_Event));
}
