// The record of one job: the strings and flags that the host sets by key, that the job object
// keeps and that the controller copies before handing most of them to the plug-in.
#pragma once

#include <array>
#include <string>

// Field numbers of the block; other code names the fields by these.
enum ParameterField : int {
  kFieldSourceHost = 0,
  kFieldUserName = 1,
  kFieldPassword = 2,
  kFieldGuildhallName = 3,
  kFieldMetadataFile = 4,
  kFieldLocalOutputMoniker = 5,
  kFieldMoniker = 6,
  kFieldOutputMoniker = 7,
  kFieldUniqueMobId = 8,
  kFieldService = 9,
  kFieldProfile = 10,
  kFieldVideoTimecodeFormat = 11,
  kFieldWorkspace = 12,
  kFieldAudioWorkspace = 13,
  kFieldDualWorkspace = 14,
  kFieldDisplayName = 15,
  kFieldTranscodeMode = 16,
  kFieldTargetAspectRatio = 17,
  kFieldDualTargetAspectRatio = 18,
  kFieldTargetAudioQuality = 19,
  kFieldDualTargetAudioQuality = 20,
  kFieldTargetAudioSampleRate = 21,
  kFieldSourceVideoQuality = 22,
  kFieldTargetVideoQuality = 23,
  kFieldDualTargetVideoQuality = 24,
  kFieldResultMetadataPath = 25,
  kFieldTargetAudioTrackMapping = 26,
  kFieldTargetProjectType = 27,
  kFieldTargetStereoProjectType = 28,
  kFieldSegmentList = 29,
  kFieldSourceOffset = 30,
  kFieldResultText = 31,
  kFieldForceRetry = 32,
  kFieldSmokeTest = 33,
  kFieldBackgroundMode = 34,
  kFieldRemoteNewsEditingMode = 35,
  kFieldCorrupt = 36,
  kFieldBakeInSourceFormat = 37,
  kFieldBakeInSourceColour = 38,
  kFieldNewMaster = 39,
  kFieldLocalRoot = 40,
  kFieldAllDisks = 41,
  kFieldCheckinFolder = 42,
};

constexpr int kParameterStringCount = 32;
constexpr int kParameterFlagCount = 8;

// A new block has empty strings and false flags; copying assigns every member (the copy rule).
class ParameterBlock {
 public:
  // Fields 0 to 31, 40 and 42.
  std::string& Text(ParameterField field);
  const std::string& Text(ParameterField field) const;
  // Fields 32 to 39 and 41.
  bool& Flag(ParameterField field);
  bool Flag(ParameterField field) const;

 private:
  std::array<std::string, kParameterStringCount> strings_;
  std::array<bool, kParameterFlagCount> flags_{};
  std::string localRoot_;
  bool allDisks_ = false;
  std::string checkinFolder_;
};
