// Computer name, current directory and version queries of the Win32 seam (the system's on
// Windows).
#pragma once

#include "platform/win32_types.h"

#if defined(_WIN32)

#include "platform/text.h"

inline BOOL GetComputerNameW(char16_t* buffer, LPDWORD size) {
  return ::GetComputerNameW(zembrix::platform::AsWide(buffer), size);
}
inline DWORD GetCurrentDirectoryW(DWORD bufferLength, char16_t* buffer) {
  return ::GetCurrentDirectoryW(bufferLength, zembrix::platform::AsWide(buffer));
}
inline BOOL SetCurrentDirectoryW(const char16_t* pathName) {
  return ::SetCurrentDirectoryW(zembrix::platform::AsWide(pathName));
}

#else  // POSIX

#define MAX_COMPUTERNAME_LENGTH 15
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 1

typedef struct _OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *LPOSVERSIONINFOA;

typedef struct _OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
} OSVERSIONINFOEXA, *LPOSVERSIONINFOEXA;

// The computer name as Windows gives it: the host name up to its first dot, in upper case, cut
// to MAX_COMPUTERNAME_LENGTH characters. size holds the buffer's size in characters; on success
// it receives the length without the terminator, on ERROR_BUFFER_OVERFLOW the size needed.
BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size);
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);

// The answer Windows gives a program without a compatibility manifest: NT 6.2, build 9200.
// dwOSVersionInfoSize must be the size of one of the two structures, else
// ERROR_INSUFFICIENT_BUFFER.
BOOL GetVersionExA(LPOSVERSIONINFOA info);

// The current directory in Windows form (platform/paths.h). Returns the length without the
// terminator, or, when the buffer is too small, the size needed with the terminator; 0 on
// failure.
DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR pathName);
BOOL SetCurrentDirectoryA(LPCSTR pathName);

#endif  // POSIX
