#include "qrk/proxies/CUserAuthentication.h"

#include <string>

#include "qrk/bridge/BridgeCalls.h"
#include "qrk/bridge/CDebugHelper.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/proxies/PasswordKeySetting.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"

#pragma push_macro("GetUserName")
#undef GetUserName

namespace vyrqrk {

namespace {

constexpr char16_t kEncryptedMark[] = u"@002";
constexpr char16_t kMarkedAfterReturn[] = u"\r@002";
constexpr char kGuestField[] = "GUEST";

const CStringVariant& Context() {
  static const CStringVariant context("CUserAuthentication::CUserAuthentication()\n");
  return context;
}

const CVyrJniMethod<CJObjectPtr>& FromClearStringPassword() {
  static const CVyrJniMethod<CJObjectPtr> method("fromClearStringPassword", "TT");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& FromEncryptedPassword() {
  static const CVyrJniMethod<CJObjectPtr> method("fromEncryptedPassword", "TTT");
  return method;
}
const CVyrJniMethod<CStringVariant>& GetEncryptedPasswordMethod() {
  static const CVyrJniMethod<CStringVariant> method("getEncryptedPassword", "");
  return method;
}
const CVyrJniMethod<CStringVariant>& GetUserNameMethod() {
  static const CVyrJniMethod<CStringVariant> method("getUserName", "");
  return method;
}
const CVyrJniVoidMethod& SetPersistenceEnabledMethod() {
  static const CVyrJniVoidMethod method("setPersistenceEnabled", "Z");
  return method;
}
const CVyrJniMethod<bool>& IsPersistenceEnabledMethod() {
  static const CVyrJniMethod<bool> method("isPersistenceEnabled", "");
  return method;
}

bool StartsWith(const std::u16string& text, const char16_t* prefix) {
  return text.compare(0, std::char_traits<char16_t>::length(prefix), prefix) == 0;
}

const CStringVariant& CredentialsClass() {
  return JavaClassName(JavaClass::eUserAuthentification);
}

// A credential argument: sent as it is, traced as "***".
CVyrJniVariant Credential(const CStringVariant& text) {
  CVyrJniVariant argument(text);
  argument.MarkCredential();
  return argument;
}

// The constructors' own runner: one attempt on the given connection or, without one, the
// calling thread's; every failure is reported and leaves the proxy invalid.
template <class Body>
void Construct(CVyrConnection* given, Body&& body) {
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  CAutoConnection holder;
  CVyrConnection* connection = given;
  try {
    if (connection == nullptr) connection = holder.GetConnection();
    if (connection == nullptr) {
      ExceptionFramework::RaiseNoConnection(
          CStringVariant(u"vyrqrk::CNoConnectionAvailableException:\n"));
    }
    body(connection);
  } catch (CVyrInternalJavaException& e) {
    if (connection != nullptr && e.GetCode() == ExceptionFramework::kInvalidSessionCode) {
      ExceptionFramework::RefreshSession(connection);
    }
    e.AppendStackTrace(Context());
    handler->MapInternalJavaException(e);
  } catch (CVyrInternalQRKException& e) {
    e.AppendStackTrace(Context());
    handler->MapInternalQRKException(e, false, false);
  } catch (...) {
    handler->ThrowGeneralFailure(Context());
  }
}

class CUserAuthenticationExecutor : public CTolvexBaseObjectBaseExecutor {};
class CUserAuthenticationExecutorStringResult : public CTolvexBaseObjectBaseExecutorStringResult {};
class CUserAuthenticationExecutorBooleanResult
    : public CTolvexBaseObjectBaseExecutorBooleanResult {};

class CUserAuthenticationGetEncryptedPasswordExecutor
    : public CUserAuthenticationExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CCredentialResultScope credential;
    m_result = ProxyAccess::Handle(*proxy)->CallMethod(connection, GetEncryptedPasswordMethod());
  }
};

class CUserAuthenticationGetUserNameExecutor : public CUserAuthenticationExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = ProxyAccess::Handle(*proxy)->CallMethod(connection, GetUserNameMethod());
  }
};

class CUserAuthenticationSetPersistenceEnabledExecutor : public CUserAuthenticationExecutor {
 public:
  explicit CUserAuthenticationSetPersistenceEnabledExecutor(bool enabled) : m_enabled(enabled) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    ProxyAccess::Handle(*proxy)->CallMethod(connection, SetPersistenceEnabledMethod(),
                                            CVyrJniVariant(m_enabled));
  }

 private:
  bool m_enabled;
};

class CUserAuthenticationIsPersistenceEnabledExecutor
    : public CUserAuthenticationExecutorBooleanResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = ProxyAccess::Handle(*proxy)->CallMethod(connection, IsPersistenceEnabledMethod());
  }
};

}  // namespace

CUserAuthentication::CUserAuthentication() {
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return;
  CAutoLock lock(main);
  Construct(nullptr, [this](CVyrConnection* connection) {
    std::int64_t guestId = 0;
    BridgeGetStaticField(connection, 'J', &guestId, CredentialsClass(), CStringVariant(kGuestField));
    CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
    const CJObjectPtr guest(guestId, manager == nullptr ? -1 : manager->GetSessionId(), 0);
    if (guest.IsValid()) SetObjRef(guest);
  });
}

CUserAuthentication::CUserAuthentication(const CStringVariant& userName,
                                         const CStringVariant& password) {
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return;
  CAutoLock lock(main);
  Construct(nullptr, [&](CVyrConnection* connection) {
    std::u16string text = U16Of(password);
    if (StartsWith(text, kMarkedAfterReturn)) text.erase(0, 1);
    const CVyrJniVariant user(userName);
    CJObjectPtr credentials;
    if (StartsWith(text, kEncryptedMark)) {
      credentials =
          CallStaticMethod(connection, FromEncryptedPassword(), CredentialsClass(), user,
                           Credential(CStringVariant(text.c_str())), Credential(PasswordKey()));
    } else {
      credentials = CallStaticMethod(connection, FromClearStringPassword(), CredentialsClass(),
                                     user, Credential(password));
    }
    if (credentials.IsValid()) SetObjRef(credentials);
  });
}

CUserAuthentication::CUserAuthentication(CVyrConnection* connection,
                                         const CStringVariant& userName,
                                         const CStringVariant& password) {
  if (connection == nullptr) return;
  Construct(connection, [&](CVyrConnection*) {
    std::u16string text = U16Of(password);
    const CVyrJniVariant user(userName);
    CJObjectPtr credentials;
    if (StartsWith(text, kMarkedAfterReturn)) {
      text.erase(0, 1);
      credentials = connection->NewObject(CredentialsClass(), CStringVariant("TTT"), user,
                                          Credential(CStringVariant(text.c_str())),
                                          Credential(PasswordKey()));
    } else {
      credentials = connection->NewObject(CredentialsClass(), CStringVariant("TT"), user,
                                          Credential(password));
    }
    if (credentials.IsValid()) SetObjRef(credentials);
  });
}

CUserAuthentication::CUserAuthentication(jobject* record) : CTolvexBaseObject(record) {}

CUserAuthentication::CUserAuthentication(const CJObjectPtr& handle) : CTolvexBaseObject(handle) {}

CUserAuthentication::~CUserAuthentication() = default;

CStringVariant CUserAuthentication::GetEncryptedPassword() {
  CAutoLock lock(this);
  CUserAuthenticationGetEncryptedPasswordExecutor executor;
  ExceptionFrameworkConnection(CStringVariant("CUserAuthentication::GetEncryptedPassword\n"),
                               &executor);
  return executor.GetResult();
}

CStringVariant CUserAuthentication::GetUserNameA() {
  CAutoLock lock(this);
  CUserAuthenticationGetUserNameExecutor executor;
  ExceptionFrameworkConnection(CStringVariant("CUserAuthentication::GetUserName\n"), &executor);
  return executor.GetResult();
}

void CUserAuthentication::SetPersistenceEnabled(bool enabled) {
  CAutoLock lock(this);
  CUserAuthenticationSetPersistenceEnabledExecutor executor(enabled);
  ExceptionFrameworkConnection(CStringVariant("CUserAuthentication::SetPersistenceEnabled()\n"),
                               &executor);
}

bool CUserAuthentication::IsPersistenceEnabled() {
  CAutoLock lock(this);
  CUserAuthenticationIsPersistenceEnabledExecutor executor;
  ExceptionFrameworkConnection(CStringVariant("CUserAuthentication::IsPersistenceEnabled()\n"),
                               &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk

#pragma pop_macro("GetUserName")
