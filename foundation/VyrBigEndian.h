// Big-endian encoding of fixed-size integers into byte records, whatever the host's order.
#pragma once

#include <cstdint>

namespace Vyr {

// Store value most significant byte first; return the bytes stored (4 or 8).
int EncodeInt32BigEndian(std::int32_t value, unsigned char* pBytes);
int EncodeInt64BigEndian(std::int64_t value, unsigned char* pBytes);
std::int32_t DecodeInt32BigEndian(const unsigned char* pBytes);
std::int64_t DecodeInt64BigEndian(const unsigned char* pBytes);

}  // namespace Vyr
