// The value type code of a remote object from the names of its Java classes: the first class
// of the table whose name the object's class hierarchy contains. More specific classes come
// first, so that a project node, which is also a node, is classified as a project node.
#pragma once

#include <cstdint>

#include "qrk/values/QRKObjectType.h"

namespace vyrqrk {

class CJObjectPtr;
class CStringVariant;
class CVyrConnection;

struct HierarchyClassRow {
  const char* javaClass;
  QRKObjectType::eQRKObjectType code;
};

inline constexpr HierarchyClassRow kHierarchyClasses[] = {
    {"net.vyr.Tolvex.ServerNode", QRKObjectType::eServerNode},
    {"net.vyr.Tolvex.ProjectNode", QRKObjectType::eProjectNode},
    {"net.vyr.Tolvex.ref.ObjectMoniker", QRKObjectType::eObjectMoniker},
    {"net.vyr.Tolvex.PropertyKey", QRKObjectType::ePropertyKey},
    {"net.vyr.Tolvex.Node", QRKObjectType::eNode},
    {"java.lang.Object", QRKObjectType::eBaseObject},
};

// The code of a class-hierarchy text; eNone when it names none of the table's classes.
std::int32_t ClassifyHierarchy(const CStringVariant& hierarchy);
// The code of the remote object, its hierarchy asked once from the bridge; eNone for a handle
// on no remote object, without asking.
std::int32_t ClassifyRemoteObject(CVyrConnection* connection, const CJObjectPtr& handle);

}  // namespace vyrqrk
