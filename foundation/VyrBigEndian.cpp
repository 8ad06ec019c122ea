#include "foundation/VyrBigEndian.h"

namespace Vyr {

int EncodeInt32BigEndian(std::int32_t value, unsigned char* pBytes) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) pBytes[i] = static_cast<unsigned char>(bits >> (24 - 8 * i));
  return 4;
}

int EncodeInt64BigEndian(std::int64_t value, unsigned char* pBytes) {
  const auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) pBytes[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  return 8;
}

std::int32_t DecodeInt32BigEndian(const unsigned char* pBytes) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits = (bits << 8) | pBytes[i];
  return static_cast<std::int32_t>(bits);
}

std::int64_t DecodeInt64BigEndian(const unsigned char* pBytes) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | pBytes[i];
  return static_cast<std::int64_t>(bits);
}

}  // namespace Vyr
