// The program's own loops end with the session: scripted headless runs of
// the real program that leave it inside a loop of its own (the polygon
// lasso's rubber line, a brush stroke, a drag, the question before
// quitting) and then end the session there: by the script's `quit`, by
// SIGTERM or SIGINT, or by the script simply ending. Each run has a hard
// time limit around the child process; a loop that never ends is killed
// and fails the test. The busy cursor of a render that once repainted the
// window inside the render (an internal error) runs here too.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "LabelSessionSupport.h"
#include "TestSupport.h"
#include "XvfbTestServer.h"
#include "ui/X11CloseBox.h"
#include "platform/Resources.h"
#include "platform/VoskPref.h"
#include "ui/TempConfigHome.h"

namespace {

namespace fs = std::filesystem;

// Far more than any of these runs takes, in either build, on a busy machine.
constexpr int kLimitSeconds = 120;

// How a run ended: by itself (status), or killed at the time limit.
struct Ending {
  bool killed = false;
  int status = -1;
  std::string err;
};

class LoopsEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(VELMOR4_EXE)) GTEST_SKIP() << "the program is not built";
    if (!fs::exists(VELMOR_ART_LIBRARY)) GTEST_SKIP() << "the picture library is not built";
    if (!Pin_DejaVu()) GTEST_FAIL() << No_DejaVu_Message();
    ASSERT_FALSE(home_.dir.empty());
    dir_ = home_.dir;
    Resources_Init();
    std::string prefs;
    ASSERT_TRUE(Prefs_File_Path(prefs));
    fs::create_directories(fs::path(prefs).parent_path());
    a_pref_rec rec;
    ASSERT_TRUE(labelsession::CD_Prefs(rec));
    labelsession::Write_Prefs(prefs, rec);
    project_ = dir_ + "/disc.CD4";
    ASSERT_TRUE(labelsession::Write_CD_Project(project_));
    const std::string exe = VELMOR4_EXE;
    shots_ = exe.substr(0, exe.find_last_of('/')) + "/snapshots/loops-end";
    fs::create_directories(shots_);
  }

  // Runs the program headless (1280 x 1024) on script, opening file when
  // one is given, killed after kLimitSeconds.
  Ending Run(const std::string& script, const std::string& file) {
    using labelsession::Quoted;
    const std::string path = dir_ + "/script.txt";
    std::ofstream(path) << script;
    std::string cmd = "timeout -s KILL " + std::to_string(kLimitSeconds) + " env -i";
    for (const char* name : {"PATH", "TMPDIR", "FONTCONFIG_FILE", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* v = std::getenv(name)) cmd += std::string(" ") + name + "=" + Quoted(v);
    cmd += " HOME=" + Quoted(dir_) + " XDG_CONFIG_HOME=" + Quoted(dir_ + "/config") + " XDG_RUNTIME_DIR=" +
           Quoted(dir_) + " VELMOR_OPEN_COMMAND=true VELMOR_BACKEND=headless VELMOR_SCREEN=1280x1024 VELMOR_SCRIPT=" +
           Quoted(path) + " " + Quoted(VELMOR4_EXE) + (file.empty() ? "" : " " + Quoted(file)) + " >/dev/null 2>" +
           Quoted(dir_ + "/err.txt");
    const int rc = std::system(cmd.c_str());
    Ending e;
    // timeout(1) answers 128 + 9 for a child it had to kill.
    e.killed = WIFEXITED(rc) && WEXITSTATUS(rc) == 137;
    e.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(dir_ + "/err.txt", std::ios::binary);
    e.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return e;
  }

  std::string Shot(const std::string& name) {
    const std::string path = shots_ + "/" + name + ".png";
    fs::remove(path);
    return path;
  }

  TempConfigHome home_{"config"};
  std::string dir_, project_, shots_;
};

// The ways a session ends while a loop runs, as script lines.
struct a_session_end {
  const char* name;
  const char* lines;
};
constexpr a_session_end kEndings[] = {
    {"quit", "quit\n"},
    {"sigterm", "signal term\nwait 30\n"},
    {"sigint", "signal int\nwait 30\n"},
    {"script-end", ""},
};

// Every run ended by itself, normally, without an internal error.
void Expect_Clean_End(const Ending& e, const std::string& what) {
  EXPECT_FALSE(e.killed) << what << ": still running after " << kLimitSeconds << " s\n" << e.err;
  EXPECT_EQ(e.status, 0) << what << "\n" << e.err;
  EXPECT_EQ(e.err.find("Internal Error"), std::string::npos) << what << "\n" << e.err;
  EXPECT_EQ(e.err.find("ERROR: AddressSanitizer"), std::string::npos) << what << "\n" << e.err;
  EXPECT_EQ(e.err.find("runtime error:"), std::string::npos) << what << "\n" << e.err;
}

// The polygon lasso of the paint phase: after a click on the disc it
// follows the mouse with its rubber line until the next press or a key.
TEST_F(LoopsEnd, ThePolygonLassoWaitingForItsNextPointEndsWithTheSession) {
  for (const a_session_end& end : kEndings) {
    const std::string shot = Shot(std::string("lasso-") + end.name);
    const std::string script = "wait 10\nmenu 2701\nwait 5\nclick 155 90\nclick 500 550\nmove 620 600\nwait 5\nsnapshot " +
                               shot + "\n" + end.lines;
    const Ending e = Run(script, project_);
    Expect_Clean_End(e, std::string("lasso, ") + end.name);
    EXPECT_TRUE(fs::exists(shot)) << end.name;
  }
}

// A brush stroke after the cancel key (Ctrl+.): the stroke's loop sees its
// release, and a session that ends in the middle of a stroke ends it.
TEST_F(LoopsEnd, ABrushStrokeSeesItsReleaseAndTheEndOfTheSession) {
  const std::string head = "click 45 14\nclick 985 140\nkey Ctrl+.\nclick 480 523\ndown 871 490\nmove 856 588\n";
  // The stroke released: the script goes on to its end.
  const std::string after = Shot("brush-released");
  Ending e = Run(head + "up 856 588\nwait 5\nsnapshot " + after + "\nquit\n", project_);
  Expect_Clean_End(e, "brush, released");
  EXPECT_TRUE(fs::exists(after)) << "the script did not reach the snapshot after the stroke\n" << e.err;
  // The button still down when the session ends.
  for (const a_session_end& end : kEndings) {
    e = Run(head + "move 800 600\n" + end.lines, project_);
    Expect_Clean_End(e, std::string("brush, held, ") + end.name);
  }
}

// A drag with the button held (the rectangle tool's rubber shape, the
// grabber scrolling the view) ends where the mouse is when the session ends.
TEST_F(LoopsEnd, ADragWithTheButtonHeldEndsWithTheSession) {
  const struct {
    const char* name;
    const char* tool;  // its button in the paint phase's tool grid
  } tools[] = {{"rectangle", "click 255 90\n"}, {"grabber", "click 288 90\n"}};
  for (const auto& tool : tools) {
    for (const a_session_end& end : kEndings) {
      // A press on the disc that is never let go.
      const Ending e = Run("wait 10\nmenu 2701\nwait 5\n" + std::string(tool.tool) +
                               "down 520 420\nmove 560 470\nmove 600 520\n" + end.lines,
                           project_);
      Expect_Clean_End(e, std::string("drag, ") + tool.name + ", " + end.name);
    }
  }
}

// A second end of the session while the first asks whether to save the
// changed document answers the question as Escape would: the program goes
// on with the document (a save then writes it) instead of waiting for ever.
TEST_F(LoopsEnd, ASecondEndOfTheSessionCancelsTheQuestionBeforeQuitting) {
  const auto before = fs::file_size(project_);
  // A brush stroke changes the document.
  const std::string stroke = "wait 10\nmenu 2701\nwait 5\nkey B\ndown 500 450\nmove 560 500\nup 560 500\nwait 5\n";
  const std::string asked = Shot("second-term-asked");
  const std::string after = Shot("second-term-after");
  const Ending e = Run(stroke + "signal term\nwait 5\nsnapshot " + asked + "\nsignal term\nwait 5\nsnapshot " + after +
                           "\nkey Ctrl+S\nwait 5\nquit\n",
                       project_);
  Expect_Clean_End(e, "second SIGTERM");
  EXPECT_NE(e.err.find("before quitting"), std::string::npos) << "the first end asks\n" << e.err;
  EXPECT_TRUE(fs::exists(after)) << e.err;
  // The save after the cancelled question wrote the stroke.
  EXPECT_NE(fs::file_size(project_), before) << "Ctrl+S did not reach the document: the question was still up\n"
                                             << e.err;
}

// On the desktop, the close box pressed while the polygon lasso follows the
// mouse for its next point: the lasso ends and the program quits (its
// question answered by the script), long before the script would quit.
TEST_F(LoopsEnd, TheCloseBoxEndsThePolygonLassoOnTheDesktop) {
  REQUIRE_TOOL("Xvfb");
  XvfbTestServer x;
  const std::string display = x.Start("1280x1024x24", 30);
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";
  const std::string in_loop = Shot("close-box-in-lasso");
  const std::string script = "wait 30\nmenu 2701\nwait 10\nclick 155 90\nclick 500 550\nmove 620 600\n"
                             "answer alert 3\nwait 10\nsnapshot " + in_loop + "\nwait 6000\nquit\n";
  std::ofstream(dir_ + "/script.txt") << script;
  using labelsession::Quoted;
  std::string cmd = "exec env -i";
  for (const char* name : {"PATH", "TMPDIR", "FONTCONFIG_FILE", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* v = std::getenv(name)) cmd += std::string(" ") + name + "=" + Quoted(v);
  cmd += " DISPLAY=" + display + " HOME=" + Quoted(dir_) + " XDG_CONFIG_HOME=" + Quoted(dir_ + "/config") +
         " XDG_RUNTIME_DIR=" + Quoted(dir_) + " VELMOR_OPEN_COMMAND=true VELMOR_BACKEND=sdl VELMOR_SCRIPT=" +
         Quoted(dir_ + "/script.txt") + " " + Quoted(VELMOR4_EXE) + " " + Quoted(project_) + " >/dev/null 2>" +
         Quoted(dir_ + "/err.txt");
  pid_t pid = 0;
  std::vector<char*> argv = {const_cast<char*>("sh"), const_cast<char*>("-c"), cmd.data(), nullptr};
  ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
  const auto err = [&] {
    std::ifstream in(dir_ + "/err.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Waits up to seconds for the program to end; its wait status, or -1.
  const auto wait_end = [&](int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      usleep(50 * 1000);
    }
    return -1;
  };
  // The snapshot is taken inside the lasso's loop.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kLimitSeconds);
  while (!fs::exists(in_loop) && std::chrono::steady_clock::now() < until) usleep(50 * 1000);
  const bool closed = fs::exists(in_loop) && X11_Press_Close_Box(display, pid);
  const int status = closed ? wait_end(kLimitSeconds) : -1;
  if (status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  x.Stop();
  ASSERT_TRUE(closed) << "the lasso was not reached, or its window not found\n" << err();
  ASSERT_NE(status, -1) << "still running " << kLimitSeconds << " s after the close box\n" << err();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err();
  // Ended by the close box, not by the script's quit after its long wait.
  EXPECT_NE(err().find("the program ended before line"), std::string::npos) << err();
}

// The busy cursor shown while a render builds the disc's outer mask used to
// repaint the window inside the render, until the port stack overflowed
// (an internal error, every time, for this session).
TEST_F(LoopsEnd, TheBusyCursorDuringARenderRepaintsNoWindowInsideIt) {
  std::ifstream in(std::string(VELMOR_FIXTURES_DIR) + "/loops/busy-cursor-render.txt");
  std::string script(std::istreambuf_iterator<char>(in), {});
  ASSERT_FALSE(script.empty());
  for (size_t at = script.find("OUT"); at != std::string::npos; at = script.find("OUT", at)) {
    script.replace(at, 3, dir_);
    at += dir_.size();
  }
  const Ending e = Run(script, "");
  Expect_Clean_End(e, "nested repaint");
}

}  // namespace
