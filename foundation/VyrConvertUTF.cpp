#include "foundation/VyrConvertUTF.h"

#include <array>
#include <cstring>

#include "foundation/CVyrExceptions.h"

namespace Vyr {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr std::uint32_t kMaxCodePoint = 0x10FFFF;
constexpr std::uint32_t kHighFirst = 0xD800;
constexpr std::uint32_t kHighLast = 0xDBFF;
constexpr std::uint32_t kLowFirst = 0xDC00;
constexpr std::uint32_t kLowLast = 0xDFFF;

// Continuation bytes announced by a lead byte: 0 for 00-BF, 1 for C0-DF, 2 for E0-EF, 3 for
// F0-F7, 4 for F8-FB, 5 for FC-FF.
constexpr std::array<std::uint8_t, 256> kTrailingBytes = [] {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0xC0; b < 0x100; ++b) {
    table[b] = b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF8 ? 3 : b < 0xFC ? 4 : 5;
  }
  return table;
}();

// The payload bits of a lead byte, by its continuation count.
constexpr std::array<std::uint8_t, 4> kLeadPayload = {0x7F, 0x1F, 0x0F, 0x07};

// The lead-byte marks of UTF-8 sequences of length 1 to 4.
constexpr std::array<std::uint8_t, 5> kLeadMarks = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

bool IsSurrogate(std::uint32_t c) { return c >= kHighFirst && c <= kLowLast; }
bool IsHigh(std::uint32_t c) { return c >= kHighFirst && c <= kHighLast; }
bool IsLow(std::uint32_t c) { return c >= kLowFirst && c <= kLowLast; }
bool IsStrict(std::uint32_t flags) { return flags == 0; }

std::uint16_t Swap16(std::uint16_t v) { return static_cast<std::uint16_t>((v << 8) | (v >> 8)); }
std::uint32_t Swap32(std::uint32_t v) {
  return (v << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

// Units are read and written through memcpy: the byte ranges carry no alignment promise.
std::uint32_t Load16(const VyrUTFByte* p, bool swap) {
  std::uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return swap ? Swap16(v) : v;
}
std::uint32_t Load32(const VyrUTFByte* p, bool swap) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return swap ? Swap32(v) : v;
}
void Store16(VyrUTFByte* p, std::uint32_t unit, bool swap) {
  auto v = static_cast<std::uint16_t>(unit);
  if (swap) v = Swap16(v);
  std::memcpy(p, &v, sizeof v);
}
void Store32(VyrUTFByte* p, std::uint32_t unit, bool swap) {
  if (swap) unit = Swap32(unit);
  std::memcpy(p, &unit, sizeof unit);
}

// Where a conversion stands; a failure reports the starts and positions and leaves the caller's
// pointers as they were.
struct Cursor {
  const VyrUTFByte* sourceStart;
  const VyrUTFByte* source;
  VyrUTFByte* targetStart;
  VyrUTFByte* target;

  [[noreturn]] void Illegal() const {
    throw CVyrUTFSourceIllegalException(sourceStart, source, targetStart, target);
  }
  [[noreturn]] void TargetFull() const {
    throw CVyrUTFTargetExhaustedException(sourceStart, source, targetStart, target);
  }
};

std::ptrdiff_t Finish(const Cursor& c, const VyrUTFByte** source, VyrUTFByte** target) {
  *source = c.source;
  *target = c.target;
  return c.target - c.targetStart;
}

constexpr std::uint64_t kAsciiHighBits = 0x8080808080808080ull;

// Whether the 8 bytes at s are all ASCII.
bool IsAsciiWord(const VyrUTFByte* s) {
  std::uint64_t word;
  std::memcpy(&word, s, sizeof word);
  return (word & kAsciiHighBits) == 0;
}

// Whether the four 16-bit units at s are all below 0x80, in either byte order.
bool IsAsciiUnitWord(const VyrUTFByte* s, bool swap) {
  std::uint64_t word;
  std::memcpy(&word, s, sizeof word);
  return (word & (swap ? 0x80FF80FF80FF80FFull : 0xFF80FF80FF80FF80ull)) == 0;
}

// Copies a run of ASCII bytes as 16-bit units: blocks of 16, then of 8, while both ranges allow.
// Returns the bytes copied. The loops have fixed trip counts so that compilers vectorise them.
template <int kBlock>
void WidenAsciiBlocks(const VyrUTFByte*& s, const VyrUTFByte* sourceEnd, VyrUTFByte*& t,
                      const VyrUTFByte* targetEnd, bool swap) {
  while (sourceEnd - s >= kBlock && targetEnd - t >= 2 * kBlock) {
    // Scalar word loads: one wide copy read back in halves would stall store forwarding.
    bool ascii = true;
    for (int i = 0; i < kBlock; i += 8) ascii = ascii && IsAsciiWord(s + i);
    if (!ascii) break;
    std::uint16_t units[kBlock];
    for (int i = 0; i < kBlock; ++i) units[i] = s[i];
    if (swap) {
      for (int i = 0; i < kBlock; ++i) units[i] = Swap16(units[i]);
    }
    std::memcpy(t, units, sizeof units);
    s += kBlock;
    t += 2 * kBlock;
  }
}

std::ptrdiff_t WidenAsciiRun(const VyrUTFByte* s, const VyrUTFByte* sourceEnd, VyrUTFByte* t,
                             const VyrUTFByte* targetEnd, bool swap) {
  const VyrUTFByte* const begin = s;
  WidenAsciiBlocks<16>(s, sourceEnd, t, targetEnd, swap);
  WidenAsciiBlocks<8>(s, sourceEnd, t, targetEnd, swap);
  return s - begin;
}

// Copies a run of 16-bit units below 0x80 as bytes: blocks of 16 units, then of 4, while both
// ranges allow. Returns the units copied.
template <int kBlock>
void NarrowAsciiBlocks(const VyrUTFByte*& s, const VyrUTFByte* sourceEnd, VyrUTFByte*& t,
                       const VyrUTFByte* targetEnd, bool swap) {
  while (sourceEnd - s >= 2 * kBlock && targetEnd - t >= kBlock) {
    bool ascii = true;
    for (int i = 0; i < kBlock; i += 4) ascii = ascii && IsAsciiUnitWord(s + 2 * i, swap);
    if (!ascii) break;
    std::uint16_t units[kBlock];
    std::memcpy(units, s, sizeof units);
    if (swap) {
      for (int i = 0; i < kBlock; ++i) units[i] = Swap16(units[i]);
    }
    for (int i = 0; i < kBlock; ++i) t[i] = static_cast<VyrUTFByte>(units[i]);
    s += 2 * kBlock;
    t += kBlock;
  }
}

std::ptrdiff_t NarrowAsciiRun(const VyrUTFByte* s, const VyrUTFByte* sourceEnd, VyrUTFByte* t,
                              const VyrUTFByte* targetEnd, bool swap) {
  const VyrUTFByte* const begin = s;
  NarrowAsciiBlocks<16>(s, sourceEnd, t, targetEnd, swap);
  NarrowAsciiBlocks<4>(s, sourceEnd, t, targetEnd, swap);
  return (s - begin) / 2;
}

// Decodes the UTF-8 sequence at c.source into *codePoint and returns its length; 0 when the
// sequence does not end before sourceEnd (left for the next chunk). Illegal sequences fail.
int DecodeUTF8(const Cursor& c, const VyrUTFByte* sourceEnd, std::uint32_t* codePoint) {
  const int extra = kTrailingBytes[*c.source];
  if (extra >= sourceEnd - c.source) return 0;
  if (!IsLegalUTF8(c.source, extra + 1)) c.Illegal();
  // Legal sequences are at most 4 bytes long, so extra indexes the table.
  std::uint32_t value = *c.source & kLeadPayload[extra];
  for (int i = 1; i <= extra; ++i) value = (value << 6) | (c.source[i] & 0x3Fu);
  *codePoint = value;
  return extra + 1;
}

// Reads one code point of UTF-16 at c.source: a pair is combined, a lone surrogate passes in
// lenient mode. Returns the units consumed; 0 when a high surrogate is the last whole unit.
int DecodeUTF16(const Cursor& c, const VyrUTFByte* sourceEnd, std::uint32_t flags,
                std::uint32_t* codePoint) {
  const bool swap = SwapsSource(flags);
  const std::uint32_t unit = Load16(c.source, swap);
  if (IsHigh(unit)) {
    if (sourceEnd - c.source < 4) return 0;
    const std::uint32_t next = Load16(c.source + 2, swap);
    if (IsLow(next)) {
      *codePoint = ((unit - kHighFirst) << 10) + (next - kLowFirst) + 0x10000;
      return 2;
    }
    if (IsStrict(flags)) c.Illegal();
  } else if (IsLow(unit) && IsStrict(flags)) {
    c.Illegal();
  }
  *codePoint = unit;
  return 1;
}

// Writes a code point as 1 or 2 UTF-16 units. Values above U+10FFFF become U+FFFD in lenient
// mode; surrogate values pass unchanged in lenient mode. Strict failures are the caller's check.
void EncodeUTF16(Cursor& c, VyrUTFByte* targetEnd, std::uint32_t codePoint, std::uint32_t flags) {
  const bool swap = SwapsTarget(flags);
  if (codePoint > kMaxCodePoint) {
    if (IsStrict(flags)) c.Illegal();
    codePoint = kReplacement;
  }
  if (codePoint <= 0xFFFF) {
    if (targetEnd - c.target < 2) c.TargetFull();
    if (IsSurrogate(codePoint) && IsStrict(flags)) c.Illegal();
    Store16(c.target, codePoint, swap);
    c.target += 2;
    return;
  }
  if (targetEnd - c.target < 4) c.TargetFull();
  codePoint -= 0x10000;
  Store16(c.target, (codePoint >> 10) + kHighFirst, swap);
  Store16(c.target + 2, (codePoint & 0x3FF) + kLowFirst, swap);
  c.target += 4;
}

// Writes a code point as 1 to 4 bytes, the last byte first; above U+10FFFF writes EF BF BD.
void EncodeUTF8(Cursor& c, VyrUTFByte* targetEnd, std::uint32_t codePoint) {
  if (codePoint > kMaxCodePoint) codePoint = kReplacement;
  const int length = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
  if (targetEnd - c.target < length) c.TargetFull();
  for (int i = length - 1; i > 0; --i) {
    c.target[i] = static_cast<VyrUTFByte>(0x80 | (codePoint & 0x3F));
    codePoint >>= 6;
  }
  c.target[0] = static_cast<VyrUTFByte>(codePoint | kLeadMarks[length]);
  c.target += length;
}

void EncodeUTF32(Cursor& c, VyrUTFByte* targetEnd, std::uint32_t codePoint, std::uint32_t flags) {
  if (targetEnd - c.target < 4) c.TargetFull();
  Store32(c.target, codePoint, SwapsTarget(flags));
  c.target += 4;
}

}  // namespace

bool IsLegalUTF8(const VyrUTFByte* sequence, int length) {
  if (length < 1 || length > 4) return false;
  if (length == 4 && (sequence[3] < 0x80 || sequence[3] > 0xBF)) return false;
  if (length >= 3 && (sequence[2] < 0x80 || sequence[2] > 0xBF)) return false;
  const VyrUTFByte lead = sequence[0];
  if (length >= 2) {
    const VyrUTFByte second = sequence[1];
    if (second > 0xBF) return false;
    switch (lead) {
      case 0xE0:
        if (second < 0xA0) return false;
        break;
      case 0xF0:
        if (second < 0x90) return false;
        break;
      case 0xF4:
        // 80-8F: the upper bound keeps the value within U+10FFFF, the lower one keeps a byte
        // that is no continuation from being taken as one.
        if (second < 0x80 || second > 0x8F) return false;
        break;
      default:
        if (second < 0x80) return false;
    }
  }
  return !(lead >= 0x80 && lead < 0xC2) && lead <= 0xF4;
}

namespace {

template <bool kSwap>
std::ptrdiff_t Utf8ToUtf16(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                           VyrUTFByte** target, VyrUTFByte* targetEnd,
                           std::uint32_t flags) {
  Cursor c{*source, *source, *target, *target};
  constexpr bool swap = kSwap;
  // The common sequences (ASCII runs, complete 1- to 3-byte forms that are no surrogates, with
  // room for their unit) are decoded inline, without branches on the script of the text; all
  // else, including every failure, takes the general path, so both give the same results.
  const VyrUTFByte* s = c.source;
  VyrUTFByte* t = c.target;
  while (s < sourceEnd) {
    if (sourceEnd - s >= 3 && targetEnd - t >= 2) {
      // The run loop is entered only when its first block qualifies: text in other scripts pays
      // one word test per character, not a call.
      if (sourceEnd - s >= 8 && IsAsciiWord(s)) {
        const std::ptrdiff_t run = WidenAsciiRun(s, sourceEnd, t, targetEnd, swap);
        if (run != 0) {
          s += run;
          t += 2 * run;
          continue;
        }
      }
      const std::uint32_t b0 = s[0];
      const std::uint32_t b1 = s[1];
      const std::uint32_t b2 = s[2];
      const bool cont1 = (b1 & 0xC0) == 0x80;
      const bool cont2 = (b2 & 0xC0) == 0x80;
      const bool one = b0 < 0x80;
      const bool two = b0 >= 0xC2 && b0 <= 0xDF && cont1;
      // E0 needs A0-BF after it (no overlong form); ED needs 80-9F (no surrogate).
      const bool three = (b0 & 0xF0) == 0xE0 && cont1 && cont2 && (b0 != 0xE0 || b1 >= 0xA0) &&
                         (b0 != 0xED || b1 < 0xA0);
      if (one | two | three) {
        const std::uint32_t unit =
            one ? b0
                : two ? ((b0 & 0x1F) << 6) | (b1 & 0x3F)
                      : ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
        Store16(t, unit, swap);
        s += 1 + static_cast<int>(two) + 2 * static_cast<int>(three);
        t += 2;
        continue;
      }
    }
    c.source = s;
    c.target = t;
    std::uint32_t codePoint;
    const int length = DecodeUTF8(c, sourceEnd, &codePoint);
    if (length == 0) break;
    EncodeUTF16(c, targetEnd, codePoint, flags);
    s = c.source + length;
    t = c.target;
  }
  c.source = s;
  c.target = t;
  return Finish(c, source, target);
}

}  // namespace

std::ptrdiff_t ConvertUTF8toUTF16(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                  VyrUTFByte** target, VyrUTFByte* targetEnd,
                                  std::uint32_t flags) {
  // One loop per byte order, so that the hot loop carries no test of the flag.
  return SwapsTarget(flags) ? Utf8ToUtf16<true>(source, sourceEnd, target, targetEnd, flags)
                            : Utf8ToUtf16<false>(source, sourceEnd, target, targetEnd, flags);
}

std::ptrdiff_t ConvertUTF8toUTF32(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                  VyrUTFByte** target, VyrUTFByte* targetEnd,
                                  std::uint32_t flags) {
  Cursor c{*source, *source, *target, *target};
  while (c.source < sourceEnd) {
    std::uint32_t codePoint;
    const int length = DecodeUTF8(c, sourceEnd, &codePoint);
    if (length == 0) break;
    if (targetEnd - c.target < 4) c.TargetFull();
    if (IsSurrogate(codePoint) && IsStrict(flags)) c.Illegal();
    EncodeUTF32(c, targetEnd, codePoint, flags);
    c.source += length;
  }
  return Finish(c, source, target);
}

namespace {

template <bool kSwap>
std::ptrdiff_t Utf16ToUtf8(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                           VyrUTFByte** target, VyrUTFByte* targetEnd,
                           std::uint32_t flags) {
  Cursor c{*source, *source, *target, *target};
  constexpr bool swap = kSwap;
  // Units that are no surrogates, with room for three bytes, are encoded inline without branches
  // on their length; surrogates, a nearly full target and every failure take the general path.
  const VyrUTFByte* s = c.source;
  VyrUTFByte* t = c.target;
  while (sourceEnd - s >= 2) {
    if (targetEnd - t >= 3) {
      if (sourceEnd - s >= 8 && IsAsciiUnitWord(s, swap)) {
        const std::ptrdiff_t run = NarrowAsciiRun(s, sourceEnd, t, targetEnd, swap);
        if (run != 0) {
          s += 2 * run;
          t += run;
          continue;
        }
      }
      const std::uint32_t unit = Load16(s, swap);
      if (!IsSurrogate(unit)) {
        const int length = 1 + static_cast<int>(unit >= 0x80) + static_cast<int>(unit >= 0x800);
        const std::uint32_t low6 = 0x80 | (unit & 0x3F);
        const std::uint32_t mid6 = 0x80 | ((unit >> 6) & 0x3F);
        t[0] = static_cast<VyrUTFByte>(length == 1   ? unit
                                       : length == 2 ? 0xC0 | (unit >> 6)
                                                     : 0xE0 | (unit >> 12));
        t[1] = static_cast<VyrUTFByte>(length == 2 ? low6 : mid6);
        t[2] = static_cast<VyrUTFByte>(low6);
        s += 2;
        t += length;
        continue;
      }
    }
    c.source = s;
    c.target = t;
    std::uint32_t codePoint;
    const int units = DecodeUTF16(c, sourceEnd, flags, &codePoint);
    if (units == 0) break;
    EncodeUTF8(c, targetEnd, codePoint);
    s = c.source + 2 * units;
    t = c.target;
  }
  c.source = s;
  c.target = t;
  return Finish(c, source, target);
}

}  // namespace

std::ptrdiff_t ConvertUTF16toUTF8(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                  VyrUTFByte** target, VyrUTFByte* targetEnd,
                                  std::uint32_t flags) {
  // One loop per byte order, so that the hot loop carries no test of the flag.
  return SwapsSource(flags) ? Utf16ToUtf8<true>(source, sourceEnd, target, targetEnd, flags)
                            : Utf16ToUtf8<false>(source, sourceEnd, target, targetEnd, flags);
}

std::ptrdiff_t ConvertUTF16toUTF32(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                   VyrUTFByte** target, VyrUTFByte* targetEnd,
                                   std::uint32_t flags) {
  Cursor c{*source, *source, *target, *target};
  while (sourceEnd - c.source >= 2) {
    std::uint32_t codePoint;
    const int units = DecodeUTF16(c, sourceEnd, flags, &codePoint);
    if (units == 0) break;
    EncodeUTF32(c, targetEnd, codePoint, flags);
    c.source += 2 * units;
  }
  return Finish(c, source, target);
}

std::ptrdiff_t ConvertUTF32toUTF8(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                  VyrUTFByte** target, VyrUTFByte* targetEnd,
                                  std::uint32_t flags) {
  Cursor c{*source, *source, *target, *target};
  const bool swap = SwapsSource(flags);
  while (sourceEnd - c.source >= 4) {
    const std::uint32_t codePoint = Load32(c.source, swap);
    if (IsSurrogate(codePoint) && IsStrict(flags)) c.Illegal();
    EncodeUTF8(c, targetEnd, codePoint);
    c.source += 4;
  }
  return Finish(c, source, target);
}

std::ptrdiff_t ConvertUTF32toUTF16(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                   VyrUTFByte** target, VyrUTFByte* targetEnd,
                                   std::uint32_t flags) {
  Cursor c{*source, *source, *target, *target};
  const bool swap = SwapsSource(flags);
  while (sourceEnd - c.source >= 4) {
    const std::uint32_t codePoint = Load32(c.source, swap);
    if (IsSurrogate(codePoint) && IsStrict(flags)) c.Illegal();
    EncodeUTF16(c, targetEnd, codePoint, flags);
    c.source += 4;
  }
  return Finish(c, source, target);
}

namespace {

// The end of the whole units of a range. A unit cut at a chunk's end waits for the rest of its
// bytes, as in every other conversion; copied in part, its rest would arrive alone and never
// make a unit.
template <int kUnit>
const VyrUTFByte* WholeUnitsEnd(const VyrUTFByte* source, const VyrUTFByte* sourceEnd) {
  return sourceEnd - (sourceEnd - source) % kUnit;
}

}  // namespace

std::ptrdiff_t ConvertUTF8toUTF8(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                 VyrUTFByte** target, VyrUTFByte* targetEnd,
                                 std::uint32_t /*flags*/) {
  if (*source >= sourceEnd) return 0;
  return CopyUnits(source, sourceEnd, target, targetEnd);
}

std::ptrdiff_t ConvertUTF16toUTF16(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                   VyrUTFByte** target, VyrUTFByte* targetEnd,
                                   std::uint32_t flags) {
  if (sourceEnd - *source < 2) return 0;
  if (SwapsSource(flags) == SwapsTarget(flags)) {
    return CopyUnits(source, WholeUnitsEnd<2>(*source, sourceEnd), target, targetEnd);
  }
  return CopySwapped16(source, sourceEnd, target, targetEnd);
}

std::ptrdiff_t ConvertUTF32toUTF32(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                   VyrUTFByte** target, VyrUTFByte* targetEnd,
                                   std::uint32_t flags) {
  if (sourceEnd - *source < 4) return 0;
  if (SwapsSource(flags) == SwapsTarget(flags)) {
    return CopyUnits(source, WholeUnitsEnd<4>(*source, sourceEnd), target, targetEnd);
  }
  return CopySwapped32(source, sourceEnd, target, targetEnd);
}

std::ptrdiff_t CopyUnits(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                         VyrUTFByte** target, VyrUTFByte* targetEnd) {
  const std::ptrdiff_t bytes = sourceEnd - *source;
  if (targetEnd - *target < bytes) {
    throw CVyrUTFTargetExhaustedException(*source, *source, *target, *target);
  }
  if (bytes > 0) std::memcpy(*target, *source, static_cast<std::size_t>(bytes));
  *source += bytes;
  *target += bytes;
  return bytes;
}

namespace {

template <int kUnit>
std::ptrdiff_t CopySwapped(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                           VyrUTFByte** target, VyrUTFByte* targetEnd) {
  const std::ptrdiff_t bytes = sourceEnd - *source;
  if (targetEnd - *target < bytes) {
    throw CVyrUTFTargetExhaustedException(*source, *source, *target, *target);
  }
  const std::ptrdiff_t whole = bytes - bytes % kUnit;
  const VyrUTFByte* s = *source;
  VyrUTFByte* t = *target;
  for (std::ptrdiff_t i = 0; i < whole; i += kUnit) {
    for (int b = 0; b < kUnit; ++b) t[i + b] = s[i + kUnit - 1 - b];
  }
  *source += whole;
  *target += whole;
  return whole;
}

}  // namespace

std::ptrdiff_t CopySwapped16(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                             VyrUTFByte** target, VyrUTFByte* targetEnd) {
  return CopySwapped<2>(source, sourceEnd, target, targetEnd);
}

std::ptrdiff_t CopySwapped32(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                             VyrUTFByte** target, VyrUTFByte* targetEnd) {
  return CopySwapped<4>(source, sourceEnd, target, targetEnd);
}

}  // namespace Vyr
