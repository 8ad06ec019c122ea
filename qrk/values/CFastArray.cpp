#include "qrk/values/CFastArray.h"

#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {

void ThrowFastArrayIndexOutOfBounds() {
  constexpr int kMessageId = 56;
  constexpr int kDescriptionId = 116;
  constexpr std::int32_t kIndexOutOfBounds = 324;
  throw CVyrInternalQRKException(kMessageId, kDescriptionId,
                                 Vyr::CVyrBSTR(u"vyrqrk::CIndexOutOfBoundsException:\n"
                                               u"CFastArray::Get()\n"),
                                 kIndexOutOfBounds);
}

}  // namespace vyrqrk
