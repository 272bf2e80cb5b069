// The desktop backend on an X server of the test's own: every way pixels
// of a window change reaches the display, what the X server then holds is
// exactly what the window layer composes, only what changed is composed and
// sent, and passes at rest send nothing. Skipped with a message when Xvfb
// is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "X11TestScreen.h"
#include "XvfbTestServer.h"
#include "host/HostBackend.h"
#include "host/HostGdi.h"
#include "host/HostMenu.h"
#include "host/HostWin.h"
#include "host/HostWinCore.h"

namespace {

COLORREF g_paint_colour = RGB(255, 255, 255);

LRESULT Paint_Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ERASEBKGND) return 1;
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH b = CreateSolidBrush(g_paint_colour);
    FillRect(dc, &ps.rcPaint, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

class SdlPresent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!On_Path("Xvfb")) {
      skip_ = Missing_Tool_Message("Xvfb");
      return;
    }
    started_ = xvfb_.Start_Backend("640x480x24", 60);
  }
  static void TearDownTestSuite() {
    xvfb_.Stop();
    started_ = false;
  }

  void SetUp() override {
    if (!skip_.empty()) GTEST_FAIL() << skip_;
    ASSERT_TRUE(started_) << "the sdl backend did not start on the private Xvfb " << xvfb_.Display();
    WNDCLASS wc;
    wc.lpfnWndProc = Paint_Proc;
    wc.lpszClassName = "SDLPRESENT";
    RegisterClass(&wc);
    g_paint_colour = RGB(255, 255, 255);
    top_ = CreateWindowEx(0, "SDLPRESENT", u"present", WS_POPUP | WS_VISIBLE, kX, kY, kW, kH, nullptr, nullptr,
                          nullptr, nullptr);
    child_ = CreateWindowEx(0, "SDLPRESENT", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 200, 120, top_,
                            nullptr, nullptr, nullptr);
    ASSERT_TRUE(top_ && child_);
    Settle();
  }
  void TearDown() override {
    if (top_) DestroyWindow(top_);
    Passes(5);
  }

  // Passes of the idle loop: input taken, paints done, the display brought
  // up to date.
  static void Passes(int n) {
    for (int i = 0; i < n; ++i) {
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
  }

  // What the X server shows where the window is, as 0xRRGGBB.
  std::vector<uint32> Screen() const {
    std::vector<uint32> out;
    X11_Test_Screen(xvfb_.Display(), kX, kY, kW, kH, out);
    return out;
  }
  // What the window layer composes for the window.
  std::vector<uint32> Composed() const {
    std::vector<uint32> px;
    int32 w = 0, h = 0;
    if (!hostwin::Compose_Frame(top_, px, w, h) || w != kW || h != kH) return {};
    for (uint32& v : px) v &= 0xFFFFFFu;
    return px;
  }
  // Pixels where the screen and the composition differ.
  size_t Differences() const {
    const std::vector<uint32> a = Screen(), b = Composed();
    if (a.size() != b.size() || a.empty()) return size_t(-1);
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
  }
  // Passes until the screen shows the window as composed (the first
  // showing of a window takes the X server a moment); the bound guards
  // against a hang only.
  void Settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    do Passes(3);
    while (Differences() != 0 && std::chrono::steady_clock::now() < end);
    ASSERT_EQ(Differences(), 0u) << "the window never showed";
  }
  static HostDisplaySent Sent() {
    HostDisplaySent s;
    EXPECT_TRUE(Host_Backend_Sent(s));
    return s;
  }

  static constexpr int32 kX = 40, kY = 30, kW = 300, kH = 200;
  HWND top_ = nullptr, child_ = nullptr;
  static inline std::string skip_;
  static inline bool started_ = false;
  static inline XvfbTestServer xvfb_;
};

// Each way drawing reaches a window, outside and inside a paint: once the
// idle loop has passed, the X server shows it, and only the part drawing
// reached was composed (a whole composition is the window's 300 x 200).
TEST_F(SdlPresent, EveryWayOfDrawingIsShownAndOnlyItsPartComposed) {
  using Step = std::function<void(HWND top, HWND child)>;
  struct Case {
    const char* name;
    Step draw;
    uint64 most_composed;  // pixels composed at most; 0: a change of layout, the whole window
    Step prepare = nullptr;  // done and shown before
  };
  const auto with_dc = [](HWND h, const std::function<void(HDC)>& f) {
    HDC dc = GetDC(h);
    f(dc);
    ReleaseDC(h, dc);
  };
  const Case cases[] = {
      {"FillRect through GetDC",
       [&](HWND, HWND c) {
         with_dc(c, [](HDC dc) {
           RECT r{10, 10, 30, 20};
           FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         });
       },
       20 * 10},
      {"SetPixel", [&](HWND, HWND c) { with_dc(c, [](HDC dc) { SetPixel(dc, 50, 40, RGB(200, 10, 10)); }); }, 1},
      {"BitBlt from a memory bitmap",
       [&](HWND, HWND c) {
         HDC win = GetDC(c);
         HDC mem = CreateCompatibleDC(win);
         HBITMAP bm = CreateCompatibleBitmap(win, 16, 16);
         ReleaseDC(c, win);
         HGDIOBJ old = SelectObject(mem, bm);
         RECT r{0, 0, 16, 16};
         FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
         with_dc(c, [&](HDC dc) { BitBlt(dc, 100, 60, 16, 16, mem, 0, 0, SRCCOPY); });
         SelectObject(mem, old);
         DeleteObject(bm);
         DeleteDC(mem);
       },
       16 * 16},
      {"StretchDIBits",
       [&](HWND, HWND c) {
         std::vector<uint32> px(8 * 4, 0x0000FF00u);
         BITMAPINFO bi{};
         bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
         bi.bmiHeader.biWidth = 8;
         bi.bmiHeader.biHeight = -4;
         bi.bmiHeader.biPlanes = 1;
         bi.bmiHeader.biBitCount = 32;
         with_dc(c, [&](HDC dc) {
           StretchDIBits(dc, 5, 90, 16, 8, 0, 0, 8, 4, px.data(), &bi, DIB_RGB_COLORS, SRCCOPY, px.size() * 4);
         });
       },
       16 * 8},
      {"SetDIBits into the window's own surface",
       [&](HWND, HWND c) {
         HBITMAP surface = Host_Window_Surface(c);
         const HostSurface* info = Host_Surface(surface);
         ASSERT_NE(info, nullptr);
         std::vector<uint32> px(size_t(info->width) * size_t(info->height), 0x000000FFu);
         BITMAPINFO bi{};
         bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
         bi.bmiHeader.biWidth = info->width;
         bi.bmiHeader.biHeight = -info->height;
         bi.bmiHeader.biPlanes = 1;
         bi.bmiHeader.biBitCount = 32;
         with_dc(c, [&](HDC dc) {
           SetDIBits(dc, surface, 0, uint32(info->height), px.data(), &bi, DIB_RGB_COLORS, px.size() * 4);
         });
       },
       200 * 120},
      {"ScrollDC",
       [&](HWND, HWND c) {
         with_dc(c, [](HDC dc) {
           RECT area{0, 0, 60, 120};
           ScrollDC(dc, 10, 0, &area, &area, nullptr, nullptr);
         });
       },
       60 * 120,
       [&](HWND, HWND c) {
         with_dc(c, [](HDC dc) {
           RECT r{0, 0, 20, 120};
           FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         });
       }},
      {"a menu bar's title changed",
       [&](HWND t, HWND) {
         ModifyMenuA(GetMenu(t), 0, MF_BYPOSITION | MF_STRING, 1, "Changed");
         DrawMenuBar(t);
       },
       uint64(kW) * 40,
       [&](HWND t, HWND) {
         Host_Menu_Install();
         HMENU bar = CreateMenu();
         AppendMenuA(bar, MF_STRING, 1, "File");
         SetMenu(t, bar);
         DrawMenuBar(t);
       }},
      {"a paint after InvalidateRect",
       [&](HWND, HWND c) {
         g_paint_colour = RGB(30, 60, 90);
         RECT r{40, 30, 80, 50};
         InvalidateRect(c, &r, false);
       },
       40 * 20},
      {"the window drawn into the parent's surface under a child",
       [&](HWND t, HWND) {
         with_dc(t, [](HDC dc) {
           RECT r{0, 0, 300, 200};
           FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
         });
       },
       300 * 200},
      {"a child moved", [&](HWND, HWND c) { SetWindowPos(c, nullptr, 60, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, 0},
      {"a child hidden", [&](HWND, HWND c) { ShowWindow(c, SW_HIDE); }, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    if (HasFatalFailure()) return;
    if (k.prepare) {
      k.prepare(top_, child_);
      Settle();
    }
    const std::vector<uint32> before = Screen();
    const HostDisplaySent was = Sent();
    k.draw(top_, child_);
    Passes(3);
    const HostDisplaySent now = Sent();
    EXPECT_NE(Screen(), before) << "the drawing changed nothing on the screen";
    EXPECT_EQ(Differences(), 0u) << "the screen does not show what the window layer composes";
    EXPECT_GT(now.updates, was.updates);
    const uint64 composed = now.composed - was.composed;
    if (k.most_composed == 0) EXPECT_EQ(composed, uint64(kW) * kH);
    else EXPECT_LE(composed, k.most_composed);
  }
}

// At rest nothing is composed or sent: passes with no change, reading the
// window's pixels, and drawing what is there already.
TEST_F(SdlPresent, PassesAtRestSendNothing) {
  const HostDisplaySent was = Sent();
  Passes(50);
  HDC dc = GetDC(child_);
  EXPECT_NE(GetPixel(dc, 5, 5), CLR_INVALID);
  ReleaseDC(child_, dc);
  Passes(50);
  const HostDisplaySent idle = Sent();
  EXPECT_EQ(idle.updates, was.updates);
  EXPECT_EQ(idle.composed, was.composed) << "a pass at rest composed pixels";
  EXPECT_EQ(idle.pixels, was.pixels);
  // White on white: composed, nothing sent.
  dc = GetDC(child_);
  RECT r{0, 0, 30, 30};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(child_, dc);
  Passes(5);
  const HostDisplaySent same = Sent();
  EXPECT_LE(same.composed - idle.composed, 30u * 30u);
  EXPECT_EQ(same.updates, idle.updates) << "drawing that changed no pixel was sent";
  EXPECT_EQ(same.pixels, idle.pixels);
  EXPECT_EQ(Differences(), 0u);
}

}  // namespace
