// The layout designer: the layout definition text byte for byte, the
// packing of sections, the preview's verdicts (labels counted in 64 bits
// before expanding), writing the file through a temporary one, and the
// dialog itself driven item by item on the headless backend.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "SoundTestSupport.h"
#include "TempDirSupport.h"
#include "TestSupport.h"
#include "host/HostControls.h"
#include "host/HostDialog.h"
#include "host/HostFiles.h"
#include "host/HostScript.h"
#include "platform/SysDlog.h"
#include "platform/SysFont.h"
#include "platform/VoskErr.h"
#include "platform/WinTestSupport.h"
#include "ui/VoskAskDesign.h"
#include "ui/VoskStat.h"

namespace {

// Flag enumerators are bit positions, so flag sets are built by OR-ing these masks; for example,
// Bit(3) is 8.
constexpr uint32 Bit(uint8 b) { return uint32(1) << b; }

// Value-initialisation zeroes pitch, bleed, measures and flags. Only the kind, the counts and the
// size come from the arguments, and the box starts at 10, 10. That is why an otherwise untouched
// section is written as "10.0000, 10.0000" followed by zeros.
a_cunit Section(uint8 kind, uint32 nx, uint32 ny, float w, float h) {
  a_cunit c{};
  c.kind = kind;
  c.nx = nx;
  c.ny = ny;
  c.bboxleft = c.bboxtop = 10;
  c.bboxwidth = w;
  c.bboxheight = h;
  return c;
}

// strncpy copies at most one byte fewer than the label holds, and d is value-initialised, so the
// label always ends in a NUL. The paper is 210 by 297 mm.
a_ctemplate Design(const char* name) {
  a_ctemplate d{};
  std::strncpy(d.label, name, sizeof d.label - 1);
  d.papersize = {210, 297};
  return d;
}

// The design of the golden file: a disc column in section 1, section 2
// empty, two spines in section 3, each written in its place.
a_ctemplate Two_Section_Design() {
  // Sections go in units[0] and units[2], leaving units[1] empty. The text writes each section in
  // its slot, so this gap is part of the golden output.
  a_ctemplate d = Design("CD and inserts");
  d.tflags = Bit(IS_PITCHBETWEEN);
  a_cunit& cd = d.units[0];
  // Section puts the box at 10, 10; the following lines move it. The values must match what
  // Fill_Two_Sections types, because the dialog test compares its text with the same golden file.
  cd = Section(UNIT_CD, 1, 2, 120, 120);
  cd.uflags = Bit(UNIT_CLOBBERS) | Bit(UNIT_CROPMARKS);
  cd.bboxleft = 45;
  cd.bboxtop = 20;
  cd.pitchy = 5;
  cd.bleedleft = cd.bleedtop = cd.bleedright = cd.bleedbottom = 1.5f;
  cd.meas1 = 41;
  a_cunit& spine = d.units[2];
  // The spine keeps meas2 at 0. The dialog test types "x" into that field and still expects the
  // golden text, so the bad entry must leave it at 0.
  spine = Section(UNIT_JEWEL_SPINE, 1, 2, 117.5f, 6.5f);
  spine.bboxleft = 20.25f;
  spine.bboxtop = 270;
  spine.pitchy = 10;
  return d;
}

// The text tests, the file tests and the dialog test all compare against this one fixture.
std::string Golden() { return testdir::Read_Text(std::string(VELMOR_FIXTURES_DIR) + "/design/two_sections.txt"); }

// Splits on CRLF only. A trailing piece with no line end is dropped, and the check below catches
// it. For example, "a\r\nb" gives {"a"} with at = 3, not 4.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t eol; (eol = text.find("\r\n", at)) != std::string::npos; at = eol + 2)
    out.push_back(text.substr(at, eol - at));
  EXPECT_EQ(at, text.size()) << "the text ends with a line end";
  return out;
}

// --- The text --------------------------------------------------------------------------------

TEST(DesignText, TwoSectionsMatchTheGoldenFileByteForByte) {
  // An empty fixture would make the comparison meaningless, so its absence stops the test first.
  const std::string golden = Golden();
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(AskDes_Text(Two_Section_Design()), golden);
}

TEST(DesignText, SixEmptySectionsAndTheCdPrinterFlagAlone) {
  // An untouched design has no flags and six empty sections. The text is then four lines: header,
  // template, "{" and the line of units.
  a_ctemplate d = Design("Plain");
  std::vector<std::string> lines = Lines(AskDes_Text(d));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "(* LAYOUT Version 4.00 *)");
  EXPECT_EQ(lines[1], "{ \"SORT________\", \"Plain\", BOTH, a_template_flag_set {  },  (* paper *) "
                      "{ 210.0000, 297.0000 }, 0, ");
  EXPECT_EQ(lines[2], "{");
  EXPECT_EQ(lines[3], "EMPTY_UNIT, EMPTY_UNIT, EMPTY_UNIT, EMPTY_UNIT, EMPTY_UNIT, EMPTY_UNIT }},");

  // 4 x 6 labels of 50 x 30 mm on A4 for a disc printer, in section 4: the
  // flag list holds IS_CDPRINTER only, the section stays fourth, after the
  // three empty ones on its line, and the count is the design's own, 0.
  d.tflags = Bit(IS_CDPRINTER);
  // The fourth slot. With one real section, the units take two lines: the empty ones and the real
  // one on the first, the last two empty ones on the second. That gives five lines in all.
  d.units[3] = Section(UNIT_RECT, 4, 6, 50, 30);
  lines = Lines(AskDes_Text(d));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[1].find("a_template_flag_set { IS_CDPRINTER }, "), std::string::npos) << lines[1];
  // The count after the paper size stays 0 even though the section has 24 labels. The text writes
  // the design's own count field, not the expanded number.
  EXPECT_NE(lines[1].find(" }, 0, "), std::string::npos) << lines[1];
  EXPECT_EQ(lines[3], "EMPTY_UNIT, EMPTY_UNIT, EMPTY_UNIT, "
                      "{ UNIT_RECT, a_unit_flag_set {  }, 4, 6, (* BBOX *) 10.0000, 10.0000, 50.0000, 30.0000, "
                      "(* PITCH *) 0.0000, 0.0000, (* BLEED *) 0.0000, 0.0000, 0.0000, 0.0000, "
                      "(* MEAS *) 0.0000, 0.0000, 0.0000, 0.0000 }, ");
  EXPECT_EQ(lines[4], "EMPTY_UNIT, EMPTY_UNIT }},");
}

TEST(DesignText, FlagsAreNamedInTheirFixedOrder) {
  a_ctemplate d = Design("All flags");
  // The flags are set in an order different from the one expected in the text. This proves the
  // writer uses its own fixed order, not the order of the bits as given. IS_SHOWNOPAPER is set but
  // not expected among the names.
  d.tflags = Bit(IS_INCHES) | Bit(IS_CDPRINTER) | Bit(IS_PITCHBETWEEN) | Bit(IS_LANDSCAPE) | Bit(IS_SHOWNOPAPER);
  d.units[0] = Section(UNIT_CD, 1, 1, 4.6f, 4.6f);
  d.units[0].uflags = Bit(UNIT_NOTINDEXED) | Bit(UNIT_CROPMARKS) | Bit(UNIT_PERIMETERPLUSV) |
                      Bit(UNIT_PERIMETERPLUSH) | Bit(UNIT_PERIMETERBLEED) | Bit(UNIT_SHORTODD) |
                      Bit(UNIT_CLOBBERS) | Bit(UNIT_STAGGERED) | Bit(UNIT_FLIPX);
  const std::string text = AskDes_Text(d);
  EXPECT_NE(text.find("a_template_flag_set { IS_LANDSCAPE, IS_PITCHBETWEEN, IS_CDPRINTER, IS_INCHES }"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("a_unit_flag_set { UNIT_STAGGERED, UNIT_CLOBBERS, UNIT_SHORTODD, UNIT_PERIMETERBLEED, "
                      "UNIT_PERIMETERPLUSH, UNIT_PERIMETERPLUSV, UNIT_CROPMARKS, UNIT_NOTINDEXED }"),
            std::string::npos)
      << text;
}

// A double quote would end the name's string early; the name is at most 31
// bytes and never ends inside a character.
TEST(DesignText, NameQuotedSafelyAndCutOnACharacter) {
  // Each case pairs a name as typed with how it must appear between the quotes of the text.
  struct Case {
    const char* name;
    const char* written;
  } cases[] = {
      {"5\" floppy \"A\"", "5' floppy 'A'"},
      // 30 letters and a two-byte letter: 32 bytes, the letter dropped whole.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcd\xC3\xA9", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"},
      // 29 letters and the same letter: 31 bytes, kept.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabc\xC3\xA9", "ABCDEFGHIJKLMNOPQRSTUVWXYZabc\xC3\xA9"},
  };
  // Copying without a terminator when the name fills the label checks that the writer bounds the
  // label by its size.
  for (const Case& c : cases) {
    a_ctemplate d{};
    std::memcpy(d.label, c.name, std::min(std::strlen(c.name), sizeof d.label));  // a full label: no NUL
    const std::string text = AskDes_Text(d);
    const std::string expect = std::string("{ \"SORT________\", \"") + c.written + "\", BOTH,";
    EXPECT_NE(text.find(expect), std::string::npos) << c.name << "\n" << text;
    // Exactly four quotes means two around the sort key and two around the name. So any double
    // quote inside the name must have been replaced, as the first case shows with single quotes.
    EXPECT_EQ(std::count(text.begin(), text.end(), '"'), 4) << text;
  }
}

// Every kind the Kind pop-up offers is written by its name, the last seven too.
TEST(DesignText, EveryKindIsWrittenByItsName) {
  // The later kinds are the ones checked here; the loop further down covers every kind by index.
  const std::pair<uint8, const char*> kinds[] = {
      {UNIT_CIRCLE, "UNIT_CIRCLE"},           {UNIT_LAMINATED, "UNIT_LAMINATED"},
      {UNIT_VIDEOTITLE, "UNIT_VIDEOTITLE"},   {UNIT_XDCAM_INSERT, "UNIT_XDCAM_INSERT"},
      {UNIT_XDCAM_FACE, "UNIT_XDCAM_FACE"},   {UNIT_VCD_WRAP, "UNIT_VCD_WRAP"},
      {UNIT_D5_SPINE, "UNIT_D5_SPINE"},       {UNIT_D5_INSERT, "UNIT_D5_INSERT"},
      {UNIT_BLURAY_WRAP, "UNIT_BLURAY_WRAP"},
  };
  a_ctemplate d = Design("Late kinds");
  for (const auto& [kind, name] : kinds) {
    EXPECT_STREQ(Emit_Unit_Kind(kind), name);
    // Slot 5 is the last of the six, so this also checks that a section at the end is still
    // written in its place.
    d.units[5] = Section(kind, 1, 1, 100, 50);
    const std::string text = AskDes_Text(d);
    EXPECT_NE(text.find(std::string("{ ") + name + ", a_unit_flag_set {  }, 1, 1, "), std::string::npos) << text;
  }
  // Every name is distinct and spelled as an enumeration name.
  for (uint32 k = 0; k < NUNITKINDS; ++k) {
    // Each of the NUNITKINDS names must begin with "UNIT_". The inner loop compares every pair
    // once, so duplicate names fail.
    EXPECT_EQ(std::strncmp(Emit_Unit_Kind(uint8(k)), "UNIT_", 5), 0) << k;
    for (uint32 j = 0; j < k; ++j) EXPECT_STRNE(Emit_Unit_Kind(uint8(k)), Emit_Unit_Kind(uint8(j)));
  }
}

TEST(DesignText, NumbersShownWithTrailingZerosRemoved) {
  // Whole numbers keep a trailing point and fractions lose their trailing zeros. For example, 50
  // gives "50.", 0 gives "0." and 0.0625 keeps all four places.
  const std::pair<float, const char*> cases[] = {
      {50, "50."}, {12.5f, "12.5"}, {0, "0."}, {215.9f, "215.9"}, {0.0625f, "0.0625"}, {-3.25f, "-3.25"}};
  for (const auto& [v, shown] : cases) EXPECT_EQ(AskDes_Real_Text(v), shown) << v;
}

// --- Packing and the preview's verdicts -----------------------------------------------------

TEST(DesignSheet, SortPacksSectionsWithAKind) {
  // Slots 1 and 4 hold kinds and slot 5 holds only a count. Packing must move the two real
  // sections to the front in their original order.
  a_ctemplate d = Design("Packed");
  d.units[1] = Section(UNIT_CD, 1, 1, 120, 120);
  d.units[4] = Section(UNIT_RECT, 2, 3, 50, 30);
  d.units[5].nx = 7;  // no kind: dropped although it has numbers
  // p is not initialised. So every slot and the label seen afterwards must have been written by
  // the sort itself.
  a_ctemplate p;
  Sort_CTemplate(p, d);
  EXPECT_EQ(p.nunits, 2u);
  EXPECT_EQ(p.units[0].kind, UNIT_CD);
  EXPECT_EQ(p.units[1].kind, UNIT_RECT);
  EXPECT_EQ(p.units[1].ny, 3u);
  for (uint32 k = 2; k < MAXNCUNITS; ++k) {
    EXPECT_EQ(p.units[k].kind, UNIT_EMPTY);
    EXPECT_EQ(p.units[k].nx, 0u);
  }
  EXPECT_STREQ(p.label, "Packed");
  // In place too.
  Sort_CTemplate(d, d);
  // Sorting a design onto itself must give the same bytes as sorting into a separate copy, even
  // though source and destination overlap.
  EXPECT_EQ(std::memcmp(&d, &p, sizeof d), 0);
}

TEST(DesignSheet, PreviewVerdicts) {
  struct Case {
    const char* what;
    const char* name;
    std::vector<a_cunit> sections;
    a_design_echo echo;
    // The defaults give the common case: no flags, 210 by 297 mm paper, and no refusal from the
    // expansion.
    uint32 tflags = 0;
    a_fpoint paper{210, 297};
    a_expand_result refusal = EXPAND_OK;  // the reason the preview shows
  };
  // With the short-odd flag, rows alternate between nx and nx - 1 labels. Here 24 rows give 12 of
  // 21 plus 12 of 20, which is 492.
  a_cunit shortodd = Section(UNIT_CD_CORE, 21, 24, 5, 5);  // 12 x 21 + 12 x 20 = 492
  shortodd.uflags = Bit(UNIT_SHORTODD);
  a_cunit shortodd_fits = Section(UNIT_CD_CORE, 11, 24, 5, 5);  // 12 x 11 + 12 x 10 = 252
  shortodd_fits.uflags = Bit(UNIT_SHORTODD);
  // Making the row count odd changes the split to 11 long rows and 11 short ones: 121 + 110 = 231,
  // within 250.
  shortodd_fits.ny = 22;  // 11 x 11 + 11 x 10 = 231
  shortodd_fits.pitchx = 6;
  shortodd_fits.pitchy = 6;
  // The limit is inclusive: 10 x 25 = 250 is still a sheet, while 20 x 13 = 260, 200 + 51 = 251
  // and six sections of 250 are all refused. The 16-inch label is refused where 8 inches passes,
  // so lengths are judged after the inch flag is applied.
  const Case cases[] = {
      {"no name", "", {Section(UNIT_RECT, 2, 2, 50, 30)}, ECHO_INVALID},
      {"no section with labels", "Sheet", {Section(UNIT_RECT, 0, 2, 50, 30)}, ECHO_INVALID},
      {"a negative width does not count", "Sheet", {Section(UNIT_RECT, 2, 2, -50, 30)}, ECHO_INVALID},
      {"20 across and 13 down", "Sheet", {Section(UNIT_EMPTY, 20, 13, 5, 5)}, ECHO_TOO_MANY},
      {"sections of 200 and 51", "Sheet",
       {Section(UNIT_RECT, 10, 20, 5, 5), Section(UNIT_OVAL, 51, 1, 1, 1)}, ECHO_TOO_MANY},
      {"six sections of 250", "Sheet",
       std::vector<a_cunit>(6, Section(UNIT_RECT, 25, 10, 5, 5)), ECHO_TOO_MANY},
      {"a count past 32 bits", "Sheet", {Section(UNIT_RECT, 65536, 65536, 5, 5)}, ECHO_TOO_MANY},
      // (2^32 - 1)^2 + 4 x 2^31 is 2^64 + 1: a 64-bit sum would wrap round to 1.
      {"counts whose sum wraps 64 bits", "Sheet",
       {Section(UNIT_RECT, 4294967295u, 4294967295u, 5, 5), Section(UNIT_RECT, 4, 2147483648u, 5, 5)},
       ECHO_TOO_MANY},
      {"staggered short rows over 250", "Sheet", {shortodd}, ECHO_TOO_MANY},
      {"staggered short rows within 250", "Sheet", {shortodd_fits}, ECHO_SHEET},
      {"labels without a kind", "Sheet", {Section(UNIT_EMPTY, 2, 2, 50, 30)}, ECHO_NO_UNITS},
      {"a label of 401 mm", "Sheet", {Section(UNIT_RECT, 1, 1, 401, 30)}, ECHO_TOO_LARGE},
      {"exactly 250", "Sheet", {Section(UNIT_RECT, 10, 25, 5, 5)}, ECHO_SHEET},
      {"a kind without labels beside one with", "Sheet",
       {Section(UNIT_CD, 0, 0, 0, 0), Section(UNIT_RECT, 2, 3, 50, 30)}, ECHO_SHEET},
      // Refused by the expansion, which gives the reason shown.
      {"cards for a disc printer", "Sheet", {Section(UNIT_RECT, 4, 6, 50, 30)}, ECHO_CANNOT_EXPAND,
       Bit(IS_CDPRINTER), {210, 297}, EXPAND_NOT_DISC},
      {"a custom paper left blank", "Sheet", {Section(UNIT_RECT, 1, 1, 50, 30)}, ECHO_CANNOT_EXPAND, 0, {0, 0},
       EXPAND_BAD_SIZE},
      {"inches", "Sheet", {Section(UNIT_RECT, 1, 1, 8, 8)}, ECHO_SHEET, Bit(IS_INCHES)},
      {"a label of 16 inches", "Sheet", {Section(UNIT_RECT, 1, 1, 16, 1)}, ECHO_TOO_LARGE, Bit(IS_INCHES)},
  };
  // Reset for every case, so that a count left over from an earlier case cannot satisfy a later
  // one.
  static a_template x;
  for (const Case& c : cases) {
    a_ctemplate d = Design(c.name);
    d.tflags = c.tflags;
    d.papersize = c.paper;
    for (size_t k = 0; k < c.sections.size(); ++k) d.units[k] = c.sections[k];
    x = a_template{};
    // Starting from a value that no case expects shows that AskDes_Check writes the refusal every
    // time, including EXPAND_OK.
    a_expand_result refusal = EXPAND_BAD_KIND;
    EXPECT_EQ(AskDes_Check(d, x, &refusal), c.echo) << c.what;
    EXPECT_EQ(refusal, c.refusal) << c.what;
    // AskDes_Valid only rejects what the preview calls invalid. Too many labels, too large a label
    // or a failed expansion still count as a valid design.
    EXPECT_EQ(AskDes_Valid(d), c.echo != ECHO_INVALID) << c.what;
    if (c.echo != ECHO_SHEET) continue;
    uint32 expect = 0;
    // The expected count adds up only the sections that count and have a kind. For example, the
    // disc with no labels beside 2 x 3 rectangles gives 0 + 6 = 6, and the staggered case gives
    // 231.
    for (const a_cunit& s : c.sections)
      if (AskDes_Section_Counts(s) && s.kind != UNIT_EMPTY)
        expect += (s.uflags & Bit(UNIT_SHORTODD)) ? (s.ny + 1) / 2 * s.nx + s.ny / 2 * (s.nx - 1) : s.nx * s.ny;
    EXPECT_EQ(x.nunits, expect) << c.what;
  }
}

// --- Writing the file ----------------------------------------------------------------------

class DesignFile : public ::testing::Test {
 protected:
  // Each test gets its own folder, so the directory listing shows only what that test left behind.
  void SetUp() override { dir_ = testdir::Make_Temp_Dir("velmor-design"); }
  void TearDown() override {
    // Writes are set back to normal even when a test stopped part way, so later tests are not
    // affected.
    Host_Fail_Writes_After(-1);
    ::chmod(dir_.c_str(), 0755);
    testdir::Remove_Dir(dir_);
  }
  std::string P(const std::string& name) const { return dir_ + "/" + name; }
  static FSSpec Spec(const std::string& path) {
    FSSpec s{};
    EXPECT_TRUE(Path_From_Text(s, path.c_str()));
    return s;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    // The listing proves that no temporary file is left next to the target.
    Host_List_Dir(dir_.c_str(), names);
    return names;
  }
  std::string dir_;
};

TEST_F(DesignFile, WrittenWholeOverAnOlderFile) {
  // The old text is longer than the new one. An in-place overwrite could leave its tail behind,
  // and the byte comparison with the golden text would catch that.
  testdir::Write_Text(P("LAYOUT1.TXT"), "an older, longer text that must not survive in part");
  int32 err = -1;
  ASSERT_TRUE(AskDes_Save2(Spec(P("LAYOUT1.TXT")), Two_Section_Design(), err));
  EXPECT_EQ(err, 0);
  EXPECT_EQ(testdir::Read_Text(P("LAYOUT1.TXT")), Golden());
  // Only the target remains, so the temporary file used for the write was renamed or removed.
  EXPECT_EQ(Entries(), std::vector<std::string>{"LAYOUT1.TXT"});
}

// A write that fails half-way leaves neither a partial file nor the
// temporary one, and says which error it met.
TEST_F(DesignFile, FailedWriteLeavesNoFile) {
  // The host's writes fail after this point, partway through, so the save has to clean up both the
  // temporary file and the target.
  Host_Fail_Writes_After(40);
  int32 err = 0;
  EXPECT_FALSE(AskDes_Save2(Spec(P("LAYOUT1.TXT")), Two_Section_Design(), err));
  EXPECT_EQ(err, EIO);
  EXPECT_TRUE(Entries().empty());
}

// A folder the user may not write to: nothing written, the error number
// given. Root ignores permissions, so the check runs as nobody.
TEST_F(DesignFile, ReadOnlyFolderRefused) {
  // 0555 keeps read and search permission but removes write for everyone, so creating a file in
  // the folder must fail.
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  const bool root = ::geteuid() == 0;
  if (root && ::seteuid(65534) != 0) GTEST_SKIP() << "cannot act as another user";
  int32 err = 0;
  const bool8 ok = AskDes_Save2(Spec(P("LAYOUT1.TXT")), Two_Section_Design(), err);
  const int32 seen = err;
  if (root) {
    // Root is restored before the expectations, so TearDown's chmod and removal run with full
    // rights whatever the outcome.
    ASSERT_EQ(::seteuid(0), 0);
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(seen, EACCES);
  EXPECT_TRUE(Entries().empty());
}

// --- The dialog ------------------------------------------------------------------------------

// The body a test runs inside the shown dialog (pressed in as item 99).
constexpr int16 kRunBody = 99;
// Set by each dialog test to the steps it wants; Body_Cmd calls it while the dialog is shown.
void (*g_body)(HWND) = nullptr;

// After the designer's own setup, a scripted alert answer of kRunBody is queued. That is how the
// item reaches Body_Cmd once the modal loop is running.
void Body_Init(HWND d) {
  AskDes_Init(d);
  Host_Script_Push_Answer(HOST_ANSWER_ALERT, std::to_string(kRunBody));
}
// Every other item goes to the designer unchanged. The body item runs the test's steps and then
// cancels if the dialog is still up, so Run returns DES_CANCEL unless the body ended it another
// way.
void Body_Cmd(HWND d, int16 item) {
  if (item != kRunBody) {
    AskDes_Cmd(d, item);
    return;
  }
  if (g_body != nullptr) g_body(d);
  if (Host_Dialog_Running(d)) Modal_Exit(d, DES_CANCEL);
}

std::string Text_Of(HWND d, int16 item) {
  Str255 s{};
  GetDialogText(d, item, s);
  return s;
}
// The span includes the terminating NUL, so the length passed is the text's size plus one.
void Type(HWND d, int16 item, const std::string& text) { SetDialogText(d, item, CStrSpan(text.c_str(), text.size() + 1)); }
// Setting the pop-up and then sending the WM_COMMAND with CBN_SELCHANGE that a user's choice
// produces makes the dialog's command handling react as it would for a person.
void Choose(HWND d, int16 item, int16 entry) {
  SetDialogPopUp(d, item, entry);
  SendMessage(d, WM_COMMAND, MAKEWPARAM(item, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, item)));
}
// Keys go to the name field, the control that has them while a person is typing.
void Key(HWND d, int32 vk) { SendMessage(GetDlgItem(d, DES_NAME), WM_KEYDOWN, WPARAM(vk), 0); }
bool Enabled(HWND d, int16 item) { return IsWindowEnabled(GetDlgItem(d, item)); }

// Snapshots go beside the built program. mkdir errors are ignored because the folders often exist
// already.
std::string Snapshot_Path(const std::string& name) {
  const std::string exe = VELMOR4_EXE;
  const std::string dir = exe.substr(0, exe.find_last_of('/')) + "/snapshots";
  ::mkdir(dir.c_str(), 0755);
  ::mkdir((dir + "/design").c_str(), 0755);
  return dir + "/design/" + name;
}

// The dialog as a PNG under the build folder; the colour of the middle of
// the preview's lower half read back.
uint32 Snapshot(HWND d, const std::string& name) {
  // Each child is painted before the capture so that pending updates appear in the PNG.
  UpdateWindow(d);
  for (HWND c = GetWindow(d, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) UpdateWindow(c);
  std::string err;
  const std::string path = Snapshot_Path(name);
  EXPECT_TRUE(Host_Snapshot_Window(d, path, err)) << err;
  std::vector<uint32> px;
  int32 w = 0, h = 0;
  // 0xFFFFFFFF means no reading. A real pixel is masked to 24 bits and can never equal it.
  if (!Host_Read_PNG(path, px, w, h, err)) return 0xFFFFFFFFu;
  Rect area{};
  GetDialogItemBounds(d, DES_PREVIEW, area);
  // The sample point is centred across and three fifths of the way down. For a preview 200 pixels
  // tall starting at 0, that is y = 120.
  POINT p{(area.left + area.right) / 2, area.top + (area.bottom - area.top) * 3 / 5};
  // Item bounds are in the preview's coordinates, so the point is converted through the screen to
  // the dialog's coordinates, which are the coordinates of the PNG.
  ClientToScreen(GetDlgItem(d, DES_PREVIEW), &p);
  ScreenToClient(d, &p);
  if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) return 0xFFFFFFFFu;
  return px[size_t(p.y) * size_t(w) + size_t(p.x)] & 0xFFFFFF;
}

class DesignDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing font fails the test instead of skipping it, because the snapshots rely on these
    // fonts.
    if (!Pin_DejaVu()) GTEST_FAIL() << No_DejaVu_Message();
    wintest::Start_Dialog_Layer();
    // Fonts are stopped and started again after the dialog layer is up, so each test starts from
    // the same font state.
    Fonts_Stop();
    Fonts_Init();
    Init_Fonts();
    g_body = nullptr;
  }
  void TearDown() override {
    g_body = nullptr;
    Host_Script_Reset();
    Fonts_Stop();
    wintest::Clear_Port_State();
    wintest::Stop_Headless_Host();
  }
  // The result is the item that ended the dialog, as the tests compare it with DES_CANCEL and
  // DES_EXPORT.
  static int16 Run() { return Modal_Dialog(DLOG_DESIGN, 0, DES_EXPORT, Body_Init, Body_Cmd, AskDes_Filter); }
};

// Fills the golden file's design through the items, as a person would.
void Fill_Two_Sections(HWND d) {
  // The Kind pop-up is one-based over the kinds, so the entry is kind + 1. Choosing section 3
  // edits units[2].
  Type(d, DES_NAME, "CD and inserts");
  Choose(d, DES_ORIENTATION, 1);
  Choose(d, DES_PAPER, 6);
  Choose(d, DES_KIND, int16(UNIT_CD + 1));
  for (auto [item, text] : std::initializer_list<std::pair<int16, const char*>>{
           {DES_NX, "1"}, {DES_NY, "2"}, {DES_BBOX_LEFT, "45"}, {DES_BBOX_TOP, "20"},
           {DES_BBOX_WIDTH, "120"}, {DES_BBOX_HEIGHT, "120"}, {DES_PITCH_Y, "5"},
           {DES_BLEED_LEFT, "1.5"}, {DES_BLEED_TOP, "1.5"}, {DES_BLEED_RIGHT, "1.5"},
           {DES_BLEED_BOTTOM, "1.5"}, {DES_MEAS1, "41"}})
    Type(d, item, text);
  Host_Dialog_Press(d, DES_CLOBBERS);
  Host_Dialog_Press(d, DES_CROPMARKS);
  Choose(d, DES_SECTION, 3);
  Choose(d, DES_KIND, int16(UNIT_JEWEL_SPINE + 1));
  // " 2 " and "x" must still give the golden text: the spaces must not change the count, and the
  // unreadable measure must leave meas2 at 0.
  for (auto [item, text] : std::initializer_list<std::pair<int16, const char*>>{
           {DES_NX, "1"}, {DES_NY, " 2 "}, {DES_BBOX_LEFT, "20.25"}, {DES_BBOX_TOP, "270"},
           {DES_BBOX_WIDTH, "117.5"}, {DES_BBOX_HEIGHT, "6.5"}, {DES_PITCH_Y, "10"}, {DES_MEAS2, "x"}})
    Type(d, item, text);
}

// Results are recorded inside the body because the dialog is gone once Run returns. Most defaults
// are the opposite of what the test expects, so a body that never ran fails.
struct DialogSeen {
  bool export_at_start = true, print_at_start = true;
  std::string width, height;
  bool export_without_name = true;
  bool running_after_return = false;
  std::vector<int16> sounds_after_return;
  bool export_when_valid = false;
  a_design_echo echo = ECHO_INVALID;
  uint32 expanded = 0;
  std::string text;
  std::string section1_left, section1_bleed, section1_nx;
  bool clobbers_shown = false;
  a_design_echo echo_too_many = ECHO_INVALID;
  std::string section1_after_clear;
  a_cunit cleared{};
  uint32 preview_empty = 0, preview_sheet = 0, preview_too_many = 0;
  bool preview_redrawn_without_name = false;
  a_design_echo echo_disc_printer = ECHO_INVALID;
  a_expand_result refusal_disc_printer = EXPAND_OK;
  bool cdprinter_flag = false;
  uint32 preview_disc_printer = 0;
};
DialogSeen g_seen;

void Two_Sections_Body(HWND d) {
  DialogSeen& s = g_seen;
  s.export_at_start = Enabled(d, DES_EXPORT);
  s.print_at_start = Enabled(d, DES_PRINT_PREVIEW);
  s.width = Text_Of(d, DES_PAPER_WIDTH);
  s.height = Text_Of(d, DES_PAPER_HEIGHT);
  s.preview_empty = Snapshot(d, "empty.png");

  Fill_Two_Sections(d);
  // Without a name the design stays invalid: Return only beeps. The sheet
  // shown is to be painted over.
  UpdateWindow(GetDlgItem(d, DES_PREVIEW));
  Type(d, DES_NAME, "");
  s.preview_redrawn_without_name = GetUpdateRect(GetDlgItem(d, DES_PREVIEW), nullptr, false);
  s.export_without_name = Enabled(d, DES_EXPORT);
  {
    soundtest::SoundRecorder sounds;
    // Return on an invalid design must only sound, not end the dialog; the recorder captures which
    // sound was played.
    Key(d, VK_RETURN);
    s.sounds_after_return = sounds.Ids();
  }
  s.running_after_return = Host_Dialog_Running(d);
  Type(d, DES_NAME, "CD and inserts");
  s.export_when_valid = Enabled(d, DES_EXPORT) && Enabled(d, DES_PRINT_PREVIEW);
  s.echo = g_design.echo;
  // One column of 2 discs plus one column of 2 spines expands to 4 labels.
  s.expanded = g_design.expanded.nunits;
  s.text = AskDes_Text(g_design.design);
  s.preview_sheet = Snapshot(d, "two_sections.png");

  Choose(d, DES_SECTION, 1);
  s.section1_left = Text_Of(d, DES_BBOX_LEFT);
  s.section1_bleed = Text_Of(d, DES_BLEED_RIGHT);
  s.section1_nx = Text_Of(d, DES_NX);
  // Returning to section 1 must reload its controls from units[0]: Clobbers checked, Staggered
  // not.
  s.clobbers_shown = GetDialogCheckBox(d, DES_CLOBBERS) && !GetDialogCheckBox(d, DES_STAGGERED);

  // 20 across and 13 down in section 2.
  Choose(d, DES_SECTION, 2);
  // 20 x 13 = 260 labels, over the 250 limit, so the preview is expected to turn grey under its
  // message.
  Choose(d, DES_KIND, int16(UNIT_RECT + 1));
  Type(d, DES_NX, "20");
  Type(d, DES_NY, "13");
  Type(d, DES_BBOX_WIDTH, "5");
  Type(d, DES_BBOX_HEIGHT, "5");
  s.echo_too_many = g_design.echo;
  s.preview_too_many = Snapshot(d, "too_many.png");

  Choose(d, DES_SECTION, 1);
  // Clearing section 1 must empty the whole unit, including flags and bleeds. The width field then
  // shows "0.".
  Host_Dialog_Press(d, DES_CLEAR_SECTION);
  s.section1_after_clear = Text_Of(d, DES_BBOX_WIDTH);
  s.cleared = g_design.design.units[0];

  // Rectangles first on a disc printer: the expansion's reason is shown.
  Choose(d, DES_SECTION, 2);
  // With two rows the rectangles are back within the limit, so the refusal comes from the
  // disc-printer flag switched on next.
  Type(d, DES_NY, "2");
  Host_Dialog_Press(d, DES_CDPRINTER);
  s.echo_disc_printer = g_design.echo;
  s.refusal_disc_printer = g_design.refusal;
  s.cdprinter_flag = (g_design.design.tflags & Bit(IS_CDPRINTER)) != 0;
  s.preview_disc_printer = Snapshot(d, "disc_printer.png");
}

TEST_F(DesignDialog, TwoSectionsTypedInWriteTheGoldenText) {
  g_seen = DialogSeen{};
  g_body = Two_Sections_Body;
  EXPECT_EQ(Run(), DES_CANCEL);
  const DialogSeen& s = g_seen;
  EXPECT_FALSE(s.export_at_start);
  EXPECT_FALSE(s.print_at_start);
  EXPECT_EQ(s.width, "215.9");
  EXPECT_EQ(s.height, "279.4");
  EXPECT_FALSE(s.export_without_name);
  EXPECT_TRUE(s.preview_redrawn_without_name);
  EXPECT_TRUE(s.running_after_return);
  // Exactly one sound, with this id, and no other.
  EXPECT_EQ(s.sounds_after_return, std::vector<int16>{136});
  EXPECT_TRUE(s.export_when_valid);
  EXPECT_EQ(s.echo, ECHO_SHEET);
  EXPECT_EQ(s.expanded, 4u);
  EXPECT_EQ(s.text, Golden());
  EXPECT_EQ(s.section1_left, "45.");
  EXPECT_EQ(s.section1_bleed, "1.5");
  EXPECT_EQ(s.section1_nx, "1");
  EXPECT_TRUE(s.clobbers_shown);
  EXPECT_EQ(s.echo_too_many, ECHO_TOO_MANY);
  EXPECT_EQ(s.section1_after_clear, "0.");
  EXPECT_EQ(s.cleared.kind, UNIT_EMPTY);
  EXPECT_EQ(s.cleared.nx, 0u);
  EXPECT_EQ(s.cleared.uflags, 0u);
  EXPECT_EQ(s.cleared.bleedright, 0.0f);
  // Grey while invalid, the white paper of the sheet, grey under the message.
  EXPECT_EQ(s.preview_empty, 0xDCDCDCu);
  EXPECT_NE(s.preview_sheet, 0xDCDCDCu);
  EXPECT_NE(s.preview_sheet, 0xFFFFFFFFu);
  EXPECT_EQ(s.preview_too_many, 0xDCDCDCu);
  EXPECT_EQ(s.echo_disc_printer, ECHO_CANNOT_EXPAND);
  EXPECT_EQ(s.refusal_disc_printer, EXPAND_NOT_DISC);
  EXPECT_TRUE(s.cdprinter_flag);
  EXPECT_EQ(s.preview_disc_printer, 0xDCDCDCu);
}

// Return on a valid design exports, Escape cancels; each export asks for
// its file under the next number of the run, and a failed write is
// reported by alert 49 with its error number, no file left.
// A valid design: ten business cards.
void Type_Cards(HWND d) {
  Type(d, DES_NAME, "Cards");
  Choose(d, DES_KIND, int16(UNIT_VISITING + 1));
  Type(d, DES_NX, "2");
  Type(d, DES_NY, "5");
  Type(d, DES_BBOX_WIDTH, "85");
  Type(d, DES_BBOX_HEIGHT, "55");
}
// Return on the valid cards design ends the dialog with DES_EXPORT.
void Name_And_Section(HWND d) {
  Type_Cards(d);
  Key(d, VK_RETURN);
}
// Escape ends the dialog with DES_CANCEL even though a name has been typed.
void Escape_Body(HWND d) {
  Type(d, DES_NAME, "Cards");
  Key(d, VK_ESCAPE);
}

TEST_F(DesignDialog, KeysEndTheDialogAndExportWritesOrAlerts) {
  g_body = Escape_Body;
  EXPECT_EQ(Run(), DES_CANCEL);
  g_body = Name_And_Section;
  EXPECT_EQ(Run(), DES_EXPORT);
  EXPECT_STREQ(g_design.design.label, "Cards");

  const std::string dir = testdir::Make_Temp_Dir("velmor-design");
  // The run's counter goes up once per export attempt, failed ones included, as the later check
  // shows.
  const int32 before = g_designx;
  // The scripted answer stands in for the user picking where the file goes.
  Host_Script_Push_Answer(HOST_ANSWER_SAVE, dir + "/cards.txt");
  // On the headless host the alerts go to standard error, so capturing it shows what the user was
  // told.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(AskDes_Save(g_design.design));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_designx, before + 1);
  EXPECT_EQ(testdir::Read_Text(dir + "/cards.txt"), AskDes_Text(g_design.design));
  // Written, and said so with the file's place.
  EXPECT_NE(said.find("alert 101: The layout's description was saved as " + dir + "/cards.txt."), std::string::npos)
      << said;
  // Writes fail from here on, and the export must report the error and leave only the earlier file
  // behind.
  Host_Fail_Writes_After(10);
  Host_Script_Push_Answer(HOST_ANSWER_SAVE, dir + "/broken.txt");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(AskDes_Save(g_design.design));
  const std::string err = testing::internal::GetCapturedStderr();
  Host_Fail_Writes_After(-1);
  EXPECT_EQ(g_designx, before + 2);
  EXPECT_NE(err.find("alert 49:"), std::string::npos) << err;
  EXPECT_NE(err.find("Error number " + std::to_string(EIO)), std::string::npos) << err;
  std::vector<std::string> names;
  Host_List_Dir(dir.c_str(), names);
  EXPECT_EQ(names, std::vector<std::string>{"cards.txt"});
  testdir::Remove_Dir(dir);
}

// Every button and check box of the designer, pressed where a valid design
// is typed in, does something a person sees: the design changes (its text
// with it), the print dialog asks for the outline sheet, or the dialog ends
// as the button says.
int16 g_pressed_item = 0;
struct PressSeen {
  std::string before, after;
  bool running = false, asked = false;
};
PressSeen g_press_seen;
// Starts from a valid design so that no button is disabled for lack of a name or section.
void Press_One_Body(HWND d) {
  Type_Cards(d);
  g_press_seen.before = AskDes_Text(g_design.design);
  // The print dialog, when one opens, is cancelled.
  Host_Script_Push_Answer(HOST_ANSWER_ALERT, "2");
  Host_Dialog_Press(d, g_pressed_item);
  std::string left;
  // If the queued "2" is still there after the press, nothing asked for it, so no print dialog
  // opened.
  g_press_seen.asked = !Host_Script_Take_Answer(HOST_ANSWER_ALERT, left);
  g_press_seen.running = Host_Dialog_Running(d);
  g_press_seen.after = AskDes_Text(g_design.design);
  // A dialog still running is ended by Escape so that Run can return.
  if (g_press_seen.running) Key(d, VK_ESCAPE);
}

TEST_F(DesignDialog, EveryButtonAndCheckBoxActs) {
  const struct {
    int16 item;
    int16 ends;  // the dialog's answer, 0: it goes on
    bool asks, changes;
  } cases[] = {{DES_EXPORT, DES_EXPORT, false, false},       {DES_CANCEL, DES_CANCEL, false, false},
               {DES_PRINT_PREVIEW, 0, true, false},          {DES_CDPRINTER, 0, false, true},
               {DES_STAGGERED, 0, false, true},              {DES_SHORTODD, 0, false, true},
               {DES_CLOBBERS, 0, false, true},               {DES_NOTINDEXED, 0, false, true},
               {DES_CROPMARKS, 0, false, true},              {DES_CLEAR_SECTION, 0, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    g_pressed_item = c.item;
    g_press_seen = PressSeen{};
    g_body = Press_One_Body;
    // Run is repeated for each item with fresh state. Host_Script_Reset drops any answer left
    // unused before the next case.
    const int16 answer = Run();
    Host_Script_Reset();
    // Only buttons that end the dialog may leave it stopped; every other item must leave it
    // running.
    EXPECT_EQ(g_press_seen.running, c.ends == 0);
    if (c.ends != 0) {
      EXPECT_EQ(answer, c.ends);
    }
    EXPECT_EQ(g_press_seen.asked, c.asks) << "the print dialog";
    EXPECT_EQ(g_press_seen.after != g_press_seen.before, c.changes) << "the design";
  }
}

}  // namespace
