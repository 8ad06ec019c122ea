// Byte fixtures of the bridge protocol and a bridge connection over memory pipes: what the client
// writes lands in one pipe, what a test puts in the other is what the client reads.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "tests/transport/tp_test_support.h"
#include "transport/CVyrTPMemoryPipe.h"

namespace bridgetest {

using tptest::Bytes;
using tptest::Hex;
using tptest::ToHex;
inline Bytes Cat(std::initializer_list<Bytes> parts) { return tptest::Concat(parts); }

// TP values, laid out as the wire carries them (big-endian, tag first).
Bytes Be16(std::uint16_t v);
Bytes Be32(std::uint32_t v);
Bytes Be64(std::uint64_t v);
Bytes Str(const std::string& text);  // 00 02, length, bytes
Bytes I16(std::int16_t v);           // 00 03 ...
Bytes I32(std::int32_t v);           // 00 04 ...
Bytes I64(std::int64_t v);           // 00 05 ...
Bytes Obj(std::uint64_t classId);    // 00 07 class id (the body follows separately)
// A command record: name, value 0, the parameter list header 02 06 and the count.
Bytes Command(const std::string& name, std::int32_t parameterCount);
// The response record of reply packets.
Bytes ResponseCommand(const std::string& name, bool success, const std::string& text1,
                      const std::string& text2, std::int32_t code, std::int32_t parameterCount);
// Header (class id in field 1, sequence in field 2) and a command packet body with count 1.
Bytes Message(std::uint64_t packetClassId, std::int64_t sequence = 1);
// The body of a command-response packet: status, two texts, code, command count 1.
Bytes ResponseMessage(std::uint64_t packetClassId);

// The sequence number of a request is process-wide: the check blanks it (bytes 27 to 34).
void ExpectRequest(const Bytes& expected, Bytes actual);

// A connection of session 7 over memory pipes, with the bridge prototypes registered.
class WireConnection {
 public:
  static constexpr std::int32_t kSession = 7;
  WireConnection();
  ~WireConnection();

  vyrqrk::CVyrConnection& connection() { return *m_connection; }
  vyrqrk::CVyrConnection* operator->() { return m_connection.get(); }
  vyrqrk::CVyrRefManager& refManager() { return *m_refManager; }
  // What the client wrote so far, taken away.
  Bytes TakeWritten();
  // Bytes the client will read.
  void Answer(const Bytes& bytes);
  Vyr::CVyrTPMemoryPipe& toBridge() { return m_toBridge; }
  Vyr::CVyrTPMemoryPipe& fromBridge() { return m_fromBridge; }

 private:
  Vyr::CVyrTPMemoryPipe m_toBridge;
  Vyr::CVyrTPMemoryPipe m_fromBridge;
  vyrqrk::CVyrRefManager* m_refManager;
  std::unique_ptr<vyrqrk::CVyrConnection> m_connection;
};

// A value answer: the record named op with "sessionid" 7 and the given name and value pairs.
Bytes ValueAnswer(const std::string& op, std::initializer_list<Bytes> params);

// The code of the internal exception the statement throws; 0 when none, -1 for another type.
template <class F>
std::int32_t CodeOf(F&& statement, std::string* location = nullptr) {
  try {
    statement();
  } catch (const vyrqrk::CVyrInternalExceptionBase& e) {
    if (location != nullptr) {
      const char16_t* text = e.GetLocation().GetText();
      location->clear();
      for (; text != nullptr && *text != 0; ++text) location->push_back(static_cast<char>(*text));
    }
    return e.GetCode();
  } catch (...) {
    return -1;
  }
  return 0;
}

std::string Narrow(const vyrqrk::CStringVariant& text);

}  // namespace bridgetest
