// Typing to find a row of a list, as a list box of the system does: the
// characters typed one after another make a text, begun afresh after a pause
// of more than TYPE_FIND_PAUSE ticks (about a second); the list goes to the
// first row that begins with it, letters compared without case (an indented
// row by its first word). The same letter typed again and again steps
// through the rows that begin with it.
#pragma once

#include <algorithm>

#include "platform/Types.h"

constexpr uint32 TYPE_FIND_PAUSE = 60;
constexpr int32 TYPE_FIND_MAX = 64;
struct a_type_find {
  UniChar text[TYPE_FIND_MAX];
  int32 len;
  uint32 last;  // the tick of the last character
};

// Adds c, typed at tick now, to the text (a text already full keeps its
// characters).
void Type_Find_Add(a_type_find& f, UniChar c, uint32 now);
// Whether row begins with the typed text, letters without case; the blanks
// a row is indented by count only when the text begins with one.
bool8 Type_Find_Matches(const a_type_find& f, CUStrSpan row);
// Whether the text is one letter typed once or more ("a", "aaa").
bool8 Type_Find_One_Letter(const a_type_find& f);

// The row (1 .. n) the list goes to from row cur: the first that matches,
// from cur on, or from the row after it when the text is one letter (which
// then matches on that letter alone), round past the end to the start; 0
// when none matches. text(row, out) writes a row's text into out.
template <typename TextOf>
int32 Type_Find_Row(const a_type_find& f, int32 n, int32 cur, TextOf&& text) {
  if (n < 1 || f.len < 1) return 0;
  const bool8 one = Type_Find_One_Letter(f);
  a_type_find wanted = f;
  if (one) wanted.len = 1;
  const int32 start = std::clamp(cur, int32(1), n) + (one ? 1 : 0);
  for (int32 k = 0; k < n; ++k) {
    const int32 row = (start - 1 + k) % n + 1;
    UniChar buf[256] = {};
    text(row, UStrSpan(buf));
    if (Type_Find_Matches(wanted, CUStrSpan(buf))) return row;
  }
  return 0;
}
