// The small codecs shared by the HPP value bodies: the counted UTF-8 string and the 20-byte
// object reference. Counts and lengths come from the peer: nothing is reserved ahead of the bytes
// that actually arrive.
#pragma once

#include <cstdint>
#include <string>

#include "qrk/bridge/ObjectInfo.h"

namespace Vyr {
class CVyrDataInputStream;
class CVyrDataOutputStream;
}  // namespace Vyr

namespace vyrqrk {

class CJObjectPtr;

namespace hpp {

// Longest text an HPP string can announce (its length field is a signed 16-bit number).
constexpr std::int32_t kMaxStringBytes = 0x7FFF;
constexpr std::int32_t kObjectReferenceBytes = 20;

// int16 byte length, then the UTF-8 bytes. A text longer than the field can count raises the
// foundation's invalid-argument exception before anything is written.
void WriteString(Vyr::CVyrDataOutputStream& out, const std::string& utf8);
// A negative length raises CVyrTPInvalidObjectException; a short stream its end-of-stream.
std::string ReadString(Vyr::CVyrDataInputStream& in);

// int32 session id, int64 project id, int64 object id.
void WriteObjectReference(Vyr::CVyrDataOutputStream& out, const ObjectInfo& info);
ObjectInfo ReadObjectReference(Vyr::CVyrDataInputStream& in);
// The reference as a counted handle on its three ids.
CJObjectPtr ReadObjectHandle(Vyr::CVyrDataInputStream& in);

// A count field of an HPP body: negative counts raise CVyrTPInvalidObjectException.
std::int32_t ReadCount(Vyr::CVyrDataInputStream& in);

}  // namespace hpp
}  // namespace vyrqrk
