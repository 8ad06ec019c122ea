// The base of every bridge command: the writer (ExecuteCommand) and the receive loop
// (ReceiveResult). There is no request id: the answer belongs to the command last written on the
// connection, so exactly one command is in flight per connection.
#pragma once

#include <cstdint>
#include <memory>

#include "qrk/bridge/CJQRKResult.h"

namespace Vyr {
class CVyrTPCommandPacket;
}

namespace vyrqrk {

class CVyrConnection;
class CVyrInternalJavaException;
class CVyrJniVariant;

class CJQRKCommand {
 public:
  CJQRKCommand();
  CJQRKCommand(const CJQRKCommand&) = delete;
  CJQRKCommand& operator=(const CJQRKCommand&) = delete;
  virtual ~CJQRKCommand();

  virtual const char* GetOpCode() const = 0;
  // A new packet that carries the command, for a class with a packet of its own; null for the
  // plain command packet, which the writer then keeps on its stack.
  virtual Vyr::CVyrTPCommandPacket* GetPacket() const;
  // Reads until the command's answer; null for one-way commands.
  virtual CJQRKResultPtr ReceiveResult(CVyrConnection* connection);
  // Writes the command with its own parameters (the base: "sessionid" alone).
  virtual void ExecuteCommand(CVyrConnection* connection);
  // ExecuteCommand, then ReceiveResult: the usual entry point.
  CJQRKResultPtr Execute(CVyrConnection* connection);

 protected:
  // The writer. names[i] names args[i] (null arguments are skipped); the piggy-backed releases
  // and "sessionid" go first.
  virtual void ExecuteCommandArgs(CVyrConnection* connection, std::int32_t count,
                                  const char* const* names, const CVyrJniVariant* const* args);
  // Builds the pointer array over the values and calls the form above.
  virtual void ExecuteCommandValues(CVyrConnection* connection, std::int32_t count,
                                    const char* const* names, const CVyrJniVariant* values);
  // Whether the writer flushes once the parameters are written; a command that sends more
  // after them flushes the whole at its end, so that a short request leaves in one send.
  virtual bool FlushesAfterParameters() const { return true; }
  CJQRKResultPtr ExecuteArgs(CVyrConnection* connection, std::int32_t count,
                             const char* const* names, const CVyrJniVariant* const* args);
  CJQRKResultPtr ExecuteValues(CVyrConnection* connection, std::int32_t count,
                               const char* const* names, const CVyrJniVariant* values);

  // The loop shared by every rule: answers notifications with "ack" and reads on, stops at a
  // value, response, shutdown or reply.
  CJQRKResultPtr ReceiveBase(CVyrConnection* connection);
  // The rule of calls that take callbacks: answered callbacks and notifications are read past;
  // the final result must be a value, else the failure names the given location.
  CJQRKResultPtr ReceiveValueAfterCallbacks(CVyrConnection* connection, const char* location);

  // Failures of the exchange, named by this command's op code.
  [[noreturn]] void RaiseProtocol(int messageId, int descriptionId, const char* location) const;

 private:
  // ReceiveResult, then the report of a refused answer (see ReceiveBase), however it ends.
  CJQRKResultPtr ReceiveAndReport(CVyrConnection* connection);
  void ReportRefusedAnswer() noexcept;

  // The bridge's refusal of a one-way answer this command wrote while it waited; reported once
  // the wait is over, after every callback's nested calls.
  std::unique_ptr<CVyrInternalJavaException> m_refusedAnswer;
};

}  // namespace vyrqrk
