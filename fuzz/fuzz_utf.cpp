// libFuzzer target for the UTF-8 and UTF-16 decoders. The first byte picks the flag word, the
// second the chunk size and the third the target room (a share of the most any routine needs,
// in a buffer of exactly that size, so that a write past the target end is a sanitizer report);
// the rest is the source, fed in chunks as the stream encoders do. Checks: no crash or sanitizer
// report, positions stay inside their ranges, a call that raises leaves them unchanged, the
// result does not depend on the chunk size, and strictly valid UTF-8 survives a round trip
// through UTF-16 unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/CVyrExceptions.h"
#include "foundation/VyrConvertUTF.h"

namespace {

using Vyr::VyrUTFByte;
using Routine = std::ptrdiff_t (*)(const VyrUTFByte**, const VyrUTFByte*, VyrUTFByte**,
                                   VyrUTFByte*, std::uint32_t);

void Require(bool condition) {
  if (!condition) std::abort();
}

// Every routine writes at most 4 target bytes per source byte.
std::size_t FullRoom(std::size_t size) { return size * 4 + 8; }

// Converts the whole source chunk by chunk into a target of `room` bytes; returns false when a
// call raised.
bool ConvertAll(Routine routine, const std::uint8_t* data, std::size_t size, std::size_t chunk,
                std::uint32_t flags, std::size_t room, std::vector<std::uint8_t>* out) {
  out->assign(room, 0);
  VyrUTFByte* target = out->data();
  VyrUTFByte* const targetEnd = out->data() + out->size();
  std::vector<std::uint8_t> pending;
  for (std::size_t at = 0; at < size; at += chunk) {
    const std::size_t take = size - at < chunk ? size - at : chunk;
    pending.insert(pending.end(), data + at, data + at + take);
    const VyrUTFByte* source = pending.data();
    const VyrUTFByte* const sourceEnd = pending.data() + pending.size();
    VyrUTFByte* const targetBefore = target;
    try {
      const std::ptrdiff_t produced = routine(&source, sourceEnd, &target, targetEnd, flags);
      Require(produced == target - targetBefore);
    } catch (const Vyr::CVyrUTFConversionException&) {
      Require(source == pending.data() && target == targetBefore);
      return false;
    }
    Require(source >= pending.data() && source <= sourceEnd);
    Require(target >= targetBefore && target <= targetEnd);
    pending.erase(pending.begin(), pending.begin() + (source - pending.data()));
    // Nothing is held back but an incomplete sequence.
    Require(pending.size() < 8);
  }
  out->resize(static_cast<std::size_t>(target - out->data()));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint32_t flags = data[0] & 0x1F;
  const std::size_t chunk = 1 + data[1] % 64;
  const std::size_t share = data[2];
  data += 3;
  size -= 3;
  const std::size_t room = FullRoom(size) * share / 255;
  std::vector<std::uint8_t> utf16;
  std::vector<std::uint8_t> other;
  const bool decoded =
      ConvertAll(Vyr::ConvertUTF8toUTF16, data, size, chunk, flags, room, &utf16);
  ConvertAll(Vyr::ConvertUTF8toUTF32, data, size, chunk, flags, room, &other);
  ConvertAll(Vyr::ConvertUTF16toUTF8, data, size, chunk, flags, room, &other);
  ConvertAll(Vyr::ConvertUTF16toUTF32, data, size, chunk, flags, room, &other);
  ConvertAll(Vyr::ConvertUTF16toUTF16, data, size, chunk, flags, room, &other);
  ConvertAll(Vyr::ConvertUTF32toUTF8, data, size, chunk, flags, room, &other);
  ConvertAll(Vyr::ConvertUTF32toUTF16, data, size, chunk, flags, room, &other);
  ConvertAll(Vyr::ConvertUTF32toUTF32, data, size, chunk, flags, room, &other);
  // The inline fast paths (taken on large chunks) and the general path (taken on one-byte
  // chunks) must agree, also on whether the room suffices.
  for (Routine routine : {Routine(Vyr::ConvertUTF8toUTF16), Routine(Vyr::ConvertUTF16toUTF8)}) {
    std::vector<std::uint8_t> whole;
    std::vector<std::uint8_t> bytewise;
    const bool wholeOk =
        ConvertAll(routine, data, size, size == 0 ? 1 : size, flags, room, &whole);
    const bool bytewiseOk = ConvertAll(routine, data, size, 1, flags, room, &bytewise);
    Require(wholeOk == bytewiseOk);
    Require(!wholeOk || whole == bytewise);
  }
  if (decoded && flags == 0) {
    // Strict UTF-16 from valid UTF-8 encodes back to the very same bytes (an incomplete tail
    // stays unconsumed in both directions).
    std::vector<std::uint8_t> back;
    Require(ConvertAll(Vyr::ConvertUTF16toUTF8, utf16.data(), utf16.size(), chunk, 0,
                       FullRoom(utf16.size()), &back));
    Require(back.size() <= size && std::memcmp(back.data(), data, back.size()) == 0);
  }
  return 0;
}
