// ANSI code page conversions. On POSIX the system ANSI code page is Windows-1252; CP_ACP and
// CP_THREAD_ACP name it, 1252 and 28591 (Latin-1) and CP_UTF8 are accepted explicitly.
#pragma once

#include "platform/win32_types.h"

#if defined(_WIN32)

#include "platform/text.h"

// char16_t forms of the conversions; a null wide buffer asks for the count needed.
inline int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte,
                               char16_t* wideChar, int cchWideChar) {
  return ::MultiByteToWideChar(codePage, flags, multiByte, cbMultiByte,
                               zembrix::platform::AsWide(wideChar), cchWideChar);
}
inline int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte,
                               std::nullptr_t, int cchWideChar) {
  return ::MultiByteToWideChar(codePage, flags, multiByte, cbMultiByte, static_cast<LPWSTR>(nullptr),
                               cchWideChar);
}
inline int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* wideChar,
                               int cchWideChar, LPSTR multiByte, int cbMultiByte,
                               LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar) {
  return ::WideCharToMultiByte(codePage, flags, zembrix::platform::AsWide(wideChar), cchWideChar,
                               multiByte, cbMultiByte, lpDefaultChar, lpUsedDefaultChar);
}

#else  // POSIX

#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_THREAD_ACP 3u
#define CP_UTF8 65001u

#define MB_PRECOMPOSED 0x00000001u
#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_NO_BEST_FIT_CHARS 0x00000400u

// Win32 contract: cbMultiByte -1 converts through the terminator (counted in the result);
// cchWideChar 0 asks for the needed count; 0 on failure with the last error set
// (ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER, ERROR_INVALID_FLAGS,
// ERROR_NO_UNICODE_TRANSLATION).
ZEMBRIX_EXPORT int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte,
                                       int cbMultiByte, LPWSTR wideChar, int cchWideChar);
// Characters without a mapping become lpDefaultChar (or '?') and set *lpUsedDefaultChar.
ZEMBRIX_EXPORT int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideChar,
                                       int cchWideChar, LPSTR multiByte, int cbMultiByte,
                                       LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar);
ZEMBRIX_EXPORT UINT GetACP();

#endif  // POSIX
