// Random sessions of the real program: from a seed, a VELMOR_SCRIPT script of
// menu commands (by number and through the menu bar), the tool panels'
// controls, clicks and drags anywhere in the window, keys, typed text, the
// painting tools' gestures (the polygon's corners, strokes, a press whose
// release comes later), the switch to a different layout, a new text typed
// into and left by a phase button, the answers of the dialogs they open, and opening and importing the files of
// the session's folder (projects, damaged copies of them, pictures). The
// same seed gives the same script; the program runs it on its manual clock,
// so a session that fails once fails every time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SessionControls.h"
#include "platform/SysLoop.h"

namespace session {

// A small generator of its own (splitmix64), the same on every machine.
// The seed is mixed before it starts the sequence: seeds one apart would
// otherwise start one step apart in the same sequence, and their sessions
// soon run alike.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(Mix(seed ^ 0x632BE59BD9B4E019ull)) {}
  uint64_t Next() { return Mix(state_ += 0x9E3779B97F4A7C15ull); }
  // 0 .. n - 1 (n > 0).
  int Below(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& v) { return v[size_t(Below(int(v.size())))]; }

 private:
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

// What a session works with.
struct Setting {
  std::vector<Menu> menus;           // Read_Menus of the resources
  std::vector<int> bar_titles;       // the general menu bar's menus, in order
  std::vector<std::string> opens;    // files the open and import dialogs are answered with
  std::string save_dir;              // where save dialogs are answered to save
  int width = 1024, height = 768;    // the main window's client area, about
  bool desktop = false;              // run on the desktop backend (a display is given)
  std::string marks_dir;             // desktop: where the script marks the moments of the desk's actions
};

// What the desktop does to the program at a moment of the script (the
// runner, SessionRun.h, does it when the program reaches the mark):
//   minimise        the desktop minimises the main window (xdotool windowminimize)
//   restore         the desktop brings it back and activates it (windowactivate)
//   other           a click on another program's window, which takes the focus
//   burst WORD      the main window activated and the keys of WORD typed at it at
//                   once (xdotool type --delay 0), as a fast typist or an input
//                   method types
// The mark is a comment naming the action followed by a snapshot whose file
// appearing tells the runner the program got there; the script then waits
// a moment for the desktop to act.
inline std::string Desk_Action(const Setting& s, int step, int k, const std::string& action) {
  const std::string mark = s.marks_dir + "/mark-" + std::to_string(step) + "-" + std::to_string(k) + ".png";
  return "# desk " + action + "\nsnapshot " + mark + "\n" + Wait(20);
}

// On a desktop: the main window minimised (by the program's command or by
// the desktop) and brought back, a click on another program's window, or
// the tool panels hidden and a burst of keys typed at the window (each key
// nobody takes then brings the hint to press Escape), closed with Escape.
inline std::string Desk_Step(Random& r, const Setting& s, int step) {
  std::string out;
  switch (r.Below(4)) {
    case 0:
      out += Menu_Command(CMD_MINIMIZE);
      out += Wait(r.Between(2, 20));
      if (r.Chance(50)) out += Click(r.Below(s.width), r.Below(s.height));
      out += Desk_Action(s, step, 0, "restore");
      break;
    case 1:
      out += Desk_Action(s, step, 0, "minimise");
      if (r.Chance(50)) out += Key(r.Pick(Keys()));
      out += Desk_Action(s, step, 1, "restore");
      break;
    case 2:
      out += Desk_Action(s, step, 0, "other");
      if (r.Chance(50)) out += Key(r.Pick(Keys()));
      if (r.Chance(50)) out += Click(r.Below(s.width), r.Below(s.height));
      break;
    default: {
      static const std::vector<std::string> words = {"NEWTEXT", "hello", "Track", "abcdefghij", "x"};
      out += Menu_Command(Panel_Phase(PAINT_PHASE));
      out += Menu_Command(MENU_VIEW + VIEW_HIDE_ALL);
      out += Wait(r.Between(1, 10));
      out += Desk_Action(s, step, 0, "burst " + r.Pick(words));
      out += Key("Escape");
      out += Key("Escape");
      break;
    }
  }
  return out;
}

// The commands left out of random sessions: Quit and the start screen's
// Quit button end the session (it comes last).
inline bool Left_Out(int id) { return id == 311 || id == Panel_Oneshot(PROJ_QUIT_BUTTON); }

// A painting tool chosen by its key in the paint phase and used on the
// window: a drag, a few clicks (the polygon's corners, a gradient's centre
// and extent) ended by a key, or a press whose release comes only with a
// later step. Each tool's own loop follows the mouse meanwhile.
inline std::string Paint_Gesture(Random& r, const Setting& s) {
  static const std::vector<std::string> tools = {"B", "E", "J", "P", "O", "A", "U", "H", "S",
                                                 "M", "G", "L", "V", "C", "T", "I"};
  std::string out = Menu_Command(Panel_Phase(PAINT_PHASE));
  out += Key(r.Pick(tools));
  Spot p{r.Below(s.width), r.Below(s.height)};
  const auto next = [&] {
    p.x = std::max(0, std::min(s.width - 1, p.x + r.Between(-150, 150)));
    p.y = std::max(0, std::min(s.height - 1, p.y + r.Between(-150, 150)));
  };
  switch (r.Below(3)) {
    case 0: {
      std::vector<Spot> path{p};
      for (int i = r.Between(2, 8); i > 0; --i) {
        next();
        path.push_back(p);
      }
      out += Drag(path);
      break;
    }
    case 1:
      for (int i = r.Between(1, 5); i > 0; --i) {
        out += Click(p.x, p.y);
        next();
        out += "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
      }
      if (r.Chance(70)) out += Key(r.Chance(50) ? "Return" : "Escape");
      break;
    default:
      out += "down " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
      for (int i = r.Between(1, 4); i > 0; --i) {
        next();
        out += "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
      }
      break;
  }
  return out;
}

// One step of a session: a few script lines.
inline std::string Step(Random& r, const Setting& s, int step) {
  std::string out;
  // Now and then answers for whatever dialog the next command opens: an
  // alert's button, a file to open, a place to save, a colour.
  if (r.Chance(30)) out += Answer_Alert(r.Between(1, 3));
  if (r.Chance(8) && !s.opens.empty()) out += Answer_Open(r.Pick(s.opens));
  if (r.Chance(6))
    out += Answer_Save(s.save_dir + "/saved-" + std::to_string(step) + (r.Chance(80) ? ".CD4" : ".PNG"));
  if (r.Chance(3)) out += Answer_Color(uint32_t(r.Next()));
  if (s.desktop && r.Chance(5)) return out + Desk_Step(r, s, step);
  if (s.desktop && r.Chance(6)) {
    // On a desktop: a dialog left up while the mouse and keys go at the
    // window under it (its menu bar, its controls, shortcuts), then closed
    // by a click on its button or by Escape.
    out += Menu_Command(608);
    out += Wait(r.Between(2, 20));
    for (int i = r.Between(1, 5); i > 0; --i) {
      switch (r.Below(4)) {
        case 0: out += Click(r.Below(s.width), -r.Between(1, 18)); break;
        case 1: out += Click(r.Below(s.width), r.Below(s.height)); break;
        case 2: out += Key(r.Pick(std::vector<std::string>{"Ctrl+P", "Ctrl+Q", "Ctrl+O", "F10", "Alt+F", "Ctrl+Z"})); break;
        default: out += Wait(r.Between(1, 10)); break;
      }
    }
    out += Key("Escape");
    out += Key("Escape");
    return out;
  }
  const int what = r.Below(112);
  if (what < 16) {
    // A menu command by its number.
    const Menu& m = r.Pick(s.menus);
    if (!m.items.empty()) {
      const int id = r.Pick(m.items);
      if (id != 0 && !Left_Out(id)) out += Menu_Command(id);
    }
  } else if (what < 22) {
    // Through the menu bar.
    if (!s.bar_titles.empty()) {
      const int title = r.Below(int(s.bar_titles.size()));
      int n = 0;
      for (const Menu& m : s.menus)
        if (m.id == s.bar_titles[size_t(title)])
          for (int id : m.items) n += id != 0 && !Left_Out(id);
      if (n > 0) out += Menu_Bar_Choice(title, r.Below(n));
    }
  } else if (what < 27) {
    // Open one of the files, or import it.
    if (!s.opens.empty()) {
      out += Answer_Alert(r.Between(2, 3));  // leave the open document unsaved, or keep it
      out += Answer_Open(r.Pick(s.opens));
      out += Menu_Command(r.Chance(75) ? 302 : 1205);
    }
  } else if (what < 45) {
    // A tool panel's control.
    switch (r.Below(6)) {
      case 0:
      case 1: {
        const int id = Panel_Oneshot(r.Below(kOneshots));
        if (!Left_Out(id)) out += Menu_Command(id);
        break;
      }
      case 2: out += Menu_Command(Panel_Slider(r.Below(kSliders), r.Chance(50))); break;
      case 3:
        out += Answer_Alert(r.Between(1, 2));
        out += Menu_Command(Panel_Bar(r.Below(kBars)));
        break;
      case 4: out += Menu_Command(Panel_Phase(r.Below(kPhases))); break;
      default: out += Menu_Command(Panel_Text_Layout(r.Below(kTextLayouts))); break;
    }
  } else if (what < 65) {
    // A click anywhere, now and then on the menu bar above the window.
    const int y = r.Chance(5) ? -r.Between(1, 18) : r.Below(s.height);
    out += Click(r.Below(s.width), y);
  } else if (what < 75) {
    // A drag of a few steps.
    std::vector<Spot> path;
    Spot p{r.Below(s.width), r.Below(s.height)};
    path.push_back(p);
    for (int i = r.Between(1, 6); i > 0; --i) {
      p.x = std::max(0, std::min(s.width - 1, p.x + r.Between(-120, 120)));
      p.y = std::max(0, std::min(s.height - 1, p.y + r.Between(-120, 120)));
      path.push_back(p);
    }
    out += Drag(path);
  } else if (what < 90) {
    out += Key(r.Pick(Keys()));
  } else if (what < 97) {
    static const std::vector<std::string> texts = {"Track 1", "A", "Summer Mix 2024", "\xC3\xA9t\xC3\xA9",
                                                   "\xE6\x97\xA5\xE6\x9C\xAC", "0123456789", "a b", "x"};
    out += Type(r.Pick(texts));
    if (r.Chance(50)) out += Key("Return");
  } else if (what < 100) {
    out += Wait(r.Between(1, 40));
  } else if (what < 105) {
    out += Paint_Gesture(r, s);
  } else if (what < 107) {
    // Export > To Different Layout, and a few presses in its chooser.
    out += Answer_Alert(r.Between(1, 2));
    out += Menu_Command(1101);
    for (int i = r.Between(0, 3); i > 0; --i)
      out += r.Chance(50) ? Key(r.Pick(std::vector<std::string>{"Down", "Right", "Up", "Tab", "Space"}))
                          : Click(r.Below(s.width), r.Below(s.height));
    out += Key(r.Chance(80) ? "Return" : "Escape");
  } else {
    // A new text typed into, then left by another phase, not by OK.
    out += Menu_Command(Panel_Phase(TEXT_PHASE));
    out += Menu_Command(Panel_Oneshot(TEXT_NEW_BUTTON));
    static const std::vector<std::string> texts = {"NEWTEXT", "Side B", "\xC3\xBC", "12"};
    out += Type(r.Pick(texts));
    out += Menu_Command(Panel_Phase(r.Below(kPhases)));
  }
  return out;
}

// A whole session of `steps` steps, ending with Quit.
inline std::string Generate(uint64_t seed, int steps, const Setting& s) {
  Random r(seed);
  std::string out = "# session " + std::to_string(seed) + ", " + std::to_string(steps) + " steps\n";
  for (int i = 0; i < steps; ++i) out += Step(r, s, i);
  out += Answer_Alert(3);  // "Don't Save" at the end
  out += "quit\n";
  return out;
}

}  // namespace session
