/*
 * Checks how the bridge's executable, host and port are chosen and how the executable is started.
 * The fixture unsets the bridge variables and empties the registry first, so each test begins with
 * no candidate and adds its own files, registry values and variables. The Resolve functions fall
 * back to a default when nothing usable is set, while the Check functions and StartBridge report a
 * start-up failure whose code and texts are compared. The start tests put a recording launcher in
 * the bridge's place. Tests that change the current directory or PATH restore them themselves,
 * because the fixture does not.
 */
#include "qrk/runtime/BridgeLocation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "foundation/VyrSystemServices.h"
#include "tests/qrk_connection/ConnectionTestSupport.h"

namespace vyrqrk {
namespace {

using namespace connectiontest;

using BridgeLocationTest = BridgeEnvironment;

// A folder named in Windows form, in the form the standard library opens.
std::string Opened(const Vyr::CVyrBSTR& folder) {
#if defined(_WIN32)
  return std::filesystem::path(std::u16string(folder.GetText())).string();
#else
  return zembrix::platform::ToPosixPath(folder.GetText());
#endif
}
using BridgeStartTest = BridgeLauncherEnvironment;

// ---- executable

struct ExecutableCase {
  const char* what;
  const char* given;           // relative to the drive, "" for none
  const char* bridgeInstall;   // registry values relative to the drive; null: absent
  const char* install;
  const char* exec;            // the variable, relative to the drive; null: unset
  // Created anew for each row, relative to the drive. A candidate that is configured but not
  // listed here is a miss, which is how a row makes the lookup move on.
  std::vector<const char*> files;
  const char* expected;        // relative to the drive; null: the bare executable name
};

// Each row names up to four candidates and creates files for some of them; the result must be the
// path exactly as it was composed. The two registry values are joined differently: "bi\" gives
// "bi\ghTolvexBridge.exe", while "in\" gets another separator and gives "in\\ghTolvexBridge.exe".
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
#if defined(_WIN32)
    // The file is probed through its long form, where Windows takes no doubled separator; the
    // POSIX layer folds it.
    if (c.expected != nullptr && std::string(c.expected).find("\\\\") != std::string::npos) {
      continue;
    }
#endif
    const std::string root = drive_.Win();
    // The drive lasts for the whole test, so a file left by an earlier row would satisfy a
    // candidate that this row means to be missing.
    for (const char* folder : {"given", "bi", "in", "env"}) {
      std::filesystem::remove_all(drive_.Posix(folder));
    }
    for (const char* file : c.files) File(file);
    Registry(c.bridgeInstall ? (root + c.bridgeInstall).c_str() : nullptr,
             c.install ? (root + c.install).c_str() : nullptr);
    SetVariable("VYR_GH_TOLVEXBRIDGE_EXEC", c.exec ? (root + c.exec).c_str() : nullptr);
    // An empty entry has to stay empty: prefixing it would pass the drive's root as the given path
    // instead of no path.
    const std::string given = *c.given ? root + c.given : std::string();

    const Vyr::CVyrBSTR found =
        BridgeLocation::ResolveBridgeExecutable(CStringVariant(given.c_str()));
    EXPECT_EQ(Narrow(found), c.expected ? root + c.expected : std::string("ghTolvexBridge.exe"));
  }
}

TEST_F(BridgeLocationTest, ARegistryValueLongerThanItsBufferCountsAsEmpty) {
  // 255 characters and the terminator fill the buffer exactly; one more does not fit.
  const std::string root = drive_.Win();
  // The lengths count the root too: with a root of three characters, 252 letters make a path of
  // 255 and 253 letters make one of 256.
  const std::string fits = root + std::string(255 - root.size(), 'f');
  const std::string tooLong = root + std::string(256 - root.size(), 'l');
  // Both executables exist, so the length of the value alone decides. If the long value were
  // accepted, its file would be found first and the last check would fail.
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

// Three ways to find nothing: no key at all, a key that holds the other value alone, and a value
// present under the local machine but asked for under the current user, where Registry() writes
// nothing.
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

// No registry value or variable is set here, so a refused path leaves no other candidate and the
// bare name comes back. The real file exists to make the near misses meaningful: the
// drive-relative path differs from its full path by one backslash, and the climbing path, if held
// at the root, folds to the folder B:\real.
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
  // The subfolder is appended directly here and in the expectations below, so the folder must come
  // back with its trailing separator.
  const std::string posixFolder = Opened(folder);
  // This folder lies outside the test's own drive, beside the client library, so a random name
  // keeps runs that share the library from meeting.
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
  // The leading ".\" must be folded away: the expected path is the same as for the plain relative
  // form.
  SetVariable("VYR_GH_TOLVEXBRIDGE_EXEC", ("." + std::string("\\") + relative).c_str());
  EXPECT_EQ(Narrow(BridgeLocation::ResolveBridgeExecutable(CStringVariant())),
            Narrow(folder) + relative);
  // With this copy gone, the one under the current directory still exists. Getting the bare name
  // shows that it is not used as a fallback either. The variable still names the missing file and
  // adds nothing.
  std::filesystem::remove_all(posixFolder + sub);
  EXPECT_EQ(Narrow(BridgeLocation::ResolveBridgeExecutable(CStringVariant(relative.c_str()))),
            "ghTolvexBridge.exe");

  std::filesystem::current_path(before);
}

// ---- host and port

TEST_F(BridgeLocationTest, TheHostIsTheVariableWhenSetAndNotEmpty) {
  // An empty variable counts as unset. Any other text is returned as it stands, even a foreign
  // host: "bridgehost" passes here and is refused by CheckBridgeHost.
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

// The computer's name matches in any case, but nothing is looked up or trimmed: "localhost" and
// "::1" are refused although they usually mean this machine, and so is the loopback address with a
// trailing blank.
TEST_F(BridgeLocationTest, OnlyThisComputerIsAcceptedAsTheHost) {
  const std::string computer = Narrow(Vyr::GetLocalComputerName());
  ASSERT_FALSE(computer.empty());
  std::string upper = computer;
  std::string lower = computer;
  // The cast matters for names with bytes above 127: a negative char passed to toupper or tolower
  // is undefined behaviour.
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

// Leading blanks and a sign are accepted, and reading stops at the first other character, so
// "12.5" gives 12. A result of zero, from "bridge" as much as from "000", selects the default
// 8322. Too large a number stops at 2147483647. The range is not judged here: -1 and 70000 come
// back unchanged for CheckBridgePort to refuse.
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
  // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int;
  // the plain literal would have a wider type, and the braced list needs one type throughout.
  for (std::int32_t port : {0, -1, 65536, 70000, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(port);
    ExpectStartupFailure([&] { BridgeLocation::CheckBridgePort(port); }, kInvalidPort);
  }
}

// ---- start

TEST_F(BridgeStartTest, StartsTheExecutableOnceWithoutArguments) {
  const std::string launcher = Launcher("Program Files\\bridge\\ghTolvexBridge.exe");
  BridgeLocation::StartBridge(Vyr::CVyrBSTR(Wide(launcher).c_str()));

  // The launcher is a separate process that writes its line in its own time, so the record is
  // polled until the line appears or the wait runs out.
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
  // Copied before PATH is changed, since the pointer from getenv may not survive a change to the
  // environment.
  const std::string savedPath = path ? path : "";
#if defined(_WIN32)
  const char* const separator = ";";
#else
  const char* const separator = ":";
#endif
  SetVariable("PATH", (drive_.Posix("bin") + separator + savedPath).c_str());
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(drive_.Posix());
  Folder("folder.exe");
  // An absolute path to an existing file, but one holding plain text: it gets past a check for
  // existence and fails when the system is asked to run it.
  File("plain.exe");
  // A quote cannot be quoted on a command line. Windows names hold none, so there the path is
  // refused as a missing file is; the POSIX layer's file system holds it.
#if defined(_WIN32)
  const std::string quoted = drive_.Win("quote\" d\\ghTolvexBridge.exe");
#else
  const std::string quoted = Launcher("quote\" d\\ghTolvexBridge.exe");
#endif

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
  // A launcher that ran would have left this file, so an error alone is not enough: neither the
  // copy in the current directory nor the one on PATH may have been started.
  EXPECT_FALSE(std::filesystem::exists(Record()));
}

TEST_F(BridgeLocationTest, AValueThatFillsTheBufferWithoutTerminatorIsReadToItsLastByte) {
  // Binary data, so that nothing adds a terminator: 256 bytes, the whole buffer; the scan for the
  // end of the text must stop at the buffer's end, never read past it.
  std::string bytes;
  // Builds "41,41,..." with 256 entries; 41 is the hexadecimal code of "A". Unlike a text of 256
  // characters, which needs a 257th byte for its terminator and reads as empty, these bytes fit
  // the buffer and must all come back.
  for (int i = 0; i < 256; ++i) bytes += i == 0 ? "41" : ",41";
  ASSERT_TRUE(zembrix::platform::LoadRegistryText(
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Korvane Technology\\Guildhall\\"
      "Korvane Guildhall Client]\r\n\"InstallationPath\"=hex:" + bytes + "\r\n"));
  EXPECT_EQ(Narrow(BridgeLocation::ReadClientRegistryValue(HKEY_LOCAL_MACHINE, "InstallationPath",
                                                           true)),
            std::string(256, 'A'));
}

}  // namespace
}  // namespace vyrqrk
