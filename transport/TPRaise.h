// Raise sites of the TP layer: each builds the exception of its condition, adds the argument
// text and throws it by value.
#pragma once

#include "platform/win32_types.h"

namespace Vyr {

[[noreturn]] void RaiseTPInvalidArgument(const char16_t* argument);
[[noreturn]] void RaiseTPException(const char16_t* argument);
[[noreturn]] void RaiseTPInvalidObject();

}  // namespace Vyr
