#include "qrk/proxies/JavaListOfObjects.h"

#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

CJObjectPtr NewJavaListOf(CVyrConnection* connection, const CObjectArray& objects,
                          JavaListCapacity capacity) {
  const std::int32_t count = objects.GetSize();
  const CJObjectPtr list =
      capacity == JavaListCapacity::eArraySize
          ? connection->NewObject(JavaClassName(JavaClass::eArrayList), CStringVariant("I"),
                                  CVyrJniVariant(count))
          : connection->NewObject(JavaClassName(JavaClass::eArrayList));
  for (std::int32_t i = 0; i < count; ++i) {
    const CVyrJniVariant element(ObjectArrayAccess::Handle(objects, i));
    RemoteValue::RequireObjectId(list);
    list->CallMethod(connection, SharedJniMethod<JniMethod::eAdd>(), element);
  }
  return list;
}

}  // namespace vyrqrk
