// Stop's bounded wait, a plug-in that keeps running after Stop, a controller thread that does
// not end (its object and log outlive Destroy and KvDeleteAPI), and the host's readings while
// Start and Destroy replace the controller. All waits run through the sleep seam.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/BoundedWait.h"
#include "engine/CLogger.h"
#include "tests/engine/JobFixture.h"

namespace enginetest {
namespace {

class ControllerLifetimeTest : public JobFixture {};

std::size_t LinesContaining(const std::string& text) {
  std::size_t count = 0;
  for (const LogLine& line : CapturedLog::Lines()) {
    if (line.message.find(text) != std::string::npos) ++count;
  }
  return count;
}

TEST_F(ControllerLifetimeTest, StopWaitsForTheJobToLeaveRunningForAtMostSixtySeconds) {
  SleepSeam::SetInstantOnTestThread(true);
  const struct {
    const char* name;
    std::vector<int> states;  // one per reading; the last repeats
    int result;
    std::size_t readings;
    long long sleptMilliseconds;
  } rows[] = {
      {"stopped at the first reading", {4}, 0, 1, 0},
      {"stopped at the third", {1, 1, 4}, 0, 3, 100},
      {"any state but running ends it", {1, 7}, 0, 2, 50},
      {"still running at the limit", {1}, -1, 1201, 60000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::size_t read = 0;
    std::vector<std::string> lines;
    const long long before = SleepSeam::RequestedMilliseconds();
    const int result = WaitForStop(
        [&] { return row.states[std::min(read++, row.states.size() - 1)]; }, 1,
        [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(row.result, result);
    EXPECT_EQ(row.readings, read);
    EXPECT_EQ(row.sleptMilliseconds, SleepSeam::RequestedMilliseconds() - before);
    std::vector<std::string> expected(row.readings, "Waiting for stop to complete");
    if (row.result != 0) expected.push_back("The job still runs 60 s after Stop");
    EXPECT_EQ(expected, lines);
  }
}

TEST_F(ControllerLifetimeTest, StopOfAPluginThatKeepsRunningAnswersAtOnceAndTheJobGoesOn) {
  WLKScript script;
  script.keepRunningAfterStop = true;
  WLKSetScript(script);
  InitLumet();
  SetLocalJob();
  SleepSeam::SetStepped(true);
  ASSERT_TRUE(SleepSeam::WaitParked());
  ASSERT_EQ(0, job->Start());
  ASSERT_TRUE(SleepSeam::Step());
  ASSERT_EQ(1, job->GetState());

  // The controller reports "stopped" itself, so the wait ends at its first reading.
  EXPECT_EQ(0, job->Stop());
  EXPECT_EQ(4, job->GetState());
  EXPECT_EQ(1u, CallsNamed("Stop").size());
  EXPECT_EQ(1u, LinesContaining("Waiting for stop to complete"));
  EXPECT_TRUE(CapturedLog::Contains("Stop Success"));

  // The next cycle takes the plug-in's own state again, and the job runs to its end.
  ASSERT_TRUE(SleepSeam::Step());
  EXPECT_EQ(1, job->GetState());
  SleepSeam::SetStepped(false);
  EXPECT_EQ(2, WaitForEnd());
}

TEST_F(ControllerLifetimeTest, AControllerThreadThatDoesNotEndKeepsItsObjectAndLogAlive) {
  for (const bool destroyFirst : {true, false}) {
    SCOPED_TRACE(destroyFirst ? "Destroy, then KvDeleteAPI" : "KvDeleteAPI alone");
    CapturedLog::Clear();
    InitLumet();
    TranscodeController* const controller = Controller();
    CLogger* const logger = Engine()->Logger();
    // Kept from ending: the thread waits in its cycle's sleep until the test lets it go.
    SleepSeam::SetStepped(true);
    ASSERT_TRUE(SleepSeam::WaitParked());
    SleepSeam::SetInstantOnTestThread(true);

    if (destroyFirst) {
      EXPECT_EQ(0, job->Destroy());
      EXPECT_EQ(nullptr, Controller());
    }
    KvDeleteAPI(job);
    job = nullptr;
    // Both returned while the thread still waits, on an object nobody deleted.
    ASSERT_FALSE(CapturedLog::Contains("Destructor method"));
    ASSERT_EQ(1, SleepSeam::ParkedThreads());
    EXPECT_FALSE(controller->Exited());
    EXPECT_FALSE(CapturedLog::Contains("Exit controller thread"));
    EXPECT_TRUE(CapturedLog::Contains("Shutdown thread did not end within 60 s"));
    EXPECT_TRUE(
        CapturedLog::Contains("The controller thread did not end; its object is left alive"));

    // Let go, it ends on its own object and writes its last line to its own log.
    SleepSeam::SetInstantOnTestThread(false);
    SleepSeam::SetStepped(false);
    ASSERT_TRUE(WaitUntil([&] { return controller->Exited(); }));
    EXPECT_TRUE(CapturedLog::Contains("Exit controller thread"));
    // The process would keep both; the test gives them back for the leak checker.
    delete controller;
    delete logger;
  }
}

// The job states, with the plug-in's idle 0 before a job.
bool KnownState(int state) {
  for (int known : {0, 1, 2, 4, 6, 7, 100, 101, 103}) {
    if (state == known) return true;
  }
  return false;
}

TEST_F(ControllerLifetimeTest, ReadingsPassWhileStartAndDestroyReplaceTheController) {
  InitLumet();
  std::atomic<bool> done{false};
  std::atomic<int> odd{0};
  std::atomic<long long> readings{0};
  auto read = [&] {
    while (!done.load()) {
      const int state = job->GetState();
      const int percent = job->GetPercentCompleted();
      job->GetLastError();
      char text[kZembrixBufferSize + 1];
      std::memset(text, '#', sizeof text);
      job->GetErrorString(0, text);
      if (!KnownState(state) || percent < -1 || percent > 100 ||
          text[kZembrixBufferSize] != '#' || std::memchr(text, '\0', kZembrixBufferSize) == nullptr) {
        ++odd;
      }
      ++readings;
    }
  };
  std::thread first(read);
  std::thread second(read);
  for (int round = 0; round < 8; ++round) {
    SetLocalJob();
    EXPECT_EQ(0, job->Start());
    EXPECT_EQ(0, job->Destroy());
    EXPECT_EQ(nullptr, Controller());
    CapturedLog::Clear();  // the readers log at every reading
  }
  // Readings also after the last replacement.
  const long long seen = readings.load();
  EXPECT_TRUE(WaitUntil([&] { return readings.load() > seen + 10; }));
  done = true;
  first.join();
  second.join();
  EXPECT_EQ(0, odd.load());
}

}  // namespace
}  // namespace enginetest
