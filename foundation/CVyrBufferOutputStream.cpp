#include "foundation/CVyrBufferOutputStream.h"

#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/VyrStreamArguments.h"

namespace Vyr {

CVyrBufferOutputStream::CVyrBufferOutputStream(CVyrBuffer* pBuffer) : m_pBuffer(pBuffer) {
  if (pBuffer == nullptr) ThrowInvalidArgument(u"pBuffer");
}

CVyrBufferOutputStream::~CVyrBufferOutputStream() { m_pBuffer = nullptr; }

int CVyrBufferOutputStream::Write(const void* pBuffer, int iBufferSize) {
  if (m_bClosed) throw CVyrStreamClosedException();
  return m_pBuffer->Append(pBuffer, iBufferSize);
}

void CVyrBufferOutputStream::Flush() {}

}  // namespace Vyr
