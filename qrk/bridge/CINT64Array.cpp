#include "qrk/bridge/CINT64Array.h"

#include "foundation/CVyrDataInputStream.h"
#include "qrk/bridge/HPPWire.h"

namespace vyrqrk {

void CINT64Array::TypeSerialize(Vyr::CVyrDataOutputStream& out, bool withTag) const {
  CVyrTPObject::TypeSerialize(out, withTag);
}

void CINT64Array::TypeDeserialize(Vyr::CVyrDataInputStream& in, bool withTag) {
  CVyrTPObject::TypeDeserialize(in, withTag);
  m_values.clear();
  const std::int32_t count = hpp::ReadCount(in);
  // Grown as values arrive, so a huge announced count costs only what the peer really sent.
  for (std::int32_t i = 0; i < count; ++i) m_values.push_back(in.ReadInt64());
}

}  // namespace vyrqrk
