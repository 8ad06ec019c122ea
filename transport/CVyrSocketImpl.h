// One IPv4 TCP stream socket of the platform with its options and its wait time-out. Unless it
// is in blocking mode, every receive and send waits for the socket to be ready, bounded by the
// time-out: inside the system call, whose time-out options follow the time-out, or in select for
// a zero time-out. The system socket itself always stays blocking.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/CVyrBSTR.h"
#include "platform/winsock.h"

namespace Vyr {

class CVyrSocketImpl {
 public:
  CVyrSocketImpl() = default;
  CVyrSocketImpl(const CVyrSocketImpl&) = delete;
  CVyrSocketImpl& operator=(const CVyrSocketImpl&) = delete;
  // Closes an open socket, ignoring what the close raises.
  virtual ~CVyrSocketImpl();

  virtual bool IsOpen();
  // Waits until the socket is readable (when readable is given) or writable (when writable is
  // given); each flag given receives whether that came true. Returns the ready count.
  // CVyrTimeoutException when the time-out runs out; CVyrSocketConnectException with the
  // socket's pending error when select reports an exception on it.
  virtual int Wait(bool* readable, bool* writable);
  // Whether a receive would return at once, without waiting: input, the end of the stream or a
  // pending error. False for a closed socket and when the check itself fails.
  virtual bool IsReadableNow();
  virtual void Create();
  virtual void Connect(const CVyrBSTR& host, std::int32_t port);
  // At least one byte, at most n and at most what waits; CVyrSocketShutdownException (10054)
  // when the peer has closed.
  virtual std::int32_t Receive(void* buffer, std::int32_t n);
  // One send; the count may be less than n.
  virtual std::int32_t Send(const void* bytes, std::int32_t n);
  // One send of the head's and then the body's bytes together, waiting first as Send does; the
  // count may be less than both together.
  std::int32_t SendGathered(const void* head, std::int32_t headCount, const void* body,
                            std::int32_t bodyCount);
  virtual zembrix::platform::winsock::SOCKET Accept();
  virtual void Shutdown();
  virtual void Bind(std::int32_t port);
  virtual void Listen();
  virtual int Close();
  virtual zembrix::platform::winsock::SOCKET GetSocketHandle();
  virtual std::int32_t GetPort();
  virtual std::int32_t Available();
  virtual void GetPeerName(CVyrBSTR& host);
  virtual void SetBlocking(bool blocking);
  virtual bool IsBlocking();
  virtual void SetNoDelay(bool noDelay);
  virtual bool GetNoDelay();
  // -1 waits for ever. On an open socket the send and receive time-out options follow, so that
  // a send to a peer that stopped reading cannot block past the time-out either.
  virtual void SetTimeout(std::int32_t milliseconds);
  // 0 reads as -1.
  virtual std::int32_t GetTimeout();

 private:
  void RequireOpen();
  void ApplyTransferTimeouts();
  bool WaitsInsideCalls() const;

  CVyrBSTR m_host;
  std::int32_t m_port = -1;
  zembrix::platform::winsock::SOCKET m_socket = INVALID_SOCKET;
  bool m_bBlocking = false;
  bool m_bNoDelay = false;
  std::int32_t m_timeout = -1;
  bool m_bTransferTimeoutsSet = false;  // the socket's time-out options hold m_timeout
  std::unique_ptr<zembrix::platform::winsock::timeval> m_pWaitTimeout;
};

}  // namespace Vyr
