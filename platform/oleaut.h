// OLE automation strings: a block that holds a 32-bit byte count, then the units, then one zero
// unit that is not counted. A BSTR points at the first unit; null is a valid (empty) BSTR.
#pragma once

#include "platform/win32_types.h"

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
