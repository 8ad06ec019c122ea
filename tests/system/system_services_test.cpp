// The foundation's system services: the command line ExecuteProcess builds and what a real
// child receives of it, the environment, the computer name, the current directory and the
// version detection.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SystemTestSupport.h"
#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/VyrOSVersion.h"
#include "foundation/VyrSystemServices.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/system_info.h"
#include "platform/threads.h"
#include "platform/time.h"

namespace {

using namespace Vyr;
using systemtest::TempFolder;
using systemtest::WaitForReport;

std::string Narrow(const CVyrBSTR& text) {
  std::string out;
  zembrix::platform::Utf16ToUtf8(text.GetText() != nullptr ? text.GetText() : u"", &out);
  return out;
}

CVyrBSTR Wide(const std::string& text) {
  std::u16string out;
  zembrix::platform::Utf8ToUtf16(text, &out);
  return CVyrBSTR(out.c_str());
}

std::string ArgumentOf(const CVyrException& e) {
  return e.GetArgs().GetCount() == 0 ? std::string() : Narrow(e.GetArgs().GetAt(0));
}

TEST(ExecuteProcessLine, IsBuiltExactlyFromCommandAndArguments) {
  struct Row {
    const char* name;
    const char16_t* command;
    std::vector<const char16_t*> args;
    const char16_t* line;
  };
  const Row rows[] = {
      {"blank quoted", u"C:\\Program Files\\x.exe", {}, u"\"C:\\Program Files\\x.exe\""},
      {"quote kept", u"\"C:\\Program Files\\x.exe\" -q", {}, u"\"C:\\Program Files\\x.exe\" -q"},
      {"quote without blank", u"C:\\a\"b", {}, u"C:\\a\"b"},
      {"arguments unchanged", u"cmd", {u"a", u"b c"}, u"cmd a b c"},
      {"empty argument adds its blank", u"cmd", {u"", u"x"}, u"cmd  x"},
      {"trailing empty argument", u"cmd", {u"x", u""}, u"cmd x "},
      {"blank command with arguments", u"C:\\my tools\\t", {u"-v"}, u"\"C:\\my tools\\t\" -v"},
      {"no arguments", u"cmd", {}, u"cmd"},
  };
  for (const Row& row : rows) {
    std::vector<CVyrBSTR> args;
    for (const char16_t* arg : row.args) args.emplace_back(arg);
    const CVyrBSTR line = BuildCommandLine(CVyrBSTR(row.command), args.data(),
                                           static_cast<std::int32_t>(args.size()));
    EXPECT_EQ(std::u16string(row.line), std::u16string(line.GetText(), line.GetLength()))
        << row.name;
  }
}

TEST(ExecuteProcessLine, RejectsEmptyCommandAndMissingArguments) {
  try {
    ExecuteProcess(CVyrBSTR(), nullptr, 0, true, false);
    ADD_FAILURE();
  } catch (const CVyrInvalidArgumentException& e) {
    EXPECT_EQ("sCommand", ArgumentOf(e));
  }
  try {
    ExecuteProcess(CVyrBSTR(u"cmd"), nullptr, 2, true, false);
    ADD_FAILURE();
  } catch (const CVyrInvalidArgumentException& e) {
    EXPECT_EQ("pArgs", ArgumentOf(e));
  }
  EXPECT_EQ(0, BuildCommandLine(CVyrBSTR(u"cmd"), nullptr, 0).Compare(u"cmd"));
}

class ExecuteProcessTest : public ::testing::Test {
 protected:
  // The child program under the Windows form of its path.
  static CVyrBSTR Child() { return Wide(zembrix::platform::ToWindowsPath(SYSTEM_TEST_CHILD)); }

  TempFolder temp_;
};

TEST_F(ExecuteProcessTest, WaitsForTheChildAndReturnsItsExitCode) {
  const std::string report = temp_.file("report");
  const CVyrBSTR args[] = {Wide(report), CVyrBSTR(u"3"), CVyrBSTR(u"a"), CVyrBSTR(u"b c")};
  EXPECT_EQ(3u, ExecuteProcess(Child(), args, 4, true, true));
  const std::vector<std::string> lines = WaitForReport(report, 0);
  ASSERT_EQ(7u, lines.size()) << "id, program and five words";
  EXPECT_EQ(Narrow(Child()), lines[1]);
  EXPECT_EQ(report, lines[2]);
  EXPECT_EQ("3", lines[3]);
  EXPECT_EQ("a", lines[4]);
  EXPECT_EQ("b", lines[5]) << "an argument with a blank arrives as two words";
  EXPECT_EQ("c", lines[6]);
}

TEST_F(ExecuteProcessTest, CommandPathWithBlanksReachesTheChildIntact) {
  const std::filesystem::path folder = temp_.path() / "dir with blanks";
  std::filesystem::create_directories(folder);
  const std::filesystem::path copy = folder / "child program";
  std::filesystem::copy_file(SYSTEM_TEST_CHILD, copy);
  const std::string windowsPath = zembrix::platform::ToWindowsPath(copy.string());
  ASSERT_NE(std::string::npos, windowsPath.find(' '));
  const std::string report = temp_.file("report");
  const CVyrBSTR args[] = {Wide(report), CVyrBSTR(u"0")};
  EXPECT_EQ(0u, ExecuteProcess(Wide(windowsPath), args, 2, true, false));
  const std::vector<std::string> lines = WaitForReport(report, 0);
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ(windowsPath, lines[1]);
}

// POSIX-only: the child is looked for in /proc, and a zombie is a POSIX matter.
#if !defined(_WIN32)
TEST_F(ExecuteProcessTest, WithoutWaitReturnsAtOnceAndLeavesNoZombie) {
  if (!std::filesystem::exists("/proc/self")) GTEST_SKIP() << "no process file system";
  const std::string report = temp_.file("report");
  const std::string release = temp_.file("release");
  // The child lives until the test releases it: a call that waited for it could not return
  // before, however slow the machine.
  const CVyrBSTR args[] = {Wide(report), CVyrBSTR(u"0"), Wide("--wait-for=" + release)};
  ExecuteProcess(Child(), args, 3, false, false);
  const std::vector<std::string> lines = WaitForReport(report, 10000);
  ASSERT_FALSE(lines.empty()) << "the child never ran";
  const std::filesystem::path entry = "/proc/" + lines[0];
  EXPECT_TRUE(std::filesystem::exists(entry)) << "returned only when the child had ended";
  std::ofstream(release).put('\n');
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::filesystem::exists(entry) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(std::filesystem::exists(entry)) << "the ended child was not reaped";
}
#endif

TEST_F(ExecuteProcessTest, MissingProgramRaisesTheWin32Error) {
  const CVyrBSTR missing = Wide(zembrix::platform::ToWindowsPath(temp_.file("no such program")));
  for (bool wait : {true, false}) {
    try {
      ExecuteProcess(missing, nullptr, 0, wait, false);
      ADD_FAILURE() << "started a program that does not exist";
    } catch (const CVyrWin32Exception& e) {
      EXPECT_EQ(static_cast<std::int32_t>(0x89980291u), e.GetCode());
      EXPECT_EQ(ERROR_FILE_NOT_FOUND, e.GetPlatformErrorCode());
    }
  }
}

TEST(SystemServices, GetEnvGivesEmptyNotNullForUnsetVariables) {
  const CVyrBSTR name(u"ZEMBRIX_SYSTEM_TEST_UNSET_VARIABLE");
  SetEnvironmentVariableW(name, nullptr);
  const CVyrBSTR unset = GetEnv(name);
  EXPECT_FALSE(unset.IsNull());
  EXPECT_EQ(0, unset.GetLength());
  ASSERT_TRUE(SetEnvironmentVariableW(u"ZEMBRIX_SYSTEM_TEST_SET_VARIABLE", u"value \u00e9"));
  EXPECT_EQ(0, GetEnv(CVyrBSTR(u"ZEMBRIX_SYSTEM_TEST_SET_VARIABLE")).Compare(u"value \u00e9"));
  SetEnvironmentVariableW(u"ZEMBRIX_SYSTEM_TEST_SET_VARIABLE", nullptr);
}

TEST(SystemServices, ComputerNameIsAWindowsName) {
  const CVyrBSTR name = GetLocalComputerName();
  ASSERT_GT(name.GetLength(), 0);
  EXPECT_LE(name.GetLength(), 15);
  for (std::int32_t i = 0; i < name.GetLength(); ++i) {
    EXPECT_FALSE(name.GetAt(i) >= u'a' && name.GetAt(i) <= u'z') << "upper case, as Windows";
    EXPECT_NE(u'.', name.GetAt(i));
  }
}

TEST(SystemServices, CurrentDirectoryEndsInASeparator) {
  TempFolder temp;
  const std::filesystem::path before = std::filesystem::current_path();
  const std::string windowsTemp = zembrix::platform::ToWindowsPath(temp.path().string());
  ASSERT_TRUE(SetCurrentDirectoryW(Wide(windowsTemp)));
  EXPECT_EQ(windowsTemp + "\\", Narrow(GetCurrentDir()));
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\"));
  EXPECT_EQ("C:\\", Narrow(GetCurrentDir()));
  std::filesystem::current_path(before);
}

TEST(SystemServices, ThreadIdAndSleep) {
  EXPECT_EQ(GetCurrentThreadId(), GetThreadId());
  std::uint32_t other = 0;
  std::thread([&] { other = GetThreadId(); }).join();
  EXPECT_NE(GetThreadId(), other);

  static std::atomic<DWORD> slept{0};
  const zembrix::platform::SleepHook previous =
      zembrix::platform::SetSleepHook([](DWORD ms) { slept = ms; });
  SleepMilliseconds(12345);
  zembrix::platform::SetSleepHook(previous);
  EXPECT_EQ(12345u, slept.load());
}

TEST(OSVersion, ThisPlatformIsAnNtFamilySystemOfLaterVersion) {
  EXPECT_TRUE(IsNT());
  EXPECT_EQ(VYR_OS_OTHER, GetOSVersion());
  EXPECT_FALSE(IsWin9x());
}

TEST(OSVersion, ClassifiesEveryRowOfTheTable) {
  struct Row {
    std::uint32_t platform, major, minor;
    bool nt;
    std::int32_t version;
  };
  const Row rows[] = {
      {0, 3, 10, false, 1},  {1, 4, 0, false, 2},   {1, 4, 10, false, 3},
      {1, 4, 90, false, 4},  {1, 4, 50, false, 0},  {1, 5, 0, false, 0},
      {2, 3, 51, true, 6},   {2, 4, 0, true, 6},    {2, 5, 0, true, 7},
      {2, 5, 1, true, 8},    {2, 5, 2, true, 9},    {2, 5, 3, true, 0},
      {2, 6, 2, true, 0},    {2, 10, 0, true, 0},   {3, 1, 0, false, 0},
  };
  for (const Row& row : rows) {
    const VyrOSDetection detected = ClassifyOSVersion(row.platform, row.major, row.minor);
    EXPECT_EQ(row.nt, detected.nt) << row.platform << " " << row.major << "." << row.minor;
    EXPECT_EQ(row.version, detected.version)
        << row.platform << " " << row.major << "." << row.minor;
  }
}

}  // namespace
