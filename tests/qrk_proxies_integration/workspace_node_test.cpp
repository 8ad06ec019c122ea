// The workspace of the bridge session against the reference bridge: how the main object hands it
// out, its names and project count, and its failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "qrk/bridge/BridgeProtocol.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CWorkspaceNode.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using zembrix::refbridge::ReceivedCommand;
using zembrix::refbridge::Steps;

// Each test works on the session's one workspace, emptied beforehand. Projects get into it either
// through the proxy under test or through Hook, which calls the simulation directly and so can
// place them on servers the proxy was not asked about.
class WorkspaceNode : public RemoteValueTest {
 protected:
  void SetUp() override {
    RemoteValueTest::SetUp();
    // A skip or a fatal failure in the base SetUp only leaves that function, so this one has to
    // stop by itself before it uses the main object.
    if (IsSkipped() || m_main == nullptr) return;
    m_workspace = m_main->GetWorkspaceNode();
    // Projects of an earlier test would otherwise still be listed. The project counts in the tests
    // rely on starting from zero.
    Hook("clearProjects", nullptr, nullptr);
  }
  void TearDown() override {
    // Lets go of the workspace proxy before the base class takes its own fixture down.
    m_workspace = CWorkspaceNode();
    RemoteValueTest::TearDown();
  }

  // The simulation's own calls on the workspace: a new project on any server, or none at all.
  void Hook(const char* method, const char* server, const char* project) {
    CAutoConnection holder;
    const CJObjectPtr& workspace = ProxyAccess::Handle(m_workspace);
    // A null server selects the form without arguments, and the project is then ignored. Otherwise
    // both texts are passed, so the project must be given as well. The object returned by the
    // second form is dropped.
    if (server == nullptr) {
      workspace->CallMethod(holder.GetConnection(), CVyrJniVoidMethod(method, ""));
    } else {
      workspace->CallMethod(holder.GetConnection(), CVyrJniMethod<CJObjectPtr>(method, "TT"),
                            CVyrJniVariant(server), CVyrJniVariant(project));
    }
  }
  std::string ServerOf(const CProjectNode& project) {
    CProjectNode copy(project);
    return Narrow(copy.GetServerName());
  }

  CWorkspaceNode m_workspace;
};

TEST_F(WorkspaceNode, TheMainObjectHandsOutTheWorkspaceOfTheSession) {
  const int mark = Mark();
  CWorkspaceNode workspace = m_main->GetWorkspaceNode();
  ASSERT_TRUE(workspace.IsValid());
  EXPECT_EQ(0, m_main->GetLastError());
  const ReceivedCommand* get = LastCall("getWorkspaceNode", mark);
  // LastCall gives null when no such call was recorded, so the test has to stop here before the
  // arguments are read.
  ASSERT_NE(nullptr, get);
  EXPECT_EQ("net.vyr.console.qrk.QRKHelper", Arg(*get, "classname"));
  EXPECT_EQ("I", Arg(*get, "signature"));
  EXPECT_EQ(std::to_string(CVyrConnectionManager::GetInstance()->GetSessionId()),
            Arg(*get, "arg1"));
  // One workspace per session.
  EXPECT_EQ(ObjectIdOf(workspace), ObjectIdOf(m_main->GetWorkspaceNode()));
  EXPECT_TRUE(workspace.IsInstanceOf(CStringVariant("net.vyr.Tolvex.WorkspaceNode")));
}

TEST_F(WorkspaceNode, NamesAndProjectCount) {
  const CWorkspaceNode workspace = m_main->GetWorkspaceNode();
  int mark = Mark();
  EXPECT_EQ("Workspace", Narrow(workspace.GetName()));
  EXPECT_EQ("My Workspace", Narrow(workspace.GetDisplayName()));
  // Each name is fetched with one call of its own and nothing else is sent.
  EXPECT_EQ((std::vector<std::string>{"getName", "getDisplayName"}), CallsSince(mark));
  mark = Mark();
  EXPECT_EQ(0, workspace.GetProjectCount());
  // The count takes two calls, one for the collection of children and one for its size.
  EXPECT_EQ((std::vector<std::string>{"children", "size"}), CallsSince(mark));
  EXPECT_EQ(0, m_main->GetLastError());
}

TEST_F(WorkspaceNode, FailuresGiveTheDefaultsWithTheirContextTexts) {
  const CWorkspaceNode workspace = m_main->GetWorkspaceNode();
  // A scripted step replaces the bridge's next answer to the named request, so each failure is set
  // up just before the call that is to meet it.
  s_bridge->Script("execmethod/children", Steps().Exception("java.lang.IllegalStateException", "x"));
  // A failed count is -1, which keeps it apart from the 0 of an empty workspace.
  EXPECT_EQ(-1, workspace.GetProjectCount());
  EXPECT_THAT(Narrow(m_main->GetLastErrorObject().GetStackTrace()),
              HasSubstr("\tat CWorkspaceNode::GetProjectCount\n"));
  s_bridge->Script("execmethod/getName", Steps().Exception("java.lang.IllegalStateException", "x"));
  EXPECT_EQ("", Narrow(workspace.GetName()));
  EXPECT_THAT(Narrow(m_main->GetLastErrorObject().GetStackTrace()),
              HasSubstr("\tat CWorkspaceNode::GetName()\n"));
  s_bridge->Script("execmethod/getDisplayName",
                   Steps().Exception("java.lang.IllegalStateException", "x"));
  EXPECT_EQ("", Narrow(workspace.GetDisplayName()));
  EXPECT_THAT(Narrow(m_main->GetLastErrorObject().GetStackTrace()),
              HasSubstr("\tat CWorkspaceNode::GetDisplayName()\n"));
}

TEST_F(WorkspaceNode, AnInvalidWorkspaceFailsWith314WithoutTraffic) {
  // A default-made proxy has no remote object behind it.
  const CWorkspaceNode none;
  const int mark = Mark();
  EXPECT_EQ(-1, none.GetProjectCount());
  EXPECT_EQ(314, m_main->GetLastError());
  EXPECT_EQ("", Narrow(none.GetName()));
  // The check fails inside the method itself, so the trace holds just the exception's type and
  // this one place, without a "\tat" line.
  EXPECT_EQ("vyrqrk::CInvalidObjectException:\nCWorkspaceNode::GetName()\n",
            Narrow(m_main->GetLastErrorObject().GetStackTrace()));
  EXPECT_TRUE(Since(mark).empty());
}

TEST_F(WorkspaceNode, NoWorkspaceFromTheBridgeFailsWith316) {
  s_bridge->Script("execstatic/getWorkspaceNode",
                   Steps().Value({"result:int64:0", "projectid:int64:0"}));
  EXPECT_FALSE(m_main->GetWorkspaceNode().IsValid());
  EXPECT_EQ(316, m_main->GetLastError());
  const CVyrException failure = m_main->GetLastErrorObject();
  EXPECT_EQ("vyrqrk::CInitializationFailedException:\n"
            "CQRKMainGetWorkspaceNodeExecutor::Execute()\n\tat CQRKMain::GetWorkspaceNode()\n",
            Narrow(failure.GetStackTrace()));
  EXPECT_EQ("The CWorkspaceNode could not be initialized.", Narrow(failure.GetErrorMessage()));
  // The same failure is now thrown instead of recorded. The step is scripted again because the
  // first call has used it up.
  m_main->EnableExceptions(true);
  s_bridge->Script("execstatic/getWorkspaceNode",
                   Steps().Value({"result:int64:0", "projectid:int64:0"}));
  EXPECT_THROW(m_main->GetWorkspaceNode(), CInitializationFailedException);
}

TEST_F(WorkspaceNode, AddingAProjectCreatesItAndAddsItOnce) {
  const int mark = Mark();
  // The returned node is the added project itself, so its name can be read at once and the node
  // can be passed back to AddProject below.
  CProjectNode added = m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Demo"));
  ASSERT_TRUE(added.IsValid());
  EXPECT_EQ(0, m_main->GetLastError());
  EXPECT_EQ("Demo", Narrow(added.GetName()));
  EXPECT_EQ(1, m_workspace.GetProjectCount());
  // The project is made on the bridge, then its project object is handed to the workspace with a
  // response handler made for the call.
  const std::vector<std::string> calls = CallsSince(mark);
  EXPECT_THAT(calls, Contains("new net.vyr.Tolvex.Project"));
  EXPECT_THAT(calls, Contains("getProject"));
  EXPECT_THAT(calls, Contains("new net.vyr.Tolvex.ResponseHandler"));
  const ReceivedCommand* add = LastCall("addProject", mark);
  ASSERT_NE(nullptr, add);
  // The handler comes before the project in the argument order, which the signature fixes.
  EXPECT_EQ("Lnet.vyr.Tolvex.ResponseHandler;Lnet.vyr.Tolvex.Project;", Arg(*add, "signature"));
  // Adding it again, with an address, with the extra text or as a project node, keeps one entry.
  EXPECT_TRUE(m_workspace
                  .AddProject(CStringVariant("127.0.0.1"), CStringVariant("localhost"),
                              CStringVariant("Demo"))
                  .IsValid());
  EXPECT_TRUE(m_workspace
                  .AddProject(CStringVariant("127.0.0.1"), CStringVariant("x"),
                              CStringVariant("localhost"), CStringVariant("Demo"))
                  .IsValid());
  EXPECT_TRUE(m_workspace.AddProject(added).IsValid());
  EXPECT_EQ(1, m_workspace.GetProjectCount());
  // A different name on the same server is a new entry, so the count goes from 1 to 2.
  EXPECT_TRUE(m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Rooted"))
                  .IsValid());
  EXPECT_EQ(2, m_workspace.GetProjectCount());
}

TEST_F(WorkspaceNode, AddingFailures) {
  // Too few names: the temporary project is invalid and the call fails with 314.
  const int mark = Mark();
  EXPECT_FALSE(m_workspace.AddProject(CStringVariant(""), CStringVariant("Demo")).IsValid());
  EXPECT_EQ(314, m_main->GetLastError());
  EXPECT_THAT(Narrow(m_main->GetLastErrorObject().GetStackTrace()),
              HasSubstr("\tat CWorkspaceNode::AddProjectInternal()\n"));
  // The failure comes before the workspace is asked, so no addition was sent.
  EXPECT_THAT(CallsSince(mark), Not(Contains("addProject")));
  // A project the server does not have.
  EXPECT_FALSE(m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Nowhere"))
                   .IsValid());
  // Just the fact of a failure is checked here, not which code it carries.
  EXPECT_NE(0, m_main->GetLastError());
  // The server answers no project node.
  s_bridge->Script("execmethod/addProject", Steps().Value({"result:int64:0", "projectid:int64:0"}));
  EXPECT_FALSE(m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Demo"))
                   .IsValid());
  EXPECT_EQ(316, m_main->GetLastError());
  EXPECT_EQ("vyrqrk::CInitializationFailedException:\n"
            "CWorkspaceNodeAddProjectInternalExecutor::Execute()\n"
            "\tat CWorkspaceNode::AddProjectInternal()\n",
            Narrow(m_main->GetLastErrorObject().GetStackTrace()));
  // An invalid project node throws at once, exceptions enabled or not.
  EXPECT_THROW(m_workspace.AddProject(CProjectNode()), CInvalidParameterException);
  // EXPECT_THROW keeps the exception to itself, so the call is repeated to look at its code and
  // texts.
  try {
    m_workspace.AddProject(CProjectNode());
  } catch (const CInvalidParameterException& e) {
    EXPECT_EQ(308, e.GetErrorCode());
    EXPECT_EQ("Invalid parameter (CProjectNode).", Narrow(e.GetErrorDescription()));
    EXPECT_EQ("vyrqrk::CInvalidParameterException:\nCWorkspaceNode::AddProject()\n",
              Narrow(e.GetStackTrace()));
  }
  // An invalid workspace gives an invalid project after reporting 314.
  CWorkspaceNode none;
  // The workspace is checked before the argument. The same invalid project node that throws above
  // therefore gives 314 and an invalid result here.
  EXPECT_FALSE(none.AddProject(CProjectNode()).IsValid());
  EXPECT_EQ(314, m_main->GetLastError());
}

TEST_F(WorkspaceNode, FindingAProjectByNameServerOrAddressIgnoringCase) {
  m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Demo"));
  Hook("addNewProject", "127.0.0.2", "Demo");
  Hook("addNewProject", "127.0.0.2", "Cuts");
  struct Row {
    const char* address;
    const char* server;
    const char* name;
    const char* foundOn;  // null: invalid
  };
  const Row rows[] = {
      {"", "", "Demo", nullptr},  // on two servers: ambiguous
      {"", "localhost", "Demo", "localhost"},
      {"", "LOCALHOST", "demo", "localhost"},
      {"", "127.0.0.2", "Demo", "127.0.0.2"},
      {"", "127.0.0.1", "Demo", "localhost"},  // the server's address for its name
      {"127.0.0.1", "", "Demo", "localhost"},
      {"127.0.0.2", "localhost", "Demo", nullptr},
      {"", "", "CUTS", "127.0.0.2"},
      {"", "", "Nowhere", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.address) + "|" + row.server + "|" + row.name);
    const CProjectNode found = m_workspace.GetProjectNode(
        CStringVariant(row.address), CStringVariant(row.server), CStringVariant(row.name));
    // Neither a search without a match nor an ambiguous one is an error: the code stays 0, and
    // only the invalid result tells the caller.
    EXPECT_EQ(0, m_main->GetLastError());
    if (row.foundOn == nullptr) {
      EXPECT_FALSE(CProjectNode(found).IsValid());
    } else {
      ASSERT_TRUE(CProjectNode(found).IsValid());
      EXPECT_EQ(row.foundOn, ServerOf(found));
    }
  }
  EXPECT_EQ("127.0.0.2", ServerOf(m_workspace.GetProjectNode(CStringVariant("Cuts"))));
  EXPECT_EQ("localhost", ServerOf(m_workspace.GetProjectNode(CStringVariant("localhost"),
                                                             CStringVariant("Demo"))));
  // The search runs the listing command on the workspace.
  const int mark = Mark();
  m_workspace.GetProjectNode(CStringVariant("Cuts"));
  const ReceivedCommand* list = LastCall("getCommandObject", mark);
  // The listing is done by a command object on the bridge, whose class name is the first argument
  // of the request that makes it.
  ASSERT_NE(nullptr, list);
  EXPECT_EQ("net.vyr.console.qrk.commands.QRKEnumChildrenCommand", Arg(*list, "arg1"));
}

TEST_F(WorkspaceNode, AProjectWhoseServerIsUnknownStandsInTheWayOnlyWhenSought) {
  // This project's server cannot be resolved in the searches below, while "Demo" stays reachable.
  Hook("addNewProject", "127.0.0.2", "Lost");
  m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Demo"));
  m_main->EnableExceptions(true);
  s_bridge->Script("execstatic/getByName",
                   Steps().Exception("java.net.UnknownHostException", "no such host"));
  // The name alone rules "Lost" out, so the failing lookup does not disturb the search for "Demo",
  // even with exceptions enabled.
  EXPECT_EQ("localhost", ServerOf(m_workspace.GetProjectNode(CStringVariant("Demo"))));
  s_bridge->Script("execstatic/getByName",
                   Steps().Exception("java.net.UnknownHostException", "no such host"));
  // Now the name fits, ignoring case, so the server matters and its failed lookup reaches the
  // caller.
  EXPECT_THROW(m_workspace.GetProjectNode(CStringVariant("lost")), CUnknownHostException);
}

TEST_F(WorkspaceNode, RemovingProjects) {
  m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Demo"));
  m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Rooted"));
  CProjectNode windows =
      m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Windows"));
  ASSERT_EQ(3, m_workspace.GetProjectCount());
  // A name that matches nothing removes nothing and sends no removal.
  int mark = Mark();
  // Finding nothing to remove gives false without an error.
  EXPECT_FALSE(m_workspace.RemoveProject(CStringVariant("Nowhere")));
  EXPECT_THAT(CallsSince(mark), Not(Contains("removeFromWorkspace")));
  mark = Mark();
  // The name is matched without regard to case, so "demo" removes "Demo".
  EXPECT_TRUE(m_workspace.RemoveProject(CStringVariant("demo")));
  const ReceivedCommand* remove = LastCall("removeFromWorkspace", mark);
  ASSERT_NE(nullptr, remove);
  EXPECT_EQ("net.vyr.console.qrk.QRKHelper", Arg(*remove, "classname"));
  // Removal is a static call of the helper class, not a method of the workspace: it takes the
  // session id, then the workspace, then the project node. The first two are compared with the
  // live proxy below.
  EXPECT_EQ("ILnet.vyr.Tolvex.WorkspaceNode;Lnet.vyr.console.qrk.QRKProjectNode;",
            Arg(*remove, "signature"));
  EXPECT_EQ(std::to_string(ProxyAccess::Handle(m_workspace)->GetSessionId()),
            Arg(*remove, "arg1"));
  EXPECT_EQ(std::to_string(ObjectIdOf(m_workspace)), Arg(*remove, "arg2"));
  EXPECT_EQ(2, m_workspace.GetProjectCount());
  EXPECT_TRUE(m_workspace.RemoveProject(CStringVariant("localhost"), CStringVariant("Rooted")));
  EXPECT_TRUE(m_workspace.RemoveProject(windows));
  EXPECT_EQ(0, m_workspace.GetProjectCount());
  // The proxy still exists, but its project is no longer in the workspace. A second removal
  // therefore gives false and leaves the last error at 0.
  EXPECT_FALSE(m_workspace.RemoveProject(windows));
  EXPECT_EQ(0, m_main->GetLastError());
}

// The faults of a step, each with the codes it may be reported with.
struct StepFault {
  const char* name;
  // A function rather than a value, so that each use builds fresh steps. The lambdas in the table
  // capture nothing and so convert to this pointer type.
  Steps (*steps)();
  // Any of these codes is accepted, because a dropped connection may be reported with one of
  // several socket errors.
  std::vector<int> codes;
};
// One test picks the first two rows by position, so the order of the rows matters and new ones
// belong at the end.
const StepFault kStepFaults[] = {
    {"exception", [] { return Steps().Exception("java.lang.IllegalStateException", "no"); },
     {537}},
    // The request went out: a socket failure of the connection, never retried.
    {"drop", [] { return Steps().Drop(); }, {200, 201, 202, 203, 204, 205, 206, 207, 208, 209}},
    {"wrong-kind", [] { return Steps().InPacket(bridge::kClassIdConnectPacket); }, {318}},
};

bool CodeOf(int code, const StepFault& fault) {
  return std::find(fault.codes.begin(), fault.codes.end(), code) != fault.codes.end();
}

// Ends with nothing of the test left in the bridge's table but the session's workspace.
class WorkspaceNodeFaults : public WorkspaceNode {
 protected:
  void SetUp() override {
    WorkspaceNode::SetUp();
    if (IsSkipped() || m_main == nullptr) return;
    // Taken after the base SetUp, so the session's workspace is already in the table and does not
    // count as a leftover.
    m_before = TableIds();
  }
  void TearDown() override {
    if (s_bridge != nullptr && m_main != nullptr) {
      // The order matters: the projects are cleared while the workspace proxy still exists, the
      // pending releases are sent, and only then is the table compared. The proxies local to the
      // test are already destroyed when this runs.
      Hook("clearProjects", nullptr, nullptr);
      FlushReleases();
      // Comparing with an empty list makes a failure print the objects that were left over.
      EXPECT_EQ(ObjectsBeyond(m_before), std::vector<std::string>());
    }
    WorkspaceNode::TearDown();
  }

  std::set<std::int64_t> m_before;
};

// With exceptions off, a name of a listed project that cannot be read is no mismatch: the
// search ends with that failure, and nothing is removed. So does a listing command that
// cannot be made.
TEST_F(WorkspaceNodeFaults, AFailedStepEndsTheSearchWithItsError) {
  m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Demo"));
  CProjectNode demo = m_workspace.GetProjectNode(CStringVariant("Demo"));
  ASSERT_TRUE(demo.IsValid());
  // Its answer holds a reference: no answer of the wrong kind.
  for (const StepFault& fault : {kStepFaults[0], kStepFaults[1]}) {
    SCOPED_TRACE(std::string("the listing command ") + fault.name);
    const int mark = Mark();
    s_bridge->Script("execstatic/getCommandObject", fault.steps());
    EXPECT_FALSE(m_workspace.GetProjectNode(CStringVariant("Demo")).IsValid());
    EXPECT_TRUE(CodeOf(m_main->GetLastError(), fault)) << m_main->GetLastError();
    // Without the command object there is nothing to run, so no execution may follow.
    EXPECT_THAT(CallsSince(mark), Not(Contains("execute")));
  }
  for (const StepFault& fault : kStepFaults) {
    SCOPED_TRACE(fault.name);
    s_bridge->Script("execmethod/getName", fault.steps());
    // An invalid result alone would look like "not found". The last error is what tells the failed
    // search apart from it.
    EXPECT_FALSE(m_workspace.GetProjectNode(CStringVariant("Demo")).IsValid());
    EXPECT_TRUE(CodeOf(m_main->GetLastError(), fault)) << m_main->GetLastError();

    int mark = Mark();
    // The step is scripted anew for each of the three operations, since one step serves one
    // request.
    s_bridge->Script("execmethod/getName", fault.steps());
    EXPECT_FALSE(m_workspace.RemoveProject(CStringVariant("Demo")));
    EXPECT_TRUE(CodeOf(m_main->GetLastError(), fault)) << m_main->GetLastError();
    EXPECT_THAT(CallsSince(mark), Not(Contains("removeFromWorkspace")));

    // The given project's own name, read before the search.
    mark = Mark();
    s_bridge->Script("execmethod/getName", fault.steps());
    // A given node is removed by its names. The fault hits the first getName request, which is the
    // one sent to this node, before the listing starts.
    EXPECT_FALSE(m_workspace.RemoveProject(demo));
    EXPECT_TRUE(CodeOf(m_main->GetLastError(), fault)) << m_main->GetLastError();
    EXPECT_THAT(CallsSince(mark), Not(Contains("removeFromWorkspace")));
    // After each fault the project has to be still in place, as the next round searches for it
    // again.
    EXPECT_EQ(1, m_workspace.GetProjectCount());
  }
  // After all the faults, the dropped connection included, the same removal succeeds and leaves no
  // error behind.
  EXPECT_TRUE(m_workspace.RemoveProject(CStringVariant("Demo")));
  EXPECT_EQ(0, m_main->GetLastError());
}

// With exceptions off an unknown server is dropped as when it is thrown: a project whose
// names rule it out is passed over, the one sought ends the search with the failure.
TEST_F(WorkspaceNodeFaults, AnUnknownServerWithExceptionsOffStandsInTheWayOnlyWhenSought) {
  Hook("addNewProject", "127.0.0.2", "Lost");
  m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Demo"));
  s_bridge->Script("execstatic/getByName",
                   Steps().Exception("java.net.UnknownHostException", "no such host"));
  EXPECT_EQ("localhost", ServerOf(m_workspace.GetProjectNode(CStringVariant("Demo"))));
  // The lookup failure of the project that was passed over must not stay behind as the last error
  // of a successful search.
  EXPECT_EQ(0, m_main->GetLastError());
  s_bridge->Script("execstatic/getByName",
                   Steps().Exception("java.net.UnknownHostException", "no such host"));
  EXPECT_FALSE(m_workspace.GetProjectNode(CStringVariant("lost")).IsValid());
  // With exceptions enabled the same case throws CUnknownHostException. Here it leaves code 517
  // and an invalid node.
  EXPECT_EQ(517, m_main->GetLastError());
}

// The response handler of an addition that could not be made ends the addition with its
// failure: the workspace is never asked to add without it.
TEST_F(WorkspaceNodeFaults, AnAdditionWhoseHandlerFailedEndsWithItsError) {
  for (const StepFault& fault : kStepFaults) {
    SCOPED_TRACE(fault.name);
    const int mark = Mark();
    // The fault is placed on a call sent while the response handler is being made, so the project
    // itself has already been prepared when the addition fails.
    s_bridge->Script("execmethod/addUserListener", fault.steps());
    EXPECT_FALSE(m_workspace.AddProject(CStringVariant("localhost"), CStringVariant("Demo"))
                     .IsValid());
    EXPECT_TRUE(CodeOf(m_main->GetLastError(), fault)) << m_main->GetLastError();
    EXPECT_THAT(CallsSince(mark), Not(Contains("addProject")));
    // Checked in each round, so no fault may leave an entry that the next one would then find.
    EXPECT_EQ(0, m_workspace.GetProjectCount());
  }
}

}  // namespace
}  // namespace vyrqrk::testing
