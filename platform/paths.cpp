/*
 * Translates path text between the Windows and the POSIX form through one process-wide table of
 * drive roots, converting between UTF-8 and UTF-16 where wide text is involved. Going to POSIX, a
 * drive letter selects a root and the normalised remainder is joined to it; going back, the
 * longest matching root selects the letter. The table is built at first use from a default plus an
 * environment setting, and a mutex guards lookups and later changes. The work is on text alone: no
 * step asks the file system whether a path exists.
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

// Folds both cases onto slots 0 to 25, so 'd' and 'D' give 3; -1 marks a character that must not
// index the table.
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

// Public calls hold the lock while they use the roots. The constructor and Parse go without it,
// because the sole instance is built in a function-local static that no other thread can reach
// before construction ends.
class DriveTable {
 public:
  DriveTable() {
    roots_[DriveIndex('C')] = "/";
    // Runs after the default is stored, so an entry such as C=/data replaces the root of C:.
    if (const char* setting = std::getenv(kDrivesSetting)) Parse(setting);
  }

  void Map(char letter, std::string root) {
    int index = DriveIndex(letter);
    // A bad letter or a root that is not absolute leaves the table as it was, with no sign to the
    // caller.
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
    // Returns a copy made under the lock, so the caller can go on using it while another thread
    // remaps the drive.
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
      // The character after the root must be a slash or the end of the path: with D: at /srv/d,
      // /srv/d/x matches but /srv/data does not.
      bool prefix = root == "/" ||
                    (path.compare(0, root.size(), root) == 0 &&
                     (path.size() == root.size() || path[root.size()] == '/'));
      // The root / counts as length 0, so the remainder keeps its leading slash and a longer root
      // wins. For /srv/d/x, C: at / scores 0 and D: at /srv/d scores 6, which leaves /x. Equal
      // roots go to the earlier letter.
      std::size_t length = root == "/" ? 0 : root.size();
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
    std::size_t start = 0;
    while (start <= setting.size()) {
      std::size_t end = setting.find(';', start);
      if (end == std::string::npos) end = setting.size();
      std::string entry = setting.substr(start, end - start);
      if (entry.size() >= 3 && IsDriveLetter(entry[0]) && entry[1] == '=' && entry[2] == '/') {
        roots_[DriveIndex(entry[0])] = NormalRoot(entry.substr(2));
      }
      start = end + 1;
    }
  }

  std::mutex lock_;
  // Slot 0 is A:, and an empty slot is an unmapped drive. Stored roots start with a slash and do
  // not end in one, except / itself; the prefix test and JoinRoot rely on this.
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
      // With nothing left to remove, ".." is simply dropped: \a\..\..\b becomes /b.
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
    // Has to come off before the test for two leading separators below, which would otherwise take
    // \\?\C:\x for a network path.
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
    // C: alone passes with an empty remainder and maps to the drive's root.
    if (path.size() > 2 && !IsSeparator(path[2])) return Fail(ERROR_INVALID_NAME);
    std::optional<std::string> root = Drives().Root(path[0]);
    if (!root) return Fail(ERROR_PATH_NOT_FOUND);
    return JoinRoot(*root, path.substr(2), trailing);
  }
  // Bypasses the drive table, so \x is /x even when C: is mapped elsewhere.
  if (IsSeparator(path[0])) return JoinRoot("/", path, trailing);

  // Relative: the same path with its separators converted.
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // Nothing is resolved on this branch: "." and ".." stay in the result.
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
  std::string rest = posixPath.substr(rootLength);
  if (drive >= 0) {
    out += static_cast<char>('A' + drive);
    out += ':';
  }
  if (rest.empty()) rest = "/";
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  return out + rest;
}

std::u16string ToWindowsPathW(const std::string& posixPath) {
  std::u16string out;
  // Malformed UTF-8 gives an empty string without setting the last error; clearing drops what was
  // converted before the bad byte.
  if (!Utf8ToUtf16(ToWindowsPath(posixPath), &out)) out.clear();
  return out;
}

void MapDrive(char letter, std::string posixRoot) { Drives().Map(letter, std::move(posixRoot)); }

void UnmapDrive(char letter) { Drives().Unmap(letter); }

bool Utf16ToUtf8(const char16_t* text, std::string* out) {
  out->clear();
  for (const char16_t* p = text; *p != 0; ++p) {
    char32_t c = *p;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // Reading p[1] stays inside the text: at worst it is the terminator, which is no low
      // surrogate, so a high surrogate at the end fails.
      if (p[1] < 0xDC00 || p[1] > 0xDFFF) return false;
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below as F0 9F 98 80.
      c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    if (c < 0x80) {
      *out += static_cast<char>(c);
    } else if (c < 0x800) {
      *out += static_cast<char>(0xC0 | (c >> 6));
      *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *out += static_cast<char>(0xE0 | (c >> 12));
      *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *out += static_cast<char>(0xF0 | (c >> 18));
      *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return true;
}

bool Utf8ToUtf16(const std::string& text, std::u16string* out) {
  out->clear();
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    char32_t c;
    std::size_t length;
    if (lead < 0x80) {
      c = lead;
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      c = lead & 0x1F;
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      c = lead & 0x0F;
      length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      c = lead & 0x07;
      length = 4;
    } else {
      // Reached by stray continuation bytes, by C0 and C1, which could only begin overlong forms,
      // and by F5 upwards, which would exceed U+10FFFF.
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values above U+10FFFF are not UTF-8.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum is indexed by sequence length: E0 80 AF decodes to 0x2F, below the 0x800 that
    // three bytes must reach, and is refused.
    if (c < kMinimum[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    if (c >= 0x10000) {
      c -= 0x10000;
      *out += static_cast<char16_t>(0xD800 + (c >> 10));
      *out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      *out += static_cast<char16_t>(c);
    }
    i += length;
  }
  return true;
}

}  // namespace zembrix::platform
