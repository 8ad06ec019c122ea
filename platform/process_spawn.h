// Starting other programs through the Win32 seam (the system's on Windows). On POSIX,
// CreateProcessW splits the command line by the
// Windows rules into the program and its arguments, exactly as a Windows program would receive
// them, and starts the program directly (no shell). The program is the line's first word: a
// path (Windows form, mapped by platform/paths.h) or a bare name looked up in the current
// directory and then in PATH. Further:
// - standard input, output and error of the child are the null device;
// - DETACHED_PROCESS puts the child in a session of its own; without bInheritHandles the child
//   gets no descriptor of the caller beyond the three standard ones;
// - the child starts with every signal at its default action and none blocked;
// - the child is always reaped, also when its handles are closed before it ends, so no zombie
//   remains; its handle is signalled when it ends. A child killed by a signal other than through
//   TerminateProcess reports 128 + the signal number as its exit code.
// Supported creation flags: the priority classes (ignored), DETACHED_PROCESS, CREATE_NO_WINDOW,
// CREATE_NEW_CONSOLE (ignored), CREATE_UNICODE_ENVIRONMENT; others fail with
// ERROR_INVALID_PARAMETER. Standard handles in the startup information are not passed on.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/win32_types.h"

#if defined(_WIN32)

#include "platform/text.h"

inline BOOL CreateProcessW(const char16_t* applicationName, char16_t* commandLine,
                           LPSECURITY_ATTRIBUTES processAttributes,
                           LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                           DWORD creationFlags, LPVOID environment,
                           const char16_t* currentDirectory, LPSTARTUPINFOW startupInfo,
                           LPPROCESS_INFORMATION processInformation) {
  return ::CreateProcessW(zembrix::platform::AsWide(applicationName),
                          zembrix::platform::AsWide(commandLine), processAttributes,
                          threadAttributes, inheritHandles, creationFlags, environment,
                          zembrix::platform::AsWide(currentDirectory), startupInfo,
                          processInformation);
}

#else  // POSIX

#define DETACHED_PROCESS 0x00000008u
#define CREATE_NEW_CONSOLE 0x00000010u
#define CREATE_UNICODE_ENVIRONMENT 0x00000400u
#define CREATE_NO_WINDOW 0x08000000u

#define STARTF_USESHOWWINDOW 0x00000001u
#define STARTF_USESTDHANDLES 0x00000100u
#define SW_HIDE 0
#define SW_SHOWNORMAL 1

#define STILL_ACTIVE 259u

typedef BYTE* LPBYTE;

typedef struct _STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOW, *LPSTARTUPINFOW;

typedef struct _STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// The command line is required (the application name, when given, must be its program). Errors:
// ERROR_FILE_NOT_FOUND (no such program), ERROR_ACCESS_DENIED (not executable, or a folder),
// ERROR_BAD_EXE_FORMAT, ERROR_DIRECTORY (current directory missing), ERROR_INVALID_PARAMETER.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                    LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                    DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                    LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation);
// Narrow texts are UTF-8, as in every A function of the seam.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                    LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                    DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                    LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInformation);
// STILL_ACTIVE while the process runs.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Ends the process; it then reports exitCode. A process that has ended already fails with
// ERROR_ACCESS_DENIED.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

namespace zembrix::platform {

// The words of a command line as a Windows program receives them in argv: the first by the
// program-name rule (up to the next blank, or between quotes with no escapes), the rest by the
// C run-time's rules for quotes and backslashes.
std::vector<std::u16string> SplitCommandLine(const char16_t* commandLine);

}  // namespace zembrix::platform

#endif  // POSIX
