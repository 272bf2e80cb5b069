// The X connection under SDL's windows: looked at and waited on without SDL
// reading it, what the window manager is told of each window where SDL has
// no call for it, the keyboard focus, and the handling of X errors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_SysWMmsg;

// 1 when input waits for SDL on the X connection of win (bytes to read, or
// events Xlib has read already), 0 when none does, -1 when the window is not
// on X11 (SDL must then look itself). other_fd (or -1), looked at in the same
// poll, sets other_ready. A poll, no read.
int Host_Sdl_X11_Pending(SDL_Window* win, int other_fd, bool& other_ready);

// Waits at most ms for input on the X connection of win (or events Xlib
// has read already) or for one of the n descriptors others (each -1 for
// none) to become readable, all in one poll: 1 when input waits for SDL,
// 2 when only others became readable (ready[i] says which; ready holds n
// entries), 0 when the time ran out, -1 when win is not on X11. A wait of
// our own, so that SDL never sends its wake-up message to a window of ours,
// which may be gone by the time the server reads it.
int Host_Sdl_X11_Wait(SDL_Window* win, const int* others, bool* ready, int n, int ms);

// Drives the X server's own pointer through its test extension, as a
// person's mouse would: op 0 moves it to (x, y) of the screen, 1 moves it
// there and presses the left button, 2 moves it there and lets the button
// go. The events come back through the X server to whichever window lies
// under the pointer there. FALSE when win is not on X11 or the server (or
// this system) has no test extension.
bool Host_Sdl_X11_Pointer(SDL_Window* win, int op, int x, int y);

// What a window is to the desktop's window manager.
enum class HostX11Role {
  NORMAL = 0,     // the main window and other windows of their own
  DIALOG = 1,     // a dialog or alert: kept above its owner, no minimise or maximise
  DROPDOWN = 2,   // a menu dropped from the menu bar
  COMBO = 3,      // a combo box's dropped list
};

// Sets, before win is first mapped, what it is to the window manager: its
// type, the window it is transient for (owner, or NIL), whether it starts
// modal, and for a dialog the functions the manager offers (move and close,
// resize when resizable; never minimise or maximise). Pop-ups (DROPDOWN,
// COMBO) are made override-redirect by SDL's flags; this only names their
// type. FALSE when win is not on X11.
bool Host_Sdl_X11_Set_Role(SDL_Window* win, HostX11Role role, SDL_Window* owner, bool modal, bool resizable);
// Turns the modal state of a mapped (or unmapped) window on or off.
void Host_Sdl_X11_Set_Modal(SDL_Window* win, bool modal);
// Puts the client area of win, just shown, at (x, y) of the screen where
// the window manager took (x, y) for the corner of its frame (as managers
// do with a program's position), so that a window comes back where it was;
// the frame stays on the screen. Nothing without a manager, or where the
// manager placed the window elsewhere of its own accord.
void Host_Sdl_X11_Place(SDL_Window* win, int x, int y);
// Maps the pop-up win (a menu or a list) above every other window, as
// SDL_ShowWindow would, but without moving the keyboard focus to it: on a
// server without a window manager SDL gives every window it shows the
// focus, and the focus going to the pop-up and back would make SDL let go
// of, and press again, the keys held (Alt of Alt+letter) between the
// program's real ones. FALSE when win is not on X11 (show it with SDL).
bool Host_Sdl_X11_Map_Popup(SDL_Window* win);

// Where a press of a pointer button (not the wheel) anywhere on the screen
// landed: on a window of the program, on the bare screen, or on a window of
// another program (or its frame under a window manager; a manager's frame
// round a window of ours counts as the manager's).
enum class HostX11Press { NONE = 0, OURS = 1, SCREEN = 2, OTHER = 3 };
// Turns on or off the watch on presses anywhere on the display of win (the
// X server's input extension's raw events, on a connection of our own: they
// take nothing from the window pressed, which gets its press as ever). On
// while a pop-up of ours shows, so that a press outside it closes it.
// FALSE when the watch cannot be kept there (not X11, no such extension).
bool Host_Sdl_X11_Watch_Presses(SDL_Window* win, bool on);
// Where the presses seen since the last look landed, told by what lies
// under the pointer now (a drag begun outside and brought onto a window of
// ours in no time counts as ours); `ours` are the X window ids of the
// program's windows, asked for only when a press came. NONE when there was
// none.
HostX11Press Host_Sdl_X11_Take_Press(const std::function<std::vector<uint64_t>()>& ours);
// The watch's connection while it is on (a wait that should end on a press
// anywhere polls it; Take_Press reads what came), -1 otherwise.
int Host_Sdl_X11_Watch_Fd();
// Closes the watch's connection (the end of the display).
void Host_Sdl_X11_Watch_End();

// TRUE when a window manager runs on the display of win (one that says so
// on the root window, as the desktop's managers do).
bool Host_Sdl_X11_Has_Wm(SDL_Window* win);
// The X window that has the keyboard focus on the display of win: its id,
// 0 for none, 1 for the pointer's root; -1 when win is not on X11.
int64_t Host_Sdl_X11_Focus_Of(SDL_Window* win);
// The X window id of win (0 when not on X11).
uint64_t Host_Sdl_X11_Id(SDL_Window* win);
// The name of the display win is on, as its connection was opened ("" when
// not on X11).
std::string Host_Sdl_X11_Display_Name(SDL_Window* win);
// Gives the keyboard focus to win. Without a window manager the focus is
// set directly (reverting to the root when win goes, so that it is never
// left to nothing); with one the manager is asked to activate win, and
// where the focus is with none, with the manager's own window or with one
// of `ours` (X window ids) it is moved to win at once, as a program may move
// it among its own windows: a manager that guards against focus stealing
// may refuse the request. Never taken from another program.
void Host_Sdl_X11_Focus(SDL_Window* win, const std::vector<uint64_t>& ours);
// Sets the focus back to the X window focus_id (from Host_Sdl_X11_Focus_Of)
// where it still exists, as it was before a pop-up took it.
void Host_Sdl_X11_Refocus(SDL_Window* win, int64_t focus_id);

// SDL takes the text of a key from the X input method; where none can be
// opened (XMODIFIERS naming one that does not run) it falls back on the
// Latin-1 of the key alone, and a letter beyond that (the euro sign,
// Polish, Greek, Cyrillic letters) would be lost. TRUE when SDL, on the
// display of win, has no input method so: it is tried as SDL tries it.
bool Host_Sdl_X11_Input_Method_Missing(SDL_Window* win);
// The character a key press typed, as the X server's keyboard map gives
// it (with Shift and the other levels, without Ctrl or Alt), when msg (an
// SDL_SYSWMEVENT's message) is such a press and the character lies beyond
// Latin-1; 0 for anything else.
uint32_t Host_Sdl_X11_Key_Char(const SDL_SysWMmsg* msg);

// From now on an X error on any connection of the process is written to
// standard error and the program goes on: Xlib's default handler would end
// it, and the errors a desktop gives (a request about a window that closed
// meanwhile) are harmless. The connections of the clipboard keep their own
// quiet handling (they put theirs in front of this one).
void Host_X11_Catch_Errors();
// How many X errors were caught since the start (tests).
uint64_t Host_X11_Errors_Caught();
