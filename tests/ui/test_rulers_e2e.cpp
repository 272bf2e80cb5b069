// The rulers beside the document view, in this process, driven through the
// main window's dispatch as a person drives them: zooms (a cell of the zoom
// grid, Alt with a digit, Ctrl+=, the Zoom menu), scrolls (Shift with an
// arrow, a press on the navigator, a drag of the grabber) and a drag of the
// grid's origin. After each, the rulers on the screen are what a paint of the
// whole window draws afresh, and not what they showed before (the scale or
// the origin moved). Snapshots of each step go to <build>/snapshots/rulers.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "PressFixture.h"
#include "doc/VoskFunc.h"
#include "host/HostMenu.h"
#include "platform/SysLoop.h"
#include "ui/VoskDisp.h"
#include "ui/VoskStus.h"

namespace {

using press::At;

class RulerSession : public press::PressedProgram {
 protected:
  RulerSession() : press::PressedProgram("rulers") {}
  void SetUp() override {
    press::PressedProgram::SetUp();
    if (HasFatalFailure()) return;
    Open_Disc();
    if (HasFatalFailure()) return;
    Show_Document();
    // The rulers switched on where the grid's panel offers them.
    Phase(GRID_PHASE);
    if (HasFatalFailure()) return;
    Press(press::a_control{TOGGLE_NODE, RULERS_TOGGLE});
    ASSERT_TRUE(gs.toggle_vals[RULERS_TOGGLE]);
    press::Pump();
  }
  // Script lines run as the main loop runs them: a key of the menus'
  // accelerators (Alt with a digit) becomes its command there.
  static void Run_Main(const std::string& lines) {
    std::string err;
    Host_Script_Set_Quit_At_End(false);
    ASSERT_TRUE(Host_Script_Load_Text(lines, "rulers", err)) << err;
    MSG m;
    for (int guard = 0; guard < 5000; ++guard) {
      if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) continue;
        if (main_accel == nullptr || !TranslateAcceleratorW(main_hwnd, main_accel, &m)) {
          TranslateMessage(&m);
          DispatchMessage(&m);
        }
      } else if (!Host_Script_Active()) {
        break;
      }
    }
    UpdateWindow(gs.outer_window);
  }
  static Rect Ruler_H() { return programshot::Custom_Rect(CUSTOM_RULERH); }
  static Rect Ruler_V() { return programshot::Custom_Rect(CUSTOM_RULERV); }
  // The main window as the screen shows it.
  static std::vector<uint32> Shown(int32& w, int32& h) { return press::Window_Pixels(w, h); }
  // The main window painted afresh, all of it.
  static std::vector<uint32> Repainted(int32& w, int32& h) {
    InvalidateRect(gs.outer_window, nullptr, false);
    UpdateWindow(gs.outer_window);
    return press::Window_Pixels(w, h);
  }
  // Pixels that differ between a and b (w wide) inside r.
  static int Differing(const std::vector<uint32>& a, const std::vector<uint32>& b, int32 w, const Rect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += programshot::Px(a, w, x, y) != programshot::Px(b, w, x, y) ? 1 : 0;
    return n;
  }
  void Save(const std::string& name, const std::vector<uint32>& px, int32 w, int32 h) {
    std::string why;
    EXPECT_TRUE(Host_Write_PNG(shots_ + "/" + name + ".png", px.data(), w, h, why)) << why;
  }
};

// Each step through the dispatch, in one session: the rulers follow at once.
TEST_F(RulerSession, RulersFollowEveryZoomScrollAndOriginDrag) {
  ASSERT_FALSE(EmptyRect(Ruler_H()));
  ASSERT_FALSE(EmptyRect(Ruler_V()));
  const auto key = [](const char* combo) { return [combo] { Run_Main(std::string("key ") + combo + "\nwait 2\n"); }; };
  const auto script = [](std::function<std::string()> lines) { return [lines] { Run_Main(lines()); }; };
  const auto phase = [](a_phase p) { return [p] { Phase(p); }; };
  const std::string zoom_menu_smaller = labelsession::Menu(MENU_ZOOM + 2);
  const struct {
    const char* name;
    std::vector<std::function<void()>> steps;
  } cases[] = {
      {"zoom grid 2x", {phase(SYMBOL_PHASE), [] { Press(press::a_control{ICONGRID_NODE, ZOOM_GRID, 2}); }}},
      {"Alt+3", {key("Alt+3")}},
      {"Ctrl+=", {key("Ctrl+=")}},
      {"Shift+Right", {key("Shift+Right"), key("Shift+Right"), key("Shift+Right")}},
      {"Shift+Down", {key("Shift+Down"), key("Shift+Down"), key("Shift+Down")}},
      // A press on the miniature away from the frame centres the view there.
      {"navigator", {script([] {
         const Rect nav = programshot::Custom_Rect(CUSTOM_NAV);
         const Rect frame = g_nav.vis;
         const Point at{int16(std::max<int32>(g_nav.doc.top + 4, frame.top - 12)),
                        int16(std::max<int32>(g_nav.doc.left + 4, frame.left - 12))};
         EXPECT_FALSE(EmptyRect(nav));
         return "click " + std::to_string(at.h) + " " + std::to_string(at.v) + "\nwait 5\n";
       })}},
      // The grabber (key H of the paint tools) dragged across the view.
      {"grabber", {phase(PAINT_PHASE), key("H"), script([] {
         const Rect v = gs.views[0].bounds;
         const Point m = programshot::Middle(v);
         std::string s = "down " + programshot::At(m) + "\n";
         for (int k = 1; k <= 4; ++k)
           s += "wait 2\nmove " + std::to_string(m.h + 15 * k) + " " + std::to_string(m.v + 10 * k) + "\n";
         return s + "wait 2\nup " + std::to_string(m.h + 60) + " " + std::to_string(m.v + 40) + "\nwait 5\n";
       })}},
      {"Zoom menu, Smaller", {script([zoom_menu_smaller] { return zoom_menu_smaller + "wait 5\n"; })}},
      // The grid's origin dragged with its lines shown.
      {"origin drag", {phase(GRID_PHASE), [] { Press(press::a_control{TOGGLE_NODE, GRIDLINES_TOGGLE}); },
                       script([] {
                         const Point o = programshot::Middle(gs.views[0].bounds);
                         std::string s = "down " + programshot::At(o) + "\n";
                         for (int k = 1; k <= 4; ++k)
                           s += "wait 2\nmove " + std::to_string(o.h - 20 * k) + " " + std::to_string(o.v - 15 * k) +
                                "\n";
                         return s + "wait 2\nup " + std::to_string(o.h - 80) + " " + std::to_string(o.v - 60) +
                                "\nwait 5\n";
                       })}},
  };
  int32 w = 0, h = 0;
  std::vector<uint32> before = Repainted(w, h);
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const a_ratio zoom = gs.views[0].zoom_factor;
    const Point focus = gs.view_focus, origin = g_doc.up->ruler_origin;
    for (const auto& s : c.steps) {
      s();
      if (HasFatalFailure()) return;
    }
    // The step did what it is for.
    const bool moved = zoom.num != gs.views[0].zoom_factor.num || zoom.den != gs.views[0].zoom_factor.den ||
                       !(focus == gs.view_focus) || !(origin == g_doc.up->ruler_origin);
    ASSERT_TRUE(moved) << "the step neither zoomed, scrolled nor moved the origin";
    int32 w2 = 0, h2 = 0, w3 = 0, h3 = 0;
    const std::vector<uint32> shown = Shown(w2, h2);
    const std::vector<uint32> fresh = Repainted(w3, h3);
    ASSERT_EQ(w2, w);
    ASSERT_EQ(w3, w);
    ASSERT_EQ(h3, h2);
    std::string name = std::to_string(++step) + "-";
    for (const char ch : std::string(c.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '-';
    Save(name + "-shown", shown, w, h2);
    for (const Rect& ruler : {Ruler_H(), Ruler_V()}) {
      ASSERT_FALSE(EmptyRect(ruler));
      EXPECT_EQ(Differing(shown, fresh, w, ruler), 0)
          << "the ruler at (" << ruler.left << ", " << ruler.top << ") keeps the old measures (see " << shots_ << ")";
    }
    EXPECT_EQ(Differing(shown, fresh, w, Rect{0, 0, int16(h2), int16(w)}), 0)
        << "the window is not what a fresh paint draws (the rulers drew past their areas?)";
    EXPECT_GT(Differing(before, fresh, w, Ruler_H()) + Differing(before, fresh, w, Ruler_V()), 0)
        << "the rulers read as they did before the step";
    before = fresh;
  }
}

}  // namespace
