#include "platform/time.h"

#include <atomic>
#include <cstdint>

namespace zembrix::platform {
namespace {

std::atomic<SleepHook> g_sleepHook{nullptr};

// Seconds between 1601-01-01, where FILETIME starts, and 1970-01-01.
constexpr std::int64_t kFileTimeEpochSeconds = 11644473600LL;

bool SystemTimeOfUnix(std::int64_t secondsSince1970, SYSTEMTIME* out) {
  if (secondsSince1970 < -kFileTimeEpochSeconds) return false;
  const FILETIME moment = FileTimeFromUnix(secondsSince1970, 0);
  return FileTimeToSystemTime(&moment, out) != FALSE;
}

}  // namespace

SleepHook SetSleepHook(SleepHook hook) { return g_sleepHook.exchange(hook); }

extern "C" __declspec(dllexport) SleepHook ZembrixPlatformSetSleepHook(SleepHook hook) {
  return SetSleepHook(hook);
}

void SleepThroughHook(DWORD milliseconds) {
  if (SleepHook hook = g_sleepHook.load()) {
    hook(milliseconds);
    return;
  }
  ::SleepEx(milliseconds, FALSE);
}

bool LocalTimeOf(std::int64_t secondsSince1970, SYSTEMTIME* out) {
  SYSTEMTIME utc{};
  return SystemTimeOfUnix(secondsSince1970, &utc) &&
         SystemTimeToTzSpecificLocalTime(nullptr, &utc, out) != FALSE;
}

bool UtcTimeOf(std::int64_t secondsSince1970, SYSTEMTIME* out) {
  return SystemTimeOfUnix(secondsSince1970, out);
}

std::int64_t UnixTimeNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return UnixSecondsFromFileTime(now);
}

}  // namespace zembrix::platform
