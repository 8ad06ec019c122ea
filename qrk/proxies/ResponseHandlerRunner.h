// The runner of the calls that take a response handler, shared by the proxies and the main
// object: a given handler is locked for the whole call, else one is made on the attempt's
// connection and kept across a retry; a default listener index of 0 or more answers the server's
// questions when the handler has no user listener of its own.
#pragma once

#include <cstdint>
#include <functional>

#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

class CResponseHandler;
class CVyrConnection;

namespace ExceptionFramework {

// Whether a handler made for a call failed to come about: with exceptions off its creation
// returns after reporting the failure, and the call is then to end there, as it ends when the
// failure is thrown, not go on without a handler on a connection the failure may have closed.
bool HandlerCreationFailed(const CResponseHandler& handler);

void RunWithResponseHandler(const CStringVariant& context, CResponseHandler* given,
                            std::int32_t defaultListenerIndex,
                            const std::function<void(CVyrConnection*, CResponseHandler*)>& body);

}  // namespace ExceptionFramework
}  // namespace vyrqrk
