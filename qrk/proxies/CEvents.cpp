/*
 * Answers questions about a Java event object by calling back into Java on the connection that was
 * handed over when the proxy was built. An accessor creates an executor on its stack, passes it to
 * RunAccessor with a text that names the accessor, and returns the value the executor has stored.
 * RunAccessor takes the event's lock and gives the executor and the stored connection to the
 * exception framework, which the event inherits from its base class. The bridge calls themselves
 * stand in the executors' Execute methods, so locking and error handling need no repetition there.
 * The connection is borrowed: it has to outlive the event.
 */
#include "qrk/proxies/CEvents.h"

#pragma push_macro("GetMessage")
#undef GetMessage

#include <memory>
#include <string>

#include "qrk/bridge/CHPPVariantObjects.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/bridge/ReflectArrays.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/ProxyResultExecutors.h"
#include "qrk/proxies/TolvexExecutors.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/QRKObjectType.h"

namespace vyrqrk {

namespace {

// Goes out with the two message numbers below whenever a returned node cannot be bound; both node
// accessors raise it through RaiseNodeNotInitialized.
constexpr std::int32_t kInitializationFailedCode = 316;
constexpr int kMsgNodeNotInitialized = 30, kDescNodeNotInitialized = 86;

// The executor bases of the event accessors, by result kind.
class CEventExecutor : public CTolvexBaseObjectBaseExecutor {};
class CEventExecutorBoolResult : public CTolvexBaseObjectBaseExecutorBooleanResult {};
// The base is given -1 because 0 can be a real answer, such as an empty flag word or a count of no
// children.
class CEventExecutorIntResult : public CTolvexBaseObjectBaseExecutorIntResult {
 public:
  CEventExecutorIntResult() : CTolvexBaseObjectBaseExecutorIntResult(-1) {}
};
class CEventExecutorLongResult : public CTolvexBaseObjectBaseExecutorLongResult {
 public:
  CEventExecutorLongResult() : CTolvexBaseObjectBaseExecutorLongResult(-1) {}
};
class CEventExecutorStringResult : public CTolvexBaseObjectBaseExecutorStringResult {};
class CEventExecutorNodeResult : public CTolvexBaseObjectBaseExecutorNodeResult {};

// Gives the executors the handle of the Java object behind the proxy. It is a reference, so use it
// only while the event is alive.
const CJObjectPtr& EventOf(CTolvexBaseObject* event) { return ProxyAccess::Handle(*event); }

// One Java call without arguments whose answer is the accessor's result as it is.
template <class Base, class T>
class CEventCallExecutor : public Base {
 public:
  // Keeps a reference to the method description, not a copy. The accessors therefore pass a
  // function-local static or a shared table entry; a temporary would be gone before Execute runs.
  explicit CEventCallExecutor(const CVyrJniMethod<T>& method) : m_method(method) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* event) override {
    // The base is a template parameter, so its member is found only through this->; a bare
    // m_result would not compile.
    this->m_result = EventOf(event)->CallMethod(connection, m_method);
  }

 private:
  const CVyrJniMethod<T>& m_method;
};

// A Java long of which the accessor keeps the low 32 bits.
class CEventLowWordExecutor : public CEventExecutorLongResult {
 public:
  explicit CEventLowWordExecutor(const CVyrJniMethod<std::int64_t>& method) : m_method(method) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* event) override {
    // Going through the unsigned type drops the upper half first and then reads the rest as
    // signed. A Java value of 4294967297 becomes 1, and 3000000000 becomes -1294967296.
    m_result = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(EventOf(event)->CallMethod(connection, m_method)));
  }

 private:
  const CVyrJniMethod<std::int64_t>& m_method;
};

using CEventIntExecutor = CEventCallExecutor<CEventExecutorIntResult, std::int32_t>;
using CEventStringExecutor = CEventCallExecutor<CEventExecutorStringResult, CStringVariant>;

using COperationEventGetChildrenExecutor = CEventIntExecutor;
using COperationEventGetFlagsExecutor = CEventIntExecutor;
using COperationEventGetIdExecutor = CEventStringExecutor;
using CFileOperationEventGetFileLengthExecutor = CEventLowWordExecutor;
using CFileOperationEventGetProgressExecutor = CEventLowWordExecutor;
using CUserEventGetDefaultOptionExecutor = CEventIntExecutor;
using CUserEventGetFlagsExecutor = CEventIntExecutor;
using CUserEventGetIDExecutor = CEventStringExecutor;
using CUserEventGetMessageExecutor = CEventStringExecutor;
using CNodeEventGetFlagsExecutor = CEventIntExecutor;

// One description shared by the operation event and the user event, built on first use. Both Java
// classes are asked by the same method name, so a change here affects both.
const CVyrJniMethod<CJObjectPtr>& GetNodeMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("getNode", "");
  return method;
}

// Builds the exception for both node executors; they differ only in the location text, which tells
// the reader of the error which Execute failed.
[[noreturn]] void RaiseNodeNotInitialized(const char16_t* location) {
  throw CVyrInternalQRKException(kMsgNodeNotInitialized, kDescNodeNotInitialized,
                                 Vyr::CVyrBSTR(location), kInitializationFailedCode);
}

class COperationEventGetNodeExecutor : public CEventExecutorNodeResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* event) override {
    const CJObjectPtr node = EventOf(event)->CallMethod(connection, GetNodeMethod());
    // Leaves before Bind, which would report failure and so raise 316. The result stays a
    // default-constructed node, and the caller finds out by testing its validity.
    if (!node.IsValid()) return;
    if (!ProxyAccess::Bind(m_result, node)) {
      RaiseNodeNotInitialized(
          u"vyrqrk::CInitializationFailedException:\nCOperationEventGetNodeExecutor::Execute()\n");
    }
  }
};

// No validity test first: an event without a node fails.
class CUserEventGetNodeExecutor : public CEventExecutorNodeResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* event) override {
    if (!ProxyAccess::Bind(m_result, EventOf(event)->CallMethod(connection, GetNodeMethod()))) {
      RaiseNodeNotInitialized(
          u"vyrqrk::CInitializationFailedException:\nCUserEventGetNodeExecutor::Execute()\n");
    }
  }
};

// Needs two steps, because the destination may be of more than one Java class: fetch the object,
// then ask it for text by the method that suits its class.
class CFileOperationEventGetDestinationExecutor : public CEventExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* event) override {
    static const CVyrJniMethod<CJObjectPtr> getDestination("getDestination", "");
    static const CVyrJniMethod<CStringVariant> getAbsolutePath("getAbsolutePath", "");
    const CJObjectPtr destination = EventOf(event)->CallMethod(connection, getDestination);
    if (!destination.IsValid()) return;
    // The two class tests are independent, not an else chain. An object that passed both would end
    // with the toString text, since that assignment comes second; one that passes neither leaves
    // the result untouched.
    if (connection->InstanceOf(destination, JavaClassName(JavaClass::ePlatformFile))) {
      m_result = destination->CallMethod(connection, getAbsolutePath);
    }
    if (connection->InstanceOf(destination, JavaClassName(JavaClass::eURL))) {
      m_result = destination->CallMethod(connection, SharedJniMethod<JniMethod::eToString>());
    }
  }
};

// Turns a Java array of arbitrary objects into an array of texts, taking toString of each element
// in the array's order.
class CUserEventGetOptionsExecutor : public CEventExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* event) override {
    static const CVyrJniMethod<CJObjectPtr> getOptions("getOptions", "");
    // Starts from an empty array, so running the same executor again would not append to the texts
    // of an earlier run.
    m_result.Clear();
    const CJObjectPtr options = EventOf(event)->CallMethod(connection, getOptions);
    // The options come as a Java array and not as a list, so length and elements are read through
    // the reflection helper rather than by size and get methods of the object itself.
    const ReflectArrays arrays(connection);
    const std::int32_t length = arrays.Length(options);
    // One Get and one toString per element: three options take three such pairs. A length of 0
    // skips the loop and gives an empty result.
    for (std::int32_t i = 0; i < length; ++i) {
      const CJObjectPtr element = arrays.Get(options, i);
      m_result.Add(element->CallMethod(connection, SharedJniMethod<JniMethod::eToString>()));
    }
  }
  const CStringVariantArray& GetResult() const { return m_result; }

 private:
  CStringVariantArray m_result;
};

class CNodeEventIsAffectedNodeExecutor : public CEventExecutorBoolResult {
 public:
  // The node is held by reference and must live until Execute has finished. IsAffectedNode meets
  // this, since its argument and the executor both last for the whole call.
  explicit CNodeEventIsAffectedNodeExecutor(const CTolvexBaseObject& node) : m_node(node) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* event) override {
    // The second string lists the parameter types alone, here one node object; the return type
    // comes from the template argument. An empty string, as elsewhere in these executors, means no
    // parameters.
    static const CVyrJniMethod<bool> isAffectedNode("isAffectedNode", "Lnet.vyr.Tolvex.Node;");
    // A node without a Java object is refused before the bridge is asked.
    const jobject* record = ProxyAccess::Handle(m_node).GetJObjectRef();
    // There are two ways to have no Java object: no record at all, or a record whose id is 0. The
    // null test has to come first, because the second test reads through the pointer.
    if (record == nullptr || record->GetObjectId() == 0) {
      constexpr int kMsgInvalidParameter = 19, kDescInvalidParameter = 77;
      constexpr std::int32_t kInvalidParameterCode = 308;
      throw CVyrInternalQRKException(
          kMsgInvalidParameter, kDescInvalidParameter,
          Vyr::CVyrBSTR(u"vyrqrk::CInvalidParameterException:\n"
                        u"CNodeEventIsAffectedNodeExecutor::Execute()\n"),
          kInvalidParameterCode);
    }
    const CVyrJniVariant node(ProxyAccess::Handle(m_node));
    m_result = EventOf(event)->CallMethod(connection, isAffectedNode, node);
  }

 private:
  const CTolvexBaseObject& m_node;
};

// The source object as the variant of its most specific kind, by its class names.
class CBaseEventGetSourceExecutor : public CEventExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* event) override {
    static const CVyrJniMethod<CJObjectPtr> getSource("getSource", "");
    static const CVyrJniMethod<bool> isConnected("isConnected", "");
    const CJObjectPtr source = EventOf(event)->CallMethod(connection, getSource);
    // An event without a source is no error; the variant stays empty.
    if (!source.IsValid()) return;
    // Fetches the class names as one text, so the kinds below are told apart by local searches
    // instead of a bridge call for each class.
    const std::u16string hierarchy = U16Of(connection->GetClassHierarchy(source));
    struct Kind {
      JavaClass::eJavaClass javaClass;
      QRKObjectType::eQRKObjectType type;
    };
    // The order decides, since the first name found wins. A source whose hierarchy names both the
    // project class and the node class becomes eProjectNode because that row is ahead; with eNode
    // first it would come out as a plain node. Put a new, more specific class above the classes it
    // extends.
    static constexpr Kind kKinds[] = {
        {JavaClass::eProjectNode, QRKObjectType::eProjectNode},
        {JavaClass::eObjectMoniker, QRKObjectType::eObjectMoniker},
        {JavaClass::eUserAuthentification, QRKObjectType::eUserAuthentication},
        {JavaClass::eNode, QRKObjectType::eNode},
    };
    for (const Kind& kind : kKinds) {
      // This is a plain substring search, so a name also counts when it is merely part of a longer
      // class name in the text.
      if (hierarchy.find(U16Of(JavaClassName(kind.javaClass))) == std::u16string::npos) continue;
      // A project is asked whether it is connected before it is handed out.
      if (kind.type == QRKObjectType::eProjectNode) source->CallMethod(connection, isConnected);
      VariantAccess::SetHandle(m_result, kind.type, source);
      return;
    }
    // Reached when no row matched. The source is still handed out, but just as a general remote
    // object.
    VariantAccess::SetHandle(m_result, QRKObjectType::eBaseObject, source);
  }
  const CVariant& GetResult() const { return m_result; }

 private:
  CVariant m_result;
};

// On the event's own connection, as every accessor.
class CNodeEventGetNodeListExecutor : public CEventExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* event) override {
    static const CVyrJniMethod<CJObjectPtr> getNodeList("getNodeList", "");
    // The parameter string stands for an int and then a list, and the arguments of the call below
    // must keep that order: session id first, list second.
    static const CVyrJniMethod<CHPPVariantArrayObject*> toVariantArray("javaListToVariantArray",
                                                                       "ILjava.util.List;");
    const CJObjectPtr list = EventOf(event)->CallMethod(connection, getNodeList);
    if (!list.IsValid()) return;
    CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
    // Without a connection manager there is no session to name, so -1 is sent and the conversion
    // is still attempted.
    const std::int32_t sessionId = manager == nullptr ? -1 : manager->GetSessionId();
    // The helper's answer is a heap object that this function owns. The smart pointer deletes the
    // wrapper on every way out, including when an exception passes through.
    const std::unique_ptr<CHPPVariantArrayObject> answer(
        CallStaticMethod(connection, toVariantArray, JavaClassName(JavaClass::eQRKHelper),
                         CVyrJniVariant(sessionId), CVyrJniVariant(list)));
    // Detach takes the array out of the wrapper and Attach gives it to the result, so the
    // wrapper's deletion does not take the array with it. A null answer leaves the result an empty
    // array.
    if (answer) VariantArrayAccess::Attach(m_result, answer->Detach());
  }
  const CVariantArray& GetResult() const { return m_result; }

 private:
  CVariantArray m_result;
};

}  // namespace

// ---- base

CBaseEvent::CBaseEvent(jobject* event, CVyrConnection* connection) {
  // An id of 0 counts as no object, just like a null pointer. The early return leaves m_connection
  // null, as its initializer set it.
  if (event == nullptr || event->GetObjectId() == 0 || connection == nullptr) return;
  // The connection is stored only after the object reference has been accepted, so a proxy never
  // holds a connection without its object.
  if (SetObjRef(event)) m_connection = connection;
}

// Nothing is done to the connection here, as the event does not own it.
CBaseEvent::~CBaseEvent() = default;

// The lock stays held until the framework returns, thus across the bridge calls of the executor,
// and threads that read the same event take turns. The connection is passed explicitly so that the
// call runs there and not on some other connection. For an invalid event that argument is null.
void CBaseEvent::RunAccessor(const CStringVariant& context,
                             ITolvexBaseObjectExecutor* executor) const {
  // Reading an event changes nothing of it but its lock.
  auto* self = const_cast<CBaseEvent*>(this);
  // Has to be a named object: its destructor ends the lock, and a temporary would release it
  // before the executor runs.
  CAutoLock lock(self);
  self->ExceptionFrameworkOwnConnection(context, m_connection, executor);
}

// Each place of use gets its own static context text, built on the first call and reused
// afterwards. The do-while form makes the macro a single statement that ends with a semicolon. It
// calls RunAccessor unqualified, so it works only inside members of the event classes, and it
// takes the executor's address, so a named object is needed.
#define VYRQRK_EVENT_ACCESSOR(contextText, executor) \
  do {                                               \
    static const CStringVariant context(contextText); \
    RunAccessor(context, &(executor));               \
  } while (false)

// The result is copied out before the executor is destroyed at the end of the function. The
// accessors below follow the same pattern.
CVariant CBaseEvent::GetSource() {
  CBaseEventGetSourceExecutor executor;
  VYRQRK_EVENT_ACCESSOR("CBaseEvent::GetSource()\n", executor);
  return executor.GetResult();
}

// ---- operation event

COperationEvent::COperationEvent(jobject* event, CVyrConnection* connection)
    : CBaseEvent(event, connection) {}
COperationEvent::~COperationEvent() = default;

std::int32_t COperationEvent::GetChildren() const {
  static const CVyrJniMethod<std::int32_t> method("getChildren", "");
  COperationEventGetChildrenExecutor executor(method);
  VYRQRK_EVENT_ACCESSOR("COperationEvent::GetChildren\n", executor);
  return executor.GetResult();
}

// Takes the method description from the shared table, so there is no local static as in
// GetChildren.
std::int32_t COperationEvent::GetFlags() const {
  COperationEventGetFlagsExecutor executor(SharedJniMethod<JniMethod::eGetFlags>());
  VYRQRK_EVENT_ACCESSOR("COperationEvent::GetFlags\n", executor);
  return executor.GetResult();
}

// The Java method is spelled getID although this accessor is GetId; the string is what Java looks
// up and must keep its spelling.
CStringVariant COperationEvent::GetId() {
  static const CVyrJniMethod<CStringVariant> method("getID", "");
  COperationEventGetIdExecutor executor(method);
  VYRQRK_EVENT_ACCESSOR("COperationEvent::GetId\n", executor);
  return executor.GetResult();
}

// Test the returned node for validity. An event without a node gives an invalid one here, whereas
// CUserEvent::GetNode raises an error in that case.
CNode COperationEvent::GetNode() {
  COperationEventGetNodeExecutor executor;
  VYRQRK_EVENT_ACCESSOR("COperationEvent::GetNode\n", executor);
  return executor.GetResult();
}

// ---- file-operation event

CFileOperationEvent::CFileOperationEvent(jobject* event, CVyrConnection* connection)
    : CBaseEvent(event, connection) {}
CFileOperationEvent::~CFileOperationEvent() = default;

CStringVariant CFileOperationEvent::GetDestination() {
  CFileOperationEventGetDestinationExecutor executor;
  VYRQRK_EVENT_ACCESSOR("CFileOperationEvent::GetDestination\n", executor);
  return executor.GetResult();
}

// From 2 GiB upwards the value no longer shows the true size: a length of 2147483648 bytes comes
// back as -2147483648, and one of exactly 4294967296 bytes as 0.
std::int32_t CFileOperationEvent::GetFileLength() const {
  static const CVyrJniMethod<std::int64_t> method("getFileLength", "");
  CFileOperationEventGetFileLengthExecutor executor(method);
  VYRQRK_EVENT_ACCESSOR("CFileOperationEvent::GetFileLength\n", executor);
  return executor.GetResult();
}

// Cut to 32 bits in the same way as the length, so beyond that range the two cannot be compared
// with each other.
std::int32_t CFileOperationEvent::GetProgress() const {
  static const CVyrJniMethod<std::int64_t> method("getProgress", "");
  CFileOperationEventGetProgressExecutor executor(method);
  VYRQRK_EVENT_ACCESSOR("CFileOperationEvent::GetProgress\n", executor);
  return executor.GetResult();
}

// ---- user event

CUserEvent::CUserEvent(jobject* event, CVyrConnection* connection)
    : CBaseEvent(event, connection) {}
CUserEvent::~CUserEvent() = default;

// The Java name is the shortened getDefOption, not the name of this accessor.
std::int32_t CUserEvent::GetDefaultOption() const {
  static const CVyrJniMethod<std::int32_t> method("getDefOption", "");
  CUserEventGetDefaultOptionExecutor executor(method);
  VYRQRK_EVENT_ACCESSOR("CUserEvent::GetDefaultOption\n", executor);
  return executor.GetResult();
}

std::int32_t CUserEvent::GetFlags() const {
  CUserEventGetFlagsExecutor executor(SharedJniMethod<JniMethod::eGetFlags>());
  VYRQRK_EVENT_ACCESSOR("CUserEvent::GetFlags\n", executor);
  return executor.GetResult();
}

CStringVariant CUserEvent::GetID() {
  static const CVyrJniMethod<CStringVariant> method("getID", "");
  CUserEventGetIDExecutor executor(method);
  VYRQRK_EVENT_ACCESSOR("CUserEvent::GetID\n", executor);
  return executor.GetResult();
}

// The context text says GetMessage, the name callers use, and not the exported one with the A.
CStringVariant CUserEvent::GetMessageA() {
  static const CVyrJniMethod<CStringVariant> method("getMessage", "");
  CUserEventGetMessageExecutor executor(method);
  VYRQRK_EVENT_ACCESSOR("CUserEvent::GetMessage\n", executor);
  return executor.GetResult();
}

// Callers must be ready for an exception here, where COperationEvent::GetNode would return an
// invalid node.
CNode CUserEvent::GetNode() {
  CUserEventGetNodeExecutor executor;
  VYRQRK_EVENT_ACCESSOR("CUserEvent::GetNode\n", executor);
  return executor.GetResult();
}

CStringVariantArray CUserEvent::GetOptions() {
  CUserEventGetOptionsExecutor executor;
  VYRQRK_EVENT_ACCESSOR("CUserEvent::GetOptions\n", executor);
  return executor.GetResult();
}

// ---- node and connection events

CNodeEvent::CNodeEvent(jobject* event, CVyrConnection* connection)
    : CBaseEvent(event, connection) {}
CNodeEvent::~CNodeEvent() = default;

std::int32_t CNodeEvent::GetFlags() const {
  static const CVyrJniMethod<std::int32_t> method("getFlags", "");
  CNodeEventGetFlagsExecutor executor(method);
  VYRQRK_EVENT_ACCESSOR("CNodeEvent::GetFlags\n", executor);
  return executor.GetResult();
}

CVariantArray CNodeEvent::GetNodeList() {
  CNodeEventGetNodeListExecutor executor;
  VYRQRK_EVENT_ACCESSOR("CNodeEvent::GetNodeList\n", executor);
  return executor.GetResult();
}

// The check for a missing Java object is made in the executor, so the refusal passes through the
// exception framework like any other error of an accessor.
bool CNodeEvent::IsAffectedNode(const CTolvexBaseObject& node) const {
  CNodeEventIsAffectedNodeExecutor executor(node);
  VYRQRK_EVENT_ACCESSOR("CNodeEvent::IsAffectedNode\n", executor);
  return executor.GetResult();
}

// Adds no accessor of its own; what a listener can read from it is the inherited GetSource.
CConnectionEvent::CConnectionEvent(jobject* event, CVyrConnection* connection)
    : CBaseEvent(event, connection) {}
CConnectionEvent::~CConnectionEvent() = default;

}  // namespace vyrqrk

#pragma pop_macro("GetMessage")
