#include "qrk/values/RemoteValueSupport.h"

#include "foundation/CVyrBSTR.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {
namespace RemoteValue {

CJObjectPtr EmptyHandle() {
  CJObjectPtr handle;
  handle.ReleaseInternal();
  return handle;
}

void RequireObjectId(const CJObjectPtr& handle) {
  if (handle.IsValid()) return;
  constexpr int kMsgInvalidObject = 25;
  constexpr int kDescCannotCall = 100;
  throw CVyrInternalQRKException(
      kMsgInvalidObject, kDescCannotCall,
      Vyr::CVyrBSTR(u"vyrqrk::CInvalidObjectException:\njobject::CallMethod()\n"),
      kInvalidObjectCode);
}

CJObjectPtr RemoteObjectOf(const CTolvexBaseObject& proxy) {
  if (!const_cast<CTolvexBaseObject&>(proxy).IsValid()) {
    constexpr int kMsgInvalidParameter = 19, kDescInvalidParameter = 77;
    throw CVyrInternalQRKException(
        kMsgInvalidParameter, kDescInvalidParameter,
        Vyr::CVyrBSTR("vyrqrk::CInvalidParameterException:\nCVyrJniVariant::CVyrJniVariant()\n"),
        kInvalidParameterCode);
  }
  return ProxyAccess::Handle(proxy);
}

void RaiseInitializationFailed(int messageId, int descriptionId, const char16_t* location) {
  throw CVyrInternalQRKException(messageId, descriptionId, Vyr::CVyrBSTR(location),
                                 kInitializationFailedCode);
}

void BindOrRaise(CTolvexBaseObject& proxy, const CJObjectPtr& handle, int messageId,
                 int descriptionId, const char16_t* location) {
  if (!ProxyAccess::Bind(proxy, handle)) {
    RaiseInitializationFailed(messageId, descriptionId, location);
  }
}

}  // namespace RemoteValue
}  // namespace vyrqrk
