// The connection manager's first connection finds, starts and reaches the reference bridge: one
// that listens is used at once; otherwise the bridge executable (the recording launcher) is
// started once and the loop pauses through the sleep seam until the bridge comes up.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qrk/bridge/CQRKPackets.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "tests/qrk_connection/ConnectLoopSupport.h"
#include "tests/qrk_connection/ConnectionTestSupport.h"
#include "tests/refbridge/RefBridge.h"

namespace vyrqrk {
namespace {

using namespace connectiontest;
using zembrix::refbridge::RefBridge;
using zembrix::refbridge::RefBridgeOptions;

class BridgeStart : public BridgeLauncherEnvironment {
 protected:
  void SetUp() override {
    if (!RefBridge::Available()) GTEST_SKIP() << "the reference bridge is not built here";
    BridgeLauncherEnvironment::SetUp();
    RegisterBridgePrototypes();
    pauses_ = std::make_unique<PausesRecorded>();
    launcher_ = Launcher("bridge\\ghTolvexBridge.exe");
  }
  void TearDown() override {
    CVyrConnectionManager::DeleteInstance();
    pauses_.reset();
    if (!IsSkipped()) BridgeLauncherEnvironment::TearDown();
  }

  void UsePort(std::int32_t port) {
    SetVariable("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(port).c_str());
  }
  void CreateManager(const std::string& executable) {
    CVyrConnectionManager::CreateInstance(CStringVariant(Wide(executable).c_str()));
  }
  // The manager is made; a failure is reported with its code and texts.
  void ExpectManager(const std::string& executable) {
    try {
      CreateManager(executable);
    } catch (const CVyrInternalExceptionBase& e) {
      FAIL() << "code " << e.GetCode() << ": "
             << Narrow(Vyr::CVyrBSTR(WideOf(e.GetMessage()).c_str())) << "\n"
             << Narrow(e.GetLocation());
    }
    EXPECT_NE(nullptr, CVyrConnectionManager::GetInstance());
  }
  std::size_t Starts(std::size_t expected) { return StartsAfterLoop(Record(), expected); }

  std::string launcher_;

 private:
  std::unique_ptr<PausesRecorded> pauses_;
};

TEST_F(BridgeStart, ARunningBridgeIsUsedAtOnce) {
  RefBridge bridge;
  bridge.Start();
  UsePort(bridge.Port());
  ExpectManager(launcher_);
  ASSERT_NE(nullptr, CVyrConnectionManager::GetInstance());
  EXPECT_EQ(bridge.Session(), CVyrConnectionManager::GetInstance()->GetSessionId());
  EXPECT_TRUE(Pauses::Taken().empty());
  EXPECT_EQ(0u, Starts(0));
}

TEST_F(BridgeStart, NothingListeningStartsTheBridgeOnceAndWaitsForIt) {
  const std::int32_t port = RefusingPort();
  ASSERT_NE(0, port);
  RefBridgeOptions options;
  options.port = port;
  RefBridge bridge(options);
  // The started bridge comes up during the third pause.
  Pauses::OnPause() = [&](std::size_t taken) {
    if (taken == 3) bridge.Start();
  };
  UsePort(port);
  ExpectManager(launcher_);
  ASSERT_NE(nullptr, CVyrConnectionManager::GetInstance());
  EXPECT_EQ(bridge.Session(), CVyrConnectionManager::GetInstance()->GetSessionId());
  EXPECT_EQ((std::vector<DWORD>{50, 100, 150}), Pauses::Taken());
  EXPECT_EQ(1u, Starts(1));
}

// Each start-up failure is thrown on at once (only code 208 is tried again) and leaves no
// manager behind.
TEST_F(BridgeStart, StartUpFailuresLeaveNoManager) {
  RefBridge listening;
  listening.Start();
  struct Case {
    const char* name;
    const char* host;  // null: unset
    bool refusingPort;
    bool nothingFound;
    StartupFailureText expected;
    std::size_t pauses;
    std::size_t starts;
  };
  const Case cases[] = {
      {"nothing comes up in 60 attempts", nullptr, true, false, {4, 61}, 59, 1},
      {"nothing found: the bare name is not started", nullptr, true, true, kNotStarted, 0, 0},
      {"another host, although a bridge listens", "localhost", false, false, kOtherMachine, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pauses::Taken().clear();
    std::remove(Record().c_str());
    SetVariable("VYR_GH_TOLVEXBRIDGE_SERVER", c.host);
    UsePort(c.refusingPort ? RefusingPort() : listening.Port());
    // A relative path is looked for in the client library's folder only.
    ExpectStartupFailure(
        [&] { CreateManager(c.nothingFound ? "missing\\ghTolvexBridge.exe" : launcher_); },
        c.expected);
    EXPECT_EQ(nullptr, CVyrConnectionManager::GetInstance());
    EXPECT_EQ(c.pauses, Pauses::Taken().size());
    EXPECT_EQ(c.starts, Starts(c.starts));
  }
  EXPECT_TRUE(listening.Received().empty());
}

}  // namespace
}  // namespace vyrqrk
