// The per-object lock of the client library: recursive for the thread that holds it, exclusive
// across threads. The critical section comes from the process-wide pool, so the object holds only
// a pointer to it and may be moved by a plain byte copy.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sync.h"
#include "platform/win32_types.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class VYRQRK_EXPORT CLockable {
 public:
  CLockable();
  // A lock belongs to its object: a copy gets a section of its own, unlocked, and assignment
  // leaves the target's lock as it is, so that lockable values can be copied while locked.
  CLockable(const CLockable& other);
  CLockable& operator=(const CLockable& other);
  virtual ~CLockable();

  void Lock();
  // Lock, but only when no other thread holds the lock: false (and nothing taken) when one does.
  bool TryLock();
  // Leaves the section once when the calling thread holds it; from any other thread (or when
  // nobody does) it does nothing. Returns the calling thread's lock count before the call, so 0
  // when it did nothing.
  int Unlock();

 private:
  CRITICAL_SECTION* m_section;
  // Both change only while the section is held. The owner is read without the section by
  // threads that do not hold it, which can only see that it is not theirs.
  int m_lockCount = 0;
  std::atomic<DWORD> m_owner{0};
};

}  // namespace vyrqrk
