/*
 * Fetches built-in catalogue entries by 1-based index, names paper sizes by exact match against a
 * fixed table, and turns a catalogue entry into a layout of placed units. Check_Sections validates
 * the entry's sections and paper first. Expand_Template then builds every unit with Make_Unit into
 * a scratch layout, tests each against the print range, and copies it out only when all pass.
 * Filter_Template_Name and Extract_Brand derive display text from a label's raw bytes.
 */
#include "doc/VoskTmpl.h"

#include <cmath>
#include <cstring>

#include "platform/SysUnicode.h"
#include "platform/VoskErr.h"

bool8 Get_CTemplate(uint32 i, a_ctemplate& dst) {
  if (i < 1 || i > NTEMPLATES) {
    // Index 0 and NTEMPLATES + 1 are both refused, so a caller that ignores the result still reads
    // a zeroed entry rather than stale data.
    std::memset(static_cast<void*>(&dst), 0, sizeof dst);
    return false;
  }
  dst = g_ctemplates[i - 1];
  return true;
}

// --- Paper sizes ---------------------------------------------------------------

namespace {

struct a_paper_name {
  float w, h;
  const char* name;
};

constexpr a_paper_name kPaperNames[] = {
    {215.9f, 279.4f, "US Letter"}, {215.9f, 355.6f, "US Legal"},      {279.4f, 431.8f, "11x17"},
    {297.0f, 420.0f, "A3"},        {210.0f, 297.0f, "A4"},            {148.5f, 210.0f, "A5"},
    {105.0f, 148.5f, "A6"},        {210.0f, 254.0f, "Epson Tray #1"}, {150.0f, 270.0f, "Epson Tray #2"},
};

// Copies text into s, cut to its capacity, NUL-terminated.
void Put_Str(StrSpan s, const char* text) {
  if (s.empty()) return;
  size_t n = std::strlen(text);
  // With a capacity of 4, "US Letter" keeps n = 3 and becomes "US " plus the NUL.
  if (n > s.size() - 1) n = s.size() - 1;
  std::memcpy(s.data(), text, n);
  s[n] = 0;
}

}  // namespace

bool8 Is_Equal_PaperSize(const a_fpoint& a, const a_fpoint& b) { return a.x == b.x && a.y == b.y; }

bool8 PaperSize_To_Str(const a_fpoint& size, StrSpan s) {
  for (const a_paper_name& p : kPaperNames) {
    // The float comparison is exact, so a stored 210.0001 × 297 is not named A4.
    if (Is_Equal_PaperSize(size, a_fpoint{p.w, p.h})) {
      Put_Str(s, p.name);
      return true;
    }
  }
  // Writing the empty string means a non-empty s always holds a defined string, even on FALSE.
  Put_Str(s, "");
  return false;
}

// --- Expansion -----------------------------------------------------------------

a_expand_result Check_Paper_Size(const a_fpoint& paper) {
  // The three passes run in this order: no positive number, then too large, then too small. So
  // {2000, 3} gives EXPAND_TOO_LARGE, not EXPAND_TOO_SMALL.
  for (float side : {paper.x, paper.y})
    if (!std::isfinite(side) || !(side > 0)) return EXPAND_BAD_SIZE;
  for (float side : {paper.x, paper.y})
    if (side > LAYOUT_MAX_MM) return EXPAND_TOO_LARGE;
  for (float side : {paper.x, paper.y})
    if (side < LAYOUT_MIN_PAPER_MM) return EXPAND_TOO_SMALL;
  return EXPAND_OK;
}

namespace {

constexpr uint32 Bit(uint32 b) { return uint32(1) << b; }

bool Finite(float v) { return std::isfinite(v); }

// A section's lengths after the inch conversion: the ten inch lengths are
// multiplied by 25.4, the bleeds stay millimetres.
a_cunit Section_In_MM(const a_cunit& c, bool inches) {
  a_cunit u = c;
  if (inches) {
    // A pitch of 0.25 in becomes 6.35 mm; the four bleeds are never scaled.
    for (float* f : {&u.bboxleft, &u.bboxtop, &u.bboxwidth, &u.bboxheight, &u.pitchx, &u.pitchy, &u.meas1,
                     &u.meas2, &u.meas3, &u.meas4})
      *f *= 25.4f;
  }
  return u;
}

// Units a section expands to (in 64 bits: nx and ny are 32-bit each).
uint64 Section_Count(const a_cunit& c) {
  const uint64 nx = c.nx, ny = c.ny;
  // Example with UNIT_SHORTODD, nx = 4, ny = 5: 3 long rows of 4 and 2 short rows of 3, giving 18
  // units. Check_Sections refuses nx == 0 before calling this, so nx - 1 does not wrap.
  if ((c.uflags & Bit(UNIT_SHORTODD)) == 0) return nx * ny;
  const uint64 long_rows = (ny + 1) / 2, short_rows = ny / 2;
  return long_rows * nx + short_rows * (nx - 1);
}

bool Is_Disc_Kind(uint8 kind) {
  return kind == UNIT_CD || kind == UNIT_MINICD_RING || kind == UNIT_MINICD_HOCKEY || kind == UNIT_MINICD_RECT;
}

a_expand_result Check_Sections(const a_ctemplate& c) {
  // Checking nunits before the loop keeps units[s] within its MAXNCUNITS slots.
  if (c.nunits < 1 || c.nunits > MAXNCUNITS) return EXPAND_BAD_NSECTIONS;
  if (const a_expand_result paper = Check_Paper_Size(c.papersize); paper != EXPAND_OK) return paper;
  const bool inches = (c.tflags & Bit(IS_INCHES)) != 0;
  uint64 total = 0;
  for (uint32 s = 0; s < c.nunits; ++s) {
    // The checks below apply to the converted millimetre values, so an inch length that overflows
    // when multiplied by 25.4 fails the finite test.
    const a_cunit u = Section_In_MM(c.units[s], inches);
    if (u.kind > LAST_UNIT_KIND) return EXPAND_BAD_KIND;
    if (u.nx == 0 || u.ny == 0) return EXPAND_EMPTY_GRID;
    for (float v : {u.bboxleft, u.bboxtop, u.bboxwidth, u.bboxheight, u.pitchx, u.pitchy, u.bleedleft, u.bleedtop,
                    u.bleedright, u.bleedbottom, u.meas1, u.meas2, u.meas3, u.meas4})
      if (!Finite(v)) return EXPAND_BAD_SIZE;
    if (!(u.bboxwidth > 0) || !(u.bboxheight > 0)) return EXPAND_BAD_SIZE;
    if (u.bleedleft < 0 || u.bleedtop < 0 || u.bleedright < 0 || u.bleedbottom < 0) return EXPAND_NEGATIVE_BLEED;
    // Each section alone is held to the limit, so the sum cannot wrap.
    const uint64 count = Section_Count(u);
    if (count > MAXNUNITS) return EXPAND_BAD_COUNT;
    total += count;
  }
  if (total < 1 || total > MAXNUNITS) return EXPAND_BAD_COUNT;
  // Only the first section's kind is tested for a disc printer.
  if ((c.tflags & Bit(IS_CDPRINTER)) != 0 && !Is_Disc_Kind(c.units[0].kind)) return EXPAND_NOT_DISC;
  return EXPAND_OK;
}

// One unit (col, row), both from 1, of section u (already in millimetres).
a_unit Make_Unit(const a_cunit& u, uint32 tflags, uint32 col, uint32 row, uint32 ncols_in_row) {
  float stepx = u.pitchx, stepy = u.pitchy;
  if ((tflags & Bit(IS_PITCHBETWEEN)) != 0) {
    // With IS_PITCHBETWEEN the pitch is the gap between units: a width of 50 and a pitch of 5 give
    // a step of 55, so column 3 starts 110 mm to the right.
    stepx = u.bboxwidth + u.pitchx;
    stepy = u.bboxheight + u.pitchy;
  }
  float dx = float(col - 1) * stepx;
  const float dy = float(row - 1) * stepy;
  const bool odd_row = ((row - 1) & 1) != 0;
  float left;
  if ((u.uflags & Bit(UNIT_STAGGERED)) != 0) {
    // Staggered units sit two steps apart, and odd rows shift by one step. With bboxleft 5 and
    // step 10, column 2 of row 2 lands at 5 + 20 + 10 = 35.
    left = u.bboxleft + 2 * dx + (odd_row ? stepx : 0.0f);
  } else {
    // A single column with a horizontal pitch runs diagonally, one step
    // further right on each row.
    if (u.nx == 1 && u.pitchx != 0) dx = float(row - 1) * stepx;
    // For nx = 1 and pitchx 4, row 3 gets dx = 8. The test reads the raw pitchx, so a zero pitch
    // never runs diagonally, even under IS_PITCHBETWEEN.
    left = u.bboxleft + dx;
  }
  a_unit x{};
  x.kind = u.kind;
  x.uflags = u.uflags;
  x.viewangle = 0;
  x.bbox.left = left;
  x.bbox.top = u.bboxtop + dy;
  x.bbox.right = left + u.bboxwidth;
  x.bbox.bottom = x.bbox.top + u.bboxheight;
  x.meas[0] = u.meas1;
  x.meas[1] = u.meas2;
  x.meas[2] = u.meas3;
  x.meas[3] = u.meas4;
  const uint32 perimeter = Bit(UNIT_PERIMETERBLEED) | Bit(UNIT_PERIMETERPLUSH) | Bit(UNIT_PERIMETERPLUSV);
  // Perimeter flags keep bleed only on the grid's outer edges; the PLUSH and PLUSV flags also keep
  // it on inner vertical and inner horizontal edges respectively.
  if ((u.uflags & perimeter) == 0) {
    x.bleed = a_frect{u.bleedleft, u.bleedtop, u.bleedright, u.bleedbottom};
  } else {
    const bool plush = (u.uflags & Bit(UNIT_PERIMETERPLUSH)) != 0;
    const bool plusv = (u.uflags & Bit(UNIT_PERIMETERPLUSV)) != 0;
    x.bleed.left = (plush || col == 1) ? u.bleedleft : 0.0f;
    // ncols_in_row lets a short row's last unit keep its right bleed. For example, column 3 of a
    // 3-unit row gets it when nx = 4.
    x.bleed.right = (plush || col == ncols_in_row) ? u.bleedright : 0.0f;
    x.bleed.top = (plusv || row == 1) ? u.bleedtop : 0.0f;
    x.bleed.bottom = (plusv || row == u.ny) ? u.bleedbottom : 0.0f;
  }
  return x;
}

bool Within_Print_Range(const a_unit& x) {
  const float lo = -float(LAYOUT_MAX_MM), hi = float(LAYOUT_MAX_MM);
  // Each edge is widened by its bleed before the ±LAYOUT_MAX_MM test.
  const float edges[4] = {x.bbox.left - x.bleed.left, x.bbox.top - x.bleed.top, x.bbox.right + x.bleed.right,
                          x.bbox.bottom + x.bleed.bottom};
  for (float e : edges)
    if (!Finite(e) || e < lo || e > hi) return false;
  return true;
}

}  // namespace

a_expand_result Expand_Template(const a_ctemplate& c, a_template& x) {
  const a_expand_result check = Check_Sections(c);
  if (check != EXPAND_OK) return check;

  // Expand into a scratch layout so that a refusal leaves x untouched.
  a_template work{};
  // A label with no NUL is cut to sizeof label - 1 bytes. The zeroed work.label keeps the copy
  // terminated.
  const void* nul = std::memchr(c.label, 0, sizeof c.label);
  const size_t len = nul ? size_t(static_cast<const char*>(nul) - c.label) : sizeof c.label - 1;
  std::memcpy(work.label, c.label, len);
  work.tflags = c.tflags;
  work.papersize = c.papersize;
  const bool inches = (c.tflags & Bit(IS_INCHES)) != 0;
  for (uint32 s = 0; s < c.nunits; ++s) {
    const a_cunit u = Section_In_MM(c.units[s], inches);
    const bool shortodd = (u.uflags & Bit(UNIT_SHORTODD)) != 0;
    if (!shortodd) {
      // Columns form the outer loop, so units are numbered down each column. The SHORTODD branch
      // numbers them row by row.
      for (uint32 col = 1; col <= u.nx; ++col)
        for (uint32 row = 1; row <= u.ny; ++row) work.units[work.nunits++] = Make_Unit(u, c.tflags, col, row, u.nx);
    } else {
      for (uint32 row = 1; row <= u.ny; ++row) {
        // Rows 2, 4 and so on hold nx - 1 units, matching Section_Count.
        const uint32 ncols = ((row - 1) & 1) != 0 ? u.nx - 1 : u.nx;
        for (uint32 col = 1; col <= ncols; ++col) work.units[work.nunits++] = Make_Unit(u, c.tflags, col, row, ncols);
      }
    }
  }
  // The range test runs only after every unit is built. One unit out of range refuses the whole
  // layout.
  for (uint32 i = 0; i < work.nunits; ++i)
    if (!Within_Print_Range(work.units[i])) return EXPAND_TOO_LARGE;
  // x is written only here, after every check has passed.
  std::memcpy(static_cast<void*>(&x), &work, sizeof x);
  return EXPAND_OK;
}

const char* Expand_Result_Text(a_expand_result r) {
  switch (r) {
    case EXPAND_OK: return "The layout is valid.";
    case EXPAND_BAD_NSECTIONS: return "The layout must have between 1 and 6 kinds of label.";
    case EXPAND_EMPTY_GRID: return "Each kind of label in the layout needs at least one column and one row.";
    case EXPAND_BAD_COUNT: return "Only 250 labels per sheet allowed.";
    case EXPAND_BAD_KIND: return "The layout holds a kind of label this version does not know.";
    case EXPAND_BAD_SIZE: return "The layout holds a size that is not a positive number.";
    case EXPAND_TOO_LARGE: return "The layout is too large to print: labels and paper must stay within 1000 mm.";
    case EXPAND_NEGATIVE_BLEED: return "The layout holds a negative bleed.";
    case EXPAND_NOT_DISC: return "A layout printed straight onto discs must start with a disc.";
    case EXPAND_TOO_SMALL: return "The layout's paper is too small: each side must be at least 5 mm.";
  }
  // Reached only for a value outside the enum's cases.
  return "The layout is not valid.";
}

// --- Names ---------------------------------------------------------------------

void Filter_Template_Name(CStrSpan src, UStrSpan dst) {
  if (dst.empty()) return;
  // The label is 8-bit text of at most 32 bytes.
  char label[33] = {};
  // At most 32 bytes are copied, stopping at a NUL, so label[32] stays 0.
  const size_t n = src.size() < 32 ? src.size() : 32;
  for (size_t i = 0; i < n && src[i] != 0; ++i) label[i] = src[i];
  UniChar wide[64] = {};
  UTF8_To_UTF16(label, wide);
  const size_t cap = dst.size() - 1;  // room before the terminating 0
  size_t out = 0;
  auto put = [&](UniChar ch) {
    if (out < cap) dst[out++] = ch;
  };
  // The loop stops once dst is full, so the remaining wide characters are dropped.
  for (size_t i = 0; wide[i] != 0 && out < cap; ++i) {
    const UniChar ch = wide[i];
    if (ch == u'_') {
      put(u' ');
      continue;
    }
    // A trailing "@" has 0 after it and is kept. An unknown pair such as "@X" keeps the "@", and
    // the X is handled on the next pass.
    if (ch == u'@' && wide[i + 1] != 0) {
      int16 strx = 0;
      switch (wide[i + 1]) {
        case u'A': strx = 385; break;
        case u'C': strx = 386; break;
        case u'L': strx = 387; break;
        case u'P': strx = 388; break;
        case u'2':
          // "@2" becomes the one-half sign, and ++i skips the '2'.
          put(UniChar(0x00BD));
          ++i;
          continue;
        default: break;
      }
      if (strx != 0) {
        uStr255 word{};
        Get_DLOG_UString(word, strx);
        // A dialog word longer than the room left is cut by put.
        for (size_t k = 0; word[k] != 0; ++k) put(word[k]);
        ++i;
        continue;
      }
    }
    put(ch);
  }
  // out never exceeds cap, so this terminator always lies within dst.
  dst[out] = 0;
}

void Extract_Brand(CStrSpan src, StrSpan dst) {
  if (dst.empty()) return;
  const size_t limit = src.size() < 32 ? src.size() : 32;
  size_t out = 0;
  // Example: "Avery_Inc 5160" gives "Avery Inc". The check above makes dst.size() - 1 safe.
  for (size_t i = 0; i < limit && out < dst.size() - 1; ++i) {
    const char ch = src[i];
    if (ch == 0 || ch == ' ') break;
    dst[out++] = ch == '_' ? ' ' : ch;
  }
  dst[out] = 0;
}
