// The converters a CVyrStreamEncoder runs per chunk: one class per pair of UTF forms, each calling
// its conversion routine leniently with its own byte-order bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/VyrConvertUTF.h"

namespace Vyr {

class CVyrEncoderBase {
 public:
  explicit CVyrEncoderBase(std::uint32_t flags) : m_flags(flags) {}
  virtual ~CVyrEncoderBase();
  CVyrEncoderBase(const CVyrEncoderBase&) = delete;
  CVyrEncoderBase& operator=(const CVyrEncoderBase&) = delete;

  // Runs the routine with extra | own flags | lenient; returns the target bytes produced.
  virtual std::ptrdiff_t Convert(const VyrUTFByte** ppSource, const VyrUTFByte* pSourceEnd,
                                 VyrUTFByte** ppTarget, VyrUTFByte* pTargetEnd,
                                 std::uint32_t extraFlags) = 0;

  std::uint32_t GetFlags() const { return m_flags; }
  // A byte-order mark found in the input adds its bits.
  void AddFlags(std::uint32_t flags) { m_flags |= flags; }

 protected:
  std::uint32_t m_flags;
};

using VyrUTFRoutine = std::ptrdiff_t (*)(const VyrUTFByte**, const VyrUTFByte*, VyrUTFByte**,
                                         VyrUTFByte*, std::uint32_t);

template <VyrUTFRoutine Routine>
class CVyrRoutineEncoder : public CVyrEncoderBase {
 public:
  using CVyrEncoderBase::CVyrEncoderBase;
  std::ptrdiff_t Convert(const VyrUTFByte** ppSource, const VyrUTFByte* pSourceEnd,
                         VyrUTFByte** ppTarget, VyrUTFByte* pTargetEnd,
                         std::uint32_t extraFlags) override {
    return Routine(ppSource, pSourceEnd, ppTarget, pTargetEnd,
                   extraFlags | m_flags | VYR_UTF_LENIENT);
  }
};

class CVyrEncoderUTF8toUTF8 final : public CVyrRoutineEncoder<&ConvertUTF8toUTF8> {
 public:
  using CVyrRoutineEncoder::CVyrRoutineEncoder;
};
class CVyrEncoderUTF8toUTF16 final : public CVyrRoutineEncoder<&ConvertUTF8toUTF16> {
 public:
  using CVyrRoutineEncoder::CVyrRoutineEncoder;
};
class CVyrEncoderUTF8toUTF32 final : public CVyrRoutineEncoder<&ConvertUTF8toUTF32> {
 public:
  using CVyrRoutineEncoder::CVyrRoutineEncoder;
};
class CVyrEncoderUTF16toUTF8 final : public CVyrRoutineEncoder<&ConvertUTF16toUTF8> {
 public:
  using CVyrRoutineEncoder::CVyrRoutineEncoder;
};
class CVyrEncoderUTF16toUTF16 final : public CVyrRoutineEncoder<&ConvertUTF16toUTF16> {
 public:
  using CVyrRoutineEncoder::CVyrRoutineEncoder;
};
class CVyrEncoderUTF16toUTF32 final : public CVyrRoutineEncoder<&ConvertUTF16toUTF32> {
 public:
  using CVyrRoutineEncoder::CVyrRoutineEncoder;
};
class CVyrEncoderUTF32toUTF8 final : public CVyrRoutineEncoder<&ConvertUTF32toUTF8> {
 public:
  using CVyrRoutineEncoder::CVyrRoutineEncoder;
};
class CVyrEncoderUTF32toUTF16 final : public CVyrRoutineEncoder<&ConvertUTF32toUTF16> {
 public:
  using CVyrRoutineEncoder::CVyrRoutineEncoder;
};
class CVyrEncoderUTF32toUTF32 final : public CVyrRoutineEncoder<&ConvertUTF32toUTF32> {
 public:
  using CVyrRoutineEncoder::CVyrRoutineEncoder;
};

}  // namespace Vyr
