// The script of a plug-in that does not stop: Stop is recorded, and the job runs on to its end.
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/plugin/PluginFixture.h"

namespace {

using ::testing::ElementsAre;

TEST_F(PluginTest, ScriptedToKeepRunningStopIsRecordedAndTheJobRunsToItsEnd) {
  WLKScript script;
  script.copyComposition = false;
  script.keepRunningAfterStop = true;
  WLKSetScript(script);
  api_ = KvCreateAPI();
  ASSERT_EQ(InitialiseMediaEngine(), 0);
  api_->Reset();
  ASSERT_TRUE(SetJobParams("", ""));
  api_->Start();
  api_->GetState();
  api_->GetState();
  WLKClearCalls();
  api_->Stop();
  EXPECT_THAT(CallNames(), ElementsAre("Stop"));
  EXPECT_EQ(api_->GetState(), kWLKRunning);
  int finalState = 0;
  EXPECT_THAT(RunToEnd(&finalState), ElementsAre(60, 80, 100));
  EXPECT_EQ(finalState, kWLKComplete);

  // Without the script the same Stop ends the job.
  WLKResetScript();
  api_->Reset();
  api_->Start();
  api_->GetState();
  api_->Stop();
  EXPECT_EQ(api_->GetState(), 4);
}

}  // namespace
