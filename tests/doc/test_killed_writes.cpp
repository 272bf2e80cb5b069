// Saves and prints of the real program killed (SIGKILL) half-way: the
// program runs in a child whose renames the kernel hands to this process
// (a seccomp filter), so the kill lands at the same point of every run,
// with the new file written whole beside the old one and not yet renamed
// over it. The old file keeps its bytes; the temporary file the killed run
// leaves is gone once the program saves in that folder again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcessSupport.h"
#include "DocTestSupport.h"
#include "TempDirSupport.h"
#include "doc/ParsDISC.h"
#include "doc/VoskFile.h"
#include "host/HostFiles.h"
#include "platform/VoskDef.h"

namespace {

using Bytes = std::vector<char>;

Bytes Read_All(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Names_In(const std::string& dir) {
  std::vector<std::string> names;
  Host_List_Dir(dir.c_str(), names);
  return names;
}

// The temporary files of the program's own replacements in dir.
std::vector<std::string> Temporaries_In(const std::string& dir) {
  std::vector<std::string> out;
  for (const std::string& n : Names_In(dir))
    if (n.rfind(kReplacePrefix, 0) == 0) out.push_back(n);
  return out;
}

// Runs argv with envp in a child that stops at every rename; at each stop
// `kill_now`(child) is asked, and when it holds the child gets SIGKILL there
// and then. stderr_path takes its standard error. The child's wait status;
// killed tells whether the kill was sent. FALSE (and skipped) when this
// system lets no process trace its child.
bool Run_Killed_At_Rename(const std::vector<std::string>& argv, const std::vector<std::string>& envp,
                          const std::string& stderr_path, const std::function<bool(pid_t)>& kill_now, int& status,
                          bool& killed) {
  killed = false;
  status = 0;
  std::vector<char*> args, env;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : envp) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  // The filter: rename, renameat and renameat2 go to the tracer.
  std::vector<sock_filter> code = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  std::vector<long> calls = {SYS_renameat, SYS_renameat2};
#ifdef SYS_rename
  calls.push_back(SYS_rename);
#endif
  for (size_t i = 0; i < calls.size(); ++i)
    code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32(calls[i]), uint8(calls.size() - i), 0));
  code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
  sock_fprog prog{uint16(code.size()), code.data()};
  const int err_fd = ::open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(null_fd, 1);
    ::dup2(err_fd, 2);
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(125);
    ::raise(SIGSTOP);  // until the tracer has set its options
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
      ::_exit(126);
    ::execve(args[0], args.data(), env.data());
    ::_exit(127);
  }
  ::close(err_fd);
  ::close(null_fd);
  if (pid < 0) return false;
  int st = 0;
  if (::waitpid(pid, &st, 0) != pid || !WIFSTOPPED(st)) {
    status = st;
    return false;  // ptrace refused: the child ended with 125
  }
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
           reinterpret_cast<void*>(long(PTRACE_O_TRACESECCOMP | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL)));
  ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  for (;;) {
    if (::waitpid(pid, &st, 0) != pid) break;
    if (WIFEXITED(st) || WIFSIGNALED(st)) break;
    if (!WIFSTOPPED(st)) continue;
    const int event = st >> 16, sig = WSTOPSIG(st);
    int deliver = 0;
    if (event == PTRACE_EVENT_SECCOMP) {
      if (!killed && kill_now(pid)) {
        ::kill(pid, SIGKILL);
        killed = true;
      }
    } else if (event == 0 && sig != SIGTRAP && sig != SIGSTOP) {
      deliver = sig;  // a signal of the program's own
    }
    ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(long(deliver)));
  }
  status = st;
  return true;
}

class KilledWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    // What a killed run started (the desktop's refresh tools of its first
    // start) is waited for before the home goes.
    ASSERT_TRUE(testproc::Adopt_Orphans());
    doctests::Start_Document_Modules();
    gs.controller = GHOST;
    home_ = testdir::Make_Temp_Dir("velmor-killed");
    ASSERT_FALSE(home_.empty());
    docs_ = home_ + "/Documents";
    for (const char* sub : {"/Documents", "/config", "/run", "/tmp"})
      ASSERT_TRUE(Host_Make_Dir((home_ + sub).c_str()));
    // The documents folder is a folder of its own, where nothing but the
    // project and the print are written.
    testdir::Write_Text(home_ + "/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    project_ = docs_ + "/labels.CD4";
    ASSERT_TRUE(Doc_New(doctests::Disc_Face_Template()));
    FSSpec spec{};
    ASSERT_TRUE(Path_From_Text(spec, project_.c_str()));
    ASSERT_EQ(Write_DISC(g_doc, spec), DISC_WRITE_OK) << Write_DISC_Reason();
    doctests::Close_Document();
    saved_ = Read_All(project_);
    ASSERT_GT(saved_.size(), 100u);
  }
  void TearDown() override {
    doctests::Close_Document();
    EXPECT_TRUE(testproc::Wait_For_Children()) << "a process the killed runs started still runs";
    testdir::Remove_Dir(home_);
  }
  std::vector<std::string> Env(const std::string& script) const {
    std::vector<std::string> env;
    for (const char* name : {"PATH", "FONTCONFIG_FILE", "UBSAN_OPTIONS"})
      if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    // A run killed by design reports no leaks.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    env.push_back("HOME=" + home_);
    env.push_back("TMPDIR=" + home_ + "/tmp");
    env.push_back("XDG_CONFIG_HOME=" + home_ + "/config");
    env.push_back("XDG_RUNTIME_DIR=" + home_ + "/run");
    env.push_back("VELMOR_OPEN_COMMAND=true");
    env.push_back("VELMOR_BACKEND=headless");
    env.push_back("VELMOR_SCREEN=1024x768");
    env.push_back("VELMOR_PRINT=file");
    if (!script.empty()) {
      const std::string path = home_ + "/script.txt";
      testdir::Write_Text(path, script);
      env.push_back("VELMOR_SCRIPT=" + path);
    }
    return env;
  }
  std::string home_, docs_, project_;
  Bytes saved_;
};

// Killed saving the project, or printing it to a file in the same folder
// (from the command line); then the project saved again by a later run.
TEST_F(KilledWrites, TheNextSaveInTheFolderRemovesWhatAKilledRunLeft) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string script;
  };
  const std::string exe = VELMOR4_EXE;
  const std::vector<Case> cases = {
      {"a save", {exe, project_}, "wait 20\nkey Ctrl+S\nwait 20\nquit\n"},
      {"a print", {exe, "/P", project_}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int status = 0;
    bool killed = false;
    // Killed once its temporary file lies beside the project.
    const std::vector<std::string> before = Temporaries_In(docs_);
    std::string leftover;
    const auto temporary_of = [&](pid_t) {
      for (const std::string& n : Temporaries_In(docs_))
        if (std::find(before.begin(), before.end(), n) == before.end()) leftover = n;
      return !leftover.empty();
    };
    if (!Run_Killed_At_Rename(c.args, Env(c.script), home_ + "/err.txt", temporary_of, status, killed))
      GTEST_SKIP() << "this system lets no process trace its child (status " << status << ")";
    ASSERT_TRUE(killed) << "the run ended without writing beside the project: " << status << "\n"
                        << testdir::Read_Text(home_ + "/err.txt");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // The old project stays; the new file, whole, lies beside it.
    EXPECT_EQ(Read_All(project_), saved_);
    EXPECT_EQ(Temporaries_In(docs_), std::vector<std::string>{leftover});
    EXPECT_GT(Read_All(docs_ + "/" + leftover).size(), 100u);
  }

  // A later run saves the project: what the killed runs left is gone, and
  // the project opens.
  const std::string rerun = home_ + "/rerun.txt";
  std::string cmd = "env -i";
  for (const std::string& e : Env("wait 20\nkey Ctrl+S\nwait 20\nquit\n")) cmd += " '" + e + "'";
  cmd += " '" + exe + "' '" + project_ + "' >/dev/null 2>'" + rerun + "'";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << rc << "\n" << testdir::Read_Text(rerun);
  EXPECT_EQ(Temporaries_In(docs_), std::vector<std::string>{});
  FSSpec spec{};
  ASSERT_TRUE(Path_From_Text(spec, project_.c_str()));
  EXPECT_TRUE(Read_DISC(spec, false));
}

}  // namespace
