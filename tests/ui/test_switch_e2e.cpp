// Moving a project onto other layouts in the real program on the headless
// backend: a project of two disc designs (each its own paint and text)
// opened from the command line, "To Different Layout" onto three discs
// picked in the browser, then, after "Don't Save", onto one disc, where the
// remapping window asks and Return takes its preset; Close asks to save
// (Cancel), Save As writes the file; a border is drawn round its paint with
// the frame tool and the file saved again, then read back. Snapshots of the
// results go to <build>/snapshots/switch; the browser and the remapping
// window, which the program's snapshots do not show, are drawn by the test
// process the same way and written there too.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <cmath>
#include <memory>
#include <tuple>
#include <iostream>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "LayoutSwitchSupport.h"
#include "ProgramShotSupport.h"
#include "PrintSheetSupport.h"
#include "SoundTestSupport.h"
#include "doc/ParsDISC.h"
#include "doc/VoskFile.h"
#include "doc/VoskPrev.h"
#include "doc/VoskRend.h"
#include "doc/VoskShap.h"
#include "doc/VoskTmpl.h"
#include "host/HostScript.h"
#include "objects/VoskText.h"
#include "platform/SysDlog.h"
#include "platform/SysSound.h"
#include "platform/VoskDef.h"
#include "ui/VoskAskRemap.h"
#include "ui/VoskBar.h"
#include "ui/VoskBrow.h"
#include "ui/VoskConf.h"
#include "ui/VoskDisp.h"
#include "ui/VoskStat.h"
#include "objects/VoskCanv.h"
#include "pixel/Fast.h"
#include "pixel/OP.h"

namespace {

namespace fs = std::filesystem;
using labelsession::Menu;
using layoutswitch::Disc_Layout;
using layoutswitch::Texts_Of;
using programshot::At;
using programshot::Shot;

constexpr int16 kScreenW = 1024, kScreenH = 768;
// Where the main window's client area and a modal window's client area lie
// on the headless screen (see the labels session).
constexpr int32 kMainClientTop = 29;
constexpr int32 kModalTitle = 22, kModalTopInset = 8;
constexpr uint32 kRed = 0xD02020, kBlue = 0x2040D0;
constexpr Rect kPainted{400, 400, 800, 800};  // cells of each disc's paint
// The frame tool's drag in the paint phase, in the window (round the painted
// square of the one disc at the fitting zoom).
constexpr Point kDragFrom{200, 480}, kDragTo{520, 800};

// A point of a modal window of client size w x h on a screen of sw x sh, in
// the coordinates of the main window's client area, whose top is main_top
// on the screen.
Point Modal_To_Main(int16 sw, int16 sh, int32 main_left, int32 main_top, int16 w, int16 h, Point p) {
  const int32 left = (sw - w) / 2;
  const int32 top = (sh - (h + kModalTitle)) * 3 / 10 + kModalTopInset;
  return Point{int16(top + p.v - main_top), int16(left + p.h - main_left)};
}
Point Middle(const Rect& r) { return Point{int16((r.top + r.bottom) / 2), int16((r.left + r.right) / 2)}; }

// The script lines that show place `id` in the paper browser b (laid out as
// it opens) on a screen of sw x sh: pages turned, then `act` ("click" or
// "move") on its cell.
std::string Pick_In_Browser(a_browser_rec b, int16 id, int16 sw, int16 sh, int32 main_left, int32 main_top,
                            const char* act) {
  std::string s = "wait 5\n";
  const int16 per = std::max<int16>(1, b.celltotn);
  const int16 target_page = int16(1 + (id - 1) / per * per);
  for (int16 d = b.display_id; d < target_page; d = int16(d + per)) s += "key PageDown\nwait 2\n";
  for (int16 d = b.display_id; d > target_page; d = int16(d - per)) s += "key PageUp\nwait 2\n";
  b.display_id = target_page;
  const Point p = Modal_To_Main(sw, sh, main_left, main_top, b.bb_window.right, b.bb_window.bottom,
                                Middle(Browser_ID_To_Cell(b, id)));
  return s + act + " " + std::to_string(p.h) + " " + std::to_string(p.v) + "\n";
}
// In the program's run.
std::string Pick_In_Browser(int16 from, int16 id) {
  a_browser_rec b;
  layoutswitch::Layout_Browser(kScreenW, kScreenH, from, b);
  return Pick_In_Browser(b, id, kScreenW, kScreenH, 0, kMainClientTop, "click");
}

// The colour of unit ux's paint in the middle of the painted square (0:
// no paint there).
uint32 Paint_Of(uint32 ux) {
  const a_doc_unit* u = Doc_Unit(Find_Clone_Master(ux));
  if (u == nullptr || u->statics[PAINT1_LAYER].world == nullptr || !u->paintinuse) return 0;
  const PixMap& p = u->statics[PAINT1_LAYER].world->pix;
  const Point m = Middle(kPainted);
  return *(reinterpret_cast<const uint32*>(p.baseAddr + size_t(m.v - p.bounds.top) * PixMap_RowBytes(p)) +
           (m.h - p.bounds.left)) &
         0xFFFFFFu;
}

int Count_Near(const Shot& shot, uint32 rgb) {
  int n = 0;
  for (int y = 0; y < shot.h; ++y)
    for (int x = 0; x < shot.w; ++x) {
      const uint32 c = shot.At(x, y);
      bool near = true;
      for (int sh : {0, 8, 16}) near &= std::abs(int((c >> sh) & 0xFF) - int((rgb >> sh) & 0xFF)) <= 40;
      n += near;
    }
  return n;
}

// The test process's own snapshots of a modal window: taken at each sound
// it plays (the last, as it closes, is kept).
std::string g_window_shot;
int g_window_shots = 0;
int32 Snapshot_On_Sound(const a_keyset& key) {
  std::string err;
  if (key.a == SOUND_KEY_FAMILY && !g_window_shot.empty() &&
      Host_Snapshot_Window(GetActiveWindow(), g_window_shot, err))
    ++g_window_shots;
  return 0;
}

class SwitchEndToEnd : public programshot::PanelTree {
 protected:
  void SetUp() override {
    programshot::PanelTree::SetUp();
    if (HasFatalFailure()) return;
    Start_First_Run("switch");
    SysDlog_Init();
    Host_Script_Set_Quit_At_End(false);
    gs.controller = HUMAN;
    gs.tool_show = true;
    gs.curr_phase = NODOC_PHASE;
    if (t.tlist_n == 0) Build_Template_List();
  }
  void TearDown() override {
    Host_Script_Reset();
    fs::remove_all(dir_);
    Bar_Stop();
    programshot::PanelTree::TearDown();
  }
  std::string Snap(const std::string& name) {
    const std::string path = shots_ + "/" + name + ".png";
    fs::remove(path);
    return "wait 10\nsnapshot " + path + "\n";
  }
  // Runs show() with the script, snapshots of its window going to name.
  template <typename F>
  Shot Window_Shot(const std::string& name, const std::string& script, F show) {
    g_window_shot = shots_ + "/" + name + ".png";
    g_window_shots = 0;
    fs::remove(g_window_shot);
    const a_sound_library saved = g_sound_library;
    g_sound_library = a_sound_library{Snapshot_On_Sound, soundtest::No_Lock, soundtest::No_Unlock};
    Sound_Enable(true);
    std::string err;
    EXPECT_TRUE(Host_Script_Load_Text(script, name, err)) << err;
    show();
    g_sound_library = saved;
    Host_Script_Reset();
    EXPECT_GT(g_window_shots, 0);
    Shot shot;
    std::string why;
    EXPECT_TRUE(shot.Read(g_window_shot, why)) << why;
    return shot;
  }

  // The project: the two-disc layout with each disc its own design, a
  // square of paint and a text.
  void Write_Project(int16 two, const std::string& path) {
    ASSERT_TRUE(Proj_PickLayout2(t.tlist[two - 1]));
    ASSERT_TRUE(Unclone(2));
    const uint32 colours[] = {kRed, kBlue};
    const std::u16string words[] = {u"Alpha", u"Beta"};
    for (uint32 ux = 1; ux <= 2; ++ux) {
      a_doc_unit* u = Doc_Unit(ux);
      Sync_Existence(true, u, PAINT1_LAYER);
      u->paintinuse = true;
      const PixMap& p = u->statics[PAINT1_LAYER].world->pix;
      const PixMap& m = u->statics[PAINT1_LAYER].mask->pix;
      for (int y = kPainted.top; y < kPainted.bottom; ++y)
        for (int x = kPainted.left; x < kPainted.right; ++x) {
          reinterpret_cast<uint32*>(p.baseAddr + size_t(y) * PixMap_RowBytes(p))[x] = 0xFF000000u | colours[ux - 1];
          reinterpret_cast<uint8*>(m.baseAddr + size_t(y) * PixMap_RowBytes(m))[x] = 255;
        }
      Select_Doc_Unit(ux);
      const std::u16string& w = words[ux - 1];
      Text_New2(reinterpret_cast<const UniChar*>(w.data()), int32(w.size()), 0, Point{NO_POINT, NO_POINT}, false);
    }
    FSSpec spec{};
    ASSERT_TRUE(Path_From_Text(spec, path.c_str()));
    ASSERT_TRUE(Doc_Write(FMT_DISC, spec));
  }

};

TEST_F(SwitchEndToEnd, TwoDesignsOntoThreeDiscsThenOne) {
  const int16 one = int16(
      [] {
        const uint32 tx = Find_Template(CStrSpan(labelsession::kCdLayout, std::strlen(labelsession::kCdLayout)));
        for (uint32 k = 0; k < t.tlist_n; ++k)
          if (t.tlist[k] == tx) return k + 1;
        return uint32(0);
      }());
  const int16 two = Disc_Layout(2), three = Disc_Layout(3);
  ASSERT_NE(one, 0);
  ASSERT_NE(two, 0) << "a layout of two discs";
  ASSERT_NE(three, 0) << "a layout of three discs";
  const std::string project = dir_ + "/two.CD4", result = dir_ + "/one.CD4";
  Write_Project(two, project);
  if (HasFatalFailure()) return;

  // The remapping window as the program shows it on the second switch:
  // drawn here from the three-disc document the first switch makes.
  {
    a_ctemplate entry;
    auto layout3 = std::make_unique<a_template>();
    ASSERT_TRUE(Get_CTemplate(t.tlist[three - 1], entry));
    ASSERT_EQ(Expand_Template(entry, *layout3), EXPAND_OK);
    auto map = std::make_unique<a_template_mapping>();
    a_sig_list sig{};
    uint32 nsig = 0;
    bool8 exact = false;
    Calc_Template_Mapping(*layout3, *map, nsig, sig, exact);
    ASSERT_TRUE(exact) << "two designs fill three discs";
    ASSERT_TRUE(Do_Remap(*layout3, *map));
    auto layout1 = std::make_unique<a_template>();
    ASSERT_TRUE(Get_CTemplate(t.tlist[one - 1], entry));
    ASSERT_EQ(Expand_Template(entry, *layout1), EXPAND_OK);
    Calc_Template_Mapping(*layout1, *map, nsig, sig, exact);
    EXPECT_FALSE(exact) << "one disc leaves a design over";
    const Shot shot = Window_Shot("remap-window", "wait 3\nkey x\nkey Escape\n",
                                  [&] { EXPECT_FALSE(Ask_Complex_Remap(*layout1, *map, nsig, sig)); });
    ASSERT_GT(shot.w, 0);
    EXPECT_EQ(shot.At(0, 0), 0xFF6464u) << "the window's frame";
    EXPECT_GT(Count_Near(shot, 0xFFDCDC), 500) << "the first row";
    doctests::Close_Document();
  }

  // The browser as the program shows it, with the three-disc layout under
  // the mouse.
  {
    const int16 sw = int16(info_videoavail.right - info_videoavail.left);
    const int16 sh = int16(info_videoavail.bottom - info_videoavail.top);
    RECT main{};
    GetWindowRect(gs.outer_window, &main);
    int16 rw = 0, rh = 0;
    Browser_Room(PAPER_BAR, info_videoavail, Rect{int16(main.top), int16(main.left), int16(main.bottom), int16(main.right)},
                 rw, rh);
    a_browser_rec b;
    Browser_Layout(PAPER_BAR, rw, rh, 1, int16(t.tlist_n), two, b);
    POINT origin{0, 0};
    ClientToScreen(gs.outer_window, &origin);
    const std::string keys =
        Pick_In_Browser(b, three, sw, sh, origin.x - info_videoavail.left, origin.y - info_videoavail.top, "move");
    int16 chosen = two;
    const Shot shot = Window_Shot("browser", keys + "wait 3\nkey F5\nkey Escape\n",
                                  [&] { EXPECT_FALSE(Browser_Choose(PAPER_BAR, chosen)); });
    EXPECT_GT(shot.w, 0);
  }

  std::string s = "wait 30\n";
  // Onto three discs, picked in the browser opened at the project's layout.
  s += Menu(MENU_EXPORT + 1) + Pick_In_Browser(two, three) + Snap("three-discs");
  // Onto one disc: the switch marked the document changed, so dialog 1200
  // asks first (Don't Save); the remapping window takes Return.
  s += Menu(MENU_EXPORT + 1) + "answer alert 3\n" + Pick_In_Browser(three, one) + "wait 10\nanswer alert 1\n" +
       Snap("one-disc");
  // Close asks to save: Cancel keeps the document; Save As writes it.
  s += "answer alert 2\n" + Menu(MENU_FILE + 3) + "wait 5\nanswer save " + result + "\n" + Menu(MENU_FILE + 5) +
       "wait 10\n";
  // A border drawn with the frame tool: the frame tool, a border of the
  // border bar (its browser's framed cell), a rectangle dragged round the
  // painted square; saved.
  s += Menu(PANEL_PHASE + PAINT_PHASE) + Snap("paint-phase") + "key T\nwait 2\n" + Menu(PANEL_BAR + BORDER_BAR) +
       "wait 5\nanswer alert 1\nwait 5\n";
  s += "down " + At(kDragFrom) + "\nwait 30\nmove " + At(Point{int16((kDragFrom.v + kDragTo.v) / 2),
                                                                  int16((kDragFrom.h + kDragTo.h) / 2)}) +
       "\nmove " + At(kDragTo) + "\nup " + At(kDragTo) + "\n" + Snap("border") + "key Ctrl+S\nwait 10\nquit\n";
  std::string err;
  const int rc = programshot::Run(dir_, s, project, kScreenW, kScreenH, err);
  ASSERT_TRUE(WIFEXITED(rc)) << rc;
  EXPECT_EQ(WEXITSTATUS(rc), 0) << err;
  EXPECT_EQ(err.find("script line"), std::string::npos) << err;

  // The three discs show the red design once and the blue one twice.
  Shot three_shot;
  std::string why;
  ASSERT_TRUE(three_shot.Read(shots_ + "/three-discs.png", why)) << why;
  const int red = Count_Near(three_shot, kRed), blue = Count_Near(three_shot, kBlue);
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, red * 3 / 2) << "unit 3 is a clone of the blue design";
  // The print panel's unit strip is drawn anew for the new layout: a box
  // for each of its three units down the strip (on its grey).
  int boxes = 0;
  bool in_box = false;
  for (int y = 75; y < 400; ++y) {
    const bool grey = three_shot.At(200, y) == 0xC8C8C8;
    if (!grey && !in_box) ++boxes;
    in_box = !grey;
  }
  EXPECT_EQ(boxes, 3) << "the unit strip still shows the old layout";

  // Read back: one disc holding the first design, its paint and its text.
  FSSpec spec{};
  ASSERT_TRUE(Path_From_Text(spec, result.c_str()));
  ASSERT_TRUE(Read_DISC(spec, false)) << err;
  ASSERT_EQ(g_doc.doc_template.nunits, 1u);
  EXPECT_EQ(g_doc.doc_template.units[0].kind, UNIT_CD);
  EXPECT_EQ(Paint_Of(1), kRed);
  EXPECT_EQ(Texts_Of(1), (std::vector<std::string>{"Alpha"}));

  // The border: paint round the square, a frame with nothing inside it
  // between its edges and the square.
  const a_doc_unit* u = Doc_Unit(1);
  ASSERT_NE(u->statics[PAINT1_LAYER].mask, nullptr);
  const PixMap& m = u->statics[PAINT1_LAYER].mask->pix;
  auto painted = [&](int x, int y) { return reinterpret_cast<const uint8*>(m.baseAddr + size_t(y) * PixMap_RowBytes(m))[x] != 0; };
  Rect frame{32767, 32767, -32768, -32768};
  int outside = 0;
  for (int y = 0; y < m.bounds.bottom; ++y)
    for (int x = 0; x < m.bounds.right; ++x) {
      if (!painted(x, y) || PtInRect(Point{int16(y), int16(x)}, kPainted)) continue;
      ++outside;
      frame.left = std::min<int16>(frame.left, int16(x));
      frame.top = std::min<int16>(frame.top, int16(y));
      frame.right = std::max<int16>(frame.right, int16(x + 1));
      frame.bottom = std::max<int16>(frame.bottom, int16(y + 1));
    }
  ASSERT_GT(outside, 5000) << "the border's paint";
  EXPECT_LT(frame.left, kPainted.left - 100);
  EXPECT_GT(frame.bottom, kPainted.bottom + 100);
  // It reaches past the square on the other two sides too.
  EXPECT_LT(frame.top, kPainted.top);
  EXPECT_GT(frame.right, kPainted.right);
  // Between the frame's left edge and the square, below it: nothing.
  const Point inside{int16((frame.bottom + kPainted.bottom) / 2), int16((frame.left + kPainted.left) / 2)};
  EXPECT_FALSE(painted(inside.h, inside.v)) << "a frame, not a filled rectangle";
}

// The switch's browser chosen from the menu opens under a mouse that rests
// where the menu was: its sheet shows the framed layout, the document's own,
// as it does with the mouse beside the cells, until the mouse moves onto a
// cell; then it shows that cell's.
TEST_F(SwitchEndToEnd, TheBrowsersSheetIsTheFramedLayoutUntilTheMouseMoves) {
  const int16 two = Disc_Layout(2);
  ASSERT_NE(two, 0) << "a layout of two discs";
  const std::string project = dir_ + "/two.CD4";
  Write_Project(two, project);
  if (HasFatalFailure()) return;
  a_browser_rec b;
  layoutswitch::Layout_Browser(kScreenW, kScreenH, two, b);
  // Another layout on the page the browser opens at, and a point of the
  // browser on no cell (its prompt).
  const int16 other = b.display_id == two ? int16(two + 1) : b.display_id;
  const auto in_main = [&](Point p) {
    return Modal_To_Main(kScreenW, kScreenH, 0, kMainClientTop, b.bb_window.right, b.bb_window.bottom, p);
  };
  const Point on_other = in_main(Middle(Browser_ID_To_Cell(b, other))), beside = in_main(Middle(b.bb_prompt));
  const Point echo_tl = in_main(Point{b.bb_echo.top, b.bb_echo.left});
  const Point echo_br = in_main(Point{b.bb_echo.bottom, b.bb_echo.right});
  const Rect echo{echo_tl.v, echo_tl.h, echo_br.v, echo_br.h};
  const std::string s = "wait 30\nmove " + At(on_other) + "\n" + Menu(MENU_EXPORT + 1) + Snap("browser-opened") +
                        "move " + At(beside) + "\n" + Snap("browser-beside") + "move " + At(on_other) + "\n" +
                        Snap("browser-on-other") + "key Escape\nwait 10\nquit\n";
  std::string err;
  const int rc = programshot::Run(dir_, s, project, kScreenW, kScreenH, err);
  ASSERT_TRUE(WIFEXITED(rc)) << rc;
  EXPECT_EQ(WEXITSTATUS(rc), 0) << err;
  Shot opened, beside_shot, on_other_shot;
  std::string why;
  ASSERT_TRUE(opened.Read(shots_ + "/browser-opened.png", why)) << why;
  ASSERT_TRUE(beside_shot.Read(shots_ + "/browser-beside.png", why)) << why;
  ASSERT_TRUE(on_other_shot.Read(shots_ + "/browser-on-other.png", why)) << why;
  ASSERT_TRUE(on_other_shot.Differs(beside_shot, echo)) << "the sheet follows the mouse onto a cell";
  EXPECT_FALSE(opened.Differs(beside_shot, echo)) << "the browser opened showing the layout under the resting mouse";
}

// The place (from 1) of the layout labelled label in the paper list; 0 when
// it is not listed.
int16 Place_Of(const char* label) {
  const uint32 tx = Find_Template(CStrSpan(label, std::strlen(label)));
  for (uint32 k = 0; k < t.tlist_n && k < 32767; ++k)
    if (t.tlist[k] == tx) return int16(k + 1);
  return 0;
}

// The remapping window's pop-up of row (from 0), pressed, and its entry
// (from 0) pressed in the list it drops: the script's lines, for a window of
// nrows rows on the program's screen. field_h: the height of a pop-up's
// field, whose list rows are 6 less.
std::string Choose_In_Row(int row, int entry, int nrows, int field_h) {
  // The window's geometry: 720 wide, the previews 210 high between margins
  // of 16, rows of 24, a band of 52 below them; each pop-up 110 wide, 8 in.
  const int16 w = 720, h = int16(16 + 210 + 16 + 24 * nrows + 52);
  const int16 field_top = int16(16 + 210 + 16 + 24 * row + 1);
  const Point field{int16(field_top + field_h / 2), 16 + 8 + 55};
  const int ih = field_h - 6;
  const Point item{int16(field_top + field_h + 1 + ih * entry + ih / 2), field.h};
  const auto in_main = [&](Point p) { return Modal_To_Main(kScreenW, kScreenH, 0, kMainClientTop, w, h, p); };
  return "click " + At(in_main(field)) + "\nwait 5\nclick " + At(in_main(item)) + "\nwait 5\n";
}

// A pixel of a world, 0xRRGGBB.
uint32 Pixel(GWorldPtr w, int x, int y) {
  const PixMap& p = w->pix;
  return reinterpret_cast<const uint32*>(p.baseAddr + size_t(y) * PixMap_RowBytes(p))[x] & 0xFFFFFFu;
}

// A booklet's design (its cover's title on the right page, a picture
// canvas) taken by both units of the jewel case set in the remapping
// window: on each the title lies whole on the label, and the canvas covers
// the label to its edges, as the file saved then holds them.
TEST_F(SwitchEndToEnd, ADesignOnUnitsOfOtherKindsStaysWholeOnEach) {
  const int16 booklet = Place_Of("_ Jewel case booklet (A4)"), set = Place_Of("_ Jewel case set (A4)");
  ASSERT_NE(booklet, 0);
  ASSERT_NE(set, 0);
  const std::string project = dir_ + "/booklet.CD4", result = dir_ + "/set.CD4";
  ASSERT_TRUE(Proj_PickLayout2(t.tlist[booklet - 1]));
  ASSERT_EQ(g_doc.doc_template.units[0].kind, UNIT_JEWEL_LID2);
  // A dark picture canvas of the booklet's own set.
  a_doc_unit* u = Doc_Unit(1);
  u->canv.cv.canvas_key = a_keyset{2, Canvas_Prefix(UNIT_JEWEL_LID2), 2, 2};
  ASSERT_TRUE(OP_Exists(u->canv.cv.canvas_key)) << "the canvas design";
  const std::u16string title = u"Harbour Lights";
  Text_New2(reinterpret_cast<const UniChar*>(title.data()), int32(title.size()), 0, Point{500, 1750}, false);
  ASSERT_EQ(Texts_Of(1), std::vector<std::string>{"Harbour Lights"});
  FSSpec spec{};
  ASSERT_TRUE(Path_From_Text(spec, project.c_str()));
  ASSERT_TRUE(Doc_Write(FMT_DISC, spec));
  doctests::Close_Document();
  // The height of a pop-up's field, as the program makes it.
  HWND probe = Create_PopUp(gs.outer_window, 999, Rect{0, 0, 22, 110});
  ASSERT_NE(probe, nullptr);
  RECT rc{};
  GetClientRect(probe, &rc);
  DestroyWindow(probe);
  const int field_h = rc.bottom - rc.top;
  ASSERT_GT(field_h, 10);

  // The switch: the jewel case set picked in the browser; in the remapping
  // window both rows set to design 1, Return.
  std::string s = "wait 30\n" + Menu(MENU_EXPORT + 1) + Pick_In_Browser(booklet, set) + "wait 10\n" +
                  Choose_In_Row(0, 1, 2, field_h) + Choose_In_Row(1, 1, 2, field_h) + Snap("remap-chosen") +
                  "key Return\nwait 10\n" + Snap("jewel-set");
  s += "answer save " + result + "\n" + Menu(MENU_FILE + 5) + "wait 10\nquit\n";
  std::string err;
  const int status = programshot::Run(dir_, s, project, kScreenW, kScreenH, err);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_EQ(err.find("script line"), std::string::npos) << err;

  ASSERT_TRUE(Path_From_Text(spec, result.c_str()));
  ASSERT_TRUE(Read_DISC(spec, false)) << "defects " << defects;
  ASSERT_EQ(g_doc.doc_template.nunits, 2u);
  for (uint32 ux = 1; ux <= 2; ++ux) {
    SCOPED_TRACE(ux == 1 ? "the front insert" : "the tray card");
    a_doc_unit* unit = Doc_Unit(ux);
    ASSERT_NE(unit, nullptr);
    ASSERT_FALSE(unit->clonef);
    const Rect canvas = unit->paintbounds;
    // The title, laid out on this label, whole inside its cut (the canvas
    // runs past it over the bleed).
    ASSERT_EQ(Texts_Of(ux), std::vector<std::string>{"Harbour Lights"}) << "the design was not taken";
    RgnHandle cut = NewRgn(), off = NewRgn();
    Calc_Cut_Rgn(ux, true, canvas, cut);
    for (int32 i = 0; i < unit->oj.nlist; ++i) {
      a_om_rec* om = unit->oj.list[i].om;
      if (unit->oj.list[i].kind != TEXT_BLOCK || om == nullptr) continue;
      OM_Recalc(om, ux);
      RectRgn(off, om->bbox);
      DiffRgn(off, cut, off);
      EXPECT_TRUE(EmptyRgn(off)) << om->bbox.left << "," << om->bbox.top << " to " << om->bbox.right << ","
                                 << om->bbox.bottom << " on " << canvas.right << " x " << canvas.bottom;
    }
    DisposeRgn(cut);
    DisposeRgn(off);
    // The canvas: the design drawn for this label's kind, no white band
    // along any edge.
    const uint8 kind = g_doc.doc_template.units[ux - 1].kind;
    EXPECT_EQ(unit->canv.cv.canvas_key.b, Canvas_Prefix(kind));
    EXPECT_EQ(unit->canv.cv.canvas_key.c, 2);
    GWorldPtr world = nullptr;
    ASSERT_EQ(New_GWorld(canvas, 32, nullptr, world), noErr);
    Render_Canvas(world, false, ux, unit->canv, canvas, canvas);
    int white = 0;
    const int w = canvas.right, h = canvas.bottom;
    for (int x = 0; x < w; ++x)
      for (int y : {0, 1, h - 2, h - 1}) white += Pixel(world, x, y) == 0xFFFFFF;
    for (int y = 0; y < h; ++y)
      for (int x : {0, 1, w - 2, w - 1}) white += Pixel(world, x, y) == 0xFFFFFF;
    Dispose_GWorld(world);
    EXPECT_EQ(white, 0) << "white along the label's edges";
  }
}

// --- Each object inside the cut of its new piece, on the printed page ---------------------

// A title's and a symbol's colours, which no canvas of the examples has.
constexpr a_win_pixel32 kTitleColour{{0, 230, 0, 255}};     // green
constexpr a_win_pixel32 kSymbolColour{{255, 0, 255, 255}};  // magenta
bool Is_Title(uint32 rgb) {
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  return g >= 150 && g - std::max(r, b) >= 110;
}
bool Is_Symbol(uint32 rgb) {
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  return r >= 150 && b >= 150 && std::min(r, b) - g >= 110;
}

std::string Example(const char* name) {
  const std::string exe = VELMOR4_EXE;
  return exe.substr(0, exe.find_last_of('/')) + "/Templates/" + name;
}

// The example project with a title of its own on its first label (size
// points, anchored at the cell anchor) and its symbols in their test
// colour, written to path.
void Titled_Example(const char* example, const std::u16string& title, int16 size, Point anchor,
                    const std::string& path) {
  FSSpec spec{};
  ASSERT_TRUE(Path_From_Text(spec, Example(example).c_str()));
  ASSERT_TRUE(Read_DISC(spec, false)) << example;
  Select_Doc_Unit(1);
  Text_New2(reinterpret_cast<const UniChar*>(title.data()), int32(title.size()), 0, anchor, false);
  a_doc_unit* u = Doc_Unit(1);
  ASSERT_NE(u, nullptr);
  int titles = 0;
  for (int32 i = 0; i < u->oj.nlist; ++i) {
    a_oj_item& item = u->oj.list[i];
    if (item.kind == TEXT_BLOCK && item.om != nullptr) {
      item.om->size = size;
      item.om->base_color = kTitleColour;
      OM_Recalc(item.om, 1);
      ++titles;
    } else if (item.kind == SYMBOL_BLOCK && item.ph != nullptr) {
      item.ph->spec.symbol_color = kSymbolColour;
    }
  }
  ASSERT_EQ(titles, 1);
  ASSERT_TRUE(Path_From_Text(spec, path.c_str()));
  ASSERT_TRUE(Doc_Write(FMT_DISC, spec));
  doctests::Close_Document();
}

// The height of a pop-up's field in the remapping window, as the program
// makes it.
int Popup_Field_Height() {
  HWND probe = Create_PopUp(gs.outer_window, 999, Rect{0, 0, 22, 110});
  if (probe == nullptr) return 0;
  RECT rc{};
  GetClientRect(probe, &rc);
  DestroyWindow(probe);
  return rc.bottom - rc.top;
}

// The script lines of a switch of a saved document from the layout at
// place `from` to the one at `to`, each of the first `rows` rows of the
// remapping window (of nrows) set to the first design, Return.
std::string Switch_Lines(int16 from, int16 to, int rows, int nrows, int field_h) {
  std::string s = Menu(MENU_EXPORT + 1) + Pick_In_Browser(from, to) + "wait 10\n";
  for (int row = 0; row < rows; ++row) s += Choose_In_Row(row, 1, nrows, field_h);
  return s + "key Return\nwait 10\n";
}
// The print to the file printer: its dialog and the alert saying where it went.
const char* const kPrintLines = "answer alert 1\nanswer alert 1\nkey Ctrl+P\nwait 10\n";

// The pixels of a page that pass is, and the box round them (dots).
struct Marked {
  std::vector<std::pair<int32, int32>> at;
  int32 left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
template <typename F>
Marked Find_On(const printsheet::Page& page, F is) {
  Marked m;
  for (int32 y = 0; y < page.height; ++y)
    for (int32 x = 0; x < page.width; ++x)
      if (is(page.Rgb(x, y))) {
        m.at.emplace_back(x, y);
        m.left = std::min(m.left, x), m.right = std::max(m.right, x + 1);
        m.top = std::min(m.top, y), m.bottom = std::max(m.bottom, y + 1);
      }
  return m;
}

// A piece of the sheet in dots: its cut, and the box round its bleeds.
struct Piece {
  const char* what;
  int32 left, top, right, bottom;  // the cut
  double bleed_mm;
  bool Holds(int32 x, int32 y) const { return x >= left && x < right && y >= top && y < bottom; }
};
Piece Piece_Of(const char* what, double x, double y, double w, double h, double bleed) {
  using printsheet::Dots;
  return Piece{what, Dots(x), Dots(y), Dots(x + w), Dots(y + h), bleed};
}

// The booklet example, its title typed on the right page near the top
// right, moved onto the jewel case set (each piece taking the booklet's
// design) and printed: on the page the title and the symbol lie within the
// crop marks of each piece, none of them in the bleed that is trimmed off.
// Then the tray card chosen in the preview opens centred in the design
// view, wholly in it, and Zoom to fit keeps it so.
TEST_F(SwitchEndToEnd, TheBookletsTitlePrintsInsideTheCropMarksOfEachPieceOfTheSet) {
  const int16 booklet = Place_Of("_ Jewel case booklet (Letter)"), set = Place_Of("_ Jewel case set (Letter)");
  ASSERT_NE(booklet, 0);
  ASSERT_NE(set, 0);
  const std::string project = dir_ + "/Booklet.CD4", page_path = dir_ + "/page.png";
  // The title on the right page, near its top right, inside the booklet's
  // cut.
  Titled_Example("Booklet.CD4", u"Harbour", 36, Point{300, 2450}, project);
  if (HasFatalFailure()) return;
  const int field_h = Popup_Field_Height();
  ASSERT_GT(field_h, 10);

  // Where the tray card lies in the preview of the set, and the design
  // view of its window.
  a_ctemplate entry;
  auto layout = std::make_unique<a_template>();
  ASSERT_TRUE(Get_CTemplate(t.tlist[set - 1], entry));
  ASSERT_EQ(Expand_Template(entry, *layout), EXPAND_OK);
  ASSERT_TRUE(Doc_New(*layout));
  // The main window's client area on the screen (below its menu bar).
  const int16 cw = kScreenW, ch = int16(kScreenH - kMainClientTop - 9);
  gs.nviews = 1;
  gs.views[0].bounds = Calc_Preview_Layout(Rect{0, 0, ch, cw}).edit;
  a_coord_mapping preview;
  PrintPreview_Main_Mapping(preview);
  Rect tray{};
  Map_FRect_With(preview, g_doc.doc_template.units[1].bbox, tray);
  const Point on_tray{int16(tray.top + (tray.bottom - tray.top) / 4), int16(tray.left + (tray.right - tray.left) / 4)};
  doctests::Close_Document();

  const std::string s = "wait 30\n" + Switch_Lines(booklet, set, 2, 2, field_h) + Snap("set") + kPrintLines +
                        "click " + At(on_tray) + "\nwait 5\n" + Menu(PANEL_PHASE + PAINT_PHASE) + Snap("tray-card") +
                        Menu(MENU_ZOOM + 4) + Snap("tray-card-fit") + "quit\n";
  std::string err;
  const int status = programshot::Run(dir_, s, project, kScreenW, kScreenH, err,
                                      "VELMOR_PRINT=file VELMOR_PRINT_OUTPUT=" + labelsession::Quoted(page_path));
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_EQ(err.find("script line"), std::string::npos) << err;
  EXPECT_NE(err.find("alert 73:"), std::string::npos) << err;

  const printsheet::Page page = printsheet::Read_Png_Page(page_path);
  ASSERT_GT(page.width, 0) << err;
  fs::copy_file(page_path, shots_ + "/set-page.png", fs::copy_options::overwrite_existing);
  const Piece pieces[] = {Piece_Of("the front insert", 47.95, 13.5, 120, 120, 3),
                          Piece_Of("the tray card", 32.55, 147.5, 150.8125, 117.475, 3)};
  // The crop marks are where the pieces are cut: in line with each cut's
  // left edge, above its bleed.
  for (const Piece& p : pieces) {
    const int32 above = p.top - printsheet::Dots(p.bleed_mm + 1 + 2);
    EXPECT_TRUE(page.Dark(p.left + 1, above)) << p.what << ": no crop mark in line with its left edge";
  }
  for (const auto& [what, is, least] : {std::tuple{"title", &Is_Title, 2000}, std::tuple{"symbol", &Is_Symbol, 200}}) {
    SCOPED_TRACE(what);
    const Marked m = Find_On(page, is);
    int on[2] = {0, 0}, off = 0;
    for (const auto& [x, y] : m.at) {
      bool inside = false;
      for (int k = 0; k < 2; ++k)
        if (pieces[k].Holds(x, y)) ++on[k], inside = true;
      off += !inside;
    }
    EXPECT_EQ(off, 0) << "pixels outside the crop marks, trimmed off; all of them within " << m.left << "," << m.top
                      << " to " << m.right << "," << m.bottom;
    for (int k = 0; k < 2; ++k) EXPECT_GT(on[k], least) << pieces[k].what;
  }

  // The tray card in the design view: the card (all that is not the
  // pasteboard) centred in the view and wholly in it.
  gs.curr_phase = PAINT_PHASE;
  const Rect view = Calc_Edit_Rects(Calc_Editing_Layout(Rect{0, 0, ch, cw}).edit, 1).views[0];
  gs.curr_phase = NODOC_PHASE;
  for (const char* name : {"tray-card", "tray-card-fit"}) {
    SCOPED_TRACE(name);
    Shot shot;
    std::string why;
    ASSERT_TRUE(shot.Read(shots_ + "/" + name + ".png", why)) << why;
    ASSERT_EQ(shot.w, cw);
    ASSERT_EQ(shot.h, ch);
    Rect card{32767, 32767, -1, -1};
    for (int y = view.top; y < view.bottom; ++y)
      for (int x = view.left; x < view.right; ++x)
        if (shot.At(x, y) != 0xA5A5A5) {
          card.left = std::min<int16>(card.left, int16(x)), card.right = std::max<int16>(card.right, int16(x + 1));
          card.top = std::min<int16>(card.top, int16(y)), card.bottom = std::max<int16>(card.bottom, int16(y + 1));
        }
    ASSERT_LT(card.left, card.right) << "no card in the view";
    // The tray card's canvas, in the proportions of the card.
    EXPECT_NEAR(double(card.right - card.left) / (card.bottom - card.top), 150.8125 / 117.475, 0.02)
        << "not the tray card";
    EXPECT_GT(card.left, view.left) << "part of the card lies under the tool panel";
    EXPECT_LT(card.right, view.right);
    EXPECT_LE(std::abs((card.left - view.left) - (view.right - card.right)), 2) << "off-centre across";
    EXPECT_LE(std::abs((card.top - view.top) - (view.bottom - card.bottom)), 2) << "off-centre down";
  }
}

// A disc of the page: its centre, its hole's and its face's radii (dots).
struct Disc {
  double cx, cy, hole, outer;
};
// How far ink printed whole keeps from an edge of the ring, at the least
// (dots).
constexpr double kClear = 3;

// A title of another example on a disc, printed: every pixel of it lies
// on the printable ring, none in the hole or past the face, and enough of
// it shows to read. The wrap's title off the disc's square (to the disc
// printer), its wide title over a mini disc smaller than it, and the
// booklet's title on the middle of its page, over the hole of a sheet's
// first disc.
TEST_F(SwitchEndToEnd, ATitleMovedOntoADiscPrintsOnItsRing) {
  struct Case {
    const char* name;
    const char* example;
    const char* from;
    const char* to;
    std::u16string title;
    int16 size;
    Point anchor;
    int least;  // title pixels, at the least
  };
  const Case cases[] = {
      {"wrap-to-disc-printer", "DVD wrap.CD4", "_ DVD case wrap (Letter)", "_ Disc printer, CD/DVD", u"Harbour", 30,
       Point{250, 2900}, 1500},
      {"wrap-to-mini-disc", "DVD wrap.CD4", "_ DVD case wrap (Letter)", "_ Disc printer, mini disc",
       u"Harbour Lights at Night", 48, Point{1080, 1612}, 400},
      {"booklet-to-disc-sheet", "Booklet.CD4", "_ Jewel case booklet (Letter)", "Avery 5824", u"Harbour", 30,
       Point{708, 1417}, 1500},
  };
  const int field_h = Popup_Field_Height();
  ASSERT_GT(field_h, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int16 from = Place_Of(c.from), to = Place_Of(c.to);
    ASSERT_NE(from, 0);
    ASSERT_NE(to, 0);
    const std::string project = dir_ + "/" + c.name + ".CD4", page_path = dir_ + "/" + c.name + ".png";
    Titled_Example(c.example, c.title, c.size, c.anchor, project);
    if (HasFatalFailure()) return;
    // The discs of the layout as they print: each face (no bleed) where the
    // printer puts it, and its hole.
    a_ctemplate entry;
    auto layout = std::make_unique<a_template>();
    ASSERT_TRUE(Get_CTemplate(t.tlist[to - 1], entry));
    ASSERT_EQ(Expand_Template(entry, *layout), EXPAND_OK);
    ASSERT_TRUE(Doc_New(*layout));
    const uint32 nunits = g_doc.doc_template.nunits;
    std::vector<Disc> discs;
    const double k = printsheet::kDotsPerMM;
    for (uint32 ux = 1; ux <= nunits; ++ux) {
      a_unit face;
      Calc_Adjusted_Unit(false, true, 1, Calc_Direct_Print_Kind(), g_doc.doc_template.units[ux - 1], face);
      discs.push_back(Disc{(face.bbox.left + face.bbox.right) / 2 * k, (face.bbox.top + face.bbox.bottom) / 2 * k,
                           face.meas[0] / 2 * k, (face.bbox.right - face.bbox.left) / 2 * k});
    }
    doctests::Close_Document();

    const std::string s = "wait 30\n" + Switch_Lines(from, to, 1, int(nunits), field_h) + Snap(c.name) +
                          kPrintLines + "quit\n";
    std::string err;
    const int status = programshot::Run(dir_, s, project, kScreenW, kScreenH, err,
                                        "VELMOR_PRINT=file VELMOR_PRINT_OUTPUT=" + labelsession::Quoted(page_path));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_EQ(err.find("script line"), std::string::npos) << err;
    const printsheet::Page page = printsheet::Read_Png_Page(page_path);
    ASSERT_GT(page.width, 0) << err;
    fs::copy_file(page_path, shots_ + "/" + c.name + "-page.png", fs::copy_options::overwrite_existing);
    // Each pixel by the disc it is nearest: on the ring, clear of its
    // edges (a disc printer prints nothing past them, so an object cut
    // there shows as ink running up to the edge).
    for (const auto& [what, is] : {std::pair{"title", &Is_Title}, std::pair{"symbol", &Is_Symbol}}) {
      SCOPED_TRACE(what);
      const Marked m = Find_On(page, is);
      int in_hole = 0, past_face = 0;
      for (const auto& [x, y] : m.at) {
        double r = 1e9;
        const Disc* near = nullptr;
        for (const Disc& d : discs)
          if (const double dr = std::hypot(x + 0.5 - d.cx, y + 0.5 - d.cy); dr < r) r = dr, near = &d;
        in_hole += r < near->hole + kClear;
        past_face += r > near->outer - kClear;
      }
      EXPECT_EQ(in_hole, 0) << "pixels in the hole or cut by its edge";
      EXPECT_EQ(past_face, 0) << "pixels off the disc or cut by its edge";
      if (is == &Is_Title) {
        EXPECT_GT(int(m.at.size()), c.least) << "too little of the title shows";
      }
    }
  }
}

// Return in the browser on the layout the document is on: nothing
// happens. The window stays as it was, the step typed before is still
// there to undo, and the document is not marked changed (a second switch
// asks nothing).
TEST_F(SwitchEndToEnd, ChoosingTheLayoutInForceChangesNothing) {
  const int16 booklet = Place_Of("_ Jewel case booklet (Letter)");
  ASSERT_NE(booklet, 0);
  const std::string project = dir_ + "/Booklet.CD4", result = dir_ + "/after.CD4";
  fs::copy_file(Example("Booklet.CD4"), project);
  std::string s = "wait 30\n" + Menu(PANEL_PHASE + TEXT_PHASE) + Menu(PANEL_ONESHOT + TEXT_NEW_BUTTON) +
                  "wait 5\ntype Keep\nwait 30\nkey KeypadEnter\nwait 5\nkey Ctrl+S\nwait 10\n" + Snap("in-force-before");
  // Return takes the framed layout, the document's own.
  s += Menu(MENU_EXPORT + 1) + "wait 5\nkey Return\nwait 10\n" + Snap("in-force-after");
  // A second switch: a question would come first (Cancel); the browser:
  // Escape.
  s += "answer alert 2\n" + Menu(MENU_EXPORT + 1) + "wait 5\nkey Escape\nwait 5\n";
  s += "key Ctrl+Z\nwait 10\nanswer save " + result + "\n" + Menu(MENU_FILE + 5) + "wait 10\nquit\n";
  std::string err;
  const int status = programshot::Run(dir_, s, project, kScreenW, kScreenH, err);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_EQ(err.find("script line"), std::string::npos) << err;
  EXPECT_EQ(err.find("before switching layouts"), std::string::npos) << "the document was marked changed:\n" << err;
  Shot before, after;
  std::string why;
  ASSERT_TRUE(before.Read(shots_ + "/in-force-before.png", why)) << why;
  ASSERT_TRUE(after.Read(shots_ + "/in-force-after.png", why)) << why;
  EXPECT_FALSE(before.Differs(after, Rect{0, 0, int16(before.h), int16(before.w)})) << "the window changed";
  // Undo took back the typed text: the saved file has the example's
  // design alone, on its layout.
  FSSpec spec{};
  ASSERT_TRUE(Path_From_Text(spec, result.c_str()));
  ASSERT_TRUE(Read_DISC(spec, false));
  EXPECT_STREQ(g_doc.doc_template.label, "_ Jewel case booklet (Letter)");
  EXPECT_TRUE(Texts_Of(1).empty()) << "the step typed before the switch could not be undone";
}

}  // namespace

