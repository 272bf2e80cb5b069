// The dialog engine: dialog windows from templates, modal loops with
// scripted answers, keyboard navigation, item calls and the reader of
// stored templates.
#include "host/HostDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/HostBackend.h"
#include "host/HostByteOrder.h"
#include "host/HostScript.h"
#include "host/HostUtf.h"
#include "host/HostWinCore.h"

namespace {

// One modal run, on the stack of DialogBoxIndirectParam: it outlives the
// dialog window, so a dialog destroyed from inside its procedure still
// leaves a result.
struct Modal_Run {
  // Set by EndDialog through Dlg::run, and the loop in DialogBoxIndirectParam stops once it is
  // true. The result starts as IDCANCEL, so a dialog destroyed without EndDialog ends its modal
  // run returning IDCANCEL.
  bool ended = false;
  intptr_t result = IDCANCEL;
};

// Per-dialog record, allocated in Create_Dialog, entered into g_dlgs when Dialog_Proc sees
// WM_NCCREATE, and deleted there at WM_NCDESTROY.
struct Dlg {
  // Set only after every item exists, so the dialog procedure's first message is WM_INITDIALOG and
  // never one sent while the window or its items are being made.
  bool ready = false;  // the items exist: the dialog procedure gets messages
  // Null for modeless dialogs and after the modal loop has finished; EndDialog then hides the
  // window instead of ending a run.
  Modal_Run* run = nullptr;
  // Starts as IDOK; Create_Dialog replaces it with the first BS_DEFPUSHBUTTON item, and
  // DM_SETDEFID changes it later.
  int32 def_id = IDOK;
  // Stored when the dialog is deactivated and given back by Restore_Focus when it is activated
  // again.
  HWND saved_focus = nullptr;
};

// Owns the Dlg records: each is deleted when its window gets WM_NCDESTROY.
std::unordered_map<HWND, Dlg*> g_dlgs;
// Only the last entry takes scripted answers or is cancelled when nobody is left to answer.
// Removal is by value, so a dialog that ends out of order is still taken out.
std::vector<HWND> g_modal;  // running modal dialogs, innermost last
// Created on the first class registration and used as the background of every dialog.
HBRUSH g_face_brush = nullptr;

// Needs both a record and a live window, so a handle whose window is already gone gives null.
Dlg* Find(HWND hwnd) {
  auto it = g_dlgs.find(hwnd);
  return (it != g_dlgs.end() && IsWindow(hwnd)) ? it->second : nullptr;
}

// --- Items ---------------------------------------------------------------------------------

bool Class_Is(HWND hwnd, const char* name) {
  char cls[32];
  if (GetClassName(hwnd, cls, sizeof cls) <= 0) return false;
  // Compares without regard to ASCII case, upper-casing both sides, and stops at the first
  // difference or at the shared NUL. For example, "Button" matches "BUTTON".
  for (size_t i = 0;; ++i) {
    char a = cls[i], b = name[i];
    if (a >= 'a' && a <= 'z') a = char(a - 32);
    if (b >= 'a' && b <= 'z') b = char(b - 32);
    if (a != b) return false;
    if (a == 0) return true;
  }
}

uint32 Style_Of(HWND hwnd) { return uint32(GetWindowLongPtr(hwnd, GWL_STYLE)); }

// Check boxes and radio buttons share the BUTTON class but are not push buttons, so only the two
// push styles count.
bool Is_Push_Button(HWND hwnd) {
  if (!Class_Is(hwnd, "BUTTON")) return false;
  const uint32 t = Style_Of(hwnd) & BS_TYPEMASK;
  return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON;
}

// Hidden or disabled controls are skipped by tab and group navigation and by focus restoring.
bool Usable(HWND c) { return IsWindowVisible(c) && IsWindowEnabled(c); }

// The host's child list order is the tab order used below; null when the handle has no live window
// record.
const std::vector<HWND>* Children(HWND hdlg) {
  HostWindowRec* w = hostwin::Live(hdlg);
  return w ? &w->children : nullptr;
}

// Controls that report DLGC_HASSETSEL get all their text selected, so typing replaces it. IsWindow
// is checked again because the focus change runs code that could destroy the control.
void Focus_Item(HWND ctl) {
  if (!ctl) return;
  SetFocus(ctl);
  if (IsWindow(ctl) && (SendMessage(ctl, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
    SendMessage(ctl, EM_SETSEL, 0, -1);
}

// Gives the focus back to the saved control, else the first tab stop.
void Restore_Focus(HWND hdlg, Dlg* d) {
  // Focus already inside the dialog, for example on an item just clicked, is left where it is.
  HWND f = GetFocus();
  if (f && IsChild(hdlg, f)) return;
  HWND to = (d->saved_focus && IsChild(hdlg, d->saved_focus) && Usable(d->saved_focus)) ? d->saved_focus : nullptr;
  if (!to) to = GetNextDlgTabItem(hdlg, nullptr, false);
  if (to) Focus_Item(to);
}

// The old default loses its default look before the new one gets it. An id that is not a push
// button still becomes def_id, so Enter presses it through Host_Dialog_Press.
void Set_Default(HWND hdlg, Dlg* d, int32 id) {
  if (HWND old = GetDlgItem(hdlg, d->def_id); old && Is_Push_Button(old))
    SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, 1);
  d->def_id = id;
  if (HWND now = GetDlgItem(hdlg, id); now && Is_Push_Button(now)) SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
}

// Messages whose answer is the dialog procedure's own result.
bool Direct_Result(UINT msg) { return msg == WM_INITDIALOG; }

// Handles what the dialog procedure returned zero for; with no record the window behaves like any
// plain window.
LRESULT Default_Dialog(HWND hwnd, Dlg* d, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!d) return DefWindowProc(hwnd, msg, wparam, lparam);
  switch (msg) {
    // Closing goes through the Cancel press, so the procedure sees the same IDCANCEL command as
    // from the button or Escape.
    case WM_CLOSE: Host_Dialog_Press(hwnd, IDCANCEL); return 0;
    // The id goes in the low word and DC_HASDEFID in the high word, which the VK_RETURN case of
    // IsDialogMessage checks.
    case DM_GETDEFID: return LRESULT(uint32(MAKELPARAM(d->def_id, DC_HASDEFID)));
    case DM_SETDEFID: Set_Default(hwnd, d, int32(LOWORD(wparam))); return 1;
    // A nonzero lparam means wparam is the control to focus; otherwise a nonzero wparam steps
    // backwards from the focused item.
    case WM_NEXTDLGCTL: {
      HWND to = nullptr;
      if (lparam) to = reinterpret_cast<HWND>(wparam);
      else to = GetNextDlgTabItem(hwnd, GetFocus() && IsChild(hwnd, GetFocus()) ? GetFocus() : nullptr, wparam != 0);
      if (to && IsChild(hwnd, to)) Focus_Item(to);
      return 0;
    }
    // Deactivation remembers the focused item; activation gives it back.
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(hwnd, f)) d->saved_focus = f;
      } else {
        Restore_Focus(hwnd, d);
      }
      return 0;
    case WM_SETFOCUS: Restore_Focus(hwnd, d); return 0;
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

LRESULT Dialog_Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The record arrives in the create parameters. This runs before DWLP_DLGPROC is set, so it only
  // registers the record.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lparam);
    if (cs && cs->lpCreateParams) g_dlgs[hwnd] = static_cast<Dlg*>(cs->lpCreateParams);
    return DefWindowProc(hwnd, msg, wparam, lparam);
  }
  Dlg* d = Find(hwnd);
  LRESULT result = 0;
  bool handled = false;
  if (d && d->ready) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hwnd, DWLP_DLGPROC));
    if (proc) {
      // Cleared first, so a procedure that returns nonzero without setting a message result
      // answers 0.
      SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
      const intptr_t r = proc(hwnd, msg, wparam, lparam);
      if (r) {
        handled = true;
        // WM_INITDIALOG answers with the procedure's own value. If the procedure destroyed the
        // window, its extra bytes can no longer be read, so its return value is used.
        result = (Direct_Result(msg) || !IsWindow(hwnd)) ? r : GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
      }
    }
  }
  // The record is freed here whatever the procedure answered, and after the procedure has had its
  // last message.
  if (msg == WM_NCDESTROY) {
    auto it = g_dlgs.find(hwnd);
    if (it != g_dlgs.end()) {
      delete it->second;
      g_dlgs.erase(it);
    }
    return 0;
  }
  if (handled) return result;
  // The record is passed only while the window still exists.
  return Default_Dialog(hwnd, IsWindow(hwnd) ? d : nullptr, msg, wparam, lparam);
}

// Checks every template before any window is made. Dialogs need a side of at least 1, while items
// may be 0 wide or high.
bool Valid_Template(const HostDlgTemplate* t) {
  if (!t) return false;
  if (t->cx < 1 || t->cy < 1 || t->cx > kHostDlgMaxSide || t->cy > kHostDlgMaxSide) return false;
  if (std::abs(t->x) > kHostDlgMaxCoord || std::abs(t->y) > kHostDlgMaxCoord) return false;
  if (t->style & WS_CHILD) return false;
  if (t->items.size() > size_t(kHostDlgMaxItems)) return false;
  for (const auto& it : t->items) {
    if (it.cls.empty() || it.cls.size() > kHostDlgMaxClassName) return false;
    if (it.cx < 0 || it.cy < 0 || it.cx > kHostDlgMaxSide || it.cy > kHostDlgMaxSide) return false;
    if (std::abs(it.x) > kHostDlgMaxCoord || std::abs(it.y) > kHostDlgMaxCoord) return false;
  }
  return true;
}

// Makes the dialog and its items and runs WM_INITDIALOG. NIL on failure.
HWND Create_Dialog(HINSTANCE inst, const HostDlgTemplate* t, HWND owner, DLGPROC proc, LPARAM lparam,
                   Modal_Run* run, LRESULT* init_result, HWND* first) {
  Host_Controls_Init();
  if (!Valid_Template(t)) return nullptr;
  if (owner && !IsWindow(owner)) owner = nullptr;
  // A style of zero gets a captioned, centred modal frame.
  uint32 style = t->style ? t->style : (WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
  const bool center = (style & DS_CENTER) != 0;
  // Visibility is taken out so the window appears only through Show_Dialog, after WM_INITDIALOG.
  style &= ~(WS_VISIBLE | WS_CHILD | WS_MINIMIZE | WS_MAXIMIZE);

  POINT at{t->x, t->y};
  // The template position is relative to the owner's client area.
  if (owner) ClientToScreen(owner, &at);
  auto* d = new Dlg;
  d->run = run;
  const std::u16string title = Host_Utf8_To_Utf16(t->title);
  HWND hdlg = CreateWindowEx(0, "DIALOG", title.c_str(), style, at.x, at.y, t->cx, t->cy, owner, nullptr, inst, d);
  if (!hdlg) {
    // A window that reached WM_NCCREATE freed the record as it was destroyed.
    bool registered = false;
    for (auto& kv : g_dlgs)
      if (kv.second == d) registered = true;
    if (!registered) delete d;
    return nullptr;
  }
  // The template gives the client area; grow the window by its frame.
  RECT wr, cr;
  GetWindowRect(hdlg, &wr);
  GetClientRect(hdlg, &cr);
  // The frame size is the window size minus the client size. For example, a window 310 wide with a
  // client 300 wide gives fw 10, so a template cx of 300 gives w 310.
  const int32 fw = (wr.right - wr.left) - cr.right, fh = (wr.bottom - wr.top) - cr.bottom;
  int32 x = wr.left, y = wr.top;
  const int32 w = t->cx + fw, h = t->cy + fh;
  // Centred on the owner's top-level window when that is visible, else on the screen. For example,
  // a screen 1024 wide and w 310 give x 357.
  if (center) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner && IsWindowVisible(owner)) GetWindowRect(GetAncestorTop(owner), &area);
    x = (area.left + area.right - w) / 2;
    y = (area.top + area.bottom - h) / 2;
  }
  SetWindowPos(hdlg, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  // The procedure goes into the extra bytes, where Dialog_Proc reads it for every message once
  // ready is set.
  SetWindowLongPtr(hdlg, DWLP_DLGPROC, reinterpret_cast<intptr_t>(proc));

  bool have_default = false;
  for (const auto& it : t->items) {
    const std::u16string text = Host_Utf8_To_Utf16(it.text);
    // The item id is passed in the menu-handle argument, as for child windows, which is how
    // GetDlgItem finds it.
    HWND c = CreateWindowEx(0, it.cls.c_str(), text.c_str(), WS_CHILD | it.style, it.x, it.y, it.cx, it.cy, hdlg,
                            reinterpret_cast<HMENU>(intptr_t(it.id)), inst, nullptr);
    if (!c) {
      std::fprintf(stderr, "velmor: dialog item %d of class \"%s\" cannot be made\n", int(it.id), it.cls.c_str());
      // One item that cannot be made destroys the whole dialog; its WM_NCDESTROY frees d.
      DestroyWindow(hdlg);
      return nullptr;
    }
    // Only the first default push button sets def_id; later ones keep their style.
    if (!have_default && Is_Push_Button(c) && (Style_Of(c) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      d->def_id = it.id;
      have_default = true;
    }
  }
  d->ready = true;
  *first = GetNextDlgTabItem(hdlg, nullptr, false);
  *init_result = SendMessage(hdlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(*first), lparam);
  // The procedure may destroy the dialog during WM_INITDIALOG. A modal run can still carry the
  // result it gave to EndDialog.
  if (!IsWindow(hdlg)) return nullptr;
  return hdlg;
}

// A nonzero WM_INITDIALOG result asks for focus on the first tab stop; zero means the procedure
// set the focus itself.
void Show_Dialog(HWND hdlg, LRESULT init_result, HWND first) {
  ShowWindow(hdlg, SW_SHOW);
  // Showing sends activation messages whose handlers may destroy the dialog.
  if (!IsWindow(hdlg)) return;
  if (init_result && first && IsWindow(first) && IsChild(hdlg, first)) Focus_Item(first);
}

// No one can answer a dialog: no display, and the script (if any) is done.
bool Nobody_Left() { return Host_Backend_Kind() != HostBackendKind::SDL && !Host_Script_Active(); }

// The range -32768..65535 accepts ids written either signed or unsigned in 16 bits. The whole
// string must be consumed, so "2" gives 2 while "2x" and "" give the INT32_MIN error mark.
int32 Parse_Answer(const std::string& s) {
  char* end = nullptr;
  const long n = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != 0 || n < -32768 || n > 65535) return INT32_MIN;
  return int32(n);
}

}  // namespace

namespace hostdlg {

// Registers once; a class already known returns early.
void Register_Dialog_Class() {
  WNDCLASS have;
  if (GetClassInfo(nullptr, "DIALOG", &have)) return;
  if (!g_face_brush) g_face_brush = CreateSolidBrush(kHostFaceColor);
  WNDCLASS wc;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = Dialog_Proc;
  // The extra bytes hold DWLP_DLGPROC and DWLP_MSGRESULT.
  wc.cbWndExtra = kHostDialogExtraBytes;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = g_face_brush;
  wc.lpszClassName = "DIALOG";
  RegisterClass(&wc);
}

}  // namespace hostdlg

// --- Running ---------------------------------------------------------------------------

intptr_t DialogBoxIndirectParam(HINSTANCE inst, const HostDlgTemplate* tmpl, HWND owner, DLGPROC proc,
                                LPARAM lparam) {
  // Lives on this stack frame; EndDialog writes to it through Dlg::run until that pointer is
  // cleared below.
  Modal_Run run;
  LRESULT init_result = 0;
  HWND first = nullptr;
  // The owner's top-level window is what gets disabled.
  HWND top_owner = owner ? GetAncestorTop(owner) : nullptr;
  HWND hdlg = Create_Dialog(inst, tmpl, top_owner, proc, lparam, &run, &init_result, &first);
  // If the procedure ended and destroyed the dialog during WM_INITDIALOG, its EndDialog result is
  // returned, otherwise -1.
  if (!hdlg) return run.ended ? run.result : -1;
  // A dialog given no owner is modal over the program's main window all the same.
  HWND modal_over = top_owner ? top_owner : Host_Main_Window();
  // A dialog that is itself the main window must not disable itself.
  if (modal_over == hdlg) modal_over = nullptr;
  // Only a window enabled now is disabled, so the end of the run never re-enables one that
  // something else, such as an outer modal dialog, disabled.
  const bool disabled_owner = modal_over && IsWindowEnabled(modal_over);
  if (disabled_owner) EnableWindow(modal_over, false);
  g_modal.push_back(hdlg);
  // A dialog already ended in WM_INITDIALOG is never shown.
  if (!run.ended) Show_Dialog(hdlg, init_result, first);

  bool quit = false;
  WPARAM quit_code = 0;
  while (IsWindow(hdlg) && !run.ended) {
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT stops the run; its code is posted again after cleanup so outer loops see it too.
      if (m.message == WM_QUIT) {
        quit = true;
        quit_code = m.wParam;
        break;
      }
      // Input typed ahead for the window under the dialog is not its any
      // more: the window is disabled, and a key handled there now could
      // open a dialog over this one.
      if (Host_Input_To_Disabled(m)) continue;
      // IsDialogMessage dispatches every message for the dialog or its items itself and returns
      // false for other windows, which are dispatched here.
      if (!IsDialogMessage(hdlg, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
      continue;
    }
    // Scripted answers and automatic cancelling apply only to the innermost modal dialog, and only
    // when the queue is empty.
    if (g_modal.back() == hdlg) {
      std::string answer;
      if (Host_Script_Take_Answer(HOST_ANSWER_ALERT, answer)) {
        const int32 id = Parse_Answer(answer);
        // A bad answer only reports and leaves the dialog running for the next answer.
        if (id == INT32_MIN) std::fprintf(stderr, "velmor: dialog answer \"%s\" is not an item number\n", answer.c_str());
        else Host_Dialog_Press(hdlg, id);
        continue;
      }
      // With nobody to answer, Cancel is pressed, and if the procedure ignored it the run is ended
      // anyway, so the loop cannot wait forever.
      if (Nobody_Left()) {
        Host_Dialog_Press(hdlg, IDCANCEL);
        if (IsWindow(hdlg) && !run.ended) EndDialog(hdlg, IDCANCEL);
        continue;
      }
    }
    // Sleeps until a message arrives or the 100 wait ends, then checks the script again.
    Host_Wait_Message(100);
  }
  // A run cut short by WM_QUIT returns IDCANCEL.
  if (quit && !run.ended) {
    run.ended = true;
    run.result = IDCANCEL;
  }
  g_modal.erase(std::remove(g_modal.begin(), g_modal.end(), hdlg), g_modal.end());
  // The owner comes back before the dialog goes, so activation returns to it.
  if (disabled_owner && IsWindow(modal_over)) EnableWindow(modal_over, true);
  if (IsWindow(hdlg)) {
    // The run lives on this frame, so the pointer is cleared before returning; a later EndDialog
    // then only hides the window, and Host_Dialog_Running gives false.
    if (Dlg* d = Find(hdlg)) d->run = nullptr;
    // Activation is handed back before the window is destroyed, so it does not pass to some other
    // window.
    if (modal_over && IsWindow(modal_over) && GetActiveWindow() == hdlg) SetActiveWindow(modal_over);
    DestroyWindow(hdlg);
  }
  if (quit) PostQuitMessage(int32(quit_code));
  return run.result;
}

// Modeless: no run record, and the window is shown only if the template asked for WS_VISIBLE,
// which Create_Dialog stripped from the window itself.
HWND CreateDialogIndirectParam(HINSTANCE inst, const HostDlgTemplate* tmpl, HWND owner, DLGPROC proc,
                               LPARAM lparam) {
  LRESULT init_result = 0;
  HWND first = nullptr;
  HWND hdlg = Create_Dialog(inst, tmpl, owner, proc, lparam, nullptr, &init_result, &first);
  if (!hdlg) return nullptr;
  if (tmpl->style & WS_VISIBLE) Show_Dialog(hdlg, init_result, first);
  return IsWindow(hdlg) ? hdlg : nullptr;
}

// Only marks the run; the modal loop destroys the window. A modeless dialog is just hidden, and
// destroying it is left to the caller. Non-dialog windows give false.
bool EndDialog(HWND hdlg, intptr_t result) {
  Dlg* d = Find(hdlg);
  if (!d) return false;
  if (d->run) {
    d->run->ended = true;
    d->run->result = result;
  } else {
    ShowWindow(hdlg, SW_HIDE);
  }
  return true;
}

// Buttons get BM_CLICK so they produce their own notification. A disabled item is ignored. An id
// with no item, such as IDCANCEL in a dialog without a Cancel button, is sent as WM_COMMAND with a
// null control handle.
void Host_Dialog_Press(HWND hdlg, int32 id) {
  if (!Find(hdlg)) return;
  HWND item = GetDlgItem(hdlg, id);
  if (item) {
    if (!IsWindowEnabled(item)) return;
    if (Class_Is(item, "BUTTON")) {
      SendMessage(item, BM_CLICK, 0, 0);
      return;
    }
  }
  SendMessage(hdlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
}

// Keyboard, client and non-client mouse messages count as input. They are refused when the target
// window or its top-level window is disabled.
bool Host_Input_To_Disabled(const MSG& m) {
  const UINT k = m.message;
  const bool input = (k >= WM_KEYFIRST && k <= WM_KEYLAST) || (k >= WM_MOUSEFIRST && k <= WM_MOUSELAST) ||
                     (k >= WM_NCMOUSEMOVE && k <= WM_NCRBUTTONUP);
  if (!input || m.hwnd == nullptr || !IsWindow(m.hwnd)) return false;
  return !IsWindowEnabled(m.hwnd) || !IsWindowEnabled(GetAncestorTop(m.hwnd));
}

bool Host_Is_Dialog(HWND hwnd) { return Find(hwnd) != nullptr; }
int32 Host_Dialog_Modal_Depth() { return int32(g_modal.size()); }
HWND Host_Dialog_Modal_Top() { return g_modal.empty() ? nullptr : g_modal.back(); }
// Returns a copy, so callers may keep it while dialogs start and end.
std::vector<HWND> Host_Dialog_Modal_Stack() { return g_modal; }

// True only for a modal dialog whose run has not ended.
bool Host_Dialog_Running(HWND hdlg) {
  Dlg* d = Find(hdlg);
  return d != nullptr && d->run != nullptr && !d->run->ended;
}

// --- Navigation ------------------------------------------------------------------------

HWND GetNextDlgTabItem(HWND hdlg, HWND ctl, bool previous) {
  // Steps through the child list with wrap-around and returns the next visible, enabled WS_TABSTOP
  // child.
  const std::vector<HWND>* kids = Children(hdlg);
  if (!kids || kids->empty()) return nullptr;
  const int32 n = int32(kids->size());
  int32 at = -1;
  if (ctl) {
    auto it = std::find(kids->begin(), kids->end(), ctl);
    if (it != kids->end()) at = int32(it - kids->begin());
  }
  // With 4 children and no ctl, forward gives at 3, and k 1 gives i 0. Backward gives at 0, and k
  // 1 gives ((-1)%4+4)%4 = 3.
  if (at < 0) at = previous ? 0 : n - 1;  // so that the first step lands on the first / last
  for (int32 k = 1; k <= n; ++k) {
    // Each child is tried once, ctl itself last, so a lone usable tab stop returns itself.
    const int32 i = previous ? ((at - k) % n + n) % n : (at + k) % n;
    HWND c = (*kids)[size_t(i)];
    if ((Style_Of(c) & WS_TABSTOP) && Usable(c)) return c;
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND hdlg, HWND ctl, bool previous) {
  // Without a control inside the dialog, this falls back to the first or last tab stop.
  if (!ctl || !IsChild(hdlg, ctl)) return GetNextDlgTabItem(hdlg, nullptr, previous);
  const std::vector<HWND> group = Host_Control_Group(ctl);
  const int32 n = int32(group.size());
  auto it = std::find(group.begin(), group.end(), ctl);
  // A control missing from its own group list gives null.
  if (it == group.end()) return nullptr;
  const int32 at = int32(it - group.begin());
  for (int32 k = 1; k <= n; ++k) {
    const int32 i = previous ? ((at - k) % n + n) % n : (at + k) % n;
    if (Usable(group[size_t(i)])) return group[size_t(i)];
  }
  return nullptr;
}

bool IsDialogMessage(HWND hdlg, MSG* msg) {
  if (!msg || !Find(hdlg)) return false;
  // Messages for other windows give false so the caller dispatches them.
  if (msg->hwnd != hdlg && !IsChild(hdlg, msg->hwnd)) return false;
  if (msg->message == WM_KEYDOWN) {
    HWND ctl = msg->hwnd;
    // The dialog window itself reports no dialog code.
    const LRESULT code = ctl != hdlg ? SendMessage(ctl, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    const int32 vk = int32(msg->wParam & 0xFF);
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Tab moves the focus unless the control wants tabs or Ctrl is held; Shift moves backwards.
    if (vk == VK_TAB && !(code & DLGC_WANTTAB) && GetKeyState(VK_CONTROL) >= 0) {
      HWND to = GetNextDlgTabItem(hdlg, ctl != hdlg ? ctl : nullptr, shift);
      if (to) Focus_Item(to);
      return true;
    }
    // A control wanting all keys gets arrows, Enter and Escape itself.
    if (!(code & DLGC_WANTALLKEYS)) {
      switch (vk) {
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
          // Breaking out lets the arrow key be dispatched to a control that asked for arrows.
          if (code & DLGC_WANTARROWS) break;
          HWND to = GetNextDlgGroupItem(hdlg, ctl != hdlg ? ctl : nullptr, vk == VK_LEFT || vk == VK_UP);
          if (to && to != ctl) {
            SetFocus(to);
            // Moving onto an automatic radio button also selects it.
            if (IsWindow(to) && Class_Is(to, "BUTTON") && (Style_Of(to) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
              SendMessage(to, BM_CLICK, 0, 0);
          }
          return true;
        }
        case VK_RETURN: {
          // Enter on a focused push button presses that button. Otherwise the default id is used,
          // falling back to IDOK. The low word is read as int16, so 0xFFFF gives -1.
          if (ctl != hdlg && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && Is_Push_Button(ctl)) {
            Host_Dialog_Press(hdlg, GetDlgCtrlID(ctl));
          } else {
            const LRESULT def = SendMessage(hdlg, DM_GETDEFID, 0, 0);
            Host_Dialog_Press(hdlg, HIWORD(uintptr_t(def)) == DC_HASDEFID ? int32(int16(LOWORD(uintptr_t(def)))) : IDOK);
          }
          return true;
        }
        case VK_ESCAPE: Host_Dialog_Press(hdlg, IDCANCEL); return true;
        default: break;
      }
    }
  }
  // Every other message for the dialog is dispatched here, so this always returns true for it.
  TranslateMessage(msg);
  DispatchMessage(msg);
  return true;
}

// --- Items -------------------------------------------------------------------------------

LRESULT SendDlgItemMessage(HWND hdlg, int32 id, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A missing item answers 0.
  HWND item = GetDlgItem(hdlg, id);
  return item ? SendMessage(item, msg, wparam, lparam) : 0;
}

bool SetDlgItemTextW(HWND hdlg, int32 id, const char16_t* text) {
  HWND item = GetDlgItem(hdlg, id);
  if (!item) return false;
  // Null text sets an empty string.
  SendMessage(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u""));
  return true;
}

bool SetDlgItemTextA(HWND hdlg, int32 id, const char* utf8) {
  const std::u16string t = utf8 ? Host_Utf8_To_Utf16(utf8) : std::u16string();
  return SetDlgItemTextW(hdlg, id, t.c_str());
}

int32 GetDlgItemTextW(HWND hdlg, int32 id, char16_t* buf, int32 bufsize) {
  // Cleared first, so a missing item leaves an empty string.
  if (!buf || bufsize <= 0) return 0;
  buf[0] = 0;
  HWND item = GetDlgItem(hdlg, id);
  return item ? GetWindowTextW(item, buf, bufsize) : 0;
}

std::string Host_Dlg_Item_Text_Utf8(HWND hdlg, int32 id) {
  HWND item = GetDlgItem(hdlg, id);
  return item ? Host_Window_Title_Utf8(item) : std::string();
}

int32 GetDlgItemTextA(HWND hdlg, int32 id, char* buf, int32 bufsize) {
  if (!buf || bufsize <= 0) return 0;
  const std::string s = Host_Dlg_Item_Text_Utf8(hdlg, id);
  // Never end inside a character.
  const size_t n = Host_Utf8_Cut(s, size_t(bufsize - 1));
  // One byte is kept for the NUL. With bufsize 3, the 2-byte limit would split "aé" inside é, so
  // only "a" is copied.
  std::memcpy(buf, s.data(), n);
  buf[n] = 0;
  return int32(n);
}

// Accepts blanks, a sign (only when signed), at least one digit and trailing blanks, and nothing
// else. Any failure returns 0 with ok false.
uint32 GetDlgItemInt(HWND hdlg, int32 id, bool* ok, bool is_signed) {
  if (ok) *ok = false;
  HWND item = GetDlgItem(hdlg, id);
  if (!item) return 0;
  const std::string s = Host_Window_Title_Utf8(item);
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+') && is_signed) {
    neg = s[i] == '-';
    ++i;
  }
  const size_t digits_start = i;
  uint64 v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + uint64(s[i] - '0');
    // Checked after each digit, so "4294967296" fails on its last digit before the value can grow
    // further.
    if (v > 0xFFFFFFFFull) return 0;
    ++i;
  }
  if (i == digits_start) return 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i != s.size()) return 0;
  if (is_signed) {
    // "-2147483648" passes because v is 0x80000000, while "2147483648" fails.
    if (neg ? v > 0x80000000ull : v > 0x7FFFFFFFull) return 0;
    if (ok) *ok = true;
    // Negative results are returned as two's-complement bits: "-1" gives 0xFFFFFFFF.
    return neg ? uint32(-int64(v)) : uint32(v);
  }
  if (ok) *ok = true;
  return uint32(v);
}

bool SetDlgItemInt(HWND hdlg, int32 id, uint32 value, bool is_signed) {
  // Sixteen bytes hold the longest form, "-2147483648", and its NUL.
  char buf[16];
  if (is_signed) std::snprintf(buf, sizeof buf, "%ld", long(int32(value)));
  else std::snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(value));
  return SetDlgItemTextA(hdlg, id, buf);
}

bool CheckDlgButton(HWND hdlg, int32 id, UINT check) {
  HWND item = GetDlgItem(hdlg, id);
  if (!item) return false;
  SendMessage(item, BM_SETCHECK, check, 0);
  return true;
}

// A missing item gives 0, the unchecked state.
UINT IsDlgButtonChecked(HWND hdlg, int32 id) { return UINT(SendDlgItemMessage(hdlg, id, BM_GETCHECK, 0, 0)); }

// Ids from first through last inclusive. The child list is copied because sending BM_SETCHECK runs
// code that may change it, and each child is checked with IsWindow for the same reason.
bool CheckRadioButton(HWND hdlg, int32 first, int32 last, int32 check) {
  const std::vector<HWND>* kids = Children(hdlg);
  if (!kids) return false;
  const std::vector<HWND> copy = *kids;
  for (HWND c : copy) {
    const int32 cid = GetDlgCtrlID(c);
    if (cid >= first && cid <= last && IsWindow(c))
      SendMessage(c, BM_SETCHECK, cid == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return true;
}

// --- Stored templates --------------------------------------------------------------------

namespace {

// Cursor over the template bytes. U16 and U32 read little-endian without bounds checks, so callers
// call Need first. Every error message carries the current offset.
struct Reader {
  std::span<const uint8> b;
  size_t at = 0;
  std::string* err;
  bool Fail(const std::string& why) {
    if (err) *err = "dialog template, byte " + std::to_string(at) + ": " + why;
    return false;
  }
  bool Need(size_t n, const char* what) {
    // Compares what remains with n, so the check itself cannot overflow.
    if (b.size() - at < n) return Fail(std::string("truncated ") + what);
    return true;
  }
  uint32 U32() {
    const uint32 v = Load_LE32(b, at);
    at += 4;
    return v;
  }
  uint16 U16() {
    const uint16 v = Load_LE16(b, at);
    at += 2;
    return v;
  }
  int16 I16() { return int16(U16()); }
  // A NUL-terminated string of at most max bytes.
  bool CStr(std::string& out, size_t max, const char* what) {
    // max counts bytes before the NUL. With max 3, "abc" then NUL is accepted, while "abcd" fails
    // at its fourth byte.
    const size_t start = at;
    size_t end = start;
    while (end < b.size() && b[end] != 0) {
      if (end - start >= max) return Fail(std::string(what) + " longer than " + std::to_string(max) + " bytes");
      ++end;
    }
    // The data ran out before a NUL.
    if (end >= b.size()) return Fail(std::string(what) + " without its NUL");
    out.assign(reinterpret_cast<const char*>(b.data() + start), end - start);
    // Moves past the NUL to the next field.
    at = end + 1;
    return true;
  }
};

// Items may be 0 wide or high; dialogs must be at least 1.
bool Side_Ok(int32 v, bool allow_zero) { return v >= (allow_zero ? 0 : 1) && v <= kHostDlgMaxSide; }
bool Coord_Ok(int32 v) { return v >= -kHostDlgMaxCoord && v <= kHostDlgMaxCoord; }

}  // namespace

// Layout: "DLG1", u32 style, i16 x, y, cx, cy, u16 item count and a NUL-ended title, then the
// items. *out is assigned only on success, so a failure leaves it untouched.
bool Host_Dialog_Parse_Template(std::span<const uint8> bytes, HostDlgTemplate* out, std::string* err) {
  Reader r{bytes, 0, err};
  if (!out) return r.Fail("no output");
  HostDlgTemplate t;
  // The 18 bytes cover signature, style, the four coordinates and the count; CStr checks the
  // title.
  if (!r.Need(18, "header")) return false;
  if (std::memcmp(bytes.data(), "DLG1", 4) != 0) return r.Fail("signature is not \"DLG1\"");
  r.at = 4;
  t.style = r.U32();
  if (t.style & WS_CHILD) return r.Fail("a dialog cannot be a child window");
  t.x = r.I16();
  t.y = r.I16();
  t.cx = r.I16();
  t.cy = r.I16();
  if (!Coord_Ok(t.x) || !Coord_Ok(t.y)) return r.Fail("dialog position out of range");
  if (!Side_Ok(t.cx, false) || !Side_Ok(t.cy, false)) return r.Fail("dialog size out of range");
  const uint16 n = r.U16();
  if (n > kHostDlgMaxItems) return r.Fail("more than " + std::to_string(kHostDlgMaxItems) + " items");
  if (!r.CStr(t.title, kHostDlgMaxText, "title")) return false;
  if (!Host_Utf8_Valid(t.title)) return r.Fail("title is not UTF-8");
  // n is already capped at kHostDlgMaxItems, which limits the reserve.
  t.items.reserve(n);
  for (uint16 k = 0; k < n; ++k) {
    HostDlgItemTemplate it;
    const std::string which = "item " + std::to_string(k + 1);
    // The fixed part of each item: 4-byte style, 2-byte id, four 2-byte coordinates and a 1-byte
    // class code.
    if (!r.Need(4 + 2 + 8 + 1, which.c_str())) return false;
    it.style = r.U32();
    it.id = r.I16();
    it.x = r.I16();
    it.y = r.I16();
    it.cx = r.I16();
    it.cy = r.I16();
    if (!Coord_Ok(it.x) || !Coord_Ok(it.y)) return r.Fail(which + ": position out of range");
    if (!Side_Ok(it.cx, true) || !Side_Ok(it.cy, true)) return r.Fail(which + ": size out of range");
    // Codes 1, 2, 3, 5 and 6 name built-in classes; 0 means a class name string follows; any other
    // code is refused.
    const uint8 code = r.b[r.at++];
    switch (code) {
      case 1: it.cls = "BUTTON"; break;
      case 2: it.cls = "EDIT"; break;
      case 3: it.cls = "STATIC"; break;
      case 5: it.cls = "SCROLLBAR"; break;
      case 6: it.cls = "COMBOBOX"; break;
      case 0: {
        if (!r.CStr(it.cls, kHostDlgMaxClassName, (which + ": class name").c_str())) return false;
        if (it.cls.empty()) return r.Fail(which + ": empty class name");
        for (char c : it.cls) {
          // Class names are limited to ASCII letters, digits and underscore.
          const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
          if (!ok) return r.Fail(which + ": bad character in the class name");
        }
        break;
      }
      default: return r.Fail(which + ": unknown class code " + std::to_string(code));
    }
    // The item text follows the class, inside the same bounds.
    if (!r.CStr(it.text, kHostDlgMaxText, (which + ": text").c_str())) return false;
    if (!Host_Utf8_Valid(it.text)) return r.Fail(which + ": text is not UTF-8");
    t.items.push_back(std::move(it));
  }
  // Bytes left after the last item make the whole template invalid.
  if (r.at != bytes.size()) return r.Fail(std::to_string(bytes.size() - r.at) + " bytes after the last item");
  *out = std::move(t);
  return true;
}
