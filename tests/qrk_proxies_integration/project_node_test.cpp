// The project node against the reference bridge: opening a project, logging in with clear
// credentials, logging out by the project id, and the main object's way into a project.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CQRKMain.h"
#include "tests/qrk_proxies_integration/ServerTestSupport.h"

namespace vyrqrk::testing {
namespace {

class ProjectNodes : public ServerTest {
 protected:
  // The commands of an op code (and method, when given) the bridge received since the mark.
  std::vector<zembrix::refbridge::ReceivedCommand> Sent(const std::string& opcode,
                                                        const std::string& method = "") {
    std::vector<zembrix::refbridge::ReceivedCommand> found;
    for (const auto& command : s_bridge->Received()) {
      if (command.opcode != opcode) continue;
      const auto* name = command.Find("methodname");
      if (!method.empty() && (name == nullptr || name->value != method)) continue;
      found.push_back(command);
    }
    return found;
  }
};

TEST_F(ProjectNodes, TooFewNamesOpenNothingAndSendNothing) {
  if (s_bridge == nullptr) GTEST_SKIP();
  s_bridge->Clear();
  CProjectNode none(CStringVariant(""), CStringVariant(""));
  CProjectNode noProject(CStringVariant("localhost"), CStringVariant(""));
  CProjectNode noServer(CStringVariant(""), CStringVariant(""), CStringVariant("Newsroom"));
  EXPECT_FALSE(none.IsValid());
  EXPECT_FALSE(noProject.IsValid());
  EXPECT_FALSE(noServer.IsValid());
  EXPECT_TRUE(s_bridge->Received().empty());
  EXPECT_EQ(0, LastCode());
}

TEST_F(ProjectNodes, OpeningAProjectSendsTheFourArgumentProjectAndNoAddressLookUp) {
  if (s_bridge == nullptr) GTEST_SKIP();
  s_bridge->Clear();
  {
    CProjectNode project(CStringVariant("localhost"), CStringVariant("Newsroom"));
    ASSERT_TRUE(project.IsValid());
    EXPECT_TRUE(project.IsInstanceOf(CStringVariant("net.vyr.Tolvex.ProjectNode")));
    EXPECT_EQ("localhost", Narrow(project.GetServerName()));
    EXPECT_FALSE(project.IsConnected());
  }
  EXPECT_TRUE(Sent("execstatic", "getByName").empty());
  std::vector<zembrix::refbridge::ReceivedCommand> created = Sent("newobject");
  ASSERT_EQ(2u, created.size());
  EXPECT_EQ("net.vyr.Tolvex.Project", created[0].Find("classname")->value);
  EXPECT_EQ("Ljava.net.InetAddress;TTT", created[0].Find("signature")->value);
  EXPECT_EQ("net.vyr.Tolvex.ProjectNode", created[1].Find("classname")->value);
  EXPECT_EQ("Lnet.vyr.Tolvex.Project;Lnet.vyr.Tolvex.Node;", created[1].Find("signature")->value);
}

TEST_F(ProjectNodes, UnknownProjectLeavesTheProxyInvalid) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Nowhere"));
  EXPECT_FALSE(project.IsValid());
  EXPECT_NE(0, LastCode());
}

TEST_F(ProjectNodes, LoginOpensTheSessionAndLogoutClosesItByTheProjectId) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Newsroom"));
  ASSERT_TRUE(project.IsValid());
  {
    // A clear password after the mark that tells it from an encrypted one.
    CUserAuthentication editor(CStringVariant("EDITOR"), CStringVariant("\rSECRET"));
    EXPECT_TRUE(project.Login(editor));
  }
  EXPECT_TRUE(project.IsConnected());
  s_bridge->Clear();
  EXPECT_TRUE(project.Logout());
  EXPECT_FALSE(project.IsConnected());
  std::vector<zembrix::refbridge::ReceivedCommand> logouts = Sent("execmethod", "logout");
  ASSERT_EQ(1u, logouts.size());
  EXPECT_NE("0", logouts[0].Find("objectid")->value);
  EXPECT_EQ(logouts[0].Find("projectid")->value, logouts[0].Find("objectid")->value);
}

TEST_F(ProjectNodes, RefusedPasswordAndCredentialsWithoutObjectGiveFalse) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Newsroom"));
  ASSERT_TRUE(project.IsValid());
  {
    CUserAuthentication wrong(CStringVariant("EDITOR"), CStringVariant("\rGUESS"));
    EXPECT_FALSE(project.Login(wrong));
    EXPECT_EQ(508, LastCode());
    EXPECT_FALSE(project.IsConnected());
  }
  s_bridge->Clear();
  CUserAuthentication invalid = ProxyAccess::Adopt<CUserAuthentication>(CJObjectPtr());
  EXPECT_FALSE(project.Login(invalid));
  EXPECT_TRUE(Sent("execmethod", "loginAs").empty());
  EXPECT_EQ(1u, Sent("execmethod", "isConnected").size());
}

TEST_F(ProjectNodes, ASecondLoginLogsTheFirstOut) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Newsroom"));
  CUserAuthentication editor(CStringVariant("EDITOR"), CStringVariant("\rSECRET"));
  ASSERT_TRUE(project.Login(editor));
  s_bridge->Clear();
  EXPECT_TRUE(project.Logon(editor));
  EXPECT_EQ(1u, Sent("execmethod", "logout").size());
  EXPECT_TRUE(project.IsConnected());
  project.Logout();
}

TEST_F(ProjectNodes, MainObjectConnectsToAProjectAndLogsIn) {
  if (s_bridge == nullptr) GTEST_SKIP();
  {
    CProjectNode project = m_main->ConnectToProject(
        CStringVariant("localhost"), CStringVariant("Newsroom"), CStringVariant("EDITOR"),
        CStringVariant("SECRET"));
    ASSERT_TRUE(project.IsValid());
    EXPECT_TRUE(project.IsConnected());
    project.Logout();
  }
  // The password travels but is not traced.
  std::vector<zembrix::refbridge::ReceivedCommand> opened = Sent("execstatic", "getProject");
  ASSERT_EQ(1u, opened.size());
  CProjectNode refused = m_main->ConnectToProject(
      CStringVariant("localhost"), CStringVariant("Newsroom"), CStringVariant("EDITOR"),
      CStringVariant("GUESS"));
  EXPECT_EQ(508, LastCode());
  EXPECT_FALSE(refused.IsConnected());
}

TEST_F(ProjectNodes, NodeOfAnotherClassMakesNoProjectNode) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CNode folder = Node("Demo", "media");
  ASSERT_TRUE(folder.IsValid());
  CProjectNode fromFolder(folder);
  EXPECT_FALSE(fromFolder.IsValid());
  CNode root = Node("Demo", "");
  CProjectNode fromRoot(root);
  EXPECT_TRUE(fromRoot.IsValid());
  CProjectNode assigned;
  assigned = folder;
  EXPECT_FALSE(assigned.IsValid());
}

}  // namespace
}  // namespace vyrqrk::testing
