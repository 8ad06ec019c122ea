// The 16-bit wide-character C runtime for char16_t text. The names and contracts are the Windows
// CRT's, where wchar_t is 16 bits, so code above the seam reads the same on both systems. One
// body for both builds: overloads for char16_t beside the C library's own wchar_t functions (32
// bits on POSIX, 16 on Windows). It works as the "C" locale does: case mapping touches A-Z and
// a-z only, white space is U+0009-U+000D and U+0020.
#pragma once

#include <cstddef>

#include "platform/export.h"
#include "platform/win32_types.h"

ZEMBRIX_PLATFORM_API std::size_t wcslen(const char16_t* s);
ZEMBRIX_PLATFORM_API std::size_t wcsnlen(const char16_t* s, std::size_t maxCount);
// Ordinal comparisons by unsigned unit value; results are -1, 0 or 1.
ZEMBRIX_PLATFORM_API int wcscmp(const char16_t* a, const char16_t* b);
ZEMBRIX_PLATFORM_API int wcsncmp(const char16_t* a, const char16_t* b, std::size_t maxCount);
// Fold A-Z to a-z, then compare ordinally; results are -1, 0 or 1.
ZEMBRIX_PLATFORM_API int _wcsicmp(const char16_t* a, const char16_t* b);
ZEMBRIX_PLATFORM_API int _wcsnicmp(const char16_t* a, const char16_t* b, std::size_t maxCount);

ZEMBRIX_PLATFORM_API const char16_t* wcschr(const char16_t* s, char16_t c);
ZEMBRIX_PLATFORM_API const char16_t* wcsrchr(const char16_t* s, char16_t c);
ZEMBRIX_PLATFORM_API const char16_t* wcsstr(const char16_t* s, const char16_t* sub);
ZEMBRIX_PLATFORM_API const char16_t* wcspbrk(const char16_t* s, const char16_t* set);
inline char16_t* wcschr(char16_t* s, char16_t c) { return const_cast<char16_t*>(wcschr(static_cast<const char16_t*>(s), c)); }
inline char16_t* wcsrchr(char16_t* s, char16_t c) { return const_cast<char16_t*>(wcsrchr(static_cast<const char16_t*>(s), c)); }
inline char16_t* wcsstr(char16_t* s, const char16_t* sub) { return const_cast<char16_t*>(wcsstr(static_cast<const char16_t*>(s), sub)); }
inline char16_t* wcspbrk(char16_t* s, const char16_t* set) { return const_cast<char16_t*>(wcspbrk(static_cast<const char16_t*>(s), set)); }

ZEMBRIX_PLATFORM_API int iswspace(char16_t c);
ZEMBRIX_PLATFORM_API char16_t towlower(char16_t c);
ZEMBRIX_PLATFORM_API char16_t towupper(char16_t c);

// Number parsing as the CRT does it: leading white space, an optional sign, an optional 0x/0X
// prefix in base 16 (base 0 also detects 0x and a leading 0), then digits of the base. Stops at
// the first other unit; no digits gives 0 with *end = s. Out-of-range values saturate at the
// type's limits and set errno to ERANGE. A base other than 0 or 2-36 gives 0 and errno EINVAL.
// LONG and ULONG are 32 bits, as on Windows.
ZEMBRIX_PLATFORM_API LONG wcstol(const char16_t* s, char16_t** end, int base);
ZEMBRIX_PLATFORM_API ULONG wcstoul(const char16_t* s, char16_t** end, int base);
ZEMBRIX_PLATFORM_API LONGLONG _wcstoi64(const char16_t* s, char16_t** end, int base);
ZEMBRIX_PLATFORM_API ULONGLONG _wcstoui64(const char16_t* s, char16_t** end, int base);
ZEMBRIX_PLATFORM_API int _wtoi(const char16_t* s);
ZEMBRIX_PLATFORM_API LONGLONG _wtoi64(const char16_t* s);

// Number formatting: digits 0-9 then a-z; a minus sign only for negative values in radix 10;
// other radixes write the two's-complement pattern as unsigned. The buffer must hold 33 units
// (65 for 64-bit values). A radix outside 2-36 writes an empty text and sets errno to EINVAL.
// Each returns buffer.
ZEMBRIX_PLATFORM_API char16_t* _itow(int value, char16_t* buffer, int radix);
ZEMBRIX_PLATFORM_API char16_t* _ltow(LONG value, char16_t* buffer, int radix);
ZEMBRIX_PLATFORM_API char16_t* _ultow(ULONG value, char16_t* buffer, int radix);
ZEMBRIX_PLATFORM_API char16_t* _i64tow(LONGLONG value, char16_t* buffer, int radix);
ZEMBRIX_PLATFORM_API char16_t* _ui64tow(ULONGLONG value, char16_t* buffer, int radix);

