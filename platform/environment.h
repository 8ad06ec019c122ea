// Environment variables of the Win32 seam (on POSIX: UTF-8 in the process environment).
#pragma once

#include "platform/win32_types.h"

#if defined(_WIN32)

#include "platform/text.h"

inline DWORD GetEnvironmentVariableW(const char16_t* name, char16_t* buffer, DWORD size) {
  return ::GetEnvironmentVariableW(zembrix::platform::AsWide(name),
                                   zembrix::platform::AsWide(buffer), size);
}
inline DWORD GetEnvironmentVariableW(const char16_t* name, std::nullptr_t, DWORD size) {
  return ::GetEnvironmentVariableW(zembrix::platform::AsWide(name), static_cast<LPWSTR>(nullptr),
                                   size);
}
inline BOOL SetEnvironmentVariableW(const char16_t* name, const char16_t* value) {
  return ::SetEnvironmentVariableW(zembrix::platform::AsWide(name),
                                   zembrix::platform::AsWide(value));
}
inline BOOL SetEnvironmentVariableW(const char16_t* name, std::nullptr_t) {
  return ::SetEnvironmentVariableW(zembrix::platform::AsWide(name), static_cast<LPCWSTR>(nullptr));
}

#else  // POSIX

// Returns the length without the terminator; when size is too small, the size needed including
// the terminator (buffer untouched); 0 with ERROR_ENVVAR_NOT_FOUND when the variable is unset.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
// A null value removes the variable.
BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value);
BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);

#endif  // POSIX
