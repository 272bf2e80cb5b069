// Update regions, paint brackets, window DCs and the composition of child
// windows over their parents.
#include <algorithm>
#include <cstring>

#include "host/HostGdiCore.h"
#include "host/HostHandles.h"
#include "host/HostWin.h"
#include "host/HostWinCore.h"

using namespace hostwin;

namespace {

// Screen_DC is made once, on the first call, as a DC over a 1 x 1 32-bit surface, and kept from
// then on. GetDC(NIL) hands out this DC, and ReleaseDC(NIL, dc) accepts only this same DC.
HDC Screen_DC() {
  static HDC dc = [] {
    HBITMAP s = Host_NewSurface(1, 1, 32, nullptr, 0);
    return Host_CreateSurfaceDC(s);
  }();
  return dc;
}

// Trims the update region to the client rectangle in client coordinates. Invalidations past the
// edge, and what is left after a shrink, then never ask for paint outside the client.
void Clip_To_Client(HostWindowRec* w) {
  HRGN client = CreateRectRgn(0, 0, w->Client_W(), w->Client_H());
  CombineRgn(w->update, w->update, client, RGN_AND);
  DeleteRgn(client);
}

// Touch marks w as changed. For a child it also marks its top-level ancestor, so
// Host_Window_Generation of that top-level window grows when one of its children is drawn.
void Touch(HostWindowRec* w) {
  Changed(w);
  if (w->style & WS_CHILD) {
    if (HostWindowRec* t = Live(GetAncestorTop(w->self))) Changed(t);
  }
}

// Copies src (sw x sh, its top-left corner at (x, y) of dst) into dst
// (rows of dstride pixels), within clip.
void Blit(uint32* dst, int32 dstride, const RECT& clip, const uint32* src, int32 sw, int32 sh, int32 sstride,
          int32 x, int32 y) {
  // Strides are counted in pixels and rows are copied at 4 bytes a pixel. Example: clip
  // {0,0,100,100} with a 50 x 50 src placed at (80,-10) gives x0=80, y0=0, x1=100, y1=40. That
  // copies 40 rows of 20 pixels, each starting at src row yy+10, column 0.
  const int32 x0 = std::max(clip.left, x), y0 = std::max(clip.top, y);
  const int32 x1 = std::min(clip.right, x + sw), y1 = std::min(clip.bottom, y + sh);
  if (x0 >= x1 || y0 >= y1) return;
  for (int32 yy = y0; yy < y1; ++yy)
    std::memcpy(dst + size_t(yy) * dstride + x0, src + size_t(yy - y) * sstride + (x0 - x), size_t(x1 - x0) * 4);
}

// box must already lie inside dst; every caller passes a box met with its clip.
void Fill(uint32* dst, int32 dstride, const RECT& box, uint32 value) {
  for (int32 y = box.top; y < box.bottom; ++y) std::fill_n(dst + size_t(y) * dstride + box.left, box.right - box.left, value);
}

// An empty intersection is made all-zero, so Empty and Add_Box treat every empty result the same
// way.
RECT Meet(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
  return r;
}

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

void Compose_Children(HostWindowRec* w, uint32* dst, int32 dstride, int32 cx, int32 cy, const RECT& clip);

// The whole window: frame (black for a border, grey for a dialog frame),
// menu strip and client area, drawn with its top-left corner at (ox, oy) of
// dst, only within clip.
void Compose_Into(HostWindowRec* w, uint32* dst, int32 dstride, int32 ox, int32 oy, const RECT& clip) {
  // The sizes are clamped at 0, so an inverted rectangle draws nothing instead of giving negative
  // widths.
  const int32 ww = std::max<int32>(0, w->wrect.right - w->wrect.left);
  const int32 wh = std::max<int32>(0, w->wrect.bottom - w->wrect.top);
  const RECT whole = Meet(clip, RECT{ox, oy, ox + ww, oy + wh});
  if (Empty(whole)) return;
  // The whole window is first filled with the frame colour. The menu and the client are drawn over
  // it, so only the frame strips keep that colour.
  Fill(dst, dstride, whole, (w->style & WS_BORDER) ? 0x00000000u : 0x00C0C0C0u);
  const HostSurface* m = Host_Surface(w->menu_surface);
  // menu_h is counted inside frame_t, so the strip's top sits menu_h above the client's top. The
  // strip is clipped to the window, not to the client.
  if (m && w->menu_h > 0) {
    Blit(dst, dstride, whole, reinterpret_cast<const uint32*>(m->bits), m->width, m->height, m->stride / 4,
         ox + w->frame_l, oy + w->frame_t - w->menu_h);
  }
  const int32 cx = ox + w->frame_l, cy = oy + w->frame_t;
  // The client is cleared to 0 before the blit. Where the surface is smaller than the client, the
  // rest shows black, and the blit is limited to the smaller of the two sizes.
  const RECT client = Meet(whole, RECT{cx, cy, cx + std::max<int32>(0, w->Client_W()), cy + std::max<int32>(0, w->Client_H())});
  if (Empty(client)) return;
  Fill(dst, dstride, client, 0);
  if (const HostSurface* s = Host_Surface(w->surface)) {
    Blit(dst, dstride, client, reinterpret_cast<const uint32*>(s->bits), std::min(w->Client_W(), s->width),
         std::min(w->Client_H(), s->height), s->stride / 4, cx, cy);
  }
  // Children are drawn after the parent's own pixels and clipped to the parent's client, so they
  // never spill past it.
  Compose_Children(w, dst, dstride, cx, cy, client);
}

// The visible children of w, whose client's top-left corner is at (cx, cy).
void Compose_Children(HostWindowRec* w, uint32* dst, int32 dstride, int32 cx, int32 cy, const RECT& clip) {
  // A child's wrect is in its parent's client coordinates, so adding (cx, cy) places it in dst.
  // Later children are drawn over earlier ones (last = top).
  for (HWND h : w->children) {
    HostWindowRec* c = Live(h);
    if (!c || !c->visible) continue;
    Compose_Into(c, dst, dstride, cx + c->wrect.left, cy + c->wrect.top, clip);
  }
}

// The buffer is not cleared: Fill in Compose_Into covers every pixel of the full-buffer clip.
void Compose_Whole(HostWindowRec* w, std::vector<uint32>& px, int32& ww, int32& wh) {
  ww = std::max<int32>(0, w->wrect.right - w->wrect.left);
  wh = std::max<int32>(0, w->wrect.bottom - w->wrect.top);
  px.resize(size_t(ww) * size_t(wh));
  Compose_Into(w, px.data(), ww, 0, 0, RECT{0, 0, ww, wh});
}

// Only the client and its children, with no frame. Zero-filled because the surface may cover less
// than the client.
void Compose_Client(HostWindowRec* w, std::vector<uint32>& px, int32& cw, int32& ch) {
  cw = std::max<int32>(0, w->Client_W());
  ch = std::max<int32>(0, w->Client_H());
  px.assign(size_t(cw) * size_t(ch), 0);
  const RECT all{0, 0, cw, ch};
  if (const HostSurface* s = Host_Surface(w->surface)) {
    Blit(px.data(), cw, all, reinterpret_cast<const uint32*>(s->bits), std::min(cw, s->width),
         std::min(ch, s->height), s->stride / 4, 0, 0);
  }
  Compose_Children(w, px.data(), cw, 0, 0, all);
}

// Mixes what the window shows into key: its surfaces (which, and how often
// they were drawn into) and those of its visible children.
void Mix_Content(const HostWindowRec* w, uint64& key) {
  // An FNV-1a-style step over whole 64-bit values; Content_Key seeds the key.
  auto mix = [&key](uint64 v) { key = (key ^ v) * 0x100000001B3ull; };
  // The generation covers moves, retitles and DC releases. Handle bits catch a replaced surface,
  // and write counts catch drawing. Only visible children are visited, so hiding a child also
  // changes the key.
  mix(w->generation);
  mix(Host_Handle_Bits(w->surface));
  mix(hostgdi::Surface_Writes(w->surface));
  mix(Host_Handle_Bits(w->menu_surface));
  mix(hostgdi::Surface_Writes(w->menu_surface));
  for (HWND h : w->children) {
    const HostWindowRec* c = Live(h);
    if (c && c->visible) Mix_Content(c, key);
  }
}

// Shifts box by (dx, dy), clips it to within, and grows to into the bounding box of both. Example:
// to empty, box {0,0,10,10}, dx=5, dy=20, within {0,0,12,100} gives {5,20,12,30}.
void Add_Box(RECT& to, const RECT& box, int32 dx, int32 dy, const RECT& within) {
  const RECT b = Meet(RECT{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}, within);
  if (Empty(b)) return;
  to = Empty(to) ? b : RECT{std::min(to.left, b.left), std::min(to.top, b.top), std::max(to.right, b.right),
                            std::max(to.bottom, b.bottom)};
}

// Gathers into box what drawing reached on w (its top-left corner at
// (ox, oy)) and its children, within clip; hidden children's drawing is
// forgotten (they show nothing; showing one changes the layout).
void Take_Drawn_In(HostWindowRec* w, int32 ox, int32 oy, const RECT& clip, bool shown, RECT& box) {
  const RECT whole = Meet(clip, RECT{ox, oy, ox + std::max<int32>(0, w->wrect.right - w->wrect.left),
                                     oy + std::max<int32>(0, w->wrect.bottom - w->wrect.top)});
  const int32 cx = ox + w->frame_l, cy = oy + w->frame_t;
  const RECT client = Meet(whole, RECT{cx, cy, cx + w->Client_W(), cy + w->Client_H()});
  // Drawn boxes are taken, and so cleared, whether or not the window is shown; a hidden window's
  // drawing is dropped here.
  const RECT drawn = hostgdi::Take_Drawn(w->surface);
  const RECT strip = w->menu_surface ? hostgdi::Take_Drawn(w->menu_surface) : RECT{0, 0, 0, 0};
  if (shown) {
    Add_Box(box, drawn, cx, cy, client);
    // The menu strip sits menu_h above the client, so it is clipped to the whole window rather
    // than to the client.
    Add_Box(box, strip, cx, cy - w->menu_h, whole);
  }
  // Children are visited even when not shown, so their drawn boxes are forgotten too; each is
  // clipped to its parent's client.
  for (HWND h : w->children)
    if (HostWindowRec* c = Live(h))
      Take_Drawn_In(c, cx + c->wrect.left, cy + c->wrect.top, client, shown && c->visible, box);
}

// Depth-first search: the window itself comes before its children, and children are scanned from
// the top of the stacking order. A hidden window ends the search of its subtree.
HWND Paint_In(HWND hwnd) {
  const HostWindowRec* w = Live(hwnd);
  if (!w || !w->visible) return nullptr;
  if (w->update && GetRgnBox(w->update, nullptr) != NULLREGION) return hwnd;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (HWND p = Paint_In(*it)) return p;
  return nullptr;
}

}  // namespace

HWND hostwin::Paint_Next(HWND filter) {
  // With a filter the search covers only that tree, and no result is cached.
  if (filter) return Live(filter) && IsWindowVisible(filter) ? Paint_In(filter) : nullptr;
  // Once no window asked for a paint, none does until a window changes or
  // an update region grows (both move the serial): the idle loop asks on
  // every pass.
  static uint64 none_at = 0;
  // Validating only removes paint requests and does not move the serial, so a cached "none" stays
  // correct.
  if (none_at == Windows_Serial()) return nullptr;
  std::vector<HWND>& tops = Tops();
  // Top-level windows are scanned from the top of the stacking order; minimized ones are skipped.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (!Live(*it)->minimized)
      if (HWND p = Paint_In(*it)) return p;
  none_at = Windows_Serial();
  return nullptr;
}

bool hostwin::Compose_Frame(HWND hwnd, std::vector<uint32>& pixels, int32& width, int32& height) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  Compose_Whole(w, pixels, width, height);
  return true;
}

// Returns 0 when no live window matches; otherwise it is the seed mixed with the window tree's
// content.
uint64 hostwin::Content_Key(HWND hwnd) {
  const HostWindowRec* w = Live(hwnd);
  if (!w) return 0;
  uint64 key = 0xCBF29CE484222325ull;
  Mix_Content(w, key);
  return key;
}

bool hostwin::Take_Drawn_Box(HWND hwnd, RECT& box) {
  // box is cleared first, so a FALSE return also leaves it empty.
  box = RECT{0, 0, 0, 0};
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  const int32 ww = std::max<int32>(0, w->wrect.right - w->wrect.left);
  const int32 wh = std::max<int32>(0, w->wrect.bottom - w->wrect.top);
  // The top-level window is placed at (0,0), so box comes out in window coordinates.
  Take_Drawn_In(w, 0, 0, RECT{0, 0, ww, wh}, true, box);
  return true;
}

// Shifting by -box.left, -box.top puts window pixel (box.left, box.top) at index 0. Example: box
// {10,20,30,25} gives 20 x 5 pixels. box must lie inside the window, because Compose_Into writes
// only there.
bool hostwin::Compose_Part(HWND hwnd, const RECT& box, std::vector<uint32>& pixels) {
  HostWindowRec* w = Live(hwnd);
  if (!w || Empty(box)) return false;
  const int32 bw = box.right - box.left, bh = box.bottom - box.top;
  pixels.resize(size_t(bw) * size_t(bh));
  Compose_Into(w, pixels.data(), bw, -box.left, -box.top, RECT{0, 0, bw, bh});
  return true;
}

// Both counters only grow, so the sum grows whenever either does.
uint64 hostwin::Content_Serial() { return Windows_Serial() + hostgdi::All_Surface_Writes(); }

// r is in client coordinates; NIL means the whole client. Only the serial moves, not the
// generation, because no pixels changed yet; this makes Paint_Next search again.
bool InvalidateRect(HWND hwnd, const RECT* r, bool erase) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  HRGN add = r ? CreateRectRgn(r->left, r->top, r->right, r->bottom)
               : CreateRectRgn(0, 0, w->Client_W(), w->Client_H());
  if (!add) return false;
  CombineRgn(w->update, w->update, add, RGN_OR);
  DeleteRgn(add);
  Clip_To_Client(w);
  if (erase) w->erase_pending = true;
  Windows_Changed();
  return true;
}

bool InvalidateRgn(HWND hwnd, HRGN rgn, bool erase) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  // A NIL region invalidates the whole client. If the combine fails, the function returns FALSE
  // and leaves the erase flag and the serial unchanged.
  if (!rgn) return InvalidateRect(hwnd, nullptr, erase);
  if (CombineRgn(w->update, w->update, rgn, RGN_OR) == ERROR) return false;
  Clip_To_Client(w);
  if (erase) w->erase_pending = true;
  Windows_Changed();
  return true;
}

// No serial change is needed, since removing paint requests can't create one. erase_pending is
// cleared only once the whole region is empty.
bool ValidateRect(HWND hwnd, const RECT* r) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  if (!r) {
    SetRectRgn(w->update, 0, 0, 0, 0);
  } else {
    HRGN sub = CreateRectRgn(r->left, r->top, r->right, r->bottom);
    CombineRgn(w->update, w->update, sub, RGN_DIFF);
    DeleteRgn(sub);
  }
  if (GetRgnBox(w->update, nullptr) == NULLREGION) w->erase_pending = false;
  return true;
}

bool ValidateRgn(HWND hwnd, HRGN rgn) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  if (!rgn) return ValidateRect(hwnd, nullptr);
  CombineRgn(w->update, w->update, rgn, RGN_DIFF);
  if (GetRgnBox(w->update, nullptr) == NULLREGION) w->erase_pending = false;
  return true;
}

// The erase argument is ignored. An empty region reports an all-zero box and FALSE.
bool GetUpdateRect(HWND hwnd, RECT* out, bool) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  RECT box{0, 0, 0, 0};
  const bool some = GetRgnBox(w->update, &box) != NULLREGION;
  if (!some) box = RECT{0, 0, 0, 0};
  if (out) *out = box;
  return some;
}

int32 GetUpdateRgn(HWND hwnd, HRGN rgn, bool) {
  HostWindowRec* w = Live(hwnd);
  if (!w || !rgn) return ERROR;
  // Copies the update region into the caller's region and returns CombineRgn's result code.
  return CombineRgn(rgn, w->update, nullptr, RGN_COPY);
}

bool UpdateWindow(HWND hwnd) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  // WM_PAINT is sent directly, not queued, and only to this window; its children are not updated.
  if (IsWindowVisible(hwnd) && GetRgnBox(w->update, nullptr) != NULLREGION) SendMessage(hwnd, WM_PAINT, 0, 0);
  return true;
}

bool RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  // When both flags are given, invalidation wins over validation.
  if (flags & RDW_INVALIDATE) {
    if (rgn) InvalidateRgn(hwnd, rgn, flags & RDW_ERASE);
    else InvalidateRect(hwnd, r, flags & RDW_ERASE);
  } else if (flags & RDW_VALIDATE) {
    if (rgn) ValidateRgn(hwnd, rgn);
    else ValidateRect(hwnd, r);
  }
  if (flags & RDW_ALLCHILDREN) {
    std::vector<HWND> kids = w->children;
    // Children are only invalidated here; RDW_UPDATENOW is stripped, so painting happens once
    // below.
    for (HWND c : kids) RedrawWindow(c, nullptr, nullptr, flags & ~RDW_UPDATENOW);
  }
  if (flags & RDW_UPDATENOW) {
    UpdateWindow(hwnd);
    // The WM_PAINT handler may have destroyed hwnd, so its children are read only while it is
    // still live. Only direct children get updated.
    std::vector<HWND> kids = Live(hwnd) ? w->children : std::vector<HWND>{};
    for (HWND c : kids) UpdateWindow(c);
  }
  return true;
}

HDC GetDC(HWND hwnd) {
  // Each window has a single DC kept in its record, and every call returns that same DC.
  if (!hwnd) return Screen_DC();
  HostWindowRec* w = Live(hwnd);
  return w ? w->dc : nullptr;
}

int32 ReleaseDC(HWND hwnd, HDC dc) {
  if (!hwnd) return dc == Screen_DC() ? 1 : 0;
  HostWindowRec* w = Live(hwnd);
  if (!w || dc != w->dc) return 0;
  // Giving the DC back counts as drawing: the generation and the serial grow.
  Touch(w);
  return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  HostWindowRec* w = Live(hwnd);
  if (!w || !ps) return nullptr;
  // The region is clipped first so the DC's clip and rcPaint never reach outside the client.
  Clip_To_Client(w);
  // The clip is in device coordinates, as the update region is.
  SelectClipRgn(w->dc, w->update);
  ps->hdc = w->dc;
  RECT box{0, 0, 0, 0};
  // An empty region gives an all-zero rcPaint.
  if (GetRgnBox(w->update, &box) == NULLREGION) box = RECT{0, 0, 0, 0};
  // rcPaint in the DC's logical coordinates.
  POINT pts[2] = {{box.left, box.top}, {box.right, box.bottom}};
  // The update region's box is in device coordinates; DPtoLP converts its corners to the DC's
  // logical coordinates.
  DPtoLP(w->dc, pts, 2);
  ps->rcPaint = RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
  ps->fErase = false;
  const bool erase = w->erase_pending;
  w->erase_pending = false;
  SetRectRgn(w->update, 0, 0, 0, 0);  // validated before the erase, as the platform does
  // fErase is TRUE when WM_ERASEBKGND returns 0, meaning the background was left for the painter
  // to erase.
  if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(w->dc), 0) == 0;
  // The erase handler may have destroyed the window; NIL is returned then.
  return Live(hwnd) ? w->dc : nullptr;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT*) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  // Drops the paint clip, so later drawing through the same DC is not clipped, then records the
  // drawing.
  SelectClipRgn(w->dc, nullptr);
  Touch(w);
  return true;
}

HBITMAP Host_Window_Surface(HWND hwnd) {
  HostWindowRec* w = Live(hwnd);
  return w ? w->surface : nullptr;
}

bool Host_Window_Compose(HWND hwnd, std::vector<uint32>& pixels, int32& width, int32& height) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  // The client area with its children, without the frame.
  Compose_Client(w, pixels, width, height);
  return true;
}

// A top-level window's client, with the windows above it in Tops() drawn over it. Hidden and
// minimized windows are skipped, and each is placed relative to the client's screen origin. A
// child window gets only its own client.
bool Host_Screen_Compose(HWND hwnd, std::vector<uint32>& pixels, int32& width, int32& height) {
  HostWindowRec* w = Live(hwnd);
  if (!w) return false;
  Compose_Client(w, pixels, width, height);
  if (w->style & WS_CHILD) return true;
  const int32 origin_x = w->wrect.left + w->frame_l, origin_y = w->wrect.top + w->frame_t;
  const std::vector<HWND>& tops = Tops();
  const auto self = std::find(tops.begin(), tops.end(), hwnd);
  if (self == tops.end()) return true;
  for (auto it = self + 1; it != tops.end(); ++it) {
    HostWindowRec* o = Live(*it);
    if (!o || !o->visible || o->minimized) continue;
    Compose_Into(o, pixels.data(), width, o->wrect.left - origin_x, o->wrect.top - origin_y,
                 RECT{0, 0, width, height});
  }
  return true;
}

uint64 Host_Window_Generation(HWND hwnd) {
  HostWindowRec* w = Live(hwnd);
  // 0 for a handle that names no live window.
  return w ? w->generation : 0;
}
