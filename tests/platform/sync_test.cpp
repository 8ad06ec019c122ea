#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/sync.h"
#include "platform/threads.h"

namespace {

// Runs fn on another thread and returns its result (bounded wait).
template <typename Fn>
auto OnOtherThread(Fn fn) {
  auto result = std::async(std::launch::async, fn);
  EXPECT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  return result.get();
}

TEST(Mutex, OwnerLocksRecursivelyAndNeedsOneReleasePerLock) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  // Still owned once: another thread cannot have it.
  EXPECT_EQ(OnOtherThread([mutex] { return WaitForSingleObject(mutex, 0); }), WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(OnOtherThread([mutex] {
              DWORD result = WaitForSingleObject(mutex, 0);
              ReleaseMutex(mutex);
              return result;
            }),
            WAIT_OBJECT_0);
  // A release too many: no longer the owner.
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  EXPECT_TRUE(CloseHandle(mutex));
}

TEST(Mutex, ReleaseByAThreadThatDoesNotOwnItFailsWith288) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, u"named");  // initially owned by this thread
  ASSERT_NE(mutex, nullptr);
  auto attempt = OnOtherThread([mutex] {
    BOOL released = ReleaseMutex(mutex);
    return std::make_pair(released, GetLastError());
  });
  EXPECT_FALSE(attempt.first);
  EXPECT_EQ(attempt.second, 288u);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(CloseHandle(mutex));
}

TEST(Mutex, WaitTimesOutWhileAnotherThreadOwnsIt) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
  ASSERT_NE(mutex, nullptr);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(OnOtherThread([mutex] { return WaitForSingleObject(mutex, 50); }), WAIT_TIMEOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(CloseHandle(mutex));
}

DWORD WINAPI TakeAndEnd(LPVOID mutex) {
  WaitForSingleObject(static_cast<HANDLE>(mutex), INFINITE);
  WaitForSingleObject(static_cast<HANDLE>(mutex), INFINITE);  // twice: the count goes too
  return 0;
}

TEST(Mutex, NextWaiterGetsAbandonedMutexWhenTheOwnerEndedWithoutRelease) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_NE(mutex, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, TakeAndEnd, mutex, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(mutex, 1000), WAIT_ABANDONED);
  // The waiter owns it now, once, and the mutex is no longer abandoned.
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(thread);
  CloseHandle(mutex);
}

TEST(Mutex, ThreadsNotMadeByCreateThreadAbandonTooWhenTheyEnd) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  std::thread([mutex] { WaitForSingleObject(mutex, INFINITE); }).join();
  EXPECT_EQ(WaitForSingleObject(mutex, 1000), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

TEST(Mutex, ExcludesOtherThreads) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  int counter = 0;  // guarded by the mutex only
  auto work = [&] {
    for (int i = 0; i < 2000; ++i) {
      WaitForSingleObject(mutex, INFINITE);
      counter = counter + 1;
      ReleaseMutex(mutex);
    }
  };
  std::thread a(work), b(work), c(work);
  a.join();
  b.join();
  c.join();
  EXPECT_EQ(counter, 6000);
  CloseHandle(mutex);
}

TEST(Mutex, ClosedHandleIsRejected) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_TRUE(CloseHandle(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(CriticalSection, IsReentrantForItsOwnerAndExcludesOthers) {
  CRITICAL_SECTION section;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, 4000));
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  EXPECT_FALSE(OnOtherThread([&section] { return TryEnterCriticalSection(&section) != FALSE; }));
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  EXPECT_FALSE(OnOtherThread([&section] { return TryEnterCriticalSection(&section) != FALSE; }));
  LeaveCriticalSection(&section);
  EXPECT_TRUE(OnOtherThread([&section] {
    bool entered = TryEnterCriticalSection(&section) != FALSE;
    if (entered) LeaveCriticalSection(&section);
    return entered;
  }));

  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 5000; ++i) {
      EnterCriticalSection(&section);
      counter = counter + 1;
      LeaveCriticalSection(&section);
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 10000);
  DeleteCriticalSection(&section);

  InitializeCriticalSection(&section);  // the plain form works the same
  EnterCriticalSection(&section);
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
}

// Threads queued behind a holder sleep; each leave wakes one, also while newcomers barge in,
// and none is left behind.
TEST(CriticalSection, EveryThreadQueuedBehindAHolderGetsIn) {
  CRITICAL_SECTION section;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, 4000));
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  std::atomic<int> started{0};
  int counter = 0;
  EnterCriticalSection(&section);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      ++started;
      for (int i = 0; i < kRounds; ++i) {
        EnterCriticalSection(&section);
        EnterCriticalSection(&section);  // re-entered while others wait
        counter = counter + 1;
        LeaveCriticalSection(&section);
        LeaveCriticalSection(&section);
      }
    });
  }
  while (started.load() < kThreads) std::this_thread::yield();
  counter = counter + 1;
  LeaveCriticalSection(&section);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, kThreads * kRounds + 1);
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
}

// The spin count as Win32 keeps it: each setting answers the one before; one processor never
// spins; the plain form spins 0 times; the high-order bit is not part of the count.
TEST(CriticalSection, SpinCountIsKeptAndEachSettingAnswersThePreviousOne) {
  const bool oneProcessor = std::thread::hardware_concurrency() == 1;
  auto kept = [oneProcessor](DWORD count) { return oneProcessor ? 0 : count; };
  CRITICAL_SECTION section;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, 4000));
  EXPECT_EQ(SetCriticalSectionSpinCount(&section, 100), kept(4000));
  EXPECT_EQ(SetCriticalSectionSpinCount(&section, 0), kept(100));
  EXPECT_EQ(SetCriticalSectionSpinCount(&section, 0x00FFFFFF), 0u);
  EXPECT_EQ(SetCriticalSectionSpinCount(&section, 4000), kept(0x00FFFFFF));
  DeleteCriticalSection(&section);

  InitializeCriticalSection(&section);
  EXPECT_EQ(SetCriticalSectionSpinCount(&section, 4000), 0u);
  DeleteCriticalSection(&section);

  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, 0x80000000u | 4000));
  EXPECT_EQ(SetCriticalSectionSpinCount(&section, 0), kept(4000));
  DeleteCriticalSection(&section);
}

#if !defined(_WIN32)
using zembrix::platform::GetCriticalSectionWaits;

// A waiter that meets the section held spins on it and takes it as soon as it is left, without
// going to sleep; with spin count 0 it sleeps at once. The holder leaves only once the waiter is
// seen spinning (or asleep), so no timing decides the outcome.
TEST(CriticalSection, AWaiterSpinsUpToItsCountBeforeItSleeps) {
  if (std::thread::hardware_concurrency() == 1) GTEST_SKIP() << "one processor never spins";
  struct Case {
    DWORD spinCount;
    unsigned long spins;
    unsigned long sleeps;
  };
  for (const Case c : {Case{0x00FFFFFF, 1, 0}, Case{0, 0, 1}}) {
    CRITICAL_SECTION section;
    ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, c.spinCount));
    EnterCriticalSection(&section);
    std::thread waiter([&section] {
      EnterCriticalSection(&section);
      LeaveCriticalSection(&section);
    });
    for (;;) {
      const auto waits = GetCriticalSectionWaits(&section);
      if (waits.spins + waits.sleeps > 0) break;
      std::this_thread::yield();
    }
    LeaveCriticalSection(&section);
    waiter.join();
    const auto waits = GetCriticalSectionWaits(&section);
    EXPECT_EQ(waits.spins, c.spins) << c.spinCount;
    EXPECT_EQ(waits.sleeps, c.sleeps) << c.spinCount;
    DeleteCriticalSection(&section);
  }
}
#endif

}  // namespace
