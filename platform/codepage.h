// ANSI code page conversions. The system ANSI code page here is Windows-1252; CP_ACP and
// CP_THREAD_ACP name it, 1252 and 28591 (Latin-1) and CP_UTF8 are accepted explicitly.
#pragma once

#include "platform/win32_types.h"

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
