// The lock of the process-wide TP registries and pool: one critical section with spin count 4000,
// so that a thread meeting it briefly held spins instead of sleeping.
#pragma once

#include "platform/sync.h"

namespace Vyr {

class TPCriticalSection {
 public:
  TPCriticalSection();
  ~TPCriticalSection();
  TPCriticalSection(const TPCriticalSection&) = delete;
  TPCriticalSection& operator=(const TPCriticalSection&) = delete;

  CRITICAL_SECTION* Get() { return &m_section; }

 private:
  CRITICAL_SECTION m_section;
};

// A number per thread, given out in the order threads first ask: spreads threads over stripes.
int TPThreadIndex();

// A lock that readers on different threads take without meeting: one critical section (spin
// count 4000) per stripe, a reader taking the stripe of its thread, a writer every stripe in
// order. For registries read on every message and written at start-up.
class TPStripedLock {
 public:
  static constexpr int kStripes = 32;

  void LockShared() { EnterCriticalSection(m_stripes[ThreadStripe()].lock.Get()); }
  void UnlockShared() { LeaveCriticalSection(m_stripes[ThreadStripe()].lock.Get()); }
  void Lock() {
    for (Stripe& stripe : m_stripes) EnterCriticalSection(stripe.lock.Get());
  }
  void Unlock() {
    for (int i = kStripes - 1; i >= 0; --i) LeaveCriticalSection(m_stripes[i].lock.Get());
  }

 private:
  struct alignas(64) Stripe {
    TPCriticalSection lock;
  };
  static int ThreadStripe() { return TPThreadIndex() % kStripes; }

  Stripe m_stripes[kStripes];
};

class TPSharedGuard {
 public:
  explicit TPSharedGuard(TPStripedLock& lock) : m_lock(lock) { m_lock.LockShared(); }
  ~TPSharedGuard() { m_lock.UnlockShared(); }
  TPSharedGuard(const TPSharedGuard&) = delete;
  TPSharedGuard& operator=(const TPSharedGuard&) = delete;

 private:
  TPStripedLock& m_lock;
};

class TPExclusiveGuard {
 public:
  explicit TPExclusiveGuard(TPStripedLock& lock) : m_lock(lock) { m_lock.Lock(); }
  ~TPExclusiveGuard() { m_lock.Unlock(); }
  TPExclusiveGuard(const TPExclusiveGuard&) = delete;
  TPExclusiveGuard& operator=(const TPExclusiveGuard&) = delete;

 private:
  TPStripedLock& m_lock;
};

}  // namespace Vyr
