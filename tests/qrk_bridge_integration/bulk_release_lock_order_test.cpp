// The release queue of a connection manager against the reference bridge: records added to it
// directly and sent by a flush, and the lock order of its two ways in (the connection manager's
// lock before the queue's own, as every command writer and flush keeps it).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/environment.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "tests/refbridge/BridgeSuite.h"
#include "tests/refbridge/RefBridge.h"

namespace {

using namespace vyrqrk;
using zembrix::refbridge::BridgeRelease;
using zembrix::refbridge::BridgeSuite;

class BulkReleaseQueue : public BridgeSuite {
 protected:
  void SetUp() override {
    BridgeSuite::SetUp();
    if (IsSkipped()) return;
    SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(s_bridge->Port()).c_str());
    SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_SERVER", nullptr);
    CVyrConnectionManager::CreateInstance(CStringVariant(""));
    m_manager = CVyrConnectionManager::GetInstance();
    ASSERT_NE(nullptr, m_manager);
    m_queue = m_manager->GetBulkReleaseManager();
    ASSERT_NE(nullptr, m_queue);
  }
  void TearDown() override {
    CVyrConnectionManager::DeleteInstance();
    SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_PORT", nullptr);
    if (s_bridge == nullptr) return;
    for (const BridgeRelease& release : s_bridge->Releases()) {
      EXPECT_EQ(release.handedOut, release.released) << "object " << release.objectId;
    }
    EXPECT_TRUE(s_bridge->Objects().empty());
  }

  ObjectInfo Seeded() {
    ObjectInfo info;
    info.sessionId = m_manager->GetSessionId();
    info.projectId = 0;
    info.objectId = s_bridge->Seed("java.lang.Object");
    return info;
  }

  CVyrConnectionManager* m_manager = nullptr;
  CBulkReleaseManager* m_queue = nullptr;
};

TEST_F(BulkReleaseQueue, AddTakesTheConnectionManagersLockBeforeTheQueues) {
  // The queue's lock is held here, as a command writer holds it while it carries releases. An
  // Add on another thread that keeps the order takes the manager's lock and then waits for the
  // queue's; one that took the queue's lock first would wait without the manager's, and a flush,
  // which takes the manager's lock first, could then meet it crosswise.
  const ObjectInfo record = Seeded();
  m_queue->Lock();
  std::atomic<bool> added{false};
  std::thread adder([&] {
    m_queue->Add(record);
    added = true;
  });
  // Bounded by turns, not by time: the adder needs only to be scheduled once.
  bool managerTaken = false;
  for (long turn = 0; turn < 5000000L && !managerTaken; ++turn) {
    if (m_manager->TryLock()) {
      m_manager->Unlock();
      std::this_thread::yield();
    } else {
      managerTaken = true;
    }
  }
  EXPECT_TRUE(managerTaken) << "Add waited for the queue's lock without the manager's";
  EXPECT_FALSE(added);
  m_queue->Unlock();
  adder.join();
  EXPECT_TRUE(added);
  EXPECT_EQ(1, m_queue->GetPendingCount());
  EXPECT_GT(m_queue->Flush(), -1);
  EXPECT_EQ(0, m_queue->GetPendingCount());
}

TEST_F(BulkReleaseQueue, RecordsAddedDirectlyAreSentByAFlushFromAnyThread) {
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(m_queue->Add(Seeded()));
  EXPECT_EQ(3, m_queue->GetPendingCount());
  std::thread flusher([&] { EXPECT_GT(m_queue->Flush(), -1); });
  flusher.join();
  EXPECT_EQ(0, m_queue->GetPendingCount());
  EXPECT_TRUE(s_bridge->Objects().empty());
}

}  // namespace
