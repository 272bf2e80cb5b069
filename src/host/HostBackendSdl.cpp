// The SDL2 backend: every visible top-level window of ours is an SDL window
// showing its composed pixels; SDL's input becomes messages. The clipboard
// is the X11 selection owner of HostClipboardX11.cpp where an X display is
// reachable, else SDL's own, which carries text only. Sounds go to SDL's
// queued audio, alerts to SDL's message box.
#include <SDL.h>
#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "host/HostAlertBox.h"
#include "host/HostAudio.h"
#include "host/HostBackend.h"
#include "host/HostByteOrder.h"
#include "host/HostClipboard.h"
#include "host/HostClock.h"
#include "host/HostMenu.h"
#include "host/HostSdlX11.h"
#include "host/HostTextInput.h"
#include "host/HostUtf.h"
#include "host/HostWinCore.h"

namespace {

// A window is shown again only when what it shows may have changed (its
// content key moved: drawing into its surfaces, inside paint brackets or
// not, moves, sizes), and then only the rows and columns that differ from
// what the display holds are sent. At rest nothing is drawn or sent.
constexpr size_t kMaxBands = 32;  // more changed bands than this go as one rectangle
// At rest SDL is not asked to pump its events (which reads the display
// connection several times) unless a poll says input waits; it still pumps
// this often whatever the poll says.
constexpr uint32 kPumpAnywayMs = 250;
// Likewise the clipboard's connection is served when the same poll finds
// something on it, and, while it is not quiet (a long transfer under way,
// events Xlib took in during a request of ours), at least this often.
constexpr uint32 kClipboardAnywayMs = 100;

int32 Vk_Of(SDL_Keycode k, bool& extended) {
  extended = false;
  if (k >= SDLK_a && k <= SDLK_z) return int32('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return int32('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + int32(k - SDLK_F1);
  if (k >= SDLK_F13 && k <= SDLK_F24) return VK_F1 + 12 + int32(k - SDLK_F13);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD0 + 1 + int32(k - SDLK_KP_1);
  switch (k) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_KP_ENTER: extended = true; return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_INSERT: extended = true; return VK_INSERT;
    case SDLK_DELETE: extended = true; return VK_DELETE;
    case SDLK_HOME: extended = true; return VK_HOME;
    case SDLK_END: extended = true; return VK_END;
    case SDLK_PAGEUP: extended = true; return VK_PRIOR;
    case SDLK_PAGEDOWN: extended = true; return VK_NEXT;
    case SDLK_LEFT: extended = true; return VK_LEFT;
    case SDLK_RIGHT: extended = true; return VK_RIGHT;
    case SDLK_UP: extended = true; return VK_UP;
    case SDLK_DOWN: extended = true; return VK_DOWN;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: extended = true; return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_APPLICATION: return VK_APPS;
    default: return 0;
  }
}

SDL_SystemCursor Sdl_Cursor_Of(uint32 id) {
  switch (id) {
    case IDC_IBEAM: return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT: return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_APPSTARTING: return SDL_SYSTEM_CURSOR_WAITARROW;
    case IDC_CROSS: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case IDC_SIZENWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case IDC_SIZENESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case IDC_SIZEWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case IDC_SIZENS: return SDL_SYSTEM_CURSOR_SIZENS;
    case IDC_SIZEALL: return SDL_SYSTEM_CURSOR_SIZEALL;
    case IDC_NO: return SDL_SYSTEM_CURSOR_NO;
    case IDC_HAND: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// The clipboard without X11 (Wayland alone): SDL's text. Pictures and our
// own formats stay within the program.
class SdlTextClipboard : public HostClipboardPeer {
 public:
  bool Take(std::shared_ptr<HostClipboardOffer> offer) override {
    const std::vector<uint8>* b = nullptr;
    std::string text;
    if (offer->Bytes("UTF8_STRING", b)) text.assign(b->begin(), b->end());
    SDL_SetClipboardText(text.c_str());
    ours_ = std::move(offer);
    published_ = text;
    return true;
  }
  uint64 Holder() override {
    const std::string now = Current();
    if (ours_ && now == published_) return kSelf;
    ours_.reset();
    if (now.empty()) return 0;
    if (now != foreign_) {
      foreign_ = now;
      ++serial_;
    }
    return serial_;
  }
  bool Types(std::vector<std::string>& out) override {
    out.clear();
    if (ours_) out = ours_->Types();
    else if (!Current().empty()) out.push_back("UTF8_STRING");
    return true;
  }
  bool Read(const std::string& type, uint64 max, std::vector<uint8>& out) override {
    out.clear();
    if (ours_) {
      const std::vector<uint8>* b = nullptr;
      if (!ours_->Bytes(type, b) || b->size() > max) return false;
      out = *b;
      return true;
    }
    if (type != "UTF8_STRING") return false;
    const std::string now = Current();
    if (now.empty() || now.size() > max) return false;
    out.assign(now.begin(), now.end());
    return true;
  }

 private:
  static std::string Current() {
    std::string s;
    if (SDL_HasClipboardText()) {
      char* t = SDL_GetClipboardText();
      if (t != nullptr) {
        s = t;
        SDL_free(t);
      }
    }
    return s;
  }
  std::shared_ptr<HostClipboardOffer> ours_;
  std::string published_, foreign_;
  uint64 serial_ = 0;
};

// --- Audio ---------------------------------------------------------------------------------

// SDL's queued audio, run by a sound thread of ours: the device in the
// program's format (SDL converts to whatever the hardware takes, so any rate
// in range will do), and a device of its own for the beep.
//
// SDL's audio keeps threads of its own busy while it runs: an open device's
// thread feeds the hardware (silence when nothing plays), and on ALSA a
// thread looks for new sound cards ten times a second, reading the sound
// configuration and the cards every few seconds. So the audio runs only
// while sounds play: the sound thread starts it for a sound and, once
// nothing has played for kLingerMs, closes the devices and stops it; then
// the thread sleeps until the next sound is asked for. The program's device
// stays open in its eyes meanwhile: the next sound opens it again.
//
// The program's calls return at once (the sound thread does SDL's part),
// but for opening, which waits for the answer. A sound card that cannot be
// had is tried again only when a sound is asked for, and at most once in
// kRetryMs; in between such sounds pass in silence.
class SdlAudio : public HostAudioOutput {
 public:
  ~SdlAudio() override { Shutdown(); }

  bool Open(uint32 rate, uint16 bits) override {
    std::unique_lock<std::mutex> lock(mu_);
    Start_Thread();
    Command c;
    c.kind = Kind::OPEN;
    c.rate = rate;
    c.bits = bits;
    c.serial = ++asked_;
    const uint64 serial = c.serial;
    cmds_.push_back(std::move(c));
    wake_.notify_one();
    // Starting the audio may take a while (a sound server asked, the cards
    // looked at), never long; a thread held up for longer counts as no device.
    if (!done_.wait_for(lock, std::chrono::milliseconds(kOpenWaitMs), [&] { return answered_ >= serial; }))
      return false;
    return opened_;
  }
  void Close() override { Ask(Of(Kind::CLOSE)); }
  bool Play(const void* samples, uint32 len, uint32 /*rate*/, uint16 /*bits*/, bool /*cut_off*/) override {
    Command c;
    c.kind = Kind::PLAY;
    const uint8* b = static_cast<const uint8*>(samples);
    c.samples.assign(b, b + len);
    Ask(std::move(c));
    return true;
  }
  void Stop(bool /*was_playing*/) override { Ask(Of(Kind::STOP)); }
  void Beep() override { Ask(Of(Kind::BEEP)); }
  uint32 Device_Attempts() const override { return attempts_.load(); }
  // The sound thread closes what is open, stops the audio and ends; a later
  // sound starts it again.
  void Shutdown() override {
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (!thread_.joinable()) return;
      quit_ = true;
      wake_.notify_one();
    }
    thread_.join();
    std::lock_guard<std::mutex> lock(mu_);
    quit_ = false;
    cmds_.clear();
  }

 private:
  static constexpr uint32 kBeepRate = 22050;
  // The audio runs on for this long after the last sound ended, so that a
  // run of sounds finds it ready.
  static constexpr int kLingerMs = 2000;
  // A sound card that could not be had is not asked for again sooner.
  static constexpr int kRetryMs = 3000;
  static constexpr int kOpenWaitMs = 5000;

  using Clock = std::chrono::steady_clock;
  enum class Kind { OPEN, CLOSE, PLAY, STOP, BEEP };
  struct Command {
    Kind kind = Kind::STOP;
    uint32 rate = 0;
    uint16 bits = 0;
    uint64 serial = 0;            // OPEN: the answer's number
    std::vector<uint8> samples;   // PLAY
  };

  // The beep: a short tone with a fade-out, so it does not click; 16-bit
  // samples stored little-endian like every sample we queue.
  static std::vector<uint8> Make_Beep() {
    const uint32 n = kBeepRate * 12 / 100;  // 120 ms
    std::vector<uint8> bytes(size_t(n) * 2);
    for (uint32 i = 0; i < n; ++i) {
      const double t = double(i) / kBeepRate;
      const double fade = 1.0 - double(i) / n;
      const int16 s = int16(std::lround(6000.0 * fade * std::sin(2.0 * 3.14159265358979 * 880.0 * t)));
      Store_LE16(bytes.data() + 2 * size_t(i), uint16(s));
    }
    return bytes;
  }

  // --- The program's side (mu_ held where said) ---

  static Command Of(Kind kind) {
    Command c;
    c.kind = kind;
    return c;
  }

  void Ask(Command c) {
    std::lock_guard<std::mutex> lock(mu_);
    Start_Thread();
    cmds_.push_back(std::move(c));
    wake_.notify_one();
  }
  // mu_ held.
  void Start_Thread() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }

  // --- The sound thread ---

  void Run() {
    pthread_setname_np(pthread_self(), "velmor-sound");
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      if (quit_) break;
      if (!cmds_.empty()) {
        Command c = std::move(cmds_.front());
        cmds_.pop_front();
        lock.unlock();
        const bool ok = Handle(c);
        lock.lock();
        if (c.kind == Kind::OPEN) {
          opened_ = ok;
          answered_ = c.serial;
          done_.notify_all();
        }
        continue;
      }
      if (!started_) {
        // Nothing runs: asleep until a sound is asked for.
        wake_.wait(lock, [&] { return quit_ || !cmds_.empty(); });
        continue;
      }
      if (wake_.wait_until(lock, quiet_from_ + std::chrono::milliseconds(kLingerMs),
                           [&] { return quit_ || !cmds_.empty(); }))
        continue;
      lock.unlock();
      Release();
      lock.lock();
    }
    lock.unlock();
    Release();
    want_open_ = false;
    // What SDL keeps for this thread (its error text) goes with it: SDL
    // frees it by itself only for threads it made.
    SDL_TLSCleanup();
  }

  // One command; FALSE when it could not be done (an OPEN's answer).
  bool Handle(const Command& c) {
    switch (c.kind) {
      case Kind::OPEN:
        Close_Device();
        rate_ = c.rate;
        bits_ = c.bits;
        want_open_ = true;
        if (Device()) return true;
        want_open_ = false;
        return false;
      case Kind::CLOSE:
        Close_Device();
        want_open_ = false;
        return true;
      case Kind::PLAY: {
        if (!want_open_ || !Device()) return false;
        SDL_ClearQueuedAudio(dev_);
        if (SDL_QueueAudio(dev_, c.samples.data(), uint32(c.samples.size())) != 0) return false;
        SDL_PauseAudioDevice(dev_, 0);
        const uint32 frame = bits_ == 8 ? 1u : 2u;
        Quiet_After(uint64(c.samples.size() / frame) * 1000u / std::max<uint32>(rate_, 1));
        return true;
      }
      case Kind::STOP:
        if (dev_ != 0) SDL_ClearQueuedAudio(dev_);
        return true;
      case Kind::BEEP: {
        if (beep_dev_ == 0) {
          if (!May_Try()) return false;
          if (Start()) beep_dev_ = Open_Device(kBeepRate, 16);
          if (beep_dev_ == 0) {
            Failed();
            return false;
          }
        }
        SDL_ClearQueuedAudio(beep_dev_);
        if (SDL_QueueAudio(beep_dev_, beep_.data(), uint32(beep_.size())) != 0) return false;
        SDL_PauseAudioDevice(beep_dev_, 0);
        Quiet_After(uint64(beep_.size() / 2) * 1000u / kBeepRate);
        return true;
      }
    }
    return false;
  }

  // The program's device, opened again where the audio was stopped meanwhile.
  bool Device() {
    if (dev_ != 0) return true;
    if (!May_Try()) return false;
    if (Start()) dev_ = Open_Device(rate_, bits_);
    if (dev_ == 0) {
      Failed();
      return false;
    }
    return true;
  }

  // Whether the system may be asked for a device now: not again within
  // kRetryMs of a failure.
  bool May_Try() {
    if (failed_ && Clock::now() - failed_at_ < std::chrono::milliseconds(kRetryMs)) return false;
    attempts_.fetch_add(1);
    return true;
  }

  // SDL's audio started; FALSE when it cannot start (no driver at all).
  bool Start() {
    if (started_) return true;
    // Its own start, not the subsystem's: that one also counts the event
    // subsystem, which belongs to the display's thread.
    if (SDL_AudioInit(nullptr) != 0) return false;
    started_ = true;
    quiet_from_ = Clock::now();
    return true;
  }

  // No device could be had (or no audio started): nothing is kept running
  // in vain.
  void Failed() {
    failed_ = true;
    failed_at_ = Clock::now();
    if (dev_ == 0 && beep_dev_ == 0) Release();
  }

  // Nothing plays from ms from now on.
  void Quiet_After(uint64 ms) { quiet_from_ = std::max(quiet_from_, Clock::now() + std::chrono::milliseconds(ms)); }

  void Close_Device() {
    if (dev_ != 0) SDL_CloseAudioDevice(dev_);
    dev_ = 0;
  }

  // The devices closed and the audio stopped (the program's device stays
  // open in its eyes).
  void Release() {
    Close_Device();
    if (beep_dev_ != 0) SDL_CloseAudioDevice(beep_dev_);
    beep_dev_ = 0;
    if (started_) SDL_AudioQuit();
    started_ = false;
  }

  SDL_AudioDeviceID Open_Device(uint32 rate, uint16 bits) {
    SDL_AudioSpec want{}, have{};
    want.freq = int(rate);
    want.format = bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // queued audio: nothing runs on our side of the audio thread
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }

  // Shared with the program's thread.
  std::mutex mu_;
  std::condition_variable wake_;  // a command or the end for the sound thread
  std::condition_variable done_;  // an OPEN answered
  std::deque<Command> cmds_;
  bool quit_ = false;
  uint64 asked_ = 0, answered_ = 0;
  bool opened_ = false;
  std::thread thread_;
  std::atomic<uint32> attempts_{0};  // the system asked for a device

  // The sound thread's own.
  bool started_ = false;      // SDL's audio runs
  bool want_open_ = false;    // the program has its device open
  uint32 rate_ = 0;
  uint16 bits_ = 0;
  SDL_AudioDeviceID dev_ = 0;
  SDL_AudioDeviceID beep_dev_ = 0;
  // Made with the output, so it lives as long as the thread that plays it.
  const std::vector<uint8> beep_ = Make_Beep();
  bool failed_ = false;       // a start or an open failed, at failed_at_
  Clock::time_point failed_at_{};
  Clock::time_point quiet_from_{};  // when the last sound ends
};

SdlAudio& Sdl_Audio() {
  static SdlAudio audio;
  return audio;
}

// --- Alerts ---------------------------------------------------------------------------------

int32 Show_Message_Box(int32 number, const char* text, const char* const* buttons, int32 nbuttons, bool fatal,
                       SDL_Window* owner) {
  SDL_MessageBoxButtonData data[3]{};
  // SDL lays buttons out in the order given; the first one answers Return.
  for (int32 i = 0; i < nbuttons; ++i) {
    data[i].buttonid = i + 1;
    data[i].text = buttons[i];
    if (i == 0) data[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  }
  // Escape picks the second button of a two- or three-button alert (the
  // cancel of the dialogs), the only one of a message.
  data[nbuttons > 1 ? 1 : 0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  char title[64];
  std::snprintf(title, sizeof title, "Velmor 4 (%d)", int(number));
  // On X11 the box is a process of ours that the end of the session ends
  // (SDL's own waits for its process whatever comes meanwhile).
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver != nullptr && std::strcmp(driver, "x11") == 0) {
    std::string display = owner != nullptr ? Host_Sdl_X11_Display_Name(owner) : std::string();
    if (display.empty()) {
      const char* env = std::getenv("DISPLAY");
      display = env != nullptr ? env : "";
    }
    const int32 hit = Host_X11_Alert_Box(display.c_str(), owner != nullptr ? Host_Sdl_X11_Id(owner) : 0, title, text,
                                         buttons, nbuttons);
    if (hit >= 1 && hit <= nbuttons) return hit;
    // No box of ours could be shown (no process to be had): SDL's, rather
    // than an answer no one gave.
  }
  SDL_MessageBoxData box{};
  box.flags = fatal ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  box.title = title;
  box.message = text;
  box.numbuttons = nbuttons;
  box.buttons = data;
  box.window = owner;  // kept above the window it speaks for
  int hit = 0;
  if (SDL_ShowMessageBox(&box, &hit) != 0 || hit < 1 || hit > nbuttons) return 1;
  return hit;
}

// The input method composes text at the caret (SDL takes the box in the
// coordinates of the window that has the keyboard).
void Sdl_Text_Input_Rect(HWND /*top*/, const RECT& box) {
  SDL_Rect r{box.left, box.top, std::max(1, int(box.right - box.left)), std::max(1, int(box.bottom - box.top))};
  SDL_SetTextInputRect(&r);
}

// --- The display ------------------------------------------------------------------------------

class SdlDisplay : public HostDisplay {
 public:
  SdlDisplay() = default;
  ~SdlDisplay() override {
    Host_Set_Text_Input_Sink(nullptr);
    Host_Sdl_X11_Watch_End();
    clip_.reset();  // before SDL, which puts back the X error handler it found
    for (auto& [hwnd, s] : shown_)
      if (s.win) SDL_DestroyWindow(s.win);
    shown_.clear();
    if (cursor_) SDL_FreeCursor(cursor_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start(std::string& err) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The click that brings a window forward reaches it (a window manager
    // passes it on after it focused the window): the program decides what
    // it does.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window surfaces are the display's own images (shared memory on
    // X11), not textures of a GL renderer: a present then sends only the
    // changed rectangles, and no GL driver (a software one on a server
    // without a GPU) is loaded with its threads.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      err = SDL_GetError();
      return false;
    }
    started_ = true;
    // The sound thread starts and stops SDL's audio as sounds come; the
    // devices it finds each time are no news to the event loop.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
    // Xlib's own handler would end the program on any X error; ours writes
    // it down (the clipboard's connection puts its quiet one in front).
    Host_X11_Catch_Errors();
    SDL_Rect b{0, 0, 1280, 1024}, u{0, 0, 1280, 1024};
    if (SDL_GetDisplayBounds(0, &b) != 0 || b.w <= 0 || b.h <= 0) b = SDL_Rect{0, 0, 1280, 1024};
    if (SDL_GetDisplayUsableBounds(0, &u) != 0 || u.w <= 0 || u.h <= 0) u = b;
    hostwin::Set_Screen_Size(b.w, b.h);
    // The desktop's panel: the strip of the screen outside the usable area.
    bool has_panel = true;
    Rect panel{0, 0, 0, 0};
    if (u.y > b.y) panel = Rect{int16(b.y), int16(b.x), int16(u.y), int16(b.x + b.w)};
    else if (u.y + u.h < b.y + b.h) panel = Rect{int16(u.y + u.h), int16(b.x), int16(b.y + b.h), int16(b.x + b.w)};
    else if (u.x > b.x) panel = Rect{int16(b.y), int16(b.x), int16(b.y + b.h), int16(u.x)};
    else if (u.x + u.w < b.x + b.w) panel = Rect{int16(b.y), int16(u.x + u.w), int16(b.y + b.h), int16(b.x + b.w)};
    else has_panel = false;
    if (g_host_screen_proc) g_host_screen_proc(int16(std::min(b.w, 32000)), int16(std::min(b.h, 32000)), has_panel, panel);
    SDL_StartTextInput();
    Host_Set_Text_Input_Sink(Sdl_Text_Input_Rect);
    std::string why;
    clip_ = Host_Make_X11_Clipboard(nullptr, why);
    if (!clip_) clip_ = std::make_unique<SdlTextClipboard>();
    return true;
  }

  HostClipboardPeer* Clipboard() override { return clip_.get(); }
  HostAudioOutput* Audio() override { return &Sdl_Audio(); }
  int32 Alert_Box(int32 number, const char* text, const char* const* buttons, int32 nbuttons,
                  bool fatal) override {
    sdl_posted_ = true;  // the box runs SDL's loop of its own
    HWND owner = GetActiveWindow();
    if (!owner || !shown_.count(owner) || Is_Popup(shown_[owner].role)) owner = Host_Main_Window();
    auto it = owner ? shown_.find(owner) : shown_.end();
    return Show_Message_Box(number, text, buttons, nbuttons, fatal, it != shown_.end() ? it->second.win : nullptr);
  }

  void Pump() override {
    SDL_Event e;
    bool lost = false, gained = false;
    HWND gained_hwnd = nullptr;
    const uint32 now = SDL_GetTicks();
    const int clip_fd = clip_ ? clip_->Fd() : -1;
    bool clip_ready = false;
    const int pending = shown_.empty() ? -1 : Host_Sdl_X11_Pending(shown_.begin()->second.win, clip_fd, clip_ready);
    if (clip_) {
      bool serve = pending < 0 || clip_fd < 0 || clip_ready;
      if (!serve && now - clip_polled_ >= kClipboardAnywayMs) {
        clip_polled_ = now;
        serve = !clip_->Quiet();
      }
      if (serve) {
        clip_polled_ = now;
        clip_->Poll();
      }
    }
    // SDL's own queue fills only while it reads the display (here, or in a
    // wait) or when a call of ours makes it post events (windows made,
    // moved, sized, shown); it is asked only after those.
    const bool look = pending != 0 || now - pumped_ >= kPumpAnywayMs || (sdl_posted_ && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT));
    sdl_posted_ = false;
    if (look) pumped_ = now;
    while (look && SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_WINDOWEVENT: {
          HWND h = By_Id(e.window.windowID);
          if (!h) break;
          resync_ = true;
          Shown& s = shown_[h];
          switch (e.window.event) {
            case SDL_WINDOWEVENT_MOVED:
              s.x = e.window.data1;
              s.y = e.window.data2;
              hostwin::Backend_Moved(h, s.x, s.y);
              break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              s.w = e.window.data1;
              s.h = e.window.data2;
              hostwin::Backend_Resized(h, s.w, s.h);
              s.stale = true;
              break;
            case SDL_WINDOWEVENT_EXPOSED: s.stale = true; break;
            case SDL_WINDOWEVENT_CLOSE: hostwin::Backend_Close(h); break;
            // A pop-up never holds the focus (the desktop may hand it one
            // when it shows): the window it belongs to keeps it.
            case SDL_WINDOWEVENT_FOCUS_GAINED:
              gained = true;
              gained_hwnd = Is_Popup(s.role) ? Owner_Shown(h) : h;
              break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              if (!Is_Popup(s.role)) lost = true;
              break;
            // The desktop minimised or restored the window (a task bar, a
            // click on its frame, an activation by another program): the
            // window follows, through the command a person would give it.
            // Told once the pump has seen all that came, so that a minimise
            // and a restore in one go leave the program as the display is.
            case SDL_WINDOWEVENT_MINIMIZED:
              s.minimized = true;
              s.desk_changed = true;
              break;
            case SDL_WINDOWEVENT_RESTORED:
              if (s.minimized) {
                s.minimized = false;
                s.desk_changed = true;
              }
              break;
            default: break;
          }
          break;
        }
        case SDL_MOUSEMOTION:
          if (HWND h = By_Id(e.motion.windowID)) hostwin::Input_Mouse_Move(Screen(h, e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          HWND h = By_Id(e.button.windowID);
          const int32 button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
          if (h && button >= 0)
            hostwin::Input_Button(button, e.type == SDL_MOUSEBUTTONDOWN, Screen(h, e.button.x, e.button.y));
          break;
        }
        case SDL_MOUSEWHEEL: {
          POINT p;
          GetCursorPos(&p);
          hostwin::Input_Wheel(e.wheel.y * 120, p);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          bool ext = false;
          const int32 vk = Vk_Of(e.key.keysym.sym, ext);
          if (vk) hostwin::Input_Key(vk, e.type == SDL_KEYDOWN, ext, true);
          break;
        }
        case SDL_TEXTINPUT: {
          untexted_ = 0;  // the input method gave the key's text
          const std::u16string units = Host_Utf8_To_Utf16(e.text.text);
          for (char16_t u : units) hostwin::Input_Char(u);
          break;
        }
        case SDL_SYSWMEVENT:
          // An X event (asked for without an input method), seen before SDL
          // makes its key and text of it.
          Type_Untexted();
          untexted_ = Host_Sdl_X11_Key_Char(e.syswm.msg);
          break;
        default: break;
      }
    }
    Type_Untexted();
    for (auto& [h, s] : shown_) {
      if (!s.desk_changed) continue;
      s.desk_changed = false;
      if (s.minimized != bool(IsIconic(h))) PostMessage(h, WM_SYSCOMMAND, s.minimized ? SC_MINIMIZE : SC_RESTORE, 0);
    }
    if (watching_ && !shown_.empty()) {
      const HostX11Press where = Host_Sdl_X11_Take_Press([this] { return Our_Ids(); });
      if (where == HostX11Press::SCREEN || where == HostX11Press::OTHER) Press_Outside(where);
    }
    // Focus moving between two of our windows is not a deactivation.
    if (gained) hostwin::App_Activate(gained_hwnd);
    else if (lost) hostwin::App_Deactivate();
    Sync();
  }

  void Wait(uint32 ms, int wake_fd) override {
    sdl_posted_ = true;  // the wait reads the display into SDL's queue
    const uint32 start = SDL_GetTicks();
    for (;;) {
      // Other programs' clipboard requests are answered while we wait:
      // those Xlib has read in already at once, the others as they come.
      if (clip_ && !clip_->Quiet()) clip_->Poll();
      const uint32 spent = SDL_GetTicks() - start;
      if (spent >= ms) return;
      const uint32 left = ms - spent;
      // On X11 we wait on the display's connection ourselves: SDL's own
      // wait wakes itself with a message sent to one of our windows from a
      // second connection, which the server may read after the window is
      // gone (an X error). One poll takes in all that may end the wait or
      // needs an answer meanwhile: the display, the end of the session and
      // the clipboard's connection, so a wait at rest is one sleep.
      if (!shown_.empty()) {
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        // A press anywhere while a pop-up shows ends the wait too: the
        // pump closes the pop-up at once.
        const int fds[3] = {wake_fd, clip_ ? clip_->Fd() : -1, watching_ ? Host_Sdl_X11_Watch_Fd() : -1};
        bool ready[3] = {false, false, false};
        const int got = Host_Sdl_X11_Wait(shown_.begin()->second.win, fds, ready, 3, int(std::min<uint32>(left, 1u << 30)));
        if (got == 1 || ready[0] || ready[2]) return;
        if (got == 2) {
          // Only the clipboard: its request is answered and the wait goes on.
          if (ready[1]) clip_->Poll();
          continue;
        }
        // The time is up (or a signal interrupted the poll: the caller
        // looks again and waits for what is left).
        if (got == 0) return;
      }
      // No window on X11 yet, or no X11 (the clipboard then has no
      // connection to serve).
      const int slice = int(std::min<uint32>(left, clip_ && clip_->Fd() >= 0 ? 10 : 20));
      if (clip_ && clip_->Fd() >= 0) clip_->Poll();
      if (SDL_WaitEventTimeout(nullptr, slice)) return;
      if (wake_fd >= 0) {
        pollfd p{wake_fd, POLLIN, 0};
        if (poll(&p, 1, 0) > 0) return;
      }
    }
  }

  const HostDisplaySent* Sent() const override { return &sent_; }

  bool Pointer(HostPointerOp op, int32 x, int32 y) override {
    if (shown_.empty()) return false;
    return Host_Sdl_X11_Pointer(shown_.begin()->second.win, int(op), x, y);
  }

  void Cursor_Changed() override {
    HCURSOR c = GetCursor();
    SDL_Cursor* next = nullptr;
    int32 w, h, hx, hy;
    std::vector<uint32> px;
    if (Host_Cursor_Image(c, w, h, hx, hy, px)) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_BGRA32);
      if (s) {
        next = SDL_CreateColorCursor(s, hx, hy);
        SDL_FreeSurface(s);
      }
    } else {
      next = SDL_CreateSystemCursor(Sdl_Cursor_Of(Host_Cursor_System_Id(c)));
    }
    if (next) {
      SDL_SetCursor(next);
      if (cursor_) SDL_FreeCursor(cursor_);
      cursor_ = next;
    }
    SDL_ShowCursor(hostwin::Cursor_Show_Count() >= 0 ? SDL_ENABLE : SDL_DISABLE);
  }

 private:
  struct Shown {
    SDL_Window* win = nullptr;
    uint32 id = 0;
    int32 x = 0, y = 0, w = 0, h = 0;
    uint64 key = 0;       // the content key of what the display holds
    bool stale = true;    // the display's copy is lost (new, resized, exposed): send it all
    std::vector<uint32> frame;  // what the display holds, fw x fh
    int32 fw = 0, fh = 0;
    uint64 layout = 0;          // hostwin::Layout_Serial when frame was composed whole or in part
    SDL_Surface* target = nullptr;  // the window surface frame went to
    std::string title;
    uint64 title_gen = 0;  // the window's generation when the title was looked at
    bool minimized = false;  // the display shows the window minimised
    bool iconic = false;     // the program's own state when last looked at
    bool desk_changed = false;  // the desktop minimised or restored it in this pump
    HostX11Role role = HostX11Role::NORMAL;  // what it is to the window manager
    bool modal = false;    // a dialog whose owner it has disabled
  };

  static bool Is_Popup(HostX11Role r) {
    return r == HostX11Role::DROPDOWN || r == HostX11Role::COMBO;
  }

  // The nearest window up h's chain of owners that the display shows (the
  // main window for a window owned by none, or by a hidden one); NIL when
  // there is none.
  HWND Owner_Shown(HWND h) {
    HWND o = GetWindow(h, GW_OWNER);
    for (int guard = 0; o && guard < 64; ++guard, o = GetWindow(o, GW_OWNER))
      if (IsWindowVisible(o) && shown_.count(o)) return o;
    HWND m = Host_Main_Window();
    return m && m != h && IsWindowVisible(m) && shown_.count(m) ? m : nullptr;
  }

  // What h is to the desktop: the menus' pop-ups (topmost tool windows
  // without a caption) and the combo boxes' lists (never activated) are
  // pop-ups; a window owned by another, or any but the main one, a dialog.
  HostX11Role Role_Of(HWND h, uint32 style, uint32 exstyle) {
    if (h == Host_Main_Window()) return HostX11Role::NORMAL;
    const bool captionless = (style & WS_CAPTION) != WS_CAPTION;
    if ((style & WS_POPUP) && captionless) {
      if (exstyle & WS_EX_NOACTIVATE) return HostX11Role::COMBO;
      if ((exstyle & WS_EX_TOOLWINDOW) && (exstyle & WS_EX_TOPMOST)) return HostX11Role::DROPDOWN;
    }
    return Owner_Shown(h) ? HostX11Role::DIALOG : HostX11Role::NORMAL;
  }

  // The X window ids of the windows we show.
  std::vector<uint64_t> Our_Ids() const {
    std::vector<uint64_t> ids;
    for (const auto& [h, s] : shown_)
      if (s.win) ids.push_back(Host_Sdl_X11_Id(s.win));
    return ids;
  }

  // A dialog is modal while the window it belongs to is disabled.
  bool Modal_Now(HWND h, const Shown& s) {
    if (s.role != HostX11Role::DIALOG) return false;
    HWND o = Owner_Shown(h);
    return o && !IsWindowEnabled(o);
  }

  HWND By_Id(uint32 id) {
    for (auto& [h, s] : shown_)
      if (s.id == id && IsWindow(h)) return h;
    return nullptr;
  }

  POINT Screen(HWND h, int32 x, int32 y) {
    RECT r{0, 0, 0, 0};
    GetWindowRect(h, &r);
    return POINT{r.left + x, r.top + y};
  }

  // Brings the SDL windows in line with ours and shows changed pixels. At
  // rest (no window of ours changed, no surface drawn into, no event from
  // the display about our windows) there is nothing to bring in line.
  void Sync() {
    const uint64 serial = hostwin::Content_Serial();
    if (!resync_ && serial == synced_) return;
    synced_ = serial;
    resync_ = false;
    bool closed = false;  // a window of ours left the display
    for (auto it = shown_.begin(); it != shown_.end();) {
      if (!IsWindow(it->first) || !IsWindowVisible(it->first)) {
        if (it->second.win) SDL_DestroyWindow(it->second.win);
        // A pop-up never held the focus: its going leaves it where it is
        // (with another program, when a press there closed the pop-up).
        closed = closed || !Is_Popup(it->second.role);
        it = shown_.erase(it);
        sdl_posted_ = true;
      } else {
        ++it;
      }
    }
    // Bottom first: a window made in this pass maps above those below it,
    // and an owner is there before the windows it owns.
    tops_.assign(hostwin::Tops().begin(), hostwin::Tops().end());
    for (HWND h : tops_) {
      if (!IsWindowVisible(h)) continue;
      RECT r;
      GetWindowRect(h, &r);
      const int32 w = std::max<int32>(1, r.right - r.left), ht = std::max<int32>(1, r.bottom - r.top);
      // A new title comes with a new generation of the window.
      const uint64 gen = Host_Window_Generation(h);
      auto found = shown_.find(h);
      if (found == shown_.end()) {
        const std::string title = Host_Window_Title_Utf8(h);
        const uint32 style = uint32(GetWindowLong(h, GWL_STYLE));
        const uint32 exstyle = uint32(GetWindowLong(h, GWL_EXSTYLE));
        const HostX11Role role = Role_Of(h, style, exstyle);
        // Made hidden, so that the window manager sees what the window is
        // before it first shows.
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (Is_Popup(role)) {
          // Override-redirect: no manager frames, places, lists or focuses it.
          flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU;
        } else {
          if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
          if ((style & WS_POPUP) || (style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
        }
        SDL_Window* win = SDL_CreateWindow(title.c_str(), r.left, r.top, w, ht, flags);
        sdl_posted_ = true;
        if (!win) {
          resync_ = true;  // tried again on the next pass
          continue;
        }
        // Without an input method SDL gives no text of letters beyond
        // Latin-1: the X events come along too, to type them
        // (Type_Untexted).
        if (!im_asked_) {
          im_asked_ = true;
          if (Host_Sdl_X11_Input_Method_Missing(win)) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        }
        Shown s;
        s.role = role;
        s.win = win;
        s.id = SDL_GetWindowID(win);
        s.x = r.left;
        s.y = r.top;
        s.w = w;
        s.h = ht;
        s.title = title;
        s.title_gen = gen;
        found = shown_.emplace(h, s).first;
        Set_Icon(win, h);
        HWND owner = role == HostX11Role::NORMAL ? nullptr : Owner_Shown(h);
        found->second.modal = Modal_Now(h, found->second);
        Host_Sdl_X11_Set_Role(win, role, owner ? shown_[owner].win : nullptr, found->second.modal,
                              (flags & SDL_WINDOW_RESIZABLE) != 0);
        // The desktop lets the user size the window down to its least.
        if (flags & SDL_WINDOW_RESIZABLE) {
          int32 mw = 0, mh = 0;
          hostwin::Min_Track_Size(h, mw, mh);
          if (mw > 0 && mh > 0) SDL_SetWindowMinimumSize(win, mw, mh);
        }
        // Presses anywhere are watched before a pop-up shows. A pop-up never
        // takes the keyboard: mapped by us on X11 (SDL would give it the
        // focus without a window manager); elsewhere, shown by SDL, it hands
        // the focus straight back.
        if (Is_Popup(role) && !watching_) watching_ = Host_Sdl_X11_Watch_Presses(win, true);
        if (!Is_Popup(role) || !Host_Sdl_X11_Map_Popup(win)) {
          const int64_t had_focus = Is_Popup(role) ? Host_Sdl_X11_Focus_Of(win) : -1;
          SDL_ShowWindow(win);
          if (role == HostX11Role::NORMAL) Host_Sdl_X11_Place(win, r.left, r.top);
          if (had_focus > 1 && Host_Sdl_X11_Focus_Of(win) == int64_t(Host_Sdl_X11_Id(win)))
            Host_Sdl_X11_Refocus(win, had_focus);
        }
        if (!Is_Popup(role) && h == GetActiveWindow()) {
          Host_Sdl_X11_Focus(win, Our_Ids());
          focused_ = h;
        }
      }
      Shown& s = found->second;
      if (const bool modal = Modal_Now(h, s); modal != s.modal) {
        s.modal = modal;
        Host_Sdl_X11_Set_Modal(s.win, modal);
      }
      if (s.x != r.left || s.y != r.top) {
        sdl_posted_ = true;
        SDL_SetWindowPosition(s.win, r.left, r.top);
        s.x = r.left;
        s.y = r.top;
      }
      if (s.w != w || s.h != ht) {
        sdl_posted_ = true;
        SDL_SetWindowSize(s.win, w, ht);
        s.w = w;
        s.h = ht;
        s.stale = true;
      }
      if (s.title_gen != gen) {
        s.title_gen = gen;
        if (std::string title = Host_Window_Title_Utf8(h); s.title != title) {
          SDL_SetWindowTitle(s.win, title.c_str());
          s.title = std::move(title);
        }
      }
      // Only a change the program made goes to the display: one the
      // desktop made is on its way to the program (posted above) and must
      // not be undone meanwhile.
      if (const bool iconic = IsIconic(h); iconic != s.iconic) {
        s.iconic = iconic;
        if (iconic != s.minimized) {
          sdl_posted_ = true;
          if (!iconic) {
            s.minimized = false;
            SDL_RestoreWindow(s.win);
          } else if (Host_Sdl_X11_Id(s.win) != 0 && !Host_Sdl_X11_Has_Wm(s.win)) {
            // No window manager: nothing would ever bring the window back
            // (no task bar, no icon), so it stays, and the program hears
            // that it is restored.
            PostMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
          } else {
            s.minimized = true;
            SDL_MinimizeWindow(s.win);
          }
        }
      }
      const uint64 key = hostwin::Content_Key(h);
      if (key != s.key || s.stale) {
        if (Present(h, s)) s.key = key;
        else resync_ = true;  // the display's surface was not there: again on the next pass
      }
    }
    Follow_Activation(closed);
    Watch_Presses();
  }

  // A key typed a letter beyond Latin-1 and SDL made no text of it (it has
  // no input method): the letter is typed from the keyboard map.
  void Type_Untexted() {
    if (untexted_ != 0) {
      if (untexted_ < 0x10000) {
        hostwin::Input_Char(char16_t(untexted_));
      } else {
        hostwin::Input_Char(char16_t(0xD800 + ((untexted_ - 0x10000) >> 10)));
        hostwin::Input_Char(char16_t(0xDC00 + ((untexted_ - 0x10000) & 0x3FF)));
      }
    }
    untexted_ = 0;
  }

  // While a pop-up of ours shows, presses anywhere on the screen are
  // watched: one outside the program's windows closes the pop-up.
  void Watch_Presses() {
    bool popup = false;
    for (const auto& [h, s] : shown_) popup = popup || Is_Popup(s.role);
    if (popup == watching_) return;
    watching_ = Host_Sdl_X11_Watch_Presses(popup ? shown_.begin()->second.win : nullptr, popup) && popup;
  }

  // A press outside every window of ours while a pop-up shows: a dropped
  // menu closes and the bar leaves its titles, a dropped list closes (it
  // holds the capture), as they do on a desktop. The press itself is the
  // other program's (or the window manager's). On a server without a
  // window manager nothing else would move the keyboard: a press on
  // another program's window hands it the keys, the program then being
  // inactive, as under a manager.
  void Press_Outside(HostX11Press where) {
    Host_Menu_Cancel();
    if (HWND c = GetCapture()) {
      auto it = shown_.find(c);
      if (it != shown_.end() && Is_Popup(it->second.role)) ReleaseCapture();
    }
    if (where != HostX11Press::OTHER || shown_.empty()) return;
    SDL_Window* any = shown_.begin()->second.win;
    if (Host_Sdl_X11_Has_Wm(any)) return;
    hostwin::App_Deactivate();
    focused_ = nullptr;
    Host_Sdl_X11_Refocus(any, 1);  // the keys go where the pointer is
  }

  // The keyboard focus follows the window the program activates: when that
  // changes (a dialog opened or closed, a click on a window under a dialog
  // brought the dialog forward) and when a window left the display (which,
  // holding the focus, would leave it to nothing on a bare X server).
  void Follow_Activation(bool closed) {
    HWND active = GetActiveWindow();
    if (!active) {
      focused_ = nullptr;
      return;
    }
    auto it = shown_.find(active);
    if (it != shown_.end() && Is_Popup(it->second.role)) {
      active = Owner_Shown(active);
      it = active ? shown_.find(active) : shown_.end();
    }
    // A minimised window is left where it is (asking for it would restore it).
    if (it == shown_.end() || (active == focused_ && !closed) || IsIconic(active)) return;
    focused_ = active;
    Host_Sdl_X11_Focus(it->second.win, Our_Ids());
  }

  // The window's frame and the task list show its class's icon.
  static void Set_Icon(SDL_Window* win, HWND h) {
    int32 w = 0, ht = 0;
    std::vector<uint32> px;
    if (!Host_Icon_Image(Host_Window_Icon(h, false), w, ht, px)) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, ht, 32, w * 4, SDL_PIXELFORMAT_BGRA32);
    if (!s) return;
    SDL_SetWindowIcon(win, s);
    SDL_FreeSurface(s);
  }

  // The bands of rows where now differs from was (w x h pixels, rows of the
  // given strides apart), each as wide as its changed columns reach, moved
  // by (ox, oy); one rectangle round them all when there are many.
  static void Changed_Bands(const uint32* was, int32 was_stride, const uint32* now, int32 now_stride, int32 w,
                            int32 h, int32 ox, int32 oy, std::vector<SDL_Rect>& out) {
    out.clear();
    auto differ = [&](int32 y) {
      return std::memcmp(was + size_t(y) * was_stride, now + size_t(y) * now_stride, size_t(w) * 4) != 0;
    };
    for (int32 y = 0; y < h;) {
      if (!differ(y)) {
        ++y;
        continue;
      }
      const int32 top = y;
      int32 x0 = w, x1 = 0;
      for (; y < h && differ(y); ++y) {
        const uint32* a = was + size_t(y) * was_stride;
        const uint32* b = now + size_t(y) * now_stride;
        int32 l = 0, r = w;
        while (a[l] == b[l]) ++l;
        while (a[r - 1] == b[r - 1]) --r;
        x0 = std::min(x0, l);
        x1 = std::max(x1, r);
      }
      out.push_back(SDL_Rect{ox + x0, oy + top, x1 - x0, y - top});
    }
    if (out.size() > kMaxBands) {
      int32 l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
      for (const SDL_Rect& q : out) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        r = std::max(r, q.x + q.w);
        b = std::max(b, q.y + q.h);
      }
      out.assign(1, SDL_Rect{l, t, r - l, b - t});
    }
  }

  // Shows what changed in the window since it was last shown: after a
  // change of layout (or when the display lost its copy) the whole window
  // is composed again, else only the box drawing reached; of that, only
  // the rows and columns that differ from what the display holds are sent.
  // FALSE when the window could not be shown (no pixels, no surface).
  bool Present(HWND h, Shown& s) {
    SDL_Surface* ws = SDL_GetWindowSurface(s.win);
    if (!ws) return false;
    const uint64 layout = hostwin::Layout_Serial();
    RECT box{0, 0, 0, 0};
    if (!hostwin::Take_Drawn_Box(h, box)) return false;
    RECT wr{0, 0, 0, 0};
    GetWindowRect(h, &wr);
    const int32 w = wr.right - wr.left, ht = wr.bottom - wr.top;
    if (w <= 0 || ht <= 0) {
      // Nothing to show; shown again whole once it has a size.
      s.stale = true;
      return true;
    }
    const bool lost = s.stale || ws != s.target || w != s.fw || ht != s.fh ||
                      s.frame.size() != size_t(std::max(w, 0)) * size_t(std::max(ht, 0));
    // From here on what drawing reached is forgotten: a pass that fails
    // sends the whole window on the next one.
    s.stale = true;
    bool all = false;
    if (lost || layout != s.layout) {
      int32 cw = 0, ch = 0;
      if (!hostwin::Compose_Frame(h, next_, cw, ch) || cw <= 0 || ch <= 0) return false;
      sent_.composed += uint64(cw) * uint64(ch);
      all = lost || cw != w || ch != ht;
      if (all) rects_.assign(1, SDL_Rect{0, 0, cw, ch});
      else Changed_Bands(s.frame.data(), cw, next_.data(), cw, cw, ch, 0, 0, rects_);
      s.frame.swap(next_);
      s.fw = cw;
      s.fh = ch;
    } else {
      box = RECT{std::max<int32>(box.left, 0), std::max<int32>(box.top, 0), std::min(box.right, w),
                 std::min(box.bottom, ht)};
      rects_.clear();
      if (box.left < box.right && box.top < box.bottom) {
        if (!hostwin::Compose_Part(h, box, next_)) return false;
        const int32 bw = box.right - box.left, bh = box.bottom - box.top;
        sent_.composed += uint64(bw) * uint64(bh);
        uint32* at = s.frame.data() + size_t(box.top) * size_t(w) + size_t(box.left);
        Changed_Bands(at, w, next_.data(), bw, bw, bh, box.left, box.top, rects_);
        for (int32 y = 0; y < bh; ++y)
          std::memcpy(at + size_t(y) * size_t(w), next_.data() + size_t(y) * size_t(bw), size_t(bw) * 4);
      }
    }
    if (!rects_.empty()) {
      SDL_Surface* src =
          SDL_CreateRGBSurfaceWithFormatFrom(s.frame.data(), s.fw, s.fh, 32, s.fw * 4, SDL_PIXELFORMAT_RGB888);
      if (!src) return false;
      SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
      for (const SDL_Rect& r : rects_) {
        SDL_Rect from = r, to = r;
        SDL_BlitSurface(src, &from, ws, &to);
      }
      SDL_FreeSurface(src);
      if (all) SDL_UpdateWindowSurface(s.win);
      else SDL_UpdateWindowSurfaceRects(s.win, rects_.data(), int(rects_.size()));
      ++sent_.updates;
      for (const SDL_Rect& r : rects_) sent_.pixels += uint64(r.w) * uint64(r.h);
    }
    s.target = ws;
    s.stale = false;
    s.layout = layout;
    return true;
  }

  std::unordered_map<HWND, Shown> shown_;
  std::vector<uint32> next_;       // the frame, or the part of it, being presented
  std::vector<SDL_Rect> rects_;    // its changed parts
  HostDisplaySent sent_;           // what went to the display
  uint32 pumped_ = 0;              // when SDL last pumped its events
  uint32 clip_polled_ = 0;         // when the clipboard was last served
  bool sdl_posted_ = true;         // SDL's queue may hold events no read of the display shows
  uint64 synced_ = 0;              // hostwin::Content_Serial at the last Sync
  bool resync_ = true;             // Sync must look again whatever the serial says
  std::vector<HWND> tops_;         // Sync's list of our windows
  HWND focused_ = nullptr;         // the window the keyboard focus was last given to
  bool watching_ = false;          // presses anywhere are watched (a pop-up shows)
  uint32 untexted_ = 0;            // the character of the key press SDL is making events of
  bool im_asked_ = false;          // whether SDL has an input method was looked at
  std::unique_ptr<HostClipboardPeer> clip_;
  SDL_Cursor* cursor_ = nullptr;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<HostDisplay> Host_Make_Sdl_Display(std::string& err) {
  auto d = std::make_unique<SdlDisplay>();
  if (!d->Start(err)) return nullptr;
  return d;
}
