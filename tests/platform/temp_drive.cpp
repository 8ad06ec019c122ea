/*
 * Creates and removes a test's temporary folder and turns names relative to it into Windows paths
 * or file contents. Write, Read and Exists reach the disk through Posix(), while Win and WinW
 * build on winRoot_, so one relative name means the same file in both forms.
 */
#include "temp_drive.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace zembrix::platform::testing {

std::string TempDrive::MakeFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        std::filesystem::temp_directory_path() / ("zembrix-platform-" + std::to_string(random()));
    std::error_code error;
    // False also when the name is already taken, so an existing folder is never adopted; the next
    // attempt draws another number.
    if (std::filesystem::create_directory(candidate, error)) return candidate.string();
  }
  return std::string();
}

void TempDrive::RemoveFolder(const std::string& root) {
  std::error_code ignored;
  // Restores the owner's rights first, since a folder left without them could not be emptied.
  std::filesystem::permissions(root, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(root, ignored);
}

std::string TempDrive::Win(const std::string& relative) const {
  std::string path = winRoot_ + relative;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::u16string TempDrive::WinW(const std::string& relative) const {
  return std::filesystem::path(Win(relative)).u16string();
}

void TempDrive::Write(const std::string& relative, const std::string& content) const {
  std::ofstream(Posix(relative), std::ios::binary) << content;
}

std::string TempDrive::Read(const std::string& relative) const {
  std::ifstream in(Posix(relative), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool TempDrive::Exists(const std::string& relative) const {
  // Looks at a link itself, so a dangling one still counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(Posix(relative)));
}

}  // namespace zembrix::platform::testing
