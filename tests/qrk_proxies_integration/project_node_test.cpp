// The project node against the reference bridge: opening a project, logging in with clear
// credentials, logging out by the project id, the main object's way into a project, and what the
// project node reaches: its GUID, server, credentials, current user, special folders, users and
// the nodes of local files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "tests/qrk_proxies_integration/ServerTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::HasSubstr;
using zembrix::refbridge::Steps;

// Clear() empties the bridge's record and Sent() filters what arrived since, so a test clears
// right before the step it examines. Where a test does not clear, its counts include everything
// recorded before, such as the commands that opened the project.
class ProjectNodes : public ServerTest {
 protected:
  // The commands of an op code (and method, when given) the bridge received since the mark.
  std::vector<zembrix::refbridge::ReceivedCommand> Sent(const std::string& opcode,
                                                        const std::string& method = "") {
    std::vector<zembrix::refbridge::ReceivedCommand> found;
    for (const auto& command : s_bridge->Received()) {
      if (command.opcode != opcode) continue;
      // Commands without a method name give a null pointer here. They are dropped when a method is
      // asked for and kept when only the op code matters, as with newobject and getstatic.
      const auto* name = command.Find("methodname");
      if (!method.empty() && (name == nullptr || name->value != method)) continue;
      // Stored as a copy, so the result stays readable after the record is cleared again.
      found.push_back(command);
    }
    return found;
  }
  std::string LastTrace() {
    return Narrow(CVyrExceptionHandler::GetInstance()->GetLastException().GetStackTrace());
  }
  static CUserAuthentication Editor() {
    return CUserAuthentication(CStringVariant("EDITOR"), CStringVariant("\rSECRET"));
  }
};

// A missing server or project name is decided on the client, before any command is sent. It also
// counts as no failure: the proxy is merely invalid and the last code stays 0, unlike an unknown
// project, which sets one.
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
    // Opening a project does not log in; the session begins with Login().
    EXPECT_FALSE(project.IsConnected());
  }
  // The server name must not cost a round trip to resolve: no static getByName may be sent
  // although the Project constructor takes an InetAddress.
  EXPECT_TRUE(Sent("execstatic", "getByName").empty());
  std::vector<zembrix::refbridge::ReceivedCommand> created = Sent("newobject");
  // The order matters as well as the number: the Project comes first because the constructor of
  // the ProjectNode takes it as an argument. The assertion also guards the two indexed reads
  // below.
  ASSERT_EQ(2u, created.size());
  EXPECT_EQ("net.vyr.Tolvex.Project", created[0].Find("classname")->value);
  // One address object and three strings, where T stands for a string argument: the four arguments
  // of the Project.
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
    // The credentials go out of scope right after this call, and the session has to outlast them.
    EXPECT_TRUE(project.Login(editor));
  }
  EXPECT_TRUE(project.IsConnected());
  s_bridge->Clear();
  EXPECT_TRUE(project.Logout());
  EXPECT_FALSE(project.IsConnected());
  std::vector<zembrix::refbridge::ReceivedCommand> logouts = Sent("execmethod", "logout");
  ASSERT_EQ(1u, logouts.size());
  // Without this check the next line would also hold if both ids were 0.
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
    // Read directly after the refusal, before another call can change the last code.
    EXPECT_EQ(508, LastCode());
    EXPECT_FALSE(project.IsConnected());
  }
  s_bridge->Clear();
  // Adopting an empty pointer gives credentials that have no Java object behind them.
  CUserAuthentication invalid = ProxyAccess::Adopt<CUserAuthentication>(CJObjectPtr());
  EXPECT_FALSE(project.Login(invalid));
  EXPECT_TRUE(Sent("execmethod", "loginAs").empty());
  // The refused login still asks once whether the project is connected; only loginAs is held back.
  EXPECT_EQ(1u, Sent("execmethod", "isConnected").size());
}

TEST_F(ProjectNodes, ASecondLoginLogsTheFirstOut) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Newsroom"));
  CUserAuthentication editor(CStringVariant("EDITOR"), CStringVariant("\rSECRET"));
  ASSERT_TRUE(project.Login(editor));
  s_bridge->Clear();
  // Goes through Logon() where the first login used Login(), and has to end the open session by
  // one logout before it starts its own.
  EXPECT_TRUE(project.Logon(editor));
  EXPECT_EQ(1u, Sent("execmethod", "logout").size());
  EXPECT_TRUE(project.IsConnected());
  // Ends the session, so none is left open on the bridge when the test is over.
  project.Logout();
}

TEST_F(ProjectNodes, MainObjectConnectsToAProjectAndLogsIn) {
  if (s_bridge == nullptr) GTEST_SKIP();
  {
    // The password is given here without the leading \r that the tests put before a clear password
    // when they build a CUserAuthentication themselves.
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
  // Only the session is checked after a refused password; whether the returned proxy is valid is
  // left open.
  EXPECT_FALSE(refused.IsConnected());
}

TEST_F(ProjectNodes, NodeOfAnotherClassMakesNoProjectNode) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CNode folder = Node("Demo", "media");
  ASSERT_TRUE(folder.IsValid());
  CProjectNode fromFolder(folder);
  EXPECT_FALSE(fromFolder.IsValid());
  // The empty path names the root of the project, the one node here whose class fits a
  // CProjectNode; the media folder has another class.
  CNode root = Node("Demo", "");
  CProjectNode fromRoot(root);
  EXPECT_TRUE(fromRoot.IsValid());
  CProjectNode assigned;
  // Assignment applies the same class check as construction and leaves the target invalid instead
  // of bound to a folder.
  assigned = folder;
  EXPECT_FALSE(assigned.IsValid());
}

TEST_F(ProjectNodes, TheProjectGuidIsTheTextOfItsPropertyAndEmptyWithoutIt) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode newsroom(CStringVariant("localhost"), CStringVariant("Newsroom"));
  ASSERT_TRUE(newsroom.IsValid());
  s_bridge->Clear();
  EXPECT_EQ("5a454d42-4e45-5753-524f-4f4d00000001", Narrow(newsroom.GetProjectGUID()));
  std::vector<zembrix::refbridge::ReceivedCommand> gets = Sent("execmethod", "get");
  ASSERT_EQ(1u, gets.size());
  EXPECT_EQ("CMS_NS_Property_Project_GUID", gets[0].Find("arg1")->value);
  // The property value comes back as an object, and a second call turns it into text.
  EXPECT_EQ(1u, Sent("execmethod", "toString").size());
  CProjectNode demo(CStringVariant("localhost"), CStringVariant("Demo"));
  s_bridge->Clear();
  // Demo has no such property. The answer is an empty text with code 0, and toString is not sent
  // because there is no object to ask.
  EXPECT_EQ("", Narrow(demo.GetProjectGUID()));
  EXPECT_EQ(0, LastCode());
  EXPECT_TRUE(Sent("execmethod", "toString").empty());
}

TEST_F(ProjectNodes, TheServerNodeIsTheServerOfTheProjectsName) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Demo"));
  CUserAuthentication guest;
  CServerNode server = project.GetServerNode(guest);
  ASSERT_TRUE(server.IsValid());
  EXPECT_EQ("localhost", Narrow(server.GetName()));
  // An answer with object id 0 is a null reference, which cannot become a server node and
  // therefore ends in 316.
  s_bridge->Script("execmethod/getServerNode", Steps().Value({"result:int64:0"}));
  EXPECT_FALSE(project.GetServerNode(guest).IsValid());
  EXPECT_EQ(316, LastCode());
  // The trace names both the inner executor and the public method, so both lines are looked for;
  // HasSubstr leaves the rest of the trace open.
  EXPECT_THAT(LastTrace(), HasSubstr("CProjectNodeGetServerNode::Execute()\n"));
  EXPECT_THAT(LastTrace(), HasSubstr("CProjectNode::GetServerNode()\n"));
}

TEST_F(ProjectNodes, CredentialsSetOnTheProjectServeALoginWithoutAny) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Newsroom"));
  ASSERT_TRUE(project.IsValid());
  // None set: the guest credentials, built by the client.
  EXPECT_EQ("guest", Narrow(project.GetUserAuthentication().GetUserName()));
  EXPECT_EQ(0, LastCode());
  project.SetUserAuthentication(Editor());
  EXPECT_EQ(0, LastCode());
  EXPECT_EQ("EDITOR", Narrow(project.GetUserAuthentication().GetUserName()));
  // Login() without an argument has to use the credentials stored on the project above; guest
  // credentials would not match the EDITOR account expected here.
  EXPECT_TRUE(project.Login());
  EXPECT_TRUE(project.IsConnected());
  project.Logout();
  std::vector<zembrix::refbridge::ReceivedCommand> sets =
      Sent("execmethod", "setAuthentification");
  // Nothing was cleared in this test, so exactly one shows that neither reading the credentials
  // nor logging in sets them again.
  ASSERT_EQ(1u, sets.size());
  EXPECT_EQ("Lnet.vyr.Tolvex.UserAuthentification;", sets[0].Find("signature")->value);
}

TEST_F(ProjectNodes, TheCurrentUserIsTheLoggedInUsersNode) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Newsroom"));
  // Nobody logged in: the bridge answers no object, which cannot be bound.
  EXPECT_FALSE(project.GetCurrentUser().IsValid());
  EXPECT_EQ(316, LastCode());
  EXPECT_THAT(LastTrace(), HasSubstr("CProjectNodeGetCurrentUserExecutor::Execute()\n"));
  // This context line carries no parentheses, unlike the one of GetServerNode(), and the text must
  // match as it stands. GetSpecialFolder and MapLocalFile are written the same way.
  EXPECT_THAT(LastTrace(), HasSubstr("CProjectNode::GetCurrentUser\n"));
  CUserAuthentication editor = Editor();
  ASSERT_TRUE(project.Login(editor));
  CNode user = project.GetCurrentUser();
  ASSERT_TRUE(user.IsValid());
  EXPECT_EQ("EDITOR", Narrow(user.GetName()));
  // The node is handed out as a plain CNode, but the Java object behind it is the more special
  // UserNode.
  EXPECT_TRUE(user.IsInstanceOf(CStringVariant("net.vyr.Tolvex.UserNode")));
  project.Logout();
}

TEST_F(ProjectNodes, SpecialFoldersAreReadByTheirEnumFieldNames) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Demo"));
  struct Row {
    CProjectNode::eSpecialFolders folder;
    const char* field;
    const char* name;
  };
  const Row rows[] = {
      {CProjectNode::eFolderSystem, "FOLDER_SYSTEM", "System"},
      {CProjectNode::eFolderUsers, "FOLDER_USERS", "Users"},
      {CProjectNode::eFolderDeletedItems, "FOLDER_DELETED_ITEMS", "Deleted Items"},
      {CProjectNode::eFolderMimeTypes, "FOLDER_MIME_TYPES", "MIME Types"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    // Cleared for each row, so every folder must fetch its enum field by its own getstatic; a
    // field kept from an earlier row would not be noticed otherwise.
    s_bridge->Clear();
    CNode folder = project.GetSpecialFolder(row.folder);
    EXPECT_TRUE(folder.IsValid());
    EXPECT_EQ(row.name, Narrow(folder.GetName()));
    std::vector<zembrix::refbridge::ReceivedCommand> fields = Sent("getstatic");
    ASSERT_EQ(1u, fields.size());
    // The dollar sign is Java's binary name for a nested type: FolderType is declared inside
    // ProjectNode.
    EXPECT_EQ("net.vyr.Tolvex.ProjectNode$FolderType", fields[0].Find("classname")->value);
    EXPECT_EQ(row.field, fields[0].Find("fieldname")->value);
    std::vector<zembrix::refbridge::ReceivedCommand> calls =
        Sent("execmethod", "getSpecialFolder");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("Lnet.vyr.Tolvex.ProjectNode$FolderType;", calls[0].Find("signature")->value);
  }
  // Another value asks for the field without a name, which the bridge does not have.
  s_bridge->Clear();
  EXPECT_FALSE(project.GetSpecialFolder(static_cast<CProjectNode::eSpecialFolders>(7)).IsValid());
  std::vector<zembrix::refbridge::ReceivedCommand> fields = Sent("getstatic");
  ASSERT_EQ(1u, fields.size());
  EXPECT_EQ("", fields[0].Find("fieldname")->value);
  EXPECT_NE(0, LastCode());
  EXPECT_THAT(LastTrace(), HasSubstr("CProjectNode::GetSpecialFolder\n"));
  // The failed field read ends the call early, so getSpecialFolder is not sent with a missing
  // argument.
  EXPECT_TRUE(Sent("execmethod", "getSpecialFolder").empty());
}

TEST_F(ProjectNodes, TheUsersAreTheProjectsAccounts) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Newsroom"));
  {
    CNodeCollection users = project.GetUsers();
    ASSERT_TRUE(users.IsValid());
    std::vector<std::string> names;
    for (CNodeCollectionIterator it = users.Begin(); it != users.End(); ++it) {
      names.push_back(Narrow((*it).GetName()));
    }
    // Compares the whole list, so an additional account fails the test as well as a missing one.
    EXPECT_EQ(std::vector<std::string>{"EDITOR"}, names);
  }
  // The same null answer that gives 316 for GetServerNode() is accepted here: the collection is
  // invalid, yet the last code stays 0.
  s_bridge->Script("execmethod/getUsers", Steps().Value({"result:int64:0"}));
  EXPECT_FALSE(project.GetUsers().IsValid());
  EXPECT_EQ(0, LastCode()) << "no collection is no failure";
}

TEST_F(ProjectNodes, ALocalFileMapsToItsNode) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Demo"));
  // The path is taken from the node itself, so the test does not depend on where the bridge keeps
  // its files.
  const CStringVariant local = Node("Demo", "media/a.mxf").GetLocalPath();
  ASSERT_FALSE(Narrow(local).empty());
  s_bridge->Clear();
  CNode mapped = project.MapLocalFile(local);
  ASSERT_TRUE(mapped.IsValid());
  EXPECT_EQ("a.mxf", Narrow(mapped.GetName()));
  // Mapping takes two steps: a static call first turns the path text into a PlatformFile, and that
  // object, not the text, is then the argument of mapLocalFile.
  std::vector<zembrix::refbridge::ReceivedCommand> files =
      Sent("execstatic", "fileFromLocalPath");
  ASSERT_EQ(1u, files.size());
  EXPECT_EQ("net.vyr.platform.PlatformManager", files[0].Find("classname")->value);
  // at(0) throws when the command is absent, which gtest reports as a failure; plain indexing
  // would read past the end of the vector.
  EXPECT_EQ("Lnet.vyr.platform.PlatformFile;",
            Sent("execmethod", "mapLocalFile").at(0).Find("signature")->value);
  EXPECT_FALSE(project.MapLocalFile(CStringVariant("/nowhere/none.mxf")).IsValid());
  EXPECT_EQ(316, LastCode());
  EXPECT_THAT(LastTrace(), HasSubstr("CProjectNodeMapLocalFileExecutor::Execute()\n"));
  EXPECT_THAT(LastTrace(), HasSubstr("CProjectNode::MapLocalFile\n"));
  EXPECT_EQ("The resulting CNode object could not be initialized. The local file might not exist.",
            Narrow(CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorDescription()));
}

TEST_F(ProjectNodes, NodeFromPathIsTheValidChildOnly) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode project(CStringVariant("localhost"), CStringVariant("Demo"));
  // The path is relative to the project's root and may run through several levels at once.
  EXPECT_EQ("a.mxf", Narrow(project.GetNodeFromPath(CStringVariant("media/a.mxf")).GetName()));
  EXPECT_FALSE(project.GetNodeFromPath(CStringVariant("media/none")).IsValid());
  CProjectNode invalid;
  s_bridge->Clear();
  EXPECT_FALSE(invalid.GetNodeFromPath(CStringVariant("media/a.mxf")).IsValid());
  EXPECT_TRUE(s_bridge->Received().empty());
}

TEST_F(ProjectNodes, MembersOfAnInvalidProjectNodeFailWith314AndSendNothing) {
  if (s_bridge == nullptr) GTEST_SKIP();
  CProjectNode invalid;
  CUserAuthentication guest;
  // Cleared after the credentials were built, so only what the members themselves send would show
  // in the record at the end.
  s_bridge->Clear();
  // With no object to ask, a text member returns an empty text and the members that hand out
  // proxies return invalid ones, while 314 is recorded.
  EXPECT_EQ("", Narrow(invalid.GetProjectGUID()));
  EXPECT_EQ(314, LastCode());
  EXPECT_FALSE(invalid.GetServerNode(guest).IsValid());
  EXPECT_EQ(314, LastCode());
  invalid.SetUserAuthentication(guest);
  EXPECT_EQ(314, LastCode());
  EXPECT_FALSE(invalid.GetCurrentUser().IsValid());
  EXPECT_EQ(314, LastCode());
  EXPECT_FALSE(invalid.GetSpecialFolder(CProjectNode::eFolderUsers).IsValid());
  EXPECT_EQ(314, LastCode());
  EXPECT_FALSE(invalid.GetUsers().IsValid());
  EXPECT_EQ(314, LastCode());
  EXPECT_FALSE(invalid.MapLocalFile(CStringVariant("/tmp/a")).IsValid());
  EXPECT_EQ(314, LastCode());
  EXPECT_TRUE(s_bridge->Received().empty());
}

}  // namespace
}  // namespace vyrqrk::testing
