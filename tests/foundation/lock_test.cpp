// CVyrLockWin32 and its guards, the owning pointers, the process log sink and the statics.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>

#include "foundation/CVyrAutoLock.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrLockWin32.h"
#include "foundation/CVyrLogWin32.h"
#include "foundation/CVyrMessageRegistry.h"
#include "foundation/CVyrSmartPointer.h"
#include "foundation/VyrFoundationStatics.h"
#include "platform/sync.h"

namespace Vyr {
namespace {

// Checks lock ownership across threads, guard scopes, pointer ownership and two process-wide
// objects. Contention comes from OtherThread: its constructor waits until the worker reports
// owning the lock, and its destructor signals and joins the worker, so the end of a block marks
// when the lock is free again. The pointer tests rely on a static count of live objects. This
// bound limits both waits of the handshake.
constexpr auto kBound = std::chrono::seconds(10);

// Runs body on another thread, which keeps the lock until the test lets it go.
class OtherThread {
 public:
  explicit OtherThread(CVyrLockWin32& lock, bool unlockAtEnd = true)
      : thread_([this, &lock, unlockAtEnd] {
          lock.Lock();
          locked_.set_value();
          release_.get_future().wait_for(kBound);
          // Without the unlock the thread ends as owner, which leaves the mutex abandoned.
          if (unlockAtEnd) lock.Unlock();
        }) {
    // Without this handshake the test's first TryLock could run before the worker owns the lock.
    EXPECT_EQ(locked_.get_future().wait_for(kBound), std::future_status::ready);
  }
  ~OtherThread() { Finish(); }
  void Finish() {
    // Finish can run twice, from the test and from the destructor; a second set_value on the same
    // promise would throw.
    if (!thread_.joinable()) return;
    release_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> locked_;
  std::promise<void> release_;
  // Declared last: members are built in declaration order, and the thread uses both promises as
  // soon as it starts.
  std::thread thread_;
};

TEST(CVyrLockWin32, TryLockFailsWhileAnotherThreadOwnsAndNestsForTheOwner) {
  CVyrLockWin32 lock;
  EXPECT_NE(lock.GetHandle(), nullptr);
  {
    OtherThread owner(lock);
    EXPECT_FALSE(lock.TryLock());
    EXPECT_FALSE(lock.Lock(50)) << "a time-out is a false result, not an exception";
  }
  EXPECT_TRUE(lock.TryLock());
  EXPECT_TRUE(lock.TryLock()) << "the owner may lock again";
  lock.Unlock();
  lock.Unlock();
  // The two successful TryLock calls are already paid back, so this third Unlock finds no
  // ownership left.
  EXPECT_THROW(lock.Unlock(), CVyrWin32Exception) << "one unlock per lock";
}

TEST(CVyrLockWin32, UnlockByANonOwnerRaisesNotOwnerAndTheGuardEndsQuietly) {
  CVyrLockWin32 lock;
  OtherThread owner(lock);
  try {
    lock.Unlock();
    FAIL() << "released a mutex owned by another thread";
  } catch (const CVyrWin32Exception& e) {
    EXPECT_EQ(e.GetPlatformErrorCode(), 288);
    // 288 is 0x120, and a Win32 error becomes the HRESULT 0x80070000 | 0x120 = 0x80070120,
    // negative when read as signed.
    EXPECT_EQ(e.GetHResult(), static_cast<std::int32_t>(0x80070120));
  }
  // A guard whose unlock fails this way must not let the failure out of its destructor.
  struct NotOwned : CVyrLockBase {
    HANDLE GetHandle() const override { return nullptr; }
    bool Lock(std::int32_t) override { return true; }
    void Lock() override {}
    bool TryLock() override { return true; }
    void Unlock() override { throw CVyrWin32Exception(288); }
  } notOwned;
  // Unlock throws while the guard is being destroyed; an exception leaving a noexcept destructor
  // would end the whole test program.
  EXPECT_NO_THROW({ CVyrAutoLock guard(&notOwned); });
  EXPECT_NO_THROW({ CVyrAutoLock guard(nullptr); });
}

TEST(CVyrLockWin32, AnAbandonedMutexCountsAsAcquired) {
  CVyrLockWin32 lock;
  {
    OtherThread quitter(lock, /*unlockAtEnd=*/false);
    // Joins now, so the owner has ended before Lock runs; the destructor's own Finish then does
    // nothing.
    quitter.Finish();
  }
  EXPECT_TRUE(lock.Lock(1000));
  lock.Unlock();
}

TEST(CVyrAutoLock, HoldsTheLockForItsScope) {
  CVyrLockWin32 lock;
  {
    CVyrAutoLock guard(&lock);
    bool otherGotIt = true;
    // Tried from another thread because the owner may nest and would succeed here.
    std::thread([&] { otherGotIt = lock.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
  }
  bool otherGotIt = false;
  std::thread([&] {
    otherGotIt = lock.TryLock();
    if (otherGotIt) lock.Unlock();
  }).join();
  EXPECT_TRUE(otherGotIt);
}

TEST(CVyrAutoCriticalSection, EntersAndLeavesAndAcceptsNull) {
  CRITICAL_SECTION section;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, 4000));
  {
    CVyrAutoCriticalSection outer(&section);
    // The same thread enters twice, so both guards must leave; one missing leave would make the
    // later attempt from another thread fail.
    CVyrAutoCriticalSection nested(&section);
    bool otherGotIt = true;
    std::thread([&] {
      otherGotIt = TryEnterCriticalSection(&section) != FALSE;
      if (otherGotIt) LeaveCriticalSection(&section);
    }).join();
    EXPECT_FALSE(otherGotIt);
  }
  bool otherGotIt = false;
  std::thread([&] {
    otherGotIt = TryEnterCriticalSection(&section) != FALSE;
    if (otherGotIt) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(otherGotIt);
  { CVyrAutoCriticalSection none(nullptr); }
  DeleteCriticalSection(&section);
}

struct Counted {
  static int alive;
  Counted() { ++alive; }
  virtual ~Counted() { --alive; }
};
int Counted::alive = 0;

struct DerivedCounted : Counted {
  ~DerivedCounted() override { ++derivedDestroyed; }
  static int derivedDestroyed;
};
int DerivedCounted::derivedDestroyed = 0;

TEST(OwningPointers, DeleteWhatTheyOwnOnce) {
  {
    const int derivedBefore = DerivedCounted::derivedDestroyed;
    CVyrNewPointer<Counted> p(new DerivedCounted);
    EXPECT_EQ(Counted::alive, 1);
    // The live count goes 1, 2, 1: the new object exists before Reset deletes the old one.
    p.Reset(new Counted);
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(DerivedCounted::derivedDestroyed, derivedBefore + 1)
        << "deleted through the virtual destructor";
  }
  EXPECT_EQ(Counted::alive, 0);
  { CVyrNewPointer<Counted> empty; }
  CVyrNewPointer<Counted> released(new Counted);
  std::unique_ptr<Counted> taken(released.Detach());
  EXPECT_EQ(released.Get(), nullptr);
  taken.reset();
  EXPECT_EQ(Counted::alive, 0);

  { CVyrArrayPointer<Counted> array(3); EXPECT_EQ(Counted::alive, 3); }
  EXPECT_EQ(Counted::alive, 0);
  CVyrArrayPointer<unsigned char> none(0);
  EXPECT_EQ(none.Get(), nullptr);
  CVyrArrayPointer<unsigned short> units(4);
  units[3] = 0xFFFF;
  EXPECT_EQ(units.Get()[3], 0xFFFF);
}

TEST(OwningPointers, LibraryObjectsLiveInTaskMemory) {
  CVyrNewPointer<CVyrLockWin32> lock(new CVyrLockWin32);
  EXPECT_TRUE(lock->TryLock());
  lock->Unlock();
}

TEST(CVyrLogWin32, ActsOnlyOnAnAttachedStream) {
  CVyrLogWin32& log = GetProcessLog();
  // The attached stream is process-wide state, so this holds only while no earlier test leaves one
  // attached.
  EXPECT_FALSE(CVyrLogWin32::IsOpen());
  EXPECT_TRUE(log.Flush());
  EXPECT_TRUE(log.Close());
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  CVyrLogWin32::Attach(stream);
  EXPECT_TRUE(CVyrLogWin32::IsOpen());
  std::fputs("line\n", stream);
  EXPECT_TRUE(log.Flush());
  EXPECT_TRUE(log.Close());
  EXPECT_FALSE(CVyrLogWin32::IsOpen());
}

TEST(FoundationStatics, ExistFromLoadAndTheGlobalLockIsUsable) {
  EXPECT_EQ(GetMessageRegistry().GetCount(), 59u);
  EXPECT_EQ(&GetMessageRegistry(), &CVyrMessageRegistry::Instance());
  CVyrLockWin32& global = GetGlobalLock();
  EXPECT_TRUE(global.TryLock());
  global.Unlock();
}

}  // namespace
}  // namespace Vyr
