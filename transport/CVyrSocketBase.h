// The operations of a connected client socket, on top of a network connection.
#pragma once

#include <cstdint>

#include "platform/winsock.h"
#include "transport/CVyrNetworkConnection.h"

namespace Vyr {

class CVyrBSTR;

class CVyrSocketBase : public CVyrNetworkConnection {
 public:
  ~CVyrSocketBase() override;

  virtual void Connect(const CVyrBSTR& host, std::int32_t port) = 0;
  virtual int Close() = 0;
  virtual void Shutdown() = 0;
  virtual std::int32_t Read(void* buffer, std::int32_t n) = 0;
  virtual std::int32_t WriteAll(const void* bytes, std::int32_t n) = 0;
  virtual std::int32_t Available() = 0;
  virtual zembrix::platform::winsock::SOCKET GetSocketHandle() = 0;
  virtual void GetPeerName(CVyrBSTR& host) = 0;
  virtual std::int32_t GetPort() = 0;
  virtual void SetNoDelay(bool noDelay) = 0;
  virtual bool GetNoDelay() = 0;
  virtual void SetBlocking(bool blocking) = 0;
  virtual bool IsBlocking() = 0;
  virtual void SetTimeout(std::int32_t milliseconds) = 0;
  virtual std::int32_t GetTimeout() = 0;
};

}  // namespace Vyr
