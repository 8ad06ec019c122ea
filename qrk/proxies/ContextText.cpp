#include "qrk/proxies/ContextText.h"

namespace vyrqrk {

std::u16string U16Of(const CStringVariant& text) {
  CStringVariant copy(text);
  const char16_t* units = copy.GetBufferUTF16();
  return units == nullptr ? std::u16string() : std::u16string(units);
}

CStringVariant JoinText(std::initializer_list<std::u16string> pieces) {
  std::u16string joined;
  for (const std::u16string& piece : pieces) joined += piece;
  return CStringVariant(joined.c_str());
}

Vyr::CVyrBSTR BstrOf(const CStringVariant& text) { return Vyr::CVyrBSTR(U16Of(text).c_str()); }

}  // namespace vyrqrk
