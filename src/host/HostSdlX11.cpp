// The X connection under SDL's windows (see HostSdlX11.h). Kept apart from
// the backend because SDL_syswm.h brings Xlib's names along.
#include "host/HostSdlX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <xkbcommon/xkbcommon.h>
#endif

namespace {
std::atomic<uint64_t> g_x_errors{0};
}  // namespace

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// SDL keeps one connection for all its windows, for as long as video runs.
Display* Display_Of(SDL_Window* win) {
  static SDL_Window* asked = nullptr;
  static Display* dpy = nullptr;
  if (win != asked) {
    asked = win;
    dpy = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (win != nullptr && SDL_GetWindowWMInfo(win, &info) && info.subsystem == SDL_SYSWM_X11)
      dpy = info.info.x11.display;
  }
  return dpy;
}

// The X server's test extension, loaded when first asked for (the library
// comes with the X tools; without it the pointer cannot be driven).
struct XTest {
  using Motion = int (*)(Display*, int, int, int, unsigned long);
  using Button = int (*)(Display*, unsigned int, int, unsigned long);
  using Query = int (*)(Display*, int*, int*, int*, int*);
  Motion motion = nullptr;
  Button button = nullptr;
  Display* checked = nullptr;  // the connection the extension was found on
};

XTest* Load_XTest(Display* dpy) {
  static XTest x;
  static bool tried = false;
  if (!tried) {
    tried = true;
    void* lib = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (lib != nullptr) {
      x.motion = reinterpret_cast<XTest::Motion>(dlsym(lib, "XTestFakeMotionEvent"));
      x.button = reinterpret_cast<XTest::Button>(dlsym(lib, "XTestFakeButtonEvent"));
      const auto query = reinterpret_cast<XTest::Query>(dlsym(lib, "XTestQueryExtension"));
      int ev = 0, er = 0, major = 0, minor = 0;
      if (query == nullptr || !query(dpy, &ev, &er, &major, &minor)) x.motion = nullptr;
    }
    x.checked = dpy;
  }
  if (x.checked != dpy || x.motion == nullptr || x.button == nullptr) return nullptr;
  return &x;
}

// The X window of win (0 when win is not on X11).
Window Xid_Of(SDL_Window* win) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (win == nullptr || !SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

Atom Atom_Of(Display* dpy, const char* name) { return XInternAtom(dpy, name, False); }

// Every X error of the process lands here once Host_X11_Catch_Errors ran:
// it is written down and the program goes on.
int Log_X_Error(Display* dpy, XErrorEvent* e) {
  const uint64_t n = ++g_x_errors;
  if (n <= 20 || n % 1000 == 0) {
    char text[128] = "";
    XGetErrorText(dpy, e->error_code, text, sizeof text);
    std::fprintf(stderr, "velmor: X error %s (request %d.%d, resource 0x%lx) ignored\n", text, int(e->request_code),
                 int(e->minor_code), e->resourceid);
    std::fflush(stderr);
  }
  return 0;
}

// Runs requests whose errors are expected (a window that may be gone) with
// the errors swallowed; the handler in place before is put back.
int Quiet_X_Error(Display*, XErrorEvent*) { return 0; }
template <class F>
void Quietly(Display* dpy, F&& requests) {
  XSync(dpy, False);
  auto before = XSetErrorHandler(Quiet_X_Error);
  requests();
  XSync(dpy, False);
  XSetErrorHandler(before);
}

// The window manager's check window as the root names it, when it names
// itself too (a manager that died leaves a stale id behind).
bool Wm_Running(Display* dpy) {
  const Atom check = Atom_Of(dpy, "_NET_SUPPORTING_WM_CHECK");
  auto read = [&](Window w, Window& out) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    out = 0;
    if (XGetWindowProperty(dpy, w, check, 0, 1, False, XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
        data != nullptr && type == XA_WINDOW && format == 32 && n == 1)
      out = Window(reinterpret_cast<unsigned long*>(data)[0]);
    if (data != nullptr) XFree(data);
  };
  Window w = 0, self = 0;
  read(DefaultRootWindow(dpy), w);
  if (w == 0) return false;
  Quietly(dpy, [&] { read(w, self); });
  return self == w;
}

// The atoms of _NET_WM_STATE of w.
std::vector<Atom> Wm_State(Display* dpy, Window w) {
  std::vector<Atom> out;
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, Atom_Of(dpy, "_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &n, &after,
                         &data) == Success &&
      data != nullptr && type == XA_ATOM && format == 32)
    for (unsigned long i = 0; i < n; ++i) out.push_back(Atom(reinterpret_cast<unsigned long*>(data)[i]));
  if (data != nullptr) XFree(data);
  return out;
}

bool Is_Mapped(Display* dpy, Window w) {
  XWindowAttributes a{};
  return XGetWindowAttributes(dpy, w, &a) != 0 && a.map_state != IsUnmapped;
}

// Adds or removes one state of w: on the property while w is not mapped,
// through the window manager once it is (as the desktop's conventions ask).
void Change_State(Display* dpy, Window w, Atom state, bool on) {
  if (!Is_Mapped(dpy, w) || !Wm_Running(dpy)) {
    std::vector<Atom> now = Wm_State(dpy, w);
    const bool has = std::find(now.begin(), now.end(), state) != now.end();
    if (has == on) return;
    if (on) now.push_back(state);
    else now.erase(std::remove(now.begin(), now.end(), state), now.end());
    std::vector<unsigned long> items(now.begin(), now.end());
    XChangeProperty(dpy, w, Atom_Of(dpy, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(items.data()), int(items.size()));
    return;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = Atom_Of(dpy, "_NET_WM_STATE");
  e.xclient.format = 32;
  e.xclient.data.l[0] = on ? 1 : 0;
  e.xclient.data.l[1] = long(state);
  e.xclient.data.l[2] = 0;
  e.xclient.data.l[3] = 1;  // from a program
  XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
}

}  // namespace
#endif

int Host_Sdl_X11_Pending(SDL_Window* win, int other_fd, bool& other_ready) {
  other_ready = false;
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  if (dpy == nullptr) return -1;
  pollfd p[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {other_fd, POLLIN, 0}};
  if (poll(p, other_fd >= 0 ? 2 : 1, 0) > 0) other_ready = other_fd >= 0 && p[1].revents != 0;
  // Events Xlib read in already (its queue's length, read without a lock).
  return XQLength(dpy) > 0 || p[0].revents != 0 ? 1 : 0;
#else
  (void)win;
  (void)other_fd;
  return -1;
#endif
}

int Host_Sdl_X11_Wait(SDL_Window* win, const int* others, bool* ready, int n, int ms) {
  for (int i = 0; i < n; ++i) ready[i] = false;
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  if (dpy == nullptr) return -1;
  if (XQLength(dpy) > 0) return 1;
  XFlush(dpy);  // what we asked of the server goes before we sleep
  pollfd p[8];
  const int count = 1 + std::min(n, 7);
  p[0] = pollfd{ConnectionNumber(dpy), POLLIN, 0};
  for (int i = 1; i < count; ++i) p[i] = pollfd{others[i - 1], POLLIN, 0};  // a negative fd is passed over
  if (poll(p, nfds_t(count), ms < 0 ? 0 : ms) <= 0) return 0;
  bool any = false;
  for (int i = 1; i < count; ++i) any |= ready[i - 1] = p[i].revents != 0;
  if (p[0].revents != 0) return 1;
  return any ? 2 : 0;
#else
  (void)win;
  (void)others;
  (void)n;
  (void)ms;
  return -1;
#endif
}

bool Host_Sdl_X11_Pointer(SDL_Window* win, int op, int x, int y) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  if (dpy == nullptr) return false;
  XTest* xt = Load_XTest(dpy);
  if (xt == nullptr) return false;
  // The screen the window is on; the pointer goes there first, so that a
  // press lands where it is meant.
  xt->motion(dpy, DefaultScreen(dpy), x, y, 0);
  if (op != 0) xt->button(dpy, 1, op == 1 ? True : False, 0);
  // Until the server has taken them: the events they make for our windows
  // are then in the connection's queue, so the program handles the press
  // before it next finds no input (a script's next wait starts after it,
  // however slowly the server runs).
  XSync(dpy, False);
  return true;
#else
  (void)win;
  (void)op;
  (void)x;
  (void)y;
  return false;
#endif
}

bool Host_Sdl_X11_Set_Role(SDL_Window* win, HostX11Role role, SDL_Window* owner, bool modal, bool resizable) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  const Window w = Xid_Of(win);
  if (dpy == nullptr || w == 0) return false;
  const char* type = "_NET_WM_WINDOW_TYPE_NORMAL";
  switch (role) {
    case HostX11Role::NORMAL: break;
    case HostX11Role::DIALOG: type = "_NET_WM_WINDOW_TYPE_DIALOG"; break;
    case HostX11Role::DROPDOWN: type = "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"; break;
    case HostX11Role::COMBO: type = "_NET_WM_WINDOW_TYPE_COMBO"; break;
  }
  // A manager that does not know the finer pop-up types falls back to the
  // next one named.
  std::vector<unsigned long> types{Atom_Of(dpy, type)};
  if (role == HostX11Role::DROPDOWN || role == HostX11Role::COMBO)
    types.push_back(Atom_Of(dpy, "_NET_WM_WINDOW_TYPE_POPUP_MENU"));
  XChangeProperty(dpy, w, Atom_Of(dpy, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(types.data()), int(types.size()));
  const Window o = Xid_Of(owner);
  if (o != 0 && o != w) XSetTransientForHint(dpy, w, o);
  if (role == HostX11Role::DIALOG) {
    // Move and close (and resize where the dialog may be resized), never
    // minimise or maximise; the frame as SDL chose it.
    constexpr unsigned long kFunctions = 1, kResize = 2, kMove = 4, kClose = 32;
    unsigned long hints[5] = {kFunctions, kMove | kClose | (resizable ? kResize : 0), 0, 0, 0};
    const Atom motif = Atom_Of(dpy, "_MOTIF_WM_HINTS");
    Atom t = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, motif, 0, 5, False, AnyPropertyType, &t, &format, &n, &after, &data) == Success &&
        data != nullptr && format == 32 && n >= 3) {
      const auto* had = reinterpret_cast<unsigned long*>(data);
      if (had[0] & 2) {  // SDL's decorations stay
        hints[0] |= 2;
        hints[2] = had[2];
      }
    }
    if (data != nullptr) XFree(data);
    XChangeProperty(dpy, w, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
    if (modal) Change_State(dpy, w, Atom_Of(dpy, "_NET_WM_STATE_MODAL"), true);
  }
  XFlush(dpy);
  return true;
#else
  (void)win;
  (void)role;
  (void)owner;
  (void)modal;
  (void)resizable;
  return false;
#endif
}

void Host_Sdl_X11_Set_Modal(SDL_Window* win, bool modal) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  const Window w = Xid_Of(win);
  if (dpy == nullptr || w == 0) return;
  Change_State(dpy, w, Atom_Of(dpy, "_NET_WM_STATE_MODAL"), modal);
  XFlush(dpy);
#else
  (void)win;
  (void)modal;
#endif
}

void Host_Sdl_X11_Place(SDL_Window* win, int x, int y) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  const Window w = Xid_Of(win);
  if (dpy == nullptr || w == 0 || !Wm_Running(dpy)) return;
  // The frame's widths as the manager gives them: left, right, top, bottom.
  long ext[4] = {0, 0, 0, 0};
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, Atom_Of(dpy, "_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type, &format, &n,
                         &after, &data) == Success &&
      data != nullptr && format == 32 && n == 4)
    for (int i = 0; i < 4; ++i) ext[i] = reinterpret_cast<long*>(data)[i];
  if (data != nullptr) XFree(data);
  if (ext[0] == 0 && ext[2] == 0) return;  // no frame: the window is where it was asked to be
  int cx = 0, cy = 0;
  Window child = 0;
  bool there = false;
  Quietly(dpy, [&] { there = XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &cx, &cy, &child) != 0; });
  if (!there || cx != x + int(ext[0]) || cy != y + int(ext[2])) return;
  // A move asks for the frame's corner, as the first place did.
  const int fx = std::max(0, x - int(ext[0])), fy = std::max(0, y - int(ext[2]));
  Quietly(dpy, [&] { XMoveWindow(dpy, w, fx, fy); });
#else
  (void)win;
  (void)x;
  (void)y;
#endif
}

bool Host_Sdl_X11_Map_Popup(SDL_Window* win) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  const Window w = Xid_Of(win);
  if (dpy == nullptr || w == 0) return false;
  // Override-redirect: mapped at once, no manager in between. What is drawn
  // into it next goes the same way, after the map.
  XMapRaised(dpy, w);
  XFlush(dpy);
  return true;
#else
  (void)win;
  return false;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The press watch: a connection of its own, so that SDL's selections on the
// root stay as SDL made them.
struct Press_Watch {
  Display* dpy = nullptr;
  bool tried = false;   // the connection was tried (once a run)
  int opcode = 0;       // the input extension's major opcode
  bool on = false;
};
Press_Watch g_watch;

bool Watch_Open(Display* sdl_dpy) {
  if (g_watch.dpy != nullptr) return true;
  if (g_watch.tried) return false;
  g_watch.tried = true;
  Display* dpy = XOpenDisplay(DisplayString(sdl_dpy));
  if (dpy == nullptr) return false;
  int event = 0, error = 0, major = 2, minor = 1;
  // Raw events reach every client that asks, grabs or not, from 2.1 on.
  if (!XQueryExtension(dpy, "XInputExtension", &g_watch.opcode, &event, &error) ||
      XIQueryVersion(dpy, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1)) {
    XCloseDisplay(dpy);
    return false;
  }
  g_watch.dpy = dpy;
  return true;
}

bool Watch_Select(bool on) {
  unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
  if (on) XISetMask(mask, XI_RawButtonPress);
  XIEventMask em{};
  em.deviceid = XIAllMasterDevices;
  em.mask_len = sizeof mask;
  em.mask = mask;
  if (XISelectEvents(g_watch.dpy, DefaultRootWindow(g_watch.dpy), &em, 1) != Success) return false;
  XFlush(g_watch.dpy);
  return true;
}

// The deepest window under the pointer (the root when it is over no window).
Window Window_Under_Pointer(Display* dpy, Window& root) {
  root = DefaultRootWindow(dpy);
  Window at = root;
  for (int depth = 0; depth < 64; ++depth) {
    Window r = 0, child = 0;
    int rx = 0, ry = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(dpy, at, &r, &child, &rx, &ry, &x, &y, &mask) || child == None) break;
    at = child;
  }
  return at;
}

}  // namespace
#endif

bool Host_Sdl_X11_Watch_Presses(SDL_Window* win, bool on) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!on && g_watch.dpy == nullptr) return true;
  Display* dpy = Display_Of(win);
  if (on && (dpy == nullptr || !Watch_Open(dpy))) return false;
  if (g_watch.dpy == nullptr || on == g_watch.on) return g_watch.dpy != nullptr;
  bool ok = false;
  Quietly(g_watch.dpy, [&] { ok = Watch_Select(on); });
  g_watch.on = on && ok;
  if (!on) {
    // Presses seen before the watch went off are no one's any more.
    while (XPending(g_watch.dpy) > 0) {
      XEvent e;
      XNextEvent(g_watch.dpy, &e);
    }
  }
  return ok;
#else
  (void)win;
  (void)on;
  return false;
#endif
}

HostX11Press Host_Sdl_X11_Take_Press(const std::function<std::vector<uint64_t>()>& ours) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (g_watch.dpy == nullptr || !g_watch.on) return HostX11Press::NONE;
  bool pressed = false;
  while (XPending(g_watch.dpy) > 0) {
    XEvent e;
    XNextEvent(g_watch.dpy, &e);
    XGenericEventCookie* c = &e.xcookie;
    if (c->type != GenericEvent || c->extension != g_watch.opcode || c->evtype != XI_RawButtonPress) continue;
    if (!XGetEventData(g_watch.dpy, c)) continue;
    // Buttons 4 to 7 are the wheel's turns: no press of a person's.
    const int button = static_cast<const XIRawEvent*>(c->data)->detail;
    if (button < 4 || button > 7) pressed = true;
    XFreeEventData(g_watch.dpy, c);
  }
  if (!pressed) return HostX11Press::NONE;
  Window root = 0;
  const Window at = Window_Under_Pointer(g_watch.dpy, root);
  const std::vector<uint64_t> ids = ours();
  if (std::find(ids.begin(), ids.end(), uint64_t(at)) != ids.end()) return HostX11Press::OURS;
  return at == root ? HostX11Press::SCREEN : HostX11Press::OTHER;
#else
  (void)ours;
  return HostX11Press::NONE;
#endif
}

int Host_Sdl_X11_Watch_Fd() {
#if defined(SDL_VIDEO_DRIVER_X11)
  return g_watch.dpy != nullptr && g_watch.on ? ConnectionNumber(g_watch.dpy) : -1;
#else
  return -1;
#endif
}

void Host_Sdl_X11_Watch_End() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (g_watch.dpy != nullptr) XCloseDisplay(g_watch.dpy);
  g_watch = Press_Watch{};
#endif
}

bool Host_Sdl_X11_Has_Wm(SDL_Window* win) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  return dpy != nullptr && Wm_Running(dpy);
#else
  (void)win;
  return false;
#endif
}

int64_t Host_Sdl_X11_Focus_Of(SDL_Window* win) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  if (dpy == nullptr) return -1;
  Window f = None;
  int revert = 0;
  XGetInputFocus(dpy, &f, &revert);
  return int64_t(f);
#else
  (void)win;
  return -1;
#endif
}

uint64_t Host_Sdl_X11_Id(SDL_Window* win) {
#if defined(SDL_VIDEO_DRIVER_X11)
  return uint64_t(Xid_Of(win));
#else
  (void)win;
  return 0;
#endif
}

std::string Host_Sdl_X11_Display_Name(SDL_Window* win) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  const char* name = dpy != nullptr ? DisplayString(dpy) : nullptr;
  return name != nullptr ? std::string(name) : std::string();
#else
  (void)win;
  return std::string();
#endif
}

void Host_Sdl_X11_Focus(SDL_Window* win, const std::vector<uint64_t>& ours) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  const Window w = Xid_Of(win);
  if (dpy == nullptr || w == 0) {
    if (win != nullptr) SDL_RaiseWindow(win);  // another display system: its own way
    return;
  }
  if (Wm_Running(dpy)) {
    // The manager raises and focuses it (or the dialog it keeps above it).
    SDL_RaiseWindow(win);
    Window f = None;
    int revert = 0;
    XGetInputFocus(dpy, &f, &revert);
    Window wm = 0;
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), Atom_Of(dpy, "_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                           XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
        data != nullptr && format == 32 && n == 1)
      wm = Window(reinterpret_cast<unsigned long*>(data)[0]);
    if (data != nullptr) XFree(data);
    const bool free_to_take = f == None || f == PointerRoot || f == DefaultRootWindow(dpy) || f == wm ||
                              std::find(ours.begin(), ours.end(), uint64_t(f)) != ours.end();
    if (free_to_take && f != w) Quietly(dpy, [&] { XSetInputFocus(dpy, w, RevertToParent, CurrentTime); });
    return;
  }
  // Without a manager nothing stacks or focuses our windows but we. The
  // focus goes to the root, never to nothing, when w goes.
  Quietly(dpy, [&] {
    XRaiseWindow(dpy, w);
    XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
  });
#else
  (void)ours;
  if (win != nullptr) SDL_RaiseWindow(win);
#endif
}

void Host_Sdl_X11_Refocus(SDL_Window* win, int64_t focus_id) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  if (dpy == nullptr || focus_id <= 0) return;  // never to nothing
  Quietly(dpy, [&] {
    XSetInputFocus(dpy, focus_id <= 1 ? Window(focus_id == 1 ? PointerRoot : None) : Window(focus_id),
                   RevertToPointerRoot, CurrentTime);
  });
#else
  (void)win;
  (void)focus_id;
#endif
}

bool Host_Sdl_X11_Input_Method_Missing(SDL_Window* win) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* dpy = Display_Of(win);
  if (dpy == nullptr) return false;
  // As SDL opens its own: in the environment's locale, with the modifiers
  // the environment names, none for the input methods it reaches otherwise
  // (IBus, Fcitx), whose absence leaves the local one.
  const char* env = std::getenv("XMODIFIERS");
  if (env != nullptr && (std::strstr(env, "@im=ibus") != nullptr || std::strstr(env, "@im=fcitx") != nullptr))
    return false;
  const char* now = std::setlocale(LC_ALL, nullptr);
  const std::string program = now != nullptr ? now : "C";
  const char* mods = XSetLocaleModifiers(nullptr);
  const std::string program_mods = mods != nullptr ? mods : "";
  std::setlocale(LC_ALL, "");
  XSetLocaleModifiers("");
  XIM im = XOpenIM(dpy, nullptr, nullptr, nullptr);
  if (im != nullptr) XCloseIM(im);
  std::setlocale(LC_ALL, program.c_str());
  XSetLocaleModifiers(program_mods.c_str());
  return im == nullptr;
#else
  (void)win;
  return false;
#endif
}

uint32_t Host_Sdl_X11_Key_Char(const SDL_SysWMmsg* msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11) return 0;
  XEvent e = msg->msg.x11.event;
  if (e.type != KeyPress || e.xkey.display == nullptr) return 0;
  // Shortcuts and menus' letters are the keys' own business.
  if (e.xkey.state & (ControlMask | Mod1Mask)) return 0;
  KeySym sym = NoSymbol;
  char bytes[16];
  XLookupString(&e.xkey, bytes, sizeof bytes, &sym, nullptr);
  const uint32_t c = sym == NoSymbol ? 0 : xkb_keysym_to_utf32(xkb_keysym_t(sym));
  if (c < 0x100 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
  return c;
#else
  (void)msg;
  return 0;
#endif
}

void Host_X11_Catch_Errors() {
#if defined(SDL_VIDEO_DRIVER_X11)
  XSetErrorHandler(Log_X_Error);
#endif
}

uint64_t Host_X11_Errors_Caught() { return g_x_errors.load(); }
