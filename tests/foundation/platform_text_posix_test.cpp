// What only the POSIX layer promises about text and system services: the ANSI code page writes
// '?' for every character it cannot map (Windows maps some to a look-alike, best fit) and no other
// code page than 1252 and UTF-8 exists; the system texts are Windows'
// English ones with its language rules (a Windows build shows its own, and wine's differ); there
// is no WinINet module to load.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "platform/dynload.h"
#include "platform/errors.h"
#include "platform/formatmessage.h"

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

TEST(AnsiCodePagePosix, OnlyTheAnsiCodePageAndUtf8Exist) {
  EXPECT_EQ(MultiByteToWideChar(932, 0, "abc", 3, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(SystemMessageTextPosix, WindowsEnglishTextsAndLanguageRules) {
  char16_t buffer[512];
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD n = FormatMessageW(flags, nullptr, 2, 0x0400, buffer, 512, nullptr);
  EXPECT_EQ(std::u16string(buffer, n), u"The system cannot find the file specified.\r\n");
  EXPECT_EQ(FormatMessageW(flags, nullptr, 2, 0x0407, buffer, 512, nullptr), 0u);
  EXPECT_EQ(GetLastError(), 1815u) << "no German resource";
}

TEST(SystemMessageText, TheWinINetModuleIsAbsentAsOnAMachineWithoutIt) {
  EXPECT_EQ(LoadLibraryA("wininet"), nullptr);
}

}  // namespace
