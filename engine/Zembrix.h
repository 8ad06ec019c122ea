// The job object a host drives: it keeps the job parameters, the engine log and one
// TranscodeController, and forwards start, stop, pause and resume to it under the job mutex.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/ParameterBlock.h"
#include "engine/ZembrixAPI.h"

class CLogger;
class TranscodeController;
namespace Threads {
class Mutex;
}

class Zembrix : public ZembrixAPI {
 public:
  explicit Zembrix(int controllerArgument);
  // Ends a controller that is still running as Destroy would, then deletes the engine log.
  ~Zembrix() override;
  Zembrix(const Zembrix&) = delete;
  Zembrix& operator=(const Zembrix&) = delete;

  char* GetAPIVersion(char* buffer) override;
  char* GetReleaseVersion(char* buffer) override;
  int CommonZembrixInit(std::string instanceName, std::string guildhallName,
                        KvLogCallback callback) override;
  int InitAPI(std::string guildhallName, KvLogCallback callback, bool hostCallback) override;
  int InitAPI_2(std::string instanceName, std::string guildhallName, KvLogCallback callback,
                bool hostCallback) override;
  int Destroy() override;
  int SetParam(const char* key, const char* value) override;
  int GetParam(const char* key, char* buffer) override;
  int Start() override;
  int Stop() override;
  int Delete() override;
  int Pause() override;
  int Resume() override;
  int GetState() override;
  int GetStateString(int state, char* buffer) override;
  int GetPercentCompleted() override;
  int GetLastError() override;
  void GetErrorString(int code, char* buffer) override;
  int SetTargetVideoFormat(const char* text) override;
  int SetMetadataFile(const char* text) override;
  int SetOutputMoniker(const char* text) override;
  int SetWorkspace(const char* text) override;
  int SetWorkspaceAudio(const char* text) override;
  int SetMode(const char* text) override;
  int SetVideoTimecodeFormat(const char* text) override;
  int SetResultMetadataPath(const char* text) override;
  bool CheckParamChange(const char* storedValue, const char* newValue) override;
  bool Log(int level, std::string file, std::string function, std::string message) override;
  void SetError(int code, std::string text) override;
  int SetLastErrorCode(int code) override;
  void SetErrorString(std::string text) override;

  // What tests and the JNI layer may read.
  const ParameterBlock& Parameters() const { return params_; }
  TranscodeController* Controller() const { return m_pTranscodeController.get(); }
  CLogger* Logger() const { return logger_.get(); }
  bool MixerFlag() const { return mixer_; }
  bool LoginFlag() const { return login_; }
  bool LocalReelscanFlag() const { return localReelscan_; }
  bool WrapperOptionFlag() const { return wrapperOption_; }
  bool BackgroundMode() const { return backgroundMode_; }
  bool RemoteNewsEditingMode() const { return remoteNewsEditingMode_; }
  bool HostCallbackFlag() const { return hostCallback_ != 0; }
  int HostRowIndex() const { return hostRow_; }

 private:
  // Writes one line through the logger: level 1, file ".\Zembrix", function "Zembrix::" + name.
  void LogLine(const char* operation, const std::string& message);
  void ResetForNewJob();
  void SwitchToLocalHostSettings();
  // Creates the controller when none exists and starts its thread; job mutex held.
  void CreateController(bool backgroundMode);
  void ApplyHostRow(int row);
  // Runs read on the controller under the controller guard; false without a controller. The
  // reads of state and errors go this way rather than through the job mutex, which a Start or
  // Stop waiting on the plug-in may hold for long.
  template <typename Read>
  bool ReadController(Read read);
  // Stores or clears the controller under the controller guard; job mutex held.
  void ReplaceController(std::unique_ptr<TranscodeController> controller);

  std::unique_ptr<TranscodeController> m_pTranscodeController;
  // Guards the controller pointer for the readers that do not take the job mutex; changed only
  // with the job mutex held as well.
  std::mutex controllerGuard_;
  // A controller whose thread did not end is left alive, and the log it writes to with it.
  bool controllerAbandoned_ = false;
  int controllerArgument_;
  std::atomic<int> lastErrorCode_{0};
  std::string lastErrorText_;
  ParameterBlock params_;
  std::atomic<int> state_;
  std::unique_ptr<CLogger> logger_;
  bool mixer_ = true;
  bool login_ = true;
  bool localReelscan_ = false;
  bool wrapperOption_ = true;
  bool backgroundMode_ = false;
  bool remoteNewsEditingMode_ = false;
  std::unique_ptr<Threads::Mutex> mutex_;
  unsigned char hostCallback_ = 0;
  int hostRow_ = 0;
};
