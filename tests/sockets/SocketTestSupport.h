// Shared setup of the socket tests: Winsock started once for the binary, as the client library
// does for the process, and a port where nothing listens.
#pragma once

#include <cstdint>

#include "platform/winsock.h"
#include "transport/CVyrSocketInitWin32.h"

namespace sockettest {

inline void StartWinsock() { static Vyr::CVyrSocketInitWin32 started; }

// An ephemeral port that was free a moment ago and has no listener: bound, then released.
inline int UnusedPort() {
  namespace ws = zembrix::platform::winsock;
  StartWinsock();
  const ws::SOCKET s = ws::socket(ws::AF_INET, ws::SOCK_STREAM, ws::IPPROTO_TCP);
  ws::sockaddr_in address{};
  address.sin_family = ws::AF_INET;
  address.sin_addr.S_un.S_addr = ws::htonl(ws::INADDR_LOOPBACK);
  ws::bind(s, reinterpret_cast<ws::sockaddr*>(&address), sizeof address);
  int length = sizeof address;
  ws::getsockname(s, reinterpret_cast<ws::sockaddr*>(&address), &length);
  ws::closesocket(s);
  return ws::ntohs(address.sin_port);
}

}  // namespace sockettest
