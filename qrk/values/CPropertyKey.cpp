/*
 * Implements a key whose name and flags live in a Java object in the bridge process, while this
 * side holds a handle to it. An operation builds an executor on the stack, hands it with a context
 * text to the exception framework and copies the result out of the executor. Construction runs
 * under the main object's lock and binds the new handle to the proxy. The later calls run under
 * the key's own lock and first require that the handle names a remote object.
 */
#include "qrk/values/CPropertyKey.h"

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

// The same message and description ids that CObjectArray reports when it cannot bind a property
// key.
constexpr int kMsgKeyNotInitialized = 36;
constexpr int kDescKeyNotInitialized = 93;

const CVyrJniMethod<CJObjectPtr>& GetMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("get", "TI");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& DeriveKeyMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("deriveKey", "II");
  return method;
}
// The parameter is java.lang.Object and not PropertyKey, because the descriptor has to name the
// type that equals declares.
const CVyrJniMethod<bool>& EqualsMethod() {
  static const CVyrJniMethod<bool> method("equals", "Ljava.lang.Object;");
  return method;
}
const CVyrJniMethod<std::int32_t>& GetFlagsMethod() {
  static const CVyrJniMethod<std::int32_t> method("getFlags", nullptr);
  return method;
}
const CVyrJniMethod<CStringVariant>& GetPropertyNameMethod() {
  static const CVyrJniMethod<CStringVariant> method("getPropertyName", nullptr);
  return method;
}

const CJObjectPtr& HandleOf(const CTolvexBaseObject& proxy) { return ProxyAccess::Handle(proxy); }

class CPropertyKeyCreateExecutor : public CTolvexBaseObjectBaseInitExecutor {
 public:
  CPropertyKeyCreateExecutor(const CStringVariant& name, std::int32_t flags)
      : m_name(name), m_flags(flags) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    // Unlike the other executors here, this one has no remote object to check yet, so it checks
    // the connection instead.
    RequireConnection(connection, u"CPropertyKeyCreateExecutor");
    const CJObjectPtr key =
        CallStaticMethod(connection, GetMethod(), JavaClassName(JavaClass::ePropertyKey),
                         CVyrJniVariant(m_name), CVyrJniVariant(m_flags));
    RemoteValue::BindOrRaise(
        *proxy, key, kMsgKeyNotInitialized, kDescKeyNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCPropertyKeyCreateExecutor::Execute()\n");
  }

 private:
  // Refers to the caller's text; Init keeps the executor on its own stack, so the text outlives
  // it.
  const CStringVariant& m_name;
  std::int32_t m_flags;
};

class CPropertyKeyDeriveKeyExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  CPropertyKeyDeriveKeyExecutor(std::int32_t first, std::int32_t second)
      : m_first(first), m_second(second) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr& key = HandleOf(*proxy);
    RemoteValue::RequireObjectId(key);
    const CJObjectPtr derived = key->CallMethod(connection, DeriveKeyMethod(),
                                                CVyrJniVariant(m_first), CVyrJniVariant(m_second));
    // The new key goes into a proxy of its own, and the key it was derived from keeps its handle.
    RemoteValue::BindOrRaise(
        m_result, derived, kMsgKeyNotInitialized, kDescKeyNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCPropertyKeyDeriveKeyExecutor::Execute()\n");
  }
  const CPropertyKey& GetResult() const { return m_result; }

 private:
  std::int32_t m_first;
  std::int32_t m_second;
  CPropertyKey m_result;
};

class CPropertyKeyEqualsExecutor : public CTolvexBaseObjectBaseExecutorBooleanResult {
 public:
  explicit CPropertyKeyEqualsExecutor(CPropertyKey& other) : m_other(other) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    // Building the variant refuses a key without record, so such an argument fails before this key
    // is asked.
    const CVyrJniVariant other(HandleOf(m_other));
    const CJObjectPtr& key = HandleOf(*proxy);
    RemoteValue::RequireObjectId(key);
    m_result = key->CallMethod(connection, EqualsMethod(), other);
  }

 private:
  CPropertyKey& m_other;
};

class CPropertyKeyGetFlagsExecutor : public CTolvexBaseObjectBaseExecutorIntResult {
 public:
  // With -1 as the starting value, GetFlags gives -1 when no answer was stored.
  CPropertyKeyGetFlagsExecutor() : CTolvexBaseObjectBaseExecutorIntResult(-1) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr& key = HandleOf(*proxy);
    RemoteValue::RequireObjectId(key);
    m_result = key->CallMethod(connection, GetFlagsMethod());
  }
};

class CPropertyKeyGetPropertyNameExecutor : public CTolvexBaseObjectBaseExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr& key = HandleOf(*proxy);
    RemoteValue::RequireObjectId(key);
    m_result = key->CallMethod(connection, GetPropertyNameMethod());
  }
};

}  // namespace

CPropertyKey::CPropertyKey(const CStringVariant& name) { Init(name, kDefaultFlags); }

CPropertyKey::CPropertyKey(const CStringVariant& name, std::int32_t flags) { Init(name, flags); }

// A null record gets the same empty handle as a failed creation, so both are refused as arguments
// later.
CPropertyKey::CPropertyKey(jobject* record) : CTolvexBaseObject(record) {
  if (record == nullptr) SetObjRef(RemoteValue::EmptyHandle());
}

void CPropertyKey::Init(const CStringVariant& name, std::int32_t flags) {
  CQRKMain* main = CQRKFactory::GetQRKMain();
  // Without the main object no remote key is made, and the proxy stays as the base constructor
  // left it.
  if (main == nullptr) return;
  // The main object's lock comes before any value's lock, so Init takes this one and not the
  // key's.
  CAutoLock lock(main);
  CPropertyKeyCreateExecutor executor(name, flags);
  static const CStringVariant context("CPropertyKey::Init()\n");
  ExceptionFrameworkConnectionObjectCreate(context, &executor);
  // A creation that failed leaves no record, so that the key is refused as an argument
  // instead of travelling as a null.
  if (!IsValid()) SetObjRef(RemoteValue::EmptyHandle());
}

CPropertyKey CPropertyKey::DeriveKey(std::int32_t first, std::int32_t second) const {
  CAutoLock lock(Self());
  CPropertyKeyDeriveKeyExecutor executor(first, second);
  static const CStringVariant context("CPropertyKey::DeriveKey()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  // The result is copied out while the lock is still held, since locals are destroyed after the
  // return value is made.
  return executor.GetResult();
}

// The remote equals of this key decides, with the other key as its argument.
bool CPropertyKey::Equals(CPropertyKey& other) const {
  CAutoLock lock(Self());
  CPropertyKeyEqualsExecutor executor(other);
  static const CStringVariant context("CPropertyKey::Equals()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

std::int32_t CPropertyKey::GetFlags() const {
  CAutoLock lock(Self());
  CPropertyKeyGetFlagsExecutor executor;
  static const CStringVariant context("CPropertyKey::GetFlags()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CPropertyKey::GetPropertyName() const {
  CAutoLock lock(Self());
  CPropertyKeyGetPropertyNameExecutor executor;
  static const CStringVariant context("CPropertyKey::GetPropertyName()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
