// The host's byte order, asked once the way the data streams decide whether to reverse bytes.
#pragma once

#include <cstdint>
#include <cstring>

namespace Vyr {

inline bool HostIsLittleEndian() {
  const std::uint16_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

}  // namespace Vyr
