// The worker behind one job object: a thread that loads the transcode-wrapper plug-in, hands it
// the job, polls it once a second and has the results checked in.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/ParameterBlock.h"
#include "engine/XCmnThread.h"
#include "plugin/WLKWrapperAPI.h"

class AComposition;
class CLogger;
namespace Threads {
class Mutex;
}
namespace vyrqrk {
class CProjectNode;
class CQRKMain;
class CVyrException;
}  // namespace vyrqrk

// The job states the controller reports: the plug-in's states, and stopped and paused, which
// the controller sets itself when it forwards Stop and Pause.
enum JobState : int {
  kStateRunning = kWLKRunning,
  kStateComplete = kWLKComplete,
  kStateStopped = 4,
  kStateError = kWLKError,
  kStatePaused = 7,
  kStateNotInitialised = kWLKNotInitialised,
  kStateInitialising = kWLKInitialising,
  kStateInitFailed = kWLKInitFailed,
};

// One file the plug-in produced.
struct ResultItem {
  void* mob = nullptr;
  std::string path;
  int headFrame = 0;
};

class TranscodeController : public XCmn::Thread {
 public:
  TranscodeController(int controllerArgument, CLogger* logger, bool localReelscan, bool login,
                      bool wrapperOption, bool hostCallback, bool backgroundMode);
  ~TranscodeController() override;

  DWORD Run() override;

  bool Init(const std::string& guildhallName);
  bool InitializeIfPending();
  bool InitializeZYV();
  bool Setup(ParameterBlock& job);
  bool Go();
  bool Stop();
  bool Pause();
  bool Resume();
  int GetState() const;
  int GetPercent() const;
  void ResetPercent();
  int GetLastErrorCode() const { return lastErrorCode_.load(); }
  void SetLastErrorCode(int code) { lastErrorCode_.store(code); }
  std::string GetErrorString() const;
  void SetErrorString(const std::string& text);
  std::string GetResult() const;
  void SetResult(const std::string& text);
  // The plug-in's item index into path (capacity bytes, zero-filled first and always
  // terminated); 0 without a plug-in.
  int GetResultItem(void** mob, char* path, int capacity, int* headFrame, int index);
  void UnloadWrapper();
  // Asks the thread to end after its current cycle and cuts a media-engine initialisation short;
  // does not wait.
  void RequestStop() { stop_.store(true); }
  // Signals the thread to end and waits for it, for a bounded time; false when it did not end
  // (the object must then outlive the thread).
  bool Shutdown();
  void UpdateStatus();

  // Asset-server operations of the job.
  // Starts the client library (and with it the bridge); whether it runs.
  bool ZTHost(const std::string& note);
  // The project name as the server tells it; true in every case.
  bool ZTGetProjectName();
  bool ZTLogin(const std::string& host, const std::string& user, const std::string& password);
  std::string ZTCheckout(const std::string& moniker, const std::string& id,
                         const std::string& directory, const std::string& extension,
                         bool reportFailure);
  bool ZTCheckin();
  // One produced file checked in without a folder.
  bool ZTCheckIn(const std::string& path, int headFrame);
  // One produced composition into its folder, then the restriction descriptors of its sources.
  bool ZTMonikerCheckIn(const std::string& binaryFile, AComposition* composition, bool headFrame);
  void DeleteBackgroundFiles();
  // The six log lines of a client-library failure.
  void HandleExceptions(const vyrqrk::CVyrException& failure) const;
  // printf-formatted into 4,096 bytes and logged; a failure on the way logs a line saying so
  // in its place. Never throws.
  void LogFormatted(int level, const char* className, const char* function, const char* format,
                    ...) const __attribute__((format(printf, 5, 6)));
  // The local file a check-out of this controller writes: unique to the process and, within it,
  // to the controller.
  std::string CheckoutPath(const std::string& directory, const std::string& extension) const;

  // For tests and the asset-server operations.
  bool HasWrapper() const { return Wrapper() != nullptr; }
  bool EngineInitialised() const { return engineInitialised_.load(); }
  bool InitialisationPending() const { return initialisationPending_.load(); }
  bool Exited() const { return exited_.load(); }
  ParameterBlock Parameters() const;
  std::vector<ResultItem> ResultItems() const;
  const std::string& ProductDataLocation() const { return productDataLocation_; }

 private:
  void Log(const char* function, const std::string& message) const;
  WLKWrapperAPI* Wrapper() const { return m_WLKWrapperAPI.load(); }
  void RunCycles();
  void LoadWrapperLocked();
  // InitializeZYV's own work, for the one caller that runs it.
  void RunInitialisation();
  // The steps of Setup, controller mutex held: the job's parameters and the plug-in's reset; the
  // asset-server log-in when one is needed; the "DualMixdown" corrections (also made in the job
  // object's block) and their refusals; the source composition, local or checked out (false
  // without one); the plug-in's SetParams.
  void TakeJob(const ParameterBlock& job);
  bool LogIn();
  bool ApplyDualMixdownRules(ParameterBlock& job);
  bool LocateSource();
  bool HandParametersToWrapper();
  void CollectResultItems();
  bool WriteCheckinList();
  void SetState(int state) { state_.store(state); }
  // After a failed client-library call: its failure in the six-line form, when one is recorded.
  void LogLastClientFailure() const;
  // A failed asset-server step: the job's error code and text, kept until the next job.
  void SetAssetFailure(int code, const std::string& text);

  // The plug-in object; owned, deleted through its virtual destructor. Set and cleared under
  // the controller mutex; the thread's pending check reads it without.
  std::atomic<WLKWrapperAPI*> m_WLKWrapperAPI{nullptr};
  int controllerArgument_;
  ParameterBlock params_;
  std::atomic<int> state_{kStateNotInitialised};
  std::atomic<int> lastErrorCode_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> exited_{false};
  std::string errorText_;
  std::string resultText_;
  std::string firstPassCompletionText_;
  std::atomic<int> percent_{0};
  std::atomic<bool> engineInitialised_{false};
  std::atomic<bool> initialisationPending_{false};
  std::atomic<bool> initialising_{false};
  CLogger* logger_;
  std::string productDataLocation_;
  std::string projectName_;
  std::atomic<bool> checkinDone_{true};
  std::atomic<bool> checkinFailed_{false};
  std::atomic<bool> checkoutFailed_{false};
  bool localReelscan_;
  bool wrapperOption_;
  std::unique_ptr<Threads::Mutex> mutex_;
  std::vector<ResultItem> resultItems_;
  std::string reelscanUrl_;
  bool hostCallback_;
  std::string pictureCheckoutFile_;
  std::string compositionCheckoutFile_;
  std::string lastLoginHost_;
  std::string lastLoginUser_;
  std::string lastLoginPassword_;
  std::string replacementCharacter_ = "none";
  bool login_;
  // The client library's main object (the factory keeps it) and the job's project node (owned;
  // kept from job to job so that the session can be reused).
  vyrqrk::CQRKMain* qrkMain_ = nullptr;
  vyrqrk::CProjectNode* projectNode_ = nullptr;
  std::string headframePicturePath_;
  std::atomic<bool> loginFailed_{false};
  std::atomic<int> assetErrorCode_{0};
};
