// A project named on the command line by a relative name joins the recent
// projects by its complete path: in the real program (headless), started in
// one folder with the name, then started in another folder that holds a
// different project of that name, the card on the start screen's Recent
// Projects tab opens the project first opened, as the same project opened
// by its complete path shows it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDirSupport.h"
#include "host/HostScript.h"

namespace fs = std::filesystem;

namespace {

using testdir::Quoted;

struct Shot {
  std::vector<uint32> px;
  int32 w = 0, h = 0;
  bool Read(const std::string& path, std::string& why) { return Host_Read_PNG(path, px, w, h, why); }
  uint32 At(int32 x, int32 y) const { return px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF; }
};

class RecentPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string exe = VELMOR4_EXE;
    const std::string build = exe.substr(0, exe.find_last_of('/'));
    cd_ = build + "/Templates/CD labels.CD4";
    dvd_ = build + "/Templates/DVD wrap.CD4";
    if (!fs::exists(exe) || !fs::exists(cd_) || !fs::exists(dvd_))
      GTEST_SKIP() << "the program or its examples are not built";
    dir_ = testdir::Make_Temp_Dir("velmor-recent-paths");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    if (!dir_.empty()) testdir::Remove_Dir(dir_);
  }
  // Runs the program in folder `cwd` with its home and settings `home`, the
  // script and the arguments; the exit status.
  int Run(const std::string& cwd, const std::string& home, const std::string& script, const std::string& args,
          std::string& err) {
    testdir::Write_Text(home + "/script.txt", script);
    std::string cmd = "cd " + Quoted(cwd) + " && env -i";
    for (const char* name : {"PATH", "TMPDIR", "FONTCONFIG_FILE", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* v = std::getenv(name)) cmd += std::string(" ") + name + "=" + Quoted(v);
    cmd += " HOME=" + Quoted(home) + " XDG_CONFIG_HOME=" + Quoted(home + "/config") + " XDG_RUNTIME_DIR=" +
           Quoted(home) + " VELMOR_OPEN_COMMAND=true VELMOR_BACKEND=headless VELMOR_SCREEN=1024x768 VELMOR_SCRIPT=" +
           Quoted(home + "/script.txt") + " " + Quoted(VELMOR4_EXE) + (args.empty() ? "" : " " + args) +
           " >/dev/null 2>" + Quoted(home + "/err.txt");
    const int rc = std::system(cmd.c_str());
    err = testdir::Read_Text(home + "/err.txt");
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string Folder(const std::string& rel) {
    const std::string f = dir_ + "/" + rel;
    fs::create_directories(f);
    return f;
  }
  std::string cd_, dvd_, dir_;
};

// The window once a project is open and the pointer rests off the label.
const char* kLookAtIt = "wait 30\nmove 5 300\nwait 10\nsnapshot ";

TEST_F(RecentPaths, RecentProjectOpensTheFileFirstOpenedFromAnyFolder) {
  // The project, and a different one of the same name where each second
  // start runs (there, the name as typed would find that one).
  const std::string project = Folder("A") + "/doc.CD4";
  fs::copy_file(cd_, project);
  fs::copy_file(dvd_, Folder("B") + "/doc.CD4");
  fs::copy_file(dvd_, Folder("X/A") + "/doc.CD4");
  Folder("X/Y");
  struct Case {
    const char* what;
    std::string first_in, name, then_in;
  };
  const Case cases[] = {
      {"a plain name", dir_ + "/A", "doc.CD4", dir_ + "/B"},
      {"a name through .. and .", dir_ + "/B", "../A/./doc.CD4", dir_ + "/X/Y"},
  };
  // How the project looks opened by its complete path.
  std::string err;
  const std::string ref_home = Folder("ref");
  ASSERT_EQ(Run(dir_, ref_home, kLookAtIt + ref_home + "/ref.png\nquit\n", Quoted(project), err), 0) << err;
  Shot ref;
  std::string why;
  ASSERT_TRUE(ref.Read(ref_home + "/ref.png", why)) << why;

  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string home = Folder("home" + std::to_string(++n));
    // First start: the name as typed, in its folder.
    ASSERT_EQ(Run(c.first_in, home, "wait 20\nquit\n", Quoted(c.name), err), 0) << err;
    // Then, elsewhere: the Recent Projects tab, where the one card is white.
    ASSERT_EQ(Run(c.then_in, home, "wait 20\nclick 511 27\nwait 10\nsnapshot " + home + "/tab.png\nquit\n", "", err),
              0)
        << err;
    Shot tab;
    ASSERT_TRUE(tab.Read(home + "/tab.png", why)) << why;
    int32 left = tab.w, top = tab.h, right = -1, bottom = -1;
    for (int32 y = 60; y < tab.h; ++y)
      for (int32 x = 10; x < tab.w - 240; ++x)
        if (tab.At(x, y) == 0xFFFFFF) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_GE(right - left, 40) << "no project card on the Recent Projects tab";
    ASSERT_GE(bottom - top, 40) << "no project card on the Recent Projects tab";
    // Its card clicked opens the project.
    const std::string click = "click " + std::to_string((left + right) / 2) + " " + std::to_string((top + bottom) / 2);
    ASSERT_EQ(Run(c.then_in, home, "wait 20\nclick 511 27\nwait 10\n" + click + "\n" + kLookAtIt + home + "/got.png\nquit\n",
                  "", err),
              0)
        << err;
    Shot got;
    ASSERT_TRUE(got.Read(home + "/got.png", why)) << why;
    ASSERT_EQ(got.w, ref.w);
    size_t differing = 0;
    for (size_t i = 0; i < got.px.size() && i < ref.px.size(); ++i) differing += (got.px[i] & 0xFFFFFF) != (ref.px[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0u) << "the card did not open " << project;
  }
}

}  // namespace
