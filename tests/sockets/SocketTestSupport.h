// Shared setup of the socket tests: Winsock started once for the binary, as the client library
// does for the process, and a port where nothing listens.
#pragma once

#include <cstdint>

#include "platform/winsock.h"
#include "transport/CVyrSocketInitWin32.h"

namespace sockettest {

inline void StartWinsock() { static Vyr::CVyrSocketInitWin32 started; }

// An ephemeral loopback port where nothing listens: bound without listening and held for the
// object's life, so that no other test can take it meanwhile and connects to it are refused.
class RefusingPort {
 public:
  RefusingPort() {
    namespace ws = zembrix::platform::winsock;
    StartWinsock();
    m_socket = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ws::sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.S_un.S_addr = ws::htonl(INADDR_LOOPBACK);
    ws::bind(m_socket, reinterpret_cast<ws::sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    ws::getsockname(m_socket, reinterpret_cast<ws::sockaddr*>(&address), &length);
    m_port = ws::ntohs(address.sin_port);
  }
  ~RefusingPort() { zembrix::platform::winsock::closesocket(m_socket); }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int Port() const { return m_port; }

 private:
  zembrix::platform::winsock::SOCKET m_socket;
  int m_port = 0;
};

}  // namespace sockettest
