// Mutexes and critical sections of the Win32 seam (the system's on Windows).
//
// On POSIX a mutex counts recursive ownership by its owning thread; a wait on it (WaitForSingleObject)
// returns WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_ABANDONED when the previous owner ended without
// releasing it (the waiter then owns it). Any thread may own mutexes, not only those made by
// CreateThread: ownership ends with the thread's exit.
#pragma once

#include "platform/handles.h"
#include "platform/win32_types.h"

#if defined(_WIN32)

#include "platform/text.h"

inline HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initialOwner,
                           const char16_t* name) {
  return ::CreateMutexW(security, initialOwner, zembrix::platform::AsWide(name));
}

#else  // POSIX

// Names are accepted but not shared between calls: every call makes a new unnamed mutex (the
// system only needs unnamed ones within one process). initialOwner gives the caller ownership.
HANDLE CreateMutexA(LPVOID security, BOOL initialOwner, LPCSTR name);
HANDLE CreateMutexW(LPVOID security, BOOL initialOwner, LPCWSTR name);

// FALSE with ERROR_NOT_OWNER when the caller does not own the mutex.
BOOL ReleaseMutex(HANDLE mutex);

// Opaque to callers. Impl points at the recursive lock made by InitializeCriticalSection and
// freed by DeleteCriticalSection; the remaining fields only keep the size of the x64 original
// (40 bytes) so that structures embedding one keep their layout.
typedef struct _RTL_CRITICAL_SECTION {
  void* Impl;
  void* Reserved[4];
} CRITICAL_SECTION, *LPCRITICAL_SECTION;

// A thread that finds the section taken by another first polls it spin-count times, then sleeps
// until it is left; a section held for a few instructions so costs no sleep and wake. As on
// Win32, a machine of one processor never spins (the count is stored as 0), the plain form spins
// 0 times, and the high-order bit of the count (a pre-allocation request on old systems) is not
// part of it. Always TRUE unless memory runs out.
void InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
// Sets the spin count (0 on one processor) and returns the one before.
DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION section);  // re-entrant for the owning thread
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

namespace zembrix::platform {

// Gives up every mutex the calling thread owns, as abandoned. Runs by itself when a thread ends;
// threads of CreateThread call it before their handle is signalled.
void AbandonMutexesOfCurrentThread();

// How often threads met the section taken: began to spin on it, and went to sleep on it. Not
// part of Win32; for tests of the spin-then-sleep behaviour.
struct CriticalSectionWaits {
  unsigned long spins;
  unsigned long sleeps;
};
CriticalSectionWaits GetCriticalSectionWaits(LPCRITICAL_SECTION section);

}  // namespace zembrix::platform

#endif  // POSIX
