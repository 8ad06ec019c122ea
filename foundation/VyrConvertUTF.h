// Conversions between UTF-8, UTF-16 and UTF-32 over caller buffers, in either byte order for the
// 16- and 32-bit forms. Each routine advances *source and *target past what it consumed and
// produced and returns the number of target bytes produced. A sequence cut off by the end of the
// source is left unconsumed, so that a chunked caller can complete it with the next chunk. On a
// failure (a CVyrUTFConversionException subclass) both positions are left unchanged; output
// written earlier in the same call lies in the target range but is not counted. The routines
// write only inside the target range, but may use up to three bytes of it past the returned
// position as scratch.
//
// Conversion is strict only when the whole flag word is 0; any other value is lenient: lone
// surrogates pass through unchanged, values above U+10FFFF become U+FFFD. Illegal UTF-8 fails in
// both modes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Vyr {

constexpr std::uint32_t VYR_UTF_LENIENT = 0x01;
constexpr std::uint32_t VYR_UTF_SOURCE_LITTLE_ENDIAN = 0x02;  // informational
constexpr std::uint32_t VYR_UTF_SOURCE_SWAPPED = 0x04;        // source units are byte-swapped
constexpr std::uint32_t VYR_UTF_TARGET_LITTLE_ENDIAN = 0x08;  // informational
constexpr std::uint32_t VYR_UTF_TARGET_SWAPPED = 0x10;        // target units are byte-swapped

using VyrUTFByte = std::uint8_t;

std::ptrdiff_t ConvertUTF8toUTF16(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                  VyrUTFByte** target, VyrUTFByte* targetEnd,
                                  std::uint32_t flags);
std::ptrdiff_t ConvertUTF8toUTF32(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                  VyrUTFByte** target, VyrUTFByte* targetEnd,
                                  std::uint32_t flags);
std::ptrdiff_t ConvertUTF16toUTF8(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                  VyrUTFByte** target, VyrUTFByte* targetEnd,
                                  std::uint32_t flags);
std::ptrdiff_t ConvertUTF16toUTF32(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                   VyrUTFByte** target, VyrUTFByte* targetEnd,
                                   std::uint32_t flags);
std::ptrdiff_t ConvertUTF32toUTF8(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                  VyrUTFByte** target, VyrUTFByte* targetEnd,
                                  std::uint32_t flags);
std::ptrdiff_t ConvertUTF32toUTF16(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                   VyrUTFByte** target, VyrUTFByte* targetEnd,
                                   std::uint32_t flags);
// Copies without validation.
std::ptrdiff_t ConvertUTF8toUTF8(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                 VyrUTFByte** target, VyrUTFByte* targetEnd,
                                 std::uint32_t flags);
// Copies, byte-swapping each unit when the swap bits of the two sides differ.
std::ptrdiff_t ConvertUTF16toUTF16(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                   VyrUTFByte** target, VyrUTFByte* targetEnd,
                                   std::uint32_t flags);
std::ptrdiff_t ConvertUTF32toUTF32(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                                   VyrUTFByte** target, VyrUTFByte* targetEnd,
                                   std::uint32_t flags);

// One UTF-8 sequence of length 1 to 4 (any other length is illegal). Encoded surrogates
// (ED A0 80 to ED BF BF) are legal sequences; the converters decide about their values.
bool IsLegalUTF8(const VyrUTFByte* sequence, int length);
constexpr bool SwapsSource(std::uint32_t flags) { return (flags & VYR_UTF_SOURCE_SWAPPED) != 0; }
constexpr bool SwapsTarget(std::uint32_t flags) { return (flags & VYR_UTF_TARGET_SWAPPED) != 0; }
// Whole-range copies: CVyrUTFTargetExhaustedException (nothing copied) when the target room is
// smaller than the source. The swapped forms leave a partial unit at the end unconsumed.
std::ptrdiff_t CopyUnits(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                         VyrUTFByte** target, VyrUTFByte* targetEnd);
std::ptrdiff_t CopySwapped16(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                             VyrUTFByte** target, VyrUTFByte* targetEnd);
std::ptrdiff_t CopySwapped32(const VyrUTFByte** source, const VyrUTFByte* sourceEnd,
                             VyrUTFByte** target, VyrUTFByte* targetEnd);

}  // namespace Vyr
