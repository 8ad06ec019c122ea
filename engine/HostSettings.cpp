#include "engine/HostSettings.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/registry.h"
#include "standins/Fennick.h"

namespace {

constexpr HostRow kHostTable[kHostRowCount] = {
    {"PAVOTranscode.exe", "transcode1", 0, "/Korvane/Korvane Vantrel Transcode", "xc1", 2, 0},
    {"PAVOTranscode 2.exe", "transcode2", 1, "/Korvane/Korvane Vantrel Transcode 2", "xc2", 4, 0},
    {"PAVOTranscode 3.exe", "transcode3", 2, "/Korvane/Korvane Vantrel Transcode 3", "xc3", 6, 0},
    {"PAVOTranscode 4.exe", "transcode4", 3, "/Korvane/Korvane Vantrel Transcode 4", "xc4", 8, 0},
    {"VantrelLumetTranscode.exe", "lumet", 4, "/Korvane/Korvane Vantrel Transcode", "xc5", 10, 1},
    {"BgTranscode.exe", "bg", 5, "/Korvane/Korvane Vantrel Transcode", "xc6", 12, 1},
};

constexpr char16_t kEngineKey[] = u"Korvane Vantrel Transcode";
// Where key type 2 of the core library roots its paths.
constexpr char16_t kMachineSoftwareKey[] = u"SOFTWARE\\Korvane\\";
constexpr int kRegistryTextCapacity = 255;

std::u16string Widen(const std::string& text) {
  // Registry values the engine reads are ASCII names and numbers.
  return std::u16string(text.begin(), text.end());
}

std::string Narrow(const char16_t* text) {
  std::string out;
  for (; *text != 0; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  return out;
}

bool ReadText(KvRegistryKey* key, const char16_t* name, std::string* out) {
  char16_t buffer[kRegistryTextCapacity + 1] = {};
  if (!key->ReadString(name, buffer, kRegistryTextCapacity)) return false;
  buffer[kRegistryTextCapacity] = 0;
  *out = Narrow(buffer);
  return true;
}

}  // namespace

const HostRow& HostTableRow(int row) {
  return kHostTable[row >= 0 && row < kHostRowCount ? row : 0];
}

int HostRowByInstanceName(const std::string& name) {
  for (int row = 0; row < kHostRowCount; ++row) {
    if (name == kHostTable[row].instanceName) return row;
  }
  return 0;
}

int DecimalValue(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

EngineRegistry::EngineRegistry() : path_(kEngineKey) {
  KvRegistryKey* base = CreateWin32RegKey(kFennickKeyTypeMachineSoftware, kEngineKey);
  if (base == nullptr) return;
  std::string version;
  if (base->IsOpen() && ReadText(base, u"Version", &version)) {
    path_ = std::u16string(kEngineKey) + u"\\" + Widen(version);
    DestroyWin32RegKey(base);
    key_ = CreateWin32RegKey(kFennickKeyTypeMachineSoftware, path_.c_str());
  } else {
    key_ = base;
  }
  if (key_ != nullptr && !key_->IsOpen()) {
    DestroyWin32RegKey(key_);
    key_ = nullptr;
  }
}

EngineRegistry::~EngineRegistry() {
  if (key_ != nullptr) DestroyWin32RegKey(key_);
}

bool EngineRegistry::ReadInt(const char* name, int* value) const {
  if (key_ == nullptr) return false;
  std::string text;
  if (!ReadText(key_, Widen(name).c_str(), &text)) {
    ReportUnreadableValue(name);
    return false;
  }
  *value = DecimalValue(text.c_str());
  return true;
}

void EngineRegistry::ReportUnreadableValue(const char* name) const {
  // Absent is the normal case; a value that exists but is no text (or too long for one) is a
  // mistake in the settings, said once per value since start-up reads the registry again and
  // again.
  HKEY key = nullptr;
  const std::u16string path = std::u16string(kMachineSoftwareKey) + path_;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return;
  }
  DWORD type = REG_NONE;
  DWORD size = 0;
  const bool exists =
      RegQueryValueExW(key, Widen(name).c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (!exists) return;
  static std::mutex reportedMutex;
  static std::set<std::string> reported;
  {
    std::lock_guard<std::mutex> lock(reportedMutex);
    if (!reported.insert(name).second) return;
  }
  std::fprintf(stderr,
               "Zembrix: the registry value \"%s\" is not a text of at most %d characters (type "
               "%u, %u bytes); its default is used\n",
               name, kRegistryTextCapacity - 1, static_cast<unsigned>(type),
               static_cast<unsigned>(size));
}
