// The reconnect rule against the reference bridge: a retry never sends again a request that the
// bridge may have carried out, so a connection that breaks after a request went out is reported
// with its code, while one that the bridge closed while it idled in the pool is replaced before
// anything is written on it; a restarted bridge's new session fails the old handles with 319
// without sending them or their releases; a response handler survives a lost connection; a
// nested call whose connection broke is neither repeated on it nor given another.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/winsock.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "tests/qrk_proxies_integration/ServerTestSupport.h"
#include "transport/CVyrSocket.h"
#include "transport/CVyrTPConnection.h"
#include "transport/CVyrTPSocketConnection.h"

namespace vyrqrk::testing {
namespace {

namespace ws = zembrix::platform::winsock;
using zembrix::refbridge::ReceivedCommand;
using zembrix::refbridge::Steps;

constexpr std::int32_t kInvalidSession = 319;
const CStringVariant kContext("CTest::Run()\n");

bool IsConnectionCode(std::int32_t code) { return code >= 200 && code <= 299; }

// Returns once the bridge's end of the connection has closed or reset it, as seen from here (a
// bound on blocking I/O, not a sleep): the next call then finds it so before writing.
void WaitUntilClosedByBridge(CVyrConnection* connection) {
  auto* transport = dynamic_cast<Vyr::CVyrTPSocketConnection*>(connection->GetTPConnection());
  ASSERT_NE(nullptr, transport);
  const ws::SOCKET socket = transport->GetSocket()->GetSocketHandle();
  ws::fd_set set;
  ws::FdZero(&set);
  ws::FdSet(socket, &set);
  ws::timeval timeout{30, 0};
  ASSERT_EQ(1, ws::select(static_cast<int>(socket) + 1, &set, nullptr, nullptr, &timeout));
}

// A cheap round trip on the connection: "valueOf" of java.lang.Integer.
CJObjectPtr Ask(CVyrConnection* connection, std::int32_t value) {
  return CallStaticMethod(connection, SharedJniMethod<JniMethod::eValueOf>(),
                          JavaClassName(JavaClass::eInteger), CVyrJniVariant(value));
}

// The pooled connection of the next call, after its last command was answered and the bridge
// then closed it; it is back in the pool, idle.
CVyrConnection* PooledConnectionClosedByTheBridge(zembrix::refbridge::RefBridge& bridge) {
  CAutoConnection holder;
  CVyrConnection* connection = holder.GetConnection();
  bridge.Script("execstatic/valueOf", Steps().DropAfter());
  EXPECT_TRUE(Ask(connection, 1).IsValid()) << "answered in full";
  WaitUntilClosedByBridge(connection);
  return connection;
}

int Calls(const std::vector<ReceivedCommand>& commands, const std::string& method) {
  int count = 0;
  for (const ReceivedCommand& command : commands) {
    const auto* name = command.Find("methodname");
    count += name != nullptr && name->value == method;
  }
  return count;
}

std::set<int> ConnectionsOf(const std::vector<ReceivedCommand>& commands,
                            const std::string& method) {
  std::set<int> connections;
  for (const ReceivedCommand& command : commands) {
    const auto* name = command.Find("methodname");
    if (name != nullptr && name->value == method) connections.insert(command.connection);
  }
  return connections;
}

// ---- a state-changing server command: the check-in of a folder

class CheckinAcrossBrokenConnections : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (s_bridge == nullptr) GTEST_SKIP();
    m_project = m_main->ConnectToProject(CStringVariant("localhost"), CStringVariant("Newsroom"),
                                         CStringVariant("EDITOR"), CStringVariant("SECRET"));
    ASSERT_TRUE(m_project.IsConnected());
    std::ofstream(m_drive.Posix("take.bin"), std::ios::binary) << "take one";
  }
  void TearDown() override {
    if (s_bridge != nullptr) m_project.Logout();
    m_project = CProjectNode();
    ServerTest::TearDown();
  }

  // KvCheckinFolderCmd of the local file into the project's media folder; the node it answers.
  CVariant CheckIn() {
    CNode media = Node("Newsroom", "media");
    CCommandObject command(
        CStringVariant("com.korvane.guildhall.ztplugins.interfaces.KvCheckinFolderCmd"));
    const std::string windows =
        zembrix::refbridge::RefBridge::ClientPath(m_drive.Posix("take.bin"));
    command.Set(CStringVariant("BinaryFile"), CStringVariant(windows.c_str()));
    return media.RunCommand(nullptr, command);
  }
  // The server's nodes named take.bin in the folder, read back from its project tree.
  int CheckedInFiles() {
    int files = 0;
    for (const std::string& line : s_bridge->Listing("TREE Newsroom")) {
      files += line.rfind("media/take.bin ", 0) == 0;
    }
    return files;
  }

  CProjectNode m_project;
};

TEST_F(CheckinAcrossBrokenConnections, ABreakAfterTheAnswerIsReportedAndNotSentAgain) {
  // The bridge answers the check-in (a node comes back) and then closes: the connection breaks
  // on the next command of the same call, while its answer is converted.
  s_bridge->Script("execmethod/execute", Steps().DropAfter());
  const int mark = Mark();
  const CVariant result = CheckIn();
  EXPECT_TRUE(IsConnectionCode(LastCode())) << LastCode();
  EXPECT_EQ(1, Calls(Since(mark), "execute")) << "the check-in went out once";
  EXPECT_EQ(1, CheckedInFiles());
  EXPECT_EQ(0, Count(LogText(), "Reconnecting..."));
}

TEST_F(CheckinAcrossBrokenConnections, AConnectionClosedBeforeTheRequestIsReplacedAndGoesThrough) {
  CVyrConnection* closed = PooledConnectionClosedByTheBridge(*s_bridge);
  const std::int32_t closedId = closed->GetConnectionId();
  const int mark = Mark();
  const CVariant result = CheckIn();
  EXPECT_EQ(0, LastCode());
  EXPECT_EQ(QRKObjectType::eNode, result.GetType());
  const std::vector<ReceivedCommand> since = Since(mark);
  EXPECT_EQ(1, Calls(since, "execute"));
  EXPECT_EQ(1, CheckedInFiles());
  // Replaced before the call wrote anything: no retry was needed.
  EXPECT_EQ(0, Count(LogText(), "Reconnecting..."));
  CAutoConnection now;
  ASSERT_NE(nullptr, now.GetConnection());
  EXPECT_NE(closedId, now.GetConnection()->GetConnectionId());
}

// ---- the runners' rule, with a plain remote call

// Once a test's handles went, the bridge holds nothing of it.
void ExpectBridgeHoldsNothing(zembrix::refbridge::RefBridge& bridge) {
  if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
    // A release never makes a connection: the flush needs one held.
    CAutoConnection carrier;
    carrier.GetConnection();
    manager->FlushBulkRelease();
  }
  for (const auto& object : bridge.Objects()) {
    ADD_FAILURE() << "still held: " << object.objectId << " " << object.javaClass;
  }
}

class ReconnectRule : public BridgeTest {
 protected:
  void TearDown() override {
    if (s_bridge != nullptr) ExpectBridgeHoldsNothing(*s_bridge);
    BridgeTest::TearDown();
  }

  // toString of the proxy's remote list, as proxy calls make it.
  static void AskToString(CVyrConnection* connection, CTolvexBaseObject* proxy) {
    static_cast<TestProxy*>(proxy)->GetHandle()->CallMethod(
        connection, SharedJniMethod<JniMethod::eToString>());
  }
};

TEST_F(ReconnectRule, AFailureAfterTheRequestWentOutIsReportedWithoutARetry) {
  StartRuntime(false);
  TestProxy list = NewRemoteList();
  for (const Steps& broken : {Steps().Drop(), Steps().Reset()}) {
    SCOPED_TRACE(broken.Line());
    s_bridge->Clear();
    s_bridge->Script("execmethod/toString", broken);
    CountingExecutor executor;
    executor.body = AskToString;
    const std::size_t logged = LogText().size();
    list.ExceptionFrameworkConnection(kContext, &executor);
    const std::string log = LogText().substr(logged);
    EXPECT_EQ(1, executor.runs);
    EXPECT_TRUE(IsConnectionCode(LastError().GetErrorCode())) << LastError().GetErrorCode();
    EXPECT_THAT(Narrow(LastError().GetStackTrace()), ::testing::EndsWith("\tat CTest::Run()\n"));
    EXPECT_EQ(0, Count(log, "Reconnecting..."));
    EXPECT_EQ(0, Count(log, "Reconnect failed."));
    EXPECT_EQ(1, Calls(s_bridge->Received(), "toString"));
  }
  // The broken connections left the pool.
  EXPECT_EQ(0, CVyrConnectionManager::GetInstance()->GetPoolCount());
}

TEST_F(ReconnectRule, AConnectionTheBridgeClosedWhileIdleIsReplacedBeforeTheCall) {
  StartRuntime(false);
  TestProxy list = NewRemoteList();
  struct Row {
    const char* runner;
    std::function<void(CountingExecutor&)> run;
  };
  const Row rows[] = {
      {"proxy", [&](CountingExecutor& e) { list.ExceptionFrameworkConnection(kContext, &e); }},
      {"dispatcher", [&](CountingExecutor& e) { DispatchConnectionExecutor(kContext, &e); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.runner);
    CVyrConnection* closed = PooledConnectionClosedByTheBridge(*s_bridge);
    const std::int32_t closedId = closed->GetConnectionId();
    s_bridge->Clear();
    std::string text;
    CountingExecutor executor;
    executor.body = [&](CVyrConnection* connection, CTolvexBaseObject*) {
      EXPECT_NE(closedId, connection->GetConnectionId());
      text = Narrow(list.GetHandle()->CallMethod(connection,
                                                 SharedJniMethod<JniMethod::eToString>()));
    };
    row.run(executor);
    EXPECT_EQ("[]", text);
    EXPECT_EQ(1, executor.runs);
    EXPECT_EQ(0, LastError().GetErrorCode());
    EXPECT_EQ(1, Calls(s_bridge->Received(), "toString"));
    EXPECT_EQ(0, Count(LogText(), "Reconnecting..."));
    EXPECT_EQ(1, CVyrConnectionManager::GetInstance()->GetPoolCount());
  }
}

TEST_F(ReconnectRule, AWriteThatFailsBeforeItsFirstByteIsTriedOnceMore) {
  StartRuntime(false);
  TestProxy list = NewRemoteList();
  std::vector<std::int32_t> connections;
  CountingExecutor executor;
  executor.body = [&](CVyrConnection* connection, CTolvexBaseObject* proxy) {
    connections.push_back(connection->GetConnectionId());
    // The socket under the first attempt is gone before its request is written.
    if (executor.runs == 1) connection->GetTPConnection()->Close();
    AskToString(connection, proxy);
  };
  list.ExceptionFrameworkConnection(kContext, &executor);
  EXPECT_EQ(2, executor.runs);
  ASSERT_EQ(2u, connections.size());
  EXPECT_NE(connections[0], connections[1]);
  EXPECT_EQ(0, LastError().GetErrorCode());
  EXPECT_EQ(1, Count(LogText(), "Reconnecting..."));
  const std::set<int> used = ConnectionsOf(s_bridge->Received(), "toString");
  EXPECT_EQ(1u, used.size()) << "the request reached the bridge once";
}

TEST_F(ReconnectRule, ANestedCallWhoseConnectionBrokeIsNotRepeatedOnItNorGivenAnother) {
  StartRuntime(false);
  CountingExecutor outer, inner, further;
  // Fails as a broken socket does before anything was written: a call of its own would be
  // tried once more, but the outer call holds the broken connection.
  inner.body = [](CVyrConnection*, CTolvexBaseObject*) {
    throw CVyrInternalQRKException(CStringVariant("message"), CStringVariant("description"),
                                   Vyr::CVyrBSTR("Vyr::CVyrSocketIOException:\n"), 206);
  };
  further.body = [](CVyrConnection*, CTolvexBaseObject*) {};
  std::int32_t outerId = 0, innerCode = 0, furtherCode = 0;
  outer.body = [&](CVyrConnection* connection, CTolvexBaseObject*) {
    outerId = connection->GetConnectionId();
    DispatchConnectionExecutor(kContext, &inner);
    innerCode = LastError().GetErrorCode();
    DispatchConnectionExecutor(kContext, &further);
    furtherCode = LastError().GetErrorCode();
  };
  DispatchConnectionExecutor(kContext, &outer);
  EXPECT_EQ(1, inner.runs);
  EXPECT_EQ(206, innerCode);
  EXPECT_EQ(0, further.runs) << "no call runs on the broken connection";
  EXPECT_EQ(315, furtherCode);
  EXPECT_EQ(0, Count(LogText(), "Reconnecting..."));
  // The outer call's end deleted the broken connection; the thread's next call has a new one.
  CAutoConnection next;
  ASSERT_NE(nullptr, next.GetConnection());
  EXPECT_NE(outerId, next.GetConnection()->GetConnectionId());
  EXPECT_TRUE(Ask(next.GetConnection(), 3).IsValid());
}

// ---- a response handler whose connection is lost in a listener operation

class HandlerAfterALostConnection : public RemoteValueTest {
 protected:
  void TearDown() override {
    if (s_bridge != nullptr) ExpectBridgeHoldsNothing(*s_bridge);
    RemoteValueTest::TearDown();
  }
};

TEST_F(HandlerAfterALostConnection, TheLossIsReportedWithItsCodeAndTheHandlerStaysUsable) {
  Exceptions(false);
  struct Listener : COperationListener {} listener;
  struct Row {
    const char* operation;
    std::function<void(CResponseHandler&)> run;
  };
  const Row rows[] = {
      {"register", [&](CResponseHandler& h) { h.RegisterOperationListener(listener); }},
      {"unregister", [&](CResponseHandler& h) { h.UnregisterOperationListener(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.operation);
    CResponseHandler handler;
    handler.RegisterOperationListener(listener);
    ASSERT_EQ(0, m_main->GetLastError());
    const std::int64_t peer = ResponseHandlerAccess::PeerId(handler);
    s_bridge->Script("execmethod/removeOperationListener", Steps().Drop());
    const std::size_t logged = LogText().size();
    row.run(handler);
    EXPECT_TRUE(IsConnectionCode(m_main->GetLastError())) << m_main->GetLastError();
    EXPECT_EQ(0, Count(LogText().substr(logged), "Reconnecting..."));
    EXPECT_EQ(peer, ResponseHandlerAccess::PeerId(handler)) << "the internal is kept";
    // A later registration works, on a new connection.
    const int mark = Mark();
    handler.RegisterOperationListener(listener);
    EXPECT_EQ(0, m_main->GetLastError());
    EXPECT_THAT(CallsSince(mark), ::testing::ElementsAre("connect", "getsession",
                                                         "removeOperationListener",
                                                         "addOperationListener"));
  }
}

// ---- a restarted bridge: a new session, and the old handles with it

class RestartedBridge : public BridgeTest, public ::testing::WithParamInterface<bool> {
 protected:
  void Restart() {
    if (GetParam()) {
      s_bridge->RestartProcess();
    } else {
      s_bridge->Restart();
    }
  }
};

TEST_P(RestartedBridge, OldHandlesFailWith319AndNeitherThemNorTheirReleasesAreSent) {
  StartRuntime(false);
  TestProxy list = NewRemoteList();
  const std::int64_t oldId = list.GetHandle()->GetObjectId();
  const std::int32_t oldSession = list.GetHandle()->GetSessionId();
  CVyrConnection* pooled = nullptr;
  {
    CAutoConnection holder;
    pooled = holder.GetConnection();
  }
  Restart();
  WaitUntilClosedByBridge(pooled);
  s_bridge->Clear();
  // The first call finds the new session when it replaces the closed connection.
  EXPECT_EQ("", Narrow(list.ToString()));
  EXPECT_EQ(kInvalidSession, LastError().GetErrorCode());
  EXPECT_NE(oldSession, CVyrConnectionManager::GetInstance()->GetSessionId());
  // Every later call with a handle of the old session fails alike, before anything is sent.
  EXPECT_EQ("", Narrow(list.ToString()));
  EXPECT_EQ(kInvalidSession, LastError().GetErrorCode());
  EXPECT_EQ(0, Calls(s_bridge->Received(), "toString"));
  list = TestProxy();
  CVyrConnectionManager::GetInstance()->FlushBulkRelease();
  for (const auto& record : s_bridge->Releases()) {
    EXPECT_EQ(0, record.released) << "a release of " << record.objectId << " (old " << oldId
                                  << ") reached the new bridge";
  }
  for (const ReceivedCommand& command : s_bridge->Received()) {
    EXPECT_EQ(nullptr, command.Find("brelease")) << command.opcode;
  }
  // New objects belong to the new session and work.
  TestProxy fresh = NewRemoteList();
  EXPECT_NE(oldSession, fresh.GetHandle()->GetSessionId());
  EXPECT_EQ("[]", Narrow(fresh.ToString()));
  EXPECT_EQ(0, LastError().GetErrorCode());
  fresh = TestProxy();
  CVyrConnectionManager::GetInstance()->FlushBulkRelease();
  EXPECT_TRUE(s_bridge->Objects().empty());
}

INSTANTIATE_TEST_SUITE_P(InPlaceAndAsANewProcess, RestartedBridge, ::testing::Bool());

}  // namespace
}  // namespace vyrqrk::testing
