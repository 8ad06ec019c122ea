/*
 * Turns stream writes into appends on a buffer that the caller keeps owning and that must outlive
 * the last write.
 */
#include "foundation/CVyrOutputStreamMemory.h"

#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/VyrStreamArguments.h"

namespace Vyr {

CVyrOutputStreamMemory::CVyrOutputStreamMemory(CVyrBuffer* pBuffer) : m_pBuffer(pBuffer) {}

CVyrOutputStreamMemory::~CVyrOutputStreamMemory() { m_pBuffer = nullptr; }

int CVyrOutputStreamMemory::Write(const void* pBuffer, int iBufferSize) {
  if (m_bClosed) throw CVyrStreamClosedException();
  CheckBufferArguments(pBuffer, iBufferSize);
  // Tested last, so a closed stream or bad arguments are reported before a missing buffer.
  if (m_pBuffer == nullptr) throw CVyrNotInitializedException();
  m_pBuffer->Append(pBuffer, iBufferSize);
  return iBufferSize;
}

// No bytes are held back here, so only the closed state matters.
void CVyrOutputStreamMemory::Flush() {
  if (m_bClosed) throw CVyrStreamClosedException();
}

}  // namespace Vyr
