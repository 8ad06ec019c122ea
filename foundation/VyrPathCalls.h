// Small helpers shared by the sources of the path layer (not exported).
#pragma once

#include <cstdint>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrPathWin32.h"
#include "foundation/CVyrSmartPointer.h"
#include "platform/time.h"
#include "platform/win32_types.h"

namespace Vyr::path_calls {

// The long form of a text, built afresh for each wide call.
inline CVyrBSTR LongText(const CVyrBSTR& path) {
  CVyrNewPointer<CVyrPathBase> longForm(CVyrPathWin32::MakeLongPath(path));
  return longForm->GetPath();
}

[[noreturn]] inline void ThrowWin32(DWORD error) {
  throw CVyrWin32Exception(static_cast<std::int32_t>(error));
}

inline std::uint64_t FromFileTime(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

inline FILETIME ToFileTime(std::uint64_t time) {
  FILETIME result;
  result.dwLowDateTime = static_cast<DWORD>(time);
  result.dwHighDateTime = static_cast<DWORD>(time >> 32);
  return result;
}

}  // namespace Vyr::path_calls
