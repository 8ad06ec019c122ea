// A notification that no valid listener takes: its event object is released all the same, so that
// the bridge does not keep it for ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge_test_support.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/runtime/CVyrRefManager.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;

constexpr std::uint64_t kNotification = 0x20D98D535A114A35ULL;

Bytes Notification(std::int32_t session, std::int64_t listener, std::int64_t method,
                   std::int64_t event) {
  return Cat({Message(kNotification), Command("notificati", 4), Str("sessionid"), I32(session),
              Str("listenerid"), I64(listener), Str("methodid"), I64(method), Str("eventid"),
              I64(event)});
}

class UnclaimedEvents : public ::testing::Test {
 protected:
  void SetUp() override { CBulkReleaseManager::SetActive(&m_releases); }
  void TearDown() override { CBulkReleaseManager::SetActive(nullptr); }

  // The queued releases as (session, project, object) texts.
  std::vector<std::string> Pending() {
    std::vector<std::string> records;
    const CBulkReleaseManager::List& pending = m_releases.GetPending();
    for (std::int32_t i = 0; i < pending.GetCount(); ++i) {
      const ObjectInfo& info = pending.Get(i);
      records.push_back(std::to_string(info.sessionId) + "/" + std::to_string(info.projectId) +
                        "/" + std::to_string(info.objectId));
    }
    return records;
  }

  CBulkReleaseManager m_releases{60};
};

TEST_F(UnclaimedEvents, AMissingOrInvalidListenersEventObjectIsQueuedForRelease) {
  WireConnection wire;
  CNodeListener invalid;  // no main object: it never gets a Java object
  ASSERT_FALSE(invalid.IsValid());
  wire.refManager().AddListener(4, &invalid);
  wire.Answer(Cat({Notification(7, 3, 11, 55), Notification(7, 4, 11, 56),
                   Notification(7, 3, 12, 0),
                   ValueAnswer("execmethod", {Str("result"), I64(1)})}));
  EXPECT_TRUE(CJQRKCommand_ExecMethod(0, 42, "m", "", nullptr)
                  .Execute(&wire.connection())
                  ->IsValue());
  wire.refManager().RemoveListener(4);
  // Each once, under the notification's session; an event id of 0 names no object.
  EXPECT_EQ((std::vector<std::string>{"7/0/55", "7/0/56"}), Pending());
}

}  // namespace
