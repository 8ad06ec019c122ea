// Dynamic libraries: the system loader on Windows; on POSIX over dlopen, with the Win32 names and
// error codes.
#pragma once

#include "platform/win32_types.h"

#if defined(_WIN32)

#include "platform/text.h"

inline HMODULE LoadLibraryW(const char16_t* fileName) {
  return ::LoadLibraryW(zembrix::platform::AsWide(fileName));
}
inline DWORD GetModuleFileNameW(HMODULE module, char16_t* fileName, DWORD size) {
  return ::GetModuleFileNameW(module, zembrix::platform::AsWide(fileName), size);
}

#else  // POSIX

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u

// As on Windows, a file name without an extension gets the platform's library extension (".so"
// here, where Windows adds ".dll"); a trailing '.' means "no extension". A name with a folder is
// a Windows path, mapped through the drive table; a bare name is searched the loader's way.
// Missing library -> null, ERROR_MOD_NOT_FOUND; a file that is no library -> ERROR_BAD_EXE_FORMAT.
HMODULE LoadLibraryA(LPCSTR fileName);
HMODULE LoadLibraryW(LPCWSTR fileName);

// LoadLibraryExA's search flag for the system's own folder: System32 on Windows, here the folder
// of the system's C library (kernel32 is this library, as with LoadLibraryA).
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800u

// Flags 0 and no file: LoadLibraryA. LOAD_LIBRARY_SEARCH_SYSTEM32: a bare name is looked for in
// the system folder alone, never beside the program nor on the loader's search path (missing ->
// ERROR_MOD_NOT_FOUND); a full path is loaded as it stands. A file handle, another flag or a
// relative path with a folder -> ERROR_INVALID_PARAMETER.
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags);

// "kernel32" names this library itself, which stands in for it; GetProcAddress on it finds the
// functions the system looks up by name there (InitializeCriticalSectionAndSpinCount).

// Null with ERROR_PROC_NOT_FOUND for a missing symbol, ERROR_INVALID_HANDLE for a module handle
// this seam did not give out (the loader would crash on it).
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

BOOL FreeLibrary(HMODULE module);

// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, moduleName is an address inside the library (so a
// library can find itself); otherwise a loaded library's name (null: the program). Without
// UNCHANGED_REFCOUNT the caller must FreeLibrary the result.
BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module);

// GetModuleHandleExA with GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT.
HMODULE GetModuleHandleA(LPCSTR moduleName);

// The Windows form of the module's path (drive table in reverse); null module: the program.
// Returns the length without the terminator; a short buffer gets the truncated, terminated text,
// returns size and sets ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

#endif  // POSIX
