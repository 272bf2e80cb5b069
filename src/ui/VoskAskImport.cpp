/*
 * Imports a file into the open document. Do_Import_Velmor uses the given path, or asks for one
 * when its name is empty, and refuses with a sound when no document is open, when `g_doc.up` is
 * null, or when it is a clone. It then keeps what was being typed and reads the file with
 * `Read_DISC`. A successful read records an `OP_IMPORT` history step. A refusal is explained by
 * Tell_Refusal, which picks one alert from the reader's defect bits.
 */
#include "ui/VoskAskImport.h"

#include <string>

#include "doc/ParsDISC.h"
#include "doc/ParsV3.h"
#include "doc/VoskDoc.h"
#include "doc/VoskHist.h"
#include "objects/VoskEdit.h"
#include "platform/SysIONav.h"
#include "platform/SysSound.h"
#include "platform/VoskDef.h"
#include "platform/VoskErr.h"

namespace {

constexpr int16 STR_OPEN = 120;  // the open dialog's prompt

// Why the reader refused the file, told the user.
void Tell_Refusal() {
  Sound_Effect(SND_NULL);
  const a_defect_set older =
      Defect_Bit(DEFECT_V3) | Defect_Bit(DEFECT_UNIT_MISSING) | Defect_Bit(DEFECT_UNIT_VERSION);
  // A refused count of V3 objects takes precedence over the older-format defects; the count goes
  // to the alert as its first parameter text.
  if ((defects & Defect_Bit(DEFECT_V3)) != 0 && V3_Objects_Refused() > 0) {
    const std::string n = std::to_string(V3_Objects_Refused());
    // The span's length includes the terminating zero.
    Param_Text(CStrSpan(n.c_str(), n.size() + 1), "", "", "");
    OK_Alert(false, ALERT_IMPORT_NO_ROOM);
  } else if ((defects & older) != 0) {
    OK_Alert(false, ALERT_IMPORT_DAMAGED);
  } else {
    OK_Alert(false, STR_CANT_READ);
  }
}

}  // namespace

bool8 Do_Import_Velmor(const FSSpec& path) {
  FSSpec chosen = path;
  // A first name byte of 0 means no path was given, so the open dialog is shown; cancelling it
  // ends the import.
  if (chosen.name[0] == 0) {
    Str255 prompt{};
    Get_DLOG_String(prompt, STR_OPEN);
    if (Ask_Get_Path(false, CStrSpan(prompt, sizeof prompt), FourCC("????"), IMPORT_FILE_TYPES, 0, nullptr,
                     nullptr, nullptr, nullptr, 1, &chosen) == 0)
      return false;
  }
  // The document is checked only after the file is chosen.
  if (!g_doc.doc_open || g_doc.up == nullptr || g_doc.up->clonef) {
    Sound_Effect(SND_NULL);
    return false;
  }
  // What was typed stays when the import is undone.
  Edit_Keep_Typing();
  if (!Read_DISC(chosen, true)) {
    Tell_Refusal();
    return false;
  }
  History_Emit(OP_IMPORT);
  return true;
}

// The menu command always passes an empty path, so it always asks for the file.
void Cmd_Import_Velmor(bool8, bool8) { (void)Do_Import_Velmor(FSSpec{}); }
