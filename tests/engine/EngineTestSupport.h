// Shared set-up of the engine's tests: a temp folder per test, the product data root inside it,
// the controllable sleep seam, the captured log and the reference plug-in's script.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ZembrixAPI.h"
#include "platform/win32_types.h"

namespace enginetest {

// A unique folder under the system's temp folder, removed with its content at destruction.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Posix() const { return posix_; }
  std::string Windows() const;  // the same folder in Windows form
  std::string File(const std::string& name) const { return posix_ + "/" + name; }

 private:
  std::string posix_;
};

// The sleep seam of the tests: every Sleep is counted and takes ~1 ms. In stepped mode a
// thread other than the test's own waits in Sleep until the test lets it go one step, so the
// test sees the controller between two of its cycles.
class SleepSeam {
 public:
  static void Install();
  static void Uninstall();
  static long long RequestedMilliseconds();
  // The distinct durations asked for since Install, in ascending order.
  static std::vector<DWORD> RequestedDurations();
  static void SetStepped(bool stepped);
  // Waits (bounded) until a background thread is parked in Sleep; false on time-out.
  static bool WaitParked();
  // The background threads parked in Sleep now.
  static int ParkedThreads();
  // The test's own thread then returns from Sleep at once (still counted), so that a bounded
  // wait of the test thread reaches its limit without real waiting. Off at Install.
  static void SetInstantOnTestThread(bool instant);
  // Lets the parked thread run until it parks again, count times; false on time-out.
  static bool Step(int count = 1);
};

struct LogLine {
  int level;
  std::string file;
  std::string function;
  std::string message;
};

// The host log callback of the tests; lines are kept in order.
class CapturedLog {
 public:
  static KvLogCallback Callback();
  static std::vector<LogLine> Lines();
  static void Clear();
  static bool Contains(const std::string& text);  // any message containing text
  // Runs on the logging thread before the line is stored (null removes it).
  static void SetObserver(std::function<void(const LogLine&)> observer);
};

// Common fixture: temp folder as product data root, fast sleep seam, default plug-in script,
// captured log, and no wrapper path setting.
class EngineTest {
 public:
  EngineTest();
  ~EngineTest();
  TempFolder temp;
  // The product data folder of the default host rows (Windows form).
  std::string ProductFolder() const;
  std::string ProductFolderPosix() const;
};

// The folder of the test program (Windows form), where the plug-in libraries are built.
std::string ProgramFolder();

// Polls until predicate holds, for at most timeoutMs of real time; the result of predicate.
bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs = 10000);

std::string ReadFile(const std::string& posixPath);
void WriteFile(const std::string& posixPath, const std::string& bytes);

void SetVariable(const char* name, const char* value);  // null removes

}  // namespace enginetest
