// The value kinds of the client library: the type code that a variant carries, and the Java class
// that stands for each code on the bridge side.
#pragma once

#include <cstdint>

namespace vyrqrk {
namespace QRKObjectType {

enum eQRKObjectType : std::int32_t {
  eNone = 0,
  eUnsetResult = 1,
  eBool = 2,
  eInt = 3,
  eInt64 = 4,
  eNode = 5,
  eDependency = 6,
  eBranchNode = 7,
  eChangeSetNode = 8,
  eInt64Time = 9,
  eBaseObject = 10,
  eNodeCollection = 11,
  eNodeGenerator = 12,
  eObjectArray = 13,
  eObjectMoniker = 14,
  eProjectNode = 15,
  ePropertyKey = 16,
  ePropertyMap = 17,
  eServerNode = 18,
  eString = 19,
  eStringArray = 20,
  eUserAuthentication = 21,
  eVariantArray = 22,
  eVariantPair = 23,
  eDelimiter = 24,
  eVoid = 25,
  eReserved = 26,
};

constexpr std::int32_t kCount = 27;

struct ObjectTypeInfo {
  eQRKObjectType code;
  // The Java class of the code; "" where no class stands for it.
  const char* javaClass;
  // Whether a variant of the code holds a handle on a remote object.
  bool remoteHandle;
};

// Indexed by code.
extern const ObjectTypeInfo kObjectTypes[kCount];

bool IsValidCode(std::int32_t code);
// "" for a code outside 0-26.
const char* GetJavaClassName(std::int32_t code);
bool HoldsRemoteHandle(std::int32_t code);

}  // namespace QRKObjectType
}  // namespace vyrqrk
