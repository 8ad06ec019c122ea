/*
 * Keeps the lockable locked for the guard's lifetime; a null lockable makes both ends do nothing.
 */
#include "qrk/runtime/CAutoLock.h"

namespace vyrqrk {

CAutoLock::CAutoLock(CLockable* lockable) : m_lockable(lockable) {
  if (m_lockable != nullptr) m_lockable->Lock();
}

CAutoLock::~CAutoLock() {
  if (m_lockable != nullptr) m_lockable->Unlock();
}

}  // namespace vyrqrk
