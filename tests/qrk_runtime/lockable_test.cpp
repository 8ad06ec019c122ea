/*
 * Exercises CLockable, its scoped guard CAutoLock and the CCriticalSectionPool that supplies their
 * sections. The lock tests read Unlock's result: the caller's lock count before the call, or 0 if
 * the calling thread does not hold the lock. The pool is shared by the whole process and may still
 * hold sections from earlier tests, so its counters are mostly checked as differences between two
 * snapshots. An object counts as a pool user from construction to destruction, even if it is never
 * locked.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CCriticalSectionPool.h"
#include "qrk/runtime/CLockable.h"

namespace vyrqrk {
namespace {

using Objects = std::vector<std::unique_ptr<CLockable>>;

// Holding the objects by pointer lets the vector grow without copying them; each copy would
// register as a further pool user and upset the counts.
Objects Make(int count) {
  Objects objects;
  for (int i = 0; i < count; ++i) objects.push_back(std::make_unique<CLockable>());
  return objects;
}

// GetInstance makes the pool when there is none, so tests that expect the pool to be gone must use
// PeekInstance instead.
CCriticalSectionPool::Statistics Stats() {
  return CCriticalSectionPool::GetInstance()->GetStatistics();
}

TEST(CLockable, IsReentrantAndCountsEachLockOnce) {
  CLockable object;
  EXPECT_EQ(object.Unlock(), 0) << "not locked: nothing to leave";
  object.Lock();
  object.Lock();
  {
    CAutoLock guard(&object);
    // The guard holds the third lock. It is released by hand and taken again, so that the guard's
    // destructor has its own lock to leave and the count outside is back at 2.
    EXPECT_EQ(object.Unlock(), 3);
    object.Lock();
  }
  EXPECT_EQ(object.Unlock(), 2);
  EXPECT_EQ(object.Unlock(), 1);
  EXPECT_EQ(object.Unlock(), 0);
}

TEST(CLockable, ExcludesOtherThreadsWhileHeld) {
  CLockable object;
  long long counter = 0;  // plainly shared: only the lock keeps the increments apart
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        CAutoLock outer(&object);
        // The second guard on the same thread would wait for itself if the lock were not
        // re-entrant.
        CAutoLock inner(&object);
        ++counter;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, kThreads * kRounds);
}

TEST(CLockable, UnlockFromAThreadThatDoesNotHoldItChangesNothing) {
  CLockable object;
  object.Lock();
  object.Lock();
  // Starts at -1, so that a 0 afterwards proves that the other thread's Unlock ran and returned
  // it.
  int strayResult = -1;
  std::thread stranger([&] { strayResult = object.Unlock(); });
  stranger.join();
  EXPECT_EQ(strayResult, 0);

  // The holder's count is intact, and the section stays held until the holder lets go: a
  // second thread gets in only after both unlocks.
  std::atomic<bool> entered{false};
  std::atomic<bool> unlockedTwice{false};
  bool enteredTooEarly = false;
  std::thread waiter([&] {
    object.Lock();
    // Read while the lock is held, so the answer describes the moment of entry.
    enteredTooEarly = !unlockedTwice.load();
    entered = true;
    object.Unlock();
  });
  EXPECT_EQ(object.Unlock(), 2);
  EXPECT_FALSE(entered.load());
  // Set before the last unlock. Set after it, the waiter could enter in between and report a false
  // early entry.
  unlockedTwice = true;
  EXPECT_EQ(object.Unlock(), 1);
  waiter.join();
  EXPECT_TRUE(entered.load());
  EXPECT_FALSE(enteredTooEarly);
}

TEST(CLockable, StrayUnlocksAmidContentionKeepExclusion) {
  CLockable object;
  long long counter = 0;
  std::atomic<bool> stop{false};
  // This thread never takes the lock, so each call must return 0 even while a worker holds it. If
  // one did release the section, two workers could overlap and lose increments from the expected 4
  // * 2000.
  std::thread stray([&] {
    while (!stop.load()) EXPECT_EQ(object.Unlock(), 0);
  });
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        CAutoLock guard(&object);
        ++counter;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  // Stopping only after the workers have finished keeps the stray calls running through the whole
  // contention.
  stop = true;
  stray.join();
  EXPECT_EQ(counter, 8000);
}

TEST(CLockable, CopiesGetALockOfTheirOwn) {
  CLockable original;
  original.Lock();
  // Taken after the original was built, so the copy alone accounts for the one extra user.
  const std::int32_t usersBefore = Stats().users;
  CLockable copy(original);
  EXPECT_EQ(Stats().users, usersBefore + 1);
  EXPECT_EQ(copy.Unlock(), 0) << "the copy is not locked";

  // Another thread takes the copy while the original stays held here.
  int lockedElsewhere = 0;
  // If the copy shared the original's section, this Lock would block and the join below would not
  // return.
  std::thread other([&] {
    copy.Lock();
    lockedElsewhere = copy.Unlock();
  });
  other.join();
  EXPECT_EQ(lockedElsewhere, 1);

  copy = original;
  EXPECT_EQ(copy.Unlock(), 0) << "assignment takes no lock state over";
  EXPECT_EQ(original.Unlock(), 1);
}

TEST(CCriticalSectionPool, CachesFiftySectionsAndDiscardsTheRest) {
  const CCriticalSectionPool::Statistics start = Stats();
  Objects objects = Make(60);
  const CCriticalSectionPool::Statistics built = Stats();
  EXPECT_EQ(built.cached, 0);
  EXPECT_EQ(built.users, start.users + 60);
  // Building uses up the cache first: with 50 sections cached at the start, 50 are reused and 10
  // created; with none, all 60 are created. The sums hold because the cache cannot exceed its
  // capacity, which is below 60.
  EXPECT_EQ(built.reused - start.reused, start.cached);
  EXPECT_EQ(built.created - start.created, 60 - start.cached);

  objects.clear();
  const CCriticalSectionPool::Statistics released = Stats();
  EXPECT_EQ(released.cached, CCriticalSectionPool::kCapacity);
  EXPECT_EQ(released.discarded - built.discarded, 10) << "the 51st and later are deleted";
  EXPECT_EQ(released.users, start.users);
  EXPECT_EQ(released.outstanding, start.outstanding);

  Objects again = Make(50);
  const CCriticalSectionPool::Statistics reused = Stats();
  EXPECT_EQ(reused.reused - released.reused, 50);
  EXPECT_EQ(reused.created, released.created);
  EXPECT_EQ(reused.cached, 0);
}

// Needs these two objects to be the pool's only users; another live one would keep the pool in
// place after the second reset.
TEST(CCriticalSectionPool, OutlivesExitProcessingUntilTheLastObjectGoes) {
  auto first = std::make_unique<CLockable>();
  auto second = std::make_unique<CLockable>();
  ASSERT_NE(CCriticalSectionPool::PeekInstance(), nullptr);

  CCriticalSectionPool::Close();  // what process exit runs
  ASSERT_NE(CCriticalSectionPool::PeekInstance(), nullptr);
  EXPECT_TRUE(CCriticalSectionPool::PeekInstance()->GetStatistics().closing);

  // Objects still lock while the pool is closing.
  first->Lock();
  EXPECT_EQ(first->Unlock(), 1);
  first.reset();
  EXPECT_NE(CCriticalSectionPool::PeekInstance(), nullptr);
  second.reset();
  EXPECT_EQ(CCriticalSectionPool::PeekInstance(), nullptr) << "the last user removed the pool";

  // A later object starts a fresh pool.
  CLockable later;
  later.Lock();
  EXPECT_EQ(later.Unlock(), 1);
  EXPECT_FALSE(CCriticalSectionPool::PeekInstance()->GetStatistics().closing);
}

// The object is made and dropped first so that a pool exists but has no users when Close runs.
TEST(CCriticalSectionPool, ClosingWithoutUsersRemovesThePoolAtOnce) {
  { CLockable made; }
  ASSERT_NE(CCriticalSectionPool::PeekInstance(), nullptr);
  CCriticalSectionPool::Close();
  EXPECT_EQ(CCriticalSectionPool::PeekInstance(), nullptr);
}

TEST(CCriticalSectionPool, ObjectsMadeAndDroppedOnManyThreadsBalanceTheCounts) {
  const CCriticalSectionPool::Statistics start = Stats();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) {
        // Batches run from 0 to 6 objects, so empty ones occur too. How many sections end up
        // cached depends on how the threads interleave, hence only an upper bound for it below.
        Objects objects = Make(i % 7);
        for (auto& object : objects) {
          CAutoLock guard(object.get());
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const CCriticalSectionPool::Statistics end = Stats();
  EXPECT_EQ(end.users, start.users);
  EXPECT_EQ(end.outstanding, start.outstanding);
  EXPECT_LE(end.cached, CCriticalSectionPool::kCapacity);
}

}  // namespace
}  // namespace vyrqrk
