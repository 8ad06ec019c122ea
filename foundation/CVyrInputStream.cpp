#include "foundation/CVyrInputStream.h"

#include "foundation/CVyrExceptions.h"
#include "foundation/VyrStreamArguments.h"

namespace Vyr {

CVyrInputStream::~CVyrInputStream() = default;

void CVyrInputStream::Close() { m_bClosed = true; }

void CVyrInputStream::CheckBufferArguments(const void* pBuffer, int iBufferSize) const {
  CheckStreamBufferArguments(pBuffer, iBufferSize);
}

}  // namespace Vyr
