// What a person meets after a few steps: the print preview of a roll label
// shown before the label was ever drawn in the view, and the text editor's
// undo steps, each one thing the person did (typing, a paste, typing into
// another text), pressed through the main window and its menus.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PressSupport.h"
#include "SoundTestSupport.h"
#include "ProgramShotSupport.h"
#include "host/HostClipboard.h"
#include "host/HostScript.h"
#include "doc/VoskPrev.h"
#include "doc/VoskFunc.h"
#include "objects/VoskBlok.h"
#include "objects/VoskEdit.h"
#include "objects/VoskText.h"
#include "platform/SysDlog.h"
#include "doc/VoskTmpl.h"
#include "ui/VoskBrow.h"
#include "ui/VoskConf.h"
#include "ui/VoskDisp.h"

namespace {

class Followups : public programshot::PanelTree {
 protected:
  void SetUp() override {
    programshot::PanelTree::SetUp();
    if (HasFatalFailure()) return;
    Start_First_Run("followups");
    SysDlog_Init();
    Config_All();
    Host_Clipboard_Reset();
    sounds_.emplace();
    gs.controller = HUMAN;
    gs.tool_show = true;
  }
  void TearDown() override {
    Host_Script_Reset();
    Host_Clipboard_Reset();
    std::filesystem::remove_all(dir_);
    Bar_Stop();
    sounds_.reset();
    programshot::PanelTree::TearDown();
  }
  std::optional<soundtest::SoundRecorder> sounds_;
  static void Settle() {
    Config_All();
    SV_Finish();
    press::Pump();
  }
  void Shot(const std::string& name) {
    int32 w = 0, h = 0;
    const std::vector<uint32> px = press::Window_Pixels(w, h);
    std::string why;
    EXPECT_TRUE(Host_Write_PNG(shots_ + "/" + name + ".png", px.data(), w, h, why)) << why;
  }
  static void Menu(int16 item) {
    Step([&] { DoMenuEvent(MENU_EDIT, item, false, false); });
    press::Pump();
  }
  // The characters of text object omx of unit 1.
  static std::string Text_Of(int32 omx) {
    const a_oj_item* item = Obj_Item(omx);
    std::string s;
    if (item == nullptr || item->om == nullptr) return s;
    for (int32 i = 0; i + 1 < item->om->nxyl; ++i) s += char(item->om->xyl[i].cc_char);
    return s;
  }
  // A new text of the characters of s from another program, pasted as
  // Edit > Paste makes one (selected alone); its object index.
  static int32 Pasted_Text(const char* s) {
    Host_Clipboard_Foreign_Text(s);
    Menu(EDIT_PASTE);
    int32 omx = 0;
    EXPECT_TRUE(Is_One_Text_Selected(omx)) << "no text made of " << s;
    return omx;
  }
  // Text omx edited, the caret after its last character.
  static void Edit_At_End(int32 omx) {
    Step([omx] {
      Selection_Set1(omx);
      Text_Edit();
    });
    Settle();
    ASSERT_EQ(gs.txedit_phase, TXEDIT_EDIT);
    ASSERT_TRUE(press::Run("key End\n"));
  }
};

// A label as large as its paper (a roll label of 25 x 54 mm), its project
// made and shown first in the print preview, which draws the label larger
// than its own cells: the whole label is its blank white, no band of it
// left black.
TEST_F(Followups, ARollLabelPreviewedFirstIsDrawnWhole) {
  Open_Disc("Dymo 11352");
  Step([] { SV_Set_Enum(SV_PHASE, PREVIEW_PHASE); });
  Settle();
  ASSERT_EQ(gs.curr_phase, PREVIEW_PHASE);
  Shot("roll-label-preview");
  a_coord_mapping mapping;
  PrintPreview_Main_Mapping(mapping);
  Push_Mapping(mapping);
  Rect b;
  Map_FRect(g_doc.doc_template.units[0].bbox, b);
  Pop_Mapping();
  ASSERT_GT(b.right - b.left, 100) << "the preview shows the label small";
  int32 w = 0, h = 0;
  const std::vector<uint32> px = press::Window_Pixels(w, h);
  // The label's right edge down to above its name tag, and a band across
  // it above the tag: blank white.
  int other = 0, seen = 0;
  const auto look = [&](int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x, ++seen) other += programshot::Px(px, w, x, y) != 0xFFFFFF ? 1 : 0;
  };
  look(b.right - 24, b.top + 3, b.right - 3, b.bottom - 40);
  look(b.left + 3, b.bottom - 70, b.right - 3, b.bottom - 40);
  EXPECT_GT(seen, 0);
  EXPECT_EQ(other, 0) << "pixels of the label not white (see " << shots_ << ")";
}

// The palette bar's row buttons on the bar's solid grey (the canvas
// phase's bar has pages of canvases): their hollow faces show the grey, and
// their rounded edges blend into it -- no light fringe, only the face's own
// light line under its top.
TEST_F(Followups, TheBarsRowButtonsBlendIntoItsGrey) {
  Open_Disc("Dymo 11352");
  Step([] { SV_Set_Enum(SV_PHASE, CANVAS_PHASE); });
  Settle();
  Shot("bar-row-buttons");
  int32 w = 0, h = 0;
  const std::vector<uint32> px = press::Window_Pixels(w, h);
  int buttons = 0;
  for (const a_oneshot_enum b : {BAR_PREV_BUTTON, BAR_INDEX_BUTTON, BAR_NEXT_BUTTON}) {
    const Rect r = programshot::OneShot_Rect(b);
    if (EmptyRect(r)) continue;
    SCOPED_TRACE(b);
    ++buttons;
    int light = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      if (y == r.top + 1) continue;  // the face's light line
      for (int x = r.left; x < r.right; ++x) {
        const uint32 c = programshot::Px(px, w, x, y);
        light += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200 ? 1 : 0;
      }
    }
    EXPECT_EQ(light, 0) << "light pixels on the bar's grey (see " << shots_ << ")";
  }
  EXPECT_EQ(buttons, 3) << "the canvas bar shows its row buttons";
}

// The sheet preview of a layout, large and small (as the layout chooser and
// the browsers show it): the measuring texts (drawn black, as the arrows)
// stand off the units -- no black pixel touches a unit's fill -- for a
// label filling its paper and for a sheet whose first unit has other
// units left of it.
TEST_F(Followups, ASheetPreviewsMeasuresStandOffTheUnits) {
  constexpr uint32 kUnitFill = 0xDEE8F8;  // as the preview fills a unit
  for (const char* label : {"Dymo 11352", "Avery 5931"}) {
    const uint32 tx = Find_Template(CStrSpan(label, std::strlen(label)));
    ASSERT_NE(tx, 0u) << label;
    a_ctemplate c{};
    a_template tmpl{};
    ASSERT_TRUE(Get_CTemplate(tx, c));
    ASSERT_EQ(Expand_Template(c, tmpl), EXPAND_OK);
    for (const Rect area : {Rect{0, 0, 730, 520}, Rect{0, 0, 300, 240}}) {
      SCOPED_TRACE(std::string(label) + " in " + std::to_string(area.right) + " x " + std::to_string(area.bottom));
      GWorldPtr world = nullptr;
      ASSERT_EQ(New_GWorld(area, 32, nullptr, world), noErr);
      Push_GWorld(world);
      PaperEcho_Paint3(tmpl, area);
      Pop_GWorld();
      const PixMap& pm = world->pix;
      const auto at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= area.right || y >= area.bottom) return uint32(0xFFFFFFFF);
        return reinterpret_cast<const uint32*>(pm.baseAddr + size_t(y) * PixMap_RowBytes(pm))[x] & 0xFFFFFF;
      };
      int black = 0, on_units = 0, fill = 0;
      for (int y = 0; y < area.bottom; ++y)
        for (int x = 0; x < area.right; ++x) {
          fill += at(x, y) == kUnitFill ? 1 : 0;
          if (at(x, y) != 0) continue;
          ++black;
          const bool touches = at(x - 1, y) == kUnitFill || at(x + 1, y) == kUnitFill || at(x, y - 1) == kUnitFill ||
                               at(x, y + 1) == kUnitFill;
          on_units += touches ? 1 : 0;
        }
      Dispose_GWorld(world);
      EXPECT_GT(fill, 0) << "no unit drawn";
      EXPECT_GT(black, 0) << "no measures drawn";
      EXPECT_EQ(on_units, 0) << "measuring text over a unit";
    }
  }
}

// Typing into a text, then a paste from another program into it: Undo
// takes back the paste and leaves what was typed; a second Undo the typing.
// Typing into a second text after the first: Undo takes back the second
// text's typing only.
TEST_F(Followups, EachUndoStepOfTheTextEditorIsOneThingDone) {
  Open_Disc("Dymo 11352");
  Step([] { SV_Set_Enum(SV_PHASE, TEXT_PHASE); });
  const int32 first = Pasted_Text("Ab");
  Edit_At_End(first);
  ASSERT_TRUE(press::Run("type cd\n"));
  ASSERT_EQ(Text_Of(first), "Abcd");

  Host_Clipboard_Foreign_Text("XY");
  Menu(EDIT_PASTE);
  ASSERT_EQ(Text_Of(first), "AbcdXY") << "the paste went in at the caret";
  Menu(EDIT_UNDO);
  EXPECT_EQ(Text_Of(first), "Abcd") << "Undo took back more than the paste";
  Menu(EDIT_UNDO);
  EXPECT_EQ(Text_Of(first), "Ab") << "the typing is the step before the paste";
}

// Typing into one text, then a click on another text and typing there:
// Undo takes back the second text's typing only, a second Undo the first's.
TEST_F(Followups, TypingIntoAnotherTextIsAStepOfItsOwn) {
  Open_Disc("Dymo 11352");
  Step([] { SV_Set_Enum(SV_PHASE, TEXT_PHASE); });
  const int32 first = Pasted_Text("One");
  const int32 second = Pasted_Text("Two");  // placed below the first
  ASSERT_NE(first, second);
  Edit_At_End(first);
  ASSERT_TRUE(press::Run("type 1\n"));
  ASSERT_EQ(Text_Of(first), "One1");
  Rect box;
  CellToScreenRect(1, Obj_Item(second)->om->bbox, box);
  ASSERT_TRUE(press::Click(box));
  Settle();
  int32 now = 0;
  ASSERT_TRUE(Is_One_Text_Selected(now));
  ASSERT_EQ(now, second) << "the click chose the other text";
  ASSERT_TRUE(press::Run("key End\ntype 2\n"));
  ASSERT_EQ(Text_Of(second), "Two2");
  Settle();
  Shot("two-texts-typed");
  Menu(EDIT_UNDO);
  EXPECT_EQ(Text_Of(second), "Two") << "the second text's typing is undone";
  EXPECT_EQ(Text_Of(first), "One1") << "the first text's typing went with it";
  Menu(EDIT_UNDO);
  EXPECT_EQ(Text_Of(first), "One") << "the first text's typing is the step before";
  EXPECT_EQ(Text_Of(second), "Two");
}

}  // namespace
