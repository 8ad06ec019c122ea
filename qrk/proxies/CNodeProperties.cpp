// The node's properties: reads by name, flags or key, writes, removal, flushes and maps.
#include "qrk/bridge/BridgeCalls.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeExecutors.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

constexpr int kMsgPropertyMapNotInitialized = 37;
constexpr int kDescPropertyMapNotInitialized = 94;
// The flags of a write by name alone.
constexpr std::int32_t kDefaultWriteFlags = 17;

const CStringVariant& KeyClass() { return JavaClassName(JavaClass::ePropertyKey); }

const CJObjectPtr& HandleOf(CTolvexBaseObject* node) { return ProxyAccess::Handle(*node); }

CJObjectPtr PropertiesOf(CVyrConnection* connection, CTolvexBaseObject* node) {
  return HandleOf(node)->CallMethod(connection, SharedJniMethod<JniMethod::eProperties>());
}

// PropertyKey.get(name, flags) on the bridge.
CJObjectPtr MakeKey(CVyrConnection* connection, const CStringVariant& name, std::int32_t flags) {
  static const CVyrJniMethod<CJObjectPtr> get("get", "TI");
  return CallStaticMethod(connection, get, KeyClass(), CVyrJniVariant(name),
                          CVyrJniVariant(flags));
}

CJObjectPtr MakeText(CVyrConnection* connection, const CStringVariant& text) {
  return connection->NewObject(JavaClassName(JavaClass::eString), CStringVariant("T"),
                               CVyrJniVariant(text));
}

std::int32_t KeyFlag(CVyrConnection* connection, const CStringVariant& field) {
  std::int32_t value = 0;
  BridgeGetStaticField(connection, 'I', &value, KeyClass(), field);
  return value;
}

// A read value as its text; no value leaves the preset.
void TakeText(CVyrConnection* connection, const CJObjectPtr& value, CStringVariant& result) {
  if (value.IsValid()) {
    result = value->CallMethod(connection, SharedJniMethod<JniMethod::eToString>());
  }
}

class CNodeGetPropertyInternalExecutor : public CNodeBaseExecutorStringResult {
 public:
  explicit CNodeGetPropertyInternalExecutor(const CStringVariant& name) : m_name(name) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr properties = PropertiesOf(connection, node);
    TakeText(connection,
             properties->CallMethod(connection, SharedJniMethod<JniMethod::eGetByName>(),
                                    CVyrJniVariant(m_name)),
             m_result);
  }

 private:
  const CStringVariant& m_name;
};

class CNodeGetPropertyDefaultExecutor : public CNodeBaseExecutorStringResult {
 public:
  CNodeGetPropertyDefaultExecutor(const CStringVariant& name, const CStringVariant& fallback)
      : m_name(name), m_default(fallback) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr properties = PropertiesOf(connection, node);
    const CJObjectPtr fallback = MakeText(connection, m_default);
    TakeText(connection,
             properties->CallMethod(connection, SharedJniMethod<JniMethod::eGetByNameOrDefault>(),
                                    CVyrJniVariant(m_name), CVyrJniVariant(fallback)),
             m_result);
  }

 private:
  const CStringVariant& m_name;
  const CStringVariant& m_default;
};

// The bool forms: the key's flags are the fields "INHERIT" or "DIRECT" with
// "FORWARD_TO_TARGET", read from the bridge on every call.
class CNodeGetPropertyExecutorBase : public CNodeBaseExecutorStringResult {
 protected:
  CNodeGetPropertyExecutorBase(const CStringVariant& name, bool inherit)
      : m_name(name), m_inherit(inherit) {}

  void ReadProperty(CVyrConnection* connection, CTolvexBaseObject* node,
                    const CJObjectPtr* fallback) {
    static const CStringVariant inheritField("INHERIT");
    static const CStringVariant directField("DIRECT");
    static const CStringVariant forwardField("FORWARD_TO_TARGET");
    const std::int32_t first = KeyFlag(connection, m_inherit ? inheritField : directField);
    const std::int32_t second = KeyFlag(connection, forwardField);
    const CJObjectPtr key = MakeKey(connection, m_name, first | second);
    const CJObjectPtr properties = PropertiesOf(connection, node);
    CJObjectPtr value;
    if (fallback != nullptr) {
      value = properties->CallMethod(connection, SharedJniMethod<JniMethod::eGetByKeyOrDefault>(),
                                     CVyrJniVariant(key), CVyrJniVariant(*fallback));
    } else {
      value = properties->CallMethod(connection, SharedJniMethod<JniMethod::eGetByKey>(),
                                     CVyrJniVariant(key));
    }
    TakeText(connection, value, m_result);
  }

 private:
  const CStringVariant& m_name;
  bool m_inherit;
};

class CNodeGetPropertyDirectExecutor : public CNodeGetPropertyExecutorBase {
 public:
  CNodeGetPropertyDirectExecutor(const CStringVariant& name, bool inherit)
      : CNodeGetPropertyExecutorBase(name, inherit) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    ReadProperty(connection, node, nullptr);
  }
};

class CNodeGetPropertyDirectDefaultExecutor : public CNodeGetPropertyExecutorBase {
 public:
  CNodeGetPropertyDirectDefaultExecutor(const CStringVariant& name, bool inherit,
                                        const CStringVariant& fallback)
      : CNodeGetPropertyExecutorBase(name, inherit), m_default(fallback) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr fallback = MakeText(connection, m_default);
    ReadProperty(connection, node, &fallback);
  }

 private:
  const CStringVariant& m_default;
};

class CNodeGetPropertyFlagsExecutor : public CNodeBaseExecutorStringResult {
 public:
  CNodeGetPropertyFlagsExecutor(const CStringVariant& name, std::int32_t flags)
      : m_name(name), m_flags(flags) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr key = MakeKey(connection, m_name, m_flags);
    const CJObjectPtr properties = PropertiesOf(connection, node);
    TakeText(connection,
             properties->CallMethod(connection, SharedJniMethod<JniMethod::eGetByKey>(),
                                    CVyrJniVariant(key)),
             m_result);
  }

 private:
  const CStringVariant& m_name;
  std::int32_t m_flags;
};

class CNodeGetPropertyFlagsDefaultExecutor : public CNodeBaseExecutorStringResult {
 public:
  CNodeGetPropertyFlagsDefaultExecutor(const CStringVariant& name, const CStringVariant& fallback,
                                       std::int32_t flags)
      : m_name(name), m_default(fallback), m_flags(flags) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr key = MakeKey(connection, m_name, m_flags);
    const CJObjectPtr fallback = MakeText(connection, m_default);
    const CJObjectPtr properties = PropertiesOf(connection, node);
    TakeText(connection,
             properties->CallMethod(connection, SharedJniMethod<JniMethod::eGetByKeyOrDefault>(),
                                    CVyrJniVariant(key), CVyrJniVariant(fallback)),
             m_result);
  }

 private:
  const CStringVariant& m_name;
  const CStringVariant& m_default;
  std::int32_t m_flags;
};

class CNodeGetPropertyWithKeyExecutor : public CNodeBaseExecutorStringResult {
 public:
  explicit CNodeGetPropertyWithKeyExecutor(const CPropertyKey& key) : m_key(key) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr properties = PropertiesOf(connection, node);
    TakeText(connection,
             properties->CallMethod(connection, SharedJniMethod<JniMethod::eGetByKey>(),
                                    CVyrJniVariant(RemoteValue::RemoteObjectOf(m_key))),
             m_result);
  }

 private:
  const CPropertyKey& m_key;
};

class CNodeGetPropertyWithKeyDefaultExecutor : public CNodeBaseExecutorStringResult {
 public:
  CNodeGetPropertyWithKeyDefaultExecutor(const CPropertyKey& key, const CStringVariant& fallback)
      : m_key(key), m_default(fallback) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr properties = PropertiesOf(connection, node);
    const CJObjectPtr fallback = MakeText(connection, m_default);
    TakeText(connection,
             properties->CallMethod(connection, SharedJniMethod<JniMethod::eGetByKeyOrDefault>(),
                                    CVyrJniVariant(RemoteValue::RemoteObjectOf(m_key)),
                                    CVyrJniVariant(fallback)),
             m_result);
  }

 private:
  const CPropertyKey& m_key;
  const CStringVariant& m_default;
};

// A write is reported done only once "set" returned: a refusal leaves the preset false.
class CNodeSetPropertyExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  CNodeSetPropertyExecutor(const CStringVariant& name, const CStringVariant& value,
                           std::int32_t flags)
      : m_name(name), m_value(value), m_flags(flags) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr value = CallStaticMethod(connection, SharedJniMethod<JniMethod::eToObject>(),
                                               JavaClassName(JavaClass::eQRKHelper),
                                               CVyrJniVariant(m_value));
    const CJObjectPtr key = MakeKey(connection, m_name, m_flags);
    const CJObjectPtr properties = PropertiesOf(connection, node);
    properties->CallMethod(connection, SharedJniMethod<JniMethod::eSetByKey>(),
                           CVyrJniVariant(key), CVyrJniVariant(value));
    m_result = true;
  }

 private:
  const CStringVariant& m_name;
  const CStringVariant& m_value;
  std::int32_t m_flags;
};

class CNodeSetPropertyKeyExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  CNodeSetPropertyKeyExecutor(const CPropertyKey& key, const CStringVariant& value)
      : m_key(key), m_value(value) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr value = CallStaticMethod(connection, SharedJniMethod<JniMethod::eToObject>(),
                                               JavaClassName(JavaClass::eQRKHelper),
                                               CVyrJniVariant(m_value));
    const CJObjectPtr properties = PropertiesOf(connection, node);
    properties->CallMethod(connection, SharedJniMethod<JniMethod::eSetByKey>(),
                           CVyrJniVariant(RemoteValue::RemoteObjectOf(m_key)),
                           CVyrJniVariant(value));
    m_result = true;
  }

 private:
  const CPropertyKey& m_key;
  const CStringVariant& m_value;
};

class CNodeRemovePropertyExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  explicit CNodeRemovePropertyExecutor(const CPropertyKey& key) : m_key(key) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr properties = PropertiesOf(connection, node);
    properties->CallMethod(connection, SharedJniMethod<JniMethod::eRemoveByKey>(),
                           CVyrJniVariant(RemoteValue::RemoteObjectOf(m_key)));
    m_result = true;
  }

 private:
  const CPropertyKey& m_key;
};

class CNodeFlushPropertyExecutor : public CNodeBaseExecutor {
 public:
  explicit CNodeFlushPropertyExecutor(const CPropertyKey& key) : m_key(key) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr properties = PropertiesOf(connection, node);
    properties->CallMethod(connection, SharedJniMethod<JniMethod::eFlushByKey>(),
                           CVyrJniVariant(RemoteValue::RemoteObjectOf(m_key)));
  }

 private:
  const CPropertyKey& m_key;
};

class CNodeFlushPropertiesExecutor : public CNodeBaseExecutor {
 public:
  explicit CNodeFlushPropertiesExecutor(const CVariantArray& keys) : m_keys(keys) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    static const CVyrJniVoidMethod flushAll("flushAll", "Ljava.util.Collection;");
    CTolvexBaseObject list = m_keys.ToJavaList();
    // With exceptions off the list's failure returns here reported; flushing would only send
    // the bridge a null, on a connection the failure may have closed.
    if (!list.IsValid()) return;
    const CJObjectPtr properties = PropertiesOf(connection, node);
    properties->CallMethod(connection, flushAll, CVyrJniVariant(ProxyAccess::Handle(list)));
  }

 private:
  CVariantArray m_keys;
};

class CNodeFlushAllPropertiesExecutor : public CNodeBaseExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    PropertiesOf(connection, node)->CallMethod(connection,
                                               SharedJniMethod<JniMethod::eFlushAll>());
  }
};

// A map result; the preset is a map without remote object.
class CNodePropertyMapExecutor : public CNodeBaseExecutor {
 public:
  explicit CNodePropertyMapExecutor(const char16_t* location)
      : m_location(location),
        m_result(ProxyAccess::Make<CPropertyMap>(static_cast<jobject*>(nullptr))) {}
  const CPropertyMap& GetResult() const { return m_result; }

 protected:
  void Bind(const CJObjectPtr& map) {
    RemoteValue::BindOrRaise(m_result, map, kMsgPropertyMapNotInitialized,
                             kDescPropertyMapNotInitialized, m_location);
  }
  CJObjectPtr GetAll(CVyrConnection* connection, CTolvexBaseObject* node,
                     const CJObjectPtr& keys) {
    const CJObjectPtr properties = PropertiesOf(connection, node);
    return properties->CallMethod(connection, SharedJniMethod<JniMethod::eGetAll>(),
                                  CVyrJniVariant(keys));
  }

 private:
  const char16_t* m_location;
  CPropertyMap m_result;
};

class CNodeGetPropertiesExecutor : public CNodePropertyMapExecutor {
 public:
  explicit CNodeGetPropertiesExecutor(CObjectArray& keys)
      : CNodePropertyMapExecutor(u"vyrqrk::CInitializationFailedException:\n"
                                 u"CNodeGetPropertiesExecutor::Execute()\n"),
        m_keys(keys) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    if (m_keys.GetType() != QRKObjectType::ePropertyKey) return;
    const CJObjectPtr list = connection->NewObject(JavaClassName(JavaClass::eArrayList));
    for (std::int32_t i = 0; i < m_keys.GetSize(); ++i) {
      list->CallMethod(connection, SharedJniMethod<JniMethod::eAdd>(),
                       CVyrJniVariant(ObjectArrayAccess::Handle(m_keys, i)));
    }
    Bind(GetAll(connection, node, list));
  }

 private:
  CObjectArray& m_keys;
};

class CNodeGetPropertiesVAExecutor : public CNodePropertyMapExecutor {
 public:
  explicit CNodeGetPropertiesVAExecutor(const CVariantArray& keys)
      : CNodePropertyMapExecutor(u"vyrqrk::CInitializationFailedException:\n"
                                 u"CNodeGetPropertiesVAExecutor::Execute()\n"),
        m_keys(keys) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    CTolvexBaseObject list = m_keys.ToJavaList();
    Bind(GetAll(connection, node, ProxyAccess::Handle(list)));
  }

 private:
  CVariantArray m_keys;
};

class CNodeGetProperties1Executor : public CNodePropertyMapExecutor {
 public:
  CNodeGetProperties1Executor()
      : CNodePropertyMapExecutor(u"vyrqrk::CInitializationFailedException:\n"
                                 u"CNodeGetProperties1Executor::Execute()\n") {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr properties = PropertiesOf(connection, node);
    Bind(properties->CallMethod(connection, SharedJniMethod<JniMethod::eGetAllCustom>()));
  }
};

}  // namespace

CStringVariant CNode::GetProperty(const CStringVariant& name) const {
  CAutoLock lock(Self());
  return GetPropertyInternal(name);
}

CStringVariant CNode::GetPropertyInternal(const CStringVariant& name) const {
  CNodeGetPropertyInternalExecutor executor(name);
  static const CStringVariant context("CNode::GetPropertyInternal()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CNode::GetProperty(const CStringVariant& name,
                                  const CStringVariant& defaultValue) const {
  CAutoLock lock(Self());
  CNodeGetPropertyDefaultExecutor executor(name, defaultValue);
  static const CStringVariant context("CNode::GetProperty()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CNode::GetProperty(const CStringVariant& name, const char* defaultValue) const {
  CAutoLock lock(Self());
  return GetProperty(name, CStringVariant(defaultValue == nullptr ? "" : defaultValue));
}

CStringVariant CNode::GetProperty(const CStringVariant& name, bool inherit) const {
  CAutoLock lock(Self());
  CNodeGetPropertyDirectExecutor executor(name, inherit);
  static const CStringVariant context("CNode::GetProperty()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CNode::GetProperty(const CStringVariant& name, const CStringVariant& defaultValue,
                                  bool inherit) const {
  CAutoLock lock(Self());
  CNodeGetPropertyDirectDefaultExecutor executor(name, inherit, defaultValue);
  static const CStringVariant context("CNode::GetProperty()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CNode::GetProperty(const CStringVariant& name, std::int32_t flags) const {
  CAutoLock lock(Self());
  CNodeGetPropertyFlagsExecutor executor(name, flags);
  static const CStringVariant context("CNode::GetProperty()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CNode::GetProperty(const CStringVariant& name, const CStringVariant& defaultValue,
                                  std::int32_t flags) const {
  CAutoLock lock(Self());
  CNodeGetPropertyFlagsDefaultExecutor executor(name, defaultValue, flags);
  static const CStringVariant context("CNode::GetProperty()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CNode::GetProperty(const CPropertyKey& key) const {
  CAutoLock lock(Self());
  CNodeGetPropertyWithKeyExecutor executor(key);
  static const CStringVariant context("CNode::GetProperty()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CNode::GetProperty(const CPropertyKey& key,
                                  const CStringVariant& defaultValue) const {
  CAutoLock lock(Self());
  CNodeGetPropertyWithKeyDefaultExecutor executor(key, defaultValue);
  static const CStringVariant context("CNode::GetProperty()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

std::int64_t CNode::GetVersionNumber() const {
  CAutoLock lock(Self());
  static const CStringVariant name("Vyr_VersionNumber");
  return CStringVariant::ToInt64(GetPropertyInternal(name));
}

bool CNode::SetProperty(const CStringVariant& name, const CStringVariant& value) {
  return SetProperty(name, value, kDefaultWriteFlags);
}

bool CNode::SetProperty(const CStringVariant& name, const CStringVariant& value,
                        std::int32_t flags) {
  CAutoLock lock(this);
  CNodeSetPropertyExecutor executor(name, value, flags);
  static const CStringVariant context("CNode::SetProperty()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CNode::SetProperty(const CPropertyKey& key, const CStringVariant& value) {
  CAutoLock lock(this);
  CNodeSetPropertyKeyExecutor executor(key, value);
  static const CStringVariant context("CNode::SetProperty()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CNode::RemoveProperty(const CPropertyKey& key) {
  CAutoLock lock(this);
  CNodeRemovePropertyExecutor executor(key);
  static const CStringVariant context("CNode::RemoveProperty()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

void CNode::FlushProperty(const CPropertyKey& key) {
  CAutoLock lock(this);
  CNodeFlushPropertyExecutor executor(key);
  static const CStringVariant context("CNode::FlushProperty()\n");
  ExceptionFrameworkConnection(context, &executor);
}

void CNode::FlushProperties(const CVariantArray& keys) {
  CAutoLock lock(this);
  CNodeFlushPropertiesExecutor executor(keys);
  static const CStringVariant context("CNode::FlushProperties()\n");
  ExceptionFrameworkConnection(context, &executor);
}

void CNode::FlushAllProperties() {
  CAutoLock lock(this);
  CNodeFlushAllPropertiesExecutor executor;
  static const CStringVariant context("CNode::FlushAllProperties()\n");
  ExceptionFrameworkConnection(context, &executor);
}

CPropertyMap CNode::GetProperties(CObjectArray& keys) const {
  CAutoLock lock(Self());
  CNodeGetPropertiesExecutor executor(keys);
  static const CStringVariant context("CNode::GetProperties()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CPropertyMap CNode::GetProperties(const CVariantArray& keys) const {
  CAutoLock lock(Self());
  for (std::int32_t i = 0; i < keys.GetSize(); ++i) {
    if (keys.Get(i).GetType() != QRKObjectType::ePropertyKey) {
      return ProxyAccess::Make<CPropertyMap>(static_cast<jobject*>(nullptr));
    }
  }
  CNodeGetPropertiesVAExecutor executor(keys);
  static const CStringVariant context("CNode::GetProperties()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CPropertyMap CNode::GetProperties() const {
  CAutoLock lock(Self());
  CNodeGetProperties1Executor executor;
  static const CStringVariant context("CNode::GetProperties()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
