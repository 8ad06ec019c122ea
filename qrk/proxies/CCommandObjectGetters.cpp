// The command object's getters, which read a parameter back from the Java command through the
// bridge helper's "...ViaGetter" calls, and GetStaticField.
#include "qrk/bridge/BridgeCalls.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariantArray.h"

namespace vyrqrk {

namespace {

constexpr std::int32_t kInvalidParameterCode = 308;
constexpr std::int32_t kInitializationFailedCode = 316;
constexpr int kMsgInvalidParameter = 19;
constexpr int kDescInvalidParameter = 77;
constexpr char kGetterSignature[] = "Ljava.lang.Object;T";

const CStringVariant& Helper() { return JavaClassName(JavaClass::eQRKHelper); }

// How an object getter reports an answer it cannot adopt (a Java null).
struct AdoptFailure {
  int message;
  int description;
  const char16_t* location;
};

[[noreturn]] void Raise(const AdoptFailure& failure) {
  throw CVyrInternalQRKException(failure.message, failure.description,
                                 Vyr::CVyrBSTR(failure.location), kInitializationFailedCode);
}

// The one static call every getter makes: the helper's method with the command and the name.
template <class T>
T CallGetter(CVyrConnection* connection, const CVyrJniMethod<T>& method,
             CTolvexBaseObject* command, const CStringVariant& name) {
  return CallStaticMethod(connection, method, Helper(),
                          CVyrJniVariant(ProxyAccess::Handle(*command)), CVyrJniVariant(name));
}

// The scalar and text getters: the answer converted by the method's result letter.
template <class T>
class CCommandObjectGetValueExecutor : public CTolvexBaseObjectBaseExecutorResult<T> {
 public:
  CCommandObjectGetValueExecutor(const CStringVariant& name, const CVyrJniMethod<T>& method,
                                 T preset)
      : CTolvexBaseObjectBaseExecutorResult<T>(std::move(preset)), m_name(name), m_method(method) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    this->m_result = CallGetter(connection, m_method, command, m_name);
  }

 private:
  const CStringVariant& m_name;
  const CVyrJniMethod<T>& m_method;
};

// The object getters: the result proxy adopts the answer, and a Java null is refused with 316.
template <class Proxy>
class CCommandObjectGetObjectExecutor : public CTolvexBaseObjectBaseExecutorResult<Proxy> {
 public:
  CCommandObjectGetObjectExecutor(const CStringVariant& name,
                                  const CVyrJniMethod<CJObjectPtr>& method, Proxy preset,
                                  const AdoptFailure& failure)
      : CTolvexBaseObjectBaseExecutorResult<Proxy>(std::move(preset)),
        m_name(name),
        m_method(method),
        m_failure(failure) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    if (!ProxyAccess::Bind(this->m_result, CallGetter(connection, m_method, command, m_name))) {
      Raise(m_failure);
    }
  }

 private:
  const CStringVariant& m_name;
  const CVyrJniMethod<CJObjectPtr>& m_method;
  const AdoptFailure& m_failure;
};

class CCommandObjectGetTimeExecutor : public CTolvexBaseObjectBaseExecutorResult<CInt64Time> {
 public:
  explicit CCommandObjectGetTimeExecutor(const CStringVariant& name)
      : CTolvexBaseObjectBaseExecutorResult<CInt64Time>(CInt64Time()), m_name(name) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    static const CVyrJniMethod<std::int64_t> method("getTimeValueViaGetter", kGetterSignature);
    m_result.SetJavaTime(CallGetter(connection, method, command, m_name));
  }

 private:
  const CStringVariant& m_name;
};

class CCommandObjectGetStringArrayExecutor
    : public CTolvexBaseObjectBaseExecutorResult<CStringVariantArray> {
 public:
  explicit CCommandObjectGetStringArrayExecutor(const CStringVariant& name)
      : CTolvexBaseObjectBaseExecutorResult<CStringVariantArray>(CStringVariantArray()),
        m_name(name) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    static const CVyrJniMethod<CJObjectPtr> method("getStringArrayValueViaGetter",
                                                   kGetterSignature);
    static const CVyrJniMethod<std::int32_t> getLength("getLength", "Ljava.lang.Object;");
    static const CVyrJniMethod<CJObjectPtr> get("get", "Ljava.lang.Object;I");
    static const CStringVariant arrays("java.lang.reflect.Array");
    const CJObjectPtr array = CallGetter(connection, method, command, m_name);
    if (!array.IsValid()) {
      // A Java null is no array to pass on.
      throw CVyrInternalQRKException(
          kMsgInvalidParameter, kDescInvalidParameter,
          Vyr::CVyrBSTR(u"vyrqrk::CInvalidParameterException:\nCVyrJniVariant::CVyrJniVariant()\n"),
          kInvalidParameterCode);
    }
    const CVyrJniVariant arrayArgument(array);
    const std::int32_t count = CallStaticMethod(connection, getLength, arrays, arrayArgument);
    for (std::int32_t i = 0; i < count; ++i) {
      const CJObjectPtr element =
          CallStaticMethod(connection, get, arrays, arrayArgument, CVyrJniVariant(i));
      m_result.Add(
          element->CallMethod(connection, SharedJniMethod<JniMethod::eToString>()));
    }
  }

 private:
  const CStringVariant& m_name;
};

class CCommandObjectGetArrayExecutor : public CTolvexBaseObjectBaseExecutorResult<CVariantArray> {
 public:
  explicit CCommandObjectGetArrayExecutor(const CStringVariant& name)
      : CTolvexBaseObjectBaseExecutorResult<CVariantArray>(CVariantArray()), m_name(name) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* command) override {
    static const CVyrJniMethod<CJObjectPtr> method("getListValueViaGetter", kGetterSignature);
    static const CStringVariant list("java.util.List");
    static const AdoptFailure failure{42, 99,
                                      u"vyrqrk::CInitializationFailedException:\n"
                                      u"CCommandObjectGetArrayExecutor::Execute()\n"};
    CTolvexBaseObject values;
    if (!ProxyAccess::Bind(values, CallGetter(connection, method, command, m_name))) {
      Raise(failure);
    }
    m_result = ProxyAccess::Handle(values)->IsInstanceOf(connection, list)
                   ? CVariantArray::FromJavaList(values)
                   : CVariantArray::FromJavaArray(values);
  }

 private:
  const CStringVariant& m_name;
};

// Wraps a raw remote reference; an object id of 0 leaves it without remote object.
class ObjectAdapter : public CTolvexBaseObject {
 public:
  ObjectAdapter(std::int64_t objectId, std::int32_t sessionId, std::int64_t projectId) {
    const CJObjectPtr handle(objectId, sessionId, projectId);
    if (handle.IsValid()) SetObjRef(handle);
  }
};

CCommandObject* Mutable(const CCommandObject* command) {
  return const_cast<CCommandObject*>(command);
}

}  // namespace

void CCommandObject::RunGetter(const CStringVariant& context,
                               ITolvexBaseObjectExecutor* executor) const {
  CAutoLock lock(Mutable(this));
  Mutable(this)->ExceptionFrameworkConnection(context, executor);
}

bool CCommandObject::GetBool(const CStringVariant& name) const {
  static const CVyrJniMethod<bool> method("getBooleanValueViaGetter", kGetterSignature);
  CCommandObjectGetValueExecutor<bool> executor(name, method, false);
  static const CStringVariant context("CCommandObject::GetBool()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

int CCommandObject::GetInt(const CStringVariant& name) const {
  static const CVyrJniMethod<std::int32_t> method("getIntegerValueViaGetter", kGetterSignature);
  CCommandObjectGetValueExecutor<std::int32_t> executor(name, method, -1);
  static const CStringVariant context("CCommandObject::GetInt()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

long long CCommandObject::GetInt64(const CStringVariant& name) const {
  static const CVyrJniMethod<std::int64_t> method("getLongValueViaGetter", kGetterSignature);
  CCommandObjectGetValueExecutor<std::int64_t> executor(name, method, -1);
  static const CStringVariant context("CCommandObject::GetInt64()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CStringVariant CCommandObject::GetString(const CStringVariant& name) const {
  static const CVyrJniMethod<CStringVariant> method("getStringValueViaGetter", kGetterSignature);
  CCommandObjectGetValueExecutor<CStringVariant> executor(name, method, CStringVariant(""));
  static const CStringVariant context("CCommandObject::GetString()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CStringVariant CCommandObject::GetPolicyString(const CStringVariant& name) const {
  static const CVyrJniMethod<CStringVariant> method("getObjectStringValueViaGetter",
                                                    kGetterSignature);
  CCommandObjectGetValueExecutor<CStringVariant> executor(name, method, CStringVariant(""));
  static const CStringVariant context("CCommandObject::GetPolicyString()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CStringVariant CCommandObject::GetLocalPath(const CStringVariant& name) const {
  static const CVyrJniMethod<CStringVariant> method("getLocalPathViaGetter", kGetterSignature);
  CCommandObjectGetValueExecutor<CStringVariant> executor(name, method, CStringVariant(""));
  static const CStringVariant context("CCommandObject::GetLocalPath()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CStringVariantArray CCommandObject::GetStringArray(const CStringVariant& name) const {
  CCommandObjectGetStringArrayExecutor executor(name);
  static const CStringVariant context("CCommandObject::GetStringArray()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CInt64Time CCommandObject::GetTime(const CStringVariant& name) const {
  CCommandObjectGetTimeExecutor executor(name);
  static const CStringVariant context("CCommandObject::GetTime()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

namespace {

const CVyrJniMethod<CJObjectPtr>& GetObjectValueMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getObjectValueViaGetter", kGetterSignature);
  return method;
}

}  // namespace

CTolvexBaseObject CCommandObject::GetTolvexBaseObject(const CStringVariant& name) const {
  static const AdoptFailure failure{29, 85,
                                    u"vyrqrk::CInitializationFailedException:\n"
                                    u"CCommandObjectGetTolvexBaseObjectExecutor::Execute()\n"};
  CCommandObjectGetObjectExecutor<CTolvexBaseObject> executor(name, GetObjectValueMethod(),
                                                              CTolvexBaseObject(), failure);
  static const CStringVariant context("CCommandObject::GetTolvexBaseObject()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CTolvexBaseObject CCommandObject::GetPolicy(const CStringVariant& name) const {
  static const AdoptFailure failure{29, 85,
                                    u"vyrqrk::CInitializationFailedException:\n"
                                    u"CCommandObjectGetPolicyExecutor::Execute()\n"};
  CCommandObjectGetObjectExecutor<CTolvexBaseObject> executor(name, GetObjectValueMethod(),
                                                              CTolvexBaseObject(), failure);
  static const CStringVariant context("CCommandObject::GetPolicy()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CNode CCommandObject::GetNode(const CStringVariant& name) const {
  static const CVyrJniMethod<CJObjectPtr> method("getNodeValueViaGetter", kGetterSignature);
  static const AdoptFailure failure{30, 86,
                                    u"vyrqrk::CInitializationFailedException:\n"
                                    u"CCommandObjectGetNodeExecutor::Execute()\n"};
  CCommandObjectGetObjectExecutor<CNode> executor(name, method, CNode(), failure);
  static const CStringVariant context("CCommandObject::GetNode()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CNodeCollection CCommandObject::GetNodeCollection(const CStringVariant& name) const {
  static const CVyrJniMethod<CJObjectPtr> method("getNodeCollectionValueViaGetter",
                                                 kGetterSignature);
  static const AdoptFailure failure{39, 96,
                                    u"vyrqrk::CInitializationFailedException:\n"
                                    u"CCommandObjectGetNodeCollectionExecutor::Execute()\n"};
  // Made before the command's lock: its construction may take the main object's.
  CNodeCollection preset;
  CCommandObjectGetObjectExecutor<CNodeCollection> executor(name, method, preset, failure);
  static const CStringVariant context("CCommandObject::GetNodeCollectionNode()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CPropertyKey CCommandObject::GetPropertyKey(const CStringVariant& name) const {
  static const CVyrJniMethod<CJObjectPtr> method("getPropertyKeyValueViaGetter",
                                                 kGetterSignature);
  static const AdoptFailure failure{36, 93,
                                    u"vyrqrk::CInitializationFailedException:\n"
                                    u"CCommandObjectGetPropertyKeyExecutor::Execute()\n"};
  CCommandObjectGetObjectExecutor<CPropertyKey> executor(name, method, CPropertyKey(), failure);
  static const CStringVariant context("CCommandObject::GetPropertyKey()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CPropertyMap CCommandObject::GetPropertyMap(const CStringVariant& name) const {
  static const CVyrJniMethod<CJObjectPtr> method("getPropertyMapValueViaGetter",
                                                 kGetterSignature);
  static const AdoptFailure failure{37, 94,
                                    u"vyrqrk::CInitializationFailedException:\n"
                                    u"CCommandObjectGetPropertyMapExecutor::Execute()\n"};
  // Made before the command's lock: its construction takes the main object's.
  CPropertyMap preset;
  CCommandObjectGetObjectExecutor<CPropertyMap> executor(name, method, preset, failure);
  static const CStringVariant context("CCommandObject::GetPropertyMap()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CUserAuthentication CCommandObject::GetUserAuthentication(const CStringVariant& name) const {
  static const CVyrJniMethod<CJObjectPtr> method("getUserAuthValueViaGetter", kGetterSignature);
  static const AdoptFailure failure{41, 98,
                                    u"vyrqrk::CInitializationFailedException:\n"
                                    u"CCommandObjectGetUserAuthenticationExecutor::Execute()\n"};
  // Made before the command's lock: its construction takes the main object's.
  CUserAuthentication preset;
  CCommandObjectGetObjectExecutor<CUserAuthentication> executor(name, method, preset, failure);
  static const CStringVariant context("CCommandObject::GetUserAuthentication()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CVariantArray CCommandObject::GetArray(const CStringVariant& name) const {
  CCommandObjectGetArrayExecutor executor(name);
  static const CStringVariant context("CCommandObject::GetArray()\n");
  RunGetter(context, &executor);
  return executor.GetResult();
}

CTolvexBaseObject CCommandObject::GetStaticField(const CStringVariant& className,
                                                 const CStringVariant& fieldName) const {
  CAutoLock lock(Mutable(this));
  static const CStringVariant context("CCommandObject::GetStaticField()\n");
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  CTolvexBaseObject result;
  CAutoConnection holder;
  CVyrConnection* connection = nullptr;
  try {
    connection = holder.GetConnection();
    if (connection == nullptr) return result;
    std::int64_t objectId = 0;
    BridgeGetStaticField(connection, 'J', &objectId, className, fieldName);
    CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
    result = ObjectAdapter(objectId, manager == nullptr ? -1 : manager->GetSessionId(), 0);
  } catch (CVyrInternalJavaException& e) {
    if (connection != nullptr && e.GetCode() == ExceptionFramework::kInvalidSessionCode) {
      ExceptionFramework::RefreshSession(connection);
    }
    e.AppendStackTrace(context);
    handler->MapInternalJavaException(e);
  } catch (CVyrInternalQRKException& e) {
    e.AppendStackTrace(context);
    handler->MapInternalQRKException(e, false, false);
  } catch (...) {
    handler->ThrowGeneralFailure(context);
  }
  return result;
}

}  // namespace vyrqrk
