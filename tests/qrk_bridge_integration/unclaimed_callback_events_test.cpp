// The event object of a callback or notification against the reference bridge, however its
// dispatch ends: no listener under the id, a method id no callback has, a listener that throws,
// a nested call that breaks the stream. The answer the bridge gets stays what it was; the event
// object the bridge handed out is released exactly once.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CVyrBSTR.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/jobject.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/CVyrJniEventListener.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "tests/refbridge/BridgeSuite.h"
#include "tests/refbridge/RefBridge.h"

namespace {

using namespace vyrqrk;
using zembrix::refbridge::BridgeRelease;
using zembrix::refbridge::BridgeSuite;
using zembrix::refbridge::RefBridge;
using zembrix::refbridge::Steps;

constexpr const char* kProbe = "zembrix.refbridge.testing.Probe";
constexpr std::int64_t kNobodysListener = 987654321;

// What a listener does with the callback it is given.
enum class Behaviour { kAnswers, kThrowsForeign, kThrowsLibraryFailure, kBreaksTheStream };

class ScriptedListener : public CVyrJniEventListener {
 public:
  using CVyrJniEventListener::CVyrJniEventListener;
  std::int32_t OnOperationFinished(jobject*, CVyrConnection* connection) override {
    ++calls;
    switch (behaviour) {
      case Behaviour::kAnswers:
        return 0;
      case Behaviour::kThrowsForeign:
        throw 42;
      case Behaviour::kThrowsLibraryFailure:
        throw CVyrInternalQRKException(30, 86, Vyr::CVyrBSTR("ScriptedListener\n"), 316);
      case Behaviour::kBreaksTheStream:
        connection->NewObject(kProbe);  // scripted to drop the connection
        return 0;
    }
    return 0;
  }
  Behaviour behaviour = Behaviour::kAnswers;
  int calls = 0;
};

struct NodeListener : CNodeListener {
  bool throws = false;
  int calls = 0;
  void NodeAdded(CNodeEvent&) override {
    ++calls;
    if (throws) throw 7;
  }
};

class UnclaimedCallbackEvents : public BridgeSuite {
 protected:
  void SetUp() override {
    BridgeSuite::SetUp();
    if (IsSkipped()) return;
    // Without a connection manager no bulk call can be sent: at threshold 1 every queued record
    // rides on the next command.
    CBulkReleaseManager::SetActive(&m_releases);
    m_refManager = new CVyrRefManager();
    m_refManager->AddRef();
    Reconnect();
  }
  void TearDown() override {
    if (m_refManager == nullptr) return;
    m_refManager->DeleteAllEventListeners();
    CarryReleases();
    m_connection.reset();
    CBulkReleaseManager::SetActive(nullptr);
    m_refManager->Release();
    // A listener's failure is logged through the handler, made on first use.
    CVyrExceptionHandler::DeleteInstance();
    EXPECT_EQ(0, m_releases.GetPendingCount());
    for (const BridgeRelease& release : s_bridge->Releases()) {
      EXPECT_EQ(release.handedOut, release.released) << "object " << release.objectId;
    }
    EXPECT_TRUE(s_bridge->Objects().empty());
  }

  void Reconnect() {
    m_connection.reset();
    m_connection = std::make_unique<CVyrConnection>(
        m_refManager, ++m_nextId, Vyr::CVyrBSTR(RefBridge::Host()), s_bridge->Port());
    m_connection->SetConnectionType(CVyrConnection::kCommandConnection);
    m_refManager->SetSessionId(m_connection->GetSession());
  }

  // A static call on the connection that carries the script; the failure's code, 0 when the
  // call answered.
  std::int32_t CallOuter() {
    CVyrJniVariant three(std::int32_t{3});
    const CVyrJniVariant* list[] = {&three, nullptr};
    try {
      CJQRKCommand_ExecStaticMethod(kProbe, 0, "plusOne", "I", list).Execute(m_connection.get());
    } catch (const CVyrInternalExceptionBase& e) {
      return e.GetCode();
    }
    return 0;
  }

  // A call on a connection in step, which carries the queued releases to the bridge.
  void CarryReleases() {
    Reconnect();
    EXPECT_EQ(0, CallOuter());
    EXPECT_EQ(0, m_releases.GetPendingCount());
  }

  // The callback answers received from the sequence number on, "op value", once `expected`
  // have arrived: a failed outer call returns before the bridge has read its one-way answer.
  std::vector<std::string> Answers(int fromSeq, std::size_t expected) {
    for (int seen = static_cast<int>(s_bridge->Received().size());; ++seen) {
      std::vector<std::string> answers;
      for (const auto& command : s_bridge->Received(fromSeq)) {
        if (command.opcode != "respvalue" && command.opcode != "respexcep") continue;
        const auto* value = command.Find("value");
        answers.push_back(command.opcode + " " + (value == nullptr ? "?" : value->value));
      }
      if (answers.size() >= expected || !s_bridge->WaitReceived(seen + 1, 2000)) return answers;
    }
  }

  BridgeRelease ReleaseOf(std::int64_t objectId) {
    for (const BridgeRelease& release : s_bridge->Releases()) {
      if (release.objectId == objectId) return release;
    }
    return BridgeRelease{objectId, 0, 0};
  }

  int NextSeq() { return static_cast<int>(s_bridge->Received().size()) + 1; }

  CBulkReleaseManager m_releases{1};
  CVyrRefManager* m_refManager = nullptr;
  std::unique_ptr<CVyrConnection> m_connection;
  int m_nextId = 0;
};

TEST_F(UnclaimedCallbackEvents, EveryCallbackReleasesItsEventObjectOnceAndKeepsItsAnswer) {
  auto* listener = new ScriptedListener(m_connection.get());  // owned by the reference manager
  ASSERT_NE(0, listener->GetObjectId());
  struct Row {
    const char* what;
    bool knownListener;
    std::int64_t methodId;
    Behaviour behaviour;
    std::int32_t lowCode;  // the outer call's failure code, 0 when it answers
    std::int32_t highCode;
    std::vector<std::string> answers;
  };
  const std::vector<Row> rows = {
      {"a callback answered", true, 3, Behaviour::kAnswers, 0, 0, {"respvalue 0"}},
      {"no listener under the id", false, 3, Behaviour::kAnswers, 310, 310, {"respexcep -1"}},
      {"method 0", true, 0, Behaviour::kAnswers, 307, 307, {"respexcep -1"}},
      {"method 8", true, 8, Behaviour::kAnswers, 307, 307, {"respexcep -1"}},
      {"a listener throwing", true, 3, Behaviour::kThrowsForeign, 0, 0, {"respexcep -1"}},
      {"a library failure in the listener", true, 3, Behaviour::kThrowsLibraryFailure, 316, 316,
       {"respexcep -1"}},
      {"a nested call breaking the stream", true, 3, Behaviour::kBreaksTheStream, 200, 209, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Reconnect();
    listener->behaviour = row.behaviour;
    const int callsBefore = listener->calls;
    const std::int64_t event = s_bridge->Seed("java.lang.Object");
    const std::int64_t target = row.knownListener ? listener->GetObjectId() : kNobodysListener;
    s_bridge->Script("execstatic", Steps().Callback(target, row.methodId, event));
    if (row.behaviour == Behaviour::kBreaksTheStream) s_bridge->Script("newobject", Steps().Drop());
    const int from = NextSeq();
    const std::int32_t code = CallOuter();
    EXPECT_LE(row.lowCode, code);
    EXPECT_GE(row.highCode, code);
    EXPECT_EQ(row.answers, Answers(from, row.answers.size()));
    const bool reachesTheListener = row.knownListener && row.methodId == 3;
    EXPECT_EQ(callsBefore + (reachesTheListener ? 1 : 0), listener->calls);
    CarryReleases();
    const BridgeRelease release = ReleaseOf(event);
    EXPECT_EQ(1, release.handedOut);
    EXPECT_EQ(1, release.released);
  }
}

TEST_F(UnclaimedCallbackEvents, EveryNotificationToAValidListenerReleasesItsEventObjectOnce) {
  // A node listener over an object of the bridge, registered under that object's id.
  const CJObjectPtr own(s_bridge->Seed("java.lang.Object"), m_refManager->GetSessionId(), 0);
  NodeListener listener;
  ASSERT_TRUE(ProxyAccess::Bind(listener, own));
  const std::int64_t id = own->GetObjectId();
  m_refManager->AddListener(id, &listener);
  struct Row {
    const char* what;
    std::int64_t methodId;
    bool throws;
    std::int32_t code;  // the outer call's failure code, 0 when it answers
    int calls;
  };
  for (const Row& row : {Row{"a node event delivered", 11, false, 0, 1},
                         Row{"method 15", 15, false, 307, 0},
                         Row{"a connection method to a node listener", 21, false, 307, 0},
                         Row{"a listener throwing", 11, true, 0, 1}}) {
    SCOPED_TRACE(row.what);
    Reconnect();
    listener.throws = row.throws;
    const int callsBefore = listener.calls;
    const std::int64_t event = s_bridge->Seed("java.lang.Object");
    s_bridge->Script("execstatic", Steps().Notify(id, row.methodId, event));
    EXPECT_EQ(row.code, CallOuter());
    EXPECT_EQ(callsBefore + row.calls, listener.calls);
    CarryReleases();
    const BridgeRelease release = ReleaseOf(event);
    EXPECT_EQ(1, release.handedOut);
    EXPECT_EQ(1, release.released);
  }
  m_refManager->RemoveListener(id);
}

}  // namespace
