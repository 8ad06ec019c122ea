// Delivery of a bridge notification to a registered node or connection listener.
#pragma once

#include <cstdint>

namespace vyrqrk {

class CTolvexBaseObject;
class CVyrConnection;

// Calls the listener's callback of the method id with an event over the Java event object,
// holding the listener's lock; the event's handle is released when the call ends. An invalid
// listener is skipped and false returned, before any handle on the event is made; a method id
// the listener has no callback for raises code 307.
bool DispatchNotification(CTolvexBaseObject& listener, std::int64_t methodId,
                          std::int64_t eventId, CVyrConnection* connection);

}  // namespace vyrqrk
