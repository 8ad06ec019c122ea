// Static calls of java.lang.reflect.Array and java.lang.Class on one connection: Java arrays
// made, filled and read element by element.
#pragma once

#include <cstdint>

#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/jobject.h"

namespace vyrqrk {

class CStringVariant;
class CVyrConnection;

class ReflectArrays {
 public:
  explicit ReflectArrays(CVyrConnection* connection) : m_connection(connection) {}

  // A new Java array of the class with the given number of slots.
  CJObjectPtr Create(JavaClass::eJavaClass componentClass, std::int32_t length) const;
  void Set(const CJObjectPtr& array, std::int32_t index, const CJObjectPtr& value) const;
  CJObjectPtr Get(const CJObjectPtr& array, std::int32_t index) const;
  std::int32_t Length(const CJObjectPtr& array) const;
  CJObjectPtr NewString(const CStringVariant& text) const;

 private:
  CVyrConnection* m_connection;
};

}  // namespace vyrqrk
