// The connected client socket: whole-buffer writes and the factories of its streams over one
// CVyrSocketImpl. A CVyrSocket that exists is connected; it waits before every receive and
// send, for ever until a time-out is set.
#pragma once

#include <cstdint>
#include <memory>

#include "transport/CVyrSocketBase.h"

namespace Vyr {

class CVyrSocketImpl;

class CVyrSocket : public CVyrSocketBase {
 public:
  static constexpr std::int32_t kDefaultOutputBufferSize = 8192;

  // Connects to host and port; the socket exceptions of the connect pass on and leave nothing.
  CVyrSocket(const CVyrBSTR& host, std::int32_t port);
  ~CVyrSocket() override;

  bool IsConnected() override;
  CVyrInputStream* GetInputStream() override;
  CVyrOutputStream* GetOutputStream() override;
  CVyrOutputStream* GetOutputStream(std::int32_t bufferSize) override;

  void Connect(const CVyrBSTR& host, std::int32_t port) override;
  int Close() override;
  void Shutdown() override;
  // Waits until at least one byte has arrived; returns at most n.
  std::int32_t Read(void* buffer, std::int32_t n) override;
  // Sends until all n bytes are gone (one send at least, also for n = 0).
  std::int32_t WriteAll(const void* bytes, std::int32_t n) override;
  // Bytes that the calling thread has handed to any socket so far: a caller that compares two
  // readings knows whether anything it wrote in between can have reached a peer.
  static std::uint64_t GetThreadBytesSent();
  // The head's and then the body's bytes as one gathered send where the system takes them at
  // once, sending the rest as WriteAll does; returns the total.
  std::int32_t WriteAllGathered(const void* head, std::int32_t headCount, const void* body,
                                std::int32_t bodyCount);
  // Send calls the calling thread has made on any socket so far.
  static std::uint64_t GetThreadSendCalls();
  // See CVyrSocketImpl::IsReadableNow.
  bool IsReadableNow();
  std::int32_t Available() override;
  zembrix::platform::winsock::SOCKET GetSocketHandle() override;
  void GetPeerName(CVyrBSTR& host) override;
  std::int32_t GetPort() override;
  void SetNoDelay(bool noDelay) override;
  bool GetNoDelay() override;
  void SetBlocking(bool blocking) override;
  bool IsBlocking() override;
  void SetTimeout(std::int32_t milliseconds) override;
  std::int32_t GetTimeout() override;

 private:
  std::unique_ptr<CVyrSocketImpl> m_pImpl;
};

}  // namespace Vyr
