// The real program on an X server of the test's own, driven as a person
// drives it: keys and clicks go through the X server's test extension (so
// they take the whole way a person's do: X server, SDL's events, the
// backend, the window layer), and what the program shows is read back from
// the X server's screen. Conditions are waited on by looking again and
// again, never by sleeping a fixed time.
//
// Before each key the keyboard focus is put on the program's top-most
// titled window (the one a person would be typing into): where the focus
// goes after pop-ups close is another matter, tested on its own.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "XvfbTestServer.h"

extern char** environ;

namespace xvfbmenu {

// A top-level window on the X server.
struct TopWindow {
  Window id = 0;
  int x = 0, y = 0, w = 0, h = 0;
  bool override_redirect = false;
  std::string name;
};

// Pixels read from the screen, 0xRRGGBB.
struct Pixels {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t At(int sx, int sy) const {
    if (sx < x || sy < y || sx >= x + w || sy >= y + h) return 0xFFFFFFFFu;
    return px[size_t(sy - y) * size_t(w) + size_t(sx - x)];
  }
  // How many pixels of the rectangle (screen coordinates) pass test.
  size_t Count(int left, int top, int right, int bottom, const std::function<bool(uint32_t)>& test) const {
    size_t n = 0;
    for (int sy = std::max(top, y); sy < std::min(bottom, y + h); ++sy)
      for (int sx = std::max(left, x); sx < std::min(right, x + w); ++sx) n += test(At(sx, sy)) ? 1 : 0;
    return n;
  }
};

inline bool Near(uint32_t c, uint32_t want, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int a = int((c >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

// Polls cond every 40 ms for up to seconds: whether it came true.
inline bool Wait_Until(const std::function<bool()>& cond, double seconds = 20.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
}

// The X server, a client connection to it, and its test extension.
class Desk {
 public:
  ~Desk() { Stop(); }

  // "" when all is ready, else why not.
  std::string Start(const std::string& screen = "1280x1024x24") {
    if (server_.Start(screen, 15).empty()) return "Xvfb did not start";
    dpy_ = XOpenDisplay(server_.Display().c_str());
    if (dpy_ == nullptr) return "no connection to " + server_.Display();
    // The program's windows come and go while we look at them: an error
    // about one just gone is no reason to end the test.
    old_handler_ = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    lib_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (lib_ == nullptr) return "libXtst is not installed";
    key_ = reinterpret_cast<Key_Fn>(dlsym(lib_, "XTestFakeKeyEvent"));
    button_ = reinterpret_cast<Button_Fn>(dlsym(lib_, "XTestFakeButtonEvent"));
    motion_ = reinterpret_cast<Motion_Fn>(dlsym(lib_, "XTestFakeMotionEvent"));
    if (key_ == nullptr || button_ == nullptr || motion_ == nullptr) return "libXtst lacks its calls";
    return "";
  }

  void Stop() {
    if (dpy_ != nullptr) {
      XCloseDisplay(dpy_);
      XSetErrorHandler(old_handler_);
    }
    dpy_ = nullptr;
    if (lib_ != nullptr) dlclose(lib_);
    lib_ = nullptr;
    server_.Stop();
  }

  const std::string& Display_Name() const { return server_.Display(); }

  // The viewable top-level windows, bottom to top.
  std::vector<TopWindow> Tops() {
    std::vector<TopWindow> out;
    Window root = DefaultRootWindow(dpy_), parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy_, root, &root, &parent, &kids, &n)) return out;
    for (unsigned i = 0; i < n; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(dpy_, kids[i], &a) || a.map_state != IsViewable) continue;
      TopWindow t;
      t.id = kids[i];
      int rx = 0, ry = 0;
      Window child;
      XTranslateCoordinates(dpy_, kids[i], root, 0, 0, &rx, &ry, &child);
      t.x = rx;
      t.y = ry;
      t.w = a.width;
      t.h = a.height;
      t.override_redirect = a.override_redirect != 0;
      char* name = nullptr;
      if (XFetchName(dpy_, kids[i], &name) && name != nullptr) {
        t.name = name;
        XFree(name);
      }
      out.push_back(t);
    }
    if (kids != nullptr) XFree(kids);
    return out;
  }

  // The largest viewable titled window: the program's main window.
  bool Main(TopWindow& out) {
    bool found = false;
    for (const TopWindow& t : Tops())
      if (!t.name.empty() && !t.override_redirect && (!found || t.w * t.h > out.w * out.h)) {
        out = t;
        found = true;
      }
    return found;
  }

  Pixels Grab(int x, int y, int w, int h) {
    Pixels p;
    XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (img == nullptr) return p;
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = h;
    p.px.resize(size_t(w) * size_t(h));
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) p.px[size_t(j) * size_t(w) + size_t(i)] = uint32_t(XGetPixel(img, i, j)) & 0xFFFFFFu;
    XDestroyImage(img);
    return p;
  }

  void Move(int x, int y) {
    motion_(dpy_, DefaultScreen(dpy_), x, y, 0);
    XFlush(dpy_);
  }
  void Click(int x, int y) {
    Move(x, y);
    button_(dpy_, 1, True, 0);
    button_(dpy_, 1, False, 0);
    XFlush(dpy_);
  }
  void Press(int x, int y) {
    Move(x, y);
    button_(dpy_, 1, True, 0);
    XFlush(dpy_);
  }
  void Release(int x, int y) {
    Move(x, y);
    button_(dpy_, 1, False, 0);
    XFlush(dpy_);
  }

  // Presses and releases a combination of key names joined by "+" (X key
  // names: "Alt_L+h", "Control_L+o", "F10", "Escape"), the keyboard focus
  // first put on the program's top-most titled window.
  bool Key(const std::string& combo) {
    Focus_Top();
    std::vector<KeyCode> codes;
    std::stringstream ss(combo);
    std::string part;
    while (std::getline(ss, part, '+')) {
      const KeySym sym = XStringToKeysym(part.c_str());
      const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy_, sym);
      if (code == 0) return false;
      codes.push_back(code);
    }
    for (KeyCode c : codes) key_(dpy_, c, True, 0);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) key_(dpy_, *it, False, 0);
    XFlush(dpy_);
    return true;
  }

 private:
  void Focus_Top() {
    const std::vector<TopWindow> tops = Tops();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
      if (!it->name.empty() && !it->override_redirect) {
        Window now = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &now, &revert);
        if (now != it->id) XSetInputFocus(dpy_, it->id, RevertToParent, CurrentTime);
        XSync(dpy_, False);
        return;
      }
  }

  using Key_Fn = int (*)(::Display*, unsigned, Bool, unsigned long);
  using Button_Fn = int (*)(::Display*, unsigned, Bool, unsigned long);
  using Motion_Fn = int (*)(::Display*, int, int, int, unsigned long);
  XvfbTestServer server_;
  ::Display* dpy_ = nullptr;
  XErrorHandler old_handler_ = nullptr;
  void* lib_ = nullptr;
  Key_Fn key_ = nullptr;
  Button_Fn button_ = nullptr;
  Motion_Fn motion_ = nullptr;
};

// The program started on the test's X server with the given environment
// (NAME=value entries added to the test's own) and arguments; its standard
// error goes to err_path.
class Program {
 public:
  ~Program() { Kill(); }

  bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& err_path) {
    std::vector<std::string> envs;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string s = *e;
      bool replaced = false;
      for (const std::string& mine : env)
        replaced |= s.compare(0, s.find('=') + 1, mine.substr(0, mine.find('=') + 1)) == 0;
      if (!replaced) envs.push_back(s);
    }
    envs.insert(envs.end(), env.begin(), env.end());
    std::vector<char*> envp, argv;
    for (std::string& s : envs) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> a = args;
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) pid_ = 0;
    return rc == 0;
  }

  pid_t Pid() const { return pid_; }
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      status_ = status;
      pid_ = 0;
      return false;
    }
    return true;
  }
  void Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
  }
  // Waits for the end up to seconds: whether it ended; Exit_Status() then holds
  // its wait status.
  bool Wait_End(double seconds) { return Wait_Until([this] { return !Running(); }, seconds); }
  int Exit_Status() const { return status_; }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = status;
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int status_ = -1;
};

// The main window's menu bar as the screen shows it: the strip's rows and
// each title's rectangle (screen coordinates), found from the titles' text
// on the strip's plain grey.
struct Bar {
  int top = 0, bottom = 0;
  std::vector<std::pair<int, int>> titles;  // left, right
};

constexpr uint32_t kStrip = 0xC0C0C0;     // the strip's grey
constexpr uint32_t kLit = 0x0054A6;       // a lit title, a highlighted item
constexpr uint32_t kPopupFill = 0xF2F2F2; // a drop-down's face
constexpr int kStripH = 20;

// Finds the bar in the main window w (its strip lies within the window's
// top rows): FALSE when no strip with titles is there.
inline bool Find_Bar(Desk& desk, const TopWindow& w, Bar& bar) {
  const Pixels p = desk.Grab(w.x, w.y, w.w, 4 + kStripH);
  int top = -1;
  for (int y = 0; y < 4 && top < 0; ++y)
    if (p.Count(w.x, w.y + y, w.x + 4, w.y + y + 1, [](uint32_t c) { return c == kStrip; }) == 4) top = w.y + y;
  if (top < 0) return false;
  bar.top = top;
  bar.bottom = top + kStripH;
  bar.titles.clear();
  // Columns with ink (text darker than the strip, or a lit title's blue).
  int run_left = -1, last_ink = -1000;
  for (int x = w.x; x < w.x + w.w; ++x) {
    const bool ink = p.Count(x, top + 2, x + 1, bar.bottom - 2, [](uint32_t c) {
                       return c != kStrip && ((c >> 16) & 0xFF) < 170;
                     }) > 0;
    if (!ink) continue;
    if (run_left < 0 || x - last_ink > 10) {
      if (run_left >= 0) bar.titles.push_back({run_left - 8, last_ink + 9});
      run_left = x;
    }
    last_ink = x;
  }
  if (run_left >= 0) bar.titles.push_back({run_left - 8, last_ink + 9});
  return !bar.titles.empty();
}

}  // namespace xvfbmenu
