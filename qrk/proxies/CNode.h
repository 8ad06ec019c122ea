// The proxy of a node of the asset server's tree (Java class "net.vyr.Tolvex.Node" or a subclass):
// a file, folder, label, link, user, version, history or trash-can entry. Every method is one or
// a few bridge calls on the Java node; a node without remote object fails each of them with 314
// before anything is sent. Navigation results are new proxies; copies share the Java node.
#pragma once

#include <cstdint>

#include "qrk/proxies/CDependency.h"
#include "qrk/proxies/CTolvexBaseObject.h"

namespace vyrqrk {

class CInt64Time;
class CNodeCollection;
class CObjectArray;
class CObjectMoniker;
class COutputStream;
class CProjectNode;
class CPropertyKey;
class CPropertyMap;
class CVariantArray;

// How a file node's local copy and the server's version compare in time.
enum eFileComparison {
  eFileLocalNewer = 0,
  eFileServerNewer = 1,  // also when there is no local copy
  eFileEqual = 2,
  eFileUndetermined = 3,  // a local copy whose time the bridge does not report
};

class VYRQRK_EXPORT CNode : public CTolvexBaseObject {
 public:
  // No remote object.
  CNode();
  CNode(const CNode& other);
  CNode& operator=(const CNode& other);
  ~CNode() override;

  // Identity: the server's equality of the two Java nodes.
  bool Equals(const CNode& other) const;
  bool operator==(const CNode& other) const;
  bool operator!=(const CNode& other) const;

  // Navigation. A missing child is a node without remote object and no error; the parent of a
  // root is an error (316).
  CNode GetChild(const CStringVariant& name) const;
  // -1 on failure.
  std::int32_t GetChildCount() const;
  CNode GetParent() const;
  CProjectNode GetProjectNode() const;
  CNode GetHistoryFolder() const;
  // The flag goes to the server as it is; its answer comes back.
  bool UpdateIfNeeded(bool flag) const;

  virtual CStringVariant GetName() const;
  CStringVariant GetDisplayName() const;
  // The server path after its first component (and after a leading "Workspace" component).
  CStringVariant GetPath() const;
  CStringVariant GetLocalPath() const;
  // -1 on failure.
  std::int32_t GetFlags() const;
  // Sizes that are not positive ask for 256.
  CStringVariant GetPreviewURL(std::int32_t width, std::int32_t height);

  // Type and state tests: false when the node is of none of the classes asked about.
  bool IsFile() const;
  bool IsFolder() const;
  bool IsLabel() const;
  bool IsLink() const;
  bool IsUser() const;
  bool IsUserGroup() const;
  bool IsVersion() const;
  bool IsVersionControlFile() const;
  bool IsVersionControlFolder() const;
  bool IsVirtual() const;
  bool IsAbstractAsset() const;
  bool IsDeletedItem() const;
  bool IsHistory() const;
  bool IsTrashcanFolder() const;
  bool IsSystemObject() const;
  bool IsCheckedOut() const;
  bool IsLocked() const;
  bool IsRestorable() const;

  // Properties, read as text; "" when absent (or the server's answer for a default). The bool
  // forms read through inheritance (true) or directly (false); the int forms pass key flags.
  CStringVariant GetProperty(const CStringVariant& name) const;
  CStringVariant GetProperty(const CStringVariant& name, const CStringVariant& defaultValue) const;
  // The default as UTF-8.
  CStringVariant GetProperty(const CStringVariant& name, const char* defaultValue) const;
  CStringVariant GetProperty(const CStringVariant& name, bool inherit) const;
  CStringVariant GetProperty(const CStringVariant& name, const CStringVariant& defaultValue,
                             bool inherit) const;
  CStringVariant GetProperty(const CStringVariant& name, std::int32_t flags) const;
  CStringVariant GetProperty(const CStringVariant& name, const CStringVariant& defaultValue,
                             std::int32_t flags) const;
  CStringVariant GetProperty(const CPropertyKey& key) const;
  CStringVariant GetProperty(const CPropertyKey& key, const CStringVariant& defaultValue) const;
  // The property "Vyr_VersionNumber" as a number.
  std::int64_t GetVersionNumber() const;

  // Whether the server took the write; the two-argument form writes with key flags 17.
  bool SetProperty(const CStringVariant& name, const CStringVariant& value);
  bool SetProperty(const CStringVariant& name, const CStringVariant& value, std::int32_t flags);
  bool SetProperty(const CPropertyKey& key, const CStringVariant& value);
  bool RemoveProperty(const CPropertyKey& key);
  void FlushProperty(const CPropertyKey& key);
  // The array holds property keys.
  void FlushProperties(const CVariantArray& keys);
  void FlushAllProperties();

  // The properties of the given keys (an array of property keys, else an empty map without a
  // bridge call), or every custom property.
  CPropertyMap GetProperties(CObjectArray& keys) const;
  CPropertyMap GetProperties(const CVariantArray& keys) const;
  CPropertyMap GetProperties() const;

  // Streamed properties and local copies. The two texts go to the bridge in the caller's order:
  // the property's name, then the path of the local file it is copied to or from.
  bool GetStreamedProperty(const CStringVariant& name, const CStringVariant& localPath) const;
  // Without a connection nothing is written and the answer is false.
  bool SetStreamedProperty(const CStringVariant& name, const CStringVariant& localPath);
  // A stream into the property, bound to a use of the calling thread's connection until it is
  // closed; written and closed on this thread. Without a stream the use is given back.
  COutputStream GetPropertyOutputStream(const CPropertyKey& key) const;
  bool ExistsLocalCopy() const;
  // -1 on failure.
  std::int64_t GetLocalFileSize() const;
  // Not valid without a local copy.
  CInt64Time GetLocalModificationTime() const;
  eFileComparison CompareLocalAndServerTime() const;

 protected:
  friend struct ProxyAccess;
  explicit CNode(jobject* record);
  explicit CNode(const CJObjectPtr& handle);

  // The const methods run their executors on the node as the runners take it.
  CNode* Self() const { return const_cast<CNode*>(this); }

 private:
  CNode GetChildInternal(const CStringVariant& name) const;
  CNode GetParentInternal() const;
  bool UpdateIfNeededInternal(bool flag) const;
  CStringVariant GetPropertyInternal(const CStringVariant& name) const;
  // The cores of ExistsLocalCopy and GetLocalModificationTime, without the node's lock.
  bool ExistsLocalCopyInternal() const;
  CInt64Time GetLocalModificationTimeInternal() const;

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
