// The TP wire vocabulary in one place: tag types and subtypes, class ids of the built-in values
// and packets, header layout, packet marker and name limits. Every TP peer produces and accepts
// exactly these values.
#pragma once

#include <cstdint>

namespace Vyr {
namespace TP {

// Tag type byte. 0, 1 and 8 to 255 are not valid on the wire.
enum Type : std::int32_t {
  kTypeString = 2,
  kTypeInt16 = 3,
  kTypeInt32 = 4,
  kTypeInt64 = 5,
  kTypeList = 6,
  kTypeObject = 7,  // the tag carries a class id
};

// Tag subtype byte; no reader checks it.
enum SubType : std::int32_t {
  kSubTypeNone = 0,
  kSubTypeCommandList = 1,    // list header counting the commands after a packet marker
  kSubTypeParameterList = 2,  // list header counting the parameters of a command
  kSubTypeWideString = 3,     // String made from a wide string
};

constexpr std::int32_t kMaxSubType = 255;

// Class ids of the built-in tagged values.
constexpr std::uint64_t kClassIdObject = 0xE405CEE68C4F4A3CULL;
constexpr std::uint64_t kClassIdString = 0xE405CEE68C4F4A3DULL;
constexpr std::uint64_t kClassIdInt16 = 0xE405CEE68C4F4A3EULL;
constexpr std::uint64_t kClassIdInt32 = 0xE405CEE68C4F4A3FULL;
constexpr std::uint64_t kClassIdInt64 = 0xE405CEE68C4F4A40ULL;
constexpr std::uint64_t kClassIdObjectList = 0xE3E50BD9F14C4D5CULL;
constexpr std::uint64_t kClassIdObjectListTerminator = 0xE3E50BD9F14C4D5DULL;
constexpr std::uint64_t kClassIdNULLObject = 0xFDE81A44EECC4B30ULL;

// Class ids of the packets of this layer.
constexpr std::uint64_t kClassIdPacket = 0x4D98271B77524EECULL;
constexpr std::uint64_t kClassIdCommandPacket = 0xA4137D867A8F49F2ULL;
constexpr std::uint64_t kClassIdCommandResponsePacket = 0xA4137D867A8F49F1ULL;

// Header: magic, version, then numbered fields ended by id 0.
constexpr char kHeaderMagic[5] = {'V', 'Y', 'R', 'T', 'P'};
constexpr std::uint8_t kMajorVersion = 2;
constexpr std::uint8_t kMinorVersion = 0;
constexpr std::int32_t kHeaderSlotCount = 32;
constexpr std::int32_t kHeaderIdEnd = 0;
constexpr std::int32_t kHeaderIdClassId = 1;
constexpr std::int32_t kHeaderIdSequence = 2;

// Every packet body starts with this marker.
constexpr std::uint8_t kPacketMarker[4] = {'T', 'K', 1, 0};

// Command and parameter names keep at most this many bytes.
constexpr std::int32_t kMaxNameLength = 10;

// Text fields of the response records keep at most this many bytes.
constexpr std::int32_t kMaxResponseText = 256;

// Longest String body this implementation accepts from a peer. It keeps every size computation
// of the UTF-8 buffers far from 32-bit overflow; texts of the bridge protocol are far shorter.
constexpr std::int32_t kMaxStringLength = 0x40000000;

}  // namespace TP
}  // namespace Vyr
