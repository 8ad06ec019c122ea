// Object arrays against the reference bridge: the kind fixed by the first valid object, the
// getters by kind with their error texts, copies that share the remote objects, comparisons, Java
// lists of every kind, and elements of two bridge sessions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "qrk/proxies/CDependency.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/QRKObjectType.h"
#include "qrk/values/RemoteValueSupport.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using namespace QRKObjectType;

class ObjectArray : public RemoteValueTest {
 protected:
  template <class Proxy>
  Proxy New(const char* javaClass, const char* text) {
    return ProxyAccess::Adopt<Proxy>(NewRemote(javaClass, text));
  }
  CNode Node(const char* name) { return New<CNode>("net.vyr.Tolvex.Node", name); }
};

TEST_F(ObjectArray, TheFirstValidObjectFixesTheKind) {
  CObjectArray array;
  EXPECT_EQ(0, array.GetType());
  EXPECT_EQ(0, array.GetSize());
  array.Add(CNode());
  EXPECT_EQ(0, array.GetType()) << "an object without remote object is ignored";
  EXPECT_EQ(0, array.GetSize());
  array.Add(Node("a"));
  EXPECT_EQ(eNode, array.GetType());
  const CDependency dependency = New<CDependency>("java.util.ArrayList", nullptr);
  array.Add(dependency);
  EXPECT_EQ(1, array.GetSize()) << "another kind is ignored";
  array.Clear();
  EXPECT_EQ(0, array.GetType());
  array.Add(dependency);
  EXPECT_EQ(eDependency, array.GetType());
  EXPECT_EQ(1, array.Size());
  EXPECT_EQ(1, array.GetLength());
}

TEST_F(ObjectArray, TheStaticTypeOfTheArgumentDecidesTheKind) {
  const CProjectNode project = New<CProjectNode>("net.vyr.Tolvex.ProjectNode", "p");
  struct Row {
    const char* name;
    std::function<void(CObjectArray&)> add;
    std::int32_t kind;
  };
  const Row rows[] = {
      {"as project node", [&](CObjectArray& a) { a.Add(project); }, eProjectNode},
      {"as node", [&](CObjectArray& a) { a.Add(static_cast<const CNode&>(project)); }, eNode},
      {"as base object",
       [&](CObjectArray& a) { a.Add(static_cast<const CTolvexBaseObject&>(project)); },
       eBaseObject},
  };
  for (const Row& row : rows) {
    CObjectArray array;
    row.add(array);
    EXPECT_EQ(row.kind, array.GetType()) << row.name;
  }
}

TEST_F(ObjectArray, EachGetterReadsItsKindsOnly) {
  struct Kind {
    std::int32_t code;
    std::function<void(CObjectArray&)> add;
  };
  const Kind kinds[] = {
      {eNode, [&](CObjectArray& a) { a.Add(Node("n")); }},
      {eDependency,
       [&](CObjectArray& a) { a.Add(New<CDependency>("java.util.ArrayList", nullptr)); }},
      {eBaseObject,
       [&](CObjectArray& a) { a.Add(New<CTolvexBaseObject>("java.util.ArrayList", nullptr)); }},
      {eObjectMoniker,
       [&](CObjectArray& a) { a.Add(New<CObjectMoniker>("net.vyr.Tolvex.ref.ObjectMoniker", "m")); }},
      {eProjectNode,
       [&](CObjectArray& a) { a.Add(New<CProjectNode>("net.vyr.Tolvex.ProjectNode", "p")); }},
      {ePropertyKey, [&](CObjectArray& a) { a.Add(CPropertyKey(CStringVariant("k"))); }},
      {eServerNode,
       [&](CObjectArray& a) { a.Add(New<CServerNode>("net.vyr.Tolvex.ServerNode", "s")); }},
  };
  struct Getter {
    const char* name;
    std::function<std::int64_t(const CObjectArray&)> read;  // the object id read, 0 for none
    std::vector<std::int32_t> accepted;
  };
  const Getter getters[] = {
      {"Get", [](const CObjectArray& a) { return ObjectIdOf(a.Get(0)); },
       {eNode, eDependency, eBaseObject, eProjectNode, ePropertyKey}},
      {"operator[]", [](const CObjectArray& a) { return ObjectIdOf(a[0]); },
       {eNode, eDependency, eBaseObject, eProjectNode, ePropertyKey}},
      {"GetNode", [](const CObjectArray& a) { return ObjectIdOf(a.GetNode(0)); },
       {eNode, eProjectNode}},
      {"GetObjectMoniker", [](const CObjectArray& a) { return ObjectIdOf(a.GetObjectMoniker(0)); },
       {eObjectMoniker}},
      {"GetDependency", [](const CObjectArray& a) { return ObjectIdOf(a.GetDependency(0)); },
       {eDependency}},
      {"GetProjectNode", [](const CObjectArray& a) { return ObjectIdOf(a.GetProjectNode(0)); },
       {eProjectNode}},
      {"GetPropertyKey", [](const CObjectArray& a) { return ObjectIdOf(a.GetPropertyKey(0)); },
       {ePropertyKey}},
      {"GetServerNode", [](const CObjectArray& a) { return ObjectIdOf(a.GetServerNode(0)); },
       {eServerNode}},
  };
  for (const Kind& kind : kinds) {
    CObjectArray array;
    kind.add(array);
    ASSERT_EQ(kind.code, array.GetType());
    for (const Getter& getter : getters) {
      SCOPED_TRACE(std::string(getter.name) + " of kind " + std::to_string(kind.code));
      const bool accepted = std::find(getter.accepted.begin(), getter.accepted.end(),
                                      kind.code) != getter.accepted.end();
      const std::int64_t read = getter.read(array);
      if (accepted) {
        EXPECT_NE(0, read);
      } else {
        EXPECT_EQ(0, read) << "a proxy without remote object";
      }
    }
  }
  EXPECT_EQ(0, m_main->GetLastError());
}

TEST_F(ObjectArray, AnIndexOutOfRangeIsReportedWith324) {
  CObjectArray array;
  array.Add(Node("a"));
  for (std::int32_t index : {-1, 1}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(array.GetNode(index).IsValid());
    const CVyrException last = m_main->GetLastErrorObject();
    EXPECT_EQ(324, last.GetErrorCode());
    EXPECT_EQ("The index to access an element of an array is out of bound.",
              Narrow(last.GetErrorMessage()));
    EXPECT_EQ("vyrqrk::CIndexOutOfBoundsException:\nCFastArray::Get()\n",
              Narrow(last.GetStackTrace()));
  }
  Exceptions(true);
  EXPECT_THROW(array.Get(1), CIndexOutOfBoundsException);
  EXPECT_NO_THROW(array.GetPropertyKey(5)) << "a kind the getter does not read comes first";
}

TEST_F(ObjectArray, CopiesShareTheRemoteObjectsAndCreateNoJavaObject) {
  CObjectArray array;
  array.Add(Node("a"));
  array.Add(Node("b"));
  const std::int64_t first = ObjectIdOf(array.Get(0));
  FlushReleases();
  const auto rowsBefore = s_bridge->Objects().size();
  const int mark = Mark();
  {
    CObjectArray copy(array);
    CObjectArray assigned;
    assigned.Add(New<CObjectMoniker>("net.vyr.Tolvex.ref.ObjectMoniker", "gone"));
    const int afterMoniker = Mark();
    assigned = array;
    EXPECT_TRUE(Since(afterMoniker).empty());
    EXPECT_EQ(eNode, assigned.GetType());
    EXPECT_EQ(2, copy.GetSize());
    EXPECT_EQ(first, ObjectIdOf(copy.Get(0)));
    EXPECT_EQ(ProxyAccess::Handle(array.Get(0)).GetJObjectRef(),
              ProxyAccess::Handle(copy.Get(0)).GetJObjectRef())
        << "the same record, one more reference";
    EXPECT_EQ(3, ProxyAccess::Handle(array.Get(0))->GetRefCount() - 1);
    FlushReleases();
    EXPECT_EQ(1, BridgeRefCount(first));
  }
  FlushReleases();
  EXPECT_EQ(1, BridgeRefCount(first)) << "the original still holds it";
  EXPECT_EQ(rowsBefore, s_bridge->Objects().size());
  EXPECT_THAT(CallsSince(mark), ElementsAre("new net.vyr.Tolvex.ref.ObjectMoniker", "bulkRelease"));
}

TEST_F(ObjectArray, ComparisonsByCountThenByElement) {
  CObjectArray two, three, otherTwo;
  const CNode a = Node("a"), b = Node("b"), c = Node("c");
  for (const CNode* node : {&a, &b}) two.Add(*node);
  for (const CNode* node : {&a, &b, &c}) three.Add(*node);
  for (const CNode* node : {&a, &c}) otherTwo.Add(*node);
  EXPECT_TRUE(two < three);
  EXPECT_FALSE(two > three);
  EXPECT_TRUE(three > two);
  EXPECT_FALSE(two < two);
  EXPECT_FALSE(two > two);
  const bool bBeforeC = b < c;
  EXPECT_EQ(bBeforeC, two < otherTwo);
  EXPECT_EQ(!bBeforeC, two > otherTwo);
  // Kinds that Get does not read compare by count alone.
  CObjectArray monikers, otherMonikers;
  monikers.Add(New<CObjectMoniker>("net.vyr.Tolvex.ref.ObjectMoniker", "x"));
  otherMonikers.Add(New<CObjectMoniker>("net.vyr.Tolvex.ref.ObjectMoniker", "y"));
  EXPECT_FALSE(monikers < otherMonikers);
  EXPECT_FALSE(monikers > otherMonikers);
}

TEST_F(ObjectArray, TwoThreadsCompareTwoArraysTheOtherWayRound) {
  CObjectArray two, three;
  for (const char* name : {"a", "b"}) two.Add(Node(name));
  for (const char* name : {"a", "b", "c"}) three.Add(Node(name));
  bool less = true, greater = true;
  std::thread first([&] {
    for (int i = 0; i < 200; ++i) less = less && two < three;
  });
  std::thread second([&] {
    for (int i = 0; i < 200; ++i) greater = greater && three > two;
  });
  first.join();
  second.join();
  EXPECT_TRUE(less);
  EXPECT_TRUE(greater);
}

TEST_F(ObjectArray, JavaListsOfEveryKind) {
  CObjectArray empty;
  int mark = Mark();
  EXPECT_FALSE(empty.ToJavaList().IsValid());
  EXPECT_TRUE(Since(mark).empty()) << "an empty array sends nothing";
  EXPECT_EQ(0, m_main->GetLastError());

  CObjectArray nodes;
  nodes.Add(Node("a"));
  nodes.Add(Node("b"));
  mark = Mark();
  const CTolvexBaseObject list = nodes.ToJavaList();
  const auto commands = Since(mark);
  EXPECT_THAT(CallsSince(mark), ElementsAre("new java.util.ArrayList", "add", "add"));
  EXPECT_EQ("I", Arg(commands[0], "signature"));
  EXPECT_EQ("2", Arg(commands[0], "arg1"));
  EXPECT_EQ("Ljava.lang.Object;", Arg(commands[1], "signature"));
  EXPECT_EQ("[a, b]", Text(list));

  // Monikers and server nodes, which Get does not read, go into the list by their handles.
  CObjectArray monikers;
  monikers.Add(New<CObjectMoniker>("net.vyr.Tolvex.ref.ObjectMoniker", "m1"));
  monikers.Add(New<CObjectMoniker>("net.vyr.Tolvex.ref.ObjectMoniker", "m2"));
  EXPECT_EQ("[m1, m2]", Text(monikers.ToJavaList()));
  CObjectArray servers;
  servers.Add(New<CServerNode>("net.vyr.Tolvex.ServerNode", "host"));
  const CTolvexBaseObject serverList = servers.ToJavaList();
  EXPECT_TRUE(const_cast<CTolvexBaseObject&>(serverList).IsValid());
  EXPECT_EQ(0, m_main->GetLastError());
}

TEST_F(ObjectArray, AnElementWithoutRecordFailsTheJavaListWith308) {
  CObjectArray array;
  array.Add(Node("a"));
  ObjectArrayAccess::Add(array, RemoteValue::EmptyHandle());
  const int mark = Mark();
  EXPECT_FALSE(array.ToJavaList().IsValid());
  const CVyrException last = m_main->GetLastErrorObject();
  EXPECT_EQ(308, last.GetErrorCode());
  EXPECT_EQ("vyrqrk::CInvalidParameterException:\nCVyrJniVariant::CVyrJniVariant()\n"
            "\tat CObjectArray::ToJavaList()\n",
            Narrow(last.GetStackTrace()));
  EXPECT_THAT(CallsSince(mark), ElementsAre("new java.util.ArrayList", "add"));
  FlushReleases();
  EXPECT_EQ(0, BridgeRowsOf("java.util.ArrayList")) << "the half-filled list was released";
}

TEST_F(ObjectArray, ElementsOfTwoSessionsKeepTheirOwnSessions) {
  CObjectArray array;
  const CNode before = Node("before");
  const std::int32_t firstSession = ProxyAccess::Handle(before)->GetSessionId();
  // A node as a later session of the bridge hands it out.
  const std::int64_t seeded = s_bridge->Seed("net.vyr.Tolvex.Node", "after");
  const CNode after = ProxyAccess::Adopt<CNode>(CJObjectPtr(seeded, firstSession + 1, 0));
  array.Add(before);
  array.Add(after);
  EXPECT_EQ(2, array.GetSize()) << "the array does not judge sessions";
  EXPECT_EQ(firstSession, ProxyAccess::Handle(array.GetNode(0))->GetSessionId());
  EXPECT_EQ(firstSession + 1, ProxyAccess::Handle(array.GetNode(1))->GetSessionId());
  // A handle of another session than the bridge's own now is refused before it is sent: its
  // id may name another object there.
  const int mark = Mark();
  CTolvexBaseObject list = array.ToJavaList();
  EXPECT_EQ(319, m_main->GetLastError());
  EXPECT_FALSE(list.IsValid());
  for (const auto& command : Since(mark)) {
    EXPECT_NE(std::to_string(seeded), Arg(command, "arg1")) << "the element went out";
  }
}

}  // namespace
}  // namespace vyrqrk::testing
