// The 16-bit wide-character C runtime, over char16_t (WCHAR). The names and contracts are the
// Windows CRT's, where wchar_t is 16 bits, so code above the seam reads the same on both systems;
// here they are overloads for WCHAR beside the C library's wchar_t functions. The process runs in
// the default "C" locale: case mapping touches A-Z and a-z only, white space is U+0009-U+000D
// and U+0020.
#pragma once

#include <cstddef>

#include "platform/win32_types.h"

ZEMBRIX_EXPORT std::size_t wcslen(const WCHAR* s);
ZEMBRIX_EXPORT std::size_t wcsnlen(const WCHAR* s, std::size_t maxCount);
// Ordinal comparisons by unsigned unit value; results are -1, 0 or 1.
ZEMBRIX_EXPORT int wcscmp(const WCHAR* a, const WCHAR* b);
ZEMBRIX_EXPORT int wcsncmp(const WCHAR* a, const WCHAR* b, std::size_t maxCount);
// Fold A-Z to a-z, then compare ordinally; results are -1, 0 or 1.
ZEMBRIX_EXPORT int _wcsicmp(const WCHAR* a, const WCHAR* b);
ZEMBRIX_EXPORT int _wcsnicmp(const WCHAR* a, const WCHAR* b, std::size_t maxCount);

ZEMBRIX_EXPORT const WCHAR* wcschr(const WCHAR* s, WCHAR c);
ZEMBRIX_EXPORT const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
ZEMBRIX_EXPORT const WCHAR* wcsstr(const WCHAR* s, const WCHAR* sub);
ZEMBRIX_EXPORT const WCHAR* wcspbrk(const WCHAR* s, const WCHAR* set);
inline WCHAR* wcschr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(s), c)); }
inline WCHAR* wcsrchr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(s), c)); }
inline WCHAR* wcsstr(WCHAR* s, const WCHAR* sub) { return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(s), sub)); }
inline WCHAR* wcspbrk(WCHAR* s, const WCHAR* set) { return const_cast<WCHAR*>(wcspbrk(static_cast<const WCHAR*>(s), set)); }

ZEMBRIX_EXPORT int iswspace(WCHAR c);
ZEMBRIX_EXPORT WCHAR towlower(WCHAR c);
ZEMBRIX_EXPORT WCHAR towupper(WCHAR c);

// Number parsing as the CRT does it: leading white space, an optional sign, an optional 0x/0X
// prefix in base 16 (base 0 also detects 0x and a leading 0), then digits of the base. Stops at
// the first other unit; no digits gives 0 with *end = s. Out-of-range values saturate at the
// type's limits and set errno to ERANGE. A base other than 0 or 2-36 gives 0 and errno EINVAL.
// LONG and ULONG are 32 bits, as on Windows.
ZEMBRIX_EXPORT LONG wcstol(const WCHAR* s, WCHAR** end, int base);
ZEMBRIX_EXPORT ULONG wcstoul(const WCHAR* s, WCHAR** end, int base);
ZEMBRIX_EXPORT LONGLONG _wcstoi64(const WCHAR* s, WCHAR** end, int base);
ZEMBRIX_EXPORT ULONGLONG _wcstoui64(const WCHAR* s, WCHAR** end, int base);
ZEMBRIX_EXPORT int _wtoi(const WCHAR* s);
ZEMBRIX_EXPORT LONGLONG _wtoi64(const WCHAR* s);

// Number formatting: digits 0-9 then a-z; a minus sign only for negative values in radix 10;
// other radixes write the two's-complement pattern as unsigned. The buffer must hold 33 units
// (65 for 64-bit values). A radix outside 2-36 writes an empty text and sets errno to EINVAL.
// Each returns buffer.
ZEMBRIX_EXPORT WCHAR* _itow(int value, WCHAR* buffer, int radix);
ZEMBRIX_EXPORT WCHAR* _ltow(LONG value, WCHAR* buffer, int radix);
ZEMBRIX_EXPORT WCHAR* _ultow(ULONG value, WCHAR* buffer, int radix);
ZEMBRIX_EXPORT WCHAR* _i64tow(LONGLONG value, WCHAR* buffer, int radix);
ZEMBRIX_EXPORT WCHAR* _ui64tow(ULONGLONG value, WCHAR* buffer, int radix);

