// The fixture base of tests that talk to one reference bridge shared by their whole suite: the
// bridge starts before the suite's first test where it is built, and each test is skipped where
// it is not, or else begins with the bridge's record cleared and the bridge packet types
// registered. A derived set-up goes on only when this one did not skip (IsSkipped()).
#pragma once

#include <gtest/gtest.h>

#include "qrk/bridge/CQRKPackets.h"
#include "tests/refbridge/RefBridge.h"

namespace zembrix::refbridge {

class BridgeSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!RefBridge::Available()) return;
    s_bridge = new RefBridge();
    s_bridge->Start();
  }
  static void TearDownTestSuite() {
    delete s_bridge;
    s_bridge = nullptr;
  }

  void SetUp() override {
    if (s_bridge == nullptr) GTEST_SKIP() << "the reference bridge is not built here";
    s_bridge->Clear();
    vyrqrk::RegisterBridgePrototypes();
  }

  static inline RefBridge* s_bridge = nullptr;
};

}  // namespace zembrix::refbridge
