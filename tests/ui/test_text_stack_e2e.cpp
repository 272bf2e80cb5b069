// Texts stacked on a disc label, made through the real program on the
// headless backend: a circular title, then a spiral track list over it with
// a glow and an outline; saved, and opened again in a second session. Each
// text is drawn in its own place in the list with its own effects: on
// screen in both sessions and, read back, in the unit's printed picture,
// the title shows wherever the spiral leaves it uncovered. A text that is
// selected, not typed into, keeps its place on screen too: what covers it
// in print covers it there, and Bring Forward shows. The snapshots go to
// <build>/e2e/text-stack/ for a person to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DocTestSupport.h"
#include "FontTestSupport.h"
#include "LabelSessionSupport.h"
#include "PrintSheetSupport.h"
#include "TestSupport.h"
#include "doc/VoskDoc.h"
#include "doc/VoskFile.h"
#include "doc/VoskRend.h"
#include "host/HostCodecs.h"
#include "objects/VoskBlok.h"
#include "objects/VoskText.h"
#include "platform/Resources.h"
#include "platform/SysFont.h"
#include "platform/SysIO.h"
#include "platform/VoskDef.h"
#include "platform/VoskPref.h"
#include "ui/TempConfigHome.h"
#include "ui/VoskBrow.h"
#include "ui/VoskDisp.h"
#include "ui/VoskIntI.h"

namespace {

namespace fs = std::filesystem;

using labelsession::Menu;

std::string Repeat(int n, const std::string& line) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

class TextStack : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(VELMOR4_EXE)) GTEST_SKIP() << "the program is not built";
    if (!fs::exists(VELMOR_ART_LIBRARY)) GTEST_SKIP() << "the picture library is not built";
    if (!Pin_DejaVu()) GTEST_FAIL() << No_DejaVu_Message();
    ASSERT_FALSE(home_.dir.empty());
    dir_ = home_.dir;
    Resources_Init();
    ASSERT_TRUE(Prefs_File_Path(prefs_));
    fs::create_directories(fs::path(prefs_).parent_path());
    a_pref_rec rec;
    ASSERT_TRUE(labelsession::CD_Prefs(rec));
    labelsession::Write_Prefs(prefs_, rec);
  }
  void TearDown() override {
    doctests::Close_Document();
    if (library_) OP_Stop();
    Fonts_Stop();
  }
  bool library_ = false;
  int Run(const std::string& script_text, std::string& err, const std::string& env = std::string()) {
    return labelsession::Run(dir_, script_text, 1024, 768, err, env);
  }
  TempConfigHome home_{"config"};
  std::string dir_, prefs_;
};

uint32 Px(GWorldPtr w, int32 x, int32 y) {
  const PixMap& p = w->pix;
  return reinterpret_cast<const uint32*>(p.baseAddr + size_t(y - p.bounds.top) * PixMap_RowBytes(p))[x - p.bounds.left] &
         0xFFFFFFu;
}

// The unit's printed picture with only the objects keep says stay visible.
GWorldPtr Rendered(a_doc_unit* u, const std::vector<bool>& keep) {
  std::vector<uint8> flags(size_t(u->oj.nlist));
  for (int32 i = 0; i < u->oj.nlist; ++i) {
    flags[size_t(i)] = u->oj.list[i].flags;
    if (!keep[size_t(i)]) u->oj.list[i].flags &= ~OJ_Flag_Bit(VISIBLE_FLAG);
  }
  GWorldPtr w = nullptr;
  Render_Unit_Print(1, u, u->paintbounds, w);
  for (int32 i = 0; i < u->oj.nlist; ++i) u->oj.list[i].flags = flags[size_t(i)];
  return w;
}

TEST_F(TextStack, TitleUnderAnOutlinedGlowingSpiralShows) {
  const std::string project = dir_ + "/cd.CD4", saved = dir_ + "/stack.CD4";
  ASSERT_TRUE(labelsession::Write_CD_Project(project));
  const std::string exe = VELMOR4_EXE;
  const std::string shots = exe.substr(0, exe.find_last_of('/')) + "/e2e/text-stack";
  fs::create_directories(shots);
  const std::string made = shots + "/1-made.png", reopened = shots + "/2-reopened.png";
  fs::remove(made);
  fs::remove(reopened);
  const std::string none = Menu(MENU_EDIT + EDIT_SELECT_NONE);
  auto slider = [](int16 s, int n) {
    return Repeat(std::abs(n), Menu((n > 0 ? PANEL_SLIDER_UP : PANEL_SLIDER_DOWN) + s));
  };
  std::ostringstream s;
  s << "wait 30\n"
    << labelsession::Open_Project(project) << Menu(PANEL_PHASE + TEXT_PHASE)
    // The title round the disc, large.
    << slider(TEXT_SIZE_SLIDER, 14) << Menu(PANEL_TEXT_LAYOUT + LAYOUT_CIRC_CW) << Menu(PANEL_ONESHOT + TEXT_NEW_BUTTON) + "wait 5\ntype SUMMER ROAD TRIP\nwait 52\nkey KeypadEnter\nwait 5\n"
    // The track list over it: a spiral, glowing and outlined.
    << none << slider(TEXT_SIZE_SLIDER, -16) << Menu(PANEL_TEXT_LAYOUT + LAYOUT_SPIRAL_CW)
    << Menu(PANEL_ONESHOT + TEXT_NEW_BUTTON) + "wait 5\ntype 1 Open Road 2 Coastline 3 Night Drive 4 Desert Sun 5 Home Again 6 Last Light\nwait 172\nkey KeypadEnter\nwait 5\n"
    << slider(TEXT_GLOW_RADIUS_SLIDER, 2) << slider(TEXT_OUTL_RADIUS_SLIDER, 2) << none << "wait 5\nsnapshot "
    << made << "\nanswer save " << saved << "\n"
    << Menu(MENU_FILE + 5) << "wait 10\nquit\n";
  std::string err;
  int rc = Run(s.str(), err);
  ASSERT_TRUE(WIFEXITED(rc)) << rc;
  ASSERT_EQ(WEXITSTATUS(rc), 0) << err;
  ASSERT_TRUE(fs::exists(saved)) << err;
  rc = Run("wait 30\n" + labelsession::Open_Project(saved) + "wait 5\nsnapshot " + reopened + "\nquit\n", err);
  ASSERT_TRUE(WIFEXITED(rc)) << rc;
  ASSERT_EQ(WEXITSTATUS(rc), 0) << err;

  // The saved project read here: which pixels each text makes alone, and
  // which the two make together.
  Fonts_Stop();
  Fonts_Init();
  doctests::Start_Document_Modules();
  ASSERT_TRUE(printsheet::Open_Art_Library(VELMOR_ART_LIBRARY));
  library_ = true;
  FSSpec spec{};
  ASSERT_TRUE(Path_From_Text(spec, saved.c_str()));
  Do_File_Open3(false, spec);
  ASSERT_TRUE(g_doc.doc_open);
  a_doc_unit* u = Doc_Unit(1);
  ASSERT_NE(u, nullptr);
  std::vector<int32> texts;
  for (int32 i = 0; i < u->oj.nlist; ++i)
    if (u->oj.list[i].kind == TEXT_BLOCK) texts.push_back(i);
  ASSERT_EQ(texts.size(), 2u);
  const int32 title = texts[0], spiral = texts[1];
  std::vector<bool> keep(size_t(u->oj.nlist), true);
  keep[size_t(title)] = keep[size_t(spiral)] = false;
  GWorldPtr bare = Rendered(u, keep);
  keep[size_t(title)] = true;
  GWorldPtr title_only = Rendered(u, keep);
  keep[size_t(title)] = false;
  keep[size_t(spiral)] = true;
  GWorldPtr spiral_only = Rendered(u, keep);
  keep[size_t(title)] = true;
  GWorldPtr both = Rendered(u, keep);
  ASSERT_TRUE(bare && title_only && spiral_only && both);
  int32 title_px = 0, shown = 0;
  const Rect& b = u->paintbounds;
  for (int32 y = b.top; y < b.bottom; ++y)
    for (int32 x = b.left; x < b.right; ++x) {
      if (Px(title_only, x, y) == Px(bare, x, y) || Px(spiral_only, x, y) != Px(bare, x, y)) continue;
      ++title_px;
      shown += Px(both, x, y) == Px(title_only, x, y);
    }
  EXPECT_GT(title_px, 2000);
  EXPECT_EQ(shown, title_px);
  for (GWorldPtr w : {bare, title_only, spiral_only, both}) Dispose_GWorld(w);
}


constexpr a_win_pixel32 Colour(uint8 r, uint8 g, uint8 b) { return a_win_pixel32{{b, g, r, 255}}; }

// A CD project written by the program's own writer with four texts, bottom
// to top: a magenta title round the rim; a spiral track list that starts on
// the title's ring, with a white outline, a yellow glow and a shadow; an
// orange line below the hole, and a blue line with a white outline and a
// glow over its middle.
bool Write_Stack_Project(const std::string& path) {
  doctests::Start_Document_Modules();
  Fonts_Stop();
  Fonts_Init();
  const char* layout = labelsession::kCdLayout;
  const uint32 tx = Find_Template(CStrSpan(layout, std::strlen(layout)));
  const uint32 font = Find_Font_Name(CStrSpan("DejaVu Sans"));
  if (tx == 0 || font == 0 || !Proj_PickLayout2(tx)) return false;
  a_doc_unit* u = Doc_Unit(1);
  if (u == nullptr) return false;
  const Point centre{int16(u->paintbounds.bottom / 2), int16(u->paintbounds.right / 2)};
  auto add = [&](const std::u16string& chars, a_text_layout layout, int16 size, a_win_pixel32 colour,
                 Point anchor) -> a_om_rec* {
    a_om_rec* om = New_OM_Rec();
    if (om == nullptr) return nullptr;
    om->layout = layout;
    om->justify = JUST_CENTER;
    om->fontx = font;
    om->size = size;
    om->hspacing = om->vspacing = 100;
    om->opacity = 100;
    om->radius = 95;
    om->targwidth = NEW_TEXT_TARGWIDTH;
    om->rotcenter = centre;
    om->anchor = anchor;
    om->base_color = colour;
    UniStr_To_OM(om, reinterpret_cast<const UniChar*>(chars.data()), int32(chars.size()));
    Obj_Append(u->oj, TEXT_BLOCK, OJ_Flag_Bit(VISIBLE_FLAG), nullptr, om);
    return om;
  };
  auto effects = [](a_om_rec* om, a_win_pixel32 glow) {
    om->outlf = om->glowf = true;
    om->outl_radius = 12;
    om->outl_color = Colour(255, 255, 255);
    om->glow_radius = 12;
    om->glow_opacity = 100;
    om->glow_color = glow;
  };
  a_om_rec* title = add(u"SUMMER ROAD TRIP", LAYOUT_CIRC_CW, 40, Colour(200, 0, 200), centre);
  std::u16string tracks;
  for (const char16_t* t : {u"1 Open Road", u"2 Coastline", u"3 Night Drive", u"4 Desert Sun", u"5 Home Again",
                            u"6 Last Light", u"7 Long Way Round", u"8 Headlights", u"9 Overpass", u"10 Exit"})
    tracks += std::u16string(t) + u"  ";
  a_om_rec* spiral = add(tracks, LAYOUT_SPIRAL_CW, 16, Colour(0, 0, 160), centre);
  a_om_rec* lower = add(u"AAAAAA", LAYOUT_HORZ, 60, Colour(255, 128, 0), Point{int16(centre.v + 420), centre.h});
  a_om_rec* upper = add(u"BBBB", LAYOUT_HORZ, 44, Colour(0, 0, 200), Point{int16(centre.v + 400), centre.h});
  if (title == nullptr || spiral == nullptr || lower == nullptr || upper == nullptr) return false;
  effects(spiral, Colour(255, 230, 0));
  spiral->shadf = true;
  spiral->shad_dx = spiral->shad_dy = 6;
  spiral->shad_radius = 3;
  spiral->shad_opacity = 60;
  spiral->shad_color = Colour(60, 60, 60);
  effects(upper, Colour(0, 255, 255));
  for (a_om_rec* om : {title, spiral, lower, upper}) OM_Recalc(om, 1);
  FSSpec spec{};
  const bool ok = Path_From_Text(spec, path.c_str()) && Doc_Write(FMT_DISC, spec);
  doctests::Close_Document();
  return ok;
}

// The pixels of a picture near a colour (each channel within 40).
int32 Count_Near(const printsheet::Page& page, uint32 rgb) {
  int32 n = 0;
  for (int32 y = 0; y < page.height; ++y)
    for (int32 x = 0; x < page.width; ++x) {
      const uint32 c = page.Rgb(x, y);
      bool near = true;
      for (int shift : {0, 8, 16}) near = near && std::abs(int((c >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= 40;
      n += near;
    }
  return n;
}

// Columns [left, right) of the pixels near a colour in `page` (each channel
// within 40) that `before` (when given) does not show near it; left >= right
// for none.
std::pair<int32, int32> Columns_Near(const printsheet::Page& page, uint32 rgb,
                                     const printsheet::Page* before = nullptr, int32 rows = -1) {
  auto near = [rgb](uint32 c) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((c >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 40) return false;
    return true;
  };
  int32 left = page.width, right = 0;
  for (int32 y = 0; y < (rows < 0 ? page.height : std::min(rows, page.height)); ++y)
    for (int32 x = 0; x < page.width; ++x)
      if (near(page.Rgb(x, y)) &&
          (before == nullptr || x >= before->width || y >= before->height || !near(before->Rgb(x, y)))) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
  return {left, right};
}

constexpr uint32 kMagenta = 0xC800C8, kOrange = 0xFF8000, kRed = 0xFF0000;

// A text selected to move or restack keeps its place in the stack: selecting
// the title under the glowing spiral, or the orange line under the blue one
// once the blue one's effects are off, shows no more of it than before; Bring
// Forward then brings the title over the spiral on screen, after reopening
// and on the printed page.
TEST_F(TextStack, ASelectedTextKeepsItsPlaceAndBringForwardShows) {
  REQUIRE_TOOL("pdftoppm");
  const std::string project = dir_ + "/stack.CD4", saved = dir_ + "/forward.CD4";
  ASSERT_TRUE(Write_Stack_Project(project));
  const std::string exe = VELMOR4_EXE;
  const std::string shots = exe.substr(0, exe.find_last_of('/')) + "/e2e/text-stack";
  fs::create_directories(shots);
  const char* names[] = {"3-none",           "4-title-selected",   "5-title-forward", "6-blue-plain",
                         "7-orange-selected", "8-reopened",         "9-reopened-none"};
  std::vector<std::string> shot;
  for (const char* n : names) {
    shot.push_back(shots + "/" + n + ".png");
    fs::remove(shot.back());
  }
  const auto snap = [&](int k) { return "wait 5\nsnapshot " + shot[size_t(k)] + "\n"; };
  const std::string none = Menu(MENU_EDIT + EDIT_SELECT_NONE);
  const std::string before = dir_ + "/before.pdf", after = dir_ + "/after.pdf";
  // The effect check boxes of the text panel (outline, glow, shadow).
  const std::string effects_off = "click 131 284\nwait 5\nclick 218 284\nwait 5\n";
  std::ostringstream s;
  s << "wait 30\n"
    << labelsession::Open_Project(project) << "answer alert 1\nanswer alert 1\n" << Menu(MENU_FILE + 9) << "wait 5\n"
    << Menu(PANEL_PHASE + TEXT_PHASE) << none << snap(0)
    // Shift+Tab: the lowest text, the title.
    << "key Shift+Tab\n" << snap(1) << Menu(MENU_ARRANGE + 3) << snap(2) << "answer save " << saved << "\n"
    << Menu(MENU_FILE + 5) << "wait 5\n"
    // Tab: the topmost, the blue line; its outline and glow off; Tab, Tab:
    // the blue one again, then the orange one under it.
    << none << "key Tab\n" << effects_off << none << snap(3) << "key Tab\nkey Tab\n" << snap(4)
    << "answer alert 3\nquit\n";
  std::string err;
  int rc = Run(s.str(), err, "VELMOR_PRINT=file VELMOR_PRINT_OUTPUT=" + labelsession::Quoted(before));
  ASSERT_TRUE(WIFEXITED(rc)) << rc;
  ASSERT_EQ(WEXITSTATUS(rc), 0) << err;
  ASSERT_TRUE(fs::exists(saved)) << err;
  rc = Run("wait 30\n" + labelsession::Open_Project(saved) + "answer alert 1\nanswer alert 1\n" +
               Menu(MENU_FILE + 9) + "wait 5\n" + Menu(PANEL_PHASE + TEXT_PHASE) + snap(5) + none + snap(6) + "quit\n",
           err, "VELMOR_PRINT=file VELMOR_PRINT_OUTPUT=" + labelsession::Quoted(after));
  ASSERT_TRUE(WIFEXITED(rc)) << rc;
  ASSERT_EQ(WEXITSTATUS(rc), 0) << err;

  std::vector<printsheet::Page> page;
  for (const std::string& f : shot) {
    page.push_back(printsheet::Read_Png_Page(f));
    ASSERT_GT(page.back().width, 0) << f;
  }
  const int32 title_none = Count_Near(page[0], kMagenta), title_selected = Count_Near(page[1], kMagenta);
  const int32 title_forward = Count_Near(page[2], kMagenta);
  ASSERT_GT(title_none, 200);
  // Selected, the title shows what it showed; brought forward, over the
  // spiral, it shows whole.
  EXPECT_EQ(title_selected, title_none);
  EXPECT_GT(title_forward, title_selected + title_selected / 2);
  // Reopened, with and without the selection, as it was left.
  EXPECT_EQ(Count_Near(page[5], kMagenta), title_forward);
  EXPECT_EQ(Count_Near(page[6], kMagenta), title_forward);
  // The orange line under the plain blue one: the same selected or not (but
  // for a row or column a refresh of the selection's area may shift where
  // its edge falls on the screen).
  const int32 orange = Count_Near(page[3], kOrange);
  ASSERT_GT(orange, 200);
  // The clicks took the blue line's glow off, and the Tabs selected the
  // orange line: the selection's frame appeared as wide as the orange line.
  // (The glow is a pale cyan over white; the panels' pale blue has less green.)
  const auto glow = [](const printsheet::Page& p) {
    int32 n = 0;
    for (int32 y = 0; y < p.height; ++y)
      for (int32 x = 0; x < p.width; ++x) {
        const uint32 c = p.Rgb(x, y);
        n += ((c >> 16) & 0xFF) <= 240 && ((c >> 8) & 0xFF) >= 248 && (c & 0xFF) >= 248;
      }
    return n;
  };
  EXPECT_LT(glow(page[3]) + 200, glow(page[0]));
  // In the view, above the palette bar and the corner's navigator (the
  // bottom 102 rows), whose miniature shows the orange line too.
  const int32 view_rows = page[3].height - 102;
  const auto [frame_left, frame_right] = Columns_Near(page[4], kRed, &page[3], view_rows);
  const auto [orange_left, orange_right] = Columns_Near(page[3], kOrange, nullptr, view_rows);
  ASSERT_LT(orange_left, orange_right);
  EXPECT_LE(frame_left, orange_left);
  EXPECT_GE(frame_right, orange_right);
  EXPECT_NEAR(Count_Near(page[4], kOrange), orange, orange / 50);

  // On paper: the title under the spiral before, over it after.
  const printsheet::Page p1 = printsheet::Render_Pdf_Page(before, dir_ + "/before");
  const printsheet::Page p2 = printsheet::Render_Pdf_Page(after, dir_ + "/after");
  ASSERT_GT(p1.width, 0) << err;
  ASSERT_GT(p2.width, 0) << err;
  const int32 printed_before = Count_Near(p1, kMagenta), printed_after = Count_Near(p2, kMagenta);
  EXPECT_GT(printed_before, 0);
  EXPECT_GT(printed_after, printed_before + printed_before / 2);
}

}  // namespace
