// Clocks and sleeping of the Win32 seam (the system's clocks on Windows). Sleep goes through a hook
// in both builds, so that tests can run code that waits for seconds without waiting.
#pragma once

#include <cstdint>

#include "platform/export.h"
#include "platform/win32_types.h"

#if defined(_WIN32)

namespace zembrix::platform {
// Sleep of the seam: the hook when one is set, else the system's Sleep.
ZEMBRIX_PLATFORM_API void SleepThroughHook(DWORD milliseconds);

// Each module linked with this layer has its own seam (the library is static here). A module
// whose code sleeps through the seam (the engine library, a program) exports the setter of its
// copy under this C name, SleepHook (*)(SleepHook), so that a host reaches the seam of a library
// it loads through GetProcAddress.
constexpr char kSleepHookSetterName[] = "ZembrixPlatformSetSleepHook";
}  // namespace zembrix::platform

// The code above calls Sleep by its Win32 name; on Windows the name is routed to the seam, as
// <windows.h> routes its own generic names to their A or W forms.
#define Sleep(milliseconds) ::zembrix::platform::SleepThroughHook(milliseconds)

#else  // POSIX

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;  // 1..12
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;

// 100-nanosecond intervals since 1601-01-01 UTC, split in halves.
typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

void Sleep(DWORD milliseconds);
DWORD GetTickCount();  // wraps after 49.7 days, as on Windows
ULONGLONG GetTickCount64();
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);

#endif  // POSIX

namespace zembrix::platform {

using SleepHook = void (*)(DWORD milliseconds);
// Replaces what Sleep does; null restores the real sleep. Returns the previous hook (null when
// the real sleep was in place). Process-wide on POSIX; on Windows, the calling module's copy.
ZEMBRIX_PLATFORM_API SleepHook SetSleepHook(SleepHook hook);

// Broken-down local time of a moment in seconds since 1970-01-01 UTC (thread-safe; the code
// above never calls localtime()). Returns false when the moment cannot be represented.
ZEMBRIX_PLATFORM_API bool LocalTimeOf(std::int64_t secondsSince1970, SYSTEMTIME* out);
ZEMBRIX_PLATFORM_API bool UtcTimeOf(std::int64_t secondsSince1970, SYSTEMTIME* out);

// Seconds since 1970-01-01 UTC.
ZEMBRIX_PLATFORM_API std::int64_t UnixTimeNow();

// FILETIME <-> seconds and nanoseconds since 1970, for file times.
ZEMBRIX_PLATFORM_API FILETIME FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds);
ZEMBRIX_PLATFORM_API std::int64_t UnixSecondsFromFileTime(const FILETIME& time);

}  // namespace zembrix::platform
