// The local path behind a UNC path to a share of this computer, from the server's share list.
#include <string>

#include "foundation/CVyrCString.h"
#include "foundation/CVyrPathWin32.h"
#include "foundation/VyrOSVersion.h"
#include "foundation/VyrSystemServices.h"
#include "platform/registry.h"

namespace Vyr {

namespace {

constexpr char kNtShares[] = "System\\CurrentControlSet\\Services\\LanmanServer\\Shares";
constexpr char k9xShares[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Network\\Lanman";
constexpr DWORD kDataSize = 260;

// Closes a key on every way out.
class KeyHolder {
 public:
  KeyHolder() = default;
  ~KeyHolder() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  KeyHolder(const KeyHolder&) = delete;
  KeyHolder& operator=(const KeyHolder&) = delete;
  PHKEY Out() { return &m_key; }
  HKEY Get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

// Registry names compare without regard to case, so the share's entry is asked for by name
// rather than found by walking the list.
bool ReadNtSharePath(const std::string& share, std::string* local) {
  KeyHolder key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNtShares, 0, KEY_READ, key.Out()) != ERROR_SUCCESS) {
    return false;
  }
  char data[kDataSize + 2] = {};
  DWORD size = kDataSize;
  DWORD type = 0;
  if (RegQueryValueExA(key.Get(), share.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data),
                       &size) != ERROR_SUCCESS) {
    return false;
  }
  // A list of terminated strings ending with an empty one; "Path=..." names the folder.
  std::size_t position = 0;
  while (position < size && data[position] != 0) {
    const std::string entry(data + position);
    if (entry.compare(0, 4, "Path") == 0) {
      const std::size_t equals = entry.find('=');
      if (equals != std::string::npos) {
        *local = entry.substr(equals + 1);
        return true;
      }
    }
    position += entry.size() + 1;
  }
  return false;
}

bool Read9xSharePath(const std::string& share, std::string* local) {
  KeyHolder key;
  const std::string name = std::string(k9xShares) + "\\" + share;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, name.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) {
    return false;
  }
  char data[kDataSize + 1] = {};
  DWORD size = kDataSize;
  if (RegQueryValueExA(key.Get(), "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                       &size) != ERROR_SUCCESS) {
    return false;
  }
  *local = std::string(data);
  return true;
}

bool IsSeparatorUnit(char16_t unit) { return unit == u'\\' || unit == u'/'; }

}  // namespace

CVyrPathBase* CVyrPathWin32::GetLocalPath() const {
  const CVyrBSTR& text = GetPath();
  if (!IsUncText(text) || GetServerName().CompareNoCase(GetLocalComputerName().GetText()) != 0) {
    return CreatePath(text, false);
  }
  const CVyrBSTR root = GetShareRoot();
  const CVyrBSTR rest = root.IsEmpty() ? CVyrBSTR(u"", 0) : text.Mid(root.GetLength());
  const std::string share = GetShareName().GetCString().GetText();
  std::string found;
  bool known = false;
  if (share.find('\\') == std::string::npos && !share.empty()) {
    if (IsWin9x()) {
      known = Read9xSharePath(share, &found);
    } else if (IsNT()) {
      known = ReadNtSharePath(share, &found);
    }
  }
  if (!known) return CreatePath(text, false);
  CVyrBSTR local(found.c_str());
  if (!local.IsEmpty() && !rest.IsEmpty() && IsSeparatorUnit(local.GetAt(local.GetLength() - 1)) &&
      IsSeparatorUnit(rest.GetAt(0))) {
    local = local.Left(local.GetLength() - 1);
  }
  return CreatePath(local + rest, false);
}

}  // namespace Vyr
