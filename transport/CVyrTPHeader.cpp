#include "transport/CVyrTPHeader.h"

#include <cstring>
#include <memory>

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "transport/CVyrTPPool.h"
#include "transport/CVyrTPStringObject.h"
#include "transport/TPProtocol.h"
#include "transport/TPRaise.h"
#include "transport/TPStreamOperations.h"

namespace Vyr {

namespace {

void CheckId(std::int32_t id) {
  if (id < 0 || id >= TP::kHeaderSlotCount) RaiseTPInvalidArgument(u"iHeaderId");
}

static_assert(TP::kHeaderSlotCount == 32, "one bit of the filled mask per slot");

std::uint32_t SlotBit(std::int32_t id) { return std::uint32_t{1} << id; }

// The lowest slot of a mask that is not empty: slots go on the wire in the order of their ids.
std::int32_t LowestSlot(std::uint32_t filled) {
  std::int32_t id = 0;
  while ((filled & 1) == 0) {
    filled >>= 1;
    ++id;
  }
  return id;
}

std::unique_ptr<char[]> CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  auto copy = std::make_unique<char[]>(length + 1);
  std::memcpy(copy.get(), text, length + 1);
  return copy;
}

}  // namespace

CVyrTPHeader::CVyrTPHeader()
    : m_uMajor(0),
      m_uMinor(0),
      m_pTable(CVyrTPPool::GetInstance()->GetHeaderTable()),
      m_uFilled(0) {}

CVyrTPHeader::~CVyrTPHeader() {
  Reset();
  CVyrTPPool::GetInstance()->ReturnHeaderTable(m_pTable);
}

void CVyrTPHeader::Reset() {
  for (std::uint32_t filled = m_uFilled; filled != 0; filled &= filled - 1) {
    Clear(LowestSlot(filled));
  }
  m_uMajor = 0;
  m_uMinor = 0;
}

void CVyrTPHeader::Clear(std::int32_t id) {
  CVyrTPHeaderSlot& slot = m_pTable->slots[id];
  slot.kind = kKindNone;
  slot.value = 0;
  slot.text.reset();
  m_uFilled &= ~SlotBit(id);
}

void CVyrTPHeader::Fill(std::int32_t id, std::int32_t kind, std::int64_t value) {
  CVyrTPHeaderSlot& slot = m_pTable->slots[id];
  slot.kind = kind;
  slot.value = value;
  m_uFilled |= SlotBit(id);
}

void CVyrTPHeader::SetBool(std::int32_t id, bool value) {
  CheckId(id);
  Clear(id);
  Fill(id, kKindBool, value ? 1 : 0);
}

void CVyrTPHeader::SetInt16(std::int32_t id, std::int16_t value) {
  CheckId(id);
  Clear(id);
  Fill(id, kKindInt16, value);
}

void CVyrTPHeader::SetInt32(std::int32_t id, std::int32_t value) {
  CheckId(id);
  Clear(id);
  Fill(id, kKindInt32, value);
}

void CVyrTPHeader::SetInt64(std::int32_t id, std::int64_t value) {
  CheckId(id);
  Clear(id);
  Fill(id, kKindInt64, value);
}

void CVyrTPHeader::SetString(std::int32_t id, const char* utf8) {
  CheckId(id);
  std::unique_ptr<char[]> copy = CopyText(utf8);
  // The text held before goes with the slot's old value, never left behind.
  Clear(id);
  Fill(id, kKindString, 0);
  m_pTable->slots[id].text = std::move(copy);
}

std::int64_t CVyrTPHeader::GetInt64(std::int32_t id, std::int64_t defaultValue) const {
  CheckId(id);
  const CVyrTPHeaderSlot& slot = m_pTable->slots[id];
  if (slot.kind == kKindNone) return defaultValue;
  if (slot.kind != kKindInt64) RaiseTPException(u"invalid header type");
  return slot.value;
}

std::int32_t CVyrTPHeader::GetKind(std::int32_t id) const {
  CheckId(id);
  return m_pTable->slots[id].kind;
}

std::int64_t CVyrTPHeader::GetValue(std::int32_t id) const {
  CheckId(id);
  return m_pTable->slots[id].value;
}

const char* CVyrTPHeader::GetString(std::int32_t id) const {
  CheckId(id);
  return m_pTable->slots[id].text.get();
}

void CVyrTPHeader::Write(CVyrDataOutputStream* out) const {
  if (out == nullptr) RaiseTPInvalidArgument(u"pOutputStream");
  out->WriteFully(TP::kHeaderMagic, sizeof TP::kHeaderMagic);
  const unsigned char version[2] = {TP::kMajorVersion, TP::kMinorVersion};
  out->WriteFully(version, sizeof version);
  for (std::uint32_t filled = m_uFilled; filled != 0; filled &= filled - 1) {
    const std::int32_t id = LowestSlot(filled);
    const CVyrTPHeaderSlot& slot = m_pTable->slots[id];
    out->WriteInt(id);
    switch (slot.kind) {
      case kKindBool:
        WriteTPInt16(*out, slot.value != 0 ? 1 : 0, true);
        break;
      case kKindInt16:
        WriteTPInt16(*out, static_cast<std::int16_t>(slot.value), true);
        break;
      case kKindInt32:
        WriteTPInt32(*out, static_cast<std::int32_t>(slot.value), true);
        break;
      case kKindInt64:
        WriteTPInt64(*out, slot.value, true);
        break;
      case kKindString:
        WriteTPString(*out, slot.text.get(), true);
        break;
      default:
        RaiseTPException(u"invalid object");
    }
  }
  out->WriteInt(TP::kHeaderIdEnd);
}

void CVyrTPHeader::Read(CVyrDataInputStream* in) {
  if (in == nullptr) RaiseTPInvalidArgument(u"pInputStream");
  unsigned char start[7];
  in->ReadFully(start, sizeof start);
  if (std::memcmp(start, TP::kHeaderMagic, sizeof TP::kHeaderMagic) != 0) {
    RaiseTPException(u"unsupported protocol");
  }
  m_uMajor = start[5];
  m_uMinor = start[6];
  if (m_uMajor != TP::kMajorVersion || m_uMinor != TP::kMinorVersion) {
    RaiseTPException(u"unsupported protocol version");
  }
  for (;;) {
    // Only the low 16 bits of the id, as a signed number, name the slot.
    const auto id = static_cast<std::int16_t>(in->ReadInt() & 0xFFFF);
    if (id == TP::kHeaderIdEnd) break;
    std::int32_t type = 0;
    std::int32_t subType = 0;
    std::uint64_t classId = 0;
    ReadTPObjectTag(*in, type, subType, classId);
    switch (type) {
      case TP::kTypeString: {
        CVyrTPStringObject text;
        text.TypeDeserialize(*in, false);
        SetString(id, text.GetUTF8());
        break;
      }
      case TP::kTypeInt16: {
        const std::uint16_t value = ReadTPInt16(*in, false);
        CheckId(id);
        Clear(id);
        Fill(id, kKindInt16, value);
        break;
      }
      case TP::kTypeInt32:
        SetInt32(id, ReadTPInt32(*in, false));
        break;
      case TP::kTypeInt64:
        SetInt64(id, ReadTPInt64(*in, false));
        break;
      default:
        RaiseTPException(u"invalid object found on stream");
    }
  }
}

}  // namespace Vyr
