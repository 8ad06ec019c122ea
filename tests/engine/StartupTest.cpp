// Start-up: the host rows, the registry values, the environment variable, log rotation, the
// clean-up of left-over check-out files and the settings lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/ForceRetrySetting.h"
#include "engine/HostSettings.h"
#include "engine/ProductDataFiles.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "standins/Fennick.h"
#include "standins/zyvLibrary.h"
#include "tests/engine/JobFixture.h"

namespace fs = std::filesystem;

namespace enginetest {
namespace {

// A row's position, its index field and the result of the lookup by name must agree, since other
// tests refer to hosts by number. The time offset grows by 2 per row, from 2 for row 0 to 12 for
// row 5. "lumet" and "bg" share the product folder of "transcode1" but have their own application
// ids.
TEST(HostTableTest, RowsAreTheSixHosts) {
  struct Row {
    const char* instance;
    const char* path;
    const char* id;
    int offset;
    int flag;
  };
  const Row rows[] = {
      {"transcode1", "/Korvane/Korvane Vantrel Transcode", "xc1", 2, 0},
      {"transcode2", "/Korvane/Korvane Vantrel Transcode 2", "xc2", 4, 0},
      {"transcode3", "/Korvane/Korvane Vantrel Transcode 3", "xc3", 6, 0},
      {"transcode4", "/Korvane/Korvane Vantrel Transcode 4", "xc4", 8, 0},
      {"lumet", "/Korvane/Korvane Vantrel Transcode", "xc5", 10, 1},
      {"bg", "/Korvane/Korvane Vantrel Transcode", "xc6", 12, 1},
  };
  for (int i = 0; i < kHostRowCount; ++i) {
    const HostRow& row = HostTableRow(i);
    EXPECT_STREQ(rows[i].instance, row.instanceName);
    EXPECT_EQ(i, row.index);
    EXPECT_STREQ(rows[i].path, row.productDataPath);
    EXPECT_STREQ(rows[i].id, row.applicationId);
    EXPECT_EQ(rows[i].offset, row.timeOffset);
    EXPECT_EQ(rows[i].flag, row.hostFlag);
    EXPECT_EQ(i, HostRowByInstanceName(rows[i].instance));
  }
  // A name that is not found gives row 0, the same as "transcode1", and not an error. The case
  // counts: "Lumet" ends up in row 0, while "lumet" is row 4.
  EXPECT_EQ(0, HostRowByInstanceName("Lumet"));
  EXPECT_EQ(0, HostRowByInstanceName(""));
}

// Reading stops at the first character that is not a digit, so "12abc" is 12 and "abc" is 0.
// Blanks and a sign in front are accepted, and a number too large for an int is held at 2147483647
// instead of wrapping round.
TEST(HostTableTest, DecimalValues) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"6", 6},   {" 17", 17},  {"-3", -3},  {"12abc", 12},
                        {"abc", 0}, {"", 0},      {"+4", 4},   {"99999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(c.value, DecimalValue(c.text)) << c.text;
}

class StartupTest : public JobFixture {
 protected:
  // Puts the header of a registry file in front of the body and loads the result; the body
  // therefore starts with its key line in brackets. The ASSERT leaves only this helper when
  // loading fails, and the calling test goes on.
  void LoadRegistry(const std::string& body) {
    const std::string file = temp.File("engine.reg");
    WriteFile(file, "Windows Registry Editor Version 5.00\r\n\r\n" + body);
    ASSERT_TRUE(zembrix::platform::LoadRegistryFile(file.c_str()));
  }
};

// The instance name alone decides the row here, and the row decides the settings handed to the
// library, the modes and the flags. "transcode3" leads to row 2, id xc3 and offset 6; "Lumet" with
// a capital falls back to row 0.
TEST_F(StartupTest, InitAPI2ChoosesTheRowByInstanceName) {
  struct Case {
    const char* instance;
    int row;
    const char* productPath;
    const char* id;
    int offset;
    bool remote;
    bool background;
    bool localHost;  // mixer and login off, local Reelscan and wrapper option on
  };
  const Case cases[] = {
      {"transcode1", 0, "/Korvane/Korvane Vantrel Transcode", "xc1", 2, false, false, false},
      {"transcode3", 2, "/Korvane/Korvane Vantrel Transcode 3", "xc3", 6, false, false, false},
      {"lumet", 4, "/Korvane/Korvane Vantrel Transcode", "xc5", 10, true, false, true},
      {"bg", 5, "/Korvane/Korvane Vantrel Transcode", "xc6", 12, false, true, true},
      {"Lumet", 0, "/Korvane/Korvane Vantrel Transcode", "xc1", 2, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instance);
    // The recorded settings outlive a job object, so without this reset a value left by the row
    // before could satisfy the checks.
    ZyvResetRecordedSettings();
    job = KvCreateAPI();
    EXPECT_EQ(0, job->InitAPI_2(c.instance, "GH", CapturedLog::Callback(), true));
    const ZyvRecordedSettings settings = ZyvGetRecordedSettings();
    EXPECT_EQ(c.row, Engine()->HostRowIndex());
    EXPECT_EQ(c.productPath, settings.productPath);
    EXPECT_EQ(c.id, settings.creatingDirSubfolder);
    EXPECT_EQ(c.id, settings.appIdString);
    EXPECT_EQ(c.offset, settings.appInstanceTimeOffset);
    EXPECT_EQ(50, settings.affUseSlotIdFixes);
    EXPECT_EQ(1, settings.frameRateSupported);
    EXPECT_EQ(1, settings.checkFLocStillValid);
    EXPECT_EQ(1, settings.allowStereoscopicForQOLPPro);
    // The mixer setting runs opposite to localHost: "lumet" and "bg" switch it off, the numbered
    // hosts keep it on.
    EXPECT_EQ(c.localHost ? 0 : 1, settings.useTERVIMixer);
    // The mode is kept in the job object and again as a flag in the parameter block; both must
    // agree after the start. The background mode below follows the same rule.
    EXPECT_EQ(c.remote, Engine()->RemoteNewsEditingMode());
    EXPECT_EQ(c.remote, Engine()->Parameters().Flag(kFieldRemoteNewsEditingMode));
    EXPECT_EQ(c.background, Engine()->BackgroundMode());
    EXPECT_EQ(c.background, Engine()->Parameters().Flag(kFieldBackgroundMode));
    EXPECT_EQ(!c.localHost, Engine()->LoginFlag());
    EXPECT_EQ(c.localHost, Engine()->LocalReelscanFlag());
    EXPECT_TRUE(Engine()->HostCallbackFlag());
    EXPECT_EQ("GH", Engine()->Parameters().Text(kFieldGuildhallName));
    // The result metadata path starts as the product data folder in Windows form. The table holds
    // it with forward slashes, so these are turned round before the comparison.
    std::string folder = temp.Windows() + c.productPath;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    EXPECT_EQ(folder, Engine()->Parameters().Text(kFieldResultMetadataPath));
    EXPECT_TRUE(CapturedLog::Contains("InitAPI Success"));
    EndJob();
  }
}

// InitAPI gets no instance name and takes the row from the registry. RunBackgroundTranscode leads
// to row 5 as soon as it is present, ahead of the remote value; otherwise a RunRemoteRoskelMode
// other than 0 leads to row 4, and row 0 is left for the rest.
TEST_F(StartupTest, InitAPIReadsTheRegistryValues) {
  const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\Korvane Vantrel Transcode]\r\n";
  struct Case {
    const char* name;
    std::string registry;
    int row;
    bool remote;
    bool background;
    bool mixer;
    bool login;
    const char* config;
  };
  // Row and mode are separate decisions. A remote value of 6 is binary 110: it is not 0, so row 4
  // is chosen and mixer and login go off, but its lowest bit is clear and the remote mode stays
  // off. Background "0" likewise picks row 5 without the mode. When Version names a sub-key, only
  // that sub-key counts: with "8" missing, the value 1 beside it is ignored.
  const Case cases[] = {
      {"no key", "", 0, false, false, true, true, "PAVO transcode config"},
      {"key without values", key, 0, false, false, true, true, "PAVO transcode config"},
      {"remote bit", key + "\"RunRemoteRoskelMode\"=\"1\"\r\n", 4, true, false, false, false,
       "Lumet transcode config"},
      {"bits 2 and 4", key + "\"RunRemoteRoskelMode\"=\"6\"\r\n", 4, false, false, false, false,
       "PAVO transcode config"},
      {"not a number", key + "\"RunRemoteRoskelMode\"=\"on\"\r\n", 0, false, false, true, true,
       "PAVO transcode config"},
      {"background 0", key + "\"RunBackgroundTranscode\"=\"0\"\r\n", 5, false, false, true, true,
       "PAVO transcode config"},
      {"background 1", key + "\"RunBackgroundTranscode\"=\"1\"\r\n", 5, false, true, false, false,
       "BG transcode config"},
      {"both", key + "\"RunRemoteRoskelMode\"=\"1\"\r\n\"RunBackgroundTranscode\"=\"1\"\r\n", 5,
       true, true, false, false, "BG transcode config"},
      {"version sub-key",
       key + "\"Version\"=\"7.1\"\r\n\"RunRemoteRoskelMode\"=\"6\"\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\Korvane Vantrel Transcode\\7.1]\r\n"
             "\"RunRemoteRoskelMode\"=\"1\"\r\n",
       4, true, false, false, false, "Lumet transcode config"},
      {"version sub-key missing", key + "\"Version\"=\"8\"\r\n\"RunRemoteRoskelMode\"=\"1\"\r\n",
       0, false, false, true, true, "PAVO transcode config"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Values loaded for the row before would otherwise remain, and the "no key" row loads nothing
    // that could replace them.
    zembrix::platform::ClearRegistry();
    if (!c.registry.empty()) LoadRegistry(c.registry);
    // Several rows expect the same configuration line, so a line left from an earlier start would
    // hide one that is missing now.
    CapturedLog::Clear();
    job = KvCreateAPI();
    EXPECT_EQ(0, job->InitAPI("GH", CapturedLog::Callback(), false));
    EXPECT_EQ(c.row, Engine()->HostRowIndex());
    EXPECT_EQ(c.remote, Engine()->RemoteNewsEditingMode());
    EXPECT_EQ(c.background, Engine()->BackgroundMode());
    EXPECT_EQ(c.mixer, Engine()->MixerFlag());
    EXPECT_EQ(c.login, Engine()->LoginFlag());
    EXPECT_TRUE(CapturedLog::Contains(c.config));
    EndJob();
  }
}

// A value of another type keeps its default, and the mistake is said once on standard error.
TEST_F(StartupTest, RegistryValueOfAnotherTypeKeepsItsDefaultAndIsReported) {
  // The number 1 stored as a dword and not as text. Were it accepted, the job would start in
  // background mode on row 5, so row 0 and the mode being off show that it was passed over.
  LoadRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\Korvane Vantrel Transcode]\r\n"
               "\"RunBackgroundTranscode\"=dword:00000001\r\n");
  // The second start meets the same wrong value but has to stay silent: the report is made once
  // per process and not once per job object.
  for (int start = 0; start < 2; ++start) {
    ::testing::internal::CaptureStderr();
    job = KvCreateAPI();
    EXPECT_EQ(0, job->InitAPI("GH", CapturedLog::Callback(), false));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Engine()->BackgroundMode());
    EXPECT_EQ(0, Engine()->HostRowIndex());
    const std::string expected =
        "Zembrix: the registry value \"RunBackgroundTranscode\" is not a text of at most 254 "
        "characters (type 4, 4 bytes); its default is used\n";
    EXPECT_EQ(start == 0 ? expected : "", said) << "start " << start;
    EndJob();
  }
}

// The job object still starts, on its defaults; that nothing can be kept there is said once.
TEST_F(StartupTest, ProductDataFolderThatCannotBeCreatedIsReported) {
  // An ordinary file stands where the data root should be, so no folder can be created below it.
  // This fails in the same way whatever rights the account running the test has.
  WriteFile(temp.File("blocker"), "a file where the data root should be");
  ZyvSetProductDataRoot(temp.File("blocker").c_str());
  ::testing::internal::CaptureStderr();
  job = KvCreateAPI();
  EXPECT_EQ(0, job->InitAPI_2("lumet", "GH", CapturedLog::Callback(), false));
  EndJob();
  job = KvCreateAPI();
  EXPECT_EQ(0, job->InitAPI_2("lumet", "GH", CapturedLog::Callback(), false));
  // One capture spans both starts, and the text is compared as a whole, so a second copy of the
  // message would fail the test.
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string expected = "Zembrix: the product data folder \"" +
                               zembrix::platform::ToWindowsPath(temp.File("blocker")) +
                               "\\Korvane\\Korvane Vantrel Transcode\" does not exist and cannot "
                               "be created; the engine log, the settings file and check-out files "
                               "there are lost\n";
  EXPECT_EQ(expected, said);
  // Gives the library its usable data root back, since the setting belongs to the process and not
  // to the job object.
  ZyvSetProductDataRoot(temp.Posix().c_str());
}

// InitAPI_2 takes its row from the instance name but still reads this value from the registry. The
// rename retry count is 4 for either value, so it does not depend on the setting.
TEST_F(StartupTest, UncMountsSetting) {
  const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\Korvane Vantrel Transcode]\r\n";
  for (const char* value : {"0", "1"}) {
    SCOPED_TRACE(value);
    // The file system object keeps these settings in static state; without the reset, the result
    // of the first value would still be there for the second.
    AWinFileSystemObject::ResetForTests();
    LoadRegistry(key + "\"UseUNCHALDENmounts\"=\"" + value + "\"\r\n");
    job = KvCreateAPI();
    EXPECT_EQ(0, job->InitAPI_2("lumet", "GH", nullptr, false));
    EXPECT_EQ(std::string(value) == "1", AWinFileSystemObject::GetUseFullUNCPaths());
    EXPECT_EQ(4, AWinFileSystemObject::GetRetryAfterRename());
    EndJob();
  }
}

// The variable is read as a decimal number, and any value other than 0 switches the retry on: "-2"
// does, while "x" reads as 0 and does not.
TEST_F(StartupTest, ForceRetryVariable) {
  struct Case {
    const char* value;
    bool on;
  };
  const Case cases[] = {{nullptr, false}, {"0", false}, {"1", true}, {"-2", true}, {"x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    // The setting belongs to the process and may still be on from the row before, which would turn
    // the "x" row after "-2" into a false result.
    SetProcessForceRetry(false);
    SetVariable(kForceRetryVariable, c.value);
    job = KvCreateAPI();
    EXPECT_EQ(0, job->InitAPI_2("lumet", "GH", nullptr, false));
    // The start only reaches the process-wide setting; StartJob is what carries it into the
    // parameter block checked below.
    job->SetParam("StartJob", "");
    EXPECT_EQ(c.on, Engine()->Parameters().Flag(kFieldForceRetry));
    EndJob();
  }
  // The variable and the setting both outlive this test, so both are cleared for the tests that
  // follow.
  SetVariable(kForceRetryVariable, nullptr);
  SetProcessForceRetry(false);
}

// The name "UnKnown" is not stored and the field stays empty, whereas "GH" in the tests above is
// stored as given.
TEST_F(StartupTest, UnknownGuildhallKeepsTheField) {
  job = KvCreateAPI();
  EXPECT_EQ(0, job->InitAPI_2("lumet", "UnKnown", nullptr, false));
  EXPECT_EQ("", Engine()->Parameters().Text(kFieldGuildhallName));
}

TEST_F(StartupTest, EngineLogIsXCodeLogInTheProductDataFolder) {
  job = KvCreateAPI();
  EXPECT_EQ(0, job->InitAPI_2("lumet", "GH", nullptr, false));
  // No log callback was passed, so the file does not depend on one. It takes the lines of the job
  // object and those of the transcode controller, each closed with a carriage return and a line
  // feed.
  const std::string log = ReadFile(ProductFolderPosix() + "/XCode.log");
  EXPECT_NE(std::string::npos, log.find("[.\\Zembrix][Zembrix::CommonZembrixInit] InitAPI Success\r\n"));
  EXPECT_NE(std::string::npos, log.find("[TranscodeController][Init] LoadDLL WLKTranscodeWrapper"));
}

// The key has to stand at the very start of a line and match in lower case; a blank in front or
// "TRUE" leaves the flag alone. When the key occurs twice, the later line wins.
TEST_F(StartupTest, SettingsLinesSetTheLocalReelscanFlag) {
  struct Case {
    std::string text;
    bool before;
    bool after;
  };
  // In the last three rows the first line ends around the limit of 255 bytes. With 254 letters the
  // line feed is byte 255 and closes the piece exactly; with 255 letters it is a piece of its own.
  // Both times the next line must be seen as a new one.
  const Case cases[] = {
      {"uselocalrsc=true\n", false, true},
      {"other\nuselocalrsc=false\n", true, false},
      {"uselocalrsc=TRUE\n", false, false},
      {" uselocalrsc=true\n", false, false},
      {"uselocalrsc=true\r\nuselocalrsc=false\r\n", false, false},
      {std::string(300, 'x') + "uselocalrsc=true\n", false, false},
      // Lines are read 255 bytes at a time: a key that starts the second piece of a line is not
      // at a line's start, and a line that ends exactly at a piece's end does not hide the next.
      {std::string(255, 'x') + "uselocalrsc=true\n", false, false},
      {std::string(255, 'x') + "\nuselocalrsc=true\n", false, true},
      {std::string(254, 'x') + "\nuselocalrsc=true\n", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(temp.File("settings.txt"), c.text);
    bool flag = c.before;
    ReadSettingsLines(temp.Windows() + "\\settings.txt", &flag);
    EXPECT_EQ(c.after, flag);
  }
  // A missing file changes nothing: the flag was on before the call and stays on.
  bool flag = true;
  ReadSettingsLines(temp.Windows() + "\\missing.txt", &flag);
  EXPECT_TRUE(flag);

  // Start-up reads the settings file of the product data folder.
  WriteFile(ProductFolderPosix() + "/" + kSettingsFileName, "uselocalrsc=true\n");
  // "transcode1" starts with the local Reelscan flag off, as the table of InitAPI_2 shows, so
  // finding it on means that the settings file was read.
  job = KvCreateAPI();
  EXPECT_EQ(0, job->InitAPI_2("transcode1", "GH", nullptr, false));
  EXPECT_TRUE(Engine()->LocalReelscanFlag());
}

// The limit itself already counts: a log of exactly kLogRotationSize bytes is moved, one byte less
// is left in place. The return value says whether the log was moved.
TEST_F(StartupTest, RotationMovesLogsThatReachedTheSize) {
  const std::string folder = temp.Windows();
  struct Case {
    std::int64_t size;
    bool rotated;
  };
  const Case cases[] = {{0, false}, {kLogRotationSize - 1, false}, {kLogRotationSize, true},
                        {kLogRotationSize + 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The folder is built anew for each size, because an Ombrell.1.log left by an earlier row
    // would look like a rotation that did not happen.
    fs::remove_all(temp.Posix() + "/r");
    fs::create_directories(temp.Posix() + "/r");
    const std::string log = temp.Posix() + "/r/Ombrell.log";
    { std::ofstream out(log, std::ios::binary); }
    // Sets the length without writing any content, which is enough because the rows differ in size
    // alone.
    fs::resize_file(log, static_cast<std::uintmax_t>(c.size));
    EXPECT_EQ(c.rotated, RotateLogFile(folder + "\\r", "Ombrell", ".log"));
    EXPECT_EQ(!c.rotated, fs::exists(log));
    EXPECT_EQ(c.rotated, fs::exists(temp.Posix() + "/r/Ombrell.1.log"));
    EXPECT_FALSE(fs::exists(temp.Posix() + "/r/Ombrell.0.log"));
  }
  // A log that does not exist is not an error; nothing is moved and the answer is false.
  EXPECT_FALSE(RotateLogFile(folder + "\\r", "Absent", ".log"));
}

TEST_F(StartupTest, RotationShiftsGenerationsAndDropsTheOldest) {
  const std::string dir = temp.Posix();
  auto generation = [&](int k) { return dir + "/ZyvTranscodeLog." + std::to_string(k) + ".txt"; };
  // Each file contains its own old number, so after the rotation its content tells where it came
  // from.
  for (int k = 1; k <= 9; ++k) WriteFile(generation(k), "generation " + std::to_string(k));
  WriteFile(dir + "/ZyvTranscodeLog.txt", "");
  fs::resize_file(dir + "/ZyvTranscodeLog.txt", kLogRotationSize);
  ASSERT_TRUE(RotateLogFile(temp.Windows(), "ZyvTranscodeLog", ".txt"));
  // The fresh generation 1 is recognised by its size, since the current log holds no text of its
  // own.
  EXPECT_EQ(static_cast<std::uintmax_t>(kLogRotationSize), fs::file_size(generation(1)));
  // Each generation has moved up by one: file 2 now holds "generation 1" and file 9 holds
  // "generation 8". The old file 9 is dropped, and no file 10 appears below.
  for (int k = 2; k <= 9; ++k) {
    EXPECT_EQ("generation " + std::to_string(k - 1), ReadFile(generation(k))) << k;
  }
  EXPECT_FALSE(fs::exists(generation(10)));
  EXPECT_FALSE(fs::exists(dir + "/ZyvTranscodeLog.txt"));
}

TEST_F(StartupTest, RotationReadsTheWholeSizeOfLargeLogs) {
  // 4 GiB + 1 byte: its low 32 bits read as 1 byte. Sparse, so it costs no disk space.
  const std::string log = temp.Posix() + "/TranscodeEngine.log";
  { std::ofstream out(log, std::ios::binary); }
  std::error_code error;
  // The form with an error code does not throw, so a file system that refuses such a file leads to
  // a skipped test and not to a failed one.
  fs::resize_file(log, (std::uintmax_t{1} << 32) + 1, error);
  if (error) GTEST_SKIP() << "no sparse file of 4 GiB here: " << error.message();
  EXPECT_TRUE(RotateLogFile(temp.Windows(), "TranscodeEngine", ".log"));
  EXPECT_TRUE(fs::exists(temp.Posix() + "/TranscodeEngine.1.log"));
}

// A left-over file is recognised by its whole name: TranscodeSource, a process id, optionally a
// dash and a number, then .aaf or .jpg in any case. It is deleted only when no running process has
// that id. Anything else in the name, such as "_transcoded" or a dash without a number, protects
// the file.
TEST_F(StartupTest, StartupRotatesItsLogsAndRemovesLeftOverCheckoutFiles) {
  const std::string dir = ProductFolderPosix();
  // The id of this test process is certainly in use, so files named after it stand for sources
  // that are still being worked on.
  const std::string self = std::to_string(GetCurrentProcessId());
  struct File {
    std::string name;
    bool deleted;
  };
  // Numbers above every process id of the system: no running process owns these.
  const File files[] = {
      {"TranscodeSource4294967012.AAF", true},
      {"TranscodeSource4294967007-1.jpg", true},
      {"transcodesource4294967003.aaf", true},
      {"TRANSCODESOURCE4294967005-12.Jpg", true},
      // Results kept after a failed check-in, named after their check-out, outlive their host.
      {"TranscodeSource4294967007-1_transcoded.aaf", false},
      {"TranscodeSource4294967007-2_transcoded.jpg", false},
      {"TranscodeSource4294967007-3_transcoded.AAF", false},
      {"TranscodeSource4294967012_transcoded.aaf", false},
      // Live sources of another job object of this process.
      {"TranscodeSource" + self + "-7.aaf", false},
      {"TranscodeSource" + self + ".jpg", false},
      // Not the engine's names.
      {"TranscodeSourceX.aaf", false},
      {"TranscodeSource-1.aaf", false},
      {"TranscodeSource4294967007-.aaf", false},
      {"TranscodeSource4294967007-1aaf", false},
      {"TranscodeSource1.jpeg", false},
      {"Composition.aaf", false},
      {"photo.JPG", false},
  };
  // The content of each file is its own name, so the check after the start also notices a kept
  // file that was emptied or overwritten.
  for (const File& file : files) WriteFile(dir + "/" + file.name, file.name);
  WriteFile(dir + "/TranscodeEngine.log", "");
  fs::resize_file(dir + "/TranscodeEngine.log", kLogRotationSize);
  // XCode.log gets the same size as TranscodeEngine.log; only the name can then explain why one is
  // rotated and the other is not.
  WriteFile(dir + "/XCode.log", "");
  fs::resize_file(dir + "/XCode.log", kLogRotationSize);
  job = KvCreateAPI();
  EXPECT_EQ(0, job->InitAPI_2("transcode1", "GH", nullptr, false));
  for (const File& file : files) {
    SCOPED_TRACE(file.name);
    EXPECT_EQ(file.deleted, !fs::exists(dir + "/" + file.name));
    if (!file.deleted) {
      EXPECT_EQ(file.name, ReadFile(dir + "/" + file.name));
    }
  }
  EXPECT_TRUE(fs::exists(dir + "/TranscodeEngine.1.log"));
  EXPECT_FALSE(fs::exists(dir + "/XCode.1.log"));  // the engine log is not rotated
}

}  // namespace
}  // namespace enginetest
