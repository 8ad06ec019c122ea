// The workspace of the bridge session against the reference bridge: how the main object hands it
// out, its names and project count, and its failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrk/proxies/CWorkspaceNode.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/QRKExceptions.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::HasSubstr;
using zembrix::refbridge::ReceivedCommand;
using zembrix::refbridge::Steps;

class WorkspaceNode : public RemoteValueTest {};

TEST_F(WorkspaceNode, TheMainObjectHandsOutTheWorkspaceOfTheSession) {
  const int mark = Mark();
  CWorkspaceNode workspace = m_main->GetWorkspaceNode();
  ASSERT_TRUE(workspace.IsValid());
  EXPECT_EQ(0, m_main->GetLastError());
  const ReceivedCommand* get = LastCall("getWorkspaceNode", mark);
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
  EXPECT_EQ((std::vector<std::string>{"getName", "getDisplayName"}), CallsSince(mark));
  mark = Mark();
  EXPECT_EQ(0, workspace.GetProjectCount());
  EXPECT_EQ((std::vector<std::string>{"children", "size"}), CallsSince(mark));
  EXPECT_EQ(0, m_main->GetLastError());
}

TEST_F(WorkspaceNode, FailuresGiveTheDefaultsWithTheirContextTexts) {
  const CWorkspaceNode workspace = m_main->GetWorkspaceNode();
  s_bridge->Script("execmethod/children", Steps().Exception("java.lang.IllegalStateException", "x"));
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
  const CWorkspaceNode none;
  const int mark = Mark();
  EXPECT_EQ(-1, none.GetProjectCount());
  EXPECT_EQ(314, m_main->GetLastError());
  EXPECT_EQ("", Narrow(none.GetName()));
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
  m_main->EnableExceptions(true);
  s_bridge->Script("execstatic/getWorkspaceNode",
                   Steps().Value({"result:int64:0", "projectid:int64:0"}));
  EXPECT_THROW(m_main->GetWorkspaceNode(), CInitializationFailedException);
}

}  // namespace
}  // namespace vyrqrk::testing
