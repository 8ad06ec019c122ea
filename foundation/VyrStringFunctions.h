// Allocation and scanning primitives behind every wide string of the foundation. Texts are
// automation strings (platform/oleaut.h): a 32-bit byte count before the first unit, a zero unit
// after the last.
#pragma once

#include <cstdint>

#include "platform/oleaut.h"

namespace Vyr {

// count units plus terminator, copied from source when it is not null. Raises
// CVyrOutOfMemoryException when the block cannot be had, also for a negative count or one whose
// byte size does not fit the 32-bit prefix.
BSTR16 AllocString(const char16_t* source, std::int32_t count);
// Reallocates *text to count units copied from source (which may point into *text). Raises
// CVyrOutOfMemoryException and leaves *text in place on failure. A null address returns null.
BSTR16 ReAllocString(BSTR16* text, const char16_t* source, std::int32_t count);
// Shortens text to count units by rewriting its prefix and writing a new terminator; returns the
// new byte count. Null text: CVyrInvalidArgumentException "pString"; a count beyond the present
// length (or negative): CVyrInvalidArgumentException "iLength".
std::int32_t SetStringLength(BSTR16 text, std::int32_t count);
void FreeString(BSTR16 text);
// Units before the first zero; 0 for null.
std::int32_t WideStringLength(const char16_t* text);
// Ordinal comparison of two zero-terminated texts by unsigned unit value: -1, 0 or 1. Null
// counts as empty.
int CompareWide(const char16_t* a, const char16_t* b);

}  // namespace Vyr
