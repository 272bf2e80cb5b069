// The host's file dialog: pattern matching, the folder listing (order,
// hidden names, filters, unreadable folders), scripted answers of every
// kind, the replace confirmation, and the dialog itself driven on the
// headless backend (selection, multiple choice, navigation, errors on its
// error line, the folder browser, scrolling, long paths).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/HostBackend.h"
#include "host/HostClock.h"
#include "host/HostControls.h"
#include "host/HostDialog.h"
#include "host/HostFileDialog.h"
#include "host/HostFiles.h"
#include "host/HostScript.h"
#include "host/HostWin.h"

namespace fs = std::filesystem;

namespace {

// Writes one byte so the file exists; an existing file is truncated and rewritten, and a failure
// to open is silently ignored.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// A fresh folder tree under the temporary folder, removed afterwards.
struct TempTree {
  // Stays empty when mkdtemp failed; every fixture and test checks for that before using the tree,
  // and the destructor then does nothing.
  std::string root;
  TempTree() {
    // mkdtemp replaces the six trailing X characters in place, so it needs a writable buffer
    // ending in a NUL, which is why the template is copied into a char vector with a 0 pushed on.
    std::string tmpl = Host_Temp_Dir() + "/fdlg_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (mkdtemp(buf.data())) root = buf.data();
  }
  // Runs after the test body, so it also cleans up folders a test left at mode 0.
  ~TempTree() {
    if (root.empty()) return;
    // The error_code overloads keep the walk and the removal from throwing in a destructor; a
    // failure only leaves files behind.
    std::error_code ec;
    // Give back permissions taken away by a test so everything can go.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec)) chmod(it->path().c_str(), 0700);
    // The root itself is not visited by the iterator, so its mode is restored separately before
    // the tree is removed.
    chmod(root.c_str(), 0700);
    fs::remove_all(root, ec);
  }
  // Plain concatenation with "/", with no normalising; rel may hold slashes, as in
  // "sub/inner.jpg".
  std::string P(const std::string& rel) const { return root + "/" + rel; }
  void File(const std::string& rel) const { Touch(P(rel)); }
  // create_directories also makes the missing parent folders, which the five-level long-path test
  // depends on.
  void Dir(const std::string& rel) const { fs::create_directories(P(rel)); }
};

// Folders get a trailing "/" so that an expectation can tell the folder "sub" from a file "sub";
// this matches the format Shown builds from the dialog's list.
std::vector<std::string> Names(const std::vector<HostFileEntry>& v) {
  std::vector<std::string> out;
  for (const HostFileEntry& e : v) out.push_back(e.is_dir ? e.name + "/" : e.name);
  return out;
}

// --- Pieces ---

TEST(FileDialogPieces, PatternMatchTable) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // Matching ignores case ("photo.JPG" against "*.jpg"), "*.*" still matches a name without a dot,
  // "?" stands for exactly one character, and a UTF-8 name still matches an ASCII suffix pattern.
  const Case cases[] = {
      {"photo.JPG", "*.jpg", true},      {"photo.jpeg", "*.jpg", false},  {"README", "*.*", true},
      {"README", "*", true},             {"a.b.c", "*.c", true},          {"x", "?", true},
      {"xy", "?", false},                {"", "*", true},                 {"aXbYc", "a*b*c", true},
      {"ac", "a*b*c", false},            {"list.cdl", "*.CDL", true},     {"list.cdl2", "*.CDL", false},
      {"\xC3\xA9t\xC3\xA9.txt", "*.TXT", true},
  };
  // On failure the name and pattern are printed side by side to show which row broke.
  for (const Case& c : cases)
    EXPECT_EQ(Host_File_Pattern_Match(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
  // A hostile pattern over a long name ends (no exponential backtracking).
  const std::string many(5000, 'a');
  // The name holds no 'b', so the only correct answer is false.
  EXPECT_FALSE(Host_File_Pattern_Match(many, "*a*a*a*a*a*a*b"));
}

TEST(FileDialogPieces, SplitsPatternListsOnSemicolonsAndCommas) {
  // Commas separate patterns as semicolons do.
  EXPECT_EQ(Host_File_Split_Patterns("*.PICT,*.PCT"), (std::vector<std::string>{"*.PICT", "*.PCT"}));
  // Spaces after a separator are dropped, and so are the empty pieces between ";;" and at the end.
  EXPECT_EQ(Host_File_Split_Patterns("*.A; *.B;;"), (std::vector<std::string>{"*.A", "*.B"}));
  // An empty list string gives no patterns at all, not one empty pattern.
  EXPECT_TRUE(Host_File_Split_Patterns("").empty());
}

TEST(FileDialogPieces, JoinAndParent) {
  EXPECT_EQ(Host_File_Join("/a", "b"), "/a/b");
  EXPECT_EQ(Host_File_Join("/", "b"), "/b");
  // A second part that is already absolute replaces the first rather than being appended.
  EXPECT_EQ(Host_File_Join("/a", "/x/y"), "/x/y");
  EXPECT_EQ(Host_File_Parent("/a/b"), "/a");
  // A trailing slash is ignored, so "/a/b/" has the same parent as "/a/b".
  EXPECT_EQ(Host_File_Parent("/a/b/"), "/a");
  EXPECT_EQ(Host_File_Parent("/a"), "/");
  // The root is its own parent, so going up from "/" stays at "/".
  EXPECT_EQ(Host_File_Parent("/"), "/");
}

TEST(FileDialogPieces, ListingOrderHiddenAndFilters) {
  TempTree t;
  ASSERT_FALSE(t.root.empty());
  // The names are created out of order, with one dot name, so that both the sorting and the hiding
  // are visible in the result.
  for (const char* f : {"b.txt", "A.TXT", "c.jpg", "a.txt", ".hidden.txt", "Z.jpeg"}) t.File(f);
  for (const char* d : {"zeta", "Alpha", "beta", ".git"}) t.Dir(d);
  std::vector<HostFileEntry> v;
  std::string err;
  // An empty filter list keeps every file. The expectation leaves out ".hidden.txt" and ".git",
  // and "A.TXT" and "a.txt", equal without case, come out with the capital one first.
  ASSERT_TRUE(Host_File_List_Folder(t.root, {}, false, v, err)) << err;
  // Folders first, then files; each group by name without regard to case.
  EXPECT_EQ(Names(v), (std::vector<std::string>{"Alpha/", "beta/", "zeta/", "A.TXT", "a.txt", "b.txt", "c.jpg",
                                                "Z.jpeg"}));
  // Each filter is matched without case ("*.JPG" takes "c.jpg"), and folders are listed whatever
  // the filters are.
  ASSERT_TRUE(Host_File_List_Folder(t.root, {"*.JPG", "*.jpeg"}, false, v, err));
  EXPECT_EQ(Names(v), (std::vector<std::string>{"Alpha/", "beta/", "zeta/", "c.jpg", "Z.jpeg"}));
  // With the flag set, only the folders remain, even though "A.TXT", "a.txt" and "b.txt" match the
  // filter.
  ASSERT_TRUE(Host_File_List_Folder(t.root, {"*.TXT"}, true, v, err));
  EXPECT_EQ(Names(v), (std::vector<std::string>{"Alpha/", "beta/", "zeta/"}));
}

TEST(FileDialogPieces, UnreadableAndMissingFoldersGiveAnError) {
  TempTree t;
  // The vector starts with a stale entry so the check below shows that a failed listing clears it.
  std::vector<HostFileEntry> v{{"stale", false}};
  std::string err;
  EXPECT_FALSE(Host_File_List_Folder(t.P("nowhere"), {}, false, v, err));
  EXPECT_TRUE(v.empty());
  EXPECT_NE(err.find("Cannot read the folder"), std::string::npos) << err;
  // The missing-folder check above still runs as root; only the permission half is skipped.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  t.Dir("locked");
  t.File("locked/inside.txt");
  // Mode 0 forbids reading the folder; the TempTree destructor gives the permission back so the
  // folder can be removed.
  ASSERT_EQ(chmod(t.P("locked").c_str(), 0), 0);
  EXPECT_FALSE(Host_File_List_Folder(t.P("locked"), {}, false, v, err));
  // The message names the folder that could not be read.
  EXPECT_NE(err.find("locked"), std::string::npos) << err;
}

// --- Dialog runs ---

LRESULT Owner_Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// on_show takes a plain function pointer with a void* context, so the test's lambda is kept here.
// Drive sets it, and SetUp and TearDown clear it so that no body from an earlier test can run.
std::function<void(HWND)> g_on_show;
void On_Show(HWND dlg, void*) {
  if (g_on_show) g_on_show(dlg);
}

// The finish_name callback: filter 0 adds ".JPG", any other filter adds ".TIF", and a name already
// ending in lower-case ".jpg" or ".tif" is kept. For example "out" with filter 0 gives "out.JPG",
// "pic.tif" stays as it is, and "one" gives "one.JPG".
std::string Add_Suffix(const std::string& path, int32 filter, void*) {
  const char* suffix = filter == 0 ? ".JPG" : ".TIF";
  if (path.size() > 4 && (path.compare(path.size() - 4, 4, ".jpg") == 0 || path.compare(path.size() - 4, 4, ".tif") == 0))
    return path;
  return path + suffix;
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tree.root.empty());
    // Window and script state is reset before the headless backend starts, so each test begins
    // with no windows and no queued answers.
    Host_Win_Reset();
    Host_Script_Reset();
    Host_Backend_Start_Headless(1280, 1024);
    Host_Script_Set_Quit_At_End(false);
    Host_Controls_Init();
    WNDCLASS wc;
    wc.lpfnWndProc = Owner_Proc;
    wc.lpszClassName = "FDOWNER";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The owner window is the one the dialog is given as its parent in Params.
    owner = CreateWindowEx(0, "FDOWNER", u"main", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                           nullptr);
    g_on_show = nullptr;
    // The expected listings depend on this set: under the JPEG filter the root shows "sub/",
    // "one.jpg" and "two.jpg", while "three.tif" and "notes.txt" are filtered out.
    for (const char* f : {"one.jpg", "two.jpg", "three.tif", "notes.txt"}) tree.File(f);
    tree.Dir("sub");
    tree.File("sub/inner.jpg");
  }
  void TearDown() override {
    g_on_show = nullptr;
    Host_Script_Set_Quit_At_End(true);
    Host_Win_Reset();
    Host_Backend_Stop();
    Host_Script_Reset();
    // Undoes any manual clock a test may have switched on, so it cannot carry over into the next
    // test.
    Host_Clock_Set_Manual(false);
  }
  // The folder browser gets no filters. The other modes get JPEG, TIFF and "All files", with JPEG,
  // index 0, selected at the start.
  HostFileDialogParams Params(HostFileDialogMode mode) {
    HostFileDialogParams p;
    p.mode = mode;
    p.owner = owner;
    p.folder = tree.root;
    if (mode != HOST_FD_FOLDER) {
      p.filters = {{"JPEG", {"*.JPG"}}, {"TIFF", {"*.TIF"}}, {"All files", {"*.*"}}};
      p.filter_index = 0;
    }
    return p;
  }
  // Runs the dialog shown on the headless backend with `body` as its user.
  bool Drive(HostFileDialogParams p, std::function<void(HWND)> body, HostFileDialogResult& r) {
    // With show_headless set the dialog is really built on the headless backend instead of being
    // answered from the script; on_show hands its window to the body. When the body returns
    // without closing it, the dialog idles with nothing queued and is cancelled.
    p.show_headless = true;
    p.on_show = On_Show;
    g_on_show = std::move(body);
    return Host_File_Dialog(p, r);
  }
  // A member, so each test gets a fresh folder, created before SetUp and removed after TearDown.
  TempTree tree;
  HWND owner = nullptr;
};

HWND List(HWND dlg) { return GetDlgItem(dlg, kHostFdList); }
int32 Count(HWND dlg) { return int32(SendMessage(List(dlg), HOST_FDL_GETCOUNT, 0, 0)); }
// HOST_FDL_GETENTRY fills the string through the pointer in LPARAM and returns 1 for a folder,
// which gets the same "/" marking that Names uses.
std::vector<std::string> Shown(HWND dlg) {
  std::vector<std::string> out;
  for (int32 i = 0; i < Count(dlg); ++i) {
    std::string s;
    const LRESULT dir = SendMessage(List(dlg), HOST_FDL_GETENTRY, WPARAM(i), reinterpret_cast<LPARAM>(&s));
    out.push_back(dir == 1 ? s + "/" : s);
  }
  return out;
}
// Gives -1 when the shown name is not in the list.
int32 Index_Of(HWND dlg, const std::string& shown) {
  const std::vector<std::string> v = Shown(dlg);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == shown) return int32(i);
  return -1;
}
// A point 8 pixels in from the left, in the vertical middle of row ix counted from the first
// visible row. For example, with rows 20 high, top 0 and ix 2, y is 2*20+10 = 50. Only rows that
// are scrolled into view give a point inside the list.
LPARAM Row_Point(HWND dlg, int32 ix) {
  const int32 h = int32(SendMessage(List(dlg), HOST_FDL_ROWHEIGHT, 0, 0));
  const int32 top = int32(SendMessage(List(dlg), HOST_FDL_GETTOP, 0, 0));
  return MAKELPARAM(8, (ix - top) * h + h / 2);
}
// keys goes in as the WM_LBUTTONDOWN wParam, so MK_SHIFT or MK_CONTROL makes the click extend or
// toggle the selection.
void Click(HWND dlg, int32 ix, WPARAM keys = 0) { SendMessage(List(dlg), WM_LBUTTONDOWN, keys, Row_Point(dlg, ix)); }
void Double_Click(HWND dlg, int32 ix) { SendMessage(List(dlg), WM_LBUTTONDBLCLK, 0, Row_Point(dlg, ix)); }

TEST_F(FileDialogTest, ScriptedAnswersOfEachKind) {
  HostFileDialogResult r;
  // The answer is queued before the dialog runs; without show_headless the dialog takes it from
  // the queue instead of showing.
  Host_Script_Push_Answer(HOST_ANSWER_OPEN, tree.P("one.jpg"));
  ASSERT_TRUE(Host_File_Dialog(Params(HOST_FD_OPEN), r));
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("one.jpg")}));

  Host_Script_Push_Answer(HOST_ANSWER_FOLDER, tree.P("sub"));
  ASSERT_TRUE(Host_File_Dialog(Params(HOST_FD_FOLDER), r));
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("sub")}));

  // A save answer does not answer an open dialog: with none of its own kind
  // the headless dialog cancels, and the save answer stays queued.
  Host_Script_Push_Answer(HOST_ANSWER_SAVE, tree.P("new"));
  // The open dialog returns false with empty paths, and the queued save answer is still there for
  // the next check to take.
  EXPECT_FALSE(Host_File_Dialog(Params(HOST_FD_OPEN), r));
  EXPECT_TRUE(r.paths.empty());
  std::string left;
  EXPECT_TRUE(Host_Script_Take_Answer(HOST_ANSWER_SAVE, left));

  // Relative answers are taken from the working folder; "." and ".." go.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The working folder is changed back before any ASSERT, so a failure cannot leave the process
  // inside a tree that is about to be removed.
  ASSERT_EQ(chdir(tree.root.c_str()), 0);
  // "sub/../two.jpg" is expected to resolve to the root's "two.jpg".
  Host_Script_Push_Answer(HOST_ANSWER_OPEN, "sub/../two.jpg");
  const bool ok = Host_File_Dialog(Params(HOST_FD_OPEN), r);
  ASSERT_EQ(chdir(cwd), 0);
  ASSERT_TRUE(ok);
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("two.jpg")}));
}

TEST_F(FileDialogTest, ScriptedMultipleChoice) {
  HostFileDialogParams p = Params(HOST_FD_OPEN);
  p.multi = true;
  HostFileDialogResult r;
  // In a multiple-choice dialog, "|" separates the paths in one answer.
  Host_Script_Push_Answer(HOST_ANSWER_OPEN, tree.P("one.jpg") + "|" + tree.P("two.jpg"));
  ASSERT_TRUE(Host_File_Dialog(p, r));
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("one.jpg"), tree.P("two.jpg")}));
  // A file whose own name holds "|" is one answer.
  tree.File("a|b.jpg");
  Host_Script_Push_Answer(HOST_ANSWER_OPEN, tree.P("a|b.jpg"));
  ASSERT_TRUE(Host_File_Dialog(p, r));
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("a|b.jpg")}));
  // A single-file dialog takes the answer as one path.
  p.multi = false;
  Host_Script_Push_Answer(HOST_ANSWER_OPEN, tree.P("one.jpg") + "|" + tree.P("two.jpg"));
  ASSERT_TRUE(Host_File_Dialog(p, r));
  // The same two-path answer yields exactly one path when multi is off.
  EXPECT_EQ(r.paths.size(), 1u);
}

TEST_F(FileDialogTest, ScriptedSaveChoosesTheFilterByTheAnswersSuffix) {
  HostFileDialogParams p = Params(HOST_FD_SAVE);
  p.finish_name = Add_Suffix;
  HostFileDialogResult r;
  // Add_Suffix, under filter 0, turns "out" into "out.JPG", and filter_index stays at 0.
  Host_Script_Push_Answer(HOST_ANSWER_SAVE, tree.P("out"));  // no suffix: the starting filter
  ASSERT_TRUE(Host_File_Dialog(p, r));
  EXPECT_EQ(r.paths[0], tree.P("out.JPG"));
  EXPECT_EQ(r.filter_index, 0);
  // "pic.tif" matches "*.TIF" without case, so filter 1 is chosen and Add_Suffix keeps the name as
  // it is.
  Host_Script_Push_Answer(HOST_ANSWER_SAVE, tree.P("pic.tif"));
  ASSERT_TRUE(Host_File_Dialog(p, r));
  EXPECT_EQ(r.paths[0], tree.P("pic.tif"));
  EXPECT_EQ(r.filter_index, 1);
}

TEST_F(FileDialogTest, ReplacingAFileAsksAndTheScriptAnswers) {
  HostFileDialogParams p = Params(HOST_FD_SAVE);
  p.finish_name = Add_Suffix;
  HostFileDialogResult r;
  // "one.jpg" exists and keeps its name.
  Host_Script_Push_Answer(HOST_ANSWER_SAVE, tree.P("one.jpg"));
  // With no alert answer queued, the replace question goes unanswered and the dialog gives up
  // without a path.
  EXPECT_FALSE(Host_File_Dialog(p, r)) << "an unanswered question must not replace the file";
  Host_Script_Push_Answer(HOST_ANSWER_SAVE, tree.P("one.jpg"));
  // Alert answer "2" refuses the replacement; "1" below accepts it.
  Host_Script_Push_Answer(HOST_ANSWER_ALERT, "2");
  EXPECT_FALSE(Host_File_Dialog(p, r));
  Host_Script_Push_Answer(HOST_ANSWER_SAVE, tree.P("one.jpg"));
  Host_Script_Push_Answer(HOST_ANSWER_ALERT, "1");
  ASSERT_TRUE(Host_File_Dialog(p, r));
  EXPECT_EQ(r.paths[0], tree.P("one.jpg"));
  // The question is about the name that will be written, suffix added.
  tree.File("report.JPG");
  // Add_Suffix makes "report" into "report.JPG", which exists, so the question is asked and,
  // unanswered, fails.
  Host_Script_Push_Answer(HOST_ANSWER_SAVE, tree.P("report"));
  EXPECT_FALSE(Host_File_Dialog(p, r));
  // With confirmation off, the existing "report.JPG" is taken without a question.
  p.confirm_overwrite = false;
  Host_Script_Push_Answer(HOST_ANSWER_SAVE, tree.P("report"));
  ASSERT_TRUE(Host_File_Dialog(p, r));
  EXPECT_EQ(r.paths[0], tree.P("report.JPG"));
}

TEST_F(FileDialogTest, HeadlessWithoutAnswerCancelsAtOnce) {
  HostFileDialogResult r;
  // A stale path shows that each cancelled dialog clears the result.
  r.paths = {"stale"};
  for (HostFileDialogMode m : {HOST_FD_OPEN, HOST_FD_SAVE, HOST_FD_FOLDER}) {
    EXPECT_FALSE(Host_File_Dialog(Params(m), r));
    EXPECT_TRUE(r.paths.empty());
  }
  // No modal dialog is left open after the three cancellations.
  EXPECT_EQ(Host_Dialog_Modal_Depth(), 0);
}

TEST_F(FileDialogTest, DialogListsTheFolderAndTakesAClickedFile) {
  std::vector<std::string> shown;
  HostFileDialogResult r;
  ASSERT_TRUE(Drive(Params(HOST_FD_OPEN),
                    [&](HWND dlg) {
                      shown = Shown(dlg);
                      Click(dlg, Index_Of(dlg, "two.jpg"));
                      // A single click copies the row's name into the name field.
                      EXPECT_EQ(Host_Dlg_Item_Text_Utf8(dlg, kHostFdName), "two.jpg");
                      Host_Dialog_Press(dlg, IDOK);
                    },
                    r));
  // Captured while the dialog was open: the JPEG filter hides "three.tif" and "notes.txt", while
  // the folder stays.
  EXPECT_EQ(shown, (std::vector<std::string>{"sub/", "one.jpg", "two.jpg"}));
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("two.jpg")}));
}

TEST_F(FileDialogTest, FilterChangeAndFolderNavigation) {
  HostFileDialogResult r;
  ASSERT_TRUE(Drive(Params(HOST_FD_OPEN),
                    [&](HWND dlg) {
                      HWND combo = GetDlgItem(dlg, kHostFdType);
                      SendMessage(combo, CB_SETCURSEL, 1, 0);
                      // CB_SETCURSEL does not itself notify, so the CBN_SELCHANGE that the dialog
                      // reacts to is sent by hand.
                      SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kHostFdType, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
                      EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"sub/", "three.tif"}));
                      SendMessage(combo, CB_SETCURSEL, 0, 0);
                      SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kHostFdType, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
                      // The JPEG filter is restored first, so "inner.jpg" shows in the subfolder.
                      Double_Click(dlg, Index_Of(dlg, "sub/"));
                      EXPECT_EQ(Host_Dlg_Item_Text_Utf8(dlg, kHostFdPath), tree.P("sub"));
                      EXPECT_EQ(Shown(dlg), (std::vector<std::string>{"inner.jpg"}));
                      // Backspace in the list goes to the parent folder.
                      SendMessage(List(dlg), WM_KEYDOWN, VK_BACK, 0);  // up again
                      EXPECT_EQ(Host_Dlg_Item_Text_Utf8(dlg, kHostFdPath), tree.root);
                      // The Up button then moves above tree.root itself.
                      Host_Dialog_Press(dlg, kHostFdUp);
                      EXPECT_EQ(Host_Dlg_Item_Text_Utf8(dlg, kHostFdPath), Host_File_Parent(tree.root));
                      // A typed relative path in the name field.
                      SetDlgItemTextA(dlg, kHostFdName, (Host_File_Join(fs::path(tree.root).filename().string(), "sub/inner.jpg")).c_str());
                      Host_Dialog_Press(dlg, IDOK);
                    },
                    r));
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("sub/inner.jpg")}));
}

TEST_F(FileDialogTest, MultipleSelectionWithCtrlAndShift) {
  for (const char* f : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) tree.File(f);
  HostFileDialogParams p = Params(HOST_FD_OPEN);
  p.multi = true;
  HostFileDialogResult r;
  ASSERT_TRUE(Drive(p,
                    [&](HWND dlg) {
                      Click(dlg, Index_Of(dlg, "a.jpg"));
                      // Shift extends from the anchor at "a.jpg" to "c.jpg", selecting a, b and c.
                      Click(dlg, Index_Of(dlg, "c.jpg"), MK_SHIFT);  // a, b, c
                      Click(dlg, Index_Of(dlg, "b.jpg"), MK_CONTROL);  // b off
                      Click(dlg, Index_Of(dlg, "two.jpg"), MK_CONTROL);
                      // Several chosen names appear in the field each in double quotes, separated
                      // by spaces.
                      EXPECT_EQ(Host_Dlg_Item_Text_Utf8(dlg, kHostFdName), "\"a.jpg\" \"c.jpg\" \"two.jpg\"");
                      Host_Dialog_Press(dlg, IDOK);
                    },
                    r));
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("a.jpg"), tree.P("c.jpg"), tree.P("two.jpg")}));
}

TEST_F(FileDialogTest, MistakesShowOnTheErrorLineAndKeepTheDialog) {
  std::vector<std::string> errors;
  HostFileDialogResult r;
  EXPECT_FALSE(Drive(Params(HOST_FD_OPEN),
                     [&](HWND dlg) {
                       SetDlgItemTextA(dlg, kHostFdName, "missing.jpg");
                       Host_Dialog_Press(dlg, IDOK);
                       errors.push_back(Host_Dlg_Item_Text_Utf8(dlg, kHostFdError));
                       // The file vanished after it was listed.
                       const int32 ix = Index_Of(dlg, "one.jpg");
                       std::remove(tree.P("one.jpg").c_str());
                       Click(dlg, ix);
                       Host_Dialog_Press(dlg, IDOK);
                       errors.push_back(Host_Dlg_Item_Text_Utf8(dlg, kHostFdError));
                       SetDlgItemTextA(dlg, kHostFdName, "");
                       Host_Dialog_Press(dlg, IDOK);
                       errors.push_back(Host_Dlg_Item_Text_Utf8(dlg, kHostFdError));
                       // 300 characters of name are too long, as the "too long" expectation below
                       // shows.
                       SetDlgItemTextA(dlg, kHostFdName, std::string(300, 'n').c_str());
                       Host_Dialog_Press(dlg, IDOK);
                       errors.push_back(Host_Dlg_Item_Text_Utf8(dlg, kHostFdError));
                       // Going to a folder that is not there keeps the folder shown.
                       SetDlgItemTextA(dlg, kHostFdPath, tree.P("nowhere").c_str());
                       Host_Dialog_Press(dlg, IDOK);
                       errors.push_back(Host_Dlg_Item_Text_Utf8(dlg, kHostFdError));
                       // The root listing is still shown, with "sub/" first.
                       EXPECT_EQ(Index_Of(dlg, "sub/"), 0);
                       EXPECT_TRUE(IsWindow(dlg));
                     },  // then idle with nothing queued: cancelled
                     r));
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("was not found"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("was not found"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("Type or choose"), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("too long"), std::string::npos) << errors[3];
  EXPECT_NE(errors[4].find("not a folder"), std::string::npos) << errors[4];
  EXPECT_TRUE(r.paths.empty());
}

TEST_F(FileDialogTest, UnreadableFolderIsRefusedWithAMessage) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  tree.Dir("locked");
  ASSERT_EQ(chmod(tree.P("locked").c_str(), 0), 0);
  std::string error, path;
  HostFileDialogResult r;
  EXPECT_FALSE(Drive(Params(HOST_FD_OPEN),
                     [&](HWND dlg) {
                       // Double-clicking the locked folder tries to enter it and fails.
                       Double_Click(dlg, Index_Of(dlg, "locked/"));
                       error = Host_Dlg_Item_Text_Utf8(dlg, kHostFdError);
                       path = Host_Dlg_Item_Text_Utf8(dlg, kHostFdPath);
                     },
                     r));
  EXPECT_NE(error.find("Cannot read the folder"), std::string::npos) << error;
  // The dialog stays in the folder it was showing.
  EXPECT_EQ(path, tree.root);
}

TEST_F(FileDialogTest, SaveDialogConfirmsReplacingTheFinalName) {
  // Add_Suffix turns the preset name "one" into "one.JPG", which exists, so Save asks the
  // question.
  tree.File("one.JPG");
  HostFileDialogParams p = Params(HOST_FD_SAVE);
  p.finish_name = Add_Suffix;
  p.name = "one";
  std::string question;
  HostFileDialogResult r;
  // The first Save is refused at the question (Cancel), the second replaces.
  Host_Script_Push_Answer(HOST_ANSWER_ALERT, "2");
  ASSERT_TRUE(Drive(p,
                    [&](HWND dlg) {
                      EXPECT_EQ(Host_Dlg_Item_Text_Utf8(dlg, kHostFdName), "one");
                      Host_Dialog_Press(dlg, IDOK);
                      EXPECT_TRUE(IsWindow(dlg));
                      // Queued only now, so it answers the second Save's question.
                      Host_Script_Push_Answer(HOST_ANSWER_ALERT, "1");
                      Host_Dialog_Press(dlg, IDOK);
                    },
                    r));
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("one.JPG")}));
}

TEST_F(FileDialogTest, SaveTypeChosenInTheDropDownDecidesTheSuffix) {
  HostFileDialogParams p = Params(HOST_FD_SAVE);
  p.finish_name = Add_Suffix;
  HostFileDialogResult r;
  ASSERT_TRUE(Drive(p,
                    [&](HWND dlg) {
                      HWND combo = GetDlgItem(dlg, kHostFdType);
                      // One entry for each of the three filters given by Params.
                      EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
                      SendMessage(combo, CB_SETCURSEL, 1, 0);
                      SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kHostFdType, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
                      SetDlgItemTextA(dlg, kHostFdName, "pic");
                      Host_Dialog_Press(dlg, IDOK);
                    },
                    r));
  // "pic" under filter 1 becomes "pic.TIF" through Add_Suffix.
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("pic.TIF")}));
  EXPECT_EQ(r.filter_index, 1);
}

TEST_F(FileDialogTest, SaveRefusesAReadOnlyFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  tree.File("ro.JPG");
  // Mode 0444 makes "ro.JPG", the name "ro" finishes as, read-only.
  ASSERT_EQ(chmod(tree.P("ro.JPG").c_str(), 0444), 0);
  HostFileDialogParams p = Params(HOST_FD_SAVE);
  p.finish_name = Add_Suffix;
  std::string error;
  HostFileDialogResult r;
  EXPECT_FALSE(Drive(p,
                     [&](HWND dlg) {
                       SetDlgItemTextA(dlg, kHostFdName, "ro");
                       Host_Dialog_Press(dlg, IDOK);
                       error = Host_Dlg_Item_Text_Utf8(dlg, kHostFdError);
                     },
                     r));
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
}

TEST_F(FileDialogTest, FolderBrowserShowsFoldersAndChoosesOne) {
  tree.Dir("Second");
  std::vector<std::string> shown;
  HostFileDialogResult r;
  ASSERT_TRUE(Drive(Params(HOST_FD_FOLDER),
                    [&](HWND dlg) {
                      shown = Shown(dlg);
                      // The folder browser has no file type drop-down.
                      EXPECT_EQ(GetDlgItem(dlg, kHostFdType), nullptr);
                      Click(dlg, Index_Of(dlg, "sub/"));
                      EXPECT_EQ(Host_Dlg_Item_Text_Utf8(dlg, kHostFdName), "sub");
                      Host_Dialog_Press(dlg, IDOK);
                    },
                    r));
  // Files are left out; "Second" and "sub" are ordered without regard to case.
  EXPECT_EQ(shown, (std::vector<std::string>{"Second/", "sub/"}));
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("sub")}));
  // With nothing typed, OK chooses the folder shown.
  ASSERT_TRUE(Drive(Params(HOST_FD_FOLDER), [&](HWND dlg) { Host_Dialog_Press(dlg, IDOK); }, r));
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.root}));
}

TEST_F(FileDialogTest, KeysScrollTheListToTheCaret) {
  tree.Dir("many");
  // Creates f000.jpg to f099.jpg, more rows than the list can show at once.
  for (int i = 0; i < 100; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "many/f%03d.jpg", i);
    tree.File(name);
  }
  HostFileDialogParams p = Params(HOST_FD_OPEN);
  p.folder = tree.P("many");
  HostFileDialogResult r;
  ASSERT_TRUE(Drive(p,
                    [&](HWND dlg) {
                      HWND list = List(dlg);
                      SetFocus(list);
                      // End moves the caret to the last row, 99, and scrolls it into view, so the
                      // top row is no longer 0.
                      SendMessage(list, WM_KEYDOWN, VK_END, 0);
                      EXPECT_EQ(SendMessage(list, HOST_FDL_GETCARET, 0, 0), 99);
                      const LRESULT top = SendMessage(list, HOST_FDL_GETTOP, 0, 0);
                      EXPECT_GT(top, 0);
                      // The scroll bar is a child window of the list, and its position follows the
                      // top row.
                      HWND bar = GetWindow(list, GW_CHILD);
                      ASSERT_NE(bar, nullptr);
                      EXPECT_EQ(GetScrollPos(bar, SB_CTL), int32(top));
                      // Scrolling to the top moves the view but leaves the caret on row 99.
                      SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), reinterpret_cast<LPARAM>(bar));
                      EXPECT_EQ(SendMessage(list, HOST_FDL_GETTOP, 0, 0), 0);
                      // Type-ahead searches forward from after the caret; no row lies past 99, so
                      // it wraps to row 0.
                      SendMessage(list, WM_CHAR, 'f', 0);  // type-ahead from the caret: wraps to the first
                      EXPECT_EQ(SendMessage(list, HOST_FDL_GETCARET, 0, 0), 0);
                      // Down moves the caret from row 0 to row 1, so OK opens "f001.jpg".
                      SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
                      Host_Dialog_Press(dlg, IDOK);
                    },
                    r));
  EXPECT_EQ(r.paths, (std::vector<std::string>{tree.P("many/f001.jpg")}));
}

TEST_F(FileDialogTest, PathsPastTwoHundredFiftyFiveBytesWork) {
  std::string rel;
  // Five 60-character parts joined by four slashes make 304 bytes, before the root and "/deep.jpg"
  // are added.
  for (int i = 0; i < 5; ++i) rel += (rel.empty() ? "" : "/") + std::string(60, char('a' + i));
  tree.Dir(rel);
  tree.File(rel + "/deep.jpg");
  const std::string deep = tree.P(rel + "/deep.jpg");
  ASSERT_GT(deep.size(), 300u);
  HostFileDialogParams p = Params(HOST_FD_OPEN);
  p.folder = tree.P(rel);
  HostFileDialogResult r;
  ASSERT_TRUE(Drive(p,
                    [&](HWND dlg) {
                      // Double-clicking a file opens it and ends the dialog with that path.
                      Double_Click(dlg, Index_Of(dlg, "deep.jpg"));
                    },
                    r));
  EXPECT_EQ(r.paths, (std::vector<std::string>{deep}));
  Host_Script_Push_Answer(HOST_ANSWER_OPEN, deep);
  ASSERT_TRUE(Host_File_Dialog(Params(HOST_FD_OPEN), r));
  EXPECT_EQ(r.paths[0], deep);
  // Past the caller's limit: refused, on the error line or as an answer.
  p.max_path = 200;
  std::string error;
  EXPECT_FALSE(Drive(p,
                     [&](HWND dlg) {
                       Double_Click(dlg, Index_Of(dlg, "deep.jpg"));
                       error = Host_Dlg_Item_Text_Utf8(dlg, kHostFdError);
                     },
                     r));
  EXPECT_NE(error.find("too long"), std::string::npos) << error;
  // Without show_headless, the scripted answer path applies the limit too.
  p.show_headless = false;
  Host_Script_Push_Answer(HOST_ANSWER_OPEN, deep);
  EXPECT_FALSE(Host_File_Dialog(p, r));
}

// The mouse wheel, turned through the script's `wheel` as a person turns it,
// scrolls the list under the pointer whichever control has the keys (the
// file name field has them here), three rows a notch, back up again; over
// the window the dialog has disabled it reaches nothing there.
int g_owner_wheels = 0;
// Counts every wheel message that reaches the owner; the test expects none while the dialog has it
// disabled.
LRESULT Counting_Owner_Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MOUSEWHEEL) ++g_owner_wheels;
  return DefWindowProc(h, m, w, l);
}

TEST_F(FileDialogTest, TheWheelScrollsTheListUnderThePointer) {
  tree.Dir("many");
  for (int i = 0; i < 100; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "many/f%03d.jpg", i);
    tree.File(name);
  }
  WNDCLASS wc;
  wc.lpfnWndProc = Counting_Owner_Proc;
  wc.lpszClassName = "FDWHEELOWNER";
  ASSERT_NE(RegisterClass(&wc), 0);
  // An owner placed to one side; the check in the body makes sure the chosen point lies outside
  // the dialog.
  HWND counting = CreateWindowEx(0, "FDWHEELOWNER", u"owner", WS_POPUP | WS_VISIBLE, 700, 0, 500, 900, nullptr,
                                 nullptr, nullptr, nullptr);
  ASSERT_NE(counting, nullptr);
  g_owner_wheels = 0;
  HostFileDialogParams p = Params(HOST_FD_OPEN);
  p.folder = tree.P("many");
  p.owner = counting;
  // The script's point (the main window's client coordinates) of a screen point.
  const auto at = [](POINT s) {
    ScreenToClient(Host_Main_Window(), &s);
    return std::to_string(s.x) + " " + std::to_string(s.y);
  };
  // Loads a one-line script and pumps messages until the queue is empty and the script has
  // finished; the guard of 1000 rounds keeps a stuck script from hanging the run.
  const auto run = [](const std::string& lines) {
    std::string err;
    ASSERT_TRUE(Host_Script_Load_Text(lines, "wheel", err)) << err;
    MSG m;
    for (int guard = 0; guard < 1000; ++guard) {
      if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      } else if (!Host_Script_Active()) {
        break;
      }
    }
  };
  HostFileDialogResult r;
  EXPECT_FALSE(Drive(p,
                    [&](HWND dlg) {
                      HWND list = List(dlg);
                      // The keys are in the name field, so any scrolling must come from the
                      // pointer's position and not from focus.
                      ASSERT_EQ(GetFocus(), GetDlgItem(dlg, kHostFdName)) << "the name field has the keys";
                      RECT lr{}, dr{}, or_{};
                      GetWindowRect(list, &lr);
                      GetWindowRect(dlg, &dr);
                      GetWindowRect(counting, &or_);
                      const POINT in_list{(lr.left + lr.right) / 2, (lr.top + lr.bottom) / 2};
                      // On the disabled owner, beside the dialog.
                      const POINT on_owner{or_.right - 10, or_.bottom - 10};
                      ASSERT_FALSE(on_owner.x >= dr.left && on_owner.x < dr.right && on_owner.y >= dr.top &&
                                   on_owner.y < dr.bottom);
                      // Three rows a notch: 3 notches down from 0 gives 9, one up gives 6, a turn
                      // over the owner leaves 6, and 5 up would give -9, which stops at 0.
                      const struct {
                        const char* what;
                        std::string line;
                        LRESULT top;
                      } turns[] = {
                          {"three notches down over the list", "wheel 3 " + at(in_list) + "\n", 9},
                          {"one notch up over the list", "wheel -1 " + at(in_list) + "\n", 6},
                          {"a notch down over the disabled owner", "wheel 1 " + at(on_owner) + "\n", 6},
                          {"up past the top", "wheel -5 " + at(in_list) + "\n", 0},
                      };
                      for (const auto& t : turns) {
                        run(t.line);
                        EXPECT_EQ(SendMessage(list, HOST_FDL_GETTOP, 0, 0), t.top) << t.what;
                      }
                      EXPECT_EQ(g_owner_wheels, 0) << "the disabled owner took a turn of the wheel";
                      // Cancel closes the dialog, so Drive returns false.
                      Host_Dialog_Press(dlg, IDCANCEL);
                    },
                     r))
      << "the dialog was cancelled";
  DestroyWindow(counting);
}

}  // namespace
