/*
 * Gives the interface's table of state-variable procedures and brackets each user action, so the
 * unit is brought up to date, the variables settled and the hilites refreshed before pending_op
 * goes to the history.
 */
#include "ui/VoskDeltProcs.h"

#include "doc/VoskHist.h"
#include "doc/VoskRend.h"
#include "objects/VoskGrad.h"
#include "platform/SysMenu.h"
#include "platform/VoskDef.h"
#include "ui/VoskConf.h"
#include "ui/VoskFun2.h"
#include "ui/VoskIntf.h"
#include "ui/VoskMenu.h"
#include "ui/VoskStus.h"

namespace {

// A row: the variable, its procedure's name and the procedure.
#define PROC(svx, f) {svx, #f, f}

// Each PROC row holds the variable, its procedure's name as text and the procedure.
const a_sv_proc_row kProcs[] = {
    PROC(SV_PHASE, Delta_Phase),
    PROC(SV_TXEDIT_PHASE, Delta_TxEdit_Phase),
    PROC(SV_ZOOM_IX, Delta_Zoom),
    PROC(SV_TOOL_SELECTION, Delta_Tool),
    PROC(SV_SYMMETRY_ENABLED, Delta_Symmetry_Toggle),
    PROC(SV_STENCIL_ENABLED, Delta_Stencil_Toggle),
    PROC(SV_DOC_OPEN, Delta_Doc_Open),
    PROC(SV_LANGUAGE, Delta_Language),
    PROC(SV_NVIEWS, Recalc_NViews),
    PROC(SV_CURR_RING, Delta_Ring),
    PROC(SV_CURR_BAR, Delta_Bar),
    PROC(SV_FILL_KIND, Delta_FillKind),
    PROC(SV_ZOOMFACTOR, Recalc_ZoomFactor),
    PROC(SV_MENUBAR_CONFIG, Recalc_Menubar_Config),
    PROC(SV_CONFIG_ALL, Config_All),
    PROC(SV_CONFIG_BSIDE, Config_BSide),
    PROC(SV_CONFIG_LSIDE, Config_LSide),
    PROC(SV_CONFIG_EDIT, Config_EditArea),
    PROC(SV_EDIT_ORIGIN, Recalc_Edit_Origin),
    PROC(SV_NAV_REDUCTION, Nav_Recalc_Reduction),
    PROC(SV_NAV_FRAME, Nav_Recalc_Frame),
    PROC(SV_MENUBAR_CHECKMARKS, Menus_Update),
    PROC(SV_MENUBAR_TOPLEVEL, Menus_Draw),
};

#undef PROC

}  // namespace

std::span<const a_sv_proc_row> Intf_SV_Procs() { return kProcs; }

void SV_Begin_Interaction() { pending_op = OP_NOP; }

void SV_End_Interaction() {
  // The editing phases are taken as the range from PAINT_PHASE to TEXT_PHASE, so this test depends
  // on the phase enum's order.
  if (g_doc.doc_open && gs.curr_phase >= PAINT_PHASE && gs.curr_phase <= TEXT_PHASE) {
    SV_Observe("Current_Unit_UpToDate", 0);
    Current_Unit_UpToDate();
  }
  // Settles the state variables before the hilites are computed from them.
  SV_Finish();
  SV_Observe("Intf_CheckHilites", 0);
  Intf_CheckHilites();
  // pending_op stays OP_NOP unless the action set it, so an action with no op adds no history
  // step.
  if (pending_op != OP_NOP) {
    SV_Observe("History_Emit", pending_op);
    History_Emit(pending_op);
  }
  SV_Finish();
}
