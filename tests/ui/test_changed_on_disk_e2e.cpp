// Saving over a project that changed on disk since it was opened or saved,
// in the real program on the headless backend: a symbol is added, then
// something outside writes the project (another copy saving it, a touch),
// then Ctrl+S. The program asks first; Cancel leaves the file as the other
// wrote it (and the document changed: a later Save writes it), Save writes
// over it. A project nobody else touched is saved without a question, also
// the second time. The outside write comes from the open command the help
// page starts, which a scripted run waits for.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "TempDirSupport.h"
#include "doc/ParsDISC.h"
#include "doc/VoskDoc.h"
#include "objects/VoskBlok.h"
#include "platform/SysIO.h"
#include "platform/VoskDef.h"
#include "ui/VoskDisp.h"
#include "ui/VoskIntI.h"

namespace fs = std::filesystem;

namespace {

using testdir::Quoted;

std::string Menu(int32 id) { return "menu " + std::to_string(id) + "\n"; }

std::string Bytes_Of(const std::string& path) { return testdir::Read_Text(path); }

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The question, as a headless run writes it on standard error.
constexpr const char* kQuestion = "velmor: alert 7: \"label.CD4\" was changed on disk since you opened or last saved it";

// The symbols on the first label of the project at path; -1 when it does
// not read.
int Symbols_In(const std::string& path) {
  doctests::Start_Document_Modules();
  gs.controller = GHOST;  // the reader's notes are the program's to show, not the test's
  FSSpec spec{};
  if (!Path_From_Text(spec, path.c_str()) || !Read_DISC(spec, false)) return -1;
  int n = 0;
  if (const a_doc_unit* u = Doc_Unit(1))
    for (int32 i = 0; i < u->oj.nlist; ++i) n += u->oj.list[i].kind == SYMBOL_BLOCK;
  doctests::Close_Document();
  return n;
}

// What happens outside between the change and the save.
enum class Outside { NOTHING, OTHER_COPY_SAVES, TOUCHED };
// What the question is answered (1 Save, 2 Cancel; 0 no answer queued).
struct Case {
  const char* what;
  Outside outside;
  int answer;
};

class ChangedOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string exe = VELMOR4_EXE;
    const std::string build = exe.substr(0, exe.find_last_of('/'));
    example_ = build + "/Templates/CD labels.CD4";
    other_example_ = build + "/Templates/DVD wrap.CD4";
    if (!fs::exists(exe) || !fs::exists(example_) || !fs::exists(other_example_))
      GTEST_SKIP() << "the program or its examples are not built";
    dir_ = testdir::Make_Temp_Dir("velmor-changed-on-disk");
    ASSERT_FALSE(dir_.empty());
    fs::create_directories(dir_ + "/docs");
    project_ = dir_ + "/docs/label.CD4";
    before_ = Symbols_In(example_);
    ASSERT_GE(before_, 0);
  }
  void TearDown() override {
    if (!dir_.empty()) testdir::Remove_Dir(dir_);
  }
  // Runs the program on the project with the script; the open command the
  // help page starts runs `outside` (shell lines). The exit status.
  int Run(const std::string& script, const std::string& outside, std::string& err) {
    const std::string sh = dir_ + "/outside.sh";
    testdir::Write_Text(sh, "#!/bin/sh\n" + outside + "\n");
    ::chmod(sh.c_str(), 0755);
    testdir::Write_Text(dir_ + "/script.txt", script);
    std::string cmd = "env -i";
    for (const char* name : {"PATH", "TMPDIR", "FONTCONFIG_FILE", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* v = std::getenv(name)) cmd += std::string(" ") + name + "=" + Quoted(v);
    cmd += " HOME=" + Quoted(dir_) + " XDG_CONFIG_HOME=" + Quoted(dir_ + "/config") + " XDG_RUNTIME_DIR=" +
           Quoted(dir_) + " VELMOR_OPEN_COMMAND=" + Quoted(sh) +
           " VELMOR_BACKEND=headless VELMOR_SCREEN=1024x768 VELMOR_SCRIPT=" + Quoted(dir_ + "/script.txt") + " " +
           Quoted(VELMOR4_EXE) + " " + Quoted(project_) + " >/dev/null 2>" + Quoted(dir_ + "/err.txt");
    const int rc = std::system(cmd.c_str());
    err = testdir::Read_Text(dir_ + "/err.txt");
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  static std::string Add_Symbol() {
    return "wait 5\n" + Menu(PANEL_PHASE + SYMBOL_PHASE) + "wait 5\nanswer alert 1\n" +
           Menu(PANEL_ONESHOT + SYMBOL_NEW_BUTTON) + "wait 5\n";
  }
  std::string example_, other_example_, dir_, project_;
  int before_ = 0;
};

TEST_F(ChangedOnDisk, SaveAsksBeforeWritingOverAnotherSave) {
  const Case cases[] = {
      {"another copy saved it, Cancel", Outside::OTHER_COPY_SAVES, 2},
      {"another copy saved it, Save", Outside::OTHER_COPY_SAVES, 1},
      {"touched in place, Cancel", Outside::TOUCHED, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy_file(example_, project_, fs::copy_options::overwrite_existing);
    const std::string original = Bytes_Of(project_);
    std::string outside;
    if (c.outside == Outside::OTHER_COPY_SAVES)
      outside = "cp " + Quoted(other_example_) + " " + Quoted(project_ + ".part") + " && mv -f " +
                Quoted(project_ + ".part") + " " + Quoted(project_);
    else
      outside = "touch " + Quoted(project_);
    // The change, the outside write, then Save: the question comes.
    const std::string script = "wait 30\n" + Add_Symbol() + Menu(MENU_HELP + 1) + "wait 10\nanswer alert " +
                               std::to_string(c.answer) + "\nkey Ctrl+S\nwait 10\nquit\n";
    std::string err;
    ASSERT_EQ(Run(script, outside, err), 0) << err;
    EXPECT_EQ(err.find("ended before"), std::string::npos) << err;
    EXPECT_EQ(Count(err, kQuestion), 1u) << err;
    EXPECT_EQ(Count(err, "velmor: alert"), 1u) << err;
    if (c.answer == 2) {
      // Cancel: the file as the outside left it.
      EXPECT_EQ(Bytes_Of(project_), c.outside == Outside::OTHER_COPY_SAVES ? Bytes_Of(other_example_) : original);
    } else {
      // Save: the document with its new symbol, over the other's save.
      EXPECT_EQ(Symbols_In(project_), before_ + 1);
    }
  }
}

// After Cancel the document is still changed: the next Save asks again,
// and Save writes it.
TEST_F(ChangedOnDisk, CancelKeepsTheChangeForTheNextSave) {
  fs::copy_file(example_, project_, fs::copy_options::overwrite_existing);
  const std::string outside = "cp " + Quoted(other_example_) + " " + Quoted(project_ + ".part") + " && mv -f " +
                              Quoted(project_ + ".part") + " " + Quoted(project_);
  const std::string script = "wait 30\n" + Add_Symbol() + Menu(MENU_HELP + 1) +
                             "wait 10\nanswer alert 2\nkey Ctrl+S\nwait 10\nanswer alert 1\nkey Ctrl+S\nwait 10\nquit\n";
  std::string err;
  ASSERT_EQ(Run(script, outside, err), 0) << err;
  EXPECT_EQ(err.find("ended before"), std::string::npos) << err;
  EXPECT_EQ(Count(err, kQuestion), 2u) << err;
  EXPECT_EQ(Symbols_In(project_), before_ + 1);
}

// Nobody else wrote the file: Save asks nothing, neither the first time nor
// after its own save (a question would stand until the script ended and
// cancel both saves).
TEST_F(ChangedOnDisk, OwnSavesAskNothing) {
  fs::copy_file(example_, project_, fs::copy_options::overwrite_existing);
  const std::string script = "wait 30\n" + Add_Symbol() + Menu(MENU_HELP + 1) + "wait 10\nkey Ctrl+S\nwait 10\n" +
                             Add_Symbol() + "key Ctrl+S\nwait 10\nquit\n";
  std::string err;
  ASSERT_EQ(Run(script, "true", err), 0) << err;
  EXPECT_EQ(err.find("ended before"), std::string::npos) << err;
  EXPECT_EQ(err.find("velmor: alert"), std::string::npos) << err;
  EXPECT_EQ(Symbols_In(project_), before_ + 2);
}

}  // namespace
