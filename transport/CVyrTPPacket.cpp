#include "transport/CVyrTPPacket.h"

#include <cstring>

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "transport/CVyrTPObject.h"
#include "transport/TPRaise.h"
#include "transport/TPStreamOperations.h"
#include "transport/TPText.h"

namespace Vyr {

namespace {

// Texts of a response packet are read through a buffer of this size and then cut to 256 bytes.
constexpr std::int32_t kReadTextCapacity = 8192;

void ReadText(CVyrDataInputStream& in, char (&field)[TP::kMaxResponseText + 1]) {
  char buffer[kReadTextCapacity + 1];
  const std::int32_t length = ReadTPStringBounded(in, buffer, kReadTextCapacity, true);
  buffer[length < kReadTextCapacity ? length : kReadTextCapacity] = '\0';
  CopyBoundedText(field, buffer);
}

}  // namespace

// Packet base -------------------------------------------------------------------------------------

CVyrTPPacket::CVyrTPPacket() : m_bNoDelete(false) {}

CVyrTPPacket::~CVyrTPPacket() = default;

void CVyrTPPacket::Write(CVyrDataOutputStream*) const {}

void CVyrTPPacket::Read(CVyrDataInputStream*) {}

std::uint64_t CVyrTPPacket::GetClassId() const { return TP::kClassIdPacket; }

void CVyrTPPacket::Release() {
  if (!m_bNoDelete) delete this;
}

void CVyrTPPacket::SetNoDelete() { m_bNoDelete = true; }

CVyrTPHeader* CVyrTPPacket::GetHeader() {
  if (!m_pHeader) m_pHeader = std::make_unique<CVyrTPHeader>();
  return m_pHeader.get();
}

void CVyrTPPacket::AttachHeader(std::unique_ptr<CVyrTPHeader> header) {
  m_pHeader = std::move(header);
}

// Command packet ----------------------------------------------------------------------------------

CVyrTPCommandPacket::CVyrTPCommandPacket() : m_iCommandCount(-1) {}

void CVyrTPCommandPacket::WriteMarker(CVyrDataOutputStream& out) const {
  out.WriteFully(TP::kPacketMarker, sizeof TP::kPacketMarker);
}

void CVyrTPCommandPacket::ReadMarker(CVyrDataInputStream& in) {
  unsigned char marker[sizeof TP::kPacketMarker];
  in.ReadFully(marker, sizeof marker);
  if (std::memcmp(marker, TP::kPacketMarker, sizeof marker) != 0) RaiseTPInvalidObject();
}

void CVyrTPCommandPacket::Write(CVyrDataOutputStream* out) const {
  if (out == nullptr) RaiseTPInvalidArgument(u"pOutputStream==0");
  WriteMarker(*out);
  CVyrTPObjectList commands(TP::kSubTypeCommandList);
  commands.SetCount(m_iCommandCount);
  commands.TypeSerialize(*out, true);
}

void CVyrTPCommandPacket::Read(CVyrDataInputStream* in) {
  if (in == nullptr) RaiseTPInvalidArgument(u"pInputStream==0");
  ReadMarker(*in);
  m_iCommandCount = CVyrTPObjectList(*in).GetCount();
}

std::uint64_t CVyrTPCommandPacket::GetClassId() const { return TP::kClassIdCommandPacket; }

CVyrTPPacket* CVyrTPCommandPacket::Clone() const { return new CVyrTPCommandPacket(); }

// Command-response packet -------------------------------------------------------------------------

CVyrTPCommandResponsePacket::CVyrTPCommandResponsePacket()
    : m_sStatus(-1), m_szText1{}, m_szText2{}, m_iCode(0) {}

void CVyrTPCommandResponsePacket::SetText1(const char* text) { CopyBoundedText(m_szText1, text); }

void CVyrTPCommandResponsePacket::SetText2(const char* text) { CopyBoundedText(m_szText2, text); }

void CVyrTPCommandResponsePacket::Write(CVyrDataOutputStream* out) const {
  if (out == nullptr) RaiseTPInvalidArgument(u"pOutputStream==0");
  WriteMarker(*out);
  WriteTPInt16(*out, m_sStatus, true);
  WriteTPString(*out, m_szText1, true);
  WriteTPString(*out, m_szText2, true);
  WriteTPInt32(*out, m_iCode, true);
  CVyrTPObjectList commands(TP::kSubTypeCommandList);
  commands.SetCount(GetCommandCount());
  commands.TypeSerialize(*out, true);
}

void CVyrTPCommandResponsePacket::Read(CVyrDataInputStream* in) {
  if (in == nullptr) RaiseTPInvalidArgument(u"pInputStream==0");
  ReadMarker(*in);
  m_sStatus = static_cast<std::int16_t>(ReadTPInt16(*in, true));
  ReadText(*in, m_szText1);
  ReadText(*in, m_szText2);
  m_iCode = ReadTPInt32(*in, true);
  SetCommandCount(CVyrTPObjectList(*in).GetCount());
}

std::uint64_t CVyrTPCommandResponsePacket::GetClassId() const { return ClassId; }

CVyrTPPacket* CVyrTPCommandResponsePacket::Clone() const {
  return new CVyrTPCommandResponsePacket();
}

}  // namespace Vyr
