// Reads TP from arbitrary bytes: a whole message (header, packet, command, parameters), a header
// alone, a run of tagged values, or a bounded string. The first byte picks the reader. Failures
// must be foundation exceptions; anything else, a crash or a sanitizer report is a finding.
// Values that read back are written again and must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrException.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "foundation/CVyrOutputStreamMemory.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPCommandReader.h"
#include "transport/CVyrTPHeader.h"
#include "transport/CVyrTPMemoryConnection.h"
#include "transport/CVyrTPMemoryPipe.h"
#include "transport/CVyrTPObjectReader.h"
#include "transport/CVyrTPPacket.h"
#include "transport/CVyrTPParameterCollection.h"
#include "transport/TPProtocol.h"
#include "transport/TPStreamOperations.h"

namespace {

using namespace Vyr;

enum Mode : std::uint8_t { kMessage, kHeader, kObjects, kBounded, kModeCount };

constexpr int kMaxCommands = 8;

void ReadMessage(const std::uint8_t* data, std::size_t size) {
  CVyrTPMemoryPipe pipe;
  pipe.Append(data, size);
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  CVyrTPPacketPtr packet = connection.Receive();
  if (!packet) return;
  const auto* commands = dynamic_cast<CVyrTPCommandPacket*>(packet.get());
  if (commands == nullptr) return;
  const bool response = packet->GetClassId() == TP::kClassIdCommandResponsePacket;
  CVyrTPCommandReader reader(&connection);
  for (int i = 0; i < commands->GetCommandCount() && i < kMaxCommands; ++i) {
    CVyrTPCommandResponse responseCommand;
    CVyrTPCommand plainCommand;
    CVyrTPCommand& command = response ? responseCommand : plainCommand;
    reader.ReadCommand(&command);
    CVyrTPParameterCollection parameters(&connection, command.GetParameterCount());
    auto it = parameters.GetIterator();
    CVyrBSTR name;
    CVyrTPObject* value = nullptr;
    while (it.Next(name, value)) {
      const std::string key(name.GetLength(), 'k');  // names are touched, values converted
      (void)key;
    }
    (void)parameters.GetInt64("value", 0);
    (void)parameters.GetInt32("value", 0);
    (void)parameters.GetBool("value", false);
    (void)parameters.GetDouble("value", 0);
    (void)parameters.GetString("value");
  }
}

void ReadHeader(const std::uint8_t* data, std::size_t size) {
  CVyrInputStreamMemory memory(data, static_cast<int>(size));
  CVyrDataInputStream in(&memory);
  CVyrTPHeader header;
  header.Read(&in);
  (void)header.GetInt64(TP::kHeaderIdClassId, 0);
}

std::vector<std::uint8_t> Serialize(const CVyrTPObject& object) {
  CVyrBuffer buffer(256);
  CVyrOutputStreamMemory memory(&buffer);
  CVyrDataOutputStream out(&memory);
  object.TypeSerialize(out, true);
  const unsigned char* bytes = buffer.GetData();
  return bytes == nullptr ? std::vector<std::uint8_t>()
                          : std::vector<std::uint8_t>(bytes, bytes + buffer.GetSize());
}

void ReadObjects(const std::uint8_t* data, std::size_t size) {
  CVyrInputStreamMemory memory(data, static_cast<int>(size));
  CVyrDataInputStream in(&memory);
  CVyrTPObjectReader reader(&in);
  while (in.Available() > 0) {
    CVyrTPObjectPtr object = reader.ReadObject();
    // What was read must survive being written and read again unchanged.
    const std::vector<std::uint8_t> first = Serialize(*object);
    CVyrInputStreamMemory again(first.data(), static_cast<int>(first.size()));
    CVyrTPObjectPtr copy = CVyrTPObjectReader(&again).ReadObject();
    if (Serialize(*copy) != first) __builtin_trap();
  }
}

void ReadBounded(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  // The capacity byte reaches below zero so that bad capacities are exercised too.
  const int capacity = static_cast<int>(data[0]) - 8;
  CVyrInputStreamMemory memory(data + 1, static_cast<int>(size - 1));
  CVyrDataInputStream in(&memory);
  std::vector<char> buffer(capacity > 0 ? static_cast<std::size_t>(capacity) : 1);
  const int length = ReadTPStringBounded(in, buffer.data(), capacity, true);
  if (length < 0) __builtin_trap();
}

// Seeds: the byte fixtures of the protocol, each behind its mode byte.
const std::vector<std::vector<std::uint8_t>>& Seeds() {
  static const std::vector<std::vector<std::uint8_t>> seeds = [] {
    auto hex = [](Mode mode, const char* text) {
      std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(mode)};
      int high = -1;
      for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
        int nibble = -1;
        if (c >= '0' && c <= '9') nibble = c - '0';
        if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
        if (nibble < 0) continue;
        if (high < 0) {
          high = nibble;
        } else {
          bytes.push_back(static_cast<std::uint8_t>(high << 4 | nibble));
          high = -1;
        }
      }
      return bytes;
    };
    const char kRequest[] =
        "56 59 52 54 50 02 00 00 00 00 01 00 05 A4 13 7D 86 7A 8F 49 F2"
        " 00 00 00 02 00 05 00 00 00 00 00 00 00 01 00 00 00 00"
        " 54 4B 01 00 01 06 00 00 00 01"
        " 00 02 00 00 00 04 65 78 65 63 00 04 00 00 00 00 02 06 00 00 00 05"
        " 00 02 00 00 00 07 73 75 63 63 65 73 73 00 03 00 01"
        " 00 02 00 00 00 05 63 6F 75 6E 74 00 04 FF FF FF F9"
        " 00 02 00 00 00 02 69 64 00 05 00 00 00 01 00 00 00 02"
        " 00 02 00 00 00 05 76 61 6C 75 65 00 02 00 00 00 03 61 62 63"
        " 00 02 00 00 00 03 6F 62 6A 00 07 E4 05 CE E6 8C 4F 4A 3C";
    const char kReply[] =
        "56 59 52 54 50 02 00"
        " 00 00 00 01 00 05 A4 13 7D 86 7A 8F 49 F1 00 00 00 02 00 05 00 00 00 00 00 00 00 07"
        " 00 00 00 00"
        " 54 4B 01 00 00 03 00 00 00 02 00 00 00 02 6F 6B 00 02 00 00 00 00 00 04 00 00 00 00"
        " 01 06 00 00 00 01"
        " 00 02 00 00 00 06 72 65 73 75 6C 74 00 04 00 00 00 00 00 03 00 01"
        " 00 02 00 00 00 00 00 02 00 00 00 02 6F 6B 00 04 00 00 00 00 02 06 00 00 00 02"
        " 00 02 00 00 00 05 76 61 6C 75 65 00 02 00 00 00 03 34 32 33"
        " 00 02 00 00 00 02 69 64 00 07 FD E8 1A 44 EE CC 4B 30";
    return std::vector<std::vector<std::uint8_t>>{
        hex(kMessage, kRequest),
        hex(kMessage, kReply),
        hex(kHeader,
            "56 59 52 54 50 02 00 00 00 00 01 00 05 A4 13 7D 86 7A 8F 49 F2 00 00 00 02 00 05"
            " 00 00 00 00 00 00 00 01 00 00 00 03 00 02 00 00 00 02 68 69 00 00 00 00"),
        hex(kObjects,
            "00 02 00 00 00 03 61 62 63 00 03 FF FE 00 04 00 00 00 01"
            " 00 05 00 00 00 00 00 00 01 02 01 06 00 00 00 03 00 07 FD E8 1A 44 EE CC 4B 30"
            " 00 07 E4 05 CE E6 8C 4F 4A 3C 00 07 E3 E5 0B D9 F1 4C 4D 5D"),
        hex(kBounded, "12 00 02 00 00 00 0D 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D"),
    };
  }();
  return seeds;
}

}  // namespace

// Writes the seeds into an empty corpus folder given on the command line.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    const char* arg = (*argv)[i];
    if (arg[0] == '-') continue;
    std::error_code error;
    const std::filesystem::path folder(arg);
    if (!std::filesystem::is_directory(folder, error)) continue;
    if (!std::filesystem::is_empty(folder, error)) continue;
    int index = 0;
    for (const auto& seed : Seeds()) {
      std::ofstream file(folder / ("seed-" + std::to_string(index++)), std::ios::binary);
      file.write(reinterpret_cast<const char*>(seed.data()),
                 static_cast<std::streamsize>(seed.size()));
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const std::uint8_t mode = data[0] % kModeCount;
  static const std::uint8_t kNothing = 0;
  const std::uint8_t* body = size > 1 ? data + 1 : &kNothing;
  const std::size_t bodySize = size - 1;
  try {
    switch (mode) {
      case kMessage:
        ReadMessage(body, bodySize);
        break;
      case kHeader:
        ReadHeader(body, bodySize);
        break;
      case kObjects:
        ReadObjects(body, bodySize);
        break;
      default:
        ReadBounded(body, bodySize);
        break;
    }
  } catch (const Vyr::CVyrException&) {
    // The protocol's own failures are the expected answer to bad bytes.
  }
  return 0;
}
