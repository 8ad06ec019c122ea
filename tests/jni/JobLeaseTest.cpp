// The JNI layer's count of calls inside the job object, without a JVM: a lease given up early is
// counted down once, so that the object is deleted only after the other calls have left.
#include <gtest/gtest.h>

#include <memory>

#include "engine/jni/TranscodeEngineJob.h"
#include "platform/time.h"

namespace zembrix::jni {
namespace {

// The deletion's polls: counted, without real waiting; the first one runs the test's step.
int g_sleeps = 0;
void (*g_atFirstSleep)() = nullptr;

void CountingSleep(DWORD) {
  if (++g_sleeps == 1 && g_atFirstSleep != nullptr) g_atFirstSleep();
}

std::unique_ptr<JobLease> g_other;  // another Java thread's call, still inside the object
int g_stateSeen = 0;

void OtherCallLeaves() {
  g_stateSeen = (*g_other)->GetState();
  g_other.reset();
}

TEST(JobLease, AReleasedLeaseIsCountedDownOnce) {
  for (const int releases : {1, 2}) {
    SCOPED_TRACE(releases);
    InitialiseJobObject([](ZembrixAPI&) {});
    ZembrixAPI* const job = CurrentJobObject();
    ASSERT_NE(nullptr, job);
    g_other = std::make_unique<JobLease>();
    {
      JobLease early;
      ASSERT_EQ(job, early.get());
      for (int i = 0; i < releases; ++i) early.Release();
      EXPECT_FALSE(early);
    }  // its end gives nothing up either

    g_sleeps = 0;
    g_stateSeen = 0;
    g_atFirstSleep = &OtherCallLeaves;
    const platform::SleepHook previous = platform::SetSleepHook(&CountingSleep);
    EXPECT_TRUE(DeleteJobObject(job));
    platform::SetSleepHook(previous);
    g_atFirstSleep = nullptr;
    // The deletion waited one poll for the other call, which ran on the live object and left.
    EXPECT_EQ(1, g_sleeps);
    EXPECT_EQ(100, g_stateSeen);
    EXPECT_EQ(nullptr, g_other);
    EXPECT_EQ(nullptr, CurrentJobObject());
    g_other.reset();
  }
}

}  // namespace
}  // namespace zembrix::jni
