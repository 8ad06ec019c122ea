// The main object's start-up cut off by a lost connection or a bridge restart after the version
// checks were handed objects: the start-up fails, the next one succeeds, and every reference the
// failed one was handed is released once, on a connection of the next one where the bridge still
// holds its session; none reaches a restarted bridge's new process.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>

#include "qrk/runtime/CPerformanceCounters.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "tests/qrk_proxies_integration/ProxyTestSupport.h"

namespace vyrqrk::testing {
namespace {

using zembrix::refbridge::Steps;

enum class Cut { kDrop, kDropAfter, kRestart };

// kDrop: the connection closes before the command is answered (the command not run);
// kDropAfter: right after its answer; kRestart: the bridge restarts while the command waits.
struct CutRow {
  const char* name;
  const char* match;
  int skip;
  Cut cut;
};

void PrintTo(const CutRow& row, std::ostream* out) { *out << row.name; }

const CutRow kCuts[] = {
    {"DropAfterTheBridgeVersion", "execstatic/getJQRKVersion", 0, Cut::kDropAfter},
    {"DropBeforeTheVersionSetter", "execstatic/invokeCommandSetStringMethod", 0, Cut::kDrop},
    {"DropAfterTheVersionAnswer", "execmethod/execute", 0, Cut::kDropAfter},
    {"DropBeforeTheVersionText", "execmethod/toString", 0, Cut::kDrop},
    {"DropAfterTheProductVersion", "execstatic/getProductVersion", 0, Cut::kDropAfter},
    {"DropBeforeTheProductVersionText", "execmethod/toString", 1, Cut::kDrop},
    {"RestartBeforeTheVersionCommand", "execstatic/getCommandObject", 0, Cut::kRestart},
    {"RestartBeforeTheProductVersion", "execstatic/getProductVersion", 0, Cut::kRestart},
};

class StartUpCutOff : public BridgeTest, public ::testing::WithParamInterface<CutRow> {
 protected:
  void TearDown() override {
    if (s_bridge != nullptr) {
      CQRKFactory::InvalidateQRKMain();
      CPerformanceCounters::DestroyInstance();
    }
    BridgeTest::TearDown();
  }

  CQRKMain* Create() {
    return CQRKFactory::CreateQRKMain(CStringVariant(""), CStringVariant(LogPath().c_str()),
                                      CVyrExceptionHandler::LEVEL_ERROR);
  }
};

TEST_P(StartUpCutOff, EveryReferenceOfTheFailedStartUpIsReleasedOnce) {
  const CutRow& row = GetParam();
  ASSERT_TRUE(s_bridge->Objects().empty()) << "an earlier test left objects";
  std::thread restarter;
  switch (row.cut) {
    case Cut::kDrop:
      s_bridge->Script(row.match, Steps().Drop(), row.skip);
      break;
    case Cut::kDropAfter:
      s_bridge->Script(row.match, Steps().DropAfter(), row.skip);
      break;
    case Cut::kRestart:
      s_bridge->Script(row.match, Steps().Hold("restart"), row.skip);
      restarter = std::thread([] {
        if (s_bridge->WaitHeld("restart")) {
          s_bridge->Restart();
        } else {
          s_bridge->Release("restart");
        }
      });
      break;
  }
  EXPECT_EQ(nullptr, Create()) << "the start-up was cut off";
  if (restarter.joinable()) restarter.join();

  // The next start-up, as the engine makes it at once.
  ASSERT_NE(nullptr, Create());
  CQRKFactory::InvalidateQRKMain();
  std::string left;
  for (const auto& object : s_bridge->Objects()) left += " " + object.javaClass;
  EXPECT_TRUE(left.empty()) << "left in the bridge's table:" << left;
  for (const auto& record : s_bridge->Releases()) {
    EXPECT_EQ(record.handedOut, record.released) << "object " << record.objectId;
  }
}

INSTANTIATE_TEST_SUITE_P(VersionChecks, StartUpCutOff, ::testing::ValuesIn(kCuts),
                         [](const ::testing::TestParamInfo<CutRow>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace vyrqrk::testing
