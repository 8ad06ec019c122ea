// Start-up of a job object: the host row, registry and environment settings, the media-engine
// settings, the product data folder's files, the engine log and the controller.
#include <atomic>
#include <cstdio>

#include "engine/CLogger.h"
#include "engine/FixedFormat.h"
#include "engine/ForceRetrySetting.h"
#include "engine/HostSettings.h"
#include "engine/ProductDataFiles.h"
#include "engine/TranscodeController.h"
#include "engine/ValueForms.h"
#include "engine/Zembrix.h"
#include "platform/files.h"
#include "platform/process.h"
#include "standins/Fennick.h"
#include "standins/Strandel.h"
#include "standins/Tindal.h"
#include "standins/zyvLibrary.h"

namespace {

// Start-up carries on without the folder (the job itself may not need it), but its logs,
// settings and check-outs are lost: said once, on standard error, since there is no log.
void ReportMissingProductDataFolder(const std::string& folder) {
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) return;
  std::fprintf(stderr,
               "Zembrix: the product data folder \"%s\" does not exist and cannot be created; "
               "the engine log, the settings file and check-out files there are lost\n",
               folder.c_str());
}

}  // namespace

void Zembrix::ApplyHostRow(int row) {
  const HostRow& host = HostTableRow(row);
  hostRow_ = row;
  ADirLocator::SetManufacturer(nullptr);
  GetProductDataLocation(host.productDataPath);
  SetCreatingDirSubfolder(host.applicationId);
  zyvBaseStream::SetAppIdString(host.applicationId);
  SetAppInstanceTimeOffset(host.timeOffset);
}

int Zembrix::InitAPI(std::string guildhallName, KvLogCallback callback, bool hostCallback) {
  // Start-up replaces the log and the host settings of the object: two host threads starting the
  // same object at once must not interleave (the job mutex is re-entrant for the nested step).
  Threads::MutexTenure startup(mutex_.get(), nullptr);
  hostCallback_ = hostCallback ? 1 : 0;
  int row = 0;
  SetPriorityClass(GetCurrentProcess(), BELOW_NORMAL_PRIORITY_CLASS);
  {
    EngineRegistry registry;
    int value = 0;
    if (registry.ReadInt("RunRemoteRoskelMode", &value) && value != 0) {
      remoteNewsEditingMode_ = (value & 1) != 0;
      if (remoteNewsEditingMode_) {
        SwitchToLocalHostSettings();
      } else {
        if (value & 2) mixer_ = false;
        if (value & 4) login_ = false;
        if (value & 8) localReelscan_ = true;
        if (value & 16) wrapperOption_ = true;
      }
      params_.Flag(kFieldRemoteNewsEditingMode) = remoteNewsEditingMode_;
      row = kRemoteNewsEditingRow;
    }
    if (registry.ReadInt("RunBackgroundTranscode", &value)) {
      backgroundMode_ = value != 0;
      if (backgroundMode_) SwitchToLocalHostSettings();
      params_.Flag(kFieldBackgroundMode) = backgroundMode_;
      row = kBackgroundRow;
    }
  }
  ApplyHostRow(row);
  int result = CommonZembrixInit("transcode1", guildhallName, callback);
  LogLine("InitAPI", "InitAPI");
  const char* config = backgroundMode_          ? "BG transcode config"
                       : remoteNewsEditingMode_ ? "Lumet transcode config"
                                                : "PAVO transcode config";
  LogLine("InitAPI", config);
  return result;
}

int Zembrix::InitAPI_2(std::string instanceName, std::string guildhallName,
                       KvLogCallback callback, bool hostCallback) {
  // Start-up replaces the log and the host settings of the object: two host threads starting the
  // same object at once must not interleave (the job mutex is re-entrant for the nested step).
  Threads::MutexTenure startup(mutex_.get(), nullptr);
  hostCallback_ = hostCallback ? 1 : 0;
  int row = HostRowByInstanceName(instanceName);
  const HostRow& host = HostTableRow(row);
  if (host.index == kRemoteNewsEditingRow) {
    remoteNewsEditingMode_ = true;
    params_.Flag(kFieldRemoteNewsEditingMode) = true;
  }
  if (host.index == kBackgroundRow) {
    backgroundMode_ = true;
    params_.Flag(kFieldBackgroundMode) = true;
  }
  if (host.hostFlag == 1) SwitchToLocalHostSettings();
  ApplyHostRow(row);
  int result = CommonZembrixInit(instanceName, guildhallName, callback);
  LogLine("InitAPI_2", "InitAPI 2");
  LogLine("InitAPI_2", instanceName);
  return result;
}

int Zembrix::CommonZembrixInit(std::string /*instanceName*/, std::string guildhallName,
                               KvLogCallback callback) {
  // Start-up replaces the log and the host settings of the object: two host threads starting the
  // same object at once must not interleave (the job mutex is re-entrant for the nested step).
  Threads::MutexTenure startup(mutex_.get(), nullptr);
  int result = 0;
  mutex_->SetCooperativeWaits(false);
  SetIgnoreRegisterEventSourceErrors(true);
  AWinFileSystemObject::SetRetryAfterRename(4);
  SetPriorityClass(GetCurrentProcess(), BELOW_NORMAL_PRIORITY_CLASS);
  {
    EngineRegistry registry;
    int value = 0;
    if (registry.ReadInt("UseUNCHALDENmounts", &value) && value > 0) {
      AWinFileSystemObject::SetUseFullUNCPaths(true);
    }
  }
  SetAFF_UseSlotIdFixes(50);
  MixAndMatch::FrameRate::SetSupported(true);
  MSM_SetCheckFLocStillValid(true);
  ZYVStereoscopicUtils::SetAllowStereoscopicForQOLP_Pro(true);
  ApplyForceRetryVariable();

  const std::string folder = GetProductDataLocation(nullptr);
  ReportMissingProductDataFolder(folder);
  RotateStartupLogs(folder);
  DeleteLeftOverCheckoutFiles(folder);
  SetResultMetadataPath(folder.c_str());
  SetMetadataFile(folder.c_str());
  ReadSettingsLines(folder + "\\" + kSettingsFileName, &localReelscan_);

  // A second start-up keeps the log the controller already writes to.
  if (!logger_) logger_ = std::make_unique<CLogger>(folder, "XCode", 1, true);
  SetUseTERVIMixer(mixer_);
  if (EqualsIgnoringCase(guildhallName, "unknown")) guildhallName.clear();
  logger_->SetCallback(callback);
  if (!guildhallName.empty()) params_.Text(kFieldGuildhallName) = guildhallName;
  LogLine("CommonZembrixInit", "InitAPI");

  try {
    Threads::MutexTenure hold(mutex_.get(), nullptr);
    if (!m_pTranscodeController) CreateController(backgroundMode_);
    if (!m_pTranscodeController->Init(params_.Text(kFieldGuildhallName))) result = -1;
  } catch (...) {
    result = -1;
  }
  LogLine("CommonZembrixInit", result == 0 ? "InitAPI Success" : "InitAPI Failed");
  return result;
}
