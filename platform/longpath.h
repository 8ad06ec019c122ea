// Long and short forms of a path. The POSIX file systems keep no 8.3 aliases, so there the short
// name of an entry is its long name, and both calls hand back the path as given once the entry
// is found.
#pragma once

#include "platform/win32_types.h"

#if defined(_WIN32)

#include "platform/text.h"

inline DWORD GetLongPathNameW(const char16_t* shortPath, char16_t* longPath, DWORD bufferLength) {
  return ::GetLongPathNameW(zembrix::platform::AsWide(shortPath),
                            zembrix::platform::AsWide(longPath), bufferLength);
}
inline DWORD GetShortPathNameW(const char16_t* longPath, char16_t* shortPath, DWORD bufferLength) {
  return ::GetShortPathNameW(zembrix::platform::AsWide(longPath),
                             zembrix::platform::AsWide(shortPath), bufferLength);
}

#else  // POSIX

// Windows' contract: 0 with the last error when the entry is missing (ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND) or the path is null (ERROR_INVALID_PARAMETER); the length without the
// terminator when the name fits the buffer of bufferLength characters; otherwise the size the
// buffer needs, terminator included, and the buffer is left alone. The output buffer may be the
// input buffer.
DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD bufferLength);
DWORD GetLongPathNameW(LPCWSTR shortPath, LPWSTR longPath, DWORD bufferLength);
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength);
DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD bufferLength);

#endif  // POSIX
