// The job's source, copied out of the asset server into a local file by a server command.
#include <atomic>

#include "engine/CLogger.h"
#include "engine/ErrorCodes.h"
#include "engine/FixedFormat.h"
#include "engine/TranscodeController.h"
#include "engine/asset/QRKText.h"
#include "platform/files.h"
#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/runtime/CVyrException.h"
#include "qrk/values/CVariant.h"
#include "standins/Basilon.h"

namespace {

using vyrqrk::CStringVariant;

constexpr char kCheckoutCommand[] = "com.korvane.guildhall.ztplugins.interfaces.KvCheckoutCmd";
constexpr int kCheckoutFailedCode = 4;

}  // namespace

std::string TranscodeController::CheckoutPath(const std::string& directory,
                                              const std::string& extension) const {
  // The process's number keeps the jobs of two hosts apart; the count of the process's
  // check-outs gives each check-out of every job and job object a name of its own: a result is
  // named after its source, and one kept because its check-in failed must not be written over
  // by a later job's.
  static std::atomic<unsigned> checkoutsMade{0};
  const int instance = AHwOsInfo::GetHwOsInfo()->GetInstanceNumber();
  return FormatFixed(4096, "%s\\TranscodeSource%d-%u.%s", directory.c_str(), instance,
                     ++checkoutsMade, extension.c_str());
}

std::string TranscodeController::ZTCheckout(const std::string& moniker, const std::string& id,
                                            const std::string& directory,
                                            const std::string& extension, bool reportFailure) {
  const std::string& asset = id.empty() ? moniker : id;
  if (projectNode_ == nullptr) {
    // A job without a log-in has nothing to check out from: say so rather than fail unexplained.
    const std::string message = FormatFixed(
        4096, "Checkout asset:%s failed: the job is not logged in to the asset server",
        asset.c_str());
    Log("ZTCheckout", message);
    if (reportFailure) SetAssetFailure(kCheckoutFailedCode, message);
    return std::string();
  }
  try {
    const std::string path = CheckoutPath(directory, extension);
    vyrqrk::CCommandObject command{CStringVariant(kCheckoutCommand)};
    command.Set(CStringVariant("Type"), QRKText(extension));
    if (!id.empty()) {
      command.Set(CStringVariant("Id"), QRKText(id));
    } else {
      command.Set(CStringVariant("Moniker"), QRKText(moniker));
    }
    command.Set(CStringVariant("OutputFile"), QRKText(path));
    const vyrqrk::CVariant result = projectNode_->RunCommand(nullptr, command);
    const int type = result.GetType();
    if (type == vyrqrk::QRKObjectType::eNode) {
      Log("ZTCheckout", FormatFixed(4096, "Checkout asset:%s, File %s succeeded", asset.c_str(),
                                    path.c_str()));
      return path;
    }
    LogLastClientFailure();
    const std::string message =
        type == vyrqrk::QRKObjectType::eUnsetResult
            ? FormatFixed(4096, "Checkout asset:%s failed", asset.c_str())
            : FormatFixed(4096, "Checkout asset:%s,  [unknown] status %d ", asset.c_str(), type);
    Log("ZTCheckout", message);
    // Whatever the server wrote before it failed is no source to transcode.
    DeleteFileA(path.c_str());
    if (reportFailure) {
      SetAssetFailure(kCheckoutFailedCode, message);
      if (Wrapper() != nullptr) Wrapper()->SetErrorText(message.c_str());
      SetState(kStateError);
    }
    if (Wrapper() != nullptr) Wrapper()->SetCompletionText("");
    SetResult("");
  } catch (const vyrqrk::CVyrException& failure) {
    Log("ZTCheckout", "VYR Exception occurred");
    HandleExceptions(failure);
  } catch (...) {
    Log("ZTCheckout", "Unknown Exception occurred");
  }
  return std::string();
}
