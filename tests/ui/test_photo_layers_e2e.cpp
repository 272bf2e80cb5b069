// Photos, symbols, the layer bar and the collage pressed as a person presses
// them, in the test's own process, on the disc printer's CD layout: a photo
// whose picture went missing fixed from its panel, a symbol's colour chosen
// in the palette and taken back, the layer bar after steps that change the
// list are taken back, and a collage's grid of another shape. Everything
// goes through the main window's mouse and key dispatch; what is checked is
// what the panels, the palette bar, the layer bar and the view show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LabelSessionSupport.h"
#include "PressFixture.h"
#include "doc/VoskFunc.h"
#include "host/HostWin.h"
#include "objects/VoskBlok.h"
#include "objects/VoskLayer.h"
#include "objects/VoskPack.h"
#include "objects/VoskPhot.h"
#include "objects/VoskSym.h"
#include "objects/VoskText.h"
#include "platform/SysRgn.h"
#include "ui/VoskBar.h"
#include "ui/VoskConf.h"
#include "ui/VoskDisp.h"

namespace {

namespace fs = std::filesystem;
using programshot::Near;

constexpr uint32 kRed = 0xE02020, kBlue = 0x2040E0;

class PhotoLayers : public press::PressedProgram {
 protected:
  PhotoLayers() : press::PressedProgram("photo-layers") {}
  void SetUp() override {
    press::PressedProgram::SetUp();
    if (HasFatalFailure()) return;
    Fresh_Interface();
    // Pictures are linked to their files, not kept in the project.
    gs.pref.embed_option = false;
    Open_Disc();
    if (HasFatalFailure()) return;
    Show_Document();
    red_ = Write_Photo("red.png", kRed);
    blue_ = Write_Photo("blue.png", kBlue);
  }
  void TearDown() override {
    if (g_pack != nullptr) Pack_Cancel();
    g_doneflag = false;
    press::PressedProgram::TearDown();
  }

  // The photo panel's new-photo button, answered with the files.
  static void New_Photos(const std::string& files) {
    const Rect r = press::Control_Rect({ONESHOT_NODE, PHOTO_NEW_BUTTON});
    ASSERT_FALSE(EmptyRect(r));
    ASSERT_TRUE(press::Click(r, "answer open " + files + "\n"));
  }
  static programshot::Shot Screen() {
    programshot::Shot s;
    EXPECT_TRUE(Host_Screen_Compose(gs.outer_window, s.px, s.w, s.h));
    return s;
  }
  // An Edit menu command, as the menu bar sends it.
  static std::string Edit(int16 item) { return "menu " + std::to_string(MENU_EDIT + item) + "\nwait 2\n"; }
  static Rect Bar_Area() { return Node_Get(CURR, g_custom[CUSTOM_BAR].nodex).nbounds; }

  // What each card of the layer bar shows, from the left: "paint" (the
  // words of the paint layer), the colour of a photo ("red", "blue"), or
  // "blank".
  static std::vector<std::string> Cards() {
    std::vector<std::string> out;
    const a_layer_bar_desc& d = gs.layerbard;
    const programshot::Shot s = Screen();
    const int32 first = LayerBar_First_Visible();
    for (int32 layerx = first; layerx <= d.last_id && layerx < first + d.ncells_h; ++layerx) {
      Rect cell, eye, thumb;
      Layer_Calc_Box(layerx, first, cell, eye, thumb);
      const uint32 mid = s.At((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
      int ink = 0;
      for (int y = thumb.top + 1; y < thumb.bottom - 1; ++y)
        for (int x = thumb.left + 1; x < thumb.right - 1; ++x) ink += s.At(x, y) == 0;
      const uint32 inverted_red = ~kRed & 0xFFFFFF;
      out.push_back(Near(mid, kRed)            ? "red"
                    : Near(mid, kBlue)         ? "blue"
                    : Near(mid, inverted_red)  ? "red inverted"
                    : ink > 20                 ? "paint"
                                               : "blank");
    }
    return out;
  }
  // The same read from the unit's list, bottom-up, for the bar's kinds.
  static std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (int32 omx = ENUM_START; Enum(true, false, LAYER_KINDS, omx);) {
      const a_oj_item* item = Obj_Item(omx);
      if (item->kind == PAINT_BLOCK) {
        out.push_back("paint");
        continue;
      }
      const bool red = std::strstr(item->ph->spec.source.path.name, "red") != nullptr;
      out.push_back(std::string(red ? "red" : "blue") + (item->ph->spec.invert ? " inverted" : ""));
    }
    return out;
  }
  // The card of layer layerx clicked (it selects the layer's object alone).
  static void Click_Card(int32 layerx) {
    Rect cell, eye, thumb;
    Layer_Calc_Box(layerx, LayerBar_First_Visible(), cell, eye, thumb);
    ASSERT_TRUE(press::Click(thumb));
  }

  std::string red_, blue_;
};

// A photo whose file went away shows the Fix button in its panel; fixed
// with another file, the panel shows Crop in its place at once, with the
// photo still selected, and Crop opens the crop screen.
TEST_F(PhotoLayers, AFixedPhotoIsCroppedNotFixedAgain) {
  Phase(PHOTO_PHASE);
  New_Photos(red_);
  ASSERT_EQ(Selection_Count(), 1);
  // Saved with its file, which then goes away; the project opened again.
  const std::string project = dir_ + "/missing.CD4";
  Run("answer save " + project + "\nmenu " + std::to_string(MENU_FILE + 4) + "\nwait 5\n");
  ASSERT_TRUE(fs::exists(project));
  fs::rename(red_, dir_ + "/gone.png");
  Run(labelsession::Open_Project(project) + "wait 5\n");
  Phase(PHOTO_PHASE);
  int32 omx = ENUM_START;
  ASSERT_TRUE(Enum(true, false, Kind_Bit(PHOTO_BLOCK), omx));
  ASSERT_TRUE(Is_Photo_Missing(Obj_Item(omx)->ph));
  Run("click " + Window_At(Obj_Item(omx)->ph->dst_center) + "\nwait 2\n");
  ASSERT_TRUE(Is_Obj_Selected(omx));
  EXPECT_FALSE(EmptyRect(press::Control_Rect({ONESHOT_NODE, PHOTO_FIX_BUTTON})));
  EXPECT_TRUE(EmptyRect(press::Control_Rect({ONESHOT_NODE, PHOTO_CROP_BUTTON})));

  const Rect fix = press::Control_Rect({ONESHOT_NODE, PHOTO_FIX_BUTTON});
  ASSERT_TRUE(press::Click(fix, "answer open " + blue_ + "\n"));
  Run(Shot_Line("fixed", 2));
  ASSERT_TRUE(Is_Obj_Selected(omx));
  EXPECT_FALSE(Is_Photo_Missing(Obj_Item(omx)->ph)) << "the photo was not fixed";
  EXPECT_EQ(History_Last_Op(), OP_PHOTO_FIXLINK);
  EXPECT_TRUE(EmptyRect(press::Control_Rect({ONESHOT_NODE, PHOTO_FIX_BUTTON}))) << "the panel still offers Fix";
  const Rect crop = press::Control_Rect({ONESHOT_NODE, PHOTO_CROP_BUTTON});
  ASSERT_FALSE(EmptyRect(crop)) << "the panel does not offer Crop";
  EXPECT_EQ(press::Control_State({ONESHOT_NODE, PHOTO_CROP_BUTTON}), PLAIN_BUTTON);
  // Crop opens its screen over the window (Escape leaves it), no refusal.
  sounds_->Clear();
  Run(press::At("click", crop) + Shot_Line("crop-screen", 3) + "key Escape\nwait 2\n");
  for (int16 id : sounds_->Ids()) EXPECT_NE(id, SND_NULL) << "Crop was refused";
  const programshot::Shot fixed = Read("fixed"), cropping = Read("crop-screen");
  const Rect& view = gs.views[0].bounds;
  EXPECT_TRUE(fixed.Differs(cropping, view)) << "no crop screen came up";
}

// The symbols' colour bar marks the lone selected symbol's colour, and only
// it: after a colour is chosen and taken back by Undo, and after another
// symbol of another colour is selected.
TEST_F(PhotoLayers, TheSymbolColourBarMarksTheSymbolsColourAlone) {
  Phase(SYMBOL_PHASE);
  Step([] { ASSERT_TRUE(Symbol_Add(1)); });
  press::Pump();
  ASSERT_EQ(gs.curr_bar, SYMBOLS_COLORBAR);
  // One swatch of the bar is marked: a red frame round it.
  const auto marked = [this](int16 id) {
    Rect r;
    EXPECT_TRUE(Bar_ID_To_Rect(SYMBOLS_COLORBAR, Bar_Area(), id, r));
    const programshot::Shot s = Screen();
    int red = 0;
    for (int x = r.left; x < r.right; ++x) red += (s.At(x, r.top) == 0xFF0000) + (s.At(x, r.bottom - 1) == 0xFF0000);
    return red > (r.right - r.left);
  };
  const auto choose = [](int16 id) {
    Rect r;
    ASSERT_TRUE(Bar_ID_To_Rect(SYMBOLS_COLORBAR, Bar_Area(), id, r));
    ASSERT_TRUE(press::Click(r));
  };
  const auto colour_of = [](int32 omx) { return Obj_Item(omx)->ph->spec.symbol_color.raw & 0xFFFFFF; };
  int32 first = 0;
  ASSERT_TRUE(Is_One_Selected(first));
  const int16 a = 30, b = 61;
  choose(a);
  choose(b);
  ASSERT_EQ(colour_of(first), gs.color_table[b].raw & 0xFFFFFF);
  EXPECT_TRUE(marked(b));
  EXPECT_FALSE(marked(a));
  Run(Edit(EDIT_UNDO));
  ASSERT_EQ(colour_of(first), gs.color_table[a].raw & 0xFFFFFF) << "Undo did not take the colour back";
  EXPECT_EQ(gs.bar_selection[SYMBOLS_COLORBAR], a);
  EXPECT_TRUE(marked(a)) << "the palette does not show the symbol's colour";
  EXPECT_FALSE(marked(b)) << "two swatches are marked";
  Run(Shot_Line("symbol-undone", 2));

  // A second symbol of a third colour; the first selected again by a click.
  Step([] { ASSERT_TRUE(Symbol_Add(2)); });
  press::Pump();
  const int16 c = 95;
  choose(c);
  int32 second = 0;
  ASSERT_TRUE(Is_One_Selected(second));
  ASSERT_NE(second, first);
  Run("click " + Window_At(Obj_Item(first)->ph->dst_center) + "\nwait 2\n");
  int32 now = 0;
  ASSERT_TRUE(Is_One_Selected(now));
  ASSERT_EQ(now, first);
  EXPECT_TRUE(marked(a)) << "the first symbol's colour is not marked";
  EXPECT_FALSE(marked(c)) << "the second symbol's colour stays marked";
}

// The layer bar of the photo phase shows a card for each photo and the
// paint layer, in their order and as they look, after a Bring to Front, a
// Cut, a Paste and an Invert and after each is taken back by Undo (a text
// stands at the top of the list, where the bar does not show it).
TEST_F(PhotoLayers, TheLayerBarFollowsEachStepTakenBack) {
  Phase(PHOTO_PHASE);
  New_Photos(red_ + "|" + blue_);
  ASSERT_EQ(Count(false, Kind_Bit(PHOTO_BLOCK)), 2);
  Step([] {
    const std::u16string title = u"Top";
    Text_New2(reinterpret_cast<const UniChar*>(title.data()), int32(title.size()), 0, Point{NO_POINT, NO_POINT},
              false);
  });
  ASSERT_EQ(Count(false, TEXT_KINDS), 1);
  ASSERT_EQ(Obj_Item(g_doc.up->oj.nlist)->kind, TEXT_BLOCK) << "the text is not at the top";
  Phase(PHOTO_PHASE);
  ASSERT_EQ(gs.curr_bar, LAYER_BAR);
  press::Pump();
  const std::vector<std::string> start{"paint", "red", "blue"};
  ASSERT_EQ(Listed(), start);
  ASSERT_EQ(Cards(), start);
  const struct {
    const char* name;
    int32 card;  // the layer selected first
    std::function<std::string()> lines;
  } steps[] = {
      {"Bring to Front", FIRST_LAYER_ID + 1, [] { return "menu " + std::to_string(MENU_ARRANGE + 1) + "\nwait 2\n"; }},
      {"Cut", FIRST_LAYER_ID + 2, [] { return Edit(EDIT_CUT); }},
      {"Paste", FIRST_LAYER_ID + 1, [] { return Edit(EDIT_COPY) + Edit(EDIT_PASTE); }},
      {"Invert", FIRST_LAYER_ID + 1,
       [] { return press::At("click", press::Control_Rect({ONESHOT_NODE, PHOTO_INVERT_BUTTON})) + "wait 2\n"; }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    Click_Card(s.card);
    ASSERT_EQ(Selection_Count(), 1);
    Run(s.lines());

    ASSERT_NE(Listed(), start) << "the step changed nothing";
    EXPECT_EQ(Cards(), Listed()) << "after the step";
    Run(Edit(EDIT_UNDO));
    ASSERT_EQ(Listed(), start) << "Undo did not take the step back";
    EXPECT_EQ(Cards(), start) << "after Undo";
  }
  Run(Shot_Line("layers-undone", 2));
}

// A collage's grid of three by two, chosen by its sliders, and the same
// grid found again when the next collage starts, are shown whole and in the
// middle of the view; the outlines the outline slider sets show round the
// photos of the slots as they will in the finished photo.
TEST_F(PhotoLayers, ACollageGridIsShownWholeWithItsOutlines) {
  Phase(PHOTO_PHASE);
  const auto shown_whole = [](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_NE(g_pack, nullptr);
    Rect area;
    CellToScreenRect(1, g_pack->composite_bounds, area);
    const Rect& view = gs.views[0].bounds;
    Rect seen;
    ASSERT_TRUE(SectRect(area, view, seen));
    EXPECT_TRUE(EqualRect(seen, area)) << "part of the collage is cut off";
    EXPECT_LE(std::abs((area.top - view.top) - (view.bottom - area.bottom)), 2) << "not in the middle";
    EXPECT_LE(std::abs((area.left - view.left) - (view.right - area.right)), 2) << "not in the middle";
  };
  Press({ONESHOT_NODE, PHOTO_COLLAGE_BUTTON});
  ASSERT_EQ(gs.curr_phase, COLLAGE_PHASE);
  Press({ICONGRID_NODE, PACK_KIND_GRID, PACK_GRID});
  while (gs.slider_vals[PACK_GRID_NX_SLIDER] > 3) Press({SLIDER_NODE, PACK_GRID_NX_SLIDER, 0});
  while (gs.slider_vals[PACK_GRID_NY_SLIDER] > 2) Press({SLIDER_NODE, PACK_GRID_NY_SLIDER, 0});
  ASSERT_EQ(g_pack->totnslots, 6);
  ASSERT_TRUE(EqualRect(g_pack->composite_bounds, (Rect{0, 0, 800, 1200})));
  shown_whole("after the sliders");
  Run(Shot_Line("collage-3x2", 2));
  Press({ONESHOT_NODE, PACK_CANCEL_BUTTON});
  ASSERT_EQ(g_pack, nullptr);
  Press({ONESHOT_NODE, PHOTO_COLLAGE_BUTTON});
  ASSERT_EQ(g_pack->totnslots, 6) << "the grid was not remembered";
  shown_whole("with the grid remembered");

  // Two photos in the first two slots, and outlines, thin and thick: round
  // each photo's slot as wide as the view's zoom makes the outline, the
  // first slot left alone (an empty slot chosen).
  const Rect get = press::Control_Rect({ONESHOT_NODE, PACK_GET_BUTTON});
  ASSERT_TRUE(press::Click(get, "answer open " + red_ + "|" + blue_ + "\n"));
  ASSERT_FALSE(Is_Empty_Slot(PACK_FIRST_SLOT));
  Point empty;
  CellToScreen(1, g_pack->slots[2].slot_rgn_center, empty);
  Run("click " + std::to_string(empty.h) + " " + std::to_string(empty.v) + "\nwait 2\n");
  ASSERT_FALSE(Is_Obj_Selected(Slotx_To_Omx(PACK_FIRST_SLOT)));
  Rect slot;
  Rgn_GetBounds(g_pack->slots[0].slot_rgn, slot);
  Rect on_screen;
  CellToScreenRect(1, slot, on_screen);
  Point centre;
  CellToScreen(1, g_pack->slots[0].slot_rgn_center, centre);
  for (const int16 outline : {2, 12}) {
    SCOPED_TRACE(outline);
    while (gs.slider_vals[PACK_OUTLINE_SLIDER] < outline) Press({SLIDER_NODE, PACK_OUTLINE_SLIDER, 1});
    ASSERT_EQ(g_pack->packspec.outline, outline);
    Run(Shot_Line("collage-outline-" + std::to_string(outline), 2));
    const programshot::Shot s = Screen();
    const a_ratio z = gs.views[0].zoom_factor;
    const int pen = std::max(1, (2 * outline * z.num + z.den) / (2 * z.den));
    int dark = 0;
    for (int x = on_screen.left; x < on_screen.left + pen + 2; ++x) dark += (s.At(x, centre.v) & 0xE0E0E0) == 0;
    EXPECT_GE(dark, pen) << "the outline is not shown round the slot's photo";
    EXPECT_LE(dark, pen + 2);
  }
}

}  // namespace
