// The controls layer: the setters store a control's value and tell the
// interface through a notice, which does nothing until the interface
// installs its own; the state variables take the interface's procedures only
// as one whole table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "controls/VoskDelt.h"
#include "controls/VoskItem.h"
#include "controls/VoskNote.h"
#include "platform/VoskDef.h"
#include "ui/VoskDeltProcs.h"

namespace {

std::vector<std::string> g_heard;

class Notices : public ::testing::Test {
 protected:
  void SetUp() override {
    VoskDef_Init();
    Notices_Reset();
    Slider_Values_Init();
    g_heard.clear();
  }
  void TearDown() override {
    Notices_Reset();
    Slider_Values_Init();
  }
  // Notices that write down what they were told.
  static void Listen() {
    g_notices.slider_changed = [](int16 s, int16 old) {
      g_heard.push_back("changed " + std::to_string(s) + " from " + std::to_string(old));
    };
    g_notices.slider_blasted = [](int16 s) { g_heard.push_back("blasted " + std::to_string(s)); };
    g_notices.toggle_inval = [](a_toggle_enum x) { g_heard.push_back("toggle " + std::to_string(x)); };
  }
};

// Each setter stores the clamped value and tells the interface only when the
// value changed, the action setter with the value it had before.
TEST_F(Notices, SettersStoreTheClampedValueAndTellOnlyAChange) {
  Listen();
  const int16 max = SLIDER_VALUES[TEXT_SIZE_SLIDER].maxval;
  gs.slider_vals[TEXT_SIZE_SLIDER] = 20;
  Slider_SetVal(TEXT_SIZE_SLIDER, 20);
  Slider_SetVal(TEXT_SIZE_SLIDER, int16(max + 50));
  EXPECT_EQ(gs.slider_vals[TEXT_SIZE_SLIDER], max);
  Slider_SetRel(TEXT_SIZE_SLIDER, 1);  // already at the maximum
  Slider_Default(TEXT_SIZE_SLIDER);
  EXPECT_EQ(gs.slider_vals[TEXT_SIZE_SLIDER], SLIDER_VALUES[TEXT_SIZE_SLIDER].defaultval);
  Slider_Blast(PHOTO_ANGLE_SLIDER, -5000);
  EXPECT_EQ(gs.slider_vals[PHOTO_ANGLE_SLIDER], SLIDER_VALUES[PHOTO_ANGLE_SLIDER].minval);
  Slider_Blast(PHOTO_ANGLE_SLIDER, -5000);
  Slider_Blast_Invis(PHOTO_ANGLE_SLIDER, 30);
  EXPECT_EQ(gs.slider_vals[PHOTO_ANGLE_SLIDER], 30);
  Toggle_Blast(RULERS_TOGGLE, true);
  Toggle_Blast(RULERS_TOGGLE, true);
  EXPECT_TRUE(gs.toggle_vals[RULERS_TOGGLE]);
  const std::string text = std::to_string(TEXT_SIZE_SLIDER);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"changed " + text + " from 20",
                                               "changed " + text + " from " + std::to_string(max),
                                               "blasted " + std::to_string(PHOTO_ANGLE_SLIDER),
                                               "toggle " + std::to_string(RULERS_TOGGLE)}));
}

// A slider or toggle outside its table is refused: nothing stored, nobody
// told; the range clamped to is the one in force, until the values are put
// back.
TEST_F(Notices, OutsideTheTablesNothingAndRangesInForce) {
  Listen();
  const std::vector<int16> sliders(gs.slider_vals, gs.slider_vals + NSLIDERS);
  const std::vector<bool8> toggles(gs.toggle_vals, gs.toggle_vals + NTOGGLES);
  Slider_SetVal(NSLIDERS, 1);
  Slider_Blast(-1, 1);
  Toggle_Blast(a_toggle_enum(NTOGGLES), true);
  EXPECT_TRUE(std::equal(sliders.begin(), sliders.end(), gs.slider_vals));
  EXPECT_TRUE(std::equal(toggles.begin(), toggles.end(), gs.toggle_vals));
  EXPECT_TRUE(g_heard.empty());
  EXPECT_THROW(Slider_Limit_Value(NSLIDERS, 0), QuitCalled);

  g_slider_values[PRINT_OUTERD_SLIDER].minval = 1000;
  g_slider_values[PRINT_OUTERD_SLIDER].maxval = 1200;
  Slider_Blast(PRINT_OUTERD_SLIDER, 900);
  EXPECT_EQ(gs.slider_vals[PRINT_OUTERD_SLIDER], 1000);
  Slider_Values_Init();
  EXPECT_EQ(Slider_Limit_Value(PRINT_OUTERD_SLIDER, 1180), SLIDER_VALUES[PRINT_OUTERD_SLIDER].maxval);
}

// Until the interface answers, the questions say "not shown" and the
// status line is never due.
TEST_F(Notices, UnansweredQuestionsSayNotShown) {
  HWND window = reinterpret_cast<HWND>(1);
  Rect bounds{1, 2, 3, 4};
  EXPECT_FALSE(Custom_Get_Info(CUSTOM_HISTORY, window, bounds));
  EXPECT_EQ(Status_Due(), 0);
}

// --- The state variables' procedures --------------------------------------------------------

class StateVarProcs : public ::testing::Test {
 protected:
  void SetUp() override {
    VoskDef_Init();
    SV_Uninstall_Procs();
    SV_Init();
    g_heard.clear();
    g_sv_observer = [](const char* proc, int32) { g_heard.push_back(proc); };
  }
  void TearDown() override {
    g_sv_observer = nullptr;
    SV_Uninstall_Procs();
    SV_Init();
  }
  // A zoom change, and what it called.
  static std::vector<std::string> Zoom() {
    g_heard.clear();
    SV_Set_Int(SV_ZOOM_IX, gs.grid_vals[ZOOM_GRID] == 0 ? int16(1) : int16(0));
    return g_heard;
  }
};

TEST_F(StateVarProcs, TheInterfacesTableIsWhole) {
  EXPECT_TRUE(SV_Procs_Complete(Intf_SV_Procs()));
  EXPECT_TRUE(Zoom().empty()) << "nothing installed: the value changes alone";
  EXPECT_TRUE(SV_Is_Changed(SV_ZOOM_IX));
  ASSERT_TRUE(SV_Install_Procs(Intf_SV_Procs()));
  EXPECT_EQ(Zoom(), std::vector<std::string>{"Delta_Zoom"});
}

void No_Change(int16) {}

// A table that misses a variable, names one twice, gives a procedure to a
// variable that has none or one of another kind, or has no name, is refused,
// and what was installed stays.
TEST_F(StateVarProcs, ATableThatIsNotWholeIsRefused) {
  const auto whole = Intf_SV_Procs();
  struct Case {
    const char* what;
    void (*spoil)(std::vector<a_sv_proc_row>&);
  };
  const Case cases[] = {
      {"a row missing", [](std::vector<a_sv_proc_row>& t) { t.erase(t.begin()); }},
      {"a variable twice", [](std::vector<a_sv_proc_row>& t) { t.push_back(t.back()); }},
      {"a variable that has no procedure",
       [](std::vector<a_sv_proc_row>& t) { t.push_back({SV_TOOL_SHOW, "No_Change", a_sv_proc{No_Change}}); }},
      {"a change procedure of another type",
       [](std::vector<a_sv_proc_row>& t) {
         for (a_sv_proc_row& r : t)
           if (r.svx == SV_PHASE) r.proc = a_sv_proc{No_Change};
       }},
      {"a virtual variable with a change procedure",
       [](std::vector<a_sv_proc_row>& t) {
         for (a_sv_proc_row& r : t)
           if (r.svx == SV_CONFIG_ALL) r.proc = a_sv_proc{No_Change};
       }},
      {"no name", [](std::vector<a_sv_proc_row>& t) { t.front().name = nullptr; }},
      {"a variable outside the table",
       [](std::vector<a_sv_proc_row>& t) { t.push_back({NSTATEVARS, "No_Change", a_sv_proc{No_Change}}); }},
  };
  for (const bool installed : {false, true}) {
    if (installed) ASSERT_TRUE(SV_Install_Procs(whole));
    for (const Case& c : cases) {
      std::vector<a_sv_proc_row> table(whole.begin(), whole.end());
      c.spoil(table);
      EXPECT_FALSE(SV_Procs_Complete(table)) << c.what;
      EXPECT_FALSE(SV_Install_Procs(table)) << c.what;
      EXPECT_EQ(Zoom(), installed ? std::vector<std::string>{"Delta_Zoom"} : std::vector<std::string>{}) << c.what;
    }
  }
}

}  // namespace
