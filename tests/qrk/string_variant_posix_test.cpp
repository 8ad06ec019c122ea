// What the POSIX layer's code page makes of a character outside the BMP: one '?' for the
// surrogate pair. Windows' conversion is its own (wine writes one '?' per unit).
#include "qrk/values/CStringVariant.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/qrk/qrk_test_support.h"

namespace vyrqrk {
namespace {

using testing_support::HeapText;

TEST(CStringVariantPosix, ASurrogatePairIsOneQuestionMarkInTheCodePage) {
  const std::u16string text = u"a\U0001F600";
  CStringVariant s;
  s.SetUTF16(text.c_str(), static_cast<std::int32_t>(text.size()));
  std::uint32_t size = 0;
  HeapText<char> copy(s.GetCopyMBCS(&size));
  EXPECT_EQ(std::string(copy.get()), "a?");
}

}  // namespace
}  // namespace vyrqrk
