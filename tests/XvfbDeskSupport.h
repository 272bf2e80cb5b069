// A desktop of a test's own: an X server (Xvfb), a window manager on it
// when asked (openbox or metacity), the real program on the sdl backend, and a second
// X client that reads what the server holds for the program's windows
// (their roles, stacking and the keyboard focus) and presses keys and the
// mouse through the server as a person would (xdotool).
//
// Every wait is on a condition with a generous deadline; every process
// started is ended (and reaped) and the folder removed when the desk goes.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TempDirSupport.h"
#include "TestSupport.h"
#include "XvfbTestServer.h"

extern char** environ;

namespace xdesk {

// What the server holds for one window of the program.
struct XWin {
  Window id = 0;
  Window top = 0;          // its ancestor among the root's children (a frame under a manager)
  int x = 0, y = 0, w = 0, h = 0;  // on the root
  bool override_redirect = false;
  Window transient_for = 0;
  std::vector<std::string> types, states;
  bool has_motif = false;
  unsigned long motif_flags = 0, motif_functions = 0;
  std::string title;
};

inline bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class Desk {
 public:
  ~Desk() { Stop(); }

  // Why the desk cannot be set up here ("" when it can): a missing tool
  // makes the test skip.
  static std::string Missing(bool wm) { return Missing(std::string(wm ? "openbox" : "")); }
  // The same for a window manager by name ("" for none, "openbox", "metacity").
  static std::string Missing(const std::string& wm) {
    if (!On_Path("Xvfb")) return "Xvfb is not installed";
    if (!On_Path("xdotool")) return "xdotool is not installed";
    if (!wm.empty() && !On_Path(wm)) return wm + " is not installed";
    return "";
  }

  // The server (1280 x 1024), and openbox on it when wm.
  bool Start(bool wm, std::string& why) { return Start(std::string(wm ? "openbox" : ""), why); }
  // The server, and the window manager named ("" for a bare server).
  bool Start(const std::string& wm, std::string& why) {
    dir_ = testdir::Make_Temp_Dir("velmor-desk");
    if (dir_.empty()) return why = "no temporary folder", false;
    if (server_.Start("1280x1024x24", 30).empty()) return why = "Xvfb did not start", false;
    dpy_ = XOpenDisplay(server_.Display().c_str());
    if (dpy_ == nullptr) return why = "cannot connect to Xvfb", false;
    XSetErrorHandler(Quiet);  // the program's windows come and go under us
    root_ = DefaultRootWindow(dpy_);
    if (!wm.empty()) {
      wm_ = Spawn({wm, "--sm-disable"}, dir_ + "/" + wm + ".txt");
      if (wm_ <= 0) return why = wm + " did not start", false;
      if (!Wait_For([&] { return Wm_Running(); }, 30)) return why = wm + " did not take the screen", false;
    }
    return true;
  }

  // A window of another program (this test's own connection) at (x, y)
  // on the root, w x h, titled, shown and at rest: 0 when it did not show.
  // A window manager frames it and gives it the focus when clicked, as it
  // would an editor's window beside the program.
  Window Other_Window(int x, int y, int w, int h, const std::string& title = "other program") {
    const Window win = XCreateSimpleWindow(dpy_, root_, x, y, unsigned(w), unsigned(h), 1, BlackPixel(dpy_, 0),
                                           WhitePixel(dpy_, 0));
    XStoreName(dpy_, win, title.c_str());
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = x;
    hints.y = y;
    XSetWMNormalHints(dpy_, win, &hints);
    XWMHints wmh{};
    wmh.flags = InputHint;
    wmh.input = True;
    XSetWMHints(dpy_, win, &wmh);
    XSelectInput(dpy_, win, ButtonPressMask | KeyPressMask | FocusChangeMask);
    XMapRaised(dpy_, win);
    XSync(dpy_, False);
    const bool shown = Wait_For(
        [&] {
          XWindowAttributes a{};
          return XGetWindowAttributes(dpy_, win, &a) != 0 && a.map_state == IsViewable;
        },
        30);
    others_.push_back(win);
    return shown ? win : 0;
  }

  // The ICCCM state the window manager gives a client window (WM_STATE):
  // 1 normal, 3 iconic (minimised), 0 withdrawn, -1 none set.
  long Wm_State(Window client) {
    Atom t = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom a = XInternAtom(dpy_, "WM_STATE", False);
    long state = -1;
    if (XGetWindowProperty(dpy_, client, a, 0, 2, False, a, &t, &format, &n, &after, &data) == Success &&
        data != nullptr && format == 32 && n >= 1)
      state = reinterpret_cast<long*>(data)[0];
    if (data != nullptr) XFree(data);
    return state;
  }

  // The program, with a script (may be empty) and arguments.
  bool Start_Program(const std::string& script) {
    std::vector<std::string> args = {VELMOR4_EXE};
    std::vector<std::string> env = {"HOME=" + dir_, "XDG_CONFIG_HOME=" + dir_ + "/config",
                                    "XDG_RUNTIME_DIR=" + dir_, "VELMOR_OPEN_COMMAND=true", "VELMOR_BACKEND=sdl"};
    if (!script.empty()) {
      testdir::Write_Text(dir_ + "/s.txt", script);
      env.push_back("VELMOR_SCRIPT=" + dir_ + "/s.txt");
    }
    prog_ = Spawn(args, dir_ + "/err.txt", env);
    return prog_ > 0;
  }

  // Ends the program as a desktop does (SIGTERM) and waits for it; its
  // exit status, or -1 when it had to be killed or was not running.
  int End_Program(int seconds = 30) {
    if (prog_ <= 0) return -1;
    kill(prog_, SIGTERM);
    int status = 0;
    const bool ended = Reap(prog_, seconds, status);
    prog_ = 0;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // TRUE while the program runs.
  bool Program_Runs() {
    if (prog_ <= 0) return false;
    int status = 0;
    if (waitpid(prog_, &status, WNOHANG) == prog_) {
      prog_ = 0;
      return false;
    }
    return true;
  }

  // The program's process id (0 when none was started).
  pid_t Program_Pid() const { return prog_; }
  std::string Program_Errors() const { return testdir::Read_Text(dir_ + "/err.txt"); }
  const std::string& Dir() const { return dir_; }
  Display* Dpy() const { return dpy_; }

  void Stop() {
    if (prog_ > 0) {
      kill(prog_, SIGTERM);
      int status = 0;
      if (!Reap(prog_, 20, status)) {
        kill(prog_, SIGKILL);
        waitpid(prog_, &status, 0);
      }
      prog_ = 0;
    }
    if (wm_ > 0) {
      kill(wm_, SIGTERM);
      int status = 0;
      if (!Reap(wm_, 20, status)) {
        kill(wm_, SIGKILL);
        waitpid(wm_, &status, 0);
      }
      wm_ = 0;
    }
    if (dpy_ != nullptr) {
      for (Window w : others_) XDestroyWindow(dpy_, w);
      others_.clear();
      XCloseDisplay(dpy_);
      dpy_ = nullptr;
    }
    server_.Stop();
    if (!dir_.empty() && keep_.empty()) testdir::Remove_Dir(dir_);
    dir_.clear();
  }
  // The folder stays for a person to look at (a test that failed).
  void Keep(const std::string& why) { keep_ = why; }

  // Waits until cond holds, looking every 50 ms, at most seconds.
  static bool Wait_For(const std::function<bool()>& cond, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      if (cond()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  // xdotool with the given arguments on this server; TRUE when it ran well.
  bool Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> a = {"xdotool"};
    a.insert(a.end(), args.begin(), args.end());
    return Xdotool_Like(a);
  }
  // Runs a client of the server (argv) to its end, at most a minute.
  bool Xdotool_Like(const std::vector<std::string>& a) {
    const pid_t p = Spawn(a, dir_ + "/clients.txt");
    int status = 0;
    if (p <= 0) return false;
    if (!Reap(p, 60, status)) {
      kill(p, SIGKILL);
      waitpid(p, &status, 0);
      return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  bool Key(const std::string& keys) { return Xdotool({"key", "--delay", "30", keys}); }
  bool Click(int x, int y) {
    return Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
  }

  // The whole screen as the server shows it, to
  // <build>/snapshots/desk/NAME.png for a person to look at (with
  // ImageMagick's import; nothing where it is missing). TRUE when written.
  bool Shoot(const std::string& name) {
    if (!On_Path("import")) return false;
    const std::string exe = VELMOR4_EXE;
    const std::string shots = exe.substr(0, exe.find_last_of('/')) + "/snapshots/desk";
    (void)std::system(("mkdir -p '" + shots + "'").c_str());
    return Xdotool_Like({"import", "-window", "root", shots + "/" + name + ".png"});
  }

  // The program's windows the server shows (mapped and viewable), read
  // afresh: every window carrying the program's process id.
  std::vector<XWin> Windows() {
    std::vector<XWin> out;
    if (dpy_ == nullptr || prog_ <= 0) return out;
    XSync(dpy_, False);
    Walk(root_, root_, out);
    return out;
  }
  // The main window: the largest of the program's windows that is not
  // transient for another.
  bool Main(XWin& out) {
    bool found = false;
    for (const XWin& w : Windows())
      if (!w.override_redirect && w.transient_for == 0 && (!found || w.w * w.h > out.w * out.h)) {
        out = w;
        found = true;
      }
    return found;
  }
  // The program's windows transient for `owner`.
  std::vector<XWin> Owned(Window owner) {
    std::vector<XWin> out;
    for (const XWin& w : Windows())
      if (w.transient_for == owner) out.push_back(w);
    return out;
  }
  std::vector<XWin> Popups() {
    std::vector<XWin> out;
    for (const XWin& w : Windows())
      if (w.override_redirect) out.push_back(w);
    return out;
  }

  // The window with the keyboard focus (0: none, 1: the pointer's root).
  Window Focus() {
    Window f = 0;
    int revert = 0;
    XGetInputFocus(dpy_, &f, &revert);
    return f;
  }
  // TRUE when the keys typed now go to w: the focus is on w itself, or on
  // the root or the pointer's root with the pointer over w.
  bool Keys_Go_To(const XWin& w) {
    const Window f = Focus();
    if (f == w.id) return true;
    if (f != PointerRoot && f != root_) return false;
    Window r = 0, child = 0;
    int rx = 0, ry = 0, cx = 0, cy = 0;
    unsigned int mask = 0;
    XQueryPointer(dpy_, root_, &r, &child, &rx, &ry, &cx, &cy, &mask);
    return child == w.top;
  }
  // The place of a window's frame among the root's children: higher is
  // above; -1 when it is not there.
  int Stack_Place(Window top) {
    Window r = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    int place = -1;
    if (XQueryTree(dpy_, root_, &r, &parent, &kids, &n) != 0) {
      for (unsigned int i = 0; i < n; ++i)
        if (kids[i] == top) place = int(i);
      if (kids != nullptr) XFree(kids);
    }
    return place;
  }
  // The windows the manager lists (its client list).
  std::vector<Window> Managed() {
    std::vector<Window> out;
    for (long v : Cardinals(root_, "_NET_CLIENT_LIST", XA_WINDOW)) out.push_back(Window(v));
    return out;
  }

 private:
  static int Quiet(Display*, XErrorEvent*) { return 0; }

  static bool Reap(pid_t p, int seconds, int& status) {
    return Wait_For([&] { return waitpid(p, &status, WNOHANG) == p; }, seconds);
  }

  pid_t Spawn(const std::vector<std::string>& args, const std::string& out_file,
              const std::vector<std::string>& extra_env = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      const std::string name = v.substr(0, v.find('='));
      bool replaced = false;
      for (const std::string& x : extra_env) replaced |= x.substr(0, x.find('=')) == name;
      if (!replaced && name != "VELMOR_SCRIPT") env.push_back(v);
    }
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    if (std::none_of(extra_env.begin(), extra_env.end(), [](const std::string& x) { return x.rfind("HOME=", 0) == 0; }))
      env.push_back("HOME=" + dir_);
    std::vector<char*> argv, envp;
    std::vector<std::string> a = args;
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : 0;
  }

  std::vector<long> Cardinals(Window w, const char* prop, Atom type) {
    std::vector<long> out;
    Atom t = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, w, XInternAtom(dpy_, prop, False), 0, 1024, False, type, &t, &format, &n, &after,
                           &data) == Success &&
        data != nullptr && format == 32)
      for (unsigned long i = 0; i < n; ++i) out.push_back(reinterpret_cast<long*>(data)[i]);
    if (data != nullptr) XFree(data);
    return out;
  }
  std::vector<std::string> Atom_Names(Window w, const char* prop) {
    std::vector<std::string> out;
    for (long a : Cardinals(w, prop, XA_ATOM)) {
      char* name = XGetAtomName(dpy_, Atom(a));
      if (name != nullptr) {
        out.push_back(name);
        XFree(name);
      }
    }
    return out;
  }

  bool Wm_Running() {
    const std::vector<long> a = Cardinals(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (a.size() != 1) return false;
    const std::vector<long> b = Cardinals(Window(a[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return b.size() == 1 && b[0] == a[0];
  }

  void Walk(Window w, Window top, std::vector<XWin>& out) {
    Window r = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    if (XQueryTree(dpy_, w, &r, &parent, &kids, &n) == 0) return;
    std::vector<Window> list(kids, kids + n);
    if (kids != nullptr) XFree(kids);
    for (Window k : list) {
      const Window t = w == root_ ? k : top;
      const std::vector<long> pid = Cardinals(k, "_NET_WM_PID", XA_CARDINAL);
      XWindowAttributes a{};
      if (XGetWindowAttributes(dpy_, k, &a) == 0) continue;
      if (pid.size() == 1 && pid[0] == long(prog_) && a.map_state == IsViewable) {
        XWin x;
        x.id = k;
        x.top = t;
        Window child = 0;
        XTranslateCoordinates(dpy_, k, root_, 0, 0, &x.x, &x.y, &child);
        x.w = a.width;
        x.h = a.height;
        x.override_redirect = a.override_redirect != 0;
        Window tf = 0;
        // (transient for the root, as SDL makes its windows, is for none)
        if (XGetTransientForHint(dpy_, k, &tf) != 0 && tf != root_) x.transient_for = tf;
        x.types = Atom_Names(k, "_NET_WM_WINDOW_TYPE");
        x.states = Atom_Names(k, "_NET_WM_STATE");
        const std::vector<long> motif = Cardinals(k, "_MOTIF_WM_HINTS", AnyPropertyType);
        if (motif.size() >= 3) {
          x.has_motif = true;
          x.motif_flags = static_cast<unsigned long>(motif[0]);
          x.motif_functions = static_cast<unsigned long>(motif[1]);
        }
        char* name = nullptr;
        if (XFetchName(dpy_, k, &name) != 0 && name != nullptr) {
          x.title = name;
          XFree(name);
        }
        out.push_back(x);
      }
      Walk(k, t, out);
    }
  }

  XvfbTestServer server_;
  std::string dir_, keep_;
  Display* dpy_ = nullptr;
  Window root_ = 0;
  pid_t wm_ = 0, prog_ = 0;
  std::vector<Window> others_;
};

// A test with a desk of its own, its parameter naming the window manager
// ("" for a bare server); skipped where the server or the manager is not
// installed. A failed test keeps the desk's folder and names it.
class DeskFixture : public ::testing::TestWithParam<std::string> {
 public:
  // The manager's name for the tests' names (INSTANTIATE_TEST_SUITE_P):
  // "BareServer" without one, "Openbox" ...
  static std::string Param_Name(const ::testing::TestParamInfo<std::string>& p) {
    return p.param.empty() ? std::string("BareServer") : std::string(1, char(p.param[0] - 32)) + p.param.substr(1);
  }

 protected:
  void SetUp() override {
    const std::string missing = Desk::Missing(GetParam());
    if (!missing.empty()) GTEST_SKIP() << missing;
    std::string why;
    ASSERT_TRUE(desk_.Start(GetParam(), why)) << why;
  }
  void TearDown() override {
    if (HasFailure()) {
      desk_.Keep("failed");
      std::printf("the desk's folder (program's output): %s\n", desk_.Dir().c_str());
    }
    desk_.Stop();
  }
  // The manager's name for file names: "bare" without one.
  static std::string Mode() { return GetParam().empty() ? "bare" : GetParam(); }

  // The snapshot the program takes once at rest.
  std::string Ready() const { return desk_.Dir() + "/ready.png"; }
  // The program started with `before` run first and `after` once it is at
  // rest (its script's snapshot is taken when the program first looks for
  // input with nothing left to do), its main window shown and, when
  // nothing comes after, holding the keys.
  void Start_Program(const std::string& before = "", const std::string& after = "") {
    std::filesystem::remove(Ready());
    ASSERT_TRUE(desk_.Start_Program(before + "wait 5\nsnapshot " + Ready() + "\n" + after));
    ASSERT_TRUE(Desk::Wait_For([&] { return std::filesystem::exists(Ready()) && Main_Shows(after); }, 120))
        << "the main window shows (" << desk_.Program_Errors() << ")";
    if (after.empty()) {
      ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Main(main_) && desk_.Keys_Go_To(main_); }, 60))
          << "the main window 0x" << std::hex << main_.id << " has the keys (focus: 0x" << desk_.Focus() << ")";
    }
  }
  // Whether the main window shows, main_ set to it; `after`: what the
  // script does once at rest.
  virtual bool Main_Shows(const std::string& after) {
    (void)after;
    return desk_.Main(main_);
  }
  // The dialog the program shows over its main window, once there.
  bool Dialog(XWin& out, int seconds = 30) {
    return Desk::Wait_For(
        [&] {
          for (const XWin& w : desk_.Owned(main_.id))
            if (!w.override_redirect) {
              out = w;
              return true;
            }
          return false;
        },
        seconds);
  }
  bool No_Dialog(int seconds = 30) {
    return Desk::Wait_For(
        [&] {
          for (const XWin& w : desk_.Owned(main_.id))
            if (!w.override_redirect) return false;
          return true;
        },
        seconds);
  }
  // Keys reach the program: Ctrl+O, typed through the server, opens the
  // file dialog, which Escape closes again.
  void Expect_Keys_Reach_The_Program(const std::string& when) {
    ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(main_); }, 30))
        << "the keyboard focus comes back to the main window " << when << " (focus: 0x" << std::hex
        << desk_.Focus() << ")";
    ASSERT_TRUE(desk_.Key("ctrl+o"));
    XWin d;
    ASSERT_TRUE(Dialog(d)) << "Ctrl+O typed " << when << " opened the file dialog";
    ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(d); }, 30)) << "the file dialog has the keys";
    ASSERT_TRUE(desk_.Key("Escape"));
    ASSERT_TRUE(No_Dialog()) << "Escape closed the file dialog";
  }

  Desk desk_;
  XWin main_;
};

}  // namespace xdesk
