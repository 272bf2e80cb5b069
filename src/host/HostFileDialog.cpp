/*
 * Runs the host's open, save and folder-choice dialogs, plus the glob matcher, folder lister and
 * path helpers they share. Host_File_Dialog first asks the script for a ready answer (Scripted).
 * Otherwise it builds a template at run time and runs it modally, passing a stack Fd whose address
 * Fd_Proc keeps in DWLP_USER and Init_Dialog stores in the private list window, so the dialog and
 * list procedures share one state. Go_Folder refills the entries and resets the selection. Clicks
 * and keys in the list change sel, caret and anchor, and Selection_Changed copies the chosen names
 * into the name field. OK runs Do_Open, Do_Save or Do_Folder, which either write a message into
 * the error item or call Finish to fill the result and end the dialog; g_last_folder carries the
 * final folder to the next dialog.
 */
#include "host/HostFileDialog.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostBackend.h"
#include "host/HostControls.h"
#include "host/HostDialog.h"
#include "host/HostFiles.h"
#include "host/HostFolders.h"
#include "host/HostScript.h"
#include "host/HostText.h"
#include "host/HostUtf.h"

namespace {

// Class of the entry list; Register_List_Class registers it and Make_Template names it for the
// list item.
constexpr const char* kListClass = "VFILELIST";
// Id of the scroll bar the list creates under itself, so Init_Dialog looks it up under the list
// window, not under the dialog.
constexpr int32 kListScrollId = 1;
// Posting instead of calling defers on_show until the modal loop retrieves the message, which is
// after WM_INITDIALOG has returned.
constexpr UINT kFdShown = WM_APP + 0x51;  // posted once the dialog stands: runs on_show
// Compared with the last path component only, by Path_Fits and Answer_Fits; Path_Fits's message
// repeats the number as text.
constexpr size_t kNameMax = 255;          // bytes of one path component (the file systems' limit)

// The folder the last dialog ended in; the next one starts there.
std::string g_last_folder;

// --- Text helpers ---

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Case-insensitive for ASCII letters, with bytes compared unsigned so UTF-8 bytes sort after
// ASCII; a shorter common prefix comes first. Exact ties of folded text fall back to plain order
// ("Readme" before "readme", since 'R' is below 'r'), which keeps std::sort's ordering strict.
bool Name_Less(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const uint8 x = uint8(Lower(a[i]));
    const uint8 y = uint8(Lower(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // names differing only in case: a fixed order all the same
}

// True for an empty string as well; only spaces and tabs count.
bool Is_Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string Quoted(const std::string& name) { return "\xE2\x80\x9C" + name + "\xE2\x80\x9D"; }

// The last component of a path.
std::string Leaf(const std::string& path) {
  // A path with no '/' is its own leaf; one ending in '/' gives "", which Do_Save treats as no
  // name.
  const size_t k = path.find_last_of('/');
  return k == std::string::npos ? path : path.substr(k + 1);
}

std::string Home() {
  std::string h;
  // Falls back to the root folder when the home folder cannot be found.
  if (Host_Home_Dir(h)) return h;
  return "/";
}

// A typed or scripted name made into a complete path: from `base` when
// relative, "~" for the home folder.
std::string Resolve(const std::string& base, const std::string& text) {
  // Only "~" and a leading "~/" are expanded; "~name" stays a relative name. Example: base "/a",
  // text "b/c" becomes "/a/b/c" before tidying.
  std::string t = text;
  if (t == "~") t = Home();
  else if (t.rfind("~/", 0) == 0) t = Home() + t.substr(1);
  if (t.empty() || t[0] != '/') t = Host_File_Join(base, t);
  return Host_Tidy_Path(t);
}

std::string Working_Dir() {
  // Starts with 4096 bytes and doubles on ERANGE, trying 4096 up to 131072 bytes; any other
  // failure, or the sixth failure, gives "/".
  std::vector<char> buf(4096);
  for (int tries = 0; tries < 6; ++tries) {
    if (getcwd(buf.data(), buf.size()) != nullptr) return std::string(buf.data());
    if (errno != ERANGE) break;
    buf.resize(buf.size() * 2);
  }
  return "/";
}

std::string Documents() {
  std::string d;
  // Falls back to Home, which itself falls back to "/".
  if (Host_Documents_Dir(d)) return d;
  return Home();
}

bool Filter_Matches(const HostFileFilter& f, const std::string& name) {
  // A filter with no patterns accepts every name.
  if (f.patterns.empty()) return true;
  for (const std::string& p : f.patterns)
    if (Host_File_Pattern_Match(name, p)) return true;
  return false;
}

// Catch-all patterns; Scripted skips them when picking a filter from a name, so an "all files"
// entry never wins over a specific one.
bool Matches_All(const std::string& pattern) { return pattern == "*" || pattern == "*.*"; }

// --- Replace confirmation ---

intptr_t Confirm_Proc(HWND hdlg, UINT msg, WPARAM wparam, LPARAM) {
  // Nonzero lets the dialog engine give the focus to the first tab stop.
  if (msg == WM_INITDIALOG) return 1;
  // Only OK and Cancel end it; the close box and Escape arrive here as IDCANCEL through the
  // dialog's default processing.
  if (msg == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(hdlg, LOWORD(wparam));
    return 1;
  }
  return 0;
}

// Asks before a file is replaced. The safe answer (Cancel) is the default,
// and what an unattended run gets.
bool Confirm_Replace(HWND owner, const std::string& path) {
  // Template style 0 gets the engine's default caption, system menu, modal frame and centring.
  HostDlgTemplate t;
  t.title = "Confirm Save As";
  t.cx = 380;
  t.cy = 120;
  const std::string text = Quoted(Leaf(path)) + " already exists.\nDo you want to replace it?";
  // Given an id, unlike the -1 labels of the file dialog, so the text can be addressed.
  t.items.push_back({"STATIC", kHostFdReplaceText, text, 14, 14, 352, 54, WS_VISIBLE | SS_LEFT});
  t.items.push_back({"BUTTON", IDOK, "Replace", 196, 82, 80, 26, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON});
  // BS_DEFPUSHBUTTON makes Cancel the default button.
  t.items.push_back({"BUTTON", IDCANCEL, "Cancel", 286, 82, 80, 26, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON});
  // Only an IDOK result replaces; IDCANCEL, or -1 when the dialog cannot be made, counts as a
  // refusal.
  return DialogBoxIndirectParam(nullptr, &t, owner, Confirm_Proc, 0) == IDOK;
}

// --- The dialog's state ---

struct Fd {
  // Borrowed from Host_File_Dialog, whose caller's parameters outlive the modal run.
  const HostFileDialogParams* p = nullptr;
  // Finish is the only writer; a cancelled dialog leaves it untouched.
  HostFileDialogResult* out = nullptr;
  HWND dlg = nullptr;
  // The list window; its window long 0 points back at this Fd.
  HWND list = nullptr;
  // The list's own scroll bar; may be NIL, so every use checks it first.
  HWND scroll = nullptr;
  // Absolute, tidied folder shown; set by Go_Folder, and by Do_Save just before Finish.
  std::string folder;
  // Folders first, then files, each group sorted with Name_Less.
  std::vector<HostFileEntry> entries;
  // One flag per entry, reassigned to the same length whenever entries change.
  std::vector<uint8> sel;
  // First visible row; Set_Top keeps it within 0 .. Count - Visible_Rows.
  int32 top = 0;
  // Focused row, -1 for none.
  int32 caret = -1;
  // Fixed end of a shift-extended range; -1 makes the range start at its target.
  int32 anchor = -1;
  // Index into p->filters, clamped at the start and changed only to a valid index.
  int32 filter = 0;
  // Row height in pixels; Init_Dialog replaces it from the control font's metrics when there is
  // one.
  int32 row_h = 16;
  // True while the code itself writes the name field, so the EN_CHANGE that write causes does not
  // reach Set_Error.
  bool setting_name = false;
  bool previewing = false;    // the preview has heard the start
  std::string preview_path;   // the file the preview last heard of
};

// NIL until Init_Dialog stores the pointer, which is after the list has been created.
Fd* Fd_Of_List(HWND list) { return reinterpret_cast<Fd*>(GetWindowLongPtr(list, 0)); }

bool Has_Preview(const HostFileDialogParams& p) {
  // Previews exist only in open mode, and only with both a class and a callback.
  return p.mode == HOST_FD_OPEN && !p.preview_class.empty() && p.on_preview != nullptr;
}

// Tells the preview of the file selected now: the one file selected, "" for
// none, a folder or several; only when that changed.
void Tell_Preview(Fd& fd) {
  // Example: one selected file "a" reports folder/a; a folder in the selection, or a second file,
  // clears the path and stops. Because ++files is reached only for non-folders, folders are never
  // counted.
  if (!fd.previewing) return;
  std::string path;
  int32 files = 0;
  for (int32 i = 0; i < int32(fd.entries.size()); ++i) {
    if (!fd.sel[size_t(i)]) continue;
    const HostFileEntry& e = fd.entries[size_t(i)];
    if (e.is_dir || ++files > 1) {
      path.clear();
      break;
    }
    path = Host_File_Join(fd.folder, e.name);
  }
  // Comparing with preview_path keeps repeated selection changes on the same file from notifying
  // again.
  if (path == fd.preview_path) return;
  fd.preview_path = path;
  fd.p->on_preview(fd.dlg, HOST_FD_PREVIEW_SELECT, path, fd.p->preview_data);
}

void Set_Error(Fd& fd, const std::string& text) { SetDlgItemTextA(fd.dlg, kHostFdError, text.c_str()); }

std::vector<std::string> Current_Patterns(const Fd& fd) {
  // An empty list makes Host_File_List_Folder accept every file; folder mode never filters.
  if (fd.p->mode == HOST_FD_FOLDER || fd.p->filters.empty()) return {};
  return fd.p->filters[size_t(fd.filter)].patterns;
}

int32 Count(const Fd& fd) { return int32(fd.entries.size()); }

int32 Visible_Rows(const Fd& fd) {
  RECT r{0, 0, 0, 0};
  GetClientRect(fd.list, &r);
  // Client height over row height, at least one row; the inner max also guards a zero row height.
  // Example: 236 pixels at 20 per row gives 11.
  return std::max<int32>(1, (r.bottom - r.top) / std::max<int32>(1, fd.row_h));
}

void Update_Scroll(Fd& fd) {
  if (!fd.scroll) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // Example: 30 entries and 11 visible rows give range 0..29 with page 11, so the thumb reaches
  // 19, the same top Set_Top allows.
  si.nMax = std::max<int32>(0, Count(fd) - 1);
  si.nPage = UINT(Visible_Rows(fd));
  si.nPos = fd.top;
  SetScrollInfo(fd.scroll, SB_CTL, &si, true);
}

void Set_Top(Fd& fd, int32 top) {
  // Example: 30 entries and 11 rows allow tops 0..19; with fewer entries than rows the top stays
  // 0.
  const int32 most = std::max<int32>(0, Count(fd) - Visible_Rows(fd));
  top = std::clamp<int32>(top, 0, most);
  if (top != fd.top) {
    fd.top = top;
    InvalidateRect(fd.list, nullptr, true);
  }
  // Called even when the top is unchanged, so the bar also follows a changed entry count or window
  // size.
  Update_Scroll(fd);
}

void Ensure_Visible(Fd& fd, int32 ix) {
  // -1 (no row) is ignored. Example: top 5 with 11 rows and ix 20 sets the top to 10, making row
  // 20 the last one visible.
  if (ix < 0) return;
  const int32 rows = Visible_Rows(fd);
  if (ix < fd.top) Set_Top(fd, ix);
  else if (ix >= fd.top + rows) Set_Top(fd, ix - rows + 1);
}

// The name field follows the selection: the files chosen (quoted when
// several), or in the folder browser the folder chosen.
void Selection_Changed(Fd& fd) {
  // Only entries of the kind the mode returns are copied: files when opening or saving, folders
  // when choosing one; when none are selected the name field keeps what was typed.
  InvalidateRect(fd.list, nullptr, true);
  Tell_Preview(fd);
  std::vector<std::string> names;
  for (int32 i = 0; i < Count(fd); ++i) {
    if (!fd.sel[size_t(i)]) continue;
    const HostFileEntry& e = fd.entries[size_t(i)];
    if (e.is_dir == (fd.p->mode == HOST_FD_FOLDER)) names.push_back(e.name);
  }
  if (names.empty()) return;
  std::string text;
  if (names.size() == 1) {
    text = names[0];
  } else {
    // Several names become "a" "b", the quoted form Typed_Names reads back.
    for (const std::string& n : names) text += (text.empty() ? "\"" : " \"") + n + "\"";
  }
  fd.setting_name = true;
  SetDlgItemTextA(fd.dlg, kHostFdName, text.c_str());
  fd.setting_name = false;
  Set_Error(fd, "");
}

void Select_Only(Fd& fd, int32 ix) {
  // An out-of-range ix such as -1 leaves nothing selected but still becomes caret and anchor.
  std::fill(fd.sel.begin(), fd.sel.end(), uint8(0));
  if (ix >= 0 && ix < Count(fd)) fd.sel[size_t(ix)] = 1;
  fd.caret = fd.anchor = ix;
}

// The anchor stays put, so repeated Shift moves pivot on it. Example: anchor 3, to 7 selects 3..7;
// then to 1 selects 1..3. Callers pass a row inside the list.
void Select_Range(Fd& fd, int32 to) {
  std::fill(fd.sel.begin(), fd.sel.end(), uint8(0));
  const int32 from = fd.anchor < 0 ? to : fd.anchor;
  for (int32 i = std::min(from, to); i <= std::max(from, to); ++i) fd.sel[size_t(i)] = 1;
  fd.caret = to;
}

// Shows a folder. A folder that cannot be read is refused with a message
// (the dialog stays where it was), except at the start, where it is shown
// empty so that the dialog still comes up.
bool Go_Folder(Fd& fd, const std::string& target, bool initial) {
  // Tidied first, so the path field and the comparison in Do_OK see a single form.
  const std::string folder = Host_Tidy_Path(target);
  if (!Host_Is_Dir(folder.c_str())) {
    Set_Error(fd, Quoted(folder) + " is not a folder that exists.");
    // At the start an unusable folder is still listed: the listing fails and its error replaces
    // this one.
    if (!initial) return false;
  }
  std::vector<HostFileEntry> entries;
  std::string err;
  // In folder mode no files are listed at all.
  const bool ok = Host_File_List_Folder(folder, Current_Patterns(fd), fd.p->mode == HOST_FD_FOLDER, entries, err);
  // A refused move keeps the previous folder, entries and selection.
  if (!ok && !initial) {
    Set_Error(fd, err);
    return false;
  }
  fd.folder = folder;
  fd.entries = std::move(entries);
  fd.sel.assign(fd.entries.size(), 0);
  fd.top = 0;
  fd.caret = fd.anchor = -1;
  // After this the path field equals fd.folder, so a later OK navigates only when the field has
  // been edited.
  SetDlgItemTextA(fd.dlg, kHostFdPath, fd.folder.c_str());
  Update_Scroll(fd);
  InvalidateRect(fd.list, nullptr, true);
  // With nothing selected, a preview that showed a file is told "".
  Tell_Preview(fd);
  if (ok) Set_Error(fd, "");
  else Set_Error(fd, err);
  return ok;
}

// The names typed in the name field: one name, or for a multiple choice
// several in double quotes.
std::vector<std::string> Typed_Names(const Fd& fd, const std::string& text) {
  std::vector<std::string> names;
  // The quoted form is read only in multi mode and only when the text starts with '"'. Example: "a
  // b" "c" gives a b and c; "" pieces are skipped, text between pieces is ignored, and an unclosed
  // last quote takes the rest.
  if (fd.p->multi && !text.empty() && text[0] == '"') {
    size_t i = 0;
    while (i < text.size()) {
      const size_t open = text.find('"', i);
      if (open == std::string::npos) break;
      const size_t close = text.find('"', open + 1);
      if (close == std::string::npos) {
        names.push_back(text.substr(open + 1));
        break;
      }
      if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
      i = close + 1;
    }
  } else if (!Is_Blank(text)) {
    // Otherwise the whole text is one name, spaces and quotes included; blank text gives no names.
    names.push_back(text);
  }
  return names;
}

bool Path_Fits(Fd& fd, const std::string& path, const std::string& shown) {
  // Compared as int64, so the byte length and max_path compare as plain numbers.
  if (int64(path.size()) > int64(fd.p->max_path)) {
    Set_Error(fd, "The path of " + Quoted(shown) + " is too long (more than " + std::to_string(fd.p->max_path) +
                      " bytes).");
    return false;
  }
  if (Leaf(path).size() > kNameMax) {
    // The message shows only the first 40 bytes of the name.
    Set_Error(fd, "The name " + Quoted(shown.substr(0, 40)) + "... is too long (more than 255 bytes).");
    return false;
  }
  return true;
}

void Finish(Fd& fd, std::vector<std::string> paths) {
  // Filled before EndDialog, so Host_File_Dialog finds the paths once the loop returns IDOK;
  // g_last_folder makes the next dialog start here.
  fd.out->paths = std::move(paths);
  fd.out->filter_index = fd.filter;
  g_last_folder = fd.folder;
  EndDialog(fd.dlg, IDOK);
}

void Do_Open(Fd& fd, const std::vector<std::string>& names) {
  // Each name is resolved against the shown folder, and every one must be an existing regular
  // file; the first that fails reports its message and nothing is returned.
  if (names.empty()) {
    Set_Error(fd, "Type or choose a file name.");
    return;
  }
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    const std::string path = Resolve(fd.folder, name);
    if (Host_Is_Dir(path.c_str())) {
      // One folder name opens that folder and clears the name field; a folder among several names
      // is an error.
      if (names.size() == 1) {
        if (Go_Folder(fd, path, false)) SetDlgItemTextA(fd.dlg, kHostFdName, "");
      } else {
        Set_Error(fd, Quoted(name) + " is a folder.");
      }
      return;
    }
    // Checked before existence, so an overlong name gets the length message.
    if (!Path_Fits(fd, path, name)) return;
    if (!Host_Exists(path.c_str())) {
      Set_Error(fd, Quoted(name) + " was not found. Check the name and try again.");
      return;
    }
    if (!Host_Is_File(path.c_str())) {
      Set_Error(fd, Quoted(name) + " is not a file that can be opened.");
      return;
    }
    paths.push_back(path);
  }
  Finish(fd, std::move(paths));
}

void Do_Save(Fd& fd, const std::string& text) {
  if (Is_Blank(text)) {
    Set_Error(fd, "Type a file name.");
    return;
  }
  // Order of checks: blank, folder (navigate), finish_name rewrite, empty leaf, length, parent
  // folder, folder again, then write permission and confirmation for an existing file.
  std::string path = Resolve(fd.folder, text);
  if (Host_Is_Dir(path.c_str())) {
    if (Go_Folder(fd, path, false)) SetDlgItemTextA(fd.dlg, kHostFdName, "");
    return;
  }
  // finish_name may rewrite the path for the chosen filter, which is why every later check runs on
  // the rewritten path.
  if (fd.p->finish_name) path = fd.p->finish_name(path, fd.filter, fd.p->finish_data);
  const std::string name = Leaf(path);
  if (name.empty()) {
    Set_Error(fd, "Type a file name.");
    return;
  }
  if (!Path_Fits(fd, path, name)) return;
  const std::string parent = Host_File_Parent(path);
  if (!Host_Is_Dir(parent.c_str())) {
    Set_Error(fd, "The folder " + Quoted(parent) + " does not exist.");
    return;
  }
  // Checked again because the rewritten path can name a folder.
  if (Host_Is_Dir(path.c_str())) {
    Set_Error(fd, Quoted(name) + " is a folder.");
    return;
  }
  if (Host_Exists(path.c_str())) {
    // access(W_OK) asks whether this process may write the existing file.
    if (access(path.c_str(), W_OK) != 0) {
      Set_Error(fd, Quoted(name) + " is read-only. Choose another name.");
      return;
    }
    if (fd.p->confirm_overwrite && !Confirm_Replace(fd.dlg, path)) {
      // Puts the focus back in the name field once the confirmation dialog has closed.
      SetFocus(GetDlgItem(fd.dlg, kHostFdName));
      return;
    }
  }
  // The saved file's folder is remembered, which can differ from the shown one when a path was
  // typed.
  fd.folder = parent;
  Finish(fd, {path});
}

void Do_Folder(Fd& fd, const std::string& text) {
  // A blank name picks the folder being shown; unlike open and save, only the whole path's length
  // is checked.
  const std::string path = Is_Blank(text) ? fd.folder : Resolve(fd.folder, text);
  if (!Host_Is_Dir(path.c_str())) {
    Set_Error(fd, Quoted(text) + " is not a folder that exists.");
    return;
  }
  if (int64(path.size()) > int64(fd.p->max_path)) {
    Set_Error(fd, "The path of this folder is too long (more than " + std::to_string(fd.p->max_path) + " bytes).");
    return;
  }
  Finish(fd, {path});
}

// Order: an edited path field wins, then a folder under the list's caret, then the name field per
// mode.
void Do_OK(Fd& fd) {
  // A folder typed into the path field is gone to first.
  const std::string typed = Host_Dlg_Item_Text_Utf8(fd.dlg, kHostFdPath);
  // The field differs from fd.folder only after an edit; the focus goes to the name field whether
  // or not the move succeeded.
  if (!Is_Blank(typed) && typed != fd.folder) {
    Go_Folder(fd, Resolve(fd.folder, typed), false);
    SetFocus(GetDlgItem(fd.dlg, kHostFdName));
    return;
  }
  HWND focus = GetFocus();
  // Enter on a folder in the list opens it (in the folder browser too: OK
  // with a folder chosen there picks it through the name field).
  if (focus == fd.list && fd.caret >= 0 && fd.caret < Count(fd) && fd.sel[size_t(fd.caret)] &&
      fd.entries[size_t(fd.caret)].is_dir && fd.p->mode != HOST_FD_FOLDER) {
    // Enter in the list reaches here as the default OK button, since the list does not ask for
    // Enter in WM_GETDLGCODE.
    Go_Folder(fd, Host_File_Join(fd.folder, fd.entries[size_t(fd.caret)].name), false);
    return;
  }
  const std::string text = Host_Dlg_Item_Text_Utf8(fd.dlg, kHostFdName);
  switch (fd.p->mode) {
    case HOST_FD_OPEN: Do_Open(fd, Typed_Names(fd, text)); break;
    case HOST_FD_SAVE: Do_Save(fd, text); break;
    case HOST_FD_FOLDER: Do_Folder(fd, text); break;
  }
}

// Double-click or Enter on an entry: a folder opens, a file is taken.
void Activate(Fd& fd, int32 ix) {
  if (ix < 0 || ix >= Count(fd)) return;
  // A copy, because Go_Folder and the Do_ functions can replace fd.entries while e is still in
  // use.
  const HostFileEntry e = fd.entries[size_t(ix)];
  if (e.is_dir) {
    Go_Folder(fd, Host_File_Join(fd.folder, e.name), false);
    return;
  }
  // Selected first, so the name field shows the file while Do_Open or Do_Save runs or reports;
  // folder mode lists no files, so it has nothing more to do.
  Select_Only(fd, ix);
  Selection_Changed(fd);
  switch (fd.p->mode) {
    case HOST_FD_OPEN: Do_Open(fd, {e.name}); break;
    case HOST_FD_SAVE: Do_Save(fd, e.name); break;
    case HOST_FD_FOLDER: break;
  }
}

// --- The list control ---

int32 Row_At(const Fd& fd, int32 y) {
  // Example: top 10, row height 20, y 45 gives row 12; a y above the list or below the last entry
  // gives -1.
  if (y < 0) return -1;
  const int32 ix = fd.top + y / std::max<int32>(1, fd.row_h);
  return ix < Count(fd) ? ix : -1;
}

void Paint_List(HWND hwnd, Fd* fd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client{0, 0, 0, 0};
  GetClientRect(hwnd, &client);
  // The brushes are made per paint and deleted before EndPaint.
  HBRUSH field = CreateSolidBrush(kHostFieldColor);
  HBRUSH hilite = CreateSolidBrush(kHostHighlightColor);
  HBRUSH frame = CreateSolidBrush(kHostFrameColor);
  // The whole client area is filled here, since WM_ERASEBKGND erases nothing.
  FillRect(dc, &client, field);
  if (fd) {
    RECT sb{0, 0, 0, 0};
    // Rows stop short of the scroll bar, whose width comes from its window rectangle, or 0 without
    // one.
    const int32 sbw = fd->scroll && GetWindowRect(fd->scroll, &sb) ? sb.right - sb.left : 0;
    HFONT font = Host_Control_Font();
    if (font) Host_Select_Font(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const bool focused = GetFocus() == hwnd;
    // One more than the rows that fit fully, to draw a partly visible last row.
    const int32 rows = Visible_Rows(*fd) + 1;
    for (int32 k = 0; k < rows; ++k) {
      const int32 ix = fd->top + k;
      if (ix >= Count(*fd)) break;
      RECT r{0, k * fd->row_h, client.right - sbw, (k + 1) * fd->row_h};
      const bool selected = fd->sel[size_t(ix)] != 0;
      if (selected) FillRect(dc, &r, hilite);
      SetTextColor(dc, selected ? kHostHighlightTextColor : kHostTextColor);
      const HostFileEntry& e = fd->entries[size_t(ix)];
      // Folders carry a trailing "/", as the desktop's own lists show them.
      const std::string shown = e.is_dir ? e.name + "/" : e.name;
      RECT tr{r.left + 4, r.top, r.right - 2, r.bottom};
      DrawTextA(dc, shown.c_str(), int32(shown.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      // The caret's frame, and with no caret the frame around the whole list, are drawn only while
      // the list has the focus.
      if (focused && ix == fd->caret) FrameRect(dc, &r, frame);
    }
    if (focused && fd->caret < 0) FrameRect(dc, &client, frame);
  }
  DeleteObject(field);
  DeleteObject(hilite);
  DeleteObject(frame);
  EndPaint(hwnd, &ps);
}

void Move_Caret(Fd& fd, int32 to, bool extend) {
  // An empty list ignores caret moves; targets are clamped into 0 .. Count - 1, and extending
  // works only in multi mode.
  if (Count(fd) == 0) return;
  to = std::clamp<int32>(to, 0, Count(fd) - 1);
  if (extend && fd.p->multi) Select_Range(fd, to);
  else Select_Only(fd, to);
  Ensure_Visible(fd, to);
  Selection_Changed(fd);
}

// Type-ahead: the next entry after the caret whose name starts with ch.
void Jump_To_Char(Fd& fd, char16_t ch) {
  // Only printable ASCII starts a search, compared on the first byte without case. The search
  // wraps from the row after the caret, so the caret's own row comes last. Example: 5 entries and
  // caret 3 check 4, 0, 1, 2, 3; repeating a letter cycles through the names with that initial.
  if (ch < 0x20 || ch >= 0x7F || Count(fd) == 0) return;
  const char want = Lower(char(ch));
  for (int32 k = 1; k <= Count(fd); ++k) {
    const int32 ix = (std::max<int32>(fd.caret, -1) + k) % Count(fd);
    const std::string& n = fd.entries[size_t(ix)].name;
    if (!n.empty() && Lower(n[0]) == want) {
      Move_Caret(fd, ix, false);
      return;
    }
  }
}

LRESULT List_Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Fd* fd = Fd_Of_List(hwnd);
  // These cases work without an Fd, since WM_CREATE and early paints come before Init_Dialog
  // stores it.
  switch (msg) {
    case WM_CREATE: {
      RECT r{0, 0, 0, 0};
      GetClientRect(hwnd, &r);
      // The scroll bar is at least 12 pixels wide and runs the full height at the right edge.
      const int32 sbw = std::max<int32>(12, GetSystemMetrics(SM_CXVSCROLL));
      CreateWindowEx(0, "SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, r.right - sbw, 0, sbw, r.bottom,
                     hwnd, reinterpret_cast<HMENU>(intptr_t(kListScrollId)), nullptr, nullptr);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint_List(hwnd, fd);
      return 0;
    case WM_GETDLGCODE:
      // The list keeps arrows and characters from IsDialogMessage; Tab, Enter and Escape still
      // drive the dialog.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Repaints without erasing, to draw or remove the focus frame.
      InvalidateRect(hwnd, nullptr, false);
      return 0;
    default:
      break;
  }
  if (!fd) return DefWindowProc(hwnd, msg, wparam, lparam);
  switch (msg) {
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      const int32 ix = Row_At(*fd, GET_Y_LPARAM(lparam));
      if (ix < 0) return 0;
      // Ctrl toggles one row and moves the anchor to it; Shift extends from the anchor; a plain
      // click selects one row.
      if (fd->p->multi && (wparam & MK_CONTROL)) {
        fd->sel[size_t(ix)] = fd->sel[size_t(ix)] ? 0 : 1;
        fd->caret = fd->anchor = ix;
      } else if (fd->p->multi && (wparam & MK_SHIFT)) {
        Select_Range(*fd, ix);
      } else {
        Select_Only(*fd, ix);
      }
      Selection_Changed(*fd);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      Activate(*fd, Row_At(*fd, GET_Y_LPARAM(lparam)));
      return 0;
    case WM_KEYDOWN: {
      const bool shift = GetKeyState(VK_SHIFT) < 0;
      // A page moves one row less than fit, so one row stays in view.
      const int32 page = std::max<int32>(1, Visible_Rows(*fd) - 1);
      switch (int32(wparam)) {
        case VK_UP: Move_Caret(*fd, fd->caret < 0 ? 0 : fd->caret - 1, shift); return 0;
        case VK_DOWN: Move_Caret(*fd, fd->caret < 0 ? 0 : fd->caret + 1, shift); return 0;
        // With no caret, Page Up goes to -1 - page, which Move_Caret clamps to 0.
        case VK_PRIOR: Move_Caret(*fd, fd->caret - page, shift); return 0;
        case VK_NEXT: Move_Caret(*fd, std::max<int32>(fd->caret, 0) + page, shift); return 0;
        case VK_HOME: Move_Caret(*fd, 0, shift); return 0;
        case VK_END: Move_Caret(*fd, Count(*fd) - 1, shift); return 0;
        // Backspace shows the parent folder; at the root, Host_File_Parent gives "/" again.
        case VK_BACK: Go_Folder(*fd, Host_File_Parent(fd->folder), false); return 0;
        default: break;
      }
      return 0;
    }
    case WM_CHAR:
      if (wparam != '\b') Jump_To_Char(*fd, char16_t(wparam));
      return 0;
    case WM_MOUSEWHEEL:
      // Signed wheel delta, 120 per notch, three rows per notch: -240 moves the top down 6 rows.
      // Deltas below one notch are dropped by the integer division.
      Set_Top(*fd, fd->top - int32(int16(HIWORD(wparam))) / 120 * 3);
      return 0;
    case WM_VSCROLL: {
      const int32 page = std::max<int32>(1, Visible_Rows(*fd) - 1);
      switch (int32(LOWORD(wparam))) {
        case SB_LINEUP: Set_Top(*fd, fd->top - 1); break;
        case SB_LINEDOWN: Set_Top(*fd, fd->top + 1); break;
        case SB_PAGEUP: Set_Top(*fd, fd->top - page); break;
        case SB_PAGEDOWN: Set_Top(*fd, fd->top + page); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: Set_Top(*fd, int32(int16(HIWORD(wparam)))); break;
        case SB_TOP: Set_Top(*fd, 0); break;
        // Count is past the end; Set_Top clamps it to the last full page.
        case SB_BOTTOM: Set_Top(*fd, Count(*fd)); break;
        default: break;
      }
      return 0;
    }
    // Query messages on the list's state: count, entry, selection, caret, top row and row height.
    case HOST_FDL_GETCOUNT:
      return Count(*fd);
    case HOST_FDL_GETENTRY: {
      const int32 ix = int32(wparam);
      if (ix < 0 || ix >= Count(*fd)) return -1;
      if (auto* s = reinterpret_cast<std::string*>(lparam)) *s = fd->entries[size_t(ix)].name;
      // Gives 1 for a folder, 0 for a file and -1 out of range; the name goes to the std::string
      // at lparam when that is not NIL.
      return fd->entries[size_t(ix)].is_dir ? 1 : 0;
    }
    case HOST_FDL_GETSEL: {
      const int32 ix = int32(wparam);
      return (ix >= 0 && ix < Count(*fd) && fd->sel[size_t(ix)]) ? 1 : 0;
    }
    case HOST_FDL_GETCARET:
      return fd->caret;
    case HOST_FDL_GETTOP:
      return fd->top;
    case HOST_FDL_ROWHEIGHT:
      return fd->row_h;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

void Register_List_Class() {
  WNDCLASS have;
  // Registered once per process; later dialogs find the class already there.
  if (GetClassInfo(nullptr, kListClass, &have)) return;
  WNDCLASS wc;
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK, and so Activate, reach the list.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = List_Proc;
  // Extra window bytes whose offset 0 holds the Fd pointer that Init_Dialog stores.
  wc.cbWndExtra = 4;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kListClass;
  RegisterClass(&wc);
}

// --- The dialog ---

void Init_Dialog(Fd& fd, HWND hdlg) {
  fd.dlg = hdlg;
  fd.list = GetDlgItem(hdlg, kHostFdList);
  // Stored before anything below can make the list paint or take a message that needs the Fd.
  SetWindowLongPtr(fd.list, 0, reinterpret_cast<intptr_t>(&fd));
  fd.scroll = GetDlgItem(fd.list, kListScrollId);
  if (HFONT font = Host_Control_Font()) {
    HostTextMetric tm;
    Host_Font_Metrics(font, &tm);
    // Font height plus 4 pixels, never under 12.
    fd.row_h = std::max<int32>(12, tm.tmHeight + 4);
  }
  const HostFileDialogParams& p = *fd.p;
  if (HWND combo = GetDlgItem(hdlg, kHostFdType)) {
    if (p.filters.empty()) {
      // With no filters the combo gets a single entry, matching fd.filter 0.
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"All files"));
    } else {
      for (const HostFileFilter& f : p.filters) {
        std::string text = f.description;
        std::string pats;
        for (const std::string& s : f.patterns) pats += (pats.empty() ? "" : ";") + s;
        // Example: "Images" with *.png and *.jpg shows as "Images (*.png;*.jpg)".
        if (!pats.empty()) text += " (" + pats + ")";
        const std::u16string u = Host_Utf8_To_Utf16(text);
        // u lives until SendMessage returns.
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u.c_str()));
      }
    }
    SendMessage(combo, CB_SETCURSEL, WPARAM(fd.filter), 0);
  }
  // The starting folder: the caller's, a proposed name's own folder, the
  // last one used, else the documents folder.
  std::string start;
  std::string name = p.name;
  // The proposed name's folder overrides the caller's folder. Example: folder "/x" and name
  // "/y/a.txt" start in /y with name a.txt.
  if (!p.folder.empty() && Host_Is_Dir(p.folder.c_str())) start = p.folder;
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) {
    const std::string dir = name.substr(0, slash);
    if (!dir.empty() && Host_Is_Dir(dir.c_str())) start = dir;
    name = name.substr(slash + 1);
  }
  if (start.empty() && !g_last_folder.empty() && Host_Is_Dir(g_last_folder.c_str())) start = g_last_folder;
  if (start.empty()) start = Documents();
  // A relative folder from either source is taken from the process's working folder.
  if (start[0] != '/') start = Resolve(Working_Dir(), start);
  // START goes out before Go_Folder, so the listing's Tell_Preview already reaches a started
  // preview.
  if (Has_Preview(p)) {
    fd.previewing = true;
    p.on_preview(hdlg, HOST_FD_PREVIEW_START, std::string(), p.preview_data);
  }
  Go_Folder(fd, start, true);
  // Set after Go_Folder and then fully selected in a focused field, so typing replaces it.
  SetDlgItemTextA(hdlg, kHostFdName, name.c_str());
  HWND edit = GetDlgItem(hdlg, kHostFdName);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, -1);
  // Posted only when there is a callback.
  if (p.on_show) PostMessage(hdlg, kFdShown, 0, 0);
}

intptr_t Fd_Proc(HWND hdlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    Fd* fd = reinterpret_cast<Fd*>(lparam);
    SetWindowLongPtr(hdlg, DWLP_USER, lparam);
    Init_Dialog(*fd, hdlg);
    // Zero keeps the focus Init_Dialog put on the name field.
    return 0;  // the focus is set
  }
  Fd* fd = reinterpret_cast<Fd*>(GetWindowLongPtr(hdlg, DWLP_USER));
  // Messages before WM_INITDIALOG find no Fd and go to default processing.
  if (!fd) return 0;
  if (msg == kFdShown) {
    if (fd->p->on_show) fd->p->on_show(hdlg, fd->p->show_data);
    return 1;
  }
  if (msg != WM_COMMAND) return 0;
  const int32 id = LOWORD(wparam);
  const uint16 code = HIWORD(wparam);
  switch (id) {
    case IDOK: Do_OK(*fd); return 1;
    // Cancel leaves the result and g_last_folder untouched.
    case IDCANCEL: EndDialog(hdlg, IDCANCEL); return 1;
    case kHostFdUp:
      Go_Folder(*fd, Host_File_Parent(fd->folder), false);
      return 1;
    case kHostFdHome:
      Go_Folder(*fd, Documents(), false);
      return 1;
    case kHostFdType:
      if (code == CBN_SELCHANGE) {
        const LRESULT ix = SendDlgItemMessage(hdlg, kHostFdType, CB_GETCURSEL, 0, 0);
        if (ix >= 0 && ix < LRESULT(fd->p->filters.size())) fd->filter = int32(ix);
        // Relisted as if at the start, so an unreadable folder shows empty instead of refusing;
        // the selection is reset too.
        Go_Folder(*fd, fd->folder, true);
      }
      return 1;
    case kHostFdName:
      // An edit by the user clears a message that no longer applies.
      if (code == EN_CHANGE && !fd->setting_name) Set_Error(*fd, "");
      return 1;
    default:
      return 0;
  }
}

HostDlgTemplate Make_Template(const HostFileDialogParams& p) {
  // Items are made in this order, which is also the Tab order: path, Up, Home, list, preview,
  // name, type, OK, Cancel.
  HostDlgTemplate t;
  t.title = p.title;
  // Style 0 gives the engine's default caption and frame, centred.
  if (t.title.empty()) t.title = p.mode == HOST_FD_OPEN ? "Open" : p.mode == HOST_FD_SAVE ? "Save As" : "Choose a Folder";
  t.cx = 540;
  t.cy = 400;
  const uint32 vis = WS_VISIBLE;
  const uint32 tab = WS_VISIBLE | WS_TABSTOP;
  t.items.push_back({"STATIC", -1, "Folder:", 10, 12, 60, 20, vis | SS_LEFTNOWORDWRAP});
  t.items.push_back({"EDIT", kHostFdPath, "", 74, 8, 322, 24, tab | WS_GROUP | ES_AUTOHSCROLL});
  t.items.push_back({"BUTTON", kHostFdUp, "Up", 404, 8, 56, 24, tab | BS_PUSHBUTTON});
  t.items.push_back({"BUTTON", kHostFdHome, "Home", 468, 8, 62, 24, tab | BS_PUSHBUTTON});
  if (Has_Preview(p)) {
    // The list leaves room on its right for the preview and the name under it.
    const int32 px = 530 - kHostFdPreviewWidth;
    t.items.push_back({kListClass, kHostFdList, "", 10, 40, px - 20, 240, tab | WS_BORDER});
    t.items.push_back({p.preview_class, p.preview_id, "", px, 40, kHostFdPreviewWidth, kHostFdPreviewHeight, vis});
    // The caption's id is the preview's id plus one.
    t.items.push_back({"STATIC", p.preview_id + 1, "", px, 44 + kHostFdPreviewHeight, kHostFdPreviewWidth,
                       280 - 44 - kHostFdPreviewHeight, vis | SS_LEFT});
  } else {
    t.items.push_back({kListClass, kHostFdList, "", 10, 40, 520, 240, tab | WS_BORDER});
  }
  const bool folder = p.mode == HOST_FD_FOLDER;
  t.items.push_back({"STATIC", -1, folder ? "Folder name:" : "File name:", 10, 294, 90, 20, vis | SS_LEFTNOWORDWRAP});
  t.items.push_back({"EDIT", kHostFdName, "", 104, 290, 426, 24, tab | ES_AUTOHSCROLL});
  if (!folder) {
    t.items.push_back({"STATIC", -1, "Type:", 10, 326, 90, 20, vis | SS_LEFTNOWORDWRAP});
    // The combo's height includes its drop-down list.
    t.items.push_back({"COMBOBOX", kHostFdType, "", 104, 322, 426, 180, tab | WS_VSCROLL | CBS_DROPDOWNLIST});
  }
  t.items.push_back({"STATIC", kHostFdError, "", 10, 356, 340, 36, vis | SS_LEFT});
  t.items.push_back({"BUTTON", IDOK, folder ? "Choose" : (p.mode == HOST_FD_SAVE ? "Save" : "Open"), 364, 362, 80, 28,
                     tab | BS_DEFPUSHBUTTON});
  t.items.push_back({"BUTTON", IDCANCEL, "Cancel", 450, 362, 80, 28, tab | BS_PUSHBUTTON});
  return t;
}

// --- Scripted answers ---

HostAnswerKind Answer_Kind(HostFileDialogMode mode) {
  return mode == HOST_FD_OPEN ? HOST_ANSWER_OPEN : mode == HOST_FD_SAVE ? HOST_ANSWER_SAVE : HOST_ANSWER_FOLDER;
}

// Same limits as Path_Fits; failures are reported on stderr instead of in the dialog.
bool Answer_Fits(const HostFileDialogParams& p, const std::string& path) {
  if (int64(path.size()) <= int64(p.max_path) && Leaf(path).size() <= kNameMax) return true;
  std::fprintf(stderr, "velmor: file dialog answer is too long (%zu bytes): cancelled\n", path.size());
  return false;
}

// Relative answers are taken from the process's working folder, not from any dialog folder. Folder
// answers are not checked for existence, and a blank answer gives false.
bool Scripted(const HostFileDialogParams& p, const std::string& answer, HostFileDialogResult& out) {
  if (Is_Blank(answer)) return false;
  const std::string cwd = Working_Dir();
  std::vector<std::string> paths;
  // Clamped into the filter list; 0 when there are no filters.
  int32 filter = std::clamp<int32>(p.filter_index, 0, std::max<int32>(0, int32(p.filters.size()) - 1));
  if (p.mode == HOST_FD_OPEN) {
    const std::string whole = Resolve(cwd, answer);
    // '|' splits only when the whole answer is not an existing file, so a file name containing '|'
    // is still taken whole.
    if (p.multi && answer.find('|') != std::string::npos && !Host_Is_File(whole.c_str())) {
      size_t i = 0;
      // The i <= size bound also reads the piece after the last '|'; blank pieces are skipped, so
      // "a||b|" gives a and b.
      while (i <= answer.size()) {
        size_t j = answer.find('|', i);
        if (j == std::string::npos) j = answer.size();
        const std::string piece = answer.substr(i, j - i);
        if (!Is_Blank(piece)) paths.push_back(Resolve(cwd, piece));
        i = j + 1;
      }
    } else {
      paths.push_back(whole);
    }
  } else if (p.mode == HOST_FD_SAVE) {
    std::string path = Resolve(cwd, answer);
    // The answer's own suffix picks the type, as choosing it in the
    // drop-down would; a name matching no filter keeps the starting one.
    const std::string name = Leaf(path);
    // Example: filters Text (*.txt) and Images (*.png), starting at Text, with name x.png switch
    // to Images; a filter already matching the name is kept.
    if (p.filters.size() > size_t(filter) && !Filter_Matches(p.filters[size_t(filter)], name)) {
      for (size_t i = 0; i < p.filters.size(); ++i) {
        const HostFileFilter& f = p.filters[i];
        bool specific = false;
        for (const std::string& pat : f.patterns)
          if (!Matches_All(pat) && Host_File_Pattern_Match(name, pat)) specific = true;
        if (specific) {
          filter = int32(i);
          break;
        }
      }
    }
    if (p.finish_name) path = p.finish_name(path, filter, p.finish_data);
    if (Host_Is_Dir(path.c_str())) {
      std::fprintf(stderr, "velmor: save dialog answer %s is a folder: cancelled\n", path.c_str());
      return false;
    }
    // An existing file is confirmed only when the length fits; the confirmation dialog can itself
    // be answered by the script.
    if (Answer_Fits(p, path) && Host_Exists(path.c_str()) && p.confirm_overwrite &&
        !Confirm_Replace(p.owner, path))
      return false;
    paths.push_back(path);
  } else {
    paths.push_back(Resolve(cwd, answer));
  }
  // A single choice keeps only the first path.
  if (!p.multi && paths.size() > 1) paths.resize(1);
  for (const std::string& path : paths)
    if (!Answer_Fits(p, path)) return false;
  out.paths = std::move(paths);
  out.filter_index = filter;
  // Folder mode remembers the chosen folder; the others remember the first path's parent.
  g_last_folder = p.mode == HOST_FD_FOLDER ? out.paths[0] : Host_File_Parent(out.paths[0]);
  return true;
}

}  // namespace

// --- Pieces ---

bool Host_File_Pattern_Match(std::string_view name, std::string_view pattern) {
  // '?' matches one byte, '*' any run, anything else one byte regardless of ASCII case; "*.*"
  // matches even undotted names.
  if (pattern == "*.*") return true;  // every file, dotted or not
  // Iterative glob with one backtrack point: linear in practice, and no
  // recursion to exhaust on hostile patterns.
  size_t n = 0, p = 0;
  size_t star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    // The != '*' test keeps a '*' in the pattern from matching a literal '*' in the name as an
    // ordinary character.
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n])) && pattern[p] != '*') {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last '*' absorbs one more name byte and matching resumes after it.
      // Example: "a*c" against "abxc" retries at b, then x, and matches at c.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars match the empty rest; an empty pattern matches only an empty name.
  return p == pattern.size();
}

// Splits on ';' or ',', trims spaces and drops empty pieces: " *.png; *.jpg,," gives *.png and
// *.jpg.
std::vector<std::string> Host_File_Split_Patterns(std::string_view list) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i <= list.size()) {
    size_t j = list.find_first_of(";,", i);
    if (j == std::string_view::npos) j = list.size();
    std::string_view piece = list.substr(i, j - i);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    if (!piece.empty()) out.emplace_back(piece);
    i = j + 1;
  }
  return out;
}

bool Host_File_List_Folder(const std::string& folder, const std::vector<std::string>& patterns, bool folders_only,
                           std::vector<HostFileEntry>& out, std::string& err) {
  out.clear();
  err.clear();
  std::vector<std::string> names;
  // Cleared first, so a failure that sets no errno gets a message without strerror.
  errno = 0;
  if (!Host_List_Dir(folder.c_str(), names)) {
    const int e = errno;
    err = "Cannot read the folder " + Quoted(folder) + (e != 0 ? ": " + std::string(std::strerror(e)) + "." : ".");
    return false;
  }
  std::vector<HostFileEntry> dirs;
  std::vector<HostFileEntry> files;
  for (std::string& name : names) {
    // Names starting with '.' are skipped, which also removes "." and "..".
    if (name.empty() || name[0] == '.') continue;
    const std::string full = Host_File_Join(folder, name);
    // Each entry is looked at once; one that vanished meanwhile (or a
    // dangling link) is neither and is left out.
    if (Host_Is_Dir(full.c_str())) {
      // Folders are listed whatever the patterns; files only outside folders-only mode and when a
      // pattern, or an empty pattern list, matches.
      dirs.push_back({std::move(name), true});
    } else if (!folders_only && Host_Is_File(full.c_str())) {
      bool match = patterns.empty();
      for (const std::string& p : patterns)
        if (!match && Host_File_Pattern_Match(name, p)) match = true;
      if (match) files.push_back({std::move(name), false});
    }
  }
  auto less = [](const HostFileEntry& a, const HostFileEntry& b) { return Name_Less(a.name, b.name); };
  std::sort(dirs.begin(), dirs.end(), less);
  std::sort(files.begin(), files.end(), less);
  // Folders first, then files.
  out = std::move(dirs);
  out.insert(out.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  return true;
}

std::string Host_File_Join(const std::string& folder, const std::string& name) {
  // Examples: ("/", "a") gives "/a", ("/a", "b") gives "/a/b", and an absolute name is returned as
  // it is.
  if (!name.empty() && name[0] == '/') return name;
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string Host_File_Parent(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  const size_t k = f.find_last_of('/');
  if (k == std::string::npos || k == 0) return "/";
  return f.substr(0, k);
}

// --- The dialog ---

bool Host_File_Dialog(const HostFileDialogParams& params, HostFileDialogResult& out) {
  // Cleared first, so every false return leaves an empty result.
  out = HostFileDialogResult{};
  std::string answer;
  // A scripted answer is taken before anything is shown; if it cannot be used the dialog counts as
  // cancelled.
  if (Host_Script_Take_Answer(Answer_Kind(params.mode), answer)) {
    if (Scripted(params, answer, out)) return true;
    out = HostFileDialogResult{};
    return false;
  }
  // Nobody to ask: an unattended run never waits for a dialog. A script
  // with commands left drives it as it drives any dialog.
  if (Host_Backend_Kind() != HostBackendKind::SDL && !params.show_headless && !Host_Script_Active()) return false;
  Host_Controls_Init();
  Register_List_Class();
  // Lives on this stack frame for the whole modal run; both window procedures point into it.
  Fd fd;
  fd.p = &params;
  fd.out = &out;
  fd.filter = std::clamp<int32>(params.filter_index, 0, std::max<int32>(0, int32(params.filters.size()) - 1));
  const HostDlgTemplate t = Make_Template(params);
  const intptr_t r = DialogBoxIndirectParam(nullptr, &t, params.owner, Fd_Proc, reinterpret_cast<LPARAM>(&fd));
  // END goes out with NIL, since the dialog window has been destroyed by the time the modal call
  // returns.
  if (fd.previewing) params.on_preview(nullptr, HOST_FD_PREVIEW_END, std::string(), params.preview_data);
  // Success needs both IDOK and at least one path.
  if (r != IDOK || out.paths.empty()) {
    out = HostFileDialogResult{};
    return false;
  }
  return true;
}
