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

}  // namespace Vyr
