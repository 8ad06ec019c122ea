// An exception from the bridge that refuses one of the one-way answers a waiting call writes (a
// callback's value or failure, a notification's acknowledgement) while the bridge's command goes
// on calling back: the waiting call serves the rest of its callbacks and returns its own answer,
// the refusal is logged and recorded as the thread's last error (never thrown), nothing is left
// for the thread's next call, and every event object is released.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "qrk/proxies/CEvents.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "tests/qrk_proxies_integration/CallbackTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using zembrix::refbridge::Steps;
using Answer = std::pair<std::string, std::string>;

constexpr const char* kOperationEvent = "net.vyr.Tolvex.events.OperationEvent";
constexpr int kJavaIllegalState = 537;

// Reads each event through a nested call and answers from a list.
struct Reading : COperationListener {
  std::vector<std::string> seen;
  std::vector<int> answers;
  int Next(COperationEvent& e) {
    seen.push_back(Narrow(e.GetId()));
    return seen.size() <= answers.size() ? answers[seen.size() - 1] : 0;
  }
  int OperationStarted(COperationEvent& e) override { return Next(e); }
  int OperationProgress(COperationEvent& e) override { return Next(e); }
  int OperationFinished(COperationEvent& e) override { return Next(e); }
};

class RefusedAnswers : public CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    if (s_bridge == nullptr) return;
    m_before = TableIds();
  }
  void TearDown() override {
    if (s_bridge != nullptr && m_main != nullptr) {
      CVyrConnectionManager::GetInstance()->FlushBulkRelease();
      EXPECT_EQ(ObjectsBeyond(m_before), std::vector<std::string>());
      for (const auto& record : s_bridge->Releases()) {
        EXPECT_LE(record.released, record.handedOut) << "#" << record.objectId;
      }
    }
    CallbackTest::TearDown();
  }

  std::set<std::int64_t> m_before;
};

TEST_F(RefusedAnswers, TheWaitingCallServesItsCallbacksAndReturnsItsOwnAnswer) {
  struct Row {
    const char* what;
    const char* refused;  // the op code of the answer the bridge refuses
    std::vector<int> answers;
    bool notificationFirst;
    bool exceptions;
    std::vector<Answer> expected;
  };
  const std::vector<Answer> zeros = {{"respvalue", "0"}, {"respvalue", "0"}, {"respvalue", "0"}};
  const Row rows[] = {
      {"a callback's value", "respvalue", {0, 0, 0}, false, false, zeros},
      {"a callback's value, exceptions on", "respvalue", {0, 0, 0}, false, true, zeros},
      {"a callback's failure", "respexcep", {-3, 0, 0}, false, false,
       {{"respexcep", "-3"}, {"respvalue", "0"}, {"respvalue", "0"}}},
      {"a notification's acknowledgement", "ack", {0, 0, 0}, true, false, zeros},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    HandlerProxy list(NewRemoteList());
    CResponseHandler handler;
    Reading listener;
    listener.answers = row.answers;
    handler.RegisterOperationListener(listener);
    const std::int64_t peer = ResponseHandlerAccess::PeerId(handler);
    Steps steps;
    // Nobody listens under this id: the client only acknowledges it.
    if (row.notificationFirst) steps.Notify(987654321, 11, s_bridge->Seed(kOperationEvent, "id=n"));
    steps.Callback(peer, 1, s_bridge->Seed(kOperationEvent, "id=e1"))
        .Callback(peer, 2, s_bridge->Seed(kOperationEvent, "id=e2"))
        .Callback(peer, 3, s_bridge->Seed(kOperationEvent, "id=e3"));
    s_bridge->Script("execmethod/toString", steps);
    s_bridge->Script(row.refused, Steps().Exception("java.lang.IllegalStateException", "refused"));
    const int from = NextSeq();

    m_main->EnableExceptions(row.exceptions);
    std::string text = "<thrown>";
    try {
      text = CallWithHandler(list, &handler);
    } catch (const CVyrException&) {
    }
    m_main->EnableExceptions(false);

    EXPECT_EQ("[]", text) << "the call's own answer";
    EXPECT_EQ(kJavaIllegalState, LastError().GetErrorCode()) << "the refusal is recorded";
    EXPECT_THAT(listener.seen, ElementsAreArray({"e1", "e2", "e3"}));
    EXPECT_THAT(Answers(from), ElementsAreArray(row.expected));
    // The exchange stayed in step on its connection: nothing went to another one.
    const auto received = s_bridge->Received(from);
    ASSERT_FALSE(received.empty());
    for (const auto& command : received) {
      EXPECT_EQ(received.front().connection, command.connection) << command.opcode;
    }
    EXPECT_EQ("0", s_bridge->Command("DISARM")) << "every scripted step was reached";

    // The thread's next call meets no callback of the earlier one.
    CVyrExceptionHandler::GetInstance()->ClearLastException();
    const int next = NextSeq();
    EXPECT_EQ("[]", Narrow(list.ToString()));
    EXPECT_EQ(0, LastError().GetErrorCode());
    EXPECT_TRUE(Answers(next).empty());
    EXPECT_EQ(3u, listener.seen.size());
  }
  EXPECT_THAT(LogText(), HasSubstr("CJQRKCommand::ReceiveResult()"));
}

}  // namespace
}  // namespace vyrqrk::testing
