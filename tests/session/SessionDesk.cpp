/*
 * Acts as the desktop for a session test on an X server. The constructor opens its own connection
 * and shows a small window at the screen's lower right, the target of the "other" click. Act
 * splits a mark into action and argument and looks up the program's main window again on every
 * call by walking the window tree for its _NET_WM_PID. It then runs the matching xdotool command
 * through Tool and describes the outcome together with the window id and the focus afterwards.
 */
#include "SessionDesk.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace session {

struct Desk_Side::Impl {
  std::string display;
  Display* dpy = nullptr;
  // other is this connection's own window; main is the last main window found, kept when a later
  // search finds none.
  Window root = 0, other = 0, main = 0;
  int other_x = 0, other_y = 0;

  // Runs an X client to its end (at most 10 s); TRUE when it went well.
  bool Tool(const std::vector<std::string>& args) {
    std::vector<std::string> a = args;
    std::vector<char*> argv;
    for (std::string& x : a) argv.push_back(x.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"DISPLAY=" + display};
    if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t p = 0;
    const int rc = posix_spawnp(&p, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    for (int i = 0; i < 200; ++i) {
      if (waitpid(p, &status, WNOHANG) == p) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      usleep(50000);
    }
    kill(p, SIGKILL);
    waitpid(p, &status, 0);
    return false;
  }

  Window Focus() {
    Window f = 0;
    int revert = 0;
    // Without a connection the focus is reported as 0.
    if (dpy != nullptr) XGetInputFocus(dpy, &f, &revert);
    return f;
  }

  // The program's main window: the largest of its windows (by their
  // _NET_WM_PID) that is neither a pop-up nor transient for another, mapped
  // or not (a minimised one is not).
  Window Main_Window(pid_t pid) {
    if (dpy == nullptr) return 0;
    Window best = 0;
    long best_area = 0;
    Walk(root, pid, best, best_area);
    // When the walk finds nothing, the previous main window is returned: 0 if none was ever found.
    if (best != 0) main = best;
    return main;
  }

  // Depth-first over every descendant, recursing even into windows that do not match, since the
  // pid may sit on a child of a frame window. Only a strictly larger area replaces the best, so
  // among equal sizes the first window found wins.
  void Walk(Window w, pid_t pid, Window& best, long& best_area) {
    Window r = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    if (XQueryTree(dpy, w, &r, &parent, &kids, &n) == 0) return;
    // The children are copied before XFree, because the recursion below would otherwise read freed
    // memory.
    const std::vector<Window> list(kids, kids + n);
    if (kids != nullptr) XFree(kids);
    const Atom pid_atom = XInternAtom(dpy, "_NET_WM_PID", False);
    for (Window k : list) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      long owner = -1;
      // The owner counts only when the property is a single 32-bit CARDINAL; otherwise it stays -1
      // and matches no pid.
      if (XGetWindowProperty(dpy, k, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
              Success &&
          data != nullptr && format == 32 && count == 1)
        owner = reinterpret_cast<long*>(data)[0];
      if (data != nullptr) XFree(data);
      XWindowAttributes a{};
      Window tf = 0;
      if (owner == long(pid) && XGetWindowAttributes(dpy, k, &a) != 0 && !a.override_redirect &&
          (XGetTransientForHint(dpy, k, &tf) == 0 || tf == 0 || tf == root) && long(a.width) * a.height > best_area) {
        best = k;
        best_area = long(a.width) * a.height;
      }
      Walk(k, pid, best, best_area);
    }
  }
};

Desk_Side::Desk_Side(const std::string& display) : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.display = display;
  d.dpy = XOpenDisplay(display.c_str());
  if (d.dpy == nullptr) return;
  // Ignores every X error, so calls on windows that vanish in the meantime neither end nor abort
  // the process.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // the program's windows come and go
  d.root = DefaultRootWindow(d.dpy);
  const int screen = DefaultScreen(d.dpy);
  // 110 pixels from the edges leaves room for the 100-pixel window and its 1-pixel border. The
  // saved corner gives "other" its click at the centre, 50 pixels in.
  d.other_x = DisplayWidth(d.dpy, screen) - 110;
  d.other_y = DisplayHeight(d.dpy, screen) - 110;
  d.other = XCreateSimpleWindow(d.dpy, d.root, d.other_x, d.other_y, 100, 100, 1, BlackPixel(d.dpy, screen),
                                WhitePixel(d.dpy, screen));
  XStoreName(d.dpy, d.other, "another program");
  XSizeHints hints{};
  // Position hints and an input hint ask a window manager to keep the window where it was placed
  // and to give it focus on a click.
  hints.flags = USPosition | PPosition;
  hints.x = d.other_x;
  hints.y = d.other_y;
  XSetWMNormalHints(d.dpy, d.other, &hints);
  XWMHints wmh{};
  wmh.flags = InputHint;
  wmh.input = True;
  XSetWMHints(d.dpy, d.other, &wmh);
  XMapRaised(d.dpy, d.other);
  // XSync makes sure the window exists on the server before any Act runs.
  XSync(d.dpy, False);
}

Desk_Side::~Desk_Side() {
  if (impl_->dpy == nullptr) return;
  XDestroyWindow(impl_->dpy, impl_->other);
  XCloseDisplay(impl_->dpy);
}

std::string Desk_Side::Act(const std::string& action, pid_t pid) {
  Impl& d = *impl_;
  const size_t space = action.find(' ');
  const std::string what = action.substr(0, space);
  // With no space the argument is empty.
  const std::string arg = space == std::string::npos ? std::string() : action.substr(space + 1);
  const Window main = d.Main_Window(pid);
  const std::string id = std::to_string(main);
  bool ran = false;
  // An unknown action, or minimise or restore with no main window, runs nothing; ran stays false
  // and the record says "(xdotool failed)".
  if (what == "minimise" && main != 0) {
    ran = d.Tool({"xdotool", "windowminimize", id});
  } else if (what == "restore" && main != 0) {
    ran = d.Tool({"xdotool", "windowactivate", id});
  } else if (what == "other") {
    ran = d.Tool({"xdotool", "mousemove", "--sync", std::to_string(d.other_x + 50), std::to_string(d.other_y + 50),
                  "click", "1"});
  } else if (what == "burst") {
    // Typed at the program's window, as a person types after clicking it:
    // activated through the window manager, or without one given the
    // keyboard focus directly.
    if (main != 0) {
      // Falls back to windowfocus when activation fails, then waits up to 100 * 20 ms = 2 s for
      // the focus. It types either way, even with no main window found.
      if (!d.Tool({"xdotool", "windowactivate", id})) d.Tool({"xdotool", "windowfocus", id});
      // (A dialog of the program keeps the keys; then they go to it.)
      for (int i = 0; i < 100 && d.Focus() != main; ++i) usleep(20000);
    }
    ran = d.Tool({"xdotool", "type", "--delay", "0", arg});
  }
  return action + (ran ? "" : " (xdotool failed)") + ", main window " + id + ", focus then " +
         std::to_string(d.Focus());
}

}  // namespace session
