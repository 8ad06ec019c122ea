// The foundation's cross-thread lock over an unnamed Win32 mutex: recursive for its owner, with a
// timed wait; an abandoned mutex counts as acquired. Failures raise CVyrWin32Exception; a time-out
// is a false result.
#pragma once

#include <cstdint>

#include "foundation/CVyrLibraryObject.h"
#include "platform/win32_types.h"

namespace Vyr {

class CVyrSynchronizationObjectBase : public CVyrLibraryObject {
 public:
  virtual HANDLE GetHandle() const = 0;
};

class CVyrLockBase : public CVyrSynchronizationObjectBase {
 public:
  virtual bool Lock(std::int32_t milliseconds) = 0;
  virtual void Lock() = 0;
  virtual bool TryLock() = 0;
  virtual void Unlock() = 0;
};

class CVyrLockWin32 : public CVyrLockBase {
 public:
  CVyrLockWin32();
  CVyrLockWin32(const CVyrLockWin32&) = delete;
  CVyrLockWin32& operator=(const CVyrLockWin32&) = delete;
  // Releases (result ignored) and closes the mutex.
  ~CVyrLockWin32() override;

  HANDLE GetHandle() const override { return m_mutex; }
  // -1 (0xFFFFFFFF) waits without limit.
  bool Lock(std::int32_t milliseconds) override;
  void Lock() override;
  bool TryLock() override;
  void Unlock() override;

 private:
  HANDLE m_mutex = nullptr;
};

}  // namespace Vyr
