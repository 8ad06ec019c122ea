#include "transport/CVyrSocket.h"

#include <new>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrExceptions.h"
#include "transport/CVyrSocketImpl.h"
#include "transport/CVyrSocketInputStream.h"
#include "transport/CVyrSocketOutputStream.h"

namespace Vyr {

namespace ws = zembrix::platform::winsock;

CVyrSocket::CVyrSocket(const CVyrBSTR& host, std::int32_t port)
    : m_pImpl(new (std::nothrow) CVyrSocketImpl) {
  if (!m_pImpl) throw CVyrOutOfMemoryException();
  m_pImpl->SetBlocking(false);
  m_pImpl->SetNoDelay(false);
  m_pImpl->SetTimeout(-1);
  Connect(host, port);
}

CVyrSocket::~CVyrSocket() = default;

bool CVyrSocket::IsConnected() { return m_pImpl->IsOpen(); }

CVyrInputStream* CVyrSocket::GetInputStream() {
  // Library objects raise CVyrOutOfMemoryException themselves when they cannot be allocated.
  return new CVyrSocketInputStream(this);
}

CVyrOutputStream* CVyrSocket::GetOutputStream() {
  return GetOutputStream(kDefaultOutputBufferSize);
}

CVyrOutputStream* CVyrSocket::GetOutputStream(std::int32_t bufferSize) {
  return new CVyrSocketOutputStream(this, bufferSize);
}

void CVyrSocket::Connect(const CVyrBSTR& host, std::int32_t port) {
  if (!m_pImpl->IsOpen()) m_pImpl->Create();
  m_pImpl->Connect(host, port);
}

int CVyrSocket::Close() { return m_pImpl->Close(); }

void CVyrSocket::Shutdown() { m_pImpl->Shutdown(); }

std::int32_t CVyrSocket::Read(void* buffer, std::int32_t n) {
  std::int32_t count = 0;
  do {
    count = m_pImpl->Receive(buffer, n);
  } while (count < 1);
  return count;
}

namespace {

thread_local std::uint64_t t_bytesSent = 0;
thread_local std::uint64_t t_sendCalls = 0;

}  // namespace

std::int32_t CVyrSocket::WriteAll(const void* bytes, std::int32_t n) {
  const auto* next = static_cast<const unsigned char*>(bytes);
  std::int32_t total = 0;
  do {
    ++t_sendCalls;
    const std::int32_t sent = m_pImpl->Send(next + total, n - total);
    t_bytesSent += static_cast<std::uint64_t>(sent > 0 ? sent : 0);
    total += sent;
  } while (total < n);
  return total;
}

std::int32_t CVyrSocket::WriteAllGathered(const void* head, std::int32_t headCount,
                                          const void* body, std::int32_t bodyCount) {
  ++t_sendCalls;
  const std::int32_t sent = m_pImpl->SendGathered(head, headCount, body, bodyCount);
  t_bytesSent += static_cast<std::uint64_t>(sent > 0 ? sent : 0);
  if (sent < headCount) {
    WriteAll(static_cast<const unsigned char*>(head) + sent, headCount - sent);
    return headCount + (bodyCount > 0 ? WriteAll(body, bodyCount) : 0);
  }
  const std::int32_t bodySent = sent - headCount;
  if (bodySent < bodyCount) {
    WriteAll(static_cast<const unsigned char*>(body) + bodySent, bodyCount - bodySent);
  }
  return headCount + bodyCount;
}

std::uint64_t CVyrSocket::GetThreadBytesSent() { return t_bytesSent; }

std::uint64_t CVyrSocket::GetThreadSendCalls() { return t_sendCalls; }

bool CVyrSocket::IsReadableNow() { return m_pImpl->IsReadableNow(); }

std::int32_t CVyrSocket::Available() { return m_pImpl->Available(); }

ws::SOCKET CVyrSocket::GetSocketHandle() { return m_pImpl->GetSocketHandle(); }

void CVyrSocket::GetPeerName(CVyrBSTR& host) { m_pImpl->GetPeerName(host); }

std::int32_t CVyrSocket::GetPort() { return m_pImpl->GetPort(); }

void CVyrSocket::SetNoDelay(bool noDelay) { m_pImpl->SetNoDelay(noDelay); }

bool CVyrSocket::GetNoDelay() { return m_pImpl->GetNoDelay(); }

void CVyrSocket::SetBlocking(bool blocking) { m_pImpl->SetBlocking(blocking); }

bool CVyrSocket::IsBlocking() { return m_pImpl->IsBlocking(); }

void CVyrSocket::SetTimeout(std::int32_t milliseconds) { m_pImpl->SetTimeout(milliseconds); }

std::int32_t CVyrSocket::GetTimeout() { return m_pImpl->GetTimeout(); }

}  // namespace Vyr
