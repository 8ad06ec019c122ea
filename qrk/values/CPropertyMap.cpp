/*
 * Implements a property map that lives as a Java object in the bridge process, so reads and writes
 * are remote calls and no entry is cached here. A public method builds an executor that refers to
 * its arguments, and Run takes the map's lock and passes the executor to the exception framework.
 * The executor turns key and value proxies into arguments, checks the map's handle, makes the call
 * and keeps the answer for the public method to copy. Init instead works under the main object's
 * lock and binds the handle that the other methods depend on.
 */
#include "qrk/values/CPropertyMap.h"

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/QRKObjectType.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

// Marks the constructor without arguments. A caller who passes -1 as the initial value gets that
// one too.
constexpr std::int32_t kDefaultConstructor = -1;
constexpr const char* kKey = "Lnet.vyr.Tolvex.PropertyKey;";

// The methods of the remote list, built once.
struct Methods {
  CVyrJniVoidMethod clear{"clear", nullptr};
  CVyrJniMethod<bool> getBoolean{"getBoolean", kKey};
  // Shares its Java name with the entry above; the descriptor picks the overload, here the one
  // with a trailing Z for the boolean default. The key part is spelled out because kKey is a
  // pointer and cannot be joined to a literal at compile time.
  CVyrJniMethod<bool> getBooleanDefault{"getBoolean", "Lnet.vyr.Tolvex.PropertyKey;Z"};
  CVyrJniMethod<std::int64_t> getLong{"getLong", kKey};
  CVyrJniMethod<std::int64_t> getLongDefault{"getLong", "Lnet.vyr.Tolvex.PropertyKey;J"};
  CVyrJniMethod<CStringVariant> getString{"getString", kKey};
  CVyrJniMethod<CStringVariant> getStringDefault{"getString", "Lnet.vyr.Tolvex.PropertyKey;T"};
  CVyrJniMethod<CJObjectPtr> getObject{"getObject", kKey};
  CVyrJniMethod<CJObjectPtr> getObjectDefault{"getObject",
                                              "Lnet.vyr.Tolvex.PropertyKey;Ljava.lang.Object;"};
  CVyrJniMethod<CJObjectPtr> keySet{"keySet", nullptr};
  CVyrJniMethod<CJObjectPtr> iterator{"iterator", nullptr};
  CVyrJniMethod<bool> isEmpty{"isEmpty", nullptr};
  CVyrJniVoidMethod putAll{"putAll", "Ljava.util.Map;"};
  CVyrJniVoidMethod putBool{"put", "Lnet.vyr.Tolvex.PropertyKey;Z"};
  CVyrJniVoidMethod putInt64{"put", "Lnet.vyr.Tolvex.PropertyKey;J"};
  CVyrJniVoidMethod putString{"put", "Lnet.vyr.Tolvex.PropertyKey;T"};
  CVyrJniVoidMethod putObject{"put", "Ljava.lang.Object;Ljava.lang.Object;"};
  CVyrJniMethod<CJObjectPtr> remove{"remove", "Ljava.lang.Object;"};
  CVyrJniMethod<std::int32_t> size{"size", nullptr};
};

// Built once on the first call, even when several threads arrive together, and kept until the
// program ends. The put executors store references to its entries, so it must not become a
// temporary or a per-call object.
const Methods& Method() {
  static const Methods methods;
  return methods;
}

// The list's handle, which must name a remote object when the call is made.
const CJObjectPtr& Remote(CTolvexBaseObject* proxy) {
  // A reference into the proxy, not a copy, so it holds only while the proxy keeps this handle;
  // the callers use it at once for one call.
  const CJObjectPtr& handle = ProxyAccess::Handle(*proxy);
  RemoteValue::RequireObjectId(handle);
  return handle;
}

// An object argument from a proxy's handle: a handle without record is refused with code 308.
CVyrJniVariant ObjectArgument(const CTolvexBaseObject& proxy) {
  return CVyrJniVariant(ProxyAccess::Handle(proxy));
}

// Binds an object result; a null result (object id 0) is reported with code 316.
void BindObjectResult(CTolvexBaseObject& result, const CJObjectPtr& handle,
                      const char16_t* location) {
  constexpr int kMsgBaseObjectNotInitialized = 29;
  constexpr int kDescBaseObjectNotInitialized = 85;
  RemoteValue::BindOrRaise(result, handle, kMsgBaseObjectNotInitialized,
                           kDescBaseObjectNotInitialized, location);
}

class CPropertyMapCreateExecutor : public CTolvexBaseObjectBaseInitExecutor {
 public:
  explicit CPropertyMapCreateExecutor(std::int32_t initial) : m_initial(initial) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    RequireConnection(connection, u"CPropertyMapCreateExecutor");
    const CStringVariant& list = JavaClassName(JavaClass::ePropertyList);
    const CJObjectPtr created =
        m_initial == kDefaultConstructor
            ? connection->NewObject(list)
            : connection->NewObject(list, CStringVariant("I"), CVyrJniVariant(m_initial));
    constexpr int kMsgMapNotInitialized = 37;
    constexpr int kDescMapNotInitialized = 94;
    RemoteValue::BindOrRaise(
        *proxy, created, kMsgMapNotInitialized, kDescMapNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCPropertyMapCreateExecutor::Execute()\n");
  }

 private:
  std::int32_t m_initial;
};

class CPropertyMapClearExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    Remote(proxy)->CallMethod(connection, Method().clear);
  }
};

class CPropertyMapGetBoolExecutor : public CTolvexBaseObjectBaseExecutorBooleanResult {
 public:
  explicit CPropertyMapGetBoolExecutor(const CPropertyKey& key) : m_key(key) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    // The key becomes an argument before the map's handle is checked. A key without record is
    // therefore the error reported even when the map has no remote object either.
    const CVyrJniVariant key = ObjectArgument(m_key);
    m_result = Remote(proxy)->CallMethod(connection, Method().getBoolean, key);
  }

 private:
  const CPropertyKey& m_key;
};

// The default travels to the Java side, which decides whether it applies. It is not the answer to
// a failed call: then the caller gets the starting value of the result.
class CPropertyMapGetBoolDefaultExecutor : public CTolvexBaseObjectBaseExecutorBooleanResult {
 public:
  CPropertyMapGetBoolDefaultExecutor(const CPropertyKey& key, bool defaultValue)
      : m_key(key), m_default(defaultValue) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant key = ObjectArgument(m_key);
    m_result = Remote(proxy)->CallMethod(connection, Method().getBooleanDefault, key,
                                         CVyrJniVariant(m_default));
  }

 private:
  const CPropertyKey& m_key;
  bool m_default;
};

class CPropertyMapGetInt64Executor : public CTolvexBaseObjectBaseExecutorResult<std::int64_t> {
 public:
  // An unanswered call gives -1, which a caller cannot tell from a stored -1.
  explicit CPropertyMapGetInt64Executor(const CPropertyKey& key)
      : CTolvexBaseObjectBaseExecutorResult<std::int64_t>(-1), m_key(key) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant key = ObjectArgument(m_key);
    m_result = Remote(proxy)->CallMethod(connection, Method().getLong, key);
  }

 private:
  const CPropertyKey& m_key;
};

class CPropertyMapGetInt64DefaultExecutor
    : public CTolvexBaseObjectBaseExecutorResult<std::int64_t> {
 public:
  // The result starts at -1 and not at the default: with a default of 30, a call that fails before
  // the assignment gives -1.
  CPropertyMapGetInt64DefaultExecutor(const CPropertyKey& key, std::int64_t defaultValue)
      : CTolvexBaseObjectBaseExecutorResult<std::int64_t>(-1), m_key(key), m_default(defaultValue) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant key = ObjectArgument(m_key);
    m_result = Remote(proxy)->CallMethod(connection, Method().getLongDefault, key,
                                         CVyrJniVariant(m_default));
  }

 private:
  const CPropertyKey& m_key;
  std::int64_t m_default;
};

class CPropertyMapGetStringExecutor : public CTolvexBaseObjectBaseExecutorStringResult {
 public:
  explicit CPropertyMapGetStringExecutor(const CPropertyKey& key) : m_key(key) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant key = ObjectArgument(m_key);
    m_result = Remote(proxy)->CallMethod(connection, Method().getString, key);
  }

 private:
  const CPropertyKey& m_key;
};

class CPropertyMapGetStringDefaultExecutor : public CTolvexBaseObjectBaseExecutorStringResult {
 public:
  CPropertyMapGetStringDefaultExecutor(const CPropertyKey& key, const CStringVariant& defaultValue)
      : m_key(key), m_default(defaultValue) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant key = ObjectArgument(m_key);
    m_result = Remote(proxy)->CallMethod(connection, Method().getStringDefault, key,
                                         CVyrJniVariant(m_default));
  }

 private:
  const CPropertyKey& m_key;
  // Refers to the caller's text, which has to live until Run returns.
  const CStringVariant& m_default;
};

class CPropertyMapGetObjectExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  explicit CPropertyMapGetObjectExecutor(const CPropertyKey& key) : m_key(key) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant key = ObjectArgument(m_key);
    BindObjectResult(m_result, Remote(proxy)->CallMethod(connection, Method().getObject, key),
                     u"vyrqrk::CInitializationFailedException:\n"
                     u"CPropertyMapGetObjectExecutor::Execute()\n");
  }
  const CTolvexBaseObject& GetResult() const { return m_result; }

 private:
  const CPropertyKey& m_key;
  CTolvexBaseObject m_result;
};

class CPropertyMapGetObjectDefaultExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  CPropertyMapGetObjectDefaultExecutor(const CPropertyKey& key, const CTolvexBaseObject& defaultValue)
      : m_key(key), m_default(defaultValue) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant key = ObjectArgument(m_key);
    // The default needs a record as well. One without it is refused here, before the call, even
    // when the map holds a value for the key.
    const CVyrJniVariant defaultValue = ObjectArgument(m_default);
    BindObjectResult(
        m_result, Remote(proxy)->CallMethod(connection, Method().getObjectDefault, key, defaultValue),
        u"vyrqrk::CInitializationFailedException:\nCPropertyMapGetObjectDefaultExecutor::Execute()\n");
  }
  const CTolvexBaseObject& GetResult() const { return m_result; }

 private:
  const CPropertyKey& m_key;
  const CTolvexBaseObject& m_default;
  CTolvexBaseObject m_result;
};

// Walks the remote key set with one remote call per step. A map of 3 keys costs 9 calls: keySet,
// iterator, 4 times hasNext and 3 times next; an empty map costs 3.
class CPropertyMapGetKeysExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    // A second attempt after a reconnect starts afresh instead of appending to the first.
    m_result.Clear();
    const CJObjectPtr keySet = Remote(proxy)->CallMethod(connection, Method().keySet);
    RemoteValue::RequireObjectId(keySet);
    const CJObjectPtr iterator = keySet->CallMethod(connection, Method().iterator);
    // Clear has set the kind to 0, and the Add used below neither sets nor checks it. Without this
    // line GetPropertyKey would refuse the kind and give proxies without remote object. It runs
    // before the loop, so the array of an empty map carries the kind too.
    ObjectArrayAccess::SetType(m_result, QRKObjectType::ePropertyKey);
    for (;;) {
      RemoteValue::RequireObjectId(iterator);
      if (!iterator->CallMethod(connection, SharedJniMethod<JniMethod::eHasNext>())) break;
      // The handle is stored unchecked. A null from next would still take its slot in the array,
      // and reading that slot gives a proxy without remote object.
      ObjectArrayAccess::Add(m_result,
                             iterator->CallMethod(connection, SharedJniMethod<JniMethod::eNext>()));
    }
  }
  const CObjectArray& GetResult() const { return m_result; }

 private:
  CObjectArray m_result;
};

class CPropertyMapIsEmptyExecutor : public CTolvexBaseObjectBaseExecutorBooleanResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = Remote(proxy)->CallMethod(connection, Method().isEmpty);
  }
};

class CPropertyMapAddMapExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  explicit CPropertyMapAddMapExecutor(const CPropertyMap& other) : m_other(other) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant other = ObjectArgument(m_other);
    Remote(proxy)->CallMethod(connection, Method().putAll, other);
  }

 private:
  const CPropertyMap& m_other;
};

// The three plain puts differ only in the value's kind and the descriptor.
template <class Value>
class CPropertyMapPutExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  // The method has to be an entry of Method(), whose lifetime covers the executor; key and value
  // belong to the caller of Add.
  CPropertyMapPutExecutor(const CVyrJniVoidMethod& method, const CPropertyKey& key,
                          const Value& value)
      : m_method(method), m_key(key), m_value(value) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant key = ObjectArgument(m_key);
    // The type of m_value picks the variant's constructor, and that choice has to agree with the
    // last letter of the descriptor: Z for bool, J for std::int64_t, T for CStringVariant.
    Remote(proxy)->CallMethod(connection, m_method, key, CVyrJniVariant(m_value));
  }

 private:
  const CVyrJniVoidMethod& m_method;
  const CPropertyKey& m_key;
  const Value& m_value;
};

class CPropertyMapAddBoolExecutor : public CPropertyMapPutExecutor<bool> {
 public:
  // Takes the value by reference because the base keeps a reference; a by-value parameter here
  // would be gone before Execute runs.
  CPropertyMapAddBoolExecutor(const CPropertyKey& key, const bool& value)
      : CPropertyMapPutExecutor<bool>(Method().putBool, key, value) {}
};

class CPropertyMapAddINT64Executor : public CPropertyMapPutExecutor<std::int64_t> {
 public:
  CPropertyMapAddINT64Executor(const CPropertyKey& key, const std::int64_t& value)
      : CPropertyMapPutExecutor<std::int64_t>(Method().putInt64, key, value) {}
};

class CPropertyMapAddStringExecutor : public CPropertyMapPutExecutor<CStringVariant> {
 public:
  CPropertyMapAddStringExecutor(const CPropertyKey& key, const CStringVariant& value)
      : CPropertyMapPutExecutor<CStringVariant>(Method().putString, key, value) {}
};

// Not built on the put template, because the value is itself a proxy and goes through
// ObjectArgument. A value without record is refused before the call, just as a key is.
class CPropertyMapAddObjectExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  CPropertyMapAddObjectExecutor(const CPropertyKey& key, const CTolvexBaseObject& value)
      : m_key(key), m_value(value) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant key = ObjectArgument(m_key);
    const CVyrJniVariant value = ObjectArgument(m_value);
    Remote(proxy)->CallMethod(connection, Method().putObject, key, value);
  }

 private:
  const CPropertyKey& m_key;
  const CTolvexBaseObject& m_value;
};

class CPropertyMapRemoveExecutor : public CTolvexBaseObjectBaseExecutor {
 public:
  explicit CPropertyMapRemoveExecutor(const CPropertyKey& key) : m_key(key) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CVyrJniVariant key = ObjectArgument(m_key);
    // The bind comes after the remote removal. A null answer, which java.util.Map gives for a key
    // without mapping, is reported as a failed bind, so removing an absent key ends in that report
    // and not in a quiet empty result.
    BindObjectResult(m_result, Remote(proxy)->CallMethod(connection, Method().remove, key),
                     u"vyrqrk::CInitializationFailedException:\n"
                     u"CPropertyMapRemoveExecutor::Execute()\n");
  }
  const CTolvexBaseObject& GetResult() const { return m_result; }

 private:
  const CPropertyKey& m_key;
  CTolvexBaseObject m_result;
};

class CPropertyMapSizeExecutor : public CTolvexBaseObjectBaseExecutorIntResult {
 public:
  // Keeps an unanswered call (-1) apart from an empty map (0).
  CPropertyMapSizeExecutor() : CTolvexBaseObjectBaseExecutorIntResult(-1) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    m_result = Remote(proxy)->CallMethod(connection, Method().size);
  }
};

// The context texts, one per method (overloads share theirs).
#define VYRQRK_MAP_CONTEXT(Function, Text)      \
  const CStringVariant& Function() {            \
    static const CStringVariant context(Text);  \
    return context;                             \
  }
VYRQRK_MAP_CONTEXT(InitContext, "CPropertyMap::Init()\n")
VYRQRK_MAP_CONTEXT(ClearContext, "CPropertyMap::Clear()\n")
VYRQRK_MAP_CONTEXT(GetBoolContext, "CPropertyMap::GetBool()\n")
VYRQRK_MAP_CONTEXT(GetInt64Context, "CPropertyMap::GetInt64()\n")
VYRQRK_MAP_CONTEXT(GetObjectContext, "CPropertyMap::GetObject()\n")
VYRQRK_MAP_CONTEXT(GetStringContext, "CPropertyMap::GetString()\n")
VYRQRK_MAP_CONTEXT(GetKeysContext, "CPropertyMap::GetKeys()\n")
VYRQRK_MAP_CONTEXT(IsEmptyContext, "CPropertyMap::IsEmpty()\n")
VYRQRK_MAP_CONTEXT(AddContext, "CPropertyMap::Add()\n")
VYRQRK_MAP_CONTEXT(RemoveContext, "CPropertyMap::Remove()\n")
VYRQRK_MAP_CONTEXT(GetSizeContext, "CPropertyMap::GetSize()\n")
#undef VYRQRK_MAP_CONTEXT

}  // namespace

CPropertyMap::CPropertyMap() { Init(kDefaultConstructor); }

CPropertyMap::CPropertyMap(std::int32_t initial) { Init(initial); }

// Replaces the handle made for a null record by an empty one, the state that a failed Init also
// leaves, so the map is refused as an argument.
CPropertyMap::CPropertyMap(jobject* record) : CTolvexBaseObject(record) {
  if (record == nullptr) SetObjRef(RemoteValue::EmptyHandle());
}

void CPropertyMap::Init(std::int32_t initial) {
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return;
  // Held through the creation and the check below it. In the library's lock order the main object
  // comes before the values.
  CAutoLock lock(main);
  CPropertyMapCreateExecutor executor(initial);
  ExceptionFrameworkConnectionObjectCreate(InitContext(), &executor);
  // A creation that failed leaves no record, so that the map is refused as an argument
  // instead of travelling as a null.
  if (!IsValid()) SetObjRef(RemoteValue::EmptyHandle());
}

// The common path of the methods below. It holds the map's lock for the whole exchange, and it is
// const because the getters use it too; the cast is needed since the lock and the framework call
// work on a non-const proxy. The executor stays the caller's, who reads its result after the lock
// is released.
void CPropertyMap::Run(const CStringVariant& context, ITolvexBaseObjectExecutor* executor) const {
  auto* self = const_cast<CPropertyMap*>(this);
  CAutoLock lock(self);
  self->ExceptionFrameworkConnection(context, executor);
}

void CPropertyMap::Clear() {
  CPropertyMapClearExecutor executor;
  Run(ClearContext(), &executor);
}

bool CPropertyMap::GetBool(const CPropertyKey& key) const {
  CPropertyMapGetBoolExecutor executor(key);
  Run(GetBoolContext(), &executor);
  return executor.GetResult();
}

bool CPropertyMap::GetBool(const CPropertyKey& key, bool defaultValue) const {
  CPropertyMapGetBoolDefaultExecutor executor(key, defaultValue);
  Run(GetBoolContext(), &executor);
  return executor.GetResult();
}

std::int64_t CPropertyMap::GetInt64(const CPropertyKey& key) const {
  CPropertyMapGetInt64Executor executor(key);
  Run(GetInt64Context(), &executor);
  return executor.GetResult();
}

std::int64_t CPropertyMap::GetInt64(const CPropertyKey& key, std::int64_t defaultValue) const {
  CPropertyMapGetInt64DefaultExecutor executor(key, defaultValue);
  Run(GetInt64Context(), &executor);
  return executor.GetResult();
}

CStringVariant CPropertyMap::GetString(const CPropertyKey& key) const {
  CPropertyMapGetStringExecutor executor(key);
  Run(GetStringContext(), &executor);
  return executor.GetResult();
}

CStringVariant CPropertyMap::GetString(const CPropertyKey& key,
                                       CStringVariant& defaultValue) const {
  CPropertyMapGetStringDefaultExecutor executor(key, defaultValue);
  Run(GetStringContext(), &executor);
  return executor.GetResult();
}

CStringVariant CPropertyMap::GetString(const CPropertyKey& key, const char* defaultValue) const {
  // A named local, because the overload above takes a non-const reference, which binds to no
  // temporary; it also outlives the executor that refers to it.
  CStringVariant text(defaultValue);
  return GetString(key, text);
}

CTolvexBaseObject CPropertyMap::GetObjectA(const CPropertyKey& key) const {
  CPropertyMapGetObjectExecutor executor(key);
  Run(GetObjectContext(), &executor);
  return executor.GetResult();
}

CTolvexBaseObject CPropertyMap::GetObjectA(const CPropertyKey& key,
                                          CTolvexBaseObject& defaultValue) const {
  CPropertyMapGetObjectDefaultExecutor executor(key, defaultValue);
  Run(GetObjectContext(), &executor);
  return executor.GetResult();
}

// The array is a snapshot: it holds its own handles to the keys, and later changes to the map do
// not add or remove elements in it.
CObjectArray CPropertyMap::GetKeys() const {
  CPropertyMapGetKeysExecutor executor;
  Run(GetKeysContext(), &executor);
  return executor.GetResult();
}

bool CPropertyMap::IsEmpty() const {
  CPropertyMapIsEmptyExecutor executor;
  Run(IsEmptyContext(), &executor);
  return executor.GetResult();
}

void CPropertyMap::Add(const CPropertyMap& other) {
  CPropertyMapAddMapExecutor executor(other);
  Run(AddContext(), &executor);
}

void CPropertyMap::Add(const CPropertyKey& key, bool value) {
  CPropertyMapAddBoolExecutor executor(key, value);
  Run(AddContext(), &executor);
}

// An int converts equally well to bool and to std::int64_t, so a call such as Add(key, 5) is
// ambiguous and the caller has to pass a std::int64_t.
void CPropertyMap::Add(const CPropertyKey& key, std::int64_t value) {
  CPropertyMapAddINT64Executor executor(key, value);
  Run(AddContext(), &executor);
}

void CPropertyMap::Add(const CPropertyKey& key, const CStringVariant& value) {
  CPropertyMapAddStringExecutor executor(key, value);
  Run(AddContext(), &executor);
}

// Needed for string literals: without this overload a const char pointer would convert to bool
// ahead of CStringVariant, and Add(key, "x") would store true.
void CPropertyMap::Add(const CPropertyKey& key, const char* value) {
  // The temporary lives until the inner Add returns, long enough for the executor's reference to
  // it.
  Add(key, CStringVariant(value));
}

void CPropertyMap::Add(const CPropertyKey& key, const CTolvexBaseObject& value) {
  CPropertyMapAddObjectExecutor executor(key, value);
  Run(AddContext(), &executor);
}

CTolvexBaseObject CPropertyMap::Remove(const CPropertyKey& key) {
  CPropertyMapRemoveExecutor executor(key);
  Run(RemoveContext(), &executor);
  return executor.GetResult();
}

std::int32_t CPropertyMap::GetSize() const {
  CPropertyMapSizeExecutor executor;
  Run(GetSizeContext(), &executor);
  return executor.GetResult();
}

}  // namespace vyrqrk
