#include "transport/TPStreamOperations.h"

#include <algorithm>
#include <cstring>

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrUTF8String.h"
#include "transport/TPProtocol.h"
#include "transport/TPRaise.h"

namespace Vyr {

namespace {

// Discarded text beyond a bounded read's capacity is consumed in pieces of this size.
constexpr std::int32_t kDiscardPiece = 256;

// The same limit and the same failure on both sides of the wire.
[[noreturn]] void RaiseStringTooLong() { RaiseTPException(u"string length exceeds the limit"); }

// A tag's two bytes, the subtype's and the type's, as the big-endian number the data streams
// write and read inline.
std::uint16_t TagBits(std::int32_t type, std::int32_t subType) {
  return static_cast<std::uint16_t>(((subType & 0xFF) << 8) | (type & 0xFF));
}

void IgnoreTag(CVyrDataInputStream& in) {
  std::int32_t type = 0;
  std::int32_t subType = 0;
  std::uint64_t classId = 0;
  ReadTPObjectTag(in, type, subType, classId);
}

}  // namespace

void WriteTPObjectTag(CVyrDataOutputStream& out, std::int32_t type, std::int32_t subType,
                      std::uint64_t classId) {
  out.WriteShort(static_cast<std::int16_t>(TagBits(type, subType)));
  if (type == TP::kTypeObject) out.WriteInt64(static_cast<std::int64_t>(classId));
}

void ReadTPObjectTag(CVyrDataInputStream& in, std::int32_t& type, std::int32_t& subType,
                     std::uint64_t& classId) {
  // The subtype byte first, then the type byte: one big-endian 16-bit number.
  const std::uint16_t tag = in.ReadShort();
  subType = tag >> 8;
  type = tag & 0xFF;
  classId = type == TP::kTypeObject ? static_cast<std::uint64_t>(in.ReadInt64()) : 0;
}

void ReadTPObjectTag(CVyrDataInputStream& in, std::int32_t& type, std::int32_t& subType) {
  std::uint64_t classId = 0;
  ReadTPObjectTag(in, type, subType, classId);
}

void WriteTPInt16(CVyrDataOutputStream& out, std::int16_t value, bool withTag) {
  if (withTag) WriteTPObjectTag(out, TP::kTypeInt16, TP::kSubTypeNone, 0);
  out.WriteShort(value);
}

void WriteTPInt32(CVyrDataOutputStream& out, std::int32_t value, bool withTag) {
  if (withTag) WriteTPObjectTag(out, TP::kTypeInt32, TP::kSubTypeNone, 0);
  out.WriteInt(value);
}

void WriteTPInt64(CVyrDataOutputStream& out, std::int64_t value, bool withTag) {
  if (withTag) WriteTPObjectTag(out, TP::kTypeInt64, TP::kSubTypeNone, 0);
  out.WriteInt64(value);
}

std::uint16_t ReadTPInt16(CVyrDataInputStream& in, bool withTag) {
  if (withTag) IgnoreTag(in);
  return in.ReadShort();
}

std::int32_t ReadTPInt32(CVyrDataInputStream& in, bool withTag) {
  if (withTag) IgnoreTag(in);
  return in.ReadInt();
}

std::int64_t ReadTPInt64(CVyrDataInputStream& in, bool withTag) {
  if (withTag) IgnoreTag(in);
  return in.ReadInt64();
}

void WriteTPString(CVyrDataOutputStream& out, const char* text, bool withTag) {
  const std::size_t length = text == nullptr ? 0 : std::strlen(text);
  if (length > static_cast<std::size_t>(TP::kMaxStringLength)) RaiseStringTooLong();
  WriteTPString(out, text, static_cast<std::int32_t>(length), withTag);
}

void WriteTPString(CVyrDataOutputStream& out, const char* bytes, std::int32_t length,
                   bool withTag) {
  if (length < 0) RaiseTPInvalidArgument(u"iLength<0");
  if (bytes == nullptr && length > 0) RaiseTPInvalidArgument(u"pString==0");
  // Refused before anything is written: no reader of this layer would take it.
  if (length > TP::kMaxStringLength) RaiseStringTooLong();
  if (withTag) WriteTPObjectTag(out, TP::kTypeString, TP::kSubTypeNone, 0);
  out.WriteInt(length);
  out.WriteFully(bytes, length);
}

std::int32_t ReadTPStringBounded(CVyrDataInputStream& in, char* buffer, std::int32_t capacity,
                                 bool withTag) {
  if (capacity < 0) RaiseTPInvalidArgument(u"iBufferSize<0");
  if (buffer == nullptr && capacity > 0) RaiseTPInvalidArgument(u"pBuffer==0");
  if (withTag) IgnoreTag(in);
  const std::int32_t length = in.ReadInt();
  // A negative length would index before the buffer.
  if (length < 0) RaiseTPInvalidArgument(u"iSize<0");
  if (length > capacity) {
    in.ReadFully(buffer, capacity);
    char discard[kDiscardPiece];
    for (std::int32_t rest = length - capacity; rest > 0;) {
      const std::int32_t piece = std::min(rest, kDiscardPiece);
      in.ReadFully(discard, piece);
      rest -= piece;
    }
  } else {
    in.ReadFully(buffer, length);
    if (length < capacity) buffer[length] = '\0';
  }
  return length;
}

void ReadTPStringBody(CVyrDataInputStream& in, CVyrUTF8String& target) {
  const std::int32_t length = in.ReadInt();
  if (length < 0) RaiseTPInvalidArgument(u"iSize<0");
  if (length > TP::kMaxStringLength) RaiseStringTooLong();
  // A recycled string keeps its buffer; beyond it, storage follows the bytes as they arrive
  // (CVyrUTF8String::AppendFromStream), never the announced length.
  target.Clear();
  if (length == 0) {
    target.AppendUTF8("", 0);
  } else if (target.AppendFromStream(&in, length) < length) {
    throw CVyrEndOfStreamException();
  }
}

}  // namespace Vyr
