// The plain alert box of the X11 desktop, on an X server of the test's own:
// it shows its text and buttons, a person answers it with keys and clicks
// given through the server (xdotool), and the end of the session (SIGTERM)
// ends it at once: the box goes, its process is reaped, and the answer is
// Escape's.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "XvfbTestServer.h"
#include "host/HostAlertBox.h"
#include "host/HostBackend.h"

namespace {

bool Wait_For(const std::function<bool()>& cond, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// The box as the server shows it to another client.
struct Shown {
  Window id = 0;
  int x = 0, y = 0, w = 0, h = 0;
  bool focused = false;
  int ink = 0;  // black pixels: the text and the buttons' frames drawn
};

class AlertBox : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TOOL("Xvfb");
    REQUIRE_TOOL("xdotool");
    display_ = server_.Start("1024x768x24", 30);
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    // Held for the test's life: a server whose last client leaves resets,
    // refusing whoever connects meanwhile (the program is always there
    // when its box comes).
    held_ = XOpenDisplay(display_.c_str());
    ASSERT_NE(held_, nullptr);
  }
  void TearDown() override {
    if (driver_.joinable()) driver_.join();
    if (held_ != nullptr) XCloseDisplay(held_);
    server_.Stop();
  }

  // Looks for the viewable top-level window titled `title` (this thread's
  // own connection).
  Shown Find(const std::string& title) {
    Shown s;
    Display* d = XOpenDisplay(display_.c_str());
    if (d == nullptr) return s;
    Window root = DefaultRootWindow(d), r = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, root, &r, &parent, &kids, &n) != 0) {
      for (unsigned int i = 0; i < n && s.id == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, kids[i], &a) != 0 && a.map_state == IsViewable &&
            XFetchName(d, kids[i], &name) != 0 && name != nullptr && title == name) {
          s.id = kids[i];
          s.x = a.x;
          s.y = a.y;
          s.w = a.width;
          s.h = a.height;
        }
        if (name != nullptr) XFree(name);
      }
      if (kids != nullptr) XFree(kids);
    }
    if (s.id != 0) {
      Window f = 0;
      int revert = 0;
      XGetInputFocus(d, &f, &revert);
      s.focused = f == s.id;
      if (XImage* img = XGetImage(d, s.id, 0, 0, unsigned(s.w), unsigned(s.h), AllPlanes, ZPixmap)) {
        for (int j = 0; j < s.h; ++j)
          for (int i = 0; i < s.w; ++i) s.ink += (XGetPixel(img, i, j) & 0xFFFFFF) == 0;
        XDestroyImage(img);
      }
    }
    XCloseDisplay(d);
    return s;
  }

  // Once the box is up, drawn and holding the keys, does `act` with it
  // (on a thread of its own: the box's caller waits meanwhile). A box that
  // does not show within a minute is ended (its process killed), so that
  // the call returns and the test fails instead of waiting for ever.
  void When_Shown(const std::string& title, std::function<void(const Shown&)> act) {
    const pid_t before = Host_X11_Alert_Box_Last_Process();
    returned_ = false;
    driver_ = std::thread([this, title, act, before] {
      Shown s;
      if (Wait_For([&] { return (s = Find(title)).id != 0 && s.focused && s.ink > 20; }, 60)) {
        shown_ = true;
        act(s);
        return;
      }
      // The box's process, once the call has started it (a new one).
      pid_t p = 0;
      if (Wait_For([&] { return returned_ || ((p = Host_X11_Alert_Box_Last_Process()) != 0 && p != before); }, 30) &&
          !returned_)
        kill(p, SIGKILL);
    });
  }
  // The box, its call's return marked for the driver.
  int32 Box(const std::string& title, const char* text, const char* const* buttons, int32 nbuttons) {
    const int32 r = Host_X11_Alert_Box(display_.c_str(), 0, title.c_str(), text, buttons, nbuttons);
    returned_ = true;
    return r;
  }

  bool Xdotool(const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
  }

  XvfbTestServer server_;
  Display* held_ = nullptr;
  std::string display_;
  std::thread driver_;
  std::atomic<bool> shown_{false};
  std::atomic<bool> returned_{false};
};

TEST_F(AlertBox, APersonAnswersItWithKeysAndClicks) {
  const char* const buttons[3] = {"Save", "Cancel", "Don't Save"};
  const struct {
    int32 nbuttons;
    const char* keys;  // xdotool's key names, or "" to click the last button
    int32 answer;
  } cases[] = {{1, "Return", 1}, {1, "Escape", 1}, {2, "Escape", 2}, {3, "Return", 1},
               {3, "Tab Tab space", 3}, {2, "", 2}, {3, "", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nbuttons << " buttons, " << (c.keys[0] ? c.keys : "a click"));
    shown_ = false;
    const std::string title = "Velmor 4 (" + std::to_string(c.nbuttons) + ")";
    const std::string keys = c.keys;
    const int32 n = c.nbuttons;
    When_Shown(title, [this, keys, n](const Shown& s) {
      // For a person to look at: <build>/snapshots/alertbox/.
      const std::string exe = VELMOR4_EXE;
      const std::string shots = exe.substr(0, exe.find_last_of('/')) + "/snapshots/alertbox";
      if (On_Path("import") && std::system(("mkdir -p '" + shots + "'").c_str()) == 0)
        (void)std::system(("import -window root '" + shots + "/box-" + std::to_string(n) +
                           "-buttons.png' >/dev/null 2>&1").c_str());
      if (!keys.empty()) {
        Xdotool("key --delay 30 " + keys);
      } else {
        // The last button sits at the box's lower right corner.
        Xdotool("mousemove --sync " + std::to_string(s.x + s.w - 40) + " " + std::to_string(s.y + s.h - 26) +
                " click 1");
      }
    });
    const int32 r = Box(title,
                        "The document could not be read. It is damaged, or it is no label of this program.",
                        buttons, c.nbuttons);
    driver_.join();
    EXPECT_TRUE(shown_) << "the box showed, drawn, with the keys";
    EXPECT_EQ(r, c.answer);
    const pid_t p = Host_X11_Alert_Box_Last_Process();
    EXPECT_TRUE(p > 0 && kill(p, 0) != 0 && errno == ESRCH) << "its process is reaped";
  }
  // No display there: no box, at once.
  EXPECT_EQ(Host_X11_Alert_Box(":65000", 0, "Velmor 4", "text", buttons, 2), 0);
}

TEST_F(AlertBox, TheEndOfTheSessionEndsItAtOnce) {
  ASSERT_TRUE(Host_Signals_Install());
  const char* const buttons[2] = {"OK", "Cancel"};
  std::chrono::steady_clock::time_point signalled;
  std::atomic<bool> returned_already{false};
  When_Shown("Velmor 4 (31)", [&](const Shown&) {
    signalled = std::chrono::steady_clock::now();
    kill(getpid(), SIGTERM);
    // A box that kept waiting would wait for ever: answered after a while,
    // so that the test ends (and fails on the time taken).
    if (!Wait_For([&] { return returned_already.load(); }, 20)) Xdotool("key Escape");
  });
  const int32 r = Box("Velmor 4 (31)", "Save changes?", buttons, 2);
  const auto returned = std::chrono::steady_clock::now();
  returned_already = true;
  driver_.join();
  ASSERT_TRUE(shown_);
  EXPECT_EQ(r, 2) << "answered as Escape would";
  EXPECT_LT(returned - signalled, std::chrono::seconds(10)) << "the box ended within seconds of the signal";
  const pid_t p = Host_X11_Alert_Box_Last_Process();
  EXPECT_TRUE(p > 0 && kill(p, 0) != 0 && errno == ESRCH) << "its process is reaped";
  EXPECT_TRUE(Wait_For([&] { return Find("Velmor 4 (31)").id == 0; }, 30)) << "the box is gone from the screen";
  // The signal waits for the message pump, which ends the session.
  const int fd = Host_Signal_Wake_Fd();
  pollfd pf{fd, POLLIN, 0};
  EXPECT_EQ(poll(&pf, 1, 0), 1) << "the signal is left for the pump";
  Host_Signals_Remove();
}

}  // namespace
