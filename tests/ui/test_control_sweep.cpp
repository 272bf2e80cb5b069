// The sweep: every panel configuration the program shows (the start
// screen's tabs, the layout chooser, each phase of a sheet layout and the
// paint tools, the print panels of a sheet, of small paper and of the disc
// printers), and in each every control it shows pressed where it lies,
// through the main window's mouse dispatch. Each press must leave something
// a person notices (a value, the window, the document or its history, the
// phase, a sound of its own, a dialog asking, a print, the program ending),
// or the control's row must say it is inert. A button that opens a window of
// its own (the language list, a browser, the crop window) is seen by the
// window taking the click's scripted answer, as a person's Escape closes it.
// The configuration is made afresh before every press.
//
// In the same configurations: the pointer resting on each control shows the
// control's own tip (each cell of a grid its own, transcribed below), as the
// window shows it; every cell of every grid pressed repaints the grid as a
// fresh paint of the window draws it; and the sliders whose values are
// words read out each value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LabelSessionSupport.h"
#include "PressSupport.h"
#include "TempDirSupport.h"
#include "ProgramShotSupport.h"
#include "doc/VoskPrin.h"
#include "doc/VoskTmpl.h"
#include "objects/VoskEdit.h"
#include "objects/VoskPack.h"
#include "objects/VoskPhot.h"
#include "objects/VoskText.h"
#include "pixel/DrawUtilMasked.h"
#include "platform/SysDlog.h"
#include "ui/VoskConf.h"
#include "ui/VoskStus.h"
#include "controls/VoskDelt.h"

namespace {

struct Config {
  std::string name;
  std::function<void()> make;
};

// Whether the control's row says it need do nothing.
bool Inert(const press::a_control& c) {
  switch (c.kind) {
    case ONESHOT_NODE: return OneShot_Rows()[size_t(c.ix)].inert != nullptr;
    case TOGGLE_NODE: return Toggle_Rows()[size_t(c.ix)].inert != nullptr;
    case ICONGRID_NODE: return Grid_Rows()[size_t(c.ix)].inert != nullptr;
    case SLIDER_NODE: return Slider_Rows()[size_t(c.ix)].inert != nullptr;
    default: return false;
  }
}

class ControlSweep : public programshot::PanelTree {
protected:
  void SetUp() override {
    programshot::PanelTree::SetUp();
    if (HasFatalFailure()) return;
    Start_First_Run("sweep");
    // The class of the program's own modal windows (the language list, the
    // browsers, the crop window), so that the buttons opening them open them.
    SysDlog_Init();
    // The window moved to its place of a first run.
    Config_All();
    // The files the controls write (job files, saves) go to the scratch
    // folder.
    home_.emplace("HOME", dir_.c_str());
    docs_.emplace("XDG_CONFIG_HOME", (dir_ + "/config").c_str());
    sounds_.emplace();
    Host_Print_Set_Output_Path(dir_ + "/printed.pdf");
    photo_ = dir_ + "/photo.png";
    std::vector<uint32> px(60 * 40, 0xFF3050E0u);
    std::string why;
    ASSERT_TRUE(Host_Write_PNG(photo_, px.data(), 60, 40, why)) << why;
  }
  void TearDown() override {
    Host_Script_Reset();
    g_doneflag = false;
    std::filesystem::remove_all(dir_);
    Bar_Stop();
    sounds_.reset();
    docs_.reset();
    home_.reset();
    programshot::PanelTree::TearDown();
  }

  // The configuration made from nothing: no document, the values at their
  // defaults, then c's own steps and the panels laid out.
  void Make(const Config& c) {
    Host_Script_Reset();
    // A collage a press entered is left as its Cancel leaves it (the
    // program closes no document in the collage).
    Pack_Cancel();
    doctests::Close_Document();
    History_Null();
    Intf_Init_Tables();
    for (int16 g = 0; g < NGRIDS; ++g) gs.grid_vals[g] = GRID_VALUES[g].grid_defaultval;
    for (int16 x = 0; x < NTOGGLES; ++x) gs.toggle_vals[x] = TOGGLE_VALUES[x].toggle_defaultval;
    g_doneflag = false;
    g_quit_pending = false;
    gs.controller = HUMAN;
    gs.tool_show = true;
    gs.curr_phase = NODOC_PHASE;
    c.make();
    Config_All();
    SV_Finish();
    press::Pump();
    sounds_->Clear();
  }

 public:
  // The steps of the configurations.
  static void Open(const char* layout) {
    const uint32 tx = Find_Template(CStrSpan(layout, std::strlen(layout)));
    ASSERT_NE(tx, 0u) << layout;
    ASSERT_TRUE(Proj_PickLayout2(tx)) << layout;
  }
  static void Open_Sheet(float width) {
    a_template x = dispatchtest_like_sheet(width);
    ASSERT_TRUE(Doc_New(x));
    Select_Doc_Unit(1);
  }
  // A disc printer's layout of one unit of kind, with flag (besides the
  // disc printer's) when not 0.
  static void Open_Disc_Printer(uint8 kind, int flag) {
    a_template x{};
    std::strcpy(x.label, "Sweep disc");
    x.papersize = {120, 120};
    x.tflags = (uint32(1) << IS_CDPRINTER) | (uint32(1) << IS_SHOWNOPAPER) | (flag != 0 ? uint32(1) << flag : 0);
    a_unit& u = x.units[x.nunits++];
    u.kind = kind;
    u.bbox = a_frect{1, 1, 119, 119};
    ASSERT_TRUE(Doc_New(x));
    Select_Doc_Unit(1);
  }
  static a_template dispatchtest_like_sheet(float width) {
    a_template x{};
    std::strcpy(x.label, width < 210 ? "Small sheet" : "Sweep sheet");
    x.papersize = {width, width * 1.4f};
    for (int i = 0; i < 2; ++i) {
      a_unit& u = x.units[x.nunits++];
      u.kind = UNIT_RECT;
      u.bbox = a_frect{10.0f + 60 * i, 10, 60.0f + 60 * i, 50};
    }
    return x;
  }
  static void Phase(a_phase p) {
    SV_Set_Enum(SV_PHASE, p);
    SV_Finish();
  }
  // A photo placed and selected, as the program places one.
  static void Place_Photo() {
    a_masked_gworld mw;
    Null_MW(mw);
    mw.bounds = Rect{0, 0, 40, 60};
    ASSERT_EQ(New_GWorld(mw.bounds, 32, nullptr, mw.fore), 0);
    Photo_Paste(mw, SOURCE_CLIPBOARD);
  }
  static void Place_Text() {
    const UniChar text[] = {'S', 'w', 'e', 'e', 'p'};
    ASSERT_TRUE(Text_Inject_Unicode(text, 5));
  }

 protected:
  // Every control of c pressed, each in c made afresh; the names of those
  // that did nothing a person notices and whose rows claim an action.
  std::vector<std::string> Sweep(const Config& c) {
    Make(c);
    const std::vector<press::a_control> controls = press::Shown_Controls();
    EXPECT_FALSE(controls.empty()) << c.name << " shows no control";
    std::vector<std::string> dead;
    for (const press::a_control& control : controls) {
      Make(c);
      const Rect r = press::Control_Rect(control);
      if (EmptyRect(r)) {
        dead.push_back(c.name + ": " + control.Name() + " is not where it was");
        continue;
      }
      EXPECT_TRUE(press::Hover(r));
      sounds_->Clear();
      const press::a_look before = press::Look(*sounds_);
      // A dialog the press opens takes its answer: a photo to open, a file
      // to save, a colour, the alert's second button.
      const std::string answers = "answer open " + photo_ + "\nanswer save " + dir_ + "/saved\nanswer folder " +
                                  dir_ + "\nanswer color #204060\nanswer alert 2\n";
      EXPECT_TRUE(press::Click(r, answers));
      bool asked = false;
      std::string left;
      for (HostAnswerKind k : {HOST_ANSWER_OPEN, HOST_ANSWER_SAVE, HOST_ANSWER_FOLDER, HOST_ANSWER_COLOR,
                               HOST_ANSWER_ALERT})
        if (!Host_Script_Take_Answer(k, left)) asked = true;
      const press::a_look after = press::Look(*sounds_);
      ++pressed_;
      if (!asked && before == after && !Inert(control)) dead.push_back(c.name + ": " + control.Name());
    }
    return dead;
  }

  // Script lines run as the main loop runs them, with its idle work (where
  // tips come up).
  static void Run(const std::string& lines) { ASSERT_TRUE(press::Run_Lines(lines, Do_Idle)); }
  static std::vector<uint32> Window(int32& w, int32& h) { return press::Window_Pixels(w, h); }
  // Whether the window shows the tip that says want where the tip of the
  // item under the pointer goes: its box as the tip draws it, less the
  // rounded ends (where what lies under the box shows).
  static bool Shows_Tip(const std::string& want, std::string& why) {
    Rect box;
    Annot_Calc_Box(g_annot.targ, CStrSpan(want.c_str(), want.size() + 1), box);
    if (EmptyRect(box)) {
      why = "no box for \"" + want + "\"";
      return false;
    }
    int32 w = 0, h = 0;
    const std::vector<uint32> shown = Window(w, h);
    GWorldPtr drawn = nullptr;
    if (New_GWorld(Rect{0, 0, int16(h), int16(w)}, 32, nullptr, drawn) != noErr || drawn == nullptr) return false;
    Push_GWorld(drawn);
    Draw_Simple_Annotation(box, CStrSpan(want.c_str(), want.size() + 1), nullptr);
    Pop_GWorld();
    const PixMap& pm = drawn->pix;
    int differ = 0;
    for (int32 y = std::max<int32>(box.top, 0); y < std::min<int32>(box.bottom, h); ++y) {
      const auto* row = reinterpret_cast<const uint32*>(pm.baseAddr + size_t(y) * PixMap_RowBytes(pm));
      for (int32 x = std::max<int32>(box.left + 9, 0); x < std::min<int32>(box.right - 9, w); ++x)
        differ += ((row[x] ^ shown[size_t(y) * size_t(w) + size_t(x)]) & 0xFFFFFF) != 0 ? 1 : 0;
    }
    Dispose_GWorld(drawn);
    if (differ != 0) why = std::to_string(differ) + " pixels unlike the tip \"" + want + "\"";
    return differ == 0;
  }
  // The pointer brought to rest on r long enough for a tip.
  static void Rest_On(const Rect& r) { Run(press::At("move", r) + "wait 70\n"); }

  std::optional<soundtest::SoundRecorder> sounds_;
  std::optional<testdir::EnvGuard> home_, docs_;
  std::string photo_;
  int pressed_ = 0;
};

// What each cell of each grid says when the pointer rests on it: the grids
// whose cells carry their words in their pictures say nothing.
struct a_cell_tips {
  a_grid_enum grid;
  std::vector<std::string> tips;
};
const std::vector<a_cell_tips>& Cell_Tips() {
  static const std::vector<a_cell_tips> tips = {
      {PROJ_AGE_GRID, {"", "", ""}},
      {PROJ_SORT_GRID, {"", ""}},
      {PRINT_MEDIA_GRID, {"", "", ""}},
      {TEXT_LAYOUT_GRID,
       {"Ordinary horizontal text", "Text turned a quarter turn to the left", "Text around a circle, clockwise",
        "Text on a spiral, clockwise", "Lines of text filling the disc", "Vertical text, letters stacked",
        "Text turned a quarter turn to the right", "Text around a circle, counterclockwise",
        "Text on a spiral, counterclockwise", "Text on spokes around the center"}},
      {TEXT_HJUST_GRID, {"Left Aligned", "Centered", "Right Aligned"}},
      {TEXT_VJUST_GRID, {"Top aligned", "Vertically centered", "Bottom aligned"}},
      {TEXT_PHASE_GRID,
       {"Adjust size and basic parameters", "Adjust the outline", "Adjust the glow", "Adjust the shadow"}},
      {TEXT_CJUST_GRID, {"Left aligned", "Right aligned"}},
      {PHOTO_PHASE_GRID,
       {"Adjust size and basic parameters", "Adjust color and lightness", "Adjust the edge", "Adjust the shadow"}},
      {PHOTO_EDGE_GRID, {"No border", "Plain border", "Scalloped border"}},
      {PACK_KIND_GRID,
       {"Square grid collage", "Ring collage", "Two-ring collage", "Ring of squares collage", "Lotus collage"}},
      {PACK_ORIENT_GRID, {"Orient photos with varying angles", "Keep every photo upright"}},
      {GRAD_KIND_GRID, {"Linear", "Ridges", "Circular", "Contour", "Rays", "Wavy", "Diamond"}},
      {GRAD_DIR_GRID, {"Forward", "Forward, then back", "Back, then forward", "Backward"}},
      {SYMMETRY_KIND_GRID, {"Rotational Symmetry", "Mirror Symmetry"}},
      {ERASER_GRID,
       {"Eraser, size 1", "Eraser, size 2", "Eraser, size 3", "Eraser, size 4", "Eraser, size 5", "Eraser, size 7",
        "Eraser, size 9", "Eraser, size 11", "Eraser, size 15", "Erase a rectangle", "Erase an oval",
        "Erase a polygon"}},
      {SPRAY_KIND_GRID, {"Uniform spread", "Loose spread", "Normal spread", "Tight spread"}},
      {MARQ_KIND_GRID, {"Rectangle Select", "Oval Select", "Polygon Select"}},
      {MARQ_CUT_GRID, {"Erase source", "Keep source"}},
      {MARQ_TRANSP_GRID, {"Exclude canvas", "Include canvas"}},
      {TOOL_GRID,
       {"Brush Tool (B)", "Eraser Tool (E)", "Spray Can Tool (J)", "Filled Polygon Tool (P)", "Filled Oval Tool (O)",
        "Filled Ring Sector Tool (A)", "Filled Rectangle Tool (U)", "Grabber Tool (H)", "Stamp Tool (S)",
        "Selection Tool (M)", "Paint Bucket Tool (G)", "Line Tool (L)", "Oval Tool (V)", "Ring Sector Tool (C)",
        "Rectangle Tool (T)", "Eyedropper Tool (I)"}},
      {BRUSH_SHAPE_GRID,
       {"Square brush, size 1", "Square brush, size 2", "Square brush, size 3", "Square brush, size 4",
        "Square brush, size 5", "Square brush, size 7", "Square brush, size 9", "Square brush, size 11",
        "Upright brush, size 2", "Round brush, size 3", "Round brush, size 4", "Round brush, size 6",
        "Round brush, size 7", "Round brush, size 9", "Round brush, size 11", "Round brush, size 13",
        "Upright brush, size 3", "Corner brush, size 2", "Steep slanted brush, size 3", "Flat slanted brush, size 3",
        "Slanted brush, size 3", "Hollow brush, size 4", "Oval brush, size 4", "Slanted brush, size 5"}},
      {FROM_CORNER_GRID, {"Drag out shape from corner to corner", "Drag out shape from the center"}},
      {ZOOM_GRID, {"Zoom to fit entire document in view", "Zoom to 1x", "Zoom to 2x", "Zoom to 3x", "Zoom to 4x"}},
      {TAG_PALETTE, {"Choose a color"}},
      {TAG_PALETTED, {"Choose a color"}},
      {TAG_FONT, {"Choose a font"}},
      {TAG_PATTERN, {"Choose a pattern"}},
      {TAG_BORDER, {"Choose a border"}},
      {TAG_GRADIENT, {"Choose a color gradient"}},
      {TAG_STAMP, {"Choose a stamp"}},
      {TAG_LAYERS, {"Choose a layered object"}},
      {TAG_GRID_COLOR, {"Choose a grid line color"}},
      {TAG_CUTL_COLOR, {"Choose a cut line color"}},
      {TAG_BORD_COLOR, {"Choose a border color"}},
      {TAG_OUTL_COLOR, {"Choose an outline color"}},
      {TAG_SYMB_COLOR, {"Choose a symbol color"}},
      {TAG_CANVAS, {"Choose a background canvas design"}},
      {TAG_GLYPHS, {"Special characters"}},
      {RULERS_UNITS_GRID, {"Rulers in millimeters", "Rulers in inches", "Rulers in pixels"}},
  };
  return tips;
}
const std::string& Cell_Tip(a_grid_enum grid, int16 element) {
  static const std::string kUnknown = "(no tip listed)";
  for (const a_cell_tips& t : Cell_Tips())
    if (t.grid == grid) return element >= 0 && size_t(element) < t.tips.size() ? t.tips[size_t(element)] : kUnknown;
  return kUnknown;
}

// The words of the sliders whose values are words, from the least value up.
struct a_worded_slider {
  a_slider_enum slider;
  std::vector<std::string> words;
};
const std::vector<a_worded_slider>& Worded_Sliders() {
  static const std::vector<a_worded_slider> sliders = {
      {PRINT_DENSITY_SLIDER,
       {"Matte 1", "Matte 2", "Matte 3", "Matte 4", "Matte 5", "Matte 6", "Matte 7", "Matte 8", "Matte 9"}},
      {PRINT_QUALITY_SLIDER, {"Draft", "Normal", "Best"}},
      {LS_CONTRAST_SLIDER, {"Low", "Medium", "High"}},
      {LS_COVERAGE_SLIDER, {"Title (62.8 - 73 mm)", "Content (50.1 - 73 mm)", "Full disc (47.6 - 117.4 mm)"}},
      {FLEX_SPEED_SLIDER, {"Low", "Medium", "High", "Drive default"}},
  };
  return sliders;
}

constexpr int16 kSliderNames = 500;  // the string list of the sliders' names

std::string Dlog_String(int16 strx) {
  Str255 s{};
  Get_Translated_String(s, STRLIST_DLOG, strx);
  return s;
}

// The configurations, each swept by a test of its own.
std::vector<Config> All_Configs() {
  using S = ControlSweep;
  std::vector<Config> configs;
  for (int16 tab = 0; tab < 3; ++tab)
    configs.push_back({"start screen tab " + std::to_string(tab), [tab] { gs.grid_vals[PROJ_AGE_GRID] = tab; }});
  configs.push_back({"layout chooser", [] { S::Phase(PAPER_PHASE); }});
  const struct {
    const char* name;
    a_phase phase;
  } phases[] = {{"print preview", PREVIEW_PHASE}, {"canvas", CANVAS_PHASE}, {"grid lines", GRID_PHASE},
                {"symbols", SYMBOL_PHASE}};
  for (const auto& p : phases)
    configs.push_back({std::string("sheet, ") + p.name, [p] {
                         S::Open_Sheet(215.9f);
                         S::Phase(p.phase);
                       }});
  for (a_fill_kind fill : {GRADIENT_FILL, STAMP_FILL})
    configs.push_back({"bucket with fill " + std::to_string(int(fill)), [fill] {
                         S::Open_Sheet(215.9f);
                         S::Phase(PAINT_PHASE);
                         SV_Set_Int(SV_TOOL_SELECTION, int16(BUCKET_TOOL));
                         SV_Finish();
                         gs.fill_kind = fill;
                       }});
  for (int16 tool = 0; tool < 16; ++tool)
    configs.push_back({"paint tool " + std::to_string(tool), [tool] {
                         S::Open_Sheet(215.9f);
                         S::Phase(PAINT_PHASE);
                         SV_Set_Int(SV_TOOL_SELECTION, int16(tool));
                         SV_Finish();
                       }});
  for (int16 page = 0; page < 4; ++page) {
    configs.push_back({"photo page " + std::to_string(page), [page] {
                         S::Open_Sheet(215.9f);
                         S::Phase(PHOTO_PHASE);
                         S::Place_Photo();
                         Grid_SetVal_Silent(PHOTO_PHASE_GRID, page);
                       }});
    configs.push_back({"text page " + std::to_string(page), [page] {
                         S::Open_Sheet(215.9f);
                         S::Phase(TEXT_PHASE);
                         S::Place_Text();
                         Grid_SetVal_Silent(TEXT_PHASE_GRID, page);
                       }});
  }
  configs.push_back({"text being edited", [] {
                       S::Open_Sheet(215.9f);
                       S::Phase(TEXT_PHASE);
                       S::Place_Text();
                       Text_Edit();
                       SV_Finish();
                       ASSERT_EQ(gs.txedit_phase, TXEDIT_EDIT);
                     }});
  configs.push_back({"collage", [] {
                       S::Open_Sheet(215.9f);
                       S::Phase(PHOTO_PHASE);
                       S::Place_Photo();
                       Pack_New();
                       SV_Finish();
                       ASSERT_EQ(gs.curr_phase, COLLAGE_PHASE);
                     }});
  configs.push_back({"small paper print panel", [] {
                       S::Open_Sheet(148);
                       S::Phase(PREVIEW_PHASE);
                     }});
  for (const char* layout : {"_ Disc printer, CD/DVD", "_ Disc printer, CD/DVD hub", "_ Disc printer by driver, CD",
                             "_ Disc printer, mini disc", "_ Disc printer, card disc", "Amtren FlexLabel"})
    configs.push_back({std::string("print panel of ") + layout, [layout] {
                         S::Open(layout);
                         S::Phase(PREVIEW_PHASE);
                       }});
  // The FlexStick's copy count set to 5, so that its reset shows.
  configs.push_back({"print panel of Amtren FlexStick", [] {
                       S::Open("Amtren FlexStick");
                       g_doc.doc_ncopies = 5;
                       S::Phase(PREVIEW_PHASE);
                     }});
  // The disc-printer kinds no layout of the catalogue has: a rectangular
  // card disc, and a LightScribe disc.
  configs.push_back({"print panel of a rectangular card disc printer", [] {
                       S::Open_Disc_Printer(UNIT_MINICD_RECT, 0);
                       S::Phase(PREVIEW_PHASE);
                     }});
  configs.push_back({"print panel of a LightScribe disc", [] {
                       S::Open_Disc_Printer(UNIT_CD, IS_LIGHTSCRIBE);
                       S::Phase(PREVIEW_PHASE);
                     }});
  return configs;
}

class ControlSweepOf : public ControlSweep, public ::testing::WithParamInterface<size_t> {};

TEST_P(ControlSweepOf, EveryShownControlActsOrItsRowSaysWhy) {
  const std::vector<Config> configs = All_Configs();
  ASSERT_LT(GetParam(), configs.size());
  const Config& c = configs[GetParam()];
  const std::vector<std::string> dead = Sweep(c);
  std::string list;
  for (const std::string& d : dead) list += "  " + d + "\n";
  EXPECT_TRUE(dead.empty()) << "pressed, nothing happened:\n" << list;
  EXPECT_GT(pressed_, 0) << c.name << ": nothing pressed";
  RecordProperty("pressed", pressed_);
}

// The eyedropper's pick on the palette, clicked there: every tool whose bar
// offers the palette shows it from then on. The brush, which showed its
// gradients, shows the palette once chosen again, with the picked colour
// in its cell.
TEST_F(ControlSweep, ADropperPickOnThePaletteShowsThePaletteInEveryRing) {
  Make({"brush on its gradients", [] {
          ControlSweep::Open_Sheet(215.9f);
          ControlSweep::Phase(PAINT_PHASE);
          SV_Set_Int(SV_TOOL_SELECTION, int16(BRUSH_TOOL));
          SV_Finish();
          gs.bar_in_ring[BRUSH_RING] = GRADIENT_BAR;
          gs.bar_in_ring[LINE_RING] = PATTERN_BAR;
          gs.bar_in_ring[STAMP_RING] = STAMP_BAR;
        }});
  const auto tool_cell = [](a_tool tool) { return programshot::Grid_Cell_Rect(TOOL_GRID, int16(tool)); };
  ASSERT_TRUE(press::Click(tool_cell(DROPPER_TOOL)));
  Config_All();
  ASSERT_EQ(gs.curr_bar, PAINT_COLORBAR) << "the dropper shows the palette";
  const Rect area = programshot::Custom_Rect(CUSTOM_BAR);
  const int16 id = 40;
  Rect cell;
  ASSERT_TRUE(PaletteToRect(gs.bard[PAINT_COLORBAR], area, id, cell));
  ASSERT_TRUE(press::Click(cell));
  EXPECT_EQ(gs.bar_selection[PAINT_COLORBAR], id) << "the palette took the pick";
  EXPECT_EQ(gs.bar_in_ring[BRUSH_RING], PAINT_COLORBAR);
  EXPECT_EQ(gs.bar_in_ring[LINE_RING], PAINT_COLORBAR);
  EXPECT_EQ(gs.bar_in_ring[STAMP_RING], STAMP_BAR) << "the stamp's ring offers no palette";

  // The brush again, through its cell: the bar shows the palette, the
  // picked colour where the pick was.
  ASSERT_TRUE(press::Click(tool_cell(BRUSH_TOOL)));
  Config_All();
  press::Pump();
  EXPECT_EQ(gs.curr_bar, PAINT_COLORBAR);
  std::vector<uint32> px;
  int32 w = 0, h = 0;
  ASSERT_TRUE(Host_Window_Compose(gs.outer_window, px, w, h));
  const a_win_pixel32& want = gs.color_table[id];
  const uint32 at = programshot::Px(px, w, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  EXPECT_EQ(at, (uint32(want.r) << 16) | (uint32(want.g) << 8) | want.b) << "the palette's cell shows its colour";
}

// The pointer at rest on each control the panels show: after the tip's
// delay the window shows the control's own tip, each cell of a grid the one
// listed for it, each one-shot and toggle its name (none for those whose
// label is drawn in), each slider its name and value, or the slider's echo
// of what it paints. The start screen, with no document, shows no tips.
TEST_P(ControlSweepOf, EveryShownControlShowsItsOwnTip) {
  const std::vector<Config> configs = All_Configs();
  ASSERT_LT(GetParam(), configs.size());
  Make(configs[GetParam()]);
  if (!g_doc.doc_open) GTEST_SKIP() << "tips come up in the idle work of an open document";
  struct a_hover {
    press::a_control control;
    Rect at;
  };
  std::vector<a_hover> hovers;
  for (int16 nx = 1; nx <= Node_Used(CURR); ++nx) {
    const a_node_rec& n = Node_Get(CURR, nx);
    if (n.kind == ICONGRID_NODE) {
      for (int16 e = 0; e < Grid_Elements(n.grid_ix); ++e) {
        const press::a_control c{ICONGRID_NODE, int16(n.grid_ix), e};
        hovers.push_back({c, press::Control_Rect(c)});
      }
    } else if (n.kind == ONESHOT_NODE || n.kind == TOGGLE_NODE || n.kind == SLIDER_NODE) {
      const press::a_control c{n.kind, n.kind == ONESHOT_NODE ? int16(n.oneshot_ix)
                                       : n.kind == TOGGLE_NODE ? int16(n.toggle_ix)
                                                               : int16(n.slider_ix)};
      if (press::Control_State(c) != HIDDEN_BUTTON) hovers.push_back({c, n.nbounds});
    }
  }
  ASSERT_FALSE(hovers.empty());
  for (const a_hover& h : hovers) {
    const press::a_control& c = h.control;
    SCOPED_TRACE(c.Name());
    Rest_On(h.at);
    if (c.kind == SLIDER_NODE) {
      Point echo;
      Echo_Calc_Size(c.ix, echo);
      ASSERT_TRUE(g_annot.onscreen) << "the slider shows its value";
      if (echo.h != 0) {
        EXPECT_EQ(g_annot.curr.kind, ANNOT_ECHO);
        continue;
      }
      Str255 name{};
      Get_Translated_String(name, kSliderNames, c.ix);
      const std::string said = g_annot.ss;
      EXPECT_EQ(said.rfind(std::string(name) + "  ", 0), 0u) << "the tip says \"" << said << "\"";
      std::string why;
      EXPECT_TRUE(Shows_Tip(said, why)) << why;
      continue;
    }
    std::string want;
    if (c.kind == ICONGRID_NODE)
      want = Cell_Tip(a_grid_enum(c.ix), c.element);
    else if (c.kind == ONESHOT_NODE)
      want = g_oneshots[c.ix].embed_flag ? "" : Dlog_String(g_oneshots[c.ix].stringx);
    else
      want = Dlog_String(g_toggles[c.ix].stringx);
    if (want.empty()) {
      EXPECT_FALSE(c.kind == TOGGLE_NODE || (c.kind == ONESHOT_NODE && !g_oneshots[c.ix].embed_flag))
          << "a control whose picture has no words explains itself in a tip";
      EXPECT_FALSE(g_annot.onscreen) << "the tip says \"" << g_annot.ss << "\"";
      continue;
    }
    ASSERT_TRUE(g_annot.onscreen) << "no tip where \"" << want << "\" belongs";
    EXPECT_EQ(std::string(g_annot.ss), want);
    std::string why;
    EXPECT_TRUE(Shows_Tip(want, why)) << why;
  }
}

// Each cell of a grid pressed in turn: the grid on the screen is what a
// paint of the whole window draws afresh (over a window scribbled over
// there first), so no cell keeps a frame it showed as the current one and
// nothing of what lay there before shows through.
TEST_P(ControlSweepOf, EveryGridCellPressedLooksAsAFreshPaintOfTheGrid) {
  const std::vector<Config> configs = All_Configs();
  ASSERT_LT(GetParam(), configs.size());
  Make(configs[GetParam()]);
  std::vector<a_grid_enum> grids;
  for (int16 nx = 1; nx <= Node_Used(CURR); ++nx)
    if (Node_Get(CURR, nx).kind == ICONGRID_NODE) grids.push_back(Node_Get(CURR, nx).grid_ix);
  if (grids.empty()) GTEST_SKIP() << "no grid shown";
  // Where the artwork lets the ground through, the ground is the grid's
  // division's: a division that paints nothing would leave there whatever
  // the grid's area held before.
  for (const a_grid_enum g : grids) {
    const a_locator parent = Parent_Locator(Node_Get(CURR, g_grid[g].nodex).loc);
    for (int16 nx = 1; nx <= Node_Used(CURR); ++nx) {
      const a_node_rec& n = Node_Get(CURR, nx);
      if (n.loc == parent && n.kind == DIVISION_NODE) {
        EXPECT_NE(n.division_decoration, DECORATION_NOPAINT) << ART_GRID_ITEMS[g].name << " stands on no ground";
      }
    }
  }
  constexpr uint32 kScribble = 0xFF00FF;
  int pressed = 0;
  for (const a_grid_enum g : grids) {
    for (int16 e = 0; e < Grid_Elements(g); ++e) {
      if (g_grid[g].nodex == 0) break;  // a press took the grid away
      if (Grid_Get_State(g, e)) continue;
      const press::a_control cell{ICONGRID_NODE, int16(g), e};
      SCOPED_TRACE(cell.Name());
      ASSERT_TRUE(press::Click(press::Control_Rect(cell), "answer alert 2\n"));
      Host_Script_Reset();
      if (g_grid[g].nodex == 0) break;
      ++pressed;
      const Rect node = programshot::Grid_Rect(g);
      int32 w = 0, h = 0;
      const std::vector<uint32> painted = Window(w, h);
      Push_Window(gs.outer_window);
      SetForeColor(255, 0, 255);
      PaintRect(node);
      ForeColor(1);
      Pop_Window();
      const RECT r{node.left, node.top, node.right, node.bottom};
      InvalidateRect(gs.outer_window, &r, false);
      UpdateWindow(gs.outer_window);
      const std::vector<uint32> fresh = Window(w, h);
      int differ = 0, scribbled = 0;
      for (int32 y = std::max<int32>(node.top, 0); y < std::min<int32>(node.bottom, h); ++y)
        for (int32 x = std::max<int32>(node.left, 0); x < std::min<int32>(node.right, w); ++x) {
          const uint32 a = programshot::Px(painted, w, x, y), b = programshot::Px(fresh, w, x, y);
          differ += a != b ? 1 : 0;
          scribbled += b == kScribble ? 1 : 0;
        }
      EXPECT_EQ(scribbled, 0) << "the paint of the window leaves what lay under the grid";
      EXPECT_EQ(differ, 0) << "the grid painted cell by cell differs from the grid painted afresh";
    }
  }
  RecordProperty("pressed", pressed);
}

// Whether the control at node n is hidden by its state procedure.
bool Hidden_Node(const a_node_rec& n) {
  switch (n.kind) {
    case SLIDER_NODE: return Slider_Get_State(n.slider_ix) == HIDDEN_BUTTON;
    case TOGGLE_NODE: return Toggle_Get_State(n.toggle_ix) == HIDDEN_BUTTON;
    case ONESHOT_NODE: return OneShot_Get_State(n.oneshot_ix) == HIDDEN_BUTTON;
    default: return false;
  }
}

// The pixels of the window shown (w x h) inside node nx that are not its
// panel's background, leaving out where another shown control lies over it.
int Drawn_Over_Panel(int16 nx, const std::vector<uint32>& shown, int32 w, int32 h) {
  const a_node_rec n = Node_Get(CURR, nx);
  GWorldPtr expected = nullptr;
  if (New_GWorld(Rect{0, 0, int16(h), int16(w)}, 32, nullptr, expected) != noErr || expected == nullptr) return -1;
  PixMap& pm = expected->pix;
  for (int32 y = 0; y < h; ++y)
    std::memcpy(pm.baseAddr + size_t(y) * PixMap_RowBytes(pm), &shown[size_t(y) * size_t(w)], size_t(w) * 4);
  Push_GWorld(expected);
  Draw_Node_Background(n.loc, n.nbounds);
  Pop_GWorld();
  int drawn = 0;
  for (int32 y = std::max<int32>(n.nbounds.top, 0); y < std::min<int32>(n.nbounds.bottom, h); ++y) {
    const auto* row = reinterpret_cast<const uint32*>(pm.baseAddr + size_t(y) * PixMap_RowBytes(pm));
    for (int32 x = std::max<int32>(n.nbounds.left, 0); x < std::min<int32>(n.nbounds.right, w); ++x) {
      bool covered = false;
      for (int16 ox = 1; ox <= Node_Used(CURR) && !covered; ++ox) {
        const a_node_rec& o = Node_Get(CURR, ox);
        covered = ox != nx && o.kind >= SLIDER_NODE && o.kind != DECORATION_NODE && !Hidden_Node(o) &&
                  PtInRect(Point{int16(y), int16(x)}, o.nbounds);
      }
      if (!covered) drawn += ((row[x] ^ shown[size_t(y) * size_t(w) + size_t(x)]) & 0xFFFFFF) != 0 ? 1 : 0;
    }
  }
  Dispose_GWorld(expected);
  return drawn;
}

// The pixels inside r that differ between the window as shown and the
// window painted afresh, all of it.
int Unlike_A_Fresh_Paint(const Rect& r) {
  int32 w = 0, h = 0, w2 = 0, h2 = 0;
  const std::vector<uint32> shown = press::Window_Pixels(w, h);
  InvalidateRect(gs.outer_window, nullptr, false);
  UpdateWindow(gs.outer_window);
  const std::vector<uint32> fresh = press::Window_Pixels(w2, h2);
  if (w != w2 || h != h2) return -1;
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += programshot::Px(shown, w, x, y) != programshot::Px(fresh, w, x, y);
  return n;
}

// What a state procedure hides is not drawn: over each hidden slider,
// toggle and one-shot the window shows its panel's background (where no
// other control lies over it), as the window shows it right after the
// panels are laid out.
TEST_P(ControlSweepOf, NothingHiddenIsDrawn) {
  const std::vector<Config> configs = All_Configs();
  ASSERT_LT(GetParam(), configs.size());
  Make(configs[GetParam()]);
  int32 w = 0, h = 0;
  const std::vector<uint32> shown = Window(w, h);
  ASSERT_GT(w, 0);
  int checked = 0;
  for (int16 nx = 1; nx <= Node_Used(CURR); ++nx) {
    const a_node_rec& n = Node_Get(CURR, nx);
    if (!Hidden_Node(n) || n.nowner != gs.outer_window) continue;
    SCOPED_TRACE(testing::Message() << "node kind " << int(n.kind) << " at (" << n.nbounds.left << ", "
                                    << n.nbounds.top << ")");
    ++checked;
    EXPECT_EQ(Drawn_Over_Panel(nx, shown, w, h), 0) << "pixels of the hidden control drawn over its panel";
  }
  RecordProperty("hidden", checked);
}

INSTANTIATE_TEST_SUITE_P(Panels, ControlSweepOf, ::testing::Range(size_t(0), All_Configs().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           const std::vector<Config> configs = All_Configs();
                           std::string name;
                           for (char ch : configs[info.param].name)
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });


// Every cell of every grid has a tip of its own: the one listed for it (no
// cell says what belongs to another grid or to a dialog, none says nothing),
// each differing from the other cells' of its grid; a tool's cell names the
// key that picks it.
TEST_F(ControlSweep, EveryGridCellHasATipOfItsOwn) {
  ASSERT_EQ(Cell_Tips().size(), size_t(NGRIDS)) << "a grid's tips are not listed";
  for (const a_cell_tips& t : Cell_Tips()) {
    ASSERT_EQ(t.tips.size(), size_t(Grid_Elements(t.grid))) << ART_GRID_ITEMS[t.grid].name;
    std::set<std::string> seen;
    for (int16 e = 0; e < Grid_Elements(t.grid); ++e) {
      a_annot_spec spec{};
      spec.kind = ANNOT_GRID;
      spec.ix = t.grid;
      spec.subx = e;
      Str255 said{};
      Annot_Calc_String(spec, said);
      EXPECT_EQ(std::string(said), t.tips[size_t(e)]) << ART_GRID_ITEMS[t.grid].name << " cell " << e;
      if (!t.tips[size_t(e)].empty()) {
        EXPECT_TRUE(seen.insert(said).second) << ART_GRID_ITEMS[t.grid].name << " cell " << e << ": " << said;
      }
    }
  }
  for (int16 tool = 0; tool < NGRID_TOOLS; ++tool) {
    const std::string tip = Cell_Tip(TOOL_GRID, tool);
    EXPECT_EQ(tip.substr(tip.size() - 4), std::string(" (") + char(gs.tool_desc[tool].shortcut) + ")") << tip;
  }
}

// The sliders whose values are words, each in the panel that shows it, its
// minus pressed down to its least value, then its plus up to its greatest:
// at every value the tip on the screen says the slider's name and the
// value's words.
TEST_F(ControlSweep, EveryWordedSliderReadsOutEachOfItsValues) {
  const Config panels[] = {
      {"disc printer by driver", [] {
         Open("_ Disc printer by driver, CD");
         Phase(PREVIEW_PHASE);
       }},
      {"LightScribe disc", [] {
         Open_Disc_Printer(UNIT_CD, IS_LIGHTSCRIBE);
         Phase(PREVIEW_PHASE);
       }},
      {"FlexStick", [] {
         Open("Amtren FlexStick");
         Phase(PREVIEW_PHASE);
       }},
  };
  std::set<int16> read;
  for (const Config& panel : panels) {
    SCOPED_TRACE(panel.name);
    Make(panel);
    for (const a_worded_slider& ws : Worded_Sliders()) {
      const Rect node = programshot::Node_Rect(g_sliders[ws.slider].nodex);
      if (EmptyRect(node)) continue;
      SCOPED_TRACE(ws.slider);
      read.insert(ws.slider);
      const a_slider_values& v = g_slider_values[ws.slider];
      ASSERT_EQ(size_t(v.maxval - v.minval + 1), ws.words.size());
      Rect minus = Slider_Part_Box(ws.slider, PART_MINUS), plus = Slider_Part_Box(ws.slider, PART_PLUS);
      OffsetRect(minus, node.left, node.top);
      OffsetRect(plus, node.left, node.top);
      Rest_On(node);
      while (gs.slider_vals[ws.slider] > v.minval) {
        const int16 was = gs.slider_vals[ws.slider];
        Run(press::At("click", minus) + "wait 2\n");
        ASSERT_LT(gs.slider_vals[ws.slider], was) << "minus steps down";
      }
      Str255 name{};
      Get_Translated_String(name, kSliderNames, ws.slider);
      for (int16 value = v.minval;; ++value) {
        ASSERT_EQ(gs.slider_vals[ws.slider], value);
        const std::string want = std::string(name) + "  " + ws.words[size_t(value - v.minval)];
        ASSERT_TRUE(g_annot.onscreen) << "no tip at " << value;
        EXPECT_EQ(std::string(g_annot.ss), want);
        std::string why;
        EXPECT_TRUE(Shows_Tip(want, why)) << why;
        if (value == v.maxval) break;
        Run(press::At("click", plus) + "wait 2\n");
      }
    }
  }
  EXPECT_EQ(read.size(), Worded_Sliders().size()) << "a worded slider was in none of the panels";
}

// The disc printer's outer diameter, each medium chosen by its button: for
// the hub printable and the standard medium the slider shows the diameter
// the print uses, dimmed (its label grey, no black letters), and its plus
// button is refused; for the custom medium it is black and takes the press.
TEST_F(ControlSweep, AStandardMediumShowsItsOuterDiameterDimmed) {
  Make({"disc printer", [] {
          Open("_ Disc printer, CD/DVD");
          Phase(PREVIEW_PHASE);
        }});
  for (const int16 medium : {1, 0, 2}) {
    SCOPED_TRACE(medium);
    if (gs.grid_vals[PRINT_MEDIA_GRID] != medium) {
      ASSERT_TRUE(press::Click(press::Control_Rect(press::a_control{ICONGRID_NODE, PRINT_MEDIA_GRID, medium})));
    }
    ASSERT_EQ(g_doc.doc_mediax, medium);
    const Rect node = programshot::Node_Rect(g_sliders[PRINT_OUTERD_SLIDER].nodex);
    ASSERT_FALSE(EmptyRect(node));
    a_print_media_spec in_force{};
    Get_Media_Specs(in_force);
    EXPECT_EQ(gs.slider_vals[PRINT_OUTERD_SLIDER], in_force.adj[1]) << "the slider shows the diameter in force";
    Rect label = Slider_Part_Box(PRINT_OUTERD_SLIDER, PART_LABEL), plus = Slider_Part_Box(PRINT_OUTERD_SLIDER, PART_PLUS);
    OffsetRect(label, node.left, node.top);
    OffsetRect(plus, node.left, node.top);
    int32 w = 0, h = 0;
    const std::vector<uint32> shown = Window(w, h);
    std::string why;
    EXPECT_TRUE(Host_Write_PNG(shots_ + "/outer-diameter-medium-" + std::to_string(medium) + ".png", shown.data(), w,
                               h, why))
        << why;
    int black = 0;
    for (int y = label.top; y < label.bottom; ++y)
      for (int x = label.left; x < label.right; ++x) black += programshot::Px(shown, w, x, y) == 0 ? 1 : 0;
    const bool fixed = medium != 2;
    EXPECT_EQ(black == 0, fixed) << "the label is " << (black == 0 ? "grey" : "black");
    sounds_->Clear();
    ASSERT_TRUE(press::Click(plus));
    a_print_media_spec after{};
    Get_Media_Specs(after);
    if (fixed) {
      EXPECT_EQ(after.adj[1], in_force.adj[1]);
      EXPECT_EQ(gs.slider_vals[PRINT_OUTERD_SLIDER], in_force.adj[1]);
      EXPECT_NE(std::find(sounds_->Ids().begin(), sounds_->Ids().end(), SND_NULL), sounds_->Ids().end())
          << "the refusal is heard";
    } else {
      EXPECT_EQ(after.adj[1], in_force.adj[1] + 1);
      EXPECT_EQ(gs.slider_vals[PRINT_OUTERD_SLIDER], after.adj[1]);
    }
  }
}


// A new disc-printer document with the custom medium chosen first: the outer
// diameter, dimmed for the medium the document opened with, turns plain at
// once (its label black, the slider as a fresh paint draws it), and its plus
// button leaves it so.
TEST_F(ControlSweep, ACustomMediumChosenFirstShowsItsOuterDiameterPlain) {
  Make({"disc printer", [] {
          Open("_ Disc printer, CD/DVD");
          Phase(PREVIEW_PHASE);
        }});
  ASSERT_NE(gs.grid_vals[PRINT_MEDIA_GRID], 2);
  ASSERT_EQ(Slider_Get_State(PRINT_OUTERD_SLIDER), DIM_BUTTON) << "a standard medium fixes the diameter";
  const Rect node = programshot::Node_Rect(g_sliders[PRINT_OUTERD_SLIDER].nodex);
  ASSERT_FALSE(EmptyRect(node));
  Rect label = Slider_Part_Box(PRINT_OUTERD_SLIDER, PART_LABEL), plus = Slider_Part_Box(PRINT_OUTERD_SLIDER, PART_PLUS);
  OffsetRect(label, node.left, node.top);
  OffsetRect(plus, node.left, node.top);
  const auto black_letters = [&label] {
    int32 w = 0, h = 0;
    const std::vector<uint32> shown = press::Window_Pixels(w, h);
    int black = 0;
    for (int y = label.top; y < label.bottom; ++y)
      for (int x = label.left; x < label.right; ++x) black += programshot::Px(shown, w, x, y) == 0 ? 1 : 0;
    return black;
  };
  ASSERT_TRUE(press::Click(press::Control_Rect(press::a_control{ICONGRID_NODE, PRINT_MEDIA_GRID, 2})));
  ASSERT_EQ(g_doc.doc_mediax, 2);
  EXPECT_GT(black_letters(), 0) << "the label is still grey";
  EXPECT_EQ(Unlike_A_Fresh_Paint(node), 0) << "the slider is not what a fresh paint draws";
  const int16 was = gs.slider_vals[PRINT_OUTERD_SLIDER];
  ASSERT_TRUE(press::Click(plus));
  EXPECT_EQ(gs.slider_vals[PRINT_OUTERD_SLIDER], was + 1);
  EXPECT_GT(black_letters(), 0) << "the label is grey after the press";
  EXPECT_EQ(Unlike_A_Fresh_Paint(node), 0) << "half the slider is grey after the press";
}

// Sliders that come and go with their state: the burning speed of the
// FlexStick with its Burn check box, the text editor's four Adjust sliders
// with a selected range of the text (End, then Shift+Left selects the last letter,
// Right lets it go). Hidden, the panel's background shows where they lie;
// shown, they are drawn; and the panel is each time what a fresh paint of
// the window draws.
TEST_F(ControlSweep, SlidersComeAndGoWithTheirState) {
  Config text_edited;
  for (const Config& c : All_Configs())
    if (c.name == "text being edited") text_edited = c;
  ASSERT_TRUE(text_edited.make != nullptr);
  const auto burn = [] { ASSERT_TRUE(press::Click(press::Control_Rect(press::a_control{TOGGLE_NODE, FLEX_BURN_TOGGLE}))); };
  const auto keys = [](const char* lines) { return [lines] { Run(lines); }; };
  const std::vector<a_slider_enum> adjust = {TEXTR_SIZE_SLIDER, TEXTR_ANGLE_SLIDER, TEXTR_DX_SLIDER, TEXTR_DY_SLIDER};
  const struct {
    Config panel;
    std::vector<a_slider_enum> sliders;
    std::vector<std::function<void()>> steps;  // each flips the sliders, from shown
    bool shown_at_start;
  } cases[] = {
      {{"FlexStick",
        [] {
          Open("Amtren FlexStick");
          Phase(PREVIEW_PHASE);
        }},
       {FLEX_SPEED_SLIDER},
       {burn, burn},
       true},
      {text_edited, adjust, {keys("key End\nkey Shift+Left\nwait 2\n"), keys("key Right\nwait 2\n")}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel.name);
    Make(c.panel);
    bool shown = c.shown_at_start;
    for (size_t step = 0; step <= c.steps.size(); ++step) {
      SCOPED_TRACE(testing::Message() << "after " << step << " step(s)");
      if (step > 0) {
        c.steps[step - 1]();
        shown = !shown;
      }
      int32 w = 0, h = 0;
      const std::vector<uint32> px = Window(w, h);
      for (const a_slider_enum s : c.sliders) {
        SCOPED_TRACE(testing::Message() << "slider " << int(s));
        ASSERT_NE(g_sliders[s].nodex, 0);
        ASSERT_EQ(Slider_Get_State(s) != HIDDEN_BUTTON, shown);
        const int drawn = Drawn_Over_Panel(g_sliders[s].nodex, px, w, h);
        if (shown)
          EXPECT_GT(drawn, 200) << "the slider is not drawn";
        else
          EXPECT_EQ(drawn, 0) << "the hidden slider is drawn";
      }
      std::string why;
      EXPECT_TRUE(Host_Write_PNG(shots_ + "/come-and-go-" + std::to_string(&c - cases) + "-" + std::to_string(step) +
                                     ".png",
                                 px.data(), w, h, why))
          << why;
      const Rect panel = programshot::Node_Rect(g_sliders[c.sliders.front()].nodex);
      Rect all = panel;
      for (const a_slider_enum s : c.sliders) UnionRect(all, programshot::Node_Rect(g_sliders[s].nodex), all);
      EXPECT_EQ(Unlike_A_Fresh_Paint(all), 0) << "the panel is not what a fresh paint draws";
    }
  }
}
}  // namespace
