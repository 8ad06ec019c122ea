#include "foundation/VyrStreamArguments.h"

#include "foundation/CVyrExceptions.h"

namespace Vyr {

void CheckStreamBufferArguments(const void* pBuffer, int iBufferSize) {
  if (iBufferSize < 0) ThrowInvalidArgument(u"iBufferSize<0");
  if (pBuffer == nullptr && iBufferSize > 0) ThrowInvalidArgument(u"pBuffer==0");
}

}  // namespace Vyr

namespace Vyr {

void ThrowWriteFailed() {
  const CVyrBSTR text(u"failed writing to output stream");
  CVyrIOException failure(text);
  failure.AddArg(text);
  throw failure;
}

}  // namespace Vyr
