// A window under a modal dialog: a press on it beeps, reaches nothing and
// brings the dialog forward; the desktop activating it activates the
// dialog instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/HostAudio.h"
#include "host/HostBackend.h"
#include "host/HostScript.h"
#include "host/HostWin.h"
#include "host/HostWinCore.h"

namespace {

std::vector<UINT> g_presses;  // WM_LBUTTONDOWN, WM_NCLBUTTONDOWN by window order of arrival

LRESULT Modal_Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_LBUTTONDOWN || msg == WM_NCLBUTTONDOWN) g_presses.push_back(msg);
  return DefWindowProc(h, msg, w, l);
}

class ModalOwner : public ::testing::Test {
 protected:
  void SetUp() override {
    Host_Win_Reset();
    Host_Script_Reset();
    Host_Backend_Start_Headless(1280, 1024);
    Host_Audio_Reset_Sink();
    g_presses.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = Modal_Proc;
    wc.lpszClassName = "MODALTEST";
    ASSERT_NE(RegisterClass(&wc), 0);
    main_ = CreateWindowEx(0, "MODALTEST", u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                           nullptr, nullptr, nullptr);
    other_ = CreateWindowEx(0, "MODALTEST", u"other", WS_POPUP | WS_VISIBLE, 700, 0, 100, 100, nullptr, nullptr,
                            nullptr, nullptr);
    dialog_ = CreateWindowEx(0, "MODALTEST", u"dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100, main_,
                             nullptr, nullptr, nullptr);
    ASSERT_TRUE(main_ && other_ && dialog_);
    EnableWindow(main_, false);
    SetActiveWindow(dialog_);
    Drain();
    g_presses.clear();
  }
  void TearDown() override {
    Host_Win_Reset();
    Host_Backend_Stop();
    Host_Script_Reset();
    Host_Audio_Reset_Sink();
  }
  static void Drain() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  static int Beeps() {
    int n = 0;
    for (const HostAudioEvent& e : Host_Audio_Events()) n += e.kind == HostAudioEventKind::BEEP ? 1 : 0;
    return n;
  }
  HWND main_ = nullptr, other_ = nullptr, dialog_ = nullptr;
};

TEST_F(ModalOwner, APressOnTheDisabledWindowBeepsAndBringsTheDialogForward) {
  // Another window of the program is active, above the dialog's owner.
  SetActiveWindow(other_);
  Drain();
  ASSERT_EQ(GetActiveWindow(), other_);
  // Pressed in the client area, then on the frame: each press beeps once,
  // reaches nothing, and the dialog is the active window again.
  for (const POINT at : {POINT{450, 300}, POINT{450, 2}}) {
    const int before = Beeps();
    hostwin::Input_Button(0, true, at);
    hostwin::Input_Button(0, false, at);
    Drain();
    EXPECT_EQ(Beeps(), before + 1) << at.x << "," << at.y;
    EXPECT_EQ(GetActiveWindow(), dialog_);
    SetActiveWindow(other_);
    Drain();
  }
  EXPECT_TRUE(g_presses.empty()) << "a press reached a disabled window";
  // A move or a release alone is silent.
  const int before = Beeps();
  hostwin::Input_Mouse_Move(POINT{460, 310});
  hostwin::Input_Button(0, false, POINT{460, 310});
  Drain();
  EXPECT_EQ(Beeps(), before);
  // Once the dialog is gone and the window enabled, a press reaches it without a beep.
  DestroyWindow(dialog_);
  EnableWindow(main_, true);
  Drain();
  hostwin::Input_Button(0, true, POINT{450, 300});
  hostwin::Input_Button(0, false, POINT{450, 300});
  Drain();
  EXPECT_EQ(Beeps(), before);
  EXPECT_EQ(g_presses, std::vector<UINT>{WM_LBUTTONDOWN});
}

// The desktop gives the focus to the disabled window (a click on it under a
// window manager, the program brought back from another): the dialog above
// it is what becomes active, and stays above it.
TEST_F(ModalOwner, TheDesktopActivatingTheDisabledWindowActivatesItsDialog) {
  hostwin::App_Deactivate();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  hostwin::App_Activate(main_);
  EXPECT_EQ(GetActiveWindow(), dialog_);
  const std::vector<HWND>& tops = hostwin::Tops();
  const auto at = [&](HWND h) { return std::find(tops.begin(), tops.end(), h) - tops.begin(); };
  EXPECT_GT(at(dialog_), at(main_)) << "the dialog stays above its owner";
  // An enabled window is activated as it is.
  hostwin::App_Activate(other_);
  EXPECT_EQ(GetActiveWindow(), other_);
}

}  // namespace
