/*
 * Carries out the Win32 file, directory-search and attribute calls on POSIX descriptors and paths.
 * The exported calls at the end map a name to a POSIX path or a handle to its object, then pass
 * the work to helpers that report failure through the last error. Opening a file joins three
 * things in one handle object: the descriptor, the access granted, and a lease on a process-wide
 * table that imitates Windows share modes; deletes and renames ask the same table. Searches read
 * the whole folder at the first call and hand out the stored entries afterwards.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/paths.h"

#ifndef RENAME_NOREPLACE
// Headers of older C libraries lack this flag; the rename goes straight to the system call, so the
// value is all that is needed.
#define RENAME_NOREPLACE (1 << 0)
#endif

// The specific rights a caller may pass in place of the GENERIC_ ones; AccessBitsOf treats both
// forms alike.
#define FILE_READ_DATA_RIGHT 0x0001u
#define FILE_WRITE_DATA_RIGHT 0x0002u
#define FILE_APPEND_DATA_RIGHT 0x0004u
#define DELETE_RIGHT 0x00010000u

namespace zembrix::platform {

// ---------------------------------------------------------------------------------------------
// Sharing table: every open of this process by device and inode, with its access and share mode.

namespace {

// Access reduced to the three kinds that share modes speak of. They are separate bits, so one open
// can hold several.
enum AccessBits : DWORD { kRead = 1, kWrite = 2, kDelete = 4 };

// Appending counts as writing. GENERIC_READ with DELETE_RIGHT gives 1 | 4 = 5; a request with none
// of the tested rights gives 0, which Conflicts then ignores.
DWORD AccessBitsOf(DWORD desiredAccess) {
  DWORD bits = 0;
  if (desiredAccess & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA_RIGHT)) bits |= kRead;
  if (desiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA_RIGHT | FILE_APPEND_DATA_RIGHT))
    bits |= kWrite;
  if (desiredAccess & (GENERIC_ALL | DELETE_RIGHT)) bits |= kDelete;
  return bits;
}

// Windows' rule: each open's access must be allowed by every other open's share mode, both
// ways. Opens that touch no data (access 0) take no part.
bool Conflicts(DWORD heldAccess, DWORD heldShare, DWORD access, DWORD share) {
  if (heldAccess == 0 || access == 0) return false;
  auto denied = [](DWORD wanted, DWORD allowed) {
    return ((wanted & kRead) && !(allowed & FILE_SHARE_READ)) ||
           ((wanted & kWrite) && !(allowed & FILE_SHARE_WRITE)) ||
           ((wanted & kDelete) && !(allowed & FILE_SHARE_DELETE));
  };
  // Both directions matter. Say a writer holds the file and shares reading: a new reader that
  // shares just reading passes the first test, but the held write access is not in its share mode,
  // so the second test refuses it.
  return denied(access, heldShare) || denied(heldAccess, share);
}

// Identifies the file itself and not its name, so opens through different paths or hard links meet
// in the same table entry.
struct FileKey {
  dev_t device;
  ino_t inode;
  bool operator<(const FileKey& other) const {
    return device != other.device ? device < other.device : inode < other.inode;
  }
};

// What one open was granted and what it lets others do; both are needed later, since Conflicts
// tests in both directions.
struct ShareRecord {
  DWORD access;
  DWORD share;
};

// Holds the opens of this process by file. One mutex covers every method, so the conflict test and
// the registration in Acquire are a single step for other threads.
class ShareTable {
 public:
  // Registers the open unless it conflicts; returns the record's id (0 for a conflict).
  std::uint64_t Acquire(const FileKey& key, DWORD access, DWORD share) {
    std::lock_guard<std::mutex> guard(lock_);
    // Creates an empty set of records for a file not yet open. A conflict needs a held record, so
    // the early return below cannot leave an empty set behind.
    auto& records = opens_[key];
    for (const auto& held : records) {
      if (Conflicts(held.second.access, held.second.share, access, share)) return 0;
    }
    // Counting up before use makes the first id 1, which leaves 0 free to mean a conflict.
    std::uint64_t id = ++lastId_;
    records.emplace(id, ShareRecord{access, share});
    return id;
  }

  void Release(const FileKey& key, std::uint64_t id) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = opens_.find(key);
    if (it == opens_.end()) return;
    it->second.erase(id);
    // Dropping the file with its last record keeps the table from growing, and keeps a later file
    // that reuses the inode number from meeting old entries.
    if (it->second.empty()) opens_.erase(it);
  }

  // Whether an operation with the given access (a delete or a rename) is allowed now.
  bool Allows(const FileKey& key, DWORD access) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = opens_.find(key);
    // No open of this process holds the file, so nothing can object.
    if (it == opens_.end()) return true;
    for (const auto& held : it->second) {
      // The operation itself shares everything, so the second half of Conflicts cannot refuse it;
      // what decides is whether the held opens share the access. With kDelete, one holder lacking
      // FILE_SHARE_DELETE is enough for a refusal, unless that holder has access 0.
      if (Conflicts(held.second.access, held.second.share, access,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)) {
        return false;
      }
    }
    return true;
  }

 private:
  // Guards both the map and the id counter.
  std::mutex lock_;
  std::map<FileKey, std::map<std::uint64_t, ShareRecord>> opens_;
  std::uint64_t lastId_ = 0;
};

ShareTable& Shares() {
  static ShareTable* table = new ShareTable;  // files may be closed by static destructors
  return *table;
}

FileKey KeyOf(const struct stat& info) { return FileKey{info.st_dev, info.st_ino}; }

}  // namespace

// Ties a table record to an object's lifetime: destroying the lease removes the record. Copying is
// forbidden because two copies would release the same id.
class FileShareLease {
 public:
  FileShareLease(FileKey key, std::uint64_t id) : key_(key), id_(id) {}
  ~FileShareLease() { Shares().Release(key_, id_); }
  FileShareLease(const FileShareLease&) = delete;
  FileShareLease& operator=(const FileShareLease&) = delete;

 private:
  FileKey key_;
  std::uint64_t id_;
};

// Defined after the class so that the delete sees the full type and runs the destructor that
// releases the record.
void FileShareLeaseDeleter::operator()(FileShareLease* lease) const { delete lease; }

// Registers an already open descriptor. The key comes from fstat on the descriptor, so the record
// belongs to the file really opened, even if the path has since been given to another one. The
// descriptor stays with the caller on success and on failure.
FileShareLeasePtr AcquireFileShare(int fd, DWORD desiredAccess, DWORD shareMode) {
  struct stat info;
  if (fstat(fd, &info) != 0) {
    SetLastErrorFromErrno(errno);
    return nullptr;
  }
  FileKey key = KeyOf(info);
  std::uint64_t id = Shares().Acquire(key, AccessBitsOf(desiredAccess), shareMode);
  if (id == 0) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return nullptr;
  }
  // The record already exists at this point, so a failed allocation has to be undone by hand
  // below; otherwise the file would stay marked as open with no lease to release it.
  FileShareLeasePtr lease(new (std::nothrow) FileShareLease(key, id));
  if (!lease) {
    Shares().Release(key, id);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  return lease;
}

// ---------------------------------------------------------------------------------------------
// Wildcards: the rules of FindFirstFile. The pattern is rewritten as Windows does before it
// matches: '?' becomes "any character, or nothing at a dot or the end", '*' before a '.' stops
// at the name's last dot, and a '.' before a wildcard or at the end also matches the end of the
// name ("*." lists names without an extension). "*.*" is "*".

namespace {

// Token values start just past U+10FFFF, the last Unicode code point, so a compiled pattern can
// mix them with ordinary characters without confusion.
enum Token : char32_t {
  kStar = 0x110000,  // any run of characters
  kDosStar,          // any run, up to the name's last dot
  kDosQuestion,      // one character, or none at a dot or the end
  kDosDot,           // a dot, or the end of the name
};

// Yields one element per character, so that '?' consumes a whole character and not one byte of it.
// Text that does not convert is taken byte by byte, which keeps such names matchable.
std::u32string DecodeLenient(const std::string& text) {
  std::u32string out;
  std::u16string wide;
  if (Utf8ToUtf16(text, &wide)) {
    for (std::size_t i = 0; i < wide.size(); ++i) {
      char32_t c = wide[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
        // Joins a surrogate pair into one character: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. The increment of i skips the second half.
        c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
      }
      out += c;
    }
  } else {
    for (unsigned char byte : text) out += byte;  // not UTF-8: byte by byte
  }
  return out;
}

// Windows compares file names by their upper-case forms; here for ASCII and Latin-1 letters.
char32_t Fold(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // The lower-case Latin-1 letters lie 0x20 above their capitals. 0xF7 is the division sign and
  // not a letter, and 0xFF is left out because its capital lies outside Latin-1.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  return c;
}

// Turns the pattern into tokens by looking one character ahead. "*.txt" becomes kDosStar and the
// literal ".TXT"; "a.*" becomes 'A', kDosDot, kStar and so also matches plain "a". Literals are
// folded here, the name's characters during the match.
std::u32string CompilePattern(const std::string& pattern) {
  std::u32string source = DecodeLenient(pattern == "*.*" ? std::string("*") : pattern);
  std::u32string out;
  for (std::size_t i = 0; i < source.size(); ++i) {
    char32_t c = source[i];
    // Zero stands for the end of the pattern, which is how a final '.' is recognised below.
    char32_t next = i + 1 < source.size() ? source[i + 1] : 0;
    if (c == '?') {
      out += kDosQuestion;
    } else if (c == '*') {
      out += next == '.' ? kDosStar : kStar;
    } else if (c == '.' && (next == '?' || next == '*' || next == 0)) {
      out += kDosDot;
    } else {
      out += Fold(c);
    }
  }
  return out;
}

// Matches by trying the alternatives recursively and remembering the result for each pair of
// positions. Without that memory a pattern with several stars could take exponential time; with it
// the work is bounded by pattern length times name length. It keeps references, so both strings
// must outlive it.
class Matcher {
 public:
  Matcher(const std::u32string& pattern, const std::u32string& name)
      : pattern_(pattern), name_(name), memo_((pattern.size() + 1) * (name.size() + 1), -1) {
    // Without a dot this is npos, which no position equals, so kDosStar then runs to the end like
    // kStar.
    lastDot_ = name_.rfind(U'.');
  }

  bool Match(std::size_t p, std::size_t n) {
    // One row per pattern position, each with a column for the end of the name too. The vector is
    // not resized after construction, so the reference survives the recursion inside Compute.
    signed char& memo = memo_[p * (name_.size() + 1) + n];
    // -1 means not yet computed; 0 and 1 are results.
    if (memo < 0) memo = Compute(p, n) ? 1 : 0;
    return memo == 1;
  }

 private:
  bool Compute(std::size_t p, std::size_t n) {
    if (p == pattern_.size()) return n == name_.size();
    bool more = n < name_.size();
    char32_t token = pattern_[p];
    switch (token) {
      case kStar:
        // Either the star ends here, or it takes one more character and stays the current token.
        return Match(p + 1, n) || (more && Match(p, n + 1));
      case kDosStar:
        // The star may reach the last dot but not take it. For "*." and "a.txt" it stops at
        // position 1, kDosDot takes the dot, and the remaining "txt" makes the match fail; for
        // "readme" it runs to the end, where kDosDot matches nothing and the match succeeds.
        return Match(p + 1, n) || (more && n != lastDot_ && Match(p, n + 1));
      case kDosQuestion:
        if (more && name_[n] != '.') return Match(p + 1, n + 1);
        while (p < pattern_.size() && pattern_[p] == kDosQuestion) ++p;
        return Match(p, n);
      case kDosDot:
        if (more && name_[n] == '.') return Match(p + 1, n + 1);
        // With characters left that are not a dot, this token fails; at the end of the name it is
        // used up without taking anything.
        return !more && Match(p + 1, n);
      default:
        return more && Fold(name_[n]) == token && Match(p + 1, n + 1);
    }
  }

  const std::u32string& pattern_;
  const std::u32string& name_;
  std::vector<signed char> memo_;
  std::size_t lastDot_;
};

}  // namespace

// The strings are named locals because the matcher refers to them and does not copy them. The
// whole name must match, without regard to case as far as Fold goes.
bool MatchesWildcard(const std::string& pattern, const std::string& name) {
  std::u32string compiled = CompilePattern(pattern);
  std::u32string decoded = DecodeLenient(name);
  return Matcher(compiled, decoded).Match(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Helpers shared by the calls below.

namespace {

// ENOENT from a call on a path: a missing folder on the way reads as "path not found".
DWORD MissingError(const std::string& posixPath) {
  // Trailing slashes go first, or the entry would be taken for its own parent: "/a/b/" becomes
  // "/a/b" with the parent "/a". A bare name has the parent "." and "/x" has "/".
  std::string path = posixPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::size_t slash = path.find_last_of('/');
  std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat info;
  return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                      : ERROR_PATH_NOT_FOUND;
}

// Callers pass errno as an argument, so it is read before MissingError makes a stat call that
// could change it.
DWORD PathError(int err, const std::string& posixPath) {
  if (err == ENOENT) return MissingError(posixPath);
  return Win32ErrorFromErrno(err);
}

// Sets the error and hands back the caller's failure value, so that a failing path is one return
// statement whatever the return type.
template <typename T>
T FailWith(DWORD error, T result) {
  SetLastError(error);
  return result;
}

// The owner's write bit alone decides, whoever runs the process; group and other bits play no
// part.
bool IsReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

// The DOS marks that POSIX has no bits for are kept where a Linux file server keeps them: in
// the extended attribute user.DOSATTRIB, whose value begins with the attribute word as "0x"
// and hex digits, ending with a NUL (the whole value in its plain form, which the server also
// reads). The read-only mark is the write permission; the stored word repeats it for the server.
constexpr char kDosAttributeName[] = "user.DOSATTRIB";
// The read-only bit is left out on purpose, since its source is the file mode and not the stored
// word.
constexpr DWORD kDosMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

DWORD DosMarksOfValue(const char* value, std::size_t length) {
  // At least one digit must follow the prefix; a value in another form counts as having no marks.
  if (length < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return 0;
  DWORD word = 0;
  // Stops after eight digits, which fill the 32-bit word, or at the first character that is no hex
  // digit, such as the closing NUL. "0x27" gives 0x27, and the mask then drops the read-only bit
  // to leave 0x26.
  for (std::size_t i = 2; i < length && i < 10; ++i) {
    const char c = value[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) break;
    word = (word << 4) | static_cast<DWORD>(digit);
  }
  return word & kDosMarks;
}

// The stored marks of an entry; none where nothing is stored or the file system keeps none.
// Either the path or the descriptor names the entry.
DWORD StoredDosMarks(const char* posix, int fd = -1) {
  char value[256];
  const ssize_t length = fd >= 0 ? fgetxattr(fd, kDosAttributeName, value, sizeof value)
                                 : getxattr(posix, kDosAttributeName, value, sizeof value);
  // The length is passed on because the value need not end with a NUL.
  if (length > 0) return DosMarksOfValue(value, static_cast<std::size_t>(length));
  if (length < 0 && errno == ERANGE) {
    // A longer value (a server's own form) still begins with the word.
    std::vector<char> whole(65536);
    // The buffer has the largest size Linux allows for an extended attribute, so one retry is
    // enough.
    const ssize_t full = fd >= 0 ? fgetxattr(fd, kDosAttributeName, whole.data(), whole.size())
                                 : getxattr(posix, kDosAttributeName, whole.data(), whole.size());
    if (full > 0) return DosMarksOfValue(whole.data(), static_cast<std::size_t>(full));
  }
  return 0;
}

// Stores the marks (with the read-only mark) on an entry; no marks remove the value. ERROR_SUCCESS
// or the Win32 error: a file system that keeps no extended attributes cannot keep a mark, and
// saying so is better than a success that forgets it.
DWORD StoreDosMarks(const char* posix, int fd, DWORD marks, bool readOnly) {
  // Callers can pass a full attribute word. Read-only by itself counts as no marks, so it removes
  // the stored value instead of writing one.
  marks &= kDosMarks;
  int result;
  if (marks == 0) {
    result = fd >= 0 ? fremovexattr(fd, kDosAttributeName) : removexattr(posix, kDosAttributeName);
    if (result != 0 && (errno == ENODATA || errno == ENOTSUP)) result = 0;  // nothing was kept
  } else {
    char value[16];
    const int length =
        std::snprintf(value, sizeof value, "0x%x", marks | (readOnly ? FILE_ATTRIBUTE_READONLY : 0));
    const std::size_t size = static_cast<std::size_t>(length) + 1;  // with its NUL
    result = fd >= 0 ? fsetxattr(fd, kDosAttributeName, value, size, 0)
                     : setxattr(posix, kDosAttributeName, value, size, 0);
  }
  return result == 0 ? ERROR_SUCCESS : Win32ErrorFromErrno(errno);
}

// FILE_ATTRIBUTE_NORMAL is valid only by itself, so it is returned just when nothing else is set.
DWORD AttributesOf(const struct stat& info, DWORD marks) {
  DWORD attributes = marks & kDosMarks;
  if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (IsReadOnly(info)) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

FILETIME FileTimeOf(const timespec& time) { return FileTimeFromUnix(time.tv_sec, time.tv_nsec); }

// What Windows keeps as creation time has no portable match here; the last status change is
// the nearest the file system offers.
void TimesOf(const struct stat& info, FILETIME* creation, FILETIME* access, FILETIME* write) {
  if (creation) *creation = FileTimeOf(info.st_ctim);
  if (access) *access = FileTimeOf(info.st_atim);
  if (write) *write = FileTimeOf(info.st_mtim);
}

// Converts a wide argument for the search, telling a null pointer and text that is not valid
// UTF-16 apart by their errors.
bool Widen(const char16_t* text, std::string* out) {
  if (text == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!Utf16ToUtf8(text, out)) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  return true;
}

// What a file handle stands for. It owns the descriptor and the share lease, and its destructor
// closes the descriptor before the lease member is destroyed, so the share record lasts at least
// as long as the open file.
class FileObject : public KernelObject {
 public:
  FileObject(int fd, bool canRead, bool canWrite, FileShareLeasePtr lease)
      : fd_(fd), canRead_(canRead), canWrite_(canWrite), lease_(std::move(lease)) {}
  // The descriptor goes with the last user of the object, not at CloseHandle: a call still
  // running on another thread must not meet a descriptor number that was reused meanwhile.
  ~FileObject() override {
    if (fd_ >= 0) close(fd_);
  }

  int fd() const { return fd_; }
  bool canRead() const { return canRead_; }
  bool canWrite() const { return canWrite_; }

 private:
  int fd_;
  bool canRead_;
  bool canWrite_;
  FileShareLeasePtr lease_;
};

// The returned pointer keeps the object, and so the descriptor, alive for the whole call that
// looked it up, even if another thread closes the handle.
std::shared_ptr<FileObject> FileOf(HANDLE file) { return LookupHandleAs<FileObject>(file); }

constexpr DWORD kAllShares = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes a file made by CreateFile gets: those of the template when one is given (as
// Windows, the caller's are then ignored), else the caller's. False with the last error set
// when the template is no open file.
bool CreationAttributes(DWORD flagsAndAttributes, HANDLE templateFile, DWORD* attributes) {
  *attributes = flagsAndAttributes & (kDosMarks | FILE_ATTRIBUTE_READONLY);
  if (templateFile == nullptr || templateFile == INVALID_HANDLE_VALUE) return true;
  auto object = FileOf(templateFile);
  if (!object) return false;
  struct stat info;
  if (fstat(object->fd(), &info) != 0) return FailWith(Win32ErrorFromErrno(errno), false);
  *attributes = StoredDosMarks(nullptr, object->fd()) |
                (IsReadOnly(info) ? FILE_ATTRIBUTE_READONLY : 0);
  return true;
}

// The order is the point: check the arguments, open without truncating, check type and permission,
// take the share lease, and only then empty the file and set attributes. A refusal before the
// lease therefore leaves an existing file's content untouched. Until the handle object exists,
// each failure path has to close the descriptor itself.
HANDLE OpenFile(const std::string& posix, DWORD desiredAccess, DWORD shareMode,
                DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile) {
  // The range test works because the five dispositions are numbered consecutively, from CREATE_NEW
  // as 1 to TRUNCATE_EXISTING as 5.
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING || (shareMode & ~kAllShares)) {
    return FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  }
  DWORD created = 0;
  // The template is read before anything is opened, so a bad template handle creates and empties
  // nothing.
  if (disposition != OPEN_EXISTING && disposition != TRUNCATE_EXISTING &&
      !CreationAttributes(flagsAndAttributes, templateFile, &created)) {
    return INVALID_HANDLE_VALUE;
  }
  DWORD bits = AccessBitsOf(desiredAccess);
  // An open that asks for neither reading nor writing still gets an O_RDONLY descriptor below,
  // because POSIX needs some mode; these flags are what make ReadFile refuse it.
  bool canRead = (bits & kRead) != 0;
  bool canWrite = (bits & kWrite) != 0;
  if (disposition == TRUNCATE_EXISTING && !canWrite) {
    return FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  }
  // Non-blocking only while opening, so that a FIFO on the path cannot hang the caller.
  int flags = O_CLOEXEC | O_NONBLOCK | (canWrite ? (canRead ? O_RDWR : O_WRONLY) : O_RDONLY);
  // Made writable: the marks are stored first, and the permission is taken away after them.
  mode_t mode = 0666;
  bool backup = (flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) != 0;

  int fd = -1;
  bool existed = true;
  // Opening and creating are separate calls so that it is known whether the file existed. Between
  // them another process may create or delete it, in which case the loop tries again, up to eight
  // times so that it cannot run forever.
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    if (disposition == CREATE_NEW) {
      fd = open(posix.c_str(), flags | O_CREAT | O_EXCL, mode);
      existed = false;
      // CREATE_NEW has its own error for an existing name, so this is answered before the general
      // mapping.
      if (fd < 0 && errno == EEXIST) return FailWith(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
      break;
    }
    fd = open(posix.c_str(), flags);
    existed = true;
    // POSIX does not open a folder for writing. With the backup flag the folder is opened for
    // reading instead, so that the caller still gets a handle.
    if (fd < 0 && errno == EISDIR && backup) fd = open(posix.c_str(), O_CLOEXEC | O_RDONLY);
    if (fd >= 0 || errno != ENOENT ||
        (disposition != CREATE_ALWAYS && disposition != OPEN_ALWAYS)) {
      break;
    }
    fd = open(posix.c_str(), flags | O_CREAT | O_EXCL, mode);
    existed = false;
    if (fd < 0 && errno != EEXIST) break;  // EEXIST: someone made it meanwhile; open that
  }
  if (fd < 0) return FailWith(PathError(errno, posix), INVALID_HANDLE_VALUE);

  struct stat info;
  if (fstat(fd, &info) != 0) {
    // The error is taken before close, which may change errno.
    DWORD error = Win32ErrorFromErrno(errno);
    close(fd);
    return FailWith(error, INVALID_HANDLE_VALUE);
  }
  // Folders open only for the backup semantics; read-only files do not open for writing, not
  // even for a privileged user.
  if ((S_ISDIR(info.st_mode) && !backup) ||
      (existed && canWrite && S_ISREG(info.st_mode) && IsReadOnly(info))) {
    close(fd);
    return FailWith(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  }
  // The local lease releases the record by itself on the failure returns that follow, until the
  // handle object takes it over.
  FileShareLeasePtr lease = AcquireFileShare(fd, desiredAccess, shareMode);
  if (!lease) {
    DWORD error = GetLastError();
    close(fd);
    return FailWith(error, INVALID_HANDLE_VALUE);
  }
  if (existed && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) &&
      S_ISREG(info.st_mode) && info.st_size != 0) {
    // Emptying waits until here, and O_TRUNC is not used, because a sharing violation must not
    // cost the other holder its data. ftruncate needs a descriptor open for writing; CREATE_ALWAYS
    // with read access has none, so the path is tried next.
    if (ftruncate(fd, 0) != 0 && truncate(posix.c_str(), 0) != 0) {
      DWORD error = Win32ErrorFromErrno(errno);
      close(fd);
      return FailWith(error, INVALID_HANDLE_VALUE);
    }
  }
  // A new or replaced file takes its attributes; one opened as it is keeps its own.
  const bool replaced = existed && disposition == CREATE_ALWAYS && S_ISREG(info.st_mode);
  if (!existed || replaced) {
    const bool readOnly = (created & FILE_ATTRIBUTE_READONLY) != 0;
    // A replaced file goes through here even with no marks, to remove those of the old content. A
    // new file without marks has nothing to remove, so the call is skipped, and file systems
    // without extended attributes still accept plain files.
    DWORD error = (created & kDosMarks) != 0 || replaced
                      ? StoreDosMarks(nullptr, fd, created, readOnly)
                      : ERROR_SUCCESS;
    // Taking write permission away does not affect the descriptor already open, so the creator can
    // still write to a file it made read-only.
    if (error == ERROR_SUCCESS && readOnly &&
        fchmod(fd, info.st_mode & 07777 & ~(S_IWUSR | S_IWGRP | S_IWOTH)) != 0) {
      error = Win32ErrorFromErrno(errno);
    }
    if (error != ERROR_SUCCESS) {
      close(fd);
      // A file made by this call is removed again; one that existed before is kept.
      if (!existed) unlink(posix.c_str());
      return FailWith(error, INVALID_HANDLE_VALUE);
    }
  }
  int status = fcntl(fd, F_GETFL);
  // Later reads and writes expect to block, so the flag used for opening is cleared.
  if (status >= 0) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);

  std::shared_ptr<FileObject> object;
  try {
    object = std::make_shared<FileObject>(fd, canRead, canWrite, std::move(lease));
  } catch (const std::bad_alloc&) {
    close(fd);
    return FailWith(ERROR_NOT_ENOUGH_MEMORY, INVALID_HANDLE_VALUE);
  }
  HANDLE handle = RegisterHandle(std::move(object));
  // Set last so that nothing above overwrites it. A caller of CREATE_ALWAYS or OPEN_ALWAYS learns
  // from ERROR_ALREADY_EXISTS that the file was there, although the call succeeded.
  SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return handle;
}

// The new absolute position, or false with the last error set.
bool NewPosition(int fd, LONGLONG distance, DWORD moveMethod, LONGLONG* position) {
  LONGLONG base = 0;
  if (moveMethod == FILE_CURRENT) {
    off_t current = lseek(fd, 0, SEEK_CUR);
    if (current < 0) return FailWith(Win32ErrorFromErrno(errno), false);
    base = current;
  } else if (moveMethod == FILE_END) {
    struct stat info;
    if (fstat(fd, &info) != 0) return FailWith(Win32ErrorFromErrno(errno), false);
    base = info.st_size;
  } else if (moveMethod != FILE_BEGIN) {
    return FailWith(ERROR_INVALID_PARAMETER, false);
  }
  // The base is not negative, so only a positive distance can overflow. With the base 10 below the
  // maximum, a distance of 11 is refused before the addition is made.
  if ((distance > 0 && base > std::numeric_limits<LONGLONG>::max() - distance)) {
    return FailWith(ERROR_INVALID_PARAMETER, false);
  }
  *position = base + distance;
  if (*position < 0) return FailWith(ERROR_NEGATIVE_SEEK, false);
  return true;
}

// Links are examined and moved themselves, not their targets. The share check comes first because
// POSIX would rename an open file without objection.
BOOL Move(const std::string& from, const std::string& to) {
  struct stat source;
  if (lstat(from.c_str(), &source) != 0) return FailWith(PathError(errno, from), FALSE);
  if (!Shares().Allows(KeyOf(source), kDelete)) return FailWith(ERROR_SHARING_VIOLATION, FALSE);
  // The target is never replaced: check and rename are one step.
  long result = syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                        RENAME_NOREPLACE);
  // EINVAL comes from a file system that does not know the flag, ENOSYS from a kernel without the
  // call; other errors are final and go to the mapping below.
  if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
    // A file system without the flag: a hard link refuses an existing name just as well.
    if (!S_ISDIR(source.st_mode) && link(from.c_str(), to.c_str()) == 0) {
      // After the link both names lead to the same file, so removing the old one completes the
      // move.
      result = unlink(from.c_str());
    } else if (errno != EEXIST) {
      struct stat target;
      result = lstat(to.c_str(), &target) == 0 ? (errno = EEXIST, -1)
                                                : rename(from.c_str(), to.c_str());
    } else {
      result = -1;
    }
  }
  if (result == 0) return TRUE;
  if (errno == EEXIST || errno == ENOTEMPTY) return FailWith(ERROR_ALREADY_EXISTS, FALSE);
  // The source was found above, so a missing part is taken to be the target's folder.
  if (errno == ENOENT) return FailWith(ERROR_PATH_NOT_FOUND, FALSE);
  return FailWith(Win32ErrorFromErrno(errno), FALSE);
}

BOOL Delete(const std::string& posix) {
  struct stat info;
  if (lstat(posix.c_str(), &info) != 0) return FailWith(PathError(errno, posix), FALSE);
  // unlink asks for write permission on the folder and not on the file, so the refusal of
  // read-only files that Windows callers expect has to be made here. Folders have their own call.
  if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && IsReadOnly(info))) {
    return FailWith(ERROR_ACCESS_DENIED, FALSE);
  }
  if (!Shares().Allows(KeyOf(info), kDelete)) return FailWith(ERROR_SHARING_VIOLATION, FALSE);
  if (unlink(posix.c_str()) != 0) return FailWith(PathError(errno, posix), FALSE);
  return TRUE;
}

BOOL MakeDirectory(const std::string& posix) {
  if (mkdir(posix.c_str(), 0777) == 0) return TRUE;
  if (errno == EEXIST) return FailWith(ERROR_ALREADY_EXISTS, FALSE);
  if (errno == ENOENT) return FailWith(ERROR_PATH_NOT_FOUND, FALSE);
  return FailWith(Win32ErrorFromErrno(errno), FALSE);
}

BOOL RemoveDirectoryAt(const std::string& posix) {
  struct stat info;
  if (lstat(posix.c_str(), &info) != 0) return FailWith(PathError(errno, posix), FALSE);
  // A link to a folder is not a folder to lstat, so it is refused here too.
  if (!S_ISDIR(info.st_mode)) return FailWith(ERROR_DIRECTORY, FALSE);
  if (rmdir(posix.c_str()) == 0) return TRUE;
  // POSIX allows either code for a folder that still has entries.
  if (errno == ENOTEMPTY || errno == EEXIST) return FailWith(ERROR_DIR_NOT_EMPTY, FALSE);
  return FailWith(PathError(errno, posix), FALSE);
}

DWORD Attributes(const std::string& posix) {
  struct stat info;
  // Links report what they point to; the second call lets a link whose target is gone still be
  // reported as an entry.
  if (stat(posix.c_str(), &info) != 0 && lstat(posix.c_str(), &info) != 0) {
    return FailWith(PathError(errno, posix), INVALID_FILE_ATTRIBUTES);
  }
  return AttributesOf(info, StoredDosMarks(posix.c_str()));
}

// The marks go first: when they cannot be kept, nothing changes. Extended attributes of a file
// without write permission cannot be written, while Windows marks a read-only file all the
// same, so the permission is lifted for that moment.
BOOL SetAttributes(const std::string& posix, DWORD attributes) {
  struct stat info;
  if (stat(posix.c_str(), &info) != 0) return FailWith(PathError(errno, posix), FALSE);
  const mode_t before = info.st_mode & 07777;
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  // Read-only clears all three write bits, while writable sets the owner's alone: 0664 becomes
  // 0444, and then 0644 when the mark is taken off.
  const mode_t mode = readOnly ? (before & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (before | S_IWUSR);
  const bool lift = (before & S_IWUSR) == 0;
  if (lift && chmod(posix.c_str(), before | S_IWUSR) != 0) {
    return FailWith(PathError(errno, posix), FALSE);
  }
  const DWORD error = StoreDosMarks(posix.c_str(), -1, attributes, readOnly);
  if (error != ERROR_SUCCESS) {
    // Puts the old mode back, so a failure to store the marks leaves the file as it was.
    if (lift) chmod(posix.c_str(), before);
    return FailWith(error, FALSE);
  }
  // After a lift the mode on disk differs from the old one, so it must be set even when the wanted
  // mode equals the old one: 0444 marked read-only again was lifted to 0644 and has to return to
  // 0444.
  if ((lift || mode != before) && chmod(posix.c_str(), mode) != 0) {
    return FailWith(PathError(errno, posix), FALSE);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Directory search.

struct FoundEntry {
  // The name as the folder stores it, in bytes; it is converted to UTF-16 when a wide caller's
  // structure is filled.
  std::string name;
  DWORD attributes;
  ULONGLONG size;
  FILETIME creation, access, write;
};

// The state behind a search handle: a fixed list and a position. Files created or deleted after
// the first call do not change what it returns.
class FindObject : public KernelObject {
 public:
  explicit FindObject(std::vector<FoundEntry> entries) : entries_(std::move(entries)) {}
  // The next entry, or null at the end.
  const FoundEntry* Next() {
    std::lock_guard<std::mutex> guard(lock_);
    // The lock gives each entry to one caller when threads share the handle. The returned pointer
    // stays valid as long as the object, since the list does not change after construction.
    return next_ < entries_.size() ? &entries_[next_++] : nullptr;
  }

 private:
  std::mutex lock_;
  std::vector<FoundEntry> entries_;
  std::size_t next_ = 0;
};

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters are all 0x80 or above and
// pass through unchanged.
std::string FoldedName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return out;
}

// nameFits tells whether a name can be given in the caller's cFileName.
template <typename Fits>
HANDLE FindFirst(const std::string& winPattern, Fits nameFits, FoundEntry* first) {
  // Both separators count. "C:\dir\*.txt" splits into the folder "C:\dir\" and the component
  // "*.txt"; wildcards have meaning in the last component alone.
  std::size_t separator = winPattern.find_last_of("\\/");
  std::string folder = separator == std::string::npos ? "" : winPattern.substr(0, separator + 1);
  std::string component =
      separator == std::string::npos ? winPattern : winPattern.substr(separator + 1);
  // A pattern such as "C:*.txt" names a drive's current folder, a form that is refused here.
  if (folder.empty() && component.size() >= 2 && component[1] == ':') {
    return FailWith(ERROR_INVALID_NAME, INVALID_HANDLE_VALUE);
  }
  // A pattern that ends in a separator names no entry to look for.
  if (component.empty()) return FailWith(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  std::string posixFolder = folder.empty() ? "." : ToPosixPath(folder);
  if (posixFolder.empty()) return INVALID_HANDLE_VALUE;

  DIR* directory = opendir(posixFolder.c_str());
  if (directory == nullptr) {
    DWORD error = errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                      : Win32ErrorFromErrno(errno);
    return FailWith(error, INVALID_HANDLE_VALUE);
  }
  std::vector<FoundEntry> entries;
  int folderFd = dirfd(directory);
  while (dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    // Names the caller's structure cannot hold are left out of the results instead of being cut
    // short.
    if (!nameFits(name) || !MatchesWildcard(component, name)) continue;
    struct stat info;
    // The second try keeps links whose target is missing; an entry is dropped when both fail.
    if (fstatat(folderFd, entry->d_name, &info, 0) != 0 &&
        fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;  // gone meanwhile
    }
    const std::string entryPath = posixFolder + "/" + name;
    FoundEntry found{name, AttributesOf(info, StoredDosMarks(entryPath.c_str())), 0, {}, {}, {}};
    if (!S_ISDIR(info.st_mode)) found.size = static_cast<ULONGLONG>(info.st_size);
    TimesOf(info, &found.creation, &found.access, &found.write);
    entries.push_back(std::move(found));
  }
  closedir(directory);
  // No match is an error and not an empty search, which also guarantees that the first Next below
  // returns an entry.
  if (entries.empty()) return FailWith(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);

  // The order of a Windows volume: "." and ".." first, then by upper-case name.
  auto rank = [](const std::string& name) { return name == "." ? 0 : name == ".." ? 1 : 2; };
  std::sort(entries.begin(), entries.end(), [&](const FoundEntry& a, const FoundEntry& b) {
    if (rank(a.name) != rank(b.name)) return rank(a.name) < rank(b.name);
    std::string fa = FoldedName(a.name), fb = FoldedName(b.name);
    // Names that differ just in case, such as "a" and "A", have equal folded forms; comparing the
    // bytes then gives a fixed order that does not depend on how the folder was read.
    return fa != fb ? fa < fb : a.name < b.name;
  });
  std::shared_ptr<FindObject> object;
  try {
    object = std::make_shared<FindObject>(std::move(entries));
  } catch (const std::bad_alloc&) {
    return FailWith(ERROR_NOT_ENOUGH_MEMORY, INVALID_HANDLE_VALUE);
  }
  *first = *object->Next();
  // The first entry is already taken from the object, so FindNext on this handle goes on with the
  // second.
  HANDLE handle = RegisterHandle(object);
  SetLastError(ERROR_SUCCESS);
  return handle;
}

// Both structure layouts share these fields. The size is split in halves: 0x100000002 gives high 1
// and low 2.
void FillCommon(const FoundEntry& entry, DWORD* attributes, FILETIME* creation, FILETIME* access,
                FILETIME* write, DWORD* sizeHigh, DWORD* sizeLow) {
  *attributes = entry.attributes;
  *creation = entry.creation;
  *access = entry.access;
  *write = entry.write;
  *sizeHigh = static_cast<DWORD>(entry.size >> 32);
  *sizeLow = static_cast<DWORD>(entry.size);
}

void Fill(const FoundEntry& entry, LPWIN32_FIND_DATAA data) {
  std::memset(data, 0, sizeof *data);
  FillCommon(entry, &data->dwFileAttributes, &data->ftCreationTime, &data->ftLastAccessTime,
             &data->ftLastWriteTime, &data->nFileSizeHigh, &data->nFileSizeLow);
  // The search let through only names shorter than MAX_PATH bytes, so the name and its NUL fit.
  std::memcpy(data->cFileName, entry.name.c_str(), entry.name.size() + 1);
}

void Fill(const FoundEntry& entry, LPWIN32_FIND_DATAW data) {
  std::memset(data, 0, sizeof *data);
  FillCommon(entry, &data->dwFileAttributes, &data->ftCreationTime, &data->ftLastAccessTime,
             &data->ftLastWriteTime, &data->nFileSizeHigh, &data->nFileSizeLow);
  std::u16string wide;
  Utf8ToUtf16(entry.name, &wide);  // checked by the search
  std::copy(wide.begin(), wide.end(), data->cFileName);
  data->cFileName[wide.size()] = 0;
}

// Strictly less, to leave room for the closing NUL. The narrow form counts bytes.
bool FitsNarrow(const std::string& name) { return name.size() < MAX_PATH; }

// Counts UTF-16 units, not bytes, and rejects names that are not valid UTF-8, so Fill can convert
// without checking again.
bool FitsWide(const std::string& name) {
  std::u16string wide;
  return Utf8ToUtf16(name, &wide) && wide.size() < MAX_PATH;
}

template <typename Data>
BOOL FindNext(HANDLE find, Data* data) {
  // This pointer keeps the list alive until Fill has copied the entry, even if the search is
  // closed on another thread.
  auto object = LookupHandleAs<FindObject>(find);
  if (!object) return FALSE;
  if (data == nullptr) return FailWith(ERROR_INVALID_PARAMETER, FALSE);
  const FoundEntry* entry = object->Next();
  if (entry == nullptr) return FailWith(ERROR_NO_MORE_FILES, FALSE);
  // The type of the caller's structure picks the narrow or the wide overload.
  Fill(*entry, data);
  return TRUE;
}

}  // namespace
}  // namespace zembrix::platform

// -------------------------------------------------------------------------------------------------
// The Win32 calls.

using namespace zembrix::platform;

// The security attributes are accepted and ignored. An empty path means the name could not be
// mapped, with the last error already set; the calls below that take a name rely on the same rule.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
  std::string posix = ToPosixPath(fileName);
  if (posix.empty()) return INVALID_HANDLE_VALUE;
  return OpenFile(posix, desiredAccess, shareMode, creationDisposition, flagsAndAttributes,
                  templateFile);
}

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
  std::string posix = ToPosixPath(fileName);
  if (posix.empty()) return INVALID_HANDLE_VALUE;
  return OpenFile(posix, desiredAccess, shareMode, creationDisposition, flagsAndAttributes,
                  templateFile);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  auto object = FileOf(file);
  if (!object) return FALSE;
  // Cleared before the checks, so a failed read reports 0 bytes.
  if (read) *read = 0;
  if (overlapped != nullptr || (buffer == nullptr && toRead != 0)) {
    return FailWith(ERROR_INVALID_PARAMETER, FALSE);
  }
  if (!object->canRead()) return FailWith(ERROR_ACCESS_DENIED, FALSE);
  DWORD total = 0;
  // A read may return less than asked without being at the end, so it is repeated until the buffer
  // is full or the data ends.
  while (total < toRead) {
    ssize_t got = ::read(object->fd(), static_cast<char*>(buffer) + total, toRead - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FailWith(Win32ErrorFromErrno(errno), FALSE);
    // The end of the file is a success with a smaller count, possibly 0, and not an error.
    if (got == 0) break;
    total += static_cast<DWORD>(got);
  }
  if (read) *read = total;
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
               LPOVERLAPPED overlapped) {
  auto object = FileOf(file);
  if (!object) return FALSE;
  if (written) *written = 0;
  if (overlapped != nullptr || (buffer == nullptr && toWrite != 0)) {
    return FailWith(ERROR_INVALID_PARAMETER, FALSE);
  }
  if (!object->canWrite()) return FailWith(ERROR_ACCESS_DENIED, FALSE);
  DWORD total = 0;
  while (total < toWrite) {
    ssize_t put = ::write(object->fd(), static_cast<const char*>(buffer) + total, toWrite - total);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      // Unlike ReadFile, a failure part of the way still reports the bytes already written.
      if (written) *written = total;
      return FailWith(Win32ErrorFromErrno(errno), FALSE);
    }
    total += static_cast<DWORD>(put);
  }
  if (written) *written = total;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
  auto object = FileOf(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  // Without a high half the distance is a signed 32-bit number. With one, the low half must not be
  // sign-extended: high 0 and low -1 mean 4294967295, while high -1 and low -10 together mean -10.
  LONGLONG offset = distanceHigh == nullptr
                        ? static_cast<LONGLONG>(distance)
                        : static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                static_cast<DWORD>(distance));
  LONGLONG position = 0;
  if (!NewPosition(object->fd(), offset, moveMethod, &position)) return INVALID_SET_FILE_POINTER;
  // Without the high half the position must fit in 32 bits, and 0xFFFFFFFF would read as a
  // failure: both are refused.
  if (distanceHigh == nullptr && position >= static_cast<LONGLONG>(INVALID_SET_FILE_POINTER)) {
    return FailWith(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  }
  if (lseek(object->fd(), static_cast<off_t>(position), SEEK_SET) < 0) {
    return FailWith(Win32ErrorFromErrno(errno), INVALID_SET_FILE_POINTER);
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<ULONGLONG>(position) >> 32);
  // With a high half given, a valid low half can equal INVALID_SET_FILE_POINTER; the cleared last
  // error is how the caller tells success from failure.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(position);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition,
                      DWORD moveMethod) {
  auto object = FileOf(file);
  if (!object) return FALSE;
  LONGLONG position = 0;
  // The target is worked out and checked before the descriptor moves, so a refused position leaves
  // the old one in place.
  if (!NewPosition(object->fd(), distance.QuadPart, moveMethod, &position)) return FALSE;
  if (lseek(object->fd(), static_cast<off_t>(position), SEEK_SET) < 0) {
    return FailWith(Win32ErrorFromErrno(errno), FALSE);
  }
  if (newPosition) newPosition->QuadPart = position;
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  auto object = FileOf(file);
  if (!object) return INVALID_FILE_SIZE;
  struct stat info;
  if (fstat(object->fd(), &info) != 0) return FailWith(Win32ErrorFromErrno(errno), INVALID_FILE_SIZE);
  ULONGLONG size = static_cast<ULONGLONG>(info.st_size);
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  // A file of 4294967295 bytes has the same low half as INVALID_FILE_SIZE, so success is marked by
  // clearing the last error.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size);
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize) {
  auto object = FileOf(file);
  if (!object) return FALSE;
  if (fileSize == nullptr) return FailWith(ERROR_INVALID_PARAMETER, FALSE);
  struct stat info;
  if (fstat(object->fd(), &info) != 0) return FailWith(Win32ErrorFromErrno(errno), FALSE);
  fileSize->QuadPart = info.st_size;
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  auto object = FileOf(file);
  if (!object) return FALSE;
  if (!object->canWrite()) return FailWith(ERROR_ACCESS_DENIED, FALSE);
  // Pipes and other special files answer EINVAL because they have nothing to sync, and a read-only
  // file system answers EROFS; both count as flushed.
  if (fsync(object->fd()) != 0 && errno != EINVAL && errno != EROFS) {
    return FailWith(Win32ErrorFromErrno(errno), FALSE);
  }
  return TRUE;
}

BOOL SetEndOfFile(HANDLE file) {
  auto object = FileOf(file);
  if (!object) return FALSE;
  if (!object->canWrite()) return FailWith(ERROR_ACCESS_DENIED, FALSE);
  // The new end is the descriptor's current position: before the old end the file is cut, beyond
  // it the file grows with zeros.
  off_t position = lseek(object->fd(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(object->fd(), position) != 0) {
    return FailWith(Win32ErrorFromErrno(errno), FALSE);
  }
  return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  auto object = FileOf(file);
  if (!object) return FALSE;
  struct stat info;
  if (fstat(object->fd(), &info) != 0) return FailWith(Win32ErrorFromErrno(errno), FALSE);
  TimesOf(info, creation, lastAccess, lastWrite);
  return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* /*creation: not kept here*/,
                 const FILETIME* lastAccess, const FILETIME* lastWrite) {
  auto object = FileOf(file);
  if (!object) return FALSE;
  if (!object->canWrite()) return FailWith(ERROR_ACCESS_DENIED, FALSE);
  auto convert = [](const FILETIME* time) {
    timespec out{0, UTIME_OMIT};
    // Null, and 0xFFFFFFFF in both halves, leave the time as it is.
    if (time == nullptr || (time->dwLowDateTime == 0xFFFFFFFFu && time->dwHighDateTime == 0xFFFFFFFFu)) {
      return out;
    }
    std::int64_t seconds = UnixSecondsFromFileTime(*time);
    std::uint64_t ticks = (static_cast<std::uint64_t>(time->dwHighDateTime) << 32) | time->dwLowDateTime;
    out.tv_sec = static_cast<time_t>(seconds);
    // FILETIME counts 100 ns steps. The two epochs lie a whole number of seconds apart, so the
    // remainder below one second is the same in both: 1234567 steps left over are 123456700 ns.
    out.tv_nsec = static_cast<long>((ticks % 10000000u) * 100u);
    return out;
  };
  // futimens expects access time first and modification time second.
  timespec times[2] = {convert(lastAccess), convert(lastWrite)};
  if (futimens(object->fd(), times) != 0) return FailWith(Win32ErrorFromErrno(errno), FALSE);
  return TRUE;
}

BOOL MoveFileA(LPCSTR existingName, LPCSTR newName) {
  // The source name is mapped first, so when both names are bad the error is the source's.
  std::string from = ToPosixPath(existingName);
  if (from.empty()) return FALSE;
  std::string to = ToPosixPath(newName);
  if (to.empty()) return FALSE;
  return Move(from, to);
}

BOOL MoveFileW(LPCWSTR existingName, LPCWSTR newName) {
  std::string from = ToPosixPath(existingName);
  if (from.empty()) return FALSE;
  std::string to = ToPosixPath(newName);
  if (to.empty()) return FALSE;
  return Move(from, to);
}

BOOL DeleteFileA(LPCSTR fileName) {
  std::string posix = ToPosixPath(fileName);
  return posix.empty() ? FALSE : Delete(posix);
}

BOOL DeleteFileW(LPCWSTR fileName) {
  std::string posix = ToPosixPath(fileName);
  return posix.empty() ? FALSE : Delete(posix);
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  std::string posix = ToPosixPath(pathName);
  return posix.empty() ? FALSE : MakeDirectory(posix);
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
  std::string posix = ToPosixPath(pathName);
  return posix.empty() ? FALSE : MakeDirectory(posix);
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
  std::string posix = ToPosixPath(pathName);
  return posix.empty() ? FALSE : RemoveDirectoryAt(posix);
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
  std::string posix = ToPosixPath(pathName);
  return posix.empty() ? FALSE : RemoveDirectoryAt(posix);
}

DWORD GetFileAttributesA(LPCSTR fileName) {
  std::string posix = ToPosixPath(fileName);
  // Failure here is INVALID_FILE_ATTRIBUTES, not 0.
  return posix.empty() ? INVALID_FILE_ATTRIBUTES : Attributes(posix);
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
  std::string posix = ToPosixPath(fileName);
  return posix.empty() ? INVALID_FILE_ATTRIBUTES : Attributes(posix);
}

BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes) {
  std::string posix = ToPosixPath(fileName);
  return posix.empty() ? FALSE : SetAttributes(posix, attributes);
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes) {
  std::string posix = ToPosixPath(fileName);
  return posix.empty() ? FALSE : SetAttributes(posix, attributes);
}

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  // Checked before the name becomes a std::string, which must not be built from a null pointer.
  if (fileName == nullptr || findData == nullptr) {
    return FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  }
  FoundEntry first;
  HANDLE handle = FindFirst(fileName, FitsNarrow, &first);
  // The caller's structure is written on success only.
  if (handle != INVALID_HANDLE_VALUE) Fill(first, findData);
  return handle;
}

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
  std::string pattern;
  if (findData == nullptr) return FailWith(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  if (!Widen(fileName, &pattern)) return INVALID_HANDLE_VALUE;
  FoundEntry first;
  HANDLE handle = FindFirst(pattern, FitsWide, &first);
  if (handle != INVALID_HANDLE_VALUE) Fill(first, findData);
  return handle;
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA findData) { return FindNext(find, findData); }

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData) { return FindNext(find, findData); }

BOOL FindClose(HANDLE find) {
  // The lookup asks for a search object, so the handle of an open file is refused here and stays
  // open.
  if (!LookupHandleAs<FindObject>(find)) return FALSE;
  return CloseHandle(find);
}
