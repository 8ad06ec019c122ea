#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qrk/runtime/BridgeLocation.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "tests/qrk_connection/ConnectLoopSupport.h"
#include "tests/qrk_connection/ConnectionTestSupport.h"
#include "transport/CVyrSocket.h"
#include "transport/CVyrSocketInitWin32.h"
#include "transport/CVyrTPSocketConnection.h"

namespace vyrqrk {
namespace {

using namespace connectiontest;

class ConnectLoop : public BridgeLauncherEnvironment {
 protected:
  void SetUp() override {
    BridgeLauncherEnvironment::SetUp();
    static Vyr::CVyrSocketInitWin32 winsock;
    pauses_ = std::make_unique<PausesRecorded>();
    bridge_ = Launcher("bridge\\ghTolvexBridge.exe");
  }
  void TearDown() override {
    pauses_.reset();
    BridgeLauncherEnvironment::TearDown();
  }

  void Connect(const std::string& executable, const char* host, std::int32_t port) {
    BridgeLocation::ConnectToBridge(connection_, Vyr::CVyrBSTR(Wide(executable).c_str()),
                                    Vyr::CVyrBSTR(Wide(host).c_str()), port);
  }

  std::size_t Starts(std::size_t expected) { return StartsAfterLoop(Record(), expected); }

  Vyr::CVyrTPSocketConnection connection_;
  std::string bridge_;

 private:
  std::unique_ptr<PausesRecorded> pauses_;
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
  EXPECT_EQ(Pauses::Taken(), (std::vector<DWORD>{50, 100, 150}));
  EXPECT_EQ(Starts(1), 1u);
}

TEST_F(ConnectLoop, ABridgeThatListensHalfASecondAfterItsStartIsReachedSoonAfter) {
  const std::int32_t port = RefusingPort();
  std::unique_ptr<Listener> bridge;
  DWORD slept = 0;
  // The time the pauses stand for; the bridge opens its port 450 ms after its start.
  Pauses::OnPause() = [&](std::size_t taken) {
    slept += Pauses::Taken()[taken - 1];
    if (!bridge && slept >= 450) bridge = std::make_unique<Listener>(static_cast<ws::u_short>(port));
  };
  Connect(bridge_, "127.0.0.1", port);
  ASSERT_TRUE(bridge && bridge->Listening());
  EXPECT_NE(connection_.GetSocket(), nullptr);
  EXPECT_EQ(Pauses::Taken(), (std::vector<DWORD>{50, 100, 150, 200}));
  EXPECT_EQ(slept, 500u);
  EXPECT_EQ(Starts(1), 1u);
}

TEST_F(ConnectLoop, SixtyRefusedAttemptsGiveUpWithTheTimeOut) {
  const std::int32_t port = RefusingPort();
  ExpectStartupFailure([&] { Connect(bridge_, "127.0.0.1", port); }, {4, 61});
  // 60 attempts with 59 pauses between them that grow from 50 ms by 50 ms, and together still
  // wait 59 seconds; one start.
  const std::vector<DWORD>& pauses = Pauses::Taken();
  ASSERT_EQ(pauses.size(), 59u);
  for (DWORD k = 1; k <= 20; ++k) EXPECT_EQ(pauses[k - 1], 50 * k) << "pause " << k;
  DWORD total = 0;
  for (std::size_t k = 0; k < pauses.size(); ++k) {
    if (k > 0) {
      EXPECT_GE(pauses[k], pauses[k - 1]) << "pause " << k + 1;
    }
    EXPECT_LE(pauses[k], 1300u) << "pause " << k + 1;
    total += pauses[k];
  }
  EXPECT_EQ(total, 59000u);
  EXPECT_EQ(Starts(1), 1u);
}

TEST_F(ConnectLoop, TheBridgeConnectionSendsWithoutDelay) {
  Listener bridge;
  ASSERT_TRUE(bridge.Listening());
  Connect(bridge_, "127.0.0.1", bridge.Port());
  ASSERT_NE(connection_.GetSocket(), nullptr);
  EXPECT_TRUE(connection_.GetSocket()->GetNoDelay());
  // The option as the system holds it on the socket.
  int noDelay = 0;
  int length = sizeof noDelay;
  ASSERT_EQ(ws::getsockopt(connection_.GetSocket()->GetSocketHandle(), IPPROTO_TCP, TCP_NODELAY,
                           reinterpret_cast<char*>(&noDelay), &length),
            0);
  EXPECT_NE(noDelay, 0);
}

// The connection made to a given host and port, without the loop, is a bridge connection too.
TEST_F(ConnectLoop, AConnectionToAGivenPortSendsWithoutDelay) {
  Listener bridge;
  ASSERT_TRUE(bridge.Listening());
  auto* refManager = new CVyrRefManager();
  refManager->AddRef();
  {
    CVyrConnection connection(refManager, 1, Vyr::CVyrBSTR(u"127.0.0.1"), bridge.Port());
    auto* socket = dynamic_cast<Vyr::CVyrTPSocketConnection*>(connection.GetTPConnection());
    ASSERT_NE(socket, nullptr);
    ASSERT_NE(socket->GetSocket(), nullptr);
    EXPECT_TRUE(socket->GetSocket()->GetNoDelay());
  }
  refManager->Release();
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
