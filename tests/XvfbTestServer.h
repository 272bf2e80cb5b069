// An X server of the tests' own (Xvfb on a free display it picks itself),
// with DISPLAY pointed at it and the sdl backend asked for, for tests that
// run the desktop backend inside the test process (Start_Backend starts it
// there). Ended (the backend stopped, DISPLAY put back) by Stop.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/HostBackend.h"

extern char** environ;

class XvfbTestServer {
 public:
  // Starts Xvfb with one screen of the given size ("800x600x24"): the
  // display's name, or "" when it did not start within seconds.
  std::string Start(const std::string& screen, int seconds) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", screen};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&pid_, "Xvfb", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid_ = 0;
      return "";
    }
    // Xvfb writes the display's number to the pipe once it listens.
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char c[16];
      const ssize_t n = read(fds[0], c, sizeof c);
      if (n <= 0) break;
      number.append(c, size_t(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return "";
    display_ = ":" + number.substr(0, number.find('\n'));
    const char* old = std::getenv("DISPLAY");
    had_display_ = old != nullptr;
    if (old) old_display_ = old;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("VELMOR_BACKEND", "sdl", 1);
    unsetenv("VELMOR_SCRIPT");
    return display_;
  }

  // Start, then the sdl backend on the server: FALSE when either fails.
  bool Start_Backend(const std::string& screen, int seconds) {
    if (Start(screen, seconds).empty()) return false;
    tried_ = true;
    backend_ = Host_Backend_Start() && Host_Backend_Kind() == HostBackendKind::SDL;
    return backend_;
  }

  void Stop() {
    if (backend_) Host_Backend_Stop();
    if (tried_) Host_Signals_Remove();  // installed even by a start that failed
    backend_ = tried_ = false;
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status;
      waitpid(pid_, &status, 0);
      pid_ = 0;
    }
    if (display_.empty()) return;
    if (had_display_) setenv("DISPLAY", old_display_.c_str(), 1);
    else unsetenv("DISPLAY");
    unsetenv("VELMOR_BACKEND");
    display_.clear();
  }

  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_, old_display_;
  bool had_display_ = false, backend_ = false, tried_ = false;
};
