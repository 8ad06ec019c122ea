// Hostile bytes through the read side of the TP wire: a data input stream over a buffered stream
// over memory, driven by a script taken from the input. Every read either returns a value or
// raises a foundation exception; anything else (a crash, a sanitizer report, an exception of
// another family, an allocation far beyond the input) is a finding.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrException.h"
#include "foundation/CVyrInputStreamBuffered.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "foundation/CVyrUTF8String.h"

namespace {

// Caller buffers for the raw UTF-16/32 reads are sized from the wire only up to this.
constexpr int kMaxCallerBuffer = 1 << 20;

void ReadUnits(Vyr::CVyrDataInputStream& input, bool utf32) {
  const int length = input.ReadInt();
  if (length < 0 || length > kMaxCallerBuffer) return;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(length) + 1);
  int consumed = 0;
  if (utf32) {
    input.ReadUTF32(buffer.data(), length, &consumed);
  } else {
    input.ReadUTF16(buffer.data(), length, &consumed);
  }
}

void RunOne(Vyr::CVyrDataInputStream& input, std::uint8_t op) {
  switch (op % 16) {
    case 0: input.ReadBool(); break;
    case 1: input.ReadChar(); break;
    case 2: input.ReadByte(); break;
    case 3: input.ReadShort(); break;
    case 4: input.ReadInt(); break;
    case 5: input.ReadInt64(); break;
    case 6: input.ReadFloat(); break;
    case 7: input.ReadDouble(); break;
    case 8: {
      Vyr::CVyrBSTR text;
      int consumed = 0;
      input.ReadBSTR(text, &consumed);
      break;
    }
    case 9: ReadUnits(input, false); break;
    case 10: ReadUnits(input, true); break;
    case 11: {
      unsigned char bytes[64];
      input.ReadFully(bytes, op / 16 * 4);
      break;
    }
    case 12: {
      unsigned char bytes[256];
      input.Read(bytes, op);
      break;
    }
    case 13: input.Available(); break;
    case 14: {
      // A TP string: a length from the wire, the bytes straight from the stream, then UTF-16.
      Vyr::CVyrUTF8String text;
      text.AppendFromStream(&input, input.ReadInt() & 0x7FFFFFFF);
      Vyr::CVyrUTF8String again;
      again.SetBSTR(text.GetBSTR());
      break;
    }
    default: input.Close(); break;
  }
}

}  // namespace

// Layout: [buffer size][script length n][n script bytes][stream content...]
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int bufferSize = 1 + data[0] % 64;
  const std::size_t scriptLength = data[1];
  if (size < 2 + scriptLength) return 0;
  const std::uint8_t* script = data + 2;
  const std::uint8_t* content = script + scriptLength;
  const int contentSize = static_cast<int>(size - 2 - scriptLength);
  try {
    auto* memory = new Vyr::CVyrInputStreamMemory(content, contentSize);
    auto* buffered = new Vyr::CVyrInputStreamBuffered(memory, bufferSize, true);
    Vyr::CVyrDataInputStream input(buffered, true);
    for (std::size_t i = 0; i < scriptLength; ++i) RunOne(input, script[i]);
    // Whatever the script left, drain the rest as strings.
    for (;;) {
      Vyr::CVyrBSTR text;
      input.ReadBSTR(text);
    }
  } catch (const Vyr::CVyrException&) {
    // The foundation's answer to bad input.
  }
  return 0;
}
