// The node's dependency operations. Every one reaches the node's list of dependencies through
// "dependencies" and works on that list or on a narrowed view of it.
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CDependency.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/CNodeExecutors.h"
#include "qrk/proxies/JavaListOfObjects.h"
#include "qrk/proxies/ProxyLocks.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/QRKObjectType.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

namespace {

constexpr int kMsgCollectionNotInitialized = 39;
constexpr int kDescCollectionNotInitialized = 96;

// Asks the bridge for the list on each call; nothing is kept between operations. The object id is
// checked before the list is handed out, so that callers can chain calls on the result without a
// test of their own.
CJObjectPtr DependencyList(CVyrConnection* connection, CTolvexBaseObject* node) {
  const CJObjectPtr list = ProxyAccess::Handle(*node)->CallMethod(
      connection, SharedJniMethod<JniMethod::eDependencies>());
  RemoteValue::RequireObjectId(list);
  return list;
}

// The Java method that narrows by type takes an object of the Java dependency type, not a number,
// so the enum's number is first turned into that object by a static call.
CJObjectPtr TypeObject(CVyrConnection* connection, CDependency::eDependencyTypes type) {
  return CallStaticMethod(connection, SharedJniMethod<JniMethod::eValueOf>(),
                          JavaClassName(JavaClass::eDependencyType),
                          CVyrJniVariant(static_cast<std::int32_t>(type)));
}

// Which narrowing a query applies; the numbers are those of the executors' names.
enum class Filter { eUsage = 1, eType = 2, eNone = 3, eTypeThenUsage = 4 };

// Holds the usage as a pointer to the caller's string, so a query must not outlive the call it was
// made for. A field that the filter does not use is never read.
struct Query {
  Filter filter;
  const CStringVariant* usage;
  CDependency::eDependencyTypes type;

  // The node's list, narrowed.
  CJObjectPtr Narrowed(CVyrConnection* connection, CTolvexBaseObject* node) const {
    // Each narrowing replaces the list with the narrowed one and checks it before the next call is
    // made on it. With eTypeThenUsage both branches run, type first and usage on its result; with
    // eNone neither runs and the whole list is returned.
    CJObjectPtr list = DependencyList(connection, node);
    if (filter == Filter::eType || filter == Filter::eTypeThenUsage) {
      list = list->CallMethod(connection, SharedJniMethod<JniMethod::eType>(),
                              CVyrJniVariant(TypeObject(connection, type)));
      RemoteValue::RequireObjectId(list);
    }
    if (filter == Filter::eUsage || filter == Filter::eTypeThenUsage) {
      list = list->CallMethod(connection, SharedJniMethod<JniMethod::eUsage>(),
                              CVyrJniVariant(*usage));
      RemoteValue::RequireObjectId(list);
    }
    return list;
  }
};

class CNodeAddDependencyExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  explicit CNodeAddDependencyExecutor(const CDependency& dependency) : m_dependency(dependency) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    DependencyList(connection, node)
        ->CallMethod(connection, SharedJniMethod<JniMethod::eAddDependency>(),
                     CVyrJniVariant(ProxyAccess::Handle(m_dependency)));
    // Set last, so true means that the bridge calls came back without an exception. What the Java
    // method itself returned is not read.
    m_result = true;
  }

 private:
  // Only a reference: the caller keeps the dependency alive, and locked where others could reach
  // it, until the executor has run.
  const CDependency& m_dependency;
};

class CNodeRemoveDependencyExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  explicit CNodeRemoveDependencyExecutor(const CDependency& dependency)
      : m_dependency(dependency) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    DependencyList(connection, node)
        ->CallMethod(connection, SharedJniMethod<JniMethod::eRemoveDependency>(),
                     CVyrJniVariant(ProxyAccess::Handle(m_dependency)));
    // As for adding, true reports a completed call; it does not tell whether the dependency had
    // been in the list.
    m_result = true;
  }

 private:
  const CDependency& m_dependency;
};

// AddDependencies and RemoveDependencies: the array's dependencies as one Java list.
class CNodeDependenciesListExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  CNodeDependenciesListExecutor(const CObjectArray& dependencies, JniMethod::eJniMethod call)
      : m_dependencies(dependencies), m_call(call) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    // An array of another element type ends here without an exception and before any bridge call
    // of this method; the result keeps its initial value.
    if (m_dependencies.GetType() != QRKObjectType::eDependency) return;
    // The array is turned into a Java list before the node's list is fetched, so a failure on an
    // element leaves the node's dependencies untouched.
    const CJObjectPtr list =
        NewJavaListOf(connection, m_dependencies, JavaListCapacity::eArraySize);
    const CJObjectPtr dependencies = DependencyList(connection, node);
    // SharedJniMethod takes the method as a template argument, so the value held in m_call needs a
    // branch for each call. Any value but eAddAll removes; the two derived classes pass only
    // eAddAll and eRemoveAll.
    if (m_call == JniMethod::eAddAll) {
      dependencies->CallMethod(connection, SharedJniMethod<JniMethod::eAddAll>(),
                               CVyrJniVariant(list));
    } else {
      dependencies->CallMethod(connection, SharedJniMethod<JniMethod::eRemoveAll>(),
                               CVyrJniVariant(list));
    }
    m_result = true;
  }

 private:
  const CObjectArray& m_dependencies;
  JniMethod::eJniMethod m_call;
};

class CNodeAddDependenciesExecutor : public CNodeDependenciesListExecutor {
 public:
  explicit CNodeAddDependenciesExecutor(const CObjectArray& dependencies)
      : CNodeDependenciesListExecutor(dependencies, JniMethod::eAddAll) {}
};

class CNodeRemoveDependenciesExecutor : public CNodeDependenciesListExecutor {
 public:
  explicit CNodeRemoveDependenciesExecutor(const CObjectArray& dependencies)
      : CNodeDependenciesListExecutor(dependencies, JniMethod::eRemoveAll) {}
};

class CNodeRemoveAllDependenciesExecutor : public CNodeBaseExecutorBooleanResult {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    const CJObjectPtr dependencies = DependencyList(connection, node);
    // The node's dependencies are first read out as a list of their own, which is then handed back
    // to removeAll on the same object. What goes is therefore what toList returned.
    const CJObjectPtr all =
        dependencies->CallMethod(connection, SharedJniMethod<JniMethod::eToList>());
    dependencies->CallMethod(connection, SharedJniMethod<JniMethod::eRemoveAll>(),
                             CVyrJniVariant(all));
    m_result = true;
  }
};

class CNodeGetDependenciesExecutor : public CNodeBaseExecutorObjectArrayResult {
 public:
  explicit CNodeGetDependenciesExecutor(const Query& query) : m_query(query) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    // The narrowed object is turned into a plain list first, because the loop below needs a size
    // and access by index.
    const CJObjectPtr list = m_query.Narrowed(connection, node)
                                 ->CallMethod(connection, SharedJniMethod<JniMethod::eToList>());
    RemoteValue::RequireObjectId(list);
    const std::int32_t count = list->CallMethod(connection, SharedJniMethod<JniMethod::eSize>());
    // Each element costs a bridge call of its own: 100 dependencies take one call for the size and
    // 100 for the elements.
    for (std::int32_t i = 0; i < count; ++i) {
      ObjectArrayAccess::Add(m_result, list->CallMethod(connection,
                                                        SharedJniMethod<JniMethod::eGetAt>(),
                                                        CVyrJniVariant(i)));
    }
    // Set outside the loop, so that an empty result has the type too. This type is what
    // AddDependencies and RemoveDependencies ask for, so a result can be passed on to them.
    ObjectArrayAccess::SetType(m_result, QRKObjectType::eDependency);
  }

 private:
  const Query& m_query;
};

// Binds the narrowed list itself to the resulting collection, with no toList and no loop over
// elements as in the executor above. The nodes are read later, when the collection is walked.
class CNodeGetDependenciesResolvedExecutor : public CNodeBaseExecutorNodeCollectionResult {
 public:
  explicit CNodeGetDependenciesResolvedExecutor(const Query& query) : m_query(query) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* node) override {
    // Ordered by the numbers of Filter less one: eUsage (1) takes the first text, eTypeThenUsage
    // (4) the last. A change to the enum's numbers must be made here as well.
    static const char16_t* const kLocations[] = {
        u"vyrqrk::CInitializationFailedException:\n"
        u"CNodeGetDependenciesResolved1Executor::Execute()\n",
        u"vyrqrk::CInitializationFailedException:\n"
        u"CNodeGetDependenciesResolved2Executor::Execute()\n",
        u"vyrqrk::CInitializationFailedException:\n"
        u"CNodeGetDependenciesResolved3Executor::Execute()\n",
        u"vyrqrk::CInitializationFailedException:\n"
        u"CNodeGetDependenciesResolved4Executor::Execute()\n"};
    RemoteValue::BindOrRaise(m_result, m_query.Narrowed(connection, node),
                             kMsgCollectionNotInitialized, kDescCollectionNotInitialized,
                             kLocations[static_cast<int>(m_query.filter) - 1]);
  }

 private:
  const Query& m_query;
};

const CStringVariant& GetDependenciesContext() {
  static const CStringVariant context("CNode::GetDependencies()\n");
  return context;
}

// Only the unfiltered query has a context text of its own; the three filtered ones share the
// other.
const CStringVariant& GetDependenciesResolvedContext(Filter filter) {
  static const CStringVariant filtered("CNode::GetDependenciesResolved()\n");
  static const CStringVariant all("CNode::GetAllDependenciesResolved()\n");
  return filter == Filter::eNone ? all : filtered;
}

}  // namespace

bool CNode::AddDependency(const CDependency& dependency) {
  CAutoLock lock(this);
  // Node and argument both stay locked until the bridge call is over, as the executor reads the
  // dependency through a reference.
  CAutoLock argumentLock(LockOf(dependency));
  CNodeAddDependencyExecutor executor(dependency);
  static const CStringVariant context("CNode::AddDependency()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CNode::AddDependency(const CObjectMoniker& target, const CStringVariant& payload,
                          CDependency::eDependencyTypes type) {
  return AddDependency(target, payload, type, CStringVariant(""));
}

bool CNode::AddDependency(const CObjectMoniker& target, const CStringVariant& payload,
                          CDependency::eDependencyTypes type, const CStringVariant& usage) {
  CAutoLock lock(this);
  CAutoLock argumentLock(LockOf(target));
  // A local object, so it needs no lock. It is const while IsValid is not a const method, which is
  // why the test below works on a copy.
  const CDependency dependency(target, payload, type, usage);
  // A dependency that could not be made has its failure reported: adding it would only send
  // the bridge a null and report the bridge's refusal in place of that failure.
  if (!CDependency(dependency).IsValid() &&
      CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode() != 0) {
    // Both conditions must hold to stop here: an invalid dependency without a recorded error still
    // goes on to the executor.
    return false;
  }
  CNodeAddDependencyExecutor executor(dependency);
  static const CStringVariant context("CNode::AddDependency()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CNode::AddDependencies(const CObjectArray& dependencies) {
  CAutoLock lock(this);
  CAutoLock argumentLock(LockOf(dependencies));
  // The elements go to the node in a single addAll, not in one AddDependency call each.
  CNodeAddDependenciesExecutor executor(dependencies);
  static const CStringVariant context("CNode::AddDependencies()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CNode::RemoveDependency(const CDependency& dependency) {
  CAutoLock lock(this);
  CAutoLock argumentLock(LockOf(dependency));
  CNodeRemoveDependencyExecutor executor(dependency);
  static const CStringVariant context("CNode::RemoveDependency()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CNode::RemoveDependencies(const CObjectArray& dependencies) {
  CAutoLock lock(this);
  CAutoLock argumentLock(LockOf(dependencies));
  CNodeRemoveDependenciesExecutor executor(dependencies);
  static const CStringVariant context("CNode::RemoveDependencies()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

bool CNode::RemoveAllDependencies() {
  CAutoLock lock(this);
  CNodeRemoveAllDependenciesExecutor executor;
  static const CStringVariant context("CNode::RemoveAllDependencies()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

// The filter comes as a plain number because Filter is local to this source file and cannot appear
// in the declaration of CNode. It is cast back unchecked, so callers must pass a value of Filter.
CObjectArray CNode::QueryDependencies(std::int32_t filter, const CStringVariant& usage,
                                     CDependency::eDependencyTypes type) const {
  // The query is const to its callers, but the lock and the connection call need a non-const node.
  auto* self = const_cast<CNode*>(this);
  CAutoLock lock(self);
  // The address of usage stays good for the whole call: even a temporary made by an overload below
  // lives until the call it was passed to has returned.
  const Query query{static_cast<Filter>(filter), &usage, type};
  CNodeGetDependenciesExecutor executor(query);
  self->ExceptionFrameworkConnection(GetDependenciesContext(), &executor);
  return executor.GetResult();
}

// Works as QueryDependencies does, but the filter also picks the location text in the executor, so
// a number outside 1 to 4 would index past that table.
CNodeCollection CNode::QueryDependenciesResolved(std::int32_t filter, const CStringVariant& usage,
                                                 CDependency::eDependencyTypes type) const {
  auto* self = const_cast<CNode*>(this);
  CAutoLock lock(self);
  const Query query{static_cast<Filter>(filter), &usage, type};
  CNodeGetDependenciesResolvedExecutor executor(query);
  self->ExceptionFrameworkConnection(GetDependenciesResolvedContext(query.filter), &executor);
  return executor.GetResult();
}

CObjectArray CNode::GetDependencies(const CStringVariant& usage) const {
  // The empty braces give a zero type that is not read, since eUsage narrows by the usage alone.
  return QueryDependencies(static_cast<std::int32_t>(Filter::eUsage), usage, {});
}

CObjectArray CNode::GetDependencies(CDependency::eDependencyTypes type) const {
  // The usage passed here is only a filler: eType never looks at it.
  return QueryDependencies(static_cast<std::int32_t>(Filter::eType), CStringVariant(""), type);
}

CObjectArray CNode::GetDependencies(const CStringVariant& usage,
                                    CDependency::eDependencyTypes type) const {
  // Gives the dependencies that pass both filters, as the usage is applied to the list already
  // narrowed by type.
  return QueryDependencies(static_cast<std::int32_t>(Filter::eTypeThenUsage), usage, type);
}

CObjectArray CNode::GetDependencies() const {
  return QueryDependencies(static_cast<std::int32_t>(Filter::eNone), CStringVariant(""), {});
}

CNodeCollection CNode::GetDependenciesResolved(const CStringVariant& usage) const {
  return QueryDependenciesResolved(static_cast<std::int32_t>(Filter::eUsage), usage, {});
}

CNodeCollection CNode::GetDependenciesResolved(CDependency::eDependencyTypes type) const {
  return QueryDependenciesResolved(static_cast<std::int32_t>(Filter::eType), CStringVariant(""),
                                   type);
}

CNodeCollection CNode::GetDependenciesResolved(const CStringVariant& usage,
                                               CDependency::eDependencyTypes type) const {
  return QueryDependenciesResolved(static_cast<std::int32_t>(Filter::eTypeThenUsage), usage,
                                   type);
}

CNodeCollection CNode::GetDependenciesResolved() const {
  // Neither filler argument is read with eNone, which also selects the separate context text for
  // all dependencies.
  return QueryDependenciesResolved(static_cast<std::int32_t>(Filter::eNone), CStringVariant(""),
                                   {});
}

}  // namespace vyrqrk
