// The interface's side of the state variables (controls/VoskDelt.h): the
// table of their procedures, which Intf_Init installs, and the brackets
// around every user action.
#pragma once

#include <span>

#include "controls/VoskDelt.h"
#include "platform/Types.h"

// The change procedures, recalculations and virtual variables' procedures
// of the interface, one row each, by the procedure's name.
std::span<const a_sv_proc_row> Intf_SV_Procs();

// Around every menu command, mouse press and key of the main window.
// SV_Begin_Interaction clears pending_op. SV_End_Interaction: brings the
// current unit up to date when a document is open in one of the editing
// phases (paint to text); settles the state variables; refreshes the
// interface items' display states; records pending_op in the history when
// one was set; and settles again what the history changed.
void SV_Begin_Interaction();
void SV_End_Interaction();
