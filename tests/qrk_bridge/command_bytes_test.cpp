// Every command's bytes against fixtures laid out from the protocol: header, packet, command
// record, "sessionid", the command's own parameters, the piggy-backed releases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge_test_support.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/jobject.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;

constexpr std::uint64_t kPlain = 0xA4137D867A8F49F2ULL;

Bytes Request(std::uint64_t packet, const std::string& op, std::int32_t count,
              std::initializer_list<Bytes> params) {
  Bytes all = Cat({Message(packet), Command(op, count)});
  for (const Bytes& p : params) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes Session() { return Cat({Str("sessionid"), I32(WireConnection::kSession)}); }

TEST(CommandBytes, ExecMethodWithEveryArgumentKind) {
  WireConnection wire;
  CJObjectPtr target(5, 7, 0);
  CVyrJniVariant object(target);
  CVyrJniVariant text(CStringVariant::FromUTF8("h\xC3\xA9"));
  CVyrJniVariant flag(true);
  CVyrJniVariant number(std::int32_t{-2});
  CVyrJniVariant big(std::int64_t{1} << 40);
  CVyrJniVariant nothing;
  const CVyrJniVariant* args[] = {&object, &text, &flag, &number, &big, &nothing, &flag, nullptr};
  // From a list, the null kind ends the arguments: "arg6" is never sent.
  CJQRKCommand_ExecMethod command(3, 42, CStringVariant("length"), CStringVariant("sig"), args);
  command.ExecuteCommand(&wire.connection());
  ExpectRequest(Hex("56 59 52 54 50 02 00"
                    "00 00 00 01 00 05 A4 13 7D 86 7A 8F 49 F2"
                    "00 00 00 02 00 05 00 00 00 00 00 00 00 00"
                    "00 00 00 00"
                    "54 4B 01 00 01 06 00 00 00 01"
                    "00 02 00 00 00 0A 65 78 65 63 6D 65 74 68 6F 64 00 04 00 00 00 00"
                    "02 06 00 00 00 0A"
                    "00 02 00 00 00 09 73 65 73 73 69 6F 6E 69 64 00 04 00 00 00 07"
                    "00 02 00 00 00 09 70 72 6F 6A 65 63 74 69 64 00 05 00 00 00 00 00 00 00 03"
                    "00 02 00 00 00 08 6F 62 6A 65 63 74 69 64 00 05 00 00 00 00 00 00 00 2A"
                    "00 02 00 00 00 0A 6D 65 74 68 6F 64 6E 61 6D 65"
                    "00 02 00 00 00 06 6C 65 6E 67 74 68"
                    "00 02 00 00 00 09 73 69 67 6E 61 74 75 72 65 00 02 00 00 00 03 73 69 67"
                    "00 02 00 00 00 04 61 72 67 31 00 05 00 00 00 00 00 00 00 05"
                    "00 02 00 00 00 04 61 72 67 32 00 02 00 00 00 03 68 C3 A9"
                    "00 02 00 00 00 04 61 72 67 33 00 03 00 01"
                    "00 02 00 00 00 04 61 72 67 34 00 04 FF FF FF FE"
                    "00 02 00 00 00 04 61 72 67 35 00 05 00 00 01 00 00 00 00 00"),
                wire.TakeWritten());
  EXPECT_EQ(5, command.GetNumArgs());
}

TEST(CommandBytes, NullKindArgumentIsAnObjectParameterWithoutBody) {
  WireConnection wire;
  CVyrJniVariant nothing;
  const CVyrJniVariant* args[] = {&nothing};
  // The explicit-count form writes the null kind: tag 00 07 and the bare object's class id.
  class Probe : public CJQRKCommand_ExecMethodBase {
   public:
    Probe(const CVyrJniVariant* const* a) : CJQRKCommand_ExecMethodBase("m", "", 1, a) {}
    const char* GetOpCode() const override { return "execmethod"; }
    void ExecuteCommand(CVyrConnection* c) override { SendWithArguments(c, 0, nullptr, nullptr); }
  } probe(args);
  probe.ExecuteCommand(&wire.connection());
  ExpectRequest(Request(kPlain, "execmethod", 2,
                        {Session(), Str("arg1"), Hex("00 07 E4 05 CE E6 8C 4F 4A 3C")}),
                wire.TakeWritten());
}

TEST(CommandBytes, ArgumentListEndsAtNullKindOrNullPointer) {
  CVyrJniVariant a(std::int32_t{1}), b(std::int32_t{2}), c(std::int32_t{3}), end;
  const CVyrJniVariant* list[] = {&a, &b, &end, &c, nullptr};
  EXPECT_EQ(2, CJQRKCommand_ExecMethod(0, 1, "m", "", list).GetNumArgs());
  const CVyrJniVariant* startsWithEnd[] = {&CVyrJniVariant::EndMark(), &a, nullptr};
  EXPECT_EQ(0, CJQRKCommand_ExecMethod(0, 1, "m", "", startsWithEnd).GetNumArgs());
  EXPECT_EQ(0, CJQRKCommand_ExecMethod(0, 1, "m", "", nullptr).GetNumArgs());
  const CVyrJniVariant* ten[] = {&a, &a, &a, &a, &a, &a, &a, &a, &a, &a, nullptr};
  EXPECT_EQ(308, CodeOf([&] { CJQRKCommand_ExecMethod(0, 1, "m", "", ten); }));
}

TEST(CommandBytes, ExecStaticNewObjectAndFieldCommands) {
  WireConnection wire;
  CVyrJniVariant flag(false);
  const CVyrJniVariant* one[] = {&flag, nullptr};
  CJQRKCommand_ExecStaticMethod("a.B", 0, "run", "Z", one).ExecuteCommand(&wire.connection());
  ExpectRequest(Request(kPlain, "execstatic", 6,
                        {Session(), Str("projectid"), I64(0), Str("classname"), Str("a.B"),
                         Str("methodname"), Str("run"), Str("signature"), Str("Z"), Str("arg1"),
                         I16(0)}),
                wire.TakeWritten());

  CVyrJniVariant v(std::int32_t{9});
  const CVyrJniVariant* nine[] = {&v, &v, &v, &v, &v, &v, &v, &v, &v, &v, nullptr};
  CJQRKCommand_NewObject(4, "a.B", "IIIIIIIII", nine).ExecuteCommand(&wire.connection());
  ExpectRequest(Request(kPlain, "newobject", 13,
                        {Session(), Str("projectid"), I64(4), Str("classname"), Str("a.B"),
                         Str("signature"), Str("IIIIIIIII"), Str("arg1"), I32(9), Str("arg2"),
                         I32(9), Str("arg3"), I32(9), Str("arg4"), I32(9), Str("arg5"), I32(9),
                         Str("arg6"), I32(9), Str("arg7"), I32(9), Str("arg8"), I32(9),
                         Str("arg9"), I32(9)}),
                wire.TakeWritten());

  CJQRKCommand_GetField(1, 2, "text").ExecuteCommand(&wire.connection());
  ExpectRequest(Request(kPlain, "getfield", 4,
                        {Session(), Str("projectid"), I64(1), Str("objectid"), I64(2),
                         Str("fieldname"), Str("text")}),
                wire.TakeWritten());
  CJQRKCommand_SetField(1, 2, "count", v).ExecuteCommand(&wire.connection());
  ExpectRequest(Request(kPlain, "setfield", 5,
                        {Session(), Str("projectid"), I64(1), Str("objectid"), I64(2),
                         Str("fieldname"), Str("count"), Str("value"), I32(9)}),
                wire.TakeWritten());
  CJQRKCommand_GetStaticField("a.B", "lastText").ExecuteCommand(&wire.connection());
  ExpectRequest(Request(kPlain, "getstatic", 3,
                        {Session(), Str("classname"), Str("a.B"), Str("fieldname"), Str("lastText")}),
                wire.TakeWritten());
  CJQRKCommand_SetStaticField("a.B", "lastText", flag).ExecuteCommand(&wire.connection());
  ExpectRequest(Request(kPlain, "setstatic", 4,
                        {Session(), Str("classname"), Str("a.B"), Str("fieldname"),
                         Str("lastText"), Str("value"), I16(0)}),
                wire.TakeWritten());
  CJQRKCommand_InstanceOf(1, 2, "a.B").ExecuteCommand(&wire.connection());
  ExpectRequest(Request(kPlain, "instanceof", 4,
                        {Session(), Str("classname"), Str("a.B"), Str("projectid"), I64(1),
                         Str("objectid"), I64(2)}),
                wire.TakeWritten());
}

TEST(CommandBytes, ObjectCommandsSessionAndOneWayCommands) {
  WireConnection wire;
  struct Row {
    std::unique_ptr<CJQRKCommand> command;
    std::uint64_t packet;
    std::string wireName;
    std::vector<Bytes> params;
  };
  CJObjectPtr listener(11, 7, 12);
  std::vector<Row> rows;
  rows.push_back({std::make_unique<CJQRKCommand_AddRef>(1, 2), kPlain, "addref",
                  {Str("projectid"), I64(1), Str("objectid"), I64(2)}});
  rows.push_back({std::make_unique<CJQRKCommand_Release>(1, 2), kPlain, "release",
                  {Str("projectid"), I64(1), Str("objectid"), I64(2)}});
  rows.push_back({std::make_unique<CJQRKCommand_Register>(*listener.GetJObjectRef()), kPlain,
                  "register", {Str("projectid"), I64(12), Str("objectid"), I64(11)}});
  rows.push_back({std::make_unique<CJQRKCommand_Unregister>(*listener.GetJObjectRef()), kPlain,
                  "unregister", {Str("projectid"), I64(12), Str("objectid"), I64(11)}});
  rows.push_back({std::make_unique<CJQRKCommand_GetSession>(), kPlain, "getsession",
                  {Str("request"), Str("get"), Str("glastsesid"),
                   I32(CVyrConnection::GetLastSessionId())}});
  rows.push_back({std::make_unique<CJQRKCommand_Ack>(), kPlain, "ack", {}});
  rows.push_back({std::make_unique<CJQRKCommand_Debug>(), kPlain, "debug", {}});
  rows.push_back({std::make_unique<CJQRKCommand_Shutdown>(), kPlain, "shutdown", {}});
  rows.push_back({std::make_unique<CJQRKCommand_Connect>(), 0xCEC6E6EDFA804915ULL, "connect", {}});
  rows.push_back({std::make_unique<CJQRKCommand_Notification>(), 0x20D98D535A114A35ULL,
                  "notificati", {}});
  rows.push_back({std::make_unique<CJQRKCommand_ResponseValue>(0), 0xC2FA5EF99D4E4B65ULL,
                  "respvalue", {Str("value"), I32(0)}});
  rows.push_back({std::make_unique<CJQRKCommand_ResponseException>(-5), 0xCDA1BF9EFF9549BCULL,
                  "respexcep", {Str("value"), I32(-5)}});
  for (Row& row : rows) {
    SCOPED_TRACE(row.wireName);
    row.command->ExecuteCommand(&wire.connection());
    Bytes expected = Cat({Message(row.packet),
                          Command(row.wireName, static_cast<std::int32_t>(row.params.size() / 2) + 1),
                          Session()});
    for (const Bytes& p : row.params) expected.insert(expected.end(), p.begin(), p.end());
    ExpectRequest(expected, wire.TakeWritten());
  }
}

TEST(CommandBytes, ExecStreamWritesTheBlockRawAfterTheCommand) {
  WireConnection wire;
  const unsigned char block[] = {1, 2, 3, 0xFF};
  CJQRKCommand_ExecStream(1, 2, block, 4).ExecuteCommand(&wire.connection());
  ExpectRequest(Request(kPlain, "execstream", 5,
                        {Session(), Str("projectid"), I64(1), Str("objectid"), I64(2),
                         Str("methodname"), Str("write"), Str("datalength"), I32(4),
                         Hex("01 02 03 FF")}),
                wire.TakeWritten());
  EXPECT_EQ(308, CodeOf([&] { CJQRKCommand_ExecStream(1, 2, nullptr, 4); }));
  EXPECT_EQ(308, CodeOf([&] { CJQRKCommand_ExecStream(1, 2, block, -1); }));
}

TEST(CommandBytes, ObjectInfoListArgument) {
  WireConnection wire;
  CFastArray<ObjectInfo> list;
  ObjectInfo info;
  info.sessionId = 7;
  info.projectId = 1;
  info.objectId = 2;
  list.Add(info);
  CVyrJniVariant arg(&list);
  const CVyrJniVariant* args[] = {&arg, nullptr};
  CJQRKCommand_ExecStaticMethod("q.H", 0, "bulkRelease", "A", args).ExecuteCommand(&wire.connection());
  ExpectRequest(Request(kPlain, "execstatic", 6,
                        {Session(), Str("projectid"), I64(0), Str("classname"), Str("q.H"),
                         Str("methodname"), Str("bulkRelease"), Str("signature"), Str("A"),
                         Str("arg1"), Obj(0xF08B268236524552ULL),
                         Hex("00 00 00 01 00 00 00 07 00 00 00 00 00 00 00 01"
                             "00 00 00 00 00 00 00 02")}),
                wire.TakeWritten());
}

class PiggyBack : public ::testing::Test {
 protected:
  void SetUp() override { CBulkReleaseManager::SetActive(&m_releases); }
  void TearDown() override { CBulkReleaseManager::SetActive(nullptr); }
  void Queue(int n) {
    for (int i = 1; i <= n; ++i) {
      ObjectInfo info;
      info.sessionId = 7;
      info.projectId = 0;
      info.objectId = 100 + (++m_queued);
      m_releases.Add(info);
    }
  }
  static Bytes Records(int n) {
    Bytes all = Be32(static_cast<std::uint32_t>(n));
    for (int i = 1; i <= n; ++i) all = Cat({all, Be32(7), Be64(0), Be64(100 + i)});
    return all;
  }
  int m_queued = 0;
  CBulkReleaseManager m_releases{60};
  WireConnection m_wire;
};

TEST_F(PiggyBack, ThirtyNineRidesNothingFortyRideDirectlyAfterSessionId) {
  Queue(39);
  CJQRKCommand_ExecMethod(0, 1, "m", "", nullptr).ExecuteCommand(&m_wire.connection());
  ExpectRequest(Request(kPlain, "execmethod", 5,
                        {Session(), Str("projectid"), I64(0), Str("objectid"), I64(1),
                         Str("methodname"), Str("m"), Str("signature"), Str("")}),
                m_wire.TakeWritten());
  Queue(1);
  CJQRKCommand_ExecMethod(0, 1, "m", "", nullptr).ExecuteCommand(&m_wire.connection());
  ExpectRequest(Request(kPlain, "execmethod", 6,
                        {Session(), Str("brelease"), Obj(0xF08B268236524552ULL), Records(40),
                         Str("projectid"), I64(0), Str("objectid"), I64(1), Str("methodname"),
                         Str("m"), Str("signature"), Str("")}),
                m_wire.TakeWritten());
  EXPECT_EQ(0, m_releases.GetPendingCount());
}

TEST_F(PiggyBack, ShutdownDebugAndAckNeverCarry) {
  Queue(50);
  CJQRKCommand_Shutdown().ExecuteCommand(&m_wire.connection());
  CJQRKCommand_Debug().ExecuteCommand(&m_wire.connection());
  CJQRKCommand_Ack().ExecuteCommand(&m_wire.connection());
  EXPECT_EQ(50, m_releases.GetPendingCount());
  m_wire.TakeWritten();
  m_queued = 0;
  m_releases.Clear();
  Queue(50);
  // Past the threshold (a bulk call that could not be sent) the next carrier takes them all.
  Queue(30);
  CJQRKCommand_AddRef(0, 1).ExecuteCommand(&m_wire.connection());
  ExpectRequest(Request(kPlain, "addref", 4,
                        {Session(), Str("brelease"), Obj(0xF08B268236524552ULL), Records(80),
                         Str("projectid"), I64(0), Str("objectid"), I64(1)}),
                m_wire.TakeWritten());
}

TEST_F(PiggyBack, ANewConnectionsStartUpNeverCarries) {
  // Until its session is answered a connection may reach a restarted bridge, whose new process
  // gave the queued ids to objects of its own.
  Queue(50);
  CJQRKCommand_Connect().ExecuteCommand(&m_wire.connection());
  CJQRKCommand_Notification().ExecuteCommand(&m_wire.connection());
  CJQRKCommand_GetSession().ExecuteCommand(&m_wire.connection());
  EXPECT_EQ(50, m_releases.GetPendingCount());
  const Bytes written = m_wire.TakeWritten();
  const std::string name = "brelease";
  EXPECT_EQ(written.end(), std::search(written.begin(), written.end(), name.begin(), name.end()));
  CJQRKCommand_AddRef(0, 1).ExecuteCommand(&m_wire.connection());
  EXPECT_EQ(0, m_releases.GetPendingCount());
}

}  // namespace

namespace {

// A command whose subclass hands the writer its own arrays, as the explicit-count forms do.
class ArrayCommand : public vyrqrk::CJQRKCommand {
 public:
  const char* GetOpCode() const override { return "execmethod"; }
  void SendPointers(vyrqrk::CVyrConnection* c, std::int32_t count, const char* const* names,
                    const vyrqrk::CVyrJniVariant* const* args) {
    ExecuteCommandArgs(c, count, names, args);
  }
  void SendValues(vyrqrk::CVyrConnection* c, std::int32_t count, const char* const* names,
                  const vyrqrk::CVyrJniVariant* values) {
    ExecuteCommandValues(c, count, names, values);
  }
};

TEST(CommandBytes, TheParameterCountAnnouncesOnlyTheArgumentsWritten) {
  WireConnection wire;
  CVyrJniVariant one(std::int32_t{1}), two(std::int32_t{2});
  const char* const names[] = {"arg1", "arg2", "arg3"};
  {
    const CVyrJniVariant* args[] = {&one, nullptr, &two};
    ArrayCommand().SendPointers(&wire.connection(), 3, names, args);
    ExpectRequest(Request(kPlain, "execmethod", 3,
                          {Session(), Str("arg1"), I32(1), Str("arg3"), I32(2)}),
                  wire.TakeWritten());
  }
  {
    const CVyrJniVariant* args[] = {nullptr, nullptr, nullptr};
    ArrayCommand().SendPointers(&wire.connection(), 3, names, args);
    ExpectRequest(Request(kPlain, "execmethod", 1, {Session()}), wire.TakeWritten());
  }
  // A method call built with an explicit count over a list with a null pointer in it.
  const CVyrJniVariant* list[] = {&one, nullptr};
  class Probe : public CJQRKCommand_ExecMethodBase {
   public:
    explicit Probe(const CVyrJniVariant* const* a) : CJQRKCommand_ExecMethodBase("m", "", 2, a) {}
    const char* GetOpCode() const override { return "execmethod"; }
    void ExecuteCommand(CVyrConnection* c) override { SendWithArguments(c, 0, nullptr, nullptr); }
  } probe(list);
  probe.ExecuteCommand(&wire.connection());
  ExpectRequest(Request(kPlain, "execmethod", 2, {Session(), Str("arg1"), I32(1)}),
                wire.TakeWritten());
}

TEST(CommandBytes, TheValueFormTakesSixteenValuesAndRefusesSeventeenBeforeWriting) {
  constexpr int kMost = 16;
  std::vector<CVyrJniVariant> values;
  std::vector<std::string> texts;
  for (int i = 0; i <= kMost; ++i) {
    values.emplace_back(std::int32_t{i});
    texts.push_back("v" + std::to_string(i));
  }
  std::vector<const char*> names;
  for (const std::string& text : texts) names.push_back(text.c_str());

  WireConnection wire;
  ArrayCommand().SendValues(&wire.connection(), kMost, names.data(), values.data());
  std::vector<Bytes> params = {Session()};
  for (int i = 0; i < kMost; ++i) {
    params.push_back(Str(texts[i]));
    params.push_back(I32(i));
  }
  Bytes expected = Cat({Message(kPlain), Command("execmethod", kMost + 1)});
  for (const Bytes& p : params) expected.insert(expected.end(), p.begin(), p.end());
  ExpectRequest(expected, wire.TakeWritten());

  for (int count : {kMost + 1, -1}) {
    SCOPED_TRACE(count);
    std::string location;
    EXPECT_EQ(308, CodeOf([&] {
                ArrayCommand().SendValues(&wire.connection(), count, names.data(), values.data());
              }, &location));
    EXPECT_EQ("vyrqrk::CInvalidParameterException:\nCJQRKCommand::ExecuteCommand()\n", location);
    EXPECT_TRUE(wire.TakeWritten().empty());
    EXPECT_FALSE(wire.connection().IsOutOfStep());
  }
}

}  // namespace
