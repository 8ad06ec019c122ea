#include "foundation/CVyrInputStreamBuffered.h"

#include <new>

#include "foundation/CVyrExceptions.h"
#include "foundation/VyrByteCopy.h"
#include "foundation/VyrStreamArguments.h"

namespace Vyr {

CVyrInputStreamBuffered::CVyrInputStreamBuffered(CVyrInputStream* pInputStream, int iBufferSize,
                                                 bool bOwns)
    : m_iBufferSize(iBufferSize), m_pStream(pInputStream), m_bOwns(bOwns) {
  if (pInputStream == nullptr) ThrowInvalidArgument(u"pInputStream");
  if (iBufferSize <= 0) ThrowInvalidArgument(u"iBufferSize");
}

CVyrInputStreamBuffered::~CVyrInputStreamBuffered() {
  m_pBuffer.reset();
  m_iBufferSize = 0;
  m_pGet = nullptr;
  m_pDataEnd = nullptr;
  if (m_bOwns) delete m_pStream;
  m_pStream = nullptr;
}

int CVyrInputStreamBuffered::Read(void* pBuffer, int iBufferSize) {
  CheckStreamBufferArguments(pBuffer, iBufferSize);
  if (iBufferSize == 0) return 0;
  if (!m_pBuffer) {
    m_pBuffer.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(m_iBufferSize)]);
    if (!m_pBuffer) ThrowOutOfMemory();
  }
  auto* destination = static_cast<unsigned char*>(pBuffer);
  int n = iBufferSize;
  int copied = 0;
  const int buffered = static_cast<int>(m_pDataEnd - m_pGet);
  if (buffered >= n) {
    CopyBytes(destination, m_pGet, n);
    m_pGet += n;
    return n;
  }
  if (buffered > 0) {
    CopyBytes(destination, m_pGet, buffered);
    copied = buffered;
    n -= buffered;
  }
  m_pGet = m_pBuffer.get();
  m_pDataEnd = m_pGet;
  if (n > m_iBufferSize) {
    const int got = m_pStream->Read(destination + copied, n);
    if (got < 0) return copied > 0 ? copied : -1;
    return copied + got;
  }
  const int got = m_pStream->Read(m_pBuffer.get(), m_iBufferSize);
  if (got < 0) return copied > 0 ? copied : -1;
  m_pDataEnd = m_pBuffer.get() + got;
  const int m = got < n ? got : n;
  CopyBytes(destination + copied, m_pBuffer.get(), m);
  m_pGet = m_pBuffer.get() + m;
  return copied + m;
}

int CVyrInputStreamBuffered::Available() {
  return static_cast<int>(m_pDataEnd - m_pGet) + m_pStream->Available();
}

}  // namespace Vyr
