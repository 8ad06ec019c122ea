// What the engine expects of the transcode-wrapper plug-in "WLKTranscodeWrapper": the same three
// exported C functions as the engine itself, and an object whose virtual operations occupy the
// slots below, in declaration order. Slots 1, 9 and 21 are never called.
#pragma once

#include <string>

class CLogger;

// Plug-in states as GetState reports them.
enum WLKState : int {
  kWLKRunning = 1,
  kWLKComplete = 2,
  kWLKError = 6,
  kWLKNotInitialised = 100,
  kWLKInitialising = 101,
  kWLKInitFailed = 103,
};

// Sizes of the engine's buffers that the plug-in writes into.
constexpr int kWLKTextBufferSize = 512;        // GetErrorText, GetCompletionText
constexpr int kWLKResultPathMax = 256;         // GetResultItem path, terminator included

class WLKWrapperAPI {
 public:
  virtual ~WLKWrapperAPI() = default;                                           // 0
  virtual void Reserved1() {}                                                   // 1
  virtual void Initialize(CLogger* logger, std::string guildhallName, bool localReelscan,
                          bool wrapperOption, bool hostCallback, bool backgroundMode) = 0;  // 2
  virtual void SetRSCConnectionURL(std::string url) = 0;                        // 3
  virtual bool SetParams(const char* workspace, const char* audioWorkspace,
                         const char* dualWorkspace, const char* metadataFile,
                         const char* localOutputMoniker, const char* uniqueMobId,
                         const char* transcodeMode, const char* sourceVideoQuality,
                         const char* targetVideoQuality, const char* dualTargetVideoQuality,
                         const char* targetProjectType, const char* targetStereoProjectType,
                         const char* segmentList, const char* guildhallOrReelscanUrl,
                         bool forceRetry, const char* targetAspectRatio,
                         const char* dualTargetAspectRatio, const char* targetAudioQuality,
                         const char* dualTargetAudioQuality, const char* targetAudioSampleRate,
                         const char* targetAudioTrackMapping, const char* metadataFileAgain,
                         bool wrapperOption, const char* replacementCharacter, bool smokeTest,
                         bool backgroundMode, bool remoteNewsEditingMode, const char* sourceOffset,
                         bool bakeInSourceFormat, bool bakeInSourceColour, bool newMaster,
                         const char* localRoot, const char* checkinFolder,
                         bool allDisks) = 0;                                    // 4
  virtual void SetMode(const char* mode) = 0;                                   // 5
  virtual void Start() = 0;                                                     // 6
  virtual void Stop() = 0;                                                      // 7
  virtual void Reset() = 0;                                                     // 8
  virtual void Reserved9() {}                                                   // 9
  virtual void Pause() = 0;                                                     // 10
  virtual void Resume() = 0;                                                    // 11
  virtual int GetState() = 0;                                                   // 12
  virtual void SetState(int state) = 0;                                         // 13
  virtual int GetPercent() = 0;                                                 // 14
  virtual void ResetPercent() = 0;                                              // 15
  virtual int GetLastError() = 0;                                               // 16
  virtual void GetErrorText(int code, char* buffer) = 0;                        // 17: 512 bytes
  virtual void SetErrorText(const char* text) = 0;                              // 18
  virtual void GetCompletionText(char* buffer) = 0;                             // 19: 512 bytes
  virtual void SetCompletionText(const char* text) = 0;                         // 20
  virtual void Reserved21() {}                                                  // 21
  // path: a buffer of at least kWLKResultPathMax bytes.
  virtual int GetResultItem(void** mobReference, char* path, int* headFrame, int index) = 0;  // 22
  virtual void BeginUnload() = 0;                                               // 23
  virtual void EndUnload() = 0;                                                 // 24
};

// The plug-in's exported functions, as the loader looks them up.
typedef int (*WLKCheckAPIVersionFn)(const char* version);
typedef WLKWrapperAPI* (*WLKCreateAPIFn)();
typedef void (*WLKDeleteAPIFn)(WLKWrapperAPI* object);
