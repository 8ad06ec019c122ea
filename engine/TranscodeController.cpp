#include "engine/TranscodeController.h"

#include <cstring>

#include "engine/BoundedWait.h"
#include "engine/CLogger.h"
#include "engine/ErrorCodes.h"
#include "engine/FixedFormat.h"
#include "engine/ValueForms.h"
#include "engine/WrapperLoader.h"
#include "qrk/proxies/CProjectNode.h"
#include "platform/files.h"
#include "platform/time.h"
#include "standins/Strandel.h"
#include "standins/zyvLibrary.h"

namespace {

constexpr DWORD kCycleMilliseconds = 1000;
constexpr DWORD kInitialisePollMilliseconds = 1000;
constexpr DWORD kShutdownPollMilliseconds = 500;
// A media engine that has not settled by then is taken as failed; Setup tries again later.
constexpr DWORD kInitialiseLimitMilliseconds = 120000;
// The thread ends its current cycle first, which may include a check-in.
constexpr DWORD kShutdownLimitMilliseconds = 60000;
constexpr int kWrapperTextSize = kWLKTextBufferSize;
constexpr int kResultPathSize = 1024;
constexpr char kWarningPrefix[] = "KvGhTx Warning: ";
constexpr std::size_t kWarningPrefixLength = sizeof(kWarningPrefix) - 1;  // 16 bytes

}  // namespace

TranscodeController::TranscodeController(int controllerArgument, CLogger* logger,
                                         bool localReelscan, bool login, bool wrapperOption,
                                         bool hostCallback, bool backgroundMode)
    : XCmn::Thread(0),
      controllerArgument_(controllerArgument),
      logger_(logger),
      productDataLocation_(GetProductDataLocation(nullptr)),
      localReelscan_(localReelscan),
      wrapperOption_(wrapperOption),
      mutex_(std::make_unique<Threads::Mutex>("TranscodeController", true)),
      hostCallback_(hostCallback),
      login_(login) {
  params_.Text(kFieldVideoTimecodeFormat) = "NTSC";
  params_.Flag(kFieldBackgroundMode) = backgroundMode;
  mutex_->SetCooperativeWaits(false);
}

TranscodeController::~TranscodeController() {
  Log("Destructor", "Destructor method");
  // The thread uses this object until it has exited; an owner that skipped Shutdown must not
  // leave it running into freed memory.
  if (WasStarted() && !exited_.load()) Shutdown();
  UnloadWrapper();
  // The checked-out sources are this job's alone; the start-up clean-up spares the files of
  // running processes, so a long-lived host would otherwise keep them.
  if (!compositionCheckoutFile_.empty()) DeleteFileA(compositionCheckoutFile_.c_str());
  if (!pictureCheckoutFile_.empty()) DeleteFileA(pictureCheckoutFile_.c_str());
  delete projectNode_;
}

void TranscodeController::Log(const char* function, const std::string& message) const {
  if (logger_ != nullptr) logger_->Log(1, "TranscodeController", function, message);
}

DWORD TranscodeController::Run() {
  try {
    RunCycles();
  } catch (...) {
    lastErrorCode_.store(kErrorControllerException);
    // The job can no longer progress, and no check-in will come: a host polling for the end
    // must see the error, not "running" for ever.
    checkinDone_.store(true);
    state_.store(kStateError);
    Log("Run", "Exception occurred in Controller thread");
  }
  Log("Run", "Exit controller thread");
  exited_.store(true);
  return 0;
}

void TranscodeController::RunCycles() {
  do {
    if (initialisationPending_.load()) InitializeIfPending();
    // A failed log-in, check-out or check-in keeps its code for as long as the job stands;
    // clearing it here as well would let the host read 0 for a moment in every cycle.
    if (assetErrorCode_.load() == kErrorNone) lastErrorCode_.store(kErrorNone);
    UpdateStatus();
    Sleep(kCycleMilliseconds);
  } while (!stop_.load());
}

void TranscodeController::LoadWrapperLocked() {
  m_WLKWrapperAPI = LoadWrapper(kWrapperLibraryName, kWrapperApiVersion, logger_);
}

bool TranscodeController::Init(const std::string& guildhallName) {
  {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    params_.Text(kFieldGuildhallName) = guildhallName;
  }
  Log("Init", "Initializing ZYV Interface");
  Log("Init", FormatFixed(256, "Guildhall = [%s]", guildhallName.c_str()));
  // The thread runs already and may clear the pending flag at once: a load made by this call
  // counts as success however quickly the thread takes it up.
  bool loadedNow = false;
  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (m_WLKWrapperAPI == nullptr) {
      Log("Init", FormatFixed(256, "LoadDLL %s", kWrapperLibraryName));
      LoadWrapperLocked();
      if (m_WLKWrapperAPI != nullptr) {
        initialisationPending_.store(true);
        loadedNow = true;
      } else {
        state_.store(kStateError);
        lastErrorCode_.store(kErrorWrapperLoad);
      }
    }
  } catch (...) {
  }
  bool pending = loadedNow || initialisationPending_.load();
  Log("Init", pending ? "succeeded" : "failed");
  return pending;
}

bool TranscodeController::InitializeIfPending() {
  if (m_WLKWrapperAPI == nullptr || !initialisationPending_.load()) {
    return m_WLKWrapperAPI != nullptr;
  }
  initialisationPending_.store(false);
  return InitializeZYV();
}

bool TranscodeController::InitializeZYV() {
  // One initialisation at a time: a Setup that finds the thread initialising takes its outcome.
  bool idle = false;
  if (!initialising_.compare_exchange_strong(idle, true)) {
    // The other run is bounded by the limit itself; the margin keeps this wait from ending first.
    PollUntil([&] { return !initialising_.load() || stop_.load(); }, kInitialisePollMilliseconds,
              2 * kInitialiseLimitMilliseconds);
  } else {
    try {
      RunInitialisation();
    } catch (...) {
      engineInitialised_.store(false);
    }
    initialising_.store(false);
  }
  bool initialised = engineInitialised_.load();
  Log("InitializeZYV", initialised ? "Succeeded" : "Failed");
  return initialised;
}

void TranscodeController::RunInitialisation() {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (m_WLKWrapperAPI == nullptr || engineInitialised_.load()) return;
  Log("InitializeZYV", "");
  int state = Wrapper()->GetState();
  if (state == kWLKNotInitialised) {
    Wrapper()->Initialize(logger_, params_.Text(kFieldGuildhallName), localReelscan_,
                          wrapperOption_, hostCallback_, params_.Flag(kFieldBackgroundMode));
  }
  // 101 without a call of ours: an initialisation that an earlier poll gave up on still runs.
  if (state == kWLKNotInitialised || state == kWLKInitialising) {
    // The mutex is given up between polls, so that the host's calls and Destroy are not held up
    // by a media engine that takes long or never settles.
    bool settled = false;
    for (DWORD waited = 0; waited < kInitialiseLimitMilliseconds && !stop_.load();
         waited += kInitialisePollMilliseconds) {
      hold.Release();
      Sleep(kInitialisePollMilliseconds);
      hold.Reclaim();
      if (m_WLKWrapperAPI == nullptr || stop_.load()) return;  // unloaded or shut down meanwhile
      state = Wrapper()->GetState();
      state_.store(state);
      if (state != kWLKNotInitialised && state != kWLKInitialising) {
        settled = true;
        break;
      }
    }
    if (!settled) {
      if (stop_.load()) return;
      Log("InitializeZYV", FormatFixed(256, "The media engine did not initialise within %u s",
                                       static_cast<unsigned>(kInitialiseLimitMilliseconds / 1000)));
      state_.store(kStateInitFailed);
    }
  }
  if (state_.load() == kWLKInitFailed) {
    lastErrorCode_.store(kErrorEngineInitialization);
  } else {
    engineInitialised_.store(true);
  }
}

bool TranscodeController::Go() {
  {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (m_WLKWrapperAPI != nullptr) {
      Wrapper()->Start();
      checkinDone_.store(false);
      checkinFailed_.store(false);
      checkoutFailed_.store(false);
      loginFailed_.store(false);
      assetErrorCode_.store(kErrorNone);
    }
  }
  XCmn::Thread::Start();
  return true;
}

bool TranscodeController::Stop() {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (m_WLKWrapperAPI != nullptr) Wrapper()->Stop();
  state_.store(kStateStopped);
  return true;
}

bool TranscodeController::Pause() {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (m_WLKWrapperAPI != nullptr) Wrapper()->Pause();
  state_.store(kStatePaused);
  return true;
}

bool TranscodeController::Resume() {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (m_WLKWrapperAPI != nullptr) Wrapper()->Resume();
  state_.store(kStateRunning);
  return true;
}

int TranscodeController::GetState() const {
  int state = state_.load();
  if ((state == kStateComplete || state == kStateError) && !checkinDone_.load()) {
    return kStateRunning;
  }
  return state;
}

int TranscodeController::GetPercent() const {
  int percent = percent_.load();
  return checkinDone_.load() ? percent : percent - 1;
}

void TranscodeController::ResetPercent() {
  percent_.store(0);
  // The plug-in is called under the mutex, like every other call of it.
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (m_WLKWrapperAPI != nullptr) Wrapper()->ResetPercent();
}

std::string TranscodeController::GetErrorString() const {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  return errorText_;
}

void TranscodeController::SetErrorString(const std::string& text) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  errorText_ = text;
}

std::string TranscodeController::GetResult() const {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  return resultText_;
}

void TranscodeController::SetResult(const std::string& text) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  resultText_ = text;
}

ParameterBlock TranscodeController::Parameters() const {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  return params_;
}

std::vector<ResultItem> TranscodeController::ResultItems() const {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  return resultItems_;
}

int TranscodeController::GetResultItem(void** mob, char* path, int capacity, int* headFrame,
                                       int index) {
  if (path != nullptr && capacity > 0) path[0] = '\0';
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (m_WLKWrapperAPI == nullptr) return 0;
  // The plug-in writes into a buffer of our own, zero-filled, and its text is cut to the
  // caller's capacity even when it forgot the terminator.
  char own[kResultPathSize];
  std::memset(own, 0, sizeof(own));
  int result = Wrapper()->GetResultItem(mob, own, headFrame, index);
  own[sizeof(own) - 1] = '\0';
  if (path != nullptr && capacity > 0) CopyTerminated(path, static_cast<std::size_t>(capacity), own);
  return result;
}

void TranscodeController::SetAssetFailure(int code, const std::string& text) {
  assetErrorCode_.store(code);
  lastErrorCode_.store(code);
  SetErrorString(text);
}

void TranscodeController::UnloadWrapper() {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (m_WLKWrapperAPI == nullptr) return;
  Wrapper()->BeginUnload();
  Wrapper()->EndUnload();
  delete Wrapper();  // the plug-in's object, created by its own KvCreateAPI
  m_WLKWrapperAPI = nullptr;
}

bool TranscodeController::Shutdown() {
  Log("Shutdown", "Signal shutdown thread");
  stop_.store(true);
  const bool ended = PollUntil([&] { return exited_.load(); }, kShutdownPollMilliseconds,
                               kShutdownLimitMilliseconds);
  Log("Shutdown", ended ? "Shutdown thread complete"
                        : FormatFixed(256, "Shutdown thread did not end within %u s",
                                      static_cast<unsigned>(kShutdownLimitMilliseconds / 1000)));
  return ended;
}

void TranscodeController::UpdateStatus() {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (m_WLKWrapperAPI == nullptr) return;
  int s = Wrapper()->GetState();
  int n = s;
  if (s == kWLKRunning) {
    percent_.store(Wrapper()->GetPercent());
  } else if (s == kWLKComplete) {
    char text[kWrapperTextSize];
    std::memset(text, 0, sizeof(text));
    Wrapper()->GetCompletionText(text);
    text[sizeof(text) - 1] = '\0';
    std::string result = std::string("Complete") + text;
    const std::string mode = params_.Text(kFieldTranscodeMode);
    if (EqualsUpperCased(mode, "DualMixdown1")) {
      if (result.size() < firstPassCompletionText_.size()) result = firstPassCompletionText_;
    } else if (EqualsUpperCased(mode, "DualMixdown")) {
      firstPassCompletionText_ = result;
    }
    SetResult(result);
    bool doneBefore = checkinDone_.load();
    if (!doneBefore) {
      if (ZTCheckin()) {
        if (EqualsUpperCased(mode, "DualMixdown")) {
          params_.Text(kFieldTranscodeMode) = "DualMixdown1";
          Wrapper()->SetMode("DualMixdown1");
          Go();
        } else {
          checkinDone_.store(true);
          DeleteBackgroundFiles();
        }
      } else {
        checkinFailed_.store(true);
        checkinDone_.store(true);
        n = kStateError;
        DeleteBackgroundFiles();
      }
    }
    if (doneBefore && checkinFailed_.load()) n = kStateError;
  } else if (s == kWLKError) {
    int code = Wrapper()->GetLastError();
    char text[kWrapperTextSize];
    std::memset(text, 0, sizeof(text));
    Wrapper()->GetErrorText(code, text);
    text[sizeof(text) - 1] = '\0';
    errorText_ = text;
    SetResult("Error");
    if (std::strncmp(text, kWarningPrefix, kWarningPrefixLength) == 0) {
      SetResult("Warning");
      errorText_ = std::string(text + kWarningPrefixLength);
    }
    if (!checkinDone_.load()) ZTCheckin();
    checkinDone_.store(true);
  }
  if (state_.load() != n) state_.store(n);
  if (checkoutFailed_.load() || checkinFailed_.load()) {
    Log("UpdateStatus", FormatFixed(1024, "UpdateStatus checkOut = %d, checkIn = %d\n",
                                    checkoutFailed_.load() ? 1 : 0, checkinFailed_.load() ? 1 : 0));
    state_.store(kStateError);
  }
  if (loginFailed_.load()) state_.store(kStateError);
  // Set again in case the cycle cleared it while the failure was being recorded.
  if (assetErrorCode_.load() != kErrorNone) lastErrorCode_.store(assetErrorCode_.load());
}
