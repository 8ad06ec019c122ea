#include "qrk/runtime/CCriticalSectionPool.h"

#include "foundation/CVyrAutoLock.h"
#include "qrk/runtime/InitCriticalSectionWithSpinCount.h"

#if defined(__SANITIZE_THREAD__)
#define ZEMBRIX_THREAD_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZEMBRIX_THREAD_CHECKER 1
#endif
#endif

namespace vyrqrk {

std::atomic<CCriticalSectionPool*> CCriticalSectionPool::s_instance{nullptr};

namespace {

// Process exit closes the pool. Lockable objects built before this one (static objects of other
// units) are destroyed after it and remove the pool as the last of them goes.
struct PoolCloser {
  ~PoolCloser() { CCriticalSectionPool::Close(); }
} g_poolCloser;

}  // namespace

CCriticalSectionPool::CCriticalSectionPool() {
  InitCriticalSectionWithSpinCount(&m_lock, kLockSpinCount);
}

CCriticalSectionPool::~CCriticalSectionPool() {
  for (std::int32_t i = 0; i <= m_top; ++i) {
    DeleteSection(m_slots[i]);
    m_slots[i] = nullptr;
  }
  m_top = -1;
  DeleteCriticalSection(&m_lock);
}

CCriticalSectionPool* CCriticalSectionPool::GetInstance() {
  CCriticalSectionPool* pool = s_instance.load(std::memory_order_acquire);
  if (pool != nullptr) return pool;
  // Start-up normally builds the first lockable object on one thread; should two threads meet
  // here anyway, one pool wins and the other is dropped unused.
  auto* created = new CCriticalSectionPool();
  if (s_instance.compare_exchange_strong(pool, created, std::memory_order_acq_rel)) return created;
  delete created;
  return pool;
}

CCriticalSectionPool* CCriticalSectionPool::PeekInstance() {
  return s_instance.load(std::memory_order_acquire);
}

CRITICAL_SECTION* CCriticalSectionPool::NewSection() {
  return InitCriticalSectionWithSpinCount(new CRITICAL_SECTION, kLockSpinCount);
}

void CCriticalSectionPool::DeleteSection(CRITICAL_SECTION* section) {
  if (section == nullptr) return;
  DeleteCriticalSection(section);
  delete section;
}

void CCriticalSectionPool::Unpublish() {
  CCriticalSectionPool* expected = this;
  s_instance.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

CRITICAL_SECTION* CCriticalSectionPool::Take() {
  bool reuse = false;
  CRITICAL_SECTION* section = nullptr;
  {
    Vyr::CVyrAutoCriticalSection guard(&m_lock);
    ++m_users;
    ++m_outstanding;
    if (m_top >= 0 && m_top < kCapacity && m_slots[m_top] != nullptr) {
      section = m_slots[m_top];
      m_slots[m_top] = nullptr;
      --m_top;
      ++m_reused;
      reuse = true;
    } else {
      ++m_created;
    }
  }
  if (reuse) return section;
  try {
    return NewSection();
  } catch (...) {
    Vyr::CVyrAutoCriticalSection guard(&m_lock);
    --m_users;
    --m_outstanding;
    --m_created;
    throw;
  }
}

void CCriticalSectionPool::GiveBack(CRITICAL_SECTION* section) {
#if defined(ZEMBRIX_THREAD_CHECKER)
  // The thread checker knows a lock by its address: a cached section handed to an object of
  // another kind would carry the old owner's lock order into the new one and be reported as an
  // inversion that no two live objects make. Made afresh, it is a new lock to the checker too.
  if (section != nullptr) {
    DeleteCriticalSection(section);
    InitCriticalSectionWithSpinCount(section, kLockSpinCount);
  }
#endif
  CRITICAL_SECTION* discard = nullptr;
  bool remove = false;
  {
    Vyr::CVyrAutoCriticalSection guard(&m_lock);
    --m_outstanding;
    if (section != nullptr) {
      if (m_top < kCapacity - 1) {
        m_slots[++m_top] = section;
      } else {
        discard = section;
        ++m_discarded;
      }
    }
    --m_users;
    remove = m_closing && m_users <= 0;
    if (remove) Unpublish();
  }
  DeleteSection(discard);
  if (remove) delete this;
}

void CCriticalSectionPool::Close() {
  CCriticalSectionPool* pool = s_instance.load(std::memory_order_acquire);
  if (pool == nullptr) return;
  bool remove = false;
  {
    Vyr::CVyrAutoCriticalSection guard(&pool->m_lock);
    if (pool->m_users > 0) {
      pool->m_closing = true;
    } else {
      pool->Unpublish();
      remove = true;
    }
  }
  if (remove) delete pool;
}

CCriticalSectionPool::Statistics CCriticalSectionPool::GetStatistics() {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  return Statistics{m_users, m_outstanding, m_top + 1, m_created, m_reused, m_discarded, m_closing};
}

}  // namespace vyrqrk
