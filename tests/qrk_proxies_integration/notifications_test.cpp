// Notifications from the bridge against the reference bridge: node and connection events reach
// the registered project listeners in order and are acknowledged, a listener unregistered
// during a notification hears no more, unknown ids, and the listeners' registration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qrk/proxies/CEvents.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CNode.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "tests/qrk_proxies_integration/CallbackTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using zembrix::refbridge::Steps;

constexpr const char* kNodeEvent = "net.vyr.Tolvex.events.NodeEvent";
constexpr const char* kConnectionEvent = "net.vyr.Tolvex.events.ConnectionEvent";

std::int64_t IdOf(const CTolvexBaseObject& listener) {
  return ProxyAccess::Handle(listener)->GetObjectId();
}

struct NodeRecorder : CNodeListener {
  std::vector<std::string> calls;
  CNode* probe = nullptr;  // asked with IsAffectedNode when set
  void Record(const char* name, CNodeEvent& e) {
    std::string text = std::string(name) + " flags=" + std::to_string(e.GetFlags());
    if (probe != nullptr) text += " affected=" + std::to_string(e.IsAffectedNode(*probe));
    calls.push_back(text);
  }
  void NodeAdded(CNodeEvent& e) override { Record("added", e); }
  void NodeFlushed(CNodeEvent& e) override { Record("flushed", e); }
  void NodeRemoved(CNodeEvent& e) override { Record("removed", e); }
  void NodeUpdated(CNodeEvent& e) override { Record("updated", e); }
};

struct ConnectionRecorder : CConnectionListener {
  std::vector<std::string> calls;
  void ConnectionWillOpen(CConnectionEvent&) override { calls.push_back("will-open"); }
  void ConnectionOpened(CConnectionEvent&) override { calls.push_back("opened"); }
  void ConnectionWillClose(CConnectionEvent&) override { calls.push_back("will-close"); }
  void ConnectionClosed(CConnectionEvent&) override { calls.push_back("closed"); }
  void ConnectionWillReconnect(CConnectionEvent&) override { calls.push_back("will-reconnect"); }
  void ConnectionReconnected(CConnectionEvent&) override { calls.push_back("reconnected"); }
};

class Notifications : public CallbackTest {
 protected:
  int Acks(int fromSeq) { return CountOpcode(fromSeq, "ack"); }
  // One node notification of the method id for the listener during a call on the list; the
  // first sequence number of the call.
  int NotifyDuringCall(HandlerProxy& list, const CTolvexBaseObject& listener,
                       std::int64_t methodId) {
    const std::int64_t event = s_bridge->Seed(kNodeEvent, "flags=1");
    s_bridge->Script("execmethod/toString", Steps().Notify(IdOf(listener), methodId, event));
    const int from = NextSeq();
    EXPECT_EQ("[]", Narrow(list.ToString()));
    return from;
  }
  CNode NewNode(const char* name) {
    CAutoConnection connection;
    const CVyrJniVariant argument(name);
    return ProxyAccess::Adopt<CNode>(connection.GetConnection()->NewObject(
        CStringVariant("net.vyr.Tolvex.Node"), CStringVariant("T"), argument));
  }
};

TEST_F(Notifications, NodeEventsReachTheirCallbacksInOrderAndAreAcknowledged) {
  HandlerProxy list(NewRemoteList());
  NodeRecorder listener;
  CNode alpha = NewNode("alpha");
  listener.probe = &alpha;
  ASSERT_TRUE(m_main->RegisterListener(&listener));
  const std::int64_t id = IdOf(listener);
  const std::int64_t event = s_bridge->Seed(kNodeEvent, "flags=6;affected=alpha,beta");
  s_bridge->Script("execmethod/toString",
                   Steps().Notify(id, 11, event).Notify(id, 13, event).Notify(id, 12, event)
                       .Notify(id, 14, event));
  const int from = NextSeq();
  EXPECT_EQ("[]", Narrow(list.ToString()));
  EXPECT_EQ(0, LastError().GetErrorCode());
  const std::string read = " flags=6 affected=1";
  EXPECT_THAT(listener.calls, ElementsAre("added" + read, "flushed" + read, "removed" + read,
                                          "updated" + read));
  EXPECT_EQ(4, Acks(from));
  // Each notification is acknowledged after the nested calls its callback made.
  std::vector<std::string> order;
  for (const auto& command : s_bridge->Received(from)) {
    const auto* name = command.Find("methodname");
    order.push_back(name == nullptr ? command.opcode : name->value);
  }
  EXPECT_THAT(order, ElementsAre("toString", "getFlags", "isAffectedNode", "ack", "getFlags",
                                 "isAffectedNode", "ack", "getFlags", "isAffectedNode", "ack",
                                 "getFlags", "isAffectedNode", "ack"));
}

TEST_F(Notifications, ConnectionEventsReachTheirCallbacksByMethodId) {
  HandlerProxy list(NewRemoteList());
  ConnectionRecorder listener;
  ASSERT_TRUE(m_main->RegisterListener(&listener));
  const std::int64_t id = IdOf(listener);
  const std::int64_t event = s_bridge->Seed(kConnectionEvent, "state=x");
  Steps steps;
  for (int method : {21, 22, 23, 24, 25, 26}) steps.Notify(id, method, event);
  s_bridge->Script("execmethod/toString", steps);
  const int from = NextSeq();
  EXPECT_EQ("[]", Narrow(list.ToString()));
  EXPECT_THAT(listener.calls, ElementsAre("will-open", "will-close", "will-reconnect", "opened",
                                          "closed", "reconnected"));
  EXPECT_EQ(6, Acks(from));
}

TEST_F(Notifications, AnUnknownListenerIsAcknowledgedAndAnUnknownMethodFailsTheCall) {
  HandlerProxy list(NewRemoteList());
  NodeRecorder listener;
  ConnectionRecorder other;
  ASSERT_TRUE(m_main->RegisterListener(&listener));
  ASSERT_TRUE(m_main->RegisterListener(&other));
  const std::int64_t event = s_bridge->Seed(kNodeEvent, "flags=1");
  s_bridge->Script("execmethod/toString", Steps().Notify(987654321, 11, event));
  int from = NextSeq();
  EXPECT_EQ("[]", Narrow(list.ToString()));
  EXPECT_EQ(1, Acks(from));
  // 15 and 20 are nobody's; a connection id sent to a node listener is not its either.
  struct Row {
    const char* what;
    const CTolvexBaseObject* target;
    int method;
  };
  for (const Row& row : {Row{"15", &listener, 15}, Row{"20", &listener, 20},
                         Row{"21 to a node listener", &listener, 21},
                         Row{"11 to a connection listener", &other, 11}}) {
    SCOPED_TRACE(row.what);
    s_bridge->Script("execmethod/toString", Steps().Notify(IdOf(*row.target), row.method, event));
    EXPECT_EQ("", Narrow(list.ToString()));
    EXPECT_EQ(307, LastError().GetErrorCode());
    // The call's answer was left unread: the connection is given up on the next call.
    s_bridge->KillClients();
    EXPECT_EQ("[]", Narrow(list.ToString()));
  }
  EXPECT_TRUE(listener.calls.empty());
  EXPECT_TRUE(other.calls.empty());
}

TEST_F(Notifications, AListenerUnregisteredDuringANotificationHearsNoMore) {
  struct SelfRemoving : CNodeListener {
    CQRKMain* main = nullptr;
    int calls = 0;
    void NodeAdded(CNodeEvent&) override {
      ++calls;
      main->UnregisterListener(this);
    }
  } listener;
  listener.main = m_main;
  HandlerProxy list(NewRemoteList());
  ASSERT_TRUE(m_main->RegisterListener(&listener));
  const std::int64_t id = IdOf(listener);
  const std::int64_t event = s_bridge->Seed(kNodeEvent, "flags=1");
  s_bridge->Script("execmethod/toString", Steps().Notify(id, 11, event).Notify(id, 11, event));
  const int from = NextSeq();
  EXPECT_EQ("[]", Narrow(list.ToString()));
  EXPECT_EQ(1, listener.calls);
  EXPECT_EQ(2, Acks(from));
  EXPECT_EQ(1, CountOpcode(from, "unregister"));
}

TEST_F(Notifications, AListenerDestroyedOnAnotherThreadIsFreedOnlyAfterItsCallback) {
  // The callback's state lives outside the listener, whose destruction begins under it.
  struct Blocking : CNodeListener {
    std::function<void()>* during = nullptr;
    void NodeAdded(CNodeEvent&) override { (*during)(); }
  };
  auto* listener = new Blocking;
  ASSERT_TRUE(m_main->RegisterListener(listener));
  WorkDuringCallback destroy;
  bool freedDuringCallback = true;
  std::function<void()> during = [&] {
    destroy.Start([listener] { delete listener; });
    freedDuringCallback = destroy.EndsWithinGrace();
  };
  listener->during = &during;
  HandlerProxy list(NewRemoteList());
  const int from = NotifyDuringCall(list, *listener, 11);
  destroy.Join();
  EXPECT_FALSE(freedDuringCallback);
  EXPECT_EQ(1, Acks(from));
  EXPECT_EQ(1, CountOpcode(from, "unregister"));
}

TEST_F(Notifications, AThrowingListenerIsAcknowledgedAndTheCallReadsOn) {
  struct Throwing : CNodeListener {
    void NodeAdded(CNodeEvent&) override { throw 7; }
  } listener;
  HandlerProxy list(NewRemoteList());
  ASSERT_TRUE(m_main->RegisterListener(&listener));
  const int from = NotifyDuringCall(list, listener, 11);
  EXPECT_EQ(1, Acks(from));
  EXPECT_EQ("[]", Narrow(list.ToString()));
}

TEST_F(Notifications, RegistrationAndDestruction) {
  const int from = NextSeq();
  {
    NodeRecorder listener;
    EXPECT_TRUE(m_main->RegisterListener(&listener));
    EXPECT_FALSE(m_main->RegisterListener(static_cast<CNodeListener*>(nullptr)));
    // Destroying a registered listener unregisters it.
  }
  std::vector<std::string> opcodes;
  for (const auto& command : s_bridge->Received(from)) {
    if (command.opcode == "register" || command.opcode == "unregister") {
      opcodes.push_back(command.opcode);
    }
  }
  EXPECT_THAT(opcodes, ElementsAre("register", "unregister"));

  // Made before the main object: no Java object, registration fails with 318, no bridge call.
  CQRKFactory::InvalidateQRKMain();
  StartRuntime(false);
  {
    NodeRecorder early;
    EXPECT_FALSE(early.IsValid());
    m_main = CQRKFactory::CreateQRKMain(CStringVariant(""), CStringVariant(LogPath().c_str()), 3);
    ASSERT_NE(nullptr, m_main);
    m_main->EnableExceptions(false);
    const int registering = NextSeq();
    EXPECT_FALSE(m_main->RegisterListener(&early));
    EXPECT_EQ(318, LastError().GetErrorCode());
    EXPECT_TRUE(OpcodesBesidesShutdown(registering).empty());
  }
}

TEST_F(Notifications, TheRuntimesShutdownUnregistersListenersThatStillLive) {
  auto listener = std::make_unique<NodeRecorder>();
  ASSERT_TRUE(m_main->RegisterListener(listener.get()));
  const int from = NextSeq();
  CQRKFactory::InvalidateQRKMain();
  EXPECT_EQ(1, CountOpcode(from, "unregister"));
  // Its destructor, later, finds no runtime and sends nothing.
  const int after = NextSeq();
  listener.reset();
  EXPECT_TRUE(OpcodesBesidesShutdown(after).empty());
}

TEST_F(Notifications, IsAffectedNodeRefusesANodeWithoutJavaObject) {
  struct Asking : CNodeListener {
    int answer = -1;
    int error = 0;
    void NodeAdded(CNodeEvent& e) override {
      CNode none;
      answer = e.IsAffectedNode(none);
      error = CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode();
    }
  } listener;
  HandlerProxy list(NewRemoteList());
  ASSERT_TRUE(m_main->RegisterListener(&listener));
  const int from = NotifyDuringCall(list, listener, 11);
  EXPECT_EQ(0, listener.answer);
  EXPECT_EQ(308, listener.error);
  EXPECT_THAT(AnyMethodsCalled(from), Not(Contains("isAffectedNode")));
}

}  // namespace
}  // namespace vyrqrk::testing
