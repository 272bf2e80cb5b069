// The main window's menu bar on the desktop backend under Xvfb (no window
// manager), used as a person uses it: keys and clicks go through the X
// server, and what the bar and its drop-downs show is read from the X
// server's screen (xvfb_menu_util.h). Screens of each session stay under
// <build>/snapshots/xvfb-menubar. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LabelSessionSupport.h"
#include "TestSupport.h"
#include "host/HostScript.h"
#include "xvfb_menu_util.h"

namespace {

namespace fs = std::filesystem;
using xvfbmenu::Near;
using xvfbmenu::Wait_Until;

// The titles of the start screen's bar, left to right (Edit, Zoom, Import
// and Export are greyed there).
enum { kFile = 0, kEdit, kOptions, kZoom, kImport, kExport, kHelp, kTitles };

class XvfbMenuBar : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!On_Path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (!fs::exists(VELMOR4_EXE)) GTEST_SKIP() << "the program is not built";
    const std::string why = desk_.Start();
    ASSERT_EQ(why, "");
    const char* base = std::getenv("TMPDIR");
    std::string t = std::string(base && *base ? base : "/tmp") + "/velmor-menubar-XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back(0);
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    dir_ = buf.data();
    fs::create_directories(dir_ + "/config");
    const std::string exe = VELMOR4_EXE;
    shots_ = exe.substr(0, exe.find_last_of('/')) + "/snapshots/xvfb-menubar";
    fs::create_directories(shots_);
  }
  void TearDown() override {
    program_.Kill();
    desk_.Stop();
    if (dir_.empty()) return;
    if (HasFailure()) std::fprintf(stderr, "the session's files are kept in %s\n", dir_.c_str());
    else fs::remove_all(dir_);
  }

  // Starts the program on the sdl backend with its home in the test's
  // folder and waits for its window and menu bar.
  // start_screen: the program shows its start screen, whose bar has kTitles
  // titles (else the bar of an open project, File first).
  void Launch(const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {},
              bool start_screen = true) {
    std::vector<std::string> argv{VELMOR4_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> e{"HOME=" + dir_, "XDG_CONFIG_HOME=" + dir_ + "/config", "XDG_RUNTIME_DIR=" + dir_,
                               "VELMOR_OPEN_COMMAND=true", "VELMOR_BACKEND=sdl", "DISPLAY=" + desk_.Display_Name()};
    e.insert(e.end(), env.begin(), env.end());
    ASSERT_TRUE(program_.Start(argv, e, dir_ + "/err.txt"));
    ASSERT_TRUE(Wait_Until([&] { return desk_.Main(main_) && xvfbmenu::Find_Bar(desk_, main_, bar_); }))
        << "no window with a menu bar showed: " << Err();
    // The bar is drawn once the window is: wait for all its titles.
    ASSERT_TRUE(Wait_Until([&] {
      return desk_.Main(main_) && xvfbmenu::Find_Bar(desk_, main_, bar_) &&
             (start_screen ? bar_.titles.size() == kTitles : bar_.titles.size() >= kTitles);
    })) << "the bar shows " << bar_.titles.size() << " titles";
    if (start_screen) Have_Keyboard();
  }
  // The keyboard on the main window, as a window manager gives it (at the
  // start, when a dialog has closed), and one round of the bar by keys: once
  // it is done the program has seen the focus come and takes a click as a
  // click, not as the one that brings it to the front.
  void Have_Keyboard() {
    Key("Alt_L+f");
    ASSERT_TRUE(Wait_Until([&] { return Dropped(kFile); })) << "Alt+F drops File\n" << Err();
    Key("Escape");
    ASSERT_TRUE(Wait_Until([&] { return !Any_Dropped(); })) << "Escape closes File\n" << Err();
    Key("Escape");
    ASSERT_TRUE(Wait_Until([&] { return None_Lit(); })) << "Escape leaves the bar\n" << Err();
  }

  std::string Err() const {
    std::ifstream in(dir_ + "/err.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  xvfbmenu::Pixels Screen() { return desk_.Grab(0, 0, 1280, 1024); }
  void Shot(const std::string& name) {
    const xvfbmenu::Pixels p = Screen();
    std::vector<uint32> px(p.px.size());
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | p.px[i];
    std::string why;
    EXPECT_TRUE(Host_Write_PNG(shots_ + "/" + name + ".png", px.data(), p.w, p.h, why)) << why;
  }

  // Title i is lit (its rectangle filled with the highlight).
  bool Lit(int i) {
    const auto [l, r] = bar_.titles[size_t(i)];
    const xvfbmenu::Pixels p = desk_.Grab(l, bar_.top, r - l, bar_.bottom - bar_.top);
    const size_t area = size_t(r - l) * size_t(bar_.bottom - bar_.top);
    return p.Count(l, bar_.top, r, bar_.bottom, [](uint32_t c) { return c == xvfbmenu::kLit; }) * 2 > area;
  }
  bool None_Lit() {
    for (int i = 0; i < kTitles; ++i)
      if (Lit(i)) return false;
    return true;
  }
  // Title i's drop-down shows under it: a framed face from the title's left edge down.
  bool Dropped(int i) {
    const int l = bar_.titles[size_t(i)].first, top = bar_.bottom;
    const xvfbmenu::Pixels p = desk_.Grab(l - 3, top, 86, 60);
    // The frame's left edge within a pixel or two of where the title's rectangle was read.
    bool frame = false;
    for (int x = l - 3; x <= l + 3 && !frame; ++x)
      frame = p.Count(x, top + 2, x + 1, top + 40, [](uint32_t c) { return c == 0x606060; }) >= 36;
    const size_t face = p.Count(l + 5, top + 3, l + 80, top + 60, [](uint32_t c) {
      return c == xvfbmenu::kPopupFill || c == xvfbmenu::kLit;
    });
    return frame && face * 2 > size_t(75 * 57);
  }
  bool Any_Dropped() {
    for (int i = 0; i < kTitles; ++i)
      if (Dropped(i)) return true;
    return false;
  }
  // The bar's File and Options titles (enabled at the start screen) are
  // drawn in black, or else (dead) in grey only.
  size_t Black_Ink() {
    size_t n = 0;
    for (int i : {kFile, kOptions}) {
      const auto [l, r] = bar_.titles[size_t(i)];
      const xvfbmenu::Pixels p = desk_.Grab(l, bar_.top, r - l, bar_.bottom - bar_.top);
      n += p.Count(l, bar_.top, r, bar_.bottom, [](uint32_t c) { return Near(c, 0x000000, 60); });
    }
    return n;
  }
  bool Bar_Alive() { return Black_Ink() > 10 && !Any_Dropped(); }
  bool Bar_Dead() {
    const auto [l, r] = bar_.titles[kFile];
    const xvfbmenu::Pixels p = desk_.Grab(l, bar_.top, r - l, bar_.bottom - bar_.top);
    return Black_Ink() == 0 && p.Count(l, bar_.top, r, bar_.bottom, [](uint32_t c) { return Near(c, 0x808080, 24); }) > 10;
  }
  // The middle of title i.
  int Title_X(int i) const { return (bar_.titles[size_t(i)].first + bar_.titles[size_t(i)].second) / 2; }
  int Title_Y() const { return (bar_.top + bar_.bottom) / 2; }
  void Click_Title(int i) { desk_.Click(Title_X(i), Title_Y()); }
  void Key(const std::string& combo) { ASSERT_TRUE(desk_.Key(combo)) << combo; }
  // Whether the program's window shows more than the main window: a dialog or alert.
  size_t Titled_Windows() {
    size_t n = 0;
    for (const xvfbmenu::TopWindow& t : desk_.Tops()) n += !t.name.empty() && !t.override_redirect ? 1 : 0;
    return n;
  }

  xvfbmenu::Desk desk_;
  xvfbmenu::Program program_;
  xvfbmenu::TopWindow main_;
  xvfbmenu::Bar bar_;
  std::string dir_, shots_;
};

#define WAIT_FOR(cond, what)                                                  \
  do {                                                                        \
    if (!Wait_Until([&] { return (cond); })) {                                \
      Shot(std::string("failed-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()); \
      FAIL() << "not seen: " << what << "\n" << Err();                       \
    }                                                                         \
  } while (0)

// Alt with a title's letter drops that title's menu (and nothing of it is
// chosen by the letter); Escape closes the menu leaving the title lit, and
// a second Escape leaves the bar. F10 lights the bar; Left and Right move
// along it, dropping menus once one has dropped, past a greyed title too;
// Return opens and chooses. The about box chosen so greys the bar.
TEST_F(XvfbMenuBar, KeyboardOnlyUseOfTheMenus) {
  Launch();
  if (HasFatalFailure()) return;
  Shot("0-start");
  const struct {
    const char* keys;
    int title;
  } mnemonics[] = {{"Alt_L+h", kHelp}, {"Alt_L+o", kOptions}, {"Alt_L+f", kFile}};
  for (const auto& m : mnemonics) {
    Key(m.keys);
    WAIT_FOR(Dropped(m.title) && Lit(m.title), m.keys << " drops its menu");
    Shot(std::string("1-") + m.keys);
    Key("Escape");
    WAIT_FOR(!Any_Dropped() && Lit(m.title), m.keys << ", Escape: the menu closed, its title lit");
    Key("Escape");
    WAIT_FOR(None_Lit() && Bar_Alive(), m.keys << ", Escape, Escape: the bar left");
  }

  Key("F10");
  WAIT_FOR(Lit(kFile) && !Any_Dropped(), "F10 lights File");
  Key("Right");
  WAIT_FOR(Lit(kEdit) && !Lit(kFile), "Right lights Edit");
  Key("Right");
  WAIT_FOR(Lit(kOptions) && !Any_Dropped(), "Right lights Options");
  Key("Down");
  WAIT_FOR(Dropped(kOptions), "Down drops Options");
  Key("Left");
  WAIT_FOR(Lit(kEdit) && !Any_Dropped(), "Left lights the greyed Edit, which drops nothing");
  Key("Left");
  WAIT_FOR(Dropped(kFile), "Left past the greyed Edit drops File");
  Shot("2-left-past-edit");
  Key("Escape");
  WAIT_FOR(Lit(kFile) && !Any_Dropped(), "Escape closes File");
  Key("Escape");
  WAIT_FOR(None_Lit(), "the second Escape leaves the bar");

  // Help's last item, the about box, by the keyboard alone.
  ASSERT_EQ(Titled_Windows(), 1u);
  Key("F10");
  WAIT_FOR(Lit(kFile), "F10 lights File");
  Key("Left");
  WAIT_FOR(Lit(kHelp), "Left from File wraps to Help");
  Key("Return");
  WAIT_FOR(Dropped(kHelp), "Return drops Help");
  Key("Up");  // from the first item round to the last, the about box
  Key("Return");
  WAIT_FOR(Titled_Windows() == 2u && Bar_Dead(), "the about box is up over a dead bar");
  Shot("3-about");
  Key("Escape");
  WAIT_FOR(Titled_Windows() == 1u && Bar_Alive() && None_Lit(), "the about box closed, the bar alive");
  EXPECT_TRUE(program_.Running()) << Err();
}

// Alt with a title's letter typed as fast as xdotool types (12 ms between
// events), several in a row so that each comes while the menu of the one
// before is dropped, on a bare server: the last one's title is lit every
// time and its menu dropped (none for a greyed title), never the bar left
// lit at File as by Alt alone. (The pop-up shown for each letter must not
// take the keyboard: were the focus to go to it and back, the keys held
// would seem let go and pressed again between the real ones.)
TEST_F(XvfbMenuBar, AltWithALetterDropsItsMenuEveryTime) {
  if (!On_Path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Launch();
  if (HasFatalFailure()) return;
  const struct {
    const char* key;
    int title;
    bool drops;
  } letters[] = {{"alt+h", kHelp, true}, {"alt+o", kOptions, true}, {"alt+f", kFile, true},
                 {"alt+x", kExport, false}, {"alt+e", kEdit, false}};
  const auto xdotool = [&](const std::vector<std::string>& keys) {
    std::string cmd = "DISPLAY=" + desk_.Display_Name() + " xdotool key --delay 12";
    for (const std::string& k : keys) cmd += " " + k;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  };
  for (int round = 0; round < 60; ++round) {
    const size_t n = 2 + size_t(round) % 4;  // two to five letters
    std::vector<std::string> keys;
    for (size_t i = 0; i < n; ++i) keys.push_back(letters[i].key);
    const auto& last = letters[n - 1];
    xdotool(keys);
    WAIT_FOR(Lit(last.title) && (last.drops ? Dropped(last.title) : !Any_Dropped()) &&
                 (last.title == kFile || !Lit(kFile)),
             "round " << round << ", " << n << " letters: " << last.key << " drops its menu");
    xdotool({"Escape", "Escape"});
    WAIT_FOR(None_Lit() && !Any_Dropped(), "round " << round << ": Escape, Escape left the bar");
  }
  Shot("7-after-the-rounds");
  EXPECT_TRUE(program_.Running()) << Err();
}

// Alt with a shortcut's key does the shortcut and leaves the bar alone: the
// keys after it are the program's. (Were the bar lit, Down would drop File
// and the menu would take Ctrl+O.)
TEST_F(XvfbMenuBar, AltWithAShortcutKeyLeavesTheBarAlone) {
  Launch();
  if (HasFatalFailure()) return;
  for (const char* combo : {"Alt_L+1", "Alt_L+2", "Alt_L+bracketleft", "Alt_L+bracketright"}) {
    Key(combo);
    Key("Down");
    Key("Control_L+o");
    WAIT_FOR(Titled_Windows() == 2u && Bar_Dead() && None_Lit(), combo << ", Ctrl+O: the open dialog is up");
    Key("Escape");
    WAIT_FOR(Titled_Windows() == 1u && Bar_Alive() && None_Lit(), combo << ": the open dialog closed");
  }
  EXPECT_TRUE(program_.Running()) << Err();
}

// A menu closed by Escape leaves its title lit; the next click acts where it
// lands (a tab of the start screen turns) and leaves the bar, and so does a
// shortcut. With a menu dropped, the pointer slid along the bar drops each
// enabled title's menu, also past greyed ones.
TEST_F(XvfbMenuBar, AClickOrAShortcutAfterEscapeActsWhereItLands) {
  Launch();
  if (HasFatalFailure()) return;
  // The start screen's second tab, "Recent Projects", lies in the middle of
  // the window under the bar; what it shows is the panel below the tabs.
  const int tab_x = main_.x + main_.w / 2, tab_y = bar_.bottom + 32;
  const int panel_top = bar_.bottom + 70, panel_bottom = main_.y + main_.h - 10;
  const xvfbmenu::Pixels before = desk_.Grab(main_.x, panel_top, main_.w, panel_bottom - panel_top);
  Click_Title(kFile);
  WAIT_FOR(Dropped(kFile) && Lit(kFile), "a click on File drops it");
  Key("Escape");
  WAIT_FOR(!Any_Dropped() && Lit(kFile), "Escape closes File, its title lit");
  desk_.Click(tab_x, tab_y);
  WAIT_FOR(None_Lit() && desk_.Grab(main_.x, panel_top, main_.w, panel_bottom - panel_top).px != before.px,
           "the click on the tab turned it and left the bar");
  Shot("4-tab-after-escape");

  Click_Title(kFile);
  WAIT_FOR(Dropped(kFile), "a click on File drops it");
  Key("Escape");
  WAIT_FOR(!Any_Dropped() && Lit(kFile), "Escape closes File");
  Key("Control_L+o");
  WAIT_FOR(Titled_Windows() == 2u && Bar_Dead() && None_Lit(), "Ctrl+O after Escape opens the open dialog");
  Key("Escape");
  WAIT_FOR(Titled_Windows() == 1u && Bar_Alive(), "the open dialog closed");

  // Clicked on File, then the pointer slid along the bar.
  Have_Keyboard();
  Click_Title(kFile);
  WAIT_FOR(Dropped(kFile), "a click on File drops it");
  for (int i : {kEdit, kOptions, kZoom, kImport, kExport, kHelp}) {
    desk_.Move(Title_X(i), Title_Y());
    WAIT_FOR(Lit(i), "the slide reached title " << i);
    if (i == kOptions || i == kHelp) WAIT_FOR(Dropped(i), "the slide drops title " << i);
    else WAIT_FOR(!Any_Dropped(), "the greyed title " << i << " drops nothing");
  }
  Shot("5-slid-to-help");
  // Left goes back past the greyed ones.
  for (int i : {kExport, kImport, kZoom}) {
    Key("Left");
    WAIT_FOR(Lit(i) && !Any_Dropped(), "Left lights the greyed title " << i);
  }
  Key("Left");
  WAIT_FOR(Dropped(kOptions), "Left from Help past the greyed titles drops Options");
  Key("Escape");
  WAIT_FOR(Lit(kOptions) && !Any_Dropped(), "Escape closes Options");
  Key("Escape");
  WAIT_FOR(None_Lit() && Bar_Alive(), "two Escapes leave the bar");
}

// While alert 73 ("The print was saved as ...") is up, the main window's
// bar is drawn dead and takes no click: neither File nor its Quit opens or
// runs; once the alert is answered the bar works again.
TEST_F(XvfbMenuBar, TheBarIsDeadUnderAnAlert) {
  const std::string project = dir_ + "/disc.CD4", pdf = dir_ + "/print.pdf";
  ASSERT_TRUE(labelsession::Write_CD_Project(project));
  std::ofstream(dir_ + "/s.txt") << "wait 30\nanswer alert 1\nkey Ctrl+P\n";  // the print dialog: Print
  Launch({project}, {"VELMOR_SCRIPT=" + dir_ + "/s.txt", "VELMOR_PRINT=file", "VELMOR_PRINT_OUTPUT=" + pdf}, false);
  if (HasFatalFailure()) return;
  WAIT_FOR(Err().find("alert 73") != std::string::npos && Titled_Windows() == 2u, "alert 73 is up");
  // The project's bar, read again as it is now.
  WAIT_FOR(xvfbmenu::Find_Bar(desk_, main_, bar_) && bar_.titles.size() >= kTitles, "the project's bar");
  WAIT_FOR(Bar_Dead(), "the bar is drawn dead under the alert");
  Shot("6-alert");
  // File, then where its Quit would be (below six items, two separators and two items).
  Click_Title(kFile);
  desk_.Click(Title_X(kFile) + 10, bar_.bottom + 2 + 6 * 20 + 9 + 2 * 20 + 9 + 10);
  Key("F10");
  Key("Alt_L+f");
  // The alert has the keyboard: Return answers it.
  Key("Return");
  WAIT_FOR(Titled_Windows() == 1u && Bar_Alive() && None_Lit(), "the alert answered, the bar alive and nothing open");
  ASSERT_TRUE(program_.Running()) << "the program ended under the alert\n" << Err();
  EXPECT_EQ(Err().find("alert 73", Err().find("alert 73") + 1), std::string::npos) << "printed twice\n" << Err();
  EXPECT_TRUE(fs::exists(pdf));
  Have_Keyboard();
  Click_Title(kFile);
  WAIT_FOR(Dropped(kFile), "File drops once the alert is gone");
  Key("Escape");
  WAIT_FOR(Lit(kFile) && !Any_Dropped(), "Escape closes File");
  Key("Escape");
  WAIT_FOR(None_Lit(), "the bar left");
  program_.Signal(SIGTERM);
  ASSERT_TRUE(program_.Wait_End(30)) << "SIGTERM did not end the program";
  EXPECT_TRUE(WIFEXITED(program_.Exit_Status()) && WEXITSTATUS(program_.Exit_Status()) == 0) << Err();
}

// SIGTERM ends the program whatever the bar is doing: a menu dropped, or
// closed by Escape with its title still lit.
TEST_F(XvfbMenuBar, SigtermEndsTheProgramWhileTheBarIsTracked) {
  for (const bool escaped : {true, false}) {
    SCOPED_TRACE(escaped ? "after Escape" : "with File dropped");
    Launch();
    if (HasFatalFailure()) return;
    Click_Title(kFile);
    WAIT_FOR(Dropped(kFile), "a click on File drops it");
    if (escaped) {
      Key("Escape");
      WAIT_FOR(!Any_Dropped() && Lit(kFile), "Escape closes File");
    }
    program_.Signal(SIGTERM);
    ASSERT_TRUE(program_.Wait_End(30)) << "SIGTERM did not end the program\n" << Err();
    EXPECT_TRUE(WIFEXITED(program_.Exit_Status()) && WEXITSTATUS(program_.Exit_Status()) == 0) << Err();
  }
}

}  // namespace
