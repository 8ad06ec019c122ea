/*
 * Stores, reads back and removes environment variables through the narrow and wide Win32 calls,
 * checking returned lengths and last-error codes. Each test removes its own variable again, so the
 * lookup after that must fail.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/errors.h"

namespace {

// Names of this test binary only, so that parallel tests do not meet.
constexpr char kName[] = "ZEMBRIX_PLATFORM_TEST_VARIABLE";

TEST(EnvironmentVariable, SetGetAndRemoveWithWin32Codes) {
  ASSERT_TRUE(SetEnvironmentVariableA(kName, "12345"));
  char buffer[16];
  EXPECT_EQ(GetEnvironmentVariableA(kName, buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "12345");

  // A short buffer: the size needed with the terminator, and the buffer untouched.
  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  // Five bytes hold the digits of "12345" but not the terminator, so the call asks for 6 where
  // success returned 5.
  EXPECT_EQ(GetEnvironmentVariableA(kName, small, sizeof small), 6u);
  EXPECT_EQ(small[0], 'x');
  EXPECT_EQ(GetEnvironmentVariableA(kName, nullptr, 0), 6u);

  // Names ignore case, as on Windows.
  EXPECT_EQ(GetEnvironmentVariableA("zembrix_platform_test_variable", buffer, sizeof buffer), 5u);
  // This must replace the value stored under the other spelling, not add a second variable.
  ASSERT_TRUE(SetEnvironmentVariableA("Zembrix_Platform_Test_Variable", "7"));
  EXPECT_EQ(GetEnvironmentVariableA(kName, buffer, sizeof buffer), 1u);
  EXPECT_STREQ(buffer, "7");

  ASSERT_TRUE(SetEnvironmentVariableA(kName, nullptr));
  // Cleared first, so that the code checked below comes from the failed lookup.
  SetLastError(0);
  EXPECT_EQ(GetEnvironmentVariableA(kName, buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), 203u);

  // An '=' separates name from value in an environment entry, so a name cannot contain it.
  EXPECT_FALSE(SetEnvironmentVariableA("A=B", "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(EnvironmentVariable, WideFormsCountCharacters) {
  ASSERT_TRUE(SetEnvironmentVariableW(u"ZEMBRIX_PLATFORM_TEST_WIDE", u"caf\u00e9"));
  char16_t buffer[16];
  // The accented letter is one char16_t, though two bytes in UTF-8, so the length is 4.
  EXPECT_EQ(GetEnvironmentVariableW(u"ZEMBRIX_PLATFORM_TEST_WIDE", buffer, 16), 4u);
  EXPECT_EQ(std::u16string(buffer), u"caf\u00e9");
  EXPECT_EQ(GetEnvironmentVariableW(u"ZEMBRIX_PLATFORM_TEST_WIDE", buffer, 4), 5u);
  ASSERT_TRUE(SetEnvironmentVariableW(u"ZEMBRIX_PLATFORM_TEST_WIDE", nullptr));
  EXPECT_EQ(GetEnvironmentVariableW(u"ZEMBRIX_PLATFORM_TEST_WIDE", buffer, 16), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

}  // namespace
