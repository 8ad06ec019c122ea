#include "qrk/values/QRKObjectType.h"

namespace vyrqrk {
namespace QRKObjectType {

const ObjectTypeInfo kObjectTypes[kCount] = {
    {eNone, "", false},
    {eUnsetResult, "", false},
    {eBool, "java.lang.Boolean", false},
    {eInt, "java.lang.Integer", false},
    {eInt64, "java.lang.Long", false},
    {eNode, "net.vyr.Tolvex.Node", true},
    {eDependency, "net.vyr.Tolvex.ref.Dependency", true},
    {eBranchNode, "net.vyr.Tolvex.BranchNode", false},
    {eChangeSetNode, "net.vyr.Tolvex.ChangeSetNode", false},
    {eInt64Time, "", false},
    {eBaseObject, "java.lang.Object", true},
    {eNodeCollection, "net.vyr.Tolvex.collections.NodeCollection", true},
    {eNodeGenerator, "net.vyr.Tolvex.collections.NodeGenerator", true},
    {eObjectArray, "java.util.List", false},
    {eObjectMoniker, "net.vyr.Tolvex.ref.ObjectMoniker", true},
    {eProjectNode, "net.vyr.Tolvex.ProjectNode", true},
    {ePropertyKey, "net.vyr.Tolvex.PropertyKey", true},
    {ePropertyMap, "net.vyr.Tolvex.PropertyMap", true},
    {eServerNode, "net.vyr.Tolvex.ServerNode", true},
    {eString, "java.lang.String", false},
    {eStringArray, "java.util.List", false},
    {eUserAuthentication, "net.vyr.Tolvex.UserAuthentification", true},
    {eVariantArray, "java.util.List", false},
    {eVariantPair, "", false},
    {eDelimiter, "", false},
    {eVoid, "java.lang.Void", false},
    {eReserved, "", false},
};

bool IsValidCode(std::int32_t code) { return code >= 0 && code < kCount; }

const char* GetJavaClassName(std::int32_t code) {
  return IsValidCode(code) ? kObjectTypes[code].javaClass : "";
}

bool HoldsRemoteHandle(std::int32_t code) {
  return IsValidCode(code) && kObjectTypes[code].remoteHandle;
}

}  // namespace QRKObjectType
}  // namespace vyrqrk
