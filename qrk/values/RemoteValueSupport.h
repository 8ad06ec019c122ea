// What the value types that live in the bridge process (property keys and maps, object arrays,
// the remote operations of strings and times) share: the handle a failed creation leaves, the
// check before a call on a remote object, and the failures they raise.
#pragma once

#include <cstdint>

#include "qrk/bridge/jobject.h"

namespace vyrqrk {

class CTolvexBaseObject;

namespace RemoteValue {

constexpr std::int32_t kInvalidParameterCode = 308;
constexpr std::int32_t kInvalidObjectCode = 314;
constexpr std::int32_t kInitializationFailedCode = 316;

// A handle without any record: an object argument made from it is refused with code 308 before
// anything is sent, where a handle on object id 0 would travel as a null argument.
CJObjectPtr EmptyHandle();
// Code 314 (message 25, description 100) unless the handle names a remote object.
void RequireObjectId(const CJObjectPtr& handle);
// The proxy's remote object; a proxy without one is refused with code 308, as an object
// argument without record is, before anything is sent.
CJObjectPtr RemoteObjectOf(const CTolvexBaseObject& proxy);
// Code 316 with the texts of the message table and the given location.
[[noreturn]] void RaiseInitializationFailed(int messageId, int descriptionId,
                                            const char16_t* location);
// Binds the handle into the proxy; one without remote object raises code 316 as above.
void BindOrRaise(CTolvexBaseObject& proxy, const CJObjectPtr& handle, int messageId,
                 int descriptionId, const char16_t* location);

}  // namespace RemoteValue
}  // namespace vyrqrk
