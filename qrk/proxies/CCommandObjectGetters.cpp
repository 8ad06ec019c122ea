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

// One scalar or text getter: its helper method and its context text.
template <class T>
struct ValueGetter {
  ValueGetter(const char* javaMethod, const char* contextText)
      : method(javaMethod, kGetterSignature), context(contextText) {}
  CVyrJniMethod<T> method;
  CStringVariant context;
};

// One object getter: its helper method, how it refuses a Java null, and its context text.
struct ObjectGetter {
  ObjectGetter(const char* javaMethod, int message, int description, const char16_t* location,
               const char* contextText)
      : method(javaMethod, kGetterSignature),
        failure{message, description, location},
        context(contextText) {}
  CVyrJniMethod<CJObjectPtr> method;
  AdoptFailure failure;
  CStringVariant context;
};

enum ObjectGetterId {
  kTolvexBaseObject,
  kPolicy,
  kNode,
  kNodeCollection,
  kPropertyKey,
  kPropertyMap,
  kUserAuthentication,
};

const ObjectGetter& ObjectGetterOf(ObjectGetterId id) {
  static const ObjectGetter rows[] = {
      {"getObjectValueViaGetter", 29, 85,
       u"vyrqrk::CInitializationFailedException:\n"
       u"CCommandObjectGetTolvexBaseObjectExecutor::Execute()\n",
       "CCommandObject::GetTolvexBaseObject()\n"},
      {"getObjectValueViaGetter", 29, 85,
       u"vyrqrk::CInitializationFailedException:\nCCommandObjectGetPolicyExecutor::Execute()\n",
       "CCommandObject::GetPolicy()\n"},
      {"getNodeValueViaGetter", 30, 86,
       u"vyrqrk::CInitializationFailedException:\nCCommandObjectGetNodeExecutor::Execute()\n",
       "CCommandObject::GetNode()\n"},
      {"getNodeCollectionValueViaGetter", 39, 96,
       u"vyrqrk::CInitializationFailedException:\n"
       u"CCommandObjectGetNodeCollectionExecutor::Execute()\n",
       "CCommandObject::GetNodeCollectionNode()\n"},
      {"getPropertyKeyValueViaGetter", 36, 93,
       u"vyrqrk::CInitializationFailedException:\n"
       u"CCommandObjectGetPropertyKeyExecutor::Execute()\n",
       "CCommandObject::GetPropertyKey()\n"},
      {"getPropertyMapValueViaGetter", 37, 94,
       u"vyrqrk::CInitializationFailedException:\n"
       u"CCommandObjectGetPropertyMapExecutor::Execute()\n",
       "CCommandObject::GetPropertyMap()\n"},
      {"getUserAuthValueViaGetter", 41, 98,
       u"vyrqrk::CInitializationFailedException:\n"
       u"CCommandObjectGetUserAuthenticationExecutor::Execute()\n",
       "CCommandObject::GetUserAuthentication()\n"},
  };
  return rows[id];
}

template <class T, class Run>
T ReadValue(const ValueGetter<T>& getter, const CStringVariant& name, T preset, Run run) {
  CCommandObjectGetValueExecutor<T> executor(name, getter.method, std::move(preset));
  run(getter.context, &executor);
  return executor.GetResult();
}

// The preset is made by the caller before the command's lock is taken: the construction of a
// map or of credentials takes the main object's lock, which comes first in the library's order.
template <class Proxy, class Run>
Proxy ReadObject(ObjectGetterId id, const CStringVariant& name, Proxy preset, Run run) {
  const ObjectGetter& getter = ObjectGetterOf(id);
  CCommandObjectGetObjectExecutor<Proxy> executor(name, getter.method, std::move(preset),
                                                  getter.failure);
  run(getter.context, &executor);
  return executor.GetResult();
}

}  // namespace

void CCommandObject::RunGetter(const CStringVariant& context,
                               ITolvexBaseObjectExecutor* executor) const {
  CAutoLock lock(Mutable(this));
  Mutable(this)->ExceptionFrameworkConnection(context, executor);
}

#define VYRQRK_GETTER_RUN [this](const CStringVariant& c, auto* e) { RunGetter(c, e); }

bool CCommandObject::GetBool(const CStringVariant& name) const {
  static const ValueGetter<bool> getter("getBooleanValueViaGetter", "CCommandObject::GetBool()\n");
  return ReadValue(getter, name, false, VYRQRK_GETTER_RUN);
}

int CCommandObject::GetInt(const CStringVariant& name) const {
  static const ValueGetter<std::int32_t> getter("getIntegerValueViaGetter",
                                                "CCommandObject::GetInt()\n");
  return ReadValue(getter, name, std::int32_t{-1}, VYRQRK_GETTER_RUN);
}

long long CCommandObject::GetInt64(const CStringVariant& name) const {
  static const ValueGetter<std::int64_t> getter("getLongValueViaGetter",
                                                "CCommandObject::GetInt64()\n");
  return ReadValue(getter, name, std::int64_t{-1}, VYRQRK_GETTER_RUN);
}

CStringVariant CCommandObject::GetString(const CStringVariant& name) const {
  static const ValueGetter<CStringVariant> getter("getStringValueViaGetter",
                                                  "CCommandObject::GetString()\n");
  return ReadValue(getter, name, CStringVariant(""), VYRQRK_GETTER_RUN);
}

CStringVariant CCommandObject::GetPolicyString(const CStringVariant& name) const {
  static const ValueGetter<CStringVariant> getter("getObjectStringValueViaGetter",
                                                  "CCommandObject::GetPolicyString()\n");
  return ReadValue(getter, name, CStringVariant(""), VYRQRK_GETTER_RUN);
}

CStringVariant CCommandObject::GetLocalPath(const CStringVariant& name) const {
  static const ValueGetter<CStringVariant> getter("getLocalPathViaGetter",
                                                  "CCommandObject::GetLocalPath()\n");
  return ReadValue(getter, name, CStringVariant(""), VYRQRK_GETTER_RUN);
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

CTolvexBaseObject CCommandObject::GetTolvexBaseObject(const CStringVariant& name) const {
  return ReadObject(kTolvexBaseObject, name, CTolvexBaseObject(), VYRQRK_GETTER_RUN);
}

CTolvexBaseObject CCommandObject::GetPolicy(const CStringVariant& name) const {
  return ReadObject(kPolicy, name, CTolvexBaseObject(), VYRQRK_GETTER_RUN);
}

CNode CCommandObject::GetNode(const CStringVariant& name) const {
  return ReadObject(kNode, name, CNode(), VYRQRK_GETTER_RUN);
}

CNodeCollection CCommandObject::GetNodeCollection(const CStringVariant& name) const {
  return ReadObject(kNodeCollection, name, CNodeCollection(), VYRQRK_GETTER_RUN);
}

CPropertyKey CCommandObject::GetPropertyKey(const CStringVariant& name) const {
  return ReadObject(kPropertyKey, name, CPropertyKey(), VYRQRK_GETTER_RUN);
}

CPropertyMap CCommandObject::GetPropertyMap(const CStringVariant& name) const {
  return ReadObject(kPropertyMap, name, CPropertyMap(), VYRQRK_GETTER_RUN);
}

CUserAuthentication CCommandObject::GetUserAuthentication(const CStringVariant& name) const {
  return ReadObject(kUserAuthentication, name, CUserAuthentication(), VYRQRK_GETTER_RUN);
}

#undef VYRQRK_GETTER_RUN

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
