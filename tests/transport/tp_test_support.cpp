#include "tp_test_support.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace tptest {

Bytes Hex(const std::string& text) {
  Bytes bytes;
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == ',' || c == '\n') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) throw std::invalid_argument(text);
    const int nibble = std::isdigit(static_cast<unsigned char>(c))
                           ? c - '0'
                           : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    if (high < 0) {
      high = nibble;
    } else {
      bytes.push_back(static_cast<unsigned char>(high << 4 | nibble));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument(text);
  return bytes;
}

std::string ToHex(const Bytes& bytes) {
  std::string text;
  char piece[4];
  for (unsigned char b : bytes) {
    std::snprintf(piece, sizeof piece, "%02X ", b);
    text += piece;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string FirstArgument(const Vyr::CVyrException& exception) {
  if (exception.GetArgs().GetCount() == 0) return std::string();
  const Vyr::CVyrBSTR& arg = exception.GetArgs().GetAt(0);
  std::string text;
  for (std::int32_t i = 0; i < arg.GetLength(); ++i) {
    text += static_cast<char>(arg.GetText()[i] < 0x80 ? arg.GetText()[i] : '?');
  }
  return text;
}

}  // namespace tptest
