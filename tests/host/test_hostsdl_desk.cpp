// The program's windows on a desktop: on the sdl backend under Xvfb, on a
// bare server and under a window manager (openbox, metacity), driven from outside
// through the server (xdotool) as a person drives it. Dialogs are transient
// for their window, typed as dialogs, modal and without minimise or
// maximise, and stay above their window when it is clicked; menus are
// override-redirect pop-ups that never take the keyboard; after a pop-up or
// a dialog the keys reach the program again; and no burst of menus and
// dialogs ends the program with an X error.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "XvfbDeskSupport.h"
#include "host/HostSdlX11.h"

namespace {

using xdesk::Desk;
using xdesk::Has;
using xdesk::XWin;

// The window manager's functions in _MOTIF_WM_HINTS.
constexpr unsigned long kMotifFunctions = 1, kMotifMinimize = 8, kMotifMaximize = 16;

class DeskTest : public xdesk::DeskFixture {
 protected:
  void Expect_No_X_Error() {
    const std::string err = desk_.Program_Errors();
    EXPECT_EQ(err.find("X error"), std::string::npos) << err;
    EXPECT_EQ(err.find("X Error"), std::string::npos) << err;
  }

  // A file named as a project that is none: opening it brings an alert.
  std::string Bad_Project() {
    const std::string path = desk_.Dir() + "/bad.CD4";
    testdir::Write_Text(path, "not a project at all");
    return path;
  }
};

// A dialog on a desktop: what the window manager is told of it, and a click
// on the main window under it.
TEST_P(DeskTest, ADialogStaysAboveItsWindowAndGivesTheKeysBack) {
  Start_Program();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Has(main_.types, "_NET_WM_WINDOW_TYPE_NORMAL"));
  ASSERT_TRUE(desk_.Key("ctrl+o"));
  XWin dialog;
  ASSERT_TRUE(Dialog(dialog)) << "Ctrl+O opened the file dialog, transient for the main window";
  EXPECT_TRUE(Has(dialog.types, "_NET_WM_WINDOW_TYPE_DIALOG")) << dialog.title;
  EXPECT_TRUE(Has(dialog.states, "_NET_WM_STATE_MODAL")) << dialog.title;
  EXPECT_TRUE(dialog.has_motif && (dialog.motif_flags & kMotifFunctions) != 0 &&
              (dialog.motif_functions & (kMotifMinimize | kMotifMaximize)) == 0)
      << "the manager offers no minimise or maximise: functions 0x" << std::hex << dialog.motif_functions;
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(dialog); }, 30)) << "the dialog has the keys";
  // (A manager may frame the dialog after it first showed: its frame is
  // read afresh.)
  ASSERT_TRUE(Desk::Wait_For(
      [&] { return Dialog(dialog, 0) && desk_.Stack_Place(dialog.top) > desk_.Stack_Place(main_.top); }, 30))
      << "the dialog shows above its window (places " << desk_.Stack_Place(dialog.top) << ", "
      << desk_.Stack_Place(main_.top) << ")";

  // A click on the main window beside the dialog: on the start screen's
  // Quit button, which would end the program if the click reached it.
  int cx = main_.x + 899, cy = main_.y + 208;
  const auto in_dialog = [&] {
    return cx >= dialog.x && cx < dialog.x + dialog.w && cy >= dialog.y && cy < dialog.y + dialog.h;
  };
  if (in_dialog() || cx >= main_.x + main_.w) {
    cx = main_.x + main_.w - 40;
    cy = main_.y + main_.h - 40;
  }
  if (in_dialog()) cx = main_.x + 40;
  ASSERT_TRUE(desk_.Click(cx, cy));
  // Raised over the dialog, the main window would hide it: watched for a while.
  EXPECT_FALSE(Desk::Wait_For([&] { return desk_.Stack_Place(main_.top) > desk_.Stack_Place(dialog.top); }, 2))
      << "the click raised the main window over its dialog";
  EXPECT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(dialog); }, 30))
      << "the dialog keeps the keys after the click (focus: 0x" << std::hex << desk_.Focus() << ")";
  XWin still;
  EXPECT_TRUE(Dialog(still, 1)) << "the dialog is still up";
  EXPECT_TRUE(desk_.Program_Runs()) << "the click reached the main window's Quit button";
  desk_.Shoot(Mode() + "-dialog-after-a-click-beside-it");

  ASSERT_TRUE(desk_.Key("Escape"));
  ASSERT_TRUE(No_Dialog()) << "Escape closed the dialog";
  Expect_Keys_Reach_The_Program("after the dialog closed");
  EXPECT_TRUE(desk_.Program_Runs());
  Expect_No_X_Error();
}

// An alert (a file that is not a project, opened by name): a modal dialog
// of the main window like the others, which hands the keys back when it is
// answered.
TEST_P(DeskTest, AnAlertIsAModalDialogOfItsWindow) {
  Start_Program();
  if (HasFatalFailure()) return;
  const std::string bad = Bad_Project();
  ASSERT_TRUE(desk_.Key("ctrl+o"));
  XWin open;
  ASSERT_TRUE(Dialog(open)) << "Ctrl+O opened the file dialog";
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(open); }, 30)) << "the file dialog has the keys";
  ASSERT_TRUE(desk_.Xdotool({"type", "--delay", "20", bad}));
  ASSERT_TRUE(desk_.Key("Return"));
  XWin alert;
  ASSERT_TRUE(Desk::Wait_For(
      [&] {
        for (const XWin& w : desk_.Owned(main_.id))
          if (w.id != open.id && !w.override_redirect) {
            alert = w;
            return true;
          }
        return false;
      },
      30))
      << "the program tells that the file cannot be read (" << desk_.Program_Errors() << ")";
  EXPECT_TRUE(Has(alert.types, "_NET_WM_WINDOW_TYPE_DIALOG"));
  EXPECT_TRUE(Has(alert.states, "_NET_WM_STATE_MODAL"));
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(alert); }, 30)) << "the alert has the keys";
  desk_.Shoot(Mode() + "-alert");
  ASSERT_TRUE(desk_.Key("Return"));
  ASSERT_TRUE(No_Dialog()) << "Return answered the alert";
  Expect_Keys_Reach_The_Program("after an alert");
  Expect_No_X_Error();
}

// A menu dropped from the bar: an override-redirect pop-up of the
// drop-down type that no manager frames or lists, shown without taking the
// keyboard from the main window; after an item of it opened a dialog and
// the dialog closed, the keys reach the program again.
TEST_P(DeskTest, AMenuIsAPopupThatLeavesTheKeysWithItsWindow) {
  Start_Program();
  if (HasFatalFailure()) return;
  // The File title, at the left end of the bar along the window's top
  // (the second title, Edit, starts some 40 pixels to its right).
  ASSERT_TRUE(desk_.Click(main_.x + 24, main_.y + 9));
  XWin menu;
  ASSERT_TRUE(Desk::Wait_For(
      [&] {
        const std::vector<XWin> p = desk_.Popups();
        if (p.empty()) return false;
        menu = p.front();
        return true;
      },
      30))
      << "a click on the File title drops the menu";
  EXPECT_TRUE(Has(menu.types, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"));
  EXPECT_EQ(menu.top, menu.id) << "no manager put a frame round the menu";
  for (Window m : desk_.Managed()) EXPECT_NE(m, menu.id) << "the manager lists the menu";
  EXPECT_TRUE(desk_.Keys_Go_To(main_)) << "the menu took the keyboard (focus: 0x" << std::hex << desk_.Focus() << ")";
  desk_.Shoot(Mode() + "-file-menu");

  // Its second item, "Open Project...": the first two items lie in the
  // menu's top fifth whatever the font.
  ASSERT_TRUE(desk_.Click(menu.x + menu.w / 2, menu.y + menu.h * 3 / 20));
  XWin dialog;
  ASSERT_TRUE(Dialog(dialog)) << "the menu's item opened the file dialog";
  EXPECT_TRUE(desk_.Popups().empty()) << "the menu closed";
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(dialog); }, 30)) << "the dialog has the keys";
  ASSERT_TRUE(desk_.Key("Escape"));
  ASSERT_TRUE(No_Dialog()) << "Escape closed the dialog";
  Expect_Keys_Reach_The_Program("after a menu and a dialog");
  Expect_No_X_Error();
}

// A combo box's dropped list (the file dialog's file types): a pop-up like
// the menus, which leaves the keys with its dialog; after it and the
// dialog closed, the keys reach the program again.
TEST_P(DeskTest, AComboBoxListIsAPopupThatLeavesTheKeysWithItsDialog) {
  Start_Program();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(desk_.Key("ctrl+o"));
  XWin dialog;
  ASSERT_TRUE(Dialog(dialog)) << "Ctrl+O opened the file dialog";
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(dialog); }, 30)) << "the dialog has the keys";
  // The arrow of the "Type:" box, at the right end above the buttons.
  ASSERT_TRUE(desk_.Click(dialog.x + dialog.w - 12, dialog.y + dialog.h - 65));
  XWin list;
  ASSERT_TRUE(Desk::Wait_For(
      [&] {
        const std::vector<XWin> p = desk_.Popups();
        if (p.empty()) return false;
        list = p.front();
        return true;
      },
      30))
      << "a click on the arrow drops the list";
  EXPECT_TRUE(Has(list.types, "_NET_WM_WINDOW_TYPE_COMBO"));
  EXPECT_EQ(list.top, list.id) << "no manager put a frame round the list";
  EXPECT_TRUE(desk_.Keys_Go_To(dialog)) << "the list took the keyboard (focus: 0x" << std::hex << desk_.Focus() << ")";
  desk_.Shoot(Mode() + "-file-types-list");
  ASSERT_TRUE(desk_.Key("Escape"));
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Popups().empty(); }, 30)) << "Escape closed the list";
  XWin still;
  ASSERT_TRUE(Dialog(still, 1)) << "the dialog stays";
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(dialog); }, 30)) << "the dialog keeps the keys";
  ASSERT_TRUE(desk_.Key("Escape"));
  ASSERT_TRUE(No_Dialog()) << "Escape closed the dialog";
  Expect_Keys_Reach_The_Program("after a pop-up list and its dialog");
  Expect_No_X_Error();
}

// Menus, dialogs and alerts opened and closed as fast as a person clicks
// and types:
// the program is still there afterwards, no X error was reported, and the
// keys still reach it.
TEST_P(DeskTest, QuickMenusAndDialogsNeverEndTheProgram) {
  Start_Program();
  if (HasFatalFailure()) return;
  const std::string file_x = std::to_string(main_.x + 24), edit_x = std::to_string(main_.x + 58),
                    bar_y = std::to_string(main_.y + 9), away_x = std::to_string(main_.x + main_.w / 2),
                    away_y = std::to_string(main_.y + main_.h / 2);
  const std::string bad = Bad_Project();
  std::vector<std::string> burst;
  // Menus dropped and closed with no pause at all: each key that comes
  // while a menu is up is read while the menu's window is the newest.
  for (int i = 0; i < 30; ++i) {
    const std::vector<std::string> round = {"mousemove", file_x, bar_y, "click", "1", "key", "Escape", "mousemove",
                                            edit_x, bar_y, "click", "1", "key", "Escape", "key", "Escape"};
    burst.insert(burst.end(), round.begin(), round.end());
  }
  for (int i = 0; i < 12; ++i) {
    // File by a click, Escape, Edit 0.3 s later, a click away from the bar;
    // the file dialog opened and closed at once.
    const std::vector<std::string> round = {
        "mousemove", file_x, bar_y,  "click", "1",     "sleep",  "0.05", "key",   "Escape", "sleep",  "0.3",
        "mousemove", edit_x, bar_y,  "click", "1",     "sleep",  "0.1",  "mousemove", away_x, away_y, "click",
        "1",         "sleep", "0.1", "key",   "Escape", "key",   "ctrl+o", "sleep", "0.15", "key",    "Escape",
        "sleep",     "0.1"};
    burst.insert(burst.end(), round.begin(), round.end());
    // An alert, answered at once.
    const std::vector<std::string> alert = {"key", "ctrl+o", "sleep", "0.2", "type", bad, "key", "Return",
                                            "sleep", "0.2", "key", "Return", "sleep", "0.1"};
    burst.insert(burst.end(), alert.begin(), alert.end());
  }
  ASSERT_TRUE(desk_.Xdotool(burst));
  EXPECT_TRUE(desk_.Program_Runs()) << desk_.Program_Errors();
  Expect_No_X_Error();
}

// An X error on a connection of the program (here a second one, as SDL and
// the clipboard keep beside the display's) is written down and the program
// goes on; Xlib's own handler would have ended it.
TEST(XErrors, AnXErrorIsLoggedAndTheProgramGoesOn) {
  if (!On_Path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  XvfbTestServer server;
  ASSERT_TRUE(server.Start_Backend("640x480x24", 30)) << "the sdl backend starts on Xvfb";
  Display* other = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(other, nullptr);
  const uint64_t before = Host_X11_Errors_Caught();
  // A message sent to a window that has just closed, as a wake-up may be.
  const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(other, gone);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = gone;
  e.xclient.format = 32;
  e.xclient.message_type = XInternAtom(other, "VELMOR_TEST", False);
  testing::internal::CaptureStderr();
  XSendEvent(other, gone, False, NoEventMask, &e);
  XSync(other, False);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Host_X11_Errors_Caught(), before + 1);
  EXPECT_NE(err.find("velmor: X error BadWindow"), std::string::npos) << err;
  // The connection still serves.
  EXPECT_NE(XInternAtom(other, "VELMOR_TEST", True), None);
  XCloseDisplay(other);
  server.Stop();
}

INSTANTIATE_TEST_SUITE_P(XvfbDesk, DeskTest, ::testing::Values("", "openbox", "metacity"),
                         &xdesk::DeskFixture::Param_Name);

}  // namespace
