#include <climits>
#include <cstring>

#include "StreamTestDoubles.h"
#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrCString.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrReadAllowance.h"
#include "foundation/CVyrUTF8String.h"

namespace {

using streams_test::Bytes;
using streams_test::Hex;
using streams_test::RaisesWithArgument;
using streams_test::ScriptedInputStream;
using Vyr::CVyrBSTR;
using Vyr::CVyrInvalidArgumentException;
using Vyr::CVyrUTF8String;

// The bytes of the string including its terminating zero.
Bytes Stored(const CVyrUTF8String& s) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(s.GetBuffer());
  return Bytes(bytes, bytes + s.GetLength() + 1);
}

TEST(CVyrUTF8StringTest, BuildsFromNarrowTextWithOneTerminator) {
  const CVyrUTF8String abc("abc");
  EXPECT_EQ(abc.GetLength(), 3);
  EXPECT_EQ(Stored(abc), Hex("61 62 63 00"));
  const CVyrUTF8String accented("\xC3\xA9");
  EXPECT_EQ(accented.GetLength(), 2);
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [] { CVyrUTF8String s("a\x7F"); }, "pString"));
  const CVyrUTF8String none(nullptr);
  EXPECT_TRUE(none.IsNull());
  EXPECT_EQ(none.GetLength(), 0);
}

TEST(CVyrUTF8StringTest, SetASCIIRefusesDeleteBeforeChangingAnything) {
  CVyrUTF8String s("keep");
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { s.SetASCII("ab\x7F", 3); }, "pString"));
  EXPECT_EQ(Stored(s), Hex("6B 65 65 70 00"));
  s.SetASCII("xy\x7F", 2);  // the byte is past the given length
  EXPECT_EQ(Stored(s), Hex("78 79 00"));
}

TEST(CVyrUTF8StringTest, SetUTF8NullAndCountedForms) {
  CVyrUTF8String s;
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>([&] { s.SetUTF8(nullptr, 5); },
                                                               "pString==0"));
  s.SetUTF8(nullptr, 0);
  EXPECT_TRUE(s.IsNull());
  EXPECT_EQ(s.GetBuffer(), nullptr);
  s.SetUTF8("a\0b", 3);  // zeros inside a counted text are kept
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(Stored(s), Hex("61 00 62 00"));
  s.SetUTF8("hello", -1);
  EXPECT_EQ(s.GetLength(), 5);
  s.SetUTF8(nullptr, -1);
  EXPECT_TRUE(s.IsNull());
}

TEST(CVyrUTF8StringTest, AppendUTF8) {
  CVyrUTF8String s("abc");
  s.AppendUTF8("de", -1);
  EXPECT_EQ(Stored(s), Hex("61 62 63 64 65 00"));
  CVyrUTF8String empty;
  empty.AppendUTF8("", 0);
  EXPECT_FALSE(empty.IsNull());
  EXPECT_EQ(empty.GetLength(), 0);
  EXPECT_EQ(Stored(empty), Hex("00"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { s.AppendUTF8(nullptr, 1); }, "pString==0"));
  s.AppendUTF8(nullptr, 0);
  EXPECT_EQ(s.GetLength(), 5);
}

TEST(CVyrUTF8StringTest, ClearKeepsTheBuffer) {
  CVyrUTF8String s("abc");
  s.Clear();
  EXPECT_FALSE(s.IsNull());
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetBuffer()[0], '\0');
  const CVyrBSTR wide = s.GetBSTR();
  EXPECT_FALSE(wide.IsNull());
  EXPECT_EQ(wide.GetLength(), 0);
}

TEST(CVyrUTF8StringTest, AppendFromStreamReplacesTheTerminator) {
  CVyrUTF8String s("ab");
  ScriptedInputStream input(Hex("63 64 65"), 1);
  EXPECT_EQ(s.AppendFromStream(&input, 2), 2);
  EXPECT_EQ(Stored(s), Hex("61 62 63 64 00"));
  EXPECT_EQ(s.AppendFromStream(&input, 10), 1);
  EXPECT_EQ(Stored(s), Hex("61 62 63 64 65 00"));
  EXPECT_EQ(s.AppendFromStream(&input, 0), 0);
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { s.AppendFromStream(nullptr, 1); }, "pInputStream==0"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { s.AppendFromStream(&input, -1); }, "iSize<0"));
}

// TP strings are read with the length the peer sent: a huge length costs what arrives.
TEST(CVyrUTF8StringTest, AppendFromStreamDoesNotTrustTheLength) {
  CVyrUTF8String s;
  ScriptedInputStream input(Bytes(10, 0x41));
  EXPECT_EQ(s.AppendFromStream(&input, INT_MAX - 1), 10);
  EXPECT_EQ(s.GetLength(), 10);
  EXPECT_LE(input.LargestRequest(), Vyr::kReadAllowanceStep + 256);
}

struct ToUTF8Case {
  const char* name;
  std::u16string units;
  const char* utf8;
};

class SetBSTRTest : public ::testing::TestWithParam<ToUTF8Case> {};

TEST_P(SetBSTRTest, ConvertsToUTF8) {
  const ToUTF8Case& c = GetParam();
  CVyrUTF8String s("previous");
  s.SetBSTR(CVyrBSTR(c.units.data(), static_cast<std::int32_t>(c.units.size())));
  const Bytes expected = Hex(c.utf8);
  EXPECT_EQ(Bytes(s.GetBuffer(), s.GetBuffer() + s.GetLength()), expected) << c.name;
  EXPECT_EQ(s.GetBuffer()[s.GetLength()], '\0') << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Wide, SetBSTRTest,
    ::testing::Values(ToUTF8Case{"e acute", u"\u00e9", "C3 A9"},
                      ToUTF8Case{"ascii", u"Hi", "48 69"},
                      ToUTF8Case{"euro and pair", u"\u20ac\U0001F600", "E2 82 AC F0 9F 98 80"},
                      ToUTF8Case{"leading mark dropped", u"\uFEFFA", "41"},
                      ToUTF8Case{"reversed mark swaps", u"\uFFFE\u4100", "41"},
                      ToUTF8Case{"lone surrogate passes", u"\xD800" u"A", "ED A0 80 41"},
                      ToUTF8Case{"empty", u"", ""}));

TEST(CVyrUTF8StringTest, SetBSTROfTheNullStringGivesAnEmptyString) {
  CVyrUTF8String s;
  s.SetBSTR(CVyrBSTR());
  EXPECT_FALSE(s.IsNull());
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetBuffer()[0], '\0');
}

TEST(CVyrUTF8StringTest, GetBSTRConvertsToUTF16) {
  CVyrUTF8String s;
  s.SetUTF8("\xEF\xBB\xBF" "A", -1);
  EXPECT_EQ(s.GetBSTR().Compare(u"A"), 0);
  s.SetUTF8("\xE2\x82\xAC\xF0\x9F\x98\x80", -1);
  EXPECT_EQ(s.GetBSTR().Compare(u"\u20ac\U0001F600"), 0);
  EXPECT_TRUE(CVyrUTF8String().GetBSTR().GetLength() == 0);
  EXPECT_FALSE(CVyrUTF8String().GetBSTR().IsNull());
}

TEST(CVyrUTF8StringTest, GetBSTRRaisesForTruncatedAndIllegalInput) {
  CVyrUTF8String s;
  s.SetUTF8("\xC3", -1);
  EXPECT_THROW(s.GetBSTR(), Vyr::CVyrUTFSourceExhaustedException);
  s.SetUTF8("\xC0\x80", 2);
  EXPECT_THROW(s.GetBSTR(), Vyr::CVyrUTFSourceIllegalException);
}

TEST(CVyrUTF8StringTest, LongTextRoundTripsThroughTheWideString) {
  std::u16string text;
  for (int i = 0; i < 30000; ++i) text += static_cast<char16_t>(0x41 + i % 0x2F00);
  CVyrUTF8String s;
  s.SetBSTR(CVyrBSTR(text.data(), static_cast<std::int32_t>(text.size())));
  const CVyrBSTR back = s.GetBSTR();
  ASSERT_EQ(back.GetLength(), static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(std::u16string(back.GetText(), text.size()), text);
}

TEST(CVyrUTF8StringTest, CopySwapAndAssignment) {
  CVyrUTF8String a("one");
  CVyrUTF8String b(a);
  a = "two";
  EXPECT_EQ(Stored(b), Hex("6F 6E 65 00"));
  EXPECT_EQ(Stored(a), Hex("74 77 6F 00"));
  a.Swap(b);
  EXPECT_EQ(Stored(a), Hex("6F 6E 65 00"));
  b = a;
  EXPECT_EQ(Stored(b), Hex("6F 6E 65 00"));
  CVyrUTF8String moved(std::move(a));
  EXPECT_EQ(moved.GetLength(), 3);
}

// Narrow strings meet the wide one in the system ANSI code page (Windows-1252 here).
TEST(CVyrCStringTest, ConvertsToAndFromTheWideString) {
  const Vyr::CVyrCString narrow = CVyrBSTR(u"caf\u00e9 \u20ac").GetCString();
  ASSERT_NE(narrow.GetText(), nullptr);
  EXPECT_STREQ(narrow.GetText(), "caf\xE9 \x80");
  EXPECT_TRUE(narrow.OwnsText());
  EXPECT_EQ(CVyrBSTR(narrow.GetText()).Compare(u"caf\u00e9 \u20ac"), 0);
  EXPECT_EQ(CVyrBSTR().GetCString().GetText(), nullptr);
}

TEST(CVyrCStringTest, NullCopiesBorrowingAndNumbers) {
  const Vyr::CVyrCString none(nullptr, true);
  EXPECT_EQ(none.GetText(), nullptr);
  EXPECT_EQ(none.ToInt64(), 0);
  const char text[] = "  -9223372036854775808x";
  const Vyr::CVyrCString borrowed(text, false);
  EXPECT_EQ(borrowed.GetText(), text);
  EXPECT_FALSE(borrowed.OwnsText());
  EXPECT_EQ(borrowed.ToInt64(), INT64_MIN);
  const Vyr::CVyrCString copy(borrowed);
  EXPECT_NE(copy.GetText(), text);
  EXPECT_TRUE(copy.OwnsText());
  EXPECT_STREQ(copy.GetText(), text);
  EXPECT_EQ(Vyr::CVyrCString("", true).ToInt64(), 0);
}

}  // namespace
