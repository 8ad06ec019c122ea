#include "platform/registry.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/common/reg_file.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zembrix::platform {
namespace {

// Below the user's own key and volatile, so that nothing of a test outlives the session even when
// the process ends without ClearRegistry.
constexpr char16_t kPrivateParent[] = u"Software\\Zembrix\\TestRegistry";

std::u16string Wide(const std::string& utf8) {
  std::u16string out;
  return Utf8ToUtf16(utf8, &out) ? out : std::u16string();
}

class PrivateRegistry {
 public:
  bool Load(const regfile::Store& store) {
    std::lock_guard<std::mutex> guard(lock_);
    ClearLocked();
    const std::u16string own = std::u16string(kPrivateParent) + u"\\" +
                               Wide(std::to_string(::GetCurrentProcessId()));
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, AsWide(own.c_str()), 0, nullptr, REG_OPTION_VOLATILE,
                          KEY_ALL_ACCESS, nullptr, &root_, nullptr) != ERROR_SUCCESS) {
      root_ = nullptr;
      return false;
    }
    path_ = own;
    bool ok = true;
    for (const auto& [keyPath, values] : store.keys) {
      HKEY key = nullptr;
      if (::RegCreateKeyExW(root_, AsWide(Wide(keyPath).c_str()), 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        ok = false;
        continue;
      }
      for (const auto& [name, value] : values) {
        const std::u16string valueName = Wide(name);
        ok = ::RegSetValueExW(key, AsWide(valueName.c_str()), 0, value.type,
                              value.data.empty() ? nullptr : value.data.data(),
                              static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS && ok;
      }
      ::RegCloseKey(key);
    }
    for (const regfile::RootRow& row : regfile::kRoots) {
      HKEY stand = nullptr;
      if (::RegCreateKeyExW(root_, AsWide(Wide(regfile::Lower(row.name)).c_str()), 0, nullptr,
                            REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &stand,
                            nullptr) != ERROR_SUCCESS) {
        ok = false;
        continue;
      }
      ok = ::RegOverridePredefKey(row.key, stand) == ERROR_SUCCESS && ok;
      ::RegCloseKey(stand);
    }
    if (!ok) ClearLocked();
    return ok;
  }

  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    ClearLocked();
  }

 private:
  void ClearLocked() {
    if (root_ == nullptr) return;
    for (const regfile::RootRow& row : regfile::kRoots) ::RegOverridePredefKey(row.key, nullptr);
    ::RegCloseKey(root_);
    root_ = nullptr;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, AsWide(path_.c_str()));
  }

  std::mutex lock_;
  HKEY root_ = nullptr;
  std::u16string path_;
};

PrivateRegistry& TheRegistry() {
  static PrivateRegistry* registry = new PrivateRegistry;  // used until the process ends
  return *registry;
}

}  // namespace

bool LoadRegistryText(const std::string& text) {
  regfile::Store store;
  if (!regfile::Parse(text, &store)) {
    TheRegistry().Clear();
    return false;
  }
  return TheRegistry().Load(store);
}

bool LoadRegistryFile(const char* path) {
  std::string bytes;
  if (path != nullptr) {
    std::ifstream file(path, std::ios::binary);
    if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file && !file.eof()) bytes.clear();
  }
  if (bytes.empty()) {
    TheRegistry().Clear();
    return false;
  }
  return LoadRegistryText(bytes);
}

void ClearRegistry() { TheRegistry().Clear(); }

}  // namespace zembrix::platform
