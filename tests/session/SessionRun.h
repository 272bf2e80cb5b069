// Running a random session: its folder made with the files it opens (the
// example projects beside the program, the project fixture, damaged copies
// of it, an older label, pictures), the real program run on the script
// with its home in that folder (headless, or on the desktop backend with
// the desktop doing what the script's marks ask), and what its exit and
// standard error say: an internal error, a fatal alert, a sanitizer's
// report, a crash, a hang; then whether every file it saved reads back.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "SessionDesk.h"
#include "SessionGen.h"

namespace session {

inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A hex fixture: hex digits, "XX*N" for N bytes XX, "#" comments.
inline std::vector<uint8_t> Hex_Bytes(const std::string& path) {
  std::ifstream in(path);
  std::vector<uint8_t> out;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::string tok;
    for (size_t i = 0; i <= line.size(); ++i) {
      if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
        tok += line[i];
        continue;
      }
      if (tok.empty()) continue;
      const size_t star = tok.find('*');
      if (star != std::string::npos) {
        out.insert(out.end(), std::stoul(tok.substr(star + 1)), uint8_t(std::stoul(tok.substr(0, star), nullptr, 16)));
      } else {
        for (size_t k = 0; k + 1 < tok.size(); k += 2) out.push_back(uint8_t(std::stoul(tok.substr(k, 2), nullptr, 16)));
      }
      tok.clear();
    }
  }
  return out;
}

inline void Write_Bytes(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Where the session finds the program and the sources.
struct Places {
  std::string exe;        // the program
  std::string source;     // the checkout (resources/, tests/fixtures/)
};

// The program sessions run: `built`, or VELMOR_SESSION_EXE when set (another
// build of the program, to see whether a session failed before a change).
inline std::string Program(const char* built) {
  const char* other = std::getenv("VELMOR_SESSION_EXE");
  return other != nullptr && other[0] != 0 ? std::string(other) : std::string(built);
}

// Makes dir (emptied first) with the files a session opens and the setting
// that names them; the damaged copies of the project depend on seed.
inline Setting Prepare(const std::string& dir, const Places& at, uint64_t seed) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir + "/files", ec);
  fs::create_directories(dir + "/saved", ec);
  fs::create_directories(dir + "/config", ec);
  Setting s;
  s.menus = Read_Menus(at.source + "/resources/menus.txt");
  s.bar_titles = {300, 400, 500, 1000, 1200, 1100, 600};
  s.save_dir = dir + "/saved";
  s.desktop = std::getenv("VELMOR_SESSION_DISPLAY") != nullptr;
  if (s.desktop) {
    s.marks_dir = dir + "/marks";
    fs::create_directories(s.marks_dir, ec);
  }
  const std::string files = dir + "/files";
  const std::string templates = fs::path(at.exe).parent_path().string() + "/Templates";
  for (const auto& e : fs::directory_iterator(templates, ec)) {
    const std::string to = files + "/" + e.path().filename().string();
    fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing, ec);
    s.opens.push_back(to);
  }
  const std::string fixtures = at.source + "/tests/fixtures";
  const std::vector<uint8_t> project = Hex_Bytes(fixtures + "/project/labels.hex");
  if (!project.empty()) {
    Write_Bytes(files + "/labels.CD4", project);
    s.opens.push_back(files + "/labels.CD4");
    // Damaged copies: a few bytes changed, or the end cut off.
    Random r(seed ^ 0xD15Cull);
    for (int k = 0; k < 3; ++k) {
      std::vector<uint8_t> b = project;
      if (k == 2) {
        b.resize(size_t(r.Below(int(b.size()))));
      } else {
        for (int n = r.Between(1, 8); n > 0; --n) b[size_t(r.Below(int(b.size())))] = uint8_t(r.Next());
      }
      const std::string to = files + "/damaged-" + std::to_string(k) + ".CD4";
      Write_Bytes(to, b);
      s.opens.push_back(to);
    }
  }
  for (const char* name : {"v3/old_label.CDL", "hostile/png_wide.png", "hostile/tiff_short_palette.tif",
                           "tracks/library.xml"}) {
    const std::string from = fixtures + "/" + name;
    const std::string to = files + "/" + fs::path(name).filename().string();
    if (fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) s.opens.push_back(to);
  }
  return s;
}

// What a run came to.
struct Outcome {
  int status = 0;        // exit status, or 128 + signal
  bool failed = false;
  std::string why;       // for a failure, in a few words
  std::string err;       // standard error (of every run)
  int restarts = 0;      // runs started again after the program ended early
};

// The marks of a failure in the program's standard error.
inline std::string Failure_In(const std::string& err) {
  const struct {
    const char* mark;
    const char* why;
  } marks[] = {{"alert 4: Internal Error", "internal error"},
               {"INTERNAL ERROR", "internal error before the alerts"},
               {"alert 5: Sorry, you have run out of memory", "out of memory"},
               {"alert 6: Sorry, your program file is missing", "missing piece of the program"},
               {"ERROR: AddressSanitizer", "AddressSanitizer"},
               {"ERROR: LeakSanitizer", "LeakSanitizer"},
               {"runtime error:", "UndefinedBehaviorSanitizer"}};
  for (const auto& m : marks)
    if (err.find(m.mark) != std::string::npos) return m.why;
  return std::string();
}

// The script line a run did not reach, from the program's standard error
// ("the program ended before line N of its script"), or 0 when it ran to its end.
inline int Unrun_Line(const std::string& err) {
  const std::string mark = "the program ended before line ";
  const size_t at = err.rfind(mark);
  return at == std::string::npos ? 0 : std::atoi(err.c_str() + at + mark.size());
}

// The lines of a script from line `from` (1-based) on.
inline std::string Lines_From(const std::string& script, int from) {
  size_t pos = 0;
  for (int line = 1; line < from && pos != std::string::npos; ++line) {
    pos = script.find('\n', pos);
    if (pos != std::string::npos) ++pos;
  }
  return pos == std::string::npos ? std::string() : script.substr(pos);
}

// What a run's exit status and standard error say.
inline Outcome Outcome_Of(int status, const std::string& err_path, int limit) {
  Outcome o;
  o.status = status;
  std::ifstream in(err_path);
  o.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  o.why = Failure_In(o.err);
  if (o.why.empty() && o.status == 137) o.why = "killed after " + std::to_string(limit) + " s (a hang)";
  if (o.why.empty() && o.status != 0) o.why = "exit status " + std::to_string(o.status);
  o.failed = !o.why.empty();
  return o;
}

// --- On a desktop ----------------------------------------------------------------------

// The desktop's actions of a script: the file of each mark's snapshot and
// what the desktop is to do when it appears.
struct Desk_Mark {
  std::string file, action;
  bool done = false;
};
inline std::vector<Desk_Mark> Desk_Marks(const std::string& script) {
  std::vector<Desk_Mark> marks;
  std::istringstream in(script);
  std::string line, action;
  while (std::getline(in, line)) {
    if (line.rfind("# desk ", 0) == 0) {
      action = line.substr(7);
      continue;
    }
    if (!action.empty() && line.rfind("snapshot ", 0) == 0) marks.push_back({line.substr(9), action});
    action.clear();
  }
  return marks;
}

// The process whose parent is `parent` (the first found), 0 when none.
inline pid_t Child_Of(pid_t parent) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::ifstream in(e.path() / "stat");
    std::string stat;
    std::getline(in, stat);
    // pid (comm) state ppid ...: the name may hold spaces and parentheses.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    long ppid = 0;
    if (rest >> state >> ppid && ppid == long(parent)) return pid_t(std::stol(name));
  }
  return 0;
}

// Runs the program on the desktop backend on the display, its script's
// desktop actions done as it reaches their marks (each written down in
// log_path); killed after `limit` seconds (status 137, as a hang). The
// program runs under timeout(1), as on the headless path, so that it
// cannot outlive the limit when the runner itself is killed.
inline int Run_On_Desk(const std::string& display, const std::string& exe, const std::vector<std::string>& env,
                       const std::string& script_path, const std::string& err_path, const std::string& log_path,
                       int limit) {
  std::ifstream in(script_path);
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Desk_Mark> marks = Desk_Marks(script);
  Desk_Side desk(display);
  std::vector<std::string> args = {"timeout", "-s", "KILL", std::to_string(limit), exe};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> e = env;
  std::vector<char*> envp;
  for (std::string& x : e) envp.push_back(x.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return 127;
  // The program itself (timeout's child): its windows carry its id.
  pid_t program = 0;
  // timeout ends the program at the limit; this is the runner's own stop
  // should timeout not come back.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limit + 30);
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() >= end) {
      if (program == 0) program = Child_Of(pid);
      if (program > 0) kill(program, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return 137;
    }
    for (Desk_Mark& m : marks) {
      std::error_code ec;
      if (m.done || !std::filesystem::exists(m.file, ec)) continue;
      m.done = true;
      if (program == 0) program = Child_Of(pid);
      std::ofstream(log_path, std::ios::app) << desk.Act(m.action, program > 0 ? program : pid) << "\n";
      std::filesystem::remove(m.file, ec);
    }
    usleep(20000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Runs the program once on a script file; its standard error goes to err_path.
inline Outcome Run_Once(const std::string& dir, const Places& at, const std::string& path,
                        const std::string& err_path, int limit, int w, int h) {
  if (const char* display = std::getenv("VELMOR_SESSION_DISPLAY")) {
    std::vector<std::string> env;
    for (const char* name : {"PATH", "TMPDIR", "FONTCONFIG_FILE", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    for (const std::string& v : {"HOME=" + dir, "XDG_CONFIG_HOME=" + dir + "/config", "XDG_RUNTIME_DIR=" + dir,
                                 "VELMOR_PRINT_OUTPUT=" + dir + "/saved/print.pdf", std::string("VELMOR_OPEN_COMMAND=true"),
                                 std::string("VELMOR_BACKEND=sdl"), std::string("DISPLAY=") + display,
                                 "VELMOR_SCREEN=" + std::to_string(w) + "x" + std::to_string(h), "VELMOR_SCRIPT=" + path})
      env.push_back(v);
    return Outcome_Of(Run_On_Desk(display, at.exe, env, path, err_path, dir + "/desk.txt", limit), err_path, limit);
  }
  std::string cmd = "env -i";
  for (const char* name : {"PATH", "TMPDIR", "FONTCONFIG_FILE", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* v = std::getenv(name)) cmd += std::string(" ") + name + "=" + Quoted(v);
  cmd += " HOME=" + Quoted(dir) + " XDG_CONFIG_HOME=" + Quoted(dir + "/config") + " XDG_RUNTIME_DIR=" + Quoted(dir) +
         " VELMOR_PRINT_OUTPUT=" + Quoted(dir + "/saved/print.pdf") +
         " VELMOR_OPEN_COMMAND=true VELMOR_BACKEND=headless VELMOR_SCREEN=" + std::to_string(w) + "x" +
         std::to_string(h) + " VELMOR_SCRIPT=" + Quoted(path) + " timeout -s KILL " + std::to_string(limit) + " " +
         Quoted(at.exe) + " >/dev/null 2>" + Quoted(err_path);
  const int rc = std::system(cmd.c_str());
  return Outcome_Of(WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + (WIFSIGNALED(rc) ? WTERMSIG(rc) : 0), err_path, limit);
}

// Every file a session saved must read back: its projects open, and its
// exported pictures are placed as photos on the project fixture. One run of
// the program reads them all; when it meets a file it cannot read, each file
// is read again alone to name it. Returns why a file did not read back (""
// when all did).
inline std::string Read_Back_Saved(const std::string& dir, const Places& at, int limit) {
  namespace fs = std::filesystem;
  std::vector<std::string> projects, pictures;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir + "/saved", ec)) {
    std::string ext = e.path().extension().string();
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".CD4") projects.push_back(e.path().string());
    else if (ext == ".BMP" || ext == ".JPG" || ext == ".PCT" || ext == ".PSD" || ext == ".TIF" || ext == ".PNG")
      pictures.push_back(e.path().string());
  }
  std::sort(projects.begin(), projects.end());
  std::sort(pictures.begin(), pictures.end());
  const std::string fixture = dir + "/files/labels.CD4";
  auto script_for = [&](const std::vector<std::string>& ps, const std::vector<std::string>& pics) {
    std::string s = Wait(5);
    for (const std::string& p : ps) s += Answer_Alert(3) + Answer_Open(p) + Menu_Command(302) + Wait(2);
    if (!pics.empty()) {
      s += Answer_Alert(3) + Answer_Open(fixture) + Menu_Command(302) + Wait(2) +
           Menu_Command(Panel_Phase(PHOTO_PHASE)) + Wait(2);
      for (const std::string& p : pics) s += Answer_Open(p) + Menu_Command(Panel_Oneshot(PHOTO_NEW_BUTTON)) + Wait(2);
    }
    return s + Answer_Alert(3) + "quit\n";
  };
  // What a reading run says of a file it could not read back.
  auto unread = [](const Outcome& o) {
    if (o.failed) return o.why;
    for (const char* mark : {"alert 10:", "alert 96:", "alert 90:", "alert 58:"})
      if (o.err.find(mark) != std::string::npos) return std::string(mark) + " " + o.err.substr(o.err.find(mark), 120);
    return std::string();
  };
  const std::string home = dir + "/reread";
  auto read = [&](const std::vector<std::string>& ps, const std::vector<std::string>& pics) {
    fs::remove_all(home, ec);
    fs::create_directories(home + "/config", ec);
    fs::create_directories(home + "/saved", ec);
    const std::string path = home + "/script.txt";
    std::ofstream(path) << script_for(ps, pics);
    return unread(Run_Once(home, at, path, home + "/err.txt", limit, 1024, 768));
  };
  if (projects.empty() && pictures.empty()) return std::string();
  if (!pictures.empty() && !fs::exists(fixture)) return "no project " + fixture + " to place the saved pictures on";
  std::string why = read(projects, pictures);
  if (why.empty()) {
    if (std::getenv("VELMOR_SESSION_KEEP") == nullptr) fs::remove_all(home, ec);
    return why;
  }
  for (const std::string& p : projects)
    if (const std::string w = read({p}, {}); !w.empty()) return "the saved project " + p + " does not read back: " + w;
  for (const std::string& p : pictures)
    if (const std::string w = read({}, {p}); !w.empty()) return "the saved picture " + p + " does not read back: " + w;
  return "the saved files do not read back together: " + why;
}

// Runs the program on script in dir (made by Prepare) on a w x h screen,
// each run killed after `limit` seconds. A session that a person's Quit
// (a button, a key, a menu) ends before its script does is started again,
// in the same home, from the first line it did not reach, until the script
// is used up: every step of the session runs. The runs' standard error is
// err.txt (the first), err-2.txt ...; the failure is the first run's that
// failed, and its script is script.txt with the lines from where that run
// began (run N began at the line in start-N.txt).
inline Outcome Run(const std::string& dir, const Places& at, const std::string& script, int limit = 900,
                   int w = 1024, int h = 768) {
  const std::string path = dir + "/script.txt";
  std::ofstream(path) << script;
  Outcome all;
  int from = 1;
  for (int run = 1;; ++run) {
    const std::string suffix = run == 1 ? "" : "-" + std::to_string(run);
    std::string run_path = path;
    if (run > 1) {
      run_path = dir + "/script" + suffix + ".txt";
      std::ofstream(run_path) << Lines_From(script, from);
      std::ofstream(dir + "/start" + suffix + ".txt") << from << "\n";
    }
    const Outcome o = Run_Once(dir, at, run_path, dir + "/err" + suffix + ".txt", limit, w, h);
    all.err += o.err;
    all.status = o.status;
    if (o.failed) {
      all.failed = true;
      all.why = o.why + (run > 1 ? " (run " + std::to_string(run) + ", from script line " + std::to_string(from) + ")" : "");
      return all;
    }
    const int next = Unrun_Line(o.err);
    // Lines of a restarted script count from its first line.
    if (next <= 0) {
      all.why = Read_Back_Saved(dir, at, limit);
      all.failed = !all.why.empty();
      return all;
    }
    if (next == 1) {
      all.failed = true;
      all.why = "the program ended before its first script line (run " + std::to_string(run) + ")";
      return all;
    }
    from += next - 1;
    all.restarts++;
  }
}

}  // namespace session
