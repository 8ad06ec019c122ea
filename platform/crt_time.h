// The C run-time's 64-bit time functions (on Windows the run-time library's own), with the
// documented behaviour of the target platform's run-time library: moments before 1970-01-01 00:00:00 UTC or after 3000-12-31 23:59:59 UTC are
// out of range, and the local time zone follows TZ as _tzset reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#if defined(_WIN32)

#include <time.h>

#else  // POSIX

typedef std::int64_t __time64_t;
typedef int errno_t;

// Reads the time-zone setting (TZ) again; the conversions below use what it read last.
void _tzset();

// The current time in seconds since 1970; also stored in *destination when that is not null.
__time64_t _time64(__time64_t* destination);

// Local calendar record -> seconds since 1970. The record is normalised in place (month 13 is
// January of the next year) and its weekday, day of the year and daylight-saving flag are filled
// in; a negative flag lets the library decide. -1 for a null record or a result out of range.
__time64_t _mktime64(std::tm* localTime);

// Seconds since 1970 -> local calendar record. 0 on success; EINVAL for a null argument or a
// moment out of range, the record then filled with -1 in every field.
errno_t _localtime64_s(std::tm* result, const __time64_t* moment);

// The local time as 26 characters "Wed Jan 02 02:03:55 1980\n" with the terminator (the day of
// the month has two digits). 0 on success; EINVAL for a null argument, a buffer under 26
// characters or a moment out of range (the buffer then holds the empty text when it can).
errno_t _ctime64_s(char* buffer, std::size_t size, const __time64_t* moment);

#endif  // POSIX
