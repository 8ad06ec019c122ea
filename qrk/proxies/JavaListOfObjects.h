// A new java.util.ArrayList in the bridge process holding the remote objects of an array, built
// inside an executor on its connection: one "add" per element, in order.
#pragma once

#include "qrk/bridge/jobject.h"

namespace vyrqrk {

class CObjectArray;
class CVyrConnection;

enum class JavaListCapacity { eDefault, eArraySize };

CJObjectPtr NewJavaListOf(CVyrConnection* connection, const CObjectArray& objects,
                          JavaListCapacity capacity);

}  // namespace vyrqrk
