// The long- and short-name calls of the platform seam, against Windows' buffer contract.
#include "platform/longpath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "PathsTestSupport.h"
#include "platform/errors.h"
#include "tests/platform/wine.h"

namespace Vyr::testing {
namespace {

using Call = DWORD (*)(const char16_t*, char16_t*, DWORD);

std::u16string Called(Call call, const std::u16string& path) {
  char16_t buffer[1024];
  const DWORD n = call(path.c_str(), buffer, 1024);
  return n > 0 && n < 1024 ? std::u16string(buffer, n) : std::u16string();
}

// What a call gives for an existing path: the long call the path as written; the short call 8.3
// components where the volume has them (Windows, wine), which lead back to the same path. The
// POSIX layer makes no short names: there the short form is the path as written. Wine's short
// names are hashes of the long ones that may also fit a sibling of a similar name.
std::u16string Expected(bool shortName, const std::u16string& path) {
  if (!shortName) return path;
  const std::u16string shortForm = Called(GetShortPathNameW, path);
#if !defined(_WIN32)
  EXPECT_EQ(shortForm, path);
#endif
  if (!zembrix::platform::testing::UnderWine()) {
    EXPECT_EQ(Called(GetLongPathNameW, shortForm), path);
  }
  return shortForm;
}

TEST(LongPathNames, FitTooSmallAndMissing) {
  TempDrive drive;
  drive.Write("f.txt", "1");
  const std::u16string name = Wide(drive.Win("f.txt"));
  const std::u16string longForm = u"\\\\?\\" + name;
  for (bool shortName : {false, true}) {
    const Call call = shortName ? static_cast<Call>(GetShortPathNameW)
                                : static_cast<Call>(GetLongPathNameW);
    for (const std::u16string& path : {name, longForm}) {
      const std::u16string expected = Expected(shortName, path);
      char16_t buffer[1024];
      EXPECT_EQ(call(path.c_str(), buffer, 1024), expected.size());
      EXPECT_EQ(std::u16string(buffer), expected);
      // Too small: the size needed with the terminator, the buffer untouched.
      buffer[0] = u'#';
      EXPECT_EQ(call(path.c_str(), buffer, static_cast<DWORD>(expected.size())),
                expected.size() + 1);
      EXPECT_EQ(buffer[0], u'#');
      EXPECT_EQ(call(path.c_str(), nullptr, 0), expected.size() + 1);
    }
    const std::u16string missing = Wide(drive.Win("none.txt"));
    char16_t buffer[64];
    EXPECT_EQ(call(missing.c_str(), buffer, 64), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    const std::u16string noFolder = Wide(drive.Win("nofolder\\x"));
    EXPECT_EQ(call(noFolder.c_str(), buffer, 64), 0u);
    if (!zembrix::platform::testing::UnderWine()) {  // wine tells no missing folder apart
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    }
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
  const std::u16string shortForm = Expected(true, Wide(name));
  EXPECT_EQ(GetShortPathNameA(name.c_str(), buffer, 2), shortForm.size() + 1);
  EXPECT_EQ(GetShortPathNameA(drive.Win("x").c_str(), buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace Vyr::testing
