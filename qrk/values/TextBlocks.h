// Run-time-heap text blocks shared by CStringVariant and the transfer strings. Every block holds
// length + 1 units, the last of them zero, and is released with free. Allocation failure gives
// null, so that each caller decides what a missing block means.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vyrqrk {
namespace textblock {

// Units before the first zero unit; 0 for no text.
template <class Unit>
std::size_t Measure(const Unit* text) noexcept {
  if (text == nullptr) return 0;
  std::size_t n = 0;
  while (text[n] != Unit(0)) ++n;
  return n;
}

// Units before the first zero unit among the first limit units.
template <class Unit>
std::size_t MeasureWithin(const Unit* text, std::size_t limit) noexcept {
  if (text == nullptr) return 0;
  std::size_t n = 0;
  while (n < limit && text[n] != Unit(0)) ++n;
  return n;
}

template <class Unit>
Unit* Allocate(std::size_t length) noexcept {
  if (length >= std::numeric_limits<std::size_t>::max() / sizeof(Unit) - 1) return nullptr;
  return static_cast<Unit*>(std::malloc((length + 1) * sizeof(Unit)));
}

// In the manner of a bounded string copy: units are copied until length units are copied or a
// zero unit is met, the rest of the length is zero-filled; a terminator follows.
template <class Unit>
Unit* CopyBounded(const Unit* text, std::size_t length) noexcept {
  Unit* block = Allocate<Unit>(length);
  if (block == nullptr) return nullptr;
  const std::size_t copied = MeasureWithin(text, length);
  if (copied != 0) std::memcpy(block, text, copied * sizeof(Unit));
  std::memset(block + copied, 0, (length + 1 - copied) * sizeof(Unit));
  return block;
}

// All length units unchanged (zero units stay); no text gives length zero units.
template <class Unit>
Unit* CopyExact(const Unit* text, std::size_t length) noexcept {
  Unit* block = Allocate<Unit>(length);
  if (block == nullptr) return nullptr;
  if (text != nullptr && length != 0) {
    std::memcpy(block, text, length * sizeof(Unit));
  } else {
    std::memset(block, 0, length * sizeof(Unit));
  }
  block[length] = Unit(0);
  return block;
}

}  // namespace textblock
}  // namespace vyrqrk
