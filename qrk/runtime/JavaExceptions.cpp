#include "qrk/runtime/JavaExceptions.h"

namespace vyrqrk {

CJavaException::CJavaException(const CStringVariant& message, const CStringVariant& description,
                               const CStringVariant& stackTrace, const CStringVariant& classPath,
                               std::int32_t code, std::int32_t instance)
    : CVyrException(message, description, stackTrace, code, instance), m_classPath(classPath) {}

CJavaException::CJavaException(const CJavaException& other) = default;

CJavaException& CJavaException::operator=(const CJavaException& other) {
  if (this != &other) {
    CStringVariant classPath(other.m_classPath);
    CVyrException::operator=(other);
    m_classPath.Swap(classPath);
  }
  return *this;
}

CJavaException::~CJavaException() = default;

CServerCommandFailedException::CServerCommandFailedException(
    const CStringVariant& message, const CStringVariant& description,
    const CStringVariant& stackTrace, const CStringVariant& classPath, std::int32_t code,
    std::int32_t serverErrorCode, std::int32_t instance)
    : CCommandFailedException(message, description, stackTrace, classPath, code, instance),
      m_serverErrorCode(serverErrorCode) {}

CServerCommandFailedException::~CServerCommandFailedException() = default;

}  // namespace vyrqrk
