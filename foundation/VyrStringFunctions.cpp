#include "foundation/VyrStringFunctions.h"

#include <cstring>

#include "foundation/CVyrExceptions.h"
#include "platform/wcrt.h"

namespace Vyr {

BSTR16 AllocString(const char16_t* source, std::int32_t count) {
  // The platform refuses counts whose byte size does not fit the prefix.
  BSTR16 text = count < 0 ? nullptr : SysAllocStringLen(source, static_cast<UINT>(count));
  if (text == nullptr) ThrowOutOfMemory();
  return text;
}

BSTR16 ReAllocString(BSTR16* text, const char16_t* source, std::int32_t count) {
  if (text == nullptr) return nullptr;
  if (count < 0 || !SysReAllocStringLen(text, source, static_cast<UINT>(count))) {
    ThrowOutOfMemory();
  }
  return *text;
}

std::int32_t SetStringLength(BSTR16 text, std::int32_t count) {
  if (text == nullptr) ThrowInvalidArgument(u"pString");
  // Growing by rewriting the prefix would expose units past the block.
  if (count < 0 || static_cast<UINT>(count) > SysStringLen(text)) ThrowInvalidArgument(u"iLength");
  const auto bytes = static_cast<std::uint32_t>(count) * 2u;
  std::memcpy(reinterpret_cast<unsigned char*>(text) - sizeof bytes, &bytes, sizeof bytes);
  text[count] = 0;
  return static_cast<std::int32_t>(bytes);
}

void FreeString(BSTR16 text) { SysFreeString(text); }

std::int32_t WideStringLength(const char16_t* text) {
  return text == nullptr ? 0 : static_cast<std::int32_t>(wcslen(text));
}

int CompareWide(const char16_t* a, const char16_t* b) {
  if (a == nullptr) a = u"";
  if (b == nullptr) b = u"";
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (*a == 0) return 0;
  }
}

}  // namespace Vyr
