// A list of object references as a TP object: the piggy-backed release list and object-info
// call arguments. Built over a caller's list for sending (not owned); a read builds its own.
#pragma once

#include <cstdint>
#include <memory>

#include "qrk/bridge/BridgeProtocol.h"
#include "qrk/bridge/ObjectInfo.h"
#include "qrk/values/CFastArray.h"
#include "transport/CVyrTPObject.h"

namespace vyrqrk {

class CVyrTPJObjectInfoArray : public Vyr::CVyrTPObject {
 public:
  static constexpr std::uint64_t ClassId = bridge::kClassIdJObjectInfoArray;
  using List = CFastArray<ObjectInfo>;

  CVyrTPJObjectInfoArray() = default;
  explicit CVyrTPJObjectInfoArray(const List* list) : m_pList(list) {}

  std::uint64_t GetClassId() const override { return ClassId; }
  // int32 count (0 without a list), then 20 bytes per record.
  void TypeSerialize(Vyr::CVyrDataOutputStream& out, bool withTag) const override;
  // Replaces the list by an owned one read from the stream.
  void TypeDeserialize(Vyr::CVyrDataInputStream& in, bool withTag) override;
  Vyr::CVyrTPObject* Clone() const override { return new CVyrTPJObjectInfoArray(); }

  const List* GetList() const { return m_pList; }

 private:
  const List* m_pList = nullptr;
  std::unique_ptr<List> m_pOwned;
};

}  // namespace vyrqrk
