// Pins the local time zone of the test process for one scope (POSIX TZ rules need no zone
// database) and puts the previous setting back afterwards. Only the POSIX layer's time functions
// see it: the Windows C run-time reads TZ from its own copy of the environment. Tests whose
// results depend on the zone are *_posix_test.cpp; others pin it only to be independent of the
// machine's zone where they can.
#pragma once

#include <string>

#include "platform/crt_time.h"
#include "platform/environment.h"

namespace vyrqrk::testing {

class FixedTimeZone {
 public:
  explicit FixedTimeZone(const char* rule) {
    char previous[256];
    DWORD length = GetEnvironmentVariableA("TZ", previous, sizeof previous);
    had_ = length > 0 && length < sizeof previous;
    if (had_) previous_.assign(previous, length);
    SetEnvironmentVariableA("TZ", rule);
    _tzset();
  }
  ~FixedTimeZone() {
    SetEnvironmentVariableA("TZ", had_ ? previous_.c_str() : nullptr);
    _tzset();
  }
  FixedTimeZone(const FixedTimeZone&) = delete;
  FixedTimeZone& operator=(const FixedTimeZone&) = delete;

 private:
  bool had_ = false;
  std::string previous_;
};

// Central Europe: one hour east of UTC, summer time from the last Sunday of March to the last
// Sunday of October.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace vyrqrk::testing
