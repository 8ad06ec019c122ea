#include "transport/CVyrSocketImpl.h"

#include <algorithm>

#include "foundation/CVyrCString.h"
#include "foundation/CVyrExceptions.h"
#include "transport/SocketRaise.h"

namespace Vyr {

namespace ws = zembrix::platform::winsock;

namespace {

constexpr std::int32_t kMaxPort = 0xffff;
constexpr int kListenBacklog = 5;

void RequirePort(std::int32_t port) {
  if (port < 0 || port > kMaxPort) throw CVyrInvalidArgumentException(CVyrBSTR(u"iPort>0xffff"));
}

}  // namespace

CVyrSocketImpl::~CVyrSocketImpl() {
  if (!IsOpen()) return;
  try {
    Close();
  } catch (const CVyrException&) {
  }
}

void CVyrSocketImpl::RequireOpen() {
  if (!IsOpen()) throw CVyrSocketNotConnectedException();
}

bool CVyrSocketImpl::IsOpen() { return m_socket != INVALID_SOCKET; }

void CVyrSocketImpl::ApplyTransferTimeouts() {
  const std::int32_t value = m_timeout;
  const bool sendSet =
      ws::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO,
                     reinterpret_cast<const char*>(&value), sizeof value) == 0;
  const bool receiveSet =
      ws::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO,
                     reinterpret_cast<const char*>(&value), sizeof value) == 0;
  m_bTransferTimeoutsSet = sendSet && receiveSet;
}

// A time-out the socket's own options carry (none, or a positive one) is waited out inside the
// receive or send itself: a receive returns what waits, at most n, as select and FIONREAD before
// it would make it, and both end in WSAETIMEDOUT when the time runs out; the same effects at a
// third of the system calls. A zero time-out, which select reads as "do not wait", keeps the
// select.
bool CVyrSocketImpl::WaitsInsideCalls() const {
  return m_bTransferTimeoutsSet && (m_timeout == -1 || m_timeout > 0);
}

void CVyrSocketImpl::Create() {
  if (IsOpen()) throw CVyrSocketAlreadyConnectedException();
  const ws::SOCKET made = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (made == INVALID_SOCKET) throw CVyrSocketConnectException(ws::WSAGetLastError());
  m_socket = made;
  const int noDelay = m_bNoDelay ? 1 : 0;
  if (ws::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY,
                     reinterpret_cast<const char*>(&noDelay), sizeof noDelay) != 0) {
    RaiseSocketError();
  }
  ApplyTransferTimeouts();
}

void CVyrSocketImpl::Connect(const CVyrBSTR& host, std::int32_t port) {
  RequireOpen();
  RequirePort(port);
  const CVyrCString ansiHost = host.GetCString();
  const char* hostText = ansiHost.GetText() != nullptr ? ansiHost.GetText() : "";
  ws::sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = ws::htons(static_cast<ws::u_short>(port));
  address.sin_addr.S_un.S_addr = ws::inet_addr(hostText);
  if (address.sin_addr.S_un.S_addr == INADDR_NONE) {
    const ws::hostent* answer = ws::gethostbyname(hostText);
    if (answer == nullptr || answer->h_addr_list == nullptr || answer->h_addr_list[0] == nullptr) {
      throw CVyrSocketConnectException(ws::WSAGetLastError());
    }
    std::copy(answer->h_addr_list[0], answer->h_addr_list[0] + sizeof(ws::u_long),
              reinterpret_cast<char*>(&address.sin_addr.S_un.S_addr));
  }
  if (ws::connect(m_socket, reinterpret_cast<const ws::sockaddr*>(&address), sizeof address) != 0) {
    throw CVyrSocketConnectException(ws::WSAGetLastError());
  }
  m_host = host;
  m_port = port;
}

int CVyrSocketImpl::Wait(bool* readable, bool* writable) {
  RequireOpen();
  ws::fd_set readSet;
  ws::fd_set writeSet;
  ws::fd_set exceptSet;
  ws::FdZero(&readSet);
  ws::FdZero(&writeSet);
  ws::FdZero(&exceptSet);
  if (readable != nullptr) ws::FdSet(m_socket, &readSet);
  if (writable != nullptr) ws::FdSet(m_socket, &writeSet);
  ws::FdSet(m_socket, &exceptSet);
  const int ready = ws::select(static_cast<int>(m_socket) + 1, &readSet, &writeSet, &exceptSet,
                               m_pWaitTimeout.get());
  if (ready == 0) throw CVyrTimeoutException();
  if (ready == SOCKET_ERROR) RaiseSocketError();
  if (ws::WSAFDIsSet(m_socket, &exceptSet) != 0) {
    int pending = 0;
    int length = sizeof pending;
    if (ws::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending),
                       &length) != 0) {
      pending = ws::WSAGetLastError();
    }
    throw CVyrSocketConnectException(pending);
  }
  if (readable != nullptr) *readable = ws::WSAFDIsSet(m_socket, &readSet) != 0;
  if (writable != nullptr) *writable = ws::WSAFDIsSet(m_socket, &writeSet) != 0;
  return ready;
}

bool CVyrSocketImpl::IsReadableNow() {
  if (m_socket == INVALID_SOCKET) return false;
  ws::fd_set readSet;
  ws::FdZero(&readSet);
  ws::FdSet(m_socket, &readSet);
  ws::timeval noWait{0, 0};
  const int ready = ws::select(static_cast<int>(m_socket) + 1, &readSet, nullptr, nullptr, &noWait);
  return ready > 0 && ws::WSAFDIsSet(m_socket, &readSet) != 0;
}

std::int32_t CVyrSocketImpl::Receive(void* buffer, std::int32_t n) {
  RequireOpen();
  if (!m_bBlocking && !(n > 0 && WaitsInsideCalls())) {
    bool readable = false;
    Wait(&readable, nullptr);
    n = std::min(n, Available());
  }
  const int count = ws::recv(m_socket, static_cast<char*>(buffer), n, 0);
  if (count == SOCKET_ERROR) RaiseSocketError();
  if (count == 0) throw CVyrSocketShutdownException(WSAECONNRESET);
  return count;
}

std::int32_t CVyrSocketImpl::Send(const void* bytes, std::int32_t n) {
  RequireOpen();
  if (!m_bBlocking && !(n > 0 && WaitsInsideCalls())) {
    bool writable = false;
    Wait(nullptr, &writable);
  }
  const int count = ws::send(m_socket, static_cast<const char*>(bytes), n, 0);
  if (count == SOCKET_ERROR) RaiseSocketError();
  return count;
}

std::int32_t CVyrSocketImpl::SendGathered(const void* head, std::int32_t headCount,
                                          const void* body, std::int32_t bodyCount) {
  RequireOpen();
  if (!m_bBlocking && !(headCount + bodyCount > 0 && WaitsInsideCalls())) {
    bool writable = false;
    Wait(nullptr, &writable);
  }
  ws::WSABUF pieces[2] = {
      {static_cast<ULONG>(headCount), static_cast<CHAR*>(const_cast<void*>(head))},
      {static_cast<ULONG>(bodyCount), static_cast<CHAR*>(const_cast<void*>(body))}};
  DWORD sent = 0;
  if (ws::WSASend(m_socket, pieces, 2, &sent, 0, nullptr, nullptr) == SOCKET_ERROR) {
    RaiseSocketError();
  }
  return static_cast<std::int32_t>(sent);
}

ws::SOCKET CVyrSocketImpl::Accept() {
  RequireOpen();
  const ws::SOCKET accepted = ws::accept(m_socket, nullptr, nullptr);
  if (accepted == INVALID_SOCKET) RaiseSocketError();
  return accepted;
}

void CVyrSocketImpl::Shutdown() {
  RequireOpen();
  if (ws::shutdown(m_socket, SD_BOTH) != 0) RaiseSocketError();
}

void CVyrSocketImpl::Bind(std::int32_t port) {
  RequireOpen();
  RequirePort(port);
  m_port = port;
  ws::sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = ws::htons(static_cast<ws::u_short>(port));
  address.sin_addr.S_un.S_addr = ws::htonl(INADDR_ANY);
  if (ws::bind(m_socket, reinterpret_cast<const ws::sockaddr*>(&address), sizeof address) != 0) {
    RaiseSocketError();
  }
}

void CVyrSocketImpl::Listen() {
  RequireOpen();
  if (ws::listen(m_socket, kListenBacklog) != 0) RaiseSocketError();
}

int CVyrSocketImpl::Close() {
  m_port = -1;
  m_host.Free();
  RequireOpen();
  const int result = ws::closesocket(m_socket);
  m_socket = INVALID_SOCKET;
  m_bTransferTimeoutsSet = false;
  return result;
}

ws::SOCKET CVyrSocketImpl::GetSocketHandle() { return m_socket; }

std::int32_t CVyrSocketImpl::GetPort() { return m_port; }

std::int32_t CVyrSocketImpl::Available() {
  RequireOpen();
  ws::u_long count = 0;
  if (ws::ioctlsocket(m_socket, FIONREAD, &count) != 0) RaiseSocketError();
  return static_cast<std::int32_t>(count);
}

void CVyrSocketImpl::GetPeerName(CVyrBSTR& host) {
  if (m_host.IsNull()) {
    RequireOpen();
    ws::sockaddr_in address{};
    int length = sizeof address;
    if (ws::getpeername(m_socket, reinterpret_cast<ws::sockaddr*>(&address), &length) != 0) {
      RaiseSocketError();
    }
    m_host = CVyrBSTR(ws::inet_ntoa(address.sin_addr));
  }
  host = m_host;
}

void CVyrSocketImpl::SetBlocking(bool blocking) { m_bBlocking = blocking; }

bool CVyrSocketImpl::IsBlocking() { return m_bBlocking; }

void CVyrSocketImpl::SetNoDelay(bool noDelay) {
  m_bNoDelay = noDelay;
  if (!IsOpen()) return;
  const int value = noDelay ? 1 : 0;
  if (ws::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY,
                     reinterpret_cast<const char*>(&value), sizeof value) != 0) {
    RaiseSocketError();
  }
}

bool CVyrSocketImpl::GetNoDelay() { return m_bNoDelay; }

void CVyrSocketImpl::SetTimeout(std::int32_t milliseconds) {
  m_timeout = milliseconds;
  if (milliseconds == -1) {
    m_pWaitTimeout.reset();
  } else {
    if (!m_pWaitTimeout) m_pWaitTimeout = std::make_unique<ws::timeval>();
    m_pWaitTimeout->tv_sec = milliseconds / 1000;
    m_pWaitTimeout->tv_usec = (milliseconds % 1000) * 1000;
  }
  if (IsOpen()) ApplyTransferTimeouts();
}

std::int32_t CVyrSocketImpl::GetTimeout() { return m_timeout == 0 ? -1 : m_timeout; }

}  // namespace Vyr
