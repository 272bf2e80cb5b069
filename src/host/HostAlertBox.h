// The plain alert box of an X11 desktop, for an alert that the program's
// own alert dialog cannot show (its template missing or damaged): a window
// of a child process of ours, which opens a connection of its own to the
// display (the program's connection is never used from there), transient
// for the program's window, showing the text and up to three buttons. The
// first button is the default (Return); Escape and the close box answer as
// the second button of a two- or three-button alert, the only one of a
// message; Tab and the arrow keys move between the buttons, Space presses
// the one with the focus.
//
// The program waits for the box, but never beyond the end of the session:
// when SIGTERM or SIGINT comes (the signal pipe of HostBackend.h becomes
// readable; the signal is left there for the message pump) or a quit is
// posted, the child is killed and reaped and the box answers as Escape
// would.
#pragma once

#include <sys/types.h>

#include "platform/Types.h"

// display: the X display's name ("" or NIL: none, no box); owner: the X
// window the box belongs to (0: none; the box is then centred on the
// screen); buttons: nbuttons (1 to 3) UTF-8 texts. Result: the 1-based
// button chosen; Escape's button when the session ended meanwhile; 0 when
// no box could be shown (no display, no process).
int32 Host_X11_Alert_Box(const char* display, uint64 owner, const char* title, const char* text,
                         const char* const* buttons, int32 nbuttons);

// The process of the last box (tests: once the call returned it is gone,
// reaped); 0 before the first.
pid_t Host_X11_Alert_Box_Last_Process();
