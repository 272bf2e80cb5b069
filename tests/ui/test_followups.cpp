// What a person meets after a few steps: the print preview of a roll label
// shown before the label was ever drawn in the view, and the text editor's
// undo steps, each one thing the person did (typing, a paste, typing into
// another text), pressed through the main window and its menus.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PressSupport.h"
#include "ProgramShotSupport.h"
#include "host/HostClipboard.h"
#include "host/HostScript.h"
#include "doc/VoskPrev.h"
#include "objects/VoskBlok.h"
#include "objects/VoskEdit.h"
#include "objects/VoskText.h"
#include "platform/SysDlog.h"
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
    gs.controller = HUMAN;
    gs.tool_show = true;
  }
  void TearDown() override {
    Host_Script_Reset();
    Host_Clipboard_Reset();
    std::filesystem::remove_all(dir_);
    Bar_Stop();
    programshot::PanelTree::TearDown();
  }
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
  // A new text of the characters of s, selected alone.
  static int32 New_Text(const char* s) {
    std::vector<UniChar> u(s, s + std::strlen(s));
    int32 omx = 0;
    Step([&] { EXPECT_TRUE(Text_Inject_Unicode(u.data(), int32(u.size()))); });
    EXPECT_TRUE(Is_One_Text_Selected(omx));
    return omx;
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
  int black = 0, white = 0;
  for (int y = b.top + 3; y < b.bottom - 3; ++y)
    for (int x = b.left + 3; x < b.right - 3; ++x) {
      const uint32 c = programshot::Px(px, w, x, y);
      black += c == 0 ? 1 : 0;
      white += c == 0xFFFFFF ? 1 : 0;
    }
  EXPECT_EQ(black, 0) << "black pixels on the label (see " << shots_ << ")";
  EXPECT_GT(white, (b.right - b.left - 6) * (b.bottom - b.top - 6) * 9 / 10);
}

// Typing into a text, then a paste from another program into it: Undo
// takes back the paste and leaves what was typed; a second Undo the typing.
// Typing into a second text after the first: Undo takes back the second
// text's typing only.
TEST_F(Followups, EachUndoStepOfTheTextEditorIsOneThingDone) {
  Open_Disc("Dymo 11352");
  Step([] { SV_Set_Enum(SV_PHASE, TEXT_PHASE); });
  const int32 first = New_Text("Ab");
  Step([] { Text_Edit(); });
  Settle();
  ASSERT_EQ(gs.txedit_phase, TXEDIT_EDIT);
  ASSERT_TRUE(press::Run("key End\ntype cd\n"));
  ASSERT_EQ(Text_Of(first), "Abcd");

  Host_Clipboard_Foreign_Text("XY");
  Menu(EDIT_PASTE);
  ASSERT_EQ(Text_Of(first), "AbcdXY") << "the paste went in at the caret";
  Menu(EDIT_UNDO);
  EXPECT_EQ(Text_Of(first), "Abcd") << "Undo took back more than the paste";
  Menu(EDIT_UNDO);
  EXPECT_EQ(Text_Of(first), "Ab") << "the typing is the step before the paste";
}

TEST_F(Followups, TypingIntoAnotherTextIsAStepOfItsOwn) {
  Open_Disc("Dymo 11352");
  Step([] { SV_Set_Enum(SV_PHASE, TEXT_PHASE); });
  const int32 first = New_Text("One");
  Step([] { Text_Edit(); });
  Settle();
  ASSERT_TRUE(press::Run("key End\ntype 1\n"));
  ASSERT_EQ(Text_Of(first), "One1");
  // The second text, chosen while the first is edited.
  Step([] { Obj_Select_None(); });
  const int32 second = New_Text("Two");
  Step([] { Text_Edit(); });
  Settle();
  ASSERT_TRUE(press::Run("key End\ntype 2\n"));
  ASSERT_EQ(Text_Of(second), "Two2");
  Menu(EDIT_UNDO);
  EXPECT_EQ(Text_Of(second), "Two") << "the second text's typing is undone";
  EXPECT_EQ(Text_Of(first), "One1") << "the first text's typing went with it";
}

}  // namespace
