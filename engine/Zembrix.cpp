#include "engine/Zembrix.h"

#include "engine/CLogger.h"
#include "engine/FixedFormat.h"
#include "engine/TranscodeController.h"
#include "platform/time.h"
#include "standins/Strandel.h"

namespace {

constexpr char kVersionText[] = "0.0";
constexpr DWORD kStopPollMilliseconds = 50;
constexpr char kCorruptParameters[] = "Error, PAVO Broker job parameters are corrupt.";

}  // namespace

Zembrix::Zembrix(int controllerArgument)
    : controllerArgument_(controllerArgument),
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
  logger_.reset();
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
  m_pTranscodeController = std::make_unique<TranscodeController>(
      controllerArgument_, logger_.get(), localReelscan_, login_, wrapperOption_,
      hostCallback_ != 0, backgroundMode);
  m_pTranscodeController->XCmn::Thread::Start();
}

int Zembrix::Destroy() {
  LogLine("Destroy", "Destroy");
  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (m_pTranscodeController) {
      m_pTranscodeController->UnloadWrapper();
      m_pTranscodeController->Shutdown();
      m_pTranscodeController.reset();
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
      state_ = 6;
      SetError(3, kCorruptParameters);
      result = -1;
      LogLine("Start", "Start - Setup Failed  - " + m_pTranscodeController->GetErrorString());
    } else if (m_pTranscodeController->Setup(params_)) {
      LogLine("Start", "Start - Go");
      m_pTranscodeController->Go();
    } else {
      state_ = 6;
      SetError(15, m_pTranscodeController->GetErrorString());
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
    if (m_pTranscodeController && m_pTranscodeController->GetState() == 1) {
      m_pTranscodeController->Stop();
      for (;;) {
        int state = m_pTranscodeController->GetState();
        LogLine("Stop", "Waiting for stop to complete");
        if (state != 1) break;
        // The controller thread changes the state without the job mutex; give it the time.
        Sleep(kStopPollMilliseconds);
      }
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
      SetError(2, "Zembrix::Pause()");
    }
  } catch (...) {
    SetError(4, "Zembrix::Pause()");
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
      SetError(2, "Zembrix::Resume()");
    }
  } catch (...) {
    SetError(4, "Zembrix::Resume()");
  }
  return result;
}

int Zembrix::GetState() {
  int state = 100;
  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (m_pTranscodeController) {
      int current = m_pTranscodeController->GetState();
      if (current != state_) {
        LogLine("GetState", "GetState - m_pTranscodeController->GetState()");
        state_ = current;
      }
    } else {
      LogLine("GetState", "GetState - m_pTranscodeController Not initialized");
    }
    state = state_;
  } catch (...) {
    SetError(4, "Zembrix::GetState()");
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    state = state_;
  }
  return state;
}

int Zembrix::GetStateString(int /*state*/, char* /*buffer*/) { return 40; }

int Zembrix::GetPercentCompleted() {
  int result = 0;
  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (m_pTranscodeController) {
      result = m_pTranscodeController->GetPercent();
    } else {
      SetError(2, "Zembrix::GetPercentCompleted()");
    }
  } catch (...) {
    SetError(4, "Zembrix::GetPercentCompleted()");
  }
  return result;
}

int Zembrix::GetLastError() {
  int code = 18;
  bool fromController = false;
  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    fromController = m_pTranscodeController != nullptr;
    code = fromController ? m_pTranscodeController->GetLastErrorCode() : lastErrorCode_;
  } catch (...) {
    code = 3;
  }
  LogLine("GetLastError", FormatFixed(256, "GetLastError returned %d from %s", code,
                                      fromController ? "TranscodeController" : "Zembrix"));
  return code;
}

void Zembrix::GetErrorString(int /*code*/, char* buffer) {
  std::string text;
  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (m_pTranscodeController) text = m_pTranscodeController->GetErrorString();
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
  lastErrorCode_ = code;
  return code;
}

void Zembrix::SetErrorString(std::string text) { lastErrorText_ = std::move(text); }
