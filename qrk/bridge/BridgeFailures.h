// Turns the foundation, socket and TP exceptions raised on the wire into the client library's
// internal exceptions with the codes of the bridge connection (200-209).
#pragma once

#include <cstdint>

namespace Vyr {
class CVyrException;
}

namespace vyrqrk {

enum class FailureSite {
  kExecuteCommand,    // "CJQRKCommand::ExecuteCommand()"
  kReceiveResult,     // "CJQRKCommand::ReceiveResult()"
  kResponseHandler,   // "CJQRKResultHandler_Response::GetResult()": an I/O failure is 206 there
};

// The code that a caught foundation exception maps to at the site; 0 when the site passes it on.
std::int32_t FoundationFailureCode(const Vyr::CVyrException& caught, FailureSite site);

// Throws the internal QRK exception for a caught foundation exception: its message and
// description, a location naming the caught class and the site, and the code of the table.
// Foundation exceptions outside the table become the protocol failure 209 on the receiving
// sites, so that a cut or garbled answer is a connection failure like the others.
[[noreturn]] void RaiseFoundationFailure(const Vyr::CVyrException& caught, FailureSite site);

}  // namespace vyrqrk
