// The node's identity, navigation, names, flags and type tests.
#include "qrk/proxies/CNode.h"

#include <functional>
#include <iterator>

#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CNodeExecutors.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/NodePath.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

using JavaClass::eJavaClass;

namespace {

constexpr int kMsgNodeNotInitialized = 30;
constexpr int kDescNodeNotInitialized = 86;
// Stands in for a preview width or height that is not positive.
constexpr std::int32_t kDefaultPreviewSize = 256;

// The Java class whose static methods find a child by name and the project of a node.
const CStringVariant& TolvexUtilities() { return JavaClassName(JavaClass::eTolvexUtilities); }

// Short way from the proxy that the framework passes to Execute to the handle of its Java object.
const CJObjectPtr& HandleOf(CTolvexBaseObject* node) { return ProxyAccess::Handle(*node); }

// Leaves the decision to the Java object's own equals method, so two separate proxies can be
// equal.
class CNodeEqualsExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  explicit CNodeEqualsExecutor(const CNode& other) : m_other(other) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    static const CVyrJniMethod<bool> equals("equals", "Ljava.lang.Object;");
    // The other node travels as an argument, and the call itself is made on the node being asked.
    const CVyrJniVariant other(RemoteValue::RemoteObjectOf(m_other));
    m_result = HandleOf(node)->CallMethod(connection, equals, other);
  }

 private:
  // A copy of the proxy, unlike the references other executors keep, so the executor does not
  // depend on the caller's object.
  CNode m_other;
};

// A navigation result bound into a node of the result's class; a handle it cannot take raises
// 316 at the executor's location.
template <class Result>
class CNodeNavigationExecutor : public CNodeBaseExecutor {
 public:
  // Stores just the pointer. The derived classes pass string literals, which live as long as the
  // program; a temporary text would leave it dangling.
  explicit CNodeNavigationExecutor(const char16_t* location) : m_location(location) {}
  const Result& GetResult() const { return m_result; }

 protected:
  // The single way for derived executors to set the result. If it is never called, GetResult
  // returns a default-constructed node.
  void Bind(const CJObjectPtr& handle) {
    RemoteValue::BindOrRaise(m_result, handle, kMsgNodeNotInitialized, kDescNodeNotInitialized,
                             m_location);
  }

 private:
  const char16_t* m_location;
  Result m_result;
};

// Looks the child up in Java by one static call, without fetching the list of children.
class CNodeGetChildInternalExecutor : public CNodeNavigationExecutor<CNode> {
 public:
  explicit CNodeGetChildInternalExecutor(const CStringVariant& name)
      : CNodeNavigationExecutor(
            u"vyrqrk::CInitializationFailedException:\nCNodeGetChildInternalExecutor::Execute()\n"),
        m_name(name) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    // The parameter string matches the arguments in order: the node object first, then T for the
    // name text.
    static const CVyrJniMethod<CJObjectPtr> findNode("findNode", "Lnet.vyr.Tolvex.Node;T");
    const CJObjectPtr child = CallStaticMethod(connection, findNode, TolvexUtilities(),
                                               CVyrJniVariant(HandleOf(node)),
                                               CVyrJniVariant(m_name));
    // No such child is no error.
    if (child.IsValid()) Bind(child);
  }

 private:
  // Refers to the caller's text, which lasts for the whole call because GetChildInternal runs the
  // executor before it returns.
  const CStringVariant& m_name;
};

class CNodeGetParentInternalExecutor : public CNodeNavigationExecutor<CNode> {
 public:
  CNodeGetParentInternalExecutor()
      : CNodeNavigationExecutor(u"vyrqrk::CInitializationFailedException:\n"
                                u"CNodeGetParentInternalExecutor::Execute()\n") {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    // Unlike a child, the parent goes to Bind without a validity test, so a handle that Bind
    // refuses ends in an exception and not in an invalid node.
    Bind(HandleOf(node)->CallMethod(connection, SharedJniMethod<JniMethod::eGetParent>()));
  }
};

// The result class is CProjectNode, so the caller gets the project's own interface and needs no
// conversion.
class CNodeGetProjectNodeExecutor : public CNodeNavigationExecutor<CProjectNode> {
 public:
  CNodeGetProjectNodeExecutor()
      : CNodeNavigationExecutor(u"vyrqrk::CInitializationFailedException:\n"
                                u"CNodeGetProjectNodeExecutor::Execute()\n") {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CVyrJniMethod<CJObjectPtr> getProjectNode("getProjectNode", "Lnet.vyr.Tolvex.Node;");
    Bind(CallStaticMethod(connection, getProjectNode, TolvexUtilities(),
                          CVyrJniVariant(HandleOf(node))));
  }
};

// Takes two calls: one for the list of children and one for its size. The list stays on the Java
// side and just the number is returned, so no proxies are made for the children.
class CNodeGetChildCountExecutor : public CNodeBaseExecutorIntResult {
 public:
  CNodeGetChildCountExecutor() : CNodeBaseExecutorIntResult(-1) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr children =
        HandleOf(node)->CallMethod(connection, SharedJniMethod<JniMethod::eChildren>());
    m_result = children->CallMethod(connection, SharedJniMethod<JniMethod::eSize>());
  }
};

// A static helper call that gets the node as its first argument and the flag as its second; the
// helper's bool is the result.
class CNodeUpdateIfNeededInternalExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  explicit CNodeUpdateIfNeededInternalExecutor(bool flag) : m_flag(flag) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    m_result = CallStaticMethod(connection, SharedJniMethod<JniMethod::eUpdateIfNeededOf>(),
                                JavaClassName(JavaClass::eQRKHelper),
                                CVyrJniVariant(HandleOf(node)), CVyrJniVariant(m_flag));
  }

 private:
  bool m_flag;
};

// A text the node answers by one method without arguments.
template <JniMethod::eJniMethod Method>
class CNodeTextExecutor : public CNodeBaseExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    m_result = HandleOf(node)->CallMethod(connection, SharedJniMethod<Method>());
  }
};

class CNodeGetNameExecutor : public CNodeTextExecutor<JniMethod::eGetName> {};
class CNodeGetDisplayNameExecutor : public CNodeTextExecutor<JniMethod::eGetDisplayName> {};

class CNodeGetPathExecutor : public CNodeBaseExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    // The path from Java is not returned as it is. It is converted to a UTF-16 string, shortened
    // by TrimServerPath and wrapped into a variant again. The temporary string lives until the end
    // of the statement, so c_str() stays valid while the variant is built.
    const CStringVariant path =
        HandleOf(node)->CallMethod(connection, SharedJniMethod<JniMethod::eGetPath>());
    m_result = CStringVariant(TrimServerPath(U16Of(path)).c_str());
  }
};

class CNodeGetLocalPathExecutor : public CNodeBaseExecutorStringResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    // Java answers with a file object and not a text, so a second call is needed to get the path
    // from it.
    const CJObjectPtr file =
        HandleOf(node)->CallMethod(connection, SharedJniMethod<JniMethod::eGetLocalFile>());
    m_result = file->CallMethod(connection, SharedJniMethod<JniMethod::eGetPath2>());
  }
};

// The base gets -1, because 0 is a possible flag word.
class CNodeGetFlagsExecutor : public CNodeBaseExecutorIntResult {
 public:
  CNodeGetFlagsExecutor() : CNodeBaseExecutorIntResult(-1) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    m_result = HandleOf(node)->CallMethod(connection, SharedJniMethod<JniMethod::eGetFlags>());
  }
};

class CNodeGetPreviewURLExecutor : public CNodeBaseExecutorResponseHandler {
 public:
  // Each dimension is replaced on its own: a request for 0 by 100 becomes 256 by 100, and -1 by -1
  // becomes 256 by 256.
  CNodeGetPreviewURLExecutor(std::int32_t width, std::int32_t height)
      : m_width(width > 0 ? width : kDefaultPreviewSize),
        m_height(height > 0 ? height : kDefaultPreviewSize),
        m_result("") {}
  // This kind of executor also receives a response handler, whose Java counterpart goes to the
  // helper as its first argument.
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node,
               CResponseHandler* handler) override {
    // The parameter string fixes the argument order of the call below: handler, node, width,
    // height. The two sizes are both plain ints, so swapping them would go unnoticed by the type
    // check.
    static const CVyrJniMethod<CStringVariant> getPreviewURL(
        "getPreviewURL", "Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.Node;II");
    m_result = CallStaticMethod(connection, getPreviewURL, JavaClassName(JavaClass::eQRKHelper),
                                CVyrJniVariant(ResponseHandlerAccess::JavaHandler(*handler)),
                                CVyrJniVariant(HandleOf(node)), CVyrJniVariant(m_width),
                                CVyrJniVariant(m_height));
  }
  const CStringVariant& GetResult() const { return m_result; }

 private:
  std::int32_t m_width;
  std::int32_t m_height;
  CStringVariant m_result;
};

// A type or state test: the node is asked whether it is an instance of each class in turn until
// one answers yes; a state test then asks the node's own bool method.
struct TypeTest {
  // Borrowed, like the state pointer: both point to objects with static lifetime, set up where the
  // tests are defined at the end of the file.
  const eJavaClass* classes;
  std::size_t count;
  // Null for a pure type test, where matching a class is already the answer.
  const CVyrJniMethod<bool>* state;
};

class CNodeTypeTestExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  explicit CNodeTypeTestExecutor(const TypeTest& test) : m_test(test) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    // The first matching class decides. For a node that matches just the third class of a test,
    // two checks fail, the third succeeds, and then the state method, if there is one, is asked
    // once. If nothing matches, the result keeps the value the base gave it and the state method
    // is not called.
    for (std::size_t i = 0; i < m_test.count; ++i) {
      if (!HandleOf(node)->IsInstanceOf(connection, JavaClassName(m_test.classes[i]))) continue;
      // The null test stands on the left of the ||, so the state pointer is dereferenced only when
      // there is one.
      m_result = m_test.state == nullptr || HandleOf(node)->CallMethod(connection, *m_test.state);
      // Stops even when the state method said no; the remaining classes are not tried, since the
      // state belongs to the node and not to the class that matched.
      return;
    }
  }

 private:
  const TypeTest& m_test;
};

// Gives each test a class of its own name without adding behaviour; the constructor is inherited.
// The names must agree with the rows at the end of the file, which build the same class name from
// the method name.
#define VYRQRK_NODE_TYPE_TEST(Name) \
  class CNode##Name##Executor : public CNodeTypeTestExecutor { \
   public: \
    using CNodeTypeTestExecutor::CNodeTypeTestExecutor; \
  };
VYRQRK_NODE_TYPE_TEST(IsFile)
VYRQRK_NODE_TYPE_TEST(IsFolder)
VYRQRK_NODE_TYPE_TEST(IsLabel)
VYRQRK_NODE_TYPE_TEST(IsLink)
VYRQRK_NODE_TYPE_TEST(IsUser)
VYRQRK_NODE_TYPE_TEST(IsUserGroup)
VYRQRK_NODE_TYPE_TEST(IsVersion)
VYRQRK_NODE_TYPE_TEST(IsVersionControlFile)
VYRQRK_NODE_TYPE_TEST(IsVersionControlFolder)
VYRQRK_NODE_TYPE_TEST(IsVirtual)
VYRQRK_NODE_TYPE_TEST(IsAbstractAsset)
VYRQRK_NODE_TYPE_TEST(IsDeletedItem)
VYRQRK_NODE_TYPE_TEST(IsHistory)
VYRQRK_NODE_TYPE_TEST(IsTrashcanFolder)
VYRQRK_NODE_TYPE_TEST(IsSystemObject)
VYRQRK_NODE_TYPE_TEST(IsCheckedOut)
VYRQRK_NODE_TYPE_TEST(IsLocked)
VYRQRK_NODE_TYPE_TEST(IsRestorable)
#undef VYRQRK_NODE_TYPE_TEST

}  // namespace

CNode::CNode() = default;

CNode::CNode(const CNode& other) = default;

// Hands the copying to the base class, which takes care of assigning a node to itself as far as
// that matters.
CNode& CNode::operator=(const CNode& other) {
  CTolvexBaseObject::operator=(other);
  return *this;
}

CNode::~CNode() = default;

CNode::CNode(jobject* record) : CTolvexBaseObject(record) {}

CNode::CNode(const CJObjectPtr& handle) : CTolvexBaseObject(handle) {}

// Compares through a bridge call while holding the locks of both nodes. Comparing a node with
// itself takes the same lock twice on one thread, so the lock has to be re-entrant.
bool CNode::Equals(const CNode& other) const {
  // Both locks in one order, whichever node is asked, so that crosswise comparisons on two
  // threads cannot wait for each other.
  CNode* first = std::less<const CNode*>()(this, &other) ? Self() : other.Self();
  // Whichever node did not come first. With nodes at 0x1000 and 0x2000, both a.Equals(b) and
  // b.Equals(a) lock 0x1000 first and 0x2000 second. std::less is used because the plain <
  // operator promises no consistent order for pointers to unrelated objects.
  CNode* second = first == this ? other.Self() : Self();
  CAutoLock firstLock(first);
  CAutoLock secondLock(second);
  CNodeEqualsExecutor executor(other);
  static const CStringVariant context("CNode::Equals()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

// Costs a bridge call and two locks, like Equals, and can fail as Equals can; keep that in mind
// before using it in loops.
bool CNode::operator==(const CNode& other) const { return Equals(other); }

bool CNode::operator!=(const CNode& other) const { return !Equals(other); }

// The public method takes the lock and the Internal one does the work. GetParent and
// UpdateIfNeeded are split in the same way, so code that already holds the lock can call the
// Internal form directly.
CNode CNode::GetChild(const CStringVariant& name) const {
  CAutoLock lock(Self());
  return GetChildInternal(name);
}

// Takes no lock itself; the caller must hold the node's lock. A name that is not found gives an
// invalid node, not an exception.
CNode CNode::GetChildInternal(const CStringVariant& name) const {
  CNodeGetChildInternalExecutor executor(name);
  static const CStringVariant context("CNode::GetChildInternal()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

std::int32_t CNode::GetChildCount() const {
  CAutoLock lock(Self());
  CNodeGetChildCountExecutor executor;
  static const CStringVariant context("CNode::GetChildCount()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

// Callers that walk upwards should be ready for an exception at the top, since a missing parent is
// not singled out as a missing child is.
CNode CNode::GetParent() const {
  CAutoLock lock(Self());
  return GetParentInternal();
}

// Expects the node's lock to be held by the caller, as GetChildInternal does.
CNode CNode::GetParentInternal() const {
  CNodeGetParentInternalExecutor executor;
  static const CStringVariant context("CNode::GetParentInternal()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CProjectNode CNode::GetProjectNode() const {
  CAutoLock lock(Self());
  CNodeGetProjectNodeExecutor executor;
  static const CStringVariant context("CNode::GetProjectNode()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

// There is no Java method for this: the history folder is simply the child with a fixed name, so a
// node without one gives an invalid node.
CNode CNode::GetHistoryFolder() const {
  CAutoLock lock(Self());
  static const CStringVariant check("vyrqrk::CInvalidPointerException:\nCNode::GetHistoryFolder()\n");
  // Checks the proxy itself before the search, with a context text of its own, so a problem found
  // here is reported under GetHistoryFolder and not under GetChildInternal. If the check answers
  // false, an invalid node is returned and no search is made.
  if (!Self()->CheckInternalMembers(check)) return CNode();
  static const CStringVariant historyName("Vyr:History");
  // The Internal form is enough, as the lock was taken at the top of this method.
  return GetChildInternal(historyName);
}

bool CNode::UpdateIfNeeded(bool flag) const {
  CAutoLock lock(Self());
  return UpdateIfNeededInternal(flag);
}

// Expects the caller to hold the lock; returns the Java helper's answer unchanged.
bool CNode::UpdateIfNeededInternal(bool flag) const {
  CNodeUpdateIfNeededInternalExecutor executor(flag);
  static const CStringVariant context("CNode::UpdateIfNeededInternal()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CNode::GetName() const {
  CAutoLock lock(Self());
  CNodeGetNameExecutor executor;
  static const CStringVariant context("CNode::GetName()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

CStringVariant CNode::GetDisplayName() const {
  CAutoLock lock(Self());
  CNodeGetDisplayNameExecutor executor;
  static const CStringVariant context("CNode::GetDisplayName()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

// Returns the trimmed form of the server path, so the text may differ from what Java itself
// reports for the node.
CStringVariant CNode::GetPath() const {
  CAutoLock lock(Self());
  CNodeGetPathExecutor executor;
  static const CStringVariant context("CNode::GetPath()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

// Concerns the file on the client's side of the node, and is taken from Java's file object without
// the trimming that GetPath applies.
CStringVariant CNode::GetLocalPath() const {
  CAutoLock lock(Self());
  CNodeGetLocalPathExecutor executor;
  static const CStringVariant context("CNode::GetLocalPath()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

std::int32_t CNode::GetFlags() const {
  CAutoLock lock(Self());
  CNodeGetFlagsExecutor executor;
  static const CStringVariant context("CNode::GetFlags()\n");
  Self()->ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

// Not const, so the lock and the framework take this directly where the const methods go through
// Self().
CStringVariant CNode::GetPreviewURL(std::int32_t width, std::int32_t height) {
  CAutoLock lock(this);
  CNodeGetPreviewURLExecutor executor(width, height);
  static const CStringVariant context("CNode::GetPreviewURL()\n");
  // The null pointer means that the caller brings no response handler of its own; Execute still
  // receives one by pointer from the framework and passes it on to Java.
  ExceptionFrameworkConnectionResponseHandler(context, &executor, nullptr, -1);
  return executor.GetResult();
}

// The type and state tests, one row each.
#define VYRQRK_NODE_TYPE_METHOD(Name, State, ...)                                      \
  bool CNode::Name() const {                                                          \
    CAutoLock lock(Self());                                                           \
    static const eJavaClass classes[] = {__VA_ARGS__};                                \
    static const TypeTest test{classes, std::size(classes), State};                  \
    CNode##Name##Executor executor(test);                                             \
    static const CStringVariant context("CNode::" #Name "()\n");                      \
    Self()->ExceptionFrameworkConnection(context, &executor);                         \
    return executor.GetResult();                                                      \
  }

using namespace JavaClass;

// A row gives the method name, the state method or nullptr, and the classes to try in order.
// Several classes mean "one of these": IsHistory is true for a history node or a history
// container. Where a state method is given, the classes act as a gate, so IsLocked asks isLocked
// only of a node that is an eDbNode. A new row also needs its executor class in the list above and
// its declaration in the class. The arrays and tests are static, so the pointers kept in TypeTest
// stay valid.
VYRQRK_NODE_TYPE_METHOD(IsFile, nullptr, eFileNode)
VYRQRK_NODE_TYPE_METHOD(IsFolder, nullptr, eFolderNode)
VYRQRK_NODE_TYPE_METHOD(IsLabel, nullptr, eLabelNode)
VYRQRK_NODE_TYPE_METHOD(IsLink, nullptr, eLinkNode)
VYRQRK_NODE_TYPE_METHOD(IsUser, nullptr, eUserNode)
VYRQRK_NODE_TYPE_METHOD(IsUserGroup, nullptr, eUserGroupNode)
VYRQRK_NODE_TYPE_METHOD(IsVersion, nullptr, eVersionNode)
VYRQRK_NODE_TYPE_METHOD(IsVersionControlFile, nullptr, eVersionControlFileNode)
VYRQRK_NODE_TYPE_METHOD(IsVersionControlFolder, nullptr, eVersionControlFolderNode)
VYRQRK_NODE_TYPE_METHOD(IsVirtual, nullptr, eVirtualNode)
VYRQRK_NODE_TYPE_METHOD(IsAbstractAsset, nullptr, eAbstractAssetFileNode,
                        eAbstractAssetFolderNode)
VYRQRK_NODE_TYPE_METHOD(IsDeletedItem, nullptr, eDeletedFileNode, eDeletedFolderNode)
VYRQRK_NODE_TYPE_METHOD(IsHistory, nullptr, eHistoryNode, eHistoryContainerNode)
VYRQRK_NODE_TYPE_METHOD(IsTrashcanFolder, nullptr, eDeletedItemsFolderNode,
                        eDeletedItemsSubLevelFolderNode, eDeletedItemsTopLevelFolderNode)
VYRQRK_NODE_TYPE_METHOD(IsSystemObject, &SharedJniMethod<JniMethod::eIsSystemObject>(), eDbNode)
VYRQRK_NODE_TYPE_METHOD(IsCheckedOut, &SharedJniMethod<JniMethod::eIsCheckedOut>(), eDbNode)
VYRQRK_NODE_TYPE_METHOD(IsLocked, &SharedJniMethod<JniMethod::eIsLocked>(), eDbNode)
VYRQRK_NODE_TYPE_METHOD(IsRestorable, &SharedJniMethod<JniMethod::eIsRestorable>(),
                        eDeletedFileNode, eDeletedItemCommands, eDeletedFolderNode)

#undef VYRQRK_NODE_TYPE_METHOD

}  // namespace vyrqrk
