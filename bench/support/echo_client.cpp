/*
 * Connects to a loopback port once, then sends the same request on each round trip and waits until
 * as many bytes have come back.
 */
#include "bench/support/echo_client.h"

#include <utility>

#include <benchmark/benchmark.h>

namespace zembrix::bench {

namespace ws = platform::winsock;

// The reply is sized from the member, as the parameter has already been moved from.
EchoClient::EchoClient(int port, std::string request)
    : m_request(std::move(request)), m_reply(m_request.size(), '\0') {
  m_socket = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ws::sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = ws::htons(static_cast<ws::u_short>(port));
  address.sin_addr.S_un.S_addr = ws::inet_addr("127.0.0.1");
  m_connected =
      ws::connect(m_socket, reinterpret_cast<ws::sockaddr*>(&address), sizeof address) == 0;
}

EchoClient::~EchoClient() { ws::closesocket(m_socket); }

bool EchoClient::RoundTrip() {
  if (!m_connected) return false;
  ws::send(m_socket, m_request.data(), static_cast<int>(m_request.size()), 0);
  std::size_t got = 0;
  // TCP may deliver the echo in pieces; 0 means the peer closed, a negative value an error.
  while (got < m_reply.size()) {
    const int once = ws::recv(m_socket, &m_reply[got], static_cast<int>(m_reply.size() - got), 0);
    if (once <= 0) return false;
    got += static_cast<std::size_t>(once);
  }
  benchmark::DoNotOptimize(m_reply.data());
  return true;
}

}  // namespace zembrix::bench
