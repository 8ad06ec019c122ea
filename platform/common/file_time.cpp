// FILETIME <-> seconds since 1970, the same arithmetic on every platform.
#include <cstdint>

#include "platform/time.h"

namespace zembrix::platform {
namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kEpochDifference = 116444736000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

}  // namespace

FILETIME FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
  std::uint64_t ticks = static_cast<std::uint64_t>(seconds * kTicksPerSecond + nanoseconds / 100 +
                                                   kEpochDifference);
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

std::int64_t UnixSecondsFromFileTime(const FILETIME& time) {
  std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  std::int64_t sinceEpoch = ticks - kEpochDifference;
  // Floor, so that moments before 1970 land on the second they belong to.
  std::int64_t seconds = sinceEpoch / kTicksPerSecond;
  if (sinceEpoch % kTicksPerSecond < 0) --seconds;
  return seconds;
}

}  // namespace zembrix::platform
