/*
 * Turns a method descriptor into a bridge call. The constructor stores the name, the signature and
 * the return letter, and both CallStatic forms pass them unchanged to BridgeExecStaticMethod with
 * the caller's class name and argument list.
 */
#include "qrk/bridge/CVyrJniMethod.h"

#include "qrk/bridge/BridgeCalls.h"
#include "qrk/bridge/jobject.h"

namespace vyrqrk {
CVyrJniMethodBase::CVyrJniMethodBase(const char* name, const char* signature,
                                     JniReturn::eJniReturnLetter returnLetter)
    : m_returnLetter(returnLetter) {
  m_name.SetUTF8(name);
  m_signature.SetUTF8(signature == nullptr ? "" : signature);
}

CVyrJniMethodBase::~CVyrJniMethodBase() = default;

template <class T>
void CVyrJniMethod<T>::CallStatic(T& out, CVyrConnection* connection,
                                  const CStringVariant& className,
                                  const CVyrJniVariant* const* args) const {
  // Emptied before the connection check, so a caller without a connection can't read a value left
  // over from an earlier call.
  out = JniEmptyResult<T>();
  if (connection == nullptr) return;
  BridgeExecStaticMethod(connection, GetReturnLetter(), &out, className, GetName(),
                         GetSignature(), args);
}

void CVyrJniVoidMethod::CallStatic(CVyrConnection* connection, const CStringVariant& className,
                                   const CVyrJniVariant* const* args) const {
  if (connection == nullptr) return;
  // The null takes the place of the out pointer, since a void call has no result to store.
  BridgeExecStaticMethod(connection, GetReturnLetter(), nullptr, className, GetName(),
                         GetSignature(), args);
}

// The template's body is visible in this file alone, so a result type that is missing from this
// list fails at link time.
template class CVyrJniMethod<CJObjectPtr>;
template class CVyrJniMethod<CStringVariant>;
template class CVyrJniMethod<bool>;
template class CVyrJniMethod<std::int32_t>;
template class CVyrJniMethod<std::int64_t>;
template class CVyrJniMethod<CINT64Array*>;
template class CVyrJniMethod<CHPPVariantArrayOfVariantPairsObject*>;
template class CVyrJniMethod<CHPPVariantArrayObject*>;

}  // namespace vyrqrk
