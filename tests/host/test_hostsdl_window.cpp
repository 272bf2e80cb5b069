// The main window living with a desktop: the real program on the sdl
// backend under Xvfb, on a bare server and under two window managers
// (openbox, metacity), driven from outside through the server (xdotool) as
// a desktop and a person drive it. A window the desktop minimises comes
// back when the desktop restores it and shows its whole view again, alone
// or with a dialog; the program's own minimise leaves it reachable; the
// window tells the manager its least size and keeps it, remembers its size
// and place for the next run; and the click that brings the program forward
// also acts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "XvfbDeskSupport.h"
#include "host/HostScript.h"

namespace {

using xdesk::Desk;
using xdesk::XWin;

// The least size of the main window.
constexpr int kLeastW = 808, kLeastH = 620;
// Where the preferences record keeps the main window's rectangle (top,
// left, bottom, right as 16-bit numbers of this machine's order).
constexpr std::streamoff kTotWindowAt = 2146;
// The height of the menu bar along the top of the main window.
constexpr int kMenuBarH = 20;

struct Box {
  int top = 0, left = 0, bottom = 0, right = 0;
};

class WindowDesk : public xdesk::DeskFixture {
 protected:
  std::string Prefs() const { return desk_.Dir() + "/config/velmor4/Velmor4.ini"; }

  // The program started (the desk's start), on a bare server that stays
  // bare.
  void Start_Program(const std::string& before = "", const std::string& after = "") {
    DeskFixture::Start_Program(before, after);
    if (HasFatalFailure()) return;
    // A bare server must stay bare: on a shared machine a window manager
    // started for another desk could end up on this display.
    if (GetParam().empty()) {
      ASSERT_FALSE(Wm_Present()) << "a window manager runs on the bare server";
    }
  }
  // (A script that goes on may have minimised the window by the time it
  // is looked for: the manager still lists it.)
  bool Main_Shows(const std::string& after) override {
    return desk_.Main(main_) || (!after.empty() && Listed(main_));
  }
  // Whether a window manager says on the root window that it runs.
  bool Wm_Present() {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(desk_.Dpy(), DefaultRootWindow(desk_.Dpy()),
                                          XInternAtom(desk_.Dpy(), "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                                          XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
                       data != nullptr && n == 1;
    if (data != nullptr) XFree(data);
    return found;
  }
  // A copy of an example project (beside the program) in the desk's
  // folder: its path, "" when it could not be copied.
  std::string Example_Project() {
    const std::string exe = VELMOR4_EXE, path = desk_.Dir() + "/cd.CD4";
    std::error_code ec;
    std::filesystem::copy_file(exe.substr(0, exe.find_last_of('/')) + "/Templates/CD labels.CD4", path, ec);
    return ec ? std::string() : path;
  }
  // The main window among those the window manager lists, shown or not
  // (its id only).
  bool Listed(XWin& out) {
    for (Window w : desk_.Managed()) {
      char* name = nullptr;
      const bool ours = XFetchName(desk_.Dpy(), w, &name) != 0 && name != nullptr &&
                        std::strncmp(name, "Velmor 4", 8) == 0;
      if (name != nullptr) XFree(name);
      Window owner = 0;
      if (ours && XGetTransientForHint(desk_.Dpy(), w, &owner) == 0) {
        out = XWin{};
        out.id = w;
        return true;
      }
    }
    return false;
  }
  // Ends the program as a desktop does; it ends normally.
  void End_Program() { ASSERT_EQ(desk_.End_Program(), 0) << desk_.Program_Errors(); }

  // The manager's state of a window, and whether the server shows it.
  long State(Window w) { return desk_.Wm_State(w); }
  bool Viewable(Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(desk_.Dpy(), w, &a) != 0 && a.map_state == IsViewable;
  }
  bool Iconic(Window w) { return State(w) == 3 && !Viewable(w); }
  bool Shown(Window w) { return (GetParam().empty() || State(w) == 1) && Viewable(w); }

  // The screen's pixels (0xRRGGBB) in the w x h rectangle at (x, y).
  std::vector<uint32_t> Pixels(int x, int y, int w, int h) {
    std::vector<uint32_t> out;
    XImage* im = XGetImage(desk_.Dpy(), DefaultRootWindow(desk_.Dpy()), x, y, unsigned(w), unsigned(h), AllPlanes,
                           ZPixmap);
    if (im == nullptr) return out;
    out.resize(size_t(w) * size_t(h));
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) out[size_t(yy) * size_t(w) + size_t(xx)] = uint32_t(XGetPixel(im, xx, yy)) & 0xFFFFFFu;
    XDestroyImage(im);
    return out;
  }
  // How many pixels of the main window's view on the screen differ from
  // what the program drew in it (its snapshot): all of them when the window
  // is not there.
  size_t View_Differences(const std::vector<uint32>& drawn, int32 dw, int32 dh) {
    XWin m;
    if (!desk_.Main(m) || m.w != dw || m.h != dh + kMenuBarH) return drawn.size();
    const std::vector<uint32_t> now = Pixels(m.x, m.y + kMenuBarH, dw, dh);
    if (now.size() != drawn.size()) return drawn.size();
    size_t n = 0;
    for (size_t i = 0; i < now.size(); ++i) n += ((now[i] ^ drawn[i]) & 0xFFFFFFu) != 0 ? 1 : 0;
    return n;
  }
  // After a restore: the window shows again and stays (watched for a
  // while), with the whole of its view drawn as the program drew it.
  void Expect_Restored_Whole(const std::string& how) {
    ASSERT_TRUE(Desk::Wait_For([&] { return Shown(main_.id); }, 30))
        << how << " brought the window back (state " << State(main_.id) << ")";
    EXPECT_FALSE(Desk::Wait_For([&] { return !Shown(main_.id); }, 3))
        << "the window went again after " << how << " (state " << State(main_.id) << ")";
    std::vector<uint32> drawn;
    int32 dw = 0, dh = 0;
    std::string why;
    ASSERT_TRUE(Host_Read_PNG(Ready(), drawn, dw, dh, why)) << why;
    size_t diff = drawn.size();
    EXPECT_TRUE(Desk::Wait_For([&] { return (diff = View_Differences(drawn, dw, dh)) == 0; }, 30))
        << diff << " of " << drawn.size() << " pixels of the view differ from what the program drew, after " << how;
    desk_.Shoot(Mode() + "-restored-" + how);
  }
  // Keys reach the program: Ctrl+O opens the file dialog, which Escape
  // closes again.
  void Expect_Keys_Reach_The_Program(const std::string& when) {
    ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Main(main_) && desk_.Keys_Go_To(main_); }, 30))
        << "the keyboard focus is on the main window " << when << " (focus: 0x" << std::hex << desk_.Focus() << ")";
    ASSERT_TRUE(desk_.Key("ctrl+o"));
    XWin d;
    ASSERT_TRUE(Dialog(d)) << "Ctrl+O typed " << when << " opened the file dialog";
    ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(d); }, 30)) << "the file dialog has the keys";
    ASSERT_TRUE(desk_.Key("Escape"));
    ASSERT_TRUE(Desk::Wait_For([&] { return !Dialog(d, 0); }, 30)) << "Escape closed the file dialog";
  }
  // A click on the File title drops its menu.
  void Expect_File_Click_Drops_The_Menu(const std::string& when) {
    ASSERT_TRUE(desk_.Click(main_.x + 24, main_.y + kMenuBarH / 2));
    EXPECT_TRUE(Desk::Wait_For([&] { return !desk_.Popups().empty(); }, 30))
        << "one click on File " << when << " dropped the menu";
    std::string name = Mode() + "-file-menu-" + when;
    for (char& c : name)
      if (c == ' ' || c == '\'') c = '-';
    desk_.Shoot(name);
    ASSERT_TRUE(desk_.Key("Escape"));
    ASSERT_TRUE(desk_.Key("Escape"));
    ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Popups().empty(); }, 30)) << "Escape closed the menu";
  }

  // The main window's rectangle in the preferences file.
  bool Stored(Box& b) {
    std::ifstream in(Prefs(), std::ios::binary);
    int16_t v[4] = {0, 0, 0, 0};
    if (!in.seekg(kTotWindowAt) || !in.read(reinterpret_cast<char*>(v), sizeof v)) return false;
    b = Box{v[0], v[1], v[2], v[3]};
    return true;
  }
  bool Store(const Box& b) {
    std::fstream io(Prefs(), std::ios::binary | std::ios::in | std::ios::out);
    const int16_t v[4] = {int16_t(b.top), int16_t(b.left), int16_t(b.bottom), int16_t(b.right)};
    return io.seekp(kTotWindowAt) && io.write(reinterpret_cast<const char*>(v), sizeof v) && io.flush();
  }
};

class ManagedDesk : public WindowDesk {};

// Minimised by the desktop (WM_CHANGE_STATE, as a frame's button or a task
// bar asks) and brought back by it (_NET_ACTIVE_WINDOW, as a task bar or
// another program asks): the window comes back, stays, and shows its whole
// view; the keys reach it again.
TEST_P(ManagedDesk, TheDesktopMinimisesAndRestoresTheWindow) {
  Start_Program();
  if (HasFatalFailure()) return;
  for (int round = 1; round <= 2; ++round) {
    ASSERT_TRUE(desk_.Xdotool({"windowminimize", std::to_string(main_.id)}));
    ASSERT_TRUE(Desk::Wait_For([&] { return Iconic(main_.id); }, 30))
        << "round " << round << ": the manager minimised the window (state " << State(main_.id) << ")";
    ASSERT_TRUE(desk_.Xdotool({"windowactivate", std::to_string(main_.id)}));
    Expect_Restored_Whole("activation-" + std::to_string(round));
    if (HasFatalFailure()) return;
  }
  Expect_Keys_Reach_The_Program("after a restore");
  EXPECT_TRUE(desk_.Program_Runs()) << desk_.Program_Errors();
}

// A modal dialog minimised with its window (openbox offers minimise on a
// dialog and takes its window along; under metacity a task bar minimises
// the window, which takes its dialog along): the desktop's restore brings
// both back, the dialog above its window with the keys, and the program
// goes on as before.
TEST_P(ManagedDesk, ADialogMinimisedWithItsWindowComesBackWithIt) {
  const std::string project = Example_Project();
  ASSERT_FALSE(project.empty()) << "the example project beside the program";
  Start_Program("answer open " + project + "\nmenu 302\nwait 30\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(desk_.Key("ctrl+p"));
  XWin dialog;
  ASSERT_TRUE(Dialog(dialog)) << "Ctrl+P opened the print dialog";
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(dialog); }, 30)) << "the print dialog has the keys";
  const Window minimised = GetParam() == "openbox" ? dialog.id : main_.id;
  ASSERT_TRUE(desk_.Xdotool({"windowminimize", std::to_string(minimised)}));
  ASSERT_TRUE(Desk::Wait_For([&] { return Iconic(main_.id) && !Viewable(dialog.id); }, 30))
      << "the window and its dialog went (states " << State(main_.id) << ", " << State(dialog.id) << ")";
  ASSERT_TRUE(desk_.Xdotool({"windowactivate", std::to_string(main_.id)}));
  ASSERT_TRUE(Desk::Wait_For([&] { return Shown(main_.id) && Shown(dialog.id); }, 30))
      << "the restore brought both back (states " << State(main_.id) << ", " << State(dialog.id) << ")";
  EXPECT_FALSE(Desk::Wait_For([&] { return !Shown(main_.id) || !Shown(dialog.id); }, 3))
      << "a window went again after the restore (states " << State(main_.id) << ", " << State(dialog.id) << ")";
  // Read afresh: a manager may frame the windows anew as it maps them again.
  EXPECT_TRUE(Desk::Wait_For(
      [&] {
        return desk_.Main(main_) && Dialog(dialog, 0) && desk_.Stack_Place(dialog.top) > desk_.Stack_Place(main_.top);
      },
      30))
      << "the dialog shows above its window (places " << desk_.Stack_Place(dialog.top) << ", "
      << desk_.Stack_Place(main_.top) << ")";
  desk_.Shoot(Mode() + "-restored-with-the-print-dialog");
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(dialog); }, 30))
      << "the dialog has the keys (focus: 0x" << std::hex << desk_.Focus() << ")";
  ASSERT_TRUE(desk_.Key("Escape"));
  ASSERT_TRUE(Desk::Wait_For([&] { return !Dialog(dialog, 0); }, 30)) << "Escape closed the print dialog";
  Expect_Keys_Reach_The_Program("after the print dialog");
  EXPECT_TRUE(desk_.Program_Runs()) << desk_.Program_Errors();
}

// The program's own minimise (command 32010). Under a window manager the
// window is minimised and the desktop brings it back whole; on a bare
// server, where nothing could bring a minimised window back, it stays
// shown and takes clicks and keys.
TEST_P(WindowDesk, TheProgramsMinimiseLeavesTheWindowReachable) {
  const std::string done = desk_.Dir() + "/minimised.png";
  Start_Program("", "menu 32010\nwait 5\nsnapshot " + done + "\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Desk::Wait_For([&] { return std::filesystem::exists(done); }, 60))
      << "the program ran its minimise (" << desk_.Program_Errors() << ")";
  if (!GetParam().empty()) {
    ASSERT_TRUE(Desk::Wait_For([&] { return Iconic(main_.id); }, 60))
        << "the manager minimised the window (state " << State(main_.id) << ")";
    ASSERT_TRUE(desk_.Xdotool({"windowactivate", std::to_string(main_.id)}));
    Expect_Restored_Whole("activation-after-the-programs-minimise");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(desk_.Main(main_));
  } else {
    EXPECT_FALSE(Desk::Wait_For([&] { return !Viewable(main_.id); }, 2)) << "the window stays shown";
  }
  if (HasFatalFailure()) return;
  Expect_File_Click_Drops_The_Menu("after the program's minimise");
  if (HasFatalFailure()) return;
  Expect_Keys_Reach_The_Program("after the program's minimise");
}

// The least size: the manager is told it, and a desktop that sizes the
// window smaller anyway (or a bare server) gets it back; the size and the
// place the window was given are there at the next start.
TEST_P(WindowDesk, TheWindowKeepsItsLeastSizeAndComesBackWhereItWas) {
  Start_Program();
  if (HasFatalFailure()) return;
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_NE(XGetWMNormalHints(desk_.Dpy(), main_.id, &hints, &supplied), 0);
  EXPECT_TRUE((hints.flags & PMinSize) != 0 && hints.min_width == kLeastW && hints.min_height == kLeastH)
      << "the manager is told the least size: flags 0x" << std::hex << hints.flags << std::dec << ", "
      << hints.min_width << " x " << hints.min_height;

  ASSERT_TRUE(desk_.Xdotool({"windowsize", std::to_string(main_.id), "600", "400"}));
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Main(main_) && main_.w == kLeastW && main_.h == kLeastH; }, 30))
      << "the window keeps its least size: " << main_.w << " x " << main_.h;
  EXPECT_FALSE(Desk::Wait_For([&] { return desk_.Main(main_) && (main_.w < kLeastW || main_.h < kLeastH); }, 2))
      << "the window went below its least size: " << main_.w << " x " << main_.h;
  const XWin sized = main_;
  ASSERT_TRUE(desk_.Xdotool({"windowmove", std::to_string(main_.id), "240", "170"}));
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Main(main_) && (main_.x != sized.x || main_.y != sized.y); }, 30))
      << "the window moved";
  // At rest where the desktop put it: a second with no move (a manager
  // under load may still move it late).
  ASSERT_TRUE(Desk::Wait_For(
      [&] {
        const XWin seen = main_;
        return !Desk::Wait_For([&] { return desk_.Main(main_) && (main_.x != seen.x || main_.y != seen.y); }, 1);
      },
      30))
      << "the window came to rest (last at " << main_.x << ", " << main_.y << ")";
  desk_.Shoot(Mode() + "-least-size-moved");
  XWin placed;
  ASSERT_TRUE(desk_.Main(placed)) << "the main window shows before the program ends";
  End_Program();
  if (HasFatalFailure()) return;
  Box b;
  ASSERT_TRUE(Stored(b));
  EXPECT_EQ(b.right - b.left, kLeastW);
  EXPECT_EQ(b.bottom - b.top, kLeastH);

  Start_Program();
  if (HasFatalFailure()) return;
  EXPECT_EQ(main_.w, kLeastW);
  EXPECT_EQ(main_.h, kLeastH);
  EXPECT_EQ(main_.x, placed.x) << "the window came back where it was";
  EXPECT_EQ(main_.y, placed.y) << "the window came back where it was";
  desk_.Shoot(Mode() + "-least-size-next-run");
}

// A stored rectangle below the least size (an earlier run's) comes back at
// the least size, on the screen; one off the screen comes back on it.
TEST_P(WindowDesk, AStoredRectangleIsRaisedToTheLeastAndKeptOnTheScreen) {
  Start_Program();
  if (HasFatalFailure()) return;
  End_Program();
  if (HasFatalFailure()) return;
  struct Case {
    const char* what;
    Box stored;
  };
  const Case cases[] = {
      {"small", {100, 150, 500, 750}},           // 600 x 400 at (150, 100)
      {"small-near-the-edge", {900, 1100, 1000, 1260}},
      {"off-screen", {-900, -2000, -150, -976}},  // 1024 x 750 off the top left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Store(c.stored));
    Start_Program();
    if (HasFatalFailure()) return;
    EXPECT_GE(main_.w, kLeastW);
    EXPECT_GE(main_.h, kLeastH);
    EXPECT_TRUE(main_.x >= 0 && main_.y >= 0 && main_.x + main_.w <= 1280 && main_.y + main_.h <= 1024)
        << main_.w << " x " << main_.h << " at " << main_.x << ", " << main_.y << " is on the screen";
    desk_.Shoot(Mode() + "-stored-" + c.what);
    End_Program();
    if (HasFatalFailure()) return;
    Box b;
    ASSERT_TRUE(Stored(b));
    EXPECT_GE(b.right - b.left, kLeastW);
    EXPECT_GE(b.bottom - b.top, kLeastH);
  }
}

// With another program active, one click on the program acts as well as
// bringing it forward: on a phase tab it changes the phase, on the File
// title it drops the menu.
TEST_P(WindowDesk, TheFirstClickOnTheInactiveProgramActs) {
  const std::string project = Example_Project();
  ASSERT_FALSE(project.empty()) << "the example project beside the program";
  Start_Program("answer open " + project + "\nmenu 302\nwait 30\n");
  if (HasFatalFailure()) return;
  const Window other = desk_.Other_Window(900, 800, 300, 180);
  ASSERT_NE(other, 0u) << "the other program's window shows";
  const auto take_focus = [&](const std::string& when) {
    ASSERT_TRUE(desk_.Click(1050, 900));
    if (GetParam().empty()) {
      ASSERT_TRUE(desk_.Xdotool({"windowfocus", "--sync", std::to_string(other)}));
    }
    ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Focus() == other; }, 30))
        << "the other program has the keys " << when << " (focus: 0x" << std::hex << desk_.Focus() << ")";
    // The program has heard that it is no longer the active one: a time
    // to settle, not a proof.
    Desk::Wait_For([] { return false; }, 1);
  };
  take_focus("before the phase tab");
  if (HasFatalFailure()) return;
  // The phase tabs: two rows at the window's top left, under the menu bar;
  // Text is the third of the lower row.
  const int strip_x = main_.x, strip_y = main_.y + kMenuBarH, strip_w = 340, strip_h = 54;
  const std::vector<uint32_t> before = Pixels(strip_x, strip_y, strip_w, strip_h);
  desk_.Shoot(Mode() + "-inactive-before-the-phase-tab");
  ASSERT_TRUE(desk_.Click(main_.x + 215, strip_y + 40));
  EXPECT_TRUE(Desk::Wait_For([&] { return Pixels(strip_x, strip_y, strip_w, strip_h) != before; }, 30))
      << "one click on the Text tab changed the phase";
  // The window at rest in the new phase, for a person to look at.
  std::vector<uint32_t> last;
  Desk::Wait_For(
      [&] {
        std::vector<uint32_t> now = Pixels(main_.x, main_.y, main_.w, main_.h);
        const bool same = now == last;
        last.swap(now);
        return same;
      },
      30);
  desk_.Shoot(Mode() + "-after-one-click-on-the-phase-tab");

  take_focus("before File");
  if (HasFatalFailure()) return;
  Expect_File_Click_Drops_The_Menu("on the inactive program");
  EXPECT_TRUE(desk_.Program_Runs()) << desk_.Program_Errors();
}

INSTANTIATE_TEST_SUITE_P(XvfbDesk, WindowDesk, ::testing::Values("", "openbox", "metacity"),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                           return p.param.empty() ? std::string("BareServer") : p.param;
                         });
INSTANTIATE_TEST_SUITE_P(XvfbDesk, ManagedDesk, ::testing::Values("openbox", "metacity"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
