#include "qrk/values/CInt64Time.h"

#include <limits>
#include <string>

#include "platform/crt_time.h"

namespace vyrqrk {

namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;
// The largest whole second that still fits in milliseconds.
constexpr std::int64_t kLastSecond =
    std::numeric_limits<std::int64_t>::max() / kMillisecondsPerSecond;

std::int64_t ClampToZero(std::int64_t value) { return value < 0 ? 0 : value; }
std::int32_t ClampToZero(std::int32_t value) { return value < 0 ? 0 : value; }

// A calendar value fits the record's int field; otherwise the time cannot be formed.
bool FitsField(std::int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// The difference a - b of two non-negative times, which always fits.
std::int64_t Difference(std::int64_t a, std::int64_t b) { return a - b; }

}  // namespace

CInt64Time::CInt64Time(std::int64_t secondsSince1970) { SetTime(secondsSince1970); }

CInt64Time::CInt64Time(std::tm* localTime) { SetTime(localTime); }

CInt64Time::CInt64Time(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t hours,
                       std::int32_t minutes, std::int32_t seconds) {
  SetTime(day, month, year, hours, minutes, seconds);
}

CInt64Time::CInt64Time(const CStringVariant& fileTimeTicks) {
  const std::int64_t ticks = CStringVariant::ToInt64(fileTimeTicks);
  // Compared before subtracting: a tick count near the smallest int64 would overflow.
  if (ticks <= VYR_TIME64_BASEOFFSET) return;
  const std::int64_t since1970 = ticks - VYR_TIME64_BASEOFFSET;
  m_milliseconds = since1970 / VYR_TIME64_MILLISECOND;
  m_nanoseconds = static_cast<std::int32_t>(since1970 % VYR_TIME64_MILLISECOND);
}

CStringVariant CInt64Time::GetInt64TimeString() const {
  return CStringVariant::FromInt64(m_milliseconds);
}

void CInt64Time::SetInt64Time(std::int64_t milliseconds, std::int32_t nanoseconds) {
  m_milliseconds = ClampToZero(milliseconds);
  m_nanoseconds = ClampToZero(nanoseconds);
}

void CInt64Time::SetJavaTime(std::int64_t milliseconds) {
  m_milliseconds = ClampToZero(milliseconds);
}

void CInt64Time::SetTime(std::int64_t secondsSince1970) {
  // Seconds beyond what milliseconds can hold stop at the last second that fits.
  const std::int64_t seconds =
      secondsSince1970 > kLastSecond ? kLastSecond : ClampToZero(secondsSince1970);
  m_milliseconds = seconds * kMillisecondsPerSecond;
  m_nanoseconds = 0;
}

void CInt64Time::SetTime(std::tm* localTime) { SetTime(_mktime64(localTime)); }

void CInt64Time::SetTime(std::int32_t day, std::int32_t month, std::int32_t year,
                         std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
  const std::int64_t recordMonth = static_cast<std::int64_t>(month) - 1;
  const std::int64_t recordYear = static_cast<std::int64_t>(year) - 1900;
  if (!FitsField(recordMonth) || !FitsField(recordYear)) {
    SetTime(std::int64_t{0});
    return;
  }
  std::tm parts{};
  parts.tm_mday = day;
  parts.tm_mon = static_cast<int>(recordMonth);
  parts.tm_year = static_cast<int>(recordYear);
  parts.tm_hour = hours;
  parts.tm_min = minutes;
  parts.tm_sec = seconds;
  parts.tm_wday = 0;
  parts.tm_yday = 0;
  parts.tm_isdst = -1;
  SetTime(_mktime64(&parts));
}

bool CInt64Time::BreakDown(std::tm* parts) const {
  const __time64_t seconds = m_milliseconds / kMillisecondsPerSecond;
  return _localtime64_s(parts, &seconds) == 0;
}

std::int32_t CInt64Time::GetYear() const {
  std::tm parts;
  return BreakDown(&parts) ? parts.tm_year + 1900 : 0;
}

std::int32_t CInt64Time::GetMonth() const {
  std::tm parts;
  return BreakDown(&parts) ? parts.tm_mon + 1 : 0;
}

std::int32_t CInt64Time::GetDay() const {
  std::tm parts;
  return BreakDown(&parts) ? parts.tm_mday : 0;
}

std::int32_t CInt64Time::GetHours() const {
  std::tm parts;
  return BreakDown(&parts) ? parts.tm_hour : 0;
}

std::int32_t CInt64Time::GetMinutes() const {
  std::tm parts;
  return BreakDown(&parts) ? parts.tm_min : 0;
}

std::int32_t CInt64Time::GetSeconds() const {
  std::tm parts;
  return BreakDown(&parts) ? parts.tm_sec : 0;
}

void CInt64Time::SetField(int std::tm::*field, std::int64_t value) {
  std::tm parts;
  if (!BreakDown(&parts) || !FitsField(value)) {
    SetInt64Time(0, 0);
    return;
  }
  parts.*field = static_cast<int>(value);
  parts.tm_wday = 0;
  parts.tm_yday = 0;
  parts.tm_isdst = -1;
  SetTime(_mktime64(&parts));
}

void CInt64Time::SetYear(const std::int32_t& year) {
  SetField(&std::tm::tm_year, static_cast<std::int64_t>(year) - 1900);
}

void CInt64Time::SetMonth(const std::int32_t& month) {
  SetField(&std::tm::tm_mon, static_cast<std::int64_t>(month) - 1);
}

void CInt64Time::SetDay(const std::int32_t& day) { SetField(&std::tm::tm_mday, day); }
void CInt64Time::SetHours(const std::int32_t& hours) { SetField(&std::tm::tm_hour, hours); }
void CInt64Time::SetMinutes(const std::int32_t& minutes) { SetField(&std::tm::tm_min, minutes); }
void CInt64Time::SetSeconds(const std::int32_t& seconds) { SetField(&std::tm::tm_sec, seconds); }

CInt64Time CInt64Time::Now() {
  CInt64Time now;
  now.SetTime(_time64(nullptr));
  return now;
}

bool CInt64Time::Equals(const CInt64Time& other) const {
  const std::int64_t d = Difference(m_milliseconds, other.m_milliseconds);
  return d >= -VYR_TIME64_DISKDELTA && d <= VYR_TIME64_DISKDELTA;
}

bool CInt64Time::EqualsWithoutDelta(const CInt64Time& other) const {
  return m_milliseconds == other.m_milliseconds && m_nanoseconds == other.m_nanoseconds;
}

bool CInt64Time::operator<(const CInt64Time& other) const {
  return Difference(m_milliseconds, other.m_milliseconds) < -VYR_TIME64_DISKDELTA;
}

bool CInt64Time::operator>(const CInt64Time& other) const {
  return Difference(m_milliseconds, other.m_milliseconds) > VYR_TIME64_DISKDELTA;
}

}  // namespace vyrqrk
