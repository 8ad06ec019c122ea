// Environment variables of the Win32 seam (UTF-8 in the process environment).
#pragma once

#include "platform/win32_types.h"

// Returns the length without the terminator; when size is too small, the size needed including
// the terminator (buffer untouched); 0 with ERROR_ENVVAR_NOT_FOUND when the variable is unset.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
// A null value removes the variable.
BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value);
BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);
