// The undo folders of runs that share one temporary folder, driven by real
// processes at once: each run's folder, from the moment it carries the name
// the sweep looks for, has its RUN file locked by its run, so no run's sweep
// ever takes another live run's folder; a folder left by a run that ended,
// also one left half-made, is swept.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "TempDirSupport.h"
#include "doc/VoskHistFile.h"
#include "host/HostFiles.h"
#include "platform/VoskDef.h"

namespace {

std::string Uid() { return std::to_string(unsigned(::getuid())); }

class UndoFolders : public testdir::TempDirTest {
 protected:
  UndoFolders() : TempDirTest("velmor-undo-folders") {}
  void SetUp() override {
    TempDirTest::SetUp();
    tmp_ = std::make_unique<testdir::EnvGuard>("TMPDIR", dir.c_str());
    Undo_Folder_Remove();
  }
  void TearDown() override {
    Undo_Folder_Remove();
    tmp_.reset();
    TempDirTest::TearDown();
  }
  // The names in the folder that begin with prefix.
  std::vector<std::string> Named(const std::string& prefix) const {
    std::vector<std::string> names, out;
    Host_List_Dir(dir.c_str(), names);
    for (const std::string& n : names)
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
  }
  // Waits for every child; how many failed (the first failure's code in first).
  static int Wait_All(const std::vector<pid_t>& pids, int& first) {
    int failed = 0;
    first = 0;
    for (pid_t pid : pids) {
      int st = 0;
      while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
      }
      const int code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      if (code != 0 && failed++ == 0) first = code;
    }
    return failed;
  }
  std::unique_ptr<testdir::EnvGuard> tmp_;
};

// Runs that keep making, using and removing their folders while sweeping for
// dead ones, beside runs that end without removing theirs, and a watcher
// that looks at every folder under the swept name: none of them ever finds
// its folder or its state gone, and the watcher never sees a folder there
// whose RUN file is unlocked while still in it.
TEST_F(UndoFolders, LiveRunsNeverLoseTheirFoldersToAnotherRunsSweep) {
  const std::string swept = "velmor4-undo-" + Uid() + "-";
  // What the processes share: when to stop watching, and how many folders
  // the watcher has looked at (the runs go on until it has looked at a few).
  struct Shared {
    std::atomic<bool> stop{false};
    std::atomic<long> looked{0};
  };
  void* mem = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  Shared* shared = new (mem) Shared;

  constexpr int kRuns = 6, kRounds = 60;
  std::vector<pid_t> runs;
  for (int r = 0; r < kRuns; ++r) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid != 0) {
      runs.push_back(pid);
      continue;
    }
    for (int round = 0; round < kRounds || (shared->looked.load() < 200 && round < 100 * kRounds); ++round) {
      // A run that ends without removing its folder, for the sweeps to take.
      if (round % 10 == r) {
        const pid_t dying = ::fork();
        if (dying == 0) {
          uint8 b = 1;
          int e = 0;
          ::_exit(Undo_File_Write(0, &b, 1, e) ? 0 : 1);
        }
        int st = 0;
        ::waitpid(dying, &st, 0);
      }
      const std::string state = "state " + std::to_string(r) + "/" + std::to_string(round);
      int e = 0;
      if (!Undo_File_Write(1, reinterpret_cast<const uint8*>(state.data()), state.size(), e)) ::_exit(10);
      const std::string folder = Undo_Folder();
      Undo_Sweep_Dead_Runs();
      std::vector<uint8> back;
      if (Undo_Folder() != folder) ::_exit(11);  // made again: it had gone
      if (!Undo_File_Read(1, state.size(), back)) ::_exit(12);
      if (std::string(back.begin(), back.end()) != state) ::_exit(13);
      Undo_Folder_Remove();
    }
    ::_exit(0);
  }
  // The watcher: exit 3 when a RUN file under the swept name is seen
  // unlocked while still linked, naming no process or one of the runs (a
  // live run's folder a sweep would take). A run that ended lets go of its
  // lock on its way out, so only the runs that live throughout are looked at.
  const pid_t watcher = ::fork();
  ASSERT_GE(watcher, 0);
  if (watcher == 0) {
    while (!shared->stop.load()) {
      std::vector<std::string> names;
      Host_List_Dir(dir.c_str(), names);
      for (const std::string& n : names) {
        if (n.rfind(swept, 0) != 0) continue;
        const int fd = ::open((dir + "/" + n + "/RUN").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;  // made or being removed by its run
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        struct stat st;
        const bool unlocked = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type == F_UNLCK;
        char pid[24] = {};
        const bool named = ::pread(fd, pid, sizeof pid - 1, 0) > 0;
        if (unlocked && ::fstat(fd, &st) == 0 && st.st_nlink > 0 &&
            (!named || std::find(runs.begin(), runs.end(), pid_t(std::atol(pid))) != runs.end()))
          ::_exit(3);
        ::close(fd);
        ++shared->looked;
      }
    }
    ::_exit(0);
  }

  int first = 0;
  const int failed = Wait_All(runs, first);
  shared->stop.store(true);
  int watched = 0;
  Wait_All({watcher}, watched);
  const long looked = shared->looked.load();
  ::munmap(mem, sizeof(Shared));
  EXPECT_EQ(failed, 0) << "first failure: " << first
                       << " (10 could not write, 11 the folder had gone, 12/13 the state had gone or changed)";
  EXPECT_EQ(watched, 0) << "3: a live run's folder was seen with its RUN file unlocked";
  EXPECT_GE(looked, 200) << "the watcher saw too few folders";

  // All of them have ended: the folders the runs that ended left were taken
  // by the others' sweeps, and one more sweep finds none left.
  Undo_Sweep_Dead_Runs();
  EXPECT_EQ(Named(swept), std::vector<std::string>{});
  EXPECT_EQ(Named("velmor4-undonew-"), std::vector<std::string>{});
}

// A folder still being made carries its maker's process id: the sweep leaves
// it while that process lives and takes it once it has ended; its RUN file,
// when held, keeps it too.
TEST_F(UndoFolders, AFolderBeingMadeIsKeptWhileItsMakerLives) {
  const std::string making = dir + "/velmor4-undonew-" + Uid() + "-";
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string live = making + std::to_string(::getpid()) + "-aaaaaa";
  const std::string dead = making + std::to_string(ended) + "-bbbbbb";
  const std::string dead_held = making + std::to_string(ended) + "-cccccc";
  const std::string dead_empty = making + std::to_string(ended) + "-dddddd";
  for (const std::string& d : {live, dead, dead_held, dead_empty}) ASSERT_EQ(::mkdir(d.c_str(), 0700), 0) << d;
  for (const std::string& d : {live, dead, dead_held}) testdir::Write_Text(d + "/RUN", "");
  const int held = Host_Open((dead_held + "/RUN").c_str(), HOST_READ | HOST_WRITE, HOST_OPEN_EXISTING);
  ASSERT_NE(held, HOST_NO_FD);

  EXPECT_EQ(Undo_Sweep_Dead_Runs(), 2);
  EXPECT_TRUE(Host_Exists((live + "/RUN").c_str()));
  EXPECT_TRUE(Host_Exists((dead_held + "/RUN").c_str()));
  EXPECT_FALSE(Host_Exists(dead.c_str()));
  EXPECT_FALSE(Host_Exists(dead_empty.c_str()));
  Host_Close(held);
  EXPECT_EQ(Undo_Sweep_Dead_Runs(), 1);
  EXPECT_FALSE(Host_Exists(dead_held.c_str()));
  EXPECT_TRUE(Host_Exists(live.c_str()));

  // This run's own folder has its final name, its RUN file naming this
  // process and locked.
  const std::string mine = Undo_Folder();
  ASSERT_FALSE(mine.empty());
  EXPECT_EQ(mine.rfind(dir + "/velmor4-undo-" + Uid() + "-", 0), 0u) << mine;
  EXPECT_EQ(testdir::Read_Text(mine + "/RUN"), std::to_string(::getpid()));
  EXPECT_EQ(Host_Open((mine + "/RUN").c_str(), HOST_READ, HOST_OPEN_EXISTING), HOST_NO_FD) << "not locked";
  EXPECT_EQ(Undo_Sweep_Dead_Runs(), 0);
  EXPECT_TRUE(Host_Is_File((mine + "/RUN").c_str()));
}

}  // namespace
