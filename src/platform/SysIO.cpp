/*
 * Maps the toolbox-style file calls onto the host layer. Each call first checks that the record's
 * name holds a NUL (Name_Of), then hands the text to a Host_* routine. Host int descriptors reach
 * callers as 32-bit handles through To_Handle and come back through To_Host. Host sizes and
 * positions are 64-bit and are cut to 32 bits on the way out. File types come only from a suffix
 * table compared without regard to case, which both File_GetInfo2 and Enumerate_Local_Files use.
 * SysIO_Init fills boot_directory once.
 */
#include "platform/SysIO.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "host/HostFiles.h"
#include "host/HostFolders.h"
#include "platform/MString.h"
#include "platform/SysErr.h"
#include "platform/SysVol.h"

a_filename boot_directory = {0};

namespace {

// The path text of a record, or nullptr when it holds no NUL (a corrupt
// record must not send a read past its end to the system).
const char* Name_Of(const FSSpec& path) {
  // The whole array is searched, so a name is used only when its NUL lies within the PATH_CAPACITY
  // bytes.
  if (std::memchr(path.name, 0, sizeof path.name) == nullptr) return nullptr;
  return path.name;
}

// Every negative host value becomes NULL_FD, so -1 gives 0xFFFFFFFF, while 3 stays 3.
a_fd To_Handle(int fd) { return fd < 0 ? NULL_FD : a_fd(uint32(fd)); }

// NULL_FD and any handle above INT_MAX (which To_Handle never makes) both reach the host as
// HOST_NO_FD, the single failure value.
int To_Host(a_fd fd) { return fd == NULL_FD || fd > uint32(INT_MAX) ? HOST_NO_FD : int(fd); }

// Only the top is clamped: 3,000,000,000 gives 2147483647. Callers pass values already checked to
// be non-negative.
int32 Clamp32(int64 v) { return v > int64(INT32_MAX) ? INT32_MAX : int32(v); }

// Stops at the first NUL or at the end of the span, so a span with no NUL gives all its bytes.
std::string Span_Text(CStrSpan s) {
  size_t n = 0;
  while (n < s.size() && s[n] != 0) n++;
  return std::string(s.data(), n);
}

// ASCII letters only. Every other byte, UTF-8 included, passes unchanged.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

struct Suffix_Type {
  const char* suffix;
  OSType type;
};
// Searched in order and the first match wins. The suffixes are upper case and are compared through
// Upper, so "x.jpg" gets the JPEG type.
constexpr Suffix_Type kSuffixTypes[] = {
    {".BMP", FourCC("BMP ")},  {".LBM", FourCC("ILBM")}, {".GIF", FourCC("GIFf")},
    {".JPG", FourCC("JPEG")},  {".JPEG", FourCC("JPEG")}, {".JPE", FourCC("JPEG")},
    {".JFIF", FourCC("JPEG")}, {".TIFF", FourCC("TIFF")}, {".TIF", FourCC("TIFF")},
    {".CD4", FourCC("DISC")},
};

// The folder the program runs in; "" when it cannot be told.
std::string Working_Folder() {
  // Starts at 4096 bytes and doubles on ERANGE for at most six tries (up to 131072). Any other
  // error ends the search at once.
  std::vector<char> buf(4096);
  for (int tries = 0; tries < 6; ++tries) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) return std::string(buf.data());
    if (errno != ERANGE) break;
    buf.resize(buf.size() * 2);
  }
  return std::string();
}

// The folder as the system finds it (links followed); "" when it cannot.
std::string Real_Folder(const std::string& folder) {
  // With a null buffer realpath allocates the result, which is freed here. A missing folder or an
  // unreadable step gives "".
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return std::string();
  std::string out(real);
  std::free(real);
  return out;
}

}  // namespace

void SysIO_Init() { Calc_Boot_Dir(boot_directory); }

bool8 Full_Path_From_Text(FSSpec& path, const char* text) {
  // A null text counts as empty. An empty text skips both blocks and is stored as it is.
  std::string full = text != nullptr ? text : "";
  if (!full.empty() && full[0] != '/') {
    const std::string cwd = Working_Folder();
    // When the working folder is unknown the relative text stays relative, and the next block is
    // skipped because it does not begin with '/'.
    if (!cwd.empty()) full = cwd + "/" + full;
  }
  if (!full.empty() && full[0] == '/') {
    // The folder part is resolved as the system resolves it, so that
    // "link/../x" names the file the system would open; the file's own name
    // stays as given (a link keeps its name). A folder that does not exist
    // is tidied by its text.
    std::string tidy = Host_Tidy_Path(full);
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    // Trailing slashes were dropped first, so "/a/b/" splits into folder "/a" and leaf "b". "/"
    // alone gives slash 0 and an empty leaf, which rebuilds to "/".
    const size_t slash = full.find_last_of('/');
    const std::string leaf = full.substr(slash + 1);
    if (leaf != "." && leaf != "..") {
      // For "/tmp/lnk/../x", "/tmp/lnk/.." is resolved with the link followed and "x" is added
      // back. A folder of "/" adds no extra slash.
      const std::string folder = Real_Folder(slash == 0 ? std::string("/") : full.substr(0, slash));
      if (!folder.empty()) tidy = (folder == "/" ? std::string() : folder) + "/" + leaf;
    } else {
      // A leaf of "." or ".." names a folder, so the whole text is resolved: "/a/b/.." gives "/a".
      const std::string whole = Real_Folder(full);
      if (!whole.empty()) tidy = whole;
    }
    full = tidy;
  }
  return Path_From_Text(path, full.c_str());
}

bool8 Path_From_Text(FSSpec& path, const char* text) {
  // Zero volume and parent mark the name as a complete path. Success is whatever mStrAssign
  // reports.
  path.vRefNum = 0;
  path.parID = 0;
  return mStrAssign(path.name, text != nullptr ? std::string(text) : std::string());
}

a_fd File_Open(const FSSpec& path, uint32 perm) {
  const char* name = Name_Of(path);
  if (name == nullptr) return NULL_FD;
  // Only the two generic bits are mapped; other bits of perm are ignored. The file must already
  // exist.
  uint32 access = 0;
  if (perm & GENERIC_READ) access |= HOST_READ;
  if (perm & GENERIC_WRITE) access |= HOST_WRITE;
  return To_Handle(Host_Open(name, access, HOST_OPEN_EXISTING));
}

OSErr File_Create(bool8 overwrite, const FSSpec& path, OSType, OSType) {
  const char* name = Name_Of(path);
  if (name == nullptr) return errFailed;
  // overwrite chooses between replacing the file and failing on an existing one. The handle is
  // closed at once, so only the file's presence is the result; creator and type are not used.
  int fd = Host_Open(name, HOST_WRITE, overwrite ? HOST_CREATE_ALWAYS : HOST_CREATE_NEW);
  if (fd == HOST_NO_FD) return errFailed;
  Host_Close(fd);
  return noErr;
}

OSErr File_Create_Temp(OSType, OSType, CStrSpan basename, FSSpec& path, a_fd& fd) {
  // The handle is nulled first, so every failure leaves the caller with the null handle.
  fd = NULL_FD;
  FSSpec folder;
  // The file goes in the system folder under basename. A failed join fails before anything is
  // opened.
  if (!Find_System_Dir(folder) || !Concat_Path(folder, basename, path)) return errFailed;
  int h = Host_Open(path.name, HOST_READ | HOST_WRITE, HOST_CREATE_ALWAYS);
  if (h == HOST_NO_FD) return errFailed;
  fd = To_Handle(h);
  return noErr;
}

void File_Close(a_fd fd) { Host_Close(To_Host(fd)); }

a_fd File_OpenRF(const FSSpec&, uint32) {
  QUIT();
  return NULL_FD;
}

OSErr File_Delete(const FSSpec& path) {
  const char* name = Name_Of(path);
  return name != nullptr && Host_Delete(name) ? noErr : errFailed;
}

bool8 File_Exists(const FSSpec& path) {
  const char* name = Name_Of(path);
  return name != nullptr && Host_Exists(name);
}

OSErr Copy_File(const FSSpec& src_path, const FSSpec& dst_path) {
  const char* src = Name_Of(src_path);
  const char* dst = Name_Of(dst_path);
  if (src == nullptr || dst == nullptr) return errFailed;
  return Host_Copy_File(src, dst) ? noErr : errFailed;
}

OSErr Get_Temp_Filename(FSSpec& path) {
  path.vRefNum = 0;
  path.parID = 0;
  // The name is emptied first, so a failure leaves an empty record.
  path.name[0] = 0;
  std::string name;
  int fd = Host_Temp_File(Host_Temp_Dir().c_str(), "TMP", name);
  if (fd == HOST_NO_FD) return errFailed;
  Host_Close(fd);
  if (!mStrAssign(path.name, name)) {
    // A temporary name too long for the record would be lost, so the file just made is deleted
    // rather than left behind.
    Host_Delete(name.c_str());
    return errFailed;
  }
  return noErr;
}

OSErr File_Read(a_fd fd, void* buf, uint32 nbytes) {
  // A zero-byte read succeeds without touching the handle, even a null one.
  if (nbytes == 0) return noErr;
  int64 got = Host_Read(To_Host(fd), buf, nbytes);
  if (got < 0) return errFailed;
  // Fewer bytes than asked for: the block is not whole, which the caller must
  // hear about rather than go on with a partly filled buffer.
  return uint64(got) == nbytes ? noErr : eofErr;
}

OSErr File_Read2(a_fd fd, void* buf, uint32& nbytes) {
  if (nbytes == 0) return noErr;
  int64 got = Host_Read(To_Host(fd), buf, nbytes);
  if (got < 0) {
    nbytes = 0;
    return errFailed;
  }
  nbytes = uint32(got);
  // Only a read of zero bytes counts as the end. Any partial count is success, with nbytes telling
  // how many.
  return got == 0 ? eofErr : noErr;
}

OSErr File_Write(a_fd fd, const void* buf, uint32 nbytes) {
  // A zero-byte write still reports a null handle as a failure.
  if (nbytes == 0) return To_Host(fd) == HOST_NO_FD ? errFailed : noErr;
  return Host_Write(To_Host(fd), buf, nbytes) ? noErr : errFailed;
}

int32 File_GetPos(a_fd fd) {
  int64 p = Host_Tell(To_Host(fd));
  return p < 0 ? -1 : Clamp32(p);
}

OSErr File_SetPos(a_fd fd, int32 pos) {
  // A negative position is refused before it reaches the host seek.
  if (pos < 0) return errFailed;
  return Host_Seek(To_Host(fd), pos) < 0 ? errFailed : noErr;
}

int32 File_GetEOF(a_fd fd) {
  int64 n = Host_Size(To_Host(fd));
  return n < 0 ? -1 : Clamp32(n);
}

int32 File_GetSize(const FSSpec& file) {
  a_fd fd = File_Open(file, GENERIC_READ);
  // A file that cannot be opened, or whose size cannot be read, counts as size 0.
  if (Is_Null_Fd(fd)) return 0;
  int32 n = File_GetEOF(fd);
  File_Close(fd);
  return n < 0 ? 0 : n;
}

void File_SetEOF(a_fd, int32) {}
void File_ClipEOF(a_fd) {}

bool8 Matches_Suffix(CStrSpan filename, CStrSpan suffix) {
  int32 n = mStrLength(filename);
  int32 k = mStrLength(suffix);
  // The name must be longer than the suffix, so ".BMP" alone does not match ".BMP". "A.BMP" (n 5,
  // k 4) compares bytes 1 to 4.
  if (n <= k) return false;
  for (int32 i = 0; i < k; i++) {
    if (Upper(filename[size_t(n - k + i)]) != Upper(suffix[size_t(i)])) return false;
  }
  return true;
}

bool8 File_GetInfo2(CStrSpan name, OSType& file_creator, OSType& file_type, uint16& file_flags) {
  file_creator = FourCC("????");
  file_type = FourCC("????");
  file_flags = 0;
  if (mStrLength(name) > 4) {
    for (const Suffix_Type& st : kSuffixTypes) {
      // The span length counts the NUL, as mStrLength expects of a terminated span.
      if (Matches_Suffix(name, CStrSpan(st.suffix, std::strlen(st.suffix) + 1))) {
        file_type = st.type;
        break;
      }
    }
  }
  return true;
}

bool8 File_GetInfo(const FSSpec& file, OSType& file_creator, OSType& file_type,
                   uint16& file_flags) {
  return File_GetInfo2(file.name, file_creator, file_type, file_flags);
}

bool8 File_GetDate(const FSSpec& path, a_datetime_rec& datetime) {
  const char* name = Name_Of(path);
  std::time_t t;
  if (name == nullptr || !Host_File_MTime(name, t)) return false;
  std::tm tm;
  if (::localtime_r(&t, &tm) == nullptr) return false;
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  datetime.year = int16(tm.tm_year + 1900);
  datetime.month = int16(tm.tm_mon + 1);
  datetime.day = int16(tm.tm_mday);
  datetime.hour = int16(tm.tm_hour);
  datetime.minute = int16(tm.tm_min);
  // A leap second (60) is held at 59.
  datetime.second = int16(tm.tm_sec > 59 ? 59 : tm.tm_sec);
  datetime.dayOfWeek = int16(tm.tm_wday);
  return true;
}

bool8 File_GetStamp(const FSSpec& path, a_file_stamp& stamp) {
  // The stamp is zeroed first, so every failure leaves an all-zero stamp.
  stamp = a_file_stamp{};
  const char* name = Name_Of(path);
  struct stat st {};
  if (name == nullptr || name[0] == 0 || ::stat(name, &st) != 0) return false;
  stamp.dev = uint64(st.st_dev);
  stamp.ino = uint64(st.st_ino);
  stamp.size = int64(st.st_size);
  stamp.mtime_sec = int64(st.st_mtim.tv_sec);
  stamp.mtime_nsec = int64(st.st_mtim.tv_nsec);
  return true;
}

// Linux has no hidden attribute (a leading dot is part of the name, and
// renaming would change the caller's path), so hiding is reported as not
// done. "Normal" attributes mean writable, as clearing read-only does.
bool8 File_SetFlags(const FSSpec& file, uint16 targ_flags) {
  const char* name = Name_Of(file);
  if (name == nullptr || !Host_Exists(name)) return false;
  // The existence check comes first. A request to hide is then refused even when it comes with
  // other flags.
  if (targ_flags & kIsInvisible) return false;
  return Host_Set_Writable(name);
}

bool8 Path_To_Name(const FSSpec& path, StrSpan name) { return Extract_Filename(name, path); }

bool8 Name_To_Path(int16 vol, CStrSpan name, FSSpec& path) {
  std::string text = Span_Text(name);
  std::string full;
  if (vol > 0) {
    FSSpec root;
    // vol counts from 1 and Find_Root_Dir from 0, so vol 1 asks for drive 0.
    if (!Find_Root_Dir(root, int16(vol - 1))) {
      Path_From_Text(path, "");
      return false;
    }
    // Leading separators of either kind are skipped so the root is not followed by a doubled
    // slash: "\DATA\X" becomes root + "/DATA\X".
    size_t skip = 0;
    while (skip < text.size() && (text[skip] == '/' || text[skip] == '\\')) skip++;
    full = std::string(root.name) + "/" + text.substr(skip);
  } else {
    full = text;
  }
  return Path_From_Text(path, full.c_str());
}

bool8 Enumerate_Local_Files(a_file_proc fileproc, const FSSpec& inpath, OSType targ_ftype,
                            OSType) {
  const char* folder = Name_Of(inpath);
  if (folder == nullptr || fileproc == nullptr) return false;
  std::vector<std::string> names;
  if (!Host_List_Dir(folder, names)) return false;
  bool8 whole = true;
  // A fixed order, so "the first file that matches" means the same on every run.
  std::sort(names.begin(), names.end());
  // A top byte of '?' takes every entry without looking up its type.
  bool every = char(targ_ftype >> 24) == '?';
  for (const std::string& n : names) {
    CStrSpan entry(n.c_str(), n.size() + 1);
    if (!every) {
      OSType creator, type;
      uint16 flags;
      File_GetInfo2(entry, creator, type, flags);
      if (type != targ_ftype) continue;
    }
    FSSpec path;
    // An entry whose joined path does not fit is dropped. The walk goes on, but the result becomes
    // false.
    if (!Concat_Path(inpath, entry, path)) {
      whole = false;
      continue;
    }
    fileproc(path);
  }
  return whole;
}

void Calc_Boot_Dir(StrSpan mydocs) {
  if (mydocs.empty()) return;
  // Cleared first, so a failed lookup leaves an empty folder name.
  mydocs[0] = 0;
  std::string docs;
  if (Host_Documents_Dir(docs)) mStrAssign(mydocs, docs);
}
