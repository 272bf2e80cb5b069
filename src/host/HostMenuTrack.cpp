// Menus on the screen: the menu bar strip of a window, the pop-up windows,
// and modal tracking by mouse and keyboard.
#include <algorithm>
#include <string>
#include <vector>

#include "host/HostMenu.h"
#include "host/HostMenuCore.h"
#include "host/HostText.h"
#include "host/HostWinCore.h"

using namespace hostmenu;

namespace {

// Geometry of what we draw.
constexpr int32 kBarLeft = 4;
// Padding on each side of a title's label in the bar: a label 30 units wide makes a title 30 + 2 *
// 8 = 46 units wide in Title_Rects.
constexpr int32 kTitlePad = 8;
// Row heights in Layout_Popup: a separator takes kSepH and any other item kItemH, so three
// commands and a separator stack to 3 * 20 + 9 = 69, plus a kBorder at the top and at the bottom.
constexpr int32 kItemH = 20;
constexpr int32 kSepH = 9;
// Inset of the item rows from every edge of a pop-up. Open_Sub subtracts it so that a submenu's
// first row lines up with the parent row that opened it.
constexpr int32 kBorder = 2;
constexpr int32 kCheckW = 20;   // left margin holding the check mark
constexpr int32 kArrowW = 16;   // right margin holding a submenu's arrow
// Added between the widest label and the widest shortcut, but only when some item has shortcut
// text; kMinPopupW is the floor of every pop-up's width.
constexpr int32 kShortcutGap = 24;
constexpr int32 kMinPopupW = 100;

// Paint_Bar and Paint_Popup pick from these: gray for a disabled item or a disabled window's bar,
// white on kHiliteBack for the highlighted row or title, black otherwise.
const COLORREF kText = RGB(0, 0, 0);
const COLORREF kGrayText = RGB(128, 128, 128);
const COLORREF kHiliteBack = RGB(0, 84, 166);
const COLORREF kHiliteText = RGB(255, 255, 255);
const COLORREF kPopupBack = RGB(242, 242, 242);
const COLORREF kPopupFrame = RGB(96, 96, 96);

// --- Drawing resources ---------------------------------------------------------------------

HFONT Menu_Font() {
  // Created on the first call and then kept; each measuring and drawing path selects this one
  // handle, so widths match what is drawn. If creation fails the pointer stays null and the next
  // call tries again.
  static HFONT font = nullptr;
  if (!font) {
    HostLogFont lf;
    lf.lfHeight = -12;
    font = CreateFontIndirectW(&lf);
  }
  return font;
}

HDC Measure_DC() {
  // A memory DC kept for measuring, so Title_Rects and Layout_Popup can lay menus out outside of
  // any paint; it holds Menu_Font so its widths are those of the drawn text.
  static HDC dc = nullptr;
  if (!dc) {
    dc = CreateCompatibleDC(nullptr);
    if (dc) SelectObject(dc, Menu_Font());
  }
  return dc;
}

// Width of s in the menu font. An empty string is 0 without touching the DC; without a DC or when
// measuring fails it estimates 7 units per UTF-16 unit, so "File" gives 28.
int32 Text_W(const std::u16string& s) {
  if (s.empty()) return 0;
  SIZE sz{0, 0};
  HDC dc = Measure_DC();
  if (!dc || !GetTextExtentPoint32W(dc, reinterpret_cast<const UniChar*>(s.data()), int32(s.size()), &sz))
    return int32(s.size()) * 7;
  return sz.cx;
}

// Ascent and height of the menu font, each falling back to a fixed value when the metrics cannot
// be read or report a zero height.
int32 Font_Ascent() {
  HostTextMetric tm;
  HDC dc = Measure_DC();
  if (dc && GetTextMetricsW(dc, &tm) && tm.tmHeight > 0) return tm.tmAscent;
  return 11;
}

int32 Font_Height() {
  HostTextMetric tm;
  HDC dc = Measure_DC();
  if (dc && GetTextMetricsW(dc, &tm) && tm.tmHeight > 0) return tm.tmHeight;
  return 14;
}

// Fill and Line create a GDI object for each call and delete it afterwards; Line puts the old pen
// back first, so the DC never keeps a deleted pen selected.
void Fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Line(HDC dc, int32 x0, int32 y0, int32 x1, int32 y1, COLORREF c) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Draws a label with its top at y, underlining the mnemonic.
void Draw_Label(HDC dc, int32 x, int32 y, const Label& l, COLORREF color) {
  // An empty label draws nothing, not even an underline. The mnemonic index is checked against the
  // text length, so an index past the end draws the text with no line.
  if (l.text.empty()) return;
  SetTextColor(dc, color);
  SetBkMode(dc, TRANSPARENT);
  const auto* p = reinterpret_cast<const UniChar*>(l.text.data());
  TextOutW(dc, x, y, p, int32(l.text.size()));
  if (l.mn >= 0 && size_t(l.mn) < l.text.size()) {
    // The underline starts at the width of the text before the mnemonic and is as wide as the
    // mnemonic character: for "Open" with mn 0 it runs from x to x + Text_W("O"), one unit below
    // the baseline.
    const int32 x0 = x + Text_W(l.text.substr(0, size_t(l.mn)));
    const int32 w = Text_W(l.text.substr(size_t(l.mn), 1));
    const int32 uy = y + Font_Ascent() + 1;
    if (w > 0) Line(dc, x0, uy, x0 + w, uy, color);
  }
}

// --- Bar layout ----------------------------------------------------------------------------

// Title rectangles in strip coordinates (the strip is SM_CYMENU high).
std::vector<RECT> Title_Rects(HMENU hbar) {
  // Titles run left to right from kBarLeft, each as wide as its label plus padding (a separator is
  // 8 wide) and as high as the strip. There is one rectangle per item, so index i is item i;
  // labels 20 and 30 wide give {4,0,40,h} and {40,0,86,h}.
  std::vector<RECT> out;
  const HostMenuRec* bar = Live(hbar);
  if (!bar) return out;
  const int32 h = GetSystemMetrics(SM_CYMENU);
  int32 x = kBarLeft;
  for (const HostMenuItem& it : bar->items) {
    Label l;
    std::u16string sc;
    Split_Text(it.text, l, sc);
    const int32 w = (it.flags & MF_SEPARATOR) ? 8 : Text_W(l.text) + 2 * kTitlePad;
    out.push_back(RECT{x, 0, x + w, h});
    x += w;
  }
  return out;
}

// --- Pop-up layout ---------------------------------------------------------------------------

struct Popup_Layout {
  // These defaults are the layout of a dead or empty menu: the minimum width, and a height of the
  // two borders only.
  int32 width = kMinPopupW;
  int32 height = 2 * kBorder;
  std::vector<RECT> items;
};

// Rows are stacked from the top border; the width is the check margin + the widest label + (gap +
// widest shortcut, if any) + the arrow margin + the borders, at least kMinPopupW. Label 60 and
// shortcut 40 give 20+60+24+40+16+4 = 164; with no shortcut, 100.
Popup_Layout Layout_Popup(HMENU menu) {
  Popup_Layout L;
  const HostMenuRec* m = Live(menu);
  if (!m) return L;
  int32 label_w = 0, short_w = 0;
  int32 y = kBorder;
  for (const HostMenuItem& it : m->items) {
    const int32 h = (it.flags & MF_SEPARATOR) ? kSepH : kItemH;
    // The right edge stays 0 until the width is known after the loop, which then sets every row's
    // right edge.
    L.items.push_back(RECT{kBorder, y, 0, y + h});
    y += h;
    Label l;
    std::u16string sc;
    Split_Text(it.text, l, sc);
    label_w = std::max(label_w, Text_W(l.text));
    short_w = std::max(short_w, Text_W(sc));
  }
  L.width = std::max(kMinPopupW, kCheckW + label_w + (short_w > 0 ? kShortcutGap + short_w : 0) + kArrowW + 2 * kBorder);
  L.height = y + kBorder;
  for (RECT& r : L.items) r.right = L.width - kBorder;
  return L;
}

// --- Tracking state -----------------------------------------------------------------------------

struct Level {
  // One open pop-up: its menu, its window, its highlighted row, its rectangle on the screen, and
  // the layout computed once in Show_Level, which Hit_Test, Open_Sub and Paint_Popup then use.
  HMENU menu = nullptr;
  HWND wnd = nullptr;
  int32 sel = -1;
  RECT screen{0, 0, 0, 0};  // the pop-up window's rectangle
  Popup_Layout layout;
};

struct Tracker {
  // The single modal tracking (Host_Menu_Track_Bar refuses to start a second). levels is a stack:
  // 0 is the title's pop-up, and each next level is the submenu of the previous level's
  // highlighted item. done ends the loop, and chosen is the command it returns.
  bool active = false;
  HWND owner = nullptr;
  HMENU bar = nullptr;
  int32 title = -1;
  std::vector<Level> levels;
  bool done = false;
  uint16 chosen = 0;
  bool press_opened = false;  // the press that opened the title is still down
  // Menus drop as their titles are reached (by the pointer along the bar or
  // by Left / Right), also past a greyed title that drops nothing. FALSE
  // while the bar is only lit: from the keyboard, or after Escape closed
  // the menu.
  bool dropped = false;
};

Tracker g_track;
// Set by a key-down of Alt or F10 and cleared by other keys; the matching key-up in
// Host_Menu_Sys_Key spends it to light the bar.
bool g_alt_pending = false;  // Alt (or F10) went down with nothing after it yet
const char* const kPopupClass = "HostMenuPopup";

LRESULT Popup_Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Registers the pop-up class on first use; later calls find it through GetClassInfo. If
// registering fails, Show_Level still pushes its level, only without a window.
bool Ensure_Class() {
  WNDCLASS wc;
  if (GetClassInfo(nullptr, kPopupClass, &wc)) return true;
  wc = WNDCLASS{};
  wc.lpfnWndProc = Popup_Proc;
  wc.lpszClassName = kPopupClass;
  return RegisterClass(&wc) != 0;
}

// Finds the level that owns this window. A window no longer in levels gets only its background and
// frame. The loop is bounded by both the menu's items and the stored layout, so a menu changed
// since it was shown never indexes past either.
void Paint_Popup(HWND hwnd, HDC dc) {
  const Level* lv = nullptr;
  for (const Level& l : g_track.levels)
    if (l.wnd == hwnd) lv = &l;
  RECT all{0, 0, 0, 0};
  GetClientRect(hwnd, &all);
  Fill(dc, all, kPopupBack);
  {
    HBRUSH frame = CreateSolidBrush(kPopupFrame);
    FrameRect(dc, &all, frame);
    DeleteObject(frame);
  }
  const HostMenuRec* m = lv ? Live(lv->menu) : nullptr;
  if (!m) return;
  SelectObject(dc, Menu_Font());
  const int32 th = Font_Height();
  for (size_t i = 0; i < m->items.size() && i < lv->layout.items.size(); ++i) {
    const HostMenuItem& it = m->items[i];
    const RECT r = lv->layout.items[i];
    if (it.flags & MF_SEPARATOR) {
      const int32 y = (r.top + r.bottom) / 2;
      Line(dc, r.left + 2, y, r.right - 2, y, kGrayText);
      continue;
    }
    const bool hi = int32(i) == lv->sel;
    if (hi) Fill(dc, r, kHiliteBack);
    const COLORREF c = !Item_Enabled(it) ? kGrayText : hi ? kHiliteText : kText;
    Label l;
    std::u16string sc;
    Split_Text(it.text, l, sc);
    // Centers the text line in its row: a 20-unit row with a 14-unit font puts the text at r.top +
    // 3.
    const int32 ty = r.top + (r.bottom - r.top - th) / 2;
    Draw_Label(dc, r.left + kCheckW, ty, l, c);
    if (!sc.empty()) {
      SetTextColor(dc, c);
      // The shortcut is right-aligned against the arrow margin, so the shortcuts of all rows end
      // in one column.
      const int32 x = r.right - kArrowW - Text_W(sc);
      TextOutW(dc, x, ty, reinterpret_cast<const UniChar*>(sc.data()), int32(sc.size()));
    }
    if (it.flags & MF_CHECKED) {
      // The check mark is a tick two units thick, drawn as two pairs of parallel lines in the left
      // margin, in the item's text color.
      const int32 cx = r.left + 6, cy = (r.top + r.bottom) / 2;
      Line(dc, cx, cy, cx + 3, cy + 3, c);
      Line(dc, cx + 3, cy + 3, cx + 10, cy - 4, c);
      Line(dc, cx, cy + 1, cx + 3, cy + 4, c);
      Line(dc, cx + 3, cy + 4, cx + 10, cy - 3, c);
    }
    if (it.flags & MF_POPUP) {
      HBRUSH b = CreateSolidBrush(c);
      HPEN p = CreatePen(PS_SOLID, 1, c);
      HGDIOBJ ob = SelectObject(dc, b);
      HGDIOBJ op = SelectObject(dc, p);
      // A filled triangle 8 units high sits 11 units in from the row's right edge, inside the
      // kArrowW margin, and marks a submenu.
      const int32 ax = r.right - 11, ay = (r.top + r.bottom) / 2;
      const POINT tri[3] = {{ax, ay - 4}, {ax + 4, ay}, {ax, ay + 4}};
      Polygon(dc, tri, 3);
      SelectObject(dc, ob);
      SelectObject(dc, op);
      DeleteObject(b);
      DeleteObject(p);
    }
  }
}

// WM_ERASEBKGND returns 1 because Paint_Popup fills the whole client area itself. MA_NOACTIVATE,
// together with SW_SHOWNOACTIVATE in Show_Level, keeps a click on a pop-up from taking activation
// from the owner.
LRESULT Popup_Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint_Popup(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

// The bar strip's rectangle in screen coordinates.
bool Strip_Screen(HWND owner, RECT& out) {
  // The strip lies just above the client origin, menu_h high and as wide as the client area:
  // origin (100,200), menu_h 20 and width 300 give {100,180,400,200}. FALSE when the window has no
  // bar.
  HostWindowRec* w = hostwin::Live(owner);
  if (!w || w->menu_h <= 0) return false;
  POINT o{0, 0};
  ClientToScreen(owner, &o);
  out = RECT{o.x, o.y - w->menu_h, o.x + w->Client_W(), o.y};
  return true;
}

void Redraw_Bar() {
  // Makes Paint_Bar draw the highlight of the current g_track.title.
  if (IsWindow(g_track.owner)) DrawMenuBar(g_track.owner);
}

void Close_Levels(size_t from) {
  // Pops from the back, so submenus go before their parents and levels [0, from) remain. Each
  // level leaves the stack before its window is destroyed.
  while (g_track.levels.size() > from) {
    HWND w = g_track.levels.back().wnd;
    g_track.levels.pop_back();
    if (IsWindow(w)) DestroyWindow(w);
  }
}

int32 Item_Count(HMENU menu) {
  const HostMenuRec* m = Live(menu);
  return m ? int32(m->items.size()) : 0;
}

// Visits at most n items from `from`, stepping by step and wrapping both ways; the double modulo
// maps n=5, i=-1 to 4 and i=5 to 0. -1 for a dead or empty menu or when no item is selectable.
int32 First_Selectable(HMENU menu, int32 from, int32 step) {
  const HostMenuRec* m = Live(menu);
  if (!m || m->items.empty()) return -1;
  const int32 n = int32(m->items.size());
  int32 i = from;
  for (int32 k = 0; k < n; ++k) {
    i = ((i % n) + n) % n;
    if (Selectable(m->items[size_t(i)])) return i;
    i += step;
  }
  return -1;
}

// Shows the pop-up `menu` with its top-left corner at (x, y), moved to stay on the screen.
void Show_Level(HMENU menu, int32 x, int32 y, int32 pos_in_parent, bool select_first) {
  // WM_INITMENUPOPUP goes out before the layout, so the owner's enabling and checking in its
  // handler are drawn. The handler may cancel the tracking or destroy the menu or the window,
  // hence the checks that follow.
  SendMessage(g_track.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(pos_in_parent, 0));
  if (!g_track.active || !Live(menu) || !IsWindow(g_track.owner)) return;
  Level lv;
  lv.menu = menu;
  lv.layout = Layout_Popup(menu);
  const int32 sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Clamped so that the whole pop-up stays on the screen and never at a negative position: screen
  // width 800, width 164 and x 700 give x 636.
  x = std::max(0, std::min(x, sw - lv.layout.width));
  y = std::max(0, std::min(y, sh - lv.layout.height));
  lv.screen = RECT{x, y, x + lv.layout.width, y + lv.layout.height};
  lv.sel = select_first ? First_Selectable(menu, 0, 1) : -1;
  if (Ensure_Class()) {
    lv.wnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, nullptr, WS_POPUP, x, y,
                            lv.layout.width, lv.layout.height, g_track.owner, nullptr, nullptr, nullptr);
  }
  // Pushed even when no window could be made, so the levels still follow the path of open menus
  // for the keyboard and for Hit_Test.
  g_track.levels.push_back(lv);
  if (lv.wnd) {
    ShowWindow(lv.wnd, SW_SHOWNOACTIVATE);
    UpdateWindow(lv.wnd);
  }
}

void Repaint_Level(size_t L) {
  // Invalidates without an erase and paints at once, so a changed highlight shows before the loop
  // takes its next message.
  if (L < g_track.levels.size() && IsWindow(g_track.levels[L].wnd)) {
    InvalidateRect(g_track.levels[L].wnd, nullptr, false);
    UpdateWindow(g_track.levels[L].wnd);
  }
}

// Opens title i's pop-up (a grayed title is highlighted only).
void Open_Title(int32 i, bool select_first) {
  // Closes all levels first. It records the title and sets dropped even when the title drops
  // nothing (greyed, not a pop-up, or a dead submenu), so later moves along the bar keep dropping.
  // The pop-up opens below the strip at the title's left edge, with i as its position in the
  // parent.
  Close_Levels(0);
  HMENU bar = g_track.bar;
  const HostMenuRec* b = Live(bar);
  if (!b || i < 0 || size_t(i) >= b->items.size()) return;
  g_track.title = i;
  g_track.dropped = true;
  Redraw_Bar();
  const HostMenuItem& it = b->items[size_t(i)];
  if (!(it.flags & MF_POPUP) || !Item_Enabled(it) || !Live(it.sub)) return;
  RECT strip;
  if (!Strip_Screen(g_track.owner, strip)) return;
  const std::vector<RECT> titles = Title_Rects(bar);
  if (size_t(i) >= titles.size()) return;
  Show_Level(it.sub, strip.left + titles[size_t(i)].left, strip.bottom, i, select_first);
}

void Open_Sub(size_t L, bool select_first) {
  // Opens the submenu of level L's highlighted item, overlapping L's right edge by 3 and raised by
  // kBorder so its first row lines up with the parent row. Deeper levels close first. A command, a
  // disabled item or a dead submenu opens nothing.
  if (L >= g_track.levels.size()) return;
  Level& lv = g_track.levels[L];
  const HostMenuRec* m = Live(lv.menu);
  if (!m || lv.sel < 0 || size_t(lv.sel) >= m->items.size()) return;
  const HostMenuItem& it = m->items[size_t(lv.sel)];
  if (!(it.flags & MF_POPUP) || !Item_Enabled(it) || !Live(it.sub)) return;
  Close_Levels(L + 1);
  const RECT r = lv.layout.items[size_t(lv.sel)];
  Show_Level(it.sub, lv.screen.right - 3, lv.screen.top + r.top - kBorder, lv.sel, select_first);
}

void Choose(size_t L) {
  // A pop-up item opens with its first selectable row highlighted; a separator or a disabled item
  // does nothing. A command records its id and sets done; the loop posts WM_COMMAND once tracking
  // has ended.
  if (L >= g_track.levels.size()) return;
  const Level& lv = g_track.levels[L];
  const HostMenuRec* m = Live(lv.menu);
  if (!m || lv.sel < 0 || size_t(lv.sel) >= m->items.size()) return;
  const HostMenuItem& it = m->items[size_t(lv.sel)];
  if (it.flags & MF_POPUP) {
    Open_Sub(L, true);
    return;
  }
  if ((it.flags & MF_SEPARATOR) || !Item_Enabled(it)) return;
  g_track.chosen = it.id;
  g_track.done = true;
}

void Set_Sel(size_t L, int32 k) {
  // Nothing happens when the row is unchanged, so hovering the same row again keeps its submenu
  // open; any change closes every deeper level.
  if (L >= g_track.levels.size() || g_track.levels[L].sel == k) return;
  g_track.levels[L].sel = k;
  Close_Levels(L + 1);
  Repaint_Level(L);
}

// What lies under a screen point.
struct Hit_Result {
  // All three fields left at -1 mean the point lies outside the bar and every pop-up.
  int32 title = -1;  // a bar title
  int32 level = -1;  // a pop-up level, with `item` (-1 on its border)
  int32 item = -1;
};

Hit_Result Hit_Test(POINT p) {
  Hit_Result h;
  // Pop-ups are tested deepest first, because a submenu is drawn over the parent it overlaps; a
  // point inside any pop-up never reaches the bar test.
  for (size_t L = g_track.levels.size(); L-- > 0;) {
    const Level& lv = g_track.levels[L];
    const RECT& s = lv.screen;
    if (p.x < s.left || p.x >= s.right || p.y < s.top || p.y >= s.bottom) continue;
    h.level = int32(L);
    // Rows are compared in the pop-up's own coordinates; in the border around the rows item stays
    // -1.
    for (size_t k = 0; k < lv.layout.items.size(); ++k) {
      const RECT& r = lv.layout.items[k];
      if (p.x - s.left >= r.left && p.x - s.left < r.right && p.y - s.top >= r.top && p.y - s.top < r.bottom)
        h.item = int32(k);
    }
    return h;
  }
  RECT strip;
  if (Strip_Screen(g_track.owner, strip) && p.x >= strip.left && p.x < strip.right && p.y >= strip.top &&
      p.y < strip.bottom) {
    const std::vector<RECT> titles = Title_Rects(g_track.bar);
    // Only x is compared, because the strip test above has already placed y inside the full-height
    // title rectangles.
    for (size_t i = 0; i < titles.size(); ++i)
      if (p.x - strip.left >= titles[i].left && p.x - strip.left < titles[i].right) h.title = int32(i);
  }
  return h;
}

void Hover(const Hit_Result& h, bool pressed) {
  // Over a title: the pop-up switches only once a menu has dropped or while the button is down;
  // otherwise only the highlight moves.
  if (h.title >= 0) {
    // Moving along the bar switches pop-ups once one is open (or the button is down).
    if (h.title != g_track.title && (g_track.dropped || pressed)) Open_Title(h.title, false);
    else if (h.title != g_track.title) {
      g_track.title = h.title;
      Redraw_Bar();
    }
    return;
  }
  if (h.level >= 0) {
    const size_t L = size_t(h.level);
    const HostMenuRec* m = Live(g_track.levels[L].menu);
    if (!m) return;
    int32 k = h.item;
    // A separator or a disabled row counts as no row. With no row under the pointer and a deeper
    // submenu open, the highlight stays, so the pointer can cross toward the submenu without
    // closing it.
    if (k >= 0 && (size_t(k) >= m->items.size() || !Selectable(m->items[size_t(k)]))) k = -1;
    if (k < 0 && L + 1 < g_track.levels.size()) return;  // keep the path to an open submenu
    const bool sub = k >= 0 && (m->items[size_t(k)].flags & MF_POPUP);
    Set_Sel(L, k);
    // A submenu opens only when Set_Sel actually changed the row (which closed the deeper levels);
    // hovering the row whose submenu is already open does not reopen it.
    if (sub && L + 1 == g_track.levels.size()) Open_Sub(L, false);
    return;
  }
  if (!g_track.levels.empty() && g_track.levels.size() >= 1) {
    // Outside everything, only the deepest level loses its highlight.
    const size_t L = g_track.levels.size() - 1;
    Set_Sel(L, -1);
  }
}

void Mouse(const MSG& m) {
  POINT p{0, 0};
  const UINT msg = m.message;
  // Non-client mouse messages are used as screen points as they come; client ones are converted
  // from the window that received them.
  if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCRBUTTONUP) {
    p = POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  } else {
    p = POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    if (IsWindow(m.hwnd)) ClientToScreen(m.hwnd, &p);
  }
  const bool down = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN ||
                    msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK ||
                    msg == WM_NCLBUTTONDOWN || msg == WM_NCRBUTTONDOWN || msg == WM_NCLBUTTONDBLCLK;
  const bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP || msg == WM_NCLBUTTONUP ||
                  msg == WM_NCRBUTTONUP;
  const Hit_Result h = Hit_Test(p);
  if (down) {
    if (h.title >= 0) {
      // A second press on the open title ends the menu with no choice, but not while the press
      // that opened it is still down (press_opened).
      if (h.title == g_track.title && !g_track.levels.empty() && !g_track.press_opened) {
        g_track.done = true;  // a press on the open title closes the menu
        return;
      }
      g_track.press_opened = true;
      // A press on another title, or on the lit title with nothing dropped, opens that title's
      // pop-up; press_opened marks this press until its release.
      if (h.title != g_track.title || g_track.levels.empty()) Open_Title(h.title, false);
      return;
    }
    if (h.level < 0) {
      g_track.done = true;  // a press outside every menu cancels
      return;
    }
    Hover(h, true);
    return;
  }
  if (up) {
    // A release on a title only ends press_opened, so pressing, dragging along the bar and
    // releasing on a title leaves its menu open.
    if (h.title >= 0) {
      g_track.press_opened = false;
      return;
    }
    g_track.press_opened = false;
    // A release over a selectable command chooses it. A release over a pop-up row, a disabled row
    // or empty space chooses nothing.
    if (h.level >= 0 && h.item >= 0) {
      const HostMenuRec* m = Live(g_track.levels[size_t(h.level)].menu);
      if (!m || size_t(h.item) >= m->items.size()) return;
      const HostMenuItem& it = m->items[size_t(h.item)];
      if (!Selectable(it) || (it.flags & MF_POPUP)) return;
      Set_Sel(size_t(h.level), h.item);
      Choose(size_t(h.level));
    }
    return;
  }
  // A move hovers and counts as dragging while the left button is down.
  Hover(h, (GetKeyState(VK_LBUTTON) & 0x8000) != 0);
}

void Next_Title(int32 step) {
  const HostMenuRec* bar = Live(g_track.bar);
  if (!bar || bar->items.empty()) return;
  const int32 n = int32(bar->items.size());
  // Wraps around: with n=4, title 3 and step 1 give 0. A title of -1 counts as 0, so step -1 gives
  // 3.
  const int32 t = ((std::max(g_track.title, 0) + step) % n + n) % n;
  if (g_track.dropped) {
    Open_Title(t, true);
  } else {
    g_track.title = t;
    Redraw_Bar();
  }
}

void Mnemonic(char16_t c) {
  // With no pop-up open it matches the titles and opens the first match with its first row
  // highlighted. Otherwise only the deepest level's selectable items are compared, and a key of 0
  // never matches.
  c = Fold(c);
  if (g_track.levels.empty()) {
    const HostMenuRec* bar = Live(g_track.bar);
    for (size_t i = 0; bar && i < bar->items.size(); ++i) {
      Label l;
      std::u16string sc;
      Split_Text(bar->items[i].text, l, sc);
      if (l.key == c && l.key != 0) {
        Open_Title(int32(i), true);
        return;
      }
    }
    return;
  }
  const size_t L = g_track.levels.size() - 1;
  Level& lv = g_track.levels[L];
  std::vector<int32> hits;
  const HostMenuRec* m = Live(lv.menu);
  for (size_t i = 0; m && i < m->items.size(); ++i) {
    Label l;
    std::u16string sc;
    Split_Text(m->items[i].text, l, sc);
    if (l.key != 0 && l.key == c && Selectable(m->items[i])) hits.push_back(int32(i));
  }
  if (hits.empty()) return;
  // A single match is chosen at once, which opens it when it is a pop-up item (Choose).
  if (hits.size() == 1) {
    Set_Sel(L, hits[0]);
    Choose(L);
    return;
  }
  // Several items share the letter: step to the next one.
  int32 next = hits[0];
  // Several matches cycle: hits {1,4,6} with 4 highlighted step to 6, and with 6 highlighted wrap
  // to 1.
  for (int32 k : hits)
    if (k > lv.sel) {
      next = k;
      break;
    }
  Set_Sel(L, next);
}

void Key(const MSG& m) {
  const UINT msg = m.message;
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
    // Only the low byte of wParam is taken as the virtual key. L is the deepest level, and is used
    // only when a pop-up is open.
    const int32 vk = int32(m.wParam & 0xFF);
    const bool popup = !g_track.levels.empty();
    const size_t L = popup ? g_track.levels.size() - 1 : 0;
    switch (vk) {
      case VK_MENU:
      case VK_F10:
        g_track.done = true;
        return;
      case VK_ESCAPE:
        // One level at a time: a submenu, then the title's menu (the title
        // stays lit), then the bar.
        if (g_track.levels.size() > 1) {
          // Escape closes one level at a time; closing the title's own pop-up clears dropped, so
          // Left and Right then move only the highlight until a menu drops again.
          Close_Levels(g_track.levels.size() - 1);
        } else if (popup || g_track.dropped) {
          Close_Levels(0);
          g_track.dropped = false;
          g_track.press_opened = false;
        } else {
          g_track.done = true;
        }
        return;
      case VK_LEFT:
        if (g_track.levels.size() > 1) Close_Levels(g_track.levels.size() - 1);
        else Next_Title(-1);
        return;
      case VK_RIGHT: {
        if (popup) {
          const Level& lv = g_track.levels[L];
          const HostMenuRec* m = Live(lv.menu);
          if (lv.sel >= 0 && m && size_t(lv.sel) < m->items.size() &&
              (m->items[size_t(lv.sel)].flags & MF_POPUP) && Item_Enabled(m->items[size_t(lv.sel)])) {
            // Right opens the highlighted item's submenu when it is an enabled pop-up item;
            // otherwise it moves to the next title.
            Open_Sub(L, true);
            return;
          }
        }
        Next_Title(1);
        return;
      }
      case VK_DOWN:
      case VK_UP: {
        const int32 step = vk == VK_DOWN ? 1 : -1;
        if (!popup) {
          // With only the bar lit, Down and Up drop the title's pop-up and highlight its first
          // (Down) or last (Up) selectable row.
          Open_Title(std::max(g_track.title, 0), false);
          if (!g_track.levels.empty()) {
            Level& lv = g_track.levels.back();
            lv.sel = step > 0 ? First_Selectable(lv.menu, 0, 1)
                              : First_Selectable(lv.menu, Item_Count(lv.menu) - 1, -1);
            Repaint_Level(g_track.levels.size() - 1);
          }
          return;
        }
        const Level& lv = g_track.levels[L];
        // With no row highlighted, the search starts at the end in the direction of travel: 5
        // items and Up start at row 4.
        const int32 from = lv.sel < 0 ? (step > 0 ? 0 : Item_Count(lv.menu) - 1) : lv.sel + step;
        Set_Sel(L, First_Selectable(lv.menu, from, step));
        return;
      }
      case VK_RETURN:
        if (!popup) Open_Title(std::max(g_track.title, 0), true);
        else Choose(L);
        return;
      default:
        // Turns the key into a character message, which a later turn hands to Mnemonic.
        TranslateMessage(&m);  // mnemonics arrive as characters
        return;
    }
  }
  if (msg == WM_CHAR || msg == WM_SYSCHAR) {
    const char16_t c = char16_t(m.wParam & 0xFFFF);
    // Characters below 32, Enter and Escape among them, are skipped, since their key-downs were
    // already handled above.
    if (c == 13 || c == 27 || c < 32) return;
    Mnemonic(c);
  }
}

bool Is_Press(UINT msg) {
  // The button presses and double-clicks that Leaves_Bar treats as a press.
  return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK ||
         msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK || msg == WM_NCLBUTTONDOWN || msg == WM_NCRBUTTONDOWN ||
         msg == WM_NCLBUTTONDBLCLK;
}

// Whether m, next in the queue, ends the tracking and is then the program's
// as though no menu had been there. Only while no menu is dropped (the bar
// lit from the keyboard, or its menu closed by Escape): a press anywhere
// but on a title acts where it lands, and a shortcut (a key with Ctrl, a
// function key) does what it does.
bool Leaves_Bar(const MSG& m) {
  // As soon as any pop-up is open, nothing in the queue leaves the menu this way.
  if (!g_track.levels.empty()) return false;
  if (Is_Press(m.message)) {
    POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    if (!(m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCRBUTTONUP) && IsWindow(m.hwnd)) ClientToScreen(m.hwnd, &p);
    return Hit_Test(p).title < 0;
  }
  if (m.message == WM_KEYDOWN) {
    const int32 vk = int32(m.wParam & 0xFF);
    if (m.wParam == WPARAM(VK_PACKET)) return false;
    // F1 to F24 except F10 (F10 ends the tracking through Key), or any key held with Ctrl other
    // than Ctrl and Shift themselves.
    if (vk >= VK_F1 && vk <= VK_F1 + 23 && vk != VK_F10) return true;
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0 && vk != VK_CONTROL && vk != VK_SHIFT;
  }
  return false;
}

void End_Tracking() {
  // Resets to a fresh Tracker before redrawing, so Paint_Bar sees no tracking and draws no
  // highlight.
  Close_Levels(0);
  HWND owner = g_track.owner;
  g_track = Tracker{};
  if (IsWindow(owner)) DrawMenuBar(owner);
}

// --- Hooks of the window layer -------------------------------------------------------------

void Paint_Bar(HWND hwnd, HMENU menu, HDC dc, const RECT& rect) {
  // Draws only the title labels. Drawing stops at the first title starting past rect.right,
  // separators draw nothing, and only the tracked window's own bar shows a highlight.
  const HostMenuRec* bar = Live(menu);
  if (!bar || !dc) return;
  SelectObject(dc, Menu_Font());
  const std::vector<RECT> titles = Title_Rects(menu);
  const int32 th = Font_Height();
  const bool tracked = g_track.active && g_track.owner == hwnd && g_track.bar == menu;
  // A disabled window's bar (a dialog is up over it) is drawn dead.
  const bool dead = !IsWindowEnabled(hwnd);
  for (size_t i = 0; i < titles.size() && i < bar->items.size(); ++i) {
    const HostMenuItem& it = bar->items[i];
    if (it.flags & MF_SEPARATOR) continue;
    RECT r = titles[i];
    if (r.left >= rect.right) break;
    const bool hi = tracked && !dead && int32(i) == g_track.title;
    if (hi) Fill(dc, r, kHiliteBack);
    Label l;
    std::u16string sc;
    Split_Text(it.text, l, sc);
    const COLORREF c = dead || !Item_Enabled(it) ? kGrayText : hi ? kHiliteText : kText;
    Draw_Label(dc, r.left + kTitlePad, r.top + (r.bottom - r.top - th) / 2, l, c);
  }
}

void Click_Bar(HWND hwnd, HMENU menu, POINT pt) {
  // pt is in strip coordinates, as Title_Rects gives them. Nothing starts while tracking, while
  // the window is disabled, on a separator or past the last title; otherwise tracking runs modally
  // until the menu closes.
  const HostMenuRec* bar = Live(menu);
  if (!bar || g_track.active || !IsWindowEnabled(hwnd)) return;
  const std::vector<RECT> titles = Title_Rects(menu);
  for (size_t i = 0; i < titles.size(); ++i) {
    if (pt.x >= titles[i].left && pt.x < titles[i].right && pt.y >= titles[i].top && pt.y < titles[i].bottom) {
      if (bar->items[i].flags & MF_SEPARATOR) return;
      Host_Menu_Track_Bar(hwnd, int32(i), false);
      return;
    }
  }
}

}  // namespace

namespace hostmenu {

void Reset_Tracking() {
  // Drops the tracking state and its windows without redrawing the bar or posting a command, and
  // clears a pending Alt.
  if (g_track.active) {
    Close_Levels(0);
    g_track = Tracker{};
  }
  g_alt_pending = false;
}

}  // namespace hostmenu

// --- Bar, tracking and accelerators ------------------------------------------------------------

void Host_Menu_Install() {
  // Each call assigns the same functions again, hence idempotent. The disabled hook cancels only
  // when the window disabled is the one being tracked.
  g_host_menubar_paint = Paint_Bar;
  g_host_menubar_click = Click_Bar;
  g_host_menu_syskey = Host_Menu_Sys_Key;
  g_host_menu_disabled = [](HWND hwnd) {
    if (g_track.active && g_track.owner == hwnd) Host_Menu_Cancel();
  };
}

bool Host_Menu_Title_Rect(HWND hwnd, int32 pos, RECT* out) {
  HostWindowRec* w = hostwin::Live(hwnd);
  if (!w || w->menu_h <= 0 || !out) return false;
  const std::vector<RECT> titles = Title_Rects(w->menu);
  if (pos < 0 || size_t(pos) >= titles.size()) return false;
  // The strip rectangle moves up by the bar's height: menu_h 20 and {4,0,46,20} give {4,-20,46,0}.
  const RECT r = titles[size_t(pos)];
  *out = RECT{r.left, r.top - w->menu_h, r.right, r.bottom - w->menu_h};
  return true;
}

bool Host_Menu_Item_Rect(HMENU popup, int32 pos, RECT* out) {
  if (!Live(popup) || !out || pos < 0) return false;
  const Popup_Layout L = Layout_Popup(popup);
  if (size_t(pos) >= L.items.size()) return false;
  *out = L.items[size_t(pos)];
  return true;
}

uint16 Host_Menu_Track_Bar(HWND hwnd, int32 pos, bool keyboard) {
  // Refuses a nested tracking, a disabled window, and an empty or missing bar. A pos past the last
  // title fails; a negative pos from the keyboard only lights title 0, and from the mouse opens
  // title 0.
  if (g_track.active || !IsWindow(hwnd) || !IsWindowEnabled(hwnd)) return 0;
  HMENU bar = GetMenu(hwnd);
  const HostMenuRec* b = Live(bar);
  if (!b || b->items.empty()) return 0;
  if (pos >= int32(b->items.size())) return 0;
  g_track = Tracker{};
  g_track.active = true;
  g_track.owner = hwnd;
  g_track.bar = bar;
  // WM_INITMENU reaches the owner before anything is highlighted or dropped.
  SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  if (keyboard && pos < 0) {
    g_track.title = 0;
    Redraw_Bar();
  } else {
    Open_Title(std::max(pos, 0), keyboard);
    g_track.press_opened = !keyboard;
  }
  // The menus belong where the window was and while the program is the
  // desktop's active one: a move of the window (by its frame) or the focus
  // going to another program ends them, as it does a desktop's.
  const bool was_active = GetForegroundWindow() != nullptr;
  RECT at{0, 0, 0, 0};
  GetWindowRect(hwnd, &at);
  MSG m;
  while (!g_track.done) {
    // The loop also ends when the owner is destroyed or disabled, its bar destroyed or replaced,
    // or the window moved; none of these sets done, so no command results.
    if (!IsWindow(g_track.owner) || !IsWindowEnabled(g_track.owner) || !Live(g_track.bar) ||
        GetMenu(g_track.owner) != g_track.bar)
      break;
    RECT now{0, 0, 0, 0};
    GetWindowRect(g_track.owner, &now);
    if (now.left != at.left || now.top != at.top || (was_active && GetForegroundWindow() == nullptr)) break;
    // A look first: what ends the bar for the program's own use stays in
    // the queue for the loop below us.
    if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!g_track.done) Host_Wait_Message(100);
      continue;
    }
    if (g_track.done || m.message == WM_QUIT) break;
    if (Leaves_Bar(m)) {
      g_track.done = true;
      break;
    }
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) continue;
    const UINT msg = m.message;
    // A WM_QUIT that arrived between the two peeks is removed here, so it is posted again with its
    // exit code.
    if (msg == WM_QUIT) {
      PostQuitMessage(int32(m.wParam));
      break;
    }
    if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCRBUTTONUP)) {
      Mouse(m);
    } else if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) {
      Key(m);
    } else {
      DispatchMessage(&m);
    }
  }
  // A choice counts only when done was set. Host_Menu_Cancel sets done with chosen 0, and a break
  // for another reason gives 0.
  const uint16 chosen = g_track.done ? g_track.chosen : 0;
  HWND owner = g_track.owner;
  End_Tracking();
  // Posted after End_Tracking, so the owner handles the command with the menu closed and the bar
  // redrawn.
  if (chosen != 0) PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return chosen;
}

bool Host_Menu_Sys_Key(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Acts on the top-level ancestor's bar. With no bar, a tracking under way or the window
  // disabled, it disarms Alt and takes nothing.
  HWND top = GetAncestorTop(hwnd);
  const HostMenuRec* bar = Live(GetMenu(top));
  if (!bar || g_track.active || !IsWindowEnabled(top)) {
    g_alt_pending = false;
    return false;
  }
  const int32 vk = int32(wparam & 0xFF);
  switch (msg) {
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
      // Alt held down repeats: it is still Alt alone.
      if (vk == VK_MENU && (lparam & KF_REPEAT_BIT)) return false;
      // A key-down of Alt or F10 arms the entry; any other key disarms it, so Alt+1 leaves the bar
      // unlit.
      g_alt_pending = vk == VK_MENU || vk == VK_F10;
      return false;
    case WM_SYSKEYUP:
    case WM_KEYUP:
      if (g_alt_pending && (vk == VK_MENU || vk == VK_F10)) {
        g_alt_pending = false;
        // The release that lights the bar is taken, so the default processing does nothing more
        // with it.
        Host_Menu_Track_Bar(top, -1, true);
        return true;
      }
      g_alt_pending = false;
      return false;
    case WM_SYSCHAR: {
      g_alt_pending = false;
      const char16_t c = Fold(char16_t(wparam & 0xFFFF));
      for (size_t i = 0; i < bar->items.size(); ++i) {
        Label l;
        std::u16string sc;
        Split_Text(bar->items[i].text, l, sc);
        // A mnemonic matching no title is left to the default processing.
        if (l.key != 0 && l.key == c) {
          Host_Menu_Track_Bar(top, int32(i), true);
          return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

void Host_Menu_Cancel() {
  // The pop-ups close now and chosen is cleared, so the loop returns 0 at its next turn even after
  // a choice was recorded.
  if (!g_track.active) return;
  Close_Levels(0);
  g_track.chosen = 0;
  g_track.done = true;
}

void Host_Menu_Key_Seen(UINT msg, WPARAM wparam, LPARAM lparam) {
  // Alt is left to Host_Menu_Sys_Key. Any other key disarms, except F10 pressed fresh (not a
  // repeat) with Shift, Ctrl and Alt all up (sign bit of GetKeyState clear), which arms.
  if (msg != WM_KEYDOWN && msg != WM_SYSKEYDOWN) return;
  const int32 vk = int32(wparam & 0xFF);
  if (vk == VK_MENU) return;  // the default window procedure sees Alt itself
  // F10 alone, pressed now: its release lights the bar, whoever takes the
  // press (the main window gives function keys to the interface).
  g_alt_pending = vk == VK_F10 && !(lparam & KF_REPEAT_BIT) && GetKeyState(VK_SHIFT) >= 0 &&
                  GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

bool Host_Menu_Tracking() { return g_track.active; }

// NIL when not tracking or when the level is not open; a level whose window could not be made also
// gives NIL.
HWND Host_Menu_Popup_Window(int32 level) {
  if (!g_track.active || level < 0 || size_t(level) >= g_track.levels.size()) return nullptr;
  return g_track.levels[size_t(level)].wnd;
}

int32 Host_Menu_Tracked_Title() { return g_track.active ? g_track.title : -1; }

// -1 when not tracking, when the level is not open, or when the level has no row highlighted.
int32 Host_Menu_Tracked_Item(int32 level) {
  if (!g_track.active || level < 0 || size_t(level) >= g_track.levels.size()) return -1;
  return g_track.levels[size_t(level)].sel;
}
