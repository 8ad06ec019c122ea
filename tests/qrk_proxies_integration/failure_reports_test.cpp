// Failures that used to be reported as success or with another step's code, with exceptions
// disabled: a node walk whose step or node read failed keeps that error after the iterator is
// gone; a bean value that cannot be made is not set as null; a log-out the bridge did not carry
// out answers false; a comparison of local and server time stops at its first failed nested
// call with that call's error. Each test ends with the bridge's object table as it was found.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "qrk/bridge/BridgeProtocol.h"
#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CDependency.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "tests/qrk_proxies_integration/ServerTestSupport.h"

namespace vyrqrk::testing {
namespace {

using zembrix::refbridge::Steps;

constexpr int kJavaIllegalState = 537;
constexpr int kCommunication = 318;

// A fault and the codes it may be reported with.
struct Fault {
  const char* name;
  std::function<Steps()> steps;
  std::vector<int> codes;
};

// Without the wrong kind when the answer hands out a reference: the client cannot know what a
// refused answer holds, so that reference stays in the bridge's table.
std::vector<Fault> Faults(bool answerHoldsAReference = false) {
  std::vector<Fault> faults = {
      {"exception", [] { return Steps().Exception("java.lang.IllegalStateException", "no"); },
       {kJavaIllegalState}},
      // The request went out: a socket failure of the connection, never retried.
      {"drop", [] { return Steps().Drop(); }, {200, 201, 202, 203, 204, 205, 206, 207, 208, 209}},
      {"wrong-kind", [] { return Steps().InPacket(bridge::kClassIdConnectPacket); },
       {kCommunication}},
  };
  if (answerHoldsAReference) faults.pop_back();
  return faults;
}

bool OneOf(int code, const std::vector<int>& codes) {
  for (const int c : codes) {
    if (c == code) return true;
  }
  return false;
}

class FailureReports : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (s_bridge == nullptr) return;
    m_before = TableIds();
  }
  // Nothing of the test left in the bridge's table.
  void TearDown() override {
    if (s_bridge != nullptr && m_main != nullptr) {
      FlushReleases();
      EXPECT_EQ(ObjectsBeyond(m_before), std::vector<std::string>());
    }
    ServerTest::TearDown();
  }
  int CallsOf(int mark, const std::string& method) {
    int count = 0;
    for (const std::string& call : CallsSince(mark)) count += call == method ? 1 : 0;
    return count;
  }
  static bool Failed() {
    return CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode() != 0;
  }
  // The nodes' names up to the first failed step, as a host walks: the iterator is gone when
  // the caller reads the error.
  static std::string Walk(const CNodeCollection& collection) {
    std::string names;
    for (CNodeCollectionIterator it = collection.Begin(); !Failed() && it != collection.End();
         ++it) {
      const CNode node = it.GetNode();
      if (Failed()) break;
      const std::string name = Narrow(node.GetName());
      if (Failed()) break;
      names += (names.empty() ? "" : ",") + name;
    }
    return names;
  }

  std::set<std::int64_t> m_before;
};

TEST_F(FailureReports, AWalkThatFailedKeepsItsErrorOnceTheIteratorIsGone) {
  if (s_bridge == nullptr) GTEST_SKIP();
  struct Row {
    const char* match;  // the command faulted
    int skip;
    bool references;    // its answer hands out references
    const char* names;  // what the walk gave before the failure
  };
  const Row rows[] = {
      {"execmethod/getName", 1, false, "a.mxf"},         // the second node's read
      {"execmethod/getName", 0, false, ""},              // the first node's read
      {"execstatic/nextIteratorElements", 0, true, ""},  // the batch fetch of the first read
  };
  for (const Row& row : rows) {
    for (const Fault& fault : Faults(row.references)) {
      SCOPED_TRACE(std::string(row.match) + " " + std::to_string(row.skip) + " " + fault.name);
      CVariantArray nodes;
      nodes.Add(CVariant(Node("Demo", "media/a.mxf")));
      nodes.Add(CVariant(Node("Demo", "media")));
      const CNodeCollection collection(nodes);
      s_bridge->Script(row.match, fault.steps(), row.skip);
      EXPECT_EQ(row.names, Walk(collection));
      const int code = LastCode();
      EXPECT_TRUE(OneOf(code, fault.codes)) << "code " << code;
      s_bridge->Command("DISARM");
    }
  }
}

TEST_F(FailureReports, ABeanValueThatCouldNotBeMadeIsNotSetAsNull) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CNode node = Node("Demo", "media/a.mxf");
  for (const Fault& fault : Faults(true)) {
    SCOPED_TRACE(fault.name);
    const int mark = Mark();
    // The text value becomes a remote string first.
    s_bridge->Script("newobject", fault.steps());
    node.SetBeanProperty(CStringVariant("displayName"), CVariant(CStringVariant("renamed")));
    const int code = LastCode();
    EXPECT_TRUE(OneOf(code, fault.codes)) << "code " << code;
    EXPECT_EQ(0, CallsOf(mark, "setBeanProp"));
    EXPECT_EQ("A (main take)", Narrow(node.GetDisplayName()));
  }
  // A value made sets the property.
  node.SetBeanProperty(CStringVariant("displayName"), CVariant(CStringVariant("renamed")));
  EXPECT_EQ(0, LastCode());
  EXPECT_EQ("renamed", Narrow(node.GetDisplayName()));
}

TEST_F(FailureReports, ALogoutTheBridgeDidNotCarryOutAnswersFalse) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Newsroom"));
  CUserAuthentication editor(CStringVariant("EDITOR"), CStringVariant("\rSECRET"));
  ASSERT_TRUE(project.Login(editor));
  for (const Fault& fault : Faults()) {
    SCOPED_TRACE(fault.name);
    s_bridge->Script("execmethod/logout", fault.steps());
    EXPECT_FALSE(project.Logout());
    const int code = LastCode();
    EXPECT_TRUE(OneOf(code, fault.codes)) << "code " << code;
    // The refused answer came after the bridge had logged the project out.
    EXPECT_EQ(fault.name != std::string("wrong-kind"), project.IsConnected());
    if (!project.IsConnected()) {
      ASSERT_TRUE(project.Login(editor));
    }
  }
  // The log-out before a log-in stays quiet: the log-in's own answer counts.
  s_bridge->Script("execmethod/logout", Faults()[0].steps());
  EXPECT_TRUE(project.Login(editor));
  EXPECT_EQ(0, LastCode());
  EXPECT_TRUE(project.Logout());
  EXPECT_EQ(0, LastCode());
  EXPECT_FALSE(project.IsConnected());
}

TEST_F(FailureReports, AComparisonStopsAtItsFirstFailedNestedCallWithThatError) {
  if (s_bridge == nullptr) GTEST_SKIP();
  struct Row {
    const char* path;
    const char* match;
    std::vector<Fault> faults;
    const char* notAsked;  // the nested call that must not follow the failure
  };
  const Row rows[] = {
      {"media/a.mxf", "execmethod/getLocalModificationTime", Faults(true), "existsLocalCopy"},
      // A connection broken in these nested calls leaves the references read on it before on
      // the bridge (another fault): the exception alone.
      {"media/a.mxf", "execmethod/getNanos", {Faults()[0]}, "existsLocalCopy"},
      // No local copy: the time is invalid and the existence check fails.
      {"media", "execstatic/existsLocalCopy", {Faults()[0]}, "getServerModificationTime"},
  };
  for (const Row& row : rows) {
    CNode node = Node("Demo", row.path);
    for (const Fault& fault : row.faults) {
      SCOPED_TRACE(std::string(row.path) + " " + row.match + " " + fault.name);
      const int mark = Mark();
      s_bridge->Script(row.match, fault.steps());
      EXPECT_EQ(eFileUndetermined, node.CompareLocalAndServerTime());
      const int code = LastCode();
      EXPECT_TRUE(OneOf(code, fault.codes)) << "code " << code;
      EXPECT_EQ(0, CallsOf(mark, row.notAsked));
      s_bridge->Command("DISARM");
    }
  }
}

// A step of an operation fails and what it would have made (a response handler, a Java list,
// a cursor, a dependency) is missing: the operation ends there with that step's error, and the
// bridge never gets the call that would have taken the missing object.
TEST_F(FailureReports, AFailedStepEndsItsOperationWithItsError) {
  if (s_bridge == nullptr) GTEST_SKIP();
  const auto keys = [] {
    CVariantArray array;
    array.Add(CVariant(CStringVariant("Comment")));
    return array;
  };
  const auto twoNodes = [this] {
    CVariantArray nodes;
    nodes.Add(CVariant(Node("Demo", "media/a.mxf")));
    nodes.Add(CVariant(Node("Demo", "media")));
    return CNodeCollection(nodes);
  };
  struct Row {
    const char* name;
    std::function<void()> run;
    const char* match;
    int skip;
    std::vector<Fault> faults;
    const char* notAsked;
  };
  const Row rows[] = {
      {"the command's handler",
       [this] {
         CCommandObject command(CStringVariant("Probe"));
         CNode node = Node("Demo", "media/a.mxf");
         EXPECT_EQ(QRKObjectType::eUnsetResult, node.RunCommand(nullptr, command).GetType());
       },
       "newobject", 0, {Faults()[0]}, "execute"},
      // Its answer holds no reference: every fault.
      {"the command's handler's listener",
       [this] {
         CCommandObject command(CStringVariant("Probe"));
         CNode node = Node("Demo", "media/a.mxf");
         EXPECT_EQ(QRKObjectType::eUnsetResult, node.RunCommand(nullptr, command).GetType());
       },
       "execmethod/addUserListener", 0, Faults(), "execute"},
      // The answer, a list of nodes, is converted by a nested call.
      {"the conversion of a command's answer",
       [this] {
         CCommandObject command(CStringVariant("GetProjects"));
         CNode node = Node("Demo", "media/a.mxf");
         node.RunCommand(nullptr, command);
         EXPECT_TRUE(node.IsValid());
       },
       "execstatic/javaListToVariantArray", 0, Faults(true), "isValid"},
      {"the preview's handler",
       [this] { EXPECT_EQ("", Narrow(Node("Demo", "media/a.mxf").GetPreviewURL(64, 48))); },
       "execmethod/addUserListener", 0, Faults(), "getPreviewURL"},
      {"the keys to flush",
       [this, &keys] { Node("Demo", "media/a.mxf").FlushProperties(keys()); },
       "execstatic/variantArrayToJavaList", 0, Faults(true), "flushAll"},
      {"the dependency to add",
       [this] {
         const CObjectMoniker target(Node("Demo", "media/b.wav"));
         EXPECT_FALSE(Node("Demo", "media/a.mxf")
                          .AddDependency(target, CStringVariant("payload"),
                                         static_cast<CDependency::eDependencyTypes>(1)));
       },
       "execstatic/valueOf", 0, Faults(true), "dependencies"},
      {"the keys of all properties",
       [&] { EXPECT_EQ(0, twoNodes().GetProperties(keys(), false, false).GetSize()); },
       "execstatic/variantArrayToJavaList", 0, Faults(true), "nodeCollectionGetProperties"},
      {"the cursor of a batch",
       [&] { EXPECT_EQ(0, twoNodes().GetNextProperties(keys(), false, false).GetSize()); },
       "execmethod/getIterator", 0, Faults(true), "nodeCollectionGetNextProperties"},
      // The resolve's list comes first.
      {"the keys of a batch",
       [&] { EXPECT_EQ(0, twoNodes().GetNextProperties(keys(), false, false).GetSize()); },
       "execstatic/variantArrayToJavaList", 1, Faults(true), "nodeCollectionGetNextProperties"},
  };
  for (const Row& row : rows) {
    for (const Fault& fault : row.faults) {
      SCOPED_TRACE(std::string(row.name) + " " + fault.name);
      const int mark = Mark();
      s_bridge->Script(row.match, fault.steps(), row.skip);
      row.run();
      const int code = LastCode();
      EXPECT_TRUE(OneOf(code, fault.codes)) << "code " << code;
      EXPECT_EQ(0, CallsOf(mark, row.notAsked));
      s_bridge->Command("DISARM");
    }
  }
  // A batch whose keys could not be made is not lost: the next call gives it.
  CNodeCollection collection = twoNodes();
  s_bridge->Script("execstatic/variantArrayToJavaList", Faults()[0].steps(), 1);
  EXPECT_EQ(0, collection.GetNextProperties(keys(), false, false).GetSize());
  EXPECT_EQ(kJavaIllegalState, LastCode());
  EXPECT_EQ(2, collection.GetNextProperties(keys(), false, false).GetSize());
  EXPECT_EQ(0, LastCode());
}

}  // namespace
}  // namespace vyrqrk::testing
