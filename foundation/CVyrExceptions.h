// The exception classes of the foundation, TP and socket layers. Each class fixes its code; its
// Throw and Clone keep the class, except where noted.
#pragma once

#include <cstdint>

#include "foundation/CVyrException.h"

namespace Vyr {

// Gives a class a Throw that throws a copy of it and a Clone that copies it into task memory.
template <class Derived, class Base>
class CVyrExceptionClass : public Base {
 public:
  using Base::Base;
  [[noreturn]] void Throw() const override { throw static_cast<const Derived&>(*this); }
  CVyrException* Clone() const override {
    return new Derived(static_cast<const Derived&>(*this));
  }
};

class CVyrOutOfMemoryException
    : public CVyrExceptionClass<CVyrOutOfMemoryException, CVyrException> {
 public:
  explicit CVyrOutOfMemoryException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_OUT_OF_MEMORY, cause) {}
};

// The first argument names the offending parameter or the failed condition.
class CVyrInvalidArgumentException
    : public CVyrExceptionClass<CVyrInvalidArgumentException, CVyrException> {
 public:
  explicit CVyrInvalidArgumentException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_INVALID_ARGUMENT, cause) {}
  explicit CVyrInvalidArgumentException(const CVyrBSTR& argument,
                                        const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_INVALID_ARGUMENT, cause) {
    AddArg(argument);
  }
};

// Message "unsupported encoding: '<name>'". Throw rebuilds it from the name alone.
class CVyrUnsupportedEncodingException
    : public CVyrExceptionClass<CVyrUnsupportedEncodingException, CVyrException> {
 public:
  explicit CVyrUnsupportedEncodingException(const CVyrBSTR& encoding,
                                            const CVyrException* cause = nullptr);
  CVyrUnsupportedEncodingException(const CVyrUnsupportedEncodingException& other);
  void GetErrorMessage(CVyrBSTR& message) const override;
  [[noreturn]] void Throw() const override;
  using CVyrException::GetErrorMessage;
  const CVyrBSTR& GetEncoding() const noexcept { return m_encoding; }

 private:
  CVyrBSTR m_encoding;
};

class CVyrNotInitializedException
    : public CVyrExceptionClass<CVyrNotInitializedException, CVyrException> {
 public:
  explicit CVyrNotInitializedException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_NOT_INITIALIZED, cause) {}
};

class CVyrOperationCanceledException
    : public CVyrExceptionClass<CVyrOperationCanceledException, CVyrException> {
 public:
  explicit CVyrOperationCanceledException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_OPERATION_CANCELED, cause) {}
};

class CVyrStreamClosedException
    : public CVyrExceptionClass<CVyrStreamClosedException, CVyrException> {
 public:
  explicit CVyrStreamClosedException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_STREAM_CLOSED, cause) {}
};

// Message "path not found: '<path>'".
class CVyrPathNotFoundException
    : public CVyrExceptionClass<CVyrPathNotFoundException, CVyrException> {
 public:
  explicit CVyrPathNotFoundException(const CVyrBSTR& path, const CVyrException* cause = nullptr);
  CVyrPathNotFoundException(const CVyrPathNotFoundException& other);
  void GetErrorMessage(CVyrBSTR& message) const override;
  using CVyrException::GetErrorMessage;
  const CVyrBSTR& GetPath() const noexcept { return m_path; }

 private:
  CVyrBSTR m_path;
};

class CVyrAccessDeniedException
    : public CVyrExceptionClass<CVyrAccessDeniedException, CVyrException> {
 public:
  explicit CVyrAccessDeniedException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_ACCESS_DENIED, cause) {}
};

class CVyrTimeoutException : public CVyrExceptionClass<CVyrTimeoutException, CVyrException> {
 public:
  explicit CVyrTimeoutException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_TIMEOUT, cause) {}
};

// No registry row: its message is "unknown error".
class CVyrEndOfStreamException
    : public CVyrExceptionClass<CVyrEndOfStreamException, CVyrException> {
 public:
  explicit CVyrEndOfStreamException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_END_OF_STREAM, cause) {}
};

// A non-empty message text is both the message and the description.
class CVyrIOException : public CVyrExceptionClass<CVyrIOException, CVyrException> {
 public:
  explicit CVyrIOException(const CVyrException* cause = nullptr);
  explicit CVyrIOException(const CVyrBSTR& message, const CVyrException* cause = nullptr);
  CVyrIOException(const CVyrIOException& other);
  void GetErrorMessage(CVyrBSTR& message) const override;
  void GetDescription(CVyrBSTR& description) const override;
  using CVyrException::GetDescription;
  using CVyrException::GetErrorMessage;
  const CVyrBSTR& GetText() const noexcept { return m_text; }

 private:
  CVyrBSTR m_text;
};

// Base of the UTF conversion failures, with the range starts and the positions a routine had
// reached. These classes keep CVyrException's Throw and Clone: a re-raised or cloned UTF failure
// is a plain CVyrException with the base fields.
class CVyrUTFConversionException : public CVyrException {
 public:
  explicit CVyrUTFConversionException(const void* sourceStart = nullptr,
                                      const void* sourcePos = nullptr,
                                      const void* targetStart = nullptr,
                                      const void* targetPos = nullptr,
                                      const CVyrException* cause = nullptr)
      : CVyrUTFConversionException(VYR_E_UTF_CONVERSION, sourceStart, sourcePos, targetStart,
                                   targetPos, cause) {}
  CVyrUTFConversionException(const CVyrUTFConversionException& other);
  ~CVyrUTFConversionException() override = default;

  const void* GetSourceStart() const noexcept { return m_sourceStart; }
  const void* GetSourcePosition() const noexcept { return m_sourcePos; }
  const void* GetTargetStart() const noexcept { return m_targetStart; }
  const void* GetTargetPosition() const noexcept { return m_targetPos; }

 protected:
  CVyrUTFConversionException(std::int32_t code, const void* sourceStart, const void* sourcePos,
                             const void* targetStart, const void* targetPos,
                             const CVyrException* cause);

 private:
  const void* m_sourceStart;
  const void* m_sourcePos;
  const void* m_targetStart;
  const void* m_targetPos;
};

class CVyrUTFSourceIllegalException : public CVyrUTFConversionException {
 public:
  explicit CVyrUTFSourceIllegalException(const void* sourceStart = nullptr,
                                         const void* sourcePos = nullptr,
                                         const void* targetStart = nullptr,
                                         const void* targetPos = nullptr,
                                         const CVyrException* cause = nullptr)
      : CVyrUTFConversionException(VYR_E_UTF_SOURCE_ILLEGAL, sourceStart, sourcePos, targetStart,
                                   targetPos, cause) {}
};

class CVyrUTFSourceExhaustedException : public CVyrUTFConversionException {
 public:
  explicit CVyrUTFSourceExhaustedException(const void* sourceStart = nullptr,
                                           const void* sourcePos = nullptr,
                                           const void* targetStart = nullptr,
                                           const void* targetPos = nullptr,
                                           const CVyrException* cause = nullptr)
      : CVyrUTFConversionException(VYR_E_UTF_SOURCE_EXHAUSTED, sourceStart, sourcePos,
                                   targetStart, targetPos, cause) {}
};

class CVyrUTFTargetExhaustedException : public CVyrUTFConversionException {
 public:
  explicit CVyrUTFTargetExhaustedException(const void* sourceStart = nullptr,
                                           const void* sourcePos = nullptr,
                                           const void* targetStart = nullptr,
                                           const void* targetPos = nullptr,
                                           const CVyrException* cause = nullptr)
      : CVyrUTFConversionException(VYR_E_UTF_TARGET_EXHAUSTED, sourceStart, sourcePos,
                                   targetStart, targetPos, cause) {}
};

// Carries the operating system's error number (Win32 or Winsock, or another number the raise
// site names). Its HRESULT is that of the platform code; its log record carries the platform
// code. Throw rebuilds the exception from its code and platform code alone.
class CVyrPlatformException
    : public CVyrExceptionClass<CVyrPlatformException, CVyrException> {
 public:
  explicit CVyrPlatformException(std::int32_t platformCode, const CVyrException* cause = nullptr);
  // Any code; the cause is not defaulted so that two numbers cannot be mistaken for this form.
  CVyrPlatformException(std::int32_t code, std::int32_t platformCode,
                        const CVyrException* cause);
  CVyrPlatformException(const CVyrPlatformException& other);

  std::int32_t GetHResult() const override;
  [[noreturn]] void Throw() const override;
  virtual std::int32_t GetPlatformErrorCode() const;

 private:
  std::int32_t m_platformCode;
};

// Gives a platform class a Throw that rebuilds it from its platform code.
template <class Derived, class Base>
class CVyrPlatformExceptionClass : public CVyrExceptionClass<Derived, Base> {
 public:
  using CVyrExceptionClass<Derived, Base>::CVyrExceptionClass;
  [[noreturn]] void Throw() const override { throw Derived(this->GetPlatformErrorCode()); }
};

// Platform code = Winsock error. Throw keeps the present code.
class CVyrSocketException
    : public CVyrExceptionClass<CVyrSocketException, CVyrPlatformException> {
 public:
  explicit CVyrSocketException(std::int32_t socketError, const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_SOCKET, socketError, cause) {}
  [[noreturn]] void Throw() const override;

 protected:
  CVyrSocketException(std::int32_t code, std::int32_t socketError, const CVyrException* cause)
      : CVyrExceptionClass(code, socketError, cause) {}
};

#define ZEMBRIX_VYR_SOCKET_EXCEPTION(Name, Code)                                        \
  class Name : public CVyrPlatformExceptionClass<Name, CVyrSocketException> {          \
   public:                                                                              \
    explicit Name(std::int32_t socketError, const CVyrException* cause = nullptr)       \
        : CVyrPlatformExceptionClass(Code, socketError, cause) {}                       \
  }
ZEMBRIX_VYR_SOCKET_EXCEPTION(CVyrSocketInitException, VYR_E_SOCKET_INIT);
ZEMBRIX_VYR_SOCKET_EXCEPTION(CVyrSocketConnectException, VYR_E_SOCKET_CONNECT);
ZEMBRIX_VYR_SOCKET_EXCEPTION(CVyrSocketShutdownException, VYR_E_SOCKET_SHUTDOWN);
// Caught by the bridge protocol; nothing raises them.
ZEMBRIX_VYR_SOCKET_EXCEPTION(CVyrSocketIOException, VYR_E_SOCKET_IO);
ZEMBRIX_VYR_SOCKET_EXCEPTION(CVyrSocketInvalidException, VYR_E_SOCKET_INVALID);
#undef ZEMBRIX_VYR_SOCKET_EXCEPTION

// Platform code 0.
class CVyrSocketNotConnectedException
    : public CVyrExceptionClass<CVyrSocketNotConnectedException, CVyrSocketException> {
 public:
  explicit CVyrSocketNotConnectedException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_SOCKET_NOT_CONNECTED, 0, cause) {}
  [[noreturn]] void Throw() const override { throw CVyrSocketNotConnectedException(); }
};

class CVyrSocketAlreadyConnectedException
    : public CVyrExceptionClass<CVyrSocketAlreadyConnectedException, CVyrSocketException> {
 public:
  explicit CVyrSocketAlreadyConnectedException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_SOCKET_ALREADY_CONNECTED, 0, cause) {}
  [[noreturn]] void Throw() const override { throw CVyrSocketAlreadyConnectedException(); }
};

// Platform code = Win32 error; message "Win32 error: " + the system's text.
class CVyrWin32Exception
    : public CVyrPlatformExceptionClass<CVyrWin32Exception, CVyrPlatformException> {
 public:
  explicit CVyrWin32Exception(std::int32_t win32Error, const CVyrException* cause = nullptr)
      : CVyrPlatformExceptionClass(VYR_E_WIN32, win32Error, cause) {}
  void GetErrorMessage(CVyrBSTR& message) const override;
  using CVyrException::GetErrorMessage;
};

// Code 0x89980200 with platform code 0x89980351, and the path text.
class CVyrDirectoryNotEmptyException
    : public CVyrExceptionClass<CVyrDirectoryNotEmptyException, CVyrPlatformException> {
 public:
  explicit CVyrDirectoryNotEmptyException(const CVyrBSTR& path,
                                          const CVyrException* cause = nullptr);
  CVyrDirectoryNotEmptyException(const CVyrDirectoryNotEmptyException& other);
  [[noreturn]] void Throw() const override;
  const CVyrBSTR& GetPath() const noexcept { return m_path; }

 private:
  CVyrBSTR m_path;
};

// Base of the file conditions (its own code is never raised).
class CVyrFileException : public CVyrExceptionClass<CVyrFileException, CVyrException> {
 public:
  explicit CVyrFileException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_FILE, cause) {}

 protected:
  CVyrFileException(std::int32_t code, const CVyrException* cause)
      : CVyrExceptionClass(code, cause) {}
};

// File classes whose first argument is the path text.
#define ZEMBRIX_VYR_FILE_EXCEPTION(Name, Code)                                        \
  class Name : public CVyrExceptionClass<Name, CVyrFileException> {                  \
   public:                                                                            \
    explicit Name(const CVyrException* cause = nullptr)                               \
        : CVyrExceptionClass(Code, cause) {}                                          \
    explicit Name(const CVyrBSTR& path, const CVyrException* cause = nullptr)         \
        : CVyrExceptionClass(Code, cause) {                                           \
      AddArg(path);                                                                   \
    }                                                                                 \
  }
ZEMBRIX_VYR_FILE_EXCEPTION(CVyrFileNotFoundException, VYR_E_FILE_NOT_FOUND);
ZEMBRIX_VYR_FILE_EXCEPTION(CVyrFileAlreadyExistsException, VYR_E_FILE_ALREADY_EXISTS);
ZEMBRIX_VYR_FILE_EXCEPTION(CVyrInvalidPathException, VYR_E_INVALID_PATH);
ZEMBRIX_VYR_FILE_EXCEPTION(CVyrFileAlreadyOpenException, VYR_E_FILE_ALREADY_OPEN);
#undef ZEMBRIX_VYR_FILE_EXCEPTION

class CVyrTPException : public CVyrExceptionClass<CVyrTPException, CVyrException> {
 public:
  explicit CVyrTPException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_TP, cause) {}

 protected:
  CVyrTPException(std::int32_t code, const CVyrException* cause)
      : CVyrExceptionClass(code, cause) {}
};

class CVyrTPNotConnectedException
    : public CVyrExceptionClass<CVyrTPNotConnectedException, CVyrTPException> {
 public:
  explicit CVyrTPNotConnectedException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_TP_NOT_CONNECTED, cause) {}
};

class CVyrTPInvalidObjectException
    : public CVyrExceptionClass<CVyrTPInvalidObjectException, CVyrTPException> {
 public:
  explicit CVyrTPInvalidObjectException(const CVyrException* cause = nullptr)
      : CVyrExceptionClass(VYR_E_TP_INVALID_OBJECT, cause) {}
};

// Raise sites of the common argument error.
[[noreturn]] void ThrowInvalidArgument(const char16_t* argument);
[[noreturn]] void ThrowOutOfMemory();

}  // namespace Vyr
