// The connection manager against the reference bridge: one pooled connection per calling
// thread, the session rule, remote releases riding on commands and in one bulk call, and
// connections that break in the middle of a call.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/environment.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "tests/refbridge/BridgeSuite.h"
#include "tests/refbridge/RefBridge.h"

namespace {

using namespace vyrqrk;
using zembrix::refbridge::BridgeRelease;
using zembrix::refbridge::BridgeSuite;
using zembrix::refbridge::RefBridge;
using zembrix::refbridge::Steps;

std::string Narrow(const CStringVariant& text) {
  CStringVariant copy(text);
  const char* utf8 = copy.GetBufferUTF8(nullptr);
  return utf8 == nullptr ? std::string() : utf8;
}

template <class F>
std::int32_t CodeOf(F&& statement) {
  try {
    statement();
  } catch (const CVyrInternalExceptionBase& e) {
    return e.GetCode();
  }
  return 0;
}

// A cheap round trip on the connection: "valueOf" of java.lang.Integer.
CJObjectPtr Ask(CVyrConnection* connection, std::int32_t value) {
  return CallStaticMethod(connection, SharedJniMethod<JniMethod::eValueOf>(),
                          JavaClassName(JavaClass::eInteger), CVyrJniVariant(value));
}

// Runs body on a thread of its own and waits for it.
template <class F>
void OnOtherThread(F&& body) {
  std::thread thread(std::forward<F>(body));
  thread.join();
}

// Threads that each take a connection and hold it until they are let go.
class BusyThreads {
 public:
  explicit BusyThreads(int count) : m_done(count, false) {
    for (int i = 0; i < count; ++i) {
      m_threads.emplace_back([this, i] {
        CAutoConnection connection;
        CVyrConnection* held = connection.GetConnection();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held.push_back(held);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_done[i]; });
      });
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_held.size() == m_done.size(); });
  }
  ~BusyThreads() {
    for (std::size_t i = 0; i < m_done.size(); ++i) Let(static_cast<int>(i));
  }
  BusyThreads(const BusyThreads&) = delete;
  BusyThreads& operator=(const BusyThreads&) = delete;

  // What the threads took, in the order they took it.
  std::vector<CVyrConnection*> Held() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
  }
  // Thread i gives its connection back and ends.
  void Let(int i) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done[i] = true;
    }
    m_changed.notify_all();
    if (m_threads[i].joinable()) m_threads[i].join();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<bool> m_done;
  std::vector<CVyrConnection*> m_held;
  std::vector<std::thread> m_threads;
};

class ConnectionManager : public BridgeSuite {
 protected:
  void SetUp() override {
    BridgeSuite::SetUp();
    if (IsSkipped()) return;
    SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(s_bridge->Port()).c_str());
    SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_SERVER", nullptr);
    CVyrConnectionManager::CreateInstance(CStringVariant(""));
    m_manager = CVyrConnectionManager::GetInstance();
  }
  // The manager's shutdown sends what is still queued: by then every object a test was handed
  // has been released exactly once and the bridge holds none.
  void TearDown() override {
    CVyrConnectionManager::DeleteInstance();
    SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_PORT", nullptr);
    if (s_bridge == nullptr) return;
    for (const BridgeRelease& release : s_bridge->Releases()) {
      EXPECT_EQ(release.handedOut, release.released) << "object " << release.objectId;
    }
    EXPECT_TRUE(s_bridge->Objects().empty());
  }

  // New remote objects, each handed out once.
  std::vector<CJObjectPtr> MakeObjects(CVyrConnection* connection, int count) {
    std::vector<CJObjectPtr> objects;
    for (int i = 0; i < count; ++i) objects.push_back(connection->NewObject("java.util.ArrayList"));
    return objects;
  }

  // Every object the bridge handed out was released exactly once and none is left, once what
  // is still queued has been sent.
  void ExpectEverythingReleasedOnce() {
    m_manager->FlushBulkRelease();
    for (const BridgeRelease& release : s_bridge->Releases()) {
      EXPECT_EQ(release.handedOut, release.released) << "object " << release.objectId;
    }
    EXPECT_TRUE(s_bridge->Objects().empty());
  }

  CVyrConnectionManager* m_manager = nullptr;
};

// ---- one connection per thread

TEST_F(ConnectionManager, NestedCallsOfOneThreadShareItsConnection) {
  EXPECT_EQ(1, m_manager->GetPoolCount());
  CVyrConnection* outer = m_manager->GetConnection();
  CVyrConnection* inner = m_manager->GetConnection();
  ASSERT_NE(nullptr, outer);
  EXPECT_EQ(outer, inner);
  EXPECT_EQ(1, m_manager->GetPoolCount());  // the first connection, made by the manager
  m_manager->ReleaseConnection(inner->GetConnectionId());
  // Still bound: another thread gets a connection of its own.
  CVyrConnection* other = nullptr;
  OnOtherThread([&] {
    other = m_manager->GetConnection();
    m_manager->ReleaseConnection(other->GetConnectionId());
  });
  EXPECT_NE(outer, other);
  m_manager->ReleaseConnection(outer->GetConnectionId());
  // Both free now: the last freed goes first.
  EXPECT_EQ(outer, m_manager->GetConnection());
  EXPECT_EQ(2, m_manager->GetPoolCount());
  m_manager->ReleaseConnection(outer->GetConnectionId());
}

TEST_F(ConnectionManager, FreedConnectionsAreHandedOutLastInFirstOut) {
  CVyrConnection* first = m_manager->GetConnection();
  CVyrConnection* second = nullptr;
  OnOtherThread([&] {
    second = m_manager->GetConnection();
    m_manager->ReleaseConnection(second->GetConnectionId());
  });
  ASSERT_NE(first, second);
  m_manager->ReleaseConnection(first->GetConnectionId());
  // Freed second, then first: the next thread gets first, the one after it second.
  BusyThreads busy(1);
  EXPECT_EQ(first, busy.Held()[0]);
  CAutoConnection mine;
  EXPECT_EQ(second, mine.GetConnection());
  EXPECT_EQ(2, m_manager->GetPoolCount());
}

TEST_F(ConnectionManager, NoConnectionAboveTheMaximum) {
  m_manager->SetMaxNumberOfConnections(1);
  EXPECT_EQ(5, m_manager->GetMaxNumberOfConnections());
  {
    BusyThreads busy(5);
    const std::vector<CVyrConnection*> held = busy.Held();
    EXPECT_EQ(5u, std::set<CVyrConnection*>(held.begin(), held.end()).size());
    EXPECT_EQ(0, std::count(held.begin(), held.end(), nullptr));
    // Every connection busy: none for this thread, at once.
    EXPECT_EQ(nullptr, m_manager->GetConnection());
    EXPECT_EQ(5, m_manager->GetPoolCount());
  }
  CAutoConnection mine;
  EXPECT_NE(nullptr, mine.GetConnection());
}

TEST_F(ConnectionManager, ABusyConnectionAboveALoweredMaximumIsClosedWhenGivenBack) {
  BusyThreads busy(7);
  EXPECT_EQ(7, m_manager->GetPoolCount());
  // None is idle, so lowering the maximum closes nothing yet.
  m_manager->SetMaxNumberOfConnections(5);
  EXPECT_EQ(7, m_manager->GetPoolCount());
  const int before = static_cast<int>(s_bridge->Received().size());
  busy.Let(0);
  busy.Let(1);
  EXPECT_EQ(5, m_manager->GetPoolCount());
  // The shutdown is one-way: the bridge may log it after the client has moved on.
  EXPECT_TRUE(s_bridge->WaitReceived(before + 2));
  const auto received = s_bridge->Received(before + 1);
  EXPECT_EQ(2, std::count_if(received.begin(), received.end(),
                             [](const auto& command) { return command.opcode == "shutdown"; }));
  // At the maximum, the next one given back stays pooled, free.
  busy.Let(2);
  EXPECT_EQ(5, m_manager->GetPoolCount());
}

TEST_F(ConnectionManager, SixteenThreadsAtOnceNeitherLoseNorShareAConnection) {
  // Enough for every thread, then fewer than the threads (the idle surplus is closed).
  for (std::int32_t maximum : {30, 5}) {
    SCOPED_TRACE(maximum);
    m_manager->SetMaxNumberOfConnections(maximum);
    std::mutex mutex;
    std::set<CVyrConnection*> inUse;
    std::atomic<int> shared{0};
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
      threads.emplace_back([&, t] {
        for (int call = 0; call < 5; ++call) {
          CAutoConnection holder;
          CVyrConnection* connection = nullptr;
          while ((connection = holder.GetConnection()) == nullptr) std::this_thread::yield();
          {
            std::lock_guard<std::mutex> lock(mutex);
            if (!inUse.insert(connection).second) ++shared;
          }
          // A nested call of the same thread gets the same connection.
          CAutoConnection nested;
          if (nested.GetConnection() != connection) ++shared;
          CJObjectPtr value = Ask(connection, t * 100 + call);
          if (value.IsValid()) ++answered;
          {
            std::lock_guard<std::mutex> lock(mutex);
            inUse.erase(connection);
          }
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, shared.load());
    EXPECT_EQ(80, answered.load());
    // At most one connection per thread, and none above the maximum once it is lowered.
    EXPECT_LE(m_manager->GetPoolCount(), std::min(maximum, 16));
  }
  ExpectEverythingReleasedOnce();
}

TEST_F(ConnectionManager, ANotificationConnectionBelongsToItsCallerAndIsNeverPooled) {
  const int before = static_cast<int>(s_bridge->Received().size());
  std::unique_ptr<CVyrConnection> notifications(
      m_manager->CreateConnection(CVyrConnection::kNotificationConnection));
  ASSERT_NE(nullptr, notifications);
  EXPECT_EQ(CVyrConnection::kNotificationConnection, notifications->GetConnectionType());
  EXPECT_EQ(1, m_manager->GetPoolCount());
  EXPECT_EQ(m_manager->GetSessionId(), notifications->GetSessionId());
  ASSERT_TRUE(s_bridge->WaitReceived(before + 2));
  const auto received = s_bridge->Received(before + 1);
  ASSERT_EQ(2u, received.size());
  EXPECT_EQ("notificati", received[0].opcode);
  EXPECT_EQ("getsession", received[1].opcode);
  // Its id is not one of the pool's: this thread still gets the pooled connection.
  CAutoConnection command;
  ASSERT_NE(nullptr, command.GetConnection());
  EXPECT_NE(notifications->GetConnectionId(), command.GetConnection()->GetConnectionId());
}

// ---- session

TEST_F(ConnectionManager, EveryConnectionSharesTheSessionOfTheFirst) {
  EXPECT_EQ(s_bridge->Session(), m_manager->GetSessionId());
  CAutoConnection first;
  ASSERT_NE(nullptr, first.GetConnection());
  CVyrConnection* second = nullptr;
  OnOtherThread([&] {
    second = m_manager->GetConnection();
    m_manager->ReleaseConnection(second->GetConnectionId());
  });
  EXPECT_EQ(s_bridge->Session(), second->GetSessionId());
  EXPECT_EQ(2, m_manager->GetPoolCount());
  // They share one reference manager, held by the manager and by each connection.
  EXPECT_EQ(m_manager->GetRefManager(), second->GetRefManager());
  EXPECT_EQ(3, m_manager->GetRefManager()->GetRefCount());
}

TEST_F(ConnectionManager, TenConnectionsClosedByTheBridgeLeaveNoManager) {
  CVyrConnectionManager::DeleteInstance();
  // A bridge that closes every new connection before it answers its session: code 208 each
  // time, ten chances, then the failure itself; no half-made manager stays behind.
  for (int attempts : {9, 10}) {
    SCOPED_TRACE(attempts);
    s_bridge->Clear();
    for (int i = 0; i < attempts; ++i) s_bridge->Script("getsession", Steps().Drop());
    const std::int32_t code =
        CodeOf([&] { CVyrConnectionManager::CreateInstance(CStringVariant("")); });
    std::int32_t sessionQuestions = 0;
    for (const auto& command : s_bridge->Received()) sessionQuestions += command.opcode == "getsession";
    if (attempts < CVyrConnectionManager::kConstructionAttempts) {
      EXPECT_EQ(0, code);
      ASSERT_NE(nullptr, CVyrConnectionManager::GetInstance());
      EXPECT_EQ(s_bridge->Session(), CVyrConnectionManager::GetInstance()->GetSessionId());
      EXPECT_EQ(attempts + 1, sessionQuestions);
    } else {
      EXPECT_EQ(208, code);
      EXPECT_EQ(nullptr, CVyrConnectionManager::GetInstance());
      EXPECT_EQ(attempts, sessionQuestions);
    }
    CVyrConnectionManager::DeleteInstance();
  }
  s_bridge->Clear();
}

TEST_F(ConnectionManager, ANewBridgeSessionFailsTheConnectionOnce) {
  const std::int32_t before = m_manager->GetSessionId();
  CAutoConnection first;  // so that other threads need new connections
  ASSERT_NE(nullptr, first.GetConnection());
  const std::int32_t renewed = s_bridge->NewSession();
  ASSERT_NE(before, renewed);
  std::int32_t code = 0;
  OnOtherThread([&] { code = CodeOf([&] { m_manager->GetConnection(); }); });
  EXPECT_EQ(319, code);
  // The failed connection is gone; the manager now holds the new session, so the next one
  // succeeds.
  EXPECT_EQ(1, m_manager->GetPoolCount());
  EXPECT_EQ(renewed, m_manager->GetSessionId());
  EXPECT_LE(renewed, CVyrConnection::GetLastSessionId());
  OnOtherThread([&] {
    code = CodeOf([&] {
      CAutoConnection connection;
      EXPECT_NE(nullptr, connection.GetConnection());
    });
  });
  EXPECT_EQ(0, code);
  EXPECT_EQ(2, m_manager->GetPoolCount());
}

// ---- remote releases

TEST_F(ConnectionManager, ReleasesRideOnTheNextCommandFromFortyOn) {
  CAutoConnection holder;
  CVyrConnection* connection = holder.GetConnection();
  std::vector<CJObjectPtr> objects = MakeObjects(connection, 40);
  const std::int32_t mark = static_cast<std::int32_t>(s_bridge->Received().size());
  objects.resize(1);  // 39 last handles go: queued, nothing sent
  EXPECT_EQ(39, m_manager->GetBulkReleaseManager()->GetPendingCount());
  // The answers are kept, so that their own releases do not join the queue.
  CJObjectPtr first = Ask(connection, 1);
  auto received = s_bridge->Received(mark + 1);
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ(nullptr, received[0].Find("brelease"));
  objects.clear();  // the 40th
  CJObjectPtr second = Ask(connection, 2);
  received = s_bridge->Received(mark + 2);
  ASSERT_EQ(1u, received.size());
  const auto* list = received[0].Find("brelease");
  ASSERT_NE(nullptr, list);
  EXPECT_EQ("objinfo", list->type);
  EXPECT_EQ(40, std::count(list->value.begin(), list->value.end(), ',') + 1);
  EXPECT_EQ(0, m_manager->GetBulkReleaseManager()->GetPendingCount());
  first.ReleaseInternal();
  second.ReleaseInternal();
  ExpectEverythingReleasedOnce();
}

TEST_F(ConnectionManager, TheSixtiethReleaseSendsOneBulkCallWhoseOwnListIsEmpty) {
  CAutoConnection holder;
  CVyrConnection* connection = holder.GetConnection();
  std::vector<CJObjectPtr> objects = MakeObjects(connection, 60);
  const std::int32_t mark = static_cast<std::int32_t>(s_bridge->Received().size());
  objects.clear();
  const auto received = s_bridge->Received(mark + 1);
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ("execstatic", received[0].opcode);
  ASSERT_NE(nullptr, received[0].Find("methodname"));
  EXPECT_EQ("bulkRelease", received[0].Find("methodname")->value);
  EXPECT_EQ("net.vyr.console.qrk.QRKHelper", received[0].Find("classname")->value);
  const auto* piggyBacked = received[0].Find("brelease");
  ASSERT_NE(nullptr, piggyBacked);
  EXPECT_EQ(60, std::count(piggyBacked->value.begin(), piggyBacked->value.end(), ',') + 1);
  const auto* own = received[0].Find("arg1");
  ASSERT_NE(nullptr, own);
  EXPECT_EQ("objinfo", own->type);
  EXPECT_EQ("", own->value);
  EXPECT_EQ(0, m_manager->GetBulkReleaseManager()->GetPendingCount());
  ExpectEverythingReleasedOnce();
}

TEST_F(ConnectionManager, AReleaseNeverMakesAConnection) {
  m_manager->SetMaxNumberOfConnections(5);
  std::vector<CJObjectPtr> objects;
  {
    CAutoConnection holder;
    objects = MakeObjects(holder.GetConnection(), 60);
  }
  {
    // Every pooled connection is busy on another thread; this thread has none.
    BusyThreads busy(5);
    const std::int32_t pooled = m_manager->GetPoolCount();
    objects.clear();  // the 60th release finds no connection to flush on
    EXPECT_EQ(pooled, m_manager->GetPoolCount());
    EXPECT_EQ(60, m_manager->GetBulkReleaseManager()->GetPendingCount());
  }
  // The queue rides on the next command.
  CAutoConnection holder;
  CJObjectPtr answer = Ask(holder.GetConnection(), 3);
  EXPECT_EQ(0, m_manager->GetBulkReleaseManager()->GetPendingCount());
  answer.ReleaseInternal();
  ExpectEverythingReleasedOnce();
}

TEST_F(ConnectionManager, HandlesReleasedInDestructorsNeverThrowWhenTheBulkCallFails) {
  CAutoConnection holder;
  CVyrConnection* connection = holder.GetConnection();
  s_bridge->Script("execstatic/bulkRelease",
                   Steps().Exception("java.lang.IllegalStateException", "not now"));
  {
    // The 60th handle's destructor sends the failing call; nothing of it escapes.
    std::vector<CJObjectPtr> objects = MakeObjects(connection, 60);
  }
  // The records rode in the failed call's own release list, so none waits and none is lost.
  EXPECT_EQ(0, m_manager->GetBulkReleaseManager()->GetPendingCount());
  ExpectEverythingReleasedOnce();
}

TEST_F(ConnectionManager, TheObjectOfAConditionalSetPropertiesFailureIsHeldAndReleasedOnce) {
  CAutoConnection holder;
  CVyrConnection* connection = holder.GetConnection();
  const std::int64_t failed = s_bridge->Seed("java.util.ArrayList");
  s_bridge->Script("execstatic",
                   Steps().Exception("net.vyr.Tolvex.commands.ConditionalSetPropertiesCommand$"
                                     "ConditionalSetPropertiesFailedException",
                                     "conflict",
                                     {"objectid=" + std::to_string(failed),
                                      "sessionid=" + std::to_string(s_bridge->Session())}));
  try {
    Ask(connection, 9);
    ADD_FAILURE() << "no exception";
  } catch (const CVyrInternalJavaException& e) {
    EXPECT_EQ(535, e.GetCode());
    ASSERT_TRUE(e.GetObjectReference().IsValid());
    EXPECT_EQ(failed, e.GetObjectReference()->GetObjectId());
    EXPECT_EQ(s_bridge->Session(), e.GetObjectReference()->GetSessionId());
  }
  ExpectEverythingReleasedOnce();
}

TEST_F(ConnectionManager, AFailedBulkReleaseLeavesTheNextFlushFreeToSend) {
  CAutoConnection holder;
  CVyrConnection* connection = holder.GetConnection();
  std::vector<CJObjectPtr> objects = MakeObjects(connection, 5);
  objects.clear();
  s_bridge->Script("execstatic/bulkRelease",
                   Steps().Exception("java.lang.IllegalStateException", "not now"));
  EXPECT_NE(0, CodeOf([&] { m_manager->GetBulkReleaseManager()->Flush(); }));
  // Five records are below the carrying margin, so they are still queued; the next flush sends
  // them instead of taking the failed one for still running.
  EXPECT_EQ(5, m_manager->GetBulkReleaseManager()->GetPendingCount());
  EXPECT_EQ(5, m_manager->GetBulkReleaseManager()->Flush());
  EXPECT_EQ(0, m_manager->GetBulkReleaseManager()->GetPendingCount());
  ExpectEverythingReleasedOnce();
}

// ---- object queries

TEST_F(ConnectionManager, ObjectTypeAndClassHierarchyOfARemoteObject) {
  CAutoConnection holder;
  CVyrConnection* connection = holder.GetConnection();
  CJObjectPtr text = connection->NewObject("java.lang.String", "T", CVyrJniVariant("x"));
  EXPECT_EQ(19, connection->GetObjectInfo(text));
  const std::string hierarchy = Narrow(connection->GetClassHierarchy(text));
  EXPECT_EQ(0u, hierarchy.find("java.lang.String;")) << hierarchy;
  EXPECT_NE(std::string::npos, hierarchy.find("java.lang.Object")) << hierarchy;
  CJObjectPtr list = connection->NewObject("java.util.ArrayList");
  EXPECT_EQ(10, connection->GetObjectInfo(list));
}

TEST_F(ConnectionManager, TheHelperKeepsTheShutdownTimeoutOfEachSession) {
  CAutoConnection holder;
  CVyrConnection* connection = holder.GetConnection();
  const CStringVariant& helper = JavaClassName(JavaClass::eQRKHelper);
  const CVyrJniVariant session(connection->GetSessionId());
  const CVyrJniVariant other(connection->GetSessionId() + 1);
  CallStaticMethod(connection, SharedJniMethod<JniMethod::eSetShutdownTimeout>(), helper, session,
                   CVyrJniVariant(std::int64_t{90000}));
  EXPECT_EQ(90000, CallStaticMethod(connection,
                                    SharedJniMethod<JniMethod::eGetShutdownTimeout>(), helper,
                                    session));
  EXPECT_EQ(0, CallStaticMethod(connection, SharedJniMethod<JniMethod::eGetShutdownTimeout>(),
                                helper, other));
}

// ---- broken connections

TEST_F(ConnectionManager, ADroppedOrResetConnectionFailsTheCallAndTheNextGetsANewOne) {
  for (const Steps& broken : {Steps().Drop(), Steps().Reset()}) {
    SCOPED_TRACE(broken.Line());
    CAutoConnection holder;
    CVyrConnection* connection = holder.GetConnection();
    const std::int32_t id = connection->GetConnectionId();
    s_bridge->Script("execstatic", broken);
    // The bridge's end closing or resetting the stream: the socket shutdown failure.
    EXPECT_EQ(208, CodeOf([&] { Ask(connection, 4); }));
    // What the exception framework does with a connection error: the broken connection is
    // dropped (deleted at once: no outer call uses it) and the call goes on with a new one.
    m_manager->CloseConnection(id, false);
    CAutoConnection next;
    ASSERT_NE(nullptr, next.GetConnection());
    EXPECT_NE(id, next.GetConnection()->GetConnectionId());
    EXPECT_TRUE(Ask(next.GetConnection(), 5).IsValid());
    // Giving the dropped one back touches neither it nor the thread's new connection, which
    // stays bound: another thread does not get it.
    holder.SetConnection(nullptr);
    CVyrConnection* other = nullptr;
    OnOtherThread([&] {
      CAutoConnection theirs;
      other = theirs.GetConnection();
    });
    EXPECT_NE(next.GetConnection(), other);
  }
}

TEST_F(ConnectionManager, ANestedCallsBrokenConnectionLivesUntilTheOuterCallEnds) {
  CAutoConnection outer;
  CVyrConnection* connection = outer.GetConnection();
  const std::int32_t id = connection->GetConnectionId();
  {
    CAutoConnection inner;
    ASSERT_EQ(connection, inner.GetConnection());
    s_bridge->Script("execstatic", Steps().Drop());
    EXPECT_NE(0, CodeOf([&] { Ask(inner.GetConnection(), 6); }));
    m_manager->CloseConnection(id, false);
  }
  // The outer call still holds it: closed, not deleted.
  EXPECT_FALSE(connection->IsConnected());
  EXPECT_NE(0, CodeOf([&] { Ask(connection, 7); }));
  outer.SetConnection(nullptr);
  CAutoConnection next;
  ASSERT_NE(nullptr, next.GetConnection());
  EXPECT_NE(id, next.GetConnection()->GetConnectionId());
  EXPECT_TRUE(Ask(next.GetConnection(), 8).IsValid());
}

}  // namespace
