// The code above platform/ holds text as char16_t (u"" literals, std::u16string) on every
// platform; the system's wide unit WCHAR is wchar_t on Windows and char16_t here. The platform's
// W calls take char16_t in both builds; for the text members of the system's structures
// (WIN32_FIND_DATAW::cFileName and the like) these view the same 16-bit units the other way.
#pragma once

#include "platform/win32_types.h"

namespace zembrix::platform {

#if defined(_WIN32)
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wchar_t is a UTF-16 unit");
inline const char16_t* AsU16(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }
inline char16_t* AsU16(wchar_t* text) { return reinterpret_cast<char16_t*>(text); }
inline const wchar_t* AsWide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline wchar_t* AsWide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }
#else
inline const char16_t* AsU16(const char16_t* text) { return text; }
inline char16_t* AsU16(char16_t* text) { return text; }
inline const WCHAR* AsWide(const char16_t* text) { return text; }
inline WCHAR* AsWide(char16_t* text) { return text; }
#endif

}  // namespace zembrix::platform
