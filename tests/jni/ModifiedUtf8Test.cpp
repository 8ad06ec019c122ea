// Decoding of the job object's 8-bit texts into the JVM's UTF-16.
#include "engine/jni/ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrix::jni {
namespace {

struct Row {
  const char* name;
  const char* bytes;
  std::u16string expected;
};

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

}  // namespace
}  // namespace zembrix::jni
