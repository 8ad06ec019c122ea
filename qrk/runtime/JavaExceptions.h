// The exported exception classes of failures that the bridge reports from the Java side (codes
// 500-539). Each carries the Java class name of the reported exception as its class path.
#pragma once

#include <cstdint>

#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CVyrException.h"

namespace vyrqrk {

class CPropertyMap;
class CVyrExceptionHandler;

class VYRQRK_EXPORT CJavaException : public CVyrException {
 public:
  CJavaException() = default;
  CJavaException(const CStringVariant& message, const CStringVariant& description,
                 const CStringVariant& stackTrace, const CStringVariant& classPath,
                 std::int32_t code, std::int32_t instance);
  CJavaException(const CJavaException& other);
  CJavaException& operator=(const CJavaException& other);
  ~CJavaException() override;

  const CStringVariant& GetClassPath() const { return m_classPath; }

 private:
  CStringVariant m_classPath;
};

#define VYRQRK_JAVA_EXCEPTION(Name, Base)                                                  \
  class VYRQRK_EXPORT Name : public Base {                                                 \
   public:                                                                                 \
    Name(const CStringVariant& message, const CStringVariant& description,                 \
         const CStringVariant& stackTrace, const CStringVariant& classPath,                \
         std::int32_t code, std::int32_t instance)                                         \
        : Base(message, description, stackTrace, classPath, code, instance) {}            \
    Name(const Name& other) = default;                                                     \
    Name& operator=(const Name& other) = default;                                          \
    ~Name() override = default;                                                            \
  };

VYRQRK_JAVA_EXCEPTION(CCommandFailedException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CBrokenLinkException, CCommandFailedException)
VYRQRK_JAVA_EXCEPTION(CMessengerNotSupportedException, CCommandFailedException)
VYRQRK_JAVA_EXCEPTION(CPropertyException, CCommandFailedException)
VYRQRK_JAVA_EXCEPTION(CPropertyNotSetException, CPropertyException)
VYRQRK_JAVA_EXCEPTION(CPropertyTypeException, CPropertyException)

// A failure of a server command, with the server's own error code.
class VYRQRK_EXPORT CServerCommandFailedException : public CCommandFailedException {
 public:
  CServerCommandFailedException(const CStringVariant& message, const CStringVariant& description,
                                const CStringVariant& stackTrace,
                                const CStringVariant& classPath, std::int32_t code,
                                std::int32_t serverErrorCode, std::int32_t instance);
  CServerCommandFailedException(const CServerCommandFailedException& other) = default;
  CServerCommandFailedException& operator=(const CServerCommandFailedException& other) = default;
  ~CServerCommandFailedException() override;

  std::int32_t GetServerErrorCode() const { return m_serverErrorCode; }

 private:
  std::int32_t m_serverErrorCode;
};

#define VYRQRK_SERVER_COMMAND_EXCEPTION(Name)                                               \
  class VYRQRK_EXPORT Name : public CServerCommandFailedException {                        \
   public:                                                                                  \
    Name(const CStringVariant& message, const CStringVariant& description,                  \
         const CStringVariant& stackTrace, const CStringVariant& classPath,                 \
         std::int32_t code, std::int32_t serverErrorCode, std::int32_t instance)            \
        : CServerCommandFailedException(message, description, stackTrace, classPath, code,  \
                                        serverErrorCode, instance) {}                       \
    Name(const Name& other) = default;                                                      \
    Name& operator=(const Name& other) = default;                                           \
    ~Name() override = default;                                                             \
  };

VYRQRK_SERVER_COMMAND_EXCEPTION(CAuthenticationFailedException)
VYRQRK_SERVER_COMMAND_EXCEPTION(CMergeRequiredException)
VYRQRK_SERVER_COMMAND_EXCEPTION(CNoSuchVersionException)

VYRQRK_JAVA_EXCEPTION(CServerConnectionFailedException, CCommandFailedException)
VYRQRK_JAVA_EXCEPTION(CVersionsIdenticalException, CCommandFailedException)
VYRQRK_JAVA_EXCEPTION(COperationVetoException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CSingleOperationVetoException, COperationVetoException)
VYRQRK_JAVA_EXCEPTION(CUnknownHostException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CNullPointerException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CNoSuchMethodException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CClassCastException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CClassNotFoundException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CNoSuchFieldException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CIllegalAccessException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CInvocationTargetException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CIllegalArgumentException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CIntrospectionException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CSecurityException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CMissingResourceException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CInterruptedCommandException, CCommandFailedException)
VYRQRK_JAVA_EXCEPTION(CInvalidSessionIdException, CCommandFailedException)
VYRQRK_JAVA_EXCEPTION(CConnectionNotOpenException, CCommandFailedException)
VYRQRK_JAVA_EXCEPTION(CInvalidObjectIdException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CMalformedURLException, CJavaException)
// Names the remote map of the properties that failed; copies share it.
class VYRQRK_EXPORT CConditionalSetPropertiesFailedException : public CCommandFailedException {
 public:
  CConditionalSetPropertiesFailedException(const CStringVariant& message,
                                           const CStringVariant& description,
                                           const CStringVariant& stackTrace,
                                           const CStringVariant& classPath, std::int32_t code,
                                           std::int32_t instance)
      : CCommandFailedException(message, description, stackTrace, classPath, code, instance) {}
  CConditionalSetPropertiesFailedException(const CConditionalSetPropertiesFailedException& other) =
      default;
  CConditionalSetPropertiesFailedException& operator=(
      const CConditionalSetPropertiesFailedException& other) = default;
  ~CConditionalSetPropertiesFailedException() override = default;

  // A map bound to the failed properties' remote object, or a new empty map without one.
  CPropertyMap GetProperties() const;

 private:
  friend class CVyrExceptionHandler;
  // Takes a new reference on the handle's object and drops the old one.
  void SetProperties(const CJObjectPtr& properties);

  CJObjectPtr m_properties;
};
VYRQRK_JAVA_EXCEPTION(CTransactionAbortedException, CCommandFailedException)
VYRQRK_JAVA_EXCEPTION(CIllegalStateException, CJavaException)
VYRQRK_JAVA_EXCEPTION(CMemoryLowException, CCommandFailedException)
VYRQRK_JAVA_EXCEPTION(CMonikerNotFoundException, CCommandFailedException)

#undef VYRQRK_SERVER_COMMAND_EXCEPTION
#undef VYRQRK_JAVA_EXCEPTION

}  // namespace vyrqrk
