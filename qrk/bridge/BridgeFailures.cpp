#include "qrk/bridge/BridgeFailures.h"

#include <string>

#include "foundation/CVyrExceptions.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {

namespace {

template <class E>
bool Is(const Vyr::CVyrException& caught) {
  return dynamic_cast<const E*>(&caught) != nullptr;
}

struct FailureRow {
  bool (*matches)(const Vyr::CVyrException&);
  const char* className;
  std::int32_t code;
};

// In the order they are tested: subclasses before their bases.
constexpr FailureRow kFailures[] = {
    {&Is<Vyr::CVyrIOException>, "Vyr::CVyrIOException", 205},
    {&Is<Vyr::CVyrSocketInvalidException>, "Vyr::CVyrSocketInvalidException", 205},
    {&Is<Vyr::CVyrSocketIOException>, "Vyr::CVyrSocketIOException", 206},
    {&Is<Vyr::CVyrSocketNotConnectedException>, "Vyr::CVyrSocketNotConnectedException", 207},
    {&Is<Vyr::CVyrSocketShutdownException>, "Vyr::CVyrSocketShutdownException", 208},
    {&Is<Vyr::CVyrSocketException>, "Vyr::CVyrSocketException", 200},
    {&Is<Vyr::CVyrTPException>, "Vyr::CVyrTPException", 209},
};
constexpr std::int32_t kIOExceptionInResponse = 206;
constexpr std::int32_t kProtocolFailure = 209;

const char* SiteText(FailureSite site) {
  switch (site) {
    case FailureSite::kExecuteCommand:
      return "CJQRKCommand::ExecuteCommand()\n";
    case FailureSite::kReceiveResult:
      return "CJQRKCommand::ReceiveResult()\n";
    case FailureSite::kResponseHandler:
      return "CJQRKResultHandler_Response::GetResult()\n";
  }
  return "";
}

const FailureRow* FindRow(const Vyr::CVyrException& caught) {
  for (const FailureRow& row : kFailures) {
    if (row.matches(caught)) return &row;
  }
  return nullptr;
}

}  // namespace

std::int32_t FoundationFailureCode(const Vyr::CVyrException& caught, FailureSite site) {
  const FailureRow* row = FindRow(caught);
  if (row == nullptr) return site == FailureSite::kExecuteCommand ? 0 : kProtocolFailure;
  if (site == FailureSite::kResponseHandler && row == &kFailures[0]) return kIOExceptionInResponse;
  return row->code;
}

void RaiseFoundationFailure(const Vyr::CVyrException& caught, FailureSite site) {
  const FailureRow* row = FindRow(caught);
  std::string location = row == nullptr ? "Vyr::CVyrException" : row->className;
  location += ":\n";
  location += SiteText(site);
  std::int32_t code = FoundationFailureCode(caught, site);
  if (code == 0) caught.Throw();
  const Vyr::CVyrBSTR message = caught.GetErrorMessage();
  const Vyr::CVyrBSTR description = caught.GetDescription();
  throw CVyrInternalQRKException(CStringVariant(message.GetText()),
                                 CStringVariant(description.GetText()),
                                 Vyr::CVyrBSTR(location.c_str()), code);
}

}  // namespace vyrqrk
