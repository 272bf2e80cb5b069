// 16.16 fixed-point numbers as the transformation matrices take them.
#pragma once

#include "platform/Types.h"

#include <bit>

// Signed 16.16 fixed point: the high 16 bits are the integer part, the low
// 16 bits the fraction.
using Fixed = int32;

// One fixed-point number seen whole, unsigned (fix) or signed (ival), or as
// its two halves: lo the fraction, hi the integer part.
union a_trix {
  uint32 fix;
  int32 ival;
  struct {
    uint16 lo;
    int16 hi;
  };
};
static_assert(sizeof(a_trix) == 4);
static_assert(std::endian::native == std::endian::little, "a_trix keeps its fraction in the low-addressed half");

// The parts of a fixed-point number.
inline int16 Fix_Hi(Fixed f) { return int16(f >> 16); }
inline uint16 Fix_Lo(Fixed f) { return uint16(uint32(f) & 0xFFFFu); }

constexpr Fixed kFixedOne = 0x00010000;

// num / den with the fraction rounded to the nearest 1/65536 (halves up,
// applied to the magnitude). A zero denominator gives 0x7FFFFFFF, or
// 0x80000000 for a negative numerator.
Fixed FixRatio(int16 num, int16 den);
// x as a fixed-point number: its low 16 bits become the integer part.
Fixed Long2Fix(int32 x);
// The value of f as a real.
double Fix2X(Fixed f);
