#include "foundation/VyrStreamArguments.h"

#include "foundation/CVyrExceptions.h"

namespace Vyr {

void ThrowBufferArgumentError(int iBufferSize) {
  ThrowInvalidArgument(iBufferSize < 0 ? u"iBufferSize<0" : u"pBuffer==0");
}

void ThrowWriteFailed() {
  const CVyrBSTR text(u"failed writing to output stream");
  CVyrIOException failure(text);
  failure.AddArg(text);
  throw failure;
}

}  // namespace Vyr
