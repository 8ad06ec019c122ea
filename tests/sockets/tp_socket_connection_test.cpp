// The TP connection over a socket against the loopback peer: a command and its reply, what a
// misbehaving peer turns into, and that no call with a time-out hangs on a peer that stalls.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SocketTestSupport.h"
#include "TestPeer.h"
#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrExceptions.h"
#include "transport/CVyrSocket.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPCommandReader.h"
#include "transport/CVyrTPCommandWriter.h"
#include "transport/CVyrTPPacket.h"
#include "transport/CVyrTPParameterCollection.h"
#include "transport/CVyrTPSocketConnection.h"

namespace {

using namespace Vyr;
using sockettest::TestPeer;

constexpr int kTimeoutMs = 250;
constexpr int kGenerousMs = 5000;

std::string Hex(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return bytes;
}

class TPSocketConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override { sockettest::StartWinsock(); }

  void ConnectTo(const TestPeer& peer, int timeoutMs = kGenerousMs) {
    connection_.Connect(CVyrBSTR(u"127.0.0.1"), peer.Port());
    ASSERT_NE(nullptr, connection_.GetSocket());
    connection_.GetSocket()->SetTimeout(timeoutMs);
  }

  // One "execmethod" request with three string arguments; flushed unless told otherwise.
  void SendRequest(bool flush = true) {
    CVyrTPCommandPacket packet;
    packet.SetCommandCount(1);
    CVyrTPCommandWriter writer(&connection_, &packet);
    CVyrTPCommand command("execmethod");
    command.SetParameterCount(3);
    writer.WriteCommand(command);
    writer.WriteString("arg1", "first");
    writer.WriteString("arg2", "second argument");
    writer.WriteString("arg3", "");
    if (flush) writer.Flush();
  }

  // Reads one reply and returns its "value" parameter.
  std::string ReceiveValue() {
    CVyrTPPacketPtr packet = connection_.Receive();
    if (!packet) return "<no packet>";
    CVyrTPCommandReader reader(&connection_);
    CVyrTPCommand command;
    reader.ReadCommand(&command);
    EXPECT_STREQ("value", command.GetName());
    CVyrTPParameterCollection parameters(&connection_, command.GetParameterCount());
    const char* value = parameters.GetString("value");
    return value != nullptr ? value : "<none>";
  }

  template <typename E, typename Statement>
  static void ExpectWithin(int ms, Statement statement) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(statement(), E);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms));
  }

  CVyrTPSocketConnection connection_;
};

TEST_F(TPSocketConnectionTest, CommandAndReplyRoundTrip) {
  TestPeer peer(TestPeer::Behaviour::kReply, 0, "the result");
  ConnectTo(peer);
  SendRequest();
  EXPECT_EQ("the result", ReceiveValue());
  SendRequest();
  EXPECT_EQ("the result", ReceiveValue());

  ASSERT_TRUE(peer.WaitForRequests(2, kGenerousMs));
  const sockettest::Request request = peer.Requests()[0];
  EXPECT_EQ("execmethod", request.command);
  ASSERT_EQ(3u, request.parameters.size());
  EXPECT_EQ("arg1", request.parameters[0].first);
  EXPECT_EQ("first", request.parameters[0].second);
  EXPECT_EQ("second argument", request.parameters[1].second);
  EXPECT_EQ("", request.parameters[2].second);
  EXPECT_EQ(1, peer.Connections());
}

TEST_F(TPSocketConnectionTest, PacketReachesTheWireByteForByte) {
  TestPeer peer(TestPeer::Behaviour::kDrain);
  ConnectTo(peer);
  CVyrTPCommandPacket packet;
  packet.SetCommandCount(1);
  connection_.Send(&packet);
  connection_.Flush();
  const std::string head =
      Hex("56 59 52 54 50 02 00 00 00 00 01 00 05 A4 13 7D 86 7A 8F 49 F2 00 00 00 02 00 05"
          " 00 00 00 00");
  const std::string tail = Hex("00 00 00 00 54 4B 01 00 01 06 00 00 00 01");
  ASSERT_TRUE(peer.WaitForBytes(head.size() + 4 + tail.size(), kGenerousMs));
  const std::string wire = peer.Drained();
  ASSERT_EQ(head.size() + 4 + tail.size(), wire.size());
  EXPECT_EQ(head, wire.substr(0, head.size()));
  EXPECT_EQ(tail, wire.substr(head.size() + 4));  // between them: the sequence number
}

TEST_F(TPSocketConnectionTest, NothingReachesTheSocketBeforeAFlush) {
  TestPeer peer(TestPeer::Behaviour::kReply);
  ConnectTo(peer);
  CVyrTPCommandPacket packet;
  packet.SetCommandCount(1);
  connection_.Send(&packet);
  SendRequest(false);
  EXPECT_FALSE(peer.WaitForBytes(1, 100)) << "bytes left before the flush";
  connection_.Flush();
  EXPECT_TRUE(peer.WaitForBytes(1, kGenerousMs));
}

TEST_F(TPSocketConnectionTest, LateAnswerWithinTheTimeOutArrives) {
  TestPeer peer(TestPeer::Behaviour::kLate, 50);
  ConnectTo(peer, 2000);
  SendRequest();
  EXPECT_EQ("ok", ReceiveValue());
}

TEST_F(TPSocketConnectionTest, AnswerLaterThanTheTimeOutRaisesTimeout) {
  TestPeer peer(TestPeer::Behaviour::kLate, 1500);
  ConnectTo(peer, kTimeoutMs);
  SendRequest();
  ExpectWithin<CVyrTimeoutException>(kTimeoutMs + 1000, [&] { connection_.Receive(); });
}

TEST_F(TPSocketConnectionTest, StalledOrHalfAnsweringPeerNeverHangsAReceive) {
  for (TestPeer::Behaviour behaviour :
       {TestPeer::Behaviour::kStall, TestPeer::Behaviour::kSilent,
        TestPeer::Behaviour::kHalfReply}) {
    TestPeer peer(behaviour);
    CVyrTPSocketConnection connection;
    connection.Connect(CVyrBSTR(u"127.0.0.1"), peer.Port());
    connection.GetSocket()->SetTimeout(kTimeoutMs);
    CVyrTPCommandPacket packet;
    packet.SetCommandCount(1);
    CVyrTPCommandWriter writer(&connection, &packet);
    writer.WriteCommand(CVyrTPCommand("ping"));
    writer.Flush();
    ExpectWithin<CVyrTimeoutException>(kTimeoutMs + 1000, [&] {
      CVyrTPPacketPtr reply = connection.Receive();
      CVyrTPCommandReader reader(&connection);
      CVyrTPCommand command;
      reader.ReadCommand(&command);
      CVyrTPParameterCollection parameters(&connection, command.GetParameterCount());
    });
  }
}

TEST_F(TPSocketConnectionTest, ClosedOrResetPeerRaisesShutdownWithItsCode) {
  for (TestPeer::Behaviour behaviour : {TestPeer::Behaviour::kClose, TestPeer::Behaviour::kReset}) {
    TestPeer peer(behaviour);
    CVyrTPSocketConnection connection;
    connection.Connect(CVyrBSTR(u"127.0.0.1"), peer.Port());
    connection.GetSocket()->SetTimeout(kGenerousMs);
    CVyrTPCommandPacket packet;
    packet.SetCommandCount(1);
    CVyrTPCommandWriter writer(&connection, &packet);
    writer.WriteCommand(CVyrTPCommand("bye"));
    writer.Flush();
    try {
      connection.Receive();
      ADD_FAILURE() << "a packet from a peer that went away";
    } catch (const CVyrSocketShutdownException& e) {
      EXPECT_EQ(10054, e.GetPlatformErrorCode());
    }
  }
}

TEST_F(TPSocketConnectionTest, GarbageRaisesTheTPException) {
  TestPeer peer(TestPeer::Behaviour::kGarbage);
  ConnectTo(peer);
  SendRequest();
  EXPECT_THROW(connection_.Receive(), CVyrTPException);
}

TEST_F(TPSocketConnectionTest, ConnectWhereNothingListensRaisesConnectAndLeavesNoSocket) {
  TestPeer peer(TestPeer::Behaviour::kReply);
  ConnectTo(peer);
  try {
    connection_.Connect(CVyrBSTR(u"127.0.0.1"), sockettest::RefusingPort().Port());
    ADD_FAILURE() << "connected where nothing listens";
  } catch (const CVyrSocketConnectException& e) {
    EXPECT_EQ(10061, e.GetPlatformErrorCode());
  }
  EXPECT_EQ(nullptr, connection_.GetSocket());
  EXPECT_NO_THROW(connection_.Close());
  EXPECT_THROW(connection_.GetOutputStream(), CVyrTPNotConnectedException);
  EXPECT_THROW(connection_.GetInputStream(), CVyrTPNotConnectedException);
}

TEST_F(TPSocketConnectionTest, UnconnectedConnectionHasNoStreams) {
  CVyrTPSocketConnection connection;
  EXPECT_NO_THROW(connection.Close());
  EXPECT_THROW(connection.GetOutputStream(), CVyrTPNotConnectedException);
  EXPECT_THROW(connection.GetInputStream(), CVyrTPNotConnectedException);
  CVyrTPCommandPacket packet;
  EXPECT_THROW(connection.Send(&packet), CVyrTPNotConnectedException);
}

TEST_F(TPSocketConnectionTest, ReconnectDiscardsWhatWaitedUnsent) {
  TestPeer first(TestPeer::Behaviour::kSilent);
  TestPeer second(TestPeer::Behaviour::kReply);
  ConnectTo(first);
  SendRequest(false);
  ConnectTo(second);
  EXPECT_FALSE(first.WaitForBytes(1, 100)) << "the old stack's bytes were sent";
  SendRequest();
  EXPECT_EQ("ok", ReceiveValue());
  EXPECT_EQ(1u, second.Requests().size());
}

TEST_F(TPSocketConnectionTest, CloseEndsTheSystemSocketAndKeepsTheStreams) {
  TestPeer peer(TestPeer::Behaviour::kReply);
  ConnectTo(peer);
  connection_.Close();
  ASSERT_NE(nullptr, connection_.GetSocket());
  EXPECT_FALSE(connection_.GetSocket()->IsConnected());
  EXPECT_NE(nullptr, connection_.GetOutputStream());
  EXPECT_THROW(connection_.Close(), CVyrSocketNotConnectedException);
}

// A connection left waiting for ever with bytes pending towards a peer that stopped reading is
// destroyed in bounded time instead of hanging in its last flush.
TEST_F(TPSocketConnectionTest, DestructorDoesNotHangOnAStalledPeer) {
  TestPeer peer(TestPeer::Behaviour::kStall);
  auto connection = std::make_unique<CVyrTPSocketConnection>();
  connection->Connect(CVyrBSTR(u"127.0.0.1"), peer.Port());
  connection->GetSocket()->SetTimeout(kTimeoutMs);
  const std::string chunk(64 * 1024, 'z');
  EXPECT_THROW(
      {
        for (int i = 0; i < 4096; ++i) {
          connection->GetOutputStream()->Write(chunk.data(), static_cast<int>(chunk.size()));
        }
      },
      CVyrTimeoutException);
  connection->GetOutputStream()->Write("pending", 7);  // waits in the buffers
  connection->GetSocket()->SetTimeout(-1);
  const auto start = std::chrono::steady_clock::now();
  connection.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(CVyrTPSocketConnection::kFinalFlushTimeoutMs + 2000));
}

}  // namespace
