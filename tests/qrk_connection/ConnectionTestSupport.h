// Shared set-up of the connection tests: a drive of the test's own, the bridge settings cleared
// and restored, a .reg file for the client key, the recording launcher in place of the bridge
// executable, and the check of a bridge start-up failure.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/CVyrBSTR.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "qrk/runtime/CLanguage.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "tests/platform/temp_drive.h"
#include "tests/qrk/qrk_test_support.h"

namespace vyrqrk {
namespace connectiontest {

using testing_support::UntilZero;
using testing_support::WideOf;
using zembrix::platform::testing::TempDrive;

inline constexpr const char* kVariables[] = {
    "VYR_GH_TOLVEXBRIDGE_EXEC", "VYR_GH_TOLVEXBRIDGE_SERVER", "VYR_GH_TOLVEXBRIDGE_PORT",
    "ZEMBRIX_TEST_LAUNCH_RECORD"};

inline std::string Narrow(const Vyr::CVyrBSTR& text) {
  std::string out;
  if (text.GetText() != nullptr) zembrix::platform::Utf16ToUtf8(text.GetText(), &out);
  return out;
}

inline std::u16string Wide(const std::string& text) {
  std::u16string out;
  zembrix::platform::Utf8ToUtf16(text, &out);
  return out;
}

inline void SetVariable(const char* name, const char* value) {
  SetEnvironmentVariableA(name, value);
}

// What a .reg file writes for a text: backslashes and quotes escaped.
inline std::string RegText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

struct StartupFailureText {
  int messageId;
  int descriptionId;
};

// The call fails with the bridge start-up failure of the connect loop and the texts of the
// expected message ids.
template <class Call>
void ExpectStartupFailure(Call call, StartupFailureText expected) {
  try {
    call();
    ADD_FAILURE() << "no failure";
  } catch (const CVyrInternalQRKException& e) {
    EXPECT_EQ(e.GetCode(), 306);
    EXPECT_EQ(WideOf(e.GetMessage()),
              UntilZero(CLanguage::GetLocalizedString(expected.messageId)));
    EXPECT_EQ(WideOf(e.GetDescription()),
              UntilZero(CLanguage::GetLocalizedString(expected.descriptionId)));
    EXPECT_EQ(UntilZero(e.GetLocation().GetText()),
              u"vyrqrk::CTolvexBridgeStartupException:\nCVyrConnection::Init()\n");
  }
}

inline constexpr StartupFailureText kNotStarted = {2, 59};
inline constexpr StartupFailureText kOtherMachine = {3, 60};
inline constexpr StartupFailureText kInvalidPort = {19, 61};

// A drive of the test's own, the bridge variables unset and an empty registry; all restored
// afterwards.
class BridgeEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
      SetVariable(name, nullptr);
    }
    zembrix::platform::ClearRegistry();
  }
  void TearDown() override {
    for (const char* name : kVariables) SetVariable(name, nullptr);
    for (const auto& [name, value] : saved_) SetVariable(name.c_str(), value.c_str());
    zembrix::platform::ClearRegistry();
  }

  // The POSIX path of a path relative to the drive written with backslashes.
  std::string Posix(std::string relative) const {
    for (char& c : relative) {
      if (c == '\\') c = '/';
    }
    return drive_.Posix(relative);
  }
  // Windows path of a new file under the drive, with its folders.
  std::string File(const std::string& relative) {
    std::filesystem::create_directories(std::filesystem::path(Posix(relative)).parent_path());
    std::ofstream(Posix(relative)) << "bridge";
    return drive_.Win(relative);
  }
  std::string Folder(const std::string& relative) {
    std::filesystem::create_directories(Posix(relative));
    return drive_.Win(relative);
  }

  // The client key with the given values (null: absent), loaded through a .reg file.
  void Registry(const char* bridgeInstallationPath, const char* installationPath) {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_LOCAL_MACHINE\\Software\\Korvane Technology\\Guildhall\\"
                       "Korvane Guildhall Client]\r\n";
    if (bridgeInstallationPath != nullptr) {
      text += "\"BridgeInstallationPath\"=\"" + RegText(bridgeInstallationPath) + "\"\r\n";
    }
    if (installationPath != nullptr) {
      text += "\"InstallationPath\"=\"" + RegText(installationPath) + "\"\r\n";
    }
    drive_.Write("client.reg", text);
    ASSERT_TRUE(zembrix::platform::LoadRegistryFile(drive_.Posix("client.reg").c_str()));
  }

  TempDrive drive_{'B'};

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

// The lines the recording launcher wrote; waits up to a few seconds for the expected count.
inline std::vector<std::string> RecordedStarts(const std::string& record, std::size_t expected) {
  std::vector<std::string> lines;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    lines.clear();
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() >= expected || std::chrono::steady_clock::now() > end) return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class BridgeLauncherEnvironment : public BridgeEnvironment {
 protected:
  void SetUp() override {
    BridgeEnvironment::SetUp();
    SetVariable("ZEMBRIX_TEST_LAUNCH_RECORD", drive_.Posix("starts.txt").c_str());
  }

  // A copy of the recording launcher under the bridge's name; its Windows path.
  std::string Launcher(const std::string& relative) {
    std::filesystem::create_directories(std::filesystem::path(Posix(relative)).parent_path());
    std::filesystem::copy_file(QRK_LAUNCH_RECORDER, Posix(relative));
    return drive_.Win(relative);
  }

  std::string Record() const { return drive_.Posix("starts.txt"); }
};

}  // namespace connectiontest
}  // namespace vyrqrk
