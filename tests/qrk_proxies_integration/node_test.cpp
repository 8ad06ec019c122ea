// Nodes against the reference bridge's simulated server: walking the tree down and up, children
// through a command's result, identity, names, paths of every shape the server makes, flags,
// type and state tests, and handles given back when the proxies go.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/CVariantPair.h"
#include "tests/qrk_proxies_integration/ServerTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Adds a count of the type questions put to the server. The proxies find out a node's kind by
// asking, so this count shows how many classes a test of kind had to try.
class Nodes : public ServerTest {
 protected:
  int InstanceTestsSince(int mark) {
    int count = 0;
    for (const auto& command : Since(mark)) count += command.opcode == "instanceof";
    return count;
  }
};

// Goes down by name and comes back up by parent, comparing nodes at each step. Each step gives a
// proxy of its own, so the comparisons hold only if equality goes by the server's node.
TEST_F(Nodes, AreWalkedDownByNameAndUpByParentToTheProjectRoot) {
  CNode root = Node("Demo", "");
  ASSERT_TRUE(root.IsValid());
  EXPECT_EQ("Demo", Narrow(root.GetName()));
  EXPECT_EQ(4, root.GetChildCount());
  const CNode media = root.GetChild(CStringVariant("media"));
  const CNode take = media.GetChild(CStringVariant("a.mxf"));
  EXPECT_EQ("a.mxf", Narrow(take.GetName()));
  // The one child of this file is its history folder, which the path table below reaches as
  // "media/a.mxf/Vyr:History".
  EXPECT_EQ(1, take.GetChildCount());
  EXPECT_TRUE(take.GetParent() == media);
  EXPECT_TRUE(take.GetParent().GetParent() == root);
  const CProjectNode project = take.GetProjectNode();
  EXPECT_EQ("Demo", Narrow(project.GetName()));
  EXPECT_TRUE(project == root);
  EXPECT_EQ(0, LastCode());

  const CNode history = take.GetHistoryFolder();
  EXPECT_EQ("Vyr:History", Narrow(history.GetName()));
  EXPECT_EQ(2, history.GetChildCount());
  // A folder without history answers with an invalid node and code 0, like a missing child and
  // unlike the root's missing parent.
  EXPECT_FALSE(media.GetHistoryFolder().IsValid());
  EXPECT_EQ(0, LastCode());

  // A missing child is no error; the root's parent is.
  EXPECT_FALSE(root.GetChild(CStringVariant("nothing")).IsValid());
  EXPECT_EQ(0, LastCode());
  EXPECT_FALSE(root.GetParent().IsValid());
  const CVyrException error = LastError();
  EXPECT_EQ(316, error.GetErrorCode());
  EXPECT_THAT(Narrow(error.GetStackTrace()),
              HasSubstr("CNodeGetParentInternalExecutor::Execute()\n"));
  Exceptions(true);
  // The failure that was code 316 above is thrown as CInitializationFailedException once
  // exceptions are on.
  EXPECT_THROW(root.GetParent(), CInitializationFailedException);
}

TEST_F(Nodes, ChildrenComeAsTheResultOfACommandRunOnTheirParent) {
  CNode root = Node("Demo", "");
  CCommandObject children(CStringVariant("net.vyr.console.qrk.commands.QRKEnumChildrenCommand"));
  // The command answers with an array of pairs, each holding a child node and its name. The nodes
  // arrive inside the result and are full proxies: they can be asked for their name and parent
  // like those fetched by path.
  const CVariant result = root.RunCommand(nullptr, children);
  ASSERT_EQ(0, LastCode());
  // The type is asserted before the value is taken as an array, and again for each pair, so a
  // wrong answer ends the test instead of being read as something it is not.
  ASSERT_EQ(QRKObjectType::eVariantArray, result.GetType());
  const CVariantArray& pairs = result.GetVariantArray();
  std::vector<std::string> names;
  for (int i = 0; i < pairs.GetSize(); ++i) {
    ASSERT_EQ(QRKObjectType::eVariantPair, pairs.Get(i).GetType());
    const CVariantPair& pair = pairs.Get(i).GetVariantPair();
    const CNode child = pair.GetFirst().GetNode();
    names.push_back(Narrow(child.GetName()));
    EXPECT_EQ(names.back(), Narrow(pair.GetSecond().GetString()));
    EXPECT_TRUE(child.GetParent() == root);
    // The same child reached by name must be the same server node, which ties the command's answer
    // to the ordinary way down the tree.
    EXPECT_TRUE(child == root.GetChild(CStringVariant(names.back().c_str())));
  }
  EXPECT_THAT(names, ElementsAre("media", "docs", "kinds", "Trash"));
}

// Two different ways to one file give equal nodes, while another file is unequal. Both operators
// are tested along with Equals, as each could go wrong by itself.
TEST_F(Nodes, AreEqualWhenTheyAreTheSameServerNode) {
  const CNode byPath = Node("Demo", "media/a.mxf");
  const CNode byName = Node("Demo", "media").GetChild(CStringVariant("a.mxf"));
  const CNode other = Node("Demo", "media/b.wav");
  EXPECT_TRUE(byPath.Equals(byName));
  EXPECT_TRUE(byPath == byName);
  EXPECT_FALSE(byPath != byName);
  EXPECT_FALSE(byPath == other);
  EXPECT_TRUE(byPath != other);
  // The same names in another project are another node.
  EXPECT_FALSE(byPath == Node("Rooted", "media/a.mxf"));
  EXPECT_EQ(0, LastCode());

  // A comparison with a node that has no remote object is decided in the client: it is unequal,
  // sets 308 and sends nothing.
  const int mark = Mark();
  EXPECT_FALSE(byPath.Equals(CNode()));
  EXPECT_EQ(308, LastCode());
  EXPECT_TRUE(byPath != CNode());
  EXPECT_THAT(Since(mark), IsEmpty());
}

// Every shape of path the simulated server gives, and what the client makes of it.
TEST_F(Nodes, PathsAreGivenBelowTheProjectWhateverTheServersShape) {
  struct Row {
    const char* project;
    const char* path;
    const char* expected;
  };
  // The remark at each row is the path as the server gives it. A leading separator and a first
  // component "Workspace" are dropped, then the project's name if more follows:
  // "Workspace/Listed/media/a.mxf" becomes "Listed/media/a.mxf" and then "media/a.mxf". If the
  // project's name is all there is, it stays. Backslashes are kept as they come.
  const Row rows[] = {
      {"Demo", "", "Demo"},                          // "Demo": no separator, kept whole
      {"Demo", "media", "media"},                    // "Demo/media"
      {"Demo", "media/a.mxf", "media/a.mxf"},        // "Demo/media/a.mxf"
      {"Demo", "media/a.mxf/Vyr:History/1", "media/a.mxf/Vyr:History/1"},
      {"Rooted", "", "Rooted"},                      // "/Rooted"
      {"Rooted", "media/a.mxf", "media/a.mxf"},      // "/Rooted/media/a.mxf"
      {"Windows", "", "Windows"},                    // "Windows"
      {"Windows", "media/a.mxf", "media\\a.mxf"},    // "Windows\media\a.mxf"
      {"Listed", "", "Listed"},                      // "Workspace/Listed"
      {"Listed", "media/a.mxf", "media/a.mxf"},      // "Workspace/Listed/media/a.mxf"
      // A project whose name starts with "Workspace" keeps its first component whole.
      {"WorkspaceX", "", "WorkspaceX"},              // "WorkspaceX"
      {"WorkspaceX", "media/a.mxf", "media/a.mxf"},  // "WorkspaceX/media/a.mxf"
  };
  for (const Row& row : rows) {
    // The trace names project and path, since several rows share the same path or the same
    // expected text.
    SCOPED_TRACE(std::string(row.project) + "/" + row.path);
    EXPECT_EQ(row.expected, Narrow(Node(row.project, row.path).GetPath()));
  }
  EXPECT_EQ(0, LastCode());
}

TEST_F(Nodes, GiveTheirNamesFlagsAndLocalFiles) {
  const CNode take = Node("Demo", "media/a.mxf");
  const CNode media = Node("Demo", "media");
  EXPECT_EQ("A (main take)", Narrow(take.GetDisplayName()));
  EXPECT_EQ("media", Narrow(media.GetDisplayName()));
  EXPECT_EQ(0x21, take.GetFlags());
  EXPECT_EQ(4, media.GetFlags());
  const std::string local = Narrow(take.GetLocalPath());
  // Only parts of the local path are checked, the host and the project, because the rest depends
  // on where the files are kept.
  EXPECT_THAT(local, HasSubstr("localhost"));
  EXPECT_THAT(local, HasSubstr("Demo"));
  EXPECT_EQ(0, LastCode());
  // A folder has no content: the call on its missing local file fails.
  EXPECT_EQ("", Narrow(media.GetLocalPath()));
  EXPECT_EQ(314, LastCode());

  EXPECT_TRUE(take.UpdateIfNeeded(true));
  // The answer false is a result here and no failure, as the code of 0 at the end confirms.
  EXPECT_FALSE(take.UpdateIfNeeded(false));
  CNode preview(take);
  // A width or height of zero or less is replaced by 256, each on its own, so 0 and -5 ask for 256
  // by 256. Positive sizes such as 64 by 48 pass unchanged.
  EXPECT_THAT(Narrow(preview.GetPreviewURL(0, -5)), HasSubstr("width=256&height=256"));
  EXPECT_THAT(Narrow(preview.GetPreviewURL(64, 48)), HasSubstr("width=64&height=48"));
  EXPECT_EQ(0, LastCode());
}

TEST_F(Nodes, TellTheirKindsAndStates) {
  using Test = bool (CNode::*)() const;
  struct Kind {
    const char* name;
    Test test;
  };
  // Each node is put to every test in this table, so a row checks the answers no as well as the
  // answers yes. A new test of kind needs an entry here and its name in the rows where it holds.
  const Kind kinds[] = {
      {"IsFile", &CNode::IsFile},
      {"IsFolder", &CNode::IsFolder},
      {"IsLabel", &CNode::IsLabel},
      {"IsLink", &CNode::IsLink},
      {"IsUser", &CNode::IsUser},
      {"IsUserGroup", &CNode::IsUserGroup},
      {"IsVersion", &CNode::IsVersion},
      {"IsVersionControlFile", &CNode::IsVersionControlFile},
      {"IsVersionControlFolder", &CNode::IsVersionControlFolder},
      {"IsVirtual", &CNode::IsVirtual},
      {"IsAbstractAsset", &CNode::IsAbstractAsset},
      {"IsDeletedItem", &CNode::IsDeletedItem},
      {"IsHistory", &CNode::IsHistory},
      {"IsTrashcanFolder", &CNode::IsTrashcanFolder},
      {"IsSystemObject", &CNode::IsSystemObject},
      {"IsCheckedOut", &CNode::IsCheckedOut},
      {"IsLocked", &CNode::IsLocked},
      {"IsRestorable", &CNode::IsRestorable},
  };
  struct Row {
    const char* path;
    std::set<std::string> yes;
  };
  // Kinds overlap: a version-controlled file is also a file, and a locked folder is still a
  // folder. Near neighbours differ, too: "Trash/old" is a trashcan folder, while "Trash/old/lost"
  // inside it is a deleted item that can be restored and no trashcan folder.
  const Row rows[] = {
      {"", {"IsFolder"}},
      {"media", {"IsFolder"}},
      {"media/a.mxf", {"IsFile"}},
      {"media/b.wav", {"IsFile", "IsVersionControlFile"}},
      {"docs", {"IsFolder", "IsVersionControlFolder"}},
      {"kinds/label", {"IsLabel"}},
      {"kinds/link", {"IsLink"}},
      {"kinds/user", {"IsUser"}},
      {"kinds/group", {"IsUserGroup"}},
      {"kinds/version", {"IsVersion"}},
      {"kinds/virtual", {"IsVirtual"}},
      {"kinds/assetfile", {"IsFile", "IsAbstractAsset"}},
      {"kinds/assetfolder", {"IsFolder", "IsAbstractAsset"}},
      {"kinds/system", {"IsFolder", "IsSystemObject"}},
      {"kinds/checkedout", {"IsFolder", "IsCheckedOut"}},
      {"kinds/locked", {"IsFolder", "IsLocked"}},
      {"media/a.mxf/Vyr:History", {"IsFolder", "IsHistory"}},
      {"media/a.mxf/Vyr:History/1", {"IsHistory"}},
      {"Trash", {"IsFolder", "IsTrashcanFolder"}},
      {"Trash/bin", {"IsFolder", "IsTrashcanFolder"}},
      {"Trash/old", {"IsFolder", "IsTrashcanFolder"}},
      {"Trash/old/gone.mxf", {"IsFile", "IsDeletedItem", "IsRestorable"}},
      {"Trash/old/lost", {"IsFolder", "IsDeletedItem", "IsRestorable"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    CNode node = Node("Demo", row.path);
    ASSERT_TRUE(node.IsValid());
    std::set<std::string> yes;
    for (const Kind& kind : kinds) {
      // The parentheses around the member pointer are needed, because a call binds more tightly
      // than the operator that picks the member.
      if ((node.*kind.test)()) yes.insert(kind.name);
    }
    EXPECT_EQ(row.yes, yes);
  }
  // No test of kind may leave an error behind, not even when it is asked of a node it does not
  // fit.
  EXPECT_EQ(0, LastCode());
}

TEST_F(Nodes, TypeTestsAskOneClassAfterTheOtherUntilOneAnswersYes) {
  const CNode file = Node("Demo", "media/a.mxf");
  int mark = Mark();
  EXPECT_FALSE(file.IsTrashcanFolder());
  // With no match every candidate class has to be tried, three in this case; the trash bin below
  // matches the first and stops after one.
  EXPECT_EQ(3, InstanceTestsSince(mark));
  mark = Mark();
  // The node is fetched after the mark, which does no harm: fetching asks no type question, and
  // only those are counted.
  EXPECT_TRUE(Node("Demo", "Trash/bin").IsTrashcanFolder());
  EXPECT_EQ(1, InstanceTestsSince(mark));
  // A node that is no database node answers the state tests after one question each.
  const CNode loose = ProxyAccess::Adopt<CNode>(NewRemote("net.vyr.Tolvex.Node", "loose"));
  mark = Mark();
  EXPECT_FALSE(loose.IsSystemObject());
  EXPECT_FALSE(loose.IsCheckedOut());
  EXPECT_FALSE(loose.IsLocked());
  EXPECT_EQ(3, InstanceTestsSince(mark));
  // The answer no to the type question ends the state test, so isLocked is never called on an
  // object that may not have it.
  EXPECT_THAT(CallsSince(mark), Not(Contains("isLocked")));
}

// Each call answers with the empty value of its result type: empty text, -1 for counts and flags,
// false, or an invalid node. Callers must not take these for real answers without looking at the
// code, which is 314 here.
TEST_F(Nodes, WithoutARemoteObjectFailEveryCallBeforeAnythingIsSent) {
  const CNode none;
  const int mark = Mark();
  EXPECT_EQ("", Narrow(none.GetName()));
  EXPECT_EQ(-1, none.GetChildCount());
  EXPECT_EQ(-1, none.GetFlags());
  EXPECT_EQ("", Narrow(none.GetPath()));
  EXPECT_FALSE(none.IsFile());
  EXPECT_FALSE(none.GetChild(CStringVariant("media")).IsValid());
  EXPECT_FALSE(none.GetHistoryFolder().IsValid());
  EXPECT_EQ(314, LastCode());
  EXPECT_THAT(Since(mark), IsEmpty());
}

TEST_F(Nodes, HandlesAreGivenBackWhenTheProxiesGo) {
  {
    const CNode take = Node("Demo", "media/a.mxf");
    const CNode copy(take);
    const CNode parent = take.GetParent();
    const CNode child = parent.GetChild(CStringVariant("b.wav"));
    // Looked at while the proxies are alive, so that the absence checked after the block means
    // something. The second class named here is that of "b.wav".
    std::vector<std::string> held = ServerObjectsHeld();
    EXPECT_THAT(held, Contains(HasSubstr("net.vyr.Tolvex.FileNode")));
    EXPECT_THAT(held, Contains(HasSubstr("net.vyr.Tolvex.VersionControlFileNode")));
  }
  // "Node" is sought anywhere in an entry, so the parent folder, whatever its class, is covered
  // along with the two files. The copy shows that two proxies of one node leave nothing behind
  // either.
  EXPECT_THAT(ServerObjectsHeld(), Not(Contains(HasSubstr("Node"))));
}

}  // namespace
}  // namespace vyrqrk::testing
