/*
 * Writes and reads a counted list of object references after the base class's own part; two
 * records take 4 + 2 * 20 = 44 bytes.
 */
#include "qrk/bridge/CVyrTPJObjectInfoArray.h"

#include "foundation/CVyrDataOutputStream.h"
#include "qrk/bridge/HPPWire.h"

namespace vyrqrk {

void CVyrTPJObjectInfoArray::TypeSerialize(Vyr::CVyrDataOutputStream& out, bool withTag) const {
  CVyrTPObject::TypeSerialize(out, withTag);
  const std::int32_t count = m_pList == nullptr ? 0 : m_pList->GetCount();
  out.WriteInt(count);
  for (std::int32_t i = 0; i < count; ++i) hpp::WriteObjectReference(out, m_pList->Get(i));
}

void CVyrTPJObjectInfoArray::TypeDeserialize(Vyr::CVyrDataInputStream& in, bool withTag) {
  CVyrTPObject::TypeDeserialize(in, withTag);
  // Filled as a local and stored only when complete, so a negative count or a short stream leaves
  // the previous list in place.
  auto list = std::make_unique<List>();
  const std::int32_t count = hpp::ReadCount(in);
  for (std::int32_t i = 0; i < count; ++i) list->Add(hpp::ReadObjectReference(in));
  m_pOwned = std::move(list);
  m_pList = m_pOwned.get();
}

}  // namespace vyrqrk
