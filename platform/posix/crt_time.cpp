#include "platform/crt_time.h"

#include <time.h>

#include <cerrno>
#include <cstdio>

namespace {

// 3000-12-31 23:59:59 UTC, the last moment the run-time library's 64-bit functions accept.
constexpr __time64_t kLastMoment = 32535215999;

bool InRange(__time64_t moment) { return moment >= 0 && moment <= kLastMoment; }

void FillInvalid(std::tm* record) {
  record->tm_sec = record->tm_min = record->tm_hour = -1;
  record->tm_mday = record->tm_mon = record->tm_year = -1;
  record->tm_wday = record->tm_yday = record->tm_isdst = -1;
}

}  // namespace

void _tzset() { tzset(); }

__time64_t _time64(__time64_t* destination) {
  __time64_t now = static_cast<__time64_t>(time(nullptr));
  if (destination != nullptr) *destination = now;
  return now;
}

__time64_t _mktime64(std::tm* localTime) {
  if (localTime == nullptr) {
    errno = EINVAL;
    return -1;
  }
  std::tm work = *localTime;
  time_t result = mktime(&work);
  // mktime gives -1 both for failure and for one second before 1970; either is out of range.
  if (result == static_cast<time_t>(-1) || !InRange(static_cast<__time64_t>(result))) {
    errno = EINVAL;
    return -1;
  }
  *localTime = work;
  return static_cast<__time64_t>(result);
}

errno_t _localtime64_s(std::tm* result, const __time64_t* moment) {
  if (result == nullptr) return EINVAL;
  if (moment == nullptr || !InRange(*moment)) {
    FillInvalid(result);
    return EINVAL;
  }
  // localtime_r need not read TZ again by itself.
  tzset();
  time_t value = static_cast<time_t>(*moment);
  if (localtime_r(&value, result) == nullptr) {
    FillInvalid(result);
    return EINVAL;
  }
  return 0;
}

errno_t _ctime64_s(char* buffer, std::size_t size, const __time64_t* moment) {
  if (buffer == nullptr || size == 0) return EINVAL;
  buffer[0] = '\0';
  if (size < 26 || moment == nullptr) return EINVAL;
  std::tm parts;
  if (_localtime64_s(&parts, moment) != 0) return EINVAL;
  static const char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Years up to 3000 keep the text at 24 characters and the line end.
  std::snprintf(buffer, size, "%s %s %02d %02d:%02d:%02d %4d\n", kDays[parts.tm_wday],
                kMonths[parts.tm_mon], parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                parts.tm_year + 1900);
  return 0;
}
