// The exact system texts behind Win32 exceptions, as the POSIX layer gives them (Windows' own
// English texts, and no WinINet module). The Windows build shows the texts of the system it runs
// on, which differ by language and under wine.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/CVyrExceptions.h"
#include "foundation/VyrWin32ErrorText.h"
#include "test_text.h"

namespace Vyr {
namespace {

std::int32_t Signed(std::uint32_t code) { return static_cast<std::int32_t>(code); }

TEST(ExceptionMessages, Win32MessageIsTheSystemTextUpToItsFirstPeriod) {
  EXPECT_EQ(Units(CVyrWin32Exception(5).GetErrorMessage()), u"Win32 error: Access is denied");
  EXPECT_EQ(Units(CVyrWin32Exception(Signed(0x80070005)).GetErrorMessage()),
            u"Win32 error: Access is denied");
  EXPECT_EQ(Units(CVyrWin32Exception(288).GetErrorMessage()),
            u"Win32 error: Attempt to release mutex not owned by caller");
  // Unknown numbers and the WinINet range (no such module here) have no text.
  EXPECT_EQ(Units(CVyrWin32Exception(987654).GetErrorMessage()), u"Win32 error: unknown error");
  EXPECT_EQ(Units(CVyrWin32Exception(12003).GetErrorMessage()), u"Win32 error: unknown error");
  EXPECT_EQ(Units(CVyrWin32Exception(12029).GetErrorMessage()), u"Win32 error: unknown error");
}

TEST(Win32ErrorText, CutsAtThePeriodOrLineEndAndLeavesInsertsAsTheyStand) {
  EXPECT_EQ(Units(GetWin32ErrorText(2)), u"The system cannot find the file specified");
  EXPECT_EQ(Units(GetWin32ErrorText(193)), u"%1 is not a valid Win32 application");
  EXPECT_EQ(Units(GetWin32ErrorText(Signed(0x80070002))),
            u"The system cannot find the file specified");
  // Not of the Win32 facility: taken as it stands, and unknown.
  EXPECT_EQ(Units(GetWin32ErrorText(Signed(0x80040002))), u"unknown error");
}

}  // namespace
}  // namespace Vyr
