/*
 * Runs a Java program as a child process and measures raw round trips against it. Start listens on
 * a loopback port, passes that port to the child, and learns over the accepted control connection
 * which port the sink serves. A SinkClient then connects to the sink's port, announces its request
 * and answer sizes once, and exchanges blocks of those sizes. The control connection stays open
 * until the JavaSink is destroyed, so it must outlive its clients' round trips.
 */
#include "bench/support/java_sink.h"

#include <filesystem>

#include <benchmark/benchmark.h>

#include "platform/handles.h"
#include "platform/paths.h"

namespace zembrix::bench {

namespace ws = platform::winsock;

namespace {

// Bounds of blocking I/O while the JVM starts and ends, not sleeps.
constexpr int kStartTimeoutMs = 60000;
constexpr DWORD kExitWaitMs = 10000;

// Splits the milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us. A timeout
// and an error both give false. On a listening socket, readable means that a connection is
// waiting.
bool WaitReadable(ws::SOCKET s, int ms) {
  ws::fd_set set;
  ws::FdZero(&set);
  ws::FdSet(s, &set);
  ws::timeval timeout{ms / 1000, (ms % 1000) * 1000};
  return ws::select(0, &set, nullptr, nullptr, &timeout) > 0;
}

ws::SOCKET ConnectLoopback(int port) {
  ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ws::sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = ws::htons(static_cast<ws::u_short>(port));
  address.sin_addr.S_un.S_addr = ws::inet_addr("127.0.0.1");
  if (ws::connect(s, reinterpret_cast<ws::sockaddr*>(&address), sizeof address) != 0) {
    ws::closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

// send may take only part of the bytes, so the rest is offered again until none are left.
bool SendAll(ws::SOCKET s, const char* bytes, std::size_t n) {
  while (n > 0) {
    const int sent = ws::send(s, bytes, static_cast<int>(n), 0);
    if (sent <= 0) return false;
    bytes += sent;
    n -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

bool JavaSink::Available() {
#if defined(JAVA_SINK_JAR) && defined(JAVA_SINK_JAVA)
  std::error_code ec;
  return std::filesystem::exists(JAVA_SINK_JAR, ec) && std::filesystem::exists(JAVA_SINK_JAVA, ec);
#else
  return false;
#endif
}

bool JavaSink::Start() {
#if defined(JAVA_SINK_JAR) && defined(JAVA_SINK_JAVA)
  ws::SOCKET listener = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // The port stays 0, so the system picks a free one; getsockname reads it back for the command
  // line.
  ws::sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.S_un.S_addr = ws::htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (ws::bind(listener, reinterpret_cast<ws::sockaddr*>(&address), sizeof address) != 0 ||
      ws::listen(listener, 1) != 0 ||
      ws::getsockname(listener, reinterpret_cast<ws::sockaddr*>(&address), &length) != 0) {
    ws::closesocket(listener);
    return false;
  }
  // The program is a path of the file system, which the platform takes in Windows form; its
  // arguments reach Java as they are.
  std::u16string words;
  // The leading space separates these arguments from the quoted program put in front of them
  // below.
  platform::Utf8ToUtf16(std::string(" -cp \"") + JAVA_SINK_JAR + "\" JavaSink " +
                            std::to_string(ws::ntohs(address.sin_port)),
                        &words);
  std::u16string commandLine = u"\"" + platform::ToWindowsPathW(JAVA_SINK_JAVA) + u"\"" + words;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &m_process)) {
    ws::closesocket(listener);
    return false;
  }
  // Set before the handshake, so that the destructor ends the child even when a later step fails.
  m_started = true;
  m_control = WaitReadable(listener, kStartTimeoutMs) ? ws::accept(listener, nullptr, nullptr)
                                                      : INVALID_SOCKET;
  ws::closesocket(listener);
  // Bounds the wait for the first byte of the ready line, which is then read byte by byte so that
  // nothing after the newline is consumed.
  if (m_control == INVALID_SOCKET || !WaitReadable(m_control, kStartTimeoutMs)) return false;
  std::string line;
  char c = 0;
  while (ws::recv(m_control, &c, 1, 0) == 1 && c != '\n') line.push_back(c);
  const std::string prefix = "READY port=";
  if (line.rfind(prefix, 0) != 0) return false;
  // "READY port=50123" gives 50123.
  m_port = std::stoi(line.substr(prefix.size()));
  return true;
#else
  return false;
#endif
}

JavaSink::~JavaSink() {
  // Closed before the wait, so that the child can see the connection end while it still has time
  // to exit by itself; after 10 seconds it is terminated.
  if (m_control != INVALID_SOCKET) ws::closesocket(m_control);
  if (!m_started) return;
  if (WaitForSingleObject(m_process.hProcess, kExitWaitMs) != WAIT_OBJECT_0) {
    TerminateProcess(m_process.hProcess, 1);
    WaitForSingleObject(m_process.hProcess, kExitWaitMs);
  }
  CloseHandle(m_process.hProcess);
  if (m_process.hThread) CloseHandle(m_process.hThread);
}

SinkClient::SinkClient(int port, int requestBytes, int answerBytes)
    : m_request(static_cast<std::size_t>(requestBytes), '\x5A'),
      m_answer(static_cast<std::size_t>(answerBytes), '\0'),
      m_socket(ConnectLoopback(port)) {
  // Both sizes go out as 4 bytes, highest first: a request of 1100 bytes is 00 00 04 4C, an answer
  // of 100 is 00 00 00 64.
  const unsigned char sizes[8] = {
      static_cast<unsigned char>(requestBytes >> 24), static_cast<unsigned char>(requestBytes >> 16),
      static_cast<unsigned char>(requestBytes >> 8),  static_cast<unsigned char>(requestBytes),
      static_cast<unsigned char>(answerBytes >> 24),  static_cast<unsigned char>(answerBytes >> 16),
      static_cast<unsigned char>(answerBytes >> 8),   static_cast<unsigned char>(answerBytes)};
  m_connected = m_socket != INVALID_SOCKET &&
                SendAll(m_socket, reinterpret_cast<const char*>(sizes), sizeof sizes);
}

SinkClient::~SinkClient() {
  if (m_socket != INVALID_SOCKET) ws::closesocket(m_socket);
}

// Sends the whole request before reading, then collects exactly the announced answer size, so no
// bytes are left over for the next round trip.
bool SinkClient::RoundTrip() {
  if (!m_connected || !SendAll(m_socket, m_request.data(), m_request.size())) return false;
  std::size_t got = 0;
  while (got < m_answer.size()) {
    const int once = ws::recv(m_socket, &m_answer[got], static_cast<int>(m_answer.size() - got), 0);
    if (once <= 0) return false;
    got += static_cast<std::size_t>(once);
  }
  benchmark::DoNotOptimize(m_answer.data());
  return true;
}

}  // namespace zembrix::bench
