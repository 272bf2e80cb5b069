// Copy and paste between two runs of the program on one desktop: the sdl
// backend on a display of its own (Xvfb, no window manager), the clipboard
// the X server's. One run copies and pastes its own symbol and photo with
// the keys; a second run, of another home, pastes the photo the first one
// copied last. The click points come from the panels laid out in this
// process for the same window; what is checked is what each run saved.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LabelSessionSupport.h"
#include "ProgramShotSupport.h"
#include "doc/ParsDISC.h"
#include "objects/VoskBlok.h"
#include "objects/VoskPhot.h"
#include "pixel/OPUtil.h"
#include "ui/VoskConf.h"
#include "ui/VoskDisp.h"

namespace fs = std::filesystem;

namespace {

class XvfbPaste : public programshot::PanelTree {
 protected:
  void SetUp() override {
    programshot::PanelTree::SetUp();
    if (HasFatalFailure()) return;
    for (const char* tool : {"xvfb-run", "xclip"})
      if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << tool << " is not installed";
    Start_First_Run("xvfb-paste");
    gs.controller = HUMAN;
    gs.tool_show = true;
    gs.curr_phase = NODOC_PHASE;
    Config_All();
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
    Bar_Stop();
    programshot::PanelTree::TearDown();
  }

  // A project of the disc printer's layout holding one photo of one colour
  // (a picture kept in the project) on the disc's ring, and a symbol when
  // asked; where the window shows each (\"X Y\").
  void Write_Photo_Project(const std::string& path, uint32 rgb, bool symbol, std::string& photo_at,
                           std::string& symbol_at) {
    Open_Disc();
    if (HasFatalFailure()) return;
    a_masked_gworld mw;
    Null_MW(mw);
    mw.bounds = Rect{0, 0, 120, 160};
    ASSERT_EQ(New_GWorld(mw.bounds, 32, nullptr, mw.fore), noErr);
    const PixMap& pm = mw.fore->pix;
    for (int32 y = 0; y < 120; ++y)
      for (int32 x = 0; x < 160; ++x)
        reinterpret_cast<uint32*>(pm.baseAddr + size_t(y) * PixMap_RowBytes(pm))[x] = 0xFF000000u | rgb;
    Step([&] { Photo_Paste(mw, SOURCE_CLIPBOARD); });
    const int32 photo = g_doc.up->oj.nlist;
    const Rect& pb = g_doc.up->paintbounds;
    // Below the hole, on the ring.
    const Point on_ring{int16(pb.top + (pb.bottom - pb.top) * 3 / 4), int16((pb.left + pb.right) / 2)};
    Step([&] {
      Photo_Set_Center(photo, on_ring);
      Photo_Recalc(photo);
    });
    if (symbol) Place_Selected_Symbol();
    const auto window_at = [](Point cell) {
      Point p;
      CellToScreen(1, cell, p);
      return programshot::At(p);
    };
    photo_at = window_at(on_ring);
    if (symbol) symbol_at = window_at(Obj_Item(g_doc.up->oj.nlist)->ph->dst_center);
    ASSERT_TRUE(Write_Project(path));
    Doc_Dispose();
    Cache_Clear();
  }
  // How many photos and symbols the project at path holds on its first unit.
  void Count_Objects(const std::string& path, int& photos, int& symbols) {
    photos = symbols = -1;
    FSSpec spec{};
    ASSERT_TRUE(Path_From_Text(spec, path.c_str()));
    ASSERT_TRUE(Read_DISC(spec, false)) << path << ": defects " << defects;
    photos = symbols = 0;
    const a_oj_master& oj = Doc_Unit(1)->oj;
    for (int32 i = 0; i < oj.nlist; ++i) {
      photos += oj.list[i].kind == PHOTO_BLOCK;
      symbols += oj.list[i].kind == SYMBOL_BLOCK;
    }
    Doc_Dispose();
    Dispose_Doc_Buffers();
    Cache_Clear();
  }
  // The shell line that runs the program in its own home (dir/name) on the
  // display with script and file, its errors to dir/name.err.
  std::string Program_Line(const std::string& name, const std::string& script, const std::string& file) {
    const std::string home = dir_ + "/" + name;
    fs::create_directories(home);
    std::ofstream(home + "/s.txt") << script;
    return "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/config' XDG_RUNTIME_DIR='" + home +
           "' VELMOR_OPEN_COMMAND=true VELMOR_BACKEND=sdl VELMOR_SCRIPT='" + home + "/s.txt' '" + VELMOR4_EXE +
           "' '" + file + "' 2>'" + dir_ + "/" + name + ".err'";
  }
  std::string Errors(const std::string& name) {
    std::ifstream in(dir_ + "/" + name + ".err");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

// The first run pastes what it copied itself (a symbol, then a photo, with
// Ctrl+C and Ctrl+V through the X server's clipboard); the second, while
// the first holds the clipboard with its photo, pastes nothing: the photo
// names its picture by the first run's number, which in the second names
// the second's own picture.
TEST_F(XvfbPaste, APhotoFromAnotherRunIsNotPastedAsThisRunsPicture) {
  const std::string a = dir_ + "/a.CD4", b = dir_ + "/b.CD4", a_saved = dir_ + "/a-saved.CD4",
                    b_saved = dir_ + "/b-saved.CD4", copied = dir_ + "/copied", targets = dir_ + "/targets.txt";
  std::string a_photo, a_symbol, b_photo, unused;
  Write_Photo_Project(a, 0xE02020, true, a_photo, a_symbol);
  Write_Photo_Project(b, 0x2040E0, false, b_photo, unused);
  if (HasFatalFailure()) return;
  const std::string copy_paste = "key Ctrl+C\nwait 20\nkey Ctrl+V\nwait 20\n";
  const std::string first = "wait 60\n" + Phase_Click(SYMBOL_PHASE) + "wait 10\nclick " + a_symbol +
                            "\nwait 10\n" + copy_paste + Phase_Click(PHOTO_PHASE) + "wait 10\nclick " + a_photo +
                            "\nwait 10\n" + copy_paste + "answer save " + a_saved +
                            "\nkey Ctrl+Shift+S\nwait 60\n" + "snapshot " + copied + ".png\nwait 6000\nquit\n";
  const std::string second = "wait 60\n" + Phase_Click(PHOTO_PHASE) + "wait 10\nkey Ctrl+V\nwait 30\nanswer save " +
                             b_saved + "\nkey Ctrl+Shift+S\nwait 60\nquit\n";
  {
    std::ofstream sh(dir_ + "/run.sh");
    sh << Program_Line("first", first, a) << " &\np=$!\n"
       << "i=0; while [ ! -s '" << copied << ".png' ] && [ $i -lt 1800 ] && kill -0 $p 2>/dev/null; do sleep 0.1; "
       << "i=$((i+1)); done\n"
       << "xclip -o -selection clipboard -t TARGETS >'" << targets << "' 2>/dev/null\n"
       << Program_Line("second", second, b) << "\n"
       << "kill -TERM $p 2>/dev/null\nwait $p\n";
  }
  const std::string cmd = "xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + dir_ + "/run.sh'";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc)) << cmd;
  EXPECT_EQ(WEXITSTATUS(rc), 0) << Errors("first");
  for (const char* run : {"first", "second"}) EXPECT_EQ(Errors(run).find("alert"), std::string::npos) << Errors(run);
  std::ifstream in(targets);
  const std::string offered((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(offered.find("application/x-velmor4-photo"), std::string::npos)
      << "the first run did not hold the clipboard with its photo when the second pasted: " << offered;

  int photos = 0, symbols = 0;
  Count_Objects(a_saved, photos, symbols);
  EXPECT_EQ(photos, 2) << "the first run's own photo did not paste";
  EXPECT_EQ(symbols, 2) << "the first run's own symbol did not paste";
  Count_Objects(b_saved, photos, symbols);
  EXPECT_EQ(photos, 1) << "the second run pasted the first run's photo as a picture of its own";
  EXPECT_EQ(symbols, 0);
}

}  // namespace
