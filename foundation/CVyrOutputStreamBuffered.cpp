#include "foundation/CVyrOutputStreamBuffered.h"

#include <new>

#include "foundation/CVyrExceptions.h"
#include "foundation/VyrByteCopy.h"
#include "foundation/VyrStreamArguments.h"

namespace Vyr {

CVyrOutputStreamBuffered::CVyrOutputStreamBuffered(CVyrOutputStream* pOutputStream,
                                                   int iBufferSize, bool bOwns)
    : m_iBufferSize(iBufferSize), m_pStream(pOutputStream), m_bOwns(bOwns) {
  if (pOutputStream == nullptr) ThrowInvalidArgument(u"pOutputStream");
  if (iBufferSize <= 0) ThrowInvalidArgument(u"iBufferSize");
}

CVyrOutputStreamBuffered::~CVyrOutputStreamBuffered() {
  try {
    Close();
  } catch (const CVyrException&) {
    // Already closed, or the wrapped stream failed: a destructor has no one to tell.
  } catch (...) {
  }
  m_pBuffer.reset();
  m_iFill = 0;
  if (m_bOwns) delete m_pStream;
  m_pStream = nullptr;
}

int CVyrOutputStreamBuffered::Write(const void* pBuffer, int iBufferSize) {
  if (m_bClosed) throw CVyrStreamClosedException();
  CheckStreamBufferArguments(pBuffer, iBufferSize);
  if (!m_pBuffer) {
    m_pBuffer.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(m_iBufferSize)]);
    if (!m_pBuffer) ThrowOutOfMemory();
  }
  if (m_iBufferSize - m_iFill < iBufferSize) {
    Flush();
    if (m_iBufferSize - m_iFill < iBufferSize) return m_pStream->Write(pBuffer, iBufferSize);
  }
  if (iBufferSize > 0) {
    CopyBytes(m_pBuffer.get() + m_iFill, static_cast<const unsigned char*>(pBuffer), iBufferSize);
    m_iFill += iBufferSize;
  }
  return iBufferSize;
}

void CVyrOutputStreamBuffered::Flush() {
  if (m_bClosed) throw CVyrStreamClosedException();
  if (!m_pBuffer) return;
  if (m_iFill > 0) {
    m_pStream->Write(m_pBuffer.get(), m_iFill);
    m_iFill = 0;
  }
  m_pStream->Flush();
}

void CVyrOutputStreamBuffered::Close() {
  Flush();
  CVyrOutputStream::Close();
}

}  // namespace Vyr
