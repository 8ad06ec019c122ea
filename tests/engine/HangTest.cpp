// Waits on the plug-in and the controller thread are bounded: a plug-in that never settles or
// never stops leaves the host able to read state and errors, to Destroy and to delete the job
// object. Host calls from several threads on one job object.
#include <atomic>
#include <thread>

#include "engine/BoundedWait.h"
#include "tests/engine/JobFixture.h"

namespace enginetest {
namespace {

constexpr long long kInitialiseLimitMilliseconds = 120000;

class HangTest : public JobFixture {
 protected:
  void TearDown() override {
    CapturedLog::SetObserver(nullptr);
    JobFixture::TearDown();
  }

  // A job object whose plug-in stays at 101 after Initialize; the controller thread parked in
  // one of the initialisation's polls.
  void InitStuck() {
    WLKScript script;
    script.initStates = {101};
    WLKSetScript(script);
    SleepSeam::SetStepped(true);
    job = KvCreateAPI();
    ASSERT_EQ(0, job->InitAPI_2("lumet", "GH", CapturedLog::Callback(), false));
    ASSERT_TRUE(WaitUntil([&] {
      SleepSeam::Step();
      return job->GetState() == 101;
    }));
  }
};

TEST_F(HangTest, PluginStuckInitialisingLeavesTheHostInControl) {
  InitStuck();
  // The controller waits between polls without its mutex: the host's calls go through.
  EXPECT_EQ("", ErrorString());
  EXPECT_EQ(1, job->Pause());
  EXPECT_EQ(1, job->Resume());
  EXPECT_EQ(0, job->GetLastError());
  ASSERT_TRUE(SleepSeam::Step());  // the next poll puts the plug-in's 101 back
  ASSERT_EQ(101, job->GetState());

  // A Start waits for the thread's initialisation, holding the job mutex; the host still reads
  // state and errors meanwhile.
  SetLocalJob();
  std::atomic<int> started{0};
  std::atomic<bool> returned{false};
  std::thread starter([&] {
    started = job->Start();
    returned = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return CapturedLog::Contains("Start - Setup"); }));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(101, job->GetState());
    EXPECT_EQ(0, job->GetLastError());
    EXPECT_EQ("", ErrorString());
    EXPECT_LE(job->GetPercentCompleted(), 0);
  }
  EXPECT_FALSE(returned.load());

  // Destroy cuts the waits short, well before the initialisation's limit.
  SleepSeam::SetStepped(false);
  EXPECT_EQ(0, job->Destroy());
  starter.join();
  EXPECT_EQ(-1, started.load());
  EXPECT_LT(SleepSeam::RequestedMilliseconds(), kInitialiseLimitMilliseconds);
  EXPECT_EQ(1u, CallsNamed("Initialize").size());
  EXPECT_TRUE(CallsNamed("SetParams").empty());
  EXPECT_TRUE(CapturedLog::Contains("Exit controller thread"));
  KvDeleteAPI(job);
  job = nullptr;
}

TEST_F(HangTest, DeletingAJobStuckInitialisingReturns) {
  InitStuck();
  SleepSeam::SetStepped(false);
  KvDeleteAPI(job);  // no Destroy: the destructor ends the controller itself
  job = nullptr;
  EXPECT_TRUE(CapturedLog::Contains("Exit controller thread"));
  EXPECT_LT(SleepSeam::RequestedMilliseconds(), kInitialiseLimitMilliseconds);
}

TEST_F(HangTest, InitialisationThatNeverSettlesFailsAtItsLimit) {
  WLKScript script;
  script.initStates = {101};
  WLKSetScript(script);
  job = KvCreateAPI();
  ASSERT_EQ(0, job->InitAPI_2("lumet", "GH", CapturedLog::Callback(), false));
  ASSERT_TRUE(WaitUntil(
      [] { return CapturedLog::Contains("The media engine did not initialise within 120 s"); }));
  EXPECT_FALSE(Controller()->EngineInitialised());

  // The plug-in still initialises: a Start polls it again, up to the limit, and fails the setup
  // instead of taking 101 for ready.
  SleepSeam::SetStepped(true);
  ASSERT_TRUE(SleepSeam::WaitParked());
  SetLocalJob();
  EXPECT_EQ(-1, job->Start());
  EXPECT_EQ(15, job->GetLastError());
  EXPECT_EQ(103, job->GetState());
  EXPECT_EQ(1u, CallsNamed("Initialize").size());
  EXPECT_TRUE(CallsNamed("SetParams").empty());
}

TEST_F(HangTest, BoundedPollEndsAtItsLimitInRequestedSleep) {
  int calls = 0;
  EXPECT_FALSE(PollUntil([&] { return ++calls < 0; }, 50, 1000));
  EXPECT_EQ(21, calls);  // at once, then after each of the 20 sleeps
  EXPECT_EQ(1000, SleepSeam::RequestedMilliseconds());
  calls = 0;
  EXPECT_TRUE(PollUntil([&] { return ++calls == 3; }, 50, 1000));
  EXPECT_EQ(3, calls);
  EXPECT_EQ(1100, SleepSeam::RequestedMilliseconds());
}

TEST_F(HangTest, ParametersFromTwoThreadsAreSerialised) {
  InitLumet();
  SetLocalJob();
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done.load()) {
      Param("Result");
      Param("TranscodeMode");
      Param("ResultMetadataPath");
    }
  });
  for (int i = 0; i < 300; ++i) {
    job->SetParam("TranscodeMode", i % 2 ? "Whole" : "Consolidate");
    job->SetParam("Workspace", "ws1");
    job->SetParam("StartJob", "");
  }
  done = true;
  reader.join();
  EXPECT_EQ("WHOLE", Param("TranscodeMode"));
}

}  // namespace
}  // namespace enginetest
