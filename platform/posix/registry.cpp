/*
 * Answers the Win32 registry read calls from an in-memory store filled from .reg text. The first
 * registry call loads the file named by an environment variable, unless an explicit load or clear
 * came before it; each explicit load or clear replaces the whole store. Opening a key records its
 * lower-case path under a new handle number, and a query turns the handle back into that path to
 * look the value up. The A and W calls share the same helpers and differ in how text is converted.
 * One lock guards both the store and the open keys.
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

#include "platform/common/reg_file.h"
#include "platform/errors.h"
#include "platform/paths.h"

namespace zembrix::platform {
namespace {

using regfile::kRoots;
using regfile::IsTextType;
using regfile::Lower;
using regfile::Parse;
using regfile::RootRow;
using regfile::Store;
using regfile::Value;

constexpr char kRegistrySetting[] = "ZEMBRIX_REGISTRY_FILE";

// ---------------------------------------------------------------------------------------------
// The store and the open keys.

class Registry {
 public:
  void EnsureLoaded() {
    // Threads that make their first call together wait here until one of them has finished
    // loading, so none sees a half-filled store.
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
    // Parsing goes into a local store outside the lock, so readers are held up only for the swap.
    // Text that fails to parse leaves the store empty, not with its former contents.
    Store fresh;
    bool ok = Parse(text, &fresh);
    std::lock_guard<std::mutex> guard(lock_);
    store_ = ok ? std::move(fresh) : Store();
    return ok;
  }

  void Clear() {
    // Uses up the one-time load, so that the next registry call does not fill the cleared store
    // from the setting.
    std::call_once(loaded_, [] {});
    std::lock_guard<std::mutex> guard(lock_);
    store_ = Store();
  }

  // The key path behind a handle, or nullopt for a handle that is not one.
  std::optional<std::string> PathOf(HKEY key) {
    // The predefined roots have no entry in open_ and are recognised by their handle value; their
    // path is just the lower-case name.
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
    // A path without a backslash is a root, which exists even when the store is empty.
    return store_.implied.count(path) != 0 || path.find('\\') == std::string::npos;
  }

  // The handle stands for a path, not for a place in the store, so it outlives a reload and later
  // queries see the new contents.
  HKEY Open(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    // Numbers only go up, the first being 0x2004, so a closed handle does not come to mean another
    // key.
    nextHandle_ += 4;
    HKEY handle = reinterpret_cast<HKEY>(nextHandle_);
    open_[handle] = path;
    return handle;
  }

  bool Close(HKEY key) {
    for (const RootRow& row : kRoots) {
      // Closing a predefined root succeeds and changes nothing; the root stays usable.
      if (row.key == key) return true;
    }
    std::lock_guard<std::mutex> guard(lock_);
    return open_.erase(key) != 0;
  }

  std::optional<Value> Find(const std::string& path, const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    auto key = store_.keys.find(path);
    if (key == store_.keys.end()) return std::nullopt;
    // Only the value name is lowered here; path must already be in lower case, as PathOf returns
    // it.
    auto value = key->second.find(Lower(name));
    if (value == key->second.end()) return std::nullopt;
    return value->second;
  }

 private:
  // Takes lock_ itself, so the caller must not hold it: a std::mutex cannot be locked twice by one
  // thread. A null path or an unreadable file empties the store, like text that fails to parse.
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
  std::mutex lock_;
  Store store_;
  std::map<HKEY, std::string> open_;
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
  std::optional<std::string> base = registry.PathOf(key);
  if (!base) return ERROR_INVALID_HANDLE;
  // One bit outside the read rights refuses the whole request, before the key is even looked up.
  if (desired & ~kReadRights) return ERROR_ACCESS_DENIED;
  std::string path = *base;
  // With a null or empty subkey the caller gets a new handle to the same key, to be closed
  // separately.
  if (subKey != nullptr && subKey[0] != '\0') {
    // Paths are compared as whole strings, so case and trailing backslashes are evened out first:
    // "Software\App\" adds "\software\app" to the base.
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
  // Text is stored as UTF-16 with the low byte first: the bytes 0x41 0x00 make "A". An odd last
  // byte is left out.
  for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
    wide += static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8));
  }
  std::string narrow;
  // Embedded terminators (REG_MULTI_SZ) are kept: convert piece by piece.
  std::size_t start = 0;
  // Each terminator found is written back after its piece, and the end of the text adds none, so
  // "a\0b\0\0" keeps exactly its three zeros.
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
  // Sizes from here on are those of the converted bytes: "abc" with its terminator takes 8 bytes
  // in the W form and 4 in the A form.
  std::vector<BYTE> bytes = narrow && IsTextType(value->type) ? NarrowText(*value) : value->data;
  // Written before the size checks, so the caller learns the type even when the buffer is too
  // small.
  if (type != nullptr) *type = value->type;
  if (dataSize == nullptr) return ERROR_SUCCESS;
  DWORD needed = static_cast<DWORD>(bytes.size());
  if (data == nullptr) {
    *dataSize = needed;
    return ERROR_SUCCESS;
  }
  // Nothing is copied in part: the caller gets the size it needs and can call again with a larger
  // buffer.
  if (*dataSize < needed) {
    *dataSize = needed;
    return ERROR_MORE_DATA;
  }
  std::copy(bytes.begin(), bytes.end(), data);
  *dataSize = needed;
  return ERROR_SUCCESS;
}

}  // namespace

// The explicit loads use the instance directly; going through TheRegistry would first read the
// file from the setting, only to discard it.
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
  if (subKey != nullptr && !Utf16ToUtf8(subKey, &narrow)) return ERROR_NO_UNICODE_TRANSLATION;
  return OpenKey(key, subKey == nullptr ? nullptr : narrow.c_str(), desired, result);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data,
                         LPDWORD dataSize) {
  // A null name is looked up as the empty name, which is how the registry calls address a key's
  // default value.
  return QueryValue(key, valueName == nullptr ? std::string() : std::string(valueName), reserved,
                    type, data, dataSize, true);
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data,
                         LPDWORD dataSize) {
  std::string narrow;
  // A name that cannot be converted is reported as a missing value, whereas RegOpenKeyExW reports
  // a conversion error for a subkey.
  if (valueName != nullptr && !Utf16ToUtf8(valueName, &narrow)) return ERROR_FILE_NOT_FOUND;
  return QueryValue(key, narrow, reserved, type, data, dataSize, false);
}

LSTATUS RegCloseKey(HKEY key) {
  return TheRegistry().Close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
