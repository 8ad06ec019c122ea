// A streamed write over a real socket: its command and its block leave in one send, whatever the
// block's size, so that no part of it waits for the peer's acknowledgement of another.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "foundation/CVyrBSTR.h"
#include "platform/winsock.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "transport/CVyrSocket.h"
#include "transport/CVyrSocketInitWin32.h"

namespace vyrqrk {
namespace {

namespace ws = zembrix::platform::winsock;

// Accepts one connection on loopback and keeps every byte it receives until the peer closes.
class DrainingPeer {
 public:
  DrainingPeer() {
    static Vyr::CVyrSocketInitWin32 winsock;
    m_listener = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ws::sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.S_un.S_addr = ws::htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    ws::bind(m_listener, reinterpret_cast<ws::sockaddr*>(&address), sizeof address);
    ws::listen(m_listener, 1);
    ws::getsockname(m_listener, reinterpret_cast<ws::sockaddr*>(&address), &length);
    m_port = ws::ntohs(address.sin_port);
    m_thread = std::thread([this] {
      const ws::SOCKET s = ws::accept(m_listener, nullptr, nullptr);
      std::vector<char> buffer(1 << 16);
      for (;;) {
        const int got = ws::recv(s, buffer.data(), static_cast<int>(buffer.size()), 0);
        if (got <= 0) break;
        m_received.append(buffer.data(), static_cast<std::size_t>(got));
      }
      ws::closesocket(s);
    });
  }
  ~DrainingPeer() {
    if (m_thread.joinable()) m_thread.join();
    ws::closesocket(m_listener);
  }
  int Port() const { return m_port; }
  // Once the client has closed.
  const std::string& Received() {
    m_thread.join();
    return m_received;
  }

 private:
  ws::SOCKET m_listener;
  int m_port = 0;
  std::thread m_thread;
  std::string m_received;
};

TEST(StreamedWriteSend, TheCommandAndItsBlockLeaveInOneSend) {
  DrainingPeer peer;
  auto* refManager = new CVyrRefManager();
  refManager->AddRef();
  refManager->SetSessionId(1);
  std::uint64_t bytesSent = 0;
  std::string lastBlock;
  {
    CVyrConnection connection(refManager, 1, Vyr::CVyrBSTR(u"127.0.0.1"), peer.Port());
    // From a byte to well past both stream buffers and the loopback segment size.
    for (const int size : {1, 1024, 3900, 4096, 8192, 16384, 64512, 65536, 1 << 20}) {
      std::string block(static_cast<std::size_t>(size), static_cast<char>('a' + size % 26));
      block.back() = '!';
      const std::uint64_t calls = Vyr::CVyrSocket::GetThreadSendCalls();
      const std::uint64_t bytes = Vyr::CVyrSocket::GetThreadBytesSent();
      CJQRKCommand_ExecStream(5, 7, block.data(), size).ExecuteCommand(&connection);
      EXPECT_EQ(Vyr::CVyrSocket::GetThreadSendCalls() - calls, 1u) << size << " bytes";
      EXPECT_GT(Vyr::CVyrSocket::GetThreadBytesSent() - bytes, static_cast<std::uint64_t>(size));
      bytesSent += Vyr::CVyrSocket::GetThreadBytesSent() - bytes;
      lastBlock = block;
    }
  }
  refManager->Release();
  const std::string& received = peer.Received();
  EXPECT_EQ(received.size(), bytesSent);
  ASSERT_GE(received.size(), lastBlock.size());
  EXPECT_EQ(received.substr(received.size() - lastBlock.size()), lastBlock);
}

}  // namespace
}  // namespace vyrqrk
