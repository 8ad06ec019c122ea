// Delivery of a bridge notification to a registered node or connection listener.
#pragma once

#include <cstdint>

namespace vyrqrk {

class CTolvexBaseObject;
class CVyrConnection;

// Calls the listener's callback of the method id with an event over the Java event object,
// holding the listener's lock. An invalid listener is skipped; a method id the listener has no
// callback for raises code 307.
void DispatchNotification(CTolvexBaseObject& listener, std::int64_t methodId,
                          std::int64_t eventId, CVyrConnection* connection);

}  // namespace vyrqrk
