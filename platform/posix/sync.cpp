#include "platform/sync.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/errors.h"
#include "platform/threads.h"

static_assert(sizeof(void*) != 8 || sizeof(CRITICAL_SECTION) == 40,
              "structures embedding a critical section keep their x64 layout");

namespace zembrix::platform {
namespace {

class MutexObject;

// The mutexes a thread owns; what is left in it when the thread ends is abandoned.
struct OwnedMutexes {
  std::vector<std::weak_ptr<MutexObject>> mutexes;
  ~OwnedMutexes();
  void AbandonAll();
};

thread_local OwnedMutexes t_owned;

class MutexObject : public KernelObject, public std::enable_shared_from_this<MutexObject> {
 public:
  DWORD Wait(DWORD milliseconds) override {
    DWORD self = GetCurrentThreadId();
    std::unique_lock<std::mutex> guard(lock_);
    if (owner_ == self) {
      ++count_;
      return WAIT_OBJECT_0;
    }
    auto free = [this] { return owner_ == 0; };
    if (milliseconds == INFINITE) {
      released_.wait(guard, free);
    } else if (!released_.wait_for(guard, std::chrono::milliseconds(milliseconds), free)) {
      return WAIT_TIMEOUT;
    }
    owner_ = self;
    count_ = 1;
    t_owned.mutexes.push_back(weak_from_this());
    if (abandoned_) {
      abandoned_ = false;
      return WAIT_ABANDONED;
    }
    return WAIT_OBJECT_0;
  }

  BOOL Release() {
    DWORD self = GetCurrentThreadId();
    std::lock_guard<std::mutex> guard(lock_);
    if (owner_ != self) {
      SetLastError(ERROR_NOT_OWNER);
      return FALSE;
    }
    if (--count_ == 0) {
      owner_ = 0;
      Forget();
      released_.notify_all();
    }
    return TRUE;
  }

  void Abandon(DWORD thread) {
    std::lock_guard<std::mutex> guard(lock_);
    if (owner_ != thread) return;
    owner_ = 0;
    count_ = 0;
    abandoned_ = true;
    released_.notify_all();
  }

 private:
  void Forget() {
    auto& list = t_owned.mutexes;
    auto it = std::find_if(list.begin(), list.end(),
                           [this](const std::weak_ptr<MutexObject>& w) { return w.lock().get() == this; });
    if (it != list.end()) list.erase(it);
  }

  std::mutex lock_;
  std::condition_variable released_;
  DWORD owner_ = 0;
  DWORD count_ = 0;
  bool abandoned_ = false;
};

OwnedMutexes::~OwnedMutexes() { AbandonAll(); }

void OwnedMutexes::AbandonAll() {
  DWORD self = GetCurrentThreadId();
  std::vector<std::weak_ptr<MutexObject>> owned;
  owned.swap(mutexes);
  for (auto& weak : owned) {
    if (auto mutex = weak.lock()) mutex->Abandon(self);
  }
}

HANDLE NewMutex(BOOL initialOwner) {
  std::shared_ptr<MutexObject> mutex;
  try {
    mutex = std::make_shared<MutexObject>();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (initialOwner) mutex->Wait(0);  // a new mutex is free: the creator owns it at once
  SetLastError(ERROR_SUCCESS);
  return RegisterHandle(std::move(mutex));
}

bool OneProcessor() {
  static const bool one = sysconf(_SC_NPROCESSORS_ONLN) <= 1;
  return one;
}

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
  asm volatile("yield");
#endif
}

// Re-entrant for its owner. The TP pool and factories pass through one for every value of a
// message: taking a free one is one compare-and-swap and leaving it one exchange; a thread that
// finds it taken polls it up to the spin count, and only then goes to sleep, on a condition
// variable.
class alignas(64) CriticalSectionLock {
 public:
  static constexpr DWORD kPreallocateBit = 0x80000000u;

  explicit CriticalSectionLock(DWORD spinCount) { SetSpinCount(spinCount & ~kPreallocateBit); }

  DWORD SetSpinCount(DWORD spinCount) {
    return m_spinCount.exchange(OneProcessor() ? 0 : spinCount, std::memory_order_relaxed);
  }

  void Enter() {
    const std::thread::id self = std::this_thread::get_id();
    if (OwnedBy(self)) {
      ++m_recursion;
      return;
    }
    if (!TakeFree() && !SpinAndTake()) WaitAndTake();
    Own(self);
  }

  bool TryEnter() {
    const std::thread::id self = std::this_thread::get_id();
    if (OwnedBy(self)) {
      ++m_recursion;
      return true;
    }
    if (!TakeFree()) return false;
    Own(self);
    return true;
  }

  void Leave() {
    if (--m_recursion != 0) return;
    m_owner.store(std::thread::id(), std::memory_order_relaxed);
    if (m_state.exchange(kFree, std::memory_order_release) == kContended) {
      std::lock_guard<std::mutex> guard(m_waitLock);
      m_waiters.notify_one();
    }
  }

 private:
  enum State : int { kFree, kTaken, kContended };

  // Only this thread ever stores its own id, so a relaxed load that sees it is exact.
  bool OwnedBy(std::thread::id self) const {
    return m_owner.load(std::memory_order_relaxed) == self;
  }

  bool TakeFree() {
    int expected = kFree;
    return m_state.compare_exchange_strong(expected, kTaken, std::memory_order_acquire,
                                           std::memory_order_relaxed);
  }

  // Reads before each compare-and-swap, so that spinners share the line until it is left.
  bool SpinAndTake() {
    DWORD spins = m_spinCount.load(std::memory_order_relaxed);
    if (spins == 0) return false;
    m_spinsBegun.fetch_add(1, std::memory_order_relaxed);
    for (; spins > 0; --spins) {
      CpuRelax();
      if (m_state.load(std::memory_order_relaxed) == kFree && TakeFree()) return true;
    }
    return false;
  }

  // Marks the lock contended, so that its holder's Leave wakes a waiter, and takes it once free.
  // The holder's wake-up needs m_waitLock, which a waiter gives up only inside wait.
  void WaitAndTake() {
    m_sleeps.fetch_add(1, std::memory_order_relaxed);
    std::unique_lock<std::mutex> guard(m_waitLock);
    while (m_state.exchange(kContended, std::memory_order_acquire) != kFree) m_waiters.wait(guard);
  }

  void Own(std::thread::id self) {
    m_owner.store(self, std::memory_order_relaxed);
    m_recursion = 1;
  }

  std::atomic<int> m_state{kFree};
  std::mutex m_waitLock;
  std::condition_variable m_waiters;
  std::atomic<std::thread::id> m_owner{};
  unsigned m_recursion = 0;  // the owner's alone
  std::atomic<DWORD> m_spinCount{0};

 public:
  std::atomic<unsigned long> m_spinsBegun{0};
  std::atomic<unsigned long> m_sleeps{0};
};

CriticalSectionLock* ImplOf(LPCRITICAL_SECTION section) {
  return static_cast<CriticalSectionLock*>(section->Impl);
}

}  // namespace

void AbandonMutexesOfCurrentThread() { t_owned.AbandonAll(); }

CriticalSectionWaits GetCriticalSectionWaits(LPCRITICAL_SECTION section) {
  CriticalSectionLock* lock = ImplOf(section);
  return {lock->m_spinsBegun.load(), lock->m_sleeps.load()};
}

}  // namespace zembrix::platform

using zembrix::platform::MutexObject;

HANDLE CreateMutexA(LPVOID, BOOL initialOwner, LPCSTR) {
  return zembrix::platform::NewMutex(initialOwner);
}

HANDLE CreateMutexW(LPVOID, BOOL initialOwner, LPCWSTR) {
  return zembrix::platform::NewMutex(initialOwner);
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto object = zembrix::platform::LookupHandleAs<MutexObject>(mutex);
  if (!object) return FALSE;
  return object->Release();
}

// The lock is allocated here and freed by DeleteCriticalSection: the C pair owns it, as the
// system's own critical sections own their kernel parts.
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount) {
  section->Impl = new (std::nothrow) zembrix::platform::CriticalSectionLock(spinCount);
  for (void*& reserved : section->Reserved) reserved = nullptr;
  if (section->Impl == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return TRUE;
}

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  if (!InitializeCriticalSectionAndSpinCount(section, 0)) std::terminate();
}

DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION section, DWORD spinCount) {
  return zembrix::platform::ImplOf(section)->SetSpinCount(spinCount);
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  zembrix::platform::ImplOf(section)->Enter();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  return zembrix::platform::ImplOf(section)->TryEnter() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  zembrix::platform::ImplOf(section)->Leave();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  delete zembrix::platform::ImplOf(section);
  section->Impl = nullptr;
}
