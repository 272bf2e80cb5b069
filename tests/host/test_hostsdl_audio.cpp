// The desktop backend's sound output with no sound card (ALSA given a
// configuration that names no device), on an X server of the test's own:
// the system is asked for a device when a sound is asked for, and after it
// failed not again for a few seconds however many sounds come, nor ever
// while none is asked for; and nothing of SDL's audio is left running in
// between (no thread looking for cards). Fails with a message when Xvfb
// is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "TempDirSupport.h"
#include "TestSupport.h"
#include "XvfbTestServer.h"
#include "host/HostAudio.h"
#include "host/HostBackend.h"

namespace {

namespace fs = std::filesystem;

// The names of this process's threads that belong to SDL's audio.
std::string Sdl_Threads() {
  std::string names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/self/task", ec)) {
    std::string name = testdir::Read_Text(e.path().string() + "/comm");
    if (name.rfind("SDL", 0) == 0) names += " " + name.substr(0, name.find('\n'));
  }
  return names;
}

class SdlNoSoundCard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!On_Path("Xvfb")) GTEST_FAIL() << Missing_Tool_Message("Xvfb");
    dir_ = testdir::Make_Temp_Dir("velmor-nocard");
    ASSERT_FALSE(dir_.empty());
    testdir::Write_Text(dir_ + "/no-devices.conf", "# no sound device at all\n");
    driver_.emplace("SDL_AUDIODRIVER", "alsa");
    config_.emplace("ALSA_CONFIG_PATH", (dir_ + "/no-devices.conf").c_str());
    ASSERT_TRUE(xvfb_.Start_Backend("320x240x24", 60)) << "the sdl backend did not start on a private Xvfb";
  }
  void TearDown() override {
    Host_Audio_Close();
    Host_Audio_Shutdown();
    xvfb_.Stop();
    config_.reset();
    driver_.reset();
    if (!dir_.empty()) testdir::Remove_Dir(dir_);
  }

  XvfbTestServer xvfb_;
  std::string dir_;
  // The sound settings for this test, what was set before put back after.
  std::optional<testdir::EnvGuard> driver_, config_;
};

TEST_F(SdlNoSoundCard, AskedForOnlyWhenASoundIsAndAtMostEveryFewSeconds) {
  const uint32 before = Host_Audio_Device_Attempts();
  EXPECT_FALSE(Host_Audio_Open(22050, 16)) << "there is no device to open";
  const auto failed = std::chrono::steady_clock::now();
  EXPECT_EQ(Host_Audio_Device_Attempts(), before + 1);
  EXPECT_EQ(Sdl_Threads(), "") << "SDL's audio runs on after the device failed";

  // Sounds asked for at once pass in silence, asking nothing (an open
  // answers after the beeps before it were dealt with).
  EXPECT_FALSE(Host_Audio_Open(22050, 16));
  for (int i = 0; i < 5; ++i) Host_Audio_Beep();
  EXPECT_FALSE(Host_Audio_Open(11025, 8));
  EXPECT_EQ(Host_Audio_Device_Attempts(), before + 1) << "the missing card was asked for again at once";

  // Left alone, the output asks nothing however long it waits.
  while (std::chrono::steady_clock::now() - failed < std::chrono::seconds(4))
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Host_Audio_Device_Attempts(), before + 1) << "the card was looked for with no sound asked for";
  EXPECT_EQ(Sdl_Threads(), "");

  // A sound asked for after those seconds asks once more; a beep too
  // (after the open's failure, only once the seconds passed again).
  EXPECT_FALSE(Host_Audio_Open(22050, 16));
  EXPECT_EQ(Host_Audio_Device_Attempts(), before + 2);
  Host_Audio_Beep();
  EXPECT_FALSE(Host_Audio_Open(22050, 16));
  EXPECT_EQ(Host_Audio_Device_Attempts(), before + 2);
  EXPECT_EQ(Sdl_Threads(), "");
}

}  // namespace
