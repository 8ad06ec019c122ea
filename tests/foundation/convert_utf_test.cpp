// The UTF conversion routines over byte fixtures written out in hex.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CVyrExceptions.h"
#include "foundation/VyrConvertUTF.h"

namespace Vyr {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Routine = std::ptrdiff_t (*)(const VyrUTFByte**, const VyrUTFByte*, VyrUTFByte**,
                                   VyrUTFByte*, std::uint32_t);

// Strict and lenient part ways where the tables below show it: on surrogate code points, and on
// UTF-32 values above U+10FFFF going to UTF-16. Overlong UTF-8 is illegal in lenient mode too.
constexpr std::uint32_t kStrict = 0;
constexpr std::uint32_t kLenient = VYR_UTF_LENIENT;
// Both swap constants also carry the lenient bit, so a row using one of them says nothing about
// strict checking. The two can be combined with | when source and target are both swapped.
constexpr std::uint32_t kSwapSource = VYR_UTF_LENIENT | VYR_UTF_SOURCE_SWAPPED;
constexpr std::uint32_t kSwapTarget = VYR_UTF_LENIENT | VYR_UTF_TARGET_SWAPPED;

// Reads two hex digits at a time and skips spaces: "41 C3" gives 0x41 at i = 0, a skip at i = 2
// and 0xC3 at i = 3. Digits of one byte must stand together, and std::stoi throws on text that
// isn't hex.
Bytes Hex(const std::string& text) {
  Bytes out;
  // The condition amounts to i < text.size(), so an empty string gives no bytes.
  for (std::size_t i = 0; i + 1 < text.size() + 1;) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

// Writes upper-case digits with one space between bytes. The expected strings of the tables are
// compared as text, so they have to keep exactly this form; 0xE9 becomes "E9" from 14 and 9.
std::string ToHex(const Bytes& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// What one call did: the output in hex, or the name of the exception it raised.
struct Outcome {
  std::string output;
  std::ptrdiff_t consumed = 0;
  std::ptrdiff_t returned = 0;
};

// Runs one routine on copies of the start pointers, so that what the routine did to them can be
// read afterwards. Exceptions other than the two caught here leave the function and fail the test.
Outcome Convert(Routine routine, const Bytes& input, std::uint32_t flags, std::size_t room = 64) {
  Bytes target(room);
  const VyrUTFByte* source = input.data();
  VyrUTFByte* out = target.data();
  Outcome outcome;
  try {
    outcome.returned = routine(&source, input.data() + input.size(), &out,
                               target.data() + target.size(), flags);
  } catch (const CVyrUTFSourceIllegalException&) {
    // A non-empty output is also the mark of failure: the success branch below is taken only if
    // neither handler has filled it in.
    outcome.output = "illegal";
  } catch (const CVyrUTFTargetExhaustedException&) {
    outcome.output = "target full";
  }
  outcome.consumed = source - input.data();
  if (outcome.output.empty()) {
    // The routine moves out past the last byte it wrote, so the distance from the start is the
    // output length. It has to be taken before the vector is cut down to it.
    target.resize(static_cast<std::size_t>(out - target.data()));
    outcome.output = ToHex(target);
    // On success the return value is the number of target bytes written, not the number of
    // characters or units.
    EXPECT_EQ(outcome.returned, static_cast<std::ptrdiff_t>(target.size()));
  } else {
    EXPECT_EQ(outcome.consumed, 0) << "a failing call leaves the positions unchanged";
    EXPECT_EQ(out, target.data());
  }
  return outcome;
}

// One table row. The consumed count comes last and has a default, so rows that use up their whole
// input can leave it out; it is not looked at when the expected text names a failure.
struct Case {
  const char* what;
  Routine routine;
  std::string input;
  std::uint32_t flags;
  std::string expected;  // hex, "illegal" or "target full"
  int consumed = -1;     // -1: the whole input
};

void Check(const Case& c) {
  SCOPED_TRACE(c.what);
  const Bytes input = Hex(c.input);
  const Outcome outcome = Convert(c.routine, input, c.flags);
  EXPECT_EQ(outcome.output, c.expected);
  // For the two failure words Convert has already checked that nothing counts as consumed, so the
  // comparison applies to successful calls.
  if (c.expected != "illegal" && c.expected != "target full") {
    EXPECT_EQ(outcome.consumed, c.consumed < 0 ? static_cast<std::ptrdiff_t>(input.size())
                                               : c.consumed);
  }
}

// UTF-16 and UTF-32 units of the fixtures are little-endian bytes, the host order here.
TEST(ConvertUTF8, DecodesAndValidatesInBothModes) {
  // F0 9F 98 80 is U+1F600. Less 0x10000 that is 0xF600, whose upper ten bits 0x3D give D83D and
  // lower ten bits 0x200 give DE00, stored as 3D D8 00 DE. A sequence cut off by the end of input
  // is no error: "41 C3" converts the 41 and reports 1 byte consumed. The same holds for the
  // 6-byte lead FC while it is cut, though a complete 5-byte form is illegal.
  const Case cases[] = {
      {"to UTF-16", ConvertUTF8toUTF16, "41 C3 A9 E2 82 AC F0 9F 98 80", kStrict,
       "41 00 E9 00 AC 20 3D D8 00 DE"},
      {"to UTF-32", ConvertUTF8toUTF32, "41 C3 A9 E2 82 AC F0 9F 98 80", kStrict,
       "41 00 00 00 E9 00 00 00 AC 20 00 00 00 F6 01 00"},
      {"to UTF-16 swapped", ConvertUTF8toUTF16, "41 F0 9F 98 80", kSwapTarget,
       "00 41 D8 3D DE 00"},
      {"to UTF-32 swapped", ConvertUTF8toUTF32, "E2 82 AC", kSwapTarget, "00 00 20 AC"},
      {"cut 2-byte sequence", ConvertUTF8toUTF16, "41 C3", kStrict, "41 00", 1},
      {"cut 4-byte sequence", ConvertUTF8toUTF32, "F0 9F 98", kLenient, "", 0},
      {"cut 6-byte lead", ConvertUTF8toUTF16, "FC 80 80", kLenient, "", 0},
      {"overlong 2", ConvertUTF8toUTF16, "C0 80", kLenient, "illegal"},
      {"overlong 3", ConvertUTF8toUTF16, "E0 80 80", kLenient, "illegal"},
      {"above U+10FFFF", ConvertUTF8toUTF16, "F4 90 80 80", kLenient, "illegal"},
      {"lead F5", ConvertUTF8toUTF32, "F5 80 80 80", kStrict, "illegal"},
      {"lone continuation", ConvertUTF8toUTF16, "80", kLenient, "illegal"},
      {"bad continuation", ConvertUTF8toUTF16, "E2 28 A1", kLenient, "illegal"},
      {"5-byte form", ConvertUTF8toUTF16, "F8 88 80 80 80", kLenient, "illegal"},
      {"illegal after good", ConvertUTF8toUTF16, "41 42 C1 81", kLenient, "illegal"},
      {"surrogate lenient", ConvertUTF8toUTF16, "ED A0 80", kLenient, "00 D8"},
      {"surrogate strict", ConvertUTF8toUTF16, "ED A0 80", kStrict, "illegal"},
      {"surrogate to UTF-32 lenient", ConvertUTF8toUTF32, "ED BF BF", kLenient, "FF DF 00 00"},
      {"surrogate to UTF-32 strict", ConvertUTF8toUTF32, "ED BF BF", kStrict, "illegal"},
      {"largest", ConvertUTF8toUTF16, "F4 8F BF BF", kStrict, "FF DB FF DF"},
      {"F4 then ASCII", ConvertUTF8toUTF16, "F4 40 88 88", kLenient, "illegal"},
      {"empty", ConvertUTF8toUTF16, "", kStrict, ""},
  };
  // Check uses EXPECT and not ASSERT, so a failing row is reported under its name and the
  // remaining rows still run.
  for (const Case& c : cases) Check(c);
}

TEST(ConvertUTF16, CombinesPairsAndPassesLoneSurrogatesWhenLenient) {
  // A high surrogate as the last unit stays unconsumed even in strict mode, since its partner may
  // still come; only a following unit that is no low surrogate makes it illegal. Lenient mode
  // encodes it alone: D83D splits into D, 20 and 3D hex, giving ED A0 BD. The swapped run has
  // eight ASCII units and then E9, so it leaves the ASCII range at its ninth unit.
  const Case cases[] = {
      {"pair to UTF-8", ConvertUTF16toUTF8, "3D D8 00 DE", kStrict, "F0 9F 98 80"},
      // Bit 2: the source units are byte-swapped, so D83D DE00 arrives as D8 3D DE 00.
      {"swapped pair to UTF-8", ConvertUTF16toUTF8, "D8 3D DE 00", kSwapSource, "F0 9F 98 80"},
      // The same bytes as the unswapped pair, read swapped, are the units 3DD8 and 00DE.
      {"unswapped bytes read swapped", ConvertUTF16toUTF8, "3D D8 00 DE", kSwapSource,
       "E3 B7 98 C3 9E"},
      {"high last unit", ConvertUTF16toUTF8, "41 00 3D D8", kStrict, "41", 2},
      {"high then letter lenient", ConvertUTF16toUTF8, "3D D8 41 00", kLenient, "ED A0 BD 41"},
      {"high then letter strict", ConvertUTF16toUTF8, "3D D8 41 00", kStrict, "illegal"},
      {"lone low lenient", ConvertUTF16toUTF8, "00 DC", kLenient, "ED B0 80"},
      {"lone low strict", ConvertUTF16toUTF32, "00 DC", kStrict, "illegal"},
      {"partial unit", ConvertUTF16toUTF8, "41 00 42", kStrict, "41", 2},
      {"lengths", ConvertUTF16toUTF8, "7F 00 80 00 FF 07 00 08 FF FF", kStrict,
       "7F C2 80 DF BF E0 A0 80 EF BF BF"},
      {"ASCII run", ConvertUTF16toUTF8, "61 00 62 00 63 00 64 00 65 00 66 00 67 00 68 00 69 00",
       kStrict, "61 62 63 64 65 66 67 68 69"},
      {"swapped ASCII run", ConvertUTF16toUTF8,
       "00 61 00 62 00 63 00 64 00 65 00 66 00 67 00 68 00 E9", kSwapSource,
       "61 62 63 64 65 66 67 68 C3 A9"},
      {"pair to UTF-32", ConvertUTF16toUTF32, "3D D8 00 DE 41 00", kStrict,
       "00 F6 01 00 41 00 00 00"},
      {"to UTF-32 swapped", ConvertUTF16toUTF32, "41 00", kSwapTarget, "00 00 00 41"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(ConvertUTF32, RangeRules) {
  // The two targets treat values above U+10FFFF differently. UTF-16 output gives U+FFFD when
  // lenient and fails when strict, while UTF-8 output gives U+FFFD, bytes EF BF BD, in both modes.
  // Surrogates such as D800 depend on the mode: the strict row fails and the lenient one yields ED
  // A0 80.
  const Case cases[] = {
      {"above U+10FFFF to UTF-16 lenient", ConvertUTF32toUTF16, "00 00 11 00", kLenient,
       "FD FF"},
      {"above U+10FFFF to UTF-16 strict", ConvertUTF32toUTF16, "00 00 11 00", kStrict,
       "illegal"},
      {"above U+10FFFF to UTF-8 lenient", ConvertUTF32toUTF8, "00 00 11 00", kLenient,
       "EF BF BD"},
      {"above U+10FFFF to UTF-8 strict", ConvertUTF32toUTF8, "FF FF FF FF", kStrict, "EF BF BD"},
      {"supplementary to UTF-16", ConvertUTF32toUTF16, "00 F6 01 00", kStrict, "3D D8 00 DE"},
      {"surrogate strict", ConvertUTF32toUTF16, "00 D8 00 00", kStrict, "illegal"},
      {"surrogate lenient", ConvertUTF32toUTF8, "00 D8 00 00", kLenient, "ED A0 80"},
      {"swapped source", ConvertUTF32toUTF8, "00 00 20 AC", kSwapSource, "E2 82 AC"},
      {"partial unit", ConvertUTF32toUTF16, "41 00 00 00 42 00", kStrict, "41 00", 4},
      // Each side of every length boundary of the UTF-8 encoding.
      {"lengths to UTF-8", ConvertUTF32toUTF8,
       "7F 00 00 00 80 00 00 00 FF 07 00 00 00 08 00 00 FF FF 00 00 00 00 01 00 FF FF 10 00",
       kStrict, "7F C2 80 DF BF E0 A0 80 EF BF BF F0 90 80 80 F4 8F BF BF"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(ConvertSameForm, CopiesOrSwapsUnits) {
  // With one swap flag the bytes of each unit are reversed, and with both the reversals cancel
  // out. Only whole units are taken: three bytes of UTF-16 give one unit and leave one byte
  // unconsumed. UTF-8 to UTF-8 copies even C0 80 FF in strict mode, so it can't be used as a
  // validity check.
  const Case cases[] = {
      {"UTF-16 swap source only", ConvertUTF16toUTF16, "41 00", kSwapSource, "00 41"},
      {"UTF-16 both swapped", ConvertUTF16toUTF16, "41 00", kSwapSource | kSwapTarget, "41 00"},
      {"UTF-16 plain", ConvertUTF16toUTF16, "41 00 42 00", kStrict, "41 00 42 00"},
      {"UTF-16 one byte", ConvertUTF16toUTF16, "41", kStrict, "", 0},
      {"UTF-16 plain partial", ConvertUTF16toUTF16, "41 00 42", kLenient, "41 00", 2},
      {"UTF-32 plain partial", ConvertUTF32toUTF32, "01 02 03 04 05 06", kLenient,
       "01 02 03 04", 4},
      {"UTF-16 swapped partial", ConvertUTF16toUTF16, "41 00 42", kSwapTarget, "00 41", 2},
      {"UTF-32 swap", ConvertUTF32toUTF32, "01 02 03 04", kSwapTarget, "04 03 02 01"},
      {"UTF-32 short", ConvertUTF32toUTF32, "01 02 03", kStrict, "", 0},
      {"UTF-8 copy without validation", ConvertUTF8toUTF8, "C0 80 FF", kStrict, "C0 80 FF"},
      {"UTF-8 empty", ConvertUTF8toUTF8, "", kStrict, ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST(ConvertTargetRoom, OneByteTooSmallRaisesTargetExhausted) {
  struct RoomCase {
    const char* what;
    Routine routine;
    std::string input;
    std::size_t room;  // exactly what the output needs
  };
  // The room is counted in bytes: "41 F0 9F 98 80" needs 2 for the letter and 4 for the surrogate
  // pair, hence 6. One byte less leaves no room for the second half of the pair.
  const RoomCase cases[] = {
      {"UTF-8 to UTF-16 pair", ConvertUTF8toUTF16, "41 F0 9F 98 80", 6},
      {"UTF-8 to UTF-16 ASCII", ConvertUTF8toUTF16, "61 62 63 64 65 66 67 68 69 6A", 20},
      {"UTF-8 to UTF-32", ConvertUTF8toUTF32, "C3 A9", 4},
      {"UTF-16 to UTF-8", ConvertUTF16toUTF8, "AC 20", 3},
      {"UTF-16 to UTF-8 ASCII run", ConvertUTF16toUTF8,
       "61 00 62 00 63 00 64 00 65 00 66 00 67 00 68 00", 8},
      {"UTF-16 to UTF-32", ConvertUTF16toUTF32, "3D D8 00 DE", 4},
      {"UTF-32 to UTF-16 pair", ConvertUTF32toUTF16, "00 F6 01 00", 4},
      {"UTF-32 to UTF-8", ConvertUTF32toUTF8, "00 F6 01 00", 4},
      {"UTF-16 copy", ConvertUTF16toUTF16, "41 00 42 00", 4},
      {"UTF-16 swapped copy", ConvertUTF16toUTF16, "41 00 42 00", 4},
      {"UTF-8 copy", ConvertUTF8toUTF8, "41 42 43", 3},
  };
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes input = Hex(c.input);
    // The label picks the flags: a row with "swapped" in its name runs with kSwapTarget, the
    // others strict. Renaming a row can therefore change what it tests.
    const std::uint32_t flags = std::string(c.what).find("swapped") != std::string::npos
                                    ? kSwapTarget
                                    : kStrict;
    EXPECT_NE(Convert(c.routine, input, flags, c.room).output, "target full");
    // Besides the exception, Convert checks here that both positions are back at their starts,
    // although the units before the last one did fit.
    EXPECT_EQ(Convert(c.routine, input, flags, c.room - 1).output, "target full");
  }
}

// The block copies of the ASCII fast paths write only what fits: the bytes past the target end,
// which a caller may own, stay as they were whatever the room, and the output is the same as
// one unit at a time would give.
TEST(ConvertTargetRoom, NothingIsWrittenPastTheTargetEnd) {
  const Bytes ascii(40, 0x61);
  // The same forty letters as little-endian UTF-16, 80 bytes in all.
  const Bytes asciiUnits = [] {
    Bytes units;
    for (int i = 0; i < 40; ++i) units.insert(units.end(), {0x61, 0x00});
    return units;
  }();
  struct RoomRow {
    const char* what;
    Routine routine;
    const Bytes* input;
    std::uint32_t flags;
    std::size_t unitBytes;  // target bytes per source character
  };
  const RoomRow rows[] = {
      {"UTF-8 to UTF-16", ConvertUTF8toUTF16, &ascii, kStrict, 2},
      {"UTF-8 to UTF-16 swapped", ConvertUTF8toUTF16, &ascii, kSwapTarget, 2},
      {"UTF-16 to UTF-8", ConvertUTF16toUTF8, &asciiUnits, kStrict, 1},
  };
  // The correct output holds only 0x61 and 0x00, so a byte written by the routine can't be
  // mistaken for an untouched guard byte.
  constexpr std::uint8_t kGuard = 0xA5;
  for (const RoomRow& row : rows) {
    const std::size_t needed = 40 * row.unitBytes;
    // Each room from nothing to an exact fit is tried, so the end of the target falls at every
    // offset within a block copy, and for two-byte units in the middle of a unit as well.
    for (std::size_t room = 0; room <= needed; ++room) {
      SCOPED_TRACE(std::string(row.what) + ", room " + std::to_string(room));
      // The buffer is 64 bytes longer than the full output. A routine that runs a little past its
      // end pointer still writes inside the vector, where the guard check finds it.
      Bytes target(needed + 64, kGuard);
      const VyrUTFByte* source = row.input->data();
      VyrUTFByte* out = target.data();
      const bool fits = room == needed;
      try {
        // The routine is told that the target ends after room bytes, whatever the vector's real
        // size.
        row.routine(&source, row.input->data() + row.input->size(), &out, target.data() + room,
                    row.flags);
        // Returning normally is right only for the exact fit, and the handler below demands the
        // opposite for each smaller room.
        EXPECT_TRUE(fits);
      } catch (const CVyrUTFTargetExhaustedException&) {
        EXPECT_FALSE(fits);
      }
      for (std::size_t i = room; i < target.size(); ++i) {
        ASSERT_EQ(target[i], kGuard) << "byte " << i << " written";
      }
      // What was written before the target filled up is the start of the text.
      const std::size_t whole = room - room % row.unitBytes;
      // An odd room is rounded down to whole units, so room 5 with two-byte units checks 4 bytes.
      // The odd byte is left out of the comparison.
      for (std::size_t i = 0; i < whole; ++i) {
        // For two-byte units the letter sits at even offsets in host order and at odd offsets when
        // swapped, with 0x00 in between. Single-byte output is 0x61 throughout.
        ASSERT_EQ(target[i], row.unitBytes == 1 || (i % 2 == 0) != (row.flags == kSwapTarget)
                                 ? 0x61
                                 : 0x00)
            << "byte " << i;
      }
    }
  }
}

TEST(ConvertFailures, CarryTheRangeStartsAndAreUTFConversionExceptions) {
  // Two good letters come before the overlong C0 80, so the failure position differs from the
  // start: 2 bytes into the source and 4 into the target.
  const Bytes input = Hex("41 42 C0 80");
  Bytes target(16);
  const VyrUTFByte* source = input.data();
  VyrUTFByte* out = target.data();
  try {
    ConvertUTF8toUTF16(&source, input.data() + input.size(), &out, target.data() + 16, kLenient);
    FAIL() << "illegal input accepted";
  } catch (const CVyrUTFConversionException& e) {
    EXPECT_EQ(e.GetErrorCode(), static_cast<std::int32_t>(0x89980151));
    // The exception carries the starts as well as the positions reached. The caller's own pointers
    // are put back, so the exception is where the place of the failure can be read.
    EXPECT_EQ(e.GetSourceStart(), input.data());
    EXPECT_EQ(e.GetTargetStart(), target.data());
    EXPECT_EQ(e.GetSourcePosition(), input.data() + 2);
    EXPECT_EQ(e.GetTargetPosition(), target.data() + 4);
  }
  // Output of the same call before the failure is in the target but not counted.
  EXPECT_EQ(source, input.data());
  EXPECT_EQ(out, target.data());
  EXPECT_EQ(target[0], 0x41);
}

TEST(ConvertChunks, ASequenceCutAtAChunkEndCompletesWithTheNextChunk) {
  // A chunked caller keeps the unconsumed tail and prepends it to the next chunk.
  const Bytes text = Hex("41 C3 A9 E2 82 AC F0 9F 98 80 42");
  // Chunk sizes from 1 to the whole text put a cut inside each multi-byte sequence. With size 1
  // the bytes F0, 9F and 98 gather in pending with nothing consumed, and the 80 then completes the
  // pair.
  for (std::size_t chunk = 1; chunk <= text.size(); ++chunk) {
    SCOPED_TRACE(chunk);
    Bytes pending;
    Bytes output(64);
    // This pointer lives outside the chunk loop, so each call goes on writing where the one before
    // it stopped.
    VyrUTFByte* out = output.data();
    for (std::size_t at = 0; at < text.size(); at += chunk) {
      pending.insert(pending.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                     text.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, text.size())));
      const VyrUTFByte* source = pending.data();
      ConvertUTF8toUTF16(&source, pending.data() + pending.size(), &out,
                         output.data() + output.size(), kLenient);
      // The source pointer refers into pending, so the consumed count must be taken from it before
      // the erase; the next insert may move the buffer.
      pending.erase(pending.begin(), pending.begin() + (source - pending.data()));
    }
    EXPECT_TRUE(pending.empty());
    output.resize(static_cast<std::size_t>(out - output.data()));
    EXPECT_EQ(ToHex(output), "41 00 E9 00 AC 20 3D D8 00 DE 42 00");
  }
}

// Whole-range calls take the inline fast paths; one-byte chunks take the general path. Both
// must give the same units, in both byte orders.
TEST(ConvertChunks, FastAndGeneralPathsAgree) {
  // ED 9F BF and EE 80 80 are U+D7FF and U+E000, the neighbours of the surrogate range, so strict
  // mode must accept the text as well. The ASCII stretches are broken by sequences of two, three
  // and four bytes.
  const Bytes utf8 = Hex(
      "54 68 65 20 71 75 69 63 6B 20 62 72 6F 77 6E 20 66 6F 78 20 6A 75 6D 70 73 "  // 25 ASCII
      "C3 A9 E6 97 A5 E2 82 AC F0 9F 98 80 ED 9F BF EE 80 80 DF BF 7F 20 41 42 43 44 45 46 47 48 "
      "49 4A 4B 4C 4D 4E 4F 50 51 52 C2 80");
  for (std::uint32_t flags : {kStrict, kLenient, kSwapTarget}) {
    SCOPED_TRACE(flags);
    auto convert = [flags](Routine routine, const Bytes& input, std::size_t chunk) {
      // Four bytes for each input byte is more than enough, as UTF-16 needs at most two per UTF-8
      // byte.
      Bytes output(input.size() * 4);
      VyrUTFByte* out = output.data();
      Bytes pending;
      for (std::size_t at = 0; at < input.size(); at += chunk) {
        pending.insert(pending.end(), input.begin() + static_cast<std::ptrdiff_t>(at),
                       input.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, input.size())));
        const VyrUTFByte* source = pending.data();
        routine(&source, pending.data() + pending.size(), &out, output.data() + output.size(),
                flags);
        pending.erase(pending.begin(), pending.begin() + (source - pending.data()));
      }
      EXPECT_TRUE(pending.empty());
      output.resize(static_cast<std::size_t>(out - output.data()));
      return output;
    };
    const Bytes utf16 = convert(ConvertUTF8toUTF16, utf8, utf8.size());
    EXPECT_EQ(ToHex(convert(ConvertUTF8toUTF16, utf8, 1)), ToHex(utf16));
    // Back to UTF-8, reading the units in the order they were written.
    const std::uint32_t back = flags == kSwapTarget ? kSwapSource : flags;
    // No pending buffer is needed here because the whole input stays in memory. Only the end moves
    // on by a chunk, and source stays behind at whatever was not consumed.
    auto convertBack = [&](std::size_t chunk) {
      Bytes output(utf16.size() * 2);
      const VyrUTFByte* source = utf16.data();
      VyrUTFByte* out = output.data();
      for (std::size_t at = 0; at < utf16.size(); at += chunk) {
        const VyrUTFByte* end = utf16.data() + std::min(at + chunk, utf16.size());
        if (source < end) ConvertUTF16toUTF8(&source, end, &out, output.data() + output.size(), back);
      }
      output.resize(static_cast<std::size_t>(out - output.data()));
      return output;
    };
    EXPECT_EQ(ToHex(convertBack(utf16.size())), ToHex(utf8));
    // A chunk of 2 bytes is one UTF-16 unit, so the surrogate pair is cut in half: the high unit
    // is held back and converted once the end has moved past the low one.
    EXPECT_EQ(ToHex(convertBack(2)), ToHex(utf8));
  }
}

TEST(IsLegalUTF8, SequenceTable) {
  struct Row {
    std::string bytes;
    bool legal;
  };
  // ED A0 80 counts as legal, so this function doesn't reject surrogates and strict conversions
  // must do that separately. E0 9F 80 would be U+07C0 and F0 8F 80 80 would be U+F000, both
  // overlong for their length. Lengths 0 and 5 are refused.
  const Row rows[] = {
      {"41", true},          {"80", false},          {"C1", false},          {"F5", false},
      {"C2 80", true},       {"C2 C0", false},       {"C2 7F", false},       {"E0 A0 80", true},
      {"E0 9F 80", false},   {"ED A0 80", true},     {"EF BF BF", true},     {"E1 80 7F", false},
      {"F0 90 80 80", true}, {"F0 8F 80 80", false}, {"F4 8F BF BF", true},  {"F4 90 80 80", false},
      {"F4 40 88 88", false}, {"F4 7F 80 80", false},
      {"F1 80 80 C0", false}, {"", false},           {"F8 88 80 80 80", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    const Bytes b = Hex(row.bytes);
    EXPECT_EQ(IsLegalUTF8(b.data(), static_cast<int>(b.size())), row.legal);
  }
  // Plain numbers are used in place of the flag names, which ties 4 to the source and 16 to the
  // target; the target bit must not be read as the source bit.
  EXPECT_TRUE(SwapsSource(4));
  EXPECT_FALSE(SwapsSource(16));
  EXPECT_TRUE(SwapsTarget(16));
}

}  // namespace
}  // namespace Vyr
