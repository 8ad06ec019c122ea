// The client's form of a node's server path: the text after its first component, and after a
// leading "Workspace" component.
#include <gtest/gtest.h>

#include <string>

#include "qrk/proxies/NodePath.h"

namespace vyrqrk {
namespace {

TEST(NodePath, DropsTheFirstComponentAndALeadingWorkspaceComponent) {
  struct Row {
    const char16_t* server;
    const char16_t* client;
  };
  const Row rows[] = {
      {u"Workspace\\Proj\\a", u"a"},
      {u"Workspace/Proj/media/a.mxf", u"media/a.mxf"},
      {u"/Proj/media/a.mxf", u"media/a.mxf"},
      {u"Proj/media/a.mxf", u"media/a.mxf"},
      {u"Proj\\media/a.mxf", u"media/a.mxf"},
      {u"Proj", u"Proj"},
      {u"/Proj", u"Proj"},
      {u"Workspace/Proj", u"Proj"},
      {u"Proj/", u""},
      {u"", u""},
      // "Workspace" counts only as a whole component: a name that starts with it keeps its
      // characters, and the bare word has nothing after it to drop.
      {u"WorkspaceX/a/b", u"a/b"},
      {u"Workspaces\\a", u"a"},
      {u"Workspace", u"Workspace"},
      {u"Workspace/", u""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(std::u16string(row.client), TrimServerPath(row.server))
        << std::string(row.server, row.server + std::char_traits<char16_t>::length(row.server));
  }
}

}  // namespace
}  // namespace vyrqrk
