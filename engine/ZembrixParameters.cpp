// The job parameters of the job object: SetParam's key table, GetParam, the typed setters and
// the guard against the parameters of two jobs mixing.
#include <cstring>

#include "engine/ErrorCodes.h"
#include "engine/FixedFormat.h"
#include "engine/ForceRetrySetting.h"
#include "engine/TranscodeController.h"
#include "engine/ValueForms.h"
#include "engine/Zembrix.h"
#include "standins/Strandel.h"

namespace {

constexpr int kResultInvalid = kErrorMessage1;
constexpr int kResultPathSize = 1024;

enum class KeyAction {
  kStartJob,
  kText,         // field = V
  kTextCaseKept, // field = R (the check compares V)
  kTextExact,    // field = the value as given
  kFlag,         // field = (V equals-ignoring-case "true")
  kFlagOn,       // field = true
  kAccept,       // no effect
  kSetter,       // result = setter(V)
  kTargetVideoQuality,
  kWorkspaceDual,
  kLocalReelscan,
  kRRKMode,
};

using Setter = int (Zembrix::*)(const char*);

struct KeyRow {
  const char* key;
  KeyAction action;
  int field;          // -1 when the row writes no field
  bool checked;       // CheckParamChange(field, V) first
  const char* blank1;  // values (form V) stored as ""
  const char* blank2;
  Setter setter;
};

constexpr KeyRow kSetParamKeys[] = {
    {"StartJob", KeyAction::kStartJob, -1, false, nullptr, nullptr, nullptr},
    {"ZTHost", KeyAction::kText, kFieldSourceHost, true, nullptr, nullptr, nullptr},
    {"SourceHost", KeyAction::kText, kFieldSourceHost, true, nullptr, nullptr, nullptr},
    {"ZTUser", KeyAction::kText, kFieldUserName, true, nullptr, nullptr, nullptr},
    {"UserName", KeyAction::kText, kFieldUserName, true, nullptr, nullptr, nullptr},
    {"ZTPW", KeyAction::kText, kFieldPassword, true, nullptr, nullptr, nullptr},
    {"Password", KeyAction::kText, kFieldPassword, true, nullptr, nullptr, nullptr},
    {"TargetVideoQuality", KeyAction::kTargetVideoQuality, kFieldTargetVideoQuality, true, "NONE",
     nullptr, nullptr},
    {"TargetVideoQualityDual", KeyAction::kText, kFieldDualTargetVideoQuality, true, "NONE",
     nullptr, nullptr},
    {"TargetAspectRatio", KeyAction::kText, kFieldTargetAspectRatio, true, nullptr, nullptr,
     nullptr},
    {"TargetAspectRatioDual", KeyAction::kText, kFieldDualTargetAspectRatio, true, nullptr,
     nullptr, nullptr},
    {"TargetAudioQuality", KeyAction::kText, kFieldTargetAudioQuality, true, "FUTURE_USE", "NONE",
     nullptr},
    {"TargetAudioQualityDual", KeyAction::kText, kFieldDualTargetAudioQuality, true, "FUTURE_USE",
     "NONE", nullptr},
    {"TargetAudioSampleRate", KeyAction::kText, kFieldTargetAudioSampleRate, false, nullptr,
     nullptr, nullptr},
    {"SourceVideoQuality", KeyAction::kText, kFieldSourceVideoQuality, true, "NONE", nullptr,
     nullptr},
    {"MetadataFile", KeyAction::kSetter, kFieldMetadataFile, true, nullptr, nullptr,
     &Zembrix::SetMetadataFile},
    {"Workspace", KeyAction::kSetter, kFieldWorkspace, true, nullptr, nullptr,
     &Zembrix::SetWorkspace},
    {"WorkspaceAudio", KeyAction::kSetter, kFieldAudioWorkspace, true, nullptr, nullptr,
     &Zembrix::SetWorkspaceAudio},
    {"WorkspaceDual", KeyAction::kWorkspaceDual, kFieldDualWorkspace, false, nullptr, nullptr,
     nullptr},
    {"TranscodeMode", KeyAction::kSetter, kFieldTranscodeMode, false, nullptr, nullptr,
     &Zembrix::SetMode},
    {"Mode", KeyAction::kSetter, kFieldTranscodeMode, false, nullptr, nullptr, &Zembrix::SetMode},
    {"VideoTimecodeFormat", KeyAction::kSetter, kFieldVideoTimecodeFormat, true, nullptr, nullptr,
     &Zembrix::SetVideoTimecodeFormat},
    {"TargetAudioTrackMapping", KeyAction::kText, kFieldTargetAudioTrackMapping, true, nullptr,
     nullptr, nullptr},
    {"ResultMetadataPath", KeyAction::kSetter, kFieldResultMetadataPath, true, nullptr, nullptr,
     &Zembrix::SetResultMetadataPath},
    {"moniker", KeyAction::kTextCaseKept, kFieldMoniker, true, nullptr, nullptr, nullptr},
    {"OutputMoniker", KeyAction::kSetter, kFieldOutputMoniker, true, nullptr, nullptr,
     &Zembrix::SetOutputMoniker},
    {"Service", KeyAction::kText, kFieldService, true, nullptr, nullptr, nullptr},
    {"Source_Server", KeyAction::kText, kFieldSourceHost, true, nullptr, nullptr, nullptr},
    {"profile", KeyAction::kText, kFieldProfile, true, nullptr, nullptr, nullptr},
    {"display_name", KeyAction::kText, kFieldDisplayName, true, nullptr, nullptr, nullptr},
    {"JOBINFO_NAME", KeyAction::kText, kFieldDisplayName, true, nullptr, nullptr, nullptr},
    {"unique_mobid", KeyAction::kTextCaseKept, kFieldUniqueMobId, true, nullptr, nullptr, nullptr},
    {"Local_Reelscan", KeyAction::kLocalReelscan, -1, false, nullptr, nullptr, nullptr},
    {"ForceRetry", KeyAction::kFlag, kFieldForceRetry, false, nullptr, nullptr, nullptr},
    {"RunningAsTestApp", KeyAction::kAccept, -1, false, nullptr, nullptr, nullptr},
    {"RunningAsSmokeTestApp", KeyAction::kFlagOn, kFieldSmokeTest, false, nullptr, nullptr,
     nullptr},
    {"Result", KeyAction::kText, kFieldResultText, false, nullptr, nullptr, nullptr},
    {"TargetProjectType", KeyAction::kText, kFieldTargetProjectType, false, nullptr, nullptr,
     nullptr},
    {"TargetStereoscopicProjectType", KeyAction::kText, kFieldTargetStereoProjectType, false,
     nullptr, nullptr, nullptr},
    {"SegmentList", KeyAction::kText, kFieldSegmentList, false, nullptr, nullptr, nullptr},
    {"SetRRKMode", KeyAction::kRRKMode, -1, false, nullptr, nullptr, nullptr},
    {"SetBGtranscdeoMode", KeyAction::kFlag, kFieldBackgroundMode, false, nullptr, nullptr,
     nullptr},
    {"SourceOffset", KeyAction::kText, kFieldSourceOffset, false, nullptr, nullptr, nullptr},
    {"BakeInSourceFormat", KeyAction::kFlag, kFieldBakeInSourceFormat, false, nullptr, nullptr,
     nullptr},
    {"BakeInSourceColor", KeyAction::kFlag, kFieldBakeInSourceColour, false, nullptr, nullptr,
     nullptr},
    {"NewMaster", KeyAction::kFlag, kFieldNewMaster, false, nullptr, nullptr, nullptr},
    {"LocalRoot", KeyAction::kText, kFieldLocalRoot, false, nullptr, nullptr, nullptr},
    {"AllDisks", KeyAction::kFlag, kFieldAllDisks, false, nullptr, nullptr, nullptr},
    {"Vantrel Checkin Folder", KeyAction::kTextExact, kFieldCheckinFolder, false, nullptr, nullptr,
     nullptr},
};

// What GetParam copies for each key: a field, or one of the two controller readings.
enum class ReadSource { kField, kResult, kResultMetadataPath };

struct ReadRow {
  const char* key;
  ReadSource source;
  int field;
};

constexpr ReadRow kGetParamKeys[] = {
    {"SourceVideoQuality", ReadSource::kField, kFieldSourceVideoQuality},
    {"TargetVideoQuality", ReadSource::kField, kFieldTargetVideoQuality},
    {"MetadataFile", ReadSource::kField, kFieldMetadataFile},
    {"Workspace", ReadSource::kField, kFieldResultMetadataPath},
    {"WorkspaceAudio", ReadSource::kField, kFieldAudioWorkspace},
    {"TranscodeMode", ReadSource::kField, kFieldTranscodeMode},
    {"VideoTimecodeFormat", ReadSource::kField, kFieldVideoTimecodeFormat},
    {"TargetAudioTrackMapping", ReadSource::kField, kFieldTargetAudioTrackMapping},
    {"Result", ReadSource::kResult, kFieldResultText},
    {"ResultMetadataPath", ReadSource::kResultMetadataPath, kFieldResultMetadataPath},
};

bool IsPasswordKey(const std::string& key) {
  return EqualsIgnoringCase(key, "ZTPW") || EqualsIgnoringCase(key, "Password");
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

ParameterField Field(int field) { return static_cast<ParameterField>(field); }

}  // namespace

int Zembrix::SetParam(const char* keyText, const char* valueText) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  const std::string key = OrEmpty(keyText);
  const char* value = OrEmpty(valueText);
  LogLine("SetParam", FormatFixed(512, "SetParam returned [%s] = [%s]", key.c_str(),
                                  IsPasswordKey(key) ? "" : value));
  const std::string v = UpperCutForm(value);
  const std::string r = CutForm(value);
  int result = kResultInvalid;

  const KeyRow* row = nullptr;
  for (const KeyRow& candidate : kSetParamKeys) {
    if (EqualsIgnoringCase(key, candidate.key)) {
      row = &candidate;
      break;
    }
  }
  if (row == nullptr) {
    LogLine("SetParam", FormatFixed(512, "SetParam failed, invalid key value pair.[%s],[%s]",
                                    key.c_str(), value));
    return result;
  }
  if (row->checked) CheckParamChange(params_.Text(Field(row->field)).c_str(), v.c_str());
  auto blanked = [&](const std::string& text) {
    return (row->blank1 != nullptr && EqualsIgnoringCase(text, row->blank1)) ||
           (row->blank2 != nullptr && EqualsIgnoringCase(text, row->blank2));
  };
  switch (row->action) {
    case KeyAction::kStartJob:
      ResetForNewJob();
      break;
    case KeyAction::kText:
      params_.Text(Field(row->field)) = blanked(v) ? std::string() : v;
      break;
    case KeyAction::kTextCaseKept:
      params_.Text(Field(row->field)) = r;
      break;
    case KeyAction::kTextExact:
      params_.Text(Field(row->field)) = value;
      break;
    case KeyAction::kFlag:
      params_.Flag(Field(row->field)) = EqualsIgnoringCase(v, "true");
      break;
    case KeyAction::kFlagOn:
      params_.Flag(Field(row->field)) = true;
      break;
    case KeyAction::kAccept:
      break;
    case KeyAction::kSetter:
      result = (this->*(row->setter))(v.c_str());
      break;
    case KeyAction::kTargetVideoQuality:
      SetTargetVideoFormat(v.c_str());
      if (blanked(v)) params_.Text(kFieldTargetVideoQuality).clear();
      break;
    case KeyAction::kWorkspaceDual:
      params_.Text(kFieldDualWorkspace) =
          v == "NONE" ? params_.Text(kFieldWorkspace) : v;
      break;
    case KeyAction::kLocalReelscan:
      localReelscan_ = EqualsIgnoringCase(v, "true");
      break;
    case KeyAction::kRRKMode:
      SwitchToLocalHostSettings();
      break;
  }
  return result;
}

void Zembrix::SwitchToLocalHostSettings() {
  mixer_ = false;
  login_ = false;
  localReelscan_ = true;
  wrapperOption_ = true;
}

void Zembrix::ResetForNewJob() {
  const std::string guildhall = params_.Text(kFieldGuildhallName);
  for (int field = 0; field < kParameterStringCount; ++field) {
    if (field != kFieldLocalOutputMoniker) params_.Text(Field(field)).clear();
  }
  params_.Flag(kFieldForceRetry) = ProcessForceRetry();
  params_.Flag(kFieldSmokeTest) = false;
  params_.Flag(kFieldBackgroundMode) = false;
  params_.Flag(kFieldRemoteNewsEditingMode) = false;
  params_.Flag(kFieldCorrupt) = false;
  params_.Flag(kFieldBakeInSourceFormat) = true;
  params_.Flag(kFieldBakeInSourceColour) = true;
  params_.Flag(kFieldNewMaster) = true;
  params_.Text(kFieldLocalRoot).clear();
  params_.Flag(kFieldAllDisks) = false;
  params_.Text(kFieldCheckinFolder).clear();

  params_.Text(kFieldGuildhallName) = guildhall;
  params_.Flag(kFieldBackgroundMode) = backgroundMode_;
  params_.Flag(kFieldRemoteNewsEditingMode) = remoteNewsEditingMode_;
  params_.Text(kFieldTranscodeMode) = "WHOLE";
  params_.Text(kFieldResultText).clear();
  if (m_pTranscodeController) m_pTranscodeController->SetResult("");
  SetError(kErrorNone, "");
  if (m_pTranscodeController) m_pTranscodeController->ResetPercent();
}

int Zembrix::GetParam(const char* keyText, char* buffer) {
  // "Result" and "ResultMetadataPath" write their fields too.
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  const std::string key = OrEmpty(keyText);
  if (buffer != nullptr) buffer[0] = '\0';
  int result = kResultInvalid;

  const ReadRow* row = nullptr;
  for (const ReadRow& candidate : kGetParamKeys) {
    if (EqualsIgnoringCase(key, candidate.key)) {
      row = &candidate;
      break;
    }
  }
  std::string text;
  if (row == nullptr) {
    LogLine("GetParam", FormatFixed(512, "GetParam InvalidKey %s", key.c_str()));
  } else {
    switch (row->source) {
      case ReadSource::kField:
        break;
      case ReadSource::kResult:
        params_.Text(kFieldResultText) =
            m_pTranscodeController ? m_pTranscodeController->GetResult() : std::string();
        break;
      case ReadSource::kResultMetadataPath: {
        char path[kResultPathSize];
        std::memset(path, 0, sizeof(path));
        if (m_pTranscodeController) {
          void* mob = nullptr;
          int headFrame = 0;
          m_pTranscodeController->GetResultItem(&mob, path, sizeof(path), &headFrame, 0);
        }
        params_.Text(kFieldResultMetadataPath) = path;
        break;
      }
    }
    text = params_.Text(Field(row->field));
  }
  // The caller's buffer holds kZembrixBufferSize bytes: a longer value comes back cut.
  if (buffer != nullptr) {
    CopyTerminated(buffer, kZembrixBufferSize, text.c_str());
    if (buffer[0] != '\0') result = 0;
  }
  LogLine("GetParam", FormatFixed(512, "GetParam returned %s, %s", key.c_str(),
                                  buffer != nullptr ? buffer : ""));
  return result;
}

int Zembrix::SetTargetVideoFormat(const char* text) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  const std::string v = UpperCutForm(text);
  params_.Text(kFieldTargetVideoQuality) = v;
  lastErrorCode_.store(kErrorNone);
  LogLine("SetTargetVideoFormat", FormatFixed(256, "Received targetVideoFormat = [%s]", v.c_str()));
  return 0;
}

int Zembrix::SetMetadataFile(const char* text) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  params_.Text(kFieldMetadataFile) = OrEmpty(text);
  return 0;
}

int Zembrix::SetOutputMoniker(const char* text) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  params_.Text(kFieldOutputMoniker) = OrEmpty(text);
  return 0;
}

int Zembrix::SetWorkspace(const char* text) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  const std::string value = OrEmpty(text);
  params_.Text(kFieldWorkspace) = value;
  const int code = value.empty() ? kErrorMessage4 : kErrorNone;
  lastErrorCode_.store(code);
  return code;
}

int Zembrix::SetWorkspaceAudio(const char* text) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  params_.Text(kFieldAudioWorkspace) = OrEmpty(text);
  lastErrorCode_.store(kErrorNone);
  return 0;
}

int Zembrix::SetMode(const char* text) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  const std::string v = UpperCutForm(text);
  LogLine("SetMode", FormatFixed(256, "fix mode input string. Change from [%s] to [%s]",
                                 OrEmpty(text), v.c_str()));
  static constexpr const char* kModes[] = {"Whole",     "Consolidate", "Mixdown",
                                           "DualMixdown", "CrossRate", "DataExtract"};
  bool known = backgroundMode_;
  for (const char* mode : kModes) known = known || EqualsIgnoringCase(v, mode);
  int code = known ? kErrorNone : kErrorMessage5;
  if (known) params_.Text(kFieldTranscodeMode) = v;
  SetLastErrorCode(code);
  return code;
}

int Zembrix::SetVideoTimecodeFormat(const char* text) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  const std::string value = OrEmpty(text);
  if (EqualsIgnoringCase(value, "NTSC") || EqualsIgnoringCase(value, "PAL")) {
    params_.Text(kFieldVideoTimecodeFormat) = value;
    lastErrorCode_.store(kErrorNone);
    return 0;
  }
  lastErrorCode_.store(kErrorMessage6);
  return kErrorMessage6;
}

int Zembrix::SetResultMetadataPath(const char* text) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  params_.Text(kFieldResultMetadataPath) = OrEmpty(text);
  return 0;
}

bool Zembrix::CheckParamChange(const char* storedValue, const char* newValue) {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  const std::string stored = OrEmpty(storedValue);
  if (!stored.empty() && !EqualsIgnoringCase(stored, OrEmpty(newValue))) {
    params_.Flag(kFieldCorrupt) = true;
    return false;
  }
  return true;
}
