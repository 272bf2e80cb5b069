// The menu bar's modes on the headless backend, driven by scripts through
// the real dispatch: the bar lit after Escape and what a click or a shortcut
// does then, Alt with an accelerator's key, sliding and stepping past a
// greyed title, and the bar of a disabled window (a dialog is up): drawn
// dead, closed to mouse and keys, its tracking ended when the window is
// disabled under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "ScriptLoopSupport.h"
#include "TestSupport.h"
#include "host/HostBackend.h"
#include "host/HostClock.h"
#include "host/HostMenu.h"
#include "host/HostScript.h"
#include "host/HostWin.h"
#include "host/HostWinCore.h"

namespace {

constexpr UINT kDisableMe = WM_USER + 60;  // the owner disables itself (a dialog opens)

struct Seen {
  std::vector<uint16> commands;
  std::vector<WPARAM> popups;     // WM_INITMENUPOPUP, in order
  std::vector<POINT> presses;     // WM_LBUTTONDOWN in the client area
  bool disable_on_popup = false;  // the first pop-up shown disables the owner
};
Seen g_seen;

LRESULT Modes_Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_COMMAND: g_seen.commands.push_back(LOWORD(w)); return 0;
    case WM_INITMENUPOPUP:
      g_seen.popups.push_back(w);
      if (g_seen.disable_on_popup) {
        g_seen.disable_on_popup = false;
        PostMessage(h, kDisableMe, 0, 0);
      }
      return 0;
    case kDisableMe: EnableWindow(h, false); return 0;
    case WM_LBUTTONDOWN: g_seen.presses.push_back(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}); return 0;
    default: return DefWindowProc(h, m, w, l);
  }
}

class HostMenuModes : public ::testing::Test {
 protected:
  HWND main_ = nullptr;
  HMENU bar_ = nullptr, file_ = nullptr, edit_ = nullptr, arrange_ = nullptr;
  HACCEL accel_ = nullptr;
  bool have_fonts_ = false;

  void SetUp() override {
    have_fonts_ = Pin_DejaVu();
    Host_Win_Reset();
    Host_Script_Reset();
    Host_Backend_Start_Headless(1024, 768);
    Host_Clock_Set_Manual(true);
    Host_Menu_Install();
    g_seen = Seen{};
    file_ = CreatePopupMenu();
    AppendMenuW(file_, 0, 301, u"&New\tCtrl+N");
    AppendMenuW(file_, 0, 302, u"&Open...");
    edit_ = CreatePopupMenu();
    AppendMenuW(edit_, 0, 401, u"&Undo");
    arrange_ = CreatePopupMenu();
    AppendMenuW(arrange_, 0, 901, u"Bring to &Front");
    bar_ = CreateMenu();
    AppendMenuW(bar_, MF_POPUP, reinterpret_cast<uintptr_t>(file_), u"&File");
    AppendMenuW(bar_, MF_POPUP | MF_GRAYED, reinterpret_cast<uintptr_t>(edit_), u"&Edit");
    AppendMenuW(bar_, MF_POPUP, reinterpret_cast<uintptr_t>(arrange_), u"&Arrange");
    WNDCLASS wc;
    wc.lpfnWndProc = Modes_Proc;
    wc.lpszClassName = "MENUMODES";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    ASSERT_NE(RegisterClass(&wc), 0);
    main_ = CreateWindowEx(0, "MENUMODES", u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 600, 400, nullptr,
                           bar_, nullptr, nullptr);
    ASSERT_NE(main_, nullptr);
    Host_Set_Main_Window(main_);
    SetActiveWindow(main_);
    const ACCEL table[] = {{FVIRTKEY | FCONTROL, 'N', 301}, {FVIRTKEY | FALT, '1', 1005}, {FVIRTKEY | FALT, VK_OEM_4, 1006}};
    accel_ = CreateAcceleratorTable(table, 3);
    ASSERT_NE(accel_, nullptr);
  }
  void TearDown() override {
    DestroyAcceleratorTable(accel_);
    Host_Menu_Reset();
    Host_Win_Reset();
    Host_Script_Reset();
    Host_Backend_Stop();
    Host_Clock_Set_Manual(false);
  }
  // The script, then the main loop (with the accelerators) until it ends.
  void Run(const std::string& script) {
    looptest::Load_Script(script + "quit\n");
    looptest::Run_Message_Loop(main_, accel_);
    EXPECT_FALSE(Host_Menu_Tracking());
  }
  std::string Title(const char* act, int32 t) {
    RECT r;
    EXPECT_TRUE(Host_Menu_Title_Rect(main_, t, &r));
    return std::string(act) + " " + std::to_string((r.left + r.right) / 2) + " " + std::to_string(r.top + 6) + "\n";
  }
  WPARAM P(HMENU m) const { return reinterpret_cast<WPARAM>(m); }
  // Dark (text) pixels in title t of the bar as composed now.
  int32 Dark_In_Title(int32 t) {
    DrawMenuBar(main_);
    std::vector<uint32> px;
    int32 w = 0, h = 0;
    if (!hostwin::Compose_Frame(main_, px, w, h)) return -1;
    const HostWindowRec* hw = hostwin::Live(main_);
    RECT r;
    if (!Host_Menu_Title_Rect(main_, t, &r)) return -1;
    const int32 strip_top = hw->frame_t - hw->menu_h;
    int32 n = 0;
    for (int32 y = strip_top; y < strip_top + hw->menu_h; ++y)
      for (int32 x = r.left + hw->frame_l; x < r.right + hw->frame_l && x < w; ++x) {
        const uint32 p = px[size_t(y) * size_t(w) + size_t(x)];
        if ((p & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && ((p >> 16) & 0xFF) < 80) ++n;
      }
    return n;
  }
};

// After Escape closed the menu (its title still lit), the next press acts
// where it lands and a shortcut does what it does; a second Escape leaves
// the bar, and a key then is the window's.
TEST_F(HostMenuModes, AfterEscapeAClickOrAShortcutIsTheProgramsOwn) {
  Run(Title("click", 0) + "key Escape\nclick 200 150\nmenu 999\n");
  ASSERT_EQ(g_seen.presses.size(), 1u) << "the click after Escape reached the window";
  EXPECT_EQ(g_seen.presses[0].x, 200);
  EXPECT_EQ(g_seen.presses[0].y, 150);
  EXPECT_EQ(g_seen.commands, std::vector<uint16>{999});

  g_seen = Seen{};
  Run(Title("click", 0) + "key Escape\nkey Ctrl+N\nmenu 999\n");
  EXPECT_EQ(g_seen.commands, (std::vector<uint16>{301, 999})) << "Ctrl+N after Escape";

  // From the keyboard: Alt+F, Escape, Escape, then Down and Enter are the
  // window's (no menu opens); with one Escape the bar would drop File.
  g_seen = Seen{};
  Run("key Alt+F\nkey Escape\nkey Escape\nkey Down\nkey Enter\nmenu 999\n");
  EXPECT_EQ(g_seen.commands, std::vector<uint16>{999});
  EXPECT_EQ(g_seen.popups, std::vector<WPARAM>{P(file_)});
  g_seen = Seen{};
  Run("key Alt+F\nkey Escape\nkey Down\nkey Enter\nmenu 999\n");
  EXPECT_EQ(g_seen.commands, (std::vector<uint16>{301, 999})) << "one Escape keeps the bar: Down drops File";
}

// Alt held with an accelerator's key runs the accelerator; Alt's release
// then lights nothing, so the keys after it are the window's.
TEST_F(HostMenuModes, AltWithAnAcceleratorsKeyLeavesTheBarAlone) {
  for (const char* combo : {"Alt+1", "Alt+["}) {
    g_seen = Seen{};
    Run(std::string("key ") + combo + "\nkey Down\nkey Enter\nkey Ctrl+N\nmenu 999\n");
    const uint16 cmd = std::string(combo) == "Alt+1" ? 1005 : 1006;
    // Were the bar lit, Down would drop File and Enter choose its New.
    EXPECT_EQ(g_seen.commands, (std::vector<uint16>{cmd, 301, 999})) << combo;
  }
  // Alt alone still lights the bar.
  g_seen = Seen{};
  Run("hold Alt\nrelease Alt\nkey Down\nkey Enter\nmenu 999\n");
  EXPECT_EQ(g_seen.commands, (std::vector<uint16>{301, 999}));
}

// Once a menu has dropped, the titles reached by the pointer or by Right
// drop theirs, also past the greyed Edit (which drops nothing).
TEST_F(HostMenuModes, PastAGreyedTitleTheNextMenuStillDrops) {
  Run(Title("click", 0) + Title("move", 1) + Title("move", 2) + "key Down\nkey Enter\nmenu 999\n");
  EXPECT_EQ(g_seen.popups, (std::vector<WPARAM>{P(file_), P(arrange_)})) << "by the pointer";
  EXPECT_EQ(g_seen.commands, (std::vector<uint16>{901, 999}));
  g_seen = Seen{};
  Run("key Alt+F\nkey Right\nkey Right\nkey Enter\nmenu 999\n");
  EXPECT_EQ(g_seen.popups, (std::vector<WPARAM>{P(file_), P(arrange_)})) << "by the keyboard";
  EXPECT_EQ(g_seen.commands, (std::vector<uint16>{901, 999}));
}

// A disabled window's bar is drawn dead and takes neither clicks nor keys;
// disabling the window while its menu is up ends the menu.
TEST_F(HostMenuModes, ADisabledWindowsBarIsDead) {
  if (!have_fonts_) GTEST_FAIL() << No_DejaVu_Message();
  ASSERT_GT(Dark_In_Title(0), 10);
  EnableWindow(main_, false);
  EXPECT_EQ(Dark_In_Title(0), 0) << "File is drawn greyed under a dialog";
  EXPECT_EQ(Host_Menu_Track_Bar(main_, 0, false), 0);
  Run(Title("click", 0) + "key Alt+F\nkey F10\nkey Enter\n");
  EXPECT_TRUE(g_seen.popups.empty());
  EXPECT_TRUE(g_seen.commands.empty());
  EnableWindow(main_, true);
  EXPECT_GT(Dark_In_Title(0), 10) << "File is black again";

  // The owner disables itself once File is up (a dialog opens): the menu
  // ends, and the Enter after it chooses nothing.
  g_seen = Seen{};
  g_seen.disable_on_popup = true;
  Run(Title("click", 0) + "key Down\nkey Enter\n");
  EXPECT_EQ(g_seen.popups, std::vector<WPARAM>{P(file_)});
  EXPECT_TRUE(g_seen.commands.empty());
  EXPECT_EQ(Host_Menu_Popup_Window(0), nullptr);
  EXPECT_FALSE(IsWindowEnabled(main_));
}

}  // namespace
