// Decoding of the job object's 8-bit texts into the JVM's UTF-16.
#include "engine/jni/ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrix::jni {
namespace {

struct Row {
  const char* name;
  // Ends at the first zero byte, so a row can express U+0000 only as C0 80.
  const char* bytes;
  std::u16string expected;
};

// A malformed byte gives one U+FFFD and decoding resumes at the next byte, so E0 80 AF gives
// three; a sequence cut off by the end of the text gives nothing. ED A0 BD and ED B8 80 decode to
// D83D and DE00, together U+1F600. Literals such as "\xC3\xBC" "ber" are split because a hex
// escape would swallow the following b and e.
const Row kRows[] = {
    {"ascii", "Result 1", u"Result 1"},
    {"empty", "", u""},
    {"two-byte", "\xC3\xBC" "ber", u"\u00FCber"},
    {"three-byte", "\xE6\x97\xA5", u"\u65E5"},
    {"four-byte becomes a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"JVM surrogates one by one", "\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},
    {"JVM form of U+0000", "a\xC0\x80z", std::u16string(u"a\0z", 3)},
    {"cut inside the last character", "abc\xE6\x97", u"abc"},
    {"cut after a lead byte", "abc\xC3", u"abc"},
    {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
    {"lead byte without continuation", "a\xC3z", u"a\uFFFDz"},
    {"overlong form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"invalid lead byte", "\xFF" "a", u"\uFFFDa"},
    {"Latin-1 text", "caf\xE9 au lait", u"caf\uFFFD au lait"},
};

TEST(DecodeEightBitText, DecodesEachRow) {
  for (const Row& row : kRows) {
    EXPECT_EQ(DecodeEightBitText(row.bytes), row.expected) << row.name;
  }
}

TEST(DecodeEightBitText, NullIsEmpty) { EXPECT_EQ(DecodeEightBitText(nullptr), u""); }

TEST(EncodeEightBitText, GivesUtf8AndKeepsTheJvmFormsUtf8CannotCarry) {
  struct EncodeRow {
    const char* name;
    std::u16string units;
    std::string bytes;
  };
  // The pairs of neighbours sit where the encoded length grows: 7F takes one byte and 80 two, 7FF
  // two and 800 three. In D83C D83C DFAC the first unit stands alone as three bytes, and the other
  // two join into one four-byte character.
  const EncodeRow rows[] = {
      {"ascii", u"C:\\media\\a.aaf", "C:\\media\\a.aaf"},
      {"empty", u"", ""},
      {"U+007F and U+0080", u"\u007F\u0080", "\x7F\xC2\x80"},
      {"U+07FF and U+0800", u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
      {"U+FFFF", u"\uFFFF", "\xEF\xBF\xBF"},
      {"pair as one four-byte character", u"\U0001F3AC", "\xF0\x9F\x8E\xAC"},
      {"last plane", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"U+0000 in the JVM's form", std::u16string(u"a\0z", 3), "a\xC0\x80z"},
      {"lone high surrogate", u"a\xD83Cz", "a\xED\xA0\xBCz"},
      {"lone low surrogate", u"\xDFAC", "\xED\xBE\xAC"},
      {"high surrogate at the end", u"a\xD83C", "a\xED\xA0\xBC"},
      {"two high surrogates", u"\xD83C\xD83C\xDFAC", "\xED\xA0\xBC\xF0\x9F\x8E\xAC"},
  };
  for (const EncodeRow& row : rows) {
    // The length goes in explicitly because the units may contain U+0000; its C0 80 form has no
    // zero byte, so c_str() below still carries the whole text.
    EXPECT_EQ(EncodeEightBitText(row.units.data(), row.units.size()), row.bytes) << row.name;
    // What goes to the job object comes back as it went.
    EXPECT_EQ(DecodeEightBitText(row.bytes.c_str()), row.units) << row.name;
  }
}

}  // namespace
}  // namespace zembrix::jni
