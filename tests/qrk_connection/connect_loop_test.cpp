#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qrk/runtime/BridgeLocation.h"
#include "tests/qrk_connection/ConnectLoopSupport.h"
#include "tests/qrk_connection/ConnectionTestSupport.h"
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
