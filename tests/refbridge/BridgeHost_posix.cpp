// The Linux body of the bridge's host: one file system, C: is the root on both sides.
#include "tests/refbridge/BridgeHost.h"

#include <filesystem>

#include "platform/paths.h"

namespace zembrix::refbridge::host {

std::u16string ProgramPath(const std::string& linuxPath) {
  // The platform takes programs in Windows form.
  return zembrix::platform::ToWindowsPathW(linuxPath);
}

bool Exists(const std::string& linuxPath) {
  std::error_code ec;
  return std::filesystem::exists(linuxPath, ec);
}

std::string LinuxPath(const std::string& localPath) { return localPath; }

std::string ClientPath(const std::string& localPath) {
  std::string path = "C:" + localPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string DriveTable() { return {}; }

}  // namespace zembrix::refbridge::host
