// Composing the texts of stack traces and log lines from UTF-16 pieces.
#pragma once

#include <initializer_list>
#include <string>

#include "foundation/CVyrBSTR.h"
#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

// The UTF-16 text of a value (a copy, since reading converts the value in place).
std::u16string U16Of(const CStringVariant& text);
// The pieces one after the other.
CStringVariant JoinText(std::initializer_list<std::u16string> pieces);
Vyr::CVyrBSTR BstrOf(const CStringVariant& text);

}  // namespace vyrqrk
