#include "transport/CVyrTPConnection.h"

#include <atomic>
#include <memory>

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "transport/CVyrTPHeader.h"
#include "transport/CVyrTPPacketFactory.h"
#include "transport/TPProtocol.h"
#include "transport/TPRaise.h"

namespace Vyr {

namespace {
// Signed atomic arithmetic wraps in two's complement, as the counter must.
std::atomic<std::int32_t> g_nextSequenceNumber{1};
}  // namespace

CVyrTPConnection::~CVyrTPConnection() = default;

void CVyrTPConnection::Release() { delete this; }

void CVyrTPConnection::Close() {}

void CVyrTPConnection::Flush() {
  CVyrDataOutputStream* out = GetOutputStream();
  if (out != nullptr) out->Flush();
}

void CVyrTPConnection::WriteBlockAndFlush(const void* pBytes, int n) {
  CVyrDataOutputStream* out = GetOutputStream();
  if (out == nullptr) RaiseTPInvalidArgument(u"GetOutputStream()==0");
  out->WriteFully(pBytes, n);
  out->Flush();
}

std::int32_t CVyrTPConnection::NextSequenceNumber() {
  return g_nextSequenceNumber.fetch_add(1, std::memory_order_relaxed);
}

void CVyrTPConnection::Send(CVyrTPPacket* packet) {
  if (packet == nullptr) RaiseTPInvalidArgument(u"pPacket == 0");
  CVyrTPHeader* header = nullptr;
  if (packet->HasHeader()) {
    header = packet->GetHeader();
  } else {
    if (!m_sendHeader) m_sendHeader = std::make_unique<CVyrTPHeader>();
    header = m_sendHeader.get();
  }
  if (header == nullptr) RaiseTPException(u"packet has no header");
  header->SetInt64(TP::kHeaderIdSequence, NextSequenceNumber());
  header->SetInt64(TP::kHeaderIdClassId, static_cast<std::int64_t>(packet->GetClassId()));
  CVyrDataOutputStream* out = GetOutputStream();
  header->Write(out);
  packet->Write(out);
}

CVyrTPPacketPtr CVyrTPConnection::Receive() {
  CVyrTPPacketPtr spare = std::move(m_sparePacket);
  std::unique_ptr<CVyrTPHeader> header;
  if (spare) header = spare->DetachHeader();
  if (!header) header = std::move(m_spareHeader);
  if (header) {
    header->Reset();
  } else {
    header = std::make_unique<CVyrTPHeader>();
  }
  CVyrDataInputStream* in = GetInputStream();
  header->Read(in);
  const auto classId = static_cast<std::uint64_t>(header->GetInt64(TP::kHeaderIdClassId, 0));
  CVyrTPPacketPtr packet;
  if (spare && spare->GetClassId() == classId) {
    packet = std::move(spare);
  } else {
    packet = CVyrTPPacketFactory::GetInstance()->Create(classId);
  }
  if (!packet) return nullptr;
  packet->AttachHeader(std::move(header));
  packet->Read(in);
  return packet;
}

void CVyrTPConnection::Recycle(CVyrTPPacketPtr packet) {
  if (!packet) return;
  if (packet->IsReadIntoAgain() && !packet->IsNoDelete() && packet->HasHeader()) {
    m_sparePacket = std::move(packet);
    return;
  }
  std::unique_ptr<CVyrTPHeader> header = packet->DetachHeader();
  packet.reset();
  if (header && !m_spareHeader) m_spareHeader = std::move(header);
}

}  // namespace Vyr
