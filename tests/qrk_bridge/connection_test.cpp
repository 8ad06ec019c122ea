// The commands that work on the connection itself, against answers laid out as the bridge sends
// them.
#include <gtest/gtest.h>

#include "bridge_test_support.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/runtime/CVyrJniEventListener.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;

constexpr std::uint64_t kPlain = 0xA4137D867A8F49F2ULL;

Bytes Session() { return Cat({Str("sessionid"), I32(WireConnection::kSession)}); }

TEST(Connection, SetConnectionTypeAnnouncesTheKind) {
  WireConnection wire;
  wire.Answer(ValueAnswer("connect", {Str("protmajorv"), I32(1)}));
  wire->SetConnectionType(CVyrConnection::kCommandConnection);
  ExpectRequest(Cat({Message(0xCEC6E6EDFA804915ULL), Command("connect", 1), Session()}),
                wire.TakeWritten());
  // The notification kind is one-way: nothing is read.
  wire->SetConnectionType(CVyrConnection::kNotificationConnection);
  EXPECT_EQ(CVyrConnection::kNotificationConnection, wire->GetConnectionType());
  ExpectRequest(Cat({Message(0x20D98D535A114A35ULL), Command("notificati", 1), Session()}),
                wire.TakeWritten());
  // A broken connection is a communication failure of the connection type.
  wire.toBridge().SetBroken(true);
  EXPECT_EQ(208, CodeOf([&] { wire->SetConnectionType(0); }));
}

TEST(Connection, GetSessionRaisesTheLastSessionId) {
  WireConnection wire;
  const std::int32_t higher = CVyrConnection::GetLastSessionId() + 5;
  wire.Answer(ValueAnswer("getsession", {Str("newsesid"), I32(higher)}));
  EXPECT_EQ(higher, wire->GetSession());
  EXPECT_EQ(higher, CVyrConnection::GetLastSessionId());
  wire.Answer(ValueAnswer("getsession", {Str("newsesid"), I32(1)}));
  EXPECT_EQ(1, wire->GetSession());
  EXPECT_EQ(higher, CVyrConnection::GetLastSessionId());
}

TEST(Connection, NewObjectTakesTheConnectionsSession) {
  WireConnection wire;
  wire.Answer(ValueAnswer("newobject", {Str("objectid"), I64(31), Str("projectid"), I64(4)}));
  CVyrJniVariant text("hi");
  CJObjectPtr object = wire->NewObject("a.B", "T", text);
  ASSERT_TRUE(object.IsValid());
  EXPECT_EQ(31, object->GetObjectId());
  EXPECT_EQ(4, object->GetProjectId());
  EXPECT_EQ(WireConnection::kSession, object->GetSessionId());
  ExpectRequest(Cat({Message(kPlain), Command("newobject", 5), Session(), Str("projectid"), I64(0),
                     Str("classname"), Str("a.B"), Str("signature"), Str("T"), Str("arg1"),
                     Str("hi")}),
                wire.TakeWritten());
}

TEST(Connection, InstanceOfReadsTheAnswer) {
  WireConnection wire;
  CJObjectPtr object(31, 7, 4);
  wire.Answer(ValueAnswer("instanceof", {Str("instanceof"), I16(1)}));
  EXPECT_TRUE(wire->InstanceOf(object, "a.B"));
  wire.Answer(ValueAnswer("instanceof", {Str("instanceof"), I16(0)}));
  EXPECT_FALSE(wire->InstanceOf(object, "a.C"));
}

TEST(Connection, LogoutAndShutdownSwallowFailures) {
  WireConnection wire;
  wire.Answer(ValueAnswer("execmethod", {}));
  wire->Logout(12);
  ExpectRequest(Cat({Message(kPlain), Command("execmethod", 5), Session(), Str("projectid"),
                     I64(12), Str("objectid"), I64(12), Str("methodname"), Str("logout"),
                     Str("signature"), Str("")}),
                wire.TakeWritten());
  wire.Answer(Cat({Message(0xCDA1BF9EFF9549BCULL), Command("execmethod", 1), Str("realname"),
                   Str("java.lang.IllegalStateException")}));
  wire->Logout(12);  // a Java failure is swallowed
  wire.toBridge().SetBroken(true);
  wire->Logout(12);
  wire->SendShutdown();
  wire->Close();
  EXPECT_FALSE(wire->IsConnected());
}

TEST(Connection, ACallbackThatFailsIsAnsweredBeforeItsFailureGoesOn) {
  struct Throwing : CVyrJniEventListener {
    explicit Throwing(CVyrRefManager* refManager)
        : CVyrJniEventListener(refManager, CJObjectPtr(77, 7, 0)) {}
    std::int32_t OnNotifyUser(jobject*, CVyrConnection*) override {
      throw CVyrInternalQRKException(1, 62, Vyr::CVyrBSTR("listener\n"), 301);
    }
  };
  WireConnection wire;
  new Throwing(&wire.refManager());
  wire.Answer(Cat({Message(0x709BDDD39E6E4E54ULL), Command("response", 3), Str("objectid"),
                   I64(77), Str("methodid"), I64(7), Str("eventid"), I64(1)}));
  EXPECT_EQ(301, CodeOf([&] {
    CJQRKCommand_ExecMethod(0, 1, "m", "", nullptr).Execute(&wire.connection());
  }));
  const Bytes written = wire.TakeWritten();
  const Bytes refused = Cat({Command("respexcep", 2), Session(), Str("value"), I32(-1)});
  EXPECT_TRUE(std::search(written.begin(), written.end(), refused.begin(), refused.end()) !=
              written.end());
}

}  // namespace
