// The proxy of a typed link from a node to a target named by a moniker (Java class
// "net.vyr.Tolvex.ref.Dependency"): a payload text, a type, an optional usage text, and
// properties that each node holding the dependency keeps apart. Building one needs the main
// object; without it the dependency stays invalid and nothing is sent.
#pragma once

#include <cstdint>

#include "qrk/proxies/CTolvexBaseObject.h"

namespace vyrqrk {

class CNode;
class CObjectArray;
class CObjectMoniker;
class CPropertyKey;
class CPropertyMap;

class VYRQRK_EXPORT CDependency : public CTolvexBaseObject {
 public:
  // The server's dependency types: the client passes any value through unchanged.
  enum eDependencyTypes : std::int32_t {};

  // No remote object.
  CDependency() = default;
  CDependency(const CDependency& other) = default;
  CDependency& operator=(const CDependency& other) = default;
  ~CDependency() override = default;

  // Without usage.
  CDependency(const CObjectMoniker& target, const CStringVariant& payload, eDependencyTypes type);
  // An empty usage text is the same as none.
  CDependency(const CObjectMoniker& target, const CStringVariant& payload, eDependencyTypes type,
              const CStringVariant& usage);

  CObjectMoniker GetTargetMoniker();
  CStringVariant GetPayload();
  CStringVariant GetUsage();
  // 1 when the call fails with exceptions disabled.
  eDependencyTypes GetType();

  // The dependency's properties as the node keeps them.
  CStringVariant GetProperty(const CNode& node, const CPropertyKey& key);
  // The default text for a property the node has not set.
  CStringVariant GetProperty(const CNode& node, const CPropertyKey& key,
                             const CStringVariant& defaultValue);
  // A key array of another kind gives the default map and asks nothing.
  CPropertyMap GetProperties(const CNode& node, const CObjectArray& keys);
  void SetProperty(const CNode& node, const CPropertyKey& key, const CStringVariant& value);
  void SetProperties(const CNode& node, const CPropertyMap& map);
  void RemoveProperty(const CNode& node, const CPropertyKey& key);
  void RemoveAllProperties(const CNode& node, const CObjectArray& keys);

 protected:
  friend struct ::vyrqrk::ProxyAccess;
  explicit CDependency(const CJObjectPtr& handle) : CTolvexBaseObject(handle) {}

 private:
  void Init(const CObjectMoniker& target, const CStringVariant& payload, eDependencyTypes type,
            const CStringVariant& usage);
};

}  // namespace vyrqrk
