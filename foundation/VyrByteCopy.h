// Byte copies on the per-value paths of the buffered streams, where most copies are of 1 to 8
// bytes and a call into the library's memcpy costs more than the copy.
#pragma once

#include <cstring>

namespace Vyr {

inline void CopyBytes(unsigned char* pTarget, const unsigned char* pSource, int iCount) {
  if (iCount <= 8) {
    for (int i = 0; i < iCount; ++i) pTarget[i] = pSource[i];
  } else {
    std::memcpy(pTarget, pSource, static_cast<std::size_t>(iCount));
  }
}

}  // namespace Vyr
