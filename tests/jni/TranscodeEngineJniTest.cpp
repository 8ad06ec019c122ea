// The JNI entry points driven through a real JVM, with the reference plug-in scripted from here.
// The JNI layer keeps one job object per process and Destroy ends the process, so ctest runs each
// test in a process of its own; the environment below ends every process through Destroy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/environment.h"
#include "platform/time.h"
#include "plugin/WLKScript.h"
#include "standins/zyvLibrary.h"
#include "tests/jni/JavaVm.h"

namespace zembrix::jnitest {
namespace {

namespace fs = std::filesystem;

constexpr char16_t kNotInitialized[] = u"ZEMBRIX_NOT_INITIALIZED";
constexpr char16_t kUnhandled[] = u"ZEMBRIX_UNHANDLED_EXCEPTION_MSG";
constexpr char kJniFunctionPrefix[] = "Java_com_korvane_pavo_transcodeservice_TranscodeEngine_";

fs::path g_root;

// The controller's cycle, made fast, and a gate that parks it between cycles.
std::mutex g_gateMutex;
std::condition_variable g_gateChanged;
bool g_gateClosed = false;
int g_parked = 0;

void FastSleep(DWORD) {
  {
    std::unique_lock<std::mutex> lock(g_gateMutex);
    ++g_parked;
    g_gateChanged.notify_all();
    g_gateChanged.wait_for(lock, std::chrono::seconds(10), [] { return !g_gateClosed; });
    --g_parked;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Holds the controller thread in its sleep while it exists.
class ControllerGate {
 public:
  ControllerGate() {
    std::unique_lock<std::mutex> lock(g_gateMutex);
    g_gateClosed = true;
    EXPECT_TRUE(g_gateChanged.wait_for(lock, std::chrono::seconds(10), [] { return g_parked > 0; }))
        << "the controller thread did not reach its sleep";
  }
  ~ControllerGate() {
    std::lock_guard<std::mutex> lock(g_gateMutex);
    g_gateClosed = false;
    g_gateChanged.notify_all();
  }
  ControllerGate(const ControllerGate&) = delete;
  ControllerGate& operator=(const ControllerGate&) = delete;
};

void RemoveRoot() {
  std::error_code ignored;
  if (!g_root.empty()) fs::remove_all(g_root, ignored);
}

// Every process of this binary: its own data root, a fast controller cycle, and Destroy at the
// end, which shuts the job object down and exits with 0 (the JVM's process ends there).
class JniEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::random_device random;
    g_root = fs::temp_directory_path() /
             ("zembrix-jni-" + std::to_string(random()) + "-" + std::to_string(random()));
    fs::create_directories(g_root);
    std::atexit(RemoveRoot);
    ZyvSetProductDataRoot(g_root.string().c_str());
    zembrix::platform::SetSleepHook(&FastSleep);
  }

  void TearDown() override {
    std::fflush(stdout);
    if (::testing::UnitTest::GetInstance()->Failed()) {
      // Destroy would end the process with 0; the job object's thread ends with the process.
      RemoveRoot();
      std::_Exit(1);
    }
    TranscodeEngineClass engine(Env());
    if (engine.Text("GetAPIVersion") != u"0.0") return;  // no job object: the process ends normally
    std::printf("Destroy ends the test process.\n");
    std::fflush(stdout);
    engine.Int("Destroy");
    std::fprintf(stderr, "Destroy returned\n");
    std::_Exit(1);
  }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new JniEnvironment);

fs::path ProductDataFolder() { return g_root / "Korvane" / "Korvane Vantrel Transcode"; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> LogLines() {
  std::vector<std::string> lines;
  std::ifstream in(ProductDataFolder() / "TranscodeEngine.log", std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool LogHas(const std::string& text) {
  for (const std::string& line : LogLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string WindowsForm(const fs::path& path) {
  std::string text = path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return "C:" + text;
}

template <typename Condition>
bool PollUntil(Condition condition) {
  for (int i = 0; i < 20000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

int CountCalls(const std::string& name) {
  int count = 0;
  for (const WLKCall& call : WLKGetCalls()) count += call.name == name ? 1 : 0;
  return count;
}

class TranscodeEngineJni : public ::testing::Test {
 protected:
  void SetUp() override {
    WLKResetScript();
    WLKClearCalls();
  }

  // Start-up cases need the process's first job object; when the binary runs all its tests in
  // one process, an earlier test has made it already.
  bool JobObjectExists() { return engine_.Text("GetAPIVersion") == u"0.0"; }

  // InitAPI2 for the remote news-editing host: no log-in, the produced files stay.
  void InitLumet() {
    ASSERT_EQ(engine_.Int("InitAPI2", u"unknown", u"lumet"), 0);
    ASSERT_EQ(engine_.Text("GetAPIVersion"), u"0.0") << "no job object was created";
  }

  // A composition in a folder whose name is not ASCII, and the job's parameters for it.
  fs::path StartLocalJob(const std::string& bytes, const char* folderName = u8"Médias 日本") {
    const fs::path folder = g_root / folderName;
    fs::create_directories(folder);
    const fs::path composition = folder / "Composition.aaf";
    std::ofstream(composition, std::ios::binary) << bytes;
    EXPECT_EQ(engine_.Int("SetParam", u"StartJob", u"1"), 12);
    EXPECT_EQ(engine_.Int("SetParam", u"moniker", U16(WindowsForm(composition))), 12);
    EXPECT_EQ(engine_.Int("SetParam", u"OutputMoniker", u"out.aaf"), 0);
    EXPECT_EQ(engine_.Int("SetParam", u"Mode", u"Whole"), 0);
    EXPECT_EQ(engine_.Int("Start"), 0);
    return composition;
  }

  // Waits for the job to reach `expected` (a state left over from an earlier job in the same
  // process does not end the wait).
  bool PollUntilState(int expected) {
    int state = 0;
    const bool reached = PollUntil([&] {
      state = engine_.Int("GetState");
      return state == expected;
    });
    EXPECT_TRUE(reached) << "last state " << state;
    return reached;
  }

  TranscodeEngineClass engine_{Env()};
};

// Runs first when the whole binary runs in one process; a job object made by an earlier test
// cannot be taken back, so the case is then left to its own process.
TEST_F(TranscodeEngineJni, WithoutJobObjectEveryEntryAnswersNotInitialised) {
  if (JobObjectExists()) GTEST_SKIP() << "needs a process of its own";

  struct IntRow {
    const char* method;
    jint expected;
  };
  for (const IntRow& row : {IntRow{"GetState", 100}, IntRow{"Start", 100}, IntRow{"Stop", 100},
                            IntRow{"Delete", 100}, IntRow{"GetLastError", 100},
                            IntRow{"GetPercentCompleted", 0}}) {
    EXPECT_EQ(engine_.Int(row.method), row.expected) << row.method;
  }
  EXPECT_EQ(engine_.Int("SetParam", u"StartJob", u"1"), 100);
  EXPECT_EQ(engine_.Text("GetParam", u"TranscodeMode"), kNotInitialized);
  EXPECT_EQ(engine_.Text("GetErrorString", 3), kNotInitialized);
  EXPECT_EQ(engine_.Text("GetStateString", 1), kNotInitialized);
  EXPECT_EQ(engine_.Text("GetAPIVersion"), kNotInitialized);
  EXPECT_EQ(engine_.Text("GetReleaseVersion"), kUnhandled);

  // Without a job object there is no product data folder to log into.
  EXPECT_FALSE(fs::exists(ProductDataFolder() / "TranscodeEngine.log"));
  // Without a job object Destroy has nothing to end and returns.
  EXPECT_EQ(engine_.Int("Destroy"), 0);
}

TEST_F(TranscodeEngineJni, WholeLocalJobRunsToCompletion) {
  WLKScript script;
  script.completionTexts = {u8": 1 fichier transféré"};
  WLKSetScript(script);
  InitLumet();
  EXPECT_EQ(engine_.Text("GetReleaseVersion"), u"0.0");
  for (jint state : {1, 2, 6, 100, 103}) EXPECT_EQ(engine_.Text("GetStateString", state), u"");

  const std::string bytes = "composition bytes \x01\x02\x03 end";
  const fs::path composition = StartLocalJob(bytes);
  std::vector<int> percents;
  int state = 0;
  ASSERT_TRUE(PollUntil([&] {
    state = engine_.Int("GetState");
    percents.push_back(engine_.Int("GetPercentCompleted"));
    return state == 2 || state == 4 || state == 6;
  }));
  ASSERT_EQ(state, 2) << "error " << engine_.Int("GetLastError");
  for (std::size_t i = 1; i < percents.size(); ++i) EXPECT_GE(percents[i], percents[i - 1]);
  EXPECT_EQ(engine_.Int("GetPercentCompleted"), 100);
  EXPECT_EQ(engine_.Int("GetLastError"), 0);
  EXPECT_EQ(engine_.Text("GetParam", u"TranscodeMode"), u"WHOLE");
  EXPECT_EQ(engine_.Text("GetParam", u"Result"), U16(u8"Complete: 1 fichier transféré"));

  // The produced file lies beside the composition; the list of produced files beside it too.
  const fs::path output = composition.parent_path() / "OUT.AAF";
  EXPECT_EQ(ReadFile(output), bytes);
  EXPECT_EQ(engine_.Text("GetParam", u"ResultMetadataPath"), U16(WindowsForm(output)));
  const std::string list = ReadFile(composition.string() + ".lst");
  EXPECT_NE(list.find("<aaffilepath>" + WindowsForm(output) + "</aaffilepath>"), std::string::npos)
      << list;

  // Every line of the job goes to the JNI layer's log file, none to the engine's own.
  EXPECT_FALSE(fs::exists(ProductDataFolder() / "XCode.log"));
  const std::regex jniLine(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \[\.\\TranscodeEngine\]\[)" +
                           std::string(kJniFunctionPrefix) + R"(GetState\] GetState returns 2$)");
  bool found = false;
  for (const std::string& line : LogLines()) found = found || std::regex_match(line, jniLine);
  EXPECT_TRUE(found) << "no JNI GetState line in TranscodeEngine.log";
  // The host thread and the controller thread log at the same time; no line is torn. (Some
  // engine messages end in a line feed of their own, which leaves an empty line.)
  const std::regex anyLine(R"(^(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \[[^\]]+\]\[[^\]]+\] .*)?$)");
  for (const std::string& line : LogLines()) EXPECT_TRUE(std::regex_match(line, anyLine)) << line;
  EXPECT_TRUE(LogHas("[.\\Zembrix][Zembrix::Start] Start Success"));
}

TEST_F(TranscodeEngineJni, InitApiCreatesTheJobObjectForTheDefaultHost) {
  EXPECT_EQ(engine_.Int("InitAPI", u"unknown"), 0);
  EXPECT_EQ(engine_.Text("GetAPIVersion"), u"0.0");
  EXPECT_EQ(engine_.Int("SetParam", u"StartJob", u"1"), 12);
  EXPECT_EQ(engine_.Text("GetParam", u"TranscodeMode"), u"WHOLE");
  EXPECT_TRUE(LogHas("[.\\Zembrix][Zembrix::InitAPI] InitAPI"));
}

TEST_F(TranscodeEngineJni, InitApiReturnsZeroWhenStartUpFails) {
  if (JobObjectExists()) GTEST_SKIP() << "needs a process of its own";
  ASSERT_TRUE(SetEnvironmentVariableA("ZEMBRIX_WRAPPER_PATH", "/nonexistent/WLKTranscodeWrapper"));
  EXPECT_EQ(engine_.Int("InitAPI2", u"unknown", u"lumet"), 0);
  SetEnvironmentVariableA("ZEMBRIX_WRAPPER_PATH", nullptr);
  EXPECT_EQ(engine_.Text("GetAPIVersion"), u"0.0");
  EXPECT_EQ(engine_.Int("GetState"), 6);
  EXPECT_TRUE(LogHas("InitAPI Failed"));
}

// The controller clears the error code at each cycle; with its thread parked between cycles the
// code of a refused Start stays for the host to read.
TEST_F(TranscodeEngineJni, ErrorCodeAndTextOfARefusedStartReachTheHost) {
  InitLumet();
  ASSERT_EQ(engine_.Int("SetParam", u"StartJob", u"1"), 12);
  ASSERT_EQ(engine_.Int("SetParam", u"ZTHost", u"host-a"), 12);
  ASSERT_EQ(engine_.Int("SetParam", u"ZTHost", u"host-b"), 12);  // a second job's value
  // Past the media engine's initialisation, the controller's only sleep is the one between cycles.
  ASSERT_TRUE(PollUntil([] { return LogHas("[TranscodeController][InitializeZYV] Succeeded"); }));

  ControllerGate gate;
  EXPECT_EQ(engine_.Int("Start"), -1);
  EXPECT_EQ(engine_.Int("GetLastError"), 3);
  EXPECT_EQ(engine_.Text("GetErrorString", 3), u"Error, PAVO Broker job parameters are corrupt.");
}

TEST_F(TranscodeEngineJni, StopEndsARunningJob) {
  WLKScript script;
  script.percents.assign(1000000, 1);  // a job that does not end by itself
  WLKSetScript(script);
  InitLumet();
  StartLocalJob("bytes");
  ASSERT_TRUE(PollUntilState(1));
  EXPECT_EQ(engine_.Int("Stop"), 0);
  EXPECT_EQ(engine_.Int("GetState"), 4);
  EXPECT_GE(CountCalls("Stop"), 1);
}

TEST_F(TranscodeEngineJni, PluginErrorReachesTheHost) {
  WLKScript script;
  script.finalState = 6;
  script.errorCode = 7;
  script.errorText = u8"Überlauf im Ziel: disque plein";
  WLKSetScript(script);
  InitLumet();
  StartLocalJob("bytes");
  ASSERT_TRUE(PollUntilState(6));
  EXPECT_EQ(engine_.Text("GetErrorString", 0), U16(script.errorText));
  EXPECT_EQ(engine_.Text("GetParam", u"Result"), u"Error");
}

// The file system meets the folder's own name, not the JVM's modified UTF-8 of it, and the
// produced file's path comes back to Java as it was given.
TEST_F(TranscodeEngineJni, PathOutsideTheBasicPlaneIsOpened) {
  InitLumet();
  const fs::path composition = StartLocalJob("bytes", u8"Clips 🎬 été");
  ASSERT_TRUE(PollUntilState(2)) << "error " << engine_.Int("GetLastError") << ": "
                                 << std::string(LogHas("Cannot open") ? "cannot open" : "");
  const fs::path output = composition.parent_path() / "OUT.AAF";
  EXPECT_EQ(ReadFile(output), "bytes");
  EXPECT_EQ(engine_.Text("GetParam", u"ResultMetadataPath"), U16(WindowsForm(output)));
}

// A value with line ends cannot forge a line of TranscodeEngine.log.
TEST_F(TranscodeEngineJni, ControlCharactersOfAValueAreEscapedInTheLog) {
  InitLumet();
  EXPECT_EQ(engine_.Int("SetParam", u"ZTHost",
                        u"h\r\n01/02/2003 04:05:06 [.\\Zembrix][Zembrix::Start] Start Success"),
            12);
  EXPECT_TRUE(LogHas("[ZTHost] = [h\\r\\n01/02/2003 04:05:06 [.\\Zembrix]"));
  for (const std::string& line : LogLines()) EXPECT_NE(line.rfind("01/02/2003", 0), 0u) << line;
}

TEST_F(TranscodeEngineJni, TextOutsideAsciiPassesIntact) {
  InitLumet();
  ASSERT_EQ(engine_.Int("SetParam", u"StartJob", u"1"), 12);
  // Letters a to z are upper-cased and trailing blanks cut; everything else is left alone,
  // including a character outside the basic plane.
  EXPECT_EQ(engine_.Int("SetParam", u"TargetVideoQuality", U16(u8"xdcam über 日本 😀 \t")), 12);
  EXPECT_EQ(engine_.Text("GetParam", u"TargetVideoQuality"), U16(u8"XDCAM üBER 日本 😀"));
}

TEST_F(TranscodeEngineJni, LongValuesComeBackCutToTheBuffer) {
  InitLumet();
  ASSERT_EQ(engine_.Int("SetParam", u"StartJob", u"1"), 12);

  const std::u16string longValue(300, u'a');
  EXPECT_EQ(engine_.Int("SetParam", u"TargetVideoQuality", longValue), 12);
  EXPECT_EQ(engine_.Text("GetParam", u"TargetVideoQuality"), std::u16string(255, u'A'));

  // A cut through the last character drops that character instead of handing the JVM a broken
  // sequence: byte 255 would be the first of the two bytes of "é".
  const std::u16string cutValue = std::u16string(254, u'b') + U16(u8"é tail");
  EXPECT_EQ(engine_.Int("SetParam", u"TargetVideoQuality", cutValue), 12);
  EXPECT_EQ(engine_.Text("GetParam", u"TargetVideoQuality"), std::u16string(254, u'B'));
}

TEST_F(TranscodeEngineJni, EmptyOrNullArgumentsSetNothing) {
  InitLumet();
  ASSERT_EQ(engine_.Int("SetParam", u"StartJob", u"1"), 12);
  ASSERT_EQ(engine_.Int("SetParam", u"TargetVideoQuality", u"dv 50"), 12);

  EXPECT_EQ(engine_.Int("SetParam", u"TargetVideoQuality", u""), 0);
  EXPECT_EQ(engine_.Int("SetParam", u"TargetVideoQuality", std::nullopt), 0);
  EXPECT_EQ(engine_.Int("SetParam", u"", u"x"), 0);
  EXPECT_EQ(engine_.Int("SetParam", std::nullopt, u"x"), 0);
  EXPECT_EQ(engine_.Text("GetParam", u"TargetVideoQuality"), u"DV 50");
  EXPECT_EQ(engine_.Text("GetParam", std::nullopt), u"");
  // "StartJob" needs a value to reset the job.
  EXPECT_EQ(engine_.Int("SetParam", u"StartJob", u""), 0);
  EXPECT_EQ(engine_.Text("GetParam", u"TargetVideoQuality"), u"DV 50");
  EXPECT_EQ(engine_.Int("InitAPI2", std::nullopt, std::nullopt), 0);
}

// A media engine that never leaves 101: a Start waits for it (bounded), the host reads state and
// errors meanwhile, and the environment's Destroy still ends the process.
TEST_F(TranscodeEngineJni, PluginStuckInitialisingLeavesTheHostInControl) {
  if (JobObjectExists()) GTEST_SKIP() << "needs a process of its own";
  WLKScript script;
  script.initStates = {101};
  WLKSetScript(script);
  InitLumet();
  ASSERT_TRUE(PollUntil([&] { return engine_.Int("GetState") == 101; }));
  ASSERT_EQ(engine_.Int("SetParam", u"StartJob", u"1"), 12);

  std::atomic<jint> started{0};
  std::atomic<bool> returned{false};
  std::thread starter;
  {
    ControllerGate gate;  // the controller parked in one of its polls
    starter = std::thread([&] {
      TranscodeEngineClass engine(Env());
      started = engine.Int("Start");
      returned = true;
    });
    ASSERT_TRUE(PollUntil([] { return LogHas("Start - Setup"); }));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(engine_.Int("GetState"), 101);
      EXPECT_EQ(engine_.Int("GetLastError"), 0);
      EXPECT_EQ(engine_.Text("GetErrorString", 0), u"");
    }
    EXPECT_FALSE(returned.load());
  }
  starter.join();
  EXPECT_EQ(started.load(), -1);
  EXPECT_EQ(CountCalls("Initialize"), 1);
  EXPECT_TRUE(LogHas("The media engine did not initialise within 120 s"));  // before Start ended
}

TEST_F(TranscodeEngineJni, ConcurrentInitApiCreatesOneJobObject) {
  if (JobObjectExists()) GTEST_SKIP() << "needs a process of its own";
  constexpr int kThreads = 8;
  std::atomic<int> ready{0};
  std::vector<jint> results(kThreads, -100);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      TranscodeEngineClass engine(Env());
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      results[i] = engine.Int("InitAPI2", u"unknown", u"lumet");
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (jint result : results) EXPECT_EQ(result, 0);

  // Each job object has its own controller, whose first cycles initialise its plug-in once.
  ASSERT_TRUE(PollUntil([] { return CountCalls("GetState") >= 20; }));
  EXPECT_EQ(CountCalls("Initialize"), 1);
}

}  // namespace
}  // namespace zembrix::jnitest
