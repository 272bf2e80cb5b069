// The font list, its classification and order, base fonts, and font records
// in the current port. The installed-font tests run under a pinned font
// configuration that holds only the DejaVu fonts (fonts-dejavu-core and -extra).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "TestSupport.h"
#include "pixel/Fast.h"
#include "host/HostFont.h"
#include "host/HostText.h"
#include "platform/LangUtil.h"
#include "platform/Quickdraw.h"
#include "platform/Script.h"
#include "platform/SysFont.h"
#include "platform/SysVideo.h"
#include "platform/SysWin.h"

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu";

// Font configurations written at run time: only the DejaVu folder, or an
// empty folder (no font at all).
struct PinnedFonts {
  // Pin's cached result: -1 before the first attempt, 0 once an attempt has started or failed, 1
  // once the DejaVu configuration is in force. Because state becomes 0 before any step can fail, a
  // failed pin is never retried, and every later SetUp fails at once.
  int state = -1;
  // dir is the temporary folder that holds everything else; conf lists only the DejaVu folder, and
  // empty_conf lists the empty "nofonts" folder inside dir.
  std::string dir, conf, empty_conf;
  // Removes the whole temporary folder, configurations and caches included. The error_code
  // overload keeps a failed removal from throwing out of a destructor that runs at program exit.
  ~PinnedFonts() {
    if (!dir.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  }
  // The match rule appends DejaVu Sans as the last family of every pattern, so a name that
  // fontconfig cannot find still resolves to a DejaVu face. The result is the stream state after
  // close, so a failed open or write makes Pin fail.
  static bool Write(const std::string& path, const std::string& font_dir, const std::string& cache) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
        << "  <dir>" << font_dir << "</dir>\n"
        << "  <cachedir>" << cache << "</cachedir>\n"
        << "  <match target=\"pattern\"><edit name=\"family\" mode=\"append_last\">"
        << "<string>DejaVu Sans</string></edit></match>\n"
        << "</fontconfig>\n";
    out.close();
    return bool(out);
  }
  bool Pin() {
    if (state >= 0) return state == 1;
    state = 0;
    // A non-empty result from Missing_DejaVu ends the attempt with state 0, and SetUp then reports
    // No_DejaVu_Message.
    if (!Missing_DejaVu().empty()) return false;
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp needs a writable, zero-terminated buffer whose name ends in XXXXXX, so the template
    // is copied into a vector and a zero is appended before the call.
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmor-sysfont-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) return false;
    dir = buf.data();
    conf = dir + "/fonts.conf";
    empty_conf = dir + "/empty.conf";
    std::filesystem::create_directory(dir + "/nofonts");
    // Each configuration gets its own cache folder, so the caches of the two font sets never share
    // a directory.
    if (!Write(conf, kDejaVu, dir + "/cache") ||
        !Write(empty_conf, dir + "/nofonts", dir + "/cache2"))
      return false;
    Use(conf);
    state = 1;
    return true;
  }
  // Overwrites FONTCONFIG_FILE and resets the host font layer so it reads the new configuration.
  // The font list itself is rebuilt only by a later Fonts_Stop and Fonts_Init.
  static void Use(const std::string& path) {
    setenv("FONTCONFIG_FILE", path.c_str(), 1);
    Host_Fonts_Reset();
  }
};

// Shared by every test. The first SetUp pins it, and its destructor deletes the folder at exit.
PinnedFonts g_pin;

// Widens byte by byte, each byte becoming the code unit of the same value. The uint8 cast keeps
// bytes above 0x7F from sign-extending, so "\xC9" becomes U+00C9.
std::u16string U(const char* s) {
  std::u16string r;
  while (*s) r.push_back(char16_t(uint8(*s++)));
  return r;
}

// The span length counts the terminating zero: "Arial" gives a span of 6.
CUStrSpan Span(const std::u16string& s) { return CUStrSpan(s.c_str(), s.size() + 1); }

// Reads the name into a 255-unit buffer. An index outside 1..n_fontlist yields an empty string, as
// the list test expects.
std::u16string Name_Of(uint32 fontx) {
  uStr255 name;
  FontX_To_Name(fontx, UStrSpan(name));
  return std::u16string(name);
}

// Zeroes the record, then copies at most kFontNameUnits - 1 bytes so the name stays terminated.
// Attributes and order stay zero until Classify_Font_Item fills them.
a_family_item Item(const char* name, uint8 charset) {
  a_family_item e;
  std::memset(&e, 0, sizeof e);
  for (int i = 0; name[i] && i < kFontNameUnits - 1; ++i) e.fontname[i] = uint8(name[i]);
  e.charset = charset;
  return e;
}

class SysFontTest : public ::testing::Test {
 protected:
  std::vector<GWorldPtr> worlds_;
  // Captured when the fixture is constructed, before the test body changes os_language; TearDown
  // writes it back.
  a_language saved_lang_ = os_language;

  void SetUp() override {
    if (!g_pin.Pin()) GTEST_FAIL() << No_DejaVu_Message();
    SysVideo_Init();
    SysWin_Init();
    Quickdraw_Init();
    Fast_Init();  // the font list's sort
    // Fonts_Init alone keeps an existing list (see the "Built once" check), so Fonts_Stop comes
    // first to make each test rebuild from the configuration now in force.
    Fonts_Stop();
    Fonts_Init();
  }
  void TearDown() override {
    while (Port_Stack_Depth() > 0) Pop_GWorld();
    for (GWorldPtr& w : worlds_) Dispose_GWorld(w);
    Stop_Quickdraw();
    os_language = saved_lang_;
  }
  // Creates an offscreen world, keeps it for TearDown, makes it the current port and fills it
  // white, so Count_Not counts only what the test draws. The default Rect is 120 high and 300
  // wide.
  GWorldPtr World(int16 depth, Rect bounds = Rect{0, 0, 120, 300}) {
    GWorldPtr w = nullptr;
    EXPECT_EQ(New_GWorld(bounds, depth, nullptr, w), noErr);
    worlds_.push_back(w);
    Push_GWorld(w);
    PatBlt(theHDC, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
           WHITENESS);
    return w;
  }
  // Reads one 32-bit pixel; coordinates are relative to the pixmap bounds, and memcpy avoids an
  // unaligned load. Meaningful only for depth-32 worlds.
  static uint32 Px32(GWorldPtr w, int32 x, int32 y) {
    const uint8* row = reinterpret_cast<uint8*>(w->pix.baseAddr) +
                       size_t(y - w->pix.bounds.top) * PixMap_RowBytes(w->pix);
    uint32 v;
    std::memcpy(&v, row + 4 * (x - w->pix.bounds.left), 4);
    return v;
  }
  static int64 Count_Not(GWorldPtr w, uint32 v) {
    int64 n = 0;
    for (int32 y = w->pix.bounds.top; y < w->pix.bounds.bottom; ++y)
      for (int32 x = w->pix.bounds.left; x < w->pix.bounds.right; ++x) n += Px32(w, x, y) != v;
    return n;
  }
};

}  // namespace

TEST_F(SysFontTest, ListOfThePinnedFonts) {
  const std::vector<std::u16string> want = {
      U("DejaVu Math TeX Gyre"), U("DejaVu Sans"),  U("DejaVu Sans Condensed"),
      U("DejaVu Sans Light"),    U("DejaVu Sans Mono"), U("DejaVu Serif"),
      U("DejaVu Serif Condensed")};
  uint32 first = 0, last = 0;
  Count_Fonts(first, last);
  EXPECT_EQ(first, 1u);
  // A fatal check, so the loop below never indexes past want.
  ASSERT_EQ(last, want.size());
  for (uint32 i = 1; i <= last; ++i) {
    EXPECT_EQ(Name_Of(i), want[i - 1]);
    EXPECT_EQ(Name_To_FontX(Span(want[i - 1])), i);
    EXPECT_EQ(g_fontlist[i - 1].order, 1);
    EXPECT_EQ(g_fontlist[i - 1].charset, ANSI_CHARSET);
    EXPECT_EQ(Get_Font_Attrib(i), 0);
    EXPECT_FALSE(Is_Pi_Font(i));
    EXPECT_FALSE(Is_Asian_Font(i));
  }
  // Index 4 is the fifth font, "DejaVu Sans Mono"; only the low two bits of pitch carry the pitch.
  EXPECT_EQ(g_fontlist[4].pitch & 3, FIXED_PITCH);
  // Unknown names and indexes.
  EXPECT_EQ(Name_To_FontX(Span(U("Arial"))), 0u);
  EXPECT_EQ(Name_To_FontX(Span(U("DejaVu"))), 0u);
  EXPECT_EQ(Name_To_FontX(Span(U("dejavu sans"))), 0u) << "names compare exactly";
  EXPECT_EQ(Name_Of(0), u"");
  EXPECT_EQ(Name_Of(last + 1), u"");
  EXPECT_EQ(Get_Font_Attrib(last + 1), 0);
  // A partial name still matches: "DejaVu Se" gives 6, the first of the two Serif families in list
  // order.
  EXPECT_EQ(Find_Font_Name(CStrSpan("DejaVu Sans")), 2u);
  EXPECT_EQ(Find_Font_Name(CStrSpan("DejaVu Se")), 6u);
  EXPECT_EQ(Find_Font_Name(CStrSpan("Lucida Sans Unicode")), 0u);
  // A name cut short by its destination stays terminated.
  UniChar small[6];
  FontX_To_Name(2, UStrSpan(small));
  EXPECT_EQ(std::u16string(small), u"DejaV");
  // Built once.
  a_family_item* before = g_fontlist;
  Fonts_Init();
  EXPECT_EQ(g_fontlist, before);
  // Thumbnail marks.
  EXPECT_FALSE(Is_Font_Thumbnailed(3));
  Mark_As_Thumbnailed(3);
  EXPECT_TRUE(Is_Font_Thumbnailed(3));
  // Indexes 0 and last + 1 must be accepted with no effect.
  Mark_As_Thumbnailed(0);
  Mark_As_Thumbnailed(last + 1);
  EXPECT_THROW(Get_Font_Sort(1), QuitCalled);
}

TEST_F(SysFontTest, BaseFontsFallBackToTheClosestFamily) {
  // Neither "Lucida Sans Unicode" nor "Arial" exists: the family fontconfig
  // puts in their place, not simply the first of the list.
  BASE_PROP_FONT = BASE_MONO_FONT = BASE_BIG_FONT = BASE_ENTRY_FONT = BASE_PRINT_FONT = 0;
  Set_Base_Fonts(ENGLISH);
  EXPECT_EQ(BASE_PROP_FONT, Name_To_FontX(Span(U("DejaVu Sans"))));
  // 2 is "DejaVu Sans" in the sorted list above, the family that the pinned configuration's
  // fallback rule supplies.
  EXPECT_EQ(BASE_PROP_FONT, 2u);
  EXPECT_EQ(BASE_MONO_FONT, BASE_PROP_FONT);
  EXPECT_EQ(BASE_BIG_FONT, BASE_PROP_FONT);
  EXPECT_EQ(BASE_ENTRY_FONT, BASE_PROP_FONT);
  EXPECT_EQ(BASE_PRINT_FONT, BASE_PROP_FONT);
}

// The base fonts are chosen as soon as the list is built, and without
// "Lucida Sans Unicode" or "Arial" they are the desktop's sans-serif face as
// fontconfig matches it, not font 1 (here a maths font that sorts first).
TEST_F(SysFontTest, ListBuildingChoosesTheSansSerifFaceAsBaseFont) {
  // A configuration whose sans-serif is DejaVu Sans Mono and whose fallback
  // for any other name is DejaVu Serif, so each rule gives its own answer.
  const std::string conf = g_pin.dir + "/sans.conf";
  {
    std::ofstream out(conf);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
        << "  <dir>" << kDejaVu << "</dir>\n"
        << "  <cachedir>" << g_pin.dir << "/cache3</cachedir>\n"
        << "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>\n"
        << "  <match target=\"pattern\"><edit name=\"family\" mode=\"append_last\">"
        << "<string>DejaVu Serif</string></edit></match>\n"
        << "</fontconfig>\n";
  }
  // Order matters: switch the configuration, drop the list, zero the base fonts, then rebuild.
  // Zeroing before Fonts_Init shows that building the list sets the base fonts by itself, without
  // a Set_Base_Fonts call.
  PinnedFonts::Use(conf);
  Fonts_Stop();
  BASE_PROP_FONT = BASE_MONO_FONT = BASE_BIG_FONT = BASE_ENTRY_FONT = BASE_PRINT_FONT = 0;
  Fonts_Init();
  EXPECT_EQ(Name_Of(1), u"DejaVu Math TeX Gyre");
  EXPECT_EQ(Name_Of(BASE_PROP_FONT), u"DejaVu Sans Mono");
  for (uint32 f : {BASE_MONO_FONT, BASE_BIG_FONT, BASE_ENTRY_FONT, BASE_PRINT_FONT}) EXPECT_EQ(f, BASE_PROP_FONT);
  // Restores the pinned configuration so later tests see the seven-family list with DejaVu Sans as
  // the base font.
  PinnedFonts::Use(g_pin.conf);
  Fonts_Stop();
  Fonts_Init();
  EXPECT_EQ(Name_Of(BASE_PROP_FONT), u"DejaVu Sans");
}

TEST_F(SysFontTest, ClassificationAndOrder) {
  struct Case {
    const char* name;
    uint8 charset;
    a_font_attrib_set attrib;
    uint16 order, order_ja;
  } cases[] = {
      {"Symbol", SYMBOL_CHARSET, Attrib_Bit(IS_PI_FONT) | Attrib_Bit(IS_NONROMAN_FONT), 3, 3},
      {"Symbol Neu Pro", ANSI_CHARSET, Attrib_Bit(IS_PI_FONT), 3, 3},
      {"Wingdings 3", SYMBOL_CHARSET, Attrib_Bit(IS_PI_FONT) | Attrib_Bit(IS_NONROMAN_FONT), 3, 3},
      {"Petrucci", ANSI_CHARSET, Attrib_Bit(IS_PI_FONT), 3, 3},
      // A symbol font by its character set, whatever its name.
      {"D050000L", SYMBOL_CHARSET, Attrib_Bit(IS_PI_FONT) | Attrib_Bit(IS_NONROMAN_FONT), 3, 3},
      {"symbol", ANSI_CHARSET, 0, 1, 1},  // prefixes keep their case
      {"Mangal", DEFAULT_CHARSET, Attrib_Bit(IS_SP_FONT) | Attrib_Bit(IS_NONROMAN_FONT), 1, 1},
      {"GB18030 Bitmap", GB2312_CHARSET, Attrib_Bit(IS_SP_FONT) | Attrib_Bit(IS_NONROMAN_FONT), 1, 1},
      {"MS Gothic", SHIFTJIS_CHARSET, Attrib_Bit(IS_ASIAN_FONT), 2, 0},
      {"Gulim", HANGUL_CHARSET, Attrib_Bit(IS_NONROMAN_FONT), 1, 1},
      {"Terminal Dosis", OEM_CHARSET, 0, 1, 1},
      {"DejaVu Sans", ANSI_CHARSET, 0, 1, 1},
  };
  // The same record is classified twice, so the Japanese call must overwrite the English order.
  // Among the cases only "MS Gothic" changes, from 2 to 0.
  for (const Case& c : cases) {
    a_family_item e = Item(c.name, c.charset);
    os_language = ENGLISH;
    Classify_Font_Item(e);
    EXPECT_EQ(e.attrib, c.attrib) << c.name;
    EXPECT_EQ(e.order, c.order) << c.name;
    os_language = JAPANESE;
    Classify_Font_Item(e);
    EXPECT_EQ(e.order, c.order_ja) << c.name;
  }
  EXPECT_TRUE(Is_Pi_Font_Name(Span(U("Webdings"))));
  EXPECT_TRUE(Is_Special_Font_Name(Span(U("MV Boli"))));
  // "MV" alone is not special, though "MV Boli" is.
  EXPECT_FALSE(Is_Special_Font_Name(Span(U("MV"))));

  // Bad names: "@" variants and the exact system names.
  EXPECT_TRUE(Is_Bad_Font(Span(U("@MS Mincho"))));
  EXPECT_TRUE(Is_Bad_Font(Span(U("Terminal"))));
  EXPECT_TRUE(Is_Bad_Font(Span(U("FixedSys"))));
  EXPECT_TRUE(Is_Bad_Font(Span(U("Sydnie"))));
  EXPECT_TRUE(Is_Bad_Font(Span(U("System"))));
  EXPECT_FALSE(Is_Bad_Font(Span(U("Systemic"))));
  EXPECT_FALSE(Is_Bad_Font(Span(U("Terminal Dosis"))));

  // Order: class first, then UTF-16 code units ("B" before "a", a prefix first).
  for (a_language lang : {ENGLISH, JAPANESE}) {
    os_language = lang;
    std::vector<a_family_item> list = {Item("Wingdings", SYMBOL_CHARSET), Item("abc", ANSI_CHARSET),
                                       Item("MS Gothic", SHIFTJIS_CHARSET), Item("Abc", ANSI_CHARSET),
                                       Item("Ab", ANSI_CHARSET), Item("B", ANSI_CHARSET),
                                       Item("Symbol", SYMBOL_CHARSET), Item("\xC9t\xE9", ANSI_CHARSET)};
    for (a_family_item& e : list) Classify_Font_Item(e);
    Sort_Font_List(list.data(), uint32(list.size()));
    std::vector<std::u16string> got;
    for (const a_family_item& e : list) got.emplace_back(e.fontname);
    std::vector<std::u16string> want = {u"Ab", u"Abc", u"B", u"abc", u"\u00C9t\u00E9",
                                        u"MS Gothic", u"Symbol", u"Wingdings"};
    if (lang == JAPANESE) {
      // Index 5 is "MS Gothic"; it moves to the front for Japanese.
      want.erase(want.begin() + 5);
      want.insert(want.begin(), u"MS Gothic");
    }
    EXPECT_EQ(got, want) << lang;
  }
}

TEST_F(SysFontTest, NoFontAtAllIsAStartUpError) {
  PinnedFonts::Use(g_pin.empty_conf);
  Fonts_Stop();
  // The host sees no family at all, so Fonts_Init throws ResErrCalled and leaves no list behind.
  EXPECT_EQ(Host_Font_Family_Count(), 0);
  EXPECT_THROW(Fonts_Init(), ResErrCalled);
  EXPECT_EQ(g_fontlist, nullptr);
  EXPECT_EQ(n_fontlist, 0u);
  // Records made meanwhile still give a font object; nothing reads a list.
  a_fontspec spec;
  Null_FontSpec(spec);
  // A font record still turns into a host font with no list built.
  HFONT f = Create_Font_Hdl(spec);
  ASSERT_NE(f, nullptr);
  DeleteObject(f);
  EXPECT_EQ(Name_Of(1), u"");
  PinnedFonts::Use(g_pin.conf);
  // No Fonts_Stop is needed here, since the failed build left nothing to stop.
  Fonts_Init();
  EXPECT_EQ(n_fontlist, 7u);
}

TEST_F(SysFontTest, FontRecordToHostFont) {
  a_fontspec spec;
  Null_FontSpec(spec);
  // Defaults of an empty record: font 1, size 12, horizontal scale 1, no effects.
  EXPECT_EQ(spec.fontID, 1u);
  EXPECT_EQ(spec.size, 12);
  EXPECT_EQ(spec.hscale, 1.0f);
  EXPECT_EQ(spec.effects, 0);
  spec.fontID = 2;  // DejaVu Sans
  spec.size = 20;
  spec.angle = 900;
  spec.effects = Effect_Bit(EFFECT_BOLD) | Effect_Bit(EFFECT_ITALIC);
  HFONT f = Create_Font_Hdl(spec);
  ASSERT_NE(f, nullptr);
  HostLogFont lf;
  ASSERT_TRUE(Host_GetLogFont(f, &lf));
  // The size becomes a negative height, and the angle passes through unchanged as an escapement in
  // tenths of a degree, so 900 is a quarter turn.
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"DejaVu Sans");
  HostFontFaceInfo info;
  ASSERT_TRUE(Host_Font_Describe(f, &info));
  // Bold plus italic resolves, through fontconfig, to the bold oblique DejaVu Sans file.
  EXPECT_EQ(std::filesystem::path(info.file).filename(), "DejaVuSans-BoldOblique.ttf");
  DeleteObject(f);

  // A stale index takes font 1 instead of reading outside the list; the
  // smallest size does not overflow.
  for (uint32 id : {0u, 8u, 0xFFFFFFFFu}) {
    spec.fontID = id;
    spec.size = INT32_MIN;
    f = Create_Font_Hdl(spec);
    ASSERT_NE(f, nullptr) << id;
    ASSERT_TRUE(Host_GetLogFont(f, &lf));
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"DejaVu Math TeX Gyre") << id;
    EXPECT_EQ(lf.lfHeight, INT32_MAX);
    DeleteObject(f);
  }
}

TEST_F(SysFontTest, SetFontInTheCurrentPort) {
  a_fontspec spec;
  Null_FontSpec(spec);
  // Without a current port, SetFont throws QuitCalled.
  EXPECT_THROW(SetFont(spec), QuitCalled) << "no port";

  World(32);
  spec.fontID = 2;
  spec.size = 20;
  SetFont(spec);
  HGDIOBJ first = theShadow->cur_font_hdl;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetCurrentObject(theHDC, OBJ_FONT), first);
  EXPECT_EQ(theShadow->text_familyx, 2u);
  spec.fontID = 5;
  SetFont(spec);
  // A different family yields a new handle, which is selected into the port and cached in the
  // shadow.
  EXPECT_NE(theShadow->cur_font_hdl, first);
  EXPECT_EQ(GetCurrentObject(theHDC, OBJ_FONT), theShadow->cur_font_hdl);
  EXPECT_EQ(theShadow->text_familyx, 5u);

  a_font_info fi;
  // Font 5 at size 20 is now selected; its ascent and descent must match the host metrics of that
  // same font.
  Get_Font_Info(fi);
  HostTextMetric tm;
  ASSERT_TRUE(GetTextMetricsW(theHDC, &tm));
  EXPECT_EQ(fi.ascent, tm.tmAscent);
  EXPECT_EQ(fi.descent, tm.tmDescent);
  EXPECT_GT(fi.ascent, fi.descent);

  // Glyph availability leaves the tested font selected.
  EXPECT_TRUE(Is_Glyph_Avail(2, u'A'));
  EXPECT_EQ(theShadow->text_familyx, 2u);
  EXPECT_EQ(GetCurrentObject(theHDC, OBJ_FONT), theShadow->cur_font_hdl);
  // The test expects DejaVu Sans to have the euro sign but not U+4E00, and a lone surrogate half
  // (0xD800) never counts as available.
  EXPECT_TRUE(Is_Glyph_Avail(2, 0x20AC));
  EXPECT_FALSE(Is_Glyph_Avail(2, 0x4E00));
  EXPECT_FALSE(Is_Glyph_Avail(1, 0xD800));
  // Flushing the shadow drops its cached font handle.
  Flush_Shadow(theShadow);
  EXPECT_EQ(theShadow->cur_font_hdl, nullptr);
}

TEST_F(SysFontTest, DrawUnicodeTextFollowsTheTextMode) {
  GWorldPtr w = World(32);
  a_fontspec spec;
  Null_FontSpec(spec);
  spec.fontID = 2;
  spec.size = 24;
  const char16_t text[] = u"Label";
  const uint32 white = 0xFFFFFFFF;
  // A red background colour makes any background fill show up as red pixels.
  RGBBackColor(RGBColor{0xFFFF, 0, 0});
  // With TA_UPDATECP the position ends at 10 + width, so Draw_Unicode_Text moves to (10, 60)
  // before drawing and the text advances the pen.
  SetTextAlign(theHDC, TA_BASELINE | TA_LEFT | TA_UPDATECP);
  SetBkMode(theHDC, OPAQUE);

  // The shadow's text mode, not the DC's OPAQUE, decides the fill. The DC's own mode is put back
  // afterwards.
  theShadow->text_mode = 1;  // transparent
  Draw_Unicode_Text(spec, 10, 60, reinterpret_cast<const UniChar*>(text), 5);
  const int64 ink = Count_Not(w, white);
  EXPECT_GT(ink, 50);
  EXPECT_EQ(GetBkMode(theHDC), OPAQUE) << "restored";
  // Text drawn at the current position moved it by the text's width.
  SIZE sz;
  GetTextExtentPoint32W(theHDC, reinterpret_cast<const UniChar*>(text), 5, &sz);
  POINT cp;
  GetCurrentPositionEx(theHDC, &cp);
  EXPECT_EQ(cp.x, 10 + sz.cx);
  EXPECT_EQ(cp.y, 60);
  int64 red = 0;
  for (int32 y = 0; y < 120; ++y)
    for (int32 x = 0; x < 300; ++x) red += (Px32(w, x, y) & 0xFFFFFF) == 0xFF0000;
  // Transparent mode leaves no red, so no background cell was filled.
  EXPECT_EQ(red, 0);

  PatBlt(theHDC, 0, 0, 300, 120, WHITENESS);
  SetBkMode(theHDC, TRANSPARENT);
  theShadow->text_mode = 0;  // opaque: the cell in the background colour
  Draw_Unicode_Text(spec, 10, 60, reinterpret_cast<const UniChar*>(text), 5);
  HostTextMetric tm;
  GetTextMetricsW(theHDC, &tm);
  // Opaque mode fills the whole text cell, width times font height, so exactly that many pixels
  // differ from white.
  EXPECT_EQ(Count_Not(w, white), int64(sz.cx) * tm.tmHeight);
  EXPECT_EQ(GetBkMode(theHDC), TRANSPARENT);

  // Nothing to draw: the font is still set and the pen moved.
  Draw_Unicode_Text(spec, 5, 7, nullptr, 3);
  GetCurrentPositionEx(theHDC, &cp);
  EXPECT_EQ(cp.x, 5);
  EXPECT_EQ(cp.y, 7);
}

TEST(SysFontNames, WideningAndComparing) {
  uStr255 u;
  // Bytes above 0x7F widen to the same code point: 0xE9 becomes U+00E9. The output is cut to fit
  // its buffer while staying terminated ("Arial" into 4 units gives "Ari"), and unterminated input
  // stops at its span length.
  Ascii7_To_Unicode(CStrSpan("Caf\xE9"), UStrSpan(u));
  EXPECT_EQ(std::u16string(u), u"Caf\u00E9");
  UniChar small[4];
  Ascii7_To_Unicode(CStrSpan("Arial"), UStrSpan(small));
  EXPECT_EQ(std::u16string(small), u"Ari");
  const char unterminated[3] = {'a', 'b', 'c'};
  Ascii7_To_Unicode(CStrSpan(unterminated, 3), UStrSpan(u));
  EXPECT_EQ(std::u16string(u), u"abc");

  // Comparison is exact: a longer name on either side, or a difference in case, makes the names
  // unequal. A byte matches the code unit of the same value, and two empty names are equal.
  EXPECT_TRUE(UEqual(CStrSpan("Arial"), Span(U("Arial"))));
  EXPECT_FALSE(UEqual(CStrSpan("Arial"), Span(U("Arial Black"))));
  EXPECT_FALSE(UEqual(CStrSpan("Arial Black"), Span(U("Arial"))));
  EXPECT_FALSE(UEqual(CStrSpan("arial"), Span(U("Arial"))));
  EXPECT_TRUE(UEqual(CStrSpan("Caf\xE9"), Span(u"Caf\u00E9")));
  EXPECT_TRUE(UEqual(CStrSpan(""), Span(u"")));
}

TEST(Script, Calls) {
  // KeyScript accepts -1, and the font and manager queries return 0, while CharacterType throws
  // QuitCalled.
  KeyScript(-1);
  EXPECT_EQ(FontToScript(3), 0);
  EXPECT_EQ(GetScriptManagerVariable(2), 0);
  char buf[4] = "abc";
  EXPECT_THROW(CharacterType(buf, 1, 0), QuitCalled);
}
