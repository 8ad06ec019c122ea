#include "qrk/runtime/BridgeLocation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/VyrSystemServices.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "qrk/runtime/CLanguage.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "tests/platform/temp_drive.h"
#include "tests/qrk/qrk_test_support.h"

namespace vyrqrk {
namespace {

using testing_support::UntilZero;
using testing_support::WideOf;
using zembrix::platform::testing::TempDrive;

constexpr const char* kVariables[] = {"VYR_GH_TOLVEXBRIDGE_EXEC", "VYR_GH_TOLVEXBRIDGE_SERVER",
                                      "VYR_GH_TOLVEXBRIDGE_PORT", "ZEMBRIX_TEST_LAUNCH_RECORD"};

std::string Narrow(const Vyr::CVyrBSTR& text) {
  std::string out;
  if (text.GetText() != nullptr) zembrix::platform::Utf16ToUtf8(text.GetText(), &out);
  return out;
}

std::u16string Wide(const std::string& text) {
  std::u16string out;
  zembrix::platform::Utf8ToUtf16(text, &out);
  return out;
}

void SetVariable(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

// What a .reg file writes for a text: backslashes and quotes escaped.
std::string RegText(const std::string& text) {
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

constexpr StartupFailureText kNotStarted = {2, 59};
constexpr StartupFailureText kOtherMachine = {3, 60};
constexpr StartupFailureText kInvalidPort = {19, 61};

// A drive of the test's own, the bridge variables unset and an empty registry; all restored
// afterwards.
class BridgeLocationTest : public ::testing::Test {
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

// ---- executable

struct ExecutableCase {
  const char* what;
  const char* given;           // relative to the drive, "" for none
  const char* bridgeInstall;   // registry values relative to the drive; null: absent
  const char* install;
  const char* exec;            // the variable, relative to the drive; null: unset
  std::vector<const char*> files;
  const char* expected;        // relative to the drive; null: the bare executable name
};

TEST_F(BridgeLocationTest, TheExecutableIsTheFirstCandidateThatNamesAnExistingFile) {
  const std::vector<ExecutableCase> cases = {
      {"the given path", "given\\bridge.exe", "bi", "in", "env\\bridge.exe",
       {"given\\bridge.exe", "bi\\ghTolvexBridge.exe", "in\\ghTolvexBridge.exe",
        "env\\bridge.exe"},
       "given\\bridge.exe"},
      {"a missing given path passes to the registry", "given\\bridge.exe", "bi", nullptr,
       nullptr, {"bi\\ghTolvexBridge.exe"}, "bi\\ghTolvexBridge.exe"},
      {"bridge installation path gets a separator", "", "bi", nullptr, nullptr,
       {"bi\\ghTolvexBridge.exe"}, "bi\\ghTolvexBridge.exe"},
      {"bridge installation path keeps its own separator", "", "bi\\", nullptr, nullptr,
       {"bi\\ghTolvexBridge.exe"}, "bi\\ghTolvexBridge.exe"},
      {"installation path gets a separator", "", nullptr, "in", nullptr,
       {"in\\ghTolvexBridge.exe"}, "in\\ghTolvexBridge.exe"},
      {"installation path gets a second separator", "", nullptr, "in\\", nullptr,
       {"in\\ghTolvexBridge.exe"}, "in\\\\ghTolvexBridge.exe"},
      {"a missing bridge installation file passes to the installation path", "", "bi", "in",
       nullptr, {"in\\ghTolvexBridge.exe"}, "in\\ghTolvexBridge.exe"},
      {"the variable last", "", "bi", "in", "env\\bridge.exe", {"env\\bridge.exe"},
       "env\\bridge.exe"},
      {"nothing found gives the bare name", "given\\bridge.exe", "bi", "in", "env\\bridge.exe",
       {}, nullptr},
  };
  for (const ExecutableCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = drive_.Win();
    for (const char* folder : {"given", "bi", "in", "env"}) {
      std::filesystem::remove_all(drive_.Posix(folder));
    }
    for (const char* file : c.files) File(file);
    Registry(c.bridgeInstall ? (root + c.bridgeInstall).c_str() : nullptr,
             c.install ? (root + c.install).c_str() : nullptr);
    SetVariable("VYR_GH_TOLVEXBRIDGE_EXEC", c.exec ? (root + c.exec).c_str() : nullptr);
    const std::string given = *c.given ? root + c.given : std::string();

    const Vyr::CVyrBSTR found =
        BridgeLocation::ResolveBridgeExecutable(CStringVariant(given.c_str()));
    EXPECT_EQ(Narrow(found), c.expected ? root + c.expected : std::string("ghTolvexBridge.exe"));
  }
}

TEST_F(BridgeLocationTest, ARegistryValueLongerThanItsBufferCountsAsEmpty) {
  // 255 characters and the terminator fill the buffer exactly; one more does not fit.
  const std::string root = drive_.Win();
  const std::string fits = root + std::string(255 - root.size(), 'f');
  const std::string tooLong = root + std::string(256 - root.size(), 'l');
  File(fits.substr(root.size()) + "\\ghTolvexBridge.exe");
  File(tooLong.substr(root.size()) + "\\ghTolvexBridge.exe");

  Registry(tooLong.c_str(), fits.c_str());
  EXPECT_TRUE(BridgeLocation::ReadClientRegistryValue(HKEY_LOCAL_MACHINE,
                                                      "BridgeInstallationPath", true)
                  .IsEmpty());
  EXPECT_EQ(Narrow(BridgeLocation::ReadClientRegistryValue(HKEY_LOCAL_MACHINE,
                                                           "InstallationPath", true)),
            fits);
  EXPECT_EQ(Narrow(BridgeLocation::ResolveBridgeExecutable(CStringVariant())),
            fits + "\\ghTolvexBridge.exe");
}

TEST_F(BridgeLocationTest, AMissingKeyOrValueReadsAsEmpty) {
  EXPECT_TRUE(
      BridgeLocation::ReadClientRegistryValue(HKEY_LOCAL_MACHINE, "InstallationPath", true)
          .IsEmpty());
  Registry("B:\\bi", nullptr);
  EXPECT_TRUE(
      BridgeLocation::ReadClientRegistryValue(HKEY_LOCAL_MACHINE, "InstallationPath", true)
          .IsEmpty());
  EXPECT_TRUE(BridgeLocation::ReadClientRegistryValue(HKEY_CURRENT_USER,
                                                      "BridgeInstallationPath", false)
                  .IsEmpty());
}

TEST_F(BridgeLocationTest, OnlyExistingFilesAtAbsolutePathsCount) {
  Folder("folder.exe");
  File("real\\ghTolvexBridge.exe");
  const struct {
    const char* what;
    std::string given;
  } cases[] = {
      {"a folder", drive_.Win("folder.exe")},
      {"a drive-relative path", "B:real\\ghTolvexBridge.exe"},
      {"a path climbing above its root", "B:\\..\\..\\real\\ghTolvexBridge.exe\\.."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Narrow(BridgeLocation::ResolveBridgeExecutable(CStringVariant(c.given.c_str()))),
              "ghTolvexBridge.exe");
  }
}

// Relative paths are taken from the folder of the library that holds the client library,
// never from the current directory.
TEST_F(BridgeLocationTest, RelativePathsAreTakenFromTheClientLibrarysFolder) {
  const Vyr::CVyrBSTR folder = BridgeLocation::ClientLibraryFolder();
  ASSERT_FALSE(folder.IsEmpty());
  const std::string posixFolder = zembrix::platform::ToPosixPath(folder.GetText());
  std::random_device random;
  const std::string sub = "bridge-location-" + std::to_string(random());
  std::filesystem::create_directories(posixFolder + sub);
  std::ofstream(posixFolder + sub + "/ghTolvexBridge.exe") << "bridge";
  const std::string relative = sub + "\\ghTolvexBridge.exe";

  // A current directory holding the same relative path must not be what is found.
  File(sub + "\\ghTolvexBridge.exe");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(drive_.Posix());

  EXPECT_EQ(Narrow(BridgeLocation::ResolveBridgeExecutable(CStringVariant(relative.c_str()))),
            Narrow(folder) + relative);
  SetVariable("VYR_GH_TOLVEXBRIDGE_EXEC", ("." + std::string("\\") + relative).c_str());
  EXPECT_EQ(Narrow(BridgeLocation::ResolveBridgeExecutable(CStringVariant())),
            Narrow(folder) + relative);
  std::filesystem::remove_all(posixFolder + sub);
  EXPECT_EQ(Narrow(BridgeLocation::ResolveBridgeExecutable(CStringVariant(relative.c_str()))),
            "ghTolvexBridge.exe");

  std::filesystem::current_path(before);
}

// ---- host and port

TEST_F(BridgeLocationTest, TheHostIsTheVariableWhenSetAndNotEmpty) {
  const struct {
    const char* value;
    const char* expected;
  } cases[] = {
      {nullptr, "127.0.0.1"},
      {"", "127.0.0.1"},
      {"bridgehost", "bridgehost"},
  };
  for (const auto& c : cases) {
    SetVariable("VYR_GH_TOLVEXBRIDGE_SERVER", c.value);
    EXPECT_EQ(Narrow(BridgeLocation::ResolveBridgeHost()), c.expected)
        << (c.value ? c.value : "(unset)");
  }
}

TEST_F(BridgeLocationTest, OnlyThisComputerIsAcceptedAsTheHost) {
  const std::string computer = Narrow(Vyr::GetLocalComputerName());
  ASSERT_FALSE(computer.empty());
  std::string upper = computer;
  std::string lower = computer;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string& host : {std::string("127.0.0.1"), computer, upper, lower}) {
    EXPECT_NO_THROW(BridgeLocation::CheckBridgeHost(Vyr::CVyrBSTR(Wide(host).c_str()))) << host;
  }
  for (const char* host : {"localhost", "127.0.0.2", "127.0.0.1 ", "bridgehost", "::1"}) {
    SCOPED_TRACE(host);
    ExpectStartupFailure(
        [&] { BridgeLocation::CheckBridgeHost(Vyr::CVyrBSTR(Wide(host).c_str())); },
        kOtherMachine);
  }
}

TEST_F(BridgeLocationTest, ThePortIsReadByItsLeadingDigits) {
  const struct {
    const char* value;
    std::int32_t expected;
  } cases[] = {
      {nullptr, 8322},     {"", 8322},          {"bridge", 8322},  {"0", 8322},
      {"000", 8322},       {"9000", 9000},      {"9000x", 9000},   {"12.5", 12},
      {" 42", 42},         {"+43", 43},         {"00080", 80},     {"70000", 70000},
      {"-1", -1},          {"99999999999", 2147483647},
  };
  for (const auto& c : cases) {
    SetVariable("VYR_GH_TOLVEXBRIDGE_PORT", c.value);
    EXPECT_EQ(BridgeLocation::ResolveBridgePort(), c.expected) << (c.value ? c.value : "(unset)");
  }
}

TEST_F(BridgeLocationTest, APortOutsideTheTcpRangeIsRefused) {
  for (std::int32_t port : {1, 8322, 65535}) {
    EXPECT_NO_THROW(BridgeLocation::CheckBridgePort(port)) << port;
  }
  for (std::int32_t port : {0, -1, 65536, 70000, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(port);
    ExpectStartupFailure([&] { BridgeLocation::CheckBridgePort(port); }, kInvalidPort);
  }
}

// ---- start

// The lines the recording launcher wrote; waits up to a few seconds for the expected count.
std::vector<std::string> RecordedStarts(const std::string& record, std::size_t expected) {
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

class BridgeStartTest : public BridgeLocationTest {
 protected:
  void SetUp() override {
    BridgeLocationTest::SetUp();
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

TEST_F(BridgeStartTest, StartsTheExecutableOnceWithoutArguments) {
  const std::string launcher = Launcher("Program Files\\bridge\\ghTolvexBridge.exe");
  BridgeLocation::StartBridge(Vyr::CVyrBSTR(Wide(launcher).c_str()));

  const std::vector<std::string> starts = RecordedStarts(Record(), 1);
  ASSERT_EQ(starts.size(), 1u);
  // One word: the program as named, its blank kept inside the word.
  EXPECT_EQ(starts[0], launcher);
}

TEST_F(BridgeStartTest, AnythingButAnAbsolutePathToAnExistingFileIsNotStarted) {
  // The bare name and a relative path would be found through the current directory or the
  // search path; both hold a launcher here.
  Launcher("ghTolvexBridge.exe");
  Launcher("bin\\ghTolvexBridge.exe");
  const char* path = std::getenv("PATH");
  const std::string savedPath = path ? path : "";
  SetVariable("PATH", (drive_.Posix("bin") + ":" + savedPath).c_str());
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(drive_.Posix());
  Folder("folder.exe");
  File("plain.exe");
  const std::string quoted = Launcher("quote\" d\\ghTolvexBridge.exe");

  const std::string refused[] = {
      "ghTolvexBridge.exe",
      "bin\\ghTolvexBridge.exe",
      ".\\ghTolvexBridge.exe",
      "B:ghTolvexBridge.exe",
      drive_.Win("missing\\ghTolvexBridge.exe"),
      drive_.Win("folder.exe"),
      drive_.Win("plain.exe"),
      quoted,
      "",
  };
  for (const std::string& executable : refused) {
    SCOPED_TRACE(executable);
    ExpectStartupFailure(
        [&] { BridgeLocation::StartBridge(Vyr::CVyrBSTR(Wide(executable).c_str())); },
        kNotStarted);
  }
  std::filesystem::current_path(before);
  SetVariable("PATH", savedPath.c_str());
  EXPECT_FALSE(std::filesystem::exists(Record()));
}

}  // namespace
}  // namespace vyrqrk
