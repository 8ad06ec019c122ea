// A temporary folder of the test's own, named in Windows form so that tests use Windows paths
// as the code above the platform does. On POSIX the folder is mapped as a drive letter
// ("T:\name") through the platform layer's drive table; Windows has no such table, so there the
// Windows form is the folder's own path. The build picks the body (temp_drive_posix.cpp or
// temp_drive_win.cpp).
#pragma once

#include <string>

namespace zembrix::platform::testing {

class TempDrive {
 public:
  explicit TempDrive(char letter = 'T');
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // The Windows form of a path in the folder, with backslashes ("T:\relative" on POSIX).
  std::string Win(const std::string& relative = "") const;
  std::u16string WinW(const std::string& relative = "") const;
  // The path in the form the standard library opens.
  std::string Posix(const std::string& relative = "") const { return root_ + "/" + relative; }
  const std::string& root() const { return root_; }

  void Write(const std::string& relative, const std::string& content) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  // Shared by the two bodies: a fresh folder under the system's temporary folder, and its removal
  // with everything in it.
  static std::string MakeFolder();
  static void RemoveFolder(const std::string& root);

  char letter_;
  std::string root_;
  std::string winRoot_;  // the Windows form of root_, ending in a backslash
};

}  // namespace zembrix::platform::testing
