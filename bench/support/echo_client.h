// The raw side of a round-trip benchmark: request bytes sent with bare socket calls to a peer
// that echoes them, and read back whole. Winsock must be started.
#pragma once

#include <string>

#include "platform/winsock.h"

namespace zembrix::bench {

class EchoClient {
 public:
  EchoClient(int port, std::string request);
  ~EchoClient();
  EchoClient(const EchoClient&) = delete;
  EchoClient& operator=(const EchoClient&) = delete;

  // False when not connected or on a short reply.
  bool RoundTrip();

 private:
  std::string m_request;
  std::string m_reply;
  platform::winsock::SOCKET m_socket;
  bool m_connected = false;
};

}  // namespace zembrix::bench
