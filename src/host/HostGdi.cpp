// Software GDI, part 1: objects, device contexts, colour mapping and the
// span painter every drawing call ends in. Shapes and lines are in
// HostGdiDraw.cpp, blits and DIBs in HostGdiBlt.cpp; what they share is in
// HostGdiCore.h.
#include "host/HostGdi.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "host/HostGdiCore.h"
#include "host/HostHandles.h"

namespace {

// One table serves every GDI object kind: each HostGdiObject registers in its constructor and
// leaves it in its destructor, so a handle stays findable exactly as long as its record lives.
HostHandleTable<HostGdiObject>& Table() { return Host_Handle_Table<HostGdiObject>(); }

// The kind tag a handle of an object of GDI kind k carries. Both kinds of
// DC share one tag: a window's DC turns from a memory DC into a window DC
// after it was made.
HostHandleKind Tag_Of(int32 k) {
  // Any kind not listed here gets kNone as its tag.
  switch (k) {
    case OBJ_PEN: return HostHandleKind::kPen;
    case OBJ_BRUSH: return HostHandleKind::kBrush;
    case OBJ_DC:
    case OBJ_MEMDC: return HostHandleKind::kDC;
    case OBJ_PAL: return HostHandleKind::kPalette;
    case OBJ_FONT: return HostHandleKind::kFont;
    case OBJ_BITMAP: return HostHandleKind::kBitmap;
    default: return HostHandleKind::kNone;
  }
}

}  // namespace

// Counts the table's live entries: every HostGdiObject constructed and not yet destroyed, stock
// objects included.
size_t Host_Gdi_Live_Objects() { return Table().Live(); }

// The handle exists from construction on. The tag lets As_Pen, As_Brush and the rest refuse a
// handle that belongs to another kind.
HostGdiObject::HostGdiObject(int32 k) : kind(k) { handle = Table().Add(this, Tag_Of(k)); }
// Removing the handle here makes every later lookup of it fail, so a freed record can no longer be
// reached through its old handle.
HostGdiObject::~HostGdiObject() {
  if (handle) Table().Remove(handle);
  handle = nullptr;
}

namespace hostgdi {

// Finds a record of any kind; callers that take any object (SelectObject, DeleteObject,
// GetObjectType) then dispatch on its kind field.
HostGdiObject* As_Object(HGDIOBJ obj) { return Table().Find_Any(obj); }

// OBJ_DC and OBJ_MEMDC share the kDC tag, so a DC resolves whichever kind it has at the moment.
HostDC* As_DC(HDC dc) { return static_cast<HostDC*>(Table().Find(dc, HostHandleKind::kDC)); }
HostPen* As_Pen(HPEN pen) { return static_cast<HostPen*>(Table().Find(pen, HostHandleKind::kPen)); }
HostBrush* As_Brush(HBRUSH brush) {
  return static_cast<HostBrush*>(Table().Find(brush, HostHandleKind::kBrush));
}
HostSurface* As_Surface(HBITMAP bm) {
  return static_cast<HostSurface*>(Table().Find(bm, HostHandleKind::kBitmap));
}
HostPalette* As_Palette(HPALETTE pal) {
  return static_cast<HostPalette*>(Table().Find(pal, HostHandleKind::kPalette));
}

// --- Raw pixels ------------------------------------------------------------------

uint32 Depth_Mask(int32 depth) {
  // Gives the bits a raw pixel value may use at each depth. The 16-bit format is 5-5-5, so its top
  // bit is excluded (0x7FFF). Depth 32 and any unlisted depth keep all 32 bits.
  switch (depth) {
    case 1: return 1;
    case 8: return 0xFF;
    case 16: return 0x7FFF;
    case 24: return 0xFFFFFF;
    default: return 0xFFFFFFFF;
  }
}

// --- Colours -----------------------------------------------------------------------

uint32 Nearest_Index(const HostSurface& s, uint8 r, uint8 g, uint8 b) {
  // Uses the squared RGB distance over the surface's colour table; the first entry with the
  // smallest distance wins, and an exact match stops the search. An empty table yields index 0.
  // Example: table {black, white} and (200,200,200) give d0 = 120000 and d1 = 3 * 55² = 9075, so
  // 1.
  int32 best = 0;
  int64 best_d = INT64_MAX;
  for (int32 i = 0; i < s.ncolors; ++i) {
    const RGBQUAD& c = s.colors[i];
    const int32 dr = int32(c.rgbRed) - r, dg = int32(c.rgbGreen) - g, db = int32(c.rgbBlue) - b;
    const int64 d = int64(dr) * dr + int64(dg) * dg + int64(db) * db;
    if (d < best_d) {
      best_d = d;
      best = i;
      if (d == 0) break;
    }
  }
  return uint32(best);
}

// Depths 1 and 8 take the nearest table index. Depth 16 drops the low 3 bits of each channel, so
// (255,128,0) becomes (31<<10)|(16<<5)|0 = 0x7E00. Depths 24 and 32 store 0x00RRGGBB.
uint32 Rgb_To_Raw(const HostSurface& s, uint8 r, uint8 g, uint8 b) {
  switch (s.depth) {
    case 1:
    case 8: return Nearest_Index(s, r, g, b);
    case 16: return (uint32(r >> 3) << 10) | (uint32(g >> 3) << 5) | uint32(b >> 3);
    default: return uint32(b) | (uint32(g) << 8) | (uint32(r) << 16);
  }
}

// An index beyond the table reads as black. A 5-bit channel widens by repeating its top bits, so
// 31 gives 255, 0 gives 0, and 16 gives 128|4 = 132.
COLORREF Raw_To_Rgb(const HostSurface& s, uint32 v) {
  switch (s.depth) {
    case 1:
    case 8: {
      if (int64(v) >= s.ncolors) return 0;
      const RGBQUAD& c = s.colors[v];
      return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    case 16: {
      const uint32 r5 = (v >> 10) & 31, g5 = (v >> 5) & 31, b5 = v & 31;
      return RGB(uint8((r5 << 3) | (r5 >> 2)), uint8((g5 << 3) | (g5 >> 2)),
                 uint8((b5 << 3) | (b5 >> 2)));
    }
    default: return RGB(uint8(v >> 16), uint8(v >> 8), uint8(v));
  }
}

// Built on first use and never freed. Its stock flag makes SetPaletteEntries refuse it and makes
// DeleteObject leave it alone.
const HostPalette& Default_Palette() {
  static HostPalette* pal = [] {
    auto* p = new HostPalette;
    p->stock = true;
    static const uint8 k[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    p->count = 20;
    for (int i = 0; i < 20; ++i) p->entries[i] = PALETTEENTRY{k[i][0], k[i][1], k[i][2], 0};
    return p;
  }();
  return *pal;
}

// The RGB a colour reference stands for in this DC (palette indices looked up).
COLORREF Resolve_Rgb(const HostDC* dc, COLORREF c) {
  // A top byte of 0x01 marks a palette index in the low 16 bits. The index reads the DC's selected
  // palette, or the default one when there is no DC; an index past the palette's count falls back
  // to entry 0. Example: 0x01000005 with the default palette gives RGB(128,0,128).
  const uint32 top = c >> 24;
  if (top == 0x01) {
    const HostPalette& pal = (dc && dc->st.palette) ? *dc->st.palette : Default_Palette();
    const uint32 i = c & 0xFFFF;
    const PALETTEENTRY& e = pal.entries[int64(i) < pal.count ? i : 0];
    return RGB(e.peRed, e.peGreen, e.peBlue);
  }
  // Any other top byte is dropped and the value is taken as plain RGB.
  return c & 0xFFFFFF;
}

uint32 Color_To_Raw(const HostDC* dc, const HostSurface& s, COLORREF c) {
  // DIBINDEX values carry a raw index that is used as it stands on surfaces up to 8 bits deep,
  // masked to the depth (index 3 on a 1-bit surface becomes 1). Deeper surfaces get 0.
  if ((c >> 16) == 0x10FF) {  // DIBINDEX
    if (s.depth <= 8) return (c & 0xFFFF) & Depth_Mask(s.depth);
    return 0;
  }
  const COLORREF rgb = Resolve_Rgb(dc, c);
  return Rgb_To_Raw(s, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// --- ROP2 ----------------------------------------------------------------------------

uint32 Rop2(int32 mode, uint32 p, uint32 d) {
  // Works on raw pixel values bit by bit. Results may set bits above the surface depth, so callers
  // mask them (Paint_Span does). An unknown mode acts as R2_COPYPEN.
  switch (mode) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(p | d);
    case R2_MASKNOTPEN: return ~p & d;
    case R2_NOTCOPYPEN: return ~p;
    case R2_MASKPENNOT: return p & ~d;
    case R2_NOT: return ~d;
    case R2_XORPEN: return p ^ d;
    case R2_NOTMASKPEN: return ~(p & d);
    case R2_MASKPEN: return p & d;
    case R2_NOTXORPEN: return ~(p ^ d);
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return ~p | d;
    case R2_COPYPEN: return p;
    case R2_MERGEPENNOT: return p | ~d;
    case R2_MERGEPEN: return p | d;
    case R2_WHITE: return 0xFFFFFFFF;
    default: return p;
  }
}

// The common codes are answered directly; every other code is evaluated from its truth table
// below.
uint32 Rop3(uint8 code, uint32 p, uint32 s, uint32 d) {
  switch (code) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFF;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0xAA: return d;
    case 0x55: return ~d;
    case 0x33: return ~s;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0xBB: return ~s | d;
    case 0x44: return s & ~d;
    case 0x22: return ~s & d;
    case 0x99: return ~(s ^ d);
    case 0x11: return ~(s | d);
    case 0xC0: return p & s;
    case 0x5A: return p ^ d;
    default: break;
  }
  // Bit i of the code is set where the result is 1 for pen, source and destination bits equal to
  // bits 2, 1 and 0 of i. Example: 0xCC sets bits 2, 3, 6 and 7, the four i whose source bit is 1,
  // so the loop also yields s.
  uint32 r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

// --- Clipping ------------------------------------------------------------------------------

namespace {

// The write counts, by the slot of the surface's handle: a slot's next
// surface has another handle, which the readers compare as well.
// Both tables outlive every static object that may still draw or free a
// surface at exit.
std::vector<uint64>& Writes_By_Slot() {
  static auto* writes = new std::vector<uint64>;
  return *writes;
}

// Masks the handle's bits with kHostHandleMaxSlots. A slot is reused by later objects, which is
// why the per-slot tables below also store or compare the handle.
uint32 Slot_Of(const void* handle) { return uint32(Host_Handle_Bits(handle) & kHostHandleMaxSlots); }

// Keeping the handle lets a lookup tell this surface apart from a later surface in the same slot.
struct LazyEntry {
  HGDIOBJ surface = nullptr;
  HostLazyPixels* lazy = nullptr;
};

std::vector<LazyEntry>& Lazy_By_Slot() {
  static auto* lazy = new std::vector<LazyEntry>;
  return *lazy;
}

// Returns the hook only while the stored handle matches the surface's current one, so a surface in
// a reused slot never inherits a previous surface's lazy source.
HostLazyPixels* Lazy_Of(const HostSurface* surface) {
  const std::vector<LazyEntry>& all = Lazy_By_Slot();
  const uint32 slot = Slot_Of(surface->handle);
  return slot < all.size() && all[slot].surface == surface->handle ? all[slot].lazy : nullptr;
}

}  // namespace

// Passing nullptr detaches the hook. The table grows with 16 spare slots. The HostLazyPixels
// object is only pointed to here; nothing in this code frees it. Returns false for a handle that
// is not a live surface.
bool Set_Lazy_Pixels(HBITMAP surface, HostLazyPixels* lazy) {
  if (!As_Surface(surface)) return false;
  std::vector<LazyEntry>& all = Lazy_By_Slot();
  const uint32 slot = Slot_Of(surface);
  if (slot >= all.size()) all.resize(size_t(slot) + 16);
  all[slot] = lazy ? LazyEntry{surface, lazy} : LazyEntry{};
  return true;
}

namespace {
// The sum of Count_Write calls over all surfaces.
uint64 g_all_writes = 0;

// The drawn boxes, by slot as the write counts (a slot's next surface may
// find the box its last one left: one composition too many, never too few).
std::vector<RECT>& Drawn_By_Slot() {
  static auto* drawn = new std::vector<RECT>;
  return *drawn;
}
}  // namespace

// Widens the slot's stored box to the union with `box`; an empty `box` is ignored, and an empty
// stored box is simply replaced. Example: stored {0,0,10,10} plus {5,5,20,8} gives {0,0,20,10}.
void Note_Drawn(const HostSurface* surface, const RECT& box) {
  if (!surface || !surface->handle || box.left >= box.right || box.top >= box.bottom) return;
  std::vector<RECT>& all = Drawn_By_Slot();
  const uint32 slot = Slot_Of(surface->handle);
  if (slot >= all.size()) all.resize(size_t(slot) + 64, RECT{0, 0, 0, 0});
  RECT& d = all[slot];
  if (d.left >= d.right || d.top >= d.bottom) {
    d = box;
    return;
  }
  d = RECT{std::min(d.left, box.left), std::min(d.top, box.top), std::max(d.right, box.right),
           std::max(d.bottom, box.bottom)};
}

// Hands back the box gathered so far and empties it, so each drawn area is reported once. Returns
// an empty box for a non-surface handle.
RECT Take_Drawn(HBITMAP surface) {
  if (!As_Surface(surface)) return RECT{0, 0, 0, 0};
  std::vector<RECT>& all = Drawn_By_Slot();
  const uint32 slot = Slot_Of(surface);
  if (slot >= all.size()) return RECT{0, 0, 0, 0};
  const RECT d = all[slot];
  all[slot] = RECT{0, 0, 0, 0};
  return d;
}

// Bumps both the global count and the surface's slot count; the slot table grows with 64 spare
// slots.
void Count_Write(const HostSurface* surface) {
  if (!surface || !surface->handle) return;
  ++g_all_writes;
  std::vector<uint64>& writes = Writes_By_Slot();
  const uint32 slot = Slot_Of(surface->handle);
  if (slot >= writes.size()) writes.resize(size_t(slot) + 64, 0);
  ++writes[slot];
}

uint64 All_Surface_Writes() { return g_all_writes; }

// Returns 0 for a handle that is not a live surface or a slot that was never written.
uint64 Surface_Writes(HBITMAP surface) {
  if (!As_Surface(surface)) return 0;
  const std::vector<uint64>& writes = Writes_By_Slot();
  const uint32 slot = Slot_Of(surface);
  return slot < writes.size() ? writes[slot] : 0;
}

// surf is left null when the DC has no surface, no pixels or an empty size, and painters then do
// nothing. A writing view counts a write as soon as it is made, even if nothing ends up painted.
// The clip boxes are read once, so they reflect the clip as it was when the view was made.
ClipView::ClipView(const HostDC* dc, bool reading) {
  surf = dc ? dc->st.bitmap : nullptr;
  if (!surf || !surf->bits || surf->width <= 0 || surf->height <= 0) {
    surf = nullptr;
    return;
  }
  if (!reading) Count_Write(surf);
  writing_ = !reading;
  lazy = Lazy_Of(surf);
  if (dc->st.clip) {
    boxes = Host_Rgn_Boxes(dc->st.clip);
    use_rgn = true;
  }
}

// The box a writing view gathered in drawn_ is recorded once, when the view ends.
ClipView::~ClipView() {
  if (writing_) Note_Drawn(surf, drawn_);
}

}  // namespace hostgdi

using namespace hostgdi;

// --- Ink ----------------------------------------------------------------------------------

namespace hostgdi {

namespace {

// Each row is one byte with the most significant bit as the leftmost pixel (see the shift at
// Make_Brush_Ink). The rows are indexed by the hatch style.
const uint8 kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // horizontal: bottom row of the cell
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal (\)
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal (/)
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

}  // namespace

// Converts the colour once, so spans need no per-pixel colour work. Always succeeds.
bool Make_Solid_Ink(const HostDC* dc, const HostSurface& s, COLORREF c, Ink& ink) {
  ink = Ink{};
  ink.solid = true;
  ink.raw = Color_To_Raw(dc, s, c);
  return true;
}

// Returns false for a null or BS_NULL brush, meaning there is nothing to paint. Pattern brushes
// read dc's brush origin, so dc must be valid for them.
bool Make_Brush_Ink(const HostDC* dc, const HostSurface& s, const HostBrush* b, Ink& ink) {
  ink = Ink{};
  if (!b || b->style == BS_NULL) return false;
  if (b->style == BS_SOLID) return Make_Solid_Ink(dc, s, b->color, ink);
  const POINT org = dc->st.brush_org;
  ink.org_x = org.x;
  ink.org_y = org.y;
  if (b->style == BS_HATCHED || b->mono) {
    // The hatch index is clamped to the six known patterns. A monochrome pattern brush uses the
    // bits stored when it was made.
    const uint8* rows = b->style == BS_HATCHED ? kHatch[std::clamp(b->hatch, 0, 5)] : b->mono_bits;
    ink.solid = false;
    ink.w = ink.h = 8;
    ink.raw_pat.assign(64, 0);
    ink.skip.assign(64, 0);
    uint32 on, off;
    bool off_skip = false;
    if (b->style == BS_HATCHED) {
      // Hatch lines in the brush colour; between them the background, or nothing.
      on = Color_To_Raw(dc, s, b->color);
      off = Color_To_Raw(dc, s, dc->st.bk_color);
      // In TRANSPARENT mode the gaps between hatch lines are marked skip, so Paint_Span leaves
      // those pixels untouched.
      off_skip = dc->st.bk_mode == TRANSPARENT;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          const bool bit = (rows[y] >> (7 - x)) & 1;
          ink.raw_pat[y * 8 + x] = bit ? on : off;
          ink.skip[y * 8 + x] = (!bit && off_skip) ? 1 : 0;
        }
    } else {
      // Monochrome pattern: 0 bits in the text colour, 1 bits in the background colour.
      on = Color_To_Raw(dc, s, dc->st.text_color);
      off = Color_To_Raw(dc, s, dc->st.bk_color);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ink.raw_pat[y * 8 + x] = ((rows[y] >> (7 - x)) & 1) ? off : on;
    }
    return true;
  }
  // Colour patterns are stored as COLORREFs and converted here, for the surface being painted.
  if (b->pat_w <= 0 || b->pat_h <= 0) return false;
  ink.solid = false;
  ink.w = b->pat_w;
  ink.h = b->pat_h;
  ink.raw_pat.resize(size_t(ink.w) * ink.h);
  ink.skip.assign(ink.raw_pat.size(), 0);
  for (size_t i = 0; i < ink.raw_pat.size(); ++i) ink.raw_pat[i] = Color_To_Raw(dc, s, b->pat[i]);
  return true;
}

// Applies ink to device row y, x in [x0, x1), clipped.
void Paint_Span(const ClipView& cv, const Ink& ink, int32 rop2, int32 y, int64 x0, int64 x1) {
  // For_Each hands back the parts of [x0, x1) that lie inside the clip as runs [a, b). Solid ink
  // with an operation that ignores the destination is filled directly; everything else is read,
  // combined and written back pixel by pixel.
  if (!cv.surf) return;
  HostSurface& s = *cv.surf;
  const uint32 mask = Depth_Mask(s.depth);
  cv.For_Each(y, x0, x1, [&](int32 a, int32 b) {
    uint8* row = Row_Ptr(s, y);
    if (ink.solid && (rop2 == R2_COPYPEN || rop2 == R2_BLACK || rop2 == R2_WHITE)) {
      const uint32 v = (rop2 == R2_COPYPEN ? ink.raw : rop2 == R2_BLACK ? 0 : 0xFFFFFFFF) & mask;
      Fill_Raw(s, row, a, b, v);
      return;
    }
    for (int32 x = a; x < b; ++x) {
      uint32 p;
      if (ink.solid) {
        p = ink.raw;
      } else {
        // The C++ remainder can be negative, so it is shifted into range. Example: x 3, origin 5,
        // width 8 gives -2, and the column used is 6.
        const int64 px = (int64(x) - ink.org_x) % ink.w, py = (int64(y) - ink.org_y) % ink.h;
        const size_t k = size_t((py < 0 ? py + ink.h : py) * ink.w + (px < 0 ? px + ink.w : px));
        if (ink.skip[k]) continue;
        p = ink.raw_pat[k];
      }
      const uint32 d = Get_Raw(s, row, x);
      Put_Raw(s, row, x, Rop2(rop2, p, d) & mask);
    }
  });
}

// Paints each span of the list in turn, through the same clip and ink.
void Paint_Spans(const ClipView& cv, const Ink& ink, int32 rop2, const HostSpanList& spans) {
  for (const HostSpan& sp : spans) Paint_Span(cv, ink, rop2, sp.y, sp.x0, sp.x1);
}

// Moves the region's boxes by (dx, dy) and clamps their rows to the surface; columns are clipped
// later by Paint_Span. cv.surf is read here before any check, so callers pass a view that has a
// surface.
void Paint_Rgn_Boxes(const ClipView& cv, const Ink& ink, int32 rop2, HRGN rgn, int64 dx, int64 dy) {
  for (const pixman_box32_t& bx : Host_Rgn_Boxes(rgn)) {
    const int64 y0 = std::max<int64>(int64(bx.y1) + dy, 0);
    const int64 y1 = std::min<int64>(int64(bx.y2) + dy, cv.surf->height);
    for (int64 y = y0; y < y1; ++y) {
      Paint_Span(cv, ink, rop2, int32(y), int64(bx.x1) + dx, int64(bx.x2) + dx);
    }
  }
}

}  // namespace hostgdi

// --- Objects -----------------------------------------------------------------------

namespace {

// Each stock object is made on demand. SYSTEM_FONT is a plain OBJ_FONT record with no HostFont
// data. DEFAULT_PALETTE reuses the object from Default_Palette. Unknown indices give nullptr.
HostGdiObject* Make_Stock(int32 which) {
  auto brush = [](COLORREF c) {
    auto* b = New_Object<HostBrush>();
    if (b) b->color = c;
    return b;
  };
  auto pen = [](int32 style, COLORREF c) {
    auto* p = New_Object<HostPen>();
    if (p) {
      p->style = style;
      p->color = c;
    }
    return p;
  };
  HostGdiObject* o = nullptr;
  switch (which) {
    case WHITE_BRUSH: o = brush(RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: o = brush(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: o = brush(RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: o = brush(RGB(64, 64, 64)); break;
    case BLACK_BRUSH: o = brush(RGB(0, 0, 0)); break;
    case NULL_BRUSH: {
      auto* b = brush(0);
      if (b) b->style = BS_NULL;
      o = b;
      break;
    }
    case WHITE_PEN: o = pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: o = pen(PS_SOLID, RGB(0, 0, 0)); break;
    case NULL_PEN: o = pen(PS_NULL, 0); break;
    case SYSTEM_FONT: o = new HostGdiObject(OBJ_FONT); break;
    case DEFAULT_PALETTE: o = const_cast<HostPalette*>(&Default_Palette()); break;
    default: return nullptr;
  }
  if (o) o->stock = true;
  return o;
}

// The record of a stock object (made on first use, kept for the whole run).
HostGdiObject* Stock(int32 which) {
  // Holds 16 slots; an index outside them gives nullptr. A failed creation leaves its slot null,
  // so the next call tries again.
  static HostGdiObject* stock[16] = {};
  if (which < 0 || which >= 16) return nullptr;
  if (!stock[which]) stock[which] = Make_Stock(which);
  return stock[which];
}

// The 1 x 1 monochrome bitmap every new memory DC starts with (shared, stock).
HostSurface* Stock_Bitmap() {
  // Made once and shared by every memory DC, with a black-and-white table. Its stock flag makes
  // SelectObject accept it in several DCs at once.
  static HostSurface* bm = [] {
    HostSurface* b = New_Surface(1, 1, 1, nullptr, 0);
    b->mono_ddb = true;
    b->ncolors = 2;
    b->colors[0] = RGBQUAD{0, 0, 0, 0};
    b->colors[1] = RGBQUAD{255, 255, 255, 0};
    b->stock = true;
    return b;
  }();
  return bm;
}

// Deletes through the concrete type the kind names. Other kinds (fonts, DCs) go through the base
// class, whose destructor is virtual, as HostFont's override shows.
void Free_Object(HostGdiObject* o) {
  if (o->kind == OBJ_PEN) delete static_cast<HostPen*>(o);
  else if (o->kind == OBJ_BRUSH) delete static_cast<HostBrush*>(o);
  else if (o->kind == OBJ_BITMAP) delete static_cast<HostSurface*>(o);
  else if (o->kind == OBJ_PAL) delete static_cast<HostPalette*>(o);
  else delete o;
}

// Selection bookkeeping: an object deleted while selected is freed on release.
template <class T>
void Swap_Selected(T*& slot, T* obj) {
  // Selecting the object already held changes nothing, so counts are never doubled. The new object
  // is counted before the old one is released. The old one is freed only once no DC holds it, a
  // delete is pending and it is not stock.
  if (slot == obj) return;
  if (obj) ++obj->selected;
  if (slot) {
    HostGdiObject* old = slot;
    --old->selected;
    if (old->selected <= 0 && old->delete_pending && !old->stock) Free_Object(old);
  }
  slot = obj;
}

// Drops every selection, which frees any object whose delete was waiting on it. The clip region
// belongs to the state and is deleted with it.
void Release_State(HostDCState& st) {
  Swap_Selected(st.pen, static_cast<HostPen*>(nullptr));
  Swap_Selected(st.brush, static_cast<HostBrush*>(nullptr));
  Swap_Selected(st.font, static_cast<HostGdiObject*>(nullptr));
  Swap_Selected(st.palette, static_cast<HostPalette*>(nullptr));
  Swap_Selected(st.bitmap, static_cast<HostSurface*>(nullptr));
  if (st.clip) DeleteRgn(st.clip);
  st.clip = nullptr;
}

// A copy of a state that holds its own references (for SaveDC).
HostDCState Copy_State(const HostDCState& st) {
  // The references are cleared first, so Swap_Selected sees empty slots and adds a count for every
  // object. Without that, the copied pointers would look already selected, and the counts would
  // fall short when one of the states is released.
  HostDCState c = st;
  c.pen = nullptr;
  c.brush = nullptr;
  c.font = nullptr;
  c.palette = nullptr;
  c.bitmap = nullptr;
  c.clip = nullptr;
  Swap_Selected(c.pen, st.pen);
  Swap_Selected(c.brush, st.brush);
  Swap_Selected(c.font, st.font);
  Swap_Selected(c.palette, st.palette);
  Swap_Selected(c.bitmap, st.bitmap);
  // The clip is duplicated so that each state owns and deletes its own region. If creating the
  // region fails, the copy has no clip.
  if (st.clip) {
    c.clip = CreateRectRgn(0, 0, 0, 0);
    if (c.clip) CombineRgn(c.clip, st.clip, nullptr, RGN_COPY);
  }
  return c;
}

// Every new DC holds the stock pen, brush, font and palette, plus the given surface. `fixed` stops
// SelectObject from changing the bitmap and makes RestoreDC keep the current one. The result is
// null if any stock object or the surface is missing.
HostDC* New_DC(HostSurface* surface, bool fixed) {
  HostGdiObject* pen = Stock(BLACK_PEN);
  HostGdiObject* brush = Stock(WHITE_BRUSH);
  HostGdiObject* font = Stock(SYSTEM_FONT);
  HostGdiObject* pal = Stock(DEFAULT_PALETTE);
  if (!surface || !pen || !brush || !font || !pal) return nullptr;
  auto* dc = New_Object<HostDC>();
  if (!dc) return nullptr;
  dc->fixed_surface = fixed;
  Swap_Selected(dc->st.pen, static_cast<HostPen*>(pen));
  Swap_Selected(dc->st.brush, static_cast<HostBrush*>(brush));
  Swap_Selected(dc->st.font, font);
  Swap_Selected(dc->st.palette, static_cast<HostPalette*>(pal));
  Swap_Selected(dc->st.bitmap, surface);
  return dc;
}

}  // namespace

// Returns the stock object's handle, or nullptr for an unknown index.
HGDIOBJ GetStockObject(int32 which) {
  HostGdiObject* o = Stock(which);
  return o ? o->handle : nullptr;
}

// Regions are not in the object table. They are recognised by Host_Is_Rgn and handed to
// SelectClipRgn, whose region kind comes back cast to a handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  HostDC* dc = As_DC(hdc);
  if (!dc || !obj) return nullptr;
  HostGdiObject* o = As_Object(obj);
  if (!o) {
    if (Host_Is_Rgn(obj)) {
      const int32 k = SelectClipRgn(hdc, static_cast<HRGN>(obj));
      return reinterpret_cast<HGDIOBJ>(intptr_t(k));
    }
    return nullptr;
  }
  HostDCState& st = dc->st;
  // The previous object's handle is taken first: deselecting may free it
  // (DeleteObject while selected), and its handle is then dead.
  switch (o->kind) {
    case OBJ_PEN: {
      HGDIOBJ old = Handle_Of(st.pen);
      Swap_Selected(st.pen, static_cast<HostPen*>(o));
      return old;
    }
    case OBJ_BRUSH: {
      HGDIOBJ old = Handle_Of(st.brush);
      Swap_Selected(st.brush, static_cast<HostBrush*>(o));
      return old;
    }
    case OBJ_FONT: {
      HGDIOBJ old = st.font ? st.font->handle : nullptr;
      Swap_Selected(st.font, o);
      return old;
    }
    // Palettes go through SelectPalette, which returns the previous palette.
    case OBJ_PAL: return SelectPalette(hdc, static_cast<HPALETTE>(obj), false);
    case OBJ_BITMAP: {
      if (dc->fixed_surface) return nullptr;
      auto* bm = static_cast<HostSurface*>(o);
      // A bitmap can be selected into one DC at a time.
      if (bm->selected > 0 && bm != st.bitmap && !bm->stock) return nullptr;
      HGDIOBJ old = Handle_Of(st.bitmap);
      Swap_Selected(st.bitmap, bm);
      return old;
    }
    default: return nullptr;
  }
}

// Stock objects report success without being freed. DCs need DeleteDC. An object still selected is
// only marked pending, and Swap_Selected frees it when the last DC lets go of it.
bool DeleteObject(HGDIOBJ obj) {
  if (!obj) return false;
  HostGdiObject* o = As_Object(obj);
  if (!o) {
    if (Host_Is_Rgn(obj)) return DeleteRgn(static_cast<HRGN>(obj));
    return false;
  }
  if (o->stock) return true;
  if (o->kind == OBJ_MEMDC || o->kind == OBJ_DC) return false;
  if (o->selected > 0) {
    o->delete_pending = true;
    return true;
  }
  Free_Object(o);
  return true;
}

// Returns the kind of a live object, OBJ_REGION for a region, or 0 for anything else.
int32 GetObjectType(HGDIOBJ obj) {
  if (!obj) return 0;
  if (HostGdiObject* o = As_Object(obj)) return o->kind;
  return Host_Is_Rgn(obj) ? OBJ_REGION : 0;
}

HostSurface* Host_Surface(HBITMAP bm) { return As_Surface(bm); }

// Styles outside PS_SOLID..PS_INSIDEFRAME are refused. The width is clamped to 1..kMaxPenWidth, so
// a width of 0 or less gives a 1-pixel pen.
HPEN CreatePen(int32 style, int32 width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  auto* p = New_Object<HostPen>();
  if (!p) return nullptr;
  p->style = style;
  p->width = std::clamp(width, 1, kMaxPenWidth);
  // Styled lines exist only for 1-pixel pens; wider ones draw solid.
  if (p->width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) p->style = PS_SOLID;
  p->color = color;
  return Handle_Of(p);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = New_Object<HostBrush>();
  if (b) b->color = color;
  return Handle_Of(b);
}

// Hatch styles outside HS_HORIZONTAL..HS_DIAGCROSS are refused.
HBRUSH CreateHatchBrush(int32 hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto* b = New_Object<HostBrush>();
  if (!b) return nullptr;
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = color;
  return Handle_Of(b);
}

// Only the bits are kept; Make_Brush_Ink takes their colours from the DC's text and background
// colours at paint time.
HBRUSH Host_CreateMonoPatternBrush(const uint8 rows[8]) {
  if (!rows) return nullptr;
  auto* b = New_Object<HostBrush>();
  if (!b) return nullptr;
  b->style = BS_PATTERN;
  b->mono = true;
  std::memcpy(b->mono_bits, rows, 8);
  return Handle_Of(b);
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
  HostSurface* bm = As_Surface(hbm);
  if (!bm || !bm->bits || bm->width <= 0 || bm->height <= 0) return nullptr;
  // A 1-bit bitmap becomes an 8 x 8 bit pattern, read with modulo so smaller bitmaps repeat.
  if (bm->depth == 1) {
    // GDI's monochrome pattern: the top-left 8 x 8, repeated when smaller.
    uint8 rows[8] = {};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const uint8* row = Row_Ptr(*bm, y % bm->height);
        const uint32 v = Get_Raw(*bm, row, x % bm->width);
        // The bit stands for "background" when its colour is the brighter entry.
        const COLORREF c = Raw_To_Rgb(*bm, v);
        const COLORREF c0 = Raw_To_Rgb(*bm, 0);
        const bool bright = (GetRValue(c) + GetGValue(c) + GetBValue(c)) >
                            (GetRValue(c0) + GetGValue(c0) + GetBValue(c0));
        // A bit is set when its pixel is brighter than colour 0, or when it is index 1 and the
        // table's two colours are equal. Example: with table {black, white}, raw 1 is white and
        // brighter, so the bit is set and paints in the background colour.
        if (bright || (v == 1 && c == c0)) rows[y] |= uint8(0x80 >> x);
      }
    return Host_CreateMonoPatternBrush(rows);
  }
  auto* b = New_Object<HostBrush>();
  if (!b) return nullptr;
  b->style = BS_PATTERN;
  // Colour patterns are capped at 256 x 256. Their colours are read now, so later drawing on the
  // bitmap does not reach the brush.
  b->pat_w = std::min(bm->width, 256);
  b->pat_h = std::min(bm->height, 256);
  b->pat.resize(size_t(b->pat_w) * b->pat_h);
  for (int y = 0; y < b->pat_h; ++y) {
    const uint8* row = Row_Ptr(*bm, y);
    for (int x = 0; x < b->pat_w; ++x) b->pat[size_t(y) * b->pat_w + x] = Raw_To_Rgb(*bm, Get_Raw(*bm, row, x));
  }
  return Handle_Of(b);
}

// --- Palettes ----------------------------------------------------------------------

HPALETTE CreatePalette(const LOGPALETTE* lp) {
  // Palettes of 1..256 entries are accepted, and their entries are copied.
  if (!lp || lp->palNumEntries == 0 || lp->palNumEntries > 256) return nullptr;
  auto* p = New_Object<HostPalette>();
  if (!p) return nullptr;
  p->count = lp->palNumEntries;
  std::memcpy(p->entries, lp->palPalEntry, sizeof(PALETTEENTRY) * size_t(p->count));
  return Handle_Of(p);
}

// A null `out` asks for the entry count. The count is clipped to the palette's end. Example: 20
// entries, start 18, count 5 copies 2.
uint32 GetPaletteEntries(HPALETTE hpal, uint32 start, uint32 count, PALETTEENTRY* out) {
  HostPalette* pal = As_Palette(hpal);
  if (!pal) return 0;
  if (!out) return uint32(pal->count);
  if (start >= uint32(pal->count)) return 0;
  const uint32 n = std::min(count, uint32(pal->count) - start);
  std::memcpy(out, pal->entries + start, sizeof(PALETTEENTRY) * n);
  return n;
}

// The stock default palette is refused, so it stays fixed for every DC that falls back on it.
uint32 SetPaletteEntries(HPALETTE hpal, uint32 start, uint32 count, const PALETTEENTRY* in) {
  HostPalette* pal = As_Palette(hpal);
  if (!pal || pal->stock || !in || start >= uint32(pal->count)) return 0;
  const uint32 n = std::min(count, uint32(pal->count) - start);
  std::memcpy(pal->entries + start, in, sizeof(PALETTEENTRY) * n);
  return n;
}

// The third argument is ignored.
HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, bool) {
  HostDC* dc = As_DC(hdc);
  HostPalette* pal = As_Palette(hpal);
  if (!dc || !pal) return nullptr;
  HPALETTE old = Handle_Of(dc->st.palette);
  Swap_Selected(dc->st.palette, pal);
  return old;
}

// Returns the selected palette's entry count, or 0xFFFFFFFF for an invalid DC.
uint32 RealizePalette(HDC hdc) {
  // Our surfaces hold colours, not a hardware palette: nothing to map.
  HostDC* dc = As_DC(hdc);
  return dc ? uint32(dc->st.palette->count) : 0xFFFFFFFF;
}

// --- Surfaces --------------------------------------------------------------------------

namespace {

bool Valid_Depth(int32 d) { return d == 1 || d == 8 || d == 16 || d == 24 || d == 32; }

// Rows padded to 4 bytes; false when the size is out of reach.
bool Row_Bytes(int32 width, int32 depth, int32& out) {
  // Rounds the row's bits up to a multiple of 32. Example: width 10 at 24 bits gives (240 + 31) /
  // 32 * 4 = 32 bytes. Rows above 2^28 bytes are refused.
  const int64 rb = (int64(width) * depth + 31) / 32 * 4;
  if (width <= 0 || rb > (int64(1) << 28)) return false;
  out = int32(rb);
  return true;
}

// Only surfaces up to 8 bits deep get a table, capped at 1 << depth entries. Without a table,
// 1-bit surfaces get black and white and the others a 256-step grey ramp.
void Set_Colors(HostSurface& s, const RGBQUAD* colors, int32 n) {
  if (s.depth > 8) return;
  const int32 cap = 1 << s.depth;
  if (colors && n > 0) {
    s.ncolors = std::min(n, cap);
    std::memcpy(s.colors, colors, sizeof(RGBQUAD) * size_t(s.ncolors));
  } else if (s.depth == 1) {
    s.ncolors = 2;
    s.colors[0] = RGBQUAD{0, 0, 0, 0};
    s.colors[1] = RGBQUAD{255, 255, 255, 0};
  } else {
    // A grey ramp where no table is given.
    s.ncolors = 256;
    for (int i = 0; i < 256; ++i) s.colors[i] = RGBQUAD{uint8(i), uint8(i), uint8(i), 0};
  }
}

}  // namespace

// The total size is capped at 2^31 bytes. The pixels live in the zeroed `own` buffer and `bits`
// points into it, so that buffer must not be reallocated later. A failed allocation deletes the
// record and returns nullptr.
HostSurface* hostgdi::New_Surface(int32 width, int32 height, int32 depth, const RGBQUAD* colors,
                                  int32 ncolors) {
  int32 rb;
  if (!Valid_Depth(depth) || height <= 0 || !Row_Bytes(width, depth, rb)) return nullptr;
  if (int64(rb) * height > (int64(1) << 31)) return nullptr;
  auto* s = New_Object<HostSurface>();
  if (!s) return nullptr;
  try {
    s->own.assign(size_t(rb) * size_t(height), 0);
  } catch (const std::bad_alloc&) {
    delete s;
    return nullptr;
  }
  s->width = width;
  s->height = height;
  s->depth = depth;
  s->stride = rb;
  s->bits = s->own.data();
  Set_Colors(*s, colors, ncolors);
  return s;
}

HBITMAP Host_NewSurface(int32 width, int32 height, int32 depth, const RGBQUAD* colors, int32 ncolors) {
  return Handle_Of(New_Surface(width, height, depth, colors, ncolors));
}

// Wraps the caller's memory without copying or owning it, so the caller keeps it alive while the
// surface lives. The stride must hold one row's bits; a negative stride fails this check.
HBITMAP Host_WrapSurface(void* bits, int32 width, int32 height, int32 depth, int32 stride,
                         const RGBQUAD* colors, int32 ncolors) {
  if (!bits || !Valid_Depth(depth) || width <= 0 || height <= 0) return nullptr;
  if (int64(stride) * 8 < int64(width) * depth) return nullptr;
  auto* s = New_Object<HostSurface>();
  if (!s) return nullptr;
  s->width = width;
  s->height = height;
  s->depth = depth;
  s->stride = stride;
  s->bits = static_cast<uint8*>(bits);
  Set_Colors(*s, colors, ncolors);
  return Handle_Of(s);
}

HBITMAP CreateBitmap(int32 width, int32 height, uint32 planes, uint32 bpp, const void* bits) {
  // Source rows are padded to 16 bits. Example: width 10 reads rows 2 bytes apart and copies (10 +
  // 7) / 8 = 2 bytes into each 4-byte-padded surface row.
  if (planes != 1 || bpp != 1) return nullptr;  // only monochrome device bitmaps are made here
  HostSurface* s = New_Surface(width, height, 1, nullptr, 0);
  if (!s) return nullptr;
  s->mono_ddb = true;
  if (bits) {
    const int32 src_rb = (width + 15) / 16 * 2;
    const auto* src = static_cast<const uint8*>(bits);
    for (int32 y = 0; y < height; ++y) std::memcpy(Row_Ptr(*s, y), src + size_t(y) * src_rb, size_t((width + 7) / 8));
  }
  return Handle_Of(s);
}

// Copies the depth, colour table and monochrome flag of the DC's surface. A fresh memory DC still
// holds the 1 x 1 stock bitmap, so it yields monochrome bitmaps.
HBITMAP CreateCompatibleBitmap(HDC hdc, int32 width, int32 height) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return nullptr;
  const HostSurface& like = *dc->st.bitmap;
  HostSurface* s = New_Surface(width, height, like.depth, like.colors, like.ncolors);
  if (s) s->mono_ddb = like.mono_ddb;
  return Handle_Of(s);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, uint32 usage, void** bits_out, void*, uint32) {
  if (bits_out) *bits_out = nullptr;
  // Only uncompressed, single-plane headers are accepted. INT32_MIN is refused because negating it
  // would overflow.
  if (!info || info->bmiHeader.biSize < 40 || info->bmiHeader.biCompression != BI_RGB ||
      info->bmiHeader.biPlanes != 1 || info->bmiHeader.biHeight == INT32_MIN)
    return nullptr;
  const int32 depth = info->bmiHeader.biBitCount;
  const int32 h = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  RGBQUAD colors[256];
  int32 n = 0;
  // The colour count is biClrUsed capped at 1 << depth, or the full 1 << depth when biClrUsed is
  // 0. Unsupported depths such as 4 get no table, and New_Surface then refuses them.
  if (depth <= 8 && Valid_Depth(depth)) {
    n = info->bmiHeader.biClrUsed ? int32(std::min<uint32>(info->bmiHeader.biClrUsed, 1u << depth)) : (1 << depth);
    // With DIB_PAL_COLORS the table holds 16-bit palette indices, resolved through the DC's
    // palette (or the default palette when hdc is not a DC).
    if (usage == DIB_PAL_COLORS) {
      const auto* idx = reinterpret_cast<const uint16*>(info->bmiColors);
      for (int32 i = 0; i < n; ++i) {
        const COLORREF c = Resolve_Rgb(As_DC(hdc), PALETTEINDEX(idx[i]));
        colors[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
      }
    } else {
      std::memcpy(colors, info->bmiColors, sizeof(RGBQUAD) * size_t(n));
    }
  }
  HostSurface* s = New_Surface(info->bmiHeader.biWidth, h, depth, n ? colors : nullptr, n);
  if (s && bits_out) *bits_out = s->bits;
  return Handle_Of(s);
}

// Edits the table of the DC's selected surface. Surfaces deeper than 8 bits and the shared stock
// bitmap are refused. The count is clipped to the table.
uint32 SetDIBColorTable(HDC hdc, uint32 start, uint32 count, const RGBQUAD* colors) {
  HostDC* dc = As_DC(hdc);
  if (!dc || !colors) return 0;
  HostSurface& s = *dc->st.bitmap;
  if (s.depth > 8 || s.stock || start >= uint32(s.ncolors)) return 0;
  const uint32 n = std::min(count, uint32(s.ncolors) - start);
  std::memcpy(s.colors + start, colors, sizeof(RGBQUAD) * n);
  return n;
}

// Copies at most the entries from `start` to the table's end, and nothing for surfaces deeper than
// 8 bits.
uint32 GetDIBColorTable(HDC hdc, uint32 start, uint32 count, RGBQUAD* colors) {
  HostDC* dc = As_DC(hdc);
  if (!dc || !colors) return 0;
  const HostSurface& s = *dc->st.bitmap;
  if (s.depth > 8 || start >= uint32(s.ncolors)) return 0;
  const uint32 n = std::min(count, uint32(s.ncolors) - start);
  std::memcpy(colors, s.colors + start, sizeof(RGBQUAD) * n);
  return n;
}

// --- Device contexts -------------------------------------------------------------------

HDC CreateCompatibleDC(HDC) { return Handle_Of(New_DC(Stock_Bitmap(), false)); }

// The DC is tied to this surface for its whole life. Its kind is set to OBJ_DC, so GetObjectType
// reports it as a window-style DC.
HDC Host_CreateSurfaceDC(HBITMAP surface) {
  HostSurface* s = As_Surface(surface);
  if (!s) return nullptr;
  HostDC* dc = New_DC(s, true);
  if (dc) dc->kind = OBJ_DC;
  return Handle_Of(dc);
}

// Saved states are released before the current one. Objects waiting on a pending delete are freed
// by these releases.
bool DeleteDC(HDC hdc) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return false;
  for (HostDCState& s : dc->saved) Release_State(s);
  Release_State(dc->st);
  delete dc;
  return true;
}

HGDIOBJ GetCurrentObject(HDC hdc, int32 kind) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return nullptr;
  switch (kind) {
    case OBJ_PEN: return Handle_Of(dc->st.pen);
    case OBJ_BRUSH: return Handle_Of(dc->st.brush);
    case OBJ_FONT: return dc->st.font ? dc->st.font->handle : nullptr;
    case OBJ_PAL: return Handle_Of(dc->st.palette);
    case OBJ_BITMAP: return Handle_Of(dc->st.bitmap);
    default: return nullptr;
  }
}

// Allows at most 1000 saved states. The new depth is returned as the level RestoreDC takes.
int32 SaveDC(HDC hdc) {
  HostDC* dc = As_DC(hdc);
  if (!dc || dc->saved.size() >= 1000) return 0;
  dc->saved.push_back(Copy_State(dc->st));
  return int32(dc->saved.size());
}

bool RestoreDC(HDC hdc, int32 level) {
  HostDC* dc = As_DC(hdc);
  if (!dc || level == 0) return false;
  const int64 depth = int64(dc->saved.size());
  // A negative level counts back from the top. Example: with 3 saved states, -1 targets 3 and -2
  // targets 2. States above the target are released, and the target itself becomes the current
  // state.
  const int64 target = level > 0 ? level : depth + level + 1;  // the state saved as number `target`
  if (target < 1 || target > depth) return false;
  while (int64(dc->saved.size()) > target) {
    Release_State(dc->saved.back());
    dc->saved.pop_back();
  }
  HostDCState restored = dc->saved.back();
  dc->saved.pop_back();
  // A fixed-surface DC keeps its current bitmap: the restored state's bitmap reference is swapped
  // for it before the old state is released.
  if (dc->fixed_surface && restored.bitmap != dc->st.bitmap) {
    Swap_Selected(restored.bitmap, dc->st.bitmap);
  }
  Release_State(dc->st);
  dc->st = restored;  // the saved copy's references move over
  return true;
}

// Set returns 0, and changes nothing, for an invalid DC or a value that fails `valid`; otherwise
// it returns the previous value. Get returns 0 for an invalid DC.
#define HOSTGDI_GETSET(Name, field, type, valid)      \
  type Set##Name(HDC hdc, type v) {                    \
    HostDC* dc = As_DC(hdc);                           \
    if (!dc || !(valid)) return 0;                     \
    const type old = dc->st.field;                     \
    dc->st.field = v;                                  \
    return old;                                        \
  }                                                    \
  type Get##Name(HDC hdc) {                            \
    HostDC* dc = As_DC(hdc);                           \
    return dc ? dc->st.field : 0;                      \
  }

HOSTGDI_GETSET(ROP2, rop2, int32, (v >= R2_BLACK && v <= R2_WHITE))
HOSTGDI_GETSET(BkMode, bk_mode, int32, (v == TRANSPARENT || v == OPAQUE))
HOSTGDI_GETSET(StretchBltMode, stretch_mode, int32, (v >= BLACKONWHITE && v <= HALFTONE))
HOSTGDI_GETSET(PolyFillMode, poly_fill_mode, int32, (v == ALTERNATE || v == WINDING))
#undef HOSTGDI_GETSET

COLORREF SetBkColor(HDC hdc, COLORREF c) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF old = dc->st.bk_color;
  dc->st.bk_color = c;
  return old;
}
COLORREF GetBkColor(HDC hdc) {
  HostDC* dc = As_DC(hdc);
  return dc ? dc->st.bk_color : CLR_INVALID;
}
COLORREF SetTextColor(HDC hdc, COLORREF c) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF old = dc->st.text_color;
  dc->st.text_color = c;
  return old;
}
COLORREF GetTextColor(HDC hdc) {
  HostDC* dc = As_DC(hdc);
  return dc ? dc->st.text_color : CLR_INVALID;
}

// The alignment flags are stored as given; no check is made here.
uint32 SetTextAlign(HDC hdc, uint32 align) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return 0xFFFFFFFF;
  const uint32 old = dc->st.text_align;
  dc->st.text_align = align;
  return old;
}
uint32 GetTextAlign(HDC hdc) {
  HostDC* dc = As_DC(hdc);
  return dc ? dc->st.text_align : 0xFFFFFFFF;
}

namespace {

// Sets the chosen POINT member of the current state, after copying the old value when asked.
bool Set_Point(HDC hdc, POINT HostDCState::*field, int32 x, int32 y, POINT* old) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return false;
  if (old) *old = dc->st.*field;
  dc->st.*field = POINT{x, y};
  return true;
}

}  // namespace

bool SetWindowOrgEx(HDC dc, int32 x, int32 y, POINT* old) { return Set_Point(dc, &HostDCState::window_org, x, y, old); }
bool GetWindowOrgEx(HDC hdc, POINT* out) {
  HostDC* dc = As_DC(hdc);
  if (!dc || !out) return false;
  *out = dc->st.window_org;
  return true;
}
// The sums are clamped to the int32 range, so a large offset sticks at the limit rather than
// wrapping.
bool OffsetWindowOrgEx(HDC hdc, int32 dx, int32 dy, POINT* old) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return false;
  const POINT o = dc->st.window_org;
  return Set_Point(hdc, &HostDCState::window_org, Clamp32(int64(o.x) + dx), Clamp32(int64(o.y) + dy), old);
}
bool SetViewportOrgEx(HDC dc, int32 x, int32 y, POINT* old) {
  return Set_Point(dc, &HostDCState::viewport_org, x, y, old);
}
bool GetViewportOrgEx(HDC hdc, POINT* out) {
  HostDC* dc = As_DC(hdc);
  if (!dc || !out) return false;
  *out = dc->st.viewport_org;
  return true;
}
bool SetBrushOrgEx(HDC dc, int32 x, int32 y, POINT* old) { return Set_Point(dc, &HostDCState::brush_org, x, y, old); }

// Converts each point with Dev_X and Dev_Y and clamps to int32. A count of 0 with null points
// succeeds.
bool LPtoDP(HDC hdc, POINT* pts, int32 count) {
  HostDC* dc = As_DC(hdc);
  if (!dc || (!pts && count > 0) || count < 0) return false;
  for (int32 i = 0; i < count; ++i) {
    pts[i].x = Clamp32(Dev_X(dc, pts[i].x));
    pts[i].y = Clamp32(Dev_Y(dc, pts[i].y));
  }
  return true;
}

bool DPtoLP(HDC hdc, POINT* pts, int32 count) {
  HostDC* dc = As_DC(hdc);
  if (!dc || (!pts && count > 0) || count < 0) return false;
  for (int32 i = 0; i < count; ++i) {
    // Only the two origins are applied, with no scaling. Example: viewport 10 and window 100 turn
    // device x 15 into logical 105.
    pts[i].x = Clamp32(int64(pts[i].x) - dc->st.viewport_org.x + dc->st.window_org.x);
    pts[i].y = Clamp32(int64(pts[i].y) - dc->st.viewport_org.y + dc->st.window_org.y);
  }
  return true;
}

// --- Clip -----------------------------------------------------------------------------

int32 SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }

int32 ExtSelectClipRgn(HDC hdc, HRGN rgn, int32 mode) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return ERROR;
  // A null region clears the clip, and only with RGN_COPY.
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    if (dc->st.clip) DeleteRgn(dc->st.clip);
    dc->st.clip = nullptr;
    return SIMPLEREGION;
  }
  if (!Host_Is_Rgn(rgn)) return ERROR;  // a deleted or foreign handle
  // The result is built in a new region, so the caller's region stays theirs. On failure the old
  // clip stays in place.
  HRGN next = CreateRectRgn(0, 0, 0, 0);
  if (!next) return ERROR;
  int32 k;
  if (mode == RGN_COPY || !dc->st.clip) {
    // Combining with "no clip" means combining with the whole surface.
    if (mode == RGN_COPY || mode == RGN_AND || mode == RGN_OR) {
      k = CombineRgn(next, rgn, nullptr, RGN_COPY);
      if (mode == RGN_OR && dc->st.clip == nullptr) {
        const HostSurface& s = *dc->st.bitmap;
        k = SetRectRgn(next, 0, 0, s.width, s.height) ? SIMPLEREGION : ERROR;
      }
    } else {
      const HostSurface& s = *dc->st.bitmap;
      HRGN all = CreateRectRgn(0, 0, s.width, s.height);
      k = all ? CombineRgn(next, all, rgn, mode) : ERROR;
      DeleteRgn(all);
    }
  } else {
    k = CombineRgn(next, dc->st.clip, rgn, mode);
  }
  if (k == ERROR) {
    DeleteRgn(next);
    return ERROR;
  }
  if (dc->st.clip) DeleteRgn(dc->st.clip);
  dc->st.clip = next;
  return k;
}

// Returns 0 when there is no clip, 1 after copying it into `rgn`, and -1 on failure.
int32 GetClipRgn(HDC hdc, HRGN rgn) {
  HostDC* dc = As_DC(hdc);
  if (!dc || !Host_Is_Rgn(rgn)) return -1;
  if (!dc->st.clip) return 0;
  return CombineRgn(rgn, dc->st.clip, nullptr, RGN_COPY) == ERROR ? -1 : 1;
}

// The clip box is cut to the surface. When nothing remains the result is NULLREGION with an empty
// box. Otherwise the box is moved into logical coordinates. Example: box {0,0,100,50} with window
// origin (10,0) and viewport (0,0) gives {10,0,110,50}.
int32 GetClipBox(HDC hdc, RECT* out) {
  HostDC* dc = As_DC(hdc);
  if (!dc || !out) return ERROR;
  const HostSurface& s = *dc->st.bitmap;
  RECT box{0, 0, s.width, s.height};
  int32 k = SIMPLEREGION;
  if (dc->st.clip) {
    RECT cb;
    k = GetRgnBox(dc->st.clip, &cb);
    box = RECT{std::max(cb.left, 0), std::max(cb.top, 0), std::min(cb.right, s.width),
               std::min(cb.bottom, s.height)};
    if (box.left >= box.right || box.top >= box.bottom) {
      box = RECT{0, 0, 0, 0};
      k = NULLREGION;
    }
  }
  const int64 ox = int64(dc->st.window_org.x) - dc->st.viewport_org.x;
  const int64 oy = int64(dc->st.window_org.y) - dc->st.viewport_org.y;
  if (k != NULLREGION) *out = RECT{Clamp32(box.left + ox), Clamp32(box.top + oy), Clamp32(box.right + ox), Clamp32(box.bottom + oy)};
  else *out = box;
  return k;
}

// The logical rectangle is converted to device coordinates and then ANDed with the clip. The
// temporary region is deleted because ExtSelectClipRgn copies it.
int32 IntersectClipRect(HDC hdc, int32 left, int32 top, int32 right, int32 bottom) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return ERROR;
  const RECT d = Dev_Rect(dc, left, top, right, bottom);
  HRGN r = CreateRectRgn(d.left, d.top, d.right, d.bottom);
  if (!r) return ERROR;
  const int32 k = ExtSelectClipRgn(hdc, r, RGN_AND);
  DeleteRgn(r);
  return k;
}

// The rectangle is converted to device coordinates and cut to the surface; it counts as visible if
// any part of it meets the clip.
bool RectVisible(HDC hdc, const RECT* r) {
  HostDC* dc = As_DC(hdc);
  if (!dc || !r) return false;
  const HostSurface& s = *dc->st.bitmap;
  RECT d = Dev_Rect(dc, r->left, r->top, r->right, r->bottom);
  d = RECT{std::max(d.left, 0), std::max(d.top, 0), std::min(d.right, s.width), std::min(d.bottom, s.height)};
  if (d.left >= d.right || d.top >= d.bottom) return false;
  return dc->st.clip ? RectInRegion(dc->st.clip, &d) : true;
}

// A point outside the surface is never visible. Inside it, the point is tested against the clip
// when there is one.
bool PtVisible(HDC hdc, int32 x, int32 y) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return false;
  const int64 dx = Dev_X(dc, x), dy = Dev_Y(dc, y);
  const HostSurface& s = *dc->st.bitmap;
  if (dx < 0 || dy < 0 || dx >= s.width || dy >= s.height) return false;
  return dc->st.clip ? PtInRegion(dc->st.clip, int32(dx), int32(dy)) : true;
}

// Goes through the surface's raw format and back. Example: on a 16-bit surface, RGB(255,128,1)
// comes back as RGB(255,132,0).
COLORREF GetNearestColor(HDC hdc, COLORREF c) {
  HostDC* dc = As_DC(hdc);
  if (!dc) return CLR_INVALID;
  const HostSurface& s = *dc->st.bitmap;
  return Raw_To_Rgb(s, Color_To_Raw(dc, s, c));
}
