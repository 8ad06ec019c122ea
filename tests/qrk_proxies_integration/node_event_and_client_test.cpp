// What a node event carries beyond its flags (the nodes it concerns and its source) and the
// desktop client opened on a node against the reference bridge: the moniker travels as one
// argument whatever it holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "qrk/proxies/CEvents.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/values/CVariant.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CQRKMainClientArgument.h"
#include "platform/environment.h"
#include "platform/process_spawn.h"
#include "qrk/values/QRKObjectType.h"
#include "tests/qrk_proxies_integration/ProjectFixtureSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using zembrix::refbridge::Steps;

// Has the bridge deliver a node event to a registered listener in the middle of an unrelated call,
// and checks what the callback could read from the event. The reader turns nodes and source into
// plain text at once, so the test can compare them after the call without needing the event any
// more. The client tests first check the quoting of single words by splitting a command line
// again. They then open a small probe in the client's place and compare the arguments it writes to
// a file with the node's moniker.
std::string TextOf(const CTolvexBaseObject& proxy) {
  CTolvexBaseObject copy(proxy);
  return Narrow(copy.ToString());
}

// Results are appended and never cleared, so each event needs a fresh reader.
struct EventReader : CNodeListener {
  std::vector<std::string> nodes;
  QRKObjectType::eQRKObjectType sourceType = QRKObjectType::eNone;
  std::string source;
  void Read(CNodeEvent& e) {
    const CVariantArray list = e.GetNodeList();
    for (std::int32_t i = 0; i < list.GetSize(); ++i) {
      nodes.push_back(TextOf(list.Get(i).GetNode()));
    }
    const CVariant value = e.GetSource();
    sourceType = value.GetType();
    // The variant's type decides which getter is called. For any other type, such as an empty
    // variant, source stays empty and only sourceType tells what came.
    switch (sourceType) {
      case QRKObjectType::eObjectMoniker: source = TextOf(value.GetObjectMoniker()); break;
      case QRKObjectType::eUserAuthentication:
        source = TextOf(value.GetUserAuthentication());
        break;
      case QRKObjectType::eNode: source = TextOf(value.GetNode()); break;
      case QRKObjectType::eBaseObject: source = TextOf(value.GetTolvexBaseObject()); break;
      default: break;
    }
  }
  void NodeAdded(CNodeEvent& e) override { Read(e); }
  void NodeFlushed(CNodeEvent& e) override { Read(e); }
  void NodeRemoved(CNodeEvent& e) override { Read(e); }
  void NodeUpdated(CNodeEvent& e) override { Read(e); }
};

class NodeEvents : public ProjectTest {
 protected:
  // The listener hears one "node added" of the event during a call.
  void Notify(EventReader& listener, const CTolvexBaseObject& event) {
    // A fatal assertion leaves only this helper, not the test that called it; the caller then
    // fails on the reader's empty results.
    ASSERT_TRUE(m_main->RegisterListener(&listener));
    // Has to be scripted before the call that triggers it: the notification is tied to the next
    // toString and names the listener and the event by their object ids.
    s_bridge->Script("execmethod/toString",
                     Steps().Notify(ProxyAccess::Handle(listener)->GetObjectId(), 11,
                                    ProxyAccess::Handle(event)->GetObjectId()));
    // The text itself is of no interest. Asking a fresh remote list for it causes the toString
    // call during which the event arrives.
    Text(NewRemoteList());
    EXPECT_TRUE(m_main->UnregisterListener(&listener));
  }
  CTolvexBaseObject NodeEvent(const CVyrJniVariant& source, const CNode& folder) {
    // The source parameter is declared as java.lang.Object, so one helper serves every kind of
    // source in the table.
    return ProxyAccess::Adopt<CTolvexBaseObject>(Fixture(
        "nodeEvent", "Ljava.lang.Object;Lnet.vyr.Tolvex.Node;", source, NodeArg(folder)));
  }
};

TEST_F(NodeEvents, ANodeEventListsItsNodesAndGivesItsSourceByKind) {
  const CNode root = Project("Events");
  const CNode folder = ProjectTest::Numbered(root, "f", 3);
  const CNode node = File(root, "source");
  CObjectMoniker moniker(node);
  const CUserAuthentication user(CStringVariant("ann"), CStringVariant("pw"));
  const CTolvexBaseObject other =
      ProxyAccess::Adopt<CTolvexBaseObject>(NewRemote("java.lang.String", "plain"));
  struct Row {
    const char* name;
    // Points to the common base, so one table can hold proxies of different classes; the objects
    // above have to outlive the rows.
    const CTolvexBaseObject* source;
    QRKObjectType::eQRKObjectType type;
  };
  const Row rows[] = {
      {"moniker", &moniker, QRKObjectType::eObjectMoniker},
      {"user", &user, QRKObjectType::eUserAuthentication},
      {"node", &node, QRKObjectType::eNode},
      {"other", &other, QRKObjectType::eBaseObject},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EventReader listener;
    Notify(listener, NodeEvent(CVyrJniVariant(ProxyAccess::Handle(*row.source)), folder));
    EXPECT_THAT(listener.nodes, ElementsAre("n000", "n001", "n002"));
    EXPECT_EQ(row.type, listener.sourceType);
    EXPECT_EQ(Text(*row.source), listener.source);
    EXPECT_EQ(0, LastError().GetErrorCode());
  }
  EventReader listener;
  // A default-made node has no remote object, so the event gets a null source; the file used as
  // its folder has no children to list.
  Notify(listener, NodeEvent(CVyrJniVariant(ProxyAccess::Handle(CNode())), File(root, "empty")));
  EXPECT_TRUE(listener.nodes.empty());
  EXPECT_EQ(QRKObjectType::eNone, listener.sourceType) << "no source, an empty variant";
}

// The client's argument by the C run-time's rules: each text comes back as one word. The split
// is the POSIX layer's (a Windows program's run-time splits its own line).
#if !defined(_WIN32)
TEST(ClientMonikerArgument, EveryTextIsOneWordOfTheCommandLine) {
  // Backslashes matter to these rules only in front of a quote. A trailing one in a quoted word
  // must therefore be doubled, or it would escape the closing quote and swallow what follows.
  const std::u16string texts[] = {u"plain",       u"with blank",      u"\"",
                                  u"say \"hi\"",  u"back\\slash",     u"trailing\\",
                                  u"\\\"",        u"a\\\\\"b",         u"",
                                  u"x\" \"-evil", u"tab\tand;semi=1", u"%25/#?"};
  for (const std::u16string& text : texts) {
    const Vyr::CVyrBSTR word = QuotedCommandLineWord(text);
    const std::u16string line = u"client.exe " + std::u16string(word.GetText());
    const std::vector<std::u16string> words = zembrix::platform::SplitCommandLine(line.c_str());
    // The program name is word 0 and the text word 1. A text broken at a blank would give more
    // words, and the fatal check also guards the index below.
    ASSERT_EQ(2u, words.size());
    EXPECT_TRUE(words[1] == text);
  }
}
#endif

class DesktopClientOnANode : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    if (s_bridge == nullptr) return;
    // A client that writes how many arguments it got, then each on a line.
    std::filesystem::copy_file(ZEMBRIX_ARGS_PROBE, m_drive.Posix("client.exe"));
    // The started program inherits this environment, which is how the probe learns where to write.
    SetEnvironmentVariableA("ZEMBRIX_ARGS_PROBE_OUT", Local("args").c_str());
  }
  void TearDown() override {
    // A null value removes the variable, so programs started by later tests do not inherit it.
    SetEnvironmentVariableA("ZEMBRIX_ARGS_PROBE_OUT", nullptr);
    ProjectTest::TearDown();
  }
  // The path the client opens: the folder's own on Windows, its POSIX path here.
  std::string Local(const std::string& name) const {
#if defined(_WIN32)
    return m_drive.Win(name);
#else
    return m_drive.Posix(name);
#endif
  }
  std::string Arguments() {
    // The client is a separate process and its file may appear only after OpenClient has returned,
    // so this waits up to 1000 times 10 ms, about ten seconds.
    for (int i = 0; i < 1000 && !m_drive.Exists("args"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string text = m_drive.Exists("args") ? m_drive.Read("args") : "";
    // Removed so that the next round waits for its own file and does not read this answer again.
    // Removing a file that never appeared is no error.
    std::filesystem::remove(m_drive.Posix("args"));
    return text;
  }
};

TEST_F(DesktopClientOnANode, TheMonikerIsOneArgumentWhateverItHolds) {
  const CNode root = Project("Client");
  // The names try blanks, quotes, a text that would turn into a separate "-evil" switch if its
  // quotes were not escaped, and backslashes in the middle and at the end.
  const char* const names[] = {"plain.mxf", "say \"hi\" now", "x\" \"-evil\" \"", "back\\slash\\"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const CNode node = File(root, name);
    const std::string moniker = Narrow(CObjectMoniker(node).ToString());
    m_main->OpenClient(node, CStringVariant(m_drive.Win("client.exe").c_str()));
    EXPECT_EQ(0, m_main->GetLastError());
    // The probe's first line is the argument count without the program name, so a moniker split in
    // two would already show there.
    EXPECT_EQ("1\n-moniker=" + moniker + "\n", Arguments());
  }
  // A node without remote object opens the client without an argument.
  m_main->OpenClient(CNode(), CStringVariant(m_drive.Win("client.exe").c_str()));
  // "0" proves that the client did start; had it not, no file would exist and the text would be
  // empty.
  EXPECT_EQ("0\n", Arguments());
}

}  // namespace
}  // namespace vyrqrk::testing
