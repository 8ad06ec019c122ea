// Shared helpers of the path and file tests: texts as std::u16string for readable comparisons,
// and the temporary folder of the test's own, named in Windows form.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrExceptions.h"
#include "tests/platform/temp_drive.h"

namespace Vyr::testing {

using zembrix::platform::testing::TempDrive;

inline std::u16string Units(const CVyrBSTR& text) {
  return std::u16string(text.GetText() == nullptr ? u"" : text.GetText(),
                        static_cast<std::size_t>(text.GetLength()));
}

inline std::u16string Wide(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

inline CVyrBSTR Bstr(const std::u16string& text) {
  return CVyrBSTR(text.c_str(), static_cast<std::int32_t>(text.size()));
}

inline CVyrBSTR Bstr(const std::string& ascii) { return Bstr(Wide(ascii)); }

// The first argument of a foundation exception, or "" when it has none.
inline std::u16string FirstArg(const CVyrException& e) {
  return e.GetArgs().GetCount() > 0 ? Units(e.GetArgs().GetAt(0)) : std::u16string();
}

}  // namespace Vyr::testing
