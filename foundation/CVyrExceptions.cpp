#include "foundation/CVyrExceptions.h"

#include "foundation/CVyrMessageRegistry.h"
#include "foundation/VyrWin32ErrorText.h"

namespace Vyr {

void ThrowInvalidArgument(const char16_t* argument) {
  throw CVyrInvalidArgumentException(CVyrBSTR(argument));
}

void ThrowOutOfMemory() { throw CVyrOutOfMemoryException(); }

CVyrUnsupportedEncodingException::CVyrUnsupportedEncodingException(const CVyrBSTR& encoding,
                                                                   const CVyrException* cause)
    : CVyrExceptionClass(VYR_E_UNSUPPORTED_ENCODING, cause), m_encoding(encoding) {}

CVyrUnsupportedEncodingException::CVyrUnsupportedEncodingException(
    const CVyrUnsupportedEncodingException& other)
    : CVyrExceptionClass(other), m_encoding(other.m_encoding) {}

void CVyrUnsupportedEncodingException::GetErrorMessage(CVyrBSTR& message) const {
  message = CVyrBSTR(u"unsupported encoding: '") + m_encoding + u"'";
}

void CVyrUnsupportedEncodingException::Throw() const {
  throw CVyrUnsupportedEncodingException(m_encoding);
}

CVyrPathNotFoundException::CVyrPathNotFoundException(const CVyrBSTR& path,
                                                     const CVyrException* cause)
    : CVyrExceptionClass(VYR_E_PATH_NOT_FOUND, cause), m_path(path) {}

CVyrPathNotFoundException::CVyrPathNotFoundException(const CVyrPathNotFoundException& other)
    : CVyrExceptionClass(other), m_path(other.m_path) {}

void CVyrPathNotFoundException::GetErrorMessage(CVyrBSTR& message) const {
  message = LookupErrorMessage(GetErrorCode()) + u": '" + m_path + u"'";
}

CVyrIOException::CVyrIOException(const CVyrException* cause)
    : CVyrExceptionClass(VYR_E_IO, cause) {}

CVyrIOException::CVyrIOException(const CVyrBSTR& message, const CVyrException* cause)
    : CVyrExceptionClass(VYR_E_IO, cause), m_text(message) {}

CVyrIOException::CVyrIOException(const CVyrIOException& other)
    : CVyrExceptionClass(other), m_text(other.m_text) {}

void CVyrIOException::GetErrorMessage(CVyrBSTR& message) const {
  if (m_text.IsEmpty()) {
    CVyrException::GetErrorMessage(message);
  } else {
    message = m_text;
  }
}

void CVyrIOException::GetDescription(CVyrBSTR& description) const {
  if (m_text.IsEmpty()) {
    CVyrException::GetDescription(description);
  } else {
    description = m_text;
  }
}

CVyrUTFConversionException::CVyrUTFConversionException(std::int32_t code,
                                                       const void* sourceStart,
                                                       const void* sourcePos,
                                                       const void* targetStart,
                                                       const void* targetPos,
                                                       const CVyrException* cause)
    : CVyrException(code, cause),
      m_sourceStart(sourceStart),
      m_sourcePos(sourcePos),
      m_targetStart(targetStart),
      m_targetPos(targetPos) {}

CVyrUTFConversionException::CVyrUTFConversionException(const CVyrUTFConversionException& other)
    : CVyrException(other),
      m_sourceStart(other.m_sourceStart),
      m_sourcePos(other.m_sourcePos),
      m_targetStart(other.m_targetStart),
      m_targetPos(other.m_targetPos) {}

CVyrPlatformException::CVyrPlatformException(std::int32_t platformCode,
                                             const CVyrException* cause)
    : CVyrPlatformException(VYR_E_PLATFORM, platformCode, cause) {}

CVyrPlatformException::CVyrPlatformException(std::int32_t code, std::int32_t platformCode,
                                             const CVyrException* cause)
    : CVyrExceptionClass(code, cause), m_platformCode(platformCode) {
  ResetLogInfo(platformCode);
}

CVyrPlatformException::CVyrPlatformException(const CVyrPlatformException& other)
    : CVyrExceptionClass(other), m_platformCode(other.m_platformCode) {}

std::int32_t CVyrPlatformException::GetPlatformErrorCode() const { return m_platformCode; }

std::int32_t CVyrPlatformException::GetHResult() const {
  const std::int32_t platformCode = GetPlatformErrorCode();
  if (platformCode <= 0) return platformCode;
  return static_cast<std::int32_t>(0x80070000u |
                                   (static_cast<std::uint32_t>(platformCode) & 0xFFFFu));
}

void CVyrPlatformException::Throw() const {
  throw CVyrPlatformException(GetErrorCode(), GetPlatformErrorCode(), nullptr);
}

void CVyrSocketException::Throw() const {
  throw CVyrSocketException(GetErrorCode(), GetPlatformErrorCode(), nullptr);
}

void CVyrWin32Exception::GetErrorMessage(CVyrBSTR& message) const {
  message = CVyrBSTR(u"Win32 error: ") + GetWin32ErrorText(GetPlatformErrorCode());
}

CVyrDirectoryNotEmptyException::CVyrDirectoryNotEmptyException(const CVyrBSTR& path,
                                                               const CVyrException* cause)
    : CVyrExceptionClass(VYR_E_PLATFORM, VYR_E_DIRECTORY_NOT_EMPTY, cause), m_path(path) {}

CVyrDirectoryNotEmptyException::CVyrDirectoryNotEmptyException(
    const CVyrDirectoryNotEmptyException& other)
    : CVyrExceptionClass(other), m_path(other.m_path) {}

void CVyrDirectoryNotEmptyException::Throw() const { throw CVyrDirectoryNotEmptyException(m_path); }

}  // namespace Vyr
