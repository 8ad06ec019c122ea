// The output stream against the bytes it sends and answers laid out as the bridge sends them:
// a write carries its block raw after the command, a close is one void call, and every failure
// leaves the stream unbound so that nothing goes out on it any more.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qrk/proxies/COutputStream.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "tests/qrk_bridge/bridge_test_support.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;

constexpr std::uint64_t kPlain = 0xA4137D867A8F49F2ULL;
constexpr std::uint64_t kException = 0xCDA1BF9EFF9549BCULL;
constexpr std::int64_t kStreamId = 5;
constexpr std::int64_t kProjectId = 3;

Bytes Session() { return Cat({Str("sessionid"), I32(WireConnection::kSession)}); }

Bytes WriteRequest(const Bytes& block) {
  return Cat({Message(kPlain), Command("execstream", 5), Session(), Str("projectid"),
              I64(kProjectId), Str("objectid"), I64(kStreamId), Str("methodname"), Str("write"),
              Str("datalength"), I32(static_cast<std::int32_t>(block.size())), block});
}

Bytes CloseRequest() {
  return Cat({Message(kPlain), Command("execmethod", 5), Session(), Str("projectid"),
              I64(kProjectId), Str("objectid"), I64(kStreamId), Str("methodname"), Str("close"),
              Str("signature"), Str("")});
}

Bytes JavaFailure(const std::string& op) {
  return Cat({Message(kException), Command(op, 5), Str("sessionid"), I64(7), Str("message"),
              Str("disk full"), Str("localmsg"), Str("disk full"), Str("stacktrace"),
              Str("at Java\n"), Str("realname"), Str("java.io.IOException")});
}

class OutputStreamWire : public ::testing::Test {
 protected:
  void SetUp() override {
    CVyrExceptionHandler::GetInstance()->EnableExceptions(false);
    OutputStreamAccess::Bind(m_stream, &m_wire.connection());
  }
  void TearDown() override {
    // A stream still bound would close itself on the wire at its end.
    m_wire.Answer(ValueAnswer("execmethod", {}));
  }
  std::int32_t LastCode() {
    return CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode();
  }
  bool Bound() const { return OutputStreamAccess::Connection(m_stream) != nullptr; }

  WireConnection m_wire;
  COutputStream m_stream =
      OutputStreamAccess::Adopt(CJObjectPtr(kStreamId, WireConnection::kSession, kProjectId));
};

TEST_F(OutputStreamWire, AWriteCarriesItsBlockRawAfterTheCommandAndStaysBound) {
  const std::vector<Bytes> blocks = {Hex("00"), Hex("DE AD BE EF 00 FF"), Bytes(5000, 0x5A), {}};
  for (const Bytes& block : blocks) {
    SCOPED_TRACE(block.size());
    m_wire.Answer(ValueAnswer("execstream", {}));
    static const unsigned char kEmpty = 0;
    m_stream.Write(block.empty() ? &kEmpty : block.data(), static_cast<int>(block.size()));
    ExpectRequest(WriteRequest(block), m_wire.TakeWritten());
    EXPECT_EQ(0, LastCode());
    EXPECT_TRUE(Bound());
  }
}

TEST_F(OutputStreamWire, CloseIsOneVoidCallAndASecondCloseOrAWriteAfterItSendsNothing) {
  m_wire.Answer(ValueAnswer("execmethod", {}));
  m_stream.Close();
  ExpectRequest(CloseRequest(), m_wire.TakeWritten());
  EXPECT_FALSE(Bound());
  EXPECT_EQ(0, LastCode());

  m_stream.Close();
  EXPECT_TRUE(m_wire.TakeWritten().empty());
  const unsigned char byte = 1;
  m_stream.Write(&byte, 1);
  EXPECT_TRUE(m_wire.TakeWritten().empty());
  EXPECT_EQ(314, LastCode());
  EXPECT_EQ(std::string("vyrqrk::CInvalidPointerException:\nCOutputStream::Write()\n"
                        "\tat COutputStream::Write()\n"),
            Narrow(CVyrExceptionHandler::GetInstance()->GetLastException().GetStackTrace()));
}

TEST_F(OutputStreamWire, EveryFailedWriteUnbindsTheStreamSoThatCloseSendsNothing) {
  struct Case {
    const char* name;
    std::function<void()> write;
    std::int32_t code;
    bool sent;
  };
  const unsigned char byte = 1;
  const Case cases[] = {
      {"a null block", [&] { m_stream.Write(nullptr, 4); }, 308, false},
      {"a negative count", [&] { m_stream.Write(&byte, -1); }, 308, false},
      {"a Java failure", [&] {
         m_wire.Answer(JavaFailure("execstream"));
         m_stream.Write(&byte, 1);
       }, -1, true},
      {"the connection ends", [&] { m_stream.Write(&byte, 1); }, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputStreamAccess::Bind(m_stream, &m_wire.connection());
    c.write();
    EXPECT_EQ(c.sent, !m_wire.TakeWritten().empty());
    if (c.code > 0) {
      EXPECT_EQ(c.code, LastCode());
    }
    EXPECT_NE(0, LastCode());
    EXPECT_FALSE(Bound());
    m_stream.Close();
    EXPECT_TRUE(m_wire.TakeWritten().empty()) << "no close after a failed write";
  }
}

TEST_F(OutputStreamWire, OnlyTheLastCopyClosesTheStreamWhenItGoes) {
  {
    COutputStream copy(m_stream);
    EXPECT_EQ(&m_wire.connection(), OutputStreamAccess::Connection(copy));
  }
  EXPECT_TRUE(m_wire.TakeWritten().empty()) << "a copy that goes leaves the stream open";
  m_wire.Answer(ValueAnswer("execstream", {}));
  const unsigned char byte = 7;
  m_stream.Write(&byte, 1);
  ExpectRequest(WriteRequest(Hex("07")), m_wire.TakeWritten());
  {
    COutputStream last = m_stream;
    m_stream = COutputStream();
    EXPECT_TRUE(m_wire.TakeWritten().empty()) << "another handle is left";
    m_wire.Answer(ValueAnswer("execmethod", {}));
  }
  ExpectRequest(CloseRequest(), m_wire.TakeWritten());
}

TEST_F(OutputStreamWire, AStreamAssignedOverTheLastHandleOfAnotherClosesThatOne) {
  COutputStream other;
  m_wire.Answer(ValueAnswer("execmethod", {}));
  m_stream = other;
  ExpectRequest(CloseRequest(), m_wire.TakeWritten());
  EXPECT_FALSE(Bound());
}

TEST(OutputStream, AStreamWithoutARemoteObjectFailsWith314AndSendsNothing) {
  CVyrExceptionHandler::GetInstance()->EnableExceptions(false);
  WireConnection wire;
  COutputStream none;
  const unsigned char byte = 1;
  none.Write(&byte, 1);
  EXPECT_EQ(314, CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode());
  none.Close();
  EXPECT_TRUE(wire.TakeWritten().empty());
}

}  // namespace
