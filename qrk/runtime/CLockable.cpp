#include "qrk/runtime/CLockable.h"

#include "platform/threads.h"
#include "qrk/runtime/CCriticalSectionPool.h"

namespace vyrqrk {

CLockable::CLockable() : m_section(CCriticalSectionPool::GetInstance()->Take()) {}

CLockable::CLockable(const CLockable&) : CLockable() {}

CLockable& CLockable::operator=(const CLockable&) { return *this; }

CLockable::~CLockable() {
  // The pool outlives its users: only the last one given back after exit removes it.
  CCriticalSectionPool* pool = CCriticalSectionPool::PeekInstance();
  if (pool != nullptr) pool->GiveBack(m_section);
  m_section = nullptr;
}

void CLockable::Lock() {
  EnterCriticalSection(m_section);
  if (m_lockCount == 0) m_owner.store(GetCurrentThreadId(), std::memory_order_relaxed);
  ++m_lockCount;
}

bool CLockable::TryLock() {
  if (!TryEnterCriticalSection(m_section)) return false;
  if (m_lockCount == 0) m_owner.store(GetCurrentThreadId(), std::memory_order_relaxed);
  ++m_lockCount;
  return true;
}

int CLockable::Unlock() {
  // A count shared by all threads would let a thread that does not hold the lock leave a section
  // owned by another; only the owner may unlock.
  if (m_owner.load(std::memory_order_relaxed) != GetCurrentThreadId()) return 0;
  const int before = m_lockCount;
  if (before <= 0) return 0;
  if (--m_lockCount == 0) m_owner.store(0, std::memory_order_relaxed);
  LeaveCriticalSection(m_section);
  return before;
}

}  // namespace vyrqrk
