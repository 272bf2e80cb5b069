// The pointer and the keys as a desktop gives them, on the sdl backend under
// Xvfb, on a bare server and under openbox and metacity, driven from outside
// through the X server (xdotool) as a person drives the program: a dropped
// menu or list closes on a press outside the program (the press going to
// the window pressed, the keys after it too) and when its window is moved
// by its frame; the wheel scrolls the list under the pointer; letters beyond
// ASCII typed under the C locale, and where no input method can be opened,
// reach the text and the saved project.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LabelSessionSupport.h"
#include "ProgramShotSupport.h"
#include "TempDirSupport.h"
#include "XvfbDeskSupport.h"
#include "doc/ParsDISC.h"
#include "objects/VoskBlok.h"
#include "ui/VoskBar.h"
#include "ui/VoskConf.h"

namespace {

using xdesk::Desk;
using xdesk::XWin;

constexpr unsigned long kLit = 0x0054A6;  // a lit title of the menu bar

// How many pixels of the screen's rectangle have the colour rgb.
size_t Count_Colour(Display* dpy, int x, int y, int w, int h, unsigned long rgb) {
  XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (img == nullptr) return 0;
  size_t n = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) n += (XGetPixel(img, i, j) & 0xFFFFFF) == rgb ? 1 : 0;
  XDestroyImage(img);
  return n;
}

// The screen's pixels of a rectangle.
std::vector<unsigned long> Pixels(Display* dpy, int x, int y, int w, int h) {
  std::vector<unsigned long> out;
  XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (img == nullptr) return out;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.push_back(XGetPixel(img, i, j) & 0xFFFFFF);
  XDestroyImage(img);
  return out;
}

// The window of another program as the server holds it: its frame among
// the root's children (itself on a bare server).
XWin Other_As_XWin(Display* dpy, Window w) {
  XWin x;
  x.id = w;
  x.top = w;
  for (int guard = 0; guard < 16; ++guard) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    if (XQueryTree(dpy, x.top, &root, &parent, &kids, &n) == 0) break;
    if (kids != nullptr) XFree(kids);
    if (parent == root || parent == 0) break;
    x.top = parent;
  }
  return x;
}

// A desk with the program at rest in its main loop, its main window shown
// and holding the keys; the parameter names the window manager ("" none).
class DeskInput : public xdesk::DeskFixture {
 protected:
  bool Popup_Up(XWin& out, int seconds = 30) {
    return Desk::Wait_For(
        [&] {
          const std::vector<XWin> p = desk_.Popups();
          if (p.empty()) return false;
          out = p.front();
          return true;
        },
        seconds);
  }
  // Lit pixels on the menu bar (its strip along the window's top).
  size_t Bar_Lit() {
    XWin now;
    if (!desk_.Main(now)) return 0;
    return Count_Colour(desk_.Dpy(), now.x, now.y, std::min(now.w, 500), 19, kLit);
  }
  // The File title, at the left end of the bar.
  bool Click_File() { return desk_.Click(main_.x + 24, main_.y + 9); }
  // A window of another program below the main window (or at the screen's
  // foot), with what the server says of it.
  Window Other_Below(XWin& as) {
    other_y_ = std::min(main_.y + main_.h + 40, 1024 - 150);
    const Window w = desk_.Other_Window(20, other_y_, 400, 120);
    as = Other_As_XWin(desk_.Dpy(), w);
    return w;
  }
  // The middle of that window.
  bool Click_Other() { return desk_.Click(20 + 200, other_y_ + 60); }
  // Whether a key press reached window w of the test's own connection.
  bool Key_Arrived(Window w) {
    XSync(desk_.Dpy(), False);
    XEvent e;
    return XCheckTypedWindowEvent(desk_.Dpy(), w, KeyPress, &e) != 0;
  }

  int other_y_ = 0;
};

// File dropped by a click, then a click on another program's window: the
// menu goes, the bar's title is no longer lit, and the keys typed next are
// that program's, as on a desktop (the manager, or on a bare server the
// program itself, lets the keyboard go where the person clicked). Back in
// the program by a click, its keys are its own again.
TEST_P(DeskInput, AMenuClosesOnAClickOnAnotherProgram) {
  Start_Program();
  if (HasFatalFailure()) return;
  XWin other;
  const Window other_id = Other_Below(other);
  ASSERT_NE(other_id, 0u) << "the other program's window shows";
  // The other window came up with the keys under a manager: back to ours.
  if (!desk_.Keys_Go_To(main_)) {
    ASSERT_TRUE(desk_.Click(main_.x + 40, main_.y + main_.h - 40));
    ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(main_); }, 30)) << "the main window has the keys";
  }
  while (Key_Arrived(other_id)) {
  }
  ASSERT_TRUE(Click_File());
  XWin menu;
  ASSERT_TRUE(Popup_Up(menu)) << "a click on File drops its menu";
  ASSERT_TRUE(Desk::Wait_For([&] { return Bar_Lit() > 100; }, 30)) << "File is lit";
  desk_.Shoot(Mode() + "-file-dropped-beside-another-program");

  ASSERT_TRUE(Click_Other());
  EXPECT_TRUE(Desk::Wait_For([&] { return desk_.Popups().empty(); }, 30)) << "the menu closed";
  EXPECT_TRUE(Desk::Wait_For([&] { return Bar_Lit() == 0; }, 30)) << "the bar's title is lit no longer";
  EXPECT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(other); }, 30))
      << "the other program has the keys (focus: 0x" << std::hex << desk_.Focus() << ")";
  ASSERT_TRUE(desk_.Key("x"));
  EXPECT_TRUE(Desk::Wait_For([&] { return Key_Arrived(other_id); }, 30)) << "the key typed went to the other program";
  desk_.Shoot(Mode() + "-menu-closed-by-a-click-on-another-program");
  ASSERT_TRUE(desk_.Program_Runs()) << desk_.Program_Errors();

  // An empty spot of the start screen, at the window's foot.
  ASSERT_TRUE(desk_.Click(main_.x + 40, main_.y + main_.h - 40));
  Expect_Keys_Reach_The_Program("after a click back on the program");
}

// A dropped list (the file dialog's file types) closes on a press on the
// bare screen outside the program, its dialog staying with the keys.
TEST_P(DeskInput, AListClosesOnAPressOutsideTheProgram) {
  Start_Program();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(desk_.Key("ctrl+o"));
  XWin dialog;
  ASSERT_TRUE(Dialog(dialog)) << "Ctrl+O opened the file dialog";
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(dialog); }, 30)) << "the dialog has the keys";
  ASSERT_TRUE(desk_.Click(dialog.x + dialog.w - 12, dialog.y + dialog.h - 65));
  XWin list;
  ASSERT_TRUE(Popup_Up(list)) << "a click on the arrow drops the list";
  // The screen's bottom right corner, where no window lies.
  ASSERT_TRUE(desk_.Click(1275, 1019));
  EXPECT_TRUE(Desk::Wait_For([&] { return desk_.Popups().empty(); }, 30)) << "the list closed";
  desk_.Shoot(Mode() + "-list-closed-by-a-press-outside");
  XWin still;
  ASSERT_TRUE(Dialog(still, 1)) << "the dialog stays";
  // A manager may take the keys to itself on a press on the bare screen
  // (openbox does): a click on the dialog's empty corner gives them back.
  if (!GetParam().empty()) {
    ASSERT_TRUE(desk_.Click(dialog.x + 8, dialog.y + dialog.h - 8));
  }
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(dialog); }, 30)) << "the dialog has the keys";
  ASSERT_TRUE(desk_.Key("Escape"));
  ASSERT_TRUE(No_Dialog()) << "Escape closed the dialog";
  Expect_Keys_Reach_The_Program("after the list and its dialog");
}

// Under a window manager, the main window dragged by its title bar (at a
// person's pace: the managers take a drag made in no time for a click) while
// File is dropped: the menu goes (it would stay behind where the window was).
TEST_P(DeskInput, AMenuClosesWhenItsWindowIsMoved) {
  if (GetParam().empty()) GTEST_SKIP() << "no frame to move a window by without a window manager";
  Start_Program();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(desk_.Key("alt+f"));
  XWin menu;
  ASSERT_TRUE(Popup_Up(menu)) << "Alt+F drops File";
  // The frame as the manager has it now.
  ASSERT_TRUE(desk_.Main(main_));
  XWindowAttributes frame{};
  ASSERT_NE(XGetWindowAttributes(desk_.Dpy(), main_.top, &frame), 0);
  ASSERT_GT(main_.y - frame.y, 8) << "the manager's frame has a title bar above the window";
  const int grab_x = main_.x + main_.w / 2, grab_y = (frame.y + main_.y) / 2;
  std::vector<std::string> drag = {"mousemove", "--sync", std::to_string(grab_x), std::to_string(grab_y),
                                   "mousedown", "1", "sleep", "0.1"};
  for (int step = 1; step <= 4; ++step) {
    const std::vector<std::string> move = {"mousemove", "--sync", std::to_string(grab_x + 15 * step),
                                           std::to_string(grab_y + 10 * step), "sleep", "0.05"};
    drag.insert(drag.end(), move.begin(), move.end());
  }
  drag.insert(drag.end(), {"sleep", "0.1", "mouseup", "1"});
  ASSERT_TRUE(desk_.Xdotool(drag));
  XWin moved;
  EXPECT_TRUE(Desk::Wait_For([&] { return desk_.Main(moved) && moved.y != main_.y; }, 30)) << "the window moved";
  EXPECT_TRUE(Desk::Wait_For([&] { return desk_.Popups().empty(); }, 30)) << "the menu closed";
  EXPECT_TRUE(Desk::Wait_For([&] { return Bar_Lit() == 0; }, 30)) << "the bar's title is lit no longer";
  desk_.Shoot(Mode() + "-menu-closed-by-a-move");
  main_ = moved;
  Expect_Keys_Reach_The_Program("after the move");
}

// The wheel turned (buttons 5 and 4 through the server) over the file
// dialog's list, the name field holding the keys: the list shows other
// rows, and the first ones again when turned back.
TEST_P(DeskInput, TheWheelScrollsTheFileDialogsListUnderThePointer) {
  for (int i = 0; i < 60; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/f%02d.CD4", i);
    testdir::Write_Text(desk_.Dir() + name, "x");
  }
  Start_Program();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(desk_.Key("ctrl+o"));
  XWin dialog;
  ASSERT_TRUE(Dialog(dialog)) << "Ctrl+O opened the file dialog";
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(dialog); }, 30)) << "the dialog has the keys";
  // The list fills the dialog's middle, between the folder line and the name field.
  const int lx = dialog.x + 30, ly = dialog.y + 60, lw = dialog.w - 80, lh = 180;
  std::vector<unsigned long> first;
  ASSERT_TRUE(Desk::Wait_For(
      [&] {
        const std::vector<unsigned long> now = Pixels(desk_.Dpy(), lx, ly, lw, lh);
        const bool steady = now == first;
        first = now;
        return steady;
      },
      30));
  const std::string x = std::to_string(dialog.x + dialog.w / 2), y = std::to_string(dialog.y + 150);
  ASSERT_TRUE(desk_.Xdotool({"mousemove", "--sync", x, y, "click", "5", "click", "5"}));
  EXPECT_TRUE(Desk::Wait_For([&] { return Pixels(desk_.Dpy(), lx, ly, lw, lh) != first; }, 30))
      << "the list shows other rows";
  desk_.Shoot(Mode() + "-file-list-wheeled");
  ASSERT_TRUE(desk_.Xdotool({"click", "4", "click", "4", "click", "4"}));
  EXPECT_TRUE(Desk::Wait_For([&] { return Pixels(desk_.Dpy(), lx, ly, lw, lh) == first; }, 30))
      << "turned back, the list shows its first rows again";
  ASSERT_TRUE(desk_.Key("Escape"));
  ASSERT_TRUE(No_Dialog());
}

INSTANTIATE_TEST_SUITE_P(XvfbDesk, DeskInput, ::testing::Values("", "openbox", "metacity"),
                         &xdesk::DeskFixture::Param_Name);

// A keyboard that has keys for the symbols, as a person's of a language that
// writes them: keycodes that bring nothing are given them (from the top).
bool Keys_For(Display* dpy, const std::vector<KeySym>& syms) {
  int min = 0, max = 0, per = 0;
  XDisplayKeycodes(dpy, &min, &max);
  KeySym* map = XGetKeyboardMapping(dpy, KeyCode(min), max - min + 1, &per);
  if (map == nullptr) return false;
  size_t next = 0;
  for (int kc = max; kc >= min && next < syms.size(); --kc) {
    bool none = true;
    for (int i = 0; i < per; ++i) none = none && map[size_t(kc - min) * size_t(per) + size_t(i)] == NoSymbol;
    if (!none) continue;
    KeySym both[2] = {syms[next], syms[next]};
    XChangeKeyboardMapping(dpy, kc, 2, both, 1);
    ++next;
  }
  XFree(map);
  XSync(dpy, False);
  return next == syms.size();
}

// Letters beyond ASCII typed through the X server (xdotool, on a keyboard
// with keys for them) into a new text of the Text phase on a bare server,
// the program running under the C locale (LC_ALL=C, LANG=C), and with no
// input method to be had (XMODIFIERS naming one that does not run), in the
// C locale and in a UTF-8 one: the project saved by Ctrl+S holds them, read
// back.
class XvfbTyping : public programshot::PanelTree {
 protected:
  void SetUp() override {
    programshot::PanelTree::SetUp();
    if (HasFatalFailure()) return;
    const std::string missing = Desk::Missing(std::string());
    if (!missing.empty()) GTEST_SKIP() << missing;
    Start_First_Run("xvfb-input");
    gs.controller = HUMAN;
    gs.tool_show = true;
    gs.curr_phase = NODOC_PHASE;
    Config_All();
    std::string why;
    ASSERT_TRUE(desk_.Start(std::string(), why)) << why;
  }
  void TearDown() override {
    if (HasFailure()) {
      desk_.Keep("failed");
      std::printf("the desk's folder (program's output): %s\n", desk_.Dir().c_str());
    } else {
      std::filesystem::remove_all(dir_);
    }
    desk_.Stop();
    Bar_Stop();
    programshot::PanelTree::TearDown();
  }
  Desk desk_;
};

TEST_F(XvfbTyping, LettersBeyondAsciiTypedReachTheSavedTextWhateverTheLocale) {
  Open_Disc();
  if (HasFatalFailure()) return;
  Step([] { SV_Set_Enum(SV_PHASE, TEXT_PHASE); });
  Config_All();
  const Rect button = programshot::OneShot_Rect(TEXT_NEW_BUTTON);
  ASSERT_FALSE(EmptyRect(button)) << "the new-text button is laid out";
  const struct {
    const char* name;
    const char* lc_all;
    const char* xmodifiers;
  } cases[] = {
      {"c-locale", "C", nullptr},
      {"c-locale-no-input-method", "C", "@im=absent"},
      {"utf8-locale-no-input-method", "C.UTF-8", "@im=absent"},
  };
  std::vector<std::string> projects;
  for (const auto& c : cases) {
    projects.push_back(desk_.Dir() + "/" + c.name + ".CD4");
    ASSERT_TRUE(Write_Project(projects.back()));
  }
  ASSERT_TRUE(Keys_For(desk_.Dpy(), {XStringToKeysym("eacute"), XStringToKeysym("EuroSign"),
                                     XStringToKeysym("odoubleacute")}));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string& project = projects[i];
    const std::string ready = shots_ + "/" + c.name + "-1-text-opened.png";
    std::filesystem::remove(ready);
    const auto written = std::filesystem::last_write_time(project);
    {
      const testdir::EnvGuard all("LC_ALL", c.lc_all), lang("LANG", "C"), ctype("LC_CTYPE", nullptr),
          im("XMODIFIERS", c.xmodifiers);
      // The editor opened on a new text by the button, clicked once and then again.
      ASSERT_TRUE(desk_.Start_Program("wait 30\n" + labelsession::Open_Project(project) + "wait 60\n" +
                                      Phase_Click(TEXT_PHASE) + "wait 20\n" + programshot::Click(button) +
                                      "wait 20\n" + programshot::Click(button) + "wait 20\nsnapshot " + ready +
                                      "\n"));
    }
    XWin main;
    ASSERT_TRUE(Desk::Wait_For([&] { return std::filesystem::exists(ready) && desk_.Main(main); }, 120))
        << "the editor opened (" << desk_.Program_Errors() << ")";
    ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Main(main) && desk_.Keys_Go_To(main); }, 60))
        << "the program has the keys";
    {
      // xdotool reads what it types in its own locale: UTF-8, whatever the test's.
      const testdir::EnvGuard typist("LC_ALL", "C.UTF-8");
      ASSERT_TRUE(desk_.Xdotool({"type", "--delay", "40", "a\u00e9\u20ac\u0151b"}))
          << testdir::Read_Text(desk_.Dir() + "/clients.txt");
      ASSERT_TRUE(desk_.Xdotool({"key", "--delay", "40", "KP_Enter"}));
      desk_.Shoot(std::string("bare-typed-") + c.name);
      ASSERT_TRUE(desk_.Xdotool({"key", "--delay", "40", "ctrl+s"}));
    }
    EXPECT_TRUE(Desk::Wait_For(
        [&] {
          std::error_code ec;
          return std::filesystem::last_write_time(project, ec) != written && !ec;
        },
        60))
        << "Ctrl+S saved the project";
    EXPECT_EQ(desk_.End_Program(), 0) << desk_.Program_Errors();
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    doctests::Close_Document();
    FSSpec spec{};
    ASSERT_TRUE(Path_From_Text(spec, projects[i].c_str()));
    ASSERT_TRUE(Read_DISC(spec, false));
    std::vector<std::u16string> texts;
    const a_oj_master& oj = Doc_Unit(1)->oj;
    for (int32 k = 0; k < oj.nlist; ++k)
      if (oj.list[k].kind == TEXT_BLOCK) {
        std::u16string t;
        for (int32 j = 0; j + 1 < oj.list[k].om->nxyl; ++j) t.push_back(char16_t(oj.list[k].om->xyl[j].cc_char));
        texts.push_back(t);
      }
    EXPECT_EQ(texts, std::vector<std::u16string>{u"a\u00e9\u20ac\u0151b"}) << "the saved project's text";
  }
}

}  // namespace
