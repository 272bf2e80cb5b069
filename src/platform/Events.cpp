/*
 * Provides classic event-manager calls on top of the host message queue. GetNextEvent and
 * EventAvail look, through Find_Event, for a key down, key up, left button down and left button
 * up, in that order, and translate the first one found with ToMacEvent; otherwise they give a null
 * event. FlushEvents drains queued messages of the main window by mask. Ticks are milliseconds
 * divided by 16, in TickCount and in event times alike. The mouse helpers read the cursor and
 * button state directly.
 */
#include "platform/Events.h"

#include "host/HostClock.h"
#include "host/HostWin.h"
#include "platform/SysLoop.h"
#include "platform/SysMS.h"
#include "platform/SysTimer.h"
#include "platform/SysWin.h"

// Milliseconds >> 4: about 62.5 ticks a second.
uint32 TickCount() { return Host_Clock_Millis() >> 4; }

// 30 ticks, about 480 milliseconds.
uint32 GetDblTime() { return 30; }

namespace {

// The messages a mask bit selects, as ranges of message numbers.
struct a_mask_range {
  uint16 bit;
  UINT first, last;
};
// Each entry selects one message. Right and middle buttons and system keys are flushed here,
// although Find_Event never returns them.
constexpr a_mask_range kFlushRanges[] = {
    {mDownMask, WM_LBUTTONDOWN, WM_LBUTTONDOWN}, {mDownMask, WM_RBUTTONDOWN, WM_RBUTTONDOWN},
    {mDownMask, WM_MBUTTONDOWN, WM_MBUTTONDOWN}, {mUpMask, WM_LBUTTONUP, WM_LBUTTONUP},
    {mUpMask, WM_RBUTTONUP, WM_RBUTTONUP},       {mUpMask, WM_MBUTTONUP, WM_MBUTTONUP},
    {keyDownMask, WM_KEYDOWN, WM_KEYDOWN},       {keyDownMask, WM_SYSKEYDOWN, WM_SYSKEYDOWN},
    {keyUpMask, WM_KEYUP, WM_KEYUP},             {keyUpMask, WM_SYSKEYUP, WM_SYSKEYUP},
};

int16 Current_Modifiers() {
  int16 m = 0;
  // A negative GetKeyState means the key is down.
  if (GetKeyState(VK_SHIFT) < 0) m = int16(m | shiftKey);
  if (GetKeyState(VK_CONTROL) < 0) m = int16(m | controlKey);
  return m;
}

Point Cursor_Point() {
  POINT p{0, 0};
  GetCursorPos(&p);
  Point pt;
  ToPoint(pt, p);
  return pt;
}

void Null_Event(EventRecord& e) {
  e.what = nullEvent;
  e.message = 0;
  e.when = int32(TickCount());
  e.where = Cursor_Point();
  e.modifiers = 0;
}

// Looks for the kinds of GetNextEvent in their order; flags PM_REMOVE or
// PM_NOREMOVE.
bool8 Find_Event(EventRecord& theEvent, uint16 eventMask, UINT flags) {
  // Only these four messages are looked for, in this order, whatever their order in the queue.
  static constexpr struct {
    uint16 bit;
    UINT msg;
  } kOrder[] = {{keyDownMask, WM_KEYDOWN},
                {keyUpMask, WM_KEYUP},
                {mDownMask, WM_LBUTTONDOWN},
                {mUpMask, WM_LBUTTONUP}};
  for (const auto& k : kOrder) {
    if ((eventMask & k.bit) == 0) continue;
    MSG msg;
    // ToMacEvent's answer is returned as it is: a message taken but refused (a Shift key alone)
    // gives false without the later kinds being looked at.
    if (PeekMessage(&msg, nullptr, k.msg, k.msg, flags)) return ToMacEvent(theEvent, msg, eventMask);
  }
  return false;
}

}  // namespace

void FlushEvents(uint16 mask, int16 /*parm*/) {
  // An empty mask does nothing; parm is ignored.
  if (mask == 0) return;
  for (const a_mask_range& r : kFlushRanges) {
    if ((mask & r.bit) == 0) continue;
    MSG msg;
    // Removes every queued message of the range for the main window; other windows' messages stay
    // queued.
    while (PeekMessage(&msg, main_hwnd, r.first, r.last, PM_REMOVE)) {
    }
  }
}

bool8 ToMacEvent(EventRecord& theEvent, const MSG& msg, uint16 eventMask) {
  theEvent.what = nullEvent;
  theEvent.message = 0;
  // Same units as TickCount: message milliseconds / 16.
  theEvent.when = int32(msg.time / 16);
  theEvent.where = Cursor_Point();
  theEvent.modifiers = Current_Modifiers();
  const int32 vk = int32(msg.wParam & 0xFF);
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
      const bool down = msg.message == WM_KEYDOWN;
      if ((eventMask & (down ? keyDownMask : keyUpMask)) == 0) return false;
      // A modifier key by itself is no keystroke.
      if (vk == VK_SHIFT || vk == VK_CONTROL) return false;
      theEvent.what = down ? keyDown : keyUp;
      // message packs the virtual key into bits 16-23 and its character into bits 24-31; e.g. the
      // A key (0x41, 'A') gives 0x41410000.
      const uint32 ch = MapVirtualKey(UINT(msg.wParam), MAPVK_VK_TO_CHAR) & 0xFF;
      theEvent.message = intptr_t((uint32(vk) << 16) | (ch << 24));
      return true;
    }
    case WM_LBUTTONDOWN:
      if ((eventMask & mDownMask) == 0) return false;
      theEvent.what = mouseDown;
      return true;
    case WM_LBUTTONUP:
      if ((eventMask & mUpMask) == 0) return false;
      theEvent.what = mouseUp;
      return true;
    default:
      return false;
  }
}

bool8 GetNextEvent(EventRecord& theEvent, uint16 eventMask) {
  if (Find_Event(theEvent, eventMask, PM_REMOVE)) return true;
  // Sleeps 1 ms when nothing was found, so loops that poll for events do not spin.
  Host_Sleep_Millis(1);
  Null_Event(theEvent);
  return false;
}

bool8 EventAvail(EventRecord& theEvent, uint16 eventMask) {
  if (Find_Event(theEvent, eventMask, PM_NOREMOVE)) return true;
  Null_Event(theEvent);
  return false;
}

void GetMouse(Point& pt) {
  POINT p{0, 0};
  GetCursorPos(&p);
  // Converted to the port's client coordinates, then to logical ones when a device context is set;
  // without a port the screen position is given.
  if (qd.thePort != nullptr) {
    ScreenToClient(qd.thePort, &p);
    if (theHDC != nullptr) DPtoLP(theHDC, &p, 1);
  }
  ToPoint(pt, p);
}

// Either the left or the right button counts.
bool8 Button() { return GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0; }

bool8 StillDown() {
  if (!Button() || Session_Ending()) return false;
  // Still down only while no message from WM_LBUTTONDOWN to WM_RBUTTONDOWN (a left release
  // included) is queued.
  return !Host_Queue_Has(nullptr, WM_LBUTTONDOWN, WM_RBUTTONDOWN);
}

bool8 WaitMouseUp() {
  MSG msg;
  // Removes at most one queued left or right button message (down, up or double click); TRUE when
  // none was waiting.
  return !PeekMessage(&msg, nullptr, WM_LBUTTONDOWN, WM_RBUTTONDBLCLK, PM_REMOVE);
}
