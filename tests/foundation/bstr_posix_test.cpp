// What the POSIX layer's code page makes of characters that Windows maps by best fit or by code
// unit: one '?' for a letter with a look-alike (Windows writes 'A' for U+0100) and for a whole
// surrogate pair (wine writes one per unit).
#include <gtest/gtest.h>

#include "foundation/CVyrBSTR.h"

namespace Vyr {
namespace {

TEST(CVyrBSTRNarrowPosix, EveryUnmappableCharacterIsOneQuestionMark) {
  char buffer[8];
  CVyrBSTR(u"\u20AC\u0100").CopyToMultiByte(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "\x80?");
  char* bytes = nullptr;
  CVyrBSTR(u"caf\u00E9 \U0001F600").GetMultiByte(&bytes);
  EXPECT_STREQ(bytes, "caf\xE9 ?");
  delete[] bytes;
}

}  // namespace
}  // namespace Vyr
