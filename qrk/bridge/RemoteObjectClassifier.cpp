#include "qrk/bridge/RemoteObjectClassifier.h"

#include <string>

#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

std::int32_t ClassifyHierarchy(const CStringVariant& hierarchy) {
  CStringVariant copy(hierarchy);
  const char* utf8 = copy.GetBufferUTF8(nullptr);
  const std::string names = utf8 == nullptr ? std::string() : std::string(utf8);
  for (const HierarchyClassRow& row : kHierarchyClasses) {
    if (names.find(row.javaClass) != std::string::npos) return row.code;
  }
  return QRKObjectType::eNone;
}

std::int32_t ClassifyRemoteObject(CVyrConnection* connection, const CJObjectPtr& handle) {
  if (connection == nullptr || !handle.IsValid()) return QRKObjectType::eNone;
  return ClassifyHierarchy(connection->GetClassHierarchy(handle));
}

}  // namespace vyrqrk
