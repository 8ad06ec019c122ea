// The job's asset-server operations: log-in, check-out of the source, check-in of the results
// and the clean-up of background jobs. The paths that need the asset server fail until the
// asset-server client is built; local jobs (remote news-editing, background and smoke-test) run.
#include <cstring>

#include "engine/CLogger.h"
#include "engine/FixedFormat.h"
#include "engine/TranscodeController.h"
#include "engine/ValueForms.h"
#include "engine/asset/CheckinListFile.h"
#include "platform/files.h"
#include "standins/Strandel.h"

namespace {

constexpr char kClientMissing[] = "the asset-server client is not built yet";
constexpr int kResultPathSize = 1024;

bool IsCheckinMixdownFamily(const std::string& mode) {
  return EqualsUpperCased(mode, "Mixdown") || EqualsUpperCased(mode, "DualMixdown") ||
         EqualsUpperCased(mode, "CrossRate") || EqualsUpperCased(mode, "DataExtract");
}

}  // namespace

bool TranscodeController::ZTLogin(const std::string& host, const std::string& user,
                                  const std::string& /*password*/) {
  Log("ZTLogin", FormatFixed(4096, "%s, %s", host.c_str(), user.c_str()));
  Log("ZTLogin", FormatFixed(4096, "Login host:%s, users:%s failed: %s", host.c_str(),
                             user.c_str(), kClientMissing));
  return false;
}

std::string TranscodeController::ZTCheckout(const std::string& moniker, const std::string& id,
                                            const std::string& /*directory*/,
                                            const std::string& /*extension*/,
                                            bool /*reportFailure*/) {
  // Without a project node there is nothing to check out from.
  const std::string& asset = id.empty() ? moniker : id;
  Log("ZTCheckout", FormatFixed(4096, "Checkout asset:%s failed: %s", asset.c_str(),
                                kClientMissing));
  return std::string();
}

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
    bool result = false;
    int failures = 0;
    for (int i = count - 1; i >= 0; --i) {
      const ResultItem& item = resultItems_[i];
      if (item.path.empty()) continue;
      // No project node: the check-in of every item fails.
      result = false;
      if (!mixdownFamily) ++failures;
      Log("ZTCheckin", FormatFixed(4096, "FAILED MetadataFile m_projectNode=NULL, %s: %s",
                                   item.path.c_str(), kClientMissing));
      Log("ZTCheckin", FormatFixed(4096, " Checkin %s for %s", "failed", item.path.c_str()));
    }
    for (const ResultItem& item : resultItems_) {
      if (item.path.empty()) continue;
      Log("ZTCheckin", FormatFixed(4096, "Delete file, %s", item.path.c_str()));
      DeleteFileA(item.path.c_str());
    }
    if (failures > 0) {
      Log("ZTCheckin", FormatFixed(4096, " %d files, %d checkins failed", count, failures));
    }
    return result;
  }
  if (params_.Flag(kFieldRemoteNewsEditingMode)) return WriteCheckinList();
  return background;
}

bool TranscodeController::WriteCheckinList() {
  std::string path = CheckinListPath(params_.Text(kFieldMetadataFile));
  std::vector<std::string> paths;
  for (const ResultItem& item : resultItems_) paths.push_back(item.path);
  if (!WriteCheckinListFile(path, paths)) {
    Log("ZTCheckin", FormatFixed(4096, "Cannot open %s for output", path.c_str()));
    return false;
  }
  return true;
}

void TranscodeController::DeleteBackgroundFiles() {
  Threads::MutexTenure hold(mutex_.get(), nullptr);
  if (!params_.Flag(kFieldBackgroundMode)) return;
  DeleteFileA(params_.Text(kFieldMetadataFile).c_str());
  DeleteFileA(params_.Text(kFieldLocalOutputMoniker).c_str());
}
