/*
 * Checks the sleep hook, the tick counters and the conversions between Unix seconds, FILETIME and
 * calendar times. The hook test swaps Sleep for a recorder that fills g_sleeps and puts the real
 * one back at the end, since the hook stays set across calls. The conversion test sends fixed
 * moments both ways, and the local time test compares several readings of the clock.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/time.h"
#include "wine.h"

namespace zembrix::platform {
namespace {

// Global because the hook is a plain function pointer and cannot carry state.
std::vector<DWORD> g_sleeps;

void RecordSleep(DWORD milliseconds) { g_sleeps.push_back(milliseconds); }

TEST(SleepHook, ReplacesSleepUntilRestored) {
  g_sleeps.clear();
  EXPECT_EQ(SetSleepHook(RecordSleep), nullptr);
  ULONGLONG start = GetTickCount64();
  // An hour in milliseconds: if the hook were bypassed, the test would hang here instead of
  // passing slowly.
  Sleep(3600 * 1000);
  Sleep(500);
  EXPECT_LT(GetTickCount64() - start, 1000u);  // neither call slept
  EXPECT_EQ(g_sleeps, (std::vector<DWORD>{3600 * 1000, 500}));
  EXPECT_EQ(SetSleepHook(nullptr), &RecordSleep);
  Sleep(1);  // the real sleep again
  // Still 2, so the last Sleep did not reach the recorder.
  EXPECT_EQ(g_sleeps.size(), 2u);
}

TEST(TickCount, IsMonotonicAndTheShortFormIsTheLowHalf) {
  ULONGLONG before = GetTickCount64();
  DWORD shortForm = GetTickCount();
  ULONGLONG after = GetTickCount64();
  EXPECT_LE(before, after);
  // The casts keep the low 32 bits, so a 64-bit count of 0x100000005 is compared as 5, like the
  // short form.
  EXPECT_GE(shortForm, static_cast<DWORD>(before));
  EXPECT_LE(shortForm, static_cast<DWORD>(after));
}

struct CivilCase {
  std::int64_t unixSeconds;
  // Weekdays count from Sunday as 0, so Thursday, 1 January 1970, has 4.
  SYSTEMTIME utc;  // year, month, weekday, day, hour, minute, second, ms
};

TEST(FileTime, ConvertsToAndFromCalendarTimes) {
  const CivilCase cases[] = {
      {0, {1970, 1, 4, 1, 0, 0, 0, 0}},
      {951782400, {2000, 2, 2, 29, 0, 0, 0, 0}},            // leap day of a 400-year leap
      {1767225599, {2025, 12, 3, 31, 23, 59, 59, 0}},
      {-11644473600LL, {1601, 1, 1, 1, 0, 0, 0, 0}},        // FILETIME zero
      {4102444800LL, {2100, 1, 5, 1, 0, 0, 0, 0}},
  };
  for (const CivilCase& c : cases) {
    FILETIME file = FileTimeFromUnix(c.unixSeconds, 0);
    EXPECT_EQ(UnixSecondsFromFileTime(file), c.unixSeconds);
    SYSTEMTIME calendar{};
    ASSERT_TRUE(FileTimeToSystemTime(&file, &calendar));
    EXPECT_EQ(calendar.wYear, c.utc.wYear) << c.unixSeconds;
    EXPECT_EQ(calendar.wMonth, c.utc.wMonth) << c.unixSeconds;
    EXPECT_EQ(calendar.wDay, c.utc.wDay) << c.unixSeconds;
    EXPECT_EQ(calendar.wDayOfWeek, c.utc.wDayOfWeek) << c.unixSeconds;
    EXPECT_EQ(calendar.wHour, c.utc.wHour) << c.unixSeconds;
    EXPECT_EQ(calendar.wSecond, c.utc.wSecond) << c.unixSeconds;
    FILETIME back{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.utc, &back));
    // Both halves must match, so the way back loses nothing of the 64-bit value.
    EXPECT_EQ(back.dwLowDateTime, file.dwLowDateTime);
    EXPECT_EQ(back.dwHighDateTime, file.dwHighDateTime);
    SYSTEMTIME viaLibrary{};
    ASSERT_TRUE(UtcTimeOf(c.unixSeconds, &viaLibrary));
    EXPECT_EQ(viaLibrary.wDay, c.utc.wDay);
  }
  // From 1601 to 1970 there are 11644473600 seconds; times 10000000 ticks of 100 ns this gives the
  // number, split here into its high and low 32 bits.
  EXPECT_EQ(FileTimeFromUnix(0, 0).dwHighDateTime, 0x019DB1DEu);  // 116444736000000000
  EXPECT_EQ(FileTimeFromUnix(0, 0).dwLowDateTime, 0xD53E8000u);

  // 2023 is no leap year, so it has no 29 February.
  SYSTEMTIME invalid{2023, 2, 0, 29, 0, 0, 0, 0};
  FILETIME out{};
  if (!zembrix::platform::testing::UnderWine()) {  // wine takes 29 February of any year
    EXPECT_FALSE(SystemTimeToFileTime(&invalid, &out));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(LocalTime, AgreesWithTheCurrentMoment) {
  SYSTEMTIME local{};
  SYSTEMTIME fromSeconds{};
  // Read before the other clocks, so the file time taken last may be slightly later; two seconds
  // are allowed for that.
  std::int64_t now = UnixTimeNow();
  GetLocalTime(&local);
  ASSERT_TRUE(LocalTimeOf(now, &fromSeconds));
  EXPECT_EQ(local.wYear, fromSeconds.wYear);
  EXPECT_GE(local.wMonth, 1);
  EXPECT_LE(local.wMonth, 12);
  EXPECT_LT(local.wMilliseconds, 1000);
  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  FILETIME file{};
  GetSystemTimeAsFileTime(&file);
  EXPECT_LE(UnixSecondsFromFileTime(file) - now, 2);
}

}  // namespace
}  // namespace zembrix::platform
