#include "foundation/CVyrLockWin32.h"

#include "foundation/CVyrExceptions.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/sync.h"

namespace Vyr {

CVyrLockWin32::CVyrLockWin32() : m_mutex(CreateMutexA(nullptr, FALSE, nullptr)) {
  if (m_mutex == nullptr) throw CVyrWin32Exception(static_cast<std::int32_t>(GetLastError()));
}

CVyrLockWin32::~CVyrLockWin32() {
  if (m_mutex != nullptr) {
    ReleaseMutex(m_mutex);
    CloseHandle(m_mutex);
    m_mutex = nullptr;
  }
}

bool CVyrLockWin32::Lock(std::int32_t milliseconds) {
  const DWORD result = WaitForSingleObject(m_mutex, static_cast<DWORD>(milliseconds));
  if (result == WAIT_FAILED) throw CVyrWin32Exception(static_cast<std::int32_t>(GetLastError()));
  // An abandoned mutex is owned by the caller now, as a signalled one.
  return result != WAIT_TIMEOUT;
}

void CVyrLockWin32::Lock() { Lock(static_cast<std::int32_t>(INFINITE)); }

bool CVyrLockWin32::TryLock() { return Lock(0); }

void CVyrLockWin32::Unlock() {
  if (!ReleaseMutex(m_mutex)) throw CVyrWin32Exception(static_cast<std::int32_t>(GetLastError()));
}

}  // namespace Vyr
