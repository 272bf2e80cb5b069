/*
 * Keeps a fixed table of host edit controls in gte, numbered from 1, each created by TE_Add with
 * its own character filter and length limit. TE_Add hooks each control so Field_Proc sees typed
 * characters first and drops those the field's filter rejects. Callers get and set text as UTF-8,
 * or as integers, by field number. A number out of range, or one whose window is gone, reads as
 * empty text and sets nothing. TE_Init destroys every control and empties the table.
 */
#include "platform/SysEdit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/HostControls.h"
#include "platform/SysFont.h"
#include "platform/SysMS.h"
#include "platform/SysUnicode.h"

a_te_globals gte{};

namespace {

// Maps a 1-based field number to its slot, or null when out of range or when its window has been
// destroyed.
a_field* Field(int16 ix) {
  if (ix < 1 || ix > gte.nfields) return nullptr;
  a_field* f = &gte.fields[ix - 1];
  return f->hdl != nullptr && IsWindow(f->hdl) ? f : nullptr;
}

WNDPROC g_edit_proc = nullptr;

// Typed characters pass the field's filter first.
LRESULT Field_Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Only codes 32 and up are filtered; control keys such as backspace (8) skip the filter.
  if (msg == WM_CHAR && wparam >= 32) {
    for (int16 i = 0; i < gte.nfields; ++i) {
      const a_field& f = gte.fields[i];
      if (f.hdl == hwnd && f.filter != nullptr && !f.filter(UniChar(wparam))) return 0;
    }
  }
  // Before TE_Add has saved the edit procedure, messages fall through to DefWindowProc.
  return CallWindowProc(g_edit_proc != nullptr ? g_edit_proc : DefWindowProc, hwnd, msg, wparam, lparam);
}

}  // namespace

void TE_Init() {
  for (int16 i = 0; i < gte.nfields; ++i)
    if (gte.fields[i].hdl != nullptr && IsWindow(gte.fields[i].hdl)) DestroyWindow(gte.fields[i].hdl);
  gte.activex = 0;
  gte.nfields = 0;
  std::memset(gte.fields, 0, sizeof gte.fields);
}

int16 TE_Add(HWND parent, const Rect& bbox, int16 maxlen, a_te_filter filter) {
  if (gte.nfields >= kMaxFields || parent == nullptr) return 0;
  Host_Controls_Init();
  const int32 w = int32(bbox.right) - bbox.left, h = int32(bbox.bottom) - bbox.top;
  // The control's child ID is the field number this call returns.
  HWND e = CreateWindowEx(0, "edit", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                          bbox.left, bbox.top, w, h, parent,
                          reinterpret_cast<HMENU>(intptr_t(gte.nfields + 1)), nullptr, nullptr);
  if (e == nullptr) return 0;
  // The shared entry font of the platform's start-up (the control's own
  // font before it).
  if (entry_font_hdl != nullptr) SendMessage(e, WM_SETFONT, reinterpret_cast<WPARAM>(entry_font_hdl), 0);
  if (maxlen > 0) SendMessage(e, EM_LIMITTEXT, WPARAM(maxlen), 0);
  const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(e, GWLP_WNDPROC));
  // A control already using Field_Proc is not hooked again, so g_edit_proc never becomes
  // Field_Proc itself, which would recurse forever.
  if (old != &Field_Proc) {
    g_edit_proc = old;
    SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<intptr_t>(&Field_Proc));
  }
  gte.fields[gte.nfields] = a_field{e, filter, maxlen, bbox};
  // Returns the new 1-based field number; 0 above means failure.
  return ++gte.nfields;
}

void TE_Activate(int16 ix) {
  a_field* f = Field(ix);
  gte.activex = f != nullptr ? ix : int16(0);
  if (f == nullptr) return;
  SetFocus(f->hdl);
  // Selecting 0 to -1 selects all the text, so typing replaces it.
  SendMessage(f->hdl, EM_SETSEL, 0, -1);
}

void TE_GetVal(int16 ix, StrSpan ss) {
  if (ss.empty()) return;
  ss[0] = 0;
  a_field* f = Field(ix);
  if (f == nullptr) return;
  // Longer text is cut to 1023 units, and the last unit is forced to NUL.
  UniChar u[1024];
  GetWindowTextW(f->hdl, u, 1024);
  u[1023] = 0;
  UTF16_To_UTF8(u, ss);
}

void TE_SetVal(int16 ix, CStrSpan ss) {
  a_field* f = Field(ix);
  if (f == nullptr) return;
  UniChar u[1024];
  UTF8_To_UTF16(ss, u);
  SendMessage(f->hdl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u));
}

bool8 TE_GetVal_Int(int16 ix, int32 minval, int32 maxval, int32& val) {
  char s[64];
  TE_GetVal(ix, s);
  const char* p = s;
  while (*p == ' ') ++p;
  char* end = nullptr;
  const long long v = std::strtoll(p, &end, 10);
  const bool number = end != p && end != nullptr;
  while (number && *end == ' ') ++end;
  // val gets any number that fits int32, even when it is out of range or followed by other
  // characters. For example, "42x" gives val 42 but returns false, while " 42 " with a range of
  // 0..100 returns true.
  val = number && v >= INT32_MIN && v <= INT32_MAX ? int32(v) : 0;
  return number && *end == 0 && v >= minval && v <= maxval;
}

void TE_SetVal_Int(int16 ix, int32 val) {
  char s[16];
  std::snprintf(s, sizeof s, "%d", int(val));
  TE_SetVal(ix, s);
}

// Only records the colours in gte; no control is repainted here.
void TE_Fix_Colors(uint32 forec, uint32 backc) {
  gte.forec = forec;
  gte.backc = backc;
}
