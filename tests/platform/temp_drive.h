// A temporary folder of the test's own, mapped as a drive letter so that tests use Windows paths
// ("T:\name") as the code above the platform does.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/paths.h"

namespace zembrix::platform::testing {

class TempDrive {
 public:
  explicit TempDrive(char letter = 'T') : letter_(letter) {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
      std::filesystem::path candidate = std::filesystem::temp_directory_path() /
                                        ("zembrix-platform-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) root_ = candidate.string();
    }
    MapDrive(letter_, root_);
  }
  ~TempDrive() {
    UnmapDrive(letter_);
    std::error_code ignored;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root_, ignored);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // "T:\relative" with backslashes.
  std::string Win(const std::string& relative = "") const {
    std::string path = std::string(1, letter_) + ":\\" + relative;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }
  std::string Posix(const std::string& relative = "") const { return root_ + "/" + relative; }
  const std::string& root() const { return root_; }

  void Write(const std::string& relative, const std::string& content) const {
    std::ofstream(Posix(relative), std::ios::binary) << content;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Posix(relative), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& relative) const {
    return std::filesystem::exists(std::filesystem::symlink_status(Posix(relative)));
  }

 private:
  char letter_;
  std::string root_;
};

}  // namespace zembrix::platform::testing
