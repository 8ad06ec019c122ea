// What only the POSIX layer offers about files: its own wildcard matcher behind FindFirstFile,
// matching as Windows does; the DOS marks kept in user.DOSATTRIB as a Linux file server keeps
// them, on the test's mapped drive; a file system without extended attributes (procfs); copying
// a symbolic link's text (Windows needs a privilege to make links at all); a new file's marks
// taken from a template file, exactly (Windows adds the archive mark, wine ignores templates).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/files_more.h"
#include "platform/paths.h"
#include "file_marks.h"
#include "temp_drive.h"

#if __has_include(<sys/xattr.h>)
#include <sys/xattr.h>
#define ZEMBRIX_TEST_XATTR 1
#endif

namespace zembrix::platform {
namespace {

using testing::kMarks;
using testing::TempDrive;

class FilesPosix : public ::testing::Test {
 protected:
  TempDrive drive_;

  HANDLE Open(const std::string& relative, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileA(drive_.Win(relative).c_str(), access, share, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
};

TEST_F(FilesPosix, DosMarksAreKeptAsALinuxFileServerKeepsThem) {
  drive_.Write("f.txt", "x");
  const std::string file = drive_.Win("f.txt");
  SKIP_WITHOUT_EXTENDED_ATTRIBUTES(file.c_str());
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), kMarks | FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA(file.c_str()), kMarks | FILE_ATTRIBUTE_READONLY);
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(u"T:\\f.txt", &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(found.dwFileAttributes, kMarks | FILE_ATTRIBUTE_READONLY);
  FindClose(find);
#ifdef ZEMBRIX_TEST_XATTR
  // The value a file server reads: the word in hex with its NUL.
  char value[16] = {};
  ASSERT_EQ(getxattr(drive_.Posix("f.txt").c_str(), "user.DOSATTRIB", value, sizeof value), 5);
  EXPECT_EQ(std::string(value, 5), std::string("0x27\0", 5));
  // A server's longer form begins with the same word.
  const char serverForm[] = "0x22\0\x05\x00\x01\x00\x00\x00\x22\x00\x00\x00";
  ASSERT_EQ(setxattr(drive_.Posix("f.txt").c_str(), "user.DOSATTRIB", serverForm,
                     sizeof serverForm - 1, 0),
            0);
  EXPECT_EQ(GetFileAttributesA(file.c_str()),
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
#endif
  // Clearing them all leaves nothing stored.
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA(file.c_str()), FILE_ATTRIBUTE_NORMAL);
#ifdef ZEMBRIX_TEST_XATTR
  EXPECT_LT(getxattr(drive_.Posix("f.txt").c_str(), "user.DOSATTRIB", value, sizeof value), 0);
#endif
}

// procfs keeps no extended attributes: a mark cannot be kept there, and the set says so.
TEST(FileAttributes, AFileSystemWithoutExtendedAttributesRefusesTheMarks) {
  if (!std::filesystem::exists("/proc/self/comm")) GTEST_SKIP() << "no procfs";
  MapDrive('P', "/proc/self");
  const DWORD before = GetFileAttributesW(u"P:\\comm");
  ASSERT_NE(before, INVALID_FILE_ATTRIBUTES);
  for (DWORD mark : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_ARCHIVE}) {
    SCOPED_TRACE(mark);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(SetFileAttributesW(u"P:\\comm", before | mark));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(GetFileAttributesW(u"P:\\comm"), before);
  }
  // Without marks there is nothing to keep.
  EXPECT_TRUE(SetFileAttributesW(u"P:\\comm", before));
  UnmapDrive('P');
}

TEST_F(FilesPosix, ANewFileTakesTheTemplatesAttributes) {
  drive_.Write("source.txt", "x");
  const std::string source = drive_.Win("source.txt");
  SKIP_WITHOUT_EXTENDED_ATTRIBUTES(source.c_str());
  ASSERT_TRUE(SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  HANDLE templateFile = Open("source.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(templateFile, INVALID_HANDLE_VALUE);
  drive_.Write("replaced.txt", "old");
  const struct {
    const char* name;
    DWORD disposition;
    DWORD flags;
    HANDLE templateFile;
    DWORD expected;
  } rows[] = {
      {"new.txt", CREATE_NEW, FILE_ATTRIBUTE_SYSTEM, templateFile,
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY},
      {"replaced.txt", CREATE_ALWAYS, 0, templateFile,
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY},
      {"flags.txt", CREATE_ALWAYS, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, nullptr,
       FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
      {"plain.txt", CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr, FILE_ATTRIBUTE_NORMAL},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    HANDLE file = CreateFileA(drive_.Win(row.name).c_str(), GENERIC_WRITE, 0, nullptr,
                              row.disposition, row.flags, row.templateFile);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Made read-only, the new file is still written through the handle that made it.
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "new", 3, &written, nullptr));
    CloseHandle(file);
    EXPECT_EQ(GetFileAttributesA(drive_.Win(row.name).c_str()), row.expected);
    EXPECT_EQ(drive_.Read(row.name), "new");
  }
  CloseHandle(templateFile);
  // An existing file opened as it is keeps its own marks.
  HANDLE kept = Open("source.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_ALWAYS);
  CloseHandle(kept);
  EXPECT_EQ(GetFileAttributesA(source.c_str()), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  for (const char* name : {"source.txt", "new.txt", "replaced.txt"}) {
    SetFileAttributesA(drive_.Win(name).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

TEST_F(FilesPosix, CopyLinkCopiesTheLinkText) {
  drive_.Write("f.txt", "x");
  std::filesystem::create_symlink("f.txt", drive_.Posix("link"));
  std::filesystem::create_directory(drive_.Posix("d"));
  drive_.Write("old", "replaced by the link");
  for (const char16_t* target : {u"T:\\copy", u"T:\\old"}) {
    ASSERT_TRUE(CopyLinkW(u"T:\\link", target));
  }
  EXPECT_EQ(std::filesystem::read_symlink(drive_.Posix("copy")).string(), "f.txt");
  EXPECT_EQ(std::filesystem::read_symlink(drive_.Posix("old")).string(), "f.txt");
  const struct {
    const char16_t* from;
    const char16_t* to;
    DWORD error;
  } failures[] = {
      {u"T:\\f.txt", u"T:\\x", ERROR_INVALID_PARAMETER},  // no link
      {u"T:\\link", u"T:\\d", ERROR_ALREADY_EXISTS},      // a folder stays
      {u"T:\\missing", u"T:\\x", ERROR_FILE_NOT_FOUND},
      {u"T:\\link", u"T:\\no\\x", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& row : failures) {
    EXPECT_FALSE(CopyLinkW(row.from, row.to));
    EXPECT_EQ(GetLastError(), row.error);
  }
  EXPECT_TRUE(std::filesystem::is_directory(drive_.Posix("d")));
}


struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(MatchesWildcard, WindowsRulesIgnoringCase) {
  const WildcardCase cases[] = {
      {"*AAF", "x.aaf", true},
      {"*AAF", "TranscodeSource12.AAF", true},
      {"*AAF", "x.aaf.bak", false},
      {"*JPG", "a.jpeg", false},
      {"*JPG", "picture.jpg", true},
      {"*JPG", "JPG", true},
      {"*", "anything.at.all", true},
      {"*", ".", true},
      {"*.*", "noextension", true},      // "*.*" is "*"
      {"*.txt", "a.TXT", true},
      {"*.txt", "a.b.txt", true},
      {"*.txt", "a.txt.gz", false},
      {"*.", "noextension", true},       // names without an extension
      {"*.", "a.txt", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"file??.log", "file1.log", true},  // '?' may match nothing before a dot
      {"file??.log", "file12.log", true},
      {"file??.log", "file123.log", false},
      {"XCode.log", "xcode.LOG", true},
      {"ZyvTranscodeLog.?.txt", "ZyvTranscodeLog.3.txt", true},
      {"caf\xc3\x89*", "caf\xc3\xa9s", true},  // Latin letters ignore case too
      {"?", ".", false},
  };
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

}  // namespace
}  // namespace zembrix::platform
