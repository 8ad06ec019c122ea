// Shared values of the CInt64Time tests.
#pragma once

#include <cstdint>
#include <limits>

#include "qrk/values/CInt64Time.h"

namespace vyrqrk::testing {

constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

// 2026-05-10 14:30:15 summer time in Central Europe, 12:30:15 UTC.
constexpr std::int64_t kMaySecond = 1778416215;

inline CInt64Time AtMilliseconds(std::int64_t milliseconds, std::int32_t sub = 0) {
  CInt64Time time;
  time.SetInt64Time(milliseconds, sub);
  return time;
}

}  // namespace vyrqrk::testing
