#include "tests/engine/EngineTestSupport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "engine/ForceRetrySetting.h"
#include "platform/dynload.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "plugin/WLKScript.h"
#include "standins/Fennick.h"
#include "standins/zyvLibrary.h"

namespace fs = std::filesystem;

namespace enginetest {

namespace {

std::mutex g_sleepMutex;
std::condition_variable g_sleepChanged;
bool g_stepped = false;
long long g_tickets = 0;
long long g_parkCount = 0;  // times a background thread entered the stepped wait
int g_parked = 0;           // threads waiting now
std::atomic<long long> g_requested{0};
std::mutex g_durationsMutex;
std::set<DWORD> g_durations;
std::thread::id g_testThread;
std::atomic<bool> g_instantOnTestThread{false};

void TestSleep(DWORD milliseconds) {
  g_requested += milliseconds;
  {
    std::lock_guard<std::mutex> lock(g_durationsMutex);
    g_durations.insert(milliseconds);
  }
  if (std::this_thread::get_id() == g_testThread) {
    if (g_instantOnTestThread.load()) return;
  } else {
    std::unique_lock<std::mutex> lock(g_sleepMutex);
    if (g_stepped) {
      ++g_parkCount;
      ++g_parked;
      g_sleepChanged.notify_all();
      // Bounded: a test that forgets to step must fail, not hang.
      g_sleepChanged.wait_for(lock, std::chrono::seconds(20),
                              [] { return !g_stepped || g_tickets > 0; });
      if (g_tickets > 0) --g_tickets;
      --g_parked;
      g_sleepChanged.notify_all();
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::mutex g_logMutex;
std::vector<LogLine> g_lines;
std::function<void(const LogLine&)> g_observer;

int CaptureLine(int level, const char* file, const char* function, const char* message) {
  LogLine line{level, file ? file : "", function ? function : "", message ? message : ""};
  std::function<void(const LogLine&)> observer;
  {
    std::lock_guard<std::mutex> lock(g_logMutex);
    observer = g_observer;
  }
  if (observer) observer(line);
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_lines.push_back(line);
  return 0;
}

}  // namespace

TempFolder::TempFolder() {
  std::random_device random;
  fs::path base = fs::temp_directory_path();
  for (;;) {
    fs::path candidate = base / ("zembrix-engine-" + std::to_string(random()) + "-" +
                                 std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      posix_ = candidate.string();
      return;
    }
  }
}

TempFolder::~TempFolder() {
  std::error_code error;
  fs::remove_all(posix_, error);
}

std::string TempFolder::Windows() const { return zembrix::platform::ToWindowsPath(posix_); }

void SleepSeam::Install() {
  g_testThread = std::this_thread::get_id();
  g_instantOnTestThread = false;
  g_requested = 0;
  {
    std::lock_guard<std::mutex> lock(g_durationsMutex);
    g_durations.clear();
  }
  zembrix::platform::SetSleepHook(&TestSleep);
}

void SleepSeam::Uninstall() {
  SetStepped(false);
  zembrix::platform::SetSleepHook(nullptr);
}

long long SleepSeam::RequestedMilliseconds() { return g_requested.load(); }

std::vector<DWORD> SleepSeam::RequestedDurations() {
  std::lock_guard<std::mutex> lock(g_durationsMutex);
  return std::vector<DWORD>(g_durations.begin(), g_durations.end());
}

void SleepSeam::SetStepped(bool stepped) {
  std::lock_guard<std::mutex> lock(g_sleepMutex);
  g_stepped = stepped;
  g_tickets = 0;
  g_sleepChanged.notify_all();
}

bool SleepSeam::WaitParked() {
  std::unique_lock<std::mutex> lock(g_sleepMutex);
  return g_sleepChanged.wait_for(lock, std::chrono::seconds(10), [] { return g_parked > 0; });
}

void SleepSeam::SetInstantOnTestThread(bool instant) { g_instantOnTestThread = instant; }

int SleepSeam::ParkedThreads() {
  std::lock_guard<std::mutex> lock(g_sleepMutex);
  return g_parked;
}

bool SleepSeam::Step(int count) {
  for (int i = 0; i < count; ++i) {
    if (!WaitParked()) return false;
    std::unique_lock<std::mutex> lock(g_sleepMutex);
    long long before = g_parkCount;
    ++g_tickets;
    g_sleepChanged.notify_all();
    if (!g_sleepChanged.wait_for(lock, std::chrono::seconds(10),
                                 [before] { return g_parkCount > before && g_tickets == 0; })) {
      return false;
    }
  }
  return true;
}

KvLogCallback CapturedLog::Callback() { return &CaptureLine; }

std::vector<LogLine> CapturedLog::Lines() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  return g_lines;
}

void CapturedLog::Clear() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_lines.clear();
}

bool CapturedLog::Contains(const std::string& text) {
  for (const LogLine& line : Lines()) {
    if (line.message.find(text) != std::string::npos) return true;
  }
  return false;
}

void CapturedLog::SetObserver(std::function<void(const LogLine&)> observer) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_observer = std::move(observer);
}

EngineTest::EngineTest() {
  SleepSeam::Install();
  ZyvSetProductDataRoot(temp.Posix().c_str());
  ZyvResetRecordedSettings();
  AWinFileSystemObject::ResetForTests();
  zembrix::platform::ClearRegistry();
  SetVariable("ZEMBRIX_WRAPPER_PATH", nullptr);
  SetVariable(kForceRetryVariable, nullptr);
  SetProcessForceRetry(false);
  WLKResetScript();
  WLKClearCalls();
  CapturedLog::Clear();
  CapturedLog::SetObserver(nullptr);
}

EngineTest::~EngineTest() {
  CapturedLog::SetObserver(nullptr);
  SleepSeam::Uninstall();
  ZyvSetProductDataRoot("");
}

std::string EngineTest::ProductFolder() const {
  return temp.Windows() + "\\Korvane\\Korvane Vantrel Transcode";
}

std::string EngineTest::ProductFolderPosix() const {
  return temp.Posix() + "/Korvane/Korvane Vantrel Transcode";
}

std::string ProgramFolder() {
  char path[4096] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string file(path, length);
  return file.substr(0, file.find_last_of("\\/"));
}

bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    if (predicate()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return predicate();
}

std::string ReadFile(const std::string& posixPath) {
  std::ifstream in(posixPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& posixPath, const std::string& bytes) {
  fs::create_directories(fs::path(posixPath).parent_path());
  std::ofstream out(posixPath, std::ios::binary);
  out << bytes;
}

void SetVariable(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

}  // namespace enginetest
