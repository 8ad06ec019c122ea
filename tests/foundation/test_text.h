// Helpers for comparing foundation strings in tests.
#pragma once

#include <ostream>
#include <string>

#include "foundation/CVyrBSTR.h"

namespace Vyr {

// Shown as UTF-8-ish text in failure messages; units outside ASCII as \uXXXX.
inline std::string Printable(const char16_t* text, std::int32_t length) {
  std::string out;
  for (std::int32_t i = 0; i < length; ++i) {
    const char16_t c = text[i];
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    }
  }
  return out;
}

inline void PrintTo(const CVyrBSTR& s, std::ostream* os) {
  if (s.IsNull()) {
    *os << "<null>";
  } else {
    *os << '"' << Printable(s.GetText(), s.GetLength()) << '"';
  }
}

}  // namespace Vyr

// The units of a string, null and empty told apart: "<null>" for the null string.
inline std::u16string Units(const Vyr::CVyrBSTR& s) {
  if (s.IsNull()) return u"<null>";
  return std::u16string(s.GetText(), static_cast<std::size_t>(s.GetLength()));
}
