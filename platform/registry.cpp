/*
 * Serves the Win32 registry read calls from an in-memory store parsed out of .reg text. Parse
 * decodes the bytes, joins continued lines and fills a fresh Store, which then replaces the
 * Registry's current one under its lock. Opening a key records its lower-case path behind a new
 * handle, and a query turns the handle back into that path before looking up the value. Handles
 * hold paths, not pointers into the store, so they outlive a reload and see what the new store has
 * there. The first Reg call loads the file named by the setting, unless an explicit load or clear
 * came before it.
 */
#include "platform/registry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "platform/errors.h"
#include "platform/paths.h"

namespace zembrix::platform {
namespace {

constexpr char kRegistrySetting[] = "ZEMBRIX_REGISTRY_FILE";

struct RootRow {
  const char* name;
  HKEY key;
};

// The roots a .reg file may name, and the predefined handles that stand for them.
const RootRow kRoots[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", HKEY_USERS},
};

// Folds only A to Z, so the result does not depend on the locale and the bytes of multi-byte UTF-8
// characters stay as they are. The length never changes, which lets ParseValue use an offset found
// in the lower-case copy on the original text.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
  return text;
}

struct Value {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;  // text values as UTF-16LE with their terminator
};

// Keys by their lower-case full path ("hkey_local_machine\software\x").
struct Store {
  // The inner map goes by lower-case value name; the empty name is the key's default value.
  std::map<std::string, std::map<std::string, Value>> keys;
  // A file may list only a\b\c, yet a and a\b must open too. They are held here and not in keys,
  // since they have no values of their own.
  std::set<std::string> implied;  // every key and each of its ancestors
};

// ---------------------------------------------------------------------------------------------
// Parsing of the .reg export format.

std::vector<BYTE> TextValue(const std::u16string& text) {
  // Low byte first whatever the host's byte order: u"A" gives 41 00. No terminator is added here;
  // ParseValue calls Terminate for that.
  std::vector<BYTE> out;
  for (char16_t c : text) {
    out.push_back(static_cast<BYTE>(c & 0xFF));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
  return out;
}

bool IsTextType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Text read from a file may lack its terminator; what callers get is always terminated.
void Terminate(Value* value) {
  if (!IsTextType(value->type)) return;
  // An odd count is padded first so that the terminator test looks at a whole unit: 41 00 42
  // becomes 41 00 42 00, and then gains 00 00.
  if (value->data.size() % 2) value->data.push_back(0);
  std::size_t n = value->data.size();
  if (n < 2 || value->data[n - 1] != 0 || value->data[n - 2] != 0) {
    value->data.push_back(0);
    value->data.push_back(0);
  }
}

// The file's text as UTF-8: UTF-16LE with its byte-order mark, UTF-8 with or without one.
bool DecodeFile(const std::string& bytes, std::string* text) {
  // The casts matter where char is signed: there a raw 0xFF byte would compare as -1.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string wide;
    // Starts past the mark and joins two bytes a unit, low byte first; an odd last byte is
    // dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                    (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return Utf16ToUtf8(wide.c_str(), text);
  }
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    *text = bytes.substr(3);
  } else {
    *text = bytes;
  }
  return true;
}

std::string Trim(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return std::string();
  std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// A quoted string at text[*pos] (on the opening quote), with \\ and \" escapes; *pos ends past
// the closing quote.
bool ParseQuoted(const std::string& text, std::size_t* pos, std::string* out) {
  // On failure *pos keeps its value, but out may already hold part of the text.
  if (*pos >= text.size() || text[*pos] != '"') return false;
  out->clear();
  for (std::size_t i = *pos + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
      *out += text[++i];
    } else if (c == '"') {
      *pos = i + 1;
      return true;
    } else {
      *out += c;
    }
  }
  return false;
}

bool ParseHexBytes(const std::string& text, std::vector<BYTE>* out) {
  out->clear();
  std::string digits;
  // Ends the byte being collected. No digits counts as success, which allows empty data and a
  // comma at the end; more than two digits is an error.
  auto flush = [&]() {
    if (digits.empty()) return true;
    if (digits.size() > 2) return false;
    out->push_back(static_cast<BYTE>(std::strtoul(digits.c_str(), nullptr, 16)));
    digits.clear();
    return true;
  };
  for (char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c))) {
      digits += c;
    } else if (c == ',') {
      // An empty place before a comma fails, though flush alone would accept it: "01,0a" and
      // "01,0a," both give 01 0a, but "01,,0a" is refused.
      if (digits.empty() || !flush()) return false;
    } else if (c != ' ' && c != '\t') {
      return false;
    }
  }
  return flush();
}

// The value text after '='; nullopt when it is not one of the export format's forms.
std::optional<Value> ParseValue(const std::string& text, bool regedit4) {
  Value value;
  // Tested before the search for a colon, as quoted text such as "C:\\x" may contain one.
  if (!text.empty() && text[0] == '"') {
    std::size_t pos = 0;
    std::string content;
    // Nothing but blanks may follow the closing quote.
    if (!ParseQuoted(text, &pos, &content) || !Trim(text.substr(pos)).empty()) return std::nullopt;
    std::u16string wide;
    if (!Utf8ToUtf16(content, &wide)) return std::nullopt;
    value.type = REG_SZ;
    value.data = TextValue(wide);
    Terminate(&value);
    return value;
  }
  std::string lower = Lower(text);
  if (lower.compare(0, 6, "dword:") == 0) {
    std::string digits = Trim(text.substr(6));
    // Eight digits are the most a DWORD holds. The character test is needed because strtoul would
    // also take a sign or a 0x prefix.
    if (digits.empty() || digits.size() > 8 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      return std::nullopt;
    }
    DWORD number = static_cast<DWORD>(std::strtoul(digits.c_str(), nullptr, 16));
    value.type = REG_DWORD;
    // Stored low byte first: dword:0000012c gives 2c 01 00 00.
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<BYTE>(number >> (8 * i)));
    return value;
  }
  std::size_t colon = lower.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string kind = lower.substr(0, colon);
  if (kind == "hex") {
    value.type = REG_BINARY;
  } else if (kind.size() > 5 && kind.compare(0, 4, "hex(") == 0 && kind.back() == ')') {
    // The type number stands between "hex(" and ")": "hex(2)" has 6 characters, so one is taken
    // from position 4 and the type is 2, REG_EXPAND_SZ.
    std::string digits = kind.substr(4, kind.size() - 5);
    if (digits.empty() || digits.find_first_not_of("0123456789abcdef") != std::string::npos) {
      return std::nullopt;
    }
    value.type = static_cast<DWORD>(std::strtoul(digits.c_str(), nullptr, 16));
  } else {
    return std::nullopt;
  }
  if (!ParseHexBytes(text.substr(colon + 1), &value.data)) return std::nullopt;
  // REGEDIT4 wrote text values in the narrow code page, one byte a character.
  if (regedit4 && IsTextType(value.type)) {
    // The bytes are tried as UTF-8 first. If that conversion fails, each byte becomes the unit of
    // the same number, so E9 is stored as E9 00.
    std::string narrow(value.data.begin(), value.data.end());
    std::u16string wide;
    if (!Utf8ToUtf16(narrow, &wide)) {
      wide.clear();
      for (BYTE b : value.data) wide += static_cast<char16_t>(b);
    }
    value.data = TextValue(wide);
  }
  Terminate(&value);
  return value;
}

// "HKEY_LOCAL_MACHINE\Software\X" -> its lower-case path with the root's full name; nullopt for
// an unknown root.
std::optional<std::string> NormalKeyPath(const std::string& path) {
  std::string lower = Lower(path);
  while (!lower.empty() && lower.back() == '\\') lower.pop_back();
  // Without a backslash the position is npos and substr takes the whole text, so a bare root is
  // accepted. Only full root names match: HKLM gives nullopt.
  std::size_t slash = lower.find('\\');
  std::string root = lower.substr(0, slash);
  for (const RootRow& row : kRoots) {
    if (root == Lower(row.name)) return lower;
  }
  return std::nullopt;
}

void Imply(Store* store, const std::string& key) {
  // Each backslash ends one ancestor: hkey_users\a\b adds hkey_users, then hkey_users\a, and the
  // full path after the loop.
  for (std::size_t slash = key.find('\\'); slash != std::string::npos;
       slash = key.find('\\', slash + 1)) {
    store->implied.insert(key.substr(0, slash));
  }
  store->implied.insert(key);
}

void RemoveKeyTree(Store* store, const std::string& key) {
  // The character after the prefix must be a backslash, or removing ...\app would also take
  // ...\app2.
  auto below = [&](const std::string& candidate) {
    return candidate == key ||
           (candidate.size() > key.size() && candidate.compare(0, key.size(), key) == 0 &&
            candidate[key.size()] == '\\');
  };
  for (auto it = store->keys.begin(); it != store->keys.end();) {
    it = below(it->first) ? store->keys.erase(it) : std::next(it);
  }
  // Rebuilt from the keys that remain, because an ancestor of a removed key may still be needed by
  // another key.
  store->implied.clear();
  for (const auto& entry : store->keys) Imply(store, entry.first);
}

// Lines with a trailing '\' continue on the next line (long hex data).
std::vector<std::string> LogicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream input(text);
  std::string line;
  std::string pending;
  bool continuing = false;
  while (std::getline(input, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Continuation lines lose their indentation, so "hex:01,\" followed by "  02" joins to
    // "hex:01,02".
    std::string piece = continuing ? Trim(line) : line;
    std::string trimmedRight = piece;
    while (!trimmedRight.empty() && (trimmedRight.back() == ' ' || trimmedRight.back() == '\t')) {
      trimmedRight.pop_back();
    }
    // A line that starts with '[' is never continued, even if it ends in a backslash. Trim cannot
    // return an empty string here, as the line holds at least that backslash.
    if (!trimmedRight.empty() && trimmedRight.back() == '\\' && Trim(trimmedRight)[0] != '[') {
      pending += trimmedRight.substr(0, trimmedRight.size() - 1);
      continuing = true;
      continue;
    }
    pending += piece;
    lines.push_back(pending);
    pending.clear();
    continuing = false;
  }
  // Text whose last line asks for a continuation still yields what was collected.
  if (!pending.empty()) lines.push_back(pending);
  return lines;
}

// False means that the text could not be decoded or has no valid header. A malformed entry further
// down is skipped and the rest still loads. Entries apply in file order, so a later one replaces
// or deletes an earlier one.
bool Parse(const std::string& fileBytes, Store* store) {
  std::string text;
  if (!DecodeFile(fileBytes, &text)) return false;
  std::vector<std::string> lines = LogicalLines(text);
  auto line = lines.begin();
  while (line != lines.end() && Trim(*line).empty()) ++line;
  if (line == lines.end()) return false;
  std::string header = Trim(*line);
  bool regedit4 = header == "REGEDIT4";
  if (!regedit4 && header != "Windows Registry Editor Version 5.00") return false;

  std::optional<std::string> section;
  for (++line; line != lines.end(); ++line) {
    std::string entry = Trim(*line);
    if (entry.empty() || entry[0] == ';') continue;
    if (entry[0] == '[') {
      // Reset before the heading is examined: after a malformed, unknown or removed key, the
      // values that follow must not land in the previous section.
      section.reset();
      if (entry.back() != ']') continue;
      std::string name = entry.substr(1, entry.size() - 2);
      bool remove = !name.empty() && name[0] == '-';
      std::optional<std::string> key = NormalKeyPath(remove ? name.substr(1) : name);
      if (!key) continue;  // a root we do not keep: its values are skipped
      if (remove) {
        RemoveKeyTree(store, *key);
        continue;
      }
      section = key;
      // Creates the key even if no value follows, and keeps the values it has when the file names
      // it twice.
      store->keys[*key];
      Imply(store, *key);
      continue;
    }
    if (!section) continue;
    std::string name;
    std::size_t pos = 0;
    // '@' stands for the default value, so name stays empty.
    if (entry[0] == '@') {
      pos = 1;
    } else if (!ParseQuoted(entry, &pos, &name)) {
      continue;
    }
    std::string rest = Trim(entry.substr(pos));
    if (rest.empty() || rest[0] != '=') continue;
    std::string valueText = Trim(rest.substr(1));
    auto& values = store->keys[*section];
    // A bare - deletes the value; the text "-" still has its quotes at this point and goes to
    // ParseValue.
    if (valueText == "-") {
      values.erase(Lower(name));
      continue;
    }
    std::optional<Value> value = ParseValue(valueText, regedit4);
    // A value that fails to parse leaves an earlier one of the same name in place.
    if (value) values[Lower(name)] = std::move(*value);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The store and the open keys.

class Registry {
 public:
  void EnsureLoaded() {
    // Threads that arrive during the first load wait in call_once until it is done, so none of
    // them sees the store before the setting's file was tried.
    std::call_once(loaded_, [this] {
      const char* file = std::getenv(kRegistrySetting);
      // A host that names a registry file expects its settings: running on the defaults
      // without a word would hide the mistake.
      if (file != nullptr && file[0] != '\0' && !LoadLocked(file)) {
        std::fprintf(stderr,
                     "Zembrix: the registry file \"%s\" named by %s cannot be read or is not a "
                     ".reg export; every registry setting keeps its default\n",
                     file, kRegistrySetting);
      }
    });
  }

  bool Load(const char* posixPath) {
    std::call_once(loaded_, [] {});  // an explicit load wins over the setting
    return LoadLocked(posixPath);
  }

  bool LoadText(const std::string& text) {
    std::call_once(loaded_, [] {});
    // Parsed into a local store without the lock, so readers see the old contents or the new,
    // never a mixture. If parsing fails the store ends up empty; the old contents are not kept.
    Store fresh;
    bool ok = Parse(text, &fresh);
    std::lock_guard<std::mutex> guard(lock_);
    store_ = ok ? std::move(fresh) : Store();
    return ok;
  }

  void Clear() {
    // Uses up the flag, so the next registry call finds the empty store and does not load the
    // setting's file.
    std::call_once(loaded_, [] {});
    std::lock_guard<std::mutex> guard(lock_);
    store_ = Store();
  }

  // The key path behind a handle, or nullopt for a handle that is not one.
  std::optional<std::string> PathOf(HKEY key) {
    for (const RootRow& row : kRoots) {
      if (row.key == key) return Lower(row.name);
    }
    std::lock_guard<std::mutex> guard(lock_);
    auto it = open_.find(key);
    if (it == open_.end()) return std::nullopt;
    return it->second;
  }

  bool Exists(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    // A path without a backslash is a bare root, which exists even when the store is empty.
    return store_.implied.count(path) != 0 || path.find('\\') == std::string::npos;
  }

  // Does not check the path; OpenKey asks Exists first. Each call makes a new entry, so two opens
  // of one key give two handles and each needs its own Close.
  HKEY Open(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    nextHandle_ += 4;
    HKEY handle = reinterpret_cast<HKEY>(nextHandle_);
    open_[handle] = path;
    return handle;
  }

  bool Close(HKEY key) {
    // Closing a root succeeds and changes nothing, as roots are not entries of open_.
    for (const RootRow& row : kRoots) {
      if (row.key == key) return true;
    }
    std::lock_guard<std::mutex> guard(lock_);
    return open_.erase(key) != 0;
  }

  // The path must already be lower case, while the name is folded here. The result is a copy, so
  // it stays usable after the lock is released and the store replaced. A key that is only implied
  // has no entry in keys and gives nullopt.
  std::optional<Value> Find(const std::string& path, const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    auto key = store_.keys.find(path);
    if (key == store_.keys.end()) return std::nullopt;
    auto value = key->second.find(Lower(name));
    if (value == key->second.end()) return std::nullopt;
    return value->second;
  }

 private:
  // Takes lock_ itself, only for the final swap. A caller must not hold it, since std::mutex is
  // not recursive.
  bool LoadLocked(const char* posixPath) {
    Store fresh;
    bool ok = false;
    if (posixPath != nullptr) {
      std::ifstream file(posixPath, std::ios::binary);
      if (file) {
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ok = !file.bad() && Parse(bytes, &fresh);
      }
    }
    std::lock_guard<std::mutex> guard(lock_);
    store_ = ok ? std::move(fresh) : Store();
    return ok;
  }

  std::once_flag loaded_;
  // Guards store_, open_ and nextHandle_.
  std::mutex lock_;
  Store store_;
  std::map<HKEY, std::string> open_;
  // Raised by 4 before use, so the first handle is 0x2004. Numbers are not reused after Close, so
  // a closed handle does not come to mean another key.
  std::uintptr_t nextHandle_ = 0x2000;
};

Registry& RegistryInstance() {
  static Registry* registry = new Registry;  // keys may be closed by static destructors
  return *registry;
}

// The store as the registry calls see it: loaded from the setting at first use.
Registry& TheRegistry() {
  Registry& registry = RegistryInstance();
  registry.EnsureLoaded();
  return registry;
}

// Write access is refused: the store is read-only.
constexpr REGSAM kReadRights = KEY_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY |
                               KEY_WOW64_32KEY | KEY_WOW64_64KEY;

LSTATUS OpenKey(HKEY key, const char* subKey, REGSAM desired, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Registry& registry = TheRegistry();
  // The handle is checked before the rights, so a bad handle with write access asked for gives
  // ERROR_INVALID_HANDLE.
  std::optional<std::string> base = registry.PathOf(key);
  if (!base) return ERROR_INVALID_HANDLE;
  // A single bit outside the mask is enough to refuse: KEY_READ | KEY_SET_VALUE fails because of
  // the second.
  if (desired & ~kReadRights) return ERROR_ACCESS_DENIED;
  std::string path = *base;
  // A null or empty subkey opens the same key again under a new handle.
  if (subKey != nullptr && subKey[0] != '\0') {
    std::string sub = Lower(subKey);
    if (sub[0] == '\\') return ERROR_BAD_PATHNAME;
    while (!sub.empty() && sub.back() == '\\') sub.pop_back();
    path += '\\';
    path += sub;
  }
  if (!registry.Exists(path)) return ERROR_FILE_NOT_FOUND;
  *result = registry.Open(path);
  return ERROR_SUCCESS;
}

// The A form gives text as UTF-8, the narrow text of this system's file names and settings.
std::vector<BYTE> NarrowText(const Value& value) {
  std::u16string wide;
  for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
    wide += static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8));
  }
  std::string narrow;
  // Embedded terminators (REG_MULTI_SZ) are kept: convert piece by piece.
  std::size_t start = 0;
  // The <= allows one last empty pass after a final terminator. The units a 0 b 0 give "a" and a
  // zero, "b" and a zero, then nothing at position 4, so the result is 61 00 62 00.
  while (start <= wide.size()) {
    std::size_t end = wide.find(u'\0', start);
    if (end == std::u16string::npos) end = wide.size();
    std::string piece;
    Utf16ToUtf8(wide.substr(start, end - start).c_str(), &piece);
    narrow += piece;
    if (end < wide.size()) narrow += '\0';
    start = end + 1;
  }
  return std::vector<BYTE>(narrow.begin(), narrow.end());
}

LSTATUS QueryValue(HKEY key, const std::string& name, LPDWORD reserved, LPDWORD type, BYTE* data,
                   LPDWORD dataSize, bool narrow) {
  if (reserved != nullptr || (data != nullptr && dataSize == nullptr)) {
    return ERROR_INVALID_PARAMETER;
  }
  Registry& registry = TheRegistry();
  std::optional<std::string> path = registry.PathOf(key);
  if (!path) return ERROR_INVALID_HANDLE;
  std::optional<Value> value = registry.Find(*path, name);
  if (!value) return ERROR_FILE_NOT_FOUND;
  // Converted before it is measured, so sizes count bytes of the form the caller gets: "é" with
  // its terminator needs 4 bytes as UTF-16 and 3 as UTF-8.
  std::vector<BYTE> bytes = narrow && IsTextType(value->type) ? NarrowText(*value) : value->data;
  // Set before the size checks, so the caller learns the type even with ERROR_MORE_DATA.
  if (type != nullptr) *type = value->type;
  if (dataSize == nullptr) return ERROR_SUCCESS;
  DWORD needed = static_cast<DWORD>(bytes.size());
  if (data == nullptr) {
    *dataSize = needed;
    return ERROR_SUCCESS;
  }
  // A short buffer is left untouched; no part of the value is copied.
  if (*dataSize < needed) {
    *dataSize = needed;
    return ERROR_MORE_DATA;
  }
  std::copy(bytes.begin(), bytes.end(), data);
  *dataSize = needed;
  return ERROR_SUCCESS;
}

}  // namespace

// Uses RegistryInstance, not TheRegistry, which would first read the setting's file only for it to
// be replaced.
bool LoadRegistryFile(const char* posixPath) { return RegistryInstance().Load(posixPath); }

bool LoadRegistryText(const std::string& text) { return RegistryInstance().LoadText(text); }

void ClearRegistry() { RegistryInstance().Clear(); }

}  // namespace zembrix::platform

using namespace zembrix::platform;

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, PHKEY result) {
  return OpenKey(key, subKey, desired, result);
}

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM desired, PHKEY result) {
  std::string narrow;
  // Null is passed on as null and not converted; OpenKey treats it like an empty subkey.
  if (subKey != nullptr && !Utf16ToUtf8(subKey, &narrow)) return ERROR_NO_UNICODE_TRANSLATION;
  return OpenKey(key, subKey == nullptr ? nullptr : narrow.c_str(), desired, result);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data,
                         LPDWORD dataSize) {
  // A std::string cannot be made from a null pointer, so null is turned into the empty name of the
  // default value here.
  return QueryValue(key, valueName == nullptr ? std::string() : std::string(valueName), reserved,
                    type, data, dataSize, true);
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data,
                         LPDWORD dataSize) {
  std::string narrow;
  // A name that cannot be converted is reported as a value that does not exist, before the handle
  // and the other arguments are checked.
  if (valueName != nullptr && !Utf16ToUtf8(valueName, &narrow)) return ERROR_FILE_NOT_FOUND;
  return QueryValue(key, narrow, reserved, type, data, dataSize, false);
}

LSTATUS RegCloseKey(HKEY key) {
  return TheRegistry().Close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
