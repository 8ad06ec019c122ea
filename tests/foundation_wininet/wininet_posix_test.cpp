// A library named "wininet" stands beside this program: the WinINet texts are looked up in the
// system's module only, so it stays unloaded and the texts stay unknown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/VyrWin32ErrorText.h"
#include "platform/dynload.h"
#include "platform/paths.h"
#include "tests/foundation/test_text.h"

namespace Vyr {
namespace {

TEST(Win32ErrorText, WinINetIsNotLoadedFromBesideTheProgram) {
  char program[4096] = {};
  const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
  ASSERT_GT(length, 0u);
  std::string planted(program, length);
  planted = planted.substr(0, planted.find_last_of('\\') + 1) + "wininet";
  ASSERT_TRUE(std::filesystem::is_regular_file(zembrix::platform::ToPosixPath(planted) + ".so"));

  EXPECT_EQ(Units(GetWin32ErrorText(12029)), u"unknown error");
  EXPECT_EQ(Units(GetWin32ErrorText(12003)), u"unknown error");
  EXPECT_EQ(GetModuleHandleA(planted.c_str()), nullptr);
}

}  // namespace
}  // namespace Vyr
