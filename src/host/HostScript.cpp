// The script player and the PNG snapshot.
#include "host/HostScript.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "host/HostBackend.h"
#include "host/HostClock.h"
#include "host/HostCodecs.h"
#include "host/HostUtf.h"
#include "host/HostWinCore.h"

namespace {

// The whole state of the script being played. pc is the index into cmds of the next command to
// run. waiting, wait_start and wait_ms describe a wait that has started on cmds[pc]. loaded and
// finished together decide whether the script is active.
struct Script_State {
  std::vector<HostScriptCmd> cmds;
  size_t pc = 0;
  bool waiting = false;
  uint32 wait_start = 0;
  uint32 wait_ms = 0;
  bool loaded = false;
  bool finished = false;
  bool quit_at_end = true;
  // Each modifier appears at most once here, because Hold skips keys already present and Release
  // erases by vk.
  std::vector<HostScriptKey> held;  // modifiers the script holds down
};

// One script at a time: loading or resetting replaces this state wholesale.
Script_State g_script;
// One queue per HostAnswerKind, indexed by the enum's value 0 to 4, so each kind must be
// range-checked before it is used as an index.
std::deque<std::string> g_answers[5];

// 10,000,000 ticks of 16 ms each is 160,000,000 ms, which still fits the uint32 wait_ms that Step
// computes.
constexpr int64 kMaxWaitTicks = 10'000'000;  // about 44 hours
// Bounds X and Y to plus or minus 100000 so client coordinates stay well inside int32 when
// converted to screen points.
constexpr int32 kMaxCoord = 100000;
// The largest step the manual clock is advanced per empty poll in Host_Script_Feed.
constexpr uint32 kPollStepMs = 16;  // one tick per empty poll while a wait runs

// --- Parsing ---

std::string Lower(std::string_view s) {
  // Only ASCII A to Z are lowered; other bytes, including UTF-8 sequences, pass through unchanged.
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// The key of a modifier's name in lower case (ctrl or control, shift, alt),
// 0 for any other name.
int32 Modifier_Vk(std::string_view m) {
  // Callers lower the name first, so "Ctrl", "CTRL" and "control" all match here.
  if (m == "ctrl" || m == "control") return VK_CONTROL;
  if (m == "shift") return VK_SHIFT;
  if (m == "alt") return VK_MENU;
  return 0;
}

// Accepts an optional sign and decimal digits only, and fails on empty, on a bare sign, or on any
// other character. Example: "-5" with range -10 to 10 gives -5, while "5x" fails.
bool Parse_Int(std::string_view s, int64 lo, int64 hi, int64& out) {
  // Twenty characters is enough for any int64 text; longer input is rejected before the digit loop
  // runs.
  if (s.empty() || s.size() > 20) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) return false;
  int64 v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Stopping once the magnitude passes 2^40 keeps v * 10 from ever overflowing int64. Every
    // range used by callers is far below this cap.
    if (v > int64(1) << 40) return false;
  }
  if (neg) v = -v;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// Splits only on spaces and tabs, so runs of blanks produce no empty words. The views point into s
// and live only as long as the caller's text does.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) w.push_back(s.substr(i, j - i));
    i = j;
  }
  return w;
}

// The rest of the line after the command word and one run of blanks.
std::string_view Rest(std::string_view line) {
  // Example: for "answer open  /a b.txt", one call gives "open  /a b.txt" and a second gives "/a
  // b.txt". Inner and trailing blanks of the result are kept.
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return line.substr(i);
}

// A printable ASCII character on a US keyboard: its key and whether Shift is needed.
bool Char_Key(char c, int32& vk, bool& shift) {
  shift = false;
  // Letter keys use the upper-case ASCII code as their key code, so 'a' (97) becomes 65, the same
  // as 'A'.
  if (c >= 'a' && c <= 'z') { vk = c - 32; return true; }
  if (c >= 'A' && c <= 'Z') { vk = c; shift = true; return true; }
  if (c >= '0' && c <= '9') { vk = c; return true; }
  // Index i holds the shifted symbol of digit i on a US layout. Example: '@' is at index 2, giving
  // key '2' with Shift.
  static const char kShiftDigits[] = ")!@#$%^&*(";
  for (int i = 0; i < 10; ++i)
    if (c == kShiftDigits[i]) { vk = '0' + i; shift = true; return true; }
  struct P { char plain, shifted; int32 vk; };
  static const P kPunct[] = {{';', ':', VK_OEM_1},  {'=', '+', VK_OEM_PLUS}, {',', '<', VK_OEM_COMMA},
                             {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
                             {'`', '~', VK_OEM_3}, {'[', '{', VK_OEM_4},  {'\\', '|', VK_OEM_5},
                             {']', '}', VK_OEM_6}, {'\'', '"', VK_OEM_7}};
  // Each punctuation key is listed once with both of its characters. The first match decides the
  // key and whether Shift is needed.
  for (const P& p : kPunct) {
    if (c == p.plain) { vk = p.vk; return true; }
    if (c == p.shifted) { vk = p.vk; shift = true; return true; }
  }
  if (c == ' ') { vk = VK_SPACE; return true; }
  return false;
}

// Expects a lower-case name. Returns the key code together with the extended flag that navigation
// keys and keypad Enter carry.
bool Key_Name(const std::string& lname, HostScriptKey& k) {
  struct N { const char* name; int32 vk; bool ext; };
  static const N kNames[] = {
      {"escape", VK_ESCAPE, false}, {"esc", VK_ESCAPE, false},   {"enter", VK_RETURN, false},
      {"return", VK_RETURN, false}, {"keypadenter", VK_RETURN, true}, {"tab", VK_TAB, false},
      {"space", VK_SPACE, false},   {"backspace", VK_BACK, false}, {"delete", VK_DELETE, true},
      {"del", VK_DELETE, true},     {"insert", VK_INSERT, true},  {"home", VK_HOME, true},
      {"end", VK_END, true},        {"pageup", VK_PRIOR, true},   {"pagedown", VK_NEXT, true},
      {"up", VK_UP, true},          {"down", VK_DOWN, true},      {"left", VK_LEFT, true},
      {"right", VK_RIGHT, true},    {"capslock", VK_CAPITAL, false}};
  for (const N& n : kNames)
    if (lname == n.name) { k = HostScriptKey{n.vk, n.ext}; return true; }
  // Function key names "f1" to "f24". Example: "f5" parses 5 and gives VK_F1 + 4, while "f0" and
  // "f25" fail the range check.
  if (lname.size() >= 2 && lname.size() <= 3 && lname[0] == 'f') {
    int64 n;
    if (Parse_Int(std::string_view(lname).substr(1), 1, 24, n)) {
      k = HostScriptKey{int32(VK_F1 + n - 1), false};
      return true;
    }
  }
  return false;
}

// On success, keys holds at most three modifiers in the fixed order Ctrl, Alt, Shift, followed by
// the key. Press relies on this order, pressing in order and releasing in reverse. On failure keys
// is untouched and why holds the message.
bool Parse_Combo(std::string_view combo, std::vector<HostScriptKey>& keys, std::string& why) {
  // Split on '+', where a trailing "++" (or a lone "+") names the plus key.
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 0; i < combo.size(); ++i) {
    // A '+' only ends a part when the part has text. Example: "Ctrl++" gives parts "Ctrl" and "+".
    // "Ctrl+" leaves cur empty and fails below.
    if (combo[i] == '+' && !cur.empty()) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(combo[i]);
    }
  }
  if (cur.empty()) {
    why = "the key is missing";
    return false;
  }
  parts.push_back(cur);
  bool shift = false, ctrl = false, alt = false;
  // Every part but the last must be a modifier. Repeats such as "Ctrl+Ctrl+S" collapse because the
  // flags are booleans.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const int32 vk = Modifier_Vk(Lower(parts[i]));
    if (vk == VK_CONTROL) ctrl = true;
    else if (vk == VK_SHIFT) shift = true;
    else if (vk == VK_MENU) alt = true;
    else {
      why = "unknown modifier \"" + parts[i] + "\" (Ctrl, Shift, Alt)";
      return false;
    }
  }
  const std::string& key = parts.back();
  HostScriptKey k{0, false};
  // A single printable character other than space is looked up as a character. Anything longer, or
  // a space, must be a key name such as "space".
  if (key.size() == 1 && key[0] > ' ' && key[0] < 127) {
    bool need_shift = false;
    if (!Char_Key(key[0], k.vk, need_shift)) {
      why = "no key for \"" + key + "\"";
      return false;
    }
    // A letter names its key: Ctrl+S and Ctrl+s are the same.
    if (key[0] >= 'A' && key[0] <= 'Z') need_shift = false;
    // Shift named explicitly is kept, so "Shift+s" still sends Shift. A symbol such as '?' adds
    // Shift on its own.
    shift = shift || need_shift;
  } else if (!Key_Name(Lower(key), k)) {
    why = "unknown key \"" + key + "\"";
    return false;
  }
  keys.clear();
  if (ctrl) keys.push_back({VK_CONTROL, false});
  if (alt) keys.push_back({VK_MENU, false});
  if (shift) keys.push_back({VK_SHIFT, false});
  keys.push_back(k);
  return true;
}

// Modifier keys alone, joined by '+': Shift, Ctrl+Shift.
bool Parse_Modifiers(std::string_view combo, std::vector<HostScriptKey>& keys, std::string& why) {
  keys.clear();
  size_t i = 0;
  // The loop must also visit the part after the last '+'. That is why it runs while i equals the
  // size. An empty part, as in "" or "Ctrl+", gives vk 0 and fails.
  while (i <= combo.size()) {
    size_t j = combo.find('+', i);
    if (j == std::string_view::npos) j = combo.size();
    const int32 vk = Modifier_Vk(Lower(combo.substr(i, j - i)));
    if (vk == 0) {
      why = "\"" + std::string(combo.substr(i, j - i)) + "\" is no modifier (Ctrl, Shift, Alt)";
      return false;
    }
    // Repeated modifiers such as "Shift+Shift" are stored once, so Hold never presses the same key
    // twice from one command.
    bool twice = false;
    for (const HostScriptKey& k : keys) twice = twice || k.vk == vk;
    if (!twice) keys.push_back({vk, false});
    i = j + 1;
  }
  return true;
}

// --- Running ---

HWND Main_Or_Complain(const HostScriptCmd& c) {
  // Returns null after printing the script line, and callers then skip the command instead of
  // stopping the script.
  HWND m = Host_Main_Window();
  if (!m) std::fprintf(stderr, "velmor: script line %d: there is no main window\n", int(c.line));
  return m;
}

// Script coordinates are relative to the main window's client area. The input layer takes screen
// points, so each point is converted here.
POINT Screen_Of(HWND main, int32 x, int32 y) {
  POINT p{x, y};
  ClientToScreen(main, &p);
  return p;
}

// All keys go down in order, then up in reverse order. Example: Ctrl+S sends Ctrl down, S down, S
// up, Ctrl up.
void Press(const std::vector<HostScriptKey>& keys) {
  for (const auto& k : keys) hostwin::Input_Key(k.vk, true, k.extended, false);
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) hostwin::Input_Key(it->vk, false, it->extended, false);
}

bool Held(int32 vk) {
  for (const HostScriptKey& k : g_script.held)
    if (k.vk == vk) return true;
  return false;
}

// Modifiers pressed and kept down until released (or the script reset).
void Hold(const std::vector<HostScriptKey>& keys) {
  // A modifier that is already held sends no second key-down, and only keys that were actually
  // pressed are recorded for Release.
  for (const auto& k : keys) {
    if (Held(k.vk)) continue;
    hostwin::Input_Key(k.vk, true, k.extended, false);
    g_script.held.push_back(k);
  }
}

void Release(const std::vector<HostScriptKey>& keys) {
  // Keys are let up in reverse order, and only those recorded as held, so releasing an unheld
  // modifier sends nothing.
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    if (!Held(it->vk)) continue;
    hostwin::Input_Key(it->vk, false, it->extended, false);
    // Erasing by vk is what lets Held report false for this key afterwards.
    std::erase_if(g_script.held, [&](const HostScriptKey& k) { return k.vk == it->vk; });
  }
}

void Type(const std::string& text) {
  // Each UTF-16 unit is handled separately, so a character outside the Basic Multilingual Plane
  // goes out as two Input_Char calls, one per surrogate.
  const std::u16string units = Host_Utf8_To_Utf16(text);
  for (char16_t u : units) {
    int32 vk = 0;
    bool shift = false;
    // Printable ASCII is sent as real key presses, with Shift where the layout needs it. Held
    // script modifiers are not consulted here.
    if (u < 0x80 && Char_Key(char(u), vk, shift)) {
      std::vector<HostScriptKey> keys;
      if (shift) keys.push_back({VK_SHIFT, false});
      keys.push_back({vk, false});
      Press(keys);
    } else {
      // Non-ASCII units, and ASCII with no key such as tab, are delivered as characters without a
      // key press.
      hostwin::Input_Char(u);
    }
  }
}

// Runs one input command; TRUE when it queued input.
void Run_Input(const HostScriptCmd& c) {
  switch (c.op) {
    case HostScriptOp::KEY: Press(c.keys); break;
    case HostScriptOp::HOLD: Hold(c.keys); break;
    case HostScriptOp::RELEASE: Release(c.keys); break;
    case HostScriptOp::TYPE: Type(c.text); break;
    case HostScriptOp::DOWN:
    case HostScriptOp::MOVE:
    case HostScriptOp::UP:
    case HostScriptOp::CLICK: {
      HWND m = Main_Or_Complain(c);
      if (!m) break;
      const POINT p = Screen_Of(m, c.a, c.b);
      // Where the display has a pointer of its own, it is moved and
      // pressed, and the input comes back through the display's events.
      const bool down = c.op == HostScriptOp::DOWN || c.op == HostScriptOp::CLICK;
      const bool up = c.op == HostScriptOp::UP || c.op == HostScriptOp::CLICK;
      // The backend call returns true when it handled the pointer itself. In that case the direct
      // input below is skipped, so a command never produces both kinds of events.
      if (Host_Backend_Pointer(down ? HostPointerOp::DOWN : up ? HostPointerOp::UP : HostPointerOp::MOVE, p.x, p.y)) {
        // A click on the backend pointer is sent as a down followed by a separate up at the same
        // point.
        if (down && up) Host_Backend_Pointer(HostPointerOp::UP, p.x, p.y);
        break;
      }
      // Only MOVE moves the mouse on its own. Down, up and click carry their position in the
      // button event itself.
      if (c.op == HostScriptOp::MOVE) hostwin::Input_Mouse_Move(p);
      if (down) hostwin::Input_Button(0, true, p);
      if (up) hostwin::Input_Button(0, false, p);
      break;
    }
    case HostScriptOp::WHEEL: {
      HWND m = Main_Or_Complain(c);
      if (!m) break;
      // One notch is 120 units, and the sign is flipped. Example: "wheel 2" sends -240, rolling
      // towards the user. The notch range of ±100 keeps the value at ±12000 at most.
      hostwin::Input_Wheel(-c.n * 120, Screen_Of(m, c.a, c.b));
      break;
    }
    case HostScriptOp::SIGNAL:
      // Through the process's own handler, as a signal from outside comes.
      raise(c.a);
      break;
    case HostScriptOp::MENU: {
      HWND m = Main_Or_Complain(c);
      if (!m) break;
      // While a dialog is up the main window is disabled: its menus take
      // no command, as a click on them is refused.
      if (!IsWindowEnabled(m)) {
        std::fprintf(stderr, "velmor: script line %d: menu %d refused: a dialog is open\n", int(c.line), int(c.a));
        break;
      }
      // Posted rather than sent, so the command runs later through the message loop. A high word
      // of 0 in wParam marks it as coming from a menu.
      PostMessage(m, WM_COMMAND, MAKEWPARAM(c.a, 0), 0);
      break;
    }
    default: break;
  }
}

// Runs commands up to and including one input command. `answers_only`:
// only `answer` lines are taken (a dialog looking ahead).
bool Step(bool answers_only) {
  // Returns true when any command was consumed or a wait ended, so the caller knows the script
  // made progress during this look.
  bool did = false;
  while (g_script.loaded && g_script.pc < g_script.cmds.size()) {
    const HostScriptCmd& c = g_script.cmds[g_script.pc];
    // In answers-only mode, the first line that is not an answer stops the run, leaving pc on that
    // line for a normal step.
    if (answers_only && c.op != HostScriptOp::ANSWER) return did;
    switch (c.op) {
      case HostScriptOp::WAIT: {
        const uint32 now = Host_Clock_Millis();
        // The wait starts on the first look that reaches it. Later looks compare against this same
        // start time until the time has passed.
        if (!g_script.waiting) {
          g_script.waiting = true;
          g_script.wait_start = now;
          // Ticks become milliseconds at 16 ms each. Example: "wait 3" holds for 48 ms, while
          // "wait 0" passes on the same look it starts.
          g_script.wait_ms = uint32(c.a) * 16u;
        }
        // Unsigned subtraction keeps the elapsed time correct even when the millisecond counter
        // wraps around.
        if (now - g_script.wait_start < g_script.wait_ms) return did;
        g_script.waiting = false;
        ++g_script.pc;
        did = true;
        continue;
      }
      case HostScriptOp::ANSWER:
        // An alert answer is queued as the decimal text of its button number, so every queue holds
        // strings.
        g_answers[c.kind].push_back(c.kind == HOST_ANSWER_ALERT ? std::to_string(c.a) : c.text);
        ++g_script.pc;
        did = true;
        continue;
      case HostScriptOp::SNAPSHOT: {
        // pc moves on before the snapshot is taken, so a failed snapshot is reported once and not
        // retried. Snapshots are not input, so the loop continues.
        ++g_script.pc;
        did = true;
        HWND m = Main_Or_Complain(c);
        std::string err;
        if (m && !Host_Snapshot_Window(m, c.text, err))
          std::fprintf(stderr, "velmor: script line %d: snapshot failed: %s\n", int(c.line), err.c_str());
        continue;
      }
      case HostScriptOp::QUIT:
        // Moving pc to the end, together with setting finished, makes the script inactive. It also
        // means Host_Script_Say_Unrun reports nothing after a quit.
        ++g_script.pc;
        PostQuitMessage(0);
        g_script.finished = true;
        g_script.pc = g_script.cmds.size();
        return true;
      // Every input command returns immediately after it runs, so at most one runs per look.
      default:
        ++g_script.pc;
        Run_Input(c);
        return true;
    }
  }
  // Runs once per script, on the first look that finds no commands left, because finished is set
  // inside the block.
  if (g_script.loaded && !g_script.finished && g_script.pc >= g_script.cmds.size()) {
    g_script.finished = true;
    if (g_script.quit_at_end) {
      std::fprintf(stderr, "velmor: the script ended without \"quit\"; quitting\n");
      PostQuitMessage(0);
    }
    did = true;
  }
  return did;
}

// Plain function adapter installed into the window layer's feed pointer while a script is loaded.
bool Feed_Hook() { return Host_Script_Feed(); }

}  // namespace

// Keeps going after a bad line, so one call reports every error. out still receives the good
// lines, but a false result means callers discard them. lineno counts every physical line, blank
// ones included.
bool Host_Script_Parse(std::string_view text, const std::string& name, std::vector<HostScriptCmd>& out,
                       std::string& errors) {
  out.clear();
  bool ok = true;
  int32 lineno = 0;
  size_t pos = 0;
  auto fail = [&](const std::string& msg) {
    errors += name + ":" + std::to_string(lineno) + ": " + msg + "\n";
    ok = false;
  };
  // Each pass takes text up to the next '\n'. A last line without a newline is still read, and pos
  // passing the end stops the loop.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineno;
    // Drops the carriage return of CRLF line endings so commands and paths do not end in '\r'.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Checked before splitting, because an embedded NUL would cut paths and text short in later
    // C-string calls.
    if (line.find('\0') != std::string_view::npos) {
      fail("the line holds a NUL character");
      if (nl == text.size()) break;
      continue;
    }
    const auto words = Words(line);
    // Only a first word starting with '#' makes a comment. A '#' later in a line is ordinary text.
    if (words.empty() || words[0][0] == '#') {
      if (nl == text.size()) break;
      continue;
    }
    // Comment and blank lines are skipped before this check, so only command lines must be valid
    // UTF-8.
    if (!Host_Utf8_Valid(line)) {
      fail("the line is not valid UTF-8");
      continue;
    }
    HostScriptCmd c;
    c.op = HostScriptOp::WAIT;
    c.line = lineno;
    const std::string cmd(words[0]);
    // Argument counts are checked against this number of words. Commands that take free text use
    // Rest instead, so spaces inside their text survive.
    const size_t nargs = words.size() - 1;
    int64 v = 0, v2 = 0;
    if (cmd == "wait") {
      if (nargs != 1 || !Parse_Int(words[1], 0, kMaxWaitTicks, v)) {
        fail("wait needs one number of ticks (0 to " + std::to_string(kMaxWaitTicks) + ")");
        continue;
      }
      c.op = HostScriptOp::WAIT;
      c.a = int32(v);
    } else if (cmd == "key") {
      std::string why;
      if (nargs != 1) {
        fail("key needs one key combination, such as Ctrl+S");
        continue;
      }
      if (!Parse_Combo(words[1], c.keys, why)) {
        fail("key " + std::string(words[1]) + ": " + why);
        continue;
      }
      c.op = HostScriptOp::KEY;
    } else if (cmd == "hold" || cmd == "release") {
      std::string why;
      if (nargs != 1) {
        fail(cmd + " needs the modifier keys, such as Shift or Ctrl+Shift");
        continue;
      }
      if (!Parse_Modifiers(words[1], c.keys, why)) {
        fail(cmd + " " + std::string(words[1]) + ": " + why);
        continue;
      }
      c.op = cmd == "hold" ? HostScriptOp::HOLD : HostScriptOp::RELEASE;
    } else if (cmd == "type") {
      c.op = HostScriptOp::TYPE;
      // Example: "type  Hello there" gives "Hello there". Inner and trailing blanks are kept
      // exactly as written.
      c.text = std::string(Rest(line));
      if (c.text.empty()) {
        fail("type needs the text to type");
        continue;
      }
    } else if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "click") {
      if (nargs != 2 || !Parse_Int(words[1], -kMaxCoord, kMaxCoord, v) ||
          !Parse_Int(words[2], -kMaxCoord, kMaxCoord, v2)) {
        fail(cmd + " needs two whole numbers X Y");
        continue;
      }
      c.op = cmd == "down" ? HostScriptOp::DOWN : cmd == "move" ? HostScriptOp::MOVE
             : cmd == "up" ? HostScriptOp::UP : HostScriptOp::CLICK;
      c.a = int32(v);
      c.b = int32(v2);
    } else if (cmd == "wheel") {
      int64 n = 0;
      if (nargs != 3 || !Parse_Int(words[1], -100, 100, n) || n == 0 ||
          !Parse_Int(words[2], -kMaxCoord, kMaxCoord, v) || !Parse_Int(words[3], -kMaxCoord, kMaxCoord, v2)) {
        fail("wheel needs the notches (-100 to 100, not 0) and two whole numbers X Y");
        continue;
      }
      c.op = HostScriptOp::WHEEL;
      c.n = int32(n);
      c.a = int32(v);
      c.b = int32(v2);
    } else if (cmd == "menu") {
      if (nargs != 1 || !Parse_Int(words[1], 1, 65535, v)) {
        fail("menu needs a command id from 1 to 65535");
        continue;
      }
      c.op = HostScriptOp::MENU;
      c.a = int32(v);
    } else if (cmd == "answer") {
      c.op = HostScriptOp::ANSWER;
      const std::string kind = nargs >= 1 ? std::string(words[1]) : std::string();
      if (kind == "alert") {
        if (nargs != 2 || !Parse_Int(words[2], 0, 32767, v)) {
          fail("answer alert needs a button number");
          continue;
        }
        c.kind = HOST_ANSWER_ALERT;
        c.a = int32(v);
      } else if (kind == "open" || kind == "save" || kind == "folder") {
        c.kind = kind == "open" ? HOST_ANSWER_OPEN : kind == "save" ? HOST_ANSWER_SAVE : HOST_ANSWER_FOLDER;
        // Skips both "answer" and the kind, so a path may contain spaces.
        c.text = std::string(Rest(Rest(line)));
        if (c.text.empty()) {
          fail("answer " + kind + " needs a path");
          continue;
        }
      } else if (kind == "color") {
        // The '#' is optional in the script. The value is stored with exactly one leading '#', and
        // the hex digits keep their case.
        std::string hex = nargs == 2 ? std::string(words[2]) : std::string();
        if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
        const bool ok = hex.size() == 6 && hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        if (!ok) {
          fail("answer color needs a colour #RRGGBB");
          continue;
        }
        c.kind = HOST_ANSWER_COLOR;
        c.text = "#" + hex;
      } else {
        fail("answer needs open, save, folder, alert or color");
        continue;
      }
    } else if (cmd == "snapshot") {
      c.op = HostScriptOp::SNAPSHOT;
      c.text = std::string(Rest(line));
      if (c.text.empty()) {
        fail("snapshot needs a file path");
        continue;
      }
    } else if (cmd == "signal") {
      const std::string which = nargs == 1 ? std::string(words[1]) : std::string();
      if (which != "term" && which != "int") {
        fail("signal needs term or int");
        continue;
      }
      c.op = HostScriptOp::SIGNAL;
      // The signal number itself is stored in a, ready for raise.
      c.a = which == "term" ? SIGTERM : SIGINT;
    } else if (cmd == "quit") {
      if (nargs != 0) {
        fail("quit takes nothing after it");
        continue;
      }
      c.op = HostScriptOp::QUIT;
    } else {
      fail("unknown command \"" + cmd + "\"");
      continue;
    }
    // Only lines that parsed fully reach out, each carrying its line number for later messages.
    out.push_back(std::move(c));
    if (nl == text.size()) break;
  }
  return ok;
}

// Parses into a local list first, so a script with any bad line leaves the current script and its
// queues untouched.
bool Host_Script_Load_Text(std::string_view text, const std::string& name, std::string& errors) {
  std::vector<HostScriptCmd> cmds;
  if (!Host_Script_Parse(text, name, cmds, errors)) return false;
  // The reset releases held modifiers, clears answer queues and unhooks the feed. The hook is then
  // set again for the new script.
  Host_Script_Reset();
  g_script.cmds = std::move(cmds);
  g_script.loaded = true;
  hostwin::g_feed_proc = Feed_Hook;
  return true;
}

// Reads the whole file in binary mode, so line endings reach the parser unchanged and CR is
// stripped there.
bool Host_Script_Load_File(const std::string& path, std::string& errors) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    errors += path + ": cannot read the script: " + std::strerror(errno) + "\n";
    return false;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  std::string text = ss.str();
  // The size limit is checked after the whole file is read. Larger files are refused with a
  // message, and nothing is loaded.
  if (text.size() > (size_t(64) << 20)) {
    errors += path + ": the script is larger than 64 MB\n";
    return false;
  }
  return Host_Script_Load_Text(text, path, errors);
}

// Releases from a copy of the held list, because Release erases from g_script.held while iterating
// its argument.
void Host_Script_Reset() {
  // What the script holds down goes up with it.
  Release(std::vector<HostScriptKey>(g_script.held));
  // quit_at_end is a backend setting, not per-script state, so it survives the reset of everything
  // else.
  const bool quit_at_end = g_script.quit_at_end;
  g_script = Script_State{};
  g_script.quit_at_end = quit_at_end;
  // Answers queued directly through Host_Script_Push_Answer are dropped here too.
  for (auto& q : g_answers) q.clear();
  hostwin::g_feed_proc = nullptr;
}

bool Host_Script_Active() { return g_script.loaded && !g_script.finished; }

void Host_Script_Set_Quit_At_End(bool quit) { g_script.quit_at_end = quit; }

// True only when the current command is a wait that Step has already started and that still has
// time left.
bool Host_Script_Waiting(uint32& remaining_ms) {
  if (!Host_Script_Active() || g_script.pc >= g_script.cmds.size()) return false;
  if (g_script.cmds[g_script.pc].op != HostScriptOp::WAIT || !g_script.waiting) return false;
  // Example: wait_ms 48 and elapsed 20 leave remaining_ms at 28. Once elapsed reaches 48 the
  // result is false, even before Step moves on.
  const uint32 elapsed = Host_Clock_Millis() - g_script.wait_start;
  if (elapsed >= g_script.wait_ms) return false;
  remaining_ms = g_script.wait_ms - elapsed;
  return true;
}

// A failed step is followed, on a manual clock, by a nudge of time. The return value tells the
// window layer whether this look produced anything.
bool Host_Script_Feed() {
  if (!Host_Script_Active()) return false;
  if (Step(false)) return true;
  // Held by a wait: an empty poll lets a tick pass on the manual clock, so
  // loops that never sleep (mouse tracking) still see time go by.
  uint32 remaining = 0;
  if (Host_Clock_Is_Manual() && Host_Script_Waiting(remaining)) {
    // Example: 40 ms left is used up in three polls of 16, 16 and 8 ms, so the clock never moves
    // past the wait's end.
    Host_Clock_Advance_Millis(std::min(remaining, kPollStepMs));
    return true;
  }
  return false;
}

// Takes queued answers first-in, first-out per kind, and false means the dialog gets no scripted
// answer.
bool Host_Script_Take_Answer(HostAnswerKind kind, std::string& out) {
  // Guards the g_answers index against values outside the enum.
  if (kind < HOST_ANSWER_OPEN || kind > HOST_ANSWER_COLOR) return false;
  // With nothing queued, answer lines directly at pc are consumed now, so a dialog can take an
  // answer written right after the command that opened it.
  if (g_answers[kind].empty()) Step(true);
  if (g_answers[kind].empty()) return false;
  out = g_answers[kind].front();
  g_answers[kind].pop_front();
  return true;
}

// Out-of-range kinds are ignored rather than indexing outside g_answers.
void Host_Script_Push_Answer(HostAnswerKind kind, const std::string& value) {
  if (kind >= HOST_ANSWER_OPEN && kind <= HOST_ANSWER_COLOR) g_answers[kind].push_back(value);
}

// --- PNG ---
// Through the program's one PNG binding (HostCodecs).

bool Host_Write_PNG(const std::string& path, const uint32* bgra, int32 width, int32 height, std::string& err) {
  // The 16384 limit caps the pixel buffer at 1 GiB, and a null pointer or a non-positive size is
  // refused before anything is allocated.
  if (!bgra || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    err = "nothing to write (empty or oversized picture)";
    return false;
  }
  // Bytes blue, green, red, unused, as the encoder reads them.
  std::vector<uint8> px(size_t(width) * 4 * size_t(height));
  // Each input pixel is split low byte first: the low byte becomes byte 0, then bits 8 to 15 and
  // 16 to 23. The top byte is ignored.
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
    const uint32 p = bgra[i];
    px[4 * i] = uint8(p);
    px[4 * i + 1] = uint8(p >> 8);
    px[4 * i + 2] = uint8(p >> 16);
    // The fourth byte is set to 0xFF whatever the source held.
    px[4 * i + 3] = 0xFF;
  }
  std::vector<uint8> png;
  // The stride passed is four bytes per pixel, matching the buffer filled above.
  if (Host_Encode_PNG(HostImageSource{px.data(), width, height, size_t(width) * 4, 72}, false, png) != HC_OK) {
    err = "the picture could not be encoded";
    return false;
  }
  // A temporary file in the same folder, renamed into place when complete.
  const size_t slash = path.find_last_of('/');
  // Examples: "shot.png" gives ".", "/shot.png" gives "/", and "out/a.png" gives "out".
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string tmpl = dir + "/.velmor-png-XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back(0);
  // mkstemp replaces the XXXXXX with a unique name and creates the file exclusively, so an
  // existing file is never opened.
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    err = "cannot create a file in " + dir + ": " + std::strerror(errno);
    return false;
  }
  // If fdopen fails, the descriptor is closed by hand, since no FILE owns it yet.
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    unlink(name.data());
    err = std::strerror(errno);
    return false;
  }
  // Each step runs even after an earlier one fails, so the FILE is always closed and any failure
  // leaves ok false.
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  ok = (std::fflush(f) == 0) && ok;
  // EINVAL means the file does not support syncing, which is not counted as a write failure.
  ok = (fsync(fileno(f)) == 0 || errno == EINVAL) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    unlink(name.data());
    err = "write failed";
    return false;
  }
  // rename within one folder replaces the target in one step, so a reader sees either the old file
  // or the complete new one.
  if (std::rename(name.data(), path.c_str()) != 0) {
    err = "cannot rename into " + path + ": " + std::strerror(errno);
    unlink(name.data());
    return false;
  }
  return true;
}

// Fails with "no such window" when the window cannot be composed; otherwise any error text comes
// from Host_Write_PNG.
bool Host_Snapshot_Window(HWND hwnd, const std::string& path, std::string& err) {
  std::vector<uint32> px;
  int32 w = 0, h = 0;
  if (!Host_Screen_Compose(hwnd, px, w, h)) {
    err = "no such window";
    return false;
  }
  return Host_Write_PNG(path, px.data(), w, h, err);
}

// On failure, bgra, width and height are left unchanged and err holds a short reason.
bool Host_Read_PNG(const std::string& path, std::vector<uint32>& bgra, int32& width, int32& height, std::string& err) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    err = std::strerror(errno);
    return false;
  }
  const std::vector<uint8> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  HostImageBuffer buf;
  // Caps decoding at 8192 × 8192 pixels, and larger pictures are reported as too large.
  buf.max_pixels = 8192ull * 8192;
  const int r = Host_Decode_PNG(bytes.data(), bytes.size(), Host_Buffer_Sink(buf));
  if (r != HC_OK) {
    // Maps the decoder's result to a message. Any failure other than "not a PNG" or "too large" is
    // reported as a damaged file.
    err = r == HC_NOT_FORMAT ? "not a PNG file" : r == HC_TOO_LARGE ? "picture too large" : "damaged PNG file";
    return false;
  }
  width = buf.info.width;
  height = buf.info.height;
  bgra.resize(size_t(width) * size_t(height));
  for (size_t i = 0; i < bgra.size(); ++i) {
    const uint8* p = &buf.pixels[4 * i];
    // Bytes 0 to 2 fill the low three bytes and the fourth byte is left out, so every pixel read
    // back has a top byte of 0.
    bgra[i] = uint32(p[0]) | (uint32(p[1]) << 8) | (uint32(p[2]) << 16);
  }
  return true;
}

// Says nothing for a script that is not loaded, has finished, or has no commands left.
void Host_Script_Say_Unrun() {
  if (!g_script.loaded || g_script.finished || g_script.pc >= g_script.cmds.size()) return;
  // Names the line of the next unrun command and counts everything from it on. Example: 10
  // commands with pc at 7 reports 3 not run.
  std::fprintf(stderr, "velmor: the program ended before line %d of its script; %d command(s) not run\n",
               int(g_script.cmds[g_script.pc].line), int(g_script.cmds.size() - g_script.pc));
}
