// Scope guard of a CLockable: locks it when built, unlocks it when destroyed.
#pragma once

#include "qrk/runtime/CLockable.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class VYRQRK_EXPORT CAutoLock {
 public:
  explicit CAutoLock(CLockable* lockable);
  CAutoLock(const CAutoLock&) = delete;
  CAutoLock& operator=(const CAutoLock&) = delete;
  virtual ~CAutoLock();

 private:
  CLockable* m_lockable;
};

}  // namespace vyrqrk
