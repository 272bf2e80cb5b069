// Waiting for every process a test started, also those that a program the
// test ran started and left behind when the test killed it (a killed program
// cannot wait for its helpers): such orphans are handed to the test's
// process instead of to the system's, and the test waits for them before it
// removes the folders they may still write into.
#pragma once

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace testproc {

// From now on the orphans of this process's descendants become its children.
inline bool Adopt_Orphans() { return ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0; }

// Waits until this process has no child left, collecting each, timeout_s at
// most (a deadline for a hung child, not a pause); false when some still run.
inline bool Wait_For_Children(double timeout_s = 120) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
  for (;;) {
    int st = 0;
    const pid_t r = ::waitpid(-1, &st, WNOHANG);
    if (r > 0 || (r < 0 && errno == EINTR)) continue;
    if (r < 0) return true;  // none left
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testproc
