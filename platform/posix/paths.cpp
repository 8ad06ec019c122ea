/*
 * Translates paths between Windows spelling and this system's, using one table of 26 optional
 * drive roots shared by the whole process. The table starts with C at "/", takes further entries
 * from an environment variable when it is first used, and changes later through MapDrive and
 * UnmapDrive. ToPosixPath looks a drive letter up in it and appends the cleaned rest of the path;
 * ToWindowsPath searches it the other way for the deepest matching root. Relative paths bypass the
 * table and only have their separators swapped. A failed ToPosixPath returns an empty string and
 * leaves the reason in the last error.
 */
#include "platform/paths.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/errors.h"

namespace zembrix::platform {
namespace {

constexpr char kDrivesSetting[] = "ZEMBRIX_DRIVES";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int DriveIndex(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

// "/srv/d/" and "/srv/d" are the same root; "/" stays "/".
std::string NormalRoot(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

class DriveTable {
 public:
  DriveTable() {
    // The default comes before the setting is parsed, so that an entry such as "C=/srv/c" can
    // replace it.
    roots_[DriveIndex('C')] = "/";
    if (const char* setting = std::getenv(kDrivesSetting)) Parse(setting);
  }

  void Map(char letter, std::string root) {
    int index = DriveIndex(letter);
    // A letter outside A-Z or a root that is not absolute leaves the table as it was.
    if (index < 0 || root.empty() || root[0] != '/') return;
    std::lock_guard<std::mutex> guard(lock_);
    roots_[index] = NormalRoot(std::move(root));
  }

  void Unmap(char letter) {
    int index = DriveIndex(letter);
    if (index < 0) return;
    std::lock_guard<std::mutex> guard(lock_);
    roots_[index].reset();
  }

  std::optional<std::string> Root(char letter) {
    int index = DriveIndex(letter);
    if (index < 0) return std::nullopt;
    std::lock_guard<std::mutex> guard(lock_);
    // The copy is made while the lock is held, so a concurrent Map cannot change the string the
    // caller goes on to use.
    return roots_[index];
  }

  // The drive whose root is the longest prefix (by whole components) of an absolute path, and
  // the length of that root; -1 when none is.
  int LongestRootOf(const std::string& path, std::size_t* rootLength) {
    std::lock_guard<std::mutex> guard(lock_);
    int best = -1;
    std::size_t bestLength = 0;
    for (int i = 0; i < static_cast<int>(roots_.size()); ++i) {
      if (!roots_[i]) continue;
      const std::string& root = *roots_[i];
      // With the root "/srv/d", "/srv/d/x" matches because a slash follows the prefix, while
      // "/srv/data" does not.
      bool prefix = root == "/" ||
                    (path.compare(0, root.size(), root) == 0 &&
                     (path.size() == root.size() || path[root.size()] == '/'));
      // "/" counts as length 0, so every other matching root beats it and the caller keeps the
      // leading slash: with C at "/", "/tmp" becomes "C:\tmp".
      std::size_t length = root == "/" ? 0 : root.size();
      // The test on best lets a root of length 0 be chosen at all; the strict comparison gives two
      // drives with the same root to the earlier letter.
      if (prefix && (best < 0 || length > bestLength)) {
        best = i;
        bestLength = length;
      }
    }
    *rootLength = bestLength;
    return best;
  }

 private:
  // "D=/srv/d;E=/mnt/e"; malformed entries are skipped.
  void Parse(const std::string& setting) {
    // No lock is taken here: the constructor is the only caller, and nothing else can reach the
    // table yet.
    std::size_t start = 0;
    while (start <= setting.size()) {
      std::size_t end = setting.find(';', start);
      if (end == std::string::npos) end = setting.size();
      std::string entry = setting.substr(start, end - start);
      if (entry.size() >= 3 && IsDriveLetter(entry[0]) && entry[1] == '=' && entry[2] == '/') {
        // Everything from the slash onwards is the root. When a letter is listed twice, the later
        // entry wins.
        roots_[DriveIndex(entry[0])] = NormalRoot(entry.substr(2));
      }
      start = end + 1;
    }
  }

  std::mutex lock_;
  std::array<std::optional<std::string>, 26> roots_;
};

DriveTable& Drives() {
  static DriveTable* table = new DriveTable;  // used by static destructors of other units
  return *table;
}

// Splits the rest of a path into components, resolving "." and ".." by name; ".." never climbs
// above the root, as Windows normalises a full path before it reaches the file system.
std::string NormalisedRest(const std::string& rest, bool trailingSeparator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string part = rest.substr(start, end - start);
    if (part == "..") {
      // With nothing left to remove, ".." is dropped: "/a/../../b" gives "/b".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) {
    out += '/';
    out += part;
  }
  if (trailingSeparator && !parts.empty()) out += '/';
  return out;
}

std::string JoinRoot(const std::string& root, const std::string& rest, bool trailing) {
  std::string tail = NormalisedRest(rest, trailing);
  // The tail brings its own leading slash, so putting "/" in front would double it.
  if (root == "/") return tail.empty() ? "/" : tail;
  return root + tail;
}

std::string Fail(DWORD error) {
  SetLastError(error);
  return std::string();
}

}  // namespace

std::string ToPosixPath(const char* winPath) {
  if (winPath == nullptr) return Fail(ERROR_INVALID_NAME);
  std::string path(winPath);
  if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND);

  // The long-path prefix "\\?\" only switches off Win32's length limit.
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] == '?' &&
      IsSeparator(path[3])) {
    path.erase(0, 4);
    if (path.size() >= 4 && (path.compare(0, 3, "UNC") == 0 || path.compare(0, 3, "unc") == 0) &&
        IsSeparator(path[3])) {
      return Fail(ERROR_BAD_NETPATH);
    }
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    return Fail(ERROR_BAD_NETPATH);
  }

  bool trailing = IsSeparator(path.back());
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
    // "C:name" is relative to a current directory kept per drive, which the table does not hold,
    // so it is refused.
    if (path.size() > 2 && !IsSeparator(path[2])) return Fail(ERROR_INVALID_NAME);
    std::optional<std::string> root = Drives().Root(path[0]);
    if (!root) return Fail(ERROR_PATH_NOT_FOUND);
    // Only the letter and colon are cut off: with D at "/srv/d", "D:\a\..\b" gives "/srv/d/b".
    return JoinRoot(*root, path.substr(2), trailing);
  }
  // A rooted path without a drive letter starts at "/" itself, whatever C is mapped to.
  if (IsSeparator(path[0])) return JoinRoot("/", path, trailing);

  // Relative: the same path with its separators converted.
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string ToPosixPath(const std::string& winPath) { return ToPosixPath(winPath.c_str()); }

std::string ToPosixPath(const char16_t* winPath) {
  if (winPath == nullptr) return Fail(ERROR_INVALID_NAME);
  std::string utf8;
  if (!Utf16ToUtf8(winPath, &utf8)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  return ToPosixPath(utf8.c_str());
}

std::string ToWindowsPath(const std::string& posixPath) {
  std::string out;
  if (posixPath.empty() || posixPath[0] != '/') {
    out = posixPath;
    for (char& c : out) {
      if (c == '/') c = '\\';
    }
    return out;
  }
  std::size_t rootLength = 0;
  int drive = Drives().LongestRootOf(posixPath, &rootLength);
  // When no drive matches, rootLength is 0 and the result has no letter: "/x" becomes "\x".
  std::string rest = posixPath.substr(rootLength);
  if (drive >= 0) {
    out += static_cast<char>('A' + drive);
    out += ':';
  }
  // The path was exactly a drive's root, so "/srv/d" becomes "D:\" and not the bare "D:".
  if (rest.empty()) rest = "/";
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  return out + rest;
}

std::u16string ToWindowsPathW(const std::string& posixPath) {
  std::u16string out;
  if (!Utf8ToUtf16(ToWindowsPath(posixPath), &out)) out.clear();
  return out;
}

bool MapDrive(char letter, std::string posixRoot) {
  Drives().Map(letter, std::move(posixRoot));
  return true;
}

void UnmapDrive(char letter) { Drives().Unmap(letter); }

}  // namespace zembrix::platform
