// The property map of the conditional-set-properties failure, which needs the value types.
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/values/CPropertyMap.h"

namespace vyrqrk {

CPropertyMap CConditionalSetPropertiesFailedException::GetProperties() const {
  if (m_properties.IsValid()) return CPropertyMap(m_properties.GetJObjectRef());
  return CPropertyMap();
}

void CConditionalSetPropertiesFailedException::SetProperties(const CJObjectPtr& properties) {
  m_properties = properties;
}

}  // namespace vyrqrk
