// Print runs of the command line, as the desktop starts them: the program
// run as a child on the headless backend with the file printer. "/P" of a
// good project prints a PDF and ends with 0; of a missing file, 3 with the
// file and the reason; "/OF" replaces exactly the file named; a print run
// beside a running copy prints and writes no preferences; a print run asks
// nothing about a font the machine lacks; a print file that cannot be
// written is told, and the file that was there stays.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "TempDirSupport.h"
#include "doc/ParsDISC.h"
#include "doc/VoskDoc.h"
#include "host/HostInstance.h"
#include "host/HostScript.h"
#include "platform/SysIO.h"
#include "session/SessionRun.h"

namespace fs = std::filesystem;

namespace {

using testdir::Quoted;

class CommandLinePrint : public ::testing::Test {
 protected:
  std::string exe_ = VELMOR4_EXE;
  std::string dir_, copy_;
  void SetUp() override {
    const std::string example = exe_.substr(0, exe_.find_last_of('/')) + "/Templates/CD labels.CD4";
    if (!fs::exists(exe_) || !fs::exists(example)) GTEST_SKIP() << "the program or its examples are not built";
    dir_ = testdir::Make_Temp_Dir("velmor-cmdprint");
    ASSERT_FALSE(dir_.empty());
    fs::create_directories(dir_ + "/tmp");
    copy_ = dir_ + "/sheet.CD4";
    fs::copy_file(example, copy_);
  }
  void TearDown() override {
    Host_Instance_Release();
    testdir::Remove_Dir(dir_);
  }
  // The exit status; err := standard error. before: shell commands run
  // first (a limit), env: further settings ("NAME=value ...").
  int Run(const std::string& args, std::string& err, const std::string& before = "", const std::string& env = "") {
    std::string cmd = before + "env -i";
    for (const char* name : {"PATH", "FONTCONFIG_FILE", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* v = std::getenv(name)) cmd += std::string(" ") + name + "=" + Quoted(v);
    cmd += " TMPDIR=" + Quoted(dir_ + "/tmp") + " HOME=" + Quoted(dir_) + " XDG_CONFIG_HOME=" +
           Quoted(dir_ + "/config") + " XDG_RUNTIME_DIR=" + Quoted(dir_) +
           " VELMOR_BACKEND=headless VELMOR_SCREEN=1024x768 VELMOR_PRINT=file VELMOR_PRINT_OUTPUT=" +
           Quoted(dir_ + "/out.pdf") + (env.empty() ? "" : " " + env) + " " + Quoted(exe_) + " " + args +
           " >/dev/null 2>" +
           Quoted(dir_ + "/stderr.txt");
    const int rc = std::system(cmd.c_str());
    err = testdir::Read_Text(dir_ + "/stderr.txt");
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  static bool Is_PDF(const std::string& path) { return testdir::Read_Text(path).rfind("%PDF", 0) == 0; }
  // The labels project of the fixtures (a text in DejaVu Sans among photos
  // and a paint layer) written at path; with missing_font the text's font
  // renamed to one no machine has ("QejaVu Sans").
  static void Labels_Project(const std::string& path, bool missing_font) {
    std::vector<uint8_t> b = session::Hex_Bytes(VELMOR_FIXTURES_DIR "/project/labels.hex");
    ASSERT_GT(b.size(), 16u);
    if (missing_font) {
      // The first font's name: UTF-16 big-endian, 10 bytes into the body of
      // the "FONT" chunk (label, id and length before each body).
      size_t pos = 4;
      bool renamed = false;
      while (pos + 12 <= b.size() && !renamed) {
        const size_t len = size_t(b[pos + 8]) << 24 | size_t(b[pos + 9]) << 16 | size_t(b[pos + 10]) << 8 | b[pos + 11];
        if (std::string(b.begin() + long(pos), b.begin() + long(pos) + 4) == "FONT") {
          ASSERT_EQ(b[pos + 12 + 10], 0);
          ASSERT_EQ(b[pos + 12 + 11], 'D');
          b[pos + 12 + 11] = 'Q';
          renamed = true;
        }
        pos += 12 + len;
      }
      ASSERT_TRUE(renamed);
    }
    session::Write_Bytes(path, b);
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(CommandLinePrint, GoodAndMissingFiles) {
  std::string err;
  EXPECT_EQ(Run("/P " + Quoted(copy_), err), 0) << err;
  EXPECT_TRUE(Is_PDF(dir_ + "/out.pdf")) << err;
  EXPECT_EQ(err.find("nothing printed"), std::string::npos) << err;

  const std::string missing = dir_ + "/missing.CD4";
  EXPECT_EQ(Run("/P " + Quoted(missing), err), 3);
  EXPECT_NE(err.find("velmor: nothing printed: " + missing + ": No such file or directory"), std::string::npos)
      << err;
  EXPECT_EQ(Run("/CX abc /IF " + Quoted(copy_), err), 2);
  EXPECT_EQ(Run("/CX 5", err), 2);
}

// What is not a file gets its own reason (not "Is a directory"); a project
// with no label marked for printing is refused as Print refuses it, with
// alert 48, then the line on standard error.
TEST_F(CommandLinePrint, NoFilesAndNothingMarked) {
  const std::string fifo = dir_ + "/pipe.CD4";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string err;
  for (const auto& [path, kind] : {std::pair<std::string, std::string>{"/dev/null", "a device"}, {fifo, "a FIFO"}}) {
    EXPECT_EQ(Run("/P " + Quoted(path), err), 3) << err;
    EXPECT_NE(err.find("velmor: nothing printed: " + path + ": not a file but " + kind), std::string::npos) << err;
    EXPECT_EQ(err.find("Is a directory"), std::string::npos) << err;
  }
  EXPECT_EQ(Run("/P " + Quoted(dir_), err), 3) << err;
  EXPECT_NE(err.find(": Is a directory"), std::string::npos) << err;

  const std::string unmarked = dir_ + "/unmarked.CD4";
  doctests::Start_Document_Modules();
  FSSpec spec{};
  ASSERT_TRUE(Path_From_Text(spec, copy_.c_str()));
  ASSERT_TRUE(Read_DISC(spec, false));
  for (uint32 ux = 1; ux <= g_doc.doc_template.nunits; ++ux)
    if (a_doc_unit* u = Doc_Unit(ux)) u->printf = false;
  ASSERT_TRUE(Path_From_Text(spec, unmarked.c_str()));
  EXPECT_EQ(Write_DISC(g_doc, spec), DISC_WRITE_OK);
  doctests::Close_Document();
  EXPECT_EQ(Run("/P " + Quoted(unmarked), err), 3) << err;
  const size_t alert = err.find("velmor: alert 48:"), line = err.find("velmor: nothing printed: " + unmarked);
  EXPECT_NE(alert, std::string::npos) << err;
  EXPECT_NE(line, std::string::npos) << err;
  EXPECT_LT(alert, line) << err;
  EXPECT_FALSE(fs::exists(dir_ + "/out.pdf"));
}

TEST_F(CommandLinePrint, OutputFileIsReplacedExactly) {
  const std::string out = dir_ + "/exact.pdf";
  testdir::Write_Text(out, "an older file");
  std::string err;
  EXPECT_EQ(Run("/IF " + Quoted(copy_) + " /OF " + Quoted(out), err), 0) << err;
  EXPECT_TRUE(Is_PDF(out)) << err;
  EXPECT_FALSE(fs::exists(dir_ + "/exact (2).pdf"));
  EXPECT_FALSE(fs::exists(dir_ + "/out.pdf"));
}

TEST_F(CommandLinePrint, PrintsBesideARunningCopy) {
  ASSERT_EQ(Host_Instance_Acquire_In(dir_, "velmor4"), HostInstanceResult::ACQUIRED);
  std::string err;
  // A plain start ends at once beside it, a print run prints.
  EXPECT_EQ(Run("", err), 0) << err;
  EXPECT_FALSE(fs::exists(dir_ + "/out.pdf"));
  EXPECT_EQ(Run("/P " + Quoted(copy_), err), 0) << err;
  EXPECT_TRUE(Is_PDF(dir_ + "/out.pdf")) << err;
  // No preferences written.
  size_t files = 0;
  if (fs::exists(dir_ + "/config"))
    for (const auto& e : fs::recursive_directory_iterator(dir_ + "/config"))
      if (e.is_regular_file()) ++files;
  EXPECT_EQ(files, 0u);
}

// A print run asks nothing: a font the machine lacks is printed in the
// first font at once, as Escape on the question would have it, and standard
// error says so in one line. Opened in the interface, the file still asks.
TEST_F(CommandLinePrint, MissingFontIsNotAskedInAPrintRun) {
  const std::string lacking = dir_ + "/lacking.CD4", whole = dir_ + "/whole.CD4";
  Labels_Project(lacking, true);
  Labels_Project(whole, false);
  if (HasFatalFailure()) return;
  std::string err;
  EXPECT_EQ(Run("/P " + Quoted(lacking), err), 0) << err;
  EXPECT_TRUE(Is_PDF(dir_ + "/out.pdf")) << err;
  EXPECT_EQ(Count(err, "font not installed"), 1u) << err;
  EXPECT_NE(err.find("velmor: font not installed: " + lacking + ": QejaVu Sans (printed in "), std::string::npos)
      << err;
  fs::remove(dir_ + "/out.pdf");
  EXPECT_EQ(Run("/IF " + Quoted(lacking) + " /OF " + Quoted(dir_ + "/if.pdf"), err), 0) << err;
  EXPECT_TRUE(Is_PDF(dir_ + "/if.pdf")) << err;
  EXPECT_EQ(Count(err, "velmor: font not installed: " + lacking + ": QejaVu Sans"), 1u) << err;
  // With its font there is nothing to say.
  EXPECT_EQ(Run("/P " + Quoted(whole), err), 0) << err;
  EXPECT_TRUE(Is_PDF(dir_ + "/out.pdf")) << err;
  EXPECT_EQ(err.find("font not installed"), std::string::npos) << err;

  // The interface asks: the font chooser stands over the window until
  // Escape leaves it, and nothing is said on standard error.
  const std::string asked = dir_ + "/asked.png", after = dir_ + "/after.png";
  testdir::Write_Text(dir_ + "/script.txt",
                      "wait 10\nsnapshot " + asked + "\nkey Escape\nwait 20\nsnapshot " + after + "\nquit\n");
  EXPECT_EQ(Run(Quoted(lacking), err, "", "VELMOR_SCRIPT=" + Quoted(dir_ + "/script.txt")), 0) << err;
  EXPECT_EQ(err.find("font not installed"), std::string::npos) << err;
  std::vector<uint32> a, b;
  int32 w = 0, h = 0, w2 = 0, h2 = 0;
  std::string why;
  ASSERT_TRUE(Host_Read_PNG(asked, a, w, h, why)) << why;
  ASSERT_TRUE(Host_Read_PNG(after, b, w2, h2, why)) << why;
  EXPECT_EQ(w, w2);
  EXPECT_NE(a, b) << "no question stood over the document";
}

// A print file the disk cannot hold fails part-way (the file-size limit
// stands in for a full disk here): alert 75 says so with the system's
// reason, the command line names the file that could not be written, the
// file that was there keeps its bytes and no temporary file is left.
TEST_F(CommandLinePrint, PrintFileThatCannotBeWrittenIsTold) {
  const std::string out = dir_ + "/out.pdf";
  testdir::Write_Text(out, "an older file");
  std::string err;
  // 64 KB in the shell's blocks of 512 bytes (128 KB in blocks of 1024): far
  // below the sheet's PDF.
  EXPECT_EQ(Run("/P " + Quoted(copy_), err, "ulimit -f 128 && "), 3) << err;
  const std::string reason = std::strerror(EFBIG);
  const size_t alert = err.find("velmor: alert 75: Sorry, the print could not be saved as " + out + " (" + reason + ")");
  const size_t line =
      err.find("velmor: nothing printed: " + copy_ + ": the print file " + out + " could not be written (" + reason + ")");
  EXPECT_NE(alert, std::string::npos) << err;
  EXPECT_NE(line, std::string::npos) << err;
  EXPECT_LT(alert, line) << err;
  EXPECT_EQ(testdir::Read_Text(out), "an older file");
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().rfind(".velmor-", 0), std::string::npos) << e.path();
  // Without the limit the same run prints.
  EXPECT_EQ(Run("/P " + Quoted(copy_), err), 0) << err;
  EXPECT_TRUE(Is_PDF(out)) << err;
}

}  // namespace
