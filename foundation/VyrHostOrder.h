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

// Written with shifts that compilers turn into one byte-swap instruction.
inline std::uint16_t ReverseBytes(std::uint16_t v) {
  return static_cast<std::uint16_t>((v << 8) | (v >> 8));
}
inline std::uint32_t ReverseBytes(std::uint32_t v) {
  return (v << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}
inline std::uint64_t ReverseBytes(std::uint64_t v) {
  return (std::uint64_t{ReverseBytes(static_cast<std::uint32_t>(v))} << 32) |
         ReverseBytes(static_cast<std::uint32_t>(v >> 32));
}

// Turns a host integer into the one whose bytes in memory are the value most significant byte
// first, and back.
template <typename Bits>
Bits BigEndianBits(Bits bits) {
  return HostIsLittleEndian() ? ReverseBytes(bits) : bits;
}

}  // namespace Vyr
