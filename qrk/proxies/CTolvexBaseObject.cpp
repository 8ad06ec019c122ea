#include "qrk/proxies/CTolvexBaseObject.h"

#include <functional>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CGlobalsBookKeeper.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/QRKExceptions.h"

namespace vyrqrk {

namespace {

constexpr std::int32_t kInvalidObjectCode = 314;
constexpr std::int32_t kInitializationFailedCode = 316;
constexpr int kMsgInvalidObject = 25;
constexpr int kDescInvalidObject = 83;
constexpr int kMsgBaseObjectNotInitialized = 29;
constexpr int kDescBaseObjectNotInitialized = 85;

const CVyrJniVoidMethod& FlushChildrenMethod() {
  static const CVyrJniVoidMethod method("flushChildrenFromStructureCache", "Lnet.vyr.Tolvex.Node;");
  return method;
}

// The two proxies' locks in one order, whichever is "this", so that two threads working on the
// same pair crosswise cannot wait for each other.
class PairLock {
 public:
  PairLock(CLockable* a, CLockable* b)
      : m_first(std::less<CLockable*>()(a, b) ? a : b),
        m_second(std::less<CLockable*>()(a, b) ? b : a) {
    m_first->Lock();
    if (m_second != m_first) m_second->Lock();
  }
  PairLock(const PairLock&) = delete;
  PairLock& operator=(const PairLock&) = delete;
  ~PairLock() {
    if (m_second != m_first) m_second->Unlock();
    m_first->Unlock();
  }

 private:
  CLockable* m_first;
  CLockable* m_second;
};

class CTolvexBaseObjectIsInstanceOfExecutor : public CTolvexBaseObjectBaseExecutorBooleanResult {
 public:
  explicit CTolvexBaseObjectIsInstanceOfExecutor(const CStringVariant& className)
      : m_className(className) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = connection->InstanceOf(ProxyAccess::Handle(*proxy), m_className);
  }

 private:
  const CStringVariant& m_className;
};

class CTolvexBaseObjectToStringExecutor : public CTolvexBaseObjectBaseExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = ProxyAccess::Handle(*proxy)->CallMethod(
        connection, SharedJniMethod<JniMethod::eToString>());
  }
};

class CTolvexBaseObjectGetJavaClassPathExecutor : public CTolvexBaseObjectBaseExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr javaClass = ProxyAccess::Handle(*proxy)->CallMethod(
        connection, SharedJniMethod<JniMethod::eGetClass>());
    if (!javaClass.IsValid()) return;
    m_result = javaClass->CallMethod(connection, SharedJniMethod<JniMethod::eGetName>());
  }
};

class CTolvexBaseObjectFlushExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    CallStaticMethod(connection, FlushChildrenMethod(), JavaClassName(JavaClass::eQRKHelper),
                     CVyrJniVariant(ProxyAccess::Handle(*proxy)));
  }
};

class CTolvexBaseObjectCreateObject1Executor : public CTolvexBaseObjectBaseExecutorConnection {
 public:
  explicit CTolvexBaseObjectCreateObject1Executor(const CStringVariant& className)
      : m_className(className) {}
  void Execute(CVyrConnection* connection) override {
    if (!ProxyAccess::Bind(m_result, connection->NewObject(m_className))) {
      throw CVyrInternalQRKException(
          kMsgBaseObjectNotInitialized, kDescBaseObjectNotInitialized,
          Vyr::CVyrBSTR(u"vyrqrk::CInitializationFailedException:\n"
                        u"CTolvexBaseObjectCreateObject1Executor::Execute()\n"),
          kInitializationFailedCode);
    }
  }
  const CTolvexBaseObject& GetResult() const { return m_result; }

 private:
  const CStringVariant& m_className;
  CTolvexBaseObject m_result;
};

}  // namespace

CTolvexBaseObject::CTolvexBaseObject() = default;

CTolvexBaseObject::CTolvexBaseObject(jobject* record) {
  if (record != nullptr) m_handle.CopyFrom(record);
}

CTolvexBaseObject::CTolvexBaseObject(const CJObjectPtr& handle) : m_handle(handle) {}

CTolvexBaseObject::CTolvexBaseObject(const CTolvexBaseObject& other)
    : CLockable(other), m_handle(other.m_handle) {}

CTolvexBaseObject& CTolvexBaseObject::operator=(const CTolvexBaseObject& other) {
  if (this == &other) return *this;
  PairLock lock(this, const_cast<CTolvexBaseObject*>(&other));
  if (const_cast<CTolvexBaseObject&>(other).IsValid()) {
    m_handle = other.m_handle;
  } else {
    m_handle = CJObjectPtr();
  }
  return *this;
}

CTolvexBaseObject::~CTolvexBaseObject() {
  try {
    m_handle.ReleaseInternal();
  } catch (...) {
    // A release that cannot be queued is reclaimed by the bridge with the session.
  }
}

bool CTolvexBaseObject::IsValid() {
  CAutoLock lock(this);
  return m_handle.IsValid();
}

void CTolvexBaseObject::Swap(CTolvexBaseObject& other) {
  if (this == &other) return;
  PairLock lock(this, &other);
  m_handle.Swap(other.m_handle);
}

bool CTolvexBaseObject::operator<(const CTolvexBaseObject& other) const {
  return std::less<const jobject*>()(m_handle.GetJObjectRef(), other.m_handle.GetJObjectRef());
}

bool CTolvexBaseObject::operator>(const CTolvexBaseObject& other) const { return other < *this; }

jobject* CTolvexBaseObject::GetObjRef() {
  CAutoLock lock(this);
  return m_handle.GetJObjectRef();
}

bool CTolvexBaseObject::SetObjRef(jobject* record) {
  try {
    CAutoLock lock(this);
    CJObjectPtr replacement;
    if (record != nullptr) replacement.CopyFrom(record);
    m_handle = replacement;
    return m_handle.IsValid();
  } catch (...) {
    return false;
  }
}

bool CTolvexBaseObject::SetObjRef(const CJObjectPtr& handle) {
  try {
    CAutoLock lock(this);
    m_handle = handle;
    return m_handle.IsValid();
  } catch (...) {
    return false;
  }
}

void CTolvexBaseObject::Invalidate() { SetObjRef(static_cast<jobject*>(nullptr)); }

std::int64_t CTolvexBaseObject::GetProjectRefID() {
  CAutoLock lock(this);
  return m_handle.IsValid() ? m_handle->GetProjectId() : 0;
}

bool CTolvexBaseObject::CheckInternalMembers(const CStringVariant& context) {
  if (IsValid()) return true;
  const CInvalidObjectException failure(
      kMsgInvalidObject, kDescInvalidObject,
      JoinText({u"vyrqrk::CInvalidObjectException:\n", U16Of(context)}), kInvalidObjectCode, eQRK);
  CVyrExceptionHandler::GetInstance()->MapException(failure);
  return false;
}

CVyrConnection* CTolvexBaseObject::InitAndGetConnection(const CStringVariant& context) {
  return ExceptionFramework::InitAndGetConnection(context);
}

void CTolvexBaseObject::ThrowGeneralException(const CStringVariant& context) {
  CVyrExceptionHandler::GetInstance()->ThrowGeneralFailure(context);
}

bool CTolvexBaseObject::ThrowException(const CVyrException& exception) {
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  handler->LogException(exception);
  return handler->IsExceptionsEnabled();
}

bool CTolvexBaseObject::IsInstanceOf(const CStringVariant& javaClassName) {
  CAutoLock lock(this);
  CTolvexBaseObjectIsInstanceOfExecutor executor(javaClassName);
  static const CStringVariant context("CTolvexBaseObject::IsInstanceOf()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CTolvexBaseObject::ToString() {
  CAutoLock lock(this);
  CTolvexBaseObjectToStringExecutor executor;
  static const CStringVariant context("CTolvexBaseObject::ToString()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CTolvexBaseObject::GetJavaClassPath() {
  CAutoLock lock(this);
  CTolvexBaseObjectGetJavaClassPathExecutor executor;
  static const CStringVariant context("CTolvexBaseObject::GetJavaClassPath()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

void CTolvexBaseObject::Flush() {
  CAutoLock lock(this);
  CTolvexBaseObjectFlushExecutor executor;
  static const CStringVariant context("CTolvexBaseObject::Flush()\n");
  ExceptionFrameworkConnection(context, &executor);
}

CTolvexBaseObject CTolvexBaseObject::CreateObject(const CStringVariant& className) {
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return CGlobalsBookKeeper::GetInstance()->GetEmptyBaseObject();
  CAutoLock lock(main);
  CTolvexBaseObjectCreateObject1Executor executor(className);
  static const CStringVariant context("CTolvexBaseObject::CreateObject()\n");
  DispatchConnectionExecutor(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
