#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/crt_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "temp_drive.h"

namespace zembrix::platform {
namespace {

using testing::TempDrive;

std::string ReadAll(FILE* file) {
  std::string out;
  char buffer[7];  // small, so that "\r\n" pairs straddle the reads
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
  return out;
}

TEST(CrtFile, TextModeWritesCrLfAndAppends) {
  TempDrive drive;
  FILE* file = OpenCrtFile(drive.Win("XCode.log").c_str(), "a");
  ASSERT_NE(file, nullptr);
  std::fputs("first line\n", file);
  std::fputs("100% done\n", file);
  ASSERT_EQ(std::fclose(file), 0);
  file = OpenCrtFile(drive.Win("XCode.log").c_str(), "a");
  ASSERT_NE(file, nullptr);
  std::fputs("second\n", file);
  ASSERT_EQ(std::fclose(file), 0);
  EXPECT_EQ(drive.Read("XCode.log"), "first line\r\n100% done\r\nsecond\r\n");
}

TEST(CrtFile, TextModeReadsCrLfAsLf) {
  TempDrive drive;
  // Pairs at every offset against the 7-byte reads, a lone '\r', and '\r' as the last byte.
  std::string raw = "ab\r\ncdefg\r\nh\r\r\nlone\rcr\r\n\r\n12345\r\n\r";
  drive.Write("in.txt", raw);
  FILE* file = OpenCrtFile(drive.Win("in.txt").c_str(), "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadAll(file), "ab\ncdefg\nh\r\nlone\rcr\n\n12345\n\r");
  std::fclose(file);

  file = OpenCrtFile(drive.Win("in.txt").c_str(), "r");
  ASSERT_NE(file, nullptr);
  char line[256];
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "ab\n");
  std::fclose(file);

  file = OpenCrtFile(drive.Win("in.txt").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadAll(file), raw);
  std::fclose(file);
}

TEST(CrtFile, TextModeTranslatesAcrossEveryReadBoundary) {
  TempDrive drive;
  // Unbuffered: the stream asks for one byte at a time, so each '\r' waits for its successor.
  std::string raw = "a\r\nb\r\r\nc\rd\r";
  drive.Write("small.txt", raw);
  FILE* file = OpenCrtFile(drive.Win("small.txt").c_str(), "r");
  ASSERT_NE(file, nullptr);
  std::setvbuf(file, nullptr, _IONBF, 0);
  EXPECT_EQ(ReadAll(file), "a\nb\r\nc\rd\r");
  std::fclose(file);

  // Pairs split by the raw reads of 4096 bytes.
  for (std::size_t prefix : {4095u, 4096u, 8191u}) {
    std::string big(prefix, 'x');
    drive.Write("big.txt", big + "\r\nend\r\n");
    file = OpenCrtFile(drive.Win("big.txt").c_str(), "rt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), big + "\nend\n") << prefix;
    std::fclose(file);
  }
}

TEST(CrtFile, BinaryModeWritesBytesAsTheyAre) {
  TempDrive drive;
  FILE* file = OpenCrtFile(drive.Win("out.bin").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite("a\nb\r\n", 1, 5, file);
  std::fclose(file);
  EXPECT_EQ(drive.Read("out.bin"), "a\nb\r\n");
}

TEST(CrtFile, FailuresSetErrnoAndTheLastError) {
  TempDrive drive;
  errno = 0;
  EXPECT_EQ(OpenCrtFile(drive.Win("missing.txt").c_str(), "r"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(OpenCrtFile(drive.Win("nofolder\\x.log").c_str(), "a"), nullptr);
  EXPECT_EQ(OpenCrtFile(drive.Win("").c_str(), "r"), nullptr);  // a folder
  EXPECT_EQ(OpenCrtFile(drive.Win("x.txt").c_str(), "q"), nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(OpenCrtFile(u"\\\\server\\share\\x", "r"), nullptr);
}

TEST(CrtFile, TakesPartInTheSharingTable) {
  TempDrive drive;
  drive.Write("held.log", "x");
  HANDLE exclusive = CreateFileA(drive.Win("held.log").c_str(), GENERIC_READ, 0, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenCrtFile(drive.Win("held.log").c_str(), "a"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(OpenCrtFile(drive.Win("held.log").c_str(), "w"), nullptr);
  CloseHandle(exclusive);
  EXPECT_EQ(drive.Read("held.log"), "x");  // the refused "w" did not empty it

  // A stream shares reading and writing: the rotation's open for both works beside it.
  FILE* log = OpenCrtFile(drive.WinW("held.log").c_str(), "a");
  ASSERT_NE(log, nullptr);
  HANDLE rotation = CreateFileA(drive.Win("held.log").c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(rotation, INVALID_HANDLE_VALUE);
  CloseHandle(rotation);
  std::fclose(log);
}

TEST(CrtFile, TestDiskSpaceFailsWritesPastItAsAFullDisk) {
  TempDrive drive;
  CreateDirectoryA(drive.Win("full").c_str(), nullptr);
  if (!SetCrtDiskSpaceForTests(drive.Win("full").c_str(), 5)) {
    GTEST_SKIP() << "the run-time library's own streams have no disk-space seam";
  }
  struct Case {
    const char* file;
    const char* mode;
    const char* text;
    bool fails;
    const char* stored;
  };
  // The five bytes are the folder's together: the first file takes three, the second the rest;
  // text mode counts the bytes as written, "\r\n" for "\n". Beside the folder nothing changes.
  const Case cases[] = {
      {"full\\a.txt", "wb", "abc", false, "abc"},
      {"full\\b.txt", "w", "d\nef", true, "d\r"},
      {"full\\c.txt", "wb", "", false, ""},
      {"full\\d.txt", "wb", "g", true, ""},
      {"beside.txt", "w", "free\n", false, "free\r\n"},
  };
  for (const Case& c : cases) {
    FILE* file = OpenCrtFile(drive.Win(c.file).c_str(), c.mode);
    ASSERT_NE(file, nullptr) << c.file;
    const std::size_t length = std::strlen(c.text);
    EXPECT_EQ(std::fwrite(c.text, 1, length, file), length) << c.file;  // buffered
    SetLastError(0);
    errno = 0;
    EXPECT_EQ(std::fclose(file) != 0, c.fails) << c.file;
    if (c.fails) {
      EXPECT_EQ(errno, ENOSPC) << c.file;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL)) << c.file;
    }
    std::string posix = c.file;
    for (char& ch : posix) ch = ch == '\\' ? '/' : ch;
    EXPECT_EQ(drive.Read(posix), c.stored) << c.file;
  }
  // Off again: the folder writes as any other.
  ASSERT_TRUE(SetCrtDiskSpaceForTests(nullptr, 0));
  FILE* file = OpenCrtFile(drive.Win("full\\e.txt").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("whole", file);
  EXPECT_EQ(std::fclose(file), 0);
  EXPECT_EQ(drive.Read("full/e.txt"), "whole");
}

}  // namespace
}  // namespace zembrix::platform
