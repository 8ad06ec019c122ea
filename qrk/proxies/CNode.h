// The proxy of a node of the asset server's tree (Java class "net.vyr.Tolvex.Node" or a subclass).
#pragma once

#include "qrk/proxies/CDependency.h"
#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class CNodeCollection;
class CObjectArray;
class CObjectMoniker;

class VYRQRK_EXPORT CNode : public CTolvexBaseObject {
  VYRQRK_REMOTE_PROXY_MEMBERS(CNode, CTolvexBaseObject)

  // ---- the node's dependencies: typed links to targets named by monikers
 public:
  bool AddDependency(const CDependency& dependency);
  // Builds the dependency first (without usage, or with it when not empty), then adds it.
  bool AddDependency(const CObjectMoniker& target, const CStringVariant& payload,
                     CDependency::eDependencyTypes type);
  bool AddDependency(const CObjectMoniker& target, const CStringVariant& payload,
                     CDependency::eDependencyTypes type, const CStringVariant& usage);
  // False, and nothing sent, for an array of anything but dependencies.
  bool AddDependencies(const CObjectArray& dependencies);
  bool RemoveDependency(const CDependency& dependency);
  bool RemoveDependencies(const CObjectArray& dependencies);
  bool RemoveAllDependencies();
  // The dependencies themselves, narrowed by usage, by type, by both (type first) or not at all.
  CObjectArray GetDependencies(const CStringVariant& usage) const;
  CObjectArray GetDependencies(CDependency::eDependencyTypes type) const;
  CObjectArray GetDependencies(const CStringVariant& usage,
                               CDependency::eDependencyTypes type) const;
  CObjectArray GetDependencies() const;
  // The nodes the dependencies lead to, walked in batches.
  CNodeCollection GetDependenciesResolved(const CStringVariant& usage) const;
  CNodeCollection GetDependenciesResolved(CDependency::eDependencyTypes type) const;
  CNodeCollection GetDependenciesResolved(const CStringVariant& usage,
                                          CDependency::eDependencyTypes type) const;
  CNodeCollection GetDependenciesResolved() const;

 private:
  // filter: 1 usage, 2 type, 3 none, 4 type then usage.
  CObjectArray QueryDependencies(std::int32_t filter, const CStringVariant& usage,
                                 CDependency::eDependencyTypes type) const;
  CNodeCollection QueryDependenciesResolved(std::int32_t filter, const CStringVariant& usage,
                                            CDependency::eDependencyTypes type) const;
};

}  // namespace vyrqrk
