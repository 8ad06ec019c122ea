// What only the POSIX layer promises about the environment: the Win32 calls change the process
// environment the C library reads (in UTF-8), so std::getenv sees them at once. On Windows the C
// run-time keeps a copy of its own that SetEnvironmentVariable does not update.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/environment.h"

namespace {

// Names of this test binary only, so that parallel tests do not meet.
constexpr char kName[] = "ZEMBRIX_PLATFORM_TEST_CRT_VARIABLE";

TEST(EnvironmentVariablePosix, ChangesReachTheCRuntimeEnvironment) {
  ASSERT_TRUE(SetEnvironmentVariableA(kName, "12345"));
  EXPECT_STREQ(std::getenv(kName), "12345");
  ASSERT_TRUE(SetEnvironmentVariableW(u"ZEMBRIX_PLATFORM_TEST_CRT_VARIABLE", u"caf\u00e9"));
  EXPECT_STREQ(std::getenv(kName), "caf\xc3\xa9");
  ASSERT_TRUE(SetEnvironmentVariableA(kName, nullptr));
  EXPECT_EQ(std::getenv(kName), nullptr);
}

}  // namespace
