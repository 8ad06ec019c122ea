/*
 * Plays a transcode job as a state machine that moves only when GetState is polled. Initialize
 * starts the scripted initialisation states, SetParams stores the job, Start opens a pass, and
 * each further poll takes one percent until FinishLocked copies the composition and sets the
 * results. Operations record their call first and then work under lock_, which guards phase_,
 * state_ and the result fields. phase_ decides what a poll does, while state_ is what the caller
 * gets to see. Exceptions are caught, recorded and replaced by a fallback result.
 */
#include "plugin/WLKTranscodeWrapper.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "plugin/WLKCallRecord.h"
#include "plugin/WLKCompositionCopy.h"
#include "standins/zyvCompositions.h"

namespace {

using wlk::FlagArg;
using wlk::IntArg;
using wlk::PointerArg;
using wlk::TextArg;

constexpr int kStopped = 4;
constexpr int kPaused = 7;
// The error code of a failed copy, whatever error code the script holds.
constexpr int kCopyFailedCode = 1;

void RecordFault(const char* slot, const char* what) noexcept {
  // RecordCall itself does not throw, but its argument list is built out here and may run out of
  // memory.
  try {
    wlk::RecordCall("Exception", {slot, what});
  } catch (...) {
  }
}

// No exception may leave a slot: the engine calls through a plain table of virtual operations.
template <typename Body>
void Guarded(const char* slot, Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    RecordFault(slot, e.what());
  } catch (...) {
    RecordFault(slot, "unknown exception");
  }
}

// As Guarded, for operations with a result: the caller gets fallback once the fault is on record.
template <typename Result, typename Body>
Result GuardedResult(const char* slot, Result fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    RecordFault(slot, e.what());
  } catch (...) {
    RecordFault(slot, "unknown exception");
  }
  return fallback;
}

// Writes text, cut to fit, with its terminator into a buffer of capacity bytes.
void CopyOut(const std::string& text, char* buffer, std::size_t capacity) {
  // A zero capacity must stop here, as capacity - 1 below would wrap round to a huge length.
  if (buffer == nullptr || capacity == 0) return;
  std::size_t length = std::min(text.size(), capacity - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

// The entry at index, or the last one once index runs past the end: for {101, 0}, index 5 gives 0.
// steps must not be empty, since size() - 1 would wrap; both callers see to that. The result
// refers into steps, which must outlive its use.
template <typename T>
const T& Step(const std::vector<T>& steps, std::size_t index) {
  return steps[std::min(index, steps.size() - 1)];
}

bool IsInitialisationState(int state) {
  return state == kWLKNotInitialised || state == kWLKInitialising || state == kWLKInitFailed;
}

}  // namespace

WLKTranscodeWrapper::WLKTranscodeWrapper() = default;

WLKTranscodeWrapper::~WLKTranscodeWrapper() { wlk::RecordCall("Destructor", {}); }

void WLKTranscodeWrapper::Initialize(CLogger* logger, std::string guildhallName,
                                     bool localReelscan, bool wrapperOption, bool hostCallback,
                                     bool backgroundMode) {
  Guarded("Initialize", [&] {
    wlk::RecordCall("Initialize", {PointerArg(logger), guildhallName, FlagArg(localReelscan),
                                   FlagArg(wrapperOption), FlagArg(hostCallback),
                                   FlagArg(backgroundMode)});
    std::lock_guard<std::mutex> guard(lock_);
    // Nothing is initialised yet at this point: the polls of GetState play the scripted states
    // from the first one and switch to Idle after the last. Calling Initialize again replays them.
    phase_ = Phase::Initialising;
    initStep_ = 0;
    state_ = kWLKInitialising;
  });
}

void WLKTranscodeWrapper::SetRSCConnectionURL(std::string url) {
  Guarded("SetRSCConnectionURL", [&] {
    // The record takes its own copy of url, so this has to stay ahead of the move.
    wlk::RecordCall("SetRSCConnectionURL", {url});
    std::lock_guard<std::mutex> guard(lock_);
    rscUrl_ = std::move(url);
  });
}

bool WLKTranscodeWrapper::SetParams(
    const char* workspace, const char* audioWorkspace, const char* dualWorkspace,
    const char* metadataFile, const char* localOutputMoniker, const char* uniqueMobId,
    const char* transcodeMode, const char* sourceVideoQuality, const char* targetVideoQuality,
    const char* dualTargetVideoQuality, const char* targetProjectType,
    const char* targetStereoProjectType, const char* segmentList,
    const char* guildhallOrReelscanUrl, bool forceRetry, const char* targetAspectRatio,
    const char* dualTargetAspectRatio, const char* targetAudioQuality,
    const char* dualTargetAudioQuality, const char* targetAudioSampleRate,
    const char* targetAudioTrackMapping, const char* metadataFileAgain, bool wrapperOption,
    const char* replacementCharacter, bool smokeTest, bool backgroundMode,
    bool remoteNewsEditingMode, const char* sourceOffset, bool bakeInSourceFormat,
    bool bakeInSourceColour, bool newMaster, const char* localRoot, const char* checkinFolder,
    bool allDisks) {
  return GuardedResult("SetParams", false, [&] {
    wlk::RecordCall(
        "SetParams",
        {TextArg(workspace), TextArg(audioWorkspace), TextArg(dualWorkspace),
         TextArg(metadataFile), TextArg(localOutputMoniker), TextArg(uniqueMobId),
         TextArg(transcodeMode), TextArg(sourceVideoQuality), TextArg(targetVideoQuality),
         TextArg(dualTargetVideoQuality), TextArg(targetProjectType),
         TextArg(targetStereoProjectType), TextArg(segmentList),
         TextArg(guildhallOrReelscanUrl), FlagArg(forceRetry), TextArg(targetAspectRatio),
         TextArg(dualTargetAspectRatio), TextArg(targetAudioQuality),
         TextArg(dualTargetAudioQuality), TextArg(targetAudioSampleRate),
         TextArg(targetAudioTrackMapping), TextArg(metadataFileAgain), FlagArg(wrapperOption),
         TextArg(replacementCharacter), FlagArg(smokeTest), FlagArg(backgroundMode),
         FlagArg(remoteNewsEditingMode), TextArg(sourceOffset), FlagArg(bakeInSourceFormat),
         FlagArg(bakeInSourceColour), FlagArg(newMaster), TextArg(localRoot),
         TextArg(checkinFolder), FlagArg(allDisks)});
    WLKScript script = wlk::CurrentScript();
    std::lock_guard<std::mutex> guard(lock_);
    // Null texts are kept as empty strings, because a std::string must not be built from a null
    // pointer.
    composition_ = metadataFile != nullptr ? metadataFile : "";
    outputMoniker_ = localOutputMoniker != nullptr ? localOutputMoniker : "";
    mode_ = transcodeMode != nullptr ? transcodeMode : "";
    // A null or empty target video quality marks the job as audio only, which FinishLocked turns
    // into a head frame of 1.
    audioOnly_ = targetVideoQuality == nullptr || targetVideoQuality[0] == '\0';
    // The job is stored even when the script makes this answer false.
    return script.setParamsResult;
  });
}

void WLKTranscodeWrapper::SetMode(const char* mode) {
  Guarded("SetMode", [&] {
    wlk::RecordCall("SetMode", {TextArg(mode)});
    std::lock_guard<std::mutex> guard(lock_);
    mode_ = mode != nullptr ? mode : "";
  });
}

void WLKTranscodeWrapper::Start() {
  Guarded("Start", [&] {
    wlk::RecordCall("Start", {});
    std::lock_guard<std::mutex> guard(lock_);
    // Without a ready media engine there is nothing to run the job on.
    if (!MediaEngineReadyLocked()) return;
    // Counts from 1 for the first Start after a Reset; FinishLocked picks the completion text by
    // it.
    ++passes_;
    percentStep_ = 0;
    percent_ = 0;
    errorCode_ = 0;
    completionText_.clear();
    items_.clear();
    state_ = kWLKRunning;
    phase_ = Phase::Running;
  });
}

void WLKTranscodeWrapper::Stop() {
  Guarded("Stop", [&] {
    wlk::RecordCall("Stop", {});
    const bool ignored = wlk::CurrentScript().keepRunningAfterStop;
    std::lock_guard<std::mutex> guard(lock_);
    // An ignored stop leaves the phase at Running, so later polls carry the job to its normal end.
    // One that takes effect goes to Idle, where polls no longer advance and GetState keeps
    // answering kStopped.
    if (!MediaEngineReadyLocked() || ignored) return;
    phase_ = Phase::Idle;
    state_ = kStopped;
  });
}

void WLKTranscodeWrapper::Reset() {
  Guarded("Reset", [&] {
    wlk::RecordCall("Reset", {});
    std::lock_guard<std::mutex> guard(lock_);
    // Before initialisation has finished, phase and state stay as they are, so a Reset in the
    // middle of it does not cut the scripted states short.
    if (phase_ == Phase::Running || phase_ == Phase::Paused || phase_ == Phase::Idle) {
      phase_ = Phase::Idle;
      state_ = idleState_;
    }
    percentStep_ = 0;
    percent_ = 0;
    passes_ = 0;
    errorCode_ = 0;
    errorText_.clear();
    completionText_.clear();
    mode_.clear();
    composition_.clear();
    outputMoniker_.clear();
    items_.clear();
  });
}

void WLKTranscodeWrapper::Pause() {
  Guarded("Pause", [&] {
    wlk::RecordCall("Pause", {});
    std::lock_guard<std::mutex> guard(lock_);
    // percentStep_ is left alone, so after Resume the next poll takes the percent that was due.
    // Polls made while paused use none up.
    if (phase_ != Phase::Running) return;
    phase_ = Phase::Paused;
    state_ = kPaused;
  });
}

void WLKTranscodeWrapper::Resume() {
  Guarded("Resume", [&] {
    wlk::RecordCall("Resume", {});
    std::lock_guard<std::mutex> guard(lock_);
    if (phase_ != Phase::Paused) return;
    phase_ = Phase::Running;
    state_ = kWLKRunning;
  });
}

int WLKTranscodeWrapper::GetState() {
  return GuardedResult("GetState", static_cast<int>(kWLKError), [&] {
    wlk::RecordCall("GetState", {});
    std::lock_guard<std::mutex> guard(lock_);
    return PollLocked();
  });
}

void WLKTranscodeWrapper::SetState(int state) {
  Guarded("SetState", [&] {
    wlk::RecordCall("SetState", {IntArg(state)});
    std::lock_guard<std::mutex> guard(lock_);
    // idleState_ keeps its value, so a later Reset still returns to the state initialisation ended
    // in. During initialisation the next poll overwrites what is set here.
    state_ = state;
    // A state set from outside ends the pass; before initialisation the media engine's own
    // states still rule.
    if (phase_ == Phase::Running || phase_ == Phase::Paused) phase_ = Phase::Idle;
  });
}

int WLKTranscodeWrapper::GetPercent() {
  return GuardedResult("GetPercent", 0, [&] {
    wlk::RecordCall("GetPercent", {});
    std::lock_guard<std::mutex> guard(lock_);
    // Reading does not advance the job; the value changes with the polls of GetState.
    return percent_;
  });
}

void WLKTranscodeWrapper::ResetPercent() {
  Guarded("ResetPercent", [&] {
    wlk::RecordCall("ResetPercent", {});
    std::lock_guard<std::mutex> guard(lock_);
    // Clears the reported figure but not the position in the script: with the default percents, a
    // reset after 40 reads 0 and the next poll gives 60.
    percent_ = 0;
  });
}

int WLKTranscodeWrapper::GetLastError() {
  return GuardedResult("GetLastError", 0, [&] {
    wlk::RecordCall("GetLastError", {});
    std::lock_guard<std::mutex> guard(lock_);
    return errorCode_;
  });
}

void WLKTranscodeWrapper::GetErrorText(int code, char* buffer) {
  Guarded("GetErrorText", [&] {
    wlk::RecordCall("GetErrorText", {IntArg(code)});
    std::lock_guard<std::mutex> guard(lock_);
    // code is recorded but does not select the text. The caller's buffer must have room for
    // kWLKTextBufferSize bytes; a null buffer is skipped.
    CopyOut(errorText_, buffer, kWLKTextBufferSize);
  });
}

void WLKTranscodeWrapper::SetErrorText(const char* text) {
  Guarded("SetErrorText", [&] {
    wlk::RecordCall("SetErrorText", {TextArg(text)});
    std::lock_guard<std::mutex> guard(lock_);
    errorText_ = text != nullptr ? text : "";
  });
}

void WLKTranscodeWrapper::GetCompletionText(char* buffer) {
  Guarded("GetCompletionText", [&] {
    wlk::RecordCall("GetCompletionText", {});
    std::lock_guard<std::mutex> guard(lock_);
    CopyOut(completionText_, buffer, kWLKTextBufferSize);
  });
}

void WLKTranscodeWrapper::SetCompletionText(const char* text) {
  Guarded("SetCompletionText", [&] {
    wlk::RecordCall("SetCompletionText", {TextArg(text)});
    std::lock_guard<std::mutex> guard(lock_);
    completionText_ = text != nullptr ? text : "";
  });
}

int WLKTranscodeWrapper::GetResultItem(void** mobReference, char* path, int* headFrame,
                                       int index) {
  return GuardedResult("GetResultItem", 0, [&] {
    wlk::RecordCall("GetResultItem", {IntArg(index)});
    std::lock_guard<std::mutex> guard(lock_);
    // The sign is tested first, as a negative index would turn into a very large one in the cast.
    bool exists = index >= 0 && static_cast<std::size_t>(index) < items_.size();
    WLKResultItemScript item = exists ? items_[static_cast<std::size_t>(index)]
                                      : WLKResultItemScript{};
    // An index out of range still fills the outputs, with a null reference, head frame 0 and an
    // empty path, so the caller never reads stale values. path must have room for
    // kWLKResultPathMax bytes.
    if (mobReference != nullptr) *mobReference = item.mob;
    if (headFrame != nullptr) *headFrame = item.headFrame;
    CopyOut(item.path, path, kWLKResultPathMax);
    return exists ? 1 : 0;
  });
}

void WLKTranscodeWrapper::BeginUnload() {
  Guarded("BeginUnload", [&] { wlk::RecordCall("BeginUnload", {}); });
}

void WLKTranscodeWrapper::EndUnload() {
  Guarded("EndUnload", [&] { wlk::RecordCall("EndUnload", {}); });
}

bool WLKTranscodeWrapper::MediaEngineReadyLocked() const {
  // idleState_ is tested rather than state_, which jobs and SetState change later. If the scripted
  // states end in kWLKInitFailed, the phase does reach Idle, yet Start and Stop still have no
  // effect.
  return phase_ != Phase::NotInitialised && phase_ != Phase::Initialising &&
         !IsInitialisationState(idleState_);
}

// Takes one step of the current phase and returns the state after it. The caller must hold lock_.
int WLKTranscodeWrapper::PollLocked() {
  switch (phase_) {
    case Phase::Initialising: {
      // Fetched at each poll, so a script changed in mid-job counts from the next poll.
      // CurrentScript takes the record's own lock while lock_ is held; that cannot deadlock, as no
      // code takes lock_ while holding the other.
      WLKScript script = wlk::CurrentScript();
      // An empty list stands for a single 0, because Step needs an entry and initialisation must
      // come to an end.
      const std::vector<int> states = script.initStates.empty() ? std::vector<int>{0}
                                                                : script.initStates;
      state_ = Step(states, initStep_);
      // With {101, 0} the first poll answers 101 and leaves initStep_ at 1; the second answers 0,
      // reaches 2 and ends initialisation with idleState_ 0.
      if (++initStep_ >= states.size()) {
        phase_ = Phase::Idle;
        idleState_ = state_;
      }
      break;
    }
    case Phase::Running: {
      WLKScript script = wlk::CurrentScript();
      // The six default percents take six polls, all answering kWLKRunning; the seventh finishes
      // the pass and answers the final state. With no percents the first poll finishes it.
      if (percentStep_ < script.percents.size()) {
        percent_ = script.percents[percentStep_++];
      } else {
        FinishLocked(script);
      }
      break;
    }
    case Phase::NotInitialised:
    case Phase::Paused:
    case Phase::Idle:
      break;
  }
  return state_;
}

// Ends the pass and sets its results. Runs with lock_ held, so other operations that need the lock
// wait until the copy is done.
void WLKTranscodeWrapper::FinishLocked(const WLKScript& script) {
  // Set first, so that the early return or an exception below leaves the pass ended and the next
  // poll does not copy again.
  phase_ = Phase::Idle;
  std::vector<WLKResultItemScript> produced;
  if (script.copyComposition) {
    std::string output = wlk::OutputPathFor(composition_, outputMoniker_);
    std::string failure;
    if (!wlk::CopyCompositionFile(composition_, output, &failure)) {
      // A failed copy overrides the script's finalState, error code and error text. Scripted items
      // are still listed; without them the list stays empty, as Start left it.
      state_ = kWLKError;
      errorCode_ = kCopyFailedCode;
      errorText_ = failure;
      if (script.useScriptedItems) items_ = script.items;
      return;
    }
    // The produced composition as the media engine knows it, depending on the source it was
    // made from; an audio-only result asks for a head-frame picture.
    produced.push_back(WLKResultItemScript{output, audioOnly_ ? 1 : 0,
                                           ZyvDeriveComposition(composition_.c_str(),
                                                                output.c_str())});
  }
  // Scripted items replace the produced one rather than join it. With the copy switched off and no
  // scripted items, the list is empty.
  items_ = script.useScriptedItems ? script.items : produced;
  state_ = script.finalState;
  if (state_ == kWLKError) {
    errorCode_ = script.errorCode;
    errorText_ = script.errorText;
  } else if (!script.completionTexts.empty()) {
    // Pass 1 takes the first text; with two texts, pass 3 gives index 2, which Step cuts back to
    // the second. The lower bound of 0 keeps the cast from wrapping.
    std::size_t pass = static_cast<std::size_t>(std::max(passes_ - 1, 0));
    completionText_ = Step(script.completionTexts, pass);
  }
}
