#include "qrk/bridge/ReflectArrays.h"

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/runtime/CVyrConnection.h"

namespace vyrqrk {

namespace {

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

}  // namespace

CJObjectPtr ReflectArrays::Create(JavaClass::eJavaClass componentClass,
                                  std::int32_t length) const {
  const CJObjectPtr cls = CallStaticMethod(m_connection, SharedJniMethod<JniMethod::eForName>(),
                                           JavaClassName(JavaClass::eClass),
                                           CVyrJniVariant(JavaClassName(componentClass)));
  return CallStaticMethod(m_connection, SharedJniMethod<JniMethod::eNewArrayInstance>(),
                          JavaClassName(JavaClass::eArray), CVyrJniVariant(cls),
                          CVyrJniVariant(length));
}

void ReflectArrays::Set(const CJObjectPtr& array, std::int32_t index,
                        const CJObjectPtr& value) const {
  CallStaticMethod(m_connection, ArraySetMethod(), JavaClassName(JavaClass::eArray),
                   CVyrJniVariant(array), CVyrJniVariant(index), CVyrJniVariant(value));
}

CJObjectPtr ReflectArrays::Get(const CJObjectPtr& array, std::int32_t index) const {
  return CallStaticMethod(m_connection, ArrayGetMethod(), JavaClassName(JavaClass::eArray),
                          CVyrJniVariant(array), CVyrJniVariant(index));
}

std::int32_t ReflectArrays::Length(const CJObjectPtr& array) const {
  return CallStaticMethod(m_connection, ArrayGetLengthMethod(), JavaClassName(JavaClass::eArray),
                          CVyrJniVariant(array));
}

CJObjectPtr ReflectArrays::NewString(const CStringVariant& text) const {
  return m_connection->NewObject(JavaClassName(JavaClass::eString), CStringVariant("T"),
                                 CVyrJniVariant(text));
}

}  // namespace vyrqrk
