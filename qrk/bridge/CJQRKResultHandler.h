// The handlers that turn one received packet into a result, and the factory that picks them by
// the packet's class id. The factory reads the command record and its parameters in every case,
// so the stream stays in step even when it refuses the packet.
#pragma once

#include <cstdint>
#include <memory>

#include "qrk/bridge/CJQRKResult.h"
#include "qrk/values/CStringVariant.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPParameterCollection.h"

namespace Vyr {
class CVyrTPPacket;
}

namespace vyrqrk {

class CVyrConnection;

class CJQRKResultHandler {
 public:
  CJQRKResultHandler(CVyrConnection* connection, std::unique_ptr<Vyr::CVyrTPCommand> command,
                     std::unique_ptr<Vyr::CVyrTPParameterCollection> params);
  CJQRKResultHandler(const CJQRKResultHandler&) = delete;
  CJQRKResultHandler& operator=(const CJQRKResultHandler&) = delete;
  virtual ~CJQRKResultHandler();

  // A new result, or throws.
  virtual CJQRKResultPtr GetResult() = 0;

  CVyrConnection* GetConnection() const { return m_connection; }
  const Vyr::CVyrTPCommand* GetCommand() const { return m_command.get(); }
  const Vyr::CVyrTPParameterCollection* GetParams() const { return m_params.get(); }
  std::unique_ptr<Vyr::CVyrTPParameterCollection> DetachParams() { return std::move(m_params); }

 private:
  CVyrConnection* m_connection;
  std::unique_ptr<Vyr::CVyrTPCommand> m_command;
  std::unique_ptr<Vyr::CVyrTPParameterCollection> m_params;
};

class CJQRKResultHandler_Value : public CJQRKResultHandler {
 public:
  using CJQRKResultHandler::CJQRKResultHandler;
  CJQRKResultPtr GetResult() override;
};

class CJQRKResultHandler_Shutdown : public CJQRKResultHandler {
 public:
  using CJQRKResultHandler::CJQRKResultHandler;
  CJQRKResultPtr GetResult() override;
};

// Runs the callback of a local listener that the bridge asks for while a call waits, and answers
// it with "respvalue" or "respexcep". The event object's release is queued however the callback
// ends, also for an unknown listener or method id.
class CJQRKResultHandler_Response : public CJQRKResultHandler {
 public:
  using CJQRKResultHandler::CJQRKResultHandler;
  CJQRKResultPtr GetResult() override;

 private:
  void Answer(bool asValue, std::int32_t value);
  // Logs a listener's failure that the library does not know (the general failure 301).
  static void ReportListenerFailure() noexcept;
  void RaiseIfOutOfStep() const;
  // Inside a catch: answers "respexcep" -1 while the stream allows, then throws on.
  [[noreturn]] void RefuseAndRethrow();
};

// Delivers a node or connection event to the listener proxy registered under its id; the receive
// loop then acknowledges it. An unknown listener is skipped; the event object's release is queued
// all the same.
class CJQRKResultHandler_Notification : public CJQRKResultHandler {
 public:
  using CJQRKResultHandler::CJQRKResultHandler;
  CJQRKResultPtr GetResult() override;
};

// Throws the bridge's Java exception.
class CJQRKResultHandler_Exception : public CJQRKResultHandler {
 public:
  using CJQRKResultHandler::CJQRKResultHandler;
  CJQRKResultPtr GetResult() override;
};

class CJQRKResultHandler_Reply : public CJQRKResultHandler {
 public:
  static constexpr std::int32_t kUnknownResultCode = 7;

  CJQRKResultHandler_Reply(CVyrConnection* connection, std::unique_ptr<Vyr::CVyrTPCommand> command,
                           std::unique_ptr<Vyr::CVyrTPParameterCollection> params);
  CJQRKResultPtr GetResult() override;

 private:
  bool m_success = false;
  std::int32_t m_resultCode = kUnknownResultCode;
  CStringVariant m_message;
};

class CJQRKResultHandlerFactory {
 public:
  // Reads the rest of the packet from the connection and returns its handler; an id that is no
  // answer of the bridge raises code 318 after the packet was read.
  static std::unique_ptr<CJQRKResultHandler> CreateResultHandler(CVyrConnection* connection,
                                                                 const Vyr::CVyrTPPacket& packet);
};

}  // namespace vyrqrk
