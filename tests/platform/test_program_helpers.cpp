// The desktop's refresh tools that the program starts on its first start in
// a home (the new file types and desktop entry written) run while it works
// and are waited for at its end: when the program has ended, they have too,
// and nothing is left writing into the user's files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempDirSupport.h"

namespace fs = std::filesystem;

namespace {

using testdir::Quoted;

class ProgramHelpers : public testdir::TempDirTest {
 protected:
  ProgramHelpers() : TempDirTest("velmor-helpers") {}
};

TEST_F(ProgramHelpers, TheProgramEndsOnlyOnceItsRefreshToolsHaveEnded) {
  const std::string exe = VELMOR4_EXE;
  if (!fs::exists(exe)) GTEST_SKIP() << "the program is not built";
  // Stand-ins for the refresh tools, found first on the path: slow, and
  // saying when they are done.
  const std::string tools = P("tools");
  fs::create_directories(tools);
  for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
    testdir::Write_Text(tools + "/" + tool, "#!/bin/sh\nsleep 2\necho \"$1\" > \"$HOME/" + std::string(tool) + ".done\"\n");
    ASSERT_EQ(::chmod((tools + "/" + tool).c_str(), 0755), 0);
  }
  testdir::Write_Text(P("script.txt"), "wait 5\nquit\n");
  const char* path = std::getenv("PATH");
  std::string cmd = "env -i PATH=" + Quoted(tools + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
  for (const char* name : {"FONTCONFIG_FILE", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* v = std::getenv(name)) cmd += std::string(" ") + name + "=" + Quoted(v);
  cmd += " HOME=" + Quoted(dir) + " TMPDIR=" + Quoted(dir) + " XDG_CONFIG_HOME=" + Quoted(P("config")) +
         " XDG_RUNTIME_DIR=" + Quoted(dir) + " VELMOR_BACKEND=headless VELMOR_SCREEN=1024x768 VELMOR_SCRIPT=" +
         Quoted(P("script.txt")) + " " + Quoted(exe) + " >/dev/null 2>" + Quoted(P("stderr.txt"));
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << rc << "\n" << testdir::Read_Text(P("stderr.txt"));
  // The files were new, so both tools ran, and ended before the program.
  EXPECT_TRUE(fs::exists(P(".local/share/mime/packages/velmor4.xml")));
  EXPECT_EQ(testdir::Read_Text(P("update-mime-database.done")), P(".local/share/mime") + "\n");
  EXPECT_EQ(testdir::Read_Text(P("update-desktop-database.done")), P(".local/share/applications") + "\n");
}

}  // namespace
