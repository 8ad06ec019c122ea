// The 16-bit wide-character C runtime for char16_t text. The names and contracts are the Windows
// CRT's, where wchar_t is 16 bits, so code above the seam reads the same on both systems: on
// Windows they are char16_t forms of the CRT's own functions, on POSIX overloads for char16_t
// beside the C library's 32-bit wchar_t functions. The process runs in
// the default "C" locale: case mapping touches A-Z and a-z only, white space is U+0009-U+000D
// and U+0020.
#pragma once

#include <cstddef>

#include "platform/win32_types.h"

#if defined(_WIN32)

#include <cwchar>
#include <cwctype>
#include <stdlib.h>

#include "platform/text.h"

namespace zembrix::platform::wcrt {
inline const wchar_t* W(const char16_t* s) { return AsWide(s); }
inline wchar_t** W(char16_t** end) { return reinterpret_cast<wchar_t**>(end); }
}  // namespace zembrix::platform::wcrt

inline std::size_t wcslen(const char16_t* s) { return ::wcslen(zembrix::platform::wcrt::W(s)); }
inline std::size_t wcsnlen(const char16_t* s, std::size_t maxCount) {
  return ::wcsnlen(zembrix::platform::wcrt::W(s), maxCount);
}
inline int wcscmp(const char16_t* a, const char16_t* b) {
  const int r = ::wcscmp(zembrix::platform::wcrt::W(a), zembrix::platform::wcrt::W(b));
  return (r > 0) - (r < 0);
}
inline int wcsncmp(const char16_t* a, const char16_t* b, std::size_t maxCount) {
  const int r = ::wcsncmp(zembrix::platform::wcrt::W(a), zembrix::platform::wcrt::W(b), maxCount);
  return (r > 0) - (r < 0);
}
inline int _wcsicmp(const char16_t* a, const char16_t* b) {
  const int r = ::_wcsicmp(zembrix::platform::wcrt::W(a), zembrix::platform::wcrt::W(b));
  return (r > 0) - (r < 0);
}
inline int _wcsnicmp(const char16_t* a, const char16_t* b, std::size_t maxCount) {
  const int r = ::_wcsnicmp(zembrix::platform::wcrt::W(a), zembrix::platform::wcrt::W(b), maxCount);
  return (r > 0) - (r < 0);
}
inline const char16_t* wcschr(const char16_t* s, char16_t c) {
  return zembrix::platform::AsU16(::wcschr(zembrix::platform::wcrt::W(s), static_cast<wchar_t>(c)));
}
inline const char16_t* wcsrchr(const char16_t* s, char16_t c) {
  return zembrix::platform::AsU16(::wcsrchr(zembrix::platform::wcrt::W(s), static_cast<wchar_t>(c)));
}
inline const char16_t* wcsstr(const char16_t* s, const char16_t* sub) {
  return zembrix::platform::AsU16(
      ::wcsstr(zembrix::platform::wcrt::W(s), zembrix::platform::wcrt::W(sub)));
}
inline const char16_t* wcspbrk(const char16_t* s, const char16_t* set) {
  return zembrix::platform::AsU16(
      ::wcspbrk(zembrix::platform::wcrt::W(s), zembrix::platform::wcrt::W(set)));
}
inline char16_t* wcschr(char16_t* s, char16_t c) { return const_cast<char16_t*>(wcschr(static_cast<const char16_t*>(s), c)); }
inline char16_t* wcsrchr(char16_t* s, char16_t c) { return const_cast<char16_t*>(wcsrchr(static_cast<const char16_t*>(s), c)); }
inline char16_t* wcsstr(char16_t* s, const char16_t* sub) { return const_cast<char16_t*>(wcsstr(static_cast<const char16_t*>(s), sub)); }
inline char16_t* wcspbrk(char16_t* s, const char16_t* set) { return const_cast<char16_t*>(wcspbrk(static_cast<const char16_t*>(s), set)); }

// The "C" locale's classes: A-Z and a-z only, white space U+0009-U+000D and U+0020.
inline int iswspace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
inline char16_t towlower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c; }
inline char16_t towupper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c; }

inline LONG wcstol(const char16_t* s, char16_t** end, int base) {
  return ::wcstol(zembrix::platform::wcrt::W(s), zembrix::platform::wcrt::W(end), base);
}
inline ULONG wcstoul(const char16_t* s, char16_t** end, int base) {
  return ::wcstoul(zembrix::platform::wcrt::W(s), zembrix::platform::wcrt::W(end), base);
}
inline LONGLONG _wcstoi64(const char16_t* s, char16_t** end, int base) {
  return ::_wcstoi64(zembrix::platform::wcrt::W(s), zembrix::platform::wcrt::W(end), base);
}
inline ULONGLONG _wcstoui64(const char16_t* s, char16_t** end, int base) {
  return ::_wcstoui64(zembrix::platform::wcrt::W(s), zembrix::platform::wcrt::W(end), base);
}
inline int _wtoi(const char16_t* s) { return ::_wtoi(zembrix::platform::wcrt::W(s)); }
inline LONGLONG _wtoi64(const char16_t* s) { return ::_wtoi64(zembrix::platform::wcrt::W(s)); }

inline char16_t* _itow(int value, char16_t* buffer, int radix) {
  ::_itow(value, zembrix::platform::AsWide(buffer), radix);
  return buffer;
}
inline char16_t* _ltow(LONG value, char16_t* buffer, int radix) {
  ::_ltow(value, zembrix::platform::AsWide(buffer), radix);
  return buffer;
}
inline char16_t* _ultow(ULONG value, char16_t* buffer, int radix) {
  ::_ultow(value, zembrix::platform::AsWide(buffer), radix);
  return buffer;
}
inline char16_t* _i64tow(LONGLONG value, char16_t* buffer, int radix) {
  ::_i64tow(value, zembrix::platform::AsWide(buffer), radix);
  return buffer;
}
inline char16_t* _ui64tow(ULONGLONG value, char16_t* buffer, int radix) {
  ::_ui64tow(value, zembrix::platform::AsWide(buffer), radix);
  return buffer;
}

#else  // POSIX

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

#endif  // POSIX
