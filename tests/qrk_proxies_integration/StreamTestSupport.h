// Helpers of the streamed-write tests: a reproducible pattern of every byte value, and the
// queued releases sent when a broken write may have dropped the thread's connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"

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

// The releases travel only on a connection that exists: one is made for them if need be.
inline void FlushReleasesOnAConnection() {
  CAutoConnection holder;
  holder.GetConnection();
  CVyrConnectionManager::GetInstance()->FlushBulkRelease();
}

}  // namespace vyrqrk::testing
