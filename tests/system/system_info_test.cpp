// The computer name, version and current-directory calls of the platform, with the Win32
// buffer-size protocols.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "SystemTestSupport.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/system_info.h"

namespace {

TEST(SystemInfo, ComputerNameFollowsTheBufferProtocol) {
  char16_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  ASSERT_TRUE(GetComputerNameW(name, &size));
  EXPECT_EQ(std::char_traits<char16_t>::length(name), size);
  EXPECT_LE(size, static_cast<DWORD>(MAX_COMPUTERNAME_LENGTH));

  char16_t tiny[1] = {};
  DWORD tinySize = 1;
  EXPECT_FALSE(GetComputerNameW(tiny, &tinySize));
  EXPECT_EQ(static_cast<DWORD>(ERROR_BUFFER_OVERFLOW), GetLastError());
  EXPECT_EQ(size + 1, tinySize);

  char narrow[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD narrowSize = sizeof narrow;
  ASSERT_TRUE(GetComputerNameA(narrow, &narrowSize));
  EXPECT_EQ(size, narrowSize);
}

TEST(SystemInfo, VersionIsAnNtAnswerForBothStructures) {
  OSVERSIONINFOEXA extended{};
  extended.dwOSVersionInfoSize = sizeof extended;
  ASSERT_TRUE(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&extended)));
  EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_NT), extended.dwPlatformId);
  EXPECT_EQ(6u, extended.dwMajorVersion);
  EXPECT_EQ(2u, extended.dwMinorVersion);
  EXPECT_EQ(156u, extended.dwOSVersionInfoSize);

  OSVERSIONINFOA basic{};
  basic.dwOSVersionInfoSize = sizeof basic;
  ASSERT_TRUE(GetVersionExA(&basic));
  EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_NT), basic.dwPlatformId);

  OSVERSIONINFOA wrong{};
  wrong.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExA(&wrong));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
}

TEST(SystemInfo, CurrentDirectoryInWindowsFormAndItsSizes) {
  systemtest::TempFolder temp;
  const std::filesystem::path before = std::filesystem::current_path();
  const std::string windowsTemp = zembrix::platform::ToWindowsPath(temp.path().string());
  ASSERT_TRUE(SetCurrentDirectoryA(windowsTemp.c_str()));
  EXPECT_EQ(std::filesystem::canonical(temp.path()), std::filesystem::current_path());

  char small[4] = {};
  const DWORD needed = GetCurrentDirectoryA(sizeof small, small);
  EXPECT_EQ(windowsTemp.size() + 1, needed) << "the size with the terminator";
  std::string buffer(needed, '\0');
  EXPECT_EQ(needed - 1, GetCurrentDirectoryA(needed, &buffer[0]));
  EXPECT_EQ(windowsTemp, buffer.c_str());

  EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\no\\such\\folder\\anywhere"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
  std::filesystem::current_path(before);
}

}  // namespace
