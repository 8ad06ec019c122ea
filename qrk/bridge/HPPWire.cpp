/*
 * Encodes and decodes strings, object references and counts for the HPP bodies. Each reader takes
 * the fields in the order and width its writer uses, so the two must change together.
 */
#include "qrk/bridge/HPPWire.h"

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrExceptions.h"
#include "qrk/bridge/jobject.h"
#include "transport/TPRaise.h"

namespace vyrqrk {
namespace hpp {

void WriteString(Vyr::CVyrDataOutputStream& out, const std::string& utf8) {
  // Without this check a size of 32768 would wrap to -32768 in the cast below, a length that
  // ReadString rejects.
  if (utf8.size() > static_cast<std::size_t>(kMaxStringBytes)) {
    throw Vyr::CVyrInvalidArgumentException(Vyr::CVyrBSTR("HPP string longer than 32767 bytes"));
  }
  out.WriteShort(static_cast<std::int16_t>(utf8.size()));
  out.WriteFully(utf8.data(), static_cast<int>(utf8.size()));
}

std::string ReadString(Vyr::CVyrDataInputStream& in) {
  const auto length = static_cast<std::int16_t>(in.ReadShort());
  if (length < 0) Vyr::RaiseTPInvalidObject();
  std::string text(static_cast<std::size_t>(length), '\0');
  // An empty text has no bytes to fetch, so the stream isn't touched again after the length.
  if (length > 0) in.ReadFully(&text[0], length);
  return text;
}

void WriteObjectReference(Vyr::CVyrDataOutputStream& out, const ObjectInfo& info) {
  // 4 + 8 + 8 bytes make up the 20 of kObjectReferenceBytes.
  out.WriteInt(info.sessionId);
  out.WriteInt64(info.projectId);
  out.WriteInt64(info.objectId);
}

ObjectInfo ReadObjectReference(Vyr::CVyrDataInputStream& in) {
  ObjectInfo info;
  info.sessionId = in.ReadInt();
  info.projectId = in.ReadInt64();
  info.objectId = in.ReadInt64();
  return info;
}

CJObjectPtr ReadObjectHandle(Vyr::CVyrDataInputStream& in) {
  const ObjectInfo info = ReadObjectReference(in);
  // The handle takes the object id first, unlike the wire, where the session id leads.
  return CJObjectPtr(info.objectId, info.sessionId, info.projectId);
}

std::int32_t ReadCount(Vyr::CVyrDataInputStream& in) {
  const std::int32_t count = in.ReadInt();
  // Zero passes and means an empty list.
  if (count < 0) Vyr::RaiseTPInvalidObject();
  return count;
}

}  // namespace hpp
}  // namespace vyrqrk
