// FormatMessageW: the system's on Windows; on POSIX over the English system texts of the error
// codes this platform layer produces. A module handle (FORMAT_MESSAGE_FROM_HMODULE) has no message table here: such requests fail with
// ERROR_RESOURCE_TYPE_NOT_FOUND, as a module without one does.
#pragma once

#include <cstdarg>

#include "platform/win32_types.h"

#if defined(_WIN32)

#include "platform/text.h"

inline DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                            char16_t* buffer, DWORD nSize, va_list* arguments) {
  return ::FormatMessageW(flags, source, messageId, languageId, zembrix::platform::AsWide(buffer),
                          nSize, arguments);
}

#else  // POSIX

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FFu

#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))

// Only FROM_SYSTEM (and FROM_HMODULE, which finds nothing) with IGNORE_INSERTS are supported:
// inserts are left as they stand. Language 0 and 0x0400 (user default) and English ids give the
// text; any other language fails with ERROR_RESOURCE_LANG_NOT_FOUND (1815). Returns the units
// written without the terminator, 0 on failure with the last error set (ERROR_MR_MID_NOT_FOUND
// for an unknown code, ERROR_INSUFFICIENT_BUFFER when nSize is too small).
ZEMBRIX_EXPORT DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                                    LPWSTR buffer, DWORD nSize, va_list* arguments);

#endif  // POSIX
