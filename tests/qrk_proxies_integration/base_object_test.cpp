// The proxy base against the reference bridge: its remote operations, copies, assignment and
// swap, the empty objects of the globals keeper, the proxies that adopt a handle, and the
// classifier of remote objects by their Java classes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qrk/bridge/RemoteObjectClassifier.h"
#include "qrk/proxies/CDependency.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/proxies/CWorkspaceNode.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CGlobalsBookKeeper.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "tests/qrk_proxies_integration/ProxyTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::HasSubstr;

// No main object exists in these tests. NewRemote therefore creates its objects directly on a
// connection, and the CreateObject test relies on the missing main object.
class BaseObject : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    if (s_bridge != nullptr) StartRuntime(false);
  }

  CJObjectPtr NewRemote(const char* javaClass, const char* text = nullptr) {
    CAutoConnection connection;
    // Without a text the constructor without arguments is called; otherwise "T" is the signature
    // and the text the one argument.
    if (text == nullptr) return connection.GetConnection()->NewObject(CStringVariant(javaClass));
    const CVyrJniVariant argument(text);
    return connection.GetConnection()->NewObject(CStringVariant(javaClass), CStringVariant("T"),
                                                 argument);
  }
};

TEST_F(BaseObject, RemoteOperations) {
  TestProxy project(NewRemote("net.vyr.Tolvex.ProjectNode", "alpha"));
  EXPECT_EQ("alpha", Narrow(project.ToString()));
  EXPECT_EQ("net.vyr.Tolvex.ProjectNode", Narrow(project.GetJavaClassPath()));
  EXPECT_TRUE(project.IsInstanceOf(CStringVariant("net.vyr.Tolvex.Node")));
  EXPECT_FALSE(project.IsInstanceOf(CStringVariant("java.lang.String")));
  // Commands are numbered from 1: with 8 received so far the next one is 9, hence before + 1
  // below.
  const int before = static_cast<int>(s_bridge->Received().size());
  project.Flush();
  const auto received = s_bridge->Received(before + 1);
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ("execstatic", received[0].opcode);
  EXPECT_EQ(0, LastError().GetErrorCode());
}

TEST_F(BaseObject, AnInvalidProxyReturnsThePresetResults) {
  TestProxy invalid;
  EXPECT_FALSE(invalid.IsValid());
  EXPECT_EQ("", Narrow(invalid.ToString()));
  EXPECT_EQ("", Narrow(invalid.GetJavaClassPath()));
  EXPECT_FALSE(invalid.IsInstanceOf(CStringVariant("java.lang.Object")));
  // Flush returns nothing, so its failure shows only in the last error: code 314, with the
  // method's name in the stack trace.
  invalid.Flush();
  EXPECT_EQ(314, LastError().GetErrorCode());
  EXPECT_THAT(Narrow(LastError().GetStackTrace()), HasSubstr("CTolvexBaseObject::Flush()\n"));
}

TEST_F(BaseObject, CopiesAssignmentAndSwapShareOrMoveTheRemoteObject) {
  TestProxy first(NewRemote("net.vyr.Tolvex.Node", "first"));
  TestProxy second(NewRemote("net.vyr.Tolvex.Node", "second"));
  TestProxy copy(first);
  EXPECT_EQ(first.GetHandle().GetJObjectRef(), copy.GetHandle().GetJObjectRef());
  // Neither less nor greater means that the order treats both as equal. For two different objects
  // exactly one of the comparisons must hold, which EXPECT_NE on the two booleans checks.
  EXPECT_FALSE(copy < first);
  EXPECT_FALSE(copy > first);
  EXPECT_NE(first < second, first > second);

  // The swap exchanges handles, not remote objects: afterwards first and second both refer to the
  // object "first", and copy alone to "second".
  copy.Swap(second);
  EXPECT_EQ("second", Narrow(copy.ToString()));
  EXPECT_EQ("first", Narrow(second.ToString()));

  // Self-assignment must not give up the handle before taking it again; copy is the only proxy
  // left on "second".
  copy = copy;
  EXPECT_EQ("second", Narrow(copy.ToString()));
  TestProxy invalid;
  copy = invalid;
  EXPECT_FALSE(copy.IsValid());
  copy = first;
  EXPECT_EQ("first", Narrow(copy.ToString()));
  // Invalidate drops this proxy's handle only; copy was assigned from first and keeps the shared
  // object.
  first.Invalidate();
  EXPECT_FALSE(first.IsValid());
  EXPECT_TRUE(copy.IsValid());
}

TEST_F(BaseObject, ReleasedProxiesLeaveNothingOnTheBridge) {
  // Gives the reference count in the bridge's table, or 0 when the object has no row. The braced
  // int64_t keeps both returns of the lambda at one type.
  auto held = [](std::int64_t objectId) {
    for (const auto& object : s_bridge->Objects()) {
      if (object.objectId == objectId) return object.refCount;
    }
    return std::int64_t{0};
  };
  std::int64_t objectId = 0;
  {
    TestProxy node(NewRemote("net.vyr.Tolvex.Node", "gone"));
    TestProxy copy(node);
    // The id is read while a proxy still lives, as it is needed after both are gone.
    objectId = node.GetHandle()->GetObjectId();
    // Copies share the one remote reference.
    EXPECT_EQ(1, held(objectId));
  }
  // Destroyed proxies only queue their releases. The flush sends them, and without it the bridge
  // could still hold the row.
  CVyrConnectionManager::GetInstance()->FlushBulkRelease();
  EXPECT_EQ(0, held(objectId));
}

TEST_F(BaseObject, CreateObjectWithoutAMainObjectSendsNothing) {
  const int before = static_cast<int>(s_bridge->Received().size());
  CTolvexBaseObject created = CTolvexBaseObject::CreateObject(CStringVariant("java.util.ArrayList"));
  EXPECT_FALSE(created.IsValid());
  EXPECT_EQ(before, static_cast<int>(s_bridge->Received().size()));
}

TEST_F(BaseObject, TheGlobalsKeeperHoldsEmptyObjects) {
  CGlobalsBookKeeper* keeper = CGlobalsBookKeeper::GetInstance();
  EXPECT_EQ(keeper, CGlobalsBookKeeper::GetInstance());
  EXPECT_FALSE(keeper->GetEmptyBaseObject().IsValid());
  EXPECT_FALSE(keeper->GetEmptyObjectPtr().IsValid());
  // The pointer in keeper is dead from here on. The next GetInstance must make a new keeper, and
  // the last delete leaves none behind for later tests.
  CGlobalsBookKeeper::DeleteInstance();
  EXPECT_NE(nullptr, CGlobalsBookKeeper::GetInstance());
  CGlobalsBookKeeper::DeleteInstance();
}

// Takes a handle through a proxy type's whole life: adopted, it reports the remote object's own
// class, a copy of it is valid, and a default-made proxy of the type is empty.
template <class Proxy>
void ExpectAdopts(const CJObjectPtr& handle, const char* javaClass) {
  Proxy proxy = ProxyAccess::Adopt<Proxy>(handle);
  EXPECT_TRUE(proxy.IsValid()) << javaClass;
  EXPECT_EQ(javaClass, Narrow(proxy.GetJavaClassPath()));
  Proxy copy(proxy);
  EXPECT_TRUE(copy.IsValid());
  Proxy empty;
  EXPECT_FALSE(empty.IsValid());
}

TEST_F(BaseObject, ProxiesAdoptAHandleReadFromTheBridge) {
  ExpectAdopts<CNode>(NewRemote("net.vyr.Tolvex.Node"), "net.vyr.Tolvex.Node");
  ExpectAdopts<CProjectNode>(NewRemote("net.vyr.Tolvex.ProjectNode"), "net.vyr.Tolvex.ProjectNode");
  ExpectAdopts<CServerNode>(NewRemote("net.vyr.Tolvex.ServerNode"), "net.vyr.Tolvex.ServerNode");
  ExpectAdopts<CObjectMoniker>(NewRemote("net.vyr.Tolvex.ref.ObjectMoniker"),
                               "net.vyr.Tolvex.ref.ObjectMoniker");
  ExpectAdopts<CPropertyKey>(NewRemote("net.vyr.Tolvex.PropertyKey"), "net.vyr.Tolvex.PropertyKey");
  // Classes the bridge does not simulate yet stand in with any remote object.
  ExpectAdopts<CWorkspaceNode>(NewRemote("java.util.ArrayList"), "java.util.ArrayList");
  ExpectAdopts<CNodeCollection>(NewRemote("java.util.ArrayList"), "java.util.ArrayList");
  ExpectAdopts<CDependency>(NewRemote("java.util.ArrayList"), "java.util.ArrayList");
  ExpectAdopts<CPropertyMap>(NewRemote("java.util.HashMap"), "java.util.HashMap");
}

TEST_F(BaseObject, TheClassifierAgainstTheBridgesClasses) {
  struct Row {
    const char* javaClass;
    std::int32_t code;
  };
  // ArrayList and StringBuilder get 10, the same code that the plain name java.lang.Object gets in
  // the table test below.
  const Row rows[] = {
      {"net.vyr.Tolvex.ServerNode", 18},       {"net.vyr.Tolvex.ProjectNode", 15},
      {"net.vyr.Tolvex.ref.ObjectMoniker", 14}, {"net.vyr.Tolvex.PropertyKey", 16},
      {"net.vyr.Tolvex.Node", 5},               {"java.util.ArrayList", 10},
      {"java.lang.StringBuilder", 10},
  };
  CAutoConnection connection;
  for (const Row& row : rows) {
    EXPECT_EQ(row.code, ClassifyRemoteObject(connection.GetConnection(), NewRemote(row.javaClass)))
        << row.javaClass;
  }
  // A handle on no remote object names no class.
  EXPECT_EQ(0, ClassifyRemoteObject(connection.GetConnection(), CJObjectPtr()));
  // Without a connection the class cannot be asked for, so even a valid handle gives 0.
  EXPECT_EQ(0, ClassifyRemoteObject(nullptr, NewRemote("net.vyr.Tolvex.Node")));
}

TEST(Classifier, TheFirstContainedNameOfTheTableDecides) {
  struct Row {
    const char* hierarchy;
    std::int32_t code;
  };
  // The first row contains the names that alone give 5 and 10, yet yields 15: the order in which
  // names are tried matters, not just which are contained. A text with no known name, or an empty
  // one, gives 0.
  const Row rows[] = {
      {"net.vyr.Tolvex.ProjectNode;net.vyr.Tolvex.Node;java.lang.Object", 15},
      {"net.vyr.Tolvex.Node;java.lang.Object", 5},
      // Contained as a part of a longer name counts too.
      {"net.vyr.Tolvex.NodeX", 5},
      {"net.vyr.Tolvex.ServerNode;net.vyr.Tolvex.ProjectNode", 18},
      {"java.lang.Object", 10},
      {"java.lang.String", 0},
      {"", 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.code, ClassifyHierarchy(CStringVariant(row.hierarchy))) << row.hierarchy;
  }
}

}  // namespace
}  // namespace vyrqrk::testing
