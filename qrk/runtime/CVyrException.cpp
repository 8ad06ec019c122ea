#include "qrk/runtime/CVyrException.h"

#include "qrk/runtime/CLanguage.h"

namespace vyrqrk {

CVyrException::CVyrException(const CStringVariant& message, const CStringVariant& description,
                             const CStringVariant& stackTrace, std::int32_t code,
                             std::int32_t instance)
    : m_message(message),
      m_description(description),
      m_stackTrace(stackTrace),
      m_code(code),
      m_instance(instance) {}

CVyrException::CVyrException(int messageId, int descriptionId, const CStringVariant& stackTrace,
                             std::int32_t code, std::int32_t instance)
    : m_message(CLanguage::GetLocalizedString(messageId)),
      m_description(CLanguage::GetLocalizedString(descriptionId)),
      m_stackTrace(stackTrace),
      m_code(code),
      m_instance(instance) {}

CVyrException::CVyrException(const CVyrException& other) = default;

CVyrException& CVyrException::operator=(const CVyrException& other) {
  if (this != &other) {
    CStringVariant message(other.m_message);
    CStringVariant description(other.m_description);
    CStringVariant stackTrace(other.m_stackTrace);
    m_message.Swap(message);
    m_description.Swap(description);
    m_stackTrace.Swap(stackTrace);
    m_code = other.m_code;
    m_instance = other.m_instance;
  }
  return *this;
}

CVyrException::~CVyrException() = default;

}  // namespace vyrqrk
