#include "transport/TPText.h"

#include <cstring>

namespace Vyr {

std::size_t BoundedTextLength(const char* text, std::size_t maxLength) {
  if (text == nullptr) return 0;
  std::size_t length = 0;
  while (length < maxLength && text[length] != '\0') ++length;
  return length;
}

void CopyBoundedText(char* field, std::size_t fieldSize, const char* text) {
  if (fieldSize == 0) return;
  std::memset(field, 0, fieldSize);
  std::memcpy(field, text == nullptr ? "" : text, BoundedTextLength(text, fieldSize - 1));
}

}  // namespace Vyr
