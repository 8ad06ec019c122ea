#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CInt64Time.h"
#include "tests/qrk_runtime/fixed_time_zone.h"

namespace vyrqrk {
namespace {

constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

// 2026-05-10 14:30:15 summer time in Central Europe, 12:30:15 UTC.
constexpr std::int64_t kMaySecond = 1778416215;

CInt64Time AtMilliseconds(std::int64_t milliseconds, std::int32_t sub = 0) {
  CInt64Time time;
  time.SetInt64Time(milliseconds, sub);
  return time;
}

std::string Utf8(const CStringVariant& text) {
  CStringVariant copy(text);
  std::uint32_t size = 0;
  return copy.GetBufferUTF8(&size);
}

class Int64TimeTest : public ::testing::Test {
 protected:
  testing::FixedTimeZone zone_{testing::kCentralEurope};
};

TEST(CInt64Time, ComparesWithFifteenSecondsTolerance) {
  struct Row {
    std::int64_t a, b;
    bool equal, less, greater;
  };
  const Row rows[] = {
      {100000, 100000, true, false, false},
      {100000, 115000, true, false, false},  // exactly the tolerance: the same time
      {100000, 115001, false, true, false},  // one more: earlier
      {115001, 100000, false, false, true},
      {0, kMax64, false, true, false},  // the widest gap, without overflow
      {kMax64, 0, false, false, true},
      {kMax64, kMax64 - 15000, true, false, false},
      {kMax64 - 15001, kMax64, false, true, false},
  };
  for (const Row& row : rows) {
    const CInt64Time a = AtMilliseconds(row.a);
    const CInt64Time b = AtMilliseconds(row.b);
    SCOPED_TRACE(std::to_string(row.a) + " vs " + std::to_string(row.b));
    EXPECT_EQ(a.Equals(b), row.equal);
    EXPECT_EQ(a == b, row.equal);
    EXPECT_EQ(a != b, !row.equal);
    EXPECT_EQ(a < b, row.less);
    EXPECT_EQ(a > b, row.greater);
    EXPECT_EQ(a <= b, !row.greater);
    EXPECT_EQ(a >= b, !row.less);
    EXPECT_EQ(int{row.equal} + int{row.less} + int{row.greater}, 1);
  }
  EXPECT_FALSE(AtMilliseconds(100000).EqualsWithoutDelta(AtMilliseconds(115000)));
  EXPECT_FALSE(AtMilliseconds(5, 1).EqualsWithoutDelta(AtMilliseconds(5, 2)));
  EXPECT_TRUE(AtMilliseconds(5, 2).EqualsWithoutDelta(AtMilliseconds(5, 2)));
}

TEST(CInt64Time, NegativeAndOversizedInputsNeverGiveNegativeOrOverflowedFields) {
  CInt64Time time;
  EXPECT_FALSE(time.IsValid());
  time.SetTime(std::int64_t{-5});
  EXPECT_EQ(time.GetMilliseconds(), 0);
  EXPECT_FALSE(time.IsValid());
  time.SetInt64Time(-1, -1);
  EXPECT_EQ(time.GetMilliseconds(), 0);
  EXPECT_EQ(time.GetNanoseconds(), 0);
  time.SetInt64Time(kMin64, kMin32);
  EXPECT_EQ(time.GetMilliseconds(), 0);
  EXPECT_EQ(time.GetNanoseconds(), 0);
  time.SetJavaTime(kMin64);
  EXPECT_EQ(time.GetJavaTime(), 0);
  time.SetTime(kMin64);
  EXPECT_EQ(time.GetMilliseconds(), 0);

  // Seconds beyond what milliseconds hold stop at the last whole second that fits.
  time.SetTime(kMax64);
  EXPECT_EQ(time.GetMilliseconds(), kMax64 / 1000 * 1000);
  time.SetTime(kMax64 / 1000);
  EXPECT_EQ(time.GetMilliseconds(), kMax64 / 1000 * 1000);
  time.SetInt64Time(kMax64, kMax32);
  EXPECT_EQ(time.GetMilliseconds(), kMax64);
  EXPECT_EQ(time.GetNanoseconds(), kMax32);
}

TEST(CInt64Time, SubMillisecondPartFollowsTheSetters) {
  CInt64Time time;
  time.SetInt64Time(2000, 7);
  time.SetJavaTime(3000);
  EXPECT_EQ(time.GetMilliseconds(), 3000);
  EXPECT_EQ(time.GetNanoseconds(), 7) << "SetJavaTime keeps it";
  time.SetTime(std::int64_t{4});
  EXPECT_EQ(time.GetMilliseconds(), 4000);
  EXPECT_EQ(time.GetNanoseconds(), 0) << "SetTime clears it";

  CInt64Time copy;
  copy = time;
  EXPECT_TRUE(copy.EqualsWithoutDelta(time));
}

TEST(CInt64Time, ReadsFileTimeTicksFrom1601) {
  struct Row {
    const char* ticks;
    std::int64_t milliseconds;
    std::int32_t sub;
  };
  const Row rows[] = {
      {"116444736010000005", 1000, 5}, {"116444736000000000", 0, 0},
      {"116444735999999999", 0, 0},    {"0", 0, 0},
      {"-9223372036854775808", 0, 0},  {"9223372036854775807", 910692730085477, 5807},
  };
  for (const Row& row : rows) {
    const CInt64Time time{CStringVariant(row.ticks)};
    EXPECT_EQ(time.GetMilliseconds(), row.milliseconds) << row.ticks;
    EXPECT_EQ(time.GetNanoseconds(), row.sub) << row.ticks;
  }
  EXPECT_EQ(Utf8(CInt64Time{CStringVariant("116444736010000005")}.GetInt64TimeString()), "1000");
  EXPECT_EQ(Utf8(AtMilliseconds(kMax64).GetInt64TimeString()), "9223372036854775807");
}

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

TEST(CInt64Time, NowIsWholeSeconds) {
  const CInt64Time now = CInt64Time::Now();
  EXPECT_TRUE(now.IsValid());
  EXPECT_EQ(now.GetMilliseconds() % 1000, 0);
  EXPECT_EQ(now.GetNanoseconds(), 0);
}

TEST(CInt64Time, ServerTimeConversionsWithoutTheClientLibraryStayLocal) {
  CInt64Time time = AtMilliseconds(kMaySecond * 1000);
  const CStringVariant text = time.ConvertToServerTime();
  EXPECT_TRUE(text.IsValid());
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(text.GetEncoding(), CStringVariant::eUTF8);

  const CInt64Time before = CInt64Time::Now();
  const CInt64Time read = CInt64Time::ConvertFromServerTime(CStringVariant("2026-05-10"));
  EXPECT_EQ(read.GetMilliseconds() % 1000, 0);
  EXPECT_TRUE(read >= before) << "the current time";
  EXPECT_EQ(CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode(), 0);
  CVyrExceptionHandler::DeleteInstance();
}

}  // namespace
}  // namespace vyrqrk
