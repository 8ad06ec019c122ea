// The long- and short-name calls of the platform seam, against Windows' buffer contract.
#include "platform/longpath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "PathsTestSupport.h"
#include "platform/errors.h"

namespace Vyr::testing {
namespace {

TEST(LongPathNames, FitTooSmallAndMissing) {
  TempDrive drive;
  drive.Write("f.txt", "1");
  const std::u16string name = Wide(drive.Win("f.txt"));
  const std::u16string longForm = u"\\\\?\\" + name;
  using Call = DWORD (*)(const char16_t*, char16_t*, DWORD);
  for (Call call : {static_cast<Call>(GetLongPathNameW), static_cast<Call>(GetShortPathNameW)}) {
    for (const std::u16string& path : {name, longForm}) {
      char16_t buffer[64];
      EXPECT_EQ(call(path.c_str(), buffer, 64), path.size());
      EXPECT_EQ(std::u16string(buffer), path);
      // Too small: the size needed with the terminator, the buffer untouched.
      buffer[0] = u'#';
      EXPECT_EQ(call(path.c_str(), buffer, static_cast<DWORD>(path.size())), path.size() + 1);
      EXPECT_EQ(buffer[0], u'#');
      EXPECT_EQ(call(path.c_str(), nullptr, 0), path.size() + 1);
    }
    const std::u16string missing = Wide(drive.Win("none.txt"));
    char16_t buffer[64];
    EXPECT_EQ(call(missing.c_str(), buffer, 64), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    const std::u16string noFolder = Wide(drive.Win("nofolder\\x"));
    EXPECT_EQ(call(noFolder.c_str(), buffer, 64), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(call(nullptr, buffer, 64), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(LongPathNames, NarrowFormsAndOneBufferForBoth) {
  TempDrive drive;
  std::filesystem::create_directory(drive.Posix("d"));
  std::string name = drive.Win("d\\");
  char buffer[128];
  std::strcpy(buffer, name.c_str());
  EXPECT_EQ(GetLongPathNameA(buffer, buffer, sizeof buffer), name.size());
  EXPECT_EQ(std::string(buffer), name);
  EXPECT_EQ(GetShortPathNameA(name.c_str(), buffer, 2), name.size() + 1);
  EXPECT_EQ(GetShortPathNameA(drive.Win("x").c_str(), buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace Vyr::testing
