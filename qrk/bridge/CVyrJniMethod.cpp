#include "qrk/bridge/CVyrJniMethod.h"

namespace vyrqrk {

CVyrJniMethodBase::CVyrJniMethodBase(const char* name, const char* signature,
                                     JniReturn::eJniReturnLetter returnLetter)
    : m_returnLetter(returnLetter) {
  m_name.SetUTF8(name);
  m_signature.SetUTF8(signature == nullptr ? "" : signature);
}

CVyrJniMethodBase::~CVyrJniMethodBase() = default;

}  // namespace vyrqrk
