// Scope guards for a CVyrLockBase and for a raw critical section. Their destructors never let a
// foundation exception escape.
#pragma once

#include "platform/sync.h"

namespace Vyr {

class CVyrLockBase;

class CVyrAutoLock {
 public:
  // Locks a non-null lock without time limit.
  explicit CVyrAutoLock(CVyrLockBase* lock);
  CVyrAutoLock(const CVyrAutoLock&) = delete;
  CVyrAutoLock& operator=(const CVyrAutoLock&) = delete;
  virtual ~CVyrAutoLock();

 private:
  CVyrLockBase* m_lock;
};

class CVyrAutoCriticalSection {
 public:
  // Inline: the TP pool takes one around every value of a message.
  explicit CVyrAutoCriticalSection(CRITICAL_SECTION* section) : m_section(section) {
    if (m_section != nullptr) EnterCriticalSection(m_section);
  }
  CVyrAutoCriticalSection(const CVyrAutoCriticalSection&) = delete;
  CVyrAutoCriticalSection& operator=(const CVyrAutoCriticalSection&) = delete;
  virtual ~CVyrAutoCriticalSection() {
    if (m_section != nullptr) LeaveCriticalSection(m_section);
  }

 private:
  CRITICAL_SECTION* m_section;
};

}  // namespace Vyr
