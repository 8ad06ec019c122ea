#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/time.h"
#include "platform/winsock.h"
#include "qrk/runtime/BridgeLocation.h"
#include "tests/qrk_connection/ConnectionTestSupport.h"
#include "transport/CVyrSocketInitWin32.h"
#include "transport/CVyrTPSocketConnection.h"

namespace vyrqrk {
namespace {

using namespace connectiontest;
namespace ws = zembrix::platform::winsock;

// A loopback listening socket; the system accepts connections into its backlog on its own.
class Listener {
 public:
  // Port 0 takes a free one.
  explicit Listener(ws::u_short port = 0) {
    m_socket = ws::socket(ws::AF_INET, ws::SOCK_STREAM, ws::IPPROTO_TCP);
    int on = 1;
    ws::setsockopt(m_socket, ws::SOL_SOCKET, ws::SO_REUSEADDR, reinterpret_cast<char*>(&on),
                   sizeof on);
    ws::sockaddr_in address{};
    address.sin_family = ws::AF_INET;
    address.sin_addr.S_un.S_addr = ws::htonl(ws::INADDR_LOOPBACK);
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
  ws::SOCKET m_socket = ws::INVALID_SOCKET;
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

class ConnectLoop : public BridgeLauncherEnvironment {
 protected:
  void SetUp() override {
    BridgeLauncherEnvironment::SetUp();
    static Vyr::CVyrSocketInitWin32 winsock;
    Pauses::Taken().clear();
    Pauses::OnPause() = nullptr;
    previous_ = zembrix::platform::SetSleepHook(&Pauses::Record);
    bridge_ = Launcher("bridge\\ghTolvexBridge.exe");
  }
  void TearDown() override {
    zembrix::platform::SetSleepHook(previous_);
    Pauses::OnPause() = nullptr;
    BridgeLauncherEnvironment::TearDown();
  }

  void Connect(const std::string& executable, const char* host, std::int32_t port) {
    BridgeLocation::ConnectToBridge(connection_, Vyr::CVyrBSTR(Wide(executable).c_str()),
                                    Vyr::CVyrBSTR(Wide(host).c_str()), port);
  }

  // The starts recorded once the loop has ended, after waiting for the expected ones: any
  // further start was launched before the loop ended, so a short grace shows it too.
  std::size_t Starts(std::size_t expected) {
    RecordedStarts(Record(), expected);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return RecordedStarts(Record(), 0).size();
  }

  Vyr::CVyrTPSocketConnection connection_;
  std::string bridge_;

 private:
  zembrix::platform::SleepHook previous_ = nullptr;
};

TEST_F(ConnectLoop, ABridgeThatListensIsUsedAtOnce) {
  Listener bridge;
  ASSERT_TRUE(bridge.Listening());
  Connect(bridge_, "127.0.0.1", bridge.Port());
  EXPECT_NE(connection_.GetSocket(), nullptr);
  EXPECT_TRUE(Pauses::Taken().empty());
  EXPECT_EQ(Starts(0), 0u);
}

TEST_F(ConnectLoop, ARefusedFirstAttemptStartsTheBridgeOnceAndWaitsForIt) {
  const std::int32_t port = RefusingPort();
  std::unique_ptr<Listener> bridge;
  // The started bridge opens its port during the third pause.
  Pauses::OnPause() = [&](std::size_t taken) {
    if (taken == 3) bridge = std::make_unique<Listener>(static_cast<ws::u_short>(port));
  };
  Connect(bridge_, "127.0.0.1", port);
  ASSERT_TRUE(bridge && bridge->Listening());
  EXPECT_NE(connection_.GetSocket(), nullptr);
  EXPECT_EQ(Pauses::Taken(), std::vector<DWORD>(3, 1000));
  EXPECT_EQ(Starts(1), 1u);
}

TEST_F(ConnectLoop, SixtyRefusedAttemptsGiveUpWithTheTimeOut) {
  const std::int32_t port = RefusingPort();
  ExpectStartupFailure([&] { Connect(bridge_, "127.0.0.1", port); }, {4, 61});
  // 60 attempts, 59 pauses of a second between them, one start.
  EXPECT_EQ(Pauses::Taken(), std::vector<DWORD>(59, 1000));
  EXPECT_EQ(Starts(1), 1u);
}

TEST_F(ConnectLoop, ABridgeThatCannotBeStartedFailsAtTheFirstRefusal) {
  const std::int32_t port = RefusingPort();
  // Found only through the search path, which is never used.
  ExpectStartupFailure([&] { Connect("ghTolvexBridge.exe", "127.0.0.1", port); }, kNotStarted);
  EXPECT_TRUE(Pauses::Taken().empty());
  EXPECT_EQ(Starts(0), 0u);
}

TEST_F(ConnectLoop, AnotherHostOrAnInvalidPortIsRefusedBeforeAnyConnection) {
  Listener bridge;
  ASSERT_TRUE(bridge.Listening());
  ExpectStartupFailure([&] { Connect(bridge_, "localhost", bridge.Port()); }, kOtherMachine);
  ExpectStartupFailure([&] { Connect(bridge_, "127.0.0.1", bridge.Port() + 65536); },
                       kInvalidPort);
  ExpectStartupFailure([&] { Connect(bridge_, "127.0.0.1", 0); }, kInvalidPort);
  EXPECT_FALSE(bridge.HasConnection());
  EXPECT_TRUE(Pauses::Taken().empty());
  EXPECT_EQ(Starts(0), 0u);
}

}  // namespace
}  // namespace vyrqrk
