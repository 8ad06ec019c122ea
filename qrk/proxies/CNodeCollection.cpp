/*
 * Builds proxies for server-side node collections and walks them in one of two ways: node by node
 * with an iterator, or through arrays of property values. Public methods take their locks, prepare
 * the arguments and pass a small executor to the inherited ExceptionFramework calls; its Execute
 * makes the bridge call and keeps the result for the method to return. The first walk moves
 * m_iterationMode off eNotWalked, and later walks of the other kind are refused with code 325.
 * GetNextProperties also keeps a cursor between calls, so that successive batches use one Java
 * iterator. Nested calls take the same locks again, so the code depends on these being re-entrant.
 */
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CNodeExecutors.h"

#include <memory>

#include "qrk/bridge/CHPPVariantObjects.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/ProxyLocks.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/CVariantArrayInternal.h"
#include "qrk/values/QRKObjectType.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

// Numbers for the failures raised below. A kMsg and the kDesc of the same name go together as the
// first two arguments of CVyrInternalQRKException, then the location text, then the code. The
// numbers are all plain integers, so swapping two of them still compiles.
constexpr std::int32_t kInvalidParameterCode = 308;
constexpr std::int32_t kInvalidObjectCode = 314;
constexpr int kMsgInvalidParameter = 19;
constexpr int kDescInvalidParameter = 77;
constexpr int kMsgInvalidObject = 25;
constexpr int kDescInvalidObject = 83;
constexpr int kMsgCollectionNotInitialized = 30;
constexpr int kDescCollectionNotInitialized = 86;
constexpr int kMsgIteratorNotInitialized = 35;
constexpr int kDescIteratorNotInitialized = 92;
constexpr std::int32_t kWrongIterationTypeCode = 325;
constexpr int kMsgWrongIterationType = 57;
constexpr int kDescWrongIterationType = 117;
// Property keys that GetNextProperties adds to the resolve request when its second flag is set.
// They do not go into the key list sent with a batch.
constexpr char kLinkBrokenKey[] = "VyrLinkBroken";
constexpr char kLinkTargetHandleKey[] = "VyrLinkTargetHandle";

// A function-local static, like the method descriptors below: it is built on first use rather than
// at load time, and C++ makes that first initialisation thread-safe.
const CStringVariant& ConstructorContext() {
  static const CStringVariant context("CNodeCollection::CNodeCollection()\n");
  return context;
}

const CVyrJniMethod<CJObjectPtr>& CreateNodeCollectionMethod() {
  static const CVyrJniMethod<CJObjectPtr> method(
      "createNodeCollection", "ILnet.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& CreateNodeCollectionFromMonikersMethod() {
  static const CVyrJniMethod<CJObjectPtr> method(
      "createNodeCollectionFromMonikers",
      "ILnet.vyr.console.qrk.hppObjects.QRKHPPVariantArrayObject;");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& ResolveMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("resolve", "Ljava.util.Collection;");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& GetIteratorMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getIterator", "");
  return method;
}
const CVyrJniMethod<CJObjectPtr>& NodeCollectionGetPropertiesMethod() {
  static const CVyrJniMethod<CJObjectPtr> method(
      "nodeCollectionGetProperties",
      "Lnet.vyr.Tolvex.collections.NodeCollection;Ljava.util.List;ZZ");
  return method;
}
// Seven arguments: session, project, iterator, batch size, key list and two flags.
// CNodeCollectionGetNextPropertiesExecutor lists them in this order.
const CVyrJniMethod<CJObjectPtr>& NodeCollectionGetNextPropertiesMethod() {
  static const CVyrJniMethod<CJObjectPtr> method(
      "nodeCollectionGetNextProperties",
      "IJLnet.vyr.Tolvex.collections.NodeIterator;ILjava.util.List;ZZ");
  return method;
}
const CVyrJniMethod<CHPPVariantArrayOfVariantPairsObject*>& GetResultMethod() {
  static const CVyrJniMethod<CHPPVariantArrayOfVariantPairsObject*> method("getResult", "");
  return method;
}

// Gives -1 when there is no connection manager. The node constructor compares this number with the
// session of its elements.
std::int32_t SessionId() {
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  return manager == nullptr ? -1 : manager->GetSessionId();
}

// For use inside executors, where the failure leaves Execute as an exception. End() runs no
// executor and gives the same kind of failure to the exception handler itself.
[[noreturn]] void RaiseWrongMode(const char16_t* location) {
  throw CVyrInternalQRKException(kMsgWrongIterationType, kDescWrongIterationType,
                                 Vyr::CVyrBSTR(location), kWrongIterationTypeCode);
}

// The variant-pair array of a property answer, taken over without copying.
CVariantArray TakeResult(CVyrConnection* connection, const CJObjectPtr& answer) {
  // The answer is a Java object from which the pairs are fetched by a second bridge call, so it is
  // checked before it is dereferenced for that call.
  RemoteValue::RequireObjectId(answer);
  CHPPVariantArrayOfVariantPairsObject* raw = nullptr;
  const CVyrJniVariant* const none[] = {&CVyrJniVariant::EndMark()};
  answer->CallMethodInternal(raw, connection, GetResultMethod(), none);
  // The wrapper is owned from here on and deleted on return; Detach moves its body into the result
  // first. A null wrapper or a null body gives the array as default-constructed.
  const std::unique_ptr<CHPPVariantArrayOfVariantPairsObject> pairs(raw);
  CVariantArray result;
  if (pairs && pairs->Get() != nullptr) VariantArrayAccess::Attach(result, pairs->Detach());
  return result;
}

class CNodeCollectionBaseExecutor : public CTolvexBaseObjectBaseExecutor {};
class CNodeCollectionBaseInitExecutor : public CTolvexBaseObjectBaseInitExecutor {
 protected:
  // The common last step of the init executors below: it binds the Java collection to the proxy,
  // or raises the "not initialized" failure with the caller's location.
  static void Adopt(CTolvexBaseObject* proxy, const CJObjectPtr& collection,
                    const char16_t* location) {
    RemoteValue::BindOrRaise(*proxy, collection, kMsgCollectionNotInitialized,
                             kDescCollectionNotInitialized, location);
  }
};

// Creates the Java object directly on the connection, without the helper class or a session id,
// unlike the two constructors that start from an array.
class CNodeCollectionConstructorEmptyCollectionExecutor : public CNodeCollectionBaseInitExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    RequireConnection(connection, u"CNodeCollectionConstructorEmptyCollectionExecutor");
    Adopt(proxy, connection->NewObject(JavaClassName(JavaClass::eEmptyNodeCollection)),
          u"vyrqrk::CInitializationFailedException:\n"
          u"CNodeCollectionConstructorEmptyCollectionExecutor::Execute()\n");
  }
};

// Sends ids instead of Java references: each node adds its session, object id and project id to a
// list from which the Java helper makes the collection. One unsuitable element fails the whole
// construction with 308 before that call is made.
class CNodeCollectionConstructorExecutor : public CNodeCollectionBaseInitExecutor {
 public:
  CNodeCollectionConstructorExecutor(std::int32_t sessionId, const CVariantArray& nodes)
      : m_sessionId(sessionId), m_nodes(nodes) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    RequireConnection(connection, u"CNodeCollectionConstrutorExecutor");
    CVyrJniVariant::ObjectInfoList infos;
    const std::int32_t count = m_nodes.GetSize();
    for (std::int32_t i = 0; i < count; ++i) {
      const CVariant& element = m_nodes.Get(i);
      const CJObjectPtr* handle = VariantAccess::Handle(element);
      const bool isNode = element.GetType() == QRKObjectType::eNode ||
                          element.GetType() == QRKObjectType::eProjectNode;
      // The order of the tests matters: the handle pointer, then its Java reference, and only then
      // is the handle dereferenced for its session. With m_sessionId 4 and nodes of sessions 4 and
      // 5, i = 0 adds an entry and i = 1 throws, so nothing is sent.
      if (!isNode || handle == nullptr || handle->GetJObjectRef() == nullptr ||
          (*handle)->GetSessionId() != m_sessionId) {
        throw CVyrInternalQRKException(
            kMsgInvalidParameter, kDescInvalidParameter,
            Vyr::CVyrBSTR(u"vyrqrk::CInvalidParameterException:\n"
                          u"CNodeCollectionConstrutorExecutor::Execute()\n"),
            kInvalidParameterCode);
      }
      infos.Add(ObjectInfo{m_sessionId, (*handle)->GetObjectId(), (*handle)->GetProjectId()});
    }
    Adopt(proxy,
          CallStaticMethod(connection, CreateNodeCollectionMethod(),
                           JavaClassName(JavaClass::eQRKHelper), CVyrJniVariant(m_sessionId),
                           CVyrJniVariant(&infos)),
          u"vyrqrk::CInitializationFailedException:\n"
          u"CNodeCollectionConstrutorExecutor::Execute()\n");
  }

 private:
  std::int32_t m_sessionId;
  // A reference, so the array has to outlive the executor. The constructor's local snapshot does,
  // being declared before it.
  const CVariantArray& m_nodes;
};

// Does not look at the elements: the constructor has established only that the first one is a
// string, and the array body goes to the Java helper as it is.
class CNodeCollectionConstructorWithMonikersExecutor : public CNodeCollectionBaseInitExecutor {
 public:
  CNodeCollectionConstructorWithMonikersExecutor(std::int32_t sessionId,
                                                 const CVariantArray& monikers)
      : m_sessionId(sessionId), m_monikers(monikers) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    RequireConnection(connection, u"CNodeCollectionConstructorWithMonikersExecutor");
    Adopt(proxy,
          CallStaticMethod(connection, CreateNodeCollectionFromMonikersMethod(),
                           JavaClassName(JavaClass::eQRKHelper), CVyrJniVariant(m_sessionId),
                           CVyrJniVariant(VariantArrayAccess::Body(m_monikers))),
          u"vyrqrk::CInitializationFailedException:\n"
          u"CNodeCollectionConstructorWithMonikersExecutor::Execute()\n");
  }

 private:
  std::int32_t m_sessionId;
  const CVariantArray& m_monikers;
};

// An init executor although the proxy already has a remote object, because it replaces that object
// with the collection that resolve answers. It has to run before the cursor is fetched, or the
// cursor would come from the collection before resolving.
class CNodeCollectionResolveExecutor : public CNodeCollectionBaseInitExecutor {
 public:
  explicit CNodeCollectionResolveExecutor(const CJObjectPtr& keys) : m_keys(keys) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    RequireConnection(connection, u"CNodeCollectionResolveExecutor");
    // A handle of its own for the duration of the call, since Adopt rebinds the proxy it was taken
    // from.
    const CJObjectPtr collection = ProxyAccess::Handle(*proxy);
    RemoteValue::RequireObjectId(collection);
    Adopt(proxy, collection->CallMethod(connection, ResolveMethod(), CVyrJniVariant(m_keys)),
          u"vyrqrk::CInitializationFailedException:\nCNodeCollectionResolveExecutor::Execute()\n");
  }

 private:
  CJObjectPtr m_keys;
};

class CNodeCollectionBeginExecutor : public CNodeBaseExecutor {
 public:
  explicit CNodeCollectionBeginExecutor(std::int32_t mode) : m_mode(mode) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    if (m_mode == kByProperties) {
      // Set before the throw, as nothing after it runs: code that goes on once the failure is
      // reported finds an end iterator here.
      m_result = ProxyAccess::Make<CNodeCollectionIterator>(CNodeCollectionIterator::kEnd);
      RaiseWrongMode(u"vyrqrk::CWrongIterationTypeException:\n"
                     u"CNodeCollectionBeginExecutor::Execute()\n");
    }
    const CJObjectPtr iterator =
        ProxyAccess::Handle(*proxy)->CallMethod(connection, GetIteratorMethod());
    RemoteValue::RequireObjectId(iterator);
    // The iterator is bound only if there is a node to visit. For an empty collection hasNext
    // answers false and m_result stays as default-constructed.
    if (iterator->CallMethod(connection, SharedJniMethod<JniMethod::eHasNext>())) {
      RemoteValue::BindOrRaise(
          m_result, iterator, kMsgIteratorNotInitialized, kDescIteratorNotInitialized,
          u"vyrqrk::CInitializationFailedException:\nCNodeCollectionBeginExecutor::Execute()\n");
    }
  }
  const CNodeCollectionIterator& GetResult() const { return m_result; }

 private:
  // Has to equal eByProperties, because Begin passes m_iterationMode in as a plain number.
  static constexpr std::int32_t kByProperties = 2;
  std::int32_t m_mode;
  CNodeCollectionIterator m_result;
};

// Fetches the cursor for GetNextProperties. Unlike the Begin executor it neither tests the mode
// nor asks hasNext, so an empty collection also gets a bound cursor and the batch call can go
// ahead.
class CNodeCollectionGetIteratorExecutor : public CNodeCollectionBaseExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    const CJObjectPtr iterator =
        ProxyAccess::Handle(*proxy)->CallMethod(connection, GetIteratorMethod());
    RemoteValue::BindOrRaise(
        m_result, iterator, kMsgIteratorNotInitialized, kDescIteratorNotInitialized,
        u"vyrqrk::CInitializationFailedException:\nCNodeCollectionGetIteratorExecutor::"
        u"Execute()\n");
  }
  const CNodeCollectionIterator& GetResult() const { return m_result; }

 private:
  CNodeCollectionIterator m_result;
};

// What the two property walks share: the keys and flags they send, and their refusal of a
// collection that is walked by its iterator.
class CNodeCollectionPropertiesExecutorBase : public CNodeCollectionBaseExecutor {
 public:
  CNodeCollectionPropertiesExecutorBase(const CJObjectPtr& keys, bool first, bool second,
                                        std::int32_t mode)
      : m_keys(keys), m_first(first), m_second(second), m_mode(mode) {}
  const CVariantArray& GetResult() const { return m_result; }

 protected:
  // The mode is captured when the executor is built but tested only from Execute, so the refusal
  // is raised in the same place as a bridge failure.
  void RequirePropertiesMode(const char16_t* location) const {
    if (m_mode == kByIterator) RaiseWrongMode(location);
  }

  CJObjectPtr m_keys;
  bool m_first;
  bool m_second;
  CVariantArray m_result;

 private:
  // Has to equal eByIterator, for the same reason as the constant in the Begin executor.
  static constexpr std::int32_t kByIterator = 1;
  std::int32_t m_mode;
};

class CNodeCollectionGetPropertiesExecutor : public CNodeCollectionPropertiesExecutorBase {
 public:
  using CNodeCollectionPropertiesExecutorBase::CNodeCollectionPropertiesExecutorBase;
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    RequirePropertiesMode(u"vyrqrk::CWrongIterationTypeException:\n"
                          u"CNodeCollectionGetPropertiesExecutor::Execute()\n");
    const CJObjectPtr answer = CallStaticMethod(
        connection, NodeCollectionGetPropertiesMethod(), JavaClassName(JavaClass::eQRKHelper),
        CVyrJniVariant(ProxyAccess::Handle(*proxy)), CVyrJniVariant(m_keys),
        CVyrJniVariant(m_first), CVyrJniVariant(m_second));
    m_result = TakeResult(connection, answer);
  }
};

class CNodeCollectionGetNextPropertiesExecutor : public CNodeCollectionPropertiesExecutorBase {
 public:
  CNodeCollectionGetNextPropertiesExecutor(const CJObjectPtr& keys, bool first, bool second,
                                           std::int32_t mode,
                                           const CNodeCollectionIterator& cursor)
      : CNodeCollectionPropertiesExecutorBase(keys, first, second, mode), m_cursor(cursor) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    RequirePropertiesMode(u"vyrqrk::CWrongIterationTypeException:\n"
                          u"CNodeCollectionGetNextPropertiesExecutor::Execute()\n");
    const CJObjectPtr cursor = ProxyAccess::Handle(m_cursor);
    // 64 bits wide to match the J in the signature. A proxy without a Java reference sends 0
    // instead of being dereferenced.
    const std::int64_t projectId =
        ProxyAccess::Handle(*proxy).GetJObjectRef() == nullptr
            ? 0
            : ProxyAccess::Handle(*proxy)->GetProjectId();
    // Named locals because the array below stores their addresses: they have to live until
    // CallStatic returns. The end mark closes the list, so a new argument goes in before it.
    const CVyrJniVariant session(SessionId());
    const CVyrJniVariant project(projectId);
    const CVyrJniVariant iterator(cursor);
    const CVyrJniVariant batch(CNodeCollectionIterator::kBatchSize);
    const CVyrJniVariant keys(m_keys);
    const CVyrJniVariant first(m_first);
    const CVyrJniVariant second(m_second);
    const CVyrJniVariant* const args[] = {&session, &project, &iterator, &batch, &keys,
                                          &first,   &second,  &CVyrJniVariant::EndMark()};
    CJObjectPtr answer;
    NodeCollectionGetNextPropertiesMethod().CallStatic(
        answer, connection, JavaClassName(JavaClass::eQRKHelper), args);
    m_result = TakeResult(connection, answer);
  }

 private:
  CNodeCollectionIterator m_cursor;
};

// The Java list of the keys, made before a property call.
CJObjectPtr JavaListOfKeys(const CVariantArray& keys) {
  // ToJavaList runs on a copy, which leaves the caller's const array alone. Callers test the
  // returned handle with IsValid before using it.
  CVariantArray copy(keys);
  return ProxyAccess::Handle(copy.ToJavaList());
}

}  // namespace

// ---- CNodeCollection

CNodeCollection::CNodeCollection() {
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return;
  CAutoLock lock(main);
  CNodeCollectionConstructorEmptyCollectionExecutor executor;
  ExceptionFrameworkConnectionObjectCreate(ConstructorContext(), &executor);
}

CNodeCollection::CNodeCollection(const CVariantArray& array) {
  // Without a main object there is no bridge to make even an empty collection on: the
  // collection stays without remote object and nothing is reported, as for every proxy.
  CQRKMain* main = CQRKFactory::GetQRKMain();
  if (main == nullptr) return;
  // The main object's lock comes before any value's, as creators take them. A snapshot in place
  // of the array's lock: its body cannot change while the snapshot shares it.
  CAutoLock mainLock(main);
  const CVariantArray nodes(array);
  const std::int32_t sessionId = SessionId();
  m_type = 0;
  if (nodes.GetSize() <= 0) {
    CNodeCollectionConstructorEmptyCollectionExecutor executor;
    ExceptionFrameworkConnectionObjectCreate(ConstructorContext(), &executor);
    return;
  }
  // The first element alone picks the form. An array of a node and then a string takes the node
  // form, whose executor refuses the string with 308; an array starting with a string goes to the
  // moniker form whatever follows.
  const std::int32_t first = nodes.Get(0).GetType();
  if (first == QRKObjectType::eNode || first == QRKObjectType::eProjectNode) {
    CNodeCollectionConstructorExecutor executor(sessionId, nodes);
    ExceptionFrameworkConnectionObjectCreate(ConstructorContext(), &executor);
  } else if (first == QRKObjectType::eString) {
    CNodeCollectionConstructorWithMonikersExecutor executor(sessionId, nodes);
    ExceptionFrameworkConnectionObjectCreate(ConstructorContext(), &executor);
  } else {
    const CVyrInternalQRKException failure(
        kMsgInvalidObject, kDescInvalidObject,
        Vyr::CVyrBSTR(u"vyrqrk::CInvalidObjectException:\nCNodeCollection::CNodeCollection()\n"),
        kInvalidObjectCode);
    // Neither nodes nor strings: 314 is reported, no executor runs and the collection stays
    // without remote object.
    CVyrExceptionHandler::GetInstance()->MapInternalQRKException(failure, false, false);
  }
}

CNodeCollection::CNodeCollection(const CJObjectPtr& handle) : CTolvexBaseObject(handle) {}

CNodeCollection::CNodeCollection(jobject* record) : CTolvexBaseObject(record) {}

// The copy takes over type and walking mode but no property cursor, so its first GetNextProperties
// resolves and fetches a cursor of its own, unless the mode is eByIterator. GetType locks for
// itself; the mode is read under the explicit lock.
CNodeCollection::CNodeCollection(const CNodeCollection& other)
    : CTolvexBaseObject(other), m_type(other.GetType()) {
  CAutoLock lock(other.Self());
  m_iterationMode = other.m_iterationMode;
}

CNodeCollection& CNodeCollection::operator=(const CNodeCollection& other) {
  if (this == &other) return *this;
  CAutoLock lock(this);
  CAutoLock otherLock(other.Self());
  // The copy is complete before this object is touched. After the swap it holds the previous
  // handle, which is released when it goes out of scope.
  CNodeCollection copy(other);
  Swap(copy);
  return *this;
}

CNodeCollection::~CNodeCollection() = default;

void CNodeCollection::Swap(CNodeCollection& other) {
  if (this == &other) return;
  CTolvexBaseObject::Swap(other);
  CAutoLock lock(this);
  CAutoLock otherLock(&other);
  std::swap(m_type, other.m_type);
  std::swap(m_iterationMode, other.m_iterationMode);
}

void CNodeCollection::SetType(std::int32_t type) {
  CAutoLock lock(this);
  m_type = type;
}

std::int32_t CNodeCollection::GetType() const {
  CAutoLock lock(Self());
  return m_type;
}

CNodeCollectionIterator CNodeCollection::Begin() const {
  CNodeCollection* self = Self();
  CAutoLock lock(self);
  CNodeCollectionBeginExecutor executor(m_iterationMode);
  static const CStringVariant context("CNodeCollection::Begin()\n");
  self->ExceptionFrameworkConnection(context, &executor);
  // Changes state in a const method, hence the pointer from Self(). Only eNotWalked is replaced: a
  // collection already walked by properties keeps its mode, and the executor has refused the call.
  if (self->m_iterationMode == eNotWalked) self->m_iterationMode = eByIterator;
  return executor.GetResult();
}

// Makes no bridge call. In properties mode 325 is reported, and the value returned after that is
// still the end iterator.
CNodeCollectionIterator CNodeCollection::End() const {
  CAutoLock lock(Self());
  if (m_iterationMode == eByProperties) {
    const CVyrInternalQRKException failure(
        kMsgWrongIterationType, kDescWrongIterationType,
        Vyr::CVyrBSTR(u"vyrqrk::CWrongIterationTypeException:\nCNodeCollection::End()\n"),
        kWrongIterationTypeCode);
    CVyrExceptionHandler::GetInstance()->MapInternalQRKException(failure, false, false);
  }
  return CNodeCollectionIterator(CNodeCollectionIterator::kEnd);
}

CVariantArray CNodeCollection::GetProperties(const CVariantArray& keys, bool first,
                                             bool second) {
  CAutoLock lock(this);
  CAutoLock keysLock(LockOf(keys));
  // In iterator mode the list is not built, as the executor refuses before it would send the keys;
  // it is still run, so that the refusal is reported.
  const CJObjectPtr javaKeys =
      m_iterationMode == eByIterator ? CJObjectPtr() : JavaListOfKeys(keys);
  // The list's failure is reported already; the call would only send the bridge a null.
  if (m_iterationMode != eByIterator && !javaKeys.IsValid()) return CVariantArray();
  CNodeCollectionGetPropertiesExecutor executor(javaKeys, first, second, m_iterationMode);
  static const CStringVariant context("CNodeCollection::GetProperties()\n");
  ExceptionFrameworkConnection(context, &executor);
  // Reached only when the key list could be made. The early return above leaves the mode as it
  // was, so either kind of walk remains open.
  if (m_iterationMode == eNotWalked) m_iterationMode = eByProperties;
  return executor.GetResult();
}

CVariantArray CNodeCollection::GetNextProperties(const CVariantArray& callerKeys, bool first,
                                                 bool second) {
  CAutoLock lock(this);
  // A snapshot in place of the keys' lock: the link keys below are made under the main
  // object's lock, which is never taken while a value's is held.
  const CVariantArray keys(callerKeys);
  static const CStringVariant context("CNodeCollection::GetNextProperties()\n");
  // Preparation for the first batch: resolve the collection, then take a cursor from the resolved
  // one. Later calls find a valid cursor and skip this, so the keys and second flag of the call
  // that prepares the cursor decide what is resolved.
  if (m_iterationMode != eByIterator && (!m_propertyCursor || !m_propertyCursor->IsValid())) {
    CVariantArray resolveKeys(keys);
    // With two caller keys and second set, four keys are resolved, while the batch list built
    // further down from keys still holds two.
    if (second) {
      resolveKeys.Add(CPropertyKey(CStringVariant(kLinkBrokenKey), 0));
      resolveKeys.Add(CPropertyKey(CStringVariant(kLinkTargetHandleKey), 0));
    }
    const CJObjectPtr resolveList = JavaListOfKeys(resolveKeys);
    // The list's failure (no connection free, say) is already reported: resolving without it
    // would only cost the collection its remote object.
    if (!resolveList.IsValid()) return CVariantArray();
    // Rebinds this collection to the resolved Java collection, so it goes through the creating
    // form of the framework call; fetching the cursor uses the ordinary one.
    CNodeCollectionResolveExecutor resolve(resolveList);
    ExceptionFrameworkConnectionObjectCreate(context, &resolve);
    CNodeCollectionGetIteratorExecutor cursor;
    ExceptionFrameworkConnection(context, &cursor);
    m_propertyCursor = std::make_unique<CNodeCollectionIterator>(cursor.GetResult());
    // As for the lists: the failure that left no cursor is reported, and the batch call would
    // only send a null in its place. The next call tries the cursor again.
    if (!m_propertyCursor->IsValid()) return CVariantArray();
  }
  // Built anew on each call, so the keys of a batch may differ from those of the batch before.
  const CJObjectPtr javaKeys =
      m_iterationMode == eByIterator ? CJObjectPtr() : JavaListOfKeys(keys);
  if (m_iterationMode != eByIterator && !javaKeys.IsValid()) return CVariantArray();
  // The copy gives the executor a cursor even in iterator mode, where m_propertyCursor may be
  // null; the default one is then never sent, because the mode test comes first.
  const CNodeCollectionIterator cursor =
      m_propertyCursor ? *m_propertyCursor : CNodeCollectionIterator();
  CNodeCollectionGetNextPropertiesExecutor executor(javaKeys, first, second, m_iterationMode,
                                                    cursor);
  ExceptionFrameworkConnection(context, &executor);
  // From here on Begin and End report 325 for this collection, while GetProperties and further
  // batches stay allowed.
  if (m_iterationMode == eNotWalked) m_iterationMode = eByProperties;
  return executor.GetResult();
}

// Compares type first, then the nodes pairwise in walking order, so the same nodes in another
// order are unequal. Both locks are held for the whole walk.
bool CNodeCollection::operator==(const CNodeCollection& other) const {
  CAutoLock lock(Self());
  CAutoLock otherLock(other.Self());
  if (GetType() != other.GetType()) return false;
  CNodeCollectionIterator mine = begin();
  const CNodeCollectionIterator myEnd = end();
  CNodeCollectionIterator theirs = other.begin();
  const CNodeCollectionIterator theirEnd = other.end();
  while (mine != myEnd && theirs != theirEnd) {
    if (mine.GetNode() != theirs.GetNode()) return false;
    mine.GotoNext();
    theirs.GotoNext();
  }
  // The loop also stops when just one side runs out, so both have to be at their end. For A, B
  // against A, the first pair matches, then theirs is at its end while mine stands on B, and the
  // result is false.
  return mine == myEnd && theirs == theirEnd;
}

}  // namespace vyrqrk
