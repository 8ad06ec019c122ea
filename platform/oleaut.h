// OLE automation strings: a block that holds a 32-bit byte count, then the units, then one zero
// unit that is not counted. A BSTR points at the first unit; null is a valid (empty) BSTR.
#pragma once

#include "platform/win32_types.h"

// The code above the platform holds an automation string under this name, in both builds: the
// same block, seen as char16_t units (Windows' own BSTR is wchar_t*).
typedef char16_t* BSTR16;

#if defined(_WIN32)

#include <oleauto.h>

#include "platform/text.h"

inline BSTR16 SysAllocStringLen(const char16_t* psz, UINT len) {
  return zembrix::platform::AsU16(::SysAllocStringLen(zembrix::platform::AsWide(psz), len));
}
inline BSTR16 SysAllocStringLen(std::nullptr_t, UINT len) {
  return zembrix::platform::AsU16(::SysAllocStringLen(static_cast<const OLECHAR*>(nullptr), len));
}
inline BSTR16 SysAllocString(const char16_t* psz) {
  return zembrix::platform::AsU16(::SysAllocString(zembrix::platform::AsWide(psz)));
}
inline BSTR16 SysAllocString(std::nullptr_t) { return nullptr; }
inline INT SysReAllocStringLen(BSTR16* pbstr, const char16_t* psz, UINT len) {
  return ::SysReAllocStringLen(reinterpret_cast<BSTR*>(pbstr), zembrix::platform::AsWide(psz),
                               len);
}
inline void SysFreeString(BSTR16 bstr) { ::SysFreeString(zembrix::platform::AsWide(bstr)); }
inline void SysFreeString(std::nullptr_t) {}
inline UINT SysStringLen(BSTR16 bstr) { return ::SysStringLen(zembrix::platform::AsWide(bstr)); }
inline UINT SysStringLen(std::nullptr_t) { return 0; }
inline UINT SysStringByteLen(BSTR16 bstr) {
  return ::SysStringByteLen(zembrix::platform::AsWide(bstr));
}
inline UINT SysStringByteLen(std::nullptr_t) { return 0; }

#else  // POSIX

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef const OLECHAR* LPCOLESTR;

// Allocates len units (copied from psz when it is not null, else left uninitialised) plus the
// terminator. Null when the block cannot be had (also when len's byte size does not fit 32 bits).
ZEMBRIX_EXPORT BSTR SysAllocStringLen(const OLECHAR* psz, UINT len);
// Zero-terminated form of SysAllocStringLen; null for a null psz.
ZEMBRIX_EXPORT BSTR SysAllocString(const OLECHAR* psz);
// Reallocates *pbstr to len units copied from psz (psz may point into *pbstr). FALSE, with *pbstr
// untouched, when the block cannot be had.
ZEMBRIX_EXPORT INT_PTR SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
ZEMBRIX_EXPORT void SysFreeString(BSTR bstr);
// Units and bytes from the prefix; 0 for null.
ZEMBRIX_EXPORT UINT SysStringLen(BSTR bstr);
ZEMBRIX_EXPORT UINT SysStringByteLen(BSTR bstr);

#endif  // POSIX
