/*
 * Checks the parts of CInt64Time that do not depend on the local zone: comparison, clamping of
 * out-of-range input, the part below a millisecond, reading of decimal file-time text, and the
 * clock and server-time calls. Most values come from AtMilliseconds, so a number in a table goes
 * straight into SetInt64Time. Expected values are in milliseconds, while SetTime takes seconds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CInt64Time.h"
#include "tests/qrk_runtime/int64_time_support.h"

namespace vyrqrk {
namespace {

using testing::AtMilliseconds;
using testing::kMax64;
using testing::kMin64;
using testing::kMax32;
using testing::kMin32;
using testing::kMaySecond;

// Reads from a copy, so the conversion does not touch the caller's const string. std::string takes
// the text up to its terminating zero, so the buffer pointer must not be null.
std::string Utf8(const CStringVariant& text) {
  CStringVariant copy(text);
  std::uint32_t size = 0;
  return copy.GetBufferUTF8(&size);
}

TEST(CInt64Time, ComparesWithFifteenSecondsTolerance) {
  struct Row {
    std::int64_t a, b;
    bool equal, less, greater;
  };
  const Row rows[] = {
      {100000, 100000, true, false, false},
      {100000, 115000, true, false, false},  // exactly the tolerance: the same time
      {100000, 115001, false, true, false},  // one more: earlier
      {115001, 100000, false, false, true},
      {0, kMax64, false, true, false},  // the widest gap, without overflow
      {kMax64, 0, false, false, true},
      {kMax64, kMax64 - 15000, true, false, false},
      {kMax64 - 15001, kMax64, false, true, false},
  };
  for (const Row& row : rows) {
    const CInt64Time a = AtMilliseconds(row.a);
    const CInt64Time b = AtMilliseconds(row.b);
    SCOPED_TRACE(std::to_string(row.a) + " vs " + std::to_string(row.b));
    EXPECT_EQ(a.Equals(b), row.equal);
    EXPECT_EQ(a == b, row.equal);
    EXPECT_EQ(a != b, !row.equal);
    EXPECT_EQ(a < b, row.less);
    EXPECT_EQ(a > b, row.greater);
    EXPECT_EQ(a <= b, !row.greater);
    EXPECT_EQ(a >= b, !row.less);
    // Exactly one relation holds per pair, yet tolerant equality is not transitive: 100000 equals
    // 115000 and 115000 equals 130000, but 100000 is less than 130000. These operators therefore
    // do not suit sorting or ordered containers.
    EXPECT_EQ(int{row.equal} + int{row.less} + int{row.greater}, 1);
  }
  // The exact comparison looks at both parts: times 15000 ms apart, which == accepts, differ here,
  // and so do sub-millisecond parts 1 and 2.
  EXPECT_FALSE(AtMilliseconds(100000).EqualsWithoutDelta(AtMilliseconds(115000)));
  EXPECT_FALSE(AtMilliseconds(5, 1).EqualsWithoutDelta(AtMilliseconds(5, 2)));
  EXPECT_TRUE(AtMilliseconds(5, 2).EqualsWithoutDelta(AtMilliseconds(5, 2)));
}

TEST(CInt64Time, NegativeAndOversizedInputsNeverGiveNegativeOrOverflowedFields) {
  CInt64Time time;
  EXPECT_FALSE(time.IsValid());
  // A negative time is clamped to 0, and 0 counts as not valid, so IsValid still reports that no
  // usable time was given.
  time.SetTime(std::int64_t{-5});
  EXPECT_EQ(time.GetMilliseconds(), 0);
  EXPECT_FALSE(time.IsValid());
  time.SetInt64Time(-1, -1);
  EXPECT_EQ(time.GetMilliseconds(), 0);
  EXPECT_EQ(time.GetNanoseconds(), 0);
  time.SetInt64Time(kMin64, kMin32);
  EXPECT_EQ(time.GetMilliseconds(), 0);
  EXPECT_EQ(time.GetNanoseconds(), 0);
  time.SetJavaTime(kMin64);
  EXPECT_EQ(time.GetJavaTime(), 0);
  time.SetTime(kMin64);
  EXPECT_EQ(time.GetMilliseconds(), 0);

  // Seconds beyond what milliseconds hold stop at the last whole second that fits.
  time.SetTime(kMax64);
  // Integer division drops the last 807 milliseconds: 9223372036854775807 becomes
  // 9223372036854775000.
  EXPECT_EQ(time.GetMilliseconds(), kMax64 / 1000 * 1000);
  time.SetTime(kMax64 / 1000);
  EXPECT_EQ(time.GetMilliseconds(), kMax64 / 1000 * 1000);
  // Milliseconds are stored without multiplication, so both maxima survive unchanged; the second
  // part is not reduced to less than one millisecond.
  time.SetInt64Time(kMax64, kMax32);
  EXPECT_EQ(time.GetMilliseconds(), kMax64);
  EXPECT_EQ(time.GetNanoseconds(), kMax32);
}

TEST(CInt64Time, SubMillisecondPartFollowsTheSetters) {
  CInt64Time time;
  time.SetInt64Time(2000, 7);
  time.SetJavaTime(3000);
  EXPECT_EQ(time.GetMilliseconds(), 3000);
  EXPECT_EQ(time.GetNanoseconds(), 7) << "SetJavaTime keeps it";
  time.SetTime(std::int64_t{4});
  EXPECT_EQ(time.GetMilliseconds(), 4000);
  EXPECT_EQ(time.GetNanoseconds(), 0) << "SetTime clears it";

  CInt64Time copy;
  copy = time;
  EXPECT_TRUE(copy.EqualsWithoutDelta(time));
}

TEST(CInt64Time, ReadsFileTimeTicksFrom1601) {
  struct Row {
    const char* ticks;
    std::int64_t milliseconds;
    std::int32_t sub;
  };
  // Ticks are 100 ns and 116444736000000000 of them reach 1970. The first row leaves 10000005
  // ticks; divided by 10000 that is 1000 ms with 5 ticks over, so GetNanoseconds returns ticks
  // here. Anything before 1970 gives 0 in both parts.
  const Row rows[] = {
      {"116444736010000005", 1000, 5}, {"116444736000000000", 0, 0},
      {"116444735999999999", 0, 0},    {"0", 0, 0},
      {"-9223372036854775808", 0, 0},  {"9223372036854775807", 910692730085477, 5807},
  };
  for (const Row& row : rows) {
    const CInt64Time time{CStringVariant(row.ticks)};
    EXPECT_EQ(time.GetMilliseconds(), row.milliseconds) << row.ticks;
    EXPECT_EQ(time.GetNanoseconds(), row.sub) << row.ticks;
  }
  // The string holds milliseconds since 1970, not the ticks the time was read from.
  EXPECT_EQ(Utf8(CInt64Time{CStringVariant("116444736010000005")}.GetInt64TimeString()), "1000");
  EXPECT_EQ(Utf8(AtMilliseconds(kMax64).GetInt64TimeString()), "9223372036854775807");
}

TEST(CInt64Time, NowIsWholeSeconds) {
  const CInt64Time now = CInt64Time::Now();
  EXPECT_TRUE(now.IsValid());
  EXPECT_EQ(now.GetMilliseconds() % 1000, 0);
  EXPECT_EQ(now.GetNanoseconds(), 0);
}

TEST(CInt64Time, ServerTimeConversionsWithoutTheClientLibraryStayLocal) {
  CInt64Time time = AtMilliseconds(kMaySecond * 1000);
  const CStringVariant text = time.ConvertToServerTime();
  EXPECT_TRUE(text.IsValid());
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(text.GetEncoding(), CStringVariant::eUTF8);

  const CInt64Time before = CInt64Time::Now();
  // The date in the text is not used on this path; the result is the current time in whole
  // seconds.
  const CInt64Time read = CInt64Time::ConvertFromServerTime(CStringVariant("2026-05-10"));
  EXPECT_EQ(read.GetMilliseconds() % 1000, 0);
  EXPECT_TRUE(read >= before) << "the current time";
  // Falling back to local values must not leave an error behind for the caller.
  EXPECT_EQ(CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode(), 0);
  CVyrExceptionHandler::DeleteInstance();
}

}  // namespace
}  // namespace vyrqrk
