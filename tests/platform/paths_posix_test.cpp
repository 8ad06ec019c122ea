// The POSIX layer's drive table: Windows paths mapped onto the file system (drive C: is its root,
// other letters come from ZEMBRIX_DRIVES or a test) and back. Windows has real drives, so these
// run only where this layer is.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/environment.h"

#include "platform/errors.h"
#include "platform/paths.h"

namespace zembrix::platform {
namespace {

class PathMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    MapDrive('d', "/srv/media/");  // either case, trailing slash dropped
    MapDrive('E', "/srv/media/e");
  }
  void TearDown() override {
    UnmapDrive('D');
    UnmapDrive('e');
  }
};

struct PathCase {
  const char* windows;
  const char* posix;
};

TEST_F(PathMapping, WindowsFormsMapThroughTheDriveTable) {
  const PathCase cases[] = {
      {"C:\\", "/"},
      {"C:", "/"},
      {"c:\\tmp\\x.log", "/tmp/x.log"},
      {"C:/tmp/x.log", "/tmp/x.log"},
      {"C:\\tmp\\dir\\", "/tmp/dir/"},
      {"D:\\Korvane\\XCode.log", "/srv/media/Korvane/XCode.log"},
      {"d:\\", "/srv/media"},
      {"E:\\a", "/srv/media/e/a"},
      {"\\\\?\\D:\\long\\path", "/srv/media/long/path"},
      {"\\\\?\\c:\\", "/"},
      {"\\tmp\\x", "/tmp/x"},  // no drive: the same POSIX path
      {"/tmp/x", "/tmp/x"},
      {"dir\\file.txt", "dir/file.txt"},  // relative stays relative
      {".\\Zembrix", "./Zembrix"},
      {"..\\up", "../up"},
      // Full paths are normalised by name, never above the drive's root.
      {"D:\\a\\.\\b\\..\\c", "/srv/media/a/c"},
      {"D:\\..\\..\\etc\\passwd", "/srv/media/etc/passwd"},
      {"C:\\a\\\\b", "/a/b"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(ToPosixPath(c.windows), c.posix) << c.windows;
  }
}

struct FailureCase {
  const char* windows;
  DWORD error;
};

TEST_F(PathMapping, UnsupportedFormsFailWithTheirErrors) {
  const FailureCase cases[] = {
      {"\\\\server\\share\\x", ERROR_BAD_NETPATH},
      {"//server/share/x", ERROR_BAD_NETPATH},
      {"\\\\?\\UNC\\server\\share", ERROR_BAD_NETPATH},
      {"Q:\\x", ERROR_PATH_NOT_FOUND},  // no such drive
      {"C:relative", ERROR_INVALID_NAME},
      {"", ERROR_PATH_NOT_FOUND},
  };
  for (const FailureCase& c : cases) {
    SetLastError(0);
    EXPECT_EQ(ToPosixPath(c.windows), "") << c.windows;
    EXPECT_EQ(GetLastError(), c.error) << c.windows;
  }
  SetLastError(0);
  EXPECT_EQ(ToPosixPath(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(PathMapping, PosixPathsGetTheLongestMatchingDriveRoot) {
  const PathCase cases[] = {
      {"C:\\tmp\\x", "/tmp/x"},
      {"C:\\", "/"},
      {"D:\\file", "/srv/media/file"},
      {"D:\\", "/srv/media"},
      {"E:\\a\\b", "/srv/media/e/a/b"},       // E's root is longer than D's
      {"D:\\era", "/srv/media/era"},          // whole components only
      {"C:\\srv\\mediaX", "/srv/mediaX"},
      {"dir\\file", "dir/file"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(ToWindowsPath(c.posix), c.windows) << c.posix;
  }
  EXPECT_EQ(ToWindowsPathW("/srv/media/x"), u"D:\\x");
}

TEST_F(PathMapping, WidePathsConvertToUtf8) {
  EXPECT_EQ(ToPosixPath(u"D:\\caf\u00e9\\\U0001F600.txt"),
            "/srv/media/caf\xc3\xa9/\xf0\x9f\x98\x80.txt");
  const char16_t loneSurrogate[] = {u'D', u':', u'\\', 0xD800, u'x', 0};
  SetLastError(0);
  EXPECT_EQ(ToPosixPath(loneSurrogate), "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(Utf8ToUtf16, RejectsWhatIsNotUtf8) {
  std::u16string out;
  EXPECT_TRUE(Utf8ToUtf16("a\xc3\xa9\xf0\x9f\x98\x80", &out));
  EXPECT_EQ(out, u"a\u00e9\U0001F600");
  const char* invalid[] = {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80"};
  for (const char* text : invalid) EXPECT_FALSE(Utf8ToUtf16(text, &out)) << text;
}

// The setting is read at first use: the check runs in a fresh process of its own.
TEST(DriveSetting, AddsDrivesAtFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetEnvironmentVariableA("ZEMBRIX_DRIVES", "D=/srv/d;e=/mnt/e/;bad;Q=relative;;");
        bool ok = ToPosixPath("D:\\x") == "/srv/d/x" && ToPosixPath("E:\\y") == "/mnt/e/y" &&
                  ToPosixPath("Q:\\z").empty() && ToPosixPath("C:\\w") == "/w";
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zembrix::platform
