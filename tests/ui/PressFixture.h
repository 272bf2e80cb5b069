// The real program in the test's own process, as on its first start, for
// tests that press its controls through the main window's mouse dispatch:
// its home and config folders in the scratch folder, the clicks' sounds
// recorded rather than played, a person at the controls, no document; its
// dialogs and modal windows open as the program's do.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "PressSupport.h"
#include "ProgramShotSupport.h"
#include "SoundTestSupport.h"
#include "TempDirSupport.h"
#include "platform/SysDlog.h"
#include "ui/VoskBar.h"
#include "ui/VoskConf.h"

namespace press {

class PressedProgram : public programshot::PanelTree {
 protected:
  // name: the folder under <build>/snapshots for the test's snapshots.
  explicit PressedProgram(std::string name) : name_(std::move(name)) {}
  void SetUp() override {
    programshot::PanelTree::SetUp();
    if (HasFatalFailure()) return;
    Start_First_Run(name_);
    // The classes of the program's dialogs and modal windows, as at its start.
    SysDlog_Init();
    home_.emplace("HOME", dir_.c_str());
    docs_.emplace("XDG_CONFIG_HOME", (dir_ + "/config").c_str());
    sounds_.emplace();
    gs.controller = HUMAN;
    gs.tool_show = true;
    gs.curr_phase = NODOC_PHASE;
    // The window moved to its place of a first run.
    Config_All();
  }
  void TearDown() override {
    Host_Script_Reset();
    std::filesystem::remove_all(dir_);
    Bar_Stop();
    sounds_.reset();
    docs_.reset();
    home_.reset();
    programshot::PanelTree::TearDown();
  }
  // A control clicked where the panel shows it.
  static void Press(const a_control& c) {
    const Rect r = Control_Rect(c);
    ASSERT_FALSE(EmptyRect(r)) << c.Name() << " is not shown";
    ASSERT_TRUE(Click(r));
  }
  // The interface as at a start, for a document to be opened next: its
  // tables, the grids' and toggles' first values, no history.
  static void Fresh_Interface() {
    Host_Script_Reset();
    History_Null();
    Intf_Init_Tables();
    for (int16 g = 0; g < NGRIDS; ++g) gs.grid_vals[g] = GRID_VALUES[g].grid_defaultval;
    for (int16 x = 0; x < NTOGGLES; ++x) gs.toggle_vals[x] = TOGGLE_VALUES[x].toggle_defaultval;
    g_doneflag = false;
  }
  // The document just opened shown, its first unit current.
  static void Show_Document() {
    Select_Doc_Unit(1);
    Config_All();
    SV_Finish();
    Pump();
  }
  // Script lines run through the main window's dispatch (with the main
  // loop's idle work between them when idle_ is set: the pointer's shape
  // and outline follow it there).
  void Run(const std::string& lines) {
    std::string err;
    Host_Script_Set_Quit_At_End(false);
    ASSERT_TRUE(Host_Script_Load_Text(lines, "pressed", err)) << err;
    Pump(idle_);
  }
  void Key(const std::string& combo) { Run("key " + combo + "\nwait 2\n"); }
  // The main window's point of cell c of the current unit, as the script
  // writes it.
  static std::string Window_At(Point cell) {
    Point p;
    CellToScreen(1, cell, p);
    return std::to_string(p.h) + " " + std::to_string(p.v);
  }
  // The phase's button in the phase strip clicked.
  static void Phase(a_phase phase) {
    Rect button;
    ASSERT_TRUE(Phase_Button_Rect(phase, nodetest::Node_At(PHASE_CUST_LOC).nbounds, button));
    ASSERT_TRUE(Click(button));
    ASSERT_EQ(gs.curr_phase, phase);
  }

  std::optional<testdir::EnvGuard> home_, docs_;
  void (*idle_)() = nullptr;
  std::optional<soundtest::SoundRecorder> sounds_;

 private:
  std::string name_;
};

}  // namespace press
