// Answers to the bridge's callback requests as they go on the wire: the listener's int as a
// value or exception reply, and a listener's unknown C++ exception refused without ending the
// call that waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "bridge_test_support.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/runtime/CVyrJniEventListener.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;

constexpr std::uint64_t kResponsePacket = 0x709BDDD39E6E4E54ULL;
constexpr std::uint64_t kValuePacket = 0xC2FA5EF99D4E4B65ULL;
constexpr std::uint64_t kExceptionPacket = 0xCDA1BF9EFF9549BCULL;

Bytes Session() { return Cat({Str("sessionid"), I32(WireConnection::kSession)}); }

// The count of 3 must match the name and value pairs that follow. Object id 77 is the id Answering
// is built with, so the request finds that listener.
Bytes CallbackRequest(std::int64_t methodId) {
  return Cat({Message(kResponsePacket), Command("response", 3), Str("objectid"), I64(77),
              Str("methodid"), I64(methodId), Str("eventid"), I64(1)});
}

// The message that begins with the op code's record, header included; empty when none does.
Bytes AnswerMessage(const Bytes& written, const char* opcode) {
  const Bytes record = Command(opcode, 2);
  auto at = std::search(written.begin(), written.end(), record.begin(), record.end());
  // One header length serves value and exception replies alike, so the two headers must be equally
  // long.
  const std::size_t header = Message(kValuePacket).size();
  // A record found closer to the start than one header has no full header before it; the check
  // keeps the slice from starting before the buffer.
  if (at == written.end() || at - written.begin() < static_cast<std::ptrdiff_t>(header)) return {};
  return Bytes(at - header, written.end());
}

// Method ids 1 to 4 in the test's rows reach these overrides in the order they stand here. The two
// throws differ on purpose: 42 is no std::exception, the runtime_error is one, and both must come
// out as -1.
struct Answering : CVyrJniEventListener {
  explicit Answering(CVyrRefManager* refManager)
      : CVyrJniEventListener(refManager, CJObjectPtr(77, 7, 0)) {}
  std::int32_t OnOperationStarted(jobject*, CVyrConnection*) override { return 12; }
  std::int32_t OnOperationProgress(jobject*, CVyrConnection*) override { return -5; }
  std::int32_t OnOperationFinished(jobject*, CVyrConnection*) override { throw 42; }
  std::int32_t OnFileOperationStarted(jobject*, CVyrConnection*) override {
    throw std::runtime_error("not the library's");
  }
};

TEST(ListenerAnswers, EachCallbackIsAnsweredOnTheWireAndTheCallReadsOnToItsValue) {
  struct Row {
    const char* what;
    std::int64_t methodId;
    const char* opcode;
    Bytes answer;
  };
  // The sign of the listener's int picks the packet: 12 goes out as a value, -5 as an exception
  // that still carries -5.
  const Row rows[] = {
      {"value reply", 1, "respvalue",
       Cat({Message(kValuePacket), Command("respvalue", 2), Session(), Str("value"), I32(12)})},
      {"negative", 2, "respexcep",
       Cat({Message(kExceptionPacket), Command("respexcep", 2), Session(), Str("value"),
            I32(-5)})},
      {"int thrown", 3, "respexcep",
       Cat({Message(kExceptionPacket), Command("respexcep", 2), Session(), Str("value"),
            I32(-1)})},
      {"std exception thrown", 4, "respexcep",
       Cat({Message(kExceptionPacket), Command("respexcep", 2), Session(), Str("value"),
            I32(-1)})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WireConnection wire;
    // The reference manager owns the listener, so it must be on the heap and is not deleted here.
    new Answering(&wire.refManager());
    // Both messages are queued before the call because Execute reads them on this same thread:
    // first the callback, then the value 3 that ends the call.
    wire.Answer(Cat({CallbackRequest(row.methodId),
                     ValueAnswer("execmethod", {Str("result"), I64(3)})}));
    CJQRKResultPtr result = CJQRKCommand_ExecMethod(0, 1, "m", "", nullptr).Execute(&wire.connection());
    ASSERT_TRUE(result && result->IsValue());
    EXPECT_EQ(3, result->GetParams()->GetInt64("result", 0));
    ExpectRequest(row.answer, AnswerMessage(wire.TakeWritten(), row.opcode));
    EXPECT_FALSE(wire->IsOutOfStep());
  }
}

}  // namespace
