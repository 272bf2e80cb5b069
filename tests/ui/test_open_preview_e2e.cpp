// The open dialog's preview in the real program, on the headless backend
// and on the sdl backend under an X server of the test's own: File > Open,
// the list taken with the keyboard, each project chosen by its first
// letter; the preview beside the list shows the picture the project holds,
// and a project whose picture is missing or damaged (or a file that is no
// project at all) shows the empty grey box, without harm.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "TempDirSupport.h"
#include "XvfbDeskSupport.h"
#include "doc/ParsDISC.h"
#include "host/HostScript.h"
#include "platform/PixMaps.h"
#include "platform/SysIO.h"
#include "ui/VoskDisp.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Read_All(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write_All(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

uint32_t BE32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Where the "PREV" chunk starts (its label) and the length of its body.
bool Find_Preview(const Bytes& f, size_t& at, size_t& len) {
  size_t pos = 4;
  while (pos + 12 <= f.size()) {
    const size_t n = BE32(f, pos + 8);
    if (std::memcmp(&f[pos], "PREV", 4) == 0) {
      at = pos;
      len = n;
      return true;
    }
    pos += 12 + n;
  }
  return false;
}

// The picture a project holds as its preview, as 0xRRGGBB values.
struct Picture {
  std::vector<uint32_t> px;
  int32_t w = 0, h = 0;
};

bool Stored_Preview(const std::string& path, Picture& out) {
  doctests::Start_Document_Modules();
  FSSpec spec{};
  if (!Path_From_Text(spec, path.c_str())) return false;
  PixMap pix{};
  if (!Scan_DISC_Preview(spec, pix)) return false;
  const bool deep = pix.pixelSize == 32;
  if (deep) {
    out.w = pix.bounds.right - pix.bounds.left;
    out.h = pix.bounds.bottom - pix.bounds.top;
    const size_t stride = size_t(uint16(pix.rowBytes) & 0x3FFF);
    for (int32_t y = 0; y < out.h; ++y)
      for (int32_t x = 0; x < out.w; ++x) {
        const auto* p = reinterpret_cast<const a_win_pixel32*>(reinterpret_cast<const uint8_t*>(pix.baseAddr) +
                                                               size_t(y) * stride) +
                        x;
        out.px.push_back(uint32_t(p->r) << 16 | uint32_t(p->g) << 8 | p->b);
      }
  }
  Dispose_PixMap(pix);
  return deep && out.w > 0 && out.h > 0;
}

struct Shot {
  std::vector<uint32_t> px;
  int32_t w = 0, h = 0;
  uint32_t At(int32_t x, int32_t y) const { return px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF; }
};

// Where the picture stands in the shot, pixel for pixel; FALSE when nowhere.
bool Find_In(const Shot& s, const Picture& p, int32_t& fx, int32_t& fy) {
  for (int32_t y = 0; y + p.h <= s.h; ++y)
    for (int32_t x = 0; x + p.w <= s.w; ++x) {
      bool same = true;
      for (int32_t py = 0; py < p.h && same; ++py)
        for (int32_t px = 0; px < p.w && same; ++px) same = s.At(x + px, y + py) == p.px[size_t(py * p.w + px)];
      if (same) {
        fx = x;
        fy = y;
        return true;
      }
    }
  return false;
}

// The files of the folder the dialog opens on: a project with its picture,
// then projects whose picture is cut off, damaged, missing, and a text file
// named as a project; each starts with its own digit, by which the list is
// walked.
struct Case {
  const char* file;
  const char* what;
};
const Case kFiles[] = {
    {"1 good.CD4", "a project with its picture"},
    {"2 cut.CD4", "a project cut off inside its picture"},
    {"3 damaged.CD4", "a project whose picture's header is garbage"},
    {"4 none.CD4", "a project without a picture"},
    {"5 text.CD4", "a text file named as a project"},
};

bool Write_Files(const std::string& folder, const std::string& example) {
  const Bytes good = Read_All(example);
  size_t at = 0, len = 0;
  if (!Find_Preview(good, at, len) || len < 64) return false;
  Write_All(folder + "/1 good.CD4", good);
  Write_All(folder + "/2 cut.CD4", Bytes(good.begin(), good.begin() + long(at + 12 + len / 2)));
  Bytes damaged = good;
  for (size_t i = 0; i < 24; ++i) damaged[at + 12 + i] = 0xFF;
  Write_All(folder + "/3 damaged.CD4", damaged);
  Bytes none = good;
  none[at + 3] = 'X';
  Write_All(folder + "/4 none.CD4", none);
  testdir::Write_Text(folder + "/5 text.CD4", "not a label project\n");
  return true;
}

// The script: File > Open, the list (Shift+Tab from the name field), then
// each file by its digit with a snapshot; Escape; quit.
std::string Script(const std::string& shots) {
  std::string s = "wait 20\nmenu " + std::to_string(MENU_FILE + 2) + "\nwait 10\nkey Shift+Tab\nwait 2\n";
  for (size_t i = 0; i < std::size(kFiles); ++i)
    s += "type " + std::to_string(i + 1) + "\nwait 6\nsnapshot " + shots + "/" + std::to_string(i + 1) + ".png\n";
  return s + "key Escape\nwait 5\nquit\n";
}

// What the snapshots show: the stored picture for the first file, pixel for
// pixel, and in its place a plain grey box for every other one.
void Check_Shots(const std::string& shots, const Picture& stored) {
  Shot s;
  std::string why;
  ASSERT_TRUE(Host_Read_PNG(shots + "/1.png", s.px, s.w, s.h, why)) << why;
  int32_t x0 = 0, y0 = 0;
  ASSERT_TRUE(Find_In(s, stored, x0, y0)) << "the project's picture is not in the open dialog";
  for (size_t i = 1; i < std::size(kFiles); ++i) {
    Shot t;
    ASSERT_TRUE(Host_Read_PNG(shots + "/" + std::to_string(i + 1) + ".png", t.px, t.w, t.h, why)) << why;
    ASSERT_EQ(t.w, s.w);
    int32_t grey = 0, other = 0;
    for (int32_t y = y0; y < y0 + stored.h; ++y)
      for (int32_t x = x0; x < x0 + stored.w; ++x) (t.At(x, y) == 0xCCCCCC ? grey : other)++;
    EXPECT_EQ(other, 0) << kFiles[i].what << ": " << grey << " grey pixels";
  }
}

std::string Example() {
  const std::string exe = VELMOR4_EXE;
  return exe.substr(0, exe.find_last_of('/')) + "/Templates/CD labels.CD4";
}

TEST(OpenPreview, ShowsTheProjectsPictureHeadless) {
  if (!fs::exists(VELMOR4_EXE) || !fs::exists(Example())) GTEST_SKIP() << "the program or its examples are not built";
  const std::string dir = testdir::Make_Temp_Dir("velmor-open-preview");
  ASSERT_FALSE(dir.empty());
  struct Remove {
    std::string dir;
    ~Remove() { testdir::Remove_Dir(dir); }
  } remove{dir};
  // The home holds only the files: the dialog starts in it.
  const std::string home = dir + "/home", shots = dir + "/shots";
  fs::create_directories(home);
  fs::create_directories(shots);
  ASSERT_TRUE(Write_Files(home, Example()));
  Picture stored;
  ASSERT_TRUE(Stored_Preview(home + "/1 good.CD4", stored));
  testdir::Write_Text(dir + "/s.txt", Script(shots));
  std::string cmd = "env -i";
  for (const char* name : {"PATH", "TMPDIR", "FONTCONFIG_FILE", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* v = std::getenv(name)) cmd += std::string(" ") + name + "=" + testdir::Quoted(v);
  cmd += " HOME=" + testdir::Quoted(home) + " XDG_CONFIG_HOME=" + testdir::Quoted(dir + "/config") +
         " XDG_RUNTIME_DIR=" + testdir::Quoted(dir) +
         " VELMOR_OPEN_COMMAND=true VELMOR_BACKEND=headless VELMOR_SCREEN=1024x768 VELMOR_SCRIPT=" +
         testdir::Quoted(dir + "/s.txt") + " " + testdir::Quoted(VELMOR4_EXE) + " >/dev/null 2>" +
         testdir::Quoted(dir + "/err.txt");
  const int rc = std::system(cmd.c_str());
  const std::string err = testdir::Read_Text(dir + "/err.txt");
  ASSERT_TRUE(WIFEXITED(rc)) << err;
  EXPECT_EQ(WEXITSTATUS(rc), 0) << err;
  EXPECT_EQ(err.find("ended before"), std::string::npos) << err;
  Check_Shots(shots, stored);
}

TEST(OpenPreview, ShowsTheProjectsPictureOnTheDesktop) {
  const std::string missing = xdesk::Desk::Missing(false);
  if (!missing.empty()) GTEST_SKIP() << missing;
  if (!fs::exists(VELMOR4_EXE) || !fs::exists(Example())) GTEST_SKIP() << "the program or its examples are not built";
  xdesk::Desk desk;
  std::string why;
  ASSERT_TRUE(desk.Start(false, why)) << why;
  // The desk's folder is the program's home: the dialog starts there.
  const std::string shots = desk.Dir() + "/shots";
  fs::create_directories(shots);
  ASSERT_TRUE(Write_Files(desk.Dir(), Example()));
  Picture stored;
  ASSERT_TRUE(Stored_Preview(desk.Dir() + "/1 good.CD4", stored));
  ASSERT_TRUE(desk.Start_Program(Script(shots)));
  ASSERT_TRUE(xdesk::Desk::Wait_For([&] { return !desk.Program_Runs(); }, 240))
      << "the program did not end\n" << desk.Program_Errors();
  EXPECT_EQ(desk.Program_Errors().find("ended before"), std::string::npos) << desk.Program_Errors();
  Check_Shots(shots, stored);
  if (HasFailure()) desk.Keep("the preview test failed");
}

}  // namespace
