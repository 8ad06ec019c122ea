// What only the POSIX layer promises about text and system services: the ANSI code page writes
// '?' for every character it cannot map (Windows maps some to a look-alike, best fit), and there
// is no WinINet module to load.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "platform/dynload.h"

namespace {

TEST(AnsiCodePagePosix, EveryUnmappableCharacterBecomesAQuestionMark) {
  const std::u16string text = u"\u0100\u4E2D\U0001F600x";  // no best-fit look-alike
  const int length = static_cast<int>(text.size());
  char out[8] = {};
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), length, out, sizeof out, nullptr,
                                    &usedDefault);
  EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), "???x")
      << "a surrogate pair is one character";
  EXPECT_TRUE(usedDefault);
}

TEST(SystemMessageText, TheWinINetModuleIsAbsentAsOnAMachineWithoutIt) {
  EXPECT_EQ(LoadLibraryA("wininet"), nullptr);
}

}  // namespace
