#include "transport/CVyrTPSocketConnection.h"

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrInputStreamBuffered.h"
#include "foundation/CVyrOutputStreamBuffered.h"
#include "transport/CVyrSocket.h"
#include "transport/CVyrSocketOutputStream.h"

namespace Vyr {

CVyrTPSocketConnection::CVyrTPSocketConnection() = default;

CVyrTPSocketConnection::~CVyrTPSocketConnection() {
  m_pIn.reset();
  if (m_pOut && m_pSocket != nullptr && m_pSocket->IsConnected()) {
    // One bounded attempt to send what waits; when it fails, the rest is dropped so that the
    // layers' own closing does not wait again.
    try {
      const std::int32_t timeout = m_pSocket->GetTimeout();
      if (timeout == -1 || timeout > kFinalFlushTimeoutMs) {
        m_pSocket->SetTimeout(kFinalFlushTimeoutMs);
      }
      m_pOut->Flush();
    } catch (const CVyrException&) {
      if (m_pSocketOut != nullptr) m_pSocketOut->Discard();
    }
  }
  m_pOut.reset();
  m_pSocketOut = nullptr;
  m_pBuffered = nullptr;
  DeleteSocket();
}

void CVyrTPSocketConnection::DeleteSocket() {
  if (m_bOwnsSocket) delete m_pSocket;
  m_pSocket = nullptr;
  m_bOwnsSocket = false;
}

void CVyrTPSocketConnection::DiscardStacks() {
  m_pIn.reset();
  if (m_pSocketOut != nullptr) m_pSocketOut->Discard();
  m_pOut.reset();
  m_pSocketOut = nullptr;
  m_pBuffered = nullptr;
}

void CVyrTPSocketConnection::Connect(const CVyrBSTR& host, std::int32_t port) {
  DiscardStacks();
  DeleteSocket();
  m_pSocket = new CVyrSocket(host, port);
  m_bOwnsSocket = true;
  MakeOutputStack();
  MakeInputStack();
}

void CVyrTPSocketConnection::MakeOutputStack() {
  std::unique_ptr<CVyrOutputStream> socketOut(m_pSocket->GetOutputStream(kSocketBufferSize));
  auto* bottom = static_cast<CVyrSocketOutputStream*>(socketOut.get());
  std::unique_ptr<CVyrOutputStream> buffered(
      new CVyrOutputStreamBuffered(socketOut.get(), kStreamBufferSize, true));
  socketOut.release();
  m_pOut.reset(new CVyrDataOutputStream(buffered.get(), true));
  m_pBuffered = static_cast<CVyrOutputStreamBuffered*>(buffered.release());
  m_pSocketOut = bottom;
}

void CVyrTPSocketConnection::MakeInputStack() {
  std::unique_ptr<CVyrInputStream> socketIn(m_pSocket->GetInputStream());
  std::unique_ptr<CVyrInputStream> buffered(
      new CVyrInputStreamBuffered(socketIn.get(), kStreamBufferSize, true));
  socketIn.release();
  m_pIn.reset(new CVyrDataInputStream(buffered.get(), true));
  buffered.release();
}

bool CVyrTPSocketConnection::HasInputWhileIdle() {
  return m_pSocket == nullptr || m_pSocket->IsReadableNow();
}

void CVyrTPSocketConnection::Close() {
  if (m_pSocket != nullptr) m_pSocket->Close();
}

CVyrDataOutputStream* CVyrTPSocketConnection::GetOutputStream() {
  if (m_pSocket == nullptr) throw CVyrTPNotConnectedException();
  if (!m_pOut) MakeOutputStack();
  return m_pOut.get();
}

void CVyrTPSocketConnection::WriteBlockAndFlush(const void* pBytes, int n) {
  GetOutputStream();
  m_pBuffered->PassOn();
  m_pSocketOut->FlushWith(pBytes, n);
}

CVyrDataInputStream* CVyrTPSocketConnection::GetInputStream() {
  if (m_pSocket == nullptr) throw CVyrTPNotConnectedException();
  if (!m_pIn) MakeInputStack();
  return m_pIn.get();
}

}  // namespace Vyr
