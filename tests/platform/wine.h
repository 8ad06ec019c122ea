// Wine, where CI runs the Windows build's tests, differs from Windows in a few corners that the
// tests pin (argument checks it leaves out, files it lets root write, texts it does not cut).
// Those checks are left out under wine only: they still run on Windows itself and on the POSIX
// layer, which follows Windows there.
#pragma once

#include "platform/dynload.h"

namespace zembrix::platform::testing {

inline bool UnderWine() {
#if defined(_WIN32)
  static const bool wine =
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
#else
  return false;
#endif
}

}  // namespace zembrix::platform::testing
