#include "transport/TPText.h"

#include <cstring>

namespace Vyr {

std::size_t BoundedTextLength(const char* text, std::size_t maxLength) {
  if (text == nullptr) return 0;
  const void* end = std::memchr(text, '\0', maxLength);
  return end == nullptr ? maxLength : static_cast<std::size_t>(static_cast<const char*>(end) - text);
}

void CopyBoundedText(char* field, std::size_t fieldSize, const char* text) {
  if (fieldSize == 0) return;
  std::memset(field, 0, fieldSize);
  std::memcpy(field, text == nullptr ? "" : text, BoundedTextLength(text, fieldSize - 1));
}

}  // namespace Vyr
