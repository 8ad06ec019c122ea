// The Winsock layer of the platform: its error numbers, its select over poll, and the failures
// of a broken connection, which must never kill the process with SIGPIPE.
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SocketTestSupport.h"
#include "TestPeer.h"
#include "platform/winsock.h"
#include "tests/platform/wine.h"

namespace {

namespace ws = zembrix::platform::winsock;
using sockettest::TestPeer;

class Winsock : public ::testing::Test {
 protected:
  void SetUp() override { sockettest::StartWinsock(); }

  ws::SOCKET ConnectTo(int port) {
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ws::sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = ws::htons(static_cast<ws::u_short>(port));
    address.sin_addr.S_un.S_addr = ws::inet_addr("127.0.0.1");
    last_connect_ = ws::connect(s, reinterpret_cast<ws::sockaddr*>(&address), sizeof address);
    last_error_ = ws::WSAGetLastError();
    return s;
  }

  int last_connect_ = 0;
  int last_error_ = 0;
};

TEST(WinsockStartup, RefusesVersionsBelowOneOneAndCountsCalls) {
  ws::WSADATA data;
  if (!zembrix::platform::testing::UnderWine()) {  // wine starts any version
    EXPECT_EQ(WSAVERNOTSUPPORTED, ws::WSAStartup(0x0001, &data));
  }
  EXPECT_EQ(WSAEFAULT, ws::WSAStartup(0x0101, nullptr));
  ASSERT_EQ(0, ws::WSAStartup(0x0101, &data));
  EXPECT_EQ(0x0101, data.wVersion);
  EXPECT_EQ(0x0202, data.wHighVersion);
  EXPECT_EQ(0, ws::WSACleanup());
}

TEST(WinsockAddresses, DottedTextAndByteOrder) {
  EXPECT_EQ(ws::htonl(0x7f000001u), ws::inet_addr("127.0.0.1"));
  EXPECT_EQ(INADDR_NONE, ws::inet_addr("not an address"));
  EXPECT_EQ(INADDR_NONE, ws::inet_addr(""));
  ws::in_addr address{};
  address.S_un.S_addr = ws::htonl(0x0a000102u);
  EXPECT_STREQ("10.0.1.2", ws::inet_ntoa(address));
  const ws::u_short port = ws::htons(0x1234);
  unsigned char bytes[2];
  std::memcpy(bytes, &port, 2);
  EXPECT_EQ(0x12, bytes[0]);
  EXPECT_EQ(0x34, bytes[1]);
  EXPECT_EQ(0x1234, ws::ntohs(port));
}

TEST_F(Winsock, ResolvesLocalhostAndReportsUnknownNames) {
  const ws::hostent* answer = ws::gethostbyname("localhost");
  ASSERT_NE(nullptr, answer);
  EXPECT_EQ(AF_INET, answer->h_addrtype);
  EXPECT_EQ(4, answer->h_length);
  ASSERT_NE(nullptr, answer->h_addr_list[0]);
  EXPECT_EQ(nullptr, ws::gethostbyname("no-such-host.invalid"));
  const int error = ws::WSAGetLastError();
  EXPECT_TRUE(error >= WSAHOST_NOT_FOUND && error <= WSANO_DATA) << error;
}

TEST_F(Winsock, ConnectWhereNothingListensIsRefused) {
  const ws::SOCKET s = ConnectTo(sockettest::RefusingPort().Port());
  EXPECT_EQ(SOCKET_ERROR, last_connect_);
  EXPECT_EQ(WSAECONNREFUSED, last_error_);
  ws::closesocket(s);
}

TEST_F(Winsock, SelectTimesOutAndRejectsEmptySets) {
  TestPeer peer(TestPeer::Behaviour::kStall);
  const ws::SOCKET s = ConnectTo(peer.Port());
  ASSERT_EQ(0, last_connect_);
  ws::fd_set readable;
  ws::FdZero(&readable);
  ws::FdSet(s, &readable);
  ws::timeval timeout{0, 50 * 1000};  // Winsock's select takes it through a non-const pointer
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(0, ws::select(0, &readable, nullptr, nullptr, &timeout));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
  EXPECT_EQ(0u, readable.fd_count);

  ws::fd_set writable;
  ws::FdZero(&writable);
  ws::FdSet(s, &writable);
  ws::FdSet(s, &writable);  // a socket is in a set once
  EXPECT_EQ(1u, writable.fd_count);
  EXPECT_EQ(1, ws::select(0, nullptr, &writable, nullptr, &timeout));
  EXPECT_EQ(1, ws::WSAFDIsSet(s, &writable));

  EXPECT_EQ(SOCKET_ERROR, ws::select(0, nullptr, nullptr, nullptr, &timeout));
  EXPECT_EQ(WSAEINVAL, ws::WSAGetLastError());
  ws::closesocket(s);
}

TEST_F(Winsock, SelectWorksForDescriptorsAbove1024) {
  std::vector<ws::SOCKET> filler;
  ws::SOCKET high = INVALID_SOCKET;
  while (filler.size() < 1100) {
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) break;
    filler.push_back(s);
    if (s > 1030) {
      high = s;
      break;
    }
  }
  if (high == INVALID_SOCKET) {
    for (ws::SOCKET s : filler) ws::closesocket(s);
    GTEST_SKIP() << "the descriptor limit is too low for this test";
  }
  ws::closesocket(high);
  filler.pop_back();
  TestPeer peer(TestPeer::Behaviour::kStall);
  const ws::SOCKET s = ConnectTo(peer.Port());
  ASSERT_EQ(0, last_connect_);
  EXPECT_GT(s, 1024u);
  ws::fd_set writable;
  ws::FdZero(&writable);
  ws::FdSet(s, &writable);
  ws::timeval timeout{1, 0};
  EXPECT_EQ(1, ws::select(0, nullptr, &writable, nullptr, &timeout));
  ws::closesocket(s);
  for (ws::SOCKET f : filler) ws::closesocket(f);
}

TEST_F(Winsock, SendingToAResetPeerFailsWithoutSigpipe) {
  TestPeer peer(TestPeer::Behaviour::kReset);
  const ws::SOCKET s = ConnectTo(peer.Port());
  ASSERT_EQ(0, last_connect_);
  // One request for the peer to read, after which it resets the connection.
  sockettest::MemoryConnection request;
  Vyr::CVyrTPCommandPacket packet;
  packet.SetCommandCount(1);
  Vyr::CVyrTPCommandWriter writer(&request, &packet);
  writer.WriteCommand(Vyr::CVyrTPCommand("ping"));
  writer.Flush();
  const std::string bytes = request.Bytes();
  ASSERT_EQ(static_cast<int>(bytes.size()),
            ws::send(s, bytes.data(), static_cast<int>(bytes.size()), 0));
  ASSERT_TRUE(peer.WaitForRequests(1, 5000));

  int result = 0;
  for (int i = 0; i < 1000 && result != SOCKET_ERROR; ++i) {
    ws::fd_set readable;
    ws::FdZero(&readable);
    ws::FdSet(s, &readable);
    ws::timeval timeout{0, 10 * 1000};
    ws::select(0, &readable, nullptr, nullptr, &timeout);
    result = ws::send(s, "x", 1, 0);
  }
  ASSERT_EQ(SOCKET_ERROR, result) << "the process is still alive, but send never failed";
  EXPECT_EQ(WSAECONNRESET, ws::WSAGetLastError());
  ws::closesocket(s);
}

// A connected loopback pair: the client's socket and the one the listener accepted.
struct LoopbackPair {
  ws::SOCKET client = INVALID_SOCKET;
  ws::SOCKET server = INVALID_SOCKET;
  LoopbackPair() {
    const ws::SOCKET listener = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ws::sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.S_un.S_addr = ws::htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (ws::bind(listener, reinterpret_cast<ws::sockaddr*>(&address), sizeof address) == 0 &&
        ws::listen(listener, 1) == 0 &&
        ws::getsockname(listener, reinterpret_cast<ws::sockaddr*>(&address), &length) == 0) {
      client = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
      if (ws::connect(client, reinterpret_cast<ws::sockaddr*>(&address), sizeof address) == 0) {
        server = ws::accept(listener, nullptr, nullptr);
      }
    }
    ws::closesocket(listener);
  }
  ~LoopbackPair() {
    if (client != INVALID_SOCKET) ws::closesocket(client);
    if (server != INVALID_SOCKET) ws::closesocket(server);
  }
  std::string Receive(std::size_t n) {
    std::string bytes(n, '\0');
    std::size_t got = 0;
    while (got < n && sockettest::WaitReadable(server, 5000)) {
      const int once = ws::recv(server, &bytes[got], static_cast<int>(n - got), 0);
      if (once <= 0) break;
      got += static_cast<std::size_t>(once);
    }
    bytes.resize(got);
    return bytes;
  }
};

TEST_F(Winsock, AGatheredSendDeliversItsPiecesInOrder) {
  LoopbackPair pair;
  ASSERT_NE(INVALID_SOCKET, pair.server);
  std::string head = "command:";
  std::string empty;
  std::string body(20000, 'b');
  body.back() = 'z';
  ws::WSABUF pieces[3] = {{static_cast<ULONG>(head.size()), &head[0]},
                          {0, nullptr},
                          {static_cast<ULONG>(body.size()), &body[0]}};
  DWORD sent = 0;
  ASSERT_EQ(0, ws::WSASend(pair.client, pieces, 3, &sent, 0, nullptr, nullptr));
  ASSERT_EQ(head.size() + body.size(), sent);
  EXPECT_EQ(head + body, pair.Receive(head.size() + body.size()));
}

TEST_F(Winsock, TimeOutOptionsReadBackInMilliseconds) {
  const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_NE(INVALID_SOCKET, s);
  const int set = 1500;
  ASSERT_EQ(0, ws::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO,
                              reinterpret_cast<const char*>(&set), sizeof set));
  int got = 0;
  int length = sizeof got;
  ASSERT_EQ(0, ws::getsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<char*>(&got),
                              &length));
  EXPECT_EQ(1500, got);
  int pending = -1;
  length = sizeof pending;
  ASSERT_EQ(0, ws::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending),
                              &length));
  EXPECT_EQ(0, pending);
  EXPECT_EQ(SOCKET_ERROR, ws::setsockopt(s, SOL_SOCKET, 0x7777,
                                             reinterpret_cast<const char*>(&set), sizeof set));
  EXPECT_EQ(WSAENOPROTOOPT, ws::WSAGetLastError());
  ws::closesocket(s);
  EXPECT_EQ(SOCKET_ERROR, ws::send(s, "x", 1, 0));
  EXPECT_EQ(WSAENOTSOCK, ws::WSAGetLastError());
}

}  // namespace
