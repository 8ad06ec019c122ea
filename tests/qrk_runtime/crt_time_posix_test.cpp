// The POSIX layer's stand-in for the C run-time's 64-bit time functions, in time zones pinned by
// POSIX TZ rules: on Windows these are the C run-time's own, which neither reads such rules nor
// sees a TZ set through the Win32 environment.
#include "platform/crt_time.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "tests/qrk_runtime/fixed_time_zone.h"

namespace {

// 3000-12-31 23:59:59 UTC, the last moment of the run-time library's 64-bit range.
constexpr __time64_t kLastMoment = 32535215999;

TEST(CrtTime, CtimeHasTheTargetLibrarysFixedWidthForm) {
  vyrqrk::testing::FixedTimeZone utc("UTC0");
  char text[26];
  const __time64_t moment = 315626635;  // 1980-01-02 02:03:55
  ASSERT_EQ(_ctime64_s(text, sizeof text, &moment), 0);
  EXPECT_STREQ(text, "Wed Jan 02 02:03:55 1980\n");
  ASSERT_EQ(_ctime64_s(text, sizeof text, &kLastMoment), 0);
  EXPECT_STREQ(text, "Wed Dec 31 23:59:59 3000\n");

  const __time64_t beyond = kLastMoment + 1;
  EXPECT_EQ(_ctime64_s(text, sizeof text, &beyond), EINVAL);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(_ctime64_s(text, 25, &moment), EINVAL) << "one character short";
}

TEST(CrtTime, LocalTimeAndMktimeKeepToTheRange) {
  vyrqrk::testing::FixedTimeZone zone(vyrqrk::testing::kCentralEurope);
  std::tm parts;
  const __time64_t negative = -1;
  EXPECT_EQ(_localtime64_s(&parts, &negative), EINVAL);
  EXPECT_EQ(parts.tm_year, -1);
  const __time64_t zero = 0;
  ASSERT_EQ(_localtime64_s(&parts, &zero), 0);
  EXPECT_EQ(parts.tm_hour, 1) << "an hour east of UTC";
  EXPECT_EQ(_localtime64_s(nullptr, &zero), EINVAL);

  std::tm record{};
  record.tm_year = 3000 - 1900;
  record.tm_mon = 11;
  record.tm_mday = 31;
  record.tm_hour = 23;
  record.tm_isdst = -1;
  EXPECT_EQ(_mktime64(&record), kLastMoment - 7199) << "22:00:00 UTC";
  record.tm_hour = 24;  // 00:30 on 1 January 3001 local, still 3000 in UTC
  record.tm_min = 30;
  EXPECT_EQ(_mktime64(&record), kLastMoment - 1799);
  EXPECT_EQ(record.tm_year, 3001 - 1900) << "normalised in place";
  EXPECT_EQ(record.tm_mday, 1);
  record = std::tm{};
  record.tm_year = 3001 - 1900;
  record.tm_mday = 1;
  record.tm_hour = 2;
  record.tm_isdst = -1;
  EXPECT_EQ(_mktime64(&record), -1);
  EXPECT_EQ(_mktime64(nullptr), -1);
}

}  // namespace
