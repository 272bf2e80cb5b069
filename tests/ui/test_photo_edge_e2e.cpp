// The edge colours of photos pressed as a person presses them, in the
// test's own process, on the disc printer's CD layout: a new photo's border
// and outline take the colours the edge bars show (their start-up colours,
// then the ones last chosen there), on screen and on the printed page.
#include <gtest/gtest.h>

#include <string>

#include "LabelSessionSupport.h"
#include "PressFixture.h"
#include "doc/VoskFunc.h"
#include "host/HostScript.h"
#include "host/HostPrint.h"
#include "host/HostWin.h"
#include "objects/VoskBlok.h"
#include "objects/VoskPhot.h"
#include "ui/VoskBar.h"
#include "ui/VoskConf.h"
#include "ui/VoskDisp.h"

namespace {

using programshot::Near;

constexpr uint32 kBlue = 0x2040E0;
constexpr uint32 kBrown = 0x72573D;  // the border bar's colour at the start: (114, 87, 61)

uint32 Rgb(const a_pixel32& c) { return uint32(c.r) << 16 | uint32(c.g) << 8 | c.b; }

class PhotoEdge : public press::PressedProgram {
 protected:
  PhotoEdge() : press::PressedProgram("photo-edge") {}
  void SetUp() override {
    press::PressedProgram::SetUp();
    if (HasFatalFailure()) return;
    Fresh_Interface();
    gs.pref.embed_option = false;
    Open_Disc();
    if (HasFatalFailure()) return;
    Show_Document();
    blue_ = Write_Photo("blue.png", kBlue);
  }
  void TearDown() override {
    Host_Print_Set_Output_Path("");
    Host_Print_Set_Cups(true);
    g_doneflag = false;
    press::PressedProgram::TearDown();
  }

  // The photo panel's new-photo button, answered with the blue picture;
  // the new photo (selected alone).
  int32 New_Photo() {
    const Rect r = press::Control_Rect({ONESHOT_NODE, PHOTO_NEW_BUTTON});
    EXPECT_FALSE(EmptyRect(r)) << "no new-photo button";
    EXPECT_TRUE(press::Click(r, "answer open " + blue_ + "\n"));
    int32 omx = 0;
    EXPECT_TRUE(Is_One_Selected(omx)) << "no photo placed";
    return omx;
  }
  // The solid edge chosen on the edge page, and the outline slider's plus
  // button pressed until the outline is `outline` pixels wide (so that the
  // screen shows it).
  void Solid_Edge(int16 outline) {
    Press({ICONGRID_NODE, PHOTO_PHASE_GRID, 2});
    Press({ICONGRID_NODE, PHOTO_EDGE_GRID, PHOTOEDGE_SOLID});
    for (int guard = 0; guard < 50 && gs.slider_vals[PHOTO_EDGE_OUTLINE_SLIDER] < outline; ++guard)
      Press({SLIDER_NODE, PHOTO_EDGE_OUTLINE_SLIDER, 1});
    ASSERT_GE(gs.slider_vals[PHOTO_EDGE_OUTLINE_SLIDER], outline);
  }
  static Rect Bar_Area() { return Node_Get(CURR, g_custom[CUSTOM_BAR].nodex).nbounds; }
  // A swatch of the bar (shown by its tag) whose colour `want` accepts,
  // clicked; its colour.
  static uint32 Choose(a_grid_enum tag, a_bar bar, bool (*want)(uint32)) {
    Press({ICONGRID_NODE, tag, 0});
    EXPECT_EQ(gs.curr_bar, bar) << "the tag did not show its bar";
    for (int16 id = 0; id < gs.ncolor_table; ++id) {
      Rect r;
      if (!want(Rgb(gs.color_table[id])) || !Bar_ID_To_Rect(bar, Bar_Area(), id, r)) continue;
      EXPECT_TRUE(press::Click(r));
      return Rgb(gs.color_table[id]);
    }
    ADD_FAILURE() << "no such swatch in the bar";
    return 0;
  }
  static programshot::Shot Screen() {
    programshot::Shot s;
    EXPECT_TRUE(Host_Screen_Compose(gs.outer_window, s.px, s.w, s.h));
    return s;
  }
  // What the view shows of the photo's edge at the middle of its left side:
  // the border (its outermost pixels) and the outline (just outside the
  // picture).
  struct a_edge_look {
    uint32 border, outline;
  };
  static a_edge_look Edge_On_Screen(int32 omx) {
    const a_ph_rec& ph = *Obj_Item(omx)->ph;
    const int16 net = int16(ph.spec.edge_border + ph.spec.edge_outline);
    Rect box;
    CellToScreenRect(1, ph.dst_box, box);
    const int v = (box.top + box.bottom) / 2;
    Point border_cell{int16((ph.dst_box.top + ph.dst_box.bottom) / 2), int16(ph.dst_box.left + ph.spec.edge_border / 2)};
    Point outline_cell{border_cell.v, int16(ph.dst_box.left + net - ph.spec.edge_outline / 2 - 1)};
    Point b, o;
    CellToScreen(1, border_cell, b);
    CellToScreen(1, outline_cell, o);
    const programshot::Shot s = Screen();
    return {s.At(b.h, v), s.At(o.h, v)};
  }

  std::string blue_;
};

bool Green(uint32 c) { return ((c >> 16) & 0xFF) < 60 && ((c >> 8) & 0xFF) > 150 && (c & 0xFF) < 60; }
bool Red(uint32 c) { return ((c >> 16) & 0xFF) > 180 && ((c >> 8) & 0xFF) < 50 && (c & 0xFF) < 50; }

// A photo given a solid edge shows the border and outline colours the edge
// bars start with; colours chosen there for it are the ones the next new
// photo's edge shows, on screen and on the printed page (the first photo
// deleted before, so that only the new one can show them).
TEST_F(PhotoEdge, NewPhotosTakeTheEdgeColoursTheBarsShow) {
  Phase(PHOTO_PHASE);
  const int32 first = New_Photo();
  ASSERT_GT(first, 0);
  Solid_Edge(10);
  ASSERT_EQ(Obj_Item(first)->ph->spec.edge_kind, PHOTOEDGE_SOLID);
  a_edge_look seen = Edge_On_Screen(first);
  EXPECT_TRUE(Near(seen.border, kBrown)) << std::hex << seen.border << ": not the bar's brown border";
  EXPECT_TRUE(Near(seen.outline, 0x000000)) << std::hex << seen.outline << ": not the bar's black outline";

  const uint32 green = Choose(TAG_BORD_COLOR, EDGE_BORD_COLORBAR, Green);
  const uint32 red = Choose(TAG_OUTL_COLOR, EDGE_OUTL_COLORBAR, Red);
  seen = Edge_On_Screen(first);
  ASSERT_TRUE(Near(seen.border, green)) << std::hex << seen.border;
  ASSERT_TRUE(Near(seen.outline, red)) << std::hex << seen.outline;

  Press({ONESHOT_NODE, PHOTO_DEL_BUTTON});
  ASSERT_EQ(Count(false, Kind_Bit(PHOTO_BLOCK)), 0);
  const int32 second = New_Photo();
  ASSERT_GT(second, 0);
  Solid_Edge(10);
  Run(Shot_Line("second-photo", 2));
  seen = Edge_On_Screen(second);
  EXPECT_TRUE(Near(seen.border, green)) << std::hex << seen.border << ": the new photo's border is not the chosen green";
  EXPECT_TRUE(Near(seen.outline, red)) << std::hex << seen.outline << ": the new photo's outline is not the chosen red";

  // Printed: the print dialog's Print, then OK where the print went.
  Host_Print_Set_Cups(false);
  const std::string page_path = dir_ + "/page.png";
  Host_Print_Set_Output_Path(page_path);
  Run("answer alert 1\nanswer alert 1\nmenu " + std::to_string(MENU_FILE + 9) + "\nwait 5\n");
  ASSERT_EQ(Host_Print_Last_Files(), std::vector<std::string>{page_path});
  std::vector<uint32> px;
  int32 w = 0, h = 0;
  std::string why;
  ASSERT_TRUE(Host_Read_PNG(page_path, px, w, h, why)) << why;
  int32 greens = 0, reds = 0, blues = 0;
  for (uint32 p : px) {
    greens += Near(p & 0xFFFFFF, green);
    reds += Near(p & 0xFFFFFF, red);
    blues += Near(p & 0xFFFFFF, kBlue);
  }
  ASSERT_GT(blues, 10000) << "the photo is not on the page";
  // A band 8 dots wide round a picture of 300 x 200, and one of 10 inside it.
  EXPECT_GT(greens, 5000) << "the printed border is not green";
  EXPECT_GT(reds, 5000) << "the printed outline is not red";
}

}  // namespace
