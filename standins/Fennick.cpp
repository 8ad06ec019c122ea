#include "standins/Fennick.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace {

constexpr char16_t kMachineSoftwareRoot[] = u"SOFTWARE\\Korvane";

class PlatformRegistryKey final : public KvRegistryKey {
 public:
  explicit PlatformRegistryKey(HKEY key) : key_(key) {}
  ~PlatformRegistryKey() override { RegCloseKey(key_); }

  bool IsOpen() const override { return key_ != nullptr; }

  bool ReadString(const char16_t* name, char16_t* buffer, int capacity) override {
    if (buffer == nullptr || capacity <= 0) return false;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    std::vector<char16_t> data(size / sizeof(char16_t) + 1, u'\0');
    DWORD got = static_cast<DWORD>(data.size() * sizeof(char16_t));
    if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) !=
        ERROR_SUCCESS) {
      return false;
    }
    std::size_t length = got / sizeof(char16_t);
    while (length > 0 && data[length - 1] == u'\0') --length;
    // A value that does not fit is not cut: a shortened number would read as another number.
    if (length >= static_cast<std::size_t>(capacity)) return false;
    std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length), buffer);
    buffer[length] = u'\0';
    return true;
  }

 private:
  HKEY key_;
};

std::atomic<bool> manufacturerWasSet{false};
std::atomic<int> retryAfterRename{-1};
std::atomic<bool> useFullUNCPaths{false};

}  // namespace

KvRegistryKey::~KvRegistryKey() = default;

KvRegistryKey* CreateWin32RegKey(int keyType, const char16_t* path) {
  if (keyType != kFennickKeyTypeMachineSoftware) return nullptr;
  try {
    std::u16string subKey = kMachineSoftwareRoot;
    if (path != nullptr && path[0] != u'\0') {
      if (path[0] != u'\\') subKey += u'\\';
      subKey += path;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return nullptr;
    }
    return new PlatformRegistryKey(key);
  } catch (...) {
    return nullptr;
  }
}

void DestroyWin32RegKey(KvRegistryKey* key) { delete key; }

void ADirLocator::SetManufacturer(const char* /*manufacturer*/) { manufacturerWasSet = true; }
bool ADirLocator::ManufacturerWasSet() { return manufacturerWasSet; }

void AWinFileSystemObject::SetRetryAfterRename(int retries) { retryAfterRename = retries; }
int AWinFileSystemObject::GetRetryAfterRename() { return retryAfterRename; }
void AWinFileSystemObject::SetUseFullUNCPaths(bool on) { useFullUNCPaths = on; }
bool AWinFileSystemObject::GetUseFullUNCPaths() { return useFullUNCPaths; }

// Clears every setting this library records, the directory locator's included.
void AWinFileSystemObject::ResetForTests() {
  manufacturerWasSet = false;
  retryAfterRename = -1;
  useFullUNCPaths = false;
}
