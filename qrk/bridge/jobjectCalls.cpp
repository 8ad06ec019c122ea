// The instance-call wrappers of jobject.
#include "qrk/bridge/BridgeCalls.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {
namespace {

constexpr std::int32_t kInvalidObjectCode = 314;

}  // namespace

void jobject::RaiseInvalidObject(CallKind kind) {
  constexpr int kMsgInvalidObject = 25;
  constexpr int kDescCannotCall = 100;
  constexpr int kDescInvalidObject = 83;
  const char16_t* location = kind == kStreamedCall
                                 ? u"vyrqrk::CInvalidObjectException:\njobject::CallStreamedMethod\n"
                                 : u"vyrqrk::CInvalidObjectException:\njobject::CallMethod()\n";
  throw CVyrInternalQRKException(kMsgInvalidObject,
                                 kind == kResultCall ? kDescCannotCall : kDescInvalidObject,
                                 Vyr::CVyrBSTR(location), kInvalidObjectCode);
}

template <class T>
void jobject::CallMethodInternal(T& out, CVyrConnection* connection,
                                 const CVyrJniMethod<T>& method,
                                 const CVyrJniVariant* const* args) {
  out = JniEmptyResult<T>();
  if (connection == nullptr) return;
  connection->RequireSessionOf(*this);
  BridgeExecMethod(connection, method.GetReturnLetter(), &out, GetProjectId(), GetObjectId(),
                   method.GetName(), method.GetSignature(), args);
}

void jobject::CallMethodInternal(CVyrConnection* connection, const CVyrJniVoidMethod& method,
                                 const CVyrJniVariant* const* args) {
  if (connection == nullptr) return;
  try {
    connection->RequireSessionOf(*this);
    BridgeExecMethod(connection, method.GetReturnLetter(), nullptr, GetProjectId(),
                     GetObjectId(), method.GetName(), method.GetSignature(), args);
  } catch (CVyrInternalExceptionBase& e) {
    e.AppendStackTrace(CStringVariant("jobject::CallMethodInternal()\n"));
    throw;
  }
}

void jobject::CallStreamedMethod(CVyrConnection* connection, const CVyrJniMethodBase&,
                                 const void* block, std::int32_t length) {
  if (GetObjectId() == 0) RaiseInvalidObject(kStreamedCall);
  if (connection == nullptr) return;
  try {
    connection->RequireSessionOf(*this);
    BridgeExecStream(connection, GetProjectId(), GetObjectId(), block, length);
  } catch (CVyrInternalExceptionBase& e) {
    e.AppendStackTrace(CStringVariant("jobject::CallStreamedMethod()\n"));
    throw;
  }
}

bool jobject::IsInstanceOf(CVyrConnection* connection, const CStringVariant& className) {
  CJObjectPtr handle;
  handle.CopyFrom(this);
  return connection != nullptr && connection->InstanceOf(handle, className);
}

template void jobject::CallMethodInternal(CJObjectPtr&, CVyrConnection*,
                                          const CVyrJniMethod<CJObjectPtr>&,
                                          const CVyrJniVariant* const*);
template void jobject::CallMethodInternal(CStringVariant&, CVyrConnection*,
                                          const CVyrJniMethod<CStringVariant>&,
                                          const CVyrJniVariant* const*);
template void jobject::CallMethodInternal(bool&, CVyrConnection*, const CVyrJniMethod<bool>&,
                                          const CVyrJniVariant* const*);
template void jobject::CallMethodInternal(std::int32_t&, CVyrConnection*,
                                          const CVyrJniMethod<std::int32_t>&,
                                          const CVyrJniVariant* const*);
template void jobject::CallMethodInternal(std::int64_t&, CVyrConnection*,
                                          const CVyrJniMethod<std::int64_t>&,
                                          const CVyrJniVariant* const*);
template void jobject::CallMethodInternal(CINT64Array*&, CVyrConnection*,
                                          const CVyrJniMethod<CINT64Array*>&,
                                          const CVyrJniVariant* const*);
template void jobject::CallMethodInternal(CHPPVariantArrayOfVariantPairsObject*&, CVyrConnection*,
                                          const CVyrJniMethod<CHPPVariantArrayOfVariantPairsObject*>&,
                                          const CVyrJniVariant* const*);

}  // namespace vyrqrk
