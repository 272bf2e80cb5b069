/*
 * Runs the host's open, save and folder dialogs and builds their filter lists. A filter list is
 * assembled as text with '\1' between fields, turned into NUL separators by Replace_Delimiters,
 * and parsed back into host filters by Extract and Parse_Filters; an empty description ends the
 * list. Ask_Get_Path keeps the caller's hook in file-level state, so Preview_Event, called from
 * inside the dialog, can pass preview messages on and record the selection that Ask_Get_Selection
 * hands out. Ask_Put_Path ties the chosen filter to a file format and forces that format's suffix
 * on the name, both inside the dialog and after it returns.
 */
#include "platform/SysIONav.h"

#include <cstring>
#include <vector>

#include "host/HostFileDialog.h"
#include "host/HostLaunch.h"
#include "platform/MString.h"
#include "platform/Resources.h"
#include "platform/SysDlog.h"
#include "platform/SysErr.h"
#include "platform/SysLoop.h"
#include "platform/SysVol.h"
#include "platform/VoskErr.h"

namespace {

// Set by each Ask_Get_Path. Preview_Event forwards messages to it.
a_get_hook_proc g_hook = nullptr;
// True from a preview start until its end. Selection and end messages reach the hook only while it
// is set, so a hook never sees them without the start first.
bool8 g_hook_init = false;
FSSpec* g_path_ptr = nullptr;
bool8 g_first_get = true;
// Only the first save dialog is pointed at boot_directory; later ones open where the host chooses.
bool8 g_first_put = true;
FSSpec g_selection{};  // the one file selected in the open dialog now

// Separates fields while a list is being built. Replace_Delimiters turns each one into NUL
// afterwards.
constexpr char kDelim = '\1';
constexpr int16 kFormatNamesList = 80;  // item format + 1: the format's name
constexpr int16 kDialogStrings = 200;
constexpr int16 kAllFilesItem = 412;
// A larger suffix list is shown as one fixed combined filter.
constexpr size_t kMaxPairs = 11;

// One suffix per format, indexed by a_file_format; ForceSuffixF writes these. Both BMP formats
// share ".BMP", and both GIF formats share ".GIF".
constexpr const char* kSuffixTable[kNumFileFormats] = {".CD4", ".PCT", ".BMP", ".BMP", ".LBM", ".GIF",
                                                       ".GIF", ".JPG", ".TIF", ".PSD", ".TXT"};

// Parallel to kSuffixTable. Several patterns for one format are separated by commas.
constexpr const char* kFilterPatterns[kNumFileFormats] = {
    "*.CD4", "*.PICT,*.PCT", "*.BMP", "*.BMP", "*.LBM", "*.GIF", "*.GIF", "*.JPEG,*.JPG,*.JPE,*.JFIF",
    "*.TIFF,*.TIF", "*.PSD", "*.TXT"};

std::string Span_Str(CStrSpan s) { return std::string(s.data(), size_t(mStrLength(s))); }

bool Valid_Format(int32 f) { return f >= 0 && f < kNumFileFormats; }

// The suffixes a name of the format may already carry; empty for the
// formats that have no rule.
std::vector<const char*> Format_Suffixes(int32 format) {
  // Each suffix listed is accepted as it stands. FMT_BMP2, FMT_ILBM and both GIF formats fall to
  // the default and have no rule.
  switch (format) {
    case FMT_DISC: return {".CD4"};
    case FMT_PICT: return {".PICT", ".PCT"};
    case FMT_BMP: return {".BMP"};
    case FMT_JPEG: return {".JPEG", ".JPG", ".JPE", ".JFIF"};
    case FMT_TIFF: return {".TIFF", ".TIF"};
    case FMT_PSD: return {".PSD"};
    case FMT_TEXT: return {".TXT"};
    default: return {};
  }
}

// The suffix text of a pair: at most its 10 bytes, up to the NUL.
std::string Pair_Suffix(const a_type_suffix& p) {
  // Bounded by the array, so a suffix that fills all its bytes without a NUL still stops at its
  // end.
  return std::string(p.suffix, strnlen(p.suffix, sizeof p.suffix));
}

bool Same_Suffix(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

// A NUL-separated filter list as the host dialog's filters.
std::vector<HostFileFilter> Parse_Filters(const std::string& list) {
  std::vector<HostFileFilter> out;
  std::string_view ptr(list);
  std::string desc, pats;
  // With "Pictures\0*.BMP\0\0" the first pass takes "Pictures" and "*.BMP". The next Extract meets
  // the final NUL, yields an empty description, and the loop ends.
  while (Extract(desc, ptr) && !desc.empty()) {
    Extract(pats, ptr);
    out.push_back({desc, Host_File_Split_Patterns(pats)});
  }
  return out;
}

// The formats of a set, in format order.
std::vector<a_file_format> Enabled_Formats(a_file_format_set set) {
  std::vector<a_file_format> out;
  for (int16 f = 0; f < kNumFileFormats; ++f)
    if (set & Format_Bit(a_file_format(f))) out.push_back(a_file_format(f));
  return out;
}

struct Put_Finish {
  std::vector<a_file_format> formats;
};

// The save dialog's name, made to carry the suffix of the format chosen
// before the dialog checks it: so the file asked about for replacing is the
// one that will be written.
std::string Finish_Put_Name(const std::string& path, int32 filter, void* data) {
  const auto* fin = static_cast<const Put_Finish*>(data);
  // A filter index outside the enabled formats leaves the typed name as it is.
  if (filter < 0 || size_t(filter) >= fin->formats.size()) return path;
  const a_file_format f = fin->formats[size_t(filter)];
  // Checking first keeps ForceSuffixF from reaching its QUIT for a format with no rule.
  if (Format_Suffixes(f).empty()) return path;  // no rule: left to the caller's own check
  // Sixteen spare bytes give room for the longest suffix to be added. An empty result falls back
  // to the name as typed.
  std::vector<char> buf(path.size() + 16, 0);
  std::memcpy(buf.data(), path.data(), path.size());
  ForceSuffixF(StrSpan(buf.data(), buf.size()), f);
  if (buf[0] == 0) return path;
  return std::string(buf.data());
}

// The open dialog's preview: its start, each new selection and its end
// reach the caller's hook as its messages -1, 100 and -2.
void Preview_Event(HWND dialog, int32 message, const std::string& path, void*) {
  switch (message) {
    case HOST_FD_PREVIEW_START:
      // The selection is emptied at start and end, so Ask_Get_Selection reports nothing outside a
      // preview.
      Path_From_Text(g_selection, "");
      g_hook_init = true;
      if (g_hook != nullptr) g_hook(NAV_PREVIEW_ITEM, dialog, -1);
      break;
    case HOST_FD_PREVIEW_SELECT:
      // A path too long for the record leaves the selection empty instead of partly set.
      if (!Path_From_Text(g_selection, path.c_str())) Path_From_Text(g_selection, "");
      if (g_hook != nullptr && g_hook_init) g_hook(NAV_PREVIEW_ITEM, dialog, 100);
      break;
    case HOST_FD_PREVIEW_END:
      if (g_hook != nullptr && g_hook_init) g_hook(NAV_PREVIEW_ITEM, dialog, -2);
      g_hook_init = false;
      Path_From_Text(g_selection, "");
      break;
    default:
      break;
  }
}

}  // namespace

bool8 Ask_Get_Selection(FSSpec& spec) {
  spec = g_selection;
  // True only while a selection is held.
  return spec.name[0] != 0;
}

void SysIONav_Init() {
  g_first_get = true;
  g_first_put = true;
  g_hook = nullptr;
  g_hook_init = false;
  g_path_ptr = nullptr;
  Path_From_Text(g_selection, "");
}

// --- Filters ---

void Replace_Delimiters(std::string& ss) {
  for (char& c : ss)
    if (c == kDelim) c = 0;
}

bool8 Extract(std::string& ss, std::string_view& ptr) {
  ss.clear();
  if (ptr.empty()) return false;
  // Returns false only when nothing is left. A last field with no NUL takes the rest: "A\0B" gives
  // "A", then "B", then false.
  const size_t k = ptr.find('\0');
  if (k == std::string_view::npos) {
    ss.assign(ptr);
    ptr = std::string_view();
  } else {
    ss.assign(ptr.substr(0, k));
    ptr.remove_prefix(k + 1);
  }
  return true;
}

void Get_Translated_Str(StrSpan string, int16 id, int16 ix) {
  if (string.empty()) return;
  string[0] = 0;
  // The translated list's id is the base id plus the language: id 80 with language 3 reads list
  // 83. The base list is used when the language adds nothing, when the id would pass 32767, or
  // when the translated entry is empty.
  const int32 translated = int32(id) + Current_Language();
  if (translated != id && translated <= 32767) GetIndString(string, int16(translated), ix);
  if (string[0] == 0) GetIndString(string, id, ix);
}

void Calc_Filter_List(std::string& ss, a_file_format_set enabled) {
  ss.clear();
  for (a_file_format f : Enabled_Formats(enabled)) {
    Str255 name;
    Get_Translated_Str(name, kFormatNamesList, int16(f + 1));
    ss += Span_Str(name);
    ss += kDelim;
    ss += kFilterPatterns[f];
    ss += kDelim;
  }
  // One more separator after the last pair makes the empty description that ends the list. With
  // only FMT_BMP enabled the result is "<name>\0*.BMP\0\0".
  ss += kDelim;
  Replace_Delimiters(ss);
}

void SuffixList_To_Filter(std::string& filter, std::span<const a_type_suffix> s) {
  // Beyond kMaxPairs the pairs are not read at all, and one fixed picture filter is used.
  if (s.size() > kMaxPairs) {
    filter = std::string("BMP, GIF, JPG, PCT, PNG...") + kDelim +
             "*.BMP;*.RLE;*.GIF;*.JPG;*.JPEG;*.PIC;*.PCT;*.PNG;*.TGA;*.TIF;*.TIFF;*.LBM;*.PSD" + kDelim + kDelim;
    Replace_Delimiters(filter);
    return;
  }
  std::string desc, pattern;
  bool first = true;
  for (size_t i = 0; i < s.size(); ++i) {
    const std::string suffix = Pair_Suffix(s[i]);
    // A suffix repeated for another file type is listed once. The whole
    // suffix is compared: ".TIFF" after ".TIF" is a suffix of its own.
    if (i > 0 && Same_Suffix(suffix, Pair_Suffix(s[i - 1]))) continue;
    if (!first) {
      desc += ", ";
      pattern += ";";
    }
    first = false;
    // A suffix beginning with '?' stands for all files. It shows the translated "all files" text
    // and matches "*.*".
    if (!suffix.empty() && suffix[0] == '?') {
      Str255 all;
      Get_Translated_Str(all, kDialogStrings, kAllFilesItem);
      desc += Span_Str(all);
      pattern += "*.*";
    } else {
      desc += (!suffix.empty() && suffix[0] == '.') ? suffix.substr(1) : suffix;
      pattern += "*" + suffix;
    }
  }
  filter = desc + kDelim + pattern + kDelim + kDelim;
  Replace_Delimiters(filter);
}

// --- Suffixes ---

const char* Format_Suffix(a_file_format format) {
  // An unknown format reaches QUIT and gets ".CD4".
  if (!Valid_Format(format)) {
    QUIT();
    return ".CD4";
  }
  return kSuffixTable[format];
}

void ForceSuffixF(StrSpan name, a_file_format format) {
  const std::vector<const char*> suffixes = Format_Suffixes(format);
  if (suffixes.empty()) {
    QUIT();
    return;
  }
  // A name that already ends in any accepted suffix is left alone, so "x.jpe" stays. "x.png" as
  // JPEG gets kSuffixTable's ".JPG".
  for (const char* suf : suffixes)
    if (Matches_Suffix(name, CStrSpan(suf, std::strlen(suf) + 1))) return;
  const char* table = kSuffixTable[format];
  Replace_Suffix(name, CStrSpan(table, std::strlen(table) + 1));
}

// --- Dialogs ---

int16 Ask_Get_Path(bool8 preview, CStrSpan prompt, OSType /*creator*/, std::span<const a_type_suffix> typesuff,
                   int16 /*key*/, a_preview_proc previewinit, a_preview_proc previewstop,
                   a_preview_file_proc /*previewfile*/, a_get_hook_proc hook, int16 maxnpath, FSSpec* path_ptr) {
  // With no slot to fill, 0 is returned and no dialog is shown.
  if (path_ptr == nullptr || maxnpath < 1) return 0;
  g_hook = hook;
  g_hook_init = false;
  g_path_ptr = path_ptr;
  // Every slot is cleared, so slots beyond the returned count hold empty names.
  for (int16 i = 0; i < maxnpath; ++i) {
    path_ptr[i].vRefNum = 0;
    path_ptr[i].parID = 0;
    std::memset(path_ptr[i].name, 0, sizeof path_ptr[i].name);
  }
  std::string filter;
  SuffixList_To_Filter(filter, typesuff);

  HostFileDialogParams p;
  p.mode = HOST_FD_OPEN;
  p.owner = main_hwnd;
  p.title = Span_Str(prompt);
  p.filters = Parse_Filters(filter);
  p.multi = maxnpath > 1;
  p.max_path = PATH_CAPACITY - 1;
  // The preview is the hook's to draw: a user item the hook installs its
  // drawing procedure in, and the text line under it.
  const bool with_preview = preview && hook != nullptr;
  // The preview needs a hook to draw it. previewinit runs before the dialog and previewstop after
  // it, only in this case.
  if (with_preview) {
    p.preview_class = kClassUser;
    p.preview_id = NAV_PREVIEW_ITEM;
    p.on_preview = Preview_Event;
    if (previewinit != nullptr) previewinit();
  }
  HostFileDialogResult r;
  Init_External();
  const bool ok = Host_File_Dialog(p, r);
  Stop_External();
  if (with_preview && previewstop != nullptr) previewstop();
  // Cleared in case the dialog closed without an end message, so a later preview starts clean.
  g_hook_init = false;
  g_first_get = false;
  if (!ok) return 0;

  int16 count = 0;
  for (const std::string& path : r.paths) {
    if (count >= maxnpath) break;
    // A path too long for a record takes no slot, so the count can be smaller than the number
    // chosen.
    if (Path_From_Text(path_ptr[count], path.c_str())) ++count;
  }
  return count;
}

bool8 Ask_Put_Path(CStrSpan prompt, CStrSpan defname, int16 /*key*/, a_put_customize& custom, FSSpec& path) {
  std::string filter;
  Calc_Filter_List(filter, custom.formats_enabled);
  Put_Finish fin{Enabled_Formats(custom.formats_enabled)};
  int32 start = 0;
  // The dialog opens on custom.format's position among the enabled formats, or on the first when
  // it is not enabled.
  for (size_t i = 0; i < fin.formats.size(); ++i)
    if (fin.formats[i] == custom.format) start = int32(i);

  Path_From_Text(path, Span_Str(defname).c_str());
  ForceSuffixF(path.name, custom.format);

  HostFileDialogParams p;
  p.mode = HOST_FD_SAVE;
  p.owner = main_hwnd;
  p.title = Span_Str(prompt);
  if (g_first_put) p.folder = Span_Str(boot_directory);
  p.name = path.name;
  p.filters = Parse_Filters(filter);
  p.filter_index = start;
  p.confirm_overwrite = true;
  p.max_path = PATH_CAPACITY - 1;
  p.finish_name = Finish_Put_Name;
  p.finish_data = &fin;
  HostFileDialogResult r;
  Init_External();
  const bool ok = Host_File_Dialog(p, r);
  Stop_External();
  g_first_put = false;
  if (!ok || r.paths.empty() || r.paths[0].empty()) return false;

  if (r.filter_index >= 0 && size_t(r.filter_index) < fin.formats.size())
    custom.format = fin.formats[size_t(r.filter_index)];
  FSSpec chosen;
  if (!Path_From_Text(chosen, r.paths[0].c_str())) return false;
  // Forced again on the returned path, since the host's result need not carry the suffix. An empty
  // name after this counts as failure.
  ForceSuffixF(chosen.name, custom.format);
  if (chosen.name[0] == 0) return false;
  path = chosen;
  return true;
}

bool8 Ask_Put_Folder(CStrSpan prompt, FSSpec& path) {
  Path_From_Text(path, "");
  HostFileDialogParams p;
  p.mode = HOST_FD_FOLDER;
  p.owner = nullptr;
  p.title = Span_Str(prompt);
  p.max_path = PATH_CAPACITY - 1;
  HostFileDialogResult r;
  Init_External();
  const bool ok = Host_File_Dialog(p, r);
  Stop_External();
  if (!ok || r.paths.empty() || r.paths[0].empty()) return false;
  // True only with a non-empty path that fits the record.
  return Path_From_Text(path, r.paths[0].c_str()) && path.name[0] != 0;
}

bool8 Internet_Send(const FSSpec& attachment) {
  const std::string file(attachment.name, strnlen(attachment.name, sizeof attachment.name));
  // A name beginning with '-' is refused so xdg-email cannot take it as an option.
  if (file.empty() || file[0] == '-') return false;
  const HostSpawnStatus st = Host_Spawn({"xdg-email", "--attach", file}, HOST_OPEN_WAIT_MS);
  // Success is the mail tool still running after the wait, or having exited with status 0.
  return st.result == HostSpawnResult::RUNNING || (st.result == HostSpawnResult::EXITED && st.exit_code == 0);
}
