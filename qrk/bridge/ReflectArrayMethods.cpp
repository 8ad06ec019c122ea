#include "qrk/bridge/ReflectArrayMethods.h"

namespace vyrqrk {

const CVyrJniVoidMethod& ArraySetMethod() {
  static const CVyrJniVoidMethod method("set", "Ljava.lang.Object;ILjava.lang.Object;");
  return method;
}

const CVyrJniMethod<CJObjectPtr>& ArrayGetMethod() {
  static const CVyrJniMethod<CJObjectPtr> method("get", "Ljava.lang.Object;I");
  return method;
}

const CVyrJniMethod<std::int32_t>& ArrayGetLengthMethod() {
  static const CVyrJniMethod<std::int32_t> method("getLength", "Ljava.lang.Object;");
  return method;
}

}  // namespace vyrqrk
