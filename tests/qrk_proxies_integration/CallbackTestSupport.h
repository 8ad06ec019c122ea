// Shared set-up of the callback and notification tests: a main object on the reference bridge
// (exceptions disabled), a remote list whose calls carry the scripted callbacks, and a runner of
// calls that take a response handler.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/proxies/CResponseHandler.h"
#include "qrk/runtime/CPerformanceCounters.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "tests/qrk_proxies_integration/ProxyTestSupport.h"

namespace vyrqrk::testing {

class HandlerProxy : public TestProxy {
 public:
  using TestProxy::TestProxy;
  explicit HandlerProxy(const TestProxy& other) : TestProxy(other) {}
  using CTolvexBaseObject::ExceptionFrameworkConnectionResponseHandler;
};

struct HandlerCall final : ITolvexBaseObjectExecutorResponseHandler {
  std::function<void(CVyrConnection*, CTolvexBaseObject*, CResponseHandler*)> body;
  CResponseHandler* seen = nullptr;
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy,
               CResponseHandler* handler) override {
    seen = handler;
    body(connection, proxy, handler);
  }
};

// Work started from inside a callback on a thread of its own, and whether it ended while the
// callback still ran. The grace is ample for work that does not wait for the callback, and is
// spent only by work that rightly does.
class WorkDuringCallback {
 public:
  static constexpr std::chrono::milliseconds kGrace{500};

  WorkDuringCallback() = default;
  WorkDuringCallback(const WorkDuringCallback&) = delete;
  WorkDuringCallback& operator=(const WorkDuringCallback&) = delete;
  ~WorkDuringCallback() { Join(); }

  void Start(std::function<void()> work) {
    m_thread = std::thread([this, work = std::move(work)] {
      work();
      m_ended.set_value();
    });
  }
  bool EndsWithinGrace() {
    return m_ended.get_future().wait_for(kGrace) == std::future_status::ready;
  }
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  std::promise<void> m_ended;
  std::thread m_thread;
};

class CallbackTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    if (s_bridge == nullptr) return;
    m_main = CQRKFactory::CreateQRKMain(CStringVariant(""), CStringVariant(LogPath().c_str()),
                                        3);
    ASSERT_NE(nullptr, m_main);
    m_main->EnableExceptions(false);
    m_main->EnableLogFile(true, CStringVariant(LogPath().c_str()));
  }
  void TearDown() override {
    if (s_bridge != nullptr) {
      CQRKFactory::InvalidateQRKMain();
      CPerformanceCounters::DestroyInstance();
    }
    BridgeTest::TearDown();
  }

  // "toString" on the list through the response-handler runner; the list's text, "" on failure.
  std::string CallWithHandler(HandlerProxy& list, CResponseHandler* handler, int index = -1) {
    std::string text;
    HandlerCall call;
    call.body = [&](CVyrConnection* connection, CTolvexBaseObject* proxy, CResponseHandler*) {
      static const CVyrJniMethod<CStringVariant> toString("toString", "");
      text = Narrow(ProxyAccess::Handle(*proxy)->CallMethod(connection, toString));
    };
    static const CStringVariant context("CallbackTest::CallWithHandler()\n");
    list.ExceptionFrameworkConnectionResponseHandler(context, &call, handler, index);
    return text;
  }

  // The answers to callbacks received from the given sequence number on: op code and value.
  std::vector<std::pair<std::string, std::string>> Answers(int fromSeq = 1) {
    std::vector<std::pair<std::string, std::string>> answers;
    for (const auto& command : s_bridge->Received(fromSeq)) {
      if (command.opcode != "respvalue" && command.opcode != "respexcep") continue;
      const auto* value = command.Find("value");
      answers.emplace_back(command.opcode, value == nullptr ? "?" : value->value);
    }
    return answers;
  }

  // As Answers, once at least `expected` answers have arrived: an outer call that fails after
  // its refusal returns before the bridge has read the one-way answer.
  std::vector<std::pair<std::string, std::string>> AnswersArrived(int fromSeq,
                                                                  std::size_t expected) {
    for (int seen = NextSeq() - 1;; ++seen) {
      auto answers = Answers(fromSeq);
      if (answers.size() >= expected || !s_bridge->WaitReceived(seen + 1)) return answers;
    }
  }

  // The method names of the "execmethod" commands received from the given sequence number on.
  std::vector<std::string> MethodsCalled(int fromSeq = 1) {
    std::vector<std::string> methods;
    for (const auto& command : s_bridge->Received(fromSeq)) {
      const auto* name = command.Find("methodname");
      if (command.opcode == "execmethod" && name != nullptr) methods.push_back(name->value);
    }
    return methods;
  }

  // The method names of every command that names one ("execmethod", "execstatic", ...).
  std::vector<std::string> AnyMethodsCalled(int fromSeq) {
    std::vector<std::string> methods;
    for (const auto& command : s_bridge->Received(fromSeq)) {
      if (const auto* name = command.Find("methodname")) methods.push_back(name->value);
    }
    return methods;
  }

  // The op codes received from the given sequence number on, but for the one-way "shutdown"
  // that a runtime going away sends and that the bridge may record late.
  std::vector<std::string> OpcodesBesidesShutdown(int fromSeq) {
    std::vector<std::string> opcodes;
    for (const auto& command : s_bridge->Received(fromSeq)) {
      if (command.opcode != "shutdown") opcodes.push_back(command.opcode);
    }
    return opcodes;
  }

  int CountOpcode(int fromSeq, const std::string& opcode) {
    int count = 0;
    for (const auto& command : s_bridge->Received(fromSeq)) count += command.opcode == opcode;
    return count;
  }

  int NextSeq() { return static_cast<int>(s_bridge->Received().size()) + 1; }

  CQRKMain* m_main = nullptr;
};

}  // namespace vyrqrk::testing
