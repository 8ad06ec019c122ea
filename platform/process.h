// The current process of the Win32 seam (the system's on Windows): its pseudo handle, id and
// priority class; and whether another process still runs.
#pragma once

#include "platform/export.h"
#include "platform/win32_types.h"

namespace zembrix::platform {

// Whether a process of that id runs on this machine now (a process the caller may not inspect
// counts as running); false for 0.
ZEMBRIX_PLATFORM_API bool IsProcessRunning(DWORD processId);

}  // namespace zembrix::platform

#if !defined(_WIN32)

#define IDLE_PRIORITY_CLASS 0x00000040u
#define BELOW_NORMAL_PRIORITY_CLASS 0x00004000u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define ABOVE_NORMAL_PRIORITY_CLASS 0x00008000u
#define HIGH_PRIORITY_CLASS 0x00000080u
#define REALTIME_PRIORITY_CLASS 0x00000100u

// The pseudo handle (-1) that stands for the calling process; CloseHandle is not needed.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();

// Sets the nice value of the process for the class. Only a handle other than the current process
// fails (ERROR_INVALID_HANDLE), or an unknown class (ERROR_INVALID_PARAMETER): when the system
// refuses a raise, the call still succeeds and the class the process can have stays in force,
// as Windows quietly gives REALTIME as HIGH to callers without the privilege.
BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);
// The class of the current nice value; 0 with ERROR_INVALID_HANDLE for another handle.
DWORD GetPriorityClass(HANDLE process);

[[noreturn]] void ExitProcess(UINT exitCode);

#endif  // !_WIN32
