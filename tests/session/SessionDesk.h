// The desktop's side of a random session on an X server: a window of
// another program at the screen's lower right corner (where the program's
// window does not reach), and what the script's marks ask of the desktop
// (SessionGen.h, Desk_Action), done through the server with xdotool as a
// person's desktop does it. (Its own file: Xlib's macros would clash with
// the names of the program's headers.)
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace session {

class Desk_Side {
 public:
  // On the display named; with no connection to it nothing is done.
  explicit Desk_Side(const std::string& display);
  ~Desk_Side();
  Desk_Side(const Desk_Side&) = delete;
  Desk_Side& operator=(const Desk_Side&) = delete;

  // Does what a mark asks ("minimise", "restore", "other", "burst WORD")
  // to the program of process pid; returns what was done, for the
  // session's record.
  std::string Act(const std::string& action, pid_t pid);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace session
