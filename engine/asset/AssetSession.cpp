// The job's way onto the asset server: the client library's start, the project name and the
// log-in, with the session kept from job to job.
#include <cstdint>

#include "engine/CLogger.h"
#include "engine/ErrorCodes.h"
#include "engine/FixedFormat.h"
#include "engine/TranscodeController.h"
#include "engine/asset/AssetTexts.h"
#include "engine/asset/QRKText.h"
#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrException.h"
#include "qrk/values/CVariant.h"
#include "standins/Strandel.h"
#include "standins/zyvLibrary.h"

namespace {

using vyrqrk::CStringVariant;

constexpr char kBridgeLocations[][80] = {
    "..\\Tolvex\\ghTolvexBridge.exe",
    "c:\\Program Files\\Korvane\\Korvane Vantrel Access\\ghTolvexBridge.exe",
    "c:\\Program Files (x86)\\Korvane\\Korvane Vantrel Access\\ghTolvexBridge.exe",
};
constexpr int kShutdownTimeout = 10;
// The client library's code for a session the bridge no longer knows.
constexpr std::int32_t kInvalidSession = 319;
constexpr char kProjectNameCommand[] =
    "com.korvane.guildhall.ztplugins.interfaces.KvGetZTProjectNameCmd";
constexpr char kReplacementProperty[] = "KvGHTx_QepReplacementCharForMxfFiles";
constexpr char kMediaIndexerProperty[] = "com.korvane.guildhall.settings.RSCConnectionURL";
// Tells the bridge a clear password from an encrypted one, which carries "@002" after it.
constexpr char kPasswordMark[] = "\r";

}  // namespace

void TranscodeController::HandleExceptions(const vyrqrk::CVyrException& failure) const {
  if (logger_ == nullptr) return;
  for (const std::string& line : ExceptionLines(failure)) {
    LogFormatted(1, "QRK", "Exception", "%s", line.c_str());
  }
}

void TranscodeController::LogLastClientFailure() const {
  if (qrkMain_ == nullptr || qrkMain_->GetLastError() == 0) return;
  HandleExceptions(qrkMain_->GetLastErrorObject());
}

bool TranscodeController::ZTHost(const std::string& note) {
  Log("ZTHost", note);
  qrkMain_ = nullptr;
  try {
    const std::string logFile = GetProductDataLocation(nullptr) + "\\QRK.log";
    for (const char* location : kBridgeLocations) {
      qrkMain_ = vyrqrk::CQRKFactory::CreateQRKMain(CStringVariant(location),
                                                    QRKText(logFile), 0);
      if (qrkMain_ != nullptr) break;
      Log("ZTHost", FormatFixed(4096, "Failed to load QRK from %s", location));
    }
    if (qrkMain_ == nullptr) {
      Log("ZTHost", "Failed to initialize QRK.");
      return false;
    }
    qrkMain_->GetShutdownTimeout();
    qrkMain_->SetShutdownTimeout(kShutdownTimeout);
    qrkMain_->GetShutdownTimeout();
    qrkMain_->EnableExceptions(false);
    return true;
  } catch (const vyrqrk::CVyrException& failure) {
    HandleExceptions(failure);
  }
  return qrkMain_ != nullptr;
}

bool TranscodeController::ZTGetProjectName() {
  if (qrkMain_ == nullptr) {
    Log("ZTGetProjectName", "failed because m_pQRKMain = NULL");
    return true;
  }
  Log("ZTGetProjectName", "");
  try {
    vyrqrk::CCommandObject command{CStringVariant(kProjectNameCommand)};
    // The first call after a bridge restart reports the new session and sends nothing: the
    // command is made once more, in the new session. Nothing that reached the bridge is repeated.
    if (!command.IsValid() && qrkMain_->GetLastError() == kInvalidSession) {
      command = vyrqrk::CCommandObject{CStringVariant(kProjectNameCommand)};
    }
    const vyrqrk::CVariant result = qrkMain_->RunCommand(nullptr, command);
    // Whatever the answer, its text is the name: a failed command gives none, and the log-in
    // then fails for want of a project rather than go on with a name the server did not give.
    if (result.GetType() != vyrqrk::QRKObjectType::eString) LogLastClientFailure();
    projectName_ = EngineText(result.GetString());
    Log("ZTGetProjectName",
        FormatFixed(4096, "GetProjectName succeded, ProjectName = %s", projectName_.c_str()));
  } catch (const vyrqrk::CVyrException& failure) {
    Log("ZTGetProjectName", "failed, CVyrException occurred");
    HandleExceptions(failure);
  }
  return true;
}

bool TranscodeController::ZTLogin(const std::string& host, const std::string& user,
                                  const std::string& password) {
  Log("ZTLogin", FormatFixed(4096, "%s, %s", host.c_str(), user.c_str()));
  bool loginReturned = false;
  try {
    // The same user on the same server keeps the open session, as long as the server still
    // holds it: a bridge that was restarted or a session that timed out is logged in afresh.
    const bool sameServer = host == lastLoginHost_;
    if (qrkMain_ != nullptr && projectNode_ != nullptr && sameServer && user == lastLoginUser_ &&
        password == lastLoginPassword_) {
      if (projectNode_->IsConnected()) return true;
      // The server no longer knows the session, nor, maybe, the node: open the project afresh.
      Log("ZTLogin", "The open session has ended; logging in again");
      delete projectNode_;
      projectNode_ = nullptr;
    }
    if (qrkMain_ == nullptr && !ZTHost(FormatFixed(4096, "%s: starting the asset-server client",
                                                   "Zembrix"))) {
      SetAssetFailure(kErrorMessage4, "Failed to initialize QRK.");
      return false;
    }
    lastLoginHost_ = host;
    lastLoginUser_ = user;
    lastLoginPassword_ = password;
    if (projectNode_ != nullptr) {
      projectNode_->Logout();
      // The node belongs to the last server: another one gets a node of its own.
      if (!sameServer) {
        delete projectNode_;
        projectNode_ = nullptr;
      }
    } else {
      ZTGetProjectName();
    }
    if (projectName_.empty()) {
      Log("ZTLogin", "No project name: the server did not tell it");
      SetAssetFailure(kErrorMessage4,
                      FormatFixed(4096, "Login host:%s, users:%s failed", host.c_str(), user.c_str()));
      return false;
    }
    if (projectNode_ == nullptr) {
      projectNode_ = new vyrqrk::CProjectNode(QRKText(host), QRKText(projectName_));
    }
    vyrqrk::CUserAuthentication credentials(QRKText(user), QRKText(kPasswordMark + password));
    loginReturned = projectNode_->Login(credentials);

    // The session is open only when the server says so: a refused password returns from Login
    // as well.
    const bool connected = loginReturned && projectNode_->IsValid() && projectNode_->IsConnected();
    if (!connected) {
      LogLastClientFailure();
      const std::string failed =
          FormatFixed(4096, "Login host:%s, users:%s failed", host.c_str(), user.c_str());
      Log("ZTLogin", failed);
      SetAssetFailure(kErrorMessage4, failed);
      return false;
    }
    Log("ZTLogin",
        FormatFixed(4096, "Login host:%s, users:%s succeeded", host.c_str(), user.c_str()));
    replacementCharacter_ = ReplacementCharacterOf(EngineText(
        projectNode_->GetProperty(CStringVariant(kReplacementProperty), "none")));
    if (!reelscanUrl_.empty()) {
      Log("ZTLogin", "No Qm / Rsc URL available");
    } else {
      Log("ZTLogin", "Retreiving QM / RSC URL com.korvane.rsc.connection.url");
      const std::string url =
          EngineText(projectNode_->GetProperty(CStringVariant(kMediaIndexerProperty), ""));
      if (!url.empty()) {
        reelscanUrl_ = url;
        if (Wrapper() != nullptr) Wrapper()->SetRSCConnectionURL(url);
        Log("ZTLogin", FormatFixed(4096, "Retreived QM / RSC %s", url.c_str()));
      }
    }
    return true;
  } catch (const vyrqrk::CVyrException& failure) {
    HandleExceptions(failure);
  } catch (...) {
    Log("ZTLogin", "Unknown exception occurred!!!!");
  }
  if (!loginReturned) {
    SetAssetFailure(kErrorMessage4,
                    FormatFixed(4096, "Login host:%s, users:%s failed", host.c_str(), user.c_str()));
  }
  return loginReturned;
}
