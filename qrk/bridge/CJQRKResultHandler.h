// The handlers that turn one received packet into a result, and the factory that picks them by
// the packet's class id. The factory reads the command record and its parameters in every case,
// so the stream stays in step even when it refuses the packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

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
  // The command record is the caller's and outlives the handler.
  CJQRKResultHandler(CVyrConnection* connection, const Vyr::CVyrTPCommand& command,
                     std::unique_ptr<Vyr::CVyrTPParameterCollection> params);
  CJQRKResultHandler(const CJQRKResultHandler&) = delete;
  CJQRKResultHandler& operator=(const CJQRKResultHandler&) = delete;
  virtual ~CJQRKResultHandler();

  // A new result, or throws.
  virtual CJQRKResultPtr GetResult() = 0;

  CVyrConnection* GetConnection() const { return m_connection; }
  const Vyr::CVyrTPCommand* GetCommand() const { return m_command; }
  const Vyr::CVyrTPParameterCollection* GetParams() const { return m_params.get(); }
  std::unique_ptr<Vyr::CVyrTPParameterCollection> DetachParams() { return std::move(m_params); }

 private:
  CVyrConnection* m_connection;
  const Vyr::CVyrTPCommand* m_command;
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

  CJQRKResultHandler_Reply(CVyrConnection* connection, const Vyr::CVyrTPCommand& command,
                           std::unique_ptr<Vyr::CVyrTPParameterCollection> params);
  CJQRKResultPtr GetResult() override;

 private:
  bool m_success = false;
  std::int32_t m_resultCode = kUnknownResultCode;
  CStringVariant m_message;
};

// Room for the handler of one answer and its command record, kept by the reader on its stack:
// an answer then costs no allocation for either. Destroys the handler made in it.
class CJQRKResultHandlerSpace {
 public:
  CJQRKResultHandlerSpace() = default;
  ~CJQRKResultHandlerSpace() {
    if (m_handler != nullptr) m_handler->~CJQRKResultHandler();
  }
  CJQRKResultHandlerSpace(const CJQRKResultHandlerSpace&) = delete;
  CJQRKResultHandlerSpace& operator=(const CJQRKResultHandlerSpace&) = delete;

 private:
  friend class CJQRKResultHandlerFactory;
  static constexpr std::size_t kSize = 128;
  std::optional<Vyr::CVyrTPCommand> m_command;  // the record of the answer's kind alone
  std::optional<Vyr::CVyrTPCommandResponse> m_response;
  alignas(std::max_align_t) unsigned char m_storage[kSize];
  CJQRKResultHandler* m_handler = nullptr;
};

class CJQRKResultHandlerFactory {
 public:
  // Reads the rest of the packet from the connection and makes its handler in space, which owns
  // it; an id that is no answer of the bridge raises code 318 after the packet was read.
  static CJQRKResultHandler* CreateResultHandler(CJQRKResultHandlerSpace& space,
                                                 CVyrConnection* connection,
                                                 const Vyr::CVyrTPPacket& packet);
};

}  // namespace vyrqrk
