// Variants meeting the bridge's Java side: a variant as a call argument, and an arbitrary remote
// Java object read back as a variant by asking the bridge what it is.
#pragma once

#include <cstdint>

#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/values/CVariant.h"

namespace vyrqrk {

class CJObjectPtr;
class CVariantArray;
class CVyrConnection;

// Booleans, ints, int64s, strings and remote objects as themselves; a void variant as an
// object argument on no remote object; every other code as the empty argument.
CVyrJniVariant ToJniVariant(const CVariant& value);

// At most the first nine elements as arguments; the unused slots hold the end mark.
constexpr std::int32_t kMaxCallArguments = 9;
struct JniArgumentSlots {
  CVyrJniVariant values[kMaxCallArguments];
  const CVyrJniVariant* list[kMaxCallArguments + 1];
};
void FillArgumentSlots(const CVariantArray& arguments, JniArgumentSlots& slots);

// The remote object as a variant: proxies of the server classes, boxed values and strings read
// through their Java accessors, arrays and lists as variant or string arrays; any other object
// as a base object. A handle without object id gives an empty variant.
CVariant JavaObjectToVariant(CVyrConnection* connection, const CJObjectPtr& handle);

}  // namespace vyrqrk
