// A burst of keys under hidden tool panels, as a fast typist or an input
// method types: with the panels hidden every key nobody takes brings the
// hint to press Escape, and a burst brings it once, drawn (not a black
// box); Escape closes it and a second Escape brings the panels back; the
// end of the session ends the program while the hint is up. On the
// headless backend with a script, and on the desktop backend under Xvfb
// (a bare server and openbox), typed at through the server with xdotool.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProgramShotSupport.h"
#include "XvfbDeskSupport.h"

namespace {

using xdesk::Desk;
using xdesk::XWin;

// A rectangle of the screen as the server shows it (RGB).
struct Shot {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
};

Shot Grab(Display* dpy, int x, int y, int w, int h) {
  Shot s;
  XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (img == nullptr) return s;
  s.w = w;
  s.h = h;
  s.px.resize(size_t(w) * size_t(h));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) s.px[size_t(j) * size_t(w) + size_t(i)] = uint32_t(XGetPixel(img, i, j)) & 0xFFFFFFu;
  XDestroyImage(img);
  return s;
}

// The share of the pixels that have the commonest colour.
double Uniformity(const Shot& s) {
  if (s.px.empty()) return 0;
  std::map<uint32_t, size_t> n;
  size_t most = 0;
  for (uint32_t p : s.px) most = std::max(most, ++n[p]);
  return double(most) / double(s.px.size());
}

// The share of the pixels that differ between two shots of one place.
double Changed(const Shot& a, const Shot& b) {
  if (a.px.empty() || a.px.size() != b.px.size()) return 0;
  size_t n = 0;
  for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
  return double(n) / double(a.px.size());
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

constexpr const char* kHint = "alert 26: Press the ESC key to restore the menus.";

// --- Headless, with a script -------------------------------------------------------

TEST(AlertBursts, ABurstUnderHiddenPanelsBringsOneHintAndTheSessionStillEnds) {
  const std::string dir = testdir::Make_Temp_Dir("velmor-bursts");
  ASSERT_FALSE(dir.empty());
  std::filesystem::create_directories(dir + "/config");
  const std::string exe = VELMOR4_EXE;
  const std::string project = exe.substr(0, exe.find_last_of('/')) + "/Templates/CD labels.CD4";
  const std::string script = "wait 5\nanswer open " + project + "\nmenu 302\nwait 5\nmenu 2701\nwait 5\n" +
                             "menu 508\nwait 5\nsnapshot " + dir + "/hidden.png\n" +
                             // The burst: every key of it queued at once.
                             "type NEWTEXT\nwait 10\nsnapshot " + dir + "/hint.png\n" +
                             "key Escape\nwait 5\nkey Escape\nwait 5\nsnapshot " + dir + "/back.png\n" +
                             // Hidden again, a burst, and the end of the session under the hint.
                             "key Ctrl+E\nwait 5\ntype NEWTEXT\nwait 5\nsignal term\nwait 30\nmenu 2703\nquit\n";
  std::string err;
  const int rc = programshot::Run(dir, script, "", 1024, 768, err);
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << err;
  EXPECT_EQ(Count(err, kHint), 2u) << "one hint a burst:\n" << err;
  // Line 22 is the signal, 24 the command after it.
  const std::string ended = "the program ended before line ";
  const size_t at = err.find(ended);
  ASSERT_NE(at, std::string::npos) << err;
  const int line = std::atoi(err.c_str() + at + ended.size());
  EXPECT_TRUE(line > 22 && line <= 24) << "the end of the session under the hint ended the program:\n" << err;
  programshot::Shot hidden, hint, back;
  std::string why;
  ASSERT_TRUE(hidden.Read(dir + "/hidden.png", why)) << why;
  ASSERT_TRUE(hint.Read(dir + "/hint.png", why)) << why;
  ASSERT_TRUE(back.Read(dir + "/back.png", why)) << why;
  // The panels' place: plain while they are hidden, and back after Escape.
  const Rect panels{100, 5, 540, 125};
  size_t plain = 0, total = 0, changed = 0;
  for (int y = panels.top; y < panels.bottom; ++y)
    for (int x = panels.left; x < panels.right; ++x) {
      plain += hidden.At(x, y) == hidden.At(panels.left, panels.top);
      changed += hidden.At(x, y) != back.At(x, y);
      ++total;
    }
  EXPECT_GT(plain * 100, total * 97) << "the panels were hidden";
  EXPECT_GT(changed * 5, total) << "a second Escape brought the panels back";
  // The hint over the middle of the window: its face and text drawn.
  EXPECT_TRUE(hint.Differs(hidden, Rect{200, 320, 360, 700})) << "the hint shows";
  if (!HasFailure()) testdir::Remove_Dir(dir);
}

// --- On a desktop ---------------------------------------------------------------------

class DeskAlerts : public xdesk::DeskFixture {
 protected:
  // The program with an example project open in the paint phase and the
  // tool panels hidden (View > Hide Everything), at rest, holding the keys.
  void Start_Hidden() {
    const std::string project = desk_.Dir() + "/labels.CD4";
    const std::string exe = VELMOR4_EXE;
    std::error_code ec;
    std::filesystem::copy_file(exe.substr(0, exe.find_last_of('/')) + "/Templates/CD labels.CD4", project, ec);
    ASSERT_FALSE(ec) << ec.message();
    Start_Program("wait 5\nanswer open " + project + "\nmenu 302\nwait 5\nmenu 2701\nwait 5\nmenu 508\nwait 5\n");
    if (HasFatalFailure()) return;
    // Where the panels show: the left of the window, which with them
    // hidden is the document view's plain background beside the disc.
    ASSERT_TRUE(Desk::Wait_For([&] { return Uniformity(Strip()) > 0.97; }, 30))
        << "the panels are hidden: the window's left is plain (" << Uniformity(Strip()) << ")";
    hidden_ = Strip();
  }

  Shot Strip() { return Grab(desk_.Dpy(), main_.x + 5, main_.y + 100, 120, 440); }

  // The program's dialogs now: its windows but the main one and pop-ups
  // (an alert over an alert belongs to the first, not to the main window).
  int Dialogs() {
    int n = 0;
    for (const XWin& w : desk_.Windows()) n += !w.override_redirect && w.id != main_.id && w.top != main_.top;
    return n;
  }

  // A burst of letters typed at once, as an input method commits a word:
  // exactly one hint comes up, and stays the only one.
  void Burst_Brings_One_Hint(const std::string& when) {
    const size_t before = Count(desk_.Program_Errors(), kHint);
    ASSERT_TRUE(desk_.Xdotool({"type", "--delay", "0", "NEWTEXT"}));
    ASSERT_TRUE(Desk::Wait_For([&] { return Dialogs() >= 1; }, 30))
        << "a key nobody takes brought the hint " << when << " (" << desk_.Program_Errors() << ")";
    // The rest of the burst has come by now; watched for a while more.
    int most = 0;
    Desk::Wait_For(
        [&] {
          most = std::max(most, Dialogs());
          return false;
        },
        3);
    EXPECT_EQ(most, 1) << "alerts over the main window " << when;
    EXPECT_EQ(Count(desk_.Program_Errors(), kHint), before + 1) << when << ":\n" << desk_.Program_Errors();
    alert_ = XWin{};
    for (const XWin& w : desk_.Owned(main_.id)) {
      if (w.override_redirect) continue;
      alert_ = w;
      // Drawn: the alert's face, its text and button, not a black box.
      ASSERT_TRUE(Desk::Wait_For(
          [&] {
            const Shot s = Grab(desk_.Dpy(), w.x, w.y, w.w, w.h);
            size_t black = 0;
            for (uint32_t p : s.px) black += p == 0;
            return !s.px.empty() && black * 10 < s.px.size() && Uniformity(s) < 0.98;
          },
          30))
          << "the alert " << when << " is drawn";
    }
    ASSERT_NE(alert_.id, 0u) << "the hint is a dialog of the main window";
  }

  XWin alert_;
  Shot hidden_;
};

TEST_P(DeskAlerts, ABurstOfKeysUnderHiddenPanelsBringsOneHintAndTheSessionStillEnds) {
  Start_Hidden();
  if (HasFatalFailure()) return;

  Burst_Brings_One_Hint("after the first burst");
  if (HasFatalFailure()) return;
  desk_.Shoot(Mode() + "-hint-after-a-burst");
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(alert_); }, 30)) << "the hint has the keys";
  ASSERT_TRUE(desk_.Key("Escape"));
  ASSERT_TRUE(Desk::Wait_For([&] { return Dialogs() == 0; }, 30)) << "Escape closed the hint";
  ASSERT_TRUE(Desk::Wait_For([&] { return desk_.Keys_Go_To(main_); }, 30)) << "the keys are back with the window";
  ASSERT_TRUE(desk_.Key("Escape"));
  EXPECT_TRUE(Desk::Wait_For([&] { return Changed(hidden_, Strip()) > 0.2; }, 30))
      << "a second Escape brought the panels back";
  desk_.Shoot(Mode() + "-panels-back");

  // Hidden again by their shortcut, and a burst: the session ends (as a
  // desktop ends it) while the hint is up, within seconds.
  ASSERT_TRUE(desk_.Key("ctrl+e"));
  ASSERT_TRUE(Desk::Wait_For([&] { return Changed(hidden_, Strip()) < 0.03; }, 30)) << "Ctrl+E hid the panels";
  Burst_Brings_One_Hint("after the second burst");
  if (HasFatalFailure()) return;
  EXPECT_EQ(desk_.End_Program(20), 0) << "SIGTERM ended the program under the hint (" << desk_.Program_Errors()
                                      << ")";
  const std::string err = desk_.Program_Errors();
  EXPECT_EQ(err.find("X error"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(XvfbDesk, DeskAlerts, ::testing::Values(std::string(), std::string("openbox")),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                           return i.param.empty() ? std::string("Bare") : std::string("Openbox");
                         });

}  // namespace
