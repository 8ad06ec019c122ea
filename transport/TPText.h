// Fixed-size text fields of commands, parameters and response records.
#pragma once

#include <cstddef>

namespace Vyr {

// Bytes of text before its first zero, at most maxLength (0 for null); never reads past either.
std::size_t BoundedTextLength(const char* text, std::size_t maxLength);

// Zero-fills field (fieldSize bytes) and copies at most fieldSize - 1 bytes of text, stopping at a
// zero byte; null leaves the field empty.
void CopyBoundedText(char* field, std::size_t fieldSize, const char* text);

template <std::size_t N>
void CopyBoundedText(char (&field)[N], const char* text) {
  CopyBoundedText(field, N, text);
}

}  // namespace Vyr
