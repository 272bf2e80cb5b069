/*
 * Keeps the recent-layout usage slots in the preferences and matches their labels against the
 * layout catalogue, then runs a modal grid browser over a palette bar's ids. Browser_Choose finds
 * the bar's ids, sizes the room, lays out the shared g_browser record and runs a modal window
 * whose event handler paints, pages, tracks the hover and takes a choice. Browser_Layout resets
 * g_browser entirely, so callers such as Ask_Font_Remap change its fields only after it and before
 * Run_Browser. All painting is drawn into an offscreen world the size of the box and then copied
 * into the window. The symbol, colour and font choosers are thin wrappers around Browser_Choose.
 */
#include "ui/VoskBrow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>

#include "doc/VoskDoc.h"
#include "doc/VoskTmpl.h"
#include "objects/VoskCanv.h"
#include "objects/VoskSym.h"
#include "pixel/ArtKeys.h"
#include "pixel/DrawUtilMasked.h"
#include "pixel/SysBlt.h"
#include "pixel/SysPixt.h"
#include "pixel/TextUtil.h"
#include "platform/MString.h"
#include "platform/QDRect.h"
#include "platform/Quickdraw.h"
#include "platform/SysDlog.h"
#include "platform/SysFont.h"
#include "platform/SysInfo.h"
#include "platform/SysSound.h"
#include "platform/SysTimer.h"
#include "platform/SysUnicode.h"
#include "platform/SysWin.h"
#include "platform/UString.h"
#include "platform/VoskDef.h"
#include "platform/VoskErr.h"
#include "ui/VoskIntI.h"
#include "ui/VoskCurs.h"
#include "ui/VoskIntf.h"
#include "ui/VoskMenu.h"
#include "objects/VoskAtom.h"

namespace {

// Labels are compared and kept up to 31 characters, so each 32-byte buffer keeps a final NUL.
constexpr size_t kLabelCompared = 31;

// label as the slots keep it: at most 31 characters, NUL-padded.
void Slot_Label(CStrSpan label, char (&out)[32]) {
  // Zeroing first makes every byte after the label NUL: "A4" followed by anything past a NUL
  // becomes "A4" and 30 NULs, so slots and catalogue entries are padded the same way.
  std::memset(out, 0, sizeof out);
  for (size_t i = 0; i < label.size() && i < kLabelCompared && label[i] != 0; ++i) out[i] = label[i];
}

// strncmp stops at the first NUL, so "Letter" and "Letter2" differ, while labels that agree in
// their first 31 characters match.
bool Same_Label(const char* a, const char* b) { return std::strncmp(a, b, kLabelCompared) == 0; }

// The packed preferences record is read and written by value.
a_layout_usage_rec Get_Slot(int16 slot) {
  // The result is a copy, so a change reaches the preferences only through Put_Slot.
  a_layout_usage_rec rec;
  std::memcpy(&rec, &gs.pref.recentlay[slot], sizeof rec);
  return rec;
}
void Put_Slot(int16 slot, const a_layout_usage_rec& rec) {
  std::memcpy(&gs.pref.recentlay[slot], &rec, sizeof rec);
}

}  // namespace

// Linear scan of the catalogue; each entry's label is normalised like the wanted one. The first
// matching entry wins, and indices count from 1 so that 0 means none.
uint32 Find_Template(CStrSpan label) {
  char want[32];
  Slot_Label(label, want);
  // Without this check an empty label would match a catalogue entry whose label is empty.
  if (want[0] == 0) return 0;
  for (uint32 i = 1; i <= NTEMPLATES; ++i) {
    char have[32];
    Slot_Label(CStrSpan(g_ctemplates[i - 1].label, sizeof g_ctemplates[i - 1].label), have);
    if (Same_Label(want, have)) return i;
  }
  return 0;
}

void Intf_RecentLay_Add(CStrSpan label) {
  char want[32];
  Slot_Label(label, want);
  // In one pass: found is the first used slot with the same label, first_free the first slot with
  // count 0, least the used slot with the lowest count.
  int16 found = -1, first_free = -1, least = -1;
  uint32 least_count = 0;
  for (int16 i = 0; i < MAX_NRECENTLAY; ++i) {
    const a_layout_usage_rec rec = Get_Slot(i);
    // A count of 0 marks a free slot, and a free slot is never a candidate for found or least.
    if (rec.count == 0) {
      if (first_free < 0) first_free = i;
      continue;
    }
    if (found < 0 && Same_Label(rec.label, want)) found = i;
    // The strict comparison keeps the lowest-indexed slot when counts tie.
    if (least < 0 || rec.count < least_count) {
      least = i;
      least_count = rec.count;
    }
  }
  int16 slot = found >= 0 ? found : first_free;
  a_layout_usage_rec rec{};
  if (slot >= 0) {
    rec = Get_Slot(slot);
  } else {
    slot = least;  // every slot is used: the least used one is cleared
  }
  // slot stays negative only when the loop ran no times: any used slot sets least, and any free
  // slot sets first_free.
  if (slot < 0) return;
  // A free or evicted slot starts from a zeroed record, so no count or time of another label
  // carries over; only the label's own slot keeps its count.
  if (found < 0) rec = a_layout_usage_rec{};
  Get_Date_Time(rec.when);
  std::memcpy(rec.label, want, sizeof rec.label);
  // A new record goes 0, 1, then 2, so a first use counts 2; a slot already at 5 becomes 6.
  rec.count = rec.count + 1;
  if (rec.count == 1) rec.count = 2;
  // A tx of 0 makes RecentLay_TemplateX look the index up again by label.
  rec.tx = 0;
  Put_Slot(slot, rec);
}

uint32 RecentLay_TemplateX(int16 slot) {
  if (slot < 0 || slot >= MAX_NRECENTLAY) return 0;
  const a_layout_usage_rec rec = Get_Slot(slot);
  // A free slot names no layout.
  if (rec.count == 0) return 0;
  // The index counts only while it still names the slot's layout: another
  // catalogue (a newer version of the program) may hold another entry there.
  if (rec.tx >= 1 && rec.tx <= NTEMPLATES) {
    char have[32];
    Slot_Label(CStrSpan(g_ctemplates[rec.tx - 1].label, sizeof g_ctemplates[rec.tx - 1].label), have);
    if (Same_Label(rec.label, have)) return rec.tx;
  }
  // Find_Template normalises through Slot_Label, which stops at 31 characters, so the zero-filled
  // copy needs no other terminator.
  char label[33] = {};
  std::memcpy(label, rec.label, sizeof rec.label);
  return Find_Template(CStrSpan(label, sizeof label));
}

// --- The grid browser ---------------------------------------------------------------

a_browser_rec g_browser{};

namespace {

// The room above the cells for the prompt, and below them the band for the buttons; kSpareHeight
// equals their sum (35 + 43), the height held back when rows are counted.
constexpr int16 kPromptOffset = 35;
constexpr int16 kBottomBand = 43;
constexpr int16 kSpareHeight = 78;
constexpr int16 kPageButtonW = 48;
constexpr int16 kCancelW = 65;
// Button face height, centred in the bottom band: (43 - 28) / 2 = 7 pixels above it.
constexpr int16 kFaceH = 28;
constexpr int16 kStrCancel = 105;
constexpr int16 kStrChooseLayout = 431;
constexpr int16 kButtonPicture = 131;
// The paper echo takes 25% of the available width, clamped to 380..600 pixels.
constexpr int16 kEchoMin = 380, kEchoMax = 600, kEchoPercent = 25;
constexpr a_pixel24 kFrameGrey{80, 80, 80};
constexpr a_pixel24 kChosenColor{252, 62, 62};

struct a_cell_geometry {
  int16 w, h, spacing;
};

// Cell size and spacing by bar.
a_cell_geometry Cell_Of(a_bar bar) {
  // Widths and heights in pixels; any bar not listed gets 50 x 50 cells.
  switch (bar) {
    case FONT_BAR: return {260, 20, 1};
    case PAPER_BAR: return {240, 20, 1};
    case BORDER_BAR: return {123, 98, 1};
    case CANVAS_BAR: return {98, 98, 15};
    case PATTERN_BAR: return {96, 96, 3};
    case GRADIENT_BAR: return {45, 45, 4};
    case SYMBOL_BAR: return {90, 90, 14};
    case PAINT_COLORBAR: return {12, 13, 0};
    default: return {50, 50, 1};
  }
}

// Relies on the colour bars lying contiguously in a_bar, from PAINT_COLORBAR to SYMBOLS_COLORBAR.
bool Is_Color_Bar(a_bar bar) { return bar >= PAINT_COLORBAR && bar <= SYMBOLS_COLORBAR; }

// An element drawn into its cell: the browser's own drawing, the bar's, else
// by family.
void Draw_Element(const a_browser_rec& b, int16 id, const Rect& r) {
  if (b.cell_draw != nullptr) {
    b.cell_draw(id, r);
  } else if (b.bar < NBARS && gs.bard[b.bar].drawproc != nullptr) {
    gs.bard[b.bar].drawproc(id, r);
  } else if (b.bar == SYMBOL_BAR) {
    Symbol_DrawElement(id, r);
  } else if (b.bar == CANVAS_BAR) {
    Canvas_DrawElement(r, id);
  } else if (Is_Color_Bar(b.bar) && id >= 0 && id < gs.ncolor_table && id < NCOLOR_TABLE) {
    SetForeColor32(gs.color_table[id]);
    PaintRect(r);
  } else {
    SetForeColor(255, 255, 255);
    PaintRect(r);
  }
}

// The prompt: the browser's own drawing, else its string (item promptx of
// list 200, or the bar's name) at the prompt's offset.
void Draw_Prompt(const a_browser_rec& b) {
  if (b.prompt_draw != nullptr) {
    b.prompt_draw(b.bb_prompt);
    return;
  }
  // The paper bar uses string 431; a bar outside NBARS has no string and draws no prompt.
  const int16 strx = b.bar == PAPER_BAR ? kStrChooseLayout : b.bar < NBARS ? gs.bard[b.bar].stringx : 0;
  if (strx <= 0) return;
  uStr255 text{};
  Get_DLOG_UString(text, strx);
  SetForeColor(0, 0, 0);
  // promptx is used as the x where the text starts; for the paper bar, 32 - 15 gives a 17-pixel
  // offset into the box.
  DrawUStringLeft(gs.font_14pt, text, b.bb_prompt, int16(b.promptx - b.bb_prompt.left), 0);
}


// The cells' box with the chosen cell's frame, which reaches past it: a
// page turned paints all of it, so no piece of the old page's frame stays.
constexpr int16 kChosenFrame = 2;
Rect Cells_Box(const a_browser_rec& b) {
  Rect r = b.bb_cells;
  InsetRect(r, -kChosenFrame, -kChosenFrame);
  return r;
}

// Up to celltotn cells are drawn from display_id, stopping past last_id, so the last page may be
// partial; the chosen frame comes after its cell and sits 2 pixels outside it.
void Paint_Cells(const a_browser_rec& b) {
  SetForeColor(240, 240, 240);
  PaintRect(Cells_Box(b));
  for (int16 k = 0; k < b.celltotn; ++k) {
    const int32 id = int32(b.display_id) + k;
    if (id > b.last_id) break;
    const Rect cell = Browser_ID_To_Cell(b, int16(id));
    Draw_Element(b, int16(id), cell);
    if (id == b.chosen_id) {
      Rect r = cell;
      InsetRect(r, -kChosenFrame, -kChosenFrame);
      PenSize(kChosenFrame, kChosenFrame);
      SetForeColor24(kChosenColor);
      FrameRect(r);
      PenNormal();
    }
  }
}

void Paint_Buttons(const a_browser_rec& b) {
  char number[16];
  // The page number counts from 1: first_id 1, 12 cells and display_id 25 give 24 / 12 + 1 = 3.
  // max(1, ...) prevents a division by zero.
  std::snprintf(number, sizeof number, "%d", (b.display_id - b.first_id) / std::max<int16>(1, b.celltotn) + 1);
  char cancel[256] = {};
  Get_DLOG_String(StrSpan(cancel), kStrCancel);
  // Empty labels: Draw_Button_Face draws no text on these faces.
  Draw_Button_Face(ART_FACE_PREV, b.bb_prev, CStrSpan(""));
  Draw_Button_Face(ART_FACE_NEXT, b.bb_next, CStrSpan(""));
  Draw_Button_Face(ART_FACE_NUMBER, b.bb_num, CStrSpan(number, std::strlen(number)));
  Draw_Button_Face(ART_FACE_TEXT, b.bb_cancel, CStrSpan(cancel, std::strlen(cancel)));
}

void Paint_Echo(const a_browser_rec& b) {
  SetForeColor(255, 255, 255);
  PaintRect(b.bb_echo);
  if (b.echoproc == nullptr) return;
  // The hovered id takes precedence; with none (0) the echo shows the chosen id, and an id outside
  // the bar's range gives the blank echo (0).
  const int16 id = b.hover_id != 0 ? b.hover_id : b.chosen_id;
  b.echoproc(id >= b.first_id && id <= b.last_id ? id : 0);
}

void Browser_Paint(HWND window) {
  const a_browser_rec& b = g_browser;
  // Full repaint on an update, in order: background, frame, prompt, cells, buttons and, when there
  // is an echo box, the echo.
  Modal_Paint_Offscreen(window, b.bb_window, [&b] {
    SetForeColor(240, 240, 240);
    PaintRect(b.bb_window);
    SetForeColor24(kFrameGrey);
    FrameRect(b.bb_window);
    Draw_Prompt(b);
    Paint_Cells(b);
    Paint_Buttons(b);
    if (!EmptyRect(b.bb_echo)) Paint_Echo(b);
  });
}

// Only a changed page repaints the cells, the page number and the buttons.
void Page_Changed(HWND window) {
  const a_browser_rec& b = g_browser;
  Modal_Paint_Offscreen(window, Cells_Box(b), [&b] { Paint_Cells(b); });
  // The band runs from Prev's left edge to the number button's right edge. Cancel is not
  // repainted, since its face never changes.
  const Rect band{b.bb_prev.top, b.bb_prev.left, b.bb_prev.bottom, b.bb_num.right};
  Modal_Paint_Offscreen(window, band, [&b, band] {
    SetForeColor(240, 240, 240);
    PaintRect(band);
    Paint_Buttons(b);
  });
}

// The shown id under p, 0 for none.
int16 Id_At(const a_browser_rec& b, Point p) {
  // A point in the gaps between cells, or on a partial page's empty places, gives 0.
  if (!PtInRect(p, b.bb_cells)) return 0;
  for (int16 k = 0; k < b.celltotn && int32(b.display_id) + k <= b.last_id; ++k) {
    const int16 id = int16(b.display_id + k);
    if (PtInRect(p, Browser_ID_To_Cell(b, id))) return id;
  }
  return 0;
}

void Browser_Hover(HWND window, const EventRecord& e) {
  a_browser_rec& b = g_browser;
  const Point p = Modal_Point(window, e);
  const int16 id = Id_At(b, p);
  // The finger over a shown cell or a page button; the arrow elsewhere.
  if (id != 0 || PtInRect(p, b.bb_prev) || PtInRect(p, b.bb_next))
    Cursor_Set_Shape(FINGER_CURSOR);
  else
    Cursor_Arrow();
  // moved latches once the mouse leaves where it rested. Both points are screen coordinates, which
  // is why Run_Browser takes rest from GetCursorPos.
  b.moved = b.moved || !EqualPt(e.where, b.rest);
  // The echo is repainted only when the hovered id changes.
  if (b.echoproc == nullptr || !b.moved || id == b.hover_id) return;
  b.hover_id = id;
  Modal_Paint_Offscreen(window, b.bb_echo, [&b] { Paint_Echo(b); });
}

bool8 Browser_Event(HWND window, const EventRecord& e, bool8& okay) {
  a_browser_rec& b = g_browser;
  // Returns TRUE, with okay set, on a choice or a cancel; FALSE for every event that leaves the
  // browser open.
  switch (e.what) {
    case updateEvt: Browser_Paint(window); return false;
    case nullEvent: Browser_Hover(window, e); return false;
    case mouseDown: {
      const Point p = Modal_Point(window, e);
      // A press on a cell chooses it at once; no Return is needed.
      if (const int16 id = Id_At(b, p); id != 0) {
        Sound_Effect(SND_BAR_SELECT);
        b.chosen_id = id;
        okay = true;
        return true;
      }
      if (PtInRect(p, b.bb_prev)) {
        if (Browser_Delta(b, -b.celltotn)) Page_Changed(window);
      } else if (PtInRect(p, b.bb_next)) {
        if (Browser_Delta(b, b.celltotn)) Page_Changed(window);
      } else if (PtInRect(p, b.bb_cancel)) {
        Sound_Effect(SND_SUBTOOL_ONESHOT);
        okay = false;
        return true;
      } else {
        // A press on no cell or button only sounds.
        Sound_Effect(SND_NULL);
      }
      return false;
    }
    case keyDown: {
      const uint8 code = Event_KeyCode(e), ch = Event_CharCode(e);
      const a_modal_key key = Modal_Key(e);
      if (key == MODAL_KEY_ESCAPE) {
        okay = false;
        return true;
      }
      if (key == MODAL_KEY_RETURN) {
        // The framed cell, when it is one of the bar's.
        if (b.chosen_id < b.first_id || b.chosen_id > b.last_id) {
          Sound_Effect(SND_NULL);
          return false;
        }
        okay = true;
        return true;
      }
      const char upper = char(std::toupper(ch));
      bool changed = false;
      // A name typed: a fresh letter jumps as the letter keys do, more
      // characters frame the first element whose name begins with them.
      const bool paging = ch == '[' || ch == ']' || ch == '{' || ch == '}';
      // Typing needs a find procedure and a printable ASCII character without a key code, and
      // excludes the paging characters, so "[" and "]" still turn pages.
      const bool typing = b.findproc != nullptr && ch >= 0x20 && ch < 0x7F && code == 0 && !paging;
      if (typing) Type_Find_Add(b.typed, UniChar(ch), e.when);
      // A single fresh letter A..Z falls through to the letter jump below: "b" jumps, while "br"
      // or a digit is searched by findproc from the chosen id.
      if (typing && !(Type_Find_One_Letter(b.typed) && upper >= 'A' && upper <= 'Z')) {
        const int16 id = b.findproc(b.typed, b.chosen_id);
        if (id < b.first_id || id > b.last_id) {
          Sound_Effect(SND_NULL);
          return false;
        }
        Sound_Effect(SND_SUBTOOL_ONESHOT);
        b.chosen_id = id;
        // The page moves to the found id; clearing the hover makes the echo show the newly chosen
        // id.
        b.display_id = Browser_Page_Of(b, id);
        b.hover_id = 0;
        Page_Changed(window);
        if (!EmptyRect(b.bb_echo)) Modal_Paint_Offscreen(window, b.bb_echo, [&b] { Paint_Echo(b); });
        return false;
      }
      if (code == VK_PRIOR || code == VK_LEFT || code == VK_UP || ch == '[') {
        changed = Browser_Delta(b, -b.celltotn);
      } else if (code == VK_NEXT || code == VK_RIGHT || code == VK_DOWN || ch == ']') {
        changed = Browser_Delta(b, b.celltotn);
      } else if (code == VK_HOME || ch == '{') {
        changed = Browser_Delta(b, -BROWSER_JUMP);
      } else if (code == VK_END || ch == '}') {
        changed = Browser_Delta(b, BROWSER_JUMP);
      } else if (b.jumpproc != nullptr && upper >= 'A' && upper <= 'Z') {
        // jumpproc answers BROWSER_JUMP for no match, and Browser_Page_Of turns any id outside the
        // range into the first page.
        const int16 display = Browser_Page_Of(b, b.jumpproc(upper));
        Sound_Effect(SND_SUBTOOL_ONESHOT);
        // The sound plays even when the page stays the same; only a different page repaints.
        changed = display != b.display_id;
        b.display_id = display;
      } else {
        Sound_Effect(SND_NULL);
      }
      if (changed) Page_Changed(window);
      return false;
    }
    default: return false;
  }
}

}  // namespace

bool8 Browser_Delta(a_browser_rec& b, int32 delta) {
  // Sounds even when the page does not change.
  Sound_Effect(SND_SUBTOOL_ONESHOT);
  const int16 per = std::max<int16>(1, b.celltotn);
  // The first id of the final page: first 1, last 30, 12 a page gives 30 - 29 % 12 = 25, so the
  // pages start at 1, 13 and 25.
  const int16 last_page = int16(b.last_id - (b.last_id - b.first_id) % per);
  // Worked in int32 so that display_id + delta cannot overflow int16.
  int32 d = delta == BROWSER_JUMP ? last_page : delta == -BROWSER_JUMP ? b.first_id : int32(b.display_id) + delta;
  // Wrapping: from 25, +12 gives 37 > 30, so the first page (1); from 1, -12 gives -11, so the
  // last page (25).
  if (d > b.last_id) d = b.first_id;
  if (d < b.first_id) d = last_page;
  if (d == b.display_id) return false;
  b.display_id = int16(d);
  return true;
}

int16 Browser_Page_Of(const a_browser_rec& b, int16 id) {
  if (id < b.first_id || id > b.last_id) return b.first_id;
  // Aligns id down to its page: first 1, 12 a page, id 20 gives 20 - 19 % 12 = 13.
  return int16(id - (id - b.first_id) % std::max<int16>(1, b.celltotn));
}

void Modal_Paint_Offscreen(HWND window, const Rect& box, const std::function<void()>& draw) {
  // An empty box, or a world that cannot be made, draws nothing at all.
  if (EmptyRect(box)) return;
  GWorldPtr off = nullptr;
  // The world's bounds are box itself, so draw works in window coordinates and the copy maps box
  // onto box.
  New_GWorldF("Modal_Paint_Offscreen", box, 32, nullptr, off);
  if (off == nullptr) return;
  Push_GWorld(off);
  draw();
  Pop_GWorld();
  Push_Window(window);
  Port_To_Port(off, nullptr, box, box, srcCopy, nullptr);
  Pop_Window();
  Dispose_GWorld(off);
}

a_modal_key Modal_Key(const EventRecord& e) {
  const uint8 code = Event_KeyCode(e), ch = Event_CharCode(e);
  // Character 27 is the escape character, 13 a carriage return, 3 the ETX character.
  if (code == VK_ESCAPE || ch == 27) return MODAL_KEY_ESCAPE;
  if (code == VK_RETURN || ch == 13 || ch == 3) return MODAL_KEY_RETURN;
  return MODAL_KEY_OTHER;
}

Point Modal_Point(HWND window, const EventRecord& e) {
  POINT p{e.where.h, e.where.v};
  ScreenToClient(window, &p);
  // Client coordinates are clamped into int16 range; Point takes v (y) first, then h (x).
  return Point{int16(std::clamp<int32>(p.y, -32768, 32767)), int16(std::clamp<int32>(p.x, -32768, 32767))};
}

void Draw_Button_Face(const Rect& face, const Rect& box, CStrSpan label) {
  a_pixt faces{};
  // face is the source rectangle within picture 131. The faces are unloaded whether or not the
  // load succeeded.
  if (KPixt_Load_Checked(a_keyset{12, kButtonPicture, 0, 0}, faces) == PIXT_OK) {
    Pixt_Lock(faces);
    Pix_To_Port(&faces.pixmap, nullptr, face, box, srcCopy, nullptr);
  } else {
    SetForeColor(235, 235, 235);
    PaintRect(box);
    SetForeColor(60, 60, 60);
    FrameRect(box);
  }
  Pixt_Unload(faces);
  // No text when the label is empty or begins with a NUL.
  if (!label.empty() && label[0] != 0) {
    SetFont(gs.font_12pt);
    SetForeColor(0, 0, 0);
    DrawStringCentered(label, box);
  }
}

bool8 Browser_Ids(a_bar bar, int16& first_id, int16& last_id) {
  if (bar >= NBARS) return false;
  if (bar == PAPER_BAR) {
    // The paper list itself: its places, from 1.
    if (t.tlist_n == 0) Build_Template_List();
    first_id = 1;
    // Capped at MAXNTEMPLATES and at 32767, so the place fits an int16.
    last_id = int16(std::min<uint32>({t.tlist_n, MAXNTEMPLATES, 32767}));
    return last_id >= first_id;
  }
  first_id = gs.bard[bar].first_id;
  last_id = gs.bard[bar].last_id;
  // The bar's own ids count only when last_id is positive and not below first_id; otherwise the
  // family's ids apply.
  if (last_id > 0 && last_id >= first_id) return true;
  if (bar == SYMBOL_BAR) {
    first_id = 1;
    last_id = Symbol_Count();
  } else if (bar == CANVAS_BAR) {
    first_id = 1;
    // Canvases of the current unit's kind (upx counts from 1); without an open document, last 0
    // with first 1 gives FALSE.
    last_id = g_doc.up != nullptr && g_doc.upx >= 1 ? Canvas_Count(g_doc.doc_template.units[g_doc.upx - 1].kind) : 0;
  } else if (bar == FONT_BAR) {
    first_id = 1;
    last_id = int16(std::min<uint32>(n_fontlist, 32000));
  } else if (Is_Color_Bar(bar)) {
    first_id = 0;
    // Colour ids start at 0; last is one less than the smaller of the palette's count and the
    // table's size.
    last_id = int16(std::min<int32>(gs.ncolor_table, NCOLOR_TABLE) - 1);
  } else {
    return false;
  }
  return last_id >= first_id;
}

void Browser_Layout(a_bar bar, int16 screen_w, int16 screen_h, int16 first_id, int16 last_id, int16 chosen,
                    a_browser_rec& b) {
  // The reset leaves every procedure pointer null and the echo box empty unless set below.
  b = a_browser_rec{};
  b.bar = bar;
  b.first_id = first_id;
  b.last_id = last_id;
  const a_cell_geometry g = Cell_Of(bar);
  const bool paper = bar == PAPER_BAR;
  // Point is (v, h): the cell's height, then its width.
  b.cellsize = Point{g.h, g.w};
  b.celldivide = g.spacing;
  b.margin = paper ? 8 : 10;
  b.promptx = paper ? 32 : 50;
  if (paper) {
    b.cell_draw = PaperBar_DrawElement;
    b.echoproc = PaperBar_Echo;
    b.jumpproc = PaperBar_Find;
    b.findproc = PaperBar_Find_Typed;
  }
  // The window may use 99% of the width, up to 2000 pixels, and 90% of the height, up to 1200.
  const int32 avail_w = std::min<int32>(int32(screen_w) * 99 / 100, 2000);
  const int32 avail_h = std::min<int32>(int32(screen_h) * 90 / 100, 1200);
  const int32 step_w = g.w + g.spacing, step_h = g.h + g.spacing;
  // Paper on a 1000-pixel screen: avail 990, 25% is 247, clamped up to 380; with margins 16 and
  // step 241 the limit is 733, so the echo stays 380. On a 500-pixel screen the limit 495 - 16 -
  // 241 = 238 narrows it to 238.
  int32 echo_w = paper ? std::clamp<int32>(avail_w * kEchoPercent / 100, kEchoMin, kEchoMax) : 0;
  // A narrow screen narrows the echo first: one column of cells always fits.
  echo_w = std::clamp<int32>(avail_w - 2 * b.margin - step_w, 0, echo_w);
  const int32 area_w = avail_w - 2 * b.margin - echo_w, area_h = avail_h - 2 * b.margin - kSpareHeight;
  // Continuing the 1000-pixel case: area 990 - 16 - 380 = 594 gives 594 / 241 = 2 columns.
  const int32 cols = std::max<int32>(1, area_w / step_w);
  int32 rows = std::max<int32>(1, area_h / step_h);
  const int32 n = int32(last_id) - first_id + 1;
  // Rows are cut to those the ids need: 5 ids in 2 columns need 3 rows, so a short list gives a
  // short window.
  rows = std::max<int32>(1, std::min<int32>(rows, (n + cols - 1) / cols));
  b.celln = Point{int16(rows), int16(cols)};
  b.celltotn = int16(std::min<int32>(cols * rows, 32767));
  const int32 cells_w = cols * step_w, cells_h = rows * step_h;
  b.bb_prompt = Rect{8, 15, 8 + 27, 15 + 450};
  b.bb_cells = Rect{int16(b.margin + kPromptOffset), b.margin, int16(b.margin + kPromptOffset + cells_h),
                    int16(b.margin + cells_w)};
  // Wide enough for at least the three page buttons, Cancel and four margins.
  const int16 width = int16(std::max<int32>(b.margin + cells_w + echo_w + b.margin,
                                            3 * kPageButtonW + kCancelW + 4 * b.margin));
  const int16 height = int16(b.margin + kPromptOffset + cells_h + b.margin + kBottomBand);
  b.bb_window = Rect{0, 0, height, width};
  b.bb_prompt.right = std::min<int16>(b.bb_prompt.right, int16(width - b.margin));
  // The echo starts half a margin right of the cells and is as tall as they are.
  if (echo_w > 0)
    b.bb_echo = Rect{b.bb_cells.top, int16(b.bb_cells.right + b.margin / 2), b.bb_cells.bottom,
                     int16(b.bb_cells.right + echo_w)};
  const int16 top = int16(height - kBottomBand + (kBottomBand - kFaceH) / 2);
  const int16 bottom = int16(top + kFaceH);
  b.bb_prev = Rect{top, b.margin, bottom, int16(b.margin + kPageButtonW)};
  b.bb_next = Rect{top, int16(b.bb_prev.right + 4), bottom, int16(b.bb_prev.right + 4 + kPageButtonW)};
  b.bb_num = Rect{top, int16(b.bb_next.right + 4), bottom, int16(b.bb_next.right + 4 + kPageButtonW)};
  b.bb_cancel = Rect{top, int16(width - b.margin - kCancelW), bottom, int16(width - b.margin)};
  b.chosen_id = chosen;
  // chosen is clamped only to pick the opening page; chosen_id keeps the raw value, so Return
  // refuses a chosen id outside the range.
  b.display_id = Browser_Page_Of(b, std::clamp(chosen, first_id, last_id));
}

void Browser_Room(a_bar bar, const Rect& avail, const Rect& main, int16& w, int16& h) {
  // Worked in int32 and clamped to 1..32767 at the end, so an inverted or huge box still yields a
  // usable size.
  int32 rw = int32(avail.right) - avail.left, rh = int32(avail.bottom) - avail.top;
  // The layout browser opens over the main window: never larger than it,
  // so that it fits wherever the window does (a small laptop's screen).
  if (bar == PAPER_BAR && main.right > main.left && main.bottom > main.top) {
    rw = std::min<int32>(rw, int32(main.right) - main.left);
    rh = std::min<int32>(rh, int32(main.bottom) - main.top);
  }
  w = int16(std::clamp<int32>(rw, 1, 32767));
  h = int16(std::clamp<int32>(rh, 1, 32767));
}

Rect Browser_ID_To_Cell(const a_browser_rec& b, int16 id) {
  const int32 k = int32(id) - b.display_id;
  // An id not on the page shown, or a grid with no rows or columns, gives the empty rectangle.
  if (k < 0 || k >= b.celltotn || id > b.last_id || b.celln.h <= 0 || b.celln.v <= 0) return Rect{0, 0, 0, 0};
  const bool columns_first = b.bar < NBARS && gs.bard[b.bar].order == TBLR;
  // TBLR fills each column top to bottom first. With 3 rows and 4 columns, k = 5 is column 1, row
  // 1 by rows, but column 1, row 2 by columns.
  const int32 col = columns_first ? k / b.celln.v : k % b.celln.h;
  const int32 row = columns_first ? k % b.celln.v : k / b.celln.h;
  const int16 left = int16(b.bb_cells.left + col * (b.cellsize.h + b.celldivide));
  const int16 top = int16(b.bb_cells.top + row * (b.cellsize.v + b.celldivide));
  return Rect{top, left, int16(top + b.cellsize.v), int16(left + b.cellsize.h)};
}

namespace {

// Runs the browser laid out in g_browser.
bool8 Run_Browser() {
  POINT at{0, 0};
  GetCursorPos(&at);
  g_browser.rest = Point{int16(at.y), int16(at.x)};  // as the null events give it
  // Reset on every run, so the echo starts with the chosen id.
  g_browser.moved = false;
  // bb_window's top and left are 0, so its right and bottom are the window's width and height.
  const bool8 okay = Modal_WindowM(ENABLE_NONE, g_browser.bb_window.right, g_browser.bb_window.bottom, nullptr,
                                   nullptr, Browser_Event);
  Cursor_Arrow();
  return okay;
}

void Screen_Size(a_bar bar, int16& w, int16& h) {
  Rect main{0, 0, 0, 0};
  RECT r{0, 0, 0, 0};
  if (gs.outer_window != nullptr && GetWindowRect(gs.outer_window, &r))
    main = Rect{int16(r.top), int16(r.left), int16(r.bottom), int16(r.right)};
  Browser_Room(bar, info_videoavail, main, w, h);
}

}  // namespace

bool8 Browser_Choose(a_bar bar, int16& chosen) {
  int16 first = 0, last = 0;
  // When the bar offers no ids, chosen is left unchanged; it is also unchanged on a cancel.
  if (!Browser_Ids(bar, first, last)) {
    Sound_Effect(SND_NULL);
    return false;
  }
  int16 sw = 0, sh = 0;
  Screen_Size(bar, sw, sh);
  Browser_Layout(bar, sw, sh, first, last, chosen, g_browser);
  const bool8 okay = Run_Browser();
  if (okay) chosen = g_browser.chosen_id;
  return okay;
}

void Symbol_New() {
  // Refused without an open document, or when a new object is not enabled.
  if (g_doc.up == nullptr || Calc_Hilite_ObjNew() != HILITE_ENABLED) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  // Opens on the last symbol chosen, at least 1; the choice is remembered before the symbol is
  // placed.
  int16 chosen = std::max<int16>(1, gs.bar_selection[SYMBOL_BAR]);
  if (!Browser_Choose(SYMBOL_BAR, chosen)) return;
  gs.bar_selection[SYMBOL_BAR] = chosen;
  Symbol_Add(chosen);
}

bool8 Choose_Color32(a_pixel32& colour) {
  int16 chosen = Find_In_Palette32(colour);
  if (!Browser_Choose(PAINT_COLORBAR, chosen)) return false;
  // The index is checked against the table's size before it is used.
  if (chosen < 0 || chosen >= NCOLOR_TABLE) return false;
  colour = gs.color_table[chosen];
  return true;
}

bool8 Choose_Color24(a_pixel24& colour) {
  // Alpha starts at 0 and is dropped again on the way back.
  a_pixel32 c{};
  c.r = colour.r;
  c.g = colour.g;
  c.b = colour.b;
  if (!Choose_Color32(c)) return false;
  colour = a_pixel24{c.r, c.g, c.b};
  return true;
}

namespace {

constexpr int16 kStrFontSub = 27;
// kStrFontSub is the prompt's string; kSampleGap is the gap in pixels between the text and the
// sample.
constexpr int16 kSampleGap = 12;
// Shared with Draw_Prompt_FontSub, since a prompt procedure receives only its box.
struct a_font_prompt {
  uStr255 name;           // the missing font's name
  const PixMap* sample;   // its sample as the file holds it (NIL: none)
} g_font_prompt{};

// "Choose a substitute for the missing font:", the font's name, and beside
// them the sample of its face that the project file carries.
void Draw_Prompt_FontSub(const Rect& box) {
  uStr255 text{};
  Get_DLOG_UString(text, kStrFontSub);
  uAppendAscii(CStrSpan(" ", 2), text);
  uAppend(g_font_prompt.name, text);
  SetForeColor(0, 0, 0);
  const int16 dx = int16(g_browser.promptx - box.left);
  DrawUStringLeft(gs.font_14pt, text, box, dx, 0);
  const PixMap* sample = g_font_prompt.sample;
  if (sample == nullptr || Is_Null_PixMap(*sample) || EmptyRect(sample->bounds)) return;
  // The sample follows the text, clipped to the box's right edge and height, and is centred
  // vertically: a 20-pixel sample in a 27-pixel box starts 3 pixels down.
  const int32 left = int32(box.left) + dx + uStringWidth(text, gs.font_14pt) + kSampleGap;
  const int32 w = std::min<int32>(int32(sample->bounds.right) - sample->bounds.left, int32(box.right) - left);
  const int32 h = std::min<int32>(int32(sample->bounds.bottom) - sample->bounds.top, int32(box.bottom) - box.top);
  if (w <= 0 || h <= 0) return;
  const int16 top = int16(box.top + (int32(box.bottom) - box.top - h) / 2);
  const Rect src{sample->bounds.top, sample->bounds.left, int16(sample->bounds.top + h),
                 int16(sample->bounds.left + w)};
  const Rect dst{top, int16(left), int16(top + h), int16(left + w)};
  // Draws into the current world, which is the offscreen one while Modal_Paint_Offscreen runs.
  Pix_To_Port(const_cast<PixMap*>(sample), Get_GWorld(), src, dst, srcCopy, nullptr);
}

}  // namespace

bool8 Ask_Font_Remap(uint32& fontx, const PixMap& sample, CUStrSpan name) {
  int16 first = 0, last = 0;
  if (!Browser_Ids(FONT_BAR, first, last)) {
    Sound_Effect(SND_NULL);
    return false;
  }
  g_font_prompt = a_font_prompt{};
  uStrCopy(name, g_font_prompt.name);
  g_font_prompt.sample = &sample;
  int16 sw = 0, sh = 0;
  Screen_Size(FONT_BAR, sw, sh);
  // fontx is clamped into int16 range to serve as the opening id.
  Browser_Layout(FONT_BAR, sw, sh, first, last, int16(std::clamp<uint32>(fontx, 0, 32767)), g_browser);
  // Set after Browser_Layout, which would otherwise reset these fields.
  g_browser.promptx = 27;
  g_browser.prompt_draw = Draw_Prompt_FontSub;
  // The name and the sample need the window's width.
  g_browser.bb_prompt.right = int16(g_browser.bb_window.right - g_browser.margin);
  const bool8 chosen = Run_Browser();
  // Cleared so that no pointer to the caller's sample outlives this call.
  g_font_prompt.sample = nullptr;
  if (!chosen) return false;
  fontx = uint32(g_browser.chosen_id);
  return true;
}

uint32 Ask_Font_Subst_Choice(const PixMap& sample, CUStrSpan name) {
  // The browser opens on the program's own text font.
  uint32 fontx = BASE_PROP_FONT;
  return Ask_Font_Remap(fontx, sample, name) ? fontx : 0;
}
