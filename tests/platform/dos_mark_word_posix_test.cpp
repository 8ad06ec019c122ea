// A DOS-mark word stored by someone else (a file server, another tool) may carry more than the
// hidden, system and archive marks: its repeat of the read-only mark, the folder bit, bits of no
// meaning here. Only the marks count; read-only is the write permission, wherever it is read.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/handles.h"
#include "file_marks.h"
#include "temp_drive.h"

#if __has_include(<sys/xattr.h>)
#include <sys/xattr.h>
#define ZEMBRIX_TEST_XATTR 1
#endif

namespace zembrix::platform {
namespace {

using testing::TempDrive;

TEST(DosMarkWord, BitsBesideTheMarksAreIgnoredAlsoInATemplate) {
#ifndef ZEMBRIX_TEST_XATTR
  GTEST_SKIP() << "no extended attributes";
#else
  TempDrive drive;
  drive.Write("probe.txt", "x");
  SKIP_WITHOUT_EXTENDED_ATTRIBUTES(drive.Win("probe.txt").c_str());
  const struct {
    const char* word;
    DWORD marks;
  } rows[] = {
      {"0x20b1", FILE_ATTRIBUTE_ARCHIVE},  // read-only, folder, normal, not indexed, archive
      {"0x1", FILE_ATTRIBUTE_NORMAL},      // read-only alone, on a writable file
      {"0x10", FILE_ATTRIBUTE_NORMAL},
      {"0xffffffff", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.word);
    const std::string name = "stored" + std::to_string(n) + ".txt";
    const std::string made = "made" + std::to_string(n++) + ".txt";
    drive.Write(name, "x");
    const std::string value = std::string(row.word) + '\0';
    ASSERT_EQ(setxattr(drive.Posix(name).c_str(), "user.DOSATTRIB", value.data(), value.size(), 0),
              0);
    EXPECT_EQ(GetFileAttributesA(drive.Win(name).c_str()), row.marks);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(drive.Win(name).c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(found.dwFileAttributes, row.marks);
    FindClose(find);

    // A file made with it as template takes the marks, and stays writable.
    HANDLE templateFile = CreateFileA(drive.Win(name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(templateFile, INVALID_HANDLE_VALUE);
    HANDLE file = CreateFileA(drive.Win(made).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, templateFile);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    CloseHandle(templateFile);
    EXPECT_EQ(GetFileAttributesA(drive.Win(made).c_str()), row.marks);
    file = CreateFileA(drive.Win(made).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
#endif
}

}  // namespace
}  // namespace zembrix::platform
