// The log-level prefix texts against their literals, in their order.
#include "qrk/runtime/LogLevelPrefixes.h"

#include <gtest/gtest.h>

#include <string>

namespace vyrqrk {
namespace {

TEST(LogLevelPrefixes, EachIsItsLiteral) {
  // Points at the library's constant, so the check runs on the object itself.
  struct Row {
    const Vyr::CVyrBSTR* prefix;
    const char16_t* literal;
  };
  const Row rows[] = {
      {&kLogPrefixDebug, u"[QRK DEBUG"},       {&kLogPrefixInfo, u"[QRK INFO"},
      {&kLogPrefixWarning, u"[QRK WARNING"},   {&kLogPrefixError, u"[QRK ERROR"},
      {&kLogPrefixJavaError, u"[JAVA ERROR"},  {&kLogPrefixServerError, u"[SERVER ERROR"},
      {&kLogPrefixNone, u""},
  };
  for (const Row& row : rows) {
    // Stops the test on a null string before its text is read. The empty kLogPrefixNone must pass
    // too: it has no characters but is not null.
    ASSERT_FALSE(row.prefix->IsNull());
    EXPECT_EQ(std::u16string(row.literal), std::u16string(row.prefix->GetText()));
    // The length counts UTF-16 units without the terminator: "[QRK INFO" gives 9.
    EXPECT_EQ(static_cast<std::int32_t>(std::u16string(row.literal).size()),
              row.prefix->GetLength());
  }
}

}  // namespace
}  // namespace vyrqrk
