#include "engine/Zembrix.h"

#include "engine/BoundedWait.h"
#include "engine/CLogger.h"
#include "engine/ErrorCodes.h"
#include "engine/FixedFormat.h"
#include "engine/TranscodeController.h"
#include "standins/Strandel.h"

namespace {

constexpr char kVersionText[] = "0.0";
constexpr int kStateStringResult = 40;
constexpr char kCorruptParameters[] = "Error, PAVO Broker job parameters are corrupt.";

}  // namespace

Zembrix::Zembrix(int controllerArgument)
    : controllerArgument_(controllerArgument),
      state_(kStateNotInitialised),
      mutex_(std::make_unique<Threads::Mutex>("TranscodeController", true)) {}

Zembrix::~Zembrix() {
  try {
    LogLine("~Zembrix", "Zembrix Destructor");
    // A host that deletes the object without Destroy would leave the controller's thread
    // running on freed memory: end it the way Destroy does.
    if (m_pTranscodeController) Destroy();
  } catch (...) {
  }
  m_pTranscodeController.reset();
  // An abandoned controller thread may still write to the log.
  if (controllerAbandoned_) {
    logger_.release();
  } else {
    logger_.reset();
  }
}

template <typename Read>
bool Zembrix::ReadController(Read read) {
  std::lock_guard<std::mutex> guard(controllerGuard_);
  if (!m_pTranscodeController) return false;
  read(*m_pTranscodeController);
  return true;
}

void Zembrix::ReplaceController(std::unique_ptr<TranscodeController> controller) {
  {
    std::lock_guard<std::mutex> guard(controllerGuard_);
    m_pTranscodeController.swap(controller);
  }
  // The old one ends outside the guard: its destructor waits for its thread.
  controller.reset();
}

void Zembrix::LogLine(const char* operation, const std::string& message) {
  Log(1, ".\\Zembrix", std::string("Zembrix::") + operation, message);
}

char* Zembrix::GetAPIVersion(char* buffer) {
  if (buffer != nullptr) CopyTerminated(buffer, kZembrixBufferSize, kVersionText);
  return buffer;
}

char* Zembrix::GetReleaseVersion(char* buffer) {
  if (buffer != nullptr) CopyTerminated(buffer, kZembrixBufferSize, kVersionText);
  return buffer;
}

void Zembrix::CreateController(bool backgroundMode) {
  ReplaceController(std::make_unique<TranscodeController>(controllerArgument_, logger_.get(),
                                                          localReelscan_, login_, wrapperOption_,
                                                          hostCallback_ != 0, backgroundMode));
  m_pTranscodeController->XCmn::Thread::Start();
}

int Zembrix::Destroy() {
  LogLine("Destroy", "Destroy");
  try {
    // Before the job mutex: a Start waiting for the media engine holds it, and the stop request
    // cuts that wait short.
    ReadController([](TranscodeController& controller) { controller.RequestStop(); });
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (m_pTranscodeController) {
      m_pTranscodeController->UnloadWrapper();
      if (m_pTranscodeController->Shutdown()) {
        ReplaceController(nullptr);
      } else {
        // Its thread still runs on the object: leave both to the process.
        LogLine("Destroy", "The controller thread did not end; its object is left alive");
        controllerAbandoned_ = true;
        std::lock_guard<std::mutex> guard(controllerGuard_);
        m_pTranscodeController.release();
      }
    }
  } catch (...) {
  }
  LogLine("Destroy", "Destroy Complete");
  return 0;
}

int Zembrix::Start() {
  LogLine("Start", "Start");
  int result = 0;
  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (!m_pTranscodeController) {
      LogLine("Start", "Start new TranscodeController");
      CreateController(false);
    }
    LogLine("Start", "Start - Setup");
    if (params_.Flag(kFieldCorrupt)) {
      state_.store(kStateError);
      SetError(kErrorControllerRequestFailed, kCorruptParameters);
      result = -1;
      LogLine("Start", "Start - Setup Failed  - " + m_pTranscodeController->GetErrorString());
    } else if (m_pTranscodeController->Setup(params_)) {
      LogLine("Start", "Start - Go");
      m_pTranscodeController->Go();
    } else {
      state_.store(kStateError);
      SetError(kErrorMessage4, m_pTranscodeController->GetErrorString());
      result = -1;
      LogLine("Start", "Start - Setup Failed  - " + m_pTranscodeController->GetErrorString());
    }
  } catch (...) {
    LogLine("Start", "Start - exception caused failure");
    result = -1;
  }
  LogLine("Start", result != 0 ? "Start Failed" : "Start Success");
  return result;
}

int Zembrix::Stop() {
  LogLine("Stop", "Stop");
  int result = 0;
  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (m_pTranscodeController && m_pTranscodeController->GetState() == kStateRunning) {
      m_pTranscodeController->Stop();
      // The controller thread changes the state without the job mutex; give it the time, up to
      // a limit.
      result = WaitForStop([&] { return m_pTranscodeController->GetState(); }, kStateRunning,
                           [&](const std::string& line) { LogLine("Stop", line); });
    }
  } catch (...) {
    result = -1;
  }
  LogLine("Stop", result != 0 ? "Stop Failed" : "Stop Success");
  return result;
}

int Zembrix::Delete() {
  LogLine("Delete", "Delete");
  return 0;
}

int Zembrix::Pause() {
  int result = 0;
  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (m_pTranscodeController) {
      result = m_pTranscodeController->Pause() ? 1 : 0;
    } else {
      SetError(kErrorControllerNotInitialized, "Zembrix::Pause()");
    }
  } catch (...) {
    SetError(kErrorControllerException, "Zembrix::Pause()");
  }
  return result;
}

int Zembrix::Resume() {
  int result = 0;
  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (m_pTranscodeController) {
      result = m_pTranscodeController->Resume() ? 1 : 0;
    } else {
      SetError(kErrorControllerNotInitialized, "Zembrix::Resume()");
    }
  } catch (...) {
    SetError(kErrorControllerException, "Zembrix::Resume()");
  }
  return result;
}

// The four readings below take the controller guard instead of the job mutex (see
// ReadController), so that a host can read state and errors while another call waits.

int Zembrix::GetState() {
  int state = kStateNotInitialised;
  try {
    int current = kStateNotInitialised;
    if (ReadController([&](TranscodeController& controller) { current = controller.GetState(); })) {
      if (state_.exchange(current) != current) {
        LogLine("GetState", "GetState - m_pTranscodeController->GetState()");
      }
    } else {
      LogLine("GetState", "GetState - m_pTranscodeController Not initialized");
    }
    state = state_.load();
  } catch (...) {
    SetError(kErrorControllerException, "Zembrix::GetState()");
    state = state_.load();
  }
  return state;
}

// No state has a text of its own; the buffer stays as the host gave it.
int Zembrix::GetStateString(int /*state*/, char* /*buffer*/) { return kStateStringResult; }

int Zembrix::GetPercentCompleted() {
  int result = 0;
  try {
    if (!ReadController(
            [&](TranscodeController& controller) { result = controller.GetPercent(); })) {
      SetError(kErrorControllerNotInitialized, "Zembrix::GetPercentCompleted()");
    }
  } catch (...) {
    SetError(kErrorControllerException, "Zembrix::GetPercentCompleted()");
  }
  return result;
}

int Zembrix::GetLastError() {
  int code = kErrorUnknown;
  bool fromController = false;
  try {
    fromController = ReadController(
        [&](TranscodeController& controller) { code = controller.GetLastErrorCode(); });
    if (!fromController) code = lastErrorCode_.load();
  } catch (...) {
    code = kErrorControllerRequestFailed;
  }
  LogLine("GetLastError", FormatFixed(256, "GetLastError returned %d from %s", code,
                                      fromController ? "TranscodeController" : "Zembrix"));
  return code;
}

void Zembrix::GetErrorString(int /*code*/, char* buffer) {
  std::string text;
  try {
    ReadController([&](TranscodeController& controller) { text = controller.GetErrorString(); });
  } catch (...) {
    text.clear();
  }
  std::string shown = FormatFixed(kZembrixBufferSize, "%s", text.c_str());
  if (buffer != nullptr) CopyTerminated(buffer, kZembrixBufferSize, shown.c_str());
  LogLine("GetErrorString", FormatFixed(512, "GetLastError returned %s", shown.c_str()));
}

bool Zembrix::Log(int /*level*/, std::string file, std::string function, std::string message) {
  if (!logger_) return false;
  logger_->Log(1, file, function, message);
  return true;
}

void Zembrix::SetError(int code, std::string text) {
  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (m_pTranscodeController) {
      m_pTranscodeController->SetLastErrorCode(code);
      m_pTranscodeController->SetErrorString(text);
    } else {
      SetLastErrorCode(code);
      SetErrorString(text);
    }
  } catch (...) {
  }
}

int Zembrix::SetLastErrorCode(int code) {
  lastErrorCode_.store(code);
  return code;
}

void Zembrix::SetErrorString(std::string text) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  lastErrorText_ = std::move(text);
}
