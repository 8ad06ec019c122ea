// Small read and write operations that put tagged TP values on the big-endian data streams.
// Their withTag flag writes or reads a tag first (written with subtype 0).
#pragma once

#include <cstdint>

namespace Vyr {

class CVyrDataOutputStream;
class CVyrDataInputStream;
class CVyrUTF8String;

// The two tag bytes as one write, then the class id when the type is 7.
void WriteTPObjectTag(CVyrDataOutputStream& out, std::int32_t type, std::int32_t subType,
                      std::uint64_t classId);
// Two bytes, then the class id when the type is 7 (0 otherwise).
void ReadTPObjectTag(CVyrDataInputStream& in, std::int32_t& type, std::int32_t& subType,
                     std::uint64_t& classId);
void ReadTPObjectTag(CVyrDataInputStream& in, std::int32_t& type, std::int32_t& subType);

void WriteTPInt16(CVyrDataOutputStream& out, std::int16_t value, bool withTag);
void WriteTPInt32(CVyrDataOutputStream& out, std::int32_t value, bool withTag);
void WriteTPInt64(CVyrDataOutputStream& out, std::int64_t value, bool withTag);

// A tag read here is ignored, its class id too. The 16-bit read gives the unsigned pattern.
std::uint16_t ReadTPInt16(CVyrDataInputStream& in, bool withTag);
std::int32_t ReadTPInt32(CVyrDataInputStream& in, bool withTag);
std::int64_t ReadTPInt64(CVyrDataInputStream& in, bool withTag);

// The 4-byte length of the text in bytes, then the bytes (no terminator); null is length 0.
// A text longer than TP::kMaxStringLength raises CVyrTPException before anything is written.
void WriteTPString(CVyrDataOutputStream& out, const char* text, bool withTag);
// The counted form, for texts that carry their length.
void WriteTPString(CVyrDataOutputStream& out, const char* bytes, std::int32_t length,
                   bool withTag);

// Reads a String of announced length L into a buffer of the given capacity C: min(L, C) bytes
// are kept, the rest is read and discarded, and a zero follows the bytes only when L < C.
// Returns L. A negative capacity raises "iBufferSize<0", a null buffer with a positive capacity
// "pBuffer==0", a negative L "iSize<0" (all CVyrInvalidArgumentException).
std::int32_t ReadTPStringBounded(CVyrDataInputStream& in, char* buffer, std::int32_t capacity,
                                 bool withTag);

// Reads a String body (length and bytes) into target, which becomes exactly those bytes (an empty
// text for length 0). Storage grows with the bytes that actually arrive, never up front from the
// announced length; a negative length raises "iSize<0" and one above TP::kMaxStringLength a
// CVyrTPException.
void ReadTPStringBody(CVyrDataInputStream& in, CVyrUTF8String& target);

}  // namespace Vyr
