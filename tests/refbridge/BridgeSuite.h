// The fixture base of tests that talk to one reference bridge shared by their whole suite: the
// bridge starts before the suite's first test where it is built, and each test is skipped where
// it is not, or else begins with the bridge's record cleared and the bridge packet types
// registered. A derived set-up goes on only when this one did not skip (IsSkipped()). A fixture
// with a base of its own (a job fixture, say) names it as the template's argument.
#pragma once

#include <gtest/gtest.h>

#include "qrk/bridge/CQRKPackets.h"
#include "tests/refbridge/RefBridge.h"

namespace zembrix::refbridge {

template <class Base>
class BridgeSuiteOf : public Base {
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
    Base::SetUp();
    if (s_bridge == nullptr) GTEST_SKIP() << "the reference bridge is not built here";
    s_bridge->Clear();
    vyrqrk::RegisterBridgePrototypes();
  }

  static inline RefBridge* s_bridge = nullptr;
};

using BridgeSuite = BridgeSuiteOf<::testing::Test>;

}  // namespace zembrix::refbridge
