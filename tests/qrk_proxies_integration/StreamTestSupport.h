// Bytes for the streamed-write tests: a reproducible pattern of every byte value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vyrqrk::testing {

inline std::vector<unsigned char> Pattern(std::size_t size, unsigned seed) {
  std::vector<unsigned char> bytes(size);
  std::uint32_t state = seed * 2654435761u + 7;
  for (auto& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<unsigned char>(state >> 16);
  }
  return bytes;
}

}  // namespace vyrqrk::testing
