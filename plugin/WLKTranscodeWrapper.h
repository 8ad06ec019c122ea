// The reference plug-in object: a stand-in for the maker's transcode wrapper that "transcodes" by
// copying the job's composition file, driven by the engine's polls and steered by WLKScript.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "plugin/WLKWrapperAPI.h"
#include "plugin/WLKScript.h"

class WLKTranscodeWrapper : public WLKWrapperAPI {
 public:
  WLKTranscodeWrapper();
  ~WLKTranscodeWrapper() override;

  void Initialize(CLogger* logger, std::string guildhallName, bool localReelscan,
                  bool wrapperOption, bool hostCallback, bool backgroundMode) override;
  void SetRSCConnectionURL(std::string url) override;
  bool SetParams(const char* workspace, const char* audioWorkspace, const char* dualWorkspace,
                 const char* metadataFile, const char* localOutputMoniker,
                 const char* uniqueMobId, const char* transcodeMode,
                 const char* sourceVideoQuality, const char* targetVideoQuality,
                 const char* dualTargetVideoQuality, const char* targetProjectType,
                 const char* targetStereoProjectType, const char* segmentList,
                 const char* guildhallOrReelscanUrl, bool forceRetry,
                 const char* targetAspectRatio, const char* dualTargetAspectRatio,
                 const char* targetAudioQuality, const char* dualTargetAudioQuality,
                 const char* targetAudioSampleRate, const char* targetAudioTrackMapping,
                 const char* metadataFileAgain, bool wrapperOption,
                 const char* replacementCharacter, bool smokeTest, bool backgroundMode,
                 bool remoteNewsEditingMode, const char* sourceOffset, bool bakeInSourceFormat,
                 bool bakeInSourceColour, bool newMaster, const char* localRoot,
                 const char* checkinFolder, bool allDisks) override;
  void SetMode(const char* mode) override;
  void Start() override;
  void Stop() override;
  void Reset() override;
  void Pause() override;
  void Resume() override;
  int GetState() override;
  void SetState(int state) override;
  int GetPercent() override;
  void ResetPercent() override;
  int GetLastError() override;
  void GetErrorText(int code, char* buffer) override;
  void SetErrorText(const char* text) override;
  void GetCompletionText(char* buffer) override;
  void SetCompletionText(const char* text) override;
  int GetResultItem(void** mobReference, char* path, int* headFrame, int index) override;
  void BeginUnload() override;
  void EndUnload() override;

 private:
  // Idle: initialised and not advancing (before a job, after it finished or was stopped).
  enum class Phase { NotInitialised, Initialising, Idle, Running, Paused };

  int PollLocked();
  void FinishLocked(const WLKScript& script);
  bool MediaEngineReadyLocked() const;

  std::mutex lock_;
  Phase phase_ = Phase::NotInitialised;
  int state_ = kWLKNotInitialised;
  int idleState_ = kWLKNotInitialised;  // where Reset returns to: the state initialisation ended in
  std::size_t initStep_ = 0;
  std::size_t percentStep_ = 0;  // percents consumed by the polls of the current pass
  int percent_ = 0;
  int passes_ = 0;
  int errorCode_ = 0;
  std::string errorText_;
  std::string completionText_;
  std::string mode_;
  std::string rscUrl_;
  std::string composition_;     // SetParams argument 4
  std::string outputMoniker_;   // SetParams argument 5
  bool audioOnly_ = false;      // no target video format
  std::vector<WLKResultItemScript> items_;
};
