/*
 * Asks a process's main window on an X display to close, as a click on its close box would.
 * Window_Of reads the _NET_WM_PID of each child of the root and keeps the largest viewable window
 * that matches the pid. X11_Press_Close_Box then sends that window a WM_PROTOCOLS client message
 * carrying WM_DELETE_WINDOW, and reports whether Xlib sent it.
 */
#include "X11CloseBox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The process's main window on d: of the shown top-level windows whose
// _NET_WM_PID is pid (its pop-ups and tips are such windows too), the
// largest; None when there is none.
Window Window_Of(Display* d, pid_t pid) {
  const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n) == 0) return None;
  Window found = None;
  long best = 0;
  for (unsigned int i = 0; i < n; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The pid must come back as exactly one 32-bit CARDINAL; Xlib hands format-32 data over as
    // longs, hence the unsigned long read.
    const bool ours =
        XGetWindowProperty(d, kids[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && format == 32 && count == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data != nullptr) XFree(data);
    XWindowAttributes a;
    if (!ours || XGetWindowAttributes(d, kids[i], &a) == 0 || a.map_state != IsViewable) continue;
    // The largest area wins, so the process's pop-ups and tips lose to its main window: for
    // example, 800x600 beats a 200x30 tip.
    if (long(a.width) * a.height > best) {
      best = long(a.width) * a.height;
      found = kids[i];
    }
  }
  if (kids != nullptr) XFree(kids);
  return found;
}

}  // namespace

bool X11_Press_Close_Box(const std::string& display, pid_t pid) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return false;
  bool sent = false;
  if (const Window w = Window_Of(d, pid); w != None) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    sent = XSendEvent(d, w, False, NoEventMask, &e) != 0;
    XSync(d, False);
  }
  XCloseDisplay(d);
  return sent;
}
