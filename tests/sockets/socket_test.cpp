// The client socket and its streams against the loopback peer: connect rules, waits and
// time-outs, the error mapping, and when bytes reach the wire.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SocketTestSupport.h"
#include "TestPeer.h"
#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrExceptions.h"
#include "transport/CVyrSocket.h"
#include "transport/CVyrSocketImpl.h"
#include "transport/CVyrSocketInputStream.h"
#include "transport/CVyrSocketOutputStream.h"
#include "transport/SocketRaise.h"

namespace {

using namespace Vyr;
using sockettest::TestPeer;
namespace ws = zembrix::platform::winsock;

std::string ArgumentOf(const CVyrException& e) {
  if (e.GetArgs().GetCount() == 0) return std::string();
  const CVyrBSTR& arg = e.GetArgs().GetAt(0);
  return std::string(arg.GetText(), arg.GetText() + arg.GetLength());
}

std::string Pattern(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i % 97);
  return bytes;
}

class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override { sockettest::StartWinsock(); }

  static std::unique_ptr<CVyrSocket> ConnectTo(const TestPeer& peer) {
    return std::make_unique<CVyrSocket>(CVyrBSTR(u"127.0.0.1"), peer.Port());
  }

  // Writes one command packet holding the named command straight to the socket.
  static void SendCommand(CVyrSocket& socket, const char* name) {
    sockettest::MemoryConnection request;
    CVyrTPCommandPacket packet;
    packet.SetCommandCount(1);
    CVyrTPCommandWriter writer(&request, &packet);
    writer.WriteCommand(CVyrTPCommand(name));
    writer.Flush();
    const std::string bytes = request.Bytes();
    socket.WriteAll(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }

  // Expects the statement to end in CVyrTimeoutException after roughly ms.
  template <typename Statement>
  static void ExpectTimeoutAfter(int ms, Statement statement) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(statement(), CVyrTimeoutException);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(ms - 10));
    EXPECT_LT(took, std::chrono::milliseconds(ms + 2000));
  }
};

TEST_F(SocketTest, ConnectsAndKeepsTheHostTextAndPort) {
  TestPeer peer(TestPeer::Behaviour::kDrain);
  std::unique_ptr<CVyrSocket> socket = ConnectTo(peer);
  EXPECT_TRUE(socket->IsConnected());
  EXPECT_EQ(peer.Port(), socket->GetPort());
  EXPECT_FALSE(socket->IsBlocking());
  EXPECT_FALSE(socket->GetNoDelay());
  EXPECT_EQ(-1, socket->GetTimeout());
  CVyrBSTR host;
  socket->GetPeerName(host);
  EXPECT_EQ(0, host.Compare(u"127.0.0.1"));
  socket->SetNoDelay(true);
  EXPECT_TRUE(socket->GetNoDelay());

  // A host name is resolved; the text given to the connect is what the socket reports.
  CVyrSocket byName(CVyrBSTR(u"localhost"), peer.Port());
  byName.GetPeerName(host);
  EXPECT_EQ(0, host.Compare(u"localhost"));
}

TEST_F(SocketTest, ConnectFailuresRaiseTheirClasses) {
  for (int port : {-1, 65536, 70000}) {
    try {
      CVyrSocket socket(CVyrBSTR(u"127.0.0.1"), port);
      ADD_FAILURE() << "port " << port << " was accepted";
    } catch (const CVyrInvalidArgumentException& e) {
      EXPECT_EQ("iPort>0xffff", ArgumentOf(e));
    }
  }
  // The bounds themselves are ports: whatever the connect finds there, the argument passes.
  for (int port : {0, 65535}) {
    try {
      CVyrSocket socket(CVyrBSTR(u"127.0.0.1"), port);
    } catch (const CVyrInvalidArgumentException&) {
      ADD_FAILURE() << "port " << port << " was refused";
    } catch (const CVyrSocketConnectException&) {
    }
  }
  try {
    CVyrSocket socket(CVyrBSTR(u"127.0.0.1"), sockettest::RefusingPort().Port());
    ADD_FAILURE() << "connected where nothing listens";
  } catch (const CVyrSocketConnectException& e) {
    EXPECT_EQ(static_cast<std::int32_t>(0x89980213u), e.GetCode());
    EXPECT_EQ(WSAECONNREFUSED, e.GetPlatformErrorCode());
  }
  try {
    CVyrSocket socket(CVyrBSTR(u"no-such-host.invalid"), 80);
    ADD_FAILURE() << "an unknown host was reached";
  } catch (const CVyrSocketConnectException& e) {
    EXPECT_GE(e.GetPlatformErrorCode(), WSAHOST_NOT_FOUND);
    EXPECT_LE(e.GetPlatformErrorCode(), WSANO_DATA);
  }
}

TEST_F(SocketTest, ImplementationStateRules) {
  CVyrSocketImpl impl;
  EXPECT_FALSE(impl.IsOpen());
  EXPECT_EQ(-1, impl.GetPort());
  EXPECT_THROW(impl.Connect(CVyrBSTR(u"127.0.0.1"), 1), CVyrSocketNotConnectedException);
  char byte = 0;
  EXPECT_THROW(impl.Receive(&byte, 1), CVyrSocketNotConnectedException);
  EXPECT_THROW(impl.Available(), CVyrSocketNotConnectedException);

  impl.Create();
  EXPECT_TRUE(impl.IsOpen());
  EXPECT_THROW(impl.Create(), CVyrSocketAlreadyConnectedException);
  try {
    impl.Bind(0x10000);
    ADD_FAILURE() << "bound to port 65536";
  } catch (const CVyrInvalidArgumentException& e) {
    EXPECT_EQ("iPort>0xffff", ArgumentOf(e));
  }
  {
    CVyrSocketImpl highest;
    highest.Create();
    try {
      highest.Bind(0xffff);  // may be taken; it is a port all the same
      EXPECT_EQ(0xffff, highest.GetPort());
    } catch (const CVyrInvalidArgumentException&) {
      ADD_FAILURE() << "port 65535 was refused";
    } catch (const CVyrSocketException&) {
    }
  }
  impl.Bind(0);
  EXPECT_EQ(0, impl.GetPort());
  impl.Listen();
  EXPECT_EQ(0, impl.Close());
  EXPECT_FALSE(impl.IsOpen());
  EXPECT_EQ(-1, impl.GetPort());
  EXPECT_THROW(impl.Close(), CVyrSocketNotConnectedException);

  impl.SetTimeout(0);
  EXPECT_EQ(-1, impl.GetTimeout());
  impl.SetTimeout(1500);
  EXPECT_EQ(1500, impl.GetTimeout());
}

TEST_F(SocketTest, ReceiveWaitsForDataAndTimesOut) {
  TestPeer peer(TestPeer::Behaviour::kStall);
  std::unique_ptr<CVyrSocket> socket = ConnectTo(peer);
  char buffer[16];
  socket->SetTimeout(250);
  ExpectTimeoutAfter(250, [&] { socket->Read(buffer, sizeof buffer); });
  // A zero time-out reads as "for ever" but waits not at all.
  socket->SetTimeout(0);
  EXPECT_EQ(-1, socket->GetTimeout());
  ExpectTimeoutAfter(0, [&] { socket->Read(buffer, sizeof buffer); });
}

// The wait in select carries the time-out as seconds and microseconds: a time-out above one
// second tells each part.
TEST_F(SocketTest, SelectWaitEndsAfterTheTimeOut) {
  TestPeer peer(TestPeer::Behaviour::kDrain);
  CVyrSocketImpl impl;
  impl.Create();
  impl.Connect(CVyrBSTR(u"127.0.0.1"), peer.Port());
  impl.SetTimeout(1200);
  bool readable = true;
  ExpectTimeoutAfter(1200, [&] { impl.Wait(&readable, nullptr); });
  impl.SetTimeout(0);
  ExpectTimeoutAfter(0, [&] { impl.Wait(&readable, nullptr); });
  bool writable = false;
  EXPECT_EQ(1, impl.Wait(nullptr, &writable));
  EXPECT_TRUE(writable);
}

TEST_F(SocketTest, ReceiveTakesWhatWaitsAndNoMore) {
  TestPeer peer(TestPeer::Behaviour::kGarbage);
  std::unique_ptr<CVyrSocket> socket = ConnectTo(peer);
  socket->SetTimeout(5000);
  // The garbage peer answers the first request it can read with 46 bytes.
  SendCommand(*socket, "ping");
  std::string received;
  char buffer[1000];
  while (received.size() < 46) {
    const std::int32_t count = socket->Read(buffer, sizeof buffer);
    ASSERT_GE(count, 1);
    received.append(buffer, static_cast<std::size_t>(count));
  }
  EXPECT_EQ(46u, received.size());
  EXPECT_EQ(0, socket->Available());
}

TEST_F(SocketTest, PeerThatClosesOrResetsRaisesShutdownWith10054) {
  for (TestPeer::Behaviour behaviour : {TestPeer::Behaviour::kClose, TestPeer::Behaviour::kReset}) {
    TestPeer peer(behaviour);
    std::unique_ptr<CVyrSocket> socket = ConnectTo(peer);
    socket->SetTimeout(5000);
    SendCommand(*socket, "bye");
    char buffer[16];
    try {
      socket->Read(buffer, sizeof buffer);
      ADD_FAILURE() << "read from a peer that went away";
    } catch (const CVyrSocketShutdownException& e) {
      EXPECT_EQ(static_cast<std::int32_t>(0x89980218u), e.GetCode());
      EXPECT_EQ(10054, e.GetPlatformErrorCode());
    }
  }
}

TEST_F(SocketTest, SendToAStalledPeerTimesOutInsteadOfHanging) {
  TestPeer peer(TestPeer::Behaviour::kStall);
  std::unique_ptr<CVyrSocket> socket = ConnectTo(peer);
  // A send buffer much smaller than one write: select finds room, the send itself must wait.
  const int small = 16 * 1024;
  ws::setsockopt(socket->GetSocketHandle(), SOL_SOCKET, SO_SNDBUF,
                 reinterpret_cast<const char*>(&small), sizeof small);
  socket->SetTimeout(250);
  const std::string chunk(1 << 20, 'x');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(
      {
        for (int i = 0; i < 256; ++i) {
          socket->WriteAll(chunk.data(), static_cast<std::int32_t>(chunk.size()));
        }
      },
      CVyrTimeoutException);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(SocketTest, WriteAllSendsEverythingOverPartialSends) {
  TestPeer peer(TestPeer::Behaviour::kDrain);
  std::unique_ptr<CVyrSocket> socket = ConnectTo(peer);
  const std::string bytes = Pattern(100000, 'a');
  EXPECT_EQ(100000, socket->WriteAll(bytes.data(), 100000));
  EXPECT_EQ(0, socket->WriteAll(bytes.data(), 0));
  ASSERT_TRUE(peer.WaitForBytes(100000, 5000));
  EXPECT_EQ(bytes, peer.Drained());
}

TEST(SocketErrorMapping, WinsockNumbersBecomeTheirClasses) {
  try {
    RaiseSocketError(10054);
  } catch (const CVyrSocketShutdownException& e) {
    EXPECT_EQ(10054, e.GetPlatformErrorCode());
    std::unique_ptr<CVyrException> copy(e.Clone());
    auto* shutdown = dynamic_cast<CVyrSocketShutdownException*>(copy.get());
    ASSERT_NE(nullptr, shutdown);
    EXPECT_EQ(10054, shutdown->GetPlatformErrorCode());
  }
  EXPECT_THROW(RaiseSocketError(10053), CVyrSocketShutdownException);
  try {
    RaiseSocketError(10060);
  } catch (const CVyrTimeoutException& e) {
    EXPECT_EQ(static_cast<std::int32_t>(0x8998010Au), e.GetCode());
  }
  try {
    RaiseSocketError(10061);
  } catch (const CVyrSocketShutdownException&) {
    ADD_FAILURE() << "refused is no shutdown";
  } catch (const CVyrSocketException& e) {
    EXPECT_EQ(static_cast<std::int32_t>(0x89980210u), e.GetCode());
    EXPECT_EQ(10061, e.GetPlatformErrorCode());
  }
}

class SocketStreamTest : public SocketTest {
 protected:
  void SetUp() override {
    SocketTest::SetUp();
    peer_ = std::make_unique<TestPeer>(TestPeer::Behaviour::kDrain);
    socket_ = ConnectTo(*peer_);
  }

  // What the peer holds after a moment in which more bytes could have arrived.
  std::size_t SettledBytes() {
    peer_->WaitForBytes(~std::size_t{0}, 50);
    return peer_->BytesReceived();
  }

  std::unique_ptr<TestPeer> peer_;
  std::unique_ptr<CVyrSocket> socket_;
};

TEST_F(SocketStreamTest, BufferHoldsExactlyItsCapacityUntilOneMoreByte) {
  std::unique_ptr<CVyrOutputStream> out(socket_->GetOutputStream());
  auto* stream = static_cast<CVyrSocketOutputStream*>(out.get());
  EXPECT_EQ(8192, stream->GetCapacity());
  const std::string bytes = Pattern(8193, 'A');
  EXPECT_EQ(8192, out->Write(bytes.data(), 8192));
  EXPECT_EQ(0u, SettledBytes()) << "a full buffer waits for the next flush";
  EXPECT_EQ(1, out->Write(bytes.data() + 8192, 1));
  ASSERT_TRUE(peer_->WaitForBytes(8192, 5000));
  EXPECT_EQ(8192u, SettledBytes());
  EXPECT_EQ(1, stream->GetCount());
  out->Flush();
  ASSERT_TRUE(peer_->WaitForBytes(8193, 5000));
  EXPECT_EQ(bytes, peer_->Drained());
}

TEST_F(SocketStreamTest, LargeWritesGoStraightThroughAfterWhatWaits) {
  std::unique_ptr<CVyrOutputStream> out(socket_->GetOutputStream());
  auto* stream = static_cast<CVyrSocketOutputStream*>(out.get());
  const std::string first = Pattern(100, 'a');
  const std::string large = Pattern(10000, 'K');
  out->Write(first.data(), 100);
  EXPECT_EQ(10000, out->Write(large.data(), 10000));
  EXPECT_EQ(0, stream->GetCount());
  ASSERT_TRUE(peer_->WaitForBytes(10100, 5000));
  EXPECT_EQ(first + large, peer_->Drained());
}

TEST_F(SocketStreamTest, UnbufferedStreamSendsEveryWrite) {
  std::unique_ptr<CVyrOutputStream> out(socket_->GetOutputStream(0));
  out->Write("abc", 3);
  ASSERT_TRUE(peer_->WaitForBytes(3, 5000));
  EXPECT_EQ("abc", peer_->Drained());
}

TEST_F(SocketStreamTest, ArgumentAndStateChecks) {
  EXPECT_THROW(CVyrSocketOutputStream(nullptr), CVyrInvalidArgumentException);
  try {
    CVyrSocketOutputStream stream(socket_.get(), -1);
    ADD_FAILURE();
  } catch (const CVyrInvalidArgumentException& e) {
    EXPECT_EQ("iBufferSize", ArgumentOf(e));
  }
  std::unique_ptr<CVyrOutputStream> out(socket_->GetOutputStream());
  try {
    out->Write(nullptr, 1);
    ADD_FAILURE();
  } catch (const CVyrInvalidArgumentException& e) {
    EXPECT_EQ("pBuffer==0", ArgumentOf(e));
  }
  EXPECT_EQ(0, out->Write(nullptr, 0));
  try {
    out->Write("x", -1);
    ADD_FAILURE();
  } catch (const CVyrInvalidArgumentException& e) {
    EXPECT_EQ("iBufferSize<0", ArgumentOf(e));
  }
  out->Write("tail", 4);
  out->Close();
  ASSERT_TRUE(peer_->WaitForBytes(4, 5000)) << "closing sends what waits";
  EXPECT_THROW(out->Write("x", 1), CVyrSocketNotConnectedException);
  EXPECT_NO_THROW(out->Close());

  std::unique_ptr<CVyrInputStream> in(socket_->GetInputStream());
  in->Close();
  char byte = 0;
  EXPECT_THROW(in->Read(&byte, 1), CVyrStreamClosedException);
  socket_->Close();
  EXPECT_THROW(in->Read(&byte, 1), CVyrSocketNotConnectedException);
  EXPECT_THROW(in->Available(), CVyrSocketNotConnectedException);
}

TEST_F(SocketStreamTest, FlushWithNothingWaitingMakesNoSocketCall) {
  std::unique_ptr<CVyrOutputStream> empty(socket_->GetOutputStream());
  std::unique_ptr<CVyrOutputStream> holding(socket_->GetOutputStream());
  holding->Write("x", 1);
  socket_->Close();  // any socket call now raises
  EXPECT_NO_THROW(empty->Flush());
  EXPECT_THROW(holding->Flush(), CVyrSocketNotConnectedException);
  EXPECT_NO_THROW(holding.reset()) << "the destructor swallows the failed last flush";
}

}  // namespace
