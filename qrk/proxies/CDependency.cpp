#include "qrk/proxies/CDependency.h"

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/JavaListOfObjects.h"
#include "qrk/proxies/ProxyLocks.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/QRKObjectType.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

constexpr int kMsgMonikerNotInitialized = 32;
constexpr int kDescMonikerNotInitialized = 89;
constexpr int kMsgDependencyNotInitialized = 33;
constexpr int kDescDependencyNotInitialized = 90;
constexpr int kMsgPropertyMapNotInitialized = 37;
constexpr int kDescPropertyMapNotInitialized = 94;
constexpr std::int32_t kTypeOfFailedCall = 1;

const CVyrJniMethod<CJObjectPtr>& PropertiesOfMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("properties", "Lnet.vyr.Tolvex.ref.Dependency;");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& GetTargetMonikerMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getTargetMoniker", "");
  return method;
}
const CVyrJniMethod<CStringVariant>& GetPayloadMethod() {
  static const CVyrJniMethod<CStringVariant> method("getPayload", "");
  return method;
}
const CVyrJniMethod<CStringVariant>& GetUsageMethod() {
  static const CVyrJniMethod<CStringVariant> method("getUsage", "");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& GetTypeMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getType", "");
  return method;
}
const CVyrJniMethod<std::int32_t>& ToIntMethod() {
  static const CVyrJniMethod<std::int32_t> method("toInt", "");
  return method;
}
const CVyrJniVoidMethod& SetAllMethod() {
  static const CVyrJniVoidMethod method("setAll", "Ljava.util.Map;");
  return method;
}

CJObjectPtr NewJavaString(CVyrConnection* connection, const CStringVariant& text) {
  return connection->NewObject(JavaClassName(JavaClass::eString), CStringVariant("T"),
                               CVyrJniVariant(text));
}

// The list of the dependency's properties as the node keeps them.
CJObjectPtr PropertyList(CVyrConnection* connection, CTolvexBaseObject* dependency,
                         const CNode& node) {
  const CJObjectPtr nodeHandle = ProxyAccess::Handle(node);
  RemoteValue::RequireObjectId(nodeHandle);
  const CJObjectPtr dependencies =
      nodeHandle->CallMethod(connection, SharedJniMethod<JniMethod::eDependencies>());
  RemoteValue::RequireObjectId(dependencies);
  const CJObjectPtr list = dependencies->CallMethod(
      connection, PropertiesOfMethod(), CVyrJniVariant(ProxyAccess::Handle(*dependency)));
  RemoteValue::RequireObjectId(list);
  return list;
}

CStringVariant TextOf(CVyrConnection* connection, const CJObjectPtr& value) {
  RemoteValue::RequireObjectId(value);
  return value->CallMethod(connection, SharedJniMethod<JniMethod::eToString>());
}

class CDependencyExecutor : public CTolvexBaseObjectBaseExecutor {};
class CDependencyStringResultExecutor : public CTolvexBaseObjectBaseExecutorStringResult {};

class CDependencyInitExecutor : public CTolvexBaseObjectBaseInitExecutor {
 public:
  CDependencyInitExecutor(const CObjectMoniker& target, CDependency::eDependencyTypes type,
                          const CStringVariant& payload, const CStringVariant& usage)
      : m_target(target), m_type(type), m_payload(payload), m_usage(usage) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    RequireConnection(connection, u"CDependencyInitExecutor");
    const CJObjectPtr type =
        CallStaticMethod(connection, SharedJniMethod<JniMethod::eValueOf>(),
                         JavaClassName(JavaClass::eDependencyType),
                         CVyrJniVariant(static_cast<std::int32_t>(m_type)));
    const CVyrJniVariant target(ProxyAccess::Handle(m_target));
    const CVyrJniVariant payload(m_payload);
    const CVyrJniVariant typeObject(type);
    const CVyrJniVariant usage(m_usage);
    CJObjectPtr dependency;
    if (m_usage.GetLength() > 0) {
      const CVyrJniVariant* const args[] = {&target, &payload, &typeObject, &usage,
                                            &CVyrJniVariant::EndMark()};
      dependency = connection->NewObject(
          JavaClassName(JavaClass::eDependency),
          CStringVariant("Lnet.vyr.Tolvex.ref.ObjectMoniker;TLnet.vyr.Tolvex.ref.DependencyType;T"),
          args);
    } else {
      const CVyrJniVariant* const args[] = {&target, &payload, &typeObject,
                                            &CVyrJniVariant::EndMark()};
      dependency = connection->NewObject(
          JavaClassName(JavaClass::eDependency),
          CStringVariant("Lnet.vyr.Tolvex.ref.ObjectMoniker;TLnet.vyr.Tolvex.ref.DependencyType;"),
          args);
    }
    RemoteValue::BindOrRaise(
        *proxy, dependency, kMsgDependencyNotInitialized, kDescDependencyNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCDependencyInitExecutor::Execute()\n");
  }

 private:
  const CObjectMoniker& m_target;
  CDependency::eDependencyTypes m_type;
  const CStringVariant& m_payload;
  const CStringVariant& m_usage;
};

class CDependencyGetTargetMonikerExecutor : public CDependencyExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr moniker =
        ProxyAccess::Handle(*proxy)->CallMethod(connection, GetTargetMonikerMethod());
    RemoteValue::BindOrRaise(
        m_result, moniker, kMsgMonikerNotInitialized, kDescMonikerNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCDependencyGetTargetMonikerExecutor::"
        u"Execute()\n");
  }
  const CObjectMoniker& GetResult() const { return m_result; }

 private:
  CObjectMoniker m_result;
};

class CDependencyGetPayloadExecutor : public CDependencyStringResultExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = ProxyAccess::Handle(*proxy)->CallMethod(connection, GetPayloadMethod());
  }
};

class CDependencyGetUsageExecutor : public CDependencyStringResultExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = ProxyAccess::Handle(*proxy)->CallMethod(connection, GetUsageMethod());
  }
};

class CDependencyGetTypeExecutor : public CTolvexBaseObjectBaseExecutorIntResult {
 public:
  CDependencyGetTypeExecutor() : CTolvexBaseObjectBaseExecutorIntResult(kTypeOfFailedCall) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr type = ProxyAccess::Handle(*proxy)->CallMethod(connection, GetTypeMethod());
    RemoteValue::RequireObjectId(type);
    m_result = type->CallMethod(connection, ToIntMethod());
  }
};

class CDependencyGetPropertyExecutor : public CDependencyStringResultExecutor {
 public:
  CDependencyGetPropertyExecutor(const CNode& node, const CPropertyKey& key)
      : m_node(node), m_key(key) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr list = PropertyList(connection, proxy, m_node);
    m_result = TextOf(connection, list->CallMethod(connection,
                                                   SharedJniMethod<JniMethod::eGetByKey>(),
                                                   CVyrJniVariant(ProxyAccess::Handle(m_key))));
  }

 private:
  const CNode& m_node;
  const CPropertyKey& m_key;
};

class CDependencyGetPropertyDefaultExecutor : public CDependencyStringResultExecutor {
 public:
  CDependencyGetPropertyDefaultExecutor(const CNode& node, const CPropertyKey& key,
                                        const CStringVariant& defaultValue)
      : m_node(node), m_key(key), m_default(defaultValue) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr list = PropertyList(connection, proxy, m_node);
    const CJObjectPtr text = NewJavaString(connection, m_default);
    m_result = TextOf(connection,
                      list->CallMethod(connection, SharedJniMethod<JniMethod::eGetByKeyOrDefault>(),
                                       CVyrJniVariant(ProxyAccess::Handle(m_key)),
                                       CVyrJniVariant(text)));
  }

 private:
  const CNode& m_node;
  const CPropertyKey& m_key;
  const CStringVariant& m_default;
};

class CDependencyGetPropertiesExecutor : public CDependencyExecutor {
 public:
  CDependencyGetPropertiesExecutor(const CNode& node, const CObjectArray& keys)
      : m_node(node), m_keys(keys) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    if (m_keys.GetType() != QRKObjectType::ePropertyKey) return;
    const CJObjectPtr list = PropertyList(connection, proxy, m_node);
    const CJObjectPtr keys = NewJavaListOf(connection, m_keys, JavaListCapacity::eDefault);
    const CJObjectPtr map =
        list->CallMethod(connection, SharedJniMethod<JniMethod::eGetAll>(), CVyrJniVariant(keys));
    RemoteValue::BindOrRaise(
        m_result, map, kMsgPropertyMapNotInitialized, kDescPropertyMapNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCDependencyGetPropertiesExecutor::Execute()\n");
  }
  const CPropertyMap& GetResult() const { return m_result; }

 private:
  const CNode& m_node;
  const CObjectArray& m_keys;
  CPropertyMap m_result;
};

class CDependencySetPropertyExecutor : public CDependencyExecutor {
 public:
  CDependencySetPropertyExecutor(const CNode& node, const CPropertyKey& key,
                                 const CStringVariant& value)
      : m_node(node), m_key(key), m_value(value) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr list = PropertyList(connection, proxy, m_node);
    const CJObjectPtr text = NewJavaString(connection, m_value);
    list->CallMethod(connection, SharedJniMethod<JniMethod::eSetByKey>(),
                     CVyrJniVariant(ProxyAccess::Handle(m_key)), CVyrJniVariant(text));
  }

 private:
  const CNode& m_node;
  const CPropertyKey& m_key;
  const CStringVariant& m_value;
};

class CDependencySetPropertiesExecutor : public CDependencyExecutor {
 public:
  CDependencySetPropertiesExecutor(const CNode& node, const CPropertyMap& map)
      : m_node(node), m_map(map) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr list = PropertyList(connection, proxy, m_node);
    list->CallMethod(connection, SetAllMethod(), CVyrJniVariant(ProxyAccess::Handle(m_map)));
  }

 private:
  const CNode& m_node;
  const CPropertyMap& m_map;
};

class CDependencyRemovePropertyExecutor : public CDependencyExecutor {
 public:
  CDependencyRemovePropertyExecutor(const CNode& node, const CPropertyKey& key)
      : m_node(node), m_key(key) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr list = PropertyList(connection, proxy, m_node);
    list->CallMethod(connection, SharedJniMethod<JniMethod::eRemoveByKey>(),
                     CVyrJniVariant(ProxyAccess::Handle(m_key)));
  }

 private:
  const CNode& m_node;
  const CPropertyKey& m_key;
};

class CDependencyRemoveAllPropertiesExecutor : public CDependencyExecutor {
 public:
  CDependencyRemoveAllPropertiesExecutor(const CNode& node, const CObjectArray& keys)
      : m_node(node), m_keys(keys) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr list = PropertyList(connection, proxy, m_node);
    const CJObjectPtr keys = NewJavaListOf(connection, m_keys, JavaListCapacity::eDefault);
    list->CallMethod(connection, SharedJniMethod<JniMethod::eRemoveAll>(), CVyrJniVariant(keys));
  }

 private:
  const CNode& m_node;
  const CObjectArray& m_keys;
};

}  // namespace

CDependency::CDependency(const CObjectMoniker& target, const CStringVariant& payload,
                         eDependencyTypes type) {
  Init(target, payload, type, CStringVariant(""));
}

CDependency::CDependency(const CObjectMoniker& target, const CStringVariant& payload,
                         eDependencyTypes type, const CStringVariant& usage) {
  Init(target, payload, type, usage);
}

void CDependency::Init(const CObjectMoniker& target, const CStringVariant& payload,
                       eDependencyTypes type, const CStringVariant& usage) {
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return;
  CAutoLock lock(main);
  CDependencyInitExecutor executor(target, type, payload, usage);
  static const CStringVariant context("CDependency::Init\n");
  ExceptionFrameworkConnectionObjectCreate(context, &executor);
}

CObjectMoniker CDependency::GetTargetMoniker() {
  CAutoLock lock(this);
  CDependencyGetTargetMonikerExecutor executor;
  static const CStringVariant context("CDependency::GetTargetMoniker\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CDependency::GetPayload() {
  CAutoLock lock(this);
  CDependencyGetPayloadExecutor executor;
  static const CStringVariant context("CDependency::GetPayload\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CDependency::GetUsage() {
  CAutoLock lock(this);
  CDependencyGetUsageExecutor executor;
  static const CStringVariant context("CDependency::GetUsage\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CDependency::eDependencyTypes CDependency::GetType() {
  CAutoLock lock(this);
  CDependencyGetTypeExecutor executor;
  static const CStringVariant context("CDependency::GetType\n");
  ExceptionFrameworkConnection(context, &executor);
  return static_cast<eDependencyTypes>(executor.GetResult());
}

CStringVariant CDependency::GetProperty(const CNode& node, const CPropertyKey& key) {
  CAutoLock lock(this);
  CDependencyGetPropertyExecutor executor(node, key);
  static const CStringVariant context("CDependency::GetProperty\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CDependency::GetProperty(const CNode& node, const CPropertyKey& key,
                                        const CStringVariant& defaultValue) {
  CAutoLock lock(this);
  CDependencyGetPropertyDefaultExecutor executor(node, key, defaultValue);
  static const CStringVariant context("CDependency::GetProperty\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CPropertyMap CDependency::GetProperties(const CNode& node, const CObjectArray& keys) {
  CAutoLock lock(this);
  CDependencyGetPropertiesExecutor executor(node, keys);
  static const CStringVariant context("CDependency::GetProperties\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

void CDependency::SetProperty(const CNode& node, const CPropertyKey& key,
                              const CStringVariant& value) {
  CAutoLock lock(this);
  CDependencySetPropertyExecutor executor(node, key, value);
  static const CStringVariant context("CDependency::SetProperty\n");
  ExceptionFrameworkConnection(context, &executor);
}

void CDependency::SetProperties(const CNode& node, const CPropertyMap& map) {
  CAutoLock lock(this);
  CDependencySetPropertiesExecutor executor(node, map);
  static const CStringVariant context("CDependency::SetProperties\n");
  ExceptionFrameworkConnection(context, &executor);
}

void CDependency::RemoveProperty(const CNode& node, const CPropertyKey& key) {
  CAutoLock lock(this);
  CDependencyRemovePropertyExecutor executor(node, key);
  static const CStringVariant context("CDependency::RemoveProperty\n");
  ExceptionFrameworkConnection(context, &executor);
}

void CDependency::RemoveAllProperties(const CNode& node, const CObjectArray& keys) {
  CAutoLock lock(this);
  CDependencyRemoveAllPropertiesExecutor executor(node, keys);
  static const CStringVariant context("CDependency::RemoveAllProperties\n");
  ExceptionFrameworkConnection(context, &executor);
}

}  // namespace vyrqrk
