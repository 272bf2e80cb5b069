// The desktop's close box of a program's window, pressed from outside as a
// window manager presses it: WM_DELETE_WINDOW sent to the top-level window
// of the process on an X display.
#pragma once

#include <sys/types.h>

#include <string>

// FALSE when the display does not open or the process has no window there.
bool X11_Press_Close_Box(const std::string& display, pid_t pid);
