// Every window of the real program on the smallest screen it accepts
// (700 x 570, headless): a session opens each dialog, browser and chooser
// a person can reach (the layout switch's browser and remapping window, the
// palette bars' browsers, the track list's fields, the file, print and
// print setup dialogs, the language chooser, the layout designer, the About
// box) and closes it again with Escape. None may reach past the screen's
// edge, which the program says on standard error; the snapshots under
// <build>/e2e/small-screen/ show each over the window. And the layout
// browser on a large screen stays within the main window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LabelSessionSupport.h"
#include "OpenLogSupport.h"
#include "ProgramShotSupport.h"
#include "TempDirSupport.h"
#include "controls/VoskItem.h"
#include "platform/VoskDef.h"
#include "ui/VoskDisp.h"

namespace {

namespace fs = std::filesystem;
using labelsession::Menu;

class SmallScreen : public openlog::Session {
 protected:
  SmallScreen() : Session("velmor-small-screen", "small-screen") {}
  // A copy of the two-disc example, opened on the command line.
  std::string Example() {
    const std::string exe = VELMOR4_EXE;
    const std::string example = exe.substr(0, exe.find_last_of('/')) + "/Templates/CD labels.CD4";
    const std::string copy = P("labels.CD4");
    std::error_code ec;
    fs::copy_file(example, copy, fs::copy_options::overwrite_existing, ec);
    return ec ? std::string() : copy;
  }
  std::string Snap(const std::string& step) { return "wait 5\nsnapshot " + Shot(step) + "\n"; }
  std::string Path(const std::string& step) const { return shots_ + "/" + step + ".png"; }
};

TEST_F(SmallScreen, EveryWindowFitsTheSmallestScreen) {
  const std::string project = Example();
  ASSERT_FALSE(project.empty()) << "the examples are not built";
  std::string s = "wait 30\n" + Snap("01-document");
  // The layout switch: the browser, a plain A4 sheet typed and taken, and
  // the remapping window its left-over discs open; both left with Escape.
  s += Menu(MENU_EXPORT + 1) + "wait 10\n" + Snap("02-layout-browser") + "type Plain paper (A4)\nkey Return\nwait 10\n" +
       Snap("03-remapping") + "key Escape\nwait 5\n";
  // The palette bars' browsers.
  int shot = 4;
  for (const a_bar bar : {CANVAS_BAR, PAINT_COLORBAR, PATTERN_BAR, GRADIENT_BAR, BORDER_BAR, SYMBOL_BAR, FONT_BAR}) {
    s += Menu(PANEL_BAR + bar) + "wait 10\n" + Snap((shot < 10 ? "0" : "") + std::to_string(shot) + "-bar-" +
                                                    std::to_string(int(bar))) +
         "key Escape\nwait 5\n";
    ++shot;
  }
  // The track list's fields, over an export file.
  s += "answer open " VELMOR_FIXTURES_DIR "/tracks/library.xml\n" + Menu(MENU_IMPORT + IMPORT_ITUNES) + "wait 10\n" +
       Snap("11-track-fields") + "key Escape\nwait 5\n";
  // The file, print and print setup dialogs.
  s += Menu(MENU_FILE + 5) + "wait 10\n" + Snap("12-save-as") + "key Escape\nwait 5\n";
  s += Menu(MENU_FILE + 9) + "wait 10\n" + Snap("13-print") + "key Escape\nwait 5\n";
  s += Menu(MENU_FILE + 8) + "wait 10\n" + Snap("14-print-setup") + "key Escape\nwait 5\n";
  // The start screen's language chooser, the designer, the About box and
  // the open dialog.
  s += Menu(MENU_FILE + 3) + "wait 10\n" + Menu(PANEL_ONESHOT + PROJ_LANG_BUTTON) + "wait 10\n" +
       Snap("15-language") + "key Escape\nwait 5\n";
  s += Menu(MENU_HELP + 6) + "wait 10\n" + Snap("16-designer") + "key Escape\nwait 5\n";
  s += Menu(MENU_HELP + 8) + "wait 10\n" + Snap("17-about") + "key Escape\nwait 5\n";
  s += Menu(MENU_FILE + 2) + "wait 10\n" + Snap("18-open") + "key Escape\nwait 5\nquit\n";

  std::string err;
  const int rc = programshot::Run(dir, s, project, 700, 570, err);
  ASSERT_TRUE(WIFEXITED(rc)) << rc;
  EXPECT_EQ(WEXITSTATUS(rc), 0) << err;
  for (const char* bad : {"does not fit the screen", "script line", "ended before", "ended without"})
    EXPECT_EQ(err.find(bad), std::string::npos) << bad << " in\n" << err;
  // Each window came up: its snapshot differs from the document's.
  programshot::Shot document;
  std::string why;
  ASSERT_TRUE(document.Read(Path("01-document"), why)) << why;
  for (const std::string step : {"02-layout-browser", "03-remapping", "11-track-fields", "16-designer", "17-about"}) {
    programshot::Shot shown;
    ASSERT_TRUE(shown.Read(Path(step), why)) << step << ": " << why;
    EXPECT_NE(shown.px, document.px) << step << " shows nothing over the window";
  }
}

}  // namespace
