#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/process.h"

namespace {

// Priority changes run in a child process, so the test binary keeps its own.
TEST(PriorityClass, BelowNormalLowersThePriorityOfTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool ok = SetPriorityClass(GetCurrentProcess(), BELOW_NORMAL_PRIORITY_CLASS) &&
                  GetPriorityClass(GetCurrentProcess()) == BELOW_NORMAL_PRIORITY_CLASS;
        // Raising again may be refused by the system; the call still reports success.
        ok = ok && SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
        ExitProcess(ok ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
}

TEST(PriorityClass, OnlyTheCurrentProcessAndKnownClassesAreAccepted) {
  EXPECT_FALSE(SetPriorityClass(reinterpret_cast<HANDLE>(0x1234), NORMAL_PRIORITY_CLASS));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(SetPriorityClass(GetCurrentProcess(), 0x12345));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetPriorityClass(nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_NE(GetPriorityClass(GetCurrentProcess()), 0u);
}

}  // namespace
