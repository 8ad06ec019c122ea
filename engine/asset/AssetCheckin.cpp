// The job's results back to the asset server: each produced file checked in (into its folder,
// with a head-frame picture and the restriction descriptors of its sources, for the mixdown
// family), or listed in the check-in list file for the news-editing client; and the clean-up of
// background jobs.
#include <cstdio>
#include <vector>

#include "engine/CLogger.h"
#include "engine/ErrorCodes.h"
#include "engine/FixedFormat.h"
#include "engine/TranscodeController.h"
#include "engine/ValueForms.h"
#include "engine/asset/CheckinListFile.h"
#include "engine/asset/AssetTexts.h"
#include "engine/asset/QRKText.h"
#include "platform/crt_file.h"
#include "platform/files.h"
#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrException.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariant.h"
#include "standins/CKvList.h"
#include "standins/Strandel.h"
#include "standins/zyvCompositions.h"

namespace {

using vyrqrk::CStringVariant;

constexpr int kResultPathSize = 1024;
constexpr int kMobIdTextSize = 256;
constexpr int kNumberSize = 16;
constexpr char kCommandPrefix[] = "com.korvane.guildhall.ztplugins.interfaces.";
constexpr char kAddFileMobCommand[] = "KvAddFileMobWithoutFolderCmd";
constexpr char kCheckoutCommand[] = "KvCheckoutCmd";
constexpr char kCreateFolderCommand[] = "KvCreateFolderCmd";
constexpr char kCheckinFolderCommand[] = "KvCheckinFolderCmd";
constexpr char kCreateRestrictionCommand[] =
    "com.korvane.guildhall.ztplugins.interfaces.anonymousproperty.drm.KvCreateDRMCmd";
constexpr char kAudioOnlyPicture[] = "audioOnlyImage.png";

bool IsCheckinMixdownFamily(const std::string& mode) {
  return EqualsUpperCased(mode, "Mixdown") || EqualsUpperCased(mode, "DualMixdown") ||
         EqualsUpperCased(mode, "CrossRate") || EqualsUpperCased(mode, "DataExtract");
}

vyrqrk::CCommandObject Command(const char* name) {
  return vyrqrk::CCommandObject(CStringVariant((std::string(kCommandPrefix) + name).c_str()));
}

// The file check-in's answer: a node, or none at all.
bool IsFileCheckedIn(const vyrqrk::CVariant& result) {
  const int type = result.GetType();
  return type == vyrqrk::QRKObjectType::eNode || type == vyrqrk::QRKObjectType::eNone;
}

// The folder check-in's answer: only the node of the stored file confirms it. Taking no answer
// as done would delete the only copy of a result that the server may not hold.
bool IsFolderCheckedIn(const vyrqrk::CVariant& result) {
  return result.GetType() == vyrqrk::QRKObjectType::eNode;
}

// With exceptions off a setter that failed returns as if it had worked; its failure is the
// thread's last error, which every client-library call clears when it starts.
bool LastCallFailed(vyrqrk::CQRKMain* main) {
  return main != nullptr && main->GetLastError() != 0;
}

bool IsReadable(const std::string& path) {
  std::FILE* file = zembrix::platform::OpenCrtFile(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

std::string Decimal(long long value) { return FormatFixed(32, "%lld", value); }
std::string Decimal32(int value) { return FormatFixed(kNumberSize, "%d", value); }

vyrqrk::CPropertyMap RestrictionProperties(const DRMDescriptorRefItem& reference) {
  const DRMDescriptor& descriptor = *reference.GetDescriptor();
  vyrqrk::CPropertyMap map;
  auto add = [&map](const char* key, const std::string& value) {
    map.Add(vyrqrk::CPropertyKey(CStringVariant(key)), QRKText(value));
  };
  add("id", descriptor.GetID());
  if (descriptor.GetDeleted()) add("deleted", "1");
  add("FrameNumber", Decimal32(reference.GetCompOffset()));
  add("length", Decimal32(reference.GetCompLen()));
  add("modDate", Decimal(descriptor.GetModDate()));
  add("sourceDelta", Decimal32(reference.GetSrcOffset() - descriptor.GetOffset()));
  add("sourceLength", Decimal32(descriptor.GetLength()));
  add("Comment", descriptor.GetText());
  return map;
}

}  // namespace

void TranscodeController::CollectResultItems() {
  resultItems_.clear();
  for (int index = 0;; ++index) {
    ResultItem item;
    char path[kResultPathSize];
    int result = GetResultItem(&item.mob, path, sizeof(path), &item.headFrame, index);
    if (result <= 0 || path[0] == '\0') break;
    item.path = path;
    resultItems_.push_back(item);
  }
}

bool TranscodeController::ZTCheckin() {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (params_.Flag(kFieldSmokeTest)) return true;
  bool mixdownFamily = IsCheckinMixdownFamily(params_.Text(kFieldTranscodeMode));
  CollectResultItems();
  int count = static_cast<int>(resultItems_.size());
  Log("ZTCheckin", FormatFixed(4096, "Checkin %d items.", count));
  if (count == 0) return false;

  bool background = params_.Flag(kFieldBackgroundMode);
  if (login_ || (background && !params_.Text(kFieldUserName).empty())) {
    // The job's outcome is that of every item, and a file whose check-in failed stays on disk:
    // it is the only copy of that result.
    bool allCheckedIn = true;
    int failures = 0;
    std::vector<bool> checkedIn(resultItems_.size(), false);
    std::string firstFailure;
    for (int i = count - 1; i >= 0; --i) {
      const ResultItem& item = resultItems_[i];
      if (item.path.empty()) continue;
      bool done = mixdownFamily
                      ? ZTMonikerCheckIn(item.path, static_cast<AComposition*>(item.mob),
                                         item.headFrame != 0)
                      : ZTCheckIn(item.path, item.headFrame);
      if (!done) {
        // The count is that of the file check-ins alone; every failed item fails the job.
        if (!mixdownFamily) ++failures;
        allCheckedIn = false;
        firstFailure = item.path;
      }
      checkedIn[static_cast<std::size_t>(i)] = done;
      Log("ZTCheckin", FormatFixed(4096, " Checkin %s for %s", done ? "succeeded" : "failed",
                                   item.path.c_str()));
    }
    for (std::size_t i = 0; i < resultItems_.size(); ++i) {
      const ResultItem& item = resultItems_[i];
      if (item.path.empty()) continue;
      if (!checkedIn[i]) {
        Log("ZTCheckin", FormatFixed(4096, "Keep file, %s: its check-in failed", item.path.c_str()));
        continue;
      }
      Log("ZTCheckin", FormatFixed(4096, "Delete file, %s", item.path.c_str()));
      DeleteFileA(item.path.c_str());
    }
    if (failures > 0) {
      Log("ZTCheckin", FormatFixed(4096, " %d files, %d checkins failed", count, failures));
    }
    if (!allCheckedIn) {
      assetErrorCode_.store(kErrorControllerRequestFailed);
      // A plug-in's own error text says more about the job than the check-in that followed it.
      if (errorText_.empty()) {
        errorText_ = FormatFixed(4096, "Checkin %s failed; the file is kept", firstFailure.c_str());
      }
    }
    return allCheckedIn;
  }
  if (params_.Flag(kFieldRemoteNewsEditingMode)) return WriteCheckinList();
  return background;
}

bool TranscodeController::ZTCheckIn(const std::string& path, int /*headFrame*/) {
  if (projectNode_ == nullptr) {
    Log("ZTCheckin", FormatFixed(4096, "FAILED MetadataFile m_projectNode=NULL, %s", path.c_str()));
    return false;
  }
  try {
    vyrqrk::CCommandObject command = Command(kAddFileMobCommand);
    command.Set(CStringVariant("BinaryFile"), QRKText(path));
    const vyrqrk::CVariant result = projectNode_->RunCommand(nullptr, command);
    const int type = result.GetType();
    if (IsFileCheckedIn(result)) {
      Log("ZTCheckin", FormatFixed(4096, "ZTCheckIn %s succeeded", path.c_str()));
      return true;
    }
    LogLastClientFailure();
    if (type == vyrqrk::QRKObjectType::eUnsetResult) {
      Log("ZTCheckin", FormatFixed(4096, "ZTCheckIn %s failed", path.c_str()));
    } else {
      Log("ZTCheckin",
          FormatFixed(4096, "ZTCheckIn %s, failed [unknown] status %d ", path.c_str(), type));
    }
  } catch (const vyrqrk::CVyrException& failure) {
    Log("ZTCheckin", FormatFixed(4096, "FAILED CVyrException exception occurred. MetadataFile, %s",
                                 path.c_str()));
    HandleExceptions(failure);
  } catch (...) {
    Log("ZTCheckin", FormatFixed(4096, "FAILED Unknown checkin exception occurred. MetadataFile, %s",
                                 path.c_str()));
  }
  return false;
}

bool TranscodeController::ZTMonikerCheckIn(const std::string& binaryFile,
                                           AComposition* composition, bool headFrame) {
  if (params_.Flag(kFieldSmokeTest)) return true;
  if (projectNode_ == nullptr) return false;
  bool result = false;
  auto notGiven = [&](const char* parameter) {
    LogLastClientFailure();
    Log("ZTMonikerCheckIn",
        FormatFixed(4096, "Checkin File: %s failed: its %s could not be set; nothing sent",
                    binaryFile.c_str(), parameter));
    return false;
  };
  try {
    vyrqrk::CNode folder;
    const std::string& folderText = params_.Text(kFieldCheckinFolder);
    if (folderText.empty()) {
      vyrqrk::CCommandObject source = Command(kCheckoutCommand);
      source.Set(CStringVariant("Type"), CStringVariant("node"));
      source.Set(CStringVariant("Moniker"), QRKText(params_.Text(kFieldMoniker)));
      const vyrqrk::CVariant node = projectNode_->RunCommand(nullptr, source);
      if (node.GetType() == vyrqrk::QRKObjectType::eNode) folder = node.GetNode().GetParent();
    } else {
      vyrqrk::CStringVariantArray pieces;
      SplitPath(folderText, pieces);
      vyrqrk::CCommandObject create = Command(kCreateFolderCommand);
      create.Set(CStringVariant("PathList"), pieces);
      // A list short of a piece would make, and check into, another folder than the one asked.
      if (LastCallFailed(qrkMain_)) return notGiven("PathList");
      const vyrqrk::CVariant node = projectNode_->RunCommand(nullptr, create);
      if (node.GetType() == vyrqrk::QRKObjectType::eNode) folder = node.GetNode();
    }
    if (!folder.IsValid()) {
      LogLastClientFailure();
      Log("ZTMonikerCheckIn",
          FormatFixed(4096, "Checkin File: %s failed: no folder to check it into",
                      binaryFile.c_str()));
      return false;
    }

    if (params_.Text(kFieldTargetVideoQuality).empty()) {
      const std::string picture = productDataLocation_ + "\\" + kAudioOnlyPicture;
      if (IsReadable(picture)) headframePicturePath_ = picture;
    }
    const bool sendPicture = headFrame && !headframePicturePath_.empty();
    vyrqrk::CCommandObject checkin = Command(kCheckinFolderCommand);
    checkin.Set(CStringVariant("BinaryFile"), QRKText(binaryFile));
    if (LastCallFailed(qrkMain_)) return notGiven("BinaryFile");
    if (sendPicture) {
      checkin.Set(CStringVariant("HeadframeFile"), QRKText(headframePicturePath_));
      // Sent without it, the result would be stored without its picture.
      if (LastCallFailed(qrkMain_)) return notGiven("HeadframeFile");
    }
    // The folder check-in's answer decides: a refused check-in leaves the result false.
    const vyrqrk::CVariant checkedIn = folder.RunCommand(nullptr, checkin);
    if (!IsFolderCheckedIn(checkedIn)) {
      LogLastClientFailure();
      Log("ZTMonikerCheckIn", FormatFixed(4096, "Checkin File: %s failed, status %d ",
                                          binaryFile.c_str(), checkedIn.GetType()));
      return false;
    }
    if (logger_ != nullptr) {
      Log("ZTMonikerCheckIn", FormatFixed(4096, "Checkin Path: %s succeeded",
                                          EngineText(folder.GetPath()).c_str()));
      Log("ZTMonikerCheckIn", FormatFixed(4096, "Checkin File: %s succeeded", binaryFile.c_str()));
      if (sendPicture) {
        Log("ZTMonikerCheckIn",
            FormatFixed(4096, "Checkin File: %s succeeded", headframePicturePath_.c_str()));
      }
    }
    result = true;
  } catch (const vyrqrk::CVyrException& failure) {
    Log("ZTMonikerCheckIn", "FAILED Unknown checkin HandleExceptions");
    HandleExceptions(failure);
    return result;
  } catch (...) {
    Log("ZTMonikerCheckIn", FormatFixed(4096, "FAILED Unknown checkin exception occurred. "
                                              "MetadataFile, %s", binaryFile.c_str()));
    return result;
  }

  CKvList* list = nullptr;
  try {
    AComposition* mobs[2] = {composition, nullptr};
    AComposition* first = nullptr;
    AComposition* second = nullptr;
    if (KvGhMobMan::GetSSMixdownMobs(composition, &first, &second) > 1 && second != nullptr) {
      mobs[0] = first;
      mobs[1] = second;
    }
    list = CKvList::New();
    Log("ZTMonikerCheckIn", FormatFixed(4096, "ZTMonikerCheckIn CKvList::New %p ",
                                        static_cast<void*>(list)));
    for (AComposition* mob : mobs) {
      if (mob == nullptr) continue;
      Log("ZTMonikerCheckIn", FormatFixed(4096, "ZTMonikerCheckIn GetMixdownMob %p ",
                                          static_cast<void*>(mob)));
      Log("ZTMonikerCheckIn", "AccumMobDependencies");
      AccumMobDependencies(mob, list, false, false);
    }
    for (int i = 0; i < list->Count(); ++i) {
      AObject* element = static_cast<AObject*>(list->At(i));
      Log("ZTMonikerCheckIn", FormatFixed(4096, "ZTMonikerCheckIn accumMob %p ",
                                          static_cast<void*>(element)));
      if (element == nullptr || element->GetKind() != kZyvKindComposition) continue;
      AComposition* master = static_cast<AComposition*>(element);
      if (master->GetAppCode() == kZyvAppCodeMadeByApplication) continue;
      Log("ZTMonikerCheckIn", "DRM check");
      std::vector<DRMDescriptorRefItem> references;
      DRMDescriptor::GetUniqueReferenced(element, references, false, true);
      if (references.empty()) continue;
      AMobID mobId;
      master->GetMobID(&mobId);
      char mobIdText[kMobIdTextSize];
      MakeAAFMobIDStr(mobId, mobIdText, sizeof mobIdText);
      vyrqrk::CCommandObject find = Command(kCheckoutCommand);
      find.Set(CStringVariant("Type"), CStringVariant("node"));
      find.Set(CStringVariant("Id"), QRKText(mobIdText));
      const vyrqrk::CVariant found = projectNode_->RunCommand(nullptr, find);
      vyrqrk::CNode sourceNode;
      if (found.GetType() == vyrqrk::QRKObjectType::eNode) sourceNode = found.GetNode();
      for (const DRMDescriptorRefItem& reference : references) {
        vyrqrk::CCommandObject create{CStringVariant(kCreateRestrictionCommand)};
        create.Set(CStringVariant("PropertyList"), RestrictionProperties(reference));
        const vyrqrk::CVariant created = sourceNode.RunCommand(nullptr, create);
        const int type = created.GetType();
        if (type == vyrqrk::QRKObjectType::eNode || type == vyrqrk::QRKObjectType::eInt) {
          Log("ZTCheckin", FormatFixed(4096, "ZTMonikerCheckIn DRM %s succeeded", binaryFile.c_str()));
        } else if (type == vyrqrk::QRKObjectType::eUnsetResult) {
          LogLastClientFailure();
          Log("ZTCheckin", FormatFixed(4096, "ZTMonikerCheckIn DRM %s failed", binaryFile.c_str()));
        } else {
          Log("ZTCheckout", FormatFixed(4096, "ZTMonikerCheckIn DRM %s, failed [unknown] status %d ",
                                        binaryFile.c_str(), type));
        }
      }
    }
  } catch (...) {
    Log("ZTMonikerCheckIn", "exception during DRM checkin");
    result = false;
  }
  CKvList::Delete(list);
  Log("ZTMonikerCheckIn", "exit");
  return result;
}

bool TranscodeController::WriteCheckinList() {
  std::string path = CheckinListPath(params_.Text(kFieldMetadataFile));
  std::vector<std::string> paths;
  for (const ResultItem& item : resultItems_) paths.push_back(item.path);
  const CheckinListWrite outcome = WriteCheckinListFile(path, paths);
  if (outcome == CheckinListWrite::kWritten) return true;
  // The news-editing client gets no list, so the job's results are not handed over: a failed
  // check-in, its produced files kept where they are.
  const std::string failure =
      outcome == CheckinListWrite::kNotOpened
          ? FormatFixed(4096, "Cannot open %s for output", path.c_str())
          : FormatFixed(4096, "Cannot write %s in full; no list is left", path.c_str());
  Log("ZTCheckin", failure);
  assetErrorCode_.store(kErrorControllerRequestFailed);
  if (errorText_.empty()) errorText_ = failure;
  return false;
}

void TranscodeController::DeleteBackgroundFiles() {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (!params_.Flag(kFieldBackgroundMode)) return;
  DeleteFileA(params_.Text(kFieldMetadataFile).c_str());
  DeleteFileA(params_.Text(kFieldLocalOutputMoniker).c_str());
}
