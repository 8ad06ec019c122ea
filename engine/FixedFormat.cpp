#include "engine/FixedFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

std::string FormatFixed(std::size_t size, const char* format, ...) {
  if (size == 0) return std::string();
  std::vector<char> buffer(size, '\0');
  va_list args;
  va_start(args, format);
  int written = std::vsnprintf(buffer.data(), size, format, args);
  va_end(args);
  if (written < 0) buffer[0] = '\0';
  buffer[size - 1] = '\0';
  return std::string(buffer.data());
}

void CopyTerminated(char* buffer, std::size_t capacity, const char* text) {
  if (buffer == nullptr || capacity == 0) return;
  if (text == nullptr) text = "";
  std::size_t length = std::strlen(text);
  if (length > capacity - 1) length = capacity - 1;
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}
