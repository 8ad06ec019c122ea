// Releases queued when the bridge restarts, enough of them to ride on the next command: the new
// connection's start-up carries none of them to the new process, whose own objects now have
// those ids, and its new session drops them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "tests/qrk_proxies_integration/ProxyTestSupport.h"

namespace vyrqrk::testing {
namespace {

using zembrix::refbridge::ReceivedCommand;

constexpr std::int32_t kInvalidSession = 319;
// Past the mark from which ordinary commands carry the queue (40), below the bulk call (60).
constexpr int kQueued = 45;

class RestartedBridgeReleases : public BridgeTest, public ::testing::WithParamInterface<bool> {
 protected:
  void Restart() {
    if (GetParam()) {
      s_bridge->RestartProcess();
    } else {
      s_bridge->Restart();
    }
  }
};

TEST_P(RestartedBridgeReleases, OfTheOldSessionNoneReachesTheNewProcess) {
  StartRuntime(false);
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  // The objects of the new process will have the ids 1, 2, ...: so had these.
  std::vector<TestProxy> lists;
  for (int i = 0; i < kQueued; ++i) lists.push_back(NewRemoteList());
  lists.clear();
  ASSERT_EQ(kQueued, manager->GetBulkReleaseManager()->GetPendingCount());
  // The pooled connection is dropped, as a lost connection is, and the bridge restarts: the
  // next call opens a new connection.
  std::int32_t pooled = 0;
  {
    CAutoConnection holder;
    pooled = holder.GetConnection()->GetConnectionId();
  }
  manager->CloseConnection(pooled, false);
  Restart();
  s_bridge->Clear();

  // The first connection of the new process finds its new session.
  std::int32_t code = 0;
  try {
    CAutoConnection holder;
    holder.GetConnection();
  } catch (const CVyrInternalQRKException& e) {
    code = e.GetCode();
  }
  EXPECT_EQ(kInvalidSession, code);
  EXPECT_EQ(0, manager->GetBulkReleaseManager()->GetPendingCount());
  TestProxy fresh = NewRemoteList();
  ASSERT_GT(fresh.GetHandle()->GetObjectId(), 0);
  for (const ReceivedCommand& command : s_bridge->Received()) {
    EXPECT_EQ(nullptr, command.Find("brelease")) << command.opcode << " carried old releases";
  }
  for (const auto& record : s_bridge->Releases()) {
    EXPECT_EQ(0, record.released) << "a release of " << record.objectId
                                  << " of the old session reached the new process";
  }
  fresh = TestProxy();
  manager->FlushBulkRelease();
  for (const auto& record : s_bridge->Releases()) {
    EXPECT_EQ(record.handedOut, record.released) << record.objectId;
  }
  EXPECT_TRUE(s_bridge->Objects().empty());
}

INSTANTIATE_TEST_SUITE_P(InPlaceAndAsANewProcess, RestartedBridgeReleases, ::testing::Bool());

}  // namespace
}  // namespace vyrqrk::testing
