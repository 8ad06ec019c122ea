// Threads of the Win32 seam (the system's on Windows): created suspended or running, resumed once, waited on through their
// handle. A thread whose handle is closed still runs to its end; its record goes when both the
// handle and the thread are done.
#pragma once

#include "platform/handles.h"
#include "platform/win32_types.h"

#if !defined(_WIN32)

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

#define CREATE_SUSPENDED 0x00000004u
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000u
#define STILL_ACTIVE 259u

// security is ignored; stackSize 0 takes the default. The handle is signalled when the thread
// returns from start. Returns null with the last error set on failure.
HANDLE CreateThread(LPVOID security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);

// Returns the previous suspend count (1 for a thread created suspended, which then starts), 0 for
// a running thread (nothing changes), 0xFFFFFFFF with ERROR_INVALID_HANDLE for a bad handle.
DWORD ResumeThread(HANDLE thread);

// STILL_ACTIVE while the thread runs, then the value its start routine returned.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

// The caller's thread id: non-zero, unique within the process and never reused while it runs.
DWORD GetCurrentThreadId();

#endif  // !_WIN32
