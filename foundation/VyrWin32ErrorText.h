// System texts of Win32 (and WinINet) error numbers, shortened to their first sentence.
#pragma once

#include <cstdint>

#include "foundation/CVyrBSTR.h"

namespace Vyr {

// The text up to its first '.' or carriage return, or "unknown error". Accepts a Win32-facility
// HRESULT in place of the error number. Never fails.
CVyrBSTR GetWin32ErrorText(std::int32_t error);

}  // namespace Vyr
