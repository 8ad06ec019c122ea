// The registry: the system's on Windows. On POSIX, the Win32 seam's read-only store loaded from a
// text file in the Windows .reg export format ("REGEDIT4" or "Windows Registry Editor Version
// 5.00"; UTF-8, or UTF-16LE with a byte-order mark). The setting ZEMBRIX_REGISTRY_FILE names the
// file, read at first use; without it the store is empty. Key and value names match ignoring
// case. There is one view: the 32/64-bit view flags are accepted and ignored.
#pragma once

#include <string>

#include "platform/export.h"
#include "platform/win32_types.h"

#if defined(_WIN32)

#include "platform/text.h"

inline LSTATUS RegOpenKeyExW(HKEY key, const char16_t* subKey, DWORD options, REGSAM desired,
                             PHKEY result) {
  return ::RegOpenKeyExW(key, zembrix::platform::AsWide(subKey), options, desired, result);
}
inline LSTATUS RegQueryValueExW(HKEY key, const char16_t* valueName, LPDWORD reserved,
                                LPDWORD type, BYTE* data, LPDWORD dataSize) {
  return ::RegQueryValueExW(key, zembrix::platform::AsWide(valueName), reserved, type, data,
                            dataSize);
}

#else  // POSIX

typedef DWORD REGSAM;
typedef HKEY* PHKEY;
typedef LONG LSTATUS;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x20019u

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

// Return the error code itself (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_MORE_DATA,
// ERROR_INVALID_HANDLE, ERROR_ACCESS_DENIED for write access), as the registry API does.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// Sizes in bytes. Without data, *dataSize gets the size needed; a short buffer gives
// ERROR_MORE_DATA and the size needed. Text values (REG_SZ, REG_EXPAND_SZ) are terminated; the
// A form gives them as UTF-8, the W form as UTF-16. Null or empty value name: the default value.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data,
                         LPDWORD dataSize);
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data,
                         LPDWORD dataSize);
LSTATUS RegCloseKey(HKEY key);

#endif  // POSIX

namespace zembrix::platform {

// For tests: replaces what the process reads from the registry with the contents of a .reg file
// (a path of the system: POSIX or Windows); false (nothing loaded) when the file cannot be read
// or is not a .reg export. On POSIX this is the store itself; on Windows the keys are written
// below a private key of the process that then stands in for HKEY_LOCAL_MACHINE,
// HKEY_CURRENT_USER and HKEY_CLASSES_ROOT (RegOverridePredefKey), so the machine's own registry
// is neither read nor changed.
ZEMBRIX_PLATFORM_API bool LoadRegistryFile(const char* path);
// The same from .reg text already in memory; false when it is not a .reg export.
ZEMBRIX_PLATFORM_API bool LoadRegistryText(const std::string& text);
// Back to the process's start: the POSIX store empty, or on Windows the system's keys again.
ZEMBRIX_PLATFORM_API void ClearRegistry();

}  // namespace zembrix::platform
