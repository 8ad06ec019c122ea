#include "transport/CVyrSocketInputStream.h"

#include "foundation/CVyrExceptions.h"
#include "transport/CVyrSocket.h"

namespace Vyr {

CVyrSocketInputStream::CVyrSocketInputStream(CVyrSocket* socket) : m_pSocket(socket) {}

CVyrSocketInputStream::~CVyrSocketInputStream() { m_pSocket = nullptr; }

void CVyrSocketInputStream::CheckState() const {
  if (m_pSocket == nullptr || !m_pSocket->IsConnected()) throw CVyrSocketNotConnectedException();
  if (IsClosed()) throw CVyrStreamClosedException();
}

int CVyrSocketInputStream::Read(void* pBuffer, int iBufferSize) {
  CheckState();
  CheckBufferArguments(pBuffer, iBufferSize);
  return m_pSocket->Read(pBuffer, iBufferSize);
}

int CVyrSocketInputStream::Available() {
  CheckState();
  return m_pSocket->Available();
}

}  // namespace Vyr
