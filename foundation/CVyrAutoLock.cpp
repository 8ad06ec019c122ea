#include "foundation/CVyrAutoLock.h"

#include "foundation/CVyrLockWin32.h"

namespace Vyr {

CVyrAutoLock::CVyrAutoLock(CVyrLockBase* lock) : m_lock(lock) {
  if (m_lock != nullptr) m_lock->Lock();
}

CVyrAutoLock::~CVyrAutoLock() {
  if (m_lock == nullptr) return;
  try {
    m_lock->Unlock();
  } catch (...) {
    // A guard ends quietly, also when the lock was not the caller's to release.
  }
}


}  // namespace Vyr
