// The plain alert box on X11: drawn with core X fonts by a process of its
// own, the program's file started afresh (nothing of the program's state,
// locks or threads carried over), waited for by the program with the end of
// the session in view.
#include "host/HostAlertBox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostBackend.h"
#include "host/HostLaunch.h"
#include "host/HostUtf.h"
#include "host/HostWin.h"

namespace {

pid_t g_last_process = 0;

// What the box shows.
struct Box_Content {
  std::string display, title;
  std::u16string text;
  std::vector<std::u16string> buttons;
  uint64 owner = 0;
  int64 program = 0;
};

// The box's process is the program's own file run again with these
// arguments; it shows the box before anything of the program starts.
constexpr const char* kBoxName = "velmor4-alert-box";
constexpr const char* kBoxArgument = "--velmor4-alert-box-process";
// Its descriptors: the content comes on 3, the answer goes out on 4.
constexpr int kContentFd = 3, kAnswerFd = 4;

// The content on the wire: each field a 32-bit length and its bytes (texts
// UTF-8, or UTF-16 units in the machine's order), the numbers as 8 bytes.
void Put(std::string& out, const void* p, size_t n) {
  const uint32 len = uint32(n);
  out.append(reinterpret_cast<const char*>(&len), sizeof len);
  out.append(static_cast<const char*>(p), n);
}

std::string Serialize(const Box_Content& s) {
  std::string out;
  Put(out, s.display.data(), s.display.size());
  Put(out, s.title.data(), s.title.size());
  Put(out, s.text.data(), s.text.size() * 2);
  Put(out, &s.owner, sizeof s.owner);
  Put(out, &s.program, sizeof s.program);
  for (const std::u16string& b : s.buttons) Put(out, b.data(), b.size() * 2);
  return out;
}

bool Take(const std::string& in, size_t& at, std::string& field) {
  uint32 len = 0;
  if (in.size() - at < sizeof len) return false;
  std::memcpy(&len, in.data() + at, sizeof len);
  at += sizeof len;
  if (in.size() - at < len) return false;
  field.assign(in, at, len);
  at += len;
  return true;
}

bool Parse(const std::string& in, Box_Content& s) {
  size_t at = 0;
  std::string text, owner, program, button;
  if (!Take(in, at, s.display) || !Take(in, at, s.title) || !Take(in, at, text) || !Take(in, at, owner) ||
      !Take(in, at, program) || owner.size() != 8 || program.size() != 8 || text.size() % 2 != 0)
    return false;
  s.text.assign(text.size() / 2, u'\0');
  std::memcpy(s.text.data(), text.data(), text.size());
  std::memcpy(&s.owner, owner.data(), 8);
  std::memcpy(&s.program, program.data(), 8);
  while (at < in.size() && s.buttons.size() < 3) {
    if (!Take(in, at, button) || button.size() % 2 != 0) return false;
    std::u16string b(button.size() / 2, u'\0');
    std::memcpy(b.data(), button.data(), button.size());
    s.buttons.push_back(b);
  }
  return !s.buttons.empty() && at == in.size();
}

// --- The child ---------------------------------------------------------------------------

std::vector<XChar2b> Chars(const std::u16string& s) {
  std::vector<XChar2b> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // A character outside the font's plane (a surrogate) shows as "?".
    const char16_t u = s[i] >= 0xD800 && s[i] <= 0xDFFF ? u'?' : s[i];
    out[i].byte1 = static_cast<unsigned char>(u >> 8);
    out[i].byte2 = static_cast<unsigned char>(u & 0xFF);
  }
  return out;
}

int Width(XFontStruct* f, const std::u16string& s) {
  const std::vector<XChar2b> c = Chars(s);
  return c.empty() ? 0 : XTextWidth16(f, c.data(), int(c.size()));
}

// The text in lines of at most max_w pixels: its own line breaks kept,
// broken between words, a word longer than a line broken anywhere.
std::vector<std::u16string> Wrap(XFontStruct* f, const std::u16string& text, int max_w) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find(u'\n', start);
    const std::u16string para = text.substr(start, nl == std::u16string::npos ? std::u16string::npos : nl - start);
    std::u16string line;
    size_t i = 0;
    while (i <= para.size()) {
      size_t j = para.find(u' ', i);
      if (j == std::u16string::npos) j = para.size();
      std::u16string word = para.substr(i, j - i);
      const std::u16string tried = line.empty() ? word : line + u' ' + word;
      if (Width(f, tried) <= max_w) {
        line = tried;
      } else {
        if (!line.empty()) lines.push_back(line);
        line.clear();
        while (Width(f, word) > max_w && word.size() > 1) {
          // The longest start of the word that fits (at least a letter),
          // found by halves: widths grow with the length.
          size_t lo = 1, hi = word.size() - 1;
          while (lo < hi) {
            const size_t mid = (lo + hi + 1) / 2;
            if (Width(f, word.substr(0, mid)) <= max_w) lo = mid;
            else hi = mid - 1;
          }
          const size_t n = lo;
          lines.push_back(word.substr(0, n));
          word.erase(0, n);
        }
        line = word;
      }
      i = j + 1;
    }
    lines.push_back(line);
    if (nl == std::u16string::npos) break;
    start = nl + 1;
  }
  return lines;
}

XFontStruct* Load_Font(Display* d) {
  for (const char* name : {"-misc-fixed-medium-r-normal--13-*-*-*-*-*-iso10646-1",
                           "-*-*-medium-r-normal--13-*-*-*-*-*-iso10646-1", "fixed"})
    if (XFontStruct* f = XLoadQueryFont(d, name)) return f;
  return XQueryFont(d, XGContextFromGC(DefaultGC(d, DefaultScreen(d))));
}

unsigned long Colour(Display* d, unsigned short r, unsigned short g, unsigned short b, unsigned long fallback) {
  XColor c{};
  c.red = static_cast<unsigned short>(r * 257);
  c.green = static_cast<unsigned short>(g * 257);
  c.blue = static_cast<unsigned short>(b * 257);
  c.flags = DoRed | DoGreen | DoBlue;
  return XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &c) != 0 ? c.pixel : fallback;
}

void Set_Atoms(Display* d, Window w, const char* prop, std::initializer_list<const char*> names) {
  std::vector<Atom> atoms;
  for (const char* n : names) atoms.push_back(XInternAtom(d, n, False));
  XChangeProperty(d, w, XInternAtom(d, prop, False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
}

[[noreturn]] void Answer(int fd, int button) {
  const unsigned char b = static_cast<unsigned char>(button);
  ssize_t w;
  do {
    w = write(fd, &b, 1);
  } while (w < 0 && errno == EINTR);
  _exit(0);
}

[[noreturn]] void Run_Box(int out, const Box_Content& s) {
  // This process never ends through exit(): the program's own ending
  // (its files, its locks) belongs to the program alone.
  XSetIOErrorHandler([](Display*) -> int { _exit(5); });
  XSetErrorHandler([](Display*, XErrorEvent*) -> int { return 0; });
  Display* d = XOpenDisplay(s.display.c_str());
  if (d == nullptr) _exit(2);
  const int screen = DefaultScreen(d);
  XFontStruct* font = Load_Font(d);
  if (font == nullptr) _exit(3);
  const int n = int(s.buttons.size());
  const int escape_button = n > 1 ? 2 : 1;

  constexpr int kMargin = 16, kGap = 8, kMaxText = 440;
  const int line_h = font->ascent + font->descent + 2;
  const std::vector<std::u16string> lines = Wrap(font, s.text, kMaxText);
  int text_w = 0;
  for (const auto& l : lines) text_w = std::max(text_w, Width(font, l));
  const int button_h = font->ascent + font->descent + 12;
  std::vector<int> bw(static_cast<size_t>(n), 0);
  int buttons_w = 0;
  for (int i = 0; i < n; ++i) {
    bw[size_t(i)] = std::max(80, Width(font, s.buttons[size_t(i)]) + 24);
    buttons_w += bw[size_t(i)] + (i > 0 ? kGap : 0);
  }
  const int win_w = std::max({300, text_w, buttons_w}) + 2 * kMargin;
  const int win_h = kMargin + int(lines.size()) * line_h + kMargin + button_h + kMargin;
  // The buttons in their order, to the right.
  std::vector<XRectangle> rects(static_cast<size_t>(n));
  int x = win_w - kMargin - buttons_w;
  for (int i = 0; i < n; ++i) {
    rects[size_t(i)] = XRectangle{short(x), short(win_h - kMargin - button_h), static_cast<unsigned short>(bw[size_t(i)]),
                                  static_cast<unsigned short>(button_h)};
    x += bw[size_t(i)] + kGap;
  }

  // Centred on the window it belongs to, else on the screen.
  int cx = DisplayWidth(d, screen) / 2, cy = DisplayHeight(d, screen) / 2;
  XWindowAttributes oa{};
  if (s.owner != 0 && XGetWindowAttributes(d, s.owner, &oa) != 0) {
    Window child = 0;
    int ox = 0, oy = 0;
    XTranslateCoordinates(d, s.owner, RootWindow(d, screen), 0, 0, &ox, &oy, &child);
    cx = ox + oa.width / 2;
    cy = oy + oa.height / 2;
  }
  const int wx = std::max(0, cx - win_w / 2), wy = std::max(0, cy - win_h / 2);

  const unsigned long face = Colour(d, 240, 240, 240, WhitePixel(d, screen));
  const unsigned long button_face = Colour(d, 225, 225, 225, WhitePixel(d, screen));
  const unsigned long ink = BlackPixel(d, screen);
  const unsigned long focus_ink = Colour(d, 0, 84, 153, ink);
  const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), wx, wy, unsigned(win_w), unsigned(win_h), 1, ink, face);
  XSelectInput(d, w, ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);

  // What the window manager is told: a fixed-size modal dialog of the
  // program's window, placed where asked, closed by its close box.
  XStoreName(d, w, s.title.c_str());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(s.title.data()), int(s.title.size()));
  XClassHint cls{};
  std::string res_name = "velmor4", res_class = "Velmor4";
  cls.res_name = res_name.data();
  cls.res_class = res_class.data();
  XSetClassHint(d, w, &cls);
  XSizeHints size{};
  size.flags = USPosition | PPosition | PMinSize | PMaxSize;
  size.x = wx;
  size.y = wy;
  size.min_width = size.max_width = win_w;
  size.min_height = size.max_height = win_h;
  XSetWMNormalHints(d, w, &size);
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(d, w, &hints);
  Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &del, 1);
  Set_Atoms(d, w, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
  if (s.owner != 0) {
    XSetTransientForHint(d, w, s.owner);
    Set_Atoms(d, w, "_NET_WM_STATE", {"_NET_WM_STATE_MODAL"});
  }
  const long pid = long(s.program);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  GC gc = XCreateGC(d, w, 0, nullptr);
  XSetFont(d, gc, font->fid);
  XMapRaised(d, w);

  int focused = 0, pressed = -1;
  auto draw = [&] {
    XSetForeground(d, gc, face);
    XFillRectangle(d, w, gc, 0, 0, unsigned(win_w), unsigned(win_h));
    XSetForeground(d, gc, ink);
    int y = kMargin + font->ascent;
    for (const auto& l : lines) {
      const std::vector<XChar2b> c = Chars(l);
      if (!c.empty()) XDrawString16(d, w, gc, kMargin, y, c.data(), int(c.size()));
      y += line_h;
    }
    for (int i = 0; i < n; ++i) {
      const XRectangle& r = rects[size_t(i)];
      XSetForeground(d, gc, button_face);
      XFillRectangle(d, w, gc, r.x, r.y, r.width, r.height);
      XSetForeground(d, gc, i == focused ? focus_ink : ink);
      XDrawRectangle(d, w, gc, r.x, r.y, unsigned(r.width - 1), unsigned(r.height - 1));
      if (i == focused) XDrawRectangle(d, w, gc, r.x + 1, r.y + 1, unsigned(r.width - 3), unsigned(r.height - 3));
      XSetForeground(d, gc, ink);
      const std::vector<XChar2b> c = Chars(s.buttons[size_t(i)]);
      const int tw = c.empty() ? 0 : XTextWidth16(font, c.data(), int(c.size()));
      if (!c.empty())
        XDrawString16(d, w, gc, r.x + (r.width - tw) / 2, r.y + (r.height + font->ascent - font->descent) / 2, c.data(),
                      int(c.size()));
    }
    XFlush(d);
  };
  auto hit = [&](int px, int py) {
    for (int i = 0; i < n; ++i) {
      const XRectangle& r = rects[size_t(i)];
      if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height) return i;
    }
    return -1;
  };

  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    switch (e.type) {
      case MapNotify:
        // Without a window manager nobody else gives the keys to the box.
        XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
        break;
      case Expose:
        if (e.xexpose.count == 0) draw();
        break;
      case KeyPress: {
        const KeySym k = XLookupKeysym(&e.xkey, 0);
        if (k == XK_Return || k == XK_KP_Enter) Answer(out, 1);
        if (k == XK_Escape) Answer(out, escape_button);
        if (k == XK_space) Answer(out, focused + 1);
        const bool back = k == XK_Left || k == XK_Up || k == XK_ISO_Left_Tab || (k == XK_Tab && (e.xkey.state & ShiftMask));
        if (back || k == XK_Tab || k == XK_Right || k == XK_Down) {
          focused = (focused + (back ? n - 1 : 1)) % n;
          draw();
        }
        break;
      }
      case ButtonPress:
        if (e.xbutton.button == Button1) pressed = hit(e.xbutton.x, e.xbutton.y);
        break;
      case ButtonRelease:
        if (e.xbutton.button == Button1 && pressed >= 0 && hit(e.xbutton.x, e.xbutton.y) == pressed)
          Answer(out, pressed + 1);
        pressed = -1;
        break;
      case ClientMessage:
        if (Atom(e.xclient.data.l[0]) == del) Answer(out, escape_button);
        break;
      default: break;
    }
  }
}

// The box's process: when the program's file is started as the box, the
// box runs here, before the program's own start, and the process ends with
// it.
[[gnu::constructor]] void Alert_Box_Process(int argc, char** argv, char**) {
  if (argc != 2 || argv == nullptr || argv[0] == nullptr || argv[1] == nullptr ||
      std::strcmp(argv[0], kBoxName) != 0 || std::strcmp(argv[1], kBoxArgument) != 0)
    return;
  std::string in;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(kContentFd, buf, sizeof buf);
    if (n > 0) {
      in.append(buf, size_t(n));
      if (in.size() > (1u << 20)) _exit(4);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(kContentFd);
  Box_Content content;
  if (!Parse(in, content)) _exit(4);
  Run_Box(kAnswerFd, content);
}

// Between fork and exec only what is safe in a child of a program with
// threads: everything is prepared before.
[[noreturn]] void Exec_Box(int content_fd, int answer_fd, pid_t program, char* const* argv) {
  Host_Child_Reset_Signals();
  // Its own process group: a signal a terminal gives the program's group
  // is the program's to answer.
  setpgid(0, 0);
  // It goes with the program, however the program ends (killed, crashed).
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != program) _exit(0);
  // The content and answer pipes at their places, out of each other's way.
  int a = fcntl(answer_fd, F_DUPFD, 10), b = fcntl(content_fd, F_DUPFD, 10);
  if (a < 0 || b < 0 || dup2(b, kContentFd) < 0 || dup2(a, kAnswerFd) < 0) _exit(127);
  // None of the program's descriptors (its display connection, its locks)
  // stays open in the box.
  Host_Child_Close_From(kAnswerFd + 1);
  execve("/proc/self/exe", argv, environ);
  _exit(127);
}

}  // namespace

// --- The program's side ------------------------------------------------------------------

int32 Host_X11_Alert_Box(const char* display, uint64 owner, const char* title, const char* text,
                         const char* const* buttons, int32 nbuttons) {
  if (display == nullptr || display[0] == 0 || buttons == nullptr || nbuttons < 1) return 0;
  nbuttons = std::min<int32>(nbuttons, 3);
  Box_Content content;
  content.display = display;
  content.title = title != nullptr ? title : "";
  content.text = Host_Utf8_To_Utf16(text != nullptr ? text : "");
  for (int32 i = 0; i < nbuttons; ++i)
    content.buttons.push_back(Host_Utf8_To_Utf16(buttons[i] != nullptr ? buttons[i] : ""));
  content.owner = owner;
  const pid_t program = getpid();
  content.program = int64(program);
  const std::string wire = Serialize(content);
  const int32 escape_button = nbuttons > 1 ? 2 : 1;
  // The session ended already (a quit posted before the alert came): the
  // box would go at once, so none is shown.
  if (Host_Quit_Posted()) return escape_button;
  std::string name = kBoxName, argument = kBoxArgument;
  char* const argv[3] = {name.data(), argument.data(), nullptr};

  int content_pipe[2], answer_pipe[2];
  if (pipe2(content_pipe, O_CLOEXEC) != 0) return 0;
  if (pipe2(answer_pipe, O_CLOEXEC) != 0) {
    close(content_pipe[0]);
    close(content_pipe[1]);
    return 0;
  }
  const pid_t child = fork();
  if (child == 0) Exec_Box(content_pipe[0], answer_pipe[1], program, argv);
  close(content_pipe[0]);
  close(answer_pipe[1]);
  if (child < 0) {
    close(content_pipe[1]);
    close(answer_pipe[0]);
    return 0;
  }
  g_last_process = child;
  // The content fits the pipe (a few hundred bytes); a box gone already
  // leaves nothing to write to, and the wait below sees it.
  const struct sigaction ignore_pipe = [] {
    struct sigaction sa{};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    return sa;
  }();
  struct sigaction old_pipe{};
  sigaction(SIGPIPE, &ignore_pipe, &old_pipe);
  for (size_t at = 0; at < wire.size();) {
    const ssize_t n = write(content_pipe[1], wire.data() + at, wire.size() - at);
    if (n > 0) at += size_t(n);
    else if (n < 0 && errno == EINTR) continue;
    else break;
  }
  sigaction(SIGPIPE, &old_pipe, nullptr);
  close(content_pipe[1]);

  int32 answer = 0;
  bool ended = false;
  for (;;) {
    const int sig = Host_Signal_Wake_Fd();
    pollfd p[2] = {{answer_pipe[0], POLLIN, 0}, {sig, POLLIN, 0}};
    // Only the box or a signal can end this wait (a quit is posted by the
    // message pump, which waits here), so it sleeps until one does.
    const int r = poll(p, sig >= 0 ? 2 : 1, -1);
    if (r < 0 && errno != EINTR) break;
    if (r > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      unsigned char b = 0;
      ssize_t got;
      do {
        got = read(answer_pipe[0], &b, 1);
      } while (got < 0 && errno == EINTR);
      if (got == 1 && b >= 1 && int32(b) <= nbuttons) answer = b;
      break;  // answered, or the box went without an answer
    }
    if (sig >= 0 && r > 0 && (p[1].revents & POLLIN) != 0) {
      ended = true;
      break;
    }
  }
  // The box goes with the answer, and at once when the session ends; its
  // process is reaped either way.
  kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  close(answer_pipe[0]);
  if (answer == 0 && !ended) {
    std::fprintf(stderr, "velmor: the alert box could not be shown (its process %s %d)\n",
                 WIFSIGNALED(status) ? "ended by signal" : "ended with status",
                 WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    std::fflush(stderr);
  }
  return ended ? escape_button : answer;
}

pid_t Host_X11_Alert_Box_Last_Process() { return g_last_process; }
