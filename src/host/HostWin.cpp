// Window classes, windows, geometry, activation and focus, the default
// window procedure and system metrics. Painting and composition are in
// HostWinPaint.cpp, the queue and input in HostWinQueue.cpp.
#include "host/HostWin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "host/HostHandles.h"
#include "host/HostMenu.h"
#include "host/HostUtf.h"
#include "host/HostWinCore.h"

// Hooks installed from elsewhere, null until then. Every call site checks the pointer first. With
// none installed, the bar is only filled gray, system keys other than Alt+F4 go nowhere, clicks on
// the bar are ignored and disabling a window tells no menu code.
void (*g_host_menubar_paint)(HWND, HMENU, HDC, const RECT&) = nullptr;
bool (*g_host_menu_syskey)(HWND, UINT, WPARAM, LPARAM) = nullptr;
void (*g_host_menubar_click)(HWND, HMENU, POINT) = nullptr;
void (*g_host_menu_disabled)(HWND) = nullptr;

namespace hostwin {

namespace {

// Registered classes are owned here, and each window record holds a raw pointer into this vector.
// UnregisterClass erases a class only while its window count is zero. Reset_Windows clears the
// vector only after every top-level window has been destroyed.
std::vector<std::unique_ptr<HostClass>> g_classes;
// Live resolves handles through this table. Once DestroyWindow removes a handle, lookups of it no
// longer find the record.
HostHandleTable<HostWindowRec>& Windows() { return Host_Handle_Table<HostWindowRec>(); }
// front() is the bottom window and back() the topmost. Hit testing, activation search,
// Enabled_Owned_Popup and Host_Top_Windows walk it from the back. Only top-level (non-child)
// windows are ever inserted.
std::vector<HWND> g_tops;  // bottom first
// The window currently active. g_last_active keeps the last one across App_Deactivate so
// App_Activate can bring it back. g_focus is the keyboard focus. g_main is the first choice for
// activation fallbacks and end-of-session questions.
HWND g_active = nullptr;
HWND g_last_active = nullptr;
HWND g_focus = nullptr;
HWND g_main = nullptr;
// False from App_Deactivate until the next SetActiveWindow. While it is false, GetForegroundWindow
// reports no window and SetActiveWindow sends WM_ACTIVATEAPP before activating.
bool g_app_active = false;
// Set_Screen_Size keeps both sides within 1..kMaxWindowSide. GetSystemMetrics, maximizing,
// tracking limits and Check_On_Screen all read these values.
int32 g_screen_w = 1280, g_screen_h = 1024;
// Set for the duration of Host_End_Session, so that a nested call can be recognised and handled
// differently.
bool g_in_end_session = false;

// RegisterClass refuses classes asking for more than this many extra bytes. At 4 bytes per slot,
// that is at most 64 slots reachable through GetWindowLongPtr.
constexpr int32 kMaxExtraBytes = 256;
constexpr int32 kMenuHeight = 20;
constexpr int32 kMaxWindowSide = 16384;

// Compares names, folding only ASCII a–z to upper case; other bytes must match exactly. A null
// name never matches. Example: "Button" and "BUTTON" match, while names of different byte length
// never do.
bool Same_Name(const std::string& a, const char* b) {
  if (!b) return false;
  size_t n = std::strlen(b);
  if (n != a.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Linear scan in registration order. Duplicates cannot exist because RegisterClass refuses a name
// already present under this comparison.
HostClass* Find_Class(const char* name) {
  for (auto& c : g_classes)
    if (Same_Name(c->name, name)) return c.get();
  return nullptr;
}

// Recomputes the four insets from the style and the menu. A window with both caption bits and
// neither WS_CHILD nor WS_POPUP gets no side insets. Other windows get 1 for WS_BORDER, else 3 for
// WS_DLGFRAME, else 0. The menu height is then added to the top. Example: a popup with WS_BORDER
// and a menu ends with l=r=b=1 and t=1+20=21.
void Frame_For(HostWindowRec* w) {
  w->frame_l = w->frame_t = w->frame_r = w->frame_b = 0;
  const uint32 s = w->style;
  // WS_CAPTION covers both WS_BORDER and WS_DLGFRAME, so a window with only one of those bits
  // falls into the bordered branch below.
  const bool desktop_framed = !(s & WS_CHILD) && !(s & WS_POPUP) && (s & WS_CAPTION) == WS_CAPTION;
  if (!desktop_framed) {
    int32 fx = 0, fy = 0;
    if (s & WS_BORDER) { fx = GetSystemMetrics(SM_CXBORDER); fy = GetSystemMetrics(SM_CYBORDER); }
    else if (s & WS_DLGFRAME) { fx = GetSystemMetrics(SM_CXDLGFRAME); fy = GetSystemMetrics(SM_CYDLGFRAME); }
    w->frame_l = w->frame_r = fx;
    w->frame_t = w->frame_b = fy;
  }
  // Recomputed from scratch on each call, so a window whose menu was removed loses the bar's room
  // the next time its frame is recomputed.
  w->menu_h = (!(s & WS_CHILD) && w->menu) ? kMenuHeight : 0;
  w->frame_t += w->menu_h;
}

// Gives the client surface the window's client size, keeping the pixels that
// still fit (the DC stays bound to the same surface object).
void Fit_Surface(HostWindowRec* w) {
  // Never smaller than 1×1, because a surface cannot be empty. The overlapping rows are copied and
  // the rest stays zero. Example: a 100×50 surface fitted to 120×40 keeps 40 rows of 100 pixels,
  // and the new 20-pixel strip on the right of each row is zero.
  const int32 cw = std::max<int32>(1, w->Client_W()), ch = std::max<int32>(1, w->Client_H());
  HostSurface* s = Host_Surface(w->surface);
  if (s->width != cw || s->height != ch) {
    std::vector<uint8> pix(size_t(cw) * 4 * size_t(ch), 0);
    const int32 mw = std::min(cw, s->width), mh = std::min(ch, s->height);
    for (int32 y = 0; y < mh; ++y)
      std::memcpy(pix.data() + size_t(y) * cw * 4, s->bits + size_t(y) * s->stride, size_t(mw) * 4);
    // Swapping the pixel storage keeps the same surface object and handle, so the window's DC and
    // any code holding w->surface still refer to it.
    s->own.swap(pix);
    s->bits = s->own.data();
    s->width = cw;
    s->height = ch;
    s->stride = cw * 4;
  }
  // The menu strip spans the outer width less the side insets (a 300-wide window with 1-pixel
  // sides gives 298). It is created the first time a window with a menu is fitted. Afterwards only
  // its width follows the window, and its height stays as created.
  if (w->menu_h > 0) {
    const int32 mw = std::max<int32>(1, w->wrect.right - w->wrect.left - w->frame_l - w->frame_r);
    if (!w->menu_surface) {
      w->menu_surface = Host_NewSurface(mw, w->menu_h, 32, nullptr, 0);
      if (w->menu_surface) w->menu_dc = Host_CreateSurfaceDC(w->menu_surface);
    } else if (HostSurface* m = Host_Surface(w->menu_surface); m->width != mw) {
      m->own.assign(size_t(mw) * 4 * size_t(m->height), 0);
      m->bits = m->own.data();
      m->width = mw;
      m->stride = mw * 4;
      // The strip was cleared to its new width: draw the bar again.
      if (w->menu) DrawMenuBar(w->self);
    }
  }
  // Runs even when no size changed, as CreateWindowEx relies on: it then only creates the menu
  // strip and marks the window and layout changed.
  Changed(w);
  Layout_Changed();  // the surfaces' pixels moved or went
}

// Moves hwnd to the back (top) of g_tops, then raises each window it owns so owned windows end
// above it. Example: [A, B, D] with D owned by A becomes [B, A, D]. Children are not in g_tops and
// return at once, as does a window already on top, whose owned windows are then left where they
// are.
void Raise_Top(HWND hwnd) {
  auto it = std::find(g_tops.begin(), g_tops.end(), hwnd);
  if (it == g_tops.end() || g_tops.back() == hwnd) return;  // already above every other
  g_tops.erase(it);
  g_tops.push_back(hwnd);
  Layout_Changed();
  // Owned windows stay above their owner.
  std::vector<HWND> owned;
  // Every entry in g_tops is live, because DestroyWindow removes a window from g_tops before it
  // removes the handle.
  for (HWND t : g_tops)
    if (t != hwnd && Live(t)->owner == hwnd) owned.push_back(t);
  for (HWND o : owned) Raise_Top(o);
}

// Works on a copy, because a WM_ACTIVATEAPP handler may create or destroy windows. The Live check
// skips any destroyed meanwhile.
void Send_Activate_App(bool active) {
  std::vector<HWND> tops = g_tops;
  for (HWND t : tops)
    if (Live(t)) SendMessage(t, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

// The topmost top-level window that could take activation: visible, not minimized, not disabled,
// and not `except`. Returns null when none qualifies.
HWND Next_To_Activate(HWND except) {
  for (auto it = g_tops.rbegin(); it != g_tops.rend(); ++it) {
    HWND t = *it;
    const HostWindowRec* r = Live(t);
    if (t != except && r->visible && !r->minimized && !(r->style & WS_DISABLED)) return t;
  }
  return nullptr;
}

// Collects hwnd and its descendants in preorder, each parent before its children. DestroyWindow
// sends WM_DESTROY in this order and WM_NCDESTROY in the reverse order.
void Destroy_Tree(HWND hwnd, std::vector<HWND>& order) {
  order.push_back(hwnd);
  std::vector<HWND> kids = Live(hwnd)->children;
  for (HWND k : kids)
    if (Live(k)) Destroy_Tree(k, order);
}

}  // namespace

uint64 g_windows_serial = 1;
uint64 g_layout_serial = 1;

// Yields the record only for a handle registered in the table as a window.
HostWindowRec* Live(HWND hwnd) { return Windows().Find(hwnd, HostHandleKind::kWindow); }
// True for any live window without WS_CHILD, popups included.
bool Is_Top(HWND hwnd) {
  const HostWindowRec* w = Live(hwnd);
  return w && !(w->style & WS_CHILD);
}
std::vector<HWND>& Tops() { return g_tops; }

// Zero or negative sizes become 1, and anything above kMaxWindowSide is cut to it.
void Set_Screen_Size(int32 width, int32 height) {
  g_screen_w = std::clamp<int32>(width, 1, kMaxWindowSide);
  g_screen_h = std::clamp<int32>(height, 1, kMaxWindowSide);
}

// A child's wrect is relative to its parent's client area, and a top-level window's wrect is in
// screen coordinates. The loop adds each window's position and insets, climbing parents until the
// first non-child. Example: a top-level window at (100,50) with insets 1/21 holding a child at
// (10,5) with no frame gives the child's origin (111,76). A dead handle gives (0,0).
POINT Client_Origin(HWND hwnd) {
  POINT p{0, 0};
  for (const HostWindowRec* w = Live(hwnd); w; w = Live(w->parent)) {
    p.x += w->wrect.left + w->frame_l;
    p.y += w->wrect.top + w->frame_t;
    if (!(w->style & WS_CHILD)) break;
  }
  return p;
}

namespace {

// The deepest visible child of w under a point in w's client coordinates.
HWND Child_At(HWND hwnd, POINT p) {
  const HostWindowRec* w = Live(hwnd);
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    const HostWindowRec* c = Live(*it);
    if (!c->visible) continue;
    if (p.x >= c->wrect.left && p.x < c->wrect.right && p.y >= c->wrect.top && p.y < c->wrect.bottom) {
      POINT q{p.x - c->wrect.left - c->frame_l, p.y - c->wrect.top - c->frame_t};
      if (q.x >= 0 && q.y >= 0 && q.x < c->Client_W() && q.y < c->Client_H()) return Child_At(c->self, q);
      return c->self;  // on the child's frame
    }
  }
  return hwnd;
}

// Takes the first visible, non-minimized top-level window from the top whose outer rect holds the
// screen point. A point in the menu band (at most menu_h above the client and horizontally within
// it) gives HTMENU, and other points outside the client give HTBORDER. Example: with frame_t 21
// and menu_h 20, a point 5 pixels below the top gives c.y=-16 and HTMENU, while one at the top
// edge gives c.y=-21 and HTBORDER.
HWND Hit_Anew(POINT s, LRESULT& hit) {
  hit = HTNOWHERE;
  for (auto it = g_tops.rbegin(); it != g_tops.rend(); ++it) {
    const HostWindowRec* t = Live(*it);
    if (!t->visible || t->minimized) continue;
    const RECT& r = t->wrect;
    if (s.x < r.left || s.x >= r.right || s.y < r.top || s.y >= r.bottom) continue;
    POINT c{s.x - r.left - t->frame_l, s.y - r.top - t->frame_t};
    if (c.x < 0 || c.y < 0 || c.x >= t->Client_W() || c.y >= t->Client_H()) {
      hit = (t->menu_h > 0 && c.y < 0 && c.y >= -t->menu_h && c.x >= 0 && c.x < t->Client_W()) ? HTMENU
                                                                                           : HTBORDER;
      return t->self;
    }
    HWND w = Child_At(t->self, c);
    hit = HTCLIENT;
    // Child_At also returns a child when the point is on that child's frame. The screen point is
    // therefore checked against the child's client area, and HTBORDER is reported while the child
    // is still returned.
    if (w != t->self) {
      POINT o = Client_Origin(w);
      const HostWindowRec* wr = Live(w);
      if (s.x < o.x || s.y < o.y || s.x >= o.x + wr->Client_W() || s.y >= o.y + wr->Client_H()) hit = HTBORDER;
    }
    return w;
  }
  return nullptr;
}

}  // namespace

// The idle loop asks for the window under the pointer on every pass: the
// last answer holds while the point and the windows stay.
HWND Hit(POINT s, LRESULT& hit) {
  // One cache serves every caller, WindowFromPoint included. It is recomputed whenever the layout
  // serial has moved on or the point differs from the last one asked.
  static POINT at{0, 0};
  static uint64 serial = 0;
  static HWND found = nullptr;
  static LRESULT code = HTNOWHERE;
  if (serial != Layout_Serial() || at.x != s.x || at.y != s.y) {
    found = Hit_Anew(s, code);
    at = s;
    serial = Layout_Serial();
  }
  hit = code;
  return found;
}

// Does nothing when the application is already inactive. Focus is cleared before WM_KILLFOCUS is
// sent, so the handler sees no focus. The active window then gets the inactive pair, and finally
// every top-level window gets WM_ACTIVATEAPP with 0.
void App_Deactivate() {
  if (!g_app_active) return;
  HWND old = Alive(g_active);
  if (old) g_last_active = old;
  if (Live(g_focus)) {
    HWND f = g_focus;
    g_focus = nullptr;
    SendMessage(f, WM_KILLFOCUS, 0, 0);
  }
  // Cleared again in case a WM_KILLFOCUS handler set focus somewhere.
  g_focus = nullptr;
  if (old) {
    SendMessage(old, WM_NCACTIVATE, 0, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
  }
  g_active = nullptr;
  g_app_active = false;
  Send_Activate_App(false);
}

void App_Activate(HWND preferred) {
  // Only the top-level ancestor of the preferred window is considered, so a child stands for the
  // window it is in.
  HWND w = Live(preferred) ? GetAncestorTop(preferred) : nullptr;
  // A window that takes no activation (a combo box's dropped list, which the
  // desktop may focus when it shows it) leaves it with the window it belongs to.
  if (w && (uint32(GetWindowLong(w, GWL_EXSTYLE)) & WS_EX_NOACTIVATE) != 0) {
    HWND owner = GetWindow(w, GW_OWNER);
    w = Live(owner) ? GetAncestorTop(owner) : nullptr;
  }
  // Fallbacks in order: the last active window, the main window, then the topmost window that can
  // be activated.
  if (!w) w = Alive(g_last_active);
  if (!w) w = Alive(g_main);
  if (!w) w = Next_To_Activate(nullptr);
  // A window a dialog has disabled leaves the activation with that dialog.
  if (HWND up = Enabled_Owned_Popup(w)) w = up;
  if (w) SetActiveWindow(w);
}

// Returns non-null only for a disabled window. Top-level windows are searched from the top for one
// that is shown, not minimized, enabled and activatable, and whose chain of owners reaches hwnd.
// Example: a disabled main M, a dialog D owned by M, and a message box B owned by D on top yields
// B through the chain B→D→M.
HWND Enabled_Owned_Popup(HWND hwnd) {
  const HostWindowRec* r = Live(hwnd);
  if (!r || !(r->style & WS_DISABLED)) return nullptr;
  // The topmost shown, enabled window owned by hwnd or by one it owns.
  for (auto it = g_tops.rbegin(); it != g_tops.rend(); ++it) {
    const HostWindowRec* t = Live(*it);
    if (!t || !t->visible || t->minimized || (t->style & WS_DISABLED)) continue;
    if ((t->exstyle & WS_EX_NOACTIVATE) != 0) continue;
    for (HWND o = t->owner; Live(o); o = Live(o)->owner) {
      if (o == hwnd) return *it;
      // Ends the walk for a window listed as its own owner, which would otherwise loop forever.
      if (o == Live(o)->owner) break;
    }
  }
  return nullptr;
}

namespace {
// The window's tracking limits as it states them (none where it states
// none).
void Track_Limits(HWND hwnd, POINT& least, POINT& most) {
  // Starts from defaults of no least size, kMaxWindowSide as most, and the screen as maximized
  // size, then lets the window edit them. Clamping follows. Example on 1280×1024: asked least
  // 2000×300 and most 1500×200, the result is least 1280×300 and most 1500×300.
  MINMAXINFO mm{};
  mm.ptMaxSize = POINT{g_screen_w, g_screen_h};
  mm.ptMinTrackSize = POINT{0, 0};
  mm.ptMaxTrackSize = POINT{kMaxWindowSide, kMaxWindowSide};
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
  // A least beyond the screen could not be shown whole.
  least = POINT{std::clamp<int32>(mm.ptMinTrackSize.x, 0, g_screen_w),
                std::clamp<int32>(mm.ptMinTrackSize.y, 0, g_screen_h)};
  most = POINT{std::clamp<int32>(mm.ptMaxTrackSize.x, least.x, kMaxWindowSide),
               std::clamp<int32>(mm.ptMaxTrackSize.y, least.y, kMaxWindowSide)};
}
}  // namespace

// Reports 0×0 for a child or dead window, or for one destroyed while answering WM_GETMINMAXINFO.
void Min_Track_Size(HWND hwnd, int32& width, int32& height) {
  width = height = 0;
  if (!Is_Top(hwnd)) return;
  POINT least{0, 0}, most{0, 0};
  Track_Limits(hwnd, least, most);
  if (!Live(hwnd)) return;
  width = least.x;
  height = least.y;
}

// Applies an outside move of a top-level window's outer position, framed by WM_ENTERSIZEMOVE and
// WM_EXITSIZEMOVE. Nothing is sent when the position is unchanged. A Live check follows each
// message because a handler may destroy the window.
void Backend_Moved(HWND hwnd, int32 x, int32 y) {
  if (!Is_Top(hwnd)) return;
  const RECT& r = Live(hwnd)->wrect;
  if (r.left == x && r.top == y) return;
  SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  if (Live(hwnd)) SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (Live(hwnd)) SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

// The requested outer size is clamped to the window's tracking limits first. Example: a least
// width of 200 turns a request of 150 into 200. Nothing is skipped when the size is unchanged.
void Backend_Resized(HWND hwnd, int32 width, int32 height) {
  if (!Is_Top(hwnd)) return;
  POINT least{0, 0}, most{0, 0};
  Track_Limits(hwnd, least, most);
  if (!Live(hwnd)) return;
  width = std::clamp<int32>(width, least.x, most.x);
  height = std::clamp<int32>(height, least.y, most.y);
  SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  if (Live(hwnd)) SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (Live(hwnd)) SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

void Backend_Close(HWND hwnd) {
  // Posted rather than sent, so the close runs from the queue. DefWindowProc turns SC_CLOSE into
  // WM_CLOSE, which by default destroys the window.
  if (Live(hwnd)) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace hostwin

using namespace hostwin;

// --- Classes ---------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
  // Refuses a null class, an empty or missing name, a missing procedure, extra bytes outside
  // 0..256, or a name already registered under the case-folding comparison.
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) return 0;
  if (wc->cbWndExtra < 0 || wc->cbWndExtra > kMaxExtraBytes) return 0;
  if (Find_Class(wc->lpszClassName)) return 0;
  auto c = std::make_unique<HostClass>();
  // Both names are kept as owned strings and their pointers are nulled in the stored copy, so no
  // caller pointer is kept.
  c->wc = *wc;
  c->name = wc->lpszClassName;
  c->wc.lpszClassName = nullptr;
  if (wc->lpszMenuName) c->menu_name = wc->lpszMenuName;
  c->wc.lpszMenuName = nullptr;
  g_classes.push_back(std::move(c));
  // Atoms count up from 0xC000 by the number of registered classes. The first class on an empty
  // list gets 0xC001.
  return ATOM(0xC000 + g_classes.size());
}

HICON Host_Window_Icon(HWND hwnd, bool small) {
  const HostWindowRec* w = Live(hwnd);
  if (!w || !w->cls) return nullptr;
  // Icons come from the window's class, so every window of a class reports the same ones.
  return small ? w->cls->wc.hIconSm : w->cls->wc.hIcon;
}

bool UnregisterClass(const char* name, HINSTANCE) {
  for (auto it = g_classes.begin(); it != g_classes.end(); ++it) {
    if (Same_Name((*it)->name, name)) {
      // A class with live windows stays registered. An unknown name also gives false.
      if ((*it)->windows > 0) return false;
      g_classes.erase(it);
      return true;
    }
  }
  return false;
}

bool GetClassInfo(HINSTANCE, const char* name, WNDCLASS* out) {
  HostClass* c = Find_Class(name);
  if (!c || !out) return false;
  *out = c->wc;
  // The returned name pointers point into the class record. They stay valid until that class is
  // unregistered or Reset_Windows clears the list.
  out->lpszClassName = c->name.c_str();
  out->lpszMenuName = c->menu_name.empty() ? nullptr : c->menu_name.c_str();
  return true;
}

int32 GetClassName(HWND hwnd, char* buf, int32 bufsize) {
  HostWindowRec* w = Live(hwnd);
  if (!w || !buf || bufsize <= 0) return 0;
  // Copies at most bufsize-1 bytes and always terminates. The return value is the count copied.
  // Example: "Edit" into a 3-byte buffer gives "Ed" and returns 2.
  const int32 n = std::min<int32>(int32(w->cls->name.size()), bufsize - 1);
  std::memcpy(buf, w->cls->name.data(), size_t(n));
  buf[n] = 0;
  return n;
}

// --- Creation and destruction ------------------------------------------------------------

HWND CreateWindowEx(uint32 exstyle, const char* class_name, const char16_t* title, uint32 style,
                    int32 x, int32 y, int32 width, int32 height, HWND parent, HMENU menu,
                    HINSTANCE inst, void* param) {
  HostClass* cls = Find_Class(class_name);
  if (!cls) return nullptr;
  // A child needs a live parent. Any parent given to a top-level window must also be live, since
  // it decides the owner.
  if ((style & WS_CHILD) && !Live(parent)) return nullptr;
  if (parent && !Live(parent)) return nullptr;
  if (!(style & WS_CHILD) && menu && !IsMenu(menu)) return nullptr;  // a destroyed or foreign menu
  // CW_USEDEFAULT in x places the window at (0,0) whatever y was. In width it gives 640×480
  // whatever height was.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) { width = 640; height = 480; }
  width = std::clamp<int32>(width, 0, kMaxWindowSide);
  height = std::clamp<int32>(height, 0, kMaxWindowSide);
  x = std::clamp<int32>(x, -kMaxWindowSide, kMaxWindowSide);
  y = std::clamp<int32>(y, -kMaxWindowSide, kMaxWindowSide);

  auto* w = new (std::nothrow) HostWindowRec;
  if (!w) return nullptr;
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  // WS_VISIBLE is never stored in the style. Visibility lives in w->visible and is turned on by
  // ShowWindow at the end of creation.
  w->style = style & ~WS_VISIBLE;
  w->exstyle = exstyle;
  w->inst = inst;
  // Extra bytes are kept as pointer-sized slots, one per 4 bytes, rounded up. Example: 6 extra
  // bytes give 2 slots, reachable at indexes 0 and 4.
  w->extra.assign(size_t((cls->wc.cbWndExtra + 3) / 4), 0);
  if (title) w->title = title;
  if (style & WS_CHILD) {
    w->parent = parent;
    // For a child, the menu argument carries the control id read by GetDlgItem and GetDlgCtrlID.
    w->id = reinterpret_cast<intptr_t>(menu);
  } else {
    // The owner is the top-level window above the given parent, never a child.
    w->owner = parent ? GetAncestorTop(parent) : nullptr;
    w->menu = menu;
  }
  w->wrect = RECT{x, y, x + width, y + height};
  Frame_For(w);
  w->surface = Host_NewSurface(std::max<int32>(1, w->Client_W()), std::max<int32>(1, w->Client_H()), 32,
                               nullptr, 0);
  w->dc = w->surface ? Host_CreateSurfaceDC(w->surface) : nullptr;
  // The whole client area starts invalid, so the first paint covers it all.
  w->update = CreateRectRgn(0, 0, w->Client_W(), w->Client_H());
  w->self = static_cast<HWND>(Windows().Add(w, HostHandleKind::kWindow));
  // Creation fails as a whole: anything already made is released and the handle, if one was
  // issued, is removed.
  if (!w->surface || !w->dc || !w->update || !w->self) {
    DeleteDC(w->dc);
    DeleteObject(w->surface);
    DeleteRgn(w->update);
    if (w->self) Windows().Remove(w->self);
    delete w;
    return nullptr;
  }
  const HWND hwnd = w->self;
  w->erase_pending = true;
  // Same size as just created, so this mainly creates the menu strip for a window with a menu and
  // marks the layout changed.
  Fit_Surface(w);
  ++cls->windows;
  if (style & WS_CHILD) Live(parent)->children.push_back(hwnd);
  else g_tops.insert(g_tops.begin(), hwnd);  // placed at the bottom until shown
  Layout_Changed();

  // Holds the parameters after defaults and clamping, in the order of the Win32 CREATESTRUCT
  // fields. The style still carries WS_VISIBLE as the caller passed it.
  CREATESTRUCT cs{param, inst, menu, parent, height, width, y, x, style, title, class_name, exstyle};
  // WM_NCCREATE returning 0, or WM_CREATE returning -1, destroys the window and fails. Either
  // handler may also destroy the window itself, which is why liveness is checked at each step.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      (Live(hwnd) && SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!Live(hwnd)) return nullptr;
  // The initial WM_MOVE carries the client origin: in screen coordinates for a top-level window,
  // in the parent's client coordinates for a child.
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Client_W(), w->Client_H()));
  if (Live(hwnd)) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->wrect.left + w->frame_l, w->wrect.top + w->frame_t));
  if (Live(hwnd) && (style & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOW);
  if (!Live(hwnd)) return nullptr;
  // The first visible top-level window becomes the main window if none was set.
  if (!g_main && !(style & WS_CHILD) && w->visible) g_main = hwnd;
  return hwnd;
}

bool DestroyWindow(HWND hwnd) {
  HostWindowRec* w = Live(hwnd);
  // destroying is set on the whole tree below, so a nested DestroyWindow from a WM_DESTROY handler
  // returns false rather than starting over.
  if (!w || w->destroying) return false;
  // Owned windows go first.
  std::vector<HWND> owned;
  for (HWND t : g_tops)
    if (Live(t)->owner == hwnd) owned.push_back(t);
  // Owned windows are destroyed first, recursively. If that took hwnd with it, the call still
  // counts as done.
  for (HWND o : owned) DestroyWindow(o);
  if (!Live(hwnd)) return true;

  std::vector<HWND> order;
  Destroy_Tree(hwnd, order);
  for (HWND d : order) Live(d)->destroying = true;
  // Hiding first passes activation and focus on to other windows while every record in the tree is
  // still intact.
  if (w->visible) ShowWindow(hwnd, SW_HIDE);
  if (Live(GetCapture()) && (GetCapture() == hwnd || IsChild(hwnd, GetCapture()))) ReleaseCapture();
  // WM_DESTROY goes parent-first, and WM_NCDESTROY follows children-first, so each window receives
  // WM_NCDESTROY after all of its descendants.
  for (HWND d : order)
    if (Live(d)) SendMessage(d, WM_DESTROY, 0, 0);
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (Live(*it)) SendMessage(*it, WM_NCDESTROY, 0, 0);

  // For each window: clear global references to it, drop its queued messages, unlink it from its
  // parent's list or from g_tops, free its owned windows from it, then release its handle, class
  // count and drawing objects.
  for (HWND d : order) {
    HostWindowRec* r = Live(d);
    if (!r) continue;
    if (g_focus == d) g_focus = nullptr;
    if (g_active == d) g_active = nullptr;
    if (g_last_active == d) g_last_active = nullptr;
    if (g_main == d) g_main = nullptr;
    Queue_Drop_Window(d);
    if (r->style & WS_CHILD) {
      if (HostWindowRec* p = Live(r->parent)) {
        auto& kids = p->children;
        kids.erase(std::remove(kids.begin(), kids.end(), d), kids.end());
      }
    } else {
      g_tops.erase(std::remove(g_tops.begin(), g_tops.end(), d), g_tops.end());
      for (HWND t : g_tops)
        if (HostWindowRec* tr = Live(t); tr->owner == d) tr->owner = nullptr;
    }
    // From here on the handle and every copy of it are refused.
    Windows().Remove(d);
    Layout_Changed();
    --r->cls->windows;
    DeleteDC(r->dc);
    DeleteObject(r->surface);
    if (r->menu_dc) DeleteDC(r->menu_dc);
    if (r->menu_surface) DeleteObject(r->menu_surface);
    DeleteRgn(r->update);
    delete r;
  }
  return true;
}

bool IsWindow(HWND hwnd) { return Live(hwnd) != nullptr; }

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wparam, lparam);
}

// --- Window data -------------------------------------------------------------------------

intptr_t GetWindowLongPtr(HWND hwnd, int32 index) {
  // A dead window reads as 0 for every index.
  HostWindowRec* w = Live(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<intptr_t>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<intptr_t>(w->inst);
    case GWLP_HWNDPARENT: return reinterpret_cast<intptr_t>(w->parent ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    // Minimized, maximized and visible are kept as separate fields and are folded into the
    // returned style bits here.
    case GWL_STYLE: return intptr_t(uint32(w->style | (w->visible ? WS_VISIBLE : 0) |
                                           (w->minimized ? WS_MINIMIZE : 0) | (w->maximized ? WS_MAXIMIZE : 0)));
    case GWL_EXSTYLE: return intptr_t(w->exstyle);
    case GWLP_USERDATA: return w->userdata;
    default: break;
  }
  // Other non-negative indexes are byte offsets into the extra slots and must be multiples of 4.
  // Example: index 8 reads slot 2. An index that is misaligned or out of range reads 0.
  if (index < 0 || index % 4 != 0 || size_t(index / 4) >= w->extra.size()) return 0;
  return w->extra[size_t(index / 4)];
}

intptr_t SetWindowLongPtr(HWND hwnd, int32 index, intptr_t value) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return 0;
  // The old value is read through the getter before any change, so for GWL_STYLE the caller gets
  // the folded-in state bits back.
  const intptr_t old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is ignored, and the previous one is returned.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE: w->inst = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT: return old;  // re-parenting is not supported
    case GWLP_ID: w->id = value; return old;
    case GWL_STYLE: {
      // Visibility and the frame change through their own calls only.
      const uint32 keep = WS_VISIBLE | WS_CHILD | WS_POPUP | WS_MINIMIZE | WS_MAXIMIZE;
      // Bits in `keep` stay as they were and all other bits come from value, so the result never
      // holds WS_VISIBLE. The insets are not recomputed here; that waits for a SetWindowPos call
      // with SWP_FRAMECHANGED.
      w->style = (w->style & keep) | (uint32(value) & ~keep & ~WS_VISIBLE);
      w->style &= ~WS_VISIBLE;
      Layout_Changed();
      return old;
    }
    case GWL_EXSTYLE: w->exstyle = uint32(value); return old;
    case GWLP_USERDATA: w->userdata = value; return old;
    default: break;
  }
  // Uses the same slot rule as the getter. A rejected index changes nothing and returns 0.
  if (index < 0 || index % 4 != 0 || size_t(index / 4) >= w->extra.size()) return 0;
  w->extra[size_t(index / 4)] = value;
  return old;
}

// Only the low 32 bits survive in both directions.
int32 GetWindowLong(HWND hwnd, int32 index) { return int32(uint32(uintptr_t(GetWindowLongPtr(hwnd, index)))); }
int32 SetWindowLong(HWND hwnd, int32 index, int32 value) {
  return int32(uint32(uintptr_t(SetWindowLongPtr(hwnd, index, value))));
}

bool SetWindowTextW(HWND hwnd, const char16_t* text) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  // A null text sets an empty title.
  w->title = text ? text : u"";
  Changed(w);
  return true;
}

bool SetWindowTextA(HWND hwnd, const char* utf8) {
  // A null string converts to an empty title.
  const std::u16string t = Host_Utf8_To_Utf16(utf8 ? std::string_view(utf8) : std::string_view());
  return SetWindowTextW(hwnd, t.c_str());
}

int32 GetWindowTextW(HWND hwnd, char16_t* buf, int32 bufsize) {
  HostWindowRec* w = Live(hwnd);
  if (!w || !buf || bufsize <= 0) return 0;
  // Counts UTF-16 units: at most bufsize-1 are copied, and the result is terminated and the count
  // returned.
  const int32 n = std::min<int32>(int32(w->title.size()), bufsize - 1);
  std::memcpy(buf, w->title.data(), size_t(n) * 2);
  buf[n] = 0;
  return n;
}

std::string Host_Window_Title_Utf8(HWND hwnd) {
  HostWindowRec* w = Live(hwnd);
  return w ? Host_Utf16_To_Utf8(w->title) : std::string();
}

// --- Relations ---------------------------------------------------------------------------

HWND GetParent(HWND hwnd) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return nullptr;
  // A child reports its parent, and a top-level window reports its owner.
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND GetAncestorTop(HWND hwnd) {
  const HostWindowRec* w = Live(hwnd);
  while (w && (w->style & WS_CHILD)) w = Live(w->parent);
  return Handle_Of(w);
}

bool IsChild(HWND parent, HWND hwnd) {
  if (!Live(parent)) return false;
  // Checks any depth: each step tests whether the current window's parent is `parent`, stopping at
  // the first non-child.
  for (const HostWindowRec* w = Live(hwnd); w && (w->style & WS_CHILD); w = Live(w->parent))
    if (w->parent == parent) return true;
  return false;
}

HWND GetWindow(HWND hwnd, UINT rel) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return nullptr;
  if (rel == GW_OWNER) return w->owner;
  // The last child is the topmost one.
  if (rel == GW_CHILD) return w->children.empty() ? nullptr : w->children.back();
  // Siblings, from the top of the stacking order down.
  HostWindowRec* p = (w->style & WS_CHILD) ? Live(w->parent) : nullptr;
  if ((w->style & WS_CHILD) && !p) return nullptr;
  std::vector<HWND>& sib = p ? p->children : g_tops;
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  if (it == sib.end()) return nullptr;
  switch (rel) {
    case GW_HWNDFIRST: return sib.back();
    case GW_HWNDLAST: return sib.front();
    case GW_HWNDNEXT: return it == sib.begin() ? nullptr : *(it - 1);
    case GW_HWNDPREV: return (it + 1 == sib.end()) ? nullptr : *(it + 1);
    default: return nullptr;
  }
}

HWND GetDlgItem(HWND parent, int32 id) {
  HostWindowRec* w = Live(parent);
  if (!w) return nullptr;
  // Searches direct children only, bottom first, returning the first with a matching id.
  for (HWND c : w->children)
    if (Live(c)->id == id) return c;
  return nullptr;
}

int32 GetDlgCtrlID(HWND hwnd) {
  HostWindowRec* w = Live(hwnd);
  // Top-level windows report 0, since for them the menu argument was a menu, not an id.
  return (w && (w->style & WS_CHILD)) ? int32(w->id) : 0;
}

// A copy ordered topmost first.
std::vector<HWND> Host_Top_Windows() { return std::vector<HWND>(g_tops.rbegin(), g_tops.rend()); }

// --- Geometry -----------------------------------------------------------------------------

bool GetWindowRect(HWND hwnd, RECT* out) {
  HostWindowRec* w = Live(hwnd);
  if (!w || !out) return false;
  *out = w->wrect;
  // A child's wrect is relative to its parent's client area, so the parent's client origin
  // converts it to screen coordinates.
  if (w->style & WS_CHILD) {
    POINT o = Client_Origin(w->parent);
    out->left += o.x; out->right += o.x;
    out->top += o.y; out->bottom += o.y;
  }
  return true;
}

bool GetClientRect(HWND hwnd, RECT* out) {
  HostWindowRec* w = Live(hwnd);
  if (!w || !out) return false;
  *out = RECT{0, 0, w->Client_W(), w->Client_H()};
  return true;
}

bool ClientToScreen(HWND hwnd, POINT* pt) {
  if (!Live(hwnd) || !pt) return false;
  POINT o = Client_Origin(hwnd);
  pt->x += o.x;
  pt->y += o.y;
  return true;
}

bool ScreenToClient(HWND hwnd, POINT* pt) {
  if (!Live(hwnd) || !pt) return false;
  POINT o = Client_Origin(hwnd);
  pt->x -= o.x;
  pt->y -= o.y;
  return true;
}

int32 MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count) {
  // A null window means the screen. Each point moves by the difference between the two client
  // origins.
  if ((from && !Live(from)) || (to && !Live(to)) || (!pts && count)) return 0;
  POINT a = from ? Client_Origin(from) : POINT{0, 0};
  POINT b = to ? Client_Origin(to) : POINT{0, 0};
  const int32 dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  // Packs both offsets as 16-bit values, dx low and dy high. Example: dx=-5 and dy=3 give
  // 0x0003FFFB.
  return int32(uint32(uint16(dx)) | (uint32(uint16(dy)) << 16));
}

namespace {
// A window of its own shown with part of it past the screen's edge: a
// person could not see or reach that part. Said on standard error, once
// until it fits again, for scripted runs and whoever reads them. Framed
// windows only (the main window, dialogs, modal windows): menus, tips and
// open lists place themselves.
void Check_On_Screen(HostWindowRec* w) {
  // Hidden, minimized, child and plain popup windows return without touching the flag.
  if (w == nullptr || !w->visible || w->minimized || (w->style & WS_CHILD)) return;
  if ((w->style & WS_POPUP) && (w->style & (WS_CAPTION | WS_DLGFRAME)) == 0) return;
  const RECT& r = w->wrect;
  const bool fits = r.left >= 0 && r.top >= 0 && r.right <= g_screen_w && r.bottom <= g_screen_h;
  if (fits || w->said_off_screen) {
    w->said_off_screen = !fits;
    return;
  }
  w->said_off_screen = true;
  std::fprintf(stderr, "velmor: the window \"%s\" (%d x %d at %d, %d) does not fit the screen of %d x %d\n",
               Host_Utf16_To_Utf8(w->title).c_str(), int(r.right - r.left), int(r.bottom - r.top), int(r.left),
               int(r.top), int(g_screen_w), int(g_screen_h));
}
}  // namespace

bool SetWindowPos(HWND hwnd, HWND after, int32 x, int32 y, int32 cx, int32 cy, UINT flags) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  // Missing position or size is filled from the current rect before WM_WINDOWPOSCHANGING, so the
  // handler sees and may edit the values that will apply. Clamping happens after the handler.
  WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) { wp.x = w->wrect.left; wp.y = w->wrect.top; }
  if (flags & SWP_NOSIZE) { wp.cx = w->wrect.right - w->wrect.left; wp.cy = w->wrect.bottom - w->wrect.top; }
  if (!(flags & SWP_NOSENDCHANGING)) SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  if (!Live(hwnd)) return false;
  wp.x = std::clamp<int32>(wp.x, -kMaxWindowSide, kMaxWindowSide);
  wp.y = std::clamp<int32>(wp.y, -kMaxWindowSide, kMaxWindowSide);
  wp.cx = std::clamp<int32>(wp.cx, 0, kMaxWindowSide);
  wp.cy = std::clamp<int32>(wp.cy, 0, kMaxWindowSide);

  const RECT old = w->wrect;
  const int32 old_cw = w->Client_W(), old_ch = w->Client_H();
  const bool moved = wp.x != old.left || wp.y != old.top;
  const bool sized = wp.cx != old.right - old.left || wp.cy != old.bottom - old.top;
  // The insets are recomputed before the new rect is stored, so the client size compared below
  // already reflects the new frame.
  if (flags & SWP_FRAMECHANGED) Frame_For(w);
  w->wrect = RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  if (moved || sized || (flags & SWP_FRAMECHANGED)) {
    Layout_Changed();
    Check_On_Screen(w);
  }
  const bool client_sized = w->Client_W() != old_cw || w->Client_H() != old_ch;
  if (client_sized || (flags & SWP_FRAMECHANGED)) {
    Fit_Surface(w);
    const uint32 cs = w->cls->wc.style;
    // Classes with CS_HREDRAW or CS_VREDRAW, and calls with SWP_NOCOPYBITS, repaint the whole
    // client area. Otherwise only the area outside the old client rect is invalidated. Example:
    // growing from 100×50 to 120×60 invalidates the strip x 100–120 and the strip y 50–60.
    if ((cs & (CS_HREDRAW | CS_VREDRAW)) || (flags & SWP_NOCOPYBITS)) {
      InvalidateRect(hwnd, nullptr, true);
    } else {
      // Only the uncovered part.
      HRGN all = CreateRectRgn(0, 0, w->Client_W(), w->Client_H());
      HRGN kept = CreateRectRgn(0, 0, old_cw, old_ch);
      CombineRgn(all, all, kept, RGN_DIFF);
      InvalidateRgn(hwnd, all, true);
      DeleteRgn(all);
      DeleteRgn(kept);
    }
  }
  // Names of z-order places are not windows, so only a real handle is looked up.
  const HostWindowRec* aw = (after == HWND_BOTTOM || after == HWND_TOP || after == HWND_TOPMOST ||
                              after == HWND_NOTOPMOST)
                                 ? nullptr
                                 : Live(after);
  if (!(flags & SWP_NOZORDER) && !(w->style & WS_CHILD)) {
    // Top-level windows: HWND_BOTTOM moves to the front of g_tops. HWND_TOP, TOPMOST and NOTOPMOST
    // all raise, since there is no separate topmost band. A live top-level `after` places the
    // window directly below it, while any other `after` leaves the order alone.
    if (after == HWND_BOTTOM) {
      g_tops.erase(std::remove(g_tops.begin(), g_tops.end(), hwnd), g_tops.end());
      g_tops.insert(g_tops.begin(), hwnd);
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
      Raise_Top(hwnd);
    } else if (aw && after != hwnd && !(aw->style & WS_CHILD)) {
      // Directly behind `after`.
      g_tops.erase(std::remove(g_tops.begin(), g_tops.end(), hwnd), g_tops.end());
      auto it = std::find(g_tops.begin(), g_tops.end(), after);
      g_tops.insert(it, hwnd);
    }
  } else if (!(flags & SWP_NOZORDER) && (w->style & WS_CHILD)) {
    // Children are always removed and reinserted: to the front for HWND_BOTTOM, just below a
    // sibling `after`, and otherwise on top.
    auto& kids = Live(w->parent)->children;
    kids.erase(std::remove(kids.begin(), kids.end(), hwnd), kids.end());
    if (after == HWND_BOTTOM) kids.insert(kids.begin(), hwnd);
    else if (aw && after != hwnd && aw->parent == w->parent) kids.insert(std::find(kids.begin(), kids.end(), after), hwnd);
    else kids.push_back(hwnd);
  }
  if (!(flags & SWP_NOZORDER)) Layout_Changed();
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  if (!Live(hwnd)) return true;
  Changed(w);
  if (w->style & WS_CHILD) Changed(Live(GetAncestorTop(hwnd)));
  // WM_WINDOWPOSCHANGED reports SWP_NOMOVE or SWP_NOSIZE for whatever did not actually change,
  // whatever the caller asked.
  wp.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  // WM_MOVE and WM_SIZE follow only real changes. WM_SIZE reports the client size, marked
  // SIZE_MAXIMIZED while the window is maximized.
  if (Live(hwnd) && moved) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->wrect.left + w->frame_l, w->wrect.top + w->frame_t));
  if (Live(hwnd) && client_sized)
    SendMessage(hwnd, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(w->Client_W(), w->Client_H()));
  return true;
}

bool MoveWindow(HWND hwnd, int32 x, int32 y, int32 width, int32 height, bool repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool ShowWindow(HWND hwnd, int32 cmd) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  // ShowWindow returns whether the window was visible before the call, not whether this call
  // changed anything.
  const bool was = w->visible;
  const bool top = !(w->style & WS_CHILD);
  bool activate = false;
  switch (cmd) {
    case SW_HIDE:
      // Hiding an already hidden window sends nothing and returns false.
      if (!was) return false;
      SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
      if (!Live(hwnd)) return was;
      w->visible = false;
      Layout_Changed();
      // Focus anywhere inside the hidden window is dropped. Activation passes to the next eligible
      // top-level window, or to none.
      if (g_focus && (g_focus == hwnd || IsChild(hwnd, g_focus))) SetFocus(nullptr);
      if (top && g_active == hwnd) {
        HWND next = Next_To_Activate(hwnd);
        if (next) SetActiveWindow(next);
        else { g_active = nullptr; }
      }
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      if (!was) SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
      if (!Live(hwnd)) return was;
      w->visible = true;
      Layout_Changed();
      if (!w->minimized) {
        w->minimized = true;
        Layout_Changed();
        // SIZE_MINIMIZED carries a zero size. An active window that is minimized hands activation
        // on, as when hiding.
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
      }
      if (top && g_active == hwnd) {
        HWND next = Next_To_Activate(hwnd);
        if (next) SetActiveWindow(next);
        else g_active = nullptr;
      }
      break;
    case SW_MAXIMIZE:
      if (!was) SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
      if (!Live(hwnd)) return was;
      w->visible = true;
      w->minimized = false;
      Layout_Changed();
      // Only top-level windows maximize. The current rect is saved for restoring. The window may
      // adjust the maximized size and place, which are then kept on the screen. Example: ptMaxSize
      // 2000×900 on a 1280×1024 screen gives 1280×900 at (0,0).
      if (top && !w->maximized) {
        w->restore_rect = w->wrect;
        w->maximized = true;
        Layout_Changed();
        MINMAXINFO mm{};
        mm.ptMaxSize = POINT{g_screen_w, g_screen_h};
        mm.ptMaxPosition = POINT{0, 0};
        mm.ptMinTrackSize = POINT{0, 0};
        mm.ptMaxTrackSize = POINT{g_screen_w, g_screen_h};
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
        if (!Live(hwnd)) return was;
        const int32 mw = std::min(mm.ptMaxSize.x, g_screen_w), mh = std::min(mm.ptMaxSize.y, g_screen_h);
        SetWindowPos(hwnd, nullptr, std::max(0, mm.ptMaxPosition.x), std::max(0, mm.ptMaxPosition.y), mw, mh,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      activate = top;
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      if (!was) SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
      if (!Live(hwnd)) return was;
      w->visible = true;
      Layout_Changed();
      // Coming back from minimized only sends WM_SIZE. Coming back from maximized moves the window
      // to the saved rect.
      if (w->minimized) {
        w->minimized = false;
        Layout_Changed();
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Client_W(), w->Client_H()));
      } else if (w->maximized && top) {
        w->maximized = false;
        Layout_Changed();
        RECT r = w->restore_rect;
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      activate = top;
      break;
    case SW_SHOW:
      if (!was) SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
      if (!Live(hwnd)) return was;
      w->visible = true;
      Layout_Changed();
      activate = top;
      break;
    // Shows the window without activating it. SW_SHOWNOACTIVATE also ends minimized.
    default:  // SW_SHOWNOACTIVATE, SW_SHOWNA and unknown commands
      if (!was) SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
      if (!Live(hwnd)) return was;
      w->visible = true;
      if (cmd == SW_SHOWNOACTIVATE && w->minimized) w->minimized = false;
      Layout_Changed();
      break;
  }
  if (!Live(hwnd)) return was;
  // A window just shown is checked against the screen and fully invalidated. A top-level window
  // shown without activation is raised here, and the first one shown becomes the main window if
  // none is set.
  if (!was && w->visible) {
    Check_On_Screen(w);
    InvalidateRect(hwnd, nullptr, true);
    if (top && !activate) Raise_Top(hwnd);
    if (!g_main && top) g_main = hwnd;
  }
  // Activation happens only for a visible, non-minimized, enabled window. Raising follows, because
  // activation handlers may have changed the stacking.
  if (activate && w->visible && !w->minimized && !(w->style & WS_DISABLED)) {
    SetActiveWindow(hwnd);
    if (!Live(hwnd)) return was;  // destroyed while it was activated
    Raise_Top(hwnd);
  }
  Changed(w);
  if (!top) Changed(Live(GetAncestorTop(hwnd)));
  return was;
}

bool IsWindowVisible(HWND hwnd) {
  // Visible only if the window and every ancestor up to and including its top-level window are
  // visible.
  for (const HostWindowRec* w = Live(hwnd); w; w = (w->style & WS_CHILD) ? Live(w->parent) : nullptr) {
    if (!w->visible) return false;
    if (!(w->style & WS_CHILD)) return true;
  }
  return false;
}

bool IsIconic(HWND hwnd) {
  const HostWindowRec* w = Live(hwnd);
  return w && w->minimized;
}
bool IsZoomed(HWND hwnd) {
  const HostWindowRec* w = Live(hwnd);
  return w && w->maximized;
}

bool BringWindowToTop(HWND hwnd) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  // A child is moved to the top of its siblings through SetWindowPos. A top-level window is raised
  // and, if visible and enabled, activated.
  if (w->style & WS_CHILD) return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Raise_Top(hwnd);
  if (w->visible && !(w->style & WS_DISABLED)) SetActiveWindow(hwnd);
  return true;
}

HWND WindowFromPoint(POINT pt) {
  LRESULT hit;
  // Uses Hit's cache, so repeated asks at the same point with an unchanged layout cost nothing.
  return Hit(pt, hit);
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  HostWindowRec* w = Live(parent);
  if (!w) return nullptr;
  // A point outside the client area gives no window. Only direct children are checked, by their
  // window rects, topmost first.
  if (pt.x < 0 || pt.y < 0 || pt.x >= w->Client_W() || pt.y >= w->Client_H()) return nullptr;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    const HostWindowRec* c = Live(*it);
    if (pt.x >= c->wrect.left && pt.x < c->wrect.right && pt.y >= c->wrect.top && pt.y < c->wrect.bottom) return *it;
  }
  return parent;
}

// --- Activation and focus ---------------------------------------------------------------------

HWND SetActiveWindow(HWND hwnd) {
  // Activation always goes to the top-level ancestor. Re-activating the active window while the
  // application is active changes nothing.
  HWND top = GetAncestorTop(hwnd);
  if (!top) return nullptr;
  HWND old = g_active;
  if (top == old && g_app_active) return old;
  // The old window learns of its deactivation first, with the new window in lparam. Each later
  // message is guarded by a liveness check because handlers may destroy windows.
  if (Live(old)) {
    SendMessage(old, WM_NCACTIVATE, 0, 0);
    if (Live(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
  }
  if (!Live(top)) return Alive(old);
  // An inactive application becomes active here, telling every top-level window before the new
  // window is activated.
  if (!g_app_active) {
    g_app_active = true;
    Send_Activate_App(true);
    if (!Live(top)) return Alive(old);
  }
  g_active = top;
  g_last_active = top;
  Raise_Top(top);
  SendMessage(top, WM_NCACTIVATE, 1, 0);
  // DefWindowProc's WM_ACTIVATE then puts focus on the window unless focus is already inside it.
  if (Live(top)) SendMessage(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(Alive(old)));
  return Alive(old);
}

HWND GetActiveWindow() { return Alive(g_active); }
HWND GetForegroundWindow() { return g_app_active ? Alive(g_active) : nullptr; }
// True when some window was active before, or when the window's top-level ancestor ends up active.
bool SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) != nullptr || GetActiveWindow() == GetAncestorTop(hwnd); }

HWND SetFocus(HWND hwnd) {
  HWND old = Alive(g_focus);
  // A dead window is refused, and a null window removes focus. Focusing the current focus window
  // sends nothing.
  if (hwnd && !Live(hwnd)) return nullptr;
  if (hwnd == old) return old;
  if (hwnd) {
    if (Live(hwnd)->style & WS_DISABLED) return nullptr;
    HWND top = GetAncestorTop(hwnd);
    // Focus in another top-level window first activates that window. Its handlers may destroy the
    // target, which is checked right after.
    if (top != g_active) SetActiveWindow(top);
    if (!Live(hwnd)) return nullptr;
  }
  // g_focus changes before WM_KILLFOCUS, so the losing window sees the new focus. WM_SETFOCUS is
  // skipped if that handler moved focus again.
  g_focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (Live(hwnd) && g_focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return Alive(g_focus); }

bool EnableWindow(HWND hwnd, bool enable) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  const bool was_disabled = (w->style & WS_DISABLED) != 0;
  // Returns the earlier disabled state, as Win32 does. Asking for the current state sends nothing.
  if (was_disabled == !enable) return was_disabled;
  Windows_Changed();
  if (enable) w->style &= ~WS_DISABLED;
  else {
    w->style |= WS_DISABLED;
    // A disabled window loses focus held inside it and any capture it holds, and the menu hook is
    // told.
    if (g_focus && (g_focus == hwnd || IsChild(hwnd, g_focus))) SetFocus(nullptr);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (g_host_menu_disabled) g_host_menu_disabled(hwnd);
  }
  // The menu bar is drawn dead while the window is disabled.
  if (w->menu) DrawMenuBar(hwnd);
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return was_disabled;
}

bool IsWindowEnabled(HWND hwnd) {
  const HostWindowRec* w = Live(hwnd);
  return w && !(w->style & WS_DISABLED);
}

// --- Menus ---------------------------------------------------------------------------------

bool SetMenu(HWND hwnd, HMENU menu) {
  HostWindowRec* w = Live(hwnd);
  // Only top-level windows take a menu, and a given menu must be live.
  if (!w || (w->style & WS_CHILD) || (menu && !IsMenu(menu))) return false;
  if (w->menu == menu) return true;
  const bool had = w->menu != nullptr;
  w->menu = menu;
  Layout_Changed();
  // Adding or removing a bar recomputes the frame through SWP_FRAMECHANGED at the same outer rect.
  // The client area loses or regains kMenuHeight rows, and the strip is created if needed.
  // Swapping one menu for another skips this.
  if (had != (menu != nullptr)) {
    // The client area gives room to the bar or takes it back; the window keeps its size.
    const RECT r = w->wrect;
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  DrawMenuBar(hwnd);
  return true;
}

HMENU GetMenu(HWND hwnd) {
  HostWindowRec* w = Live(hwnd);
  return w ? w->menu : nullptr;
}

bool DrawMenuBar(HWND hwnd) {
  HostWindowRec* w = Live(hwnd);
  // Fails without a menu or without a strip. The strip exists only after Fit_Surface has run for a
  // window with a menu.
  if (!w || !w->menu || !w->menu_dc) return false;
  const HostSurface* strip = Host_Surface(w->menu_surface);
  if (!strip) return false;
  RECT r{0, 0, strip->width, strip->height};
  FillRect(w->menu_dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  if (g_host_menubar_paint) g_host_menubar_paint(hwnd, w->menu, w->menu_dc, r);
  Changed(w);
  return true;
}

// --- Default processing -------------------------------------------------------------------------

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return 0;
  switch (msg) {
    // Returning 1 lets creation continue to WM_CREATE.
    case WM_NCCREATE: return 1;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The pair is called with nothing drawn in between.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH b = w->cls->wc.hbrBackground;
      // Without a class brush, nothing is filled and 0 says the background was not erased.
      if (!b) return 0;
      RECT r{0, 0, w->Client_W(), w->Client_H()};
      HDC dc = reinterpret_cast<HDC>(wparam);
      if (!dc) dc = w->dc;
      // Fill through the DC's clip (the update region during BeginPaint), in device coordinates.
      POINT org{0, 0};
      GetWindowOrgEx(dc, &org);
      POINT vorg{0, 0};
      GetViewportOrgEx(dc, &vorg);
      // Converts the client rect from device to logical coordinates, so it lands on the client
      // area whatever origins the DC has. Example: window origin (0,0) and viewport origin (10,20)
      // fill the logical rect shifted by (-10,-20).
      RECT lr{r.left + org.x - vorg.x, r.top + org.y - vorg.y, r.right + org.x - vorg.x, r.bottom + org.y - vorg.y};
      FillRect(dc, &lr, b);
      return 1;
    }
    case WM_SETTEXT: return SetWindowTextW(hwnd, reinterpret_cast<const char16_t*>(lparam)) ? 1 : 0;
    // wparam carries the buffer size in UTF-16 units.
    case WM_GETTEXT: return GetWindowTextW(hwnd, reinterpret_cast<char16_t*>(lparam), int32(wparam));
    case WM_GETTEXTLENGTH: return LRESULT(w->title.size());
    case WM_QUERYENDSESSION: return 1;
    case WM_MOUSEACTIVATE: {
      // A child asks its parent first, and a non-zero answer from the parent is used.
      if ((w->style & WS_CHILD) && Live(w->parent)) {
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wparam, lparam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
      if ((w->style & WS_CHILD) && Live(w->parent) && SendMessage(w->parent, WM_SETCURSOR, wparam, lparam)) return 1;
      // The low word of lparam is the hit-test code. Client hits use the class cursor, and all
      // others get the arrow. A client hit without a class cursor returns 0 and sets nothing.
      if (LOWORD(uintptr_t(lparam)) == HTCLIENT && w->cls->wc.hCursor) {
        SetCursor(w->cls->wc.hCursor);
        return 1;
      }
      if (LOWORD(uintptr_t(lparam)) != HTCLIENT) SetCursor(LoadCursor(nullptr, IDC_ARROW));
      return 0;
    }
    case WM_ACTIVATE:
      // Activation puts focus on the window itself, unless the current focus is already inside it
      // or the window is minimized.
      if (LOWORD(wparam) != WA_INACTIVE && !(w->minimized)) {
        HWND f = GetFocus();
        if (!f || GetAncestorTop(f) != hwnd) SetFocus(hwnd);
      }
      return 0;
    case WM_MOUSEWHEEL:
      // A child that does not scroll by the wheel leaves it to its parent.
      if ((w->style & WS_CHILD) && Live(w->parent)) return SendMessage(w->parent, msg, wparam, lparam);
      return 0;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_NCLBUTTONDOWN:
      if (wparam == WPARAM(HTMENU) && w->menu && g_host_menubar_click) {
        // lparam is a screen point. It is turned into strip coordinates by subtracting the
        // window's left and side inset, and the part of the top inset above the bar. Example: a
        // window at (100,50) with frame_l 1, frame_t 21 and menu_h 20 maps (105,52) to (4,1).
        POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        p.x -= w->wrect.left + w->frame_l;
        p.y -= w->wrect.top + (w->frame_t - w->menu_h);
        g_host_menubar_click(hwnd, w->menu, p);
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wparam == WPARAM(VK_F1 + 3) && (lparam & KF_ALTDOWN_BIT)) {  // Alt+F4
        PostMessage(GetAncestorTop(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      }
      if (g_host_menu_syskey) g_host_menu_syskey(hwnd, msg, wparam, lparam);
      return 0;
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      if (g_host_menu_syskey) g_host_menu_syskey(hwnd, msg, wparam, lparam);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off before it is matched.
      switch (wparam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        default: return 0;
      }
    // Returning 0 leaves the caller's default limits in place.
    case WM_GETMINMAXINFO: return 0;
    default: return 0;
  }
}

// --- System ------------------------------------------------------------------------------------

int32 GetSystemMetrics(int32 index) {
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return g_screen_w;
    case SM_CYSCREEN: case SM_CYFULLSCREEN: return g_screen_h;
    // Metrics are fixed values, except the screen size, which follows Set_Screen_Size. Unknown
    // indexes give 0.
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return kMenuHeight;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

// In milliseconds.
uint32 GetDoubleClickTime() { return 500; }

// Stores no window when the given one is dead.
void Host_Set_Main_Window(HWND hwnd) { g_main = Alive(hwnd); }

HWND Host_Main_Window() {
  // Falls back to the first visible top-level window in g_tops, which is the bottom-most visible
  // one.
  if (Live(g_main)) return g_main;
  for (HWND t : g_tops)
    if (Live(t)->visible) return t;
  return nullptr;
}

bool Host_End_Session() {
  if (g_in_end_session) {
    // The session ends again while the main window still answers the first
    // end (its question to the user is up): it is told once more, so that
    // it gives up the question rather than keep waiting for an answer.
    Note_Arrival();
    // The nested call returns false without asking anyone else or sending WM_ENDSESSION.
    if (HWND main = Host_Main_Window()) SendMessage(main, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP);
    return false;
  }
  g_in_end_session = true;
  // A loop waiting for input of its own looks up at once.
  Note_Arrival();
  // The main window is asked first, then the rest from the top down.
  std::vector<HWND> order;
  HWND main = Host_Main_Window();
  if (main) order.push_back(main);
  for (auto it = g_tops.rbegin(); it != g_tops.rend(); ++it)
    if (*it != main) order.push_back(*it);
  // With no windows, the session ends at once by posting WM_QUIT.
  if (order.empty()) {
    PostQuitMessage(0);
    g_in_end_session = false;
    return true;
  }
  bool ok = true;
  std::vector<HWND> asked;
  for (HWND t : order) {
    if (!Live(t)) continue;
    asked.push_back(t);
    // The first refusal stops the questions. Only windows that were asked get WM_ENDSESSION, with
    // 1 if all agreed and 0 otherwise.
    if (SendMessage(t, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP) == 0) {
      ok = false;
      break;
    }
  }
  for (HWND t : asked)
    if (Live(t)) SendMessage(t, WM_ENDSESSION, ok ? 1 : 0, ENDSESSION_CLOSEAPP);
  g_in_end_session = false;
  return ok;
}

void hostwin::Reset_Windows() {
  // Destroy from the top; each destroy may take others with it.
  while (!g_tops.empty()) DestroyWindow(g_tops.back());
  // Classes go only after every window is gone, because windows point into their class records.
  g_classes.clear();
  g_active = g_last_active = g_focus = g_main = nullptr;
  g_app_active = false;
}
