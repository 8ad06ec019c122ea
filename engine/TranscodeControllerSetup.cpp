// The controller's preparation of one job: parameters, plug-in and media engine, log-in, the
// "DualMixdown" selections, the source composition, and the plug-in's SetParams.
#include <cstring>

#include "engine/CLogger.h"
#include "engine/ErrorCodes.h"
#include "engine/FixedFormat.h"
#include "engine/TranscodeController.h"
#include "engine/ValueForms.h"
#include "platform/files.h"
#include "standins/Strandel.h"

namespace {

// Selects the modes for which LocateSource leaves the id empty and also checks out a "jpg" next to
// the composition.
bool IsMixdownFamily(const std::string& mode) {
  return EqualsUpperCased(mode, "Mixdown") || EqualsUpperCased(mode, "DualMixdown") ||
         EqualsUpperCased(mode, "CrossRate");
}

// The length test must come first: for "aaf", size() - 4 would wrap round to a huge position and
// substr would throw.
bool EndsWithAafIgnoringCase(const std::string& text) {
  return text.size() >= 4 && EqualsUpperCased(text.substr(text.size() - 4), ".aaf");
}

const char* TrueFalse(bool flag) { return flag ? "true" : "false"; }

}  // namespace

// Runs the steps in a fixed order and gives up at the first that fails. The result is false when
// initialisation, log-in, the dual selections or the source fail; otherwise it is the plug-in's
// own answer to SetParams. The job is not started here; that is left to Go.
bool TranscodeController::Setup(ParameterBlock& job) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  TakeJob(job);

  // RunInitialisation gives up only its own hold between polls. If this one stayed, the mutex
  // would remain taken through the whole wait, and a controller thread already initialising could
  // not reclaim it to finish.
  hold.Release();
  bool ready = InitializeZYV();
  hold.Reclaim();

  // LocateSource judges success by this field being non-empty, so a path that came in with the job
  // must not pass for a located source.
  params_.Text(kFieldMetadataFile).clear();
  if (!ready) return false;
  if (!LogIn()) return false;
  if (EqualsUpperCased(params_.Text(kFieldTranscodeMode), "DualMixdown") &&
      !ApplyDualMixdownRules(job)) {
    return false;
  }
  if (!LocateSource()) {
    // UpdateStatus turns this flag into kStateError in each cycle in which a plug-in is loaded; Go
    // resets it.
    checkoutFailed_.store(true);
    return false;
  }
  // InitializeZYV has already run, so in this call the replacement name does not reach the
  // engine's initialisation, only what reads params_ from here on. The job object's block keeps
  // its own name.
  if (!reelscanUrl_.empty()) params_.Text(kFieldGuildhallName) = reelscanUrl_;
  return HandParametersToWrapper();
}

// The caller holds the mutex. A failed load is only recorded in the state and error code, not
// returned, so later steps test the plug-in pointer again.
void TranscodeController::TakeJob(const ParameterBlock& job) {
  // Replacing the whole block also drops what the previous job changed in it, such as the mode
  // "DualMixdown1" set by UpdateStatus.
  params_ = job;
  if (m_WLKWrapperAPI == nullptr) {
    LoadWrapperLocked();
    if (m_WLKWrapperAPI == nullptr) {
      state_.store(kStateInitFailed);
      lastErrorCode_.store(kErrorWrapperLoad);
    }
  }
  errorText_.clear();
  // Left set, these two would make UpdateStatus report the previous job's failure again in its
  // next cycle.
  loginFailed_.store(false);
  assetErrorCode_.store(kErrorNone);
  if (m_WLKWrapperAPI != nullptr) Wrapper()->Reset();
}

// With login_ set a log-in is always tried. Without it, only a background job that names a user
// logs in; a background job with an empty user name goes on and counts as successful.
bool TranscodeController::LogIn() {
  ParameterBlock& p = params_;
  if (!login_ && !(p.Flag(kFieldBackgroundMode) && !p.Text(kFieldUserName).empty())) return true;
  // An exception in the log-in is logged and does not stop the setup by itself; a refused
  // log-in does.
  bool loggedIn = true;
  try {
    loggedIn = ZTLogin(p.Text(kFieldSourceHost), p.Text(kFieldUserName), p.Text(kFieldPassword));
  } catch (...) {
    Log("ZTLogin", FormatFixed(1024, "ZTLogin failed after %d tries\n", 1));
  }
  if (!loggedIn) loginFailed_.store(true);
  return loggedIn;
}

// Reduces the two selections to what really needs a second pass. Example: workspace "A" with no
// dual one, video "" and dual "X", audio "Y" and dual "Y". The dual workspace becomes "A", "X"
// moves to the primary video, the repeated "Y" is dropped, and with no dual quality left the mode
// becomes "Mixdown".
bool TranscodeController::ApplyDualMixdownRules(ParameterBlock& job) {
  ParameterBlock& p = params_;
  // The job object's block takes the same corrections, so that GetParam shows what runs.
  auto assign = [&](ParameterField field, const std::string& value) {
    // The value may be a reference into params_, so it is copied before either block is written.
    std::string copy = value;
    job.Text(field) = copy;
    p.Text(field) = copy;
  };
  // These are references, so the comparison further down sees the values filled in here. At most
  // one of the two assignments acts; two empty workspaces stay empty and count as equal.
  const std::string& workspace = p.Text(kFieldWorkspace);
  const std::string& dualWorkspace = p.Text(kFieldDualWorkspace);
  if (workspace.empty() && !dualWorkspace.empty()) assign(kFieldWorkspace, dualWorkspace);
  if (dualWorkspace.empty() && !workspace.empty()) assign(kFieldDualWorkspace, workspace);
  if (workspace == dualWorkspace) {
    if (p.Text(kFieldTargetVideoQuality).empty() &&
        !p.Text(kFieldDualTargetVideoQuality).empty()) {
      assign(kFieldTargetVideoQuality, p.Text(kFieldDualTargetVideoQuality));
      assign(kFieldDualTargetVideoQuality, "");
    }
    if (p.Text(kFieldTargetAudioQuality).empty() &&
        !p.Text(kFieldDualTargetAudioQuality).empty()) {
      assign(kFieldTargetAudioQuality, p.Text(kFieldDualTargetAudioQuality));
      assign(kFieldDualTargetAudioQuality, "");
    }
  } else {
    // With different workspaces a lone dual quality cannot be moved to the primary, as that would
    // change where it is written, so the job is refused. Video is tested first and only one
    // message is kept.
    const char* failure = nullptr;
    if (p.Text(kFieldTargetVideoQuality).empty() &&
        !p.Text(kFieldDualTargetVideoQuality).empty()) {
      failure = "Dual video selected without a primary selected";
    } else if (p.Text(kFieldTargetAudioQuality).empty() &&
               !p.Text(kFieldDualTargetAudioQuality).empty()) {
      failure = "Dual audio selected without a primary selected";
    }
    if (failure != nullptr) {
      errorText_ = failure;
      if (m_WLKWrapperAPI != nullptr) {
        // UpdateStatus takes the state and error text from the plug-in, so a refusal noted only in
        // the controller would be overwritten in the next cycle.
        Wrapper()->SetErrorText(failure);
        Wrapper()->SetState(kWLKError);
      }
      return false;
    }
  }
  if (p.Text(kFieldTargetVideoQuality) == p.Text(kFieldDualTargetVideoQuality)) {
    assign(kFieldDualTargetVideoQuality, "");
  }
  if (p.Text(kFieldTargetAudioQuality) == p.Text(kFieldDualTargetAudioQuality)) {
    assign(kFieldDualTargetAudioQuality, "");
  }
  // In "DualMixdown" mode UpdateStatus starts a second pass after the first check-in; changing the
  // mode here prevents a pass with nothing to produce.
  if (p.Text(kFieldDualTargetVideoQuality).empty() &&
      p.Text(kFieldDualTargetAudioQuality).empty()) {
    assign(kFieldTranscodeMode, "Mixdown");
  }
  return true;
}

bool TranscodeController::LocateSource() {
  ParameterBlock& p = params_;
  const std::string mode = p.Text(kFieldTranscodeMode);
  const std::string moniker = p.Text(kFieldMoniker);
  std::string id;
  if (!IsMixdownFamily(mode)) {
    // A moniker such as "1|abc", with '|' as its second character, is not used as the id; the
    // unique mob id stands in. A plain "abc" is its own id.
    id = moniker.size() >= 2 && moniker[1] == '|' ? p.Text(kFieldUniqueMobId) : moniker;
  }

  // The local path is not stored in compositionCheckoutFile_, because the file named there gets
  // deleted by the next check-out or the destructor.
  if (EndsWithAafIgnoringCase(moniker) && (!login_ || p.Flag(kFieldBackgroundMode))) {
    // A local composition: transcoded from where it lies, nothing checked out.
    p.Text(kFieldMetadataFile) = moniker;
    p.Text(kFieldLocalOutputMoniker) = p.Text(kFieldOutputMoniker);
  } else if (!moniker.empty()) {
    if (!compositionCheckoutFile_.empty()) {
      DeleteFileA(compositionCheckoutFile_.c_str());
      compositionCheckoutFile_.clear();
    }
    p.Text(kFieldMetadataFile) = ZTCheckout(moniker, id, productDataLocation_, "aaf", true);
    compositionCheckoutFile_ = p.Text(kFieldMetadataFile);
    if (!pictureCheckoutFile_.empty()) {
      DeleteFileA(pictureCheckoutFile_.c_str());
      pictureCheckoutFile_.clear();
    }
    // The picture is optional: its failure is not reported and does not affect the return value.
    if (IsMixdownFamily(mode) || EqualsUpperCased(mode, "DataExtract")) {
      pictureCheckoutFile_ = ZTCheckout(moniker, id, productDataLocation_, "jpg", false);
    }
  }
  // An empty moniker takes neither branch, so the field is still empty and the setup fails.
  return !p.Text(kFieldMetadataFile).empty();
}

bool TranscodeController::HandParametersToWrapper() {
  const ParameterBlock& p = params_;
  // Log tests the logger itself; this test spares the formatting. The line has its own order,
  // audio workspace first, and does not mirror the SetParams arguments.
  if (logger_ != nullptr) {
    Log("Setup",
        FormatFixed(1024,
                    "m_WLKWrapperAPI->SetParams: %s %s %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, "
                    "%s, %s, %s, %s\n",
                    p.Text(kFieldAudioWorkspace).c_str(), p.Text(kFieldWorkspace).c_str(),
                    p.Text(kFieldWorkspace).c_str(), p.Text(kFieldMetadataFile).c_str(),
                    p.Text(kFieldTranscodeMode).c_str(), p.Text(kFieldSourceVideoQuality).c_str(),
                    p.Text(kFieldTargetVideoQuality).c_str(),
                    p.Text(kFieldDualTargetVideoQuality).c_str(),
                    p.Text(kFieldTargetProjectType).c_str(),
                    p.Text(kFieldTargetStereoProjectType).c_str(),
                    p.Text(kFieldGuildhallName).c_str(), p.Text(kFieldGuildhallName).c_str(),
                    TrueFalse(p.Flag(kFieldForceRetry)), p.Text(kFieldTargetAudioQuality).c_str(),
                    p.Text(kFieldDualTargetAudioQuality).c_str(),
                    p.Text(kFieldTargetAudioTrackMapping).c_str()));
  }

  // Setup already holds this mutex, so this second hold relies on the same thread being able to
  // take it again.
  Threads::MutexTenure again(mutex_.get(), nullptr);
  resultText_.clear();
  if (m_WLKWrapperAPI == nullptr) return false;
  // The arguments are matched by position alone, and swapping two neighbouring texts would still
  // compile. The metadata file is passed twice, as the fourth and the twenty-second argument. The
  // pointers belong to params_, which the mutex keeps unchanged during the call.
  return Wrapper()->SetParams(
      p.Text(kFieldWorkspace).c_str(), p.Text(kFieldAudioWorkspace).c_str(),
      p.Text(kFieldDualWorkspace).c_str(), p.Text(kFieldMetadataFile).c_str(),
      p.Text(kFieldLocalOutputMoniker).c_str(), p.Text(kFieldUniqueMobId).c_str(),
      p.Text(kFieldTranscodeMode).c_str(), p.Text(kFieldSourceVideoQuality).c_str(),
      p.Text(kFieldTargetVideoQuality).c_str(), p.Text(kFieldDualTargetVideoQuality).c_str(),
      p.Text(kFieldTargetProjectType).c_str(), p.Text(kFieldTargetStereoProjectType).c_str(),
      p.Text(kFieldSegmentList).c_str(), p.Text(kFieldGuildhallName).c_str(),
      p.Flag(kFieldForceRetry), p.Text(kFieldTargetAspectRatio).c_str(),
      p.Text(kFieldDualTargetAspectRatio).c_str(), p.Text(kFieldTargetAudioQuality).c_str(),
      p.Text(kFieldDualTargetAudioQuality).c_str(), p.Text(kFieldTargetAudioSampleRate).c_str(),
      p.Text(kFieldTargetAudioTrackMapping).c_str(), p.Text(kFieldMetadataFile).c_str(),
      wrapperOption_, replacementCharacter_.c_str(), p.Flag(kFieldSmokeTest),
      p.Flag(kFieldBackgroundMode), p.Flag(kFieldRemoteNewsEditingMode),
      p.Text(kFieldSourceOffset).c_str(), p.Flag(kFieldBakeInSourceFormat),
      p.Flag(kFieldBakeInSourceColour), p.Flag(kFieldNewMaster), p.Text(kFieldLocalRoot).c_str(),
      p.Text(kFieldCheckinFolder).c_str(), p.Flag(kFieldAllDisks));
}
