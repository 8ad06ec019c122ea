// Kernel objects behind HANDLE values. Every waitable or closable object of the seam (threads,
// mutexes, processes, files, find handles) derives from KernelObject and is registered here, so
// that CloseHandle and WaitForSingleObject work on any of them and reject a stale handle with
// ERROR_INVALID_HANDLE instead of touching freed memory.
#pragma once

#include <memory>

#include "platform/win32_types.h"

#if !defined(_WIN32)

BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

namespace zembrix::platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Waits for the object to be signalled; returns WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_ABANDONED or
  // WAIT_FAILED (with the last error set). Objects that cannot be waited on keep the default.
  virtual DWORD Wait(DWORD milliseconds);
  // Called when the handle is closed, before the object is released.
  virtual void OnClose() {}
};

// Registers the object and returns its new handle.
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

// The object behind a live handle, or null (last error ERROR_INVALID_HANDLE).
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

void SetLastErrorInvalidHandle();

template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(LookupHandle(handle));
  if (!object) SetLastErrorInvalidHandle();
  return object;
}

}  // namespace zembrix::platform

#endif  // !_WIN32
