/*
 * Supplies sleeping, tick counts, wall-clock time and conversions between SYSTEMTIME and FILETIME.
 * Wall-clock calls read CLOCK_REALTIME and pass through FromTm, while tick counts use
 * CLOCK_MONOTONIC and so do not jump when the clock is set. The FILETIME conversions avoid the C
 * library's calendar and do their own day arithmetic with DaysFromCivil and CivilFromDays. Sleep
 * goes to a process-wide hook when one is set, and otherwise to RealSleep.
 */
#include "platform/time.h"

#include <time.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/errors.h"

namespace zembrix::platform {
namespace {

std::atomic<SleepHook> g_sleepHook{nullptr};

void RealSleep(DWORD milliseconds) {
  // A zero sleep gives up the rest of the time slice without waiting.
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  // 1500 ms becomes 1 second and 500000000 nanoseconds, which keeps the nanosecond part below one
  // second as nanosleep demands.
  timespec remaining{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1000000L};
  // An interrupted nanosleep stores the time left in the same variable, so the next round sleeps
  // only the remainder.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

void FromTm(const tm& parts, WORD milliseconds, SYSTEMTIME* out) {
  // The C structure counts years from 1900 and months from 0; SYSTEMTIME holds the full year and
  // months from 1.
  out->wYear = static_cast<WORD>(parts.tm_year + 1900);
  out->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  out->wDay = static_cast<WORD>(parts.tm_mday);
  out->wHour = static_cast<WORD>(parts.tm_hour);
  out->wMinute = static_cast<WORD>(parts.tm_min);
  out->wSecond = static_cast<WORD>(parts.tm_sec);
  out->wMilliseconds = milliseconds;
}

timespec RealTimeNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // January and February count as the end of the previous year, which puts the leap day last.
  // 1970-01-01 gives year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 is
  // 719468, so the result is 0.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t* year, unsigned* month, unsigned* day) {
  days += 719468;
  // Division truncates toward zero, so negative days are shifted first to get the era below.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365. For day 0, doe is 135080 and (135080 - 92 + 3)
  // / 365 gives 369; doy is then 306 and mp 10, which leads back to 1 January 1970.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *day = doy - (153 * mp + 2) / 5 + 1;
  *month = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<std::int64_t>(yoe) + era * 400 + (*month <= 2);
}

bool IsLeap(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

// Hands back the previous hook, so a caller can restore it; a null hook brings back real sleeping.
SleepHook SetSleepHook(SleepHook hook) { return g_sleepHook.exchange(hook); }

// Fails only when the C library cannot express the moment, and then leaves out untouched.
// Milliseconds are set to 0.
bool LocalTimeOf(std::int64_t secondsSince1970, SYSTEMTIME* out) {
  time_t moment = static_cast<time_t>(secondsSince1970);
  tm parts{};
  if (localtime_r(&moment, &parts) == nullptr) return false;
  FromTm(parts, 0, out);
  return true;
}

bool UtcTimeOf(std::int64_t secondsSince1970, SYSTEMTIME* out) {
  time_t moment = static_cast<time_t>(secondsSince1970);
  tm parts{};
  if (gmtime_r(&moment, &parts) == nullptr) return false;
  FromTm(parts, 0, out);
  return true;
}

std::int64_t UnixTimeNow() { return static_cast<std::int64_t>(RealTimeNow().tv_sec); }

}  // namespace zembrix::platform

using namespace zembrix::platform;

void Sleep(DWORD milliseconds) {
  // The hook is loaded once, so a change made by another thread between test and call cannot yield
  // a null call.
  if (SleepHook hook = g_sleepHook.load()) {
    hook(milliseconds);
    return;
  }
  RealSleep(milliseconds);
}

ULONGLONG GetTickCount64() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<ULONGLONG>(now.tv_sec) * 1000u + static_cast<ULONGLONG>(now.tv_nsec) / 1000000u;
}

// Keeps the low 32 bits, which wrap after about 49.7 days; unsigned subtraction of two counts
// still works across one wrap.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

void GetLocalTime(LPSYSTEMTIME time) {
  // Seconds and milliseconds come from a single reading, so they cannot straddle a second
  // boundary.
  timespec now = RealTimeNow();
  tm parts{};
  localtime_r(&now.tv_sec, &parts);
  FromTm(parts, static_cast<WORD>(now.tv_nsec / 1000000), time);
}

void GetSystemTime(LPSYSTEMTIME time) {
  timespec now = RealTimeNow();
  tm parts{};
  gmtime_r(&now.tv_sec, &parts);
  FromTm(parts, static_cast<WORD>(now.tv_nsec / 1000000), time);
}

void GetSystemTimeAsFileTime(LPFILETIME time) {
  timespec now = RealTimeNow();
  *time = FileTimeFromUnix(now.tv_sec, now.tv_nsec);
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  // A value with the top bit set would be negative as a signed 64-bit number and is refused.
  if (fileTime == nullptr || systemTime == nullptr || (fileTime->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::uint64_t ticks =
      (static_cast<std::uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
  // A tick is 100 ns, so 10000 make a millisecond; any finer remainder is dropped.
  std::uint64_t totalMs = ticks / 10000u;
  std::uint64_t totalSeconds = totalMs / 1000u;
  std::int64_t days = static_cast<std::int64_t>(totalSeconds / 86400u);
  unsigned secondOfDay = static_cast<unsigned>(totalSeconds % 86400u);
  // Day 0 of FILETIME is 1601-01-01, a Monday.
  std::int64_t year;
  unsigned month, day;
  // Moves the count from 1601 to the 1970 base that CivilFromDays expects, an offset of -134774
  // days.
  CivilFromDays(days + DaysFromCivil(1601, 1, 1), &year, &month, &day);
  systemTime->wYear = static_cast<WORD>(year);
  systemTime->wMonth = static_cast<WORD>(month);
  systemTime->wDay = static_cast<WORD>(day);
  // Sunday is 0, so day 0 gives 1 for Monday and day 6 gives 0.
  systemTime->wDayOfWeek = static_cast<WORD>((days + 1) % 7);
  systemTime->wHour = static_cast<WORD>(secondOfDay / 3600);
  systemTime->wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
  systemTime->wSecond = static_cast<WORD>(secondOfDay % 60);
  systemTime->wMilliseconds = static_cast<WORD>(totalMs % 1000u);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  static constexpr unsigned kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (systemTime == nullptr || fileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const SYSTEMTIME& t = *systemTime;
  // The year range keeps the day count from going negative and the ticks below the top bit that
  // FileTimeToSystemTime refuses. The caller's wDayOfWeek is ignored.
  bool valid = t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 &&
               t.wDay >= 1 && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
               t.wMilliseconds < 1000;
  if (valid) {
    // Looked up only after the month is known to be 1 to 12, as it indexes the table. February
    // 1900 allows 28 days, February 2000 allows 29.
    unsigned limit = kDaysInMonth[t.wMonth - 1] + (t.wMonth == 2 && IsLeap(t.wYear) ? 1 : 0);
    valid = t.wDay <= limit;
  }
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) - DaysFromCivil(1601, 1, 1);
  // The cast makes the whole sum 64 bits wide. 1601-01-02 00:00:00.001 is 86400001 ms, or
  // 864000010000 ticks.
  std::uint64_t ticks =
      ((static_cast<std::uint64_t>(days) * 86400u + t.wHour * 3600u + t.wMinute * 60u + t.wSecond) *
           1000u +
       t.wMilliseconds) *
      10000u;
  fileTime->dwLowDateTime = static_cast<DWORD>(ticks);
  fileTime->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return TRUE;
}
