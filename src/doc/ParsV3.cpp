/*
 * Imports an older project (preamble version 7) into the current master unit of the open document,
 * adding its painting, texts and photos to that unit. Read_V3 runs the readers in file order
 * (canvas, painting, fonts, texts, photos, then each photo's picture) into an a_v3_reader. That
 * reader holds everything read and frees whatever was not handed on. Only when the whole file was
 * read without a serious defect, and the unit's list has room for every object, does Apply change
 * the unit. Positions and lengths are mapped from the old canvas onto the unit's paint bounds
 * through map_src and map_dst.
 */
#include "doc/ParsV3.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "controls/VoskItem.h"
#include "controls/VoskNote.h"
#include "doc/ParsDISC.h"
#include "doc/VoskDoc.h"
#include "doc/VoskRend.h"
#include "objects/VoskBlok.h"
#include "objects/VoskPhot.h"
#include "objects/VoskText.h"
#include "pixel/DrawUtilMasked.h"
#include "pixel/OPUtil.h"
#include "pixel/ParsChunk.h"
#include "pixel/ParsQuik.h"
#include "pixel/SysBlt.h"
#include "platform/SysFont.h"
#include "platform/SysMem.h"
#include "platform/SysWin.h"
#include "platform/VoskDef.h"

namespace {

// How many objects the last import turned away; set only when the unit's list could not take all
// of them, and then to the file's whole count.
int32 g_refused = 0;

// Used only by Fill_Text, to turn an old size step into a size on the unit.
constexpr double PTS_PER_MM = 2.834645669291339;

// The upper half of the old character set.
constexpr UniChar kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Fixed bytes of one stored text block before its characters, by version,
// and of one character.
constexpr int32 kTextRecSize[4] = {0, 51, 52, 79};
// Each stored character record takes this many bytes; only its first two are used.
constexpr int32 kXylSize = 12;
// The least a stored photo takes: its kind, the six values and two flags of
// version 1, its subset, centre and box.
constexpr int32 kMinPhotoSize = 1 + 12 + 2 + 8 + 4 + 8;

// Defects accumulate in the shared set; nothing here clears them except Read_V3 at its start.
void Add_Defect(a_defect d) { defects |= Defect_Bit(d); }
// DEFECT_V3 is serious, because No_Serious_Defects passes only DEFECT_FONT_NOTAVAIL. Any call
// therefore stops the read.
void Damaged() { Add_Defect(DEFECT_V3); }

// Out-of-range values saturate rather than wrap, e.g. 40000 gives 32767.
int16 Clamp16(int64 v) { return int16(std::clamp<int64>(v, -32768, 32767)); }
// Holds v to the slider's own range, so an imported value is always one the slider can show.
int16 Slider_Clamp(int16 slider, int32 v) {
  return int16(std::clamp<int32>(v, SLIDER_VALUES[slider].minval, SLIDER_VALUES[slider].maxval));
}
int16 Slider_Def(int16 slider) { return SLIDER_VALUES[slider].defaultval; }
// Fill_Text clamps sizex to 0 .. NV3_SIZES-1 before indexing SliderToPoints, which is only in
// bounds because the two sizes agree.
static_assert(std::size(SliderToPoints) == NV3_SIZES, "an old text size is a step of the size slider");

// --- Reading one chunk's body, keeping count of the bytes taken -------------------

struct a_body {
  // Bytes of the current chunk's body taken so far; every reader below adds what it consumed, so
  // Room and Ok can compare against g_chunk_len.
  int32 pos = 0;
  // A negative count is refused as well as one past the chunk's end, so a damaged count read as
  // negative cannot pass.
  bool Room(int64 n) const { return n >= 0 && n <= int64(g_chunk_len) - pos; }
  int16 I16() {
    int16 v = 0;
    Chunk_ReadInt16(v);
    pos += 2;
    return v;
  }
  uint8 U8() {
    uint8 b = 0;
    Chunk_ReadRaw(&b, 1);
    pos += 1;
    return b;
  }
  bool8 Bool() { return U8() != 0; }
  Point Pt() {
    Point p{};
    Chunk_ReadPoint(p);
    pos += 4;
    return p;
  }
  Rect Rc() {
    Rect r{};
    Chunk_ReadRect(r);
    pos += 8;
    return r;
  }
  // Three bytes, red, green, blue; the alpha is not stored and is set opaque.
  a_win_pixel32 Rgb() {
    a_win_pixel32 c{};
    c.r = U8();
    c.g = U8();
    c.b = U8();
    c.a = 255;
    return c;
  }
  a_keyset Key() {
    a_keyset k{};
    Chunk_ReadKey(k);
    pos += 8;
    return k;
  }
  // Chunk_ReadPath: 2 + 4 bytes, then a counted name.
  void Path(FSSpec& path) {
    // Zeroed first, so the name is terminated and strlen below counts only what the read filled
    // in.
    std::memset(static_cast<void*>(&path), 0, sizeof path);
    Chunk_ReadPath(path);
    pos += 6 + 1 + int32(std::strlen(path.name));
  }
  // The position check catches a count that ran past the body even when the stream itself reported
  // no error.
  bool Ok() const { return Chunk_Read_Error() == noErr && pos <= g_chunk_len; }
};

// --- What the file holds, read whole before anything is applied ---------------------

struct a_v3_om {
  Point center;
  int32 fontx;
  int16 sizex;
  bool8 boldf, italf, outlf, glowf, shadf, padf;
  int16 glow_radius, glow_opacity, glow_style;
  a_win_pixel32 glow_color;
  int16 shad_dx, shad_dy, shad_opacity, shad_radius;
  a_win_pixel32 shad_color;
  int16 outl_radius;
  a_win_pixel32 outl_color;
  uint8 layout, justify;
  int16 hspacing, vpercent, radius, angle, targwidth, opacity;
  a_win_pixel32 colorv;
  std::vector<UniChar> text;  // converted, at most V3_MAX_TEXT_BYTES units
};

// Read_Photos zeroes each record before it is read. Fields a kind or version does not store stay
// 0, and an embedx of 0 means no "EMBD" to look for.
struct a_v3_ph_rec {
  a_v3_source_kind kind;
  a_keyset key;
  FSSpec path;
  int16 embedx, clipx;
  int16 angle, scaling, aspect, darkness, opacity, corner, feather, res3, res4;
  bool8 flipx, flipy, invert, resf;
  Rect subset;
  Point dst_center;
  Rect dst_box;
};

// A photo's picture as read: the body (NIL fore when none was found), the
// file's bytes when they came from "EMBD", and the path where it was found.
struct a_v3_picture {
  // Owned by the reader until Insert_Picture hands it to the picture cache and clears it.
  a_masked_gworld body;
  // Set only by Read_Embedded on success, together with codec and codec_type; otherwise null, and
  // codec_type 0.
  Handle raw;
  char codec[4];
  OSType codec_type;
  FSSpec path;
  bool missing;
};

// Collects the whole file before anything is applied. map_src is the old canvas, from Read_Canvas,
// and map_dst is the unit's paint bounds, set by Read_V3.
struct a_v3_reader {
  FSSpec path{};
  int32 kind = 0;
  Rect map_src{}, map_dst{};
  PixMap layr{}, mask{};
  std::vector<a_v3_font_mapping> fonts;
  std::vector<a_v3_om> texts;
  std::vector<a_v3_ph_rec> photos;
  std::vector<a_v3_picture> pictures;

  a_v3_reader() {
    Null_PixMap(layr);
    Null_PixMap(mask);
  }
  // Frees the painting and any picture body or file bytes still held. After a successful Apply,
  // Insert_Picture has cleared the ones it handed on.
  ~a_v3_reader() {
    if (!Is_Null_PixMap(layr)) Dispose_PixMap(layr);
    if (!Is_Null_PixMap(mask)) Dispose_PixMap(mask);
    for (a_v3_picture& p : pictures) {
      Dispose_MW(p.body);
      Dispose_Handle(p.raw);
    }
  }
  // Not copyable, since two copies would dispose the same maps and handles twice.
  a_v3_reader(const a_v3_reader&) = delete;
  a_v3_reader& operator=(const a_v3_reader&) = delete;
};

// The preamble: open, signature 0xCDCD, version 7.
a_fd Read_V3_Preamble(const FSSpec& path) {
  // Open_Preamble's own failures come back unchanged with the defect it set. A readable preamble
  // of any version but 7 is closed and refused here.
  uint16 version = 0;
  const a_fd fd = Open_Preamble(path, version);
  if (Is_Null_Fd(fd) || version == V3_PREAMBLE_VERSION) return fd;
  Add_Defect(DEFECT_FILE_VERSION);
  File_Close(fd);
  return NULL_FD;
}

void Read_Canvas(a_v3_reader& rd) {
  // A clean end of the stream means the file simply has no canvas (DEFECT_UNIT_MISSING). A stream
  // error on the way counts as damage.
  if (!Chunk_Find("CANV", 1)) {
    Add_Defect(Chunk_Read_Error() == noErr ? DEFECT_UNIT_MISSING : DEFECT_V3);
    return;
  }
  a_body b;
  // After the version come a key, three flags and a word, all unused here, then the canvas kind
  // and one more unused word.
  if (b.I16() != V3_CANV_VERSION) {
    Add_Defect(DEFECT_UNIT_VERSION);
    return;
  }
  (void)b.Key();
  (void)b.Bool();
  (void)b.Bool();
  (void)b.Bool();
  (void)b.I16();
  rd.kind = b.U8();
  (void)b.I16();
  // kind indexes V3_CANVAS_SIZES, so it is checked along with the stream before use.
  if (!b.Ok() || rd.kind >= NV3_DOC_KINDS) return Damaged();
  const a_v3_canvas_size size = V3_CANVAS_SIZES[rd.kind];
  // The old canvas runs from the origin to its height and width. Apply_Mapping and Map_Height
  // scale from it onto the unit's paint bounds.
  rd.map_src = Rect{0, 0, size.height, size.width};
}

// out := a new 32-bit map of the picture: 16 and 32 bits through the blit
// layer, 8 bits as grey levels, 1 bit black on white. FALSE when the map
// cannot be had (out null).
bool To_32(const PixMap& in, PixMap& out) {
  Null_PixMap(out);
  // out is made at in's bounds before the depth is looked at, so a map that cannot be had fails
  // for every depth.
  New_PixMap(out, in.bounds, 32, nullptr);
  if (Is_Null_PixMap(out)) return false;
  // These depths are left to Pix_To_Pix to convert.
  if (in.pixelSize == 16 || in.pixelSize == 32) {
    PixMap src = in;
    Pix_To_Pix(&src, &out, in.bounds, in.bounds, srcCopy, nullptr);
    return true;
  }
  const int32 w = int32(in.bounds.right) - in.bounds.left, h = int32(in.bounds.bottom) - in.bounds.top;
  for (int32 y = 0; y < h; ++y) {
    const uint8* s = reinterpret_cast<const uint8*>(in.baseAddr) + size_t(y) * PixMap_RowBytes(in);
    a_pixel32* d = reinterpret_cast<a_pixel32*>(reinterpret_cast<uint8*>(out.baseAddr) + size_t(y) * PixMap_RowBytes(out));
    for (int32 x = 0; x < w; ++x) {
      // An 8-bit value is taken as its grey level. For the packed bits the leftmost pixel is the
      // high bit, and a set bit gives 0 (black) while a clear bit gives 255.
      const uint8 v = in.pixelSize == 8 ? s[x] : (((s[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? 0 : 255);
      d[x].r = d[x].g = d[x].b = v;
      d[x].a = 255;
    }
  }
  return true;
}

// The painting: a picture and its mask of the same size, or neither.
void Read_Painting(a_v3_reader& rd) {
  // A failed read is nulled, so the destructor does not dispose a map it never got.
  if (Chunk_ReadPix("LAYR", 1, rd.layr) != noErr) {
    Null_PixMap(rd.layr);
    return Damaged();
  }
  // No "LAYR" means the file has no painting, which is not damage; the mask is then not looked
  // for.
  if (Is_Null_PixMap(rd.layr)) return;
  if (rd.layr.pixelSize != 32) {
    PixMap deep;
    const bool ok = To_32(rd.layr, deep);
    // layr is replaced even when the conversion failed, leaving it null, so nothing half-made is
    // freed twice.
    Dispose_PixMap(rd.layr);
    rd.layr = deep;
    if (!ok) return Damaged();
  }
  // Only a painting that has a picture needs its mask, and the two must agree.
  if (Chunk_ReadPix("MASK", 1, rd.mask) != noErr) {
    Null_PixMap(rd.mask);
    return Damaged();
  }
  // Copy_Mask reads only 1- or 8-bit masks, and Read_Painting insists the mask's bounds equal the
  // picture's.
  if (Is_Null_PixMap(rd.mask) || !(rd.mask.bounds == rd.layr.bounds) ||
      (rd.mask.pixelSize != 1 && rd.mask.pixelSize != 8))
    Damaged();
}

// A chunk the file may lack: FALSE when it is absent (a damaged stream on
// the way is damage).
bool Find_Optional(const char (&label)[5]) {
  // Chunk_Find returns FALSE both at a clean end and on a stream error; only the error is damage.
  if (Chunk_Find(label, 1)) return true;
  if (Chunk_Read_Error() != noErr) Damaged();
  return false;
}

void Read_Fonts(a_v3_reader& rd) {
  if (!Find_Optional("FONT")) return;
  a_body b;
  // The body is a version word and an entry count, then per entry an old font id, a length byte
  // and that many name bytes in the old character set.
  const int16 version = b.I16();
  const int16 n = b.I16();
  // Each entry takes at least its id and the length of its name.
  if (!b.Ok() || version != V3_FONT_VERSION || n < 0 || !b.Room(int64(n) * 3)) return Damaged();
  rd.fonts.reserve(size_t(n));
  for (int16 i = 0; i < n; ++i) {
    a_v3_font_mapping m{};
    m.old_fx = b.I16();
    uint8 len = b.U8();
    uint8 name[256] = {};
    // The name's length byte can claim more than the chunk holds, so it is checked before any name
    // bytes are read.
    if (!b.Room(len)) return Damaged();
    Chunk_ReadRaw(name, len);
    b.pos += len;
    if (!b.Ok()) return Damaged();
    UniChar uname[128] = {};
    // The 128-unit buffer keeps at most 127 characters, with MacRoman_To_UTF16 always writing a
    // terminator.
    MacRoman_To_UTF16(name, len, UStrSpan(uname, 128));
    const uint32 fx = Name_To_FontX(CUStrSpan(uname, 128));
    // An unknown name, or an index too large for the old file's 16-bit id, falls back to font 1.
    // The defect it records is the one kind that does not stop the read.
    if (fx == 0 || fx > 32767) {
      m.new_fx = 1;
      Add_Defect(DEFECT_FONT_NOTAVAIL);
    } else {
      m.new_fx = int16(fx);
    }
    rd.fonts.push_back(m);
  }
}

int32 Use_Mapping(const a_v3_reader& rd, int16 old_fx) {
  // The first entry with the id wins when ids repeat. An id the font table never listed also
  // becomes font 1.
  for (const a_v3_font_mapping& m : rd.fonts)
    if (m.old_fx == old_fx) return m.new_fx;
  return 1;
}

// The layouts of the first set in the later set's numbering.
constexpr uint8 kV1Layouts[6] = {LAYOUT3_HORZ, LAYOUT3_CIRC_CW, LAYOUT3_CIRC_CCW, LAYOUT3_VERT, LAYOUT3_90, LAYOUT3_270};

// Reads one text record into om and FALSE on a bad layout, justification, count or stream. Version
// 3 adds the outline, glow and shadow values; version 1 stores a single layout byte in the first
// set's numbering.
bool Read_Text_Block(a_v3_reader& rd, a_body& b, int16 version, a_v3_om& om) {
  om.center = b.Pt();
  om.fontx = Use_Mapping(rd, b.I16());
  om.sizex = b.I16();
  om.boldf = b.Bool();
  om.italf = b.Bool();
  // For versions 1 and 2 these fields stay as the vector made them, value-initialised.
  if (version == 3) {
    om.outlf = b.Bool();
    om.glowf = b.Bool();
    om.shadf = b.Bool();
    om.padf = b.Bool();
    om.glow_radius = b.I16();
    om.glow_opacity = b.I16();
    om.glow_style = b.I16();
    om.glow_color = b.Rgb();
    om.shad_dx = b.I16();
    om.shad_dy = b.I16();
    om.shad_opacity = b.I16();
    om.shad_radius = b.I16();
    om.shad_color = b.Rgb();
    om.outl_radius = b.I16();
    om.outl_color = b.Rgb();
  }
  (void)b.I16();  // script
  // Version 1 has no justification byte; its texts read as left-justified.
  if (version == 1) {
    const uint8 v1 = b.U8();
    if (v1 >= std::size(kV1Layouts)) return false;
    om.layout = kV1Layouts[v1];
    om.justify = V3_JUST_LEFT;
  } else {
    om.layout = b.U8();
    om.justify = b.U8();
  }
  // Read_Text_Block refuses these values here, which is what lets Fill_Text index kLayouts by the
  // layout without a check.
  if (om.layout > LAYOUT3_270 || om.justify > V3_JUST_RIGHT) return false;
  om.hspacing = b.I16();
  om.vpercent = b.I16();
  om.radius = b.I16();
  // The older versions keep the radius as radius div 4 + 10.
  if (version < 3) om.radius = Clamp16((int32(om.radius) - 10) * 4);
  om.angle = b.I16();
  om.targwidth = b.I16();
  // Versions before 3 keep one more word here, which is skipped.
  if (version < 3) (void)b.I16();
  // The character count is read before opacity and colour but used only after the fixed part is
  // done.
  const int16 nxyl = b.I16();
  om.opacity = b.I16();
  om.colorv = b.Rgb();
  for (int32 i = 0; i < 5; ++i) (void)b.I16();  // widest, ascent, descent, lines, longest
  (void)b.Rc();
  (void)b.Bool();
  // Every character record is 12 bytes, so the whole run must fit in what is left of the body
  // before any is read.
  if (!b.Ok() || nxyl < 0 || !b.Room(int64(nxyl) * kXylSize)) return false;
  // The characters as old 8-bit text: a return gains a line feed, a second
  // byte follows its first; cut to what a text keeps.
  std::vector<uint8> str;
  // At most two bytes come from each record, so twice the count, capped at the text limit, is
  // enough space.
  str.reserve(size_t(std::min<int32>(nxyl * 2, V3_MAX_TEXT_BYTES)));
  for (int16 i = 0; i < nxyl; ++i) {
    uint8 rec[kXylSize];
    Chunk_ReadRaw(rec, kXylSize);
    b.pos += kXylSize;
    auto put = [&](uint8 c) {
      if (str.size() < size_t(V3_MAX_TEXT_BYTES)) str.push_back(c);
    };
    const uint8 first = rec[0], second = rec[1];
    // The end mark and NULs are no characters.
    if (first == 0 || first == EOS_CHAR) continue;
    put(first);
    // For example, the records 'H', 'i' and a return give the bytes "Hi", 13, 10. A second byte is
    // appended after its first, and anything past V3_MAX_TEXT_BYTES is dropped by put.
    if (first == 13) put(10);
    if (second != 0) put(second);
  }
  if (!b.Ok()) return false;
  // One unit more than the bytes leaves room for the terminator MacRoman_To_UTF16 writes, so no
  // character is cut.
  om.text.assign(str.size() + 1, 0);
  const int32 n = MacRoman_To_UTF16(str.data(), int32(str.size()), UStrSpan(om.text.data(), om.text.size()));
  // The terminator is dropped; the text holds characters only, and its size is passed to
  // UniStr_To_OM as the length.
  om.text.resize(size_t(n));
  return true;
}

void Read_Texts(a_v3_reader& rd) {
  if (!Find_Optional("TEXT")) return;
  a_body b;
  const int16 version = b.I16();
  const int16 count = b.I16();
  // version is held to 1 .. 3 before it indexes kTextRecSize, thanks to the order of the tests.
  // The room test is a lower bound: the fixed part of every record, without its characters.
  if (!b.Ok() || version < 1 || version > 3 || count < 0 || count > MAX_OJ ||
      !b.Room(int64(count) * kTextRecSize[version]))
    return Damaged();
  // A failure part way through leaves the earlier texts read, but Damaged stops the import, so
  // none is applied.
  rd.texts.resize(size_t(count));
  for (a_v3_om& om : rd.texts)
    if (!Read_Text_Block(rd, b, version, om)) return Damaged();
}

// The nine values of versions 2 and 3 in their stored order.
void Take_Nine(a_v3_ph_rec& ph, const int16 (&v)[9]) {
  ph.angle = v[0];
  ph.scaling = v[1];
  ph.aspect = v[2];
  ph.darkness = v[3];
  ph.opacity = v[4];
  ph.corner = v[5];
  ph.feather = v[6];
  ph.res3 = v[7];
  ph.res4 = v[8];
}

bool Read_Photo(a_body& b, int16 version, a_v3_ph_rec& ph) {
  const uint8 kind = b.U8();
  // The kind is a source number no greater than V3_SOURCE_CLIP; Fill_Photo relies on this to index
  // its kinds table.
  if (kind > V3_SOURCE_CLIP) return false;
  ph.kind = a_v3_source_kind(kind);
  // Each kind stores only its own reference: a database key, a file path (with an embed index in
  // version 3) or a clip index.
  if (kind == V3_SOURCE_DATABASE) ph.key = b.Key();
  if (kind == V3_SOURCE_EXTFILE) {
    b.Path(ph.path);
    if (version == 3) ph.embedx = b.I16();
  }
  if (kind == V3_SOURCE_CLIP) ph.clipx = b.I16();
  // Version 1 keeps six words and two flags; versions 2 and 3 keep nine words and four flags.
  if (version == 1) {
    ph.angle = b.I16();
    ph.scaling = b.I16();
    ph.aspect = b.I16();
    ph.darkness = b.I16();
    ph.opacity = b.I16();
    ph.angle = b.I16();
    ph.flipx = b.Bool();
    ph.flipy = b.Bool();
  } else {
    int16 v[9];
    for (int16& x : v) x = b.I16();
    // Version 2 records take default angle, opacity, corner and feather values, with an aspect of
    // 0, unless they are the shifted kind found below.
    bool defaults = version == 2;
    if (version == 2 && kind == V3_SOURCE_EXTFILE) {
      // A record that carries the embed index in front of its values does
      // not pass this test of the unshifted values.
      const bool plain = v[2] == 10 && v[6] == 0 && (v[4] == 100 || (v[4] == 0 && v[5] == 0));
      // The values count as unshifted only when the aspect word is 10 and the feather 0, and the
      // opacity is 100 or both opacity and corner are 0. Any other record is taken to start with
      // its embed index.
      if (!plain) {
        ph.embedx = v[0];
        // The remaining eight words move down one place and a ninth is read, so such a record is
        // one word longer. Its stored values are then kept as they are.
        std::copy(v + 1, v + 9, v);
        v[8] = b.I16();
        defaults = false;
      }
    }
    Take_Nine(ph, v);
    if (defaults) {
      ph.angle = Slider_Def(PHOTO_ANGLE_SLIDER);
      ph.opacity = Slider_Def(PHOTO_OPACITY_SLIDER);
      ph.corner = Slider_Def(PHOTO_CORNER_SLIDER);
      ph.feather = Slider_Def(PHOTO_FEATHER_SLIDER);
      ph.aspect = 0;
    }
    ph.flipx = b.Bool();
    ph.flipy = b.Bool();
    ph.invert = b.Bool();
    ph.resf = b.Bool();
  }
  // Every kind and version ends with the subset, the centre and the box.
  ph.subset = b.Rc();
  ph.dst_center = b.Pt();
  ph.dst_box = b.Rc();
  return b.Ok();
}

void Read_Photos(a_v3_reader& rd) {
  if (!Find_Optional("PHOT")) return;
  a_body b;
  const int16 version = b.I16();
  const int16 count = b.I16();
  // The count is held to MAX_OJ, and the body must have at least the smallest photo record for
  // each.
  if (!b.Ok() || version < 1 || version > 3 || count < 0 || count > MAX_OJ || !b.Room(int64(count) * kMinPhotoSize))
    return Damaged();
  rd.photos.resize(size_t(count));
  for (a_v3_ph_rec& ph : rd.photos) {
    std::memset(static_cast<void*>(&ph), 0, sizeof ph);
    if (!Read_Photo(b, version, ph)) return Damaged();
  }
}

// The codec as an "EMBD" stores it: its four bytes in the reverse order.
OSType Stored_Codec(uint32 stored) {
  // The four bytes are swapped end for end, e.g. 0x41424344 becomes 0x44434241. Canonicalize_Codec
  // then settles the spelling.
  return Canonicalize_Codec((stored >> 24) | ((stored >> 8) & 0xFF00u) | ((stored << 8) & 0xFF0000u) | (stored << 24));
}

// The embedded file of a photo: FALSE for damage. A chunk that is absent,
// or a picture its importer cannot read, leaves pic without a body.
bool Read_Embedded(int16 embedx, a_v3_picture& pic) {
  // An absent chunk is not damage; the photo then falls back to its path. A stream error is
  // damage.
  if (!Chunk_Find("EMBD", embedx)) return Chunk_Read_Error() == noErr;
  a_body b;
  const int16 version = b.I16();
  uint32 stored = 0;
  Chunk_ReadCard32(stored);
  b.pos += 4;
  int32 len = 0;
  Chunk_ReadInt32(len);
  b.pos += 4;
  // The stored length must fit in the rest of the body before the handle is made.
  if (!b.Ok() || version != V3_EMBD_VERSION || len < 0 || !b.Room(len)) return false;
  // An empty embed leaves pic without a body, as if none were stored.
  if (len == 0) return true;
  Handle raw = New_Handle(uint32(len));
  if (raw == nullptr) return false;
  Chunk_ReadRaw(Handle_Lock(raw), uint32(len));
  Handle_Unlock(raw);
  // The bytes are read into the locked handle. On a read error the handle is freed and the read
  // counts as damage.
  if (Chunk_Read_Error() != noErr) {
    Dispose_Handle(raw);
    return false;
  }
  // The codec's four characters, most significant byte first, as Scan_Quicktime_Hdl and the cache
  // take them.
  const OSType codec = Stored_Codec(stored);
  char chars[4];
  for (int32 i = 0; i < 4; ++i) chars[i] = char(uint8(codec >> (24 - 8 * i)));
  a_picture_scan_rec scan;
  std::memset(static_cast<void*>(&scan), 0, sizeof scan);
  // A picture its importer cannot read is not damage; its bytes are dropped and the photo is
  // looked for by path.
  if (!Scan_Quicktime_Hdl(chars, raw, scan) || scan.body.fore == nullptr) {
    Dispose_Handle(raw);
    return true;
  }
  // pic takes the body and the bytes, freed by the reader unless Insert_Picture hands them on.
  pic.body = scan.body;
  pic.raw = raw;
  pic.codec_type = codec;
  std::memcpy(pic.codec, chars, 4);
  return true;
}

// A pasted picture kept in "CLIP", as a 32-bit world.
bool Read_Clip(int16 clipx, a_v3_picture& pic) {
  PixMap pix;
  Null_PixMap(pix);
  // A failed read of the chunk is damage.
  if (Chunk_ReadPix("CLIP", clipx, pix) != noErr) return false;
  // An empty clip leaves the photo missing.
  if (Is_Null_PixMap(pix)) return true;
  PixMap deep;
  bool ok = To_32(pix, deep);
  Dispose_PixMap(pix);
  GWorldPtr world = nullptr;
  // The converted map is copied into a new 32-bit world of its own with no mask; that world is
  // what pic owns.
  if (ok && New_GWorld(deep.bounds, 32, nullptr, world) == noErr && world != nullptr) {
    Pix_To_Pix(&deep, &world->pix, deep.bounds, deep.bounds, srcCopy, nullptr);
    pic.body.fore = world;
    pic.body.mask = nullptr;
    pic.body.bounds = deep.bounds;
  } else {
    ok = false;
  }
  // deep is freed either way, as only the world it was copied into is kept.
  if (!Is_Null_PixMap(deep)) Dispose_PixMap(deep);
  return ok;
}

// Every photo's picture: "EMBD" or "CLIP", else (a file) its path or its
// name in the imported file's folder.
void Read_Pictures(a_v3_reader& rd) {
  // One picture per photo, in the same order; Apply pairs them by index.
  rd.pictures.resize(rd.photos.size());
  for (size_t i = 0; i < rd.photos.size(); ++i) {
    const a_v3_ph_rec& ph = rd.photos[i];
    a_v3_picture& pic = rd.pictures[i];
    // Zeroed, so a photo of another kind keeps no body, no bytes and a codec type of 0.
    std::memset(static_cast<void*>(&pic), 0, sizeof pic);
    Null_MW(pic.body);
    pic.path = ph.path;
    if (ph.kind == V3_SOURCE_EXTFILE) {
      // An embed that is damaged stops the whole read. One that is merely absent or unreadable
      // falls through to the search below.
      if (ph.embedx != 0 && !Read_Embedded(ph.embedx, pic)) return Damaged();
      if (pic.body.fore == nullptr) {
        a_spec spec;
        Null_Spec(spec);
        spec.source.kind = SOURCE_EXTFILE;
        spec.source.path = ph.path;
        a_picture_scan_rec scan;
        std::memset(static_cast<void*>(&scan), 0, sizeof scan);
        // The search is made in the folder of the file being imported (rd.path). A photo found
        // there takes that file's path.
        if (Attempt_Repair_Photo(rd.path, spec, scan) && scan.body.fore != nullptr) {
          pic.body = scan.body;
          pic.path = spec.source.path;
        }
      }
      // A missing picture still becomes a photo; Insert_Picture gives it a sid no picture has.
      pic.missing = pic.body.fore == nullptr;
    } else if (ph.kind == V3_SOURCE_CLIP) {
      if (!Read_Clip(ph.clipx, pic)) return Damaged();
      pic.missing = pic.body.fore == nullptr;
    }
  }
}

// --- Applying what was read to the current unit ---------------------------------------

void Map_Point(const a_v3_reader& rd, Point src, Point& dst) { Apply_Mapping(rd.map_src, rd.map_dst, src, dst); }

// A length along the old canvas's height as one along the unit's paint height.
int32 Map_Height(const a_v3_reader& rd, int64 v) {
  // The old height is held to at least 1 against a zero divide. For example, a canvas 600 high
  // onto paint 1200 high turns 50 into 100.
  const int64 from = std::max<int32>(rd.map_src.bottom - rd.map_src.top, 1);
  const int64 to = int64(rd.map_dst.bottom) - rd.map_dst.top;
  return int32(std::clamp<int64>(v * to / from, -32768, 32767));
}

// The mask scaled onto the layer's mask (each pixel from the four nearest,
// weighed by distance): what the old mask marks painted (a set bit, or its
// value) is painted.
void Copy_Mask(const PixMap& src, GWorldPtr dst_world, const Rect& dst_rect) {
  // Writes one byte per destination pixel inside dst_rect, which must lie within the world's
  // bounds. Pixels outside dst_rect are left alone.
  if (dst_world == nullptr) return;
  PixMap& dst = dst_world->pix;
  const int32 sw = int32(src.bounds.right) - src.bounds.left, sh = int32(src.bounds.bottom) - src.bounds.top;
  const int32 dw = int32(dst_rect.right) - dst_rect.left, dh = int32(dst_rect.bottom) - dst_rect.top;
  // An empty source or target draws nothing.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const uint8* sbase = reinterpret_cast<const uint8*>(src.baseAddr);
  uint8* dbase = reinterpret_cast<uint8*>(dst.baseAddr);
  const size_t srow = PixMap_RowBytes(src), drow = PixMap_RowBytes(dst);
  auto at = [&](int32 x, int32 y) -> int32 {
    const uint8* s = sbase + size_t(y) * srow;
    return src.pixelSize == 1 ? ((s[x >> 3] >> (7 - (x & 7))) & 1) * 255 : s[x];
  };
  // Source positions in 1/256 of a pixel.
  for (int32 y = 0; y < dh; ++y) {
    // The centre of target row y, mapped back into the source and less half a pixel, clamped to
    // the first and last rows. For example, with 2 source rows onto 4, row 1 gives 64: row 0
    // weighted 3 to 1 with row 1.
    const int64 fy = std::clamp<int64>((int64(2 * y + 1) * sh * 256) / (2 * dh) - 128, 0, int64(sh - 1) * 256);
    const int32 y0 = int32(fy >> 8), y1 = std::min(y0 + 1, sh - 1), wy = int32(fy & 255);
    // The target row is found relative to the world's own bounds, not to dst_rect.
    uint8* d = dbase + size_t(dst_rect.top - dst.bounds.top + y) * drow + (dst_rect.left - dst.bounds.left);
    for (int32 x = 0; x < dw; ++x) {
      const int64 fx = std::clamp<int64>((int64(2 * x + 1) * sw * 256) / (2 * dw) - 128, 0, int64(sw - 1) * 256);
      const int32 x0 = int32(fx >> 8), x1 = std::min(x0 + 1, sw - 1), wx = int32(fx & 255);
      const int32 top = at(x0, y0) * (256 - wx) + at(x1, y0) * wx;
      const int32 bottom = at(x0, y1) * (256 - wx) + at(x1, y1) * wx;
      // top and bottom each carry a weight of 256, so their blend carries 65536. Adding 32768
      // before the shift rounds to the nearest level.
      d[x] = uint8((top * (256 - wy) + bottom * wy + 32768) >> 16);
    }
  }
}

bool Apply_Painting(a_v3_reader& rd, a_doc_unit* unit) {
  // A file without a painting leaves the unit's paint untouched.
  if (Is_Null_PixMap(rd.layr)) return true;
  a_cached_gworld& layer = unit->statics[PAINT1_LAYER];
  // The layer is made only if the unit lacks its world or mask, and only then taken away again on
  // failure, so an existing layer is never removed.
  const bool made = layer.world == nullptr || layer.mask == nullptr;
  if (made) Sync_Existence(true, unit, PAINT1_LAYER);
  if (layer.world == nullptr || layer.mask == nullptr) {
    if (made) Sync_Existence(false, unit, PAINT1_LAYER);
    return false;
  }
  unit->paintinuse = true;
  // The painting is scaled from its own bounds onto the unit's paint bounds; the mask follows
  // through Copy_Mask onto the same bounds.
  Pix_To_Pix(&rd.layr, &layer.world->pix, rd.layr.bounds, unit->paintbounds, ditherCopy, nullptr);
  Copy_Mask(rd.mask, layer.mask, unit->paintbounds);
  return true;
}

// Indexed by the old layout number, which Read_Text_Block held to LAYOUT3_270 or below.
constexpr a_text_layout kLayouts[8] = {LAYOUT_HORZ, LAYOUT_CIRC_CW,    LAYOUT_CIRC_CCW,   LAYOUT_90,
                                       LAYOUT_VERT, LAYOUT_SPIRAL_CW, LAYOUT_SPIRAL_CCW, LAYOUT_270};

void Fill_Text(const a_v3_reader& rd, const a_v3_om& v, a_om_rec& om) {
  // The old canvas's height, since map_src starts at the origin.
  const int32 old_h = rd.map_src.bottom;
  om.bbox = Rect{0, 0, 800, 800};
  // Every imported text turns about the centre of the unit's paint bounds; its anchor is its old
  // centre mapped onto them.
  om.rotcenter = Point{int16((rd.map_dst.top + rd.map_dst.bottom) / 2), int16((rd.map_dst.left + rd.map_dst.right) / 2)};
  Map_Point(rd, v.center, om.anchor);
  om.boldf = v.boldf;
  om.italf = v.italf;
  om.outlf = v.outlf;
  om.glowf = v.glowf;
  om.shadf = v.shadf;
  om.undf = false;
  om.justify = a_horz_just(v.justify);
  om.fontx = uint32(v.fontx);
  om.layout = kLayouts[v.layout];
  // Read_V3 made sure upx is 1 .. nunits, so this index is in range.
  const a_unit& spec = g_doc.doc_template.units[g_doc.upx - 1];
  const double unit_h = double(spec.bbox.bottom) - spec.bbox.top;
  // sizex is clamped into SliderToPoints before use.
  const int16 points = SliderToPoints[std::clamp<int32>(v.sizex, 0, NV3_SIZES - 1)];
  // The step's points times the unit's height over the old canvas height. For example, 24 points,
  // a unit 120 high and a canvas 600 high give 120 * 2.8346 * 24 / 600, about 13.6, stored as 14.
  const double size = unit_h * PTS_PER_MM * points / old_h;
  // A zero canvas height yields an infinite or NaN size, stored as 0.
  om.size = std::isfinite(size) ? Clamp16(std::lround(std::clamp(size, -32768.0, 32767.0))) : 0;
  om.lineangle = v.angle;
  // The stored angle is in tenths; for example, 450 gives a polar angle of 45, negated to -45 for
  // a clockwise circle.
  om.polarangle = int16(v.angle / 10);
  if (om.layout == LAYOUT_CIRC_CW) om.polarangle = int16(-om.polarangle);
  // A per cent of half the canvas either way: the same circle on the unit.
  om.radius = Slider_Clamp(TEXT_RADIUS_SLIDER, v.radius);
  om.vspacing = v.vpercent;
  om.glow_radius = v.glow_radius;
  om.glow_opacity = v.glow_opacity;
  om.glow_style = v.glow_style;
  om.shad_dx = v.shad_dx;
  om.shad_dy = v.shad_dy;
  om.shad_opacity = v.shad_opacity;
  om.shad_radius = v.shad_radius;
  om.outl_radius = v.outl_radius;
  om.targwidth = 0;
  om.hspacing = Slider_Def(TEXT_HSPACING_SLIDER);
  om.stretch_h = Slider_Def(TEXT_STRETCH_H_SLIDER);
  om.stretch_v = Slider_Def(TEXT_STRETCH_V_SLIDER);
  om.skew_h = Slider_Def(TEXT_SKEW_H_SLIDER);
  om.skew_v = Slider_Def(TEXT_SKEW_V_SLIDER);
  om.spoke_outerd = Slider_Def(TEXT_SPOKE_OUTERD_SLIDER);
  om.spoke_thickness = Slider_Def(TEXT_SPOKE_THICKNESS_SLIDER);
  om.spoke_totangle = Slider_Def(TEXT_SPOKE_TOTANGLE_SLIDER);
  om.spoke_twist = Slider_Def(TEXT_SPOKE_TWIST_SLIDER);
  om.contour_margin = Slider_Def(TEXT_SPOKE_OUTERD_SLIDER);
  om.opacity = Slider_Def(TEXT_OPACITY_SLIDER);
  om.base_color = v.colorv;
  om.glow_color = v.glow_color;
  om.shad_color = v.shad_color;
  om.outl_color = v.outl_color;
  UniStr_To_OM(&om, v.text.data(), int32(v.text.size()));
  // Radii, opacities and sizes held to their sliders' ranges.
  Limit_OM(om);
}

void Fill_Photo(const a_v3_reader& rd, const a_v3_ph_rec& v, const a_v3_picture& pic, a_ph_rec& ph) {
  a_spec& s = ph.spec;
  Null_Spec(s);
  constexpr a_source_kind kinds[4] = {SOURCE_NULL, SOURCE_DATABASE, SOURCE_EXTFILE, SOURCE_CLIPBOARD};
  // Indexed by the kind Read_Photo held to V3_SOURCE_CLIP or below.
  s.source.kind = kinds[v.kind];
  if (v.kind == V3_SOURCE_DATABASE) s.source.key = v.key;
  if (v.kind == V3_SOURCE_EXTFILE) s.source.path = pic.path;
  s.angle = Slider_Clamp(PHOTO_ANGLE_SLIDER, v.angle);
  // The stored scaling is taken times 10 and mapped by the height ratio. For example, 50 on a
  // 600-high canvas onto paint 1200 high gives 1000, before the slider's range.
  s.scalingh = s.scalingv = Slider_Clamp(PHOTO_SIZE_SLIDER, Map_Height(rd, int64(v.scaling) * 10));
  s.darkness = Slider_Clamp(PHOTO_DARKNESS_SLIDER, v.darkness);
  // An opacity of 0 reads as fully opaque.
  s.opacity = Slider_Clamp(PHOTO_OPACITY_SLIDER, v.opacity == 0 ? 100 : v.opacity);
  s.corner = Slider_Clamp(PHOTO_CORNER_SLIDER, v.corner);
  s.feather = Slider_Clamp(PHOTO_FEATHER_SLIDER, v.feather);
  s.edge_kind = GRID_VALUES[PHOTO_EDGE_GRID].grid_defaultval;
  s.edge_border = Slider_Def(PHOTO_EDGE_BORDER_SLIDER);
  s.edge_outline = Slider_Def(PHOTO_EDGE_OUTLINE_SLIDER);
  s.edge_scallop = Slider_Def(PHOTO_EDGE_SCALLOP_SLIDER);
  s.edge_rough = Slider_Def(PHOTO_EDGE_ROUGH_SLIDER);
  s.color_sat = Slider_Def(COLOR_SAT_SLIDER);
  s.color_hue = Slider_Def(COLOR_HUE_SLIDER);
  s.color_dist = Slider_Def(COLOR_DIST_SLIDER);
  s.shad_opacity = Slider_Def(PHOTO_SHAD_OPACITY_SLIDER);
  s.shad_radius = Slider_Def(PHOTO_SHAD_RADIUS_SLIDER);
  // The default shadow offsets are scaled by the same height ratio as the photo's size.
  s.shad_dx = Slider_Clamp(PHOTO_SHAD_DX_SLIDER, Map_Height(rd, Slider_Def(PHOTO_SHAD_DX_SLIDER)));
  s.shad_dy = Slider_Clamp(PHOTO_SHAD_DY_SLIDER, Map_Height(rd, Slider_Def(PHOTO_SHAD_DY_SLIDER)));
  s.flipx = v.flipx;
  s.flipy = v.flipy;
  s.invert = v.invert;
  s.wtransp = false;
  s.shadf = false;
  s.constrainf = true;
  s.is_symbol = false;
  s.symbol_color = a_pixel32{};
  s.edge_bord_color = a_pixel32{};
  s.edge_bord_color.r = 114;
  s.edge_bord_color.g = 87;
  s.edge_bord_color.b = 61;
  s.edge_bord_color.a = 255;
  s.edge_outl_color = a_pixel32{};
  s.edge_outl_color.a = 255;
  const int32 sw = int32(v.subset.right) - v.subset.left, sh = int32(v.subset.bottom) - v.subset.top;
  // A subset with no width or no height becomes the empty rectangle.
  s.subset = (sw > 0 && sh > 0) ? v.subset : Rect{0, 0, 0, 0};
  s.hintx = 0;
  // 0 for every picture that did not come from an "EMBD".
  ph.codec = pic.codec_type;
  Map_Point(rd, v.dst_center, ph.dst_center);
  PH_Limit_Scalings(s);
}

// The picture of a photo into the picture cache; the source gets its sid.
// A picture that was not found stays missing: a sid of its own that no
// picture has, so that it shows as missing and can be relinked.
void Insert_Picture(a_v3_picture& pic, a_ph_rec& ph) {
  a_source_desc& src = ph.spec.source;
  // A database photo has no picture here.
  if (src.kind != SOURCE_EXTFILE && src.kind != SOURCE_CLIPBOARD) return;
  if (pic.missing) {
    // A missing picture gets a fresh sid that no picture has.
    src.sid = Calc_Next_SID();
  } else {
    Cache_Insert_Basis(src, pic.body, pic.raw, pic.body.bounds, pic.codec);
  }
  // Cleared, so the reader's destructor does not dispose what was handed on.
  Null_MW(pic.body);
  pic.raw = nullptr;
}

// FALSE only when a record cannot be had or the painting cannot be placed, and then the unit is as
// it was. Texts are appended before photos, each in file order.
bool Apply(a_v3_reader& rd) {
  a_doc_unit* unit = g_doc.up;
  a_oj_master& oj = unit->oj;
  // Every record is had before the unit is touched.
  std::vector<a_om_rec*> oms;
  std::vector<a_ph_rec*> phs;
  auto drop = [&] {
    for (a_om_rec*& om : oms) OM_Dispose(om);
    for (a_ph_rec*& ph : phs) PH_Dispose(ph);
  };
  for (size_t i = 0; i < rd.texts.size(); ++i) {
    oms.push_back(New_OM_Rec());
    // drop disposes every record had so far; none has yet been handed to the unit.
    if (oms.back() == nullptr) return drop(), false;
  }
  for (size_t i = 0; i < rd.photos.size(); ++i) {
    phs.push_back(New_PH_Rec());
    if (phs.back() == nullptr) return drop(), false;
  }
  // The painting is the last step that can fail; after it, every object is appended.
  if (!Apply_Painting(rd, unit)) return drop(), false;
  for (size_t i = 0; i < oms.size(); ++i) {
    a_om_rec* om = oms[i];
    Fill_Text(rd, rd.texts[i], *om);
    const int32 omx = Obj_Append(oj, TEXT_BLOCK, OJ_Flag_Bit(VISIBLE_FLAG), nullptr, om);
    // The slot is cleared once the unit's list holds the record.
    oms[i] = nullptr;
    OM_Recalc(om, g_doc.upx);
    Obj_PostRender(omx);
  }
  for (size_t i = 0; i < phs.size(); ++i) {
    a_ph_rec* ph = phs[i];
    Fill_Photo(rd, rd.photos[i], rd.pictures[i], *ph);
    Insert_Picture(rd.pictures[i], *ph);
    // Each photo's index comes back from Check_Layer_Order, and that index is the one used for its
    // box and rendering.
    const int32 omx = Check_Layer_Order(Obj_Append(oj, PHOTO_BLOCK, OJ_Flag_Bit(VISIBLE_FLAG), ph, nullptr));
    phs[i] = nullptr;
    Photo_Calc_DstBox(omx);
    Obj_PostRender(omx);
  }
  // Called once, after all objects are added.
  Obj_Number_Changed();
  return true;
}

}  // namespace

int32 MacRoman_To_UTF16(const uint8* in, int32 len, UStrSpan out) {
  // Nothing is written for an empty buffer, not even a terminator.
  if (out.empty()) return 0;
  int32 n = 0;
  // Stops one short of the buffer's end. For example, ten bytes into four units give three
  // characters and the terminator, and the result is 3.
  for (int32 i = 0; i < len && size_t(n) + 1 < out.size(); ++i)
    out[size_t(n++)] = in[i] < 0x80 ? UniChar(in[i]) : kMacRomanHigh[in[i] - 0x80];
  // The result counts characters only, without the terminator.
  out[size_t(n)] = 0;
  return n;
}

void Apply_Mapping(const Rect& map_src, const Rect& map_dst, Point src_pt, Point& dst) {
  // Each axis is a straight-line map. For example, 150 on a canvas 0 .. 600 onto 0 .. 1200 gives 0
  // + 1200 * 150 / 600 = 300.
  auto axis = [](int32 v, int32 a, int32 b, int32 c, int32 d) -> int16 {
    // A source with no extent on an axis sends every point to the target's far edge.
    if (a == b) return Clamp16(d);
    return Clamp16(int64(c) + (int64(d) - c) * (int64(v) - a) / (int64(b) - a));
  };
  dst.h = axis(src_pt.h, map_src.left, map_src.right, map_dst.left, map_dst.right);
  dst.v = axis(src_pt.v, map_src.top, map_src.bottom, map_dst.top, map_dst.bottom);
}

bool8 Is_V3_File(const FSSpec& path) {
  // Probing must not disturb the defects of the last read, so they are put back whatever the
  // preamble held.
  const a_defect_set kept = defects;
  const a_fd fd = Read_V3_Preamble(path);
  defects = kept;
  if (Is_Null_Fd(fd)) return false;
  File_Close(fd);
  return true;
}

int32 V3_Objects_Refused() { return g_refused; }

bool8 Read_V3(const FSSpec& docpath) {
  // Each import starts with no defects and nothing refused.
  defects = 0;
  g_refused = 0;
  a_doc_unit* unit = g_doc.up;
  // Only a master unit of an open document takes an import.
  if (!g_doc.doc_open || unit == nullptr || unit->clonef || g_doc.upx == 0 || g_doc.upx > g_doc.doc_template.nunits) {
    Damaged();
    return false;
  }
  a_v3_reader rd;
  rd.path = docpath;
  // Everything read is mapped onto this unit's paint bounds.
  rd.map_dst = unit->paintbounds;
  const a_fd fd = Read_V3_Preamble(docpath);
  if (Is_Null_Fd(fd)) return false;
  // The chunks start after the four-byte preamble.
  Chunk_Init(fd, VELMOR_PREAMBLE_LEN);
  Read_Canvas(rd);
  // Each step runs only while no serious defect has been found. A font that is not installed does
  // not stop the steps after it.
  if (No_Serious_Defects()) Read_Painting(rd);
  if (No_Serious_Defects()) Read_Fonts(rd);
  if (No_Serious_Defects()) Read_Texts(rd);
  if (No_Serious_Defects()) Read_Photos(rd);
  if (No_Serious_Defects()) Read_Pictures(rd);
  // The chunk stream is ended before the result is judged, on success and on failure alike.
  Chunk_Stop();
  if (!No_Serious_Defects()) return false;
  // The unit's list must take every object of the file.
  const int64 wanted = int64(rd.texts.size()) + int64(rd.photos.size());
  if (int64(unit->oj.nlist) + wanted > MAX_OJ) {
    // Then none of the file's objects is imported, and all of them count as refused.
    g_refused = int32(wanted);
    Damaged();
    return false;
  }
  if (!Apply(rd)) {
    // Apply fails only when a record or the paint layer cannot be had; the unit was left
    // unchanged.
    Add_Defect(DEFECT_IO_ERROR);
    return false;
  }
  // After a successful import every unit is rendered again and the preview redrawn.
  All_Units_PostRender();
  Custom_Inval(CUSTOM_PREVIEW);
  return true;
}
