// What an X server shows: the pixels of a part of its screen, read by a
// client of the test's own (kept apart: Xlib's names clash with the host's).
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

// The screen's pixels in the w x h rectangle at (x, y) of the display, as
// 0xRRGGBB, row by row. FALSE when the display cannot be read.
bool X11_Test_Screen(const std::string& display, int32 x, int32 y, int32 w, int32 h, std::vector<uint32>& out);
