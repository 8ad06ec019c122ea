// What the connect-loop tests share: a loopback listener standing in for a bridge, a port that
// refuses, the loop's pauses taken through the sleep seam, and the count of recorded starts.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/time.h"
#include "platform/winsock.h"
#include "tests/qrk_connection/ConnectionTestSupport.h"
#include "transport/CVyrSocketInitWin32.h"

namespace vyrqrk {
namespace connectiontest {

namespace ws = zembrix::platform::winsock;

// A loopback listening socket; the system accepts connections into its backlog on its own.
class Listener {
 public:
  // Port 0 takes a free one.
  explicit Listener(ws::u_short port = 0) {
    static Vyr::CVyrSocketInitWin32 winsock;
    m_socket = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    int on = 1;
    ws::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<char*>(&on),
                   sizeof on);
    ws::sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.S_un.S_addr = ws::htonl(INADDR_LOOPBACK);
    address.sin_port = ws::htons(port);
    m_listening =
        ws::bind(m_socket, reinterpret_cast<ws::sockaddr*>(&address), sizeof address) == 0 &&
        ws::listen(m_socket, 5) == 0;
    int length = sizeof address;
    ws::getsockname(m_socket, reinterpret_cast<ws::sockaddr*>(&address), &length);
    m_port = ws::ntohs(address.sin_port);
  }
  ~Listener() { ws::closesocket(m_socket); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  bool Listening() const { return m_listening; }
  std::int32_t Port() const { return m_port; }
  // Whether a connection waits to be accepted.
  bool HasConnection() const {
    ws::fd_set set;
    ws::FdZero(&set);
    ws::FdSet(m_socket, &set);
    ws::timeval none{0, 0};
    return ws::select(0, &set, nullptr, nullptr, &none) > 0;
  }

 private:
  ws::SOCKET m_socket = INVALID_SOCKET;
  bool m_listening = false;
  std::int32_t m_port = 0;
};

// A port on which nobody listens: taken free, then let go.
std::int32_t RefusingPort() { return Listener().Port(); }

// The pauses of the loop, taken through the sleep seam instead of the clock.
struct Pauses {
  static std::vector<DWORD>& Taken() {
    static std::vector<DWORD> taken;
    return taken;
  }
  // Run at each pause, with the pauses taken so far.
  static std::function<void(std::size_t)>& OnPause() {
    static std::function<void(std::size_t)> onPause;
    return onPause;
  }
  static void Record(DWORD milliseconds) {
    Taken().push_back(milliseconds);
    if (OnPause()) OnPause()(Taken().size());
  }
};

// The pauses go to Pauses::Record for the lifetime of this object.
class PausesRecorded {
 public:
  PausesRecorded() {
    Pauses::Taken().clear();
    Pauses::OnPause() = nullptr;
    previous_ = zembrix::platform::SetSleepHook(&Pauses::Record);
  }
  ~PausesRecorded() {
    zembrix::platform::SetSleepHook(previous_);
    Pauses::OnPause() = nullptr;
  }
  PausesRecorded(const PausesRecorded&) = delete;
  PausesRecorded& operator=(const PausesRecorded&) = delete;

 private:
  zembrix::platform::SleepHook previous_ = nullptr;
};

// The starts recorded once a connect loop has ended, after waiting for the expected ones: any
// further start was launched before the loop ended, so a short grace shows it too.
inline std::size_t StartsAfterLoop(const std::string& record, std::size_t expected) {
  RecordedStarts(record, expected);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return RecordedStarts(record, 0).size();
}

}  // namespace connectiontest
}  // namespace vyrqrk
