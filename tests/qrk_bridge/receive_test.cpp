// The receive loop against answers laid out as the bridge sends them: values, callbacks,
// notifications, exceptions, replies, refused packets, and the faults around them.
#include <gtest/gtest.h>

#include <functional>

#include "bridge_test_support.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/runtime/CPerformanceCounters.h"
#include "qrk/runtime/CVyrJniEventListener.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;

constexpr std::uint64_t kPlain = 0xA4137D867A8F49F2ULL;
constexpr std::uint64_t kValue = 0xC2FA5EF99D4E4B65ULL;
constexpr std::uint64_t kException = 0xCDA1BF9EFF9549BCULL;
constexpr std::uint64_t kNotification = 0x20D98D535A114A35ULL;
constexpr std::uint64_t kResponse = 0x709BDDD39E6E4E54ULL;
constexpr std::uint64_t kShutdown = 0x571DF32D9E194D2CULL;
constexpr std::uint64_t kConnect = 0xCEC6E6EDFA804915ULL;
constexpr std::uint64_t kReply = 0xA4137D867A8F49F1ULL;
constexpr std::uint64_t kValueReply = 0xA1F3343FEB004751ULL;
constexpr std::uint64_t kExceptionReply = 0x46E5F770F0974EBFULL;

// The record carries the first ten characters of the op code that the table spells "notification".
Bytes NotificationAnswer(std::int64_t listener, std::int64_t method) {
  return Cat({Message(kNotification), Command("notificati", 4), Str("sessionid"), I32(7),
              Str("listenerid"), I64(listener), Str("methodid"), I64(method), Str("eventid"),
              I64(0)});
}

Bytes CallbackRequest(std::int64_t listener, std::int64_t method, std::int64_t event) {
  return Cat({Message(kResponse), Command("response", 4), Str("sessionid"), I32(7),
              Str("objectid"), I64(listener), Str("methodid"), I64(method), Str("eventid"),
              I64(event)});
}

// The op codes of the requests in what the client wrote, in order.
std::vector<std::string> OpCodes(const Bytes& written) {
  // Finds requests by a fixed byte pattern instead of parsing them, so the list shows which
  // commands went out and in what order, but nothing of their parameters.
  std::vector<std::string> ops;
  const Bytes packetMarker = Hex("54 4B 01 00 01 06 00 00 00 01 00 02");
  // The bound keeps the 12 marker bytes and the 4 length bytes inside the buffer; with fewer than
  // 16 bytes written the loop does not run and the list is empty.
  for (std::size_t i = 0; i + packetMarker.size() + 4 <= written.size(); ++i) {
    if (!std::equal(packetMarker.begin(), packetMarker.end(), written.begin() + i)) continue;
    const std::size_t at = i + packetMarker.size();
    // Only the last of the four length bytes is read, which is enough for names shorter than 256
    // characters: "execmethod" gives 10.
    const std::size_t length = static_cast<std::size_t>(written[at + 3]);
    ops.emplace_back(written.begin() + at + 4, written.begin() + at + 4 + length);
  }
  return ops;
}

// A listener whose callbacks answer what the test says.
class ScriptedListener : public CVyrJniEventListener {
 public:
  // The peer id is what a callback request must name in "objectid" to reach this listener.
  ScriptedListener(CVyrRefManager* refManager, std::int64_t peerId)
      : CVyrJniEventListener(refManager, CJObjectPtr(peerId, 7, 0)) {}
  std::int32_t OnOperationFinished(jobject* event, CVyrConnection* connection) override {
    // Recorded before onFinished runs, so the event id is kept even when the nested call fails.
    lastEvent = event->GetObjectId();
    // A function set by the test wins over the fixed answer.
    if (onFinished) return onFinished(connection);
    return answer;
  }
  std::int32_t answer = 0;
  // Stays -1 until a callback has run, so a callback that never came differs from each event id
  // the tests send.
  std::int64_t lastEvent = -1;
  // Gets the connection the callback arrived on, which lets a test issue a further command while
  // the outer call still waits.
  std::function<std::int32_t(CVyrConnection*)> onFinished;
};

// The answers must be queued on the wire before this is called: Execute writes the request and
// then reads until a final answer, all on the calling thread.
CJQRKResultPtr CallLength(WireConnection& wire) {
  return CJQRKCommand_ExecMethod(0, 42, "length", "", nullptr).Execute(&wire.connection());
}

TEST(Receive, ValueAnswerEndsTheCall) {
  WireConnection wire;
  // The counters are a process-wide instance; it is created before the call so that the call is
  // counted, and destroyed at the end so that later tests do not see these counts.
  CPerformanceCounters::CreateInstance();
  wire.Answer(ValueAnswer("execmethod", {Str("result"), I64(5)}));
  CJQRKResultPtr result = CallLength(wire);
  ASSERT_TRUE(result->IsValue());
  // The test supplies only "result"; the session id 7 comes from what ValueAnswer adds itself.
  EXPECT_EQ(7, result->GetSessionId());
  EXPECT_EQ(5, result->GetParams()->GetInt64("result", 0));
  CPerformanceCounters* counters = CPerformanceCounters::GetInstance();
  EXPECT_EQ(1, counters->GetCounter(CPerformanceCounters::kTotalCalls));
  EXPECT_EQ(1, counters->GetCounter(CPerformanceCounters::kExecMethodCommand));
  EXPECT_EQ(1, counters->GetCounter(CPerformanceCounters::kTotalReceived));
  EXPECT_EQ(1, counters->GetCounter(CPerformanceCounters::kReceivedValues));
  CPerformanceCounters::DestroyInstance();
}

TEST(Receive, NotificationIsAcknowledgedAndTheWaitGoesOn) {
  WireConnection wire;
  // No listener is created here, yet each of the two notifications must draw one ack, whatever its
  // method id, before the value is read.
  wire.Answer(Cat({NotificationAnswer(3, 11), NotificationAnswer(3, 99),
                   ValueAnswer("execmethod", {Str("result"), I64(5)})}));
  EXPECT_TRUE(CallLength(wire)->IsValue());
  EXPECT_EQ((std::vector<std::string>{"execmethod", "ack", "ack"}), OpCodes(wire.TakeWritten()));
}

TEST(Receive, CallbackIsRunAndAnsweredWhileTheCallWaits) {
  struct Row {
    std::int32_t answer;
    std::string op;
  };
  // Zero belongs to the value side: 0 and 4 go out as respvalue, and only the negative -5 as
  // respexcep.
  for (const Row& row : {Row{0, "respvalue"}, Row{4, "respvalue"}, Row{-5, "respexcep"}}) {
    SCOPED_TRACE(row.answer);
    WireConnection wire;
    auto* listener = new ScriptedListener(&wire.refManager(), 77);  // the manager owns it
    listener->answer = row.answer;
    // Method id 3 selects OnOperationFinished, the one callback ScriptedListener overrides.
    wire.Answer(Cat({CallbackRequest(77, 3, 55), ValueAnswer("execmethod", {Str("result"), I64(1)})}));
    EXPECT_TRUE(CallLength(wire)->IsValue());
    EXPECT_EQ(55, listener->lastEvent);
    const Bytes written = wire.TakeWritten();
    EXPECT_EQ((std::vector<std::string>{"execmethod", row.op}), OpCodes(written));
    // The answer carries the callback's int as "value".
    const Bytes value = Cat({Str("value"), I32(row.answer)});
    EXPECT_TRUE(std::search(written.begin(), written.end(), value.begin(), value.end()) !=
                written.end());
  }
}

// An exception whose record names one of the one-way answers the waiting call wrote refuses
// that answer; the bridge's command goes on, and so does the wait. One named by the call itself
// is the call's own answer.
TEST(Receive, AnExceptionRefusingAnAnswerWrittenWhileWaitingDoesNotEndTheWait) {
  // The five parameters match the count given to Command. The name passed in is the op code the
  // exception refers to, and that name is what decides whether the wait goes on.
  const auto exceptionNamed = [](const char* name) {
    return Cat({Message(kException), Command(name, 5), Str("sessionid"), I64(7), Str("message"),
                Str("refused"), Str("localmsg"), Str("refused"), Str("stacktrace"), Str("at x"),
                Str("realname"), Str("java.lang.IllegalStateException")});
  };
  struct Row {
    const char* refused;
    std::int32_t answer;
    bool notificationFirst;
    std::vector<std::string> written;
  };
  // Each row refuses an answer the client has already written by then. In the ack row the
  // exception arrives between the ack and the callback, so the wait must survive it and still
  // serve the callback: execmethod, ack, then respvalue, and only then the value 9.
  for (const Row& row :
       {Row{"respvalue", 0, false, {"execmethod", "respvalue"}},
        Row{"respexcep", -5, false, {"execmethod", "respexcep"}},
        Row{"ack", 0, true, {"execmethod", "ack", "respvalue"}}}) {
    SCOPED_TRACE(row.refused);
    WireConnection wire;
    CPerformanceCounters::CreateInstance();
    auto* listener = new ScriptedListener(&wire.refManager(), 77);
    listener->answer = row.answer;
    Bytes answers;
    if (row.notificationFirst) {
      answers = Cat({NotificationAnswer(3, 11), exceptionNamed(row.refused),
                     CallbackRequest(77, 3, 55)});
    } else {
      answers = Cat({CallbackRequest(77, 3, 55), exceptionNamed(row.refused)});
    }
    wire.Answer(Cat({answers, ValueAnswer("execmethod", {Str("result"), I64(9)})}));
    CJQRKResultPtr result = CallLength(wire);
    ASSERT_TRUE(result->IsValue());
    EXPECT_EQ(9, result->GetParams()->GetInt64("result", 0));
    EXPECT_EQ(55, listener->lastEvent);
    EXPECT_EQ(row.written, OpCodes(wire.TakeWritten()));
    // Nothing may be left unread: a refusal that stayed on the stream would be taken for the start
    // of the next command's answer.
    EXPECT_EQ(0, wire.fromBridge().Available());
    EXPECT_FALSE(wire->IsOutOfStep());
    // The refusal counts as a received exception although it is not raised to the caller.
    EXPECT_EQ(1, CPerformanceCounters::GetInstance()->GetCounter(
                     CPerformanceCounters::kReceivedExceptions));
    CPerformanceCounters::DestroyInstance();
  }
  WireConnection wire;
  new ScriptedListener(&wire.refManager(), 77);
  // The same exception, now named "execmethod", is raised as 537, the code for
  // java.lang.IllegalStateException; the value 9 queued behind it does not turn the call into a
  // success.
  wire.Answer(Cat({CallbackRequest(77, 3, 55), exceptionNamed("execmethod"),
                   ValueAnswer("execmethod", {Str("result"), I64(9)})}));
  EXPECT_EQ(537, CodeOf([&] { CallLength(wire); }));
}

TEST(Receive, CallbackFailuresAreAnsweredBeforeTheyAreRaised) {
  struct Row {
    std::int64_t listener;
    std::int64_t method;
    std::int32_t code;
  };
  // Listener 78 does not exist and gives 310. Listener 77 does, but method ids 9 and 0 select no
  // callback and give 307.
  for (const Row& row : {Row{78, 3, 310}, Row{77, 9, 307}, Row{77, 0, 307}}) {
    SCOPED_TRACE(row.method);
    WireConnection wire;
    new ScriptedListener(&wire.refManager(), 77);
    wire.Answer(CallbackRequest(row.listener, row.method, 1));
    EXPECT_EQ(row.code, CodeOf([&] { CallLength(wire); }));
    // The call has already thrown here, so a respexcep among the written bytes shows that the
    // bridge got its answer, with -1 as the value, before the error reached the caller.
    const Bytes written = wire.TakeWritten();
    EXPECT_EQ((std::vector<std::string>{"execmethod", "respexcep"}), OpCodes(written));
    const Bytes minusOne = Cat({Str("value"), I32(-1)});
    EXPECT_TRUE(std::search(written.begin(), written.end(), minusOne.begin(), minusOne.end()) !=
                written.end());
  }
}

TEST(Receive, NotificationDuringANestedCallbackBelongsToTheNestedCall) {
  WireConnection wire;
  auto* listener = new ScriptedListener(&wire.refManager(), 77);
  // Runs inside the outer call's wait and reads from the same stream, so the inner call takes
  // whatever comes next, whoever it was meant for.
  listener->onFinished = [](CVyrConnection* connection) {
    CJQRKResultPtr inner =
        CJQRKCommand_ExecMethod(0, 43, "inner", "", nullptr).Execute(connection);
    // With the default of -1 a missing result would go out as respexcep and show up in the list of
    // op codes.
    return static_cast<std::int32_t>(inner->GetParams()->GetInt64("result", -1));
  };
  // The order decides who reads what. The outer call reads the callback; the inner call then
  // acknowledges the notification and ends with 2; that 2 goes back as respvalue, and the outer
  // call ends with 9. This is why the ack stands between the second execmethod and the respvalue.
  wire.Answer(Cat({CallbackRequest(77, 3, 1), NotificationAnswer(3, 11),
                   ValueAnswer("execmethod", {Str("result"), I64(2)}),
                   ValueAnswer("execmethod", {Str("result"), I64(9)})}));
  CJQRKResultPtr outer = CallLength(wire);
  EXPECT_EQ(9, outer->GetParams()->GetInt64("result", 0));
  EXPECT_EQ((std::vector<std::string>{"execmethod", "execmethod", "ack", "respvalue"}),
            OpCodes(wire.TakeWritten()));
}

TEST(Receive, CallbackDuringACommandThatTakesNoneFails) {
  WireConnection wire;
  new ScriptedListener(&wire.refManager(), 77);
  // The callback is answered first, with the listener's default 0 as respvalue, and only then does
  // newobject fail with 318. Its value stays unread behind the callback.
  wire.Answer(Cat({CallbackRequest(77, 3, 1), ValueAnswer("newobject", {Str("objectid"), I64(1)})}));
  std::string location;
  EXPECT_EQ(318, CodeOf([&] { CJQRKCommand_NewObject(0, "a.B", "", nullptr).Execute(&wire.connection()); },
                        &location));
  EXPECT_EQ("vyrqrk::CCommunicationException:\nCJQRKCommand_ValueReturn::ReceiveResult()\n",
            location);
  EXPECT_EQ((std::vector<std::string>{"newobject", "respvalue"}), OpCodes(wire.TakeWritten()));
  // Its real answer is still on the stream: the connection refuses further commands.
  EXPECT_TRUE(wire->IsOutOfStep());
  // Refused with 207: a further command would otherwise read the object id meant for newobject as
  // its own answer.
  EXPECT_EQ(207, CodeOf([&] { CallLength(wire); }));
}

TEST(Receive, ExceptionAnswersBecomeJavaExceptionsByClassName) {
  struct Row {
    const char* realName;
    std::int32_t code;
  };
  // The whole Java class name selects the code; a name without an entry falls back to 500.
  for (const Row& row : {Row{"java.lang.NullPointerException", 519},
                         Row{"java.util.NoSuchElementException", 518},
                         Row{"net.vyr.Tolvex.PropertyNotSetException", 505},
                         Row{"com.example.Unknown", 500}}) {
    SCOPED_TRACE(row.realName);
    // Both packet forms must give the same exception. Head and record go together: Message with
    // Command, ResponseMessage with ResponseCommand.
    for (std::uint64_t packet : {kException, kExceptionReply}) {
      WireConnection wire;
      Bytes record = packet == kException ? Command("execmethod", 5)
                                          : ResponseCommand("execmethod", false, "", "", 0, 5);
      Bytes head = packet == kException ? Message(packet) : ResponseMessage(packet);
      wire.Answer(Cat({head, record, Str("sessionid"), I64(7), Str("message"), Str("boom"),
                       Str("localmsg"), Str("local boom"), Str("stacktrace"), Str("at x"),
                       Str("realname"), Str(row.realName)}));
      try {
        CallLength(wire);
        // Without this a call that returned normally would pass, since the checks stand only in
        // the catch block.
        ADD_FAILURE() << "no exception";
      } catch (const CVyrInternalJavaException& e) {
        EXPECT_EQ(row.code, e.GetCode());
        EXPECT_EQ(row.realName, Narrow(e.GetJavaClassName()));
        // The text comes from "message", not from "localmsg", which is why the two differ in the
        // answer.
        EXPECT_EQ("boom", Narrow(e.GetMessage()));
      }
      // An exception is the whole answer: the connection stays usable.
      EXPECT_FALSE(wire->IsOutOfStep());
    }
  }
}

TEST(Receive, ExceptionWithoutParametersIsACommandFailure) {
  WireConnection wire;
  // With no parameters there is no "realname" to map, so a fixed class name and code 501 take its
  // place.
  wire.Answer(Cat({Message(kException), Command("execmethod", 0)}));
  try {
    CallLength(wire);
    ADD_FAILURE() << "no exception";
  } catch (const CVyrInternalJavaException& e) {
    EXPECT_EQ(501, e.GetCode());
    EXPECT_EQ("net.vyr.Tolvex.CommandFailedException", Narrow(e.GetJavaClassName()));
  }
}

TEST(Receive, RepliesShutdownsAndTheConnectRule) {
  WireConnection wire;
  wire.Answer(Cat({ResponseMessage(kReply), ResponseCommand("connect", true, "t1", "all fine", 3, 1),
                   Str("sessionid"), I32(7)}));
  // Unlike addref below, connect accepts a reply or a shutdown as its answer and returns it as a
  // result instead of failing.
  CJQRKCommand_Connect connect;
  CJQRKResultPtr reply = connect.Execute(&wire.connection());
  ASSERT_TRUE(reply->IsReply());
  const auto& r = static_cast<const CJQRKResult_Reply&>(*reply);
  EXPECT_TRUE(r.IsSuccess());
  EXPECT_EQ(3, r.GetResultCode());
  EXPECT_EQ("all fine", Narrow(r.GetMessage()));
  // A reply that carries no version parameters leaves the version at -1, which keeps it apart from
  // a real version 0.
  EXPECT_EQ(-1, connect.GetProtocolVersionMajor());

  wire.Answer(Cat({Message(kShutdown), Command("shutdown", 1), Str("sessionid"), I32(7)}));
  CJQRKResultPtr shutdown = CJQRKCommand_Connect().Execute(&wire.connection());
  ASSERT_TRUE(shutdown->IsShutdown());
  // The packet carries session 7, but a shutdown result reports -1.
  EXPECT_EQ(-1, shutdown->GetSessionId());

  wire.Answer(ValueAnswer("connect", {Str("protmajorv"), I32(1), Str("protminorv"), I32(0)}));
  // The versions are kept in the command object, so it needs a name here to be asked after
  // Execute.
  CJQRKCommand_Connect versions;
  versions.Execute(&wire.connection());
  EXPECT_EQ(1, versions.GetProtocolVersionMajor());
  EXPECT_EQ(0, versions.GetProtocolVersionMinor());

  // A value-reply packet is a value.
  wire.Answer(Cat({ResponseMessage(kValueReply), ResponseCommand("getsession", true, "", "", 0, 2),
                   Str("sessionid"), I32(7), Str("newsesid"), I32(9)}));
  EXPECT_EQ(9, wire->GetSession());
  // The last session id is shared by all connections of the process, so an earlier test may have
  // raised it beyond 9; only the lower bound can be checked.
  EXPECT_LE(9, CVyrConnection::GetLastSessionId());
}

TEST(Receive, ValueCommandAnsweredWithAReplyFails) {
  WireConnection wire;
  // The reply reports success and is still refused with 318: addref needs a value, and a reply has
  // none to give.
  wire.Answer(Cat({ResponseMessage(kReply), ResponseCommand("addref", true, "", "", 0, 1),
                   Str("sessionid"), I32(7)}));
  EXPECT_EQ(318, CodeOf([&] { CJQRKCommand_AddRef(0, 1).Execute(&wire.connection()); }));
}

TEST(Receive, PacketsThatAreNoAnswerAreRefusedAfterTheyWereRead) {
  // Both ids belong to known packet classes, so the packet is read whole and refused only when a
  // handler for it is chosen. The location and the empty stream below show that order.
  for (std::uint64_t packet : {kConnect, kPlain}) {
    WireConnection wire;
    wire.Answer(Cat({Message(packet), Command("connect", 1), Str("sessionid"), I32(7)}));
    std::string location;
    EXPECT_EQ(318, CodeOf([&] { CallLength(wire); }, &location));
    EXPECT_EQ("vyrqrk::CCommunicationException:\nCJQRKResultHandlerFactory::CreateResultHandler()\n",
              location);
    EXPECT_EQ(0, wire.fromBridge().Available());
  }
}

TEST(Receive, UnknownPacketClassIdIsAnInvalidPacket) {
  WireConnection wire;
  // No class is known for this id, so the failure comes from ReceiveResult itself, before any
  // handler is looked for.
  wire.Answer(Cat({Message(0x1122334455667788ULL), Command("x", 0)}));
  std::string location;
  EXPECT_EQ(318, CodeOf([&] { CallLength(wire); }, &location));
  EXPECT_EQ("vyrqrk::CCommunicationException:\nCJQRKCommand::ReceiveResult()\n", location);
}

ULONGLONG g_fakeTicks = 0;
// Each reading moves the clock on by 100, so time passes only through the receive loop's own
// readings and the test needs no sleep. The value is not reset between uses; only differences
// matter.
ULONGLONG FakeTicks() { return g_fakeTicks += 100; }

TEST(Receive, OnlyNotificationsEndAtTheConnectionsTimeout) {
  WireConnection wire;
  // Far more notifications than the timeout lets through, so that the clock ends the wait and not
  // an empty stream.
  for (int i = 0; i < 100; ++i) wire.Answer(NotificationAnswer(3, 11));
  wire->SetTimeout(1000);
  CVyrConnection::SetTickSource(&FakeTicks);
  EXPECT_EQ(318, CodeOf([&] { CallLength(wire); }));
  // The tick source is static and would stay in force for later tests, so it is put back before
  // the checks.
  CVyrConnection::SetTickSource(nullptr);
  const std::vector<std::string> ops = OpCodes(wire.TakeWritten());
  // A timeout of 1000 at 100 per reading lets ten notifications through: ten acks and the call
  // make 11.
  EXPECT_EQ(11u, ops.size());  // the call, then one ack per notification until the time-out
  EXPECT_TRUE(wire->IsOutOfStep());
}

TEST(Receive, WithoutTimeoutNotificationsAreReadUntilTheValue) {
  WireConnection wire;
  // No timeout is set, so fifty notifications in a row must not end the wait.
  for (int i = 0; i < 50; ++i) wire.Answer(NotificationAnswer(3, 11));
  wire.Answer(ValueAnswer("execmethod", {Str("result"), I64(5)}));
  EXPECT_TRUE(CallLength(wire)->IsValue());
}

TEST(Receive, CutAnswerIsAProtocolFailureAndTheConnectionIsOutOfStep) {
  WireConnection wire;
  Bytes answer = ValueAnswer("execmethod", {Str("result"), I64(5)});
  // Only the last three bytes are missing. Header and command record are whole, so the fault
  // appears while the parameters are being read.
  answer.resize(answer.size() - 3);
  wire.Answer(answer);
  EXPECT_EQ(209, CodeOf([&] { CallLength(wire); }));
  EXPECT_TRUE(wire->IsOutOfStep());
  // A complete answer is now waiting, and the call must fail all the same: once out of step, the
  // connection refuses at ExecuteCommand before it reads.
  wire.Answer(ValueAnswer("execmethod", {Str("result"), I64(5)}));
  std::string location;
  EXPECT_EQ(207, CodeOf([&] { CallLength(wire); }, &location));
  EXPECT_EQ("Vyr::CVyrSocketNotConnectedException:\nCJQRKCommand::ExecuteCommand()\n", location);
}

TEST(Receive, BrokenPipeMapsToTheSocketCodes) {
  WireConnection wire;
  // With the writing side broken the request cannot go out, so the failure is placed in
  // ExecuteCommand. With the reading side broken, below, the request is sent and the same code 208
  // comes from ReceiveResult.
  wire.toBridge().SetBroken(true);
  std::string location;
  EXPECT_EQ(208, CodeOf([&] { CallLength(wire); }, &location));
  EXPECT_EQ("Vyr::CVyrSocketShutdownException:\nCJQRKCommand::ExecuteCommand()\n", location);
  WireConnection reading;
  reading.fromBridge().SetBroken(true);
  EXPECT_EQ(208, CodeOf([&] { CallLength(reading); }, &location));
  EXPECT_EQ("Vyr::CVyrSocketShutdownException:\nCJQRKCommand::ReceiveResult()\n", location);
}

}  // namespace
