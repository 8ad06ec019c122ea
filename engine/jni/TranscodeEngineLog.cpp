#include "engine/jni/TranscodeEngineLog.h"

#include <cstdio>
#include <new>
#include <string>

#include "engine/jni/TranscodeEngineJob.h"
#include "foundation/VyrLogText.h"
#include "platform/crt_file.h"
#include "platform/time.h"
#include "standins/Strandel.h"
#include "standins/zyvLibrary.h"

namespace zembrix::jni {
namespace {

constexpr char kLogFileName[] = "\\TranscodeEngine.log";
constexpr char kJniLogFile[] = ".\\TranscodeEngine";

// The log mutex and the product data location it guards. Built on first use and never torn
// down: the controller thread and Java threads may still log while the process exits.
struct LogState {
  Threads::Mutex mutex{"TranscodeEngine", true};
  std::string productDataLocation;
  bool unwritableReported = false;  // said once on standard error
};

LogState& State() {
  alignas(LogState) static unsigned char storage[sizeof(LogState)];
  static LogState* state = new (storage) LogState();
  return *state;
}

// Caller holds the log mutex.
void FillLocationLocked(LogState& state) {
  if (state.productDataLocation.empty() && CurrentJobObject() != nullptr) {
    state.productDataLocation = GetProductDataLocation(nullptr);
  }
}

std::string LocalTimeText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[256];
  std::snprintf(text, sizeof text, "%02d/%02d/%4d %02d:%02d:%02d", now.wMonth, now.wDay,
                now.wYear, now.wHour, now.wMinute, now.wSecond);
  return text;
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

int TranscodeEngineLog(int /*level*/, const char* file, const char* function,
                       const char* message) {
  try {
    LogState& state = State();
    Threads::MutexTenure hold(&state.mutex, nullptr);
    FillLocationLocked(state);
    if (state.productDataLocation.empty()) return 1;

    const std::string path = state.productDataLocation + kLogFileName;
    FILE* out = zembrix::platform::OpenCrtFile(path.c_str(), "a");
    if (out == nullptr) {
      if (!state.unwritableReported) {
        state.unwritableReported = true;
        std::fprintf(stderr, "Zembrix: \"%s\" cannot be opened for writing; its lines are lost\n",
                     path.c_str());
      }
      return 1;
    }
    std::string line = LocalTimeText();
    line.append(" [").append(Vyr::EscapeLogText(OrEmpty(file)));
    line.append("][").append(Vyr::EscapeLogText(OrEmpty(function)));
    line.append("] ").append(Vyr::EscapeLogText(OrEmpty(message))).append("\n");
    std::fputs(line.c_str(), out);
    std::fclose(out);
  } catch (...) {
    std::fputs("Exception occurred during logging\n", stdout);
    std::fflush(stdout);
  }
  return 1;
}

void LogLine(const char* function, const char* message) {
  TranscodeEngineLog(1, kJniLogFile, function, message);
}

void FillProductDataLocation() {
  try {
    LogState& state = State();
    Threads::MutexTenure hold(&state.mutex, nullptr);
    FillLocationLocked(state);
  } catch (...) {
    // The location is asked for again at the next line.
  }
}

}  // namespace zembrix::jni
