// The client library's point in time: milliseconds since 1970 (as Java counts them) and a
// sub-millisecond part, never negative, compared with a tolerance of 15 seconds. Calendar fields
// are local time.
#pragma once

#include <cstdint>
#include <ctime>

#include "qrk/values/CStringVariant.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class VYRQRK_EXPORT CInt64Time {
 public:
  static constexpr std::int64_t VYR_TIME64_SECOND = 10000000;  // 100-ns ticks per second
  static constexpr std::int64_t VYR_TIME64_MILLISECOND = 10000;
  // 100-ns ticks from 1601-01-01 to 1970-01-01.
  static constexpr std::int64_t VYR_TIME64_BASEOFFSET = 116444736000000000;
  // The comparison tolerance, in milliseconds.
  static constexpr std::int64_t VYR_TIME64_DISKDELTA = 15000;

  CInt64Time() = default;
  explicit CInt64Time(std::int64_t secondsSince1970);
  // Local time; the record is normalised in place.
  explicit CInt64Time(std::tm* localTime);
  CInt64Time(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t hours,
             std::int32_t minutes, std::int32_t seconds);
  // 100-ns ticks since 1601 in decimal; a moment before 1970 gives time 0.
  explicit CInt64Time(const CStringVariant& fileTimeTicks);
  CInt64Time(const CInt64Time& other) = default;
  CInt64Time& operator=(const CInt64Time& other) = default;

  std::int64_t GetMilliseconds() const { return m_milliseconds; }
  std::int64_t GetJavaTime() const { return m_milliseconds; }
  std::int32_t GetNanoseconds() const { return m_nanoseconds; }
  // The milliseconds since 1970 in decimal (not the ticks the string constructor reads).
  CStringVariant GetInt64TimeString() const;

  // Negative values count as 0.
  void SetInt64Time(std::int64_t milliseconds, std::int32_t nanoseconds);
  // The sub-millisecond part stays.
  void SetJavaTime(std::int64_t milliseconds);
  // Whole seconds; the sub-millisecond part becomes 0.
  void SetTime(std::int64_t secondsSince1970);
  void SetTime(std::tm* localTime);
  void SetTime(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t hours,
               std::int32_t minutes, std::int32_t seconds);

  // Local calendar fields: full year, month 1-12, day 1-31, hours, minutes, seconds; 0 when the
  // time cannot be broken down.
  std::int32_t GetYear() const;
  std::int32_t GetMonth() const;
  std::int32_t GetDay() const;
  std::int32_t GetHours() const;
  std::int32_t GetMinutes() const;
  std::int32_t GetSeconds() const;
  // Each replaces one local field and keeps the others; out-of-range values carry over (month 13
  // is January of the next year). The result is whole seconds; time 0 when it cannot be formed.
  void SetYear(const std::int32_t& year);
  void SetMonth(const std::int32_t& month);
  void SetDay(const std::int32_t& day);
  void SetHours(const std::int32_t& hours);
  void SetMinutes(const std::int32_t& minutes);
  void SetSeconds(const std::int32_t& seconds);

  // The current time in whole seconds.
  static CInt64Time Now();

  // Within the tolerance (both ends included); the sub-millisecond parts take no part.
  bool Equals(const CInt64Time& other) const;
  bool EqualsWithoutDelta(const CInt64Time& other) const;
  bool IsValid() const { return m_milliseconds > 0; }

  bool operator==(const CInt64Time& other) const { return Equals(other); }
  bool operator!=(const CInt64Time& other) const { return !Equals(other); }
  bool operator<(const CInt64Time& other) const;
  bool operator>(const CInt64Time& other) const;
  bool operator<=(const CInt64Time& other) const { return !(*this > other); }
  bool operator>=(const CInt64Time& other) const { return !(*this < other); }

  // The asset server's text form of the time; the empty string when the client library is not
  // running.
  CStringVariant ConvertToServerTime();
  // A time read from the server's text form; the current time when the client library is not
  // running.
  static CInt64Time ConvertFromServerTime(const CStringVariant& serverTime);

 private:
  // A field replaced in the local breakdown of the time: the record's member and the offset
  // between the caller's value and the record's.
  void SetField(int std::tm::*field, std::int64_t value);
  bool BreakDown(std::tm* parts) const;

  std::int64_t m_milliseconds = 0;
  std::int32_t m_nanoseconds = 0;
};

}  // namespace vyrqrk
