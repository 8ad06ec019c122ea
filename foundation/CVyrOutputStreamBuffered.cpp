/*
 * Gathers small writes in one array and hands them on in a single call. Write copies at m_pPut;
 * Flush and Close both go through PassOn, which empties the array and rewinds m_pPut. Write, Flush
 * and PassOn test the closed flag first, and Close inherits that test from Flush.
 */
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
  m_pPut = nullptr;
  m_pRoomEnd = nullptr;
  if (m_bOwns) delete m_pStream;
  m_pStream = nullptr;
}

int CVyrOutputStreamBuffered::Write(const void* pBuffer, int iBufferSize) {
  if (m_bClosed) throw CVyrStreamClosedException();
  CheckStreamBufferArguments(pBuffer, iBufferSize);
  if (!m_pBuffer) {
    m_pBuffer.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(m_iBufferSize)]);
    if (!m_pBuffer) ThrowOutOfMemory();
    m_pPut = m_pBuffer.get();
    m_pRoomEnd = m_pPut + m_iBufferSize;
  }
  // Flushing first keeps the byte order. With a size of 8 and 5 bytes waiting, a write of 6 sends
  // the 5 on and then fits, while a write of 9 goes straight to the wrapped stream after them.
  if (m_pRoomEnd - m_pPut < iBufferSize) {
    Flush();
    if (m_pRoomEnd - m_pPut < iBufferSize) return m_pStream->Write(pBuffer, iBufferSize);
  }
  if (iBufferSize > 0) {
    CopyBytes(m_pPut, static_cast<const unsigned char*>(pBuffer), iBufferSize);
    m_pPut += iBufferSize;
  }
  return iBufferSize;
}

void CVyrOutputStreamBuffered::Flush() {
  if (m_bClosed) throw CVyrStreamClosedException();
  if (!m_pBuffer) return;
  PassOn();
  m_pStream->Flush();
}

void CVyrOutputStreamBuffered::PassOn() {
  if (m_bClosed) throw CVyrStreamClosedException();
  if (!m_pBuffer) return;
  const int fill = static_cast<int>(m_pPut - m_pBuffer.get());
  if (fill > 0) {
    m_pStream->Write(m_pBuffer.get(), fill);
    // Rewound only after the write returns, so the bytes are still waiting if it throws.
    m_pPut = m_pBuffer.get();
  }
}

void CVyrOutputStreamBuffered::Close() {
  Flush();
  CVyrOutputStream::Close();
  // PutIfRoom does not test the closed flag; with no room left it refuses further bytes.
  m_pRoomEnd = m_pPut;
}

}  // namespace Vyr
