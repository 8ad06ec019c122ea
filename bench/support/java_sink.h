// A Java process that reads requests of a given size and answers each with a few bytes, and the
// raw client that writes to it with bare socket calls: what a streamed write over loopback is
// measured against. Winsock must be started.
#pragma once

#include <string>

#include "platform/process_spawn.h"
#include "platform/winsock.h"

namespace zembrix::bench {

class JavaSink {
 public:
  JavaSink() = default;
  ~JavaSink();
  JavaSink(const JavaSink&) = delete;
  JavaSink& operator=(const JavaSink&) = delete;

  // False when the sink was not built here.
  static bool Available();
  // True once the sink listens.
  bool Start();
  int Port() const { return m_port; }

 private:
  PROCESS_INFORMATION m_process{};
  bool m_started = false;
  platform::winsock::SOCKET m_control = INVALID_SOCKET;
  int m_port = 0;
};

class SinkClient {
 public:
  // Every round trip sends requestBytes and reads answerBytes back.
  SinkClient(int port, int requestBytes, int answerBytes);
  ~SinkClient();
  SinkClient(const SinkClient&) = delete;
  SinkClient& operator=(const SinkClient&) = delete;

  // One request in one send call (however many the system needs), then its whole answer.
  // False when not connected or when the sink goes away.
  bool RoundTrip();

 private:
  std::string m_request;
  std::string m_answer;
  platform::winsock::SOCKET m_socket;
  bool m_connected = false;
};

}  // namespace zembrix::bench
