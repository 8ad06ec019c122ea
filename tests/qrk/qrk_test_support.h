// Helpers for the client library tests: texts as standard strings and owned heap copies.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "qrk/values/CStringVariant.h"

namespace vyrqrk {
namespace testing_support {

struct FreeDeleter {
  void operator()(void* block) const noexcept { std::free(block); }
};
template <class Unit>
using HeapText = std::unique_ptr<Unit, FreeDeleter>;

inline std::u16string Units(const char16_t* text, std::size_t count) {
  return text == nullptr ? std::u16string() : std::u16string(text, count);
}
inline std::u16string UntilZero(const char16_t* text) {
  return text == nullptr ? std::u16string() : std::u16string(text);
}
inline std::string Bytes(const char* text, std::size_t count) {
  return text == nullptr ? std::string() : std::string(text, count);
}

// The string's text as UTF-16 through a copy, leaving the string as it is.
inline std::u16string WideOf(const CStringVariant& s) {
  CStringVariant copy(s);
  return UntilZero(copy.GetBufferWide());
}

}  // namespace testing_support
}  // namespace vyrqrk

