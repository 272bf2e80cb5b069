// The program at rest on a desktop of its own (Xvfb, the sdl backend, no
// window manager), driven through the X server as a person drives it:
// - with a dialog up it wakes no more often than its main loop's pass on
//   the start screen, and still answers another program's clipboard
//   request (xclip), as it does with a menu dropped;
// - a dropped menu plays its click on the sound device; once it has
//   played, the device is closed and no thread of the program wakes
//   until the next sound, which opens it again;
// - without a sound card the click passes in silence and nothing keeps
//   looking for a card.
// The sound device is SDL's own file-writing one (SDL_AUDIODRIVER=disk),
// so what reaches it can be read back; "no card" is ALSA with a
// configuration that names no device. Skipped where Xvfb or xdotool is
// missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LabelSessionSupport.h"
#include "TestSupport.h"
#include "XvfbDeskSupport.h"
#include "platform/Resources.h"
#include "ui/VoskDisp.h"

namespace {

namespace fs = std::filesystem;
using xdesk::Desk;
using xdesk::XWin;

// One thread of a process: its name and how many times it has gone to
// sleep and woken (voluntary context switches).
struct Thread {
  std::string name;
  long wakes = 0;
};

std::map<int, Thread> Threads_Of(pid_t pid) {
  std::map<int, Thread> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    const std::string dir = e.path().string();
    Thread t;
    t.name = testdir::Read_Text(dir + "/comm");
    if (!t.name.empty() && t.name.back() == '\n') t.name.pop_back();
    std::ifstream status(dir + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) t.wakes = std::atol(line.c_str() + 24);
    out[std::atoi(e.path().filename().c_str())] = t;
  }
  return out;
}

// Wake-ups of the process's threads over the next `seconds`: of the main
// thread, and of all the others (a thread new meanwhile counts whole).
struct Wakes {
  long main = 0, others = 0;
  double seconds = 0;
  std::string busy;  // the other threads that woke, by name
};

Wakes Count_Wakes(pid_t pid, int seconds) {
  const auto t0 = std::chrono::steady_clock::now();
  const std::map<int, Thread> before = Threads_Of(pid);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const std::map<int, Thread> after = Threads_Of(pid);
  Wakes w;
  w.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  for (const auto& [tid, t] : after) {
    const auto was = before.find(tid);
    const long d = t.wakes - (was != before.end() ? was->second.wakes : 0);
    if (tid == pid) {
      w.main = d;
    } else if (d > 0) {
      w.others += d;
      w.busy += " " + t.name + " (" + std::to_string(d) + ")";
    }
  }
  return w;
}

// The names of the threads of SDL's audio (its devices' threads, ALSA's
// look for new cards) now running in the process.
std::string Sdl_Threads(pid_t pid) {
  std::string names;
  for (const auto& [tid, t] : Threads_Of(pid))
    if (t.name.rfind("SDL", 0) == 0) names += " " + t.name;
  return names;
}

// Whether process pid holds path open (the sound device's file is closed,
// its last bytes written, only as the device itself is closed).
bool Holds_Open(pid_t pid, const std::string& path) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code lec;
    if (fs::read_symlink(e.path(), lec) == path) return true;
  }
  return false;
}

// How many 16-bit samples of the raw file are louder than a whisper.
size_t Loud_Samples(const std::string& raw) {
  std::ifstream in(raw, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t n = 0;
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    const int v = int16(uint16(uint8(b[i])) | uint16(uint8(b[i + 1])) << 8);
    n += v > 300 || v < -300 ? 1 : 0;
  }
  return n;
}

class IdleDesk : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = Desk::Missing("");
    if (!missing.empty()) GTEST_SKIP() << missing;
    std::string why;
    ASSERT_TRUE(desk_.Start("", why)) << why;
  }
  void TearDown() override {
    if (HasFailure()) {
      desk_.Keep("failed");
      std::printf("the desk's folder (program's output): %s\n", desk_.Dir().c_str());
    }
    desk_.Stop();
  }

  // The program started with script, which ends with a snapshot to
  // `ready`: TRUE once that is there and the main window shows.
  void Start_Program(const std::string& script, const std::string& ready) {
    ASSERT_TRUE(desk_.Start_Program(script + "snapshot " + ready + "\n"));
    ASSERT_TRUE(Desk::Wait_For([&] { return fs::exists(ready) && desk_.Main(main_); }, 120))
        << "the program came to rest (" << desk_.Program_Errors() << ")";
  }
  void Start_At_Rest() { Start_Program("wait 5\n", desk_.Dir() + "/ready.png"); }

  // A click on the File title, at the left end of the bar along the
  // window's top: TRUE once its menu shows. The pointer comes from the
  // window's middle (xdotool's wait for a move to a place where the pointer
  // already is holds it up for seconds).
  bool Drop_File_Menu() {
    return desk_.Xdotool({"mousemove", "--sync", std::to_string(main_.x + main_.w / 2),
                          std::to_string(main_.y + main_.h / 2)}) &&
           desk_.Click(main_.x + 24, main_.y + 9) && Desk::Wait_For([&] { return !desk_.Popups().empty(); }, 60);
  }
  // Escape twice: the menu closes and the bar is left.
  bool Leave_Menu() {
    return desk_.Key("Escape") && desk_.Key("Escape") &&
           Desk::Wait_For([&] { return desk_.Popups().empty(); }, 60);
  }
  // The program ends as at a desktop's logout (SIGTERM): normally, with
  // nothing left behind for the sanitizers to report (the sound thread
  // and what SDL kept for it included).
  void Expect_Clean_End() {
    EXPECT_EQ(desk_.End_Program(), 0) << desk_.Program_Errors();
    const std::string err = desk_.Program_Errors();
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
  }
  bool Dialog_Shown() {
    return Desk::Wait_For(
        [&] {
          for (const XWin& w : desk_.Owned(main_.id))
            if (!w.override_redirect) return true;
          return false;
        },
        60);
  }

  // What another program reads from the clipboard as type (xclip, a minute
  // at most).
  std::string Xclip_Out(const std::string& type) {
    const std::string out = desk_.Dir() + "/xclip-out.txt";
    fs::remove(out);
    EXPECT_TRUE(desk_.Xdotool_Like(
        {"sh", "-c", "timeout 60 xclip -selection clipboard -o -t " + type + " > " + testdir::Quoted(out)}))
        << "xclip read the clipboard as " << type;
    return testdir::Read_Text(out);
  }

  Desk desk_;
  XWin main_;
};

// A project opened, text another program copied pasted into it and copied
// again, so that the program holds the clipboard, and saved; then the
// About box.
TEST_F(IdleDesk, ADialogUpSleepsBetweenItsTicksAndStillServesTheClipboard) {
  REQUIRE_TOOL("xclip");
  Resources_Init();
  const std::string project = desk_.Dir() + "/cd.CD4";
  ASSERT_TRUE(labelsession::Write_CD_Project(project));
  const std::string text = "at rest \xC3\xA9t\xC3\xA9";
  testdir::Write_Text(desk_.Dir() + "/in.txt", text);
  // xclip copies and goes on serving the text from the background.
  ASSERT_TRUE(desk_.Xdotool_Like(
      {"xclip", "-selection", "clipboard", "-i", "-t", "UTF8_STRING", desk_.Dir() + "/in.txt"}));
  using labelsession::Menu;
  Start_Program("wait 10\n" + labelsession::Open_Project(project) + "wait 30\n" + Menu(PANEL_PHASE + TEXT_PHASE) +
                    "wait 10\n" + Menu(MENU_EDIT + EDIT_PASTE) + "wait 10\n" + Menu(MENU_EDIT + EDIT_COPY) +
                    // saved, so that the end asks nothing
                    "wait 10\nkey Ctrl+S\nwait 10\n" + Menu(608) + "wait 10\n",
                desk_.Dir() + "/about.png");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Dialog_Shown()) << "the About box shows over the main window";

  // The dialog's loop looks for input once a tick: it wakes no more often
  // than the main loop's pass on the start screen (100 times a second).
  const Wakes w = Count_Wakes(desk_.Program_Pid(), 3);
  EXPECT_LE(double(w.main), 100.0 * w.seconds) << "the main thread woke " << w.main << " times in " << w.seconds
                                                << " s with a dialog up";

  EXPECT_EQ(Xclip_Out("UTF8_STRING"), text) << "the program answered with its copy while the dialog is up";
  EXPECT_NE(Xclip_Out("TARGETS").find("application/x-velmor4-text-object"), std::string::npos)
      << "the program's own record is offered";

  ASSERT_TRUE(desk_.Key("Escape"));
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Owned(main_.id).empty(); }, 60)) << "Escape closed the About box";
  // The main window is enabled and active again once it has the keys.
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(main_); }, 60)) << "the main window has the keys again";
  ASSERT_TRUE(Drop_File_Menu()) << "a click on the File title drops its menu";
  EXPECT_EQ(Xclip_Out("UTF8_STRING"), text) << "the program answered with its copy while the menu is dropped";
  Expect_Clean_End();
}

TEST_F(IdleDesk, AMenusClickPlaysThenTheAudioStopsAndNothingWakesUntilTheNext) {
  const std::string raw = desk_.Dir() + "/sound.raw";
  // (The desk hands the test's environment on to the program.)
  const testdir::EnvGuard driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", raw.c_str());
  Start_At_Rest();
  if (HasFatalFailure()) return;
  const pid_t pid = desk_.Program_Pid();
  ASSERT_TRUE(Drop_File_Menu()) << "a click on the File title drops its menu";
  ASSERT_TRUE(Desk::Wait_For([&] { return Loud_Samples(raw) >= 200; }, 60))
      << "the menu's click reached the sound device (" << Loud_Samples(raw) << " loud samples)";

  // Once it has played, the device is closed and SDL's audio stopped.
  ASSERT_TRUE(Desk::Wait_For([&] { return Sdl_Threads(pid).empty() && !Holds_Open(pid, raw); }, 60))
      << "SDL's audio still runs:" << Sdl_Threads(pid) << (Holds_Open(pid, raw) ? " (the device is open)" : "");
  const auto written = fs::file_size(raw);
  const Wakes w = Count_Wakes(pid, 3);
  EXPECT_EQ(w.others, 0) << "threads woke at rest with the menu dropped:" << w.busy;
  EXPECT_EQ(fs::file_size(raw), written) << "the device went on playing at rest";

  // The next menu's click opens the device again and plays.
  fs::remove(raw);
  ASSERT_TRUE(Leave_Menu());
  ASSERT_TRUE(Drop_File_Menu());
  EXPECT_TRUE(Desk::Wait_For([&] { return Loud_Samples(raw) >= 200; }, 60))
      << "the second click reached the sound device (" << Loud_Samples(raw) << " loud samples)";
  Expect_Clean_End();
}

TEST_F(IdleDesk, WithoutASoundCardNothingKeepsLookingForOne) {
  const std::string conf = desk_.Dir() + "/no-devices.conf";
  testdir::Write_Text(conf, "# no sound device at all\n");
  const testdir::EnvGuard driver("SDL_AUDIODRIVER", "alsa"), config("ALSA_CONFIG_PATH", conf.c_str());
  Start_At_Rest();
  if (HasFatalFailure()) return;
  const pid_t pid = desk_.Program_Pid();
  // The menu's click asks for the device before the menu shows.
  ASSERT_TRUE(Drop_File_Menu()) << "a click on the File title drops its menu";
  EXPECT_EQ(Sdl_Threads(pid), "") << "SDL's audio runs on with no device";
  const Wakes w = Count_Wakes(pid, 3);
  EXPECT_EQ(w.others, 0) << "threads woke at rest with no sound card:" << w.busy;
  ASSERT_TRUE(Leave_Menu());
  ASSERT_TRUE(Drop_File_Menu()) << "the menu drops again";
  Expect_Clean_End();
}

}  // namespace
