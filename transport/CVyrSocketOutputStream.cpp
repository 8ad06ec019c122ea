#include "transport/CVyrSocketOutputStream.h"

#include <cstring>
#include <new>

#include "foundation/CVyrExceptions.h"
#include "transport/CVyrSocket.h"

namespace Vyr {

CVyrSocketOutputStream::CVyrSocketOutputStream(CVyrSocket* socket)
    : CVyrSocketOutputStream(socket, kDefaultBufferSize) {}

CVyrSocketOutputStream::CVyrSocketOutputStream(CVyrSocket* socket, std::int32_t bufferSize)
    : m_iCapacity(bufferSize), m_pSocket(socket) {
  if (socket == nullptr) throw CVyrInvalidArgumentException(CVyrBSTR(u"pSocket"));
  if (bufferSize < 0) throw CVyrInvalidArgumentException(CVyrBSTR(u"iBufferSize"));
  if (bufferSize > 0) {
    m_pBuffer.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(bufferSize)]);
    if (!m_pBuffer) throw CVyrOutOfMemoryException();
  }
}

CVyrSocketOutputStream::~CVyrSocketOutputStream() {
  try {
    Close();
  } catch (...) {
    Release();
  }
}

void CVyrSocketOutputStream::Release() {
  m_pSocket = nullptr;
  m_pBuffer.reset();
  m_iCapacity = 0;
  m_iCount = 0;
}

int CVyrSocketOutputStream::Write(const void* pBuffer, int iBufferSize) {
  if (m_pSocket == nullptr) throw CVyrSocketNotConnectedException();
  if (IsClosed()) throw CVyrStreamClosedException();
  if (iBufferSize < 0) throw CVyrInvalidArgumentException(CVyrBSTR(u"iBufferSize<0"));
  if (pBuffer == nullptr) {
    if (iBufferSize > 0) throw CVyrInvalidArgumentException(CVyrBSTR(u"pBuffer==0"));
    return 0;
  }
  if (m_iCapacity == 0) return m_pSocket->WriteAll(pBuffer, iBufferSize);
  if (iBufferSize > m_iCapacity - m_iCount && m_iCount > 0) {
    m_pSocket->WriteAll(m_pBuffer.get(), m_iCount);
    m_iCount = 0;
  }
  if (iBufferSize > m_iCapacity) {
    m_pSocket->WriteAll(pBuffer, iBufferSize);
  } else {
    std::memcpy(m_pBuffer.get() + m_iCount, pBuffer, static_cast<std::size_t>(iBufferSize));
    m_iCount += iBufferSize;
  }
  return iBufferSize;
}

void CVyrSocketOutputStream::Flush() {
  if (m_pSocket == nullptr) throw CVyrSocketNotConnectedException();
  if (m_iCount > 0) {
    m_pSocket->WriteAll(m_pBuffer.get(), m_iCount);
    m_iCount = 0;
  }
}

void CVyrSocketOutputStream::FlushWith(const void* pBytes, int n) {
  if (m_pSocket == nullptr) throw CVyrSocketNotConnectedException();
  if (IsClosed()) throw CVyrStreamClosedException();
  if (n < 0) throw CVyrInvalidArgumentException(CVyrBSTR(u"iBufferSize<0"));
  if (pBytes == nullptr && n > 0) throw CVyrInvalidArgumentException(CVyrBSTR(u"pBuffer==0"));
  if (n == 0) {
    Flush();
    return;
  }
  m_pSocket->WriteAllGathered(m_pBuffer.get(), m_iCount, pBytes, n);
  m_iCount = 0;
}

void CVyrSocketOutputStream::Close() {
  try {
    Flush();
  } catch (const CVyrSocketNotConnectedException&) {
  }
  Release();
  m_bClosed = true;
}

void CVyrSocketOutputStream::Discard() {
  m_iCount = 0;
  m_pSocket = nullptr;
}

}  // namespace Vyr
