// The clipboard with a second program on a real X display: under an Xvfb
// of its own, the test process runs the sdl backend (whose clipboard owns
// the X selection) and xclip copies and pastes against it: text, pictures
// (one of several megabytes each way, which goes by INCR) and our own
// records. Skipped with a message when Xvfb or xclip is missing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "X11TestClient.h"
#include "XvfbTestServer.h"
#include "host/HostBackend.h"
#include "host/HostClipboard.h"
#include "host/HostCodecs.h"
#include "host/HostWin.h"
#include "pixel/ParsBMP.h"
#include "pixel/ParsQuik.h"
#include "pixel/SysPix.h"
#include "platform/SysScrap.h"
#include "platform/SysWin.h"

// The process's own environment, passed to each posix_spawnp of xclip so the child inherits the
// same variables as this test.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Generous bounds: what they guard against is a hang, not slowness.
constexpr int kProgramSeconds = 60;

// What the readers were given.
struct Pasted {
  // Which reader recorded the entry: "textr", "om" and "ph" fill bytes, "text" fills text, "mw"
  // fills width, height and pixels.
  std::string reader;
  std::vector<uint8> bytes;
  std::u16string text;
  int32 width = 0, height = 0;
  std::vector<uint8> pixels;  // 32-bit rows, blue green red
};
// Each reader call appends one entry. SetUp clears it, so a test sees only the calls its own
// pastes caused, in the order they came.
std::vector<Pasted> g_pasted;

// Copies the n bytes, so the entry stays valid after the clipboard's buffer is gone.
void Rec(const char* name, const uint8* d, uint32 n) {
  Pasted p;
  p.reader = name;
  p.bytes.assign(d, d + n);
  g_pasted.push_back(p);
}
void Textr(const uint8* d, uint32 n) { Rec("textr", d, n); }
void Om(const uint8* d, uint32 n) { Rec("om", d, n); }
void Ph(const uint8* d, uint32 n) { Rec("ph", d, n); }
// Copies units up to the first zero or the span's end, so a zero-terminated text yields no
// trailing zero. The int32 is ignored, and returning true reports the text as taken.
bool8 Inject(CUStrSpan t, int32) {
  Pasted p;
  p.reader = "text";
  for (size_t i = 0; i < t.size() && t[i] != 0; ++i) p.text += t[i];
  g_pasted.push_back(p);
  return true;
}
// Width and height come from the bounds of the picture's fore pixel map. Rows are copied only at
// 32 bits a pixel; at any other depth pixels stays empty.
void Mw(a_picture_scan_rec& scan) {
  Pasted p;
  p.reader = "mw";
  const PixMap& pm = *Get_GWorld_PixMap(scan.body.fore);
  p.width = pm.bounds.right - pm.bounds.left;
  p.height = pm.bounds.bottom - pm.bounds.top;
  if (pm.pixelSize == 32) {
    for (int32 y = 0; y < p.height; ++y) {
      // Rows start PixMap_RowBytes apart, but only width * 4 bytes of each are kept, so p.pixels
      // is packed without row padding.
      const uint8* r = reinterpret_cast<const uint8*>(pm.baseAddr) + size_t(y) * PixMap_RowBytes(pm);
      p.pixels.insert(p.pixels.end(), r, r + size_t(p.width) * 4);
    }
  }
  g_pasted.push_back(p);
}

// A 32-bit pixel map over our own rows, of pixels that do not compress.
struct NoiseMap {
  std::vector<uint8> pixels;
  PixMap pm{};
  // Fills w * h * 4 bytes. The fourth byte of each pixel is 0, and the others take bits 23 to 30
  // of a running seed, so the same seed always gives the same pixels.
  NoiseMap(int16 w, int16 h, uint32 seed) {
    pixels.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      // The zero fourth byte lets the tests check how it comes back: 255 after a PNG round trip, 0
      // after the program pastes a picture.
      pixels[i] = i % 4 == 3 ? 0 : uint8(seed >> 23);
    }
    // pm points into pixels, so the map must outlive every use of pm, and pixels must not be
    // resized afterwards.
    pm.baseAddr = reinterpret_cast<Ptr>(pixels.data());
    // The int16 row width must fit w * 4; the largest map here is 1200 wide, giving 4800.
    pm.rowBytes = int16(w * 4);
    pm.rowBytes32 = uint32(w) * 4;
    // Top, left, bottom, right; Mw takes right - left as the width and bottom - top as the height.
    pm.bounds = Rect{0, 0, h, w};
    pm.pixelSize = 32;
  }
};

// Yields an empty vector when the file cannot be opened.
std::vector<uint8> Read_All(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void Write_All(const std::string& path, const std::vector<uint8>& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Lets the program answer other programs for a moment, as its event loop does.
void Pump_A_While(int ms) {
  // PeekMessage runs only to give the backend a turn. PM_NOREMOVE leaves any message queued, and
  // poll with no descriptors just sleeps 2 ms between rounds.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    poll(nullptr, 0, 2);
  }
}

class XvfbClipboard : public ::testing::Test {
 protected:
  // Runs once for the suite. A missing tool or folder leaves a message in skip_, and SetUp then
  // fails every test with it.
  static void SetUpTestSuite() {
    if (!On_Path("Xvfb")) {
      skip_ = Missing_Tool_Message("Xvfb");
      return;
    }
    if (!On_Path("xclip")) {
      skip_ = Missing_Tool_Message("xclip");
      return;
    }
    const char* base = std::getenv("TMPDIR");
    // TMPDIR is used unless it is unset or empty. mkdtemp rewrites the six X's in place, so it
    // needs a writable, zero-terminated copy.
    std::string t = std::string(base && *base ? base : "/tmp") + "/velmor-xclip-XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back(0);
    if (mkdtemp(buf.data()) == nullptr) {
      skip_ = "no temporary folder";
      return;
    }
    dir_ = buf.data();
    // display_ is kept for the failure message in SetUp and for X11TestClient.
    started_ = xvfb_.Start_Backend("800x600x24", kProgramSeconds);
    display_ = xvfb_.Display();
  }

  static void TearDownTestSuite() {
    xvfb_.Stop();
    started_ = false;
    // The folder is removed only if SetUpTestSuite created one.
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  void SetUp() override {
    // GTEST_FAIL returns from SetUp, and gtest then skips the test body.
    if (!skip_.empty()) GTEST_FAIL() << skip_;
    ASSERT_TRUE(started_) << "the sdl backend did not start on the private Xvfb " << display_;
    ParsBMP_Init();  // the clipboard's bitmap reader
    // The clipboard state and the wait limit are reset before the readers are installed, so no
    // earlier test's data reaches this test's readers.
    Host_Clipboard_Reset();
    Host_Clipboard_Set_Wait_Limit(10000);
    g_pasted.clear();
    // The aggregate's order decides which callback serves which kind: Textr, Om, Ph, Inject, Mw.
    Scrap_Set_Readers(a_scrap_readers{Textr, Om, Ph, Inject, Mw});
  }
  void TearDown() override {
    // Empty readers keep later code from appending to g_pasted; the wait limit goes back to 2000.
    Scrap_Set_Readers(a_scrap_readers{});
    Host_Clipboard_Set_Wait_Limit(2000);
  }

  // Runs xclip with args, its output to out (when given) and its input from
  // in, while the program answers clipboard requests. The exit status.
  static int Xclip(const std::vector<std::string>& args, const std::string& out = "",
                   const std::string& in = "") {
    std::vector<std::string> all = {"xclip", "-selection", "clipboard"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of all, which must stay alive and unchanged until posix_spawnp
    // returns.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Standard input comes from in or /dev/null. Standard output goes to out, created or truncated
    // with mode 0600, or to /dev/null. Standard error is inherited.
    posix_spawn_file_actions_addopen(&fa, 0, in.empty() ? "/dev/null" : in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xclip", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // -1 stands for a failed spawn, for an end by signal and for a timeout alike.
    if (rc != 0) return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kProgramSeconds);
    // The wait polls and pumps between polls, because this process owns the selection xclip asks
    // for. A blocking waitpid would leave xclip waiting for an answer that never comes.
    for (;;) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (std::chrono::steady_clock::now() >= end) {
        // After kProgramSeconds the child is killed and reaped, so no zombie or stray owner is
        // left, and a failure is recorded.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "xclip did not end";
        return -1;
      }
      Pump_A_While(2);
    }
  }

  // What xclip reads of one type from the clipboard.
  static std::vector<uint8> Xclip_Out(const std::string& type) {
    const std::string out = dir_ + "/out";
    // A nonzero exit only adds a failure; whatever xclip wrote is still returned.
    EXPECT_EQ(Xclip({"-o", "-t", type}, out), 0) << type;
    return Read_All(out);
  }

  // xclip copies bytes as type, and the desktop's clipboard holds them (xclip
  // leaves a process behind that answers until another program copies).
  static void Xclip_In(const std::string& type, const std::vector<uint8>& bytes) {
    const std::string in = dir_ + "/in";
    Write_All(in, bytes);
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
    // after it.
    ASSERT_EQ(Xclip({"-i", "-t", type}, "", in), 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kProgramSeconds);
    std::vector<uint8> now;
    // Waits until the program's clipboard reports exactly these bytes for the type, so the next
    // paste is sure to meet xclip's data.
    while (!Host_Clipboard_Published(type, now) || now != bytes) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << type << " never reached the clipboard";
      Pump_A_While(20);
    }
  }

  // Shared by every test of the suite; set in SetUpTestSuite and cleared in TearDownTestSuite.
  static inline std::string skip_, dir_, display_;
  static inline bool started_ = false;
  static inline XvfbTestServer xvfb_;
};

std::vector<uint8> Bytes(const std::string& s) { return std::vector<uint8>(s.begin(), s.end()); }

std::vector<uint8> U16(const std::u16string& s) {
  // UTF-16 units in native byte order plus one zero unit: u"many" gives 10 bytes, the last two
  // zero.
  std::vector<uint8> b((s.size() + 1) * 2, 0);
  std::memcpy(b.data(), s.data(), s.size() * 2);
  return b;
}

TEST_F(XvfbClipboard, WhatTheProgramCopiesXclipReads) {
  const std::vector<uint8> rec = {1, 0, 2, 0, 255, 7};
  NoiseMap m(3, 2, 5);
  Scrap_Clear();
  Scrap_Add_Ptr(rec.data(), uint32(rec.size()), SCRAP_PH);
  Scrap_Add_PixMap(m.pm);
  // The carriage return is expected back as a line feed; the program's own text separates lines
  // with \r.
  const std::vector<uint8> text = U16(u"Gr\u00fc\u00dfe \u20ac\rzweite");
  Scrap_Add_Ptr(text.data(), uint32(text.size()), SCRAP_UNICODETEXT);

  const std::vector<uint8> t = Xclip_Out("TARGETS");
  const std::string list(t.begin(), t.end());
  for (const char* want : {"TARGETS", "UTF8_STRING", "STRING", "image/png", "image/bmp", "application/x-velmor4-photo"})
    EXPECT_NE(list.find(want), std::string::npos) << want << " in\n" << list;
  EXPECT_EQ(Xclip_Out("UTF8_STRING"), Bytes("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\nzweite"));
  // STRING is Latin-1: ü and ß map to single bytes, and the euro sign, which Latin-1 lacks,
  // becomes '?'.
  EXPECT_EQ(Xclip_Out("STRING"), Bytes("Gr\xFC\xDF" "e ?\nzweite"));
  EXPECT_EQ(Xclip_Out("application/x-velmor4-photo"), rec);
  const std::vector<uint8> png = Xclip_Out("image/png");
  HostImageBuffer decoded;
  ASSERT_EQ(Host_Decode_PNG(png.data(), png.size(), Host_Buffer_Sink(decoded)), HC_OK);
  ASSERT_EQ(decoded.pixels.size(), m.pixels.size());
  for (size_t i = 0; i < m.pixels.size(); ++i)
    ASSERT_EQ(decoded.pixels[i], i % 4 == 3 ? 255 : m.pixels[i]) << i;
  const std::vector<uint8> bmp = Xclip_Out("image/bmp");
  // A 14-byte file header, a 40-byte info header and the pixels: here 3 * 2 * 4 = 24 bytes, so 78
  // in all.
  ASSERT_EQ(bmp.size(), 14u + 40 + m.pixels.size());
  EXPECT_EQ(std::vector<uint8>(bmp.end() - std::ptrdiff_t(m.pixels.size()), bmp.end()), m.pixels);
  // A type that is not offered gives nothing.
  const std::string out = dir_ + "/out";
  // image/jpeg is not among the targets offered, so xclip exits with a nonzero status.
  EXPECT_NE(Xclip({"-o", "-t", "image/jpeg"}, out), 0);
}

// Several targets in one request (MULTIPLE): each one we have is given,
// the others are marked refused.
TEST_F(XvfbClipboard, SeveralTargetsAtOnce) {
  const std::vector<uint8> rec = {3, 1, 4};
  const std::vector<uint8> text = U16(u"many");
  Scrap_Clear();
  Scrap_Add_Ptr(rec.data(), uint32(rec.size()), SCRAP_PH);
  Scrap_Add_Ptr(text.data(), uint32(text.size()), SCRAP_UNICODETEXT);
  X11TestClient client(display_);
  ASSERT_TRUE(client.Ok());
  // The four answers are expected in this order: text, timestamp, a refused type, then the record.
  client.Request({"UTF8_STRING", "TIMESTAMP", "image/jpeg", "application/x-velmor4-photo"});
  std::vector<X11TestAnswer> a;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kProgramSeconds);
  while (!client.Answered(a)) {
    ASSERT_LT(std::chrono::steady_clock::now(), end) << "no answer";
    Pump_A_While(5);
  }
  ASSERT_EQ(a.size(), 4u);
  EXPECT_TRUE(a[0].given);
  // The text was added with a trailing zero unit, yet the answer carries none.
  EXPECT_EQ(a[0].bytes, Bytes("many"));
  EXPECT_TRUE(a[1].given);
  ASSERT_EQ(a[1].items.size(), 1u);
  // TIMESTAMP answers with one nonzero item.
  EXPECT_NE(a[1].items[0], 0);
  EXPECT_FALSE(a[2].given);
  EXPECT_TRUE(a[3].given);
  EXPECT_EQ(a[3].bytes, rec);
}

TEST_F(XvfbClipboard, WhatXclipCopiesTheProgramPastes) {
  Xclip_In("UTF8_STRING", Bytes("eins\nzwei \xE2\x82\xAC"));
  ASSERT_TRUE(Scrap_Paste());
  ASSERT_EQ(g_pasted.size(), 1u);
  // The line feed from xclip arrives as \r.
  EXPECT_EQ(g_pasted[0].text, u"eins\rzwei \u20ac");

  // Replacing the clipboard with a record type sends the paste to the "om" reader instead of the
  // text reader.
  Xclip_In("application/x-velmor4-text-object", {9, 0, 8, 0});
  g_pasted.clear();
  ASSERT_TRUE(Scrap_Paste());
  ASSERT_EQ(g_pasted.size(), 1u);
  EXPECT_EQ(g_pasted[0].reader, "om");
  EXPECT_EQ(g_pasted[0].bytes, (std::vector<uint8>{9, 0, 8, 0}));

  const std::vector<uint8> bgra = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255};
  std::vector<uint8> png;
  // Three opaque pixels in one row of 12 bytes.
  ASSERT_EQ(Host_Encode_PNG(HostImageSource{bgra.data(), 3, 1, 12, 72}, false, png), HC_OK);
  Xclip_In("image/png", png);
  g_pasted.clear();
  ASSERT_TRUE(Scrap_Paste());
  ASSERT_EQ(g_pasted.size(), 1u);
  EXPECT_EQ(g_pasted[0].reader, "mw");
  // The opaque alpha arrives as 0, the same as the fourth byte of the program's own maps.
  EXPECT_EQ(g_pasted[0].pixels, (std::vector<uint8>{10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0}));

  // Damaged picture data pastes nothing.
  Xclip_In("image/png", std::vector<uint8>(png.begin(), png.begin() + 40));
  g_pasted.clear();
  EXPECT_FALSE(Scrap_Paste());
  EXPECT_TRUE(g_pasted.empty());
}

TEST_F(XvfbClipboard, LargePicturesGoInPiecesBothWays) {
  uint32 sent0 = 0, received0 = 0, sent = 0, received = 0;
  // The INCR counters are cumulative, so the test compares differences.
  Host_X11_Clipboard_Incr_Counts(sent0, received0);
  // 1000 x 1000 pixels: a 4 MB bitmap, and a PNG of about 3 MB.
  NoiseMap m(1000, 1000, 11);
  Scrap_Clear();
  Scrap_Add_PixMap(m.pm);
  const std::vector<uint8> bmp = Xclip_Out("image/bmp");
  ASSERT_EQ(bmp.size(), 14u + 40 + m.pixels.size());
  EXPECT_TRUE(std::equal(m.pixels.begin(), m.pixels.end(), bmp.begin() + 54));
  const std::vector<uint8> png = Xclip_Out("image/png");
  // Above 2u << 20 = 2,097,152 bytes, which shows the noise did not compress away.
  EXPECT_GT(png.size(), 2u << 20);
  HostImageBuffer decoded;
  ASSERT_EQ(Host_Decode_PNG(png.data(), png.size(), Host_Buffer_Sink(decoded)), HC_OK);
  ASSERT_EQ(decoded.info.width, 1000);
  ASSERT_EQ(decoded.pixels.size(), m.pixels.size());
  // Only the first three bytes of each pixel are compared, since the fourth comes back as 255
  // instead of 0.
  for (size_t i = 0; i < m.pixels.size(); i += 4)
    ASSERT_TRUE(std::equal(m.pixels.begin() + std::ptrdiff_t(i), m.pixels.begin() + std::ptrdiff_t(i) + 3,
                           decoded.pixels.begin() + std::ptrdiff_t(i)))
        << i;
  Host_X11_Clipboard_Incr_Counts(sent, received);
  // Two incremental sends: one for the bitmap, one for the PNG.
  EXPECT_EQ(sent - sent0, 2u);

  // The other way: a PNG of 1200 x 1000 noisy pixels from xclip.
  NoiseMap big(1200, 1000, 23);
  // An alpha of 255 makes the source fully opaque.
  for (size_t i = 3; i < big.pixels.size(); i += 4) big.pixels[i] = 255;
  std::vector<uint8> big_png;
  ASSERT_EQ(Host_Encode_PNG(HostImageSource{big.pixels.data(), 1200, 1000, 4800, 72}, false, big_png), HC_OK);
  // Above 3u << 20 = 3,145,728 bytes.
  ASSERT_GT(big_png.size(), 3u << 20);
  Xclip_In("image/png", big_png);
  // The counters are read again after xclip's copy, so the difference counts only the paste.
  Host_X11_Clipboard_Incr_Counts(sent0, received0);
  g_pasted.clear();
  ASSERT_TRUE(Scrap_Paste());
  ASSERT_EQ(g_pasted.size(), 1u);
  ASSERT_EQ(g_pasted[0].width, 1200);
  ASSERT_EQ(g_pasted[0].pixels.size(), big.pixels.size());
  for (size_t i = 0; i < big.pixels.size(); i += 4)
    ASSERT_TRUE(std::equal(big.pixels.begin() + std::ptrdiff_t(i), big.pixels.begin() + std::ptrdiff_t(i) + 3,
                           g_pasted[0].pixels.begin() + std::ptrdiff_t(i)))
        << i;
  Host_X11_Clipboard_Incr_Counts(sent, received);
  // Exactly one incoming incremental transfer, the PNG pasted.
  EXPECT_EQ(received - received0, 1u);
}

TEST_F(XvfbClipboard, AnotherProgramCopyingEndsOurs) {
  const std::vector<uint8> rec = {4, 4};
  Scrap_Clear();
  Scrap_Add_Ptr(rec.data(), uint32(rec.size()), SCRAP_PH);
  uint32 kind = 0;
  // The record is on offer while this program owns the clipboard.
  ASSERT_TRUE(Is_Scrap_Available(kind, SCRAP_PH));
  Xclip_In("UTF8_STRING", Bytes("theirs"));
  // xclip's copy takes the ownership, so the record is no longer on offer.
  EXPECT_FALSE(Is_Scrap_Available(kind, SCRAP_PH));
  ASSERT_TRUE(Scrap_Paste());
  ASSERT_EQ(g_pasted.size(), 1u);
  EXPECT_EQ(g_pasted[0].text, u"theirs");
}

// An owner of the clipboard that never answers (an xclip that is stopped):
// the paste gives up after the wait limit and pastes nothing.
TEST_F(XvfbClipboard, AnOwnerThatNeverAnswersGivesNothingToPaste) {
  const std::string in = dir_ + "/in";
  Write_All(in, Bytes("frozen"));
  // -quiet keeps xclip in the foreground, so the spawned pid is the owner that gets stopped.
  std::vector<std::string> all = {"xclip", "-selection", "clipboard", "-quiet", "-i", in};
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Output and errors are silenced; standard input stays inherited, as the file to copy comes from
  // the arguments.
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, "xclip", &fa, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&fa);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kProgramSeconds);
  while (Host_Clipboard_Published_Text() != "frozen" && std::chrono::steady_clock::now() < end) Pump_A_While(20);
  // Stopped, xclip still owns the selection but can answer nothing.
  kill(pid, SIGSTOP);
  uint32 kind = 0;
  // A lower wait limit makes both calls time out soon, well inside the kProgramSeconds bound
  // checked below.
  Host_Clipboard_Set_Wait_Limit(300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Scrap_Paste());
  EXPECT_FALSE(Is_Scrap_Available(kind, SCRAP_UNICODETEXT));
  const auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(g_pasted.empty());
  EXPECT_LT(spent, std::chrono::seconds(kProgramSeconds));
  // Killing and reaping the owner frees the selection for the steps that follow.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // Once it is gone, copying and pasting work again.
  const std::vector<uint8> rec = {6};
  // Adding a record makes this program the owner again, so the paste is served locally; g_pasted
  // is still empty from the step before.
  Scrap_Clear();
  Scrap_Add_Ptr(rec.data(), uint32(rec.size()), SCRAP_TEXTR);
  ASSERT_TRUE(Scrap_Paste());
  ASSERT_EQ(g_pasted.size(), 1u);
  EXPECT_EQ(g_pasted[0].reader, "textr");
}

}  // namespace
