// Starting programs through the platform: the Windows command-line rules, process handles that
// can be waited on, exit codes, and the failures CreateProcessW reports.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SystemTestSupport.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/process_spawn.h"
#include "tests/platform/wine.h"

namespace {

using systemtest::TempFolder;
using systemtest::WaitForReport;

std::u16string Wide(const std::string& text) {
  std::u16string out;
  zembrix::platform::Utf8ToUtf16(text, &out);
  return out;
}

class ProcessSpawnTest : public ::testing::Test {
 protected:
  std::u16string ChildLine(const std::string& words) const {
    return u"\"" + Wide(zembrix::platform::ToWindowsPath(SYSTEM_TEST_CHILD)) + u"\" " +
           Wide(words);
  }

  BOOL Start(std::u16string line, PROCESS_INFORMATION* process, const char16_t* folder = nullptr) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE,
                          NORMAL_PRIORITY_CLASS | DETACHED_PROCESS, nullptr, folder, &startup,
                          process);
  }

  TempFolder temp_;
};

TEST_F(ProcessSpawnTest, ProcessHandleIsSignalledWhenTheChildEnds) {
  static_assert(sizeof(STARTUPINFOW) == 104, "the Win64 layout");
  const std::string report = temp_.file("report");
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(Start(ChildLine(report + " 7 --sleep=300"), &process));
  EXPECT_NE(0u, process.dwProcessId);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &code));
  EXPECT_EQ(STILL_ACTIVE, code);
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(process.hProcess, 0));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 20000));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hThread, 0));
  ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &code));
  EXPECT_EQ(7u, code);
  if (!zembrix::platform::testing::UnderWine()) {  // wine "ends" an ended process again
    EXPECT_FALSE(TerminateProcess(process.hProcess, 1));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  }
  EXPECT_TRUE(CloseHandle(process.hThread));
  EXPECT_TRUE(CloseHandle(process.hProcess));
  EXPECT_FALSE(GetExitCodeProcess(process.hProcess, &code));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(ProcessSpawnTest, TerminatedChildReportsTheGivenCode) {
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(Start(ChildLine(temp_.file("report") + " 0 --sleep=60000"), &process));
  ASSERT_TRUE(TerminateProcess(process.hProcess, 42));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 20000));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &code));
  EXPECT_EQ(42u, code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

TEST_F(ProcessSpawnTest, StartsInTheGivenFolder) {
  PROCESS_INFORMATION process{};
  const std::u16string folder = Wide(zembrix::platform::ToWindowsPath(temp_.path().string()));
  ASSERT_TRUE(Start(ChildLine("relative-report 0"), &process, folder.c_str()));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 20000));
  EXPECT_FALSE(WaitForReport(temp_.file("relative-report"), 0).empty());
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

TEST_F(ProcessSpawnTest, NarrowFormStartsTheSameProgram) {
  const std::string report = temp_.file("report");
  std::string line = "\"" + zembrix::platform::ToWindowsPath(SYSTEM_TEST_CHILD) + "\" " + report +
                     " 5 \"two words\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                             nullptr, &startup, &process));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 20000));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &code));
  EXPECT_EQ(5u, code);
  const std::vector<std::string> lines = WaitForReport(report, 0);
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("two words", lines[4]) << "the child receives the words the Windows rules give";
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

TEST_F(ProcessSpawnTest, FailuresReportWin32Errors) {
  PROCESS_INFORMATION process{};
  EXPECT_FALSE(Start(u"\"" + Wide(zembrix::platform::ToWindowsPath(temp_.file("missing"))) + u"\"",
                     &process));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_FALSE(Start(u"zembrix-no-such-program-on-the-path", &process));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_FALSE(Start(Wide(zembrix::platform::ToWindowsPath(temp_.path().string())), &process));
  if (!zembrix::platform::testing::UnderWine()) {  // wine calls a folder a missing file
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError()) << "a folder";
  }
  EXPECT_FALSE(Start(ChildLine("x 0"), &process, u"C:\\no\\such\\folder\\anywhere"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DIRECTORY), GetLastError());
}

}  // namespace
