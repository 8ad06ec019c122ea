// The static methods of "java.lang.reflect.Array" that the proxies and value conversions call to
// build and read Java arrays, one descriptor each for the whole library.
#pragma once

#include <cstdint>

#include "qrk/bridge/CVyrJniMethod.h"

namespace vyrqrk {

// set(Object array, int index, Object value)
const CVyrJniVoidMethod& ArraySetMethod();
// get(Object array, int index)
const CVyrJniMethod<CJObjectPtr>& ArrayGetMethod();
// getLength(Object array)
const CVyrJniMethod<std::int32_t>& ArrayGetLengthMethod();

}  // namespace vyrqrk
