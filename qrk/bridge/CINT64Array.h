// The array of int64 that the bridge answers for the return letter 'A'. Writing sends the tag
// only: the client never sends one.
#pragma once

#include <cstdint>
#include <vector>

#include "qrk/bridge/BridgeProtocol.h"
#include "transport/CVyrTPObject.h"

namespace vyrqrk {

class CINT64Array : public Vyr::CVyrTPObject {
 public:
  static constexpr std::uint64_t ClassId = bridge::kClassIdINT64Array;

  CINT64Array() = default;
  std::uint64_t GetClassId() const override { return ClassId; }
  void TypeSerialize(Vyr::CVyrDataOutputStream& out, bool withTag) const override;
  // int32 count, then count int64; a negative count raises CVyrTPInvalidObjectException.
  void TypeDeserialize(Vyr::CVyrDataInputStream& in, bool withTag) override;
  Vyr::CVyrTPObject* Clone() const override { return new CINT64Array(); }

  const std::vector<std::int64_t>& GetValues() const { return m_values; }
  void Attach(std::vector<std::int64_t> values) { m_values = std::move(values); }
  std::vector<std::int64_t> Detach() { return std::move(m_values); }

 private:
  std::vector<std::int64_t> m_values;
};

}  // namespace vyrqrk
