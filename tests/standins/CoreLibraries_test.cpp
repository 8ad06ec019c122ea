#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "standins/Basilon.h"
#include "standins/Strandel.h"
#include "standins/Tindal.h"
#include "standins/xmogrt.h"

namespace {

constexpr auto kBound = std::chrono::seconds(10);

// True when another thread can take the lock within the bound (and gives it back).
bool OtherThreadCanLock(Threads::Mutex& mutex) {
  auto other = std::async(std::launch::async, [&mutex] {
    mutex.Lock();
    mutex.Unlock();
  });
  return other.wait_for(kBound) == std::future_status::ready;
}

TEST(StrandelMutex, OwnerMayLockAgainAndOthersGetItWhenFullyReleased) {
  Threads::Mutex mutex("TranscodeController", true);
  EXPECT_STREQ(mutex.GetName(), "TranscodeController");
  mutex.SetCooperativeWaits(false);
  EXPECT_FALSE(mutex.GetCooperativeWaits());
  mutex.Lock();
  mutex.Lock();
  mutex.Unlock();
  mutex.Unlock();
  EXPECT_TRUE(OtherThreadCanLock(mutex));
}

TEST(StrandelMutex, TenureHoldsReleasesAndReclaims) {
  Threads::Mutex mutex("job", true);
  std::atomic<bool> otherHadIt{false};
  {
    Threads::MutexTenure tenure(&mutex, nullptr);
    Threads::MutexTenure inner(&mutex, nullptr);  // re-entrant on the owner thread
    inner.Release();
    tenure.Release();
    EXPECT_TRUE(OtherThreadCanLock(mutex));
    tenure.Reclaim();
    // While held, another thread waits; it gets the lock once the tenure ends below.
    std::thread waiter([&] {
      mutex.Lock();
      otherHadIt = true;
      mutex.Unlock();
    });
    EXPECT_FALSE(otherHadIt);
    tenure.Release();
    waiter.join();
    EXPECT_TRUE(otherHadIt);
    tenure.Reclaim();
  }
  EXPECT_TRUE(OtherThreadCanLock(mutex)) << "the destructor gives the lock up";
}

TEST(BasilonHwOsInfo, OneObjectWhoseInstanceNumberIsTheProcessId) {
  AHwOsInfo* info = AHwOsInfo::GetHwOsInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info, AHwOsInfo::GetHwOsInfo());
  EXPECT_EQ(info->GetInstanceNumber(), static_cast<int>(GetCurrentProcessId()));
  EXPECT_GE(info->GetProcessorCount(), 1);
  EXPECT_GT(info->GetMemoryMegabytes(), 0);
}

TEST(TindalAndXmogrt, RecordWhatTheEngineDid) {
  SetIgnoreRegisterEventSourceErrors(true);
  EXPECT_TRUE(GetIgnoreRegisterEventSourceErrors());
  SetIgnoreRegisterEventSourceErrors(false);
  EXPECT_FALSE(GetIgnoreRegisterEventSourceErrors());

  int before = xmog_null::ConstructedCount();
  { xmog_null runtime; }
  EXPECT_EQ(xmog_null::ConstructedCount(), before + 1);
}

}  // namespace
