/*
 * Builds the type-to-find text one character at a time and tests list rows against it. Letters are
 * compared without case through Fold_Case.
 */
#include "platform/SysFind.h"

namespace {
// A letter's small form, for the letters of Latin-1.
UniChar Fold_Case(UniChar c) {
  // Adds 32 to A–Z and to 0xC0–0xDE (for example, 0xC9 becomes 0xE9), but skips 0xD7, the
  // multiplication sign.
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return UniChar(c + 32);
  return c;
}
}  // namespace

void Type_Find_Add(a_type_find& f, UniChar c, uint32 now) {
  // A damaged length, or a gap longer than TYPE_FIND_PAUSE, starts the text afresh. Unsigned
  // subtraction keeps the gap right when ticks wrap around.
  if (f.len < 0 || f.len > TYPE_FIND_MAX || now - f.last > TYPE_FIND_PAUSE) f.len = 0;
  f.last = now;
  if (f.len < TYPE_FIND_MAX) f.text[f.len++] = c;
}

bool8 Type_Find_Matches(const a_type_find& f, CUStrSpan row) {
  if (f.len < 1) return false;
  const auto at = [&row](size_t i) { return i < row.size() ? row[i] : UniChar(0); };
  // The blanks a row is indented by are not typed.
  size_t from = 0;
  if (f.text[0] != u' ')
    while (at(from) == u' ') ++from;
  for (int32 i = 0; i < f.len; ++i) {
    const UniChar c = at(from + size_t(i));
    // A row shorter than the text reaches 0 and fails.
    if (c == 0 || Fold_Case(c) != Fold_Case(f.text[i])) return false;
  }
  return true;
}

bool8 Type_Find_One_Letter(const a_type_find& f) {
  if (f.len < 1) return false;
  for (int32 i = 1; i < f.len; ++i)
    if (Fold_Case(f.text[i]) != Fold_Case(f.text[0])) return false;
  return true;
}
