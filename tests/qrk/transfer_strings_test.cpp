#include "qrk/values/TransferStrings.h"

#include <gtest/gtest.h>

#include "qrk/values/CStringVariant.h"
#include "tests/qrk/qrk_test_support.h"

namespace vyrqrk {
namespace {

using testing_support::Bytes;
using testing_support::Units;

TEST(TransferStrings, InvalidStringGivesTransferStringsWithoutBuffer) {
  CStringVariant invalid;
  std::uint32_t size = 9;
  const CStringUTF8 utf8 = invalid.GetUTF8();
  EXPECT_EQ(utf8.GetString(&size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(utf8.IsEmpty());
  EXPECT_EQ(invalid.GetMBCS().GetString(nullptr), nullptr);
  EXPECT_EQ(invalid.GetUTF16().GetString(nullptr), nullptr);
  EXPECT_EQ(invalid.GetWide().GetString(nullptr), nullptr);

  // A copy always has its own block, holding only the terminator.
  const CStringUTF8 copy(utf8);
  const char* text = copy.GetString(&size);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(size, 1u);
  EXPECT_TRUE(copy.IsEmpty());
  const CStringWide wide = invalid.GetWide();
  const CStringWide wideCopy(wide);
  EXPECT_NE(wideCopy.GetString(&size), nullptr);
  EXPECT_EQ(size, 1u);
}

TEST(TransferStrings, EmptyTextGetsItsOwnBlock) {
  CStringVariant empty("");
  std::uint32_t size = 0;
  const CStringUTF8 utf8 = empty.GetUTF8();
  const char* text = utf8.GetString(&size);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text, empty.GetBufferUTF8(nullptr));
  EXPECT_EQ(size, 1u);
}

TEST(TransferStrings, UTF16KeepsInnerZeroUnitsWideStopsAtTheFirst) {
  const char16_t text[] = {u'x', 0, u'y'};
  CStringVariant s;
  s.SetUTF16(text, 3);
  std::uint32_t size = 0;
  const CStringUTF16 utf16 = s.GetUTF16();
  EXPECT_EQ(utf16.GetLength(), 3u);
  EXPECT_EQ(utf16.GetSize(), 3u);
  EXPECT_EQ(Units(utf16.GetString(&size), 3), std::u16string(text, 3));
  EXPECT_EQ(size, 4u);
  const CStringUTF16 copy(utf16);
  EXPECT_EQ(copy.GetLength(), 3u);

  const CStringWide wide = s.GetWide();
  EXPECT_EQ(wide.GetLength(), 1u);
  EXPECT_EQ(Units(wide.GetString(&size), 1), u"x");
  EXPECT_EQ(size, 2u);
}

TEST(TransferStrings, NarrowKeepsItsLengthWithZeroFiller) {
  CStringVariant s;
  s.SetUTF8("ab", 4);
  const CStringUTF8 utf8 = s.GetUTF8();
  std::uint32_t size = 0;
  EXPECT_EQ(utf8.GetLength(), 4u);
  EXPECT_EQ(utf8.GetSize(), 4u);
  EXPECT_EQ(Bytes(utf8.GetString(&size), 5), std::string("ab\0\0\0", 5));
  EXPECT_EQ(size, 5u);
  EXPECT_FALSE(utf8.IsEmpty());
}

TEST(TransferStrings, AssignmentAndSwapExchangeTheText) {
  CStringVariant a("first");
  CStringVariant b("second");
  CStringMBCS left = a.GetMBCS();
  CStringMBCS right = b.GetMBCS();
  left.Swap(right);
  EXPECT_STREQ(left.GetString(nullptr), "second");
  EXPECT_STREQ(right.GetString(nullptr), "first");
  left = right;
  EXPECT_STREQ(left.GetString(nullptr), "first");
  EXPECT_NE(left.GetString(nullptr), right.GetString(nullptr));
  CStringMBCS& alias = left;
  left = alias;
  EXPECT_STREQ(left.GetString(nullptr), "first");
  left.Swap(left);
  EXPECT_EQ(left.GetLength(), 5u);

  CStringWide wa = CStringVariant(u"w1").GetWide();
  CStringWide wb = CStringVariant(u"w22").GetWide();
  wa = wb;
  EXPECT_EQ(wa.GetLength(), 3u);
  CStringUTF16 ua = CStringVariant(u"u").GetUTF16();
  CStringUTF16 ub = CStringVariant(u"").GetUTF16();
  ua.Swap(ub);
  EXPECT_TRUE(ua.IsEmpty());
  EXPECT_EQ(ub.GetLength(), 1u);
}

TEST(TransferStrings, OutliveTheirString) {
  CStringUTF8* kept = nullptr;
  {
    CStringVariant s(u"gone");
    kept = new CStringUTF8(s.GetUTF8());
  }
  EXPECT_STREQ(kept->GetString(nullptr), "gone");
  delete kept;
}

}  // namespace
}  // namespace vyrqrk
