#include "platform/paths.h"

#include <string>
#include <utility>

namespace zembrix::platform {

std::string ToWindowsPath(const std::string& posixPath) {
  std::string path = posixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// Narrow paths on Windows are in the ANSI code page, as the A functions take them.
std::u16string ToWindowsPathW(const std::string& posixPath) {
  const std::string path = ToWindowsPath(posixPath);
  if (path.empty()) return {};
  const int size = static_cast<int>(path.size());
  const int units = ::MultiByteToWideChar(CP_ACP, 0, path.data(), size, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, path.data(), size, &wide[0], units);
  return std::u16string(wide.begin(), wide.end());
}

bool MapDrive(char, std::string) { return false; }

void UnmapDrive(char) {}

}  // namespace zembrix::platform
