// CInt64Time's local calendar fields in a time zone pinned by a POSIX TZ rule (Central Europe, with
// its summer-time dates). The Windows C run-time neither reads such rules nor sees a TZ set
// through the Win32 environment, so these run only on the POSIX layer.
#include <gtest/gtest.h>

#include "tests/qrk_runtime/fixed_time_zone.h"
#include "tests/qrk_runtime/int64_time_support.h"

namespace vyrqrk {
namespace {

using testing::AtMilliseconds;
using testing::kMax64;
using testing::kMax32;
using testing::kMin32;
using testing::kMaySecond;
using testing::FixedTimeZone;
using testing::kCentralEurope;

class Int64TimeTest : public ::testing::Test {
 protected:
  FixedTimeZone zone_{kCentralEurope};
};

TEST_F(Int64TimeTest, BreaksDownIntoLocalCalendarFields) {
  const CInt64Time may = AtMilliseconds(kMaySecond * 1000 + 999);
  EXPECT_EQ(may.GetYear(), 2026);
  EXPECT_EQ(may.GetMonth(), 5);
  EXPECT_EQ(may.GetDay(), 10);
  EXPECT_EQ(may.GetHours(), 14) << "summer time, two hours east of UTC";
  EXPECT_EQ(may.GetMinutes(), 30);
  EXPECT_EQ(may.GetSeconds(), 15);

  const CInt64Time epoch = AtMilliseconds(0);
  EXPECT_EQ(epoch.GetYear(), 1970);
  EXPECT_EQ(epoch.GetHours(), 1);

  // Beyond the run-time library's range there is no breakdown.
  const CInt64Time distant = AtMilliseconds(kMax64);
  EXPECT_EQ(distant.GetYear(), 0);
  EXPECT_EQ(distant.GetMonth(), 0);
  EXPECT_EQ(distant.GetSeconds(), 0);
}

TEST_F(Int64TimeTest, BuildsFromLocalCalendarValues) {
  EXPECT_EQ(CInt64Time(10, 5, 2026, 14, 30, 15).GetMilliseconds(), kMaySecond * 1000);

  std::tm record{};
  record.tm_year = 2025 - 1900;
  record.tm_mon = 16;  // May of the next year
  record.tm_mday = 10;
  record.tm_hour = 14;
  record.tm_min = 30;
  record.tm_sec = 15;
  record.tm_isdst = -1;
  EXPECT_EQ(CInt64Time(&record).GetMilliseconds(), kMaySecond * 1000);
  EXPECT_EQ(record.tm_year, 2026 - 1900) << "normalised in place";
  EXPECT_EQ(record.tm_mon, 4);

  struct Row {
    std::int32_t day, month, year;
    const char* why;
  };
  const Row outOfRange[] = {
      {31, 12, 1969, "before 1970"},
      {1, 1, 1970, "midnight local is still 1969 in UTC"},
      {1, 1, 3002, "after the run-time library's last year"},
      {1, kMin32, 2026, "month far below"},
      {1, 1, kMin32, "year far below"},
      {1, 1, kMax32, "year far above"},
  };
  for (const Row& row : outOfRange) {
    EXPECT_EQ(CInt64Time(row.day, row.month, row.year, 0, 0, 0).GetMilliseconds(), 0) << row.why;
  }
  EXPECT_EQ(CInt64Time(static_cast<std::tm*>(nullptr)).GetMilliseconds(), 0);
}

TEST_F(Int64TimeTest, SettingOneFieldKeepsTheOthersAndCarriesOver) {
  CInt64Time time = AtMilliseconds(kMaySecond * 1000 + 250, 9);
  time.SetMonth(13);
  EXPECT_EQ(time.GetYear(), 2027);
  EXPECT_EQ(time.GetMonth(), 1);
  EXPECT_EQ(time.GetDay(), 10);
  EXPECT_EQ(time.GetHours(), 14) << "local hours stay across the change to winter time";
  EXPECT_EQ(time.GetMinutes(), 30);
  EXPECT_EQ(time.GetSeconds(), 15);
  EXPECT_EQ(time.GetMilliseconds(), 1799587815LL * 1000) << "whole seconds";
  EXPECT_EQ(time.GetNanoseconds(), 0);

  struct Row {
    void (CInt64Time::*set)(const std::int32_t&);
    std::int32_t value;
    std::int64_t expectedSecond;
  };
  const Row rows[] = {
      {&CInt64Time::SetYear, 2030, kMaySecond + 4 * 365 * 86400 + 86400},  // one leap day
      {&CInt64Time::SetDay, 11, kMaySecond + 86400},
      {&CInt64Time::SetHours, 15, kMaySecond + 3600},
      {&CInt64Time::SetMinutes, 31, kMaySecond + 60},
      {&CInt64Time::SetSeconds, 75, kMaySecond + 60},
  };
  for (const Row& row : rows) {
    CInt64Time changed = AtMilliseconds(kMaySecond * 1000);
    (changed.*row.set)(row.value);
    EXPECT_EQ(changed.GetMilliseconds(), row.expectedSecond * 1000) << row.value;
  }

  // A value that cannot be formed, or a time that cannot be broken down, gives time 0.
  for (std::int32_t year : {kMin32, kMax32, 1969}) {
    CInt64Time changed = AtMilliseconds(kMaySecond * 1000, 3);
    changed.SetYear(year);
    EXPECT_EQ(changed.GetMilliseconds(), 0) << year;
    EXPECT_EQ(changed.GetNanoseconds(), 0) << year;
  }
  CInt64Time distant = AtMilliseconds(kMax64, 3);
  distant.SetMonth(1);
  EXPECT_EQ(distant.GetMilliseconds(), 0);
  EXPECT_EQ(distant.GetNanoseconds(), 0);
}

}  // namespace
}  // namespace vyrqrk
