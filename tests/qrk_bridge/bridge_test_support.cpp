#include "bridge_test_support.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "qrk/bridge/CQRKPackets.h"
#include "transport/CVyrTPMemoryConnection.h"

namespace bridgetest {

Bytes Be16(std::uint16_t v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }
Bytes Be32(std::uint32_t v) { return Cat({Be16(v >> 16), Be16(v & 0xFFFF)}); }
Bytes Be64(std::uint64_t v) { return Cat({Be32(static_cast<std::uint32_t>(v >> 32)), Be32(static_cast<std::uint32_t>(v))}); }

Bytes Str(const std::string& text) {
  return Cat({Hex("00 02"), Be32(static_cast<std::uint32_t>(text.size())), Bytes(text.begin(), text.end())});
}
Bytes I16(std::int16_t v) { return Cat({Hex("00 03"), Be16(static_cast<std::uint16_t>(v))}); }
Bytes I32(std::int32_t v) { return Cat({Hex("00 04"), Be32(static_cast<std::uint32_t>(v))}); }
Bytes I64(std::int64_t v) { return Cat({Hex("00 05"), Be64(static_cast<std::uint64_t>(v))}); }
Bytes Obj(std::uint64_t classId) { return Cat({Hex("00 07"), Be64(classId)}); }

Bytes Command(const std::string& name, std::int32_t parameterCount) {
  return Cat({Str(name), I32(0), Hex("02 06"), Be32(static_cast<std::uint32_t>(parameterCount))});
}

Bytes ResponseCommand(const std::string& name, bool success, const std::string& text1,
                      const std::string& text2, std::int32_t code, std::int32_t parameterCount) {
  return Cat({Str(name), I32(0), I16(success ? 1 : 0), Str(text1), Str(text2), I32(code),
              Hex("02 06"), Be32(static_cast<std::uint32_t>(parameterCount))});
}

Bytes Message(std::uint64_t packetClassId, std::int64_t sequence) {
  return Cat({Hex("56 59 52 54 50 02 00"), Be32(1), I64(static_cast<std::int64_t>(packetClassId)),
              Be32(2), I64(sequence), Be32(0), Hex("54 4B 01 00 01 06 00 00 00 01")});
}

Bytes ResponseMessage(std::uint64_t packetClassId) {
  return Cat({Hex("56 59 52 54 50 02 00"), Be32(1), I64(static_cast<std::int64_t>(packetClassId)),
              Be32(2), I64(1), Be32(0), Hex("54 4B 01 00"), I16(1), Str(""), Str(""), I32(0),
              Hex("01 06 00 00 00 01")});
}

void ExpectRequest(const Bytes& expected, Bytes actual) {
  constexpr std::size_t kSequenceAt = 27;
  constexpr std::size_t kSequenceEnd = 35;
  Bytes blanked = expected;
  if (actual.size() >= kSequenceEnd) {
    for (std::size_t i = kSequenceAt; i < kSequenceEnd; ++i) actual[i] = 0;
  }
  if (blanked.size() >= kSequenceEnd) {
    for (std::size_t i = kSequenceAt; i < kSequenceEnd; ++i) blanked[i] = 0;
  }
  EXPECT_EQ(ToHex(blanked), ToHex(actual));
}

WireConnection::WireConnection() : m_refManager(new vyrqrk::CVyrRefManager()) {
  vyrqrk::RegisterBridgePrototypes();
  m_refManager->AddRef();
  m_refManager->SetSessionId(kSession);
  m_connection = std::make_unique<vyrqrk::CVyrConnection>(
      m_refManager, 1, std::make_unique<Vyr::CVyrTPMemoryConnection>(&m_toBridge, &m_fromBridge));
}

WireConnection::~WireConnection() {
  m_connection.reset();
  m_refManager->Release();
}

Bytes WireConnection::TakeWritten() {
  Bytes bytes = m_toBridge.PendingBytes();
  m_toBridge.Clear();
  return bytes;
}

void WireConnection::Answer(const Bytes& bytes) { m_fromBridge.Append(bytes.data(), bytes.size()); }

Bytes ValueAnswer(const std::string& op, std::initializer_list<Bytes> params) {
  Bytes all = Cat({Message(0xC2FA5EF99D4E4B65ULL),
                   Command(op, static_cast<std::int32_t>(params.size() / 2) + 1), Str("sessionid"),
                   I32(7)});
  for (const Bytes& p : params) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::string Narrow(const vyrqrk::CStringVariant& text) {
  vyrqrk::CStringVariant copy(text);
  const char* utf8 = copy.GetBufferUTF8(nullptr);
  return utf8 == nullptr ? std::string() : std::string(utf8);
}

}  // namespace bridgetest
