// Symbols and photos copied and pasted as a person does it, in the test's
// own process on the headless backend: the example booklet's symbol picked
// with a click and pasted with the keys and the Edit menu, taken back, saved
// and read again; records that another run of the program put on the
// clipboard; and the layer bar's last card, which stops at the bar's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LabelSessionSupport.h"
#include "PressFixture.h"
#include "host/HostClipboard.h"
#include "host/HostWin.h"
#include "doc/ParsDISC.h"
#include "objects/VoskBlok.h"
#include "objects/VoskLayer.h"
#include "objects/VoskPhot.h"
#include "objects/VoskSym.h"
#include "pixel/OP.h"
#include "ui/VoskDisp.h"

namespace {

namespace fs = std::filesystem;
using programshot::Near;

constexpr const char* kPhotoRecord = "application/x-velmor4-photo";

class PastedObjects : public press::PressedProgram {
 protected:
  PastedObjects() : press::PressedProgram("pasted-objects") {}
  void SetUp() override {
    press::PressedProgram::SetUp();
    if (HasFatalFailure()) return;
    Fresh_Interface();
    Host_Clipboard_Reset();
  }
  void TearDown() override {
    Host_Clipboard_Reset();
    press::PressedProgram::TearDown();
  }

  static std::string Edit(int16 item) { return "menu " + std::to_string(MENU_EDIT + item) + "\nwait 2\n"; }
  static std::string Example(const char* name) {
    const std::string exe = VELMOR4_EXE;
    return exe.substr(0, exe.find_last_of('/')) + "/Templates/" + name;
  }
  // The objects of kind on the current unit, bottom first.
  static std::vector<const a_ph_rec*> Of_Kind(a_oj_kind kind) {
    std::vector<const a_ph_rec*> out;
    for (int32 omx = ENUM_START; Enum(true, false, Kind_Bit(kind), omx);) out.push_back(Obj_Item(omx)->ph);
    return out;
  }
  // The project saved under another name (File > Save As), then opened.
  void Save_As_And_Open(const std::string& path) {
    Run("answer save " + path + "\nmenu " + std::to_string(MENU_FILE + 5) + "\nwait 5\n");
    ASSERT_TRUE(fs::exists(path));
    Run(labelsession::Open_Project(path) + "wait 5\n");
    ASSERT_EQ(std::string(g_doc.doc_path.name), path);
  }
  // What this run offers other programs as its photo record.
  static std::vector<uint8> Published_Record() {
    std::vector<uint8> rec;
    EXPECT_TRUE(Host_Clipboard_Published(kPhotoRecord, rec));
    return rec;
  }
  // The photo panel's New button, answered with the files.
  static void New_Photos(const std::string& files) {
    const Rect r = press::Control_Rect({ONESHOT_NODE, PHOTO_NEW_BUTTON});
    ASSERT_FALSE(EmptyRect(r));
    ASSERT_TRUE(press::Click(r, "answer open " + files + "\n"));
  }
};

// The example booklet's symbol, clicked in the symbol phase, copied and
// pasted with the Edit menu, twice: each paste
// adds a symbol beside the last, the one selected; Undo takes the last
// back; the saved project holds what the view showed.
TEST_F(PastedObjects, TheExampleSymbolCopiedAndPastedIsAddedTakenBackAndSaved) {
  Open_Disc();
  ASSERT_FALSE(HasFatalFailure());
  Show_Document();
  Run(labelsession::Open_Project(Example("Booklet.CD4")) + "wait 5\n");
  ASSERT_EQ(defects, 0u) << "the example did not read";
  Phase(SYMBOL_PHASE);
  const std::vector<const a_ph_rec*> start = Of_Kind(SYMBOL_BLOCK);
  ASSERT_EQ(start.size(), 1u);
  const a_keyset key = start[0]->spec.source.key;
  Run("click " + Window_At(start[0]->dst_center) + "\nwait 2\n");
  ASSERT_EQ(Selection_Count(), 1);

  Run(Edit(EDIT_COPY) + Edit(EDIT_PASTE));
  ASSERT_EQ(Of_Kind(SYMBOL_BLOCK).size(), 2u) << "Edit > Paste added no symbol";
  Run(Edit(EDIT_COPY) + Edit(EDIT_PASTE));
  const std::vector<const a_ph_rec*> three = Of_Kind(SYMBOL_BLOCK);
  ASSERT_EQ(three.size(), 3u) << "Edit > Paste added no symbol";
  int32 sel = 0;
  ASSERT_TRUE(Is_One_Selected(sel));
  EXPECT_EQ(Obj_Item(sel)->ph, three.back()) << "the pasted symbol is not the selection";
  for (const a_ph_rec* ph : three) {
    EXPECT_TRUE(Equal_Keys(ph->spec.source.key, key));
    EXPECT_FALSE(EmptyRect(ph->dst_box));
  }
  EXPECT_FALSE(three[1]->dst_center == three[0]->dst_center) << "the paste lies on its original";
  EXPECT_FALSE(three[2]->dst_center == three[1]->dst_center) << "the second paste lies on the first";

  Run(Edit(EDIT_UNDO));
  ASSERT_EQ(Of_Kind(SYMBOL_BLOCK).size(), 2u) << "Undo did not take the paste back";
  Save_As_And_Open(dir_ + "/two-symbols.CD4");
  const std::vector<const a_ph_rec*> read = Of_Kind(SYMBOL_BLOCK);
  ASSERT_EQ(read.size(), 2u);
  for (const a_ph_rec* ph : read) EXPECT_TRUE(Equal_Keys(ph->spec.source.key, key));
}

// A record another run of the program put on the clipboard names its
// picture by that run's number: a photo of its own is not taken for one of
// ours (nothing is pasted), while a library picture, known by its key in
// every run, is; a crop beyond that picture keeps what lies within it. This
// run's own copy pastes as ever.
TEST_F(PastedObjects, ARecordOfAnotherRunIsNotTakenForOneOfOurs) {
  Open_Disc();
  ASSERT_FALSE(HasFatalFailure());
  Show_Document();
  Phase(PHOTO_PHASE);
  New_Photos(Write_Photo("red.png", 0xE02020));
  ASSERT_EQ(Of_Kind(PHOTO_BLOCK).size(), 1u);
  Run(Edit(EDIT_COPY));
  const std::vector<uint8> photo = Published_Record();
  ASSERT_EQ(photo.size(), PASTED_PH_SIZE);

  // The same bytes offered by another run: its picture number is one this
  // run gave its own red picture.
  Host_Clipboard_Foreign_Set({{kPhotoRecord, photo}});
  Run(Edit(EDIT_PASTE));
  EXPECT_EQ(Of_Kind(PHOTO_BLOCK).size(), 1u) << "another run's photo was pasted as this run's picture";
  // Copied here, it pastes.
  Run(Edit(EDIT_COPY));
  Run(Edit(EDIT_PASTE));
  EXPECT_EQ(Of_Kind(PHOTO_BLOCK).size(), 2u) << "this run's own photo did not paste";

  // A symbol from another run, its crop reaching far past its picture.
  Phase(SYMBOL_PHASE);
  Step([] { ASSERT_TRUE(Symbol_Add(1)); });
  press::Pump();
  const a_ph_rec original = *Of_Kind(SYMBOL_BLOCK).at(0);
  Run(Edit(EDIT_COPY));
  std::vector<uint8> symbol = Published_Record();
  ASSERT_EQ(symbol.size(), PASTED_PH_SIZE);
  for (size_t at : {size_t(323 + 4), size_t(323 + 6)}) {  // subset bottom, right: 30000
    symbol[at] = 30000 & 0xFF;
    symbol[at + 1] = 30000 >> 8;
  }
  Host_Clipboard_Foreign_Set({{kPhotoRecord, symbol}});
  Run(Edit(EDIT_PASTE));
  const std::vector<const a_ph_rec*> symbols = Of_Kind(SYMBOL_BLOCK);
  ASSERT_EQ(symbols.size(), 2u) << "another run's library symbol was not pasted";
  const a_ph_rec& pasted = *symbols.back();
  EXPECT_TRUE(pasted.spec.subset == original.spec.subset) << "the crop reaches past the picture";
  EXPECT_EQ(pasted.spec.scalingh, original.spec.scalingh);
  EXPECT_EQ(pasted.spec.scalingv, original.spec.scalingv);
  EXPECT_EQ(pasted.spec.angle, original.spec.angle);
  EXPECT_EQ(pasted.dst_box.right - pasted.dst_box.left, original.dst_box.right - original.dst_box.left);
  EXPECT_EQ(pasted.dst_box.bottom - pasted.dst_box.top, original.dst_box.bottom - original.dst_box.top);
  // The view shows it in the symbol's colour, not a blank box.
  Run(Shot_Line("foreign-symbol", 2));
  const programshot::Shot shot = Read("foreign-symbol");
  Point centre;
  CellToScreen(1, pasted.dst_center, centre);
  int tinted = 0;
  const uint32 tint = (uint32(pasted.spec.symbol_color.r) << 16) | (uint32(pasted.spec.symbol_color.g) << 8) |
                      pasted.spec.symbol_color.b;
  for (int dy = -15; dy <= 15; ++dy)
    for (int dx = -15; dx <= 15; ++dx) tinted += Near(shot.At(centre.h + dx, centre.v + dy), tint);
  EXPECT_GT(tinted, 20) << "the pasted symbol does not show";
}

// With more photos than the layer bar has room for, the last card shown is
// cut at the bar's end, its picture too: nothing of it lies over the zoom
// buttons beside the bar, at rest or while a card is dragged along it.
TEST_F(PastedObjects, TheLayerBarsLastCardStopsAtTheBarsEnd) {
  Open_Disc();
  ASSERT_FALSE(HasFatalFailure());
  Show_Document();
  Phase(PHOTO_PHASE);
  const uint32 kBrown = 0x8B3A1A;
  const std::string brown = Write_Photo("brown.png", kBrown);
  std::string files = brown;
  for (int i = 1; i < 12; ++i) files += "|" + brown;
  New_Photos(files);
  ASSERT_EQ(Of_Kind(PHOTO_BLOCK).size(), 12u);
  ASSERT_EQ(gs.curr_bar, LAYER_BAR);
  press::Pump();
  const a_layer_bar_desc& d = gs.layerbard;
  // The first photo clicked in the view where the others leave it
  // uncovered: the bar turns back to show its card, and cards run on past
  // the bar's end.
  const a_ph_rec* first_photo = Of_Kind(PHOTO_BLOCK).front();
  Run("click " + Window_At(Point{int16(first_photo->dst_box.top + 10), int16(first_photo->dst_box.left + 10)}) +
      "\nwait 2\n");
  int32 sel = 0;
  ASSERT_TRUE(Is_One_Selected(sel));
  ASSERT_EQ(Obj_Item(sel)->ph, first_photo);
  ASSERT_GE(d.last_id, LayerBar_First_Visible() + d.ncells_h) << "the bar has room for every card";
  // Beside the bar, as high as it is.
  const Rect beside{d.bounds.top, d.bounds.right, d.bounds.bottom, int16(d.bounds.right + 60)};
  const auto brown_beside = [&](const programshot::Shot& s) {
    int n = 0;
    for (int y = beside.top; y < beside.bottom; ++y)
      for (int x = beside.left; x < beside.right; ++x) n += Near(s.At(x, y), kBrown);
    return n;
  };
  Run(Shot_Line("bar-at-rest", 2));
  EXPECT_EQ(brown_beside(Read("bar-at-rest")), 0) << "a card's picture lies beyond the bar";

  // The second card held and dragged to the right along the bar.
  Rect cell, eye, thumb;
  Layer_Calc_Box(FIRST_LAYER_ID + 1, LayerBar_First_Visible(), cell, eye, thumb);
  const Point from = programshot::Middle(thumb);
  std::string drag = "down " + programshot::At(from) + "\nwait 30\n";
  for (int step = 1; step <= 4; ++step)
    drag += "move " + std::to_string(from.h + step * 40) + " " + std::to_string(from.v) + "\nwait 2\n";
  Run(drag + Shot_Line("bar-while-dragged", 2) + "up " + std::to_string(from.h + 160) + " " +
      std::to_string(from.v) + "\nwait 2\n");
  EXPECT_EQ(brown_beside(Read("bar-while-dragged")), 0) << "a card's picture lies beyond the bar during the drag";
}

}  // namespace
