// The proxy of a node of the asset server's tree (Java class "net.vyr.Tolvex.Node" or a subclass):
// a file, folder, label, link, user, version, history or trash-can entry. Every method is one or
// a few bridge calls on the Java node; a node without remote object fails each of them with 314
// before anything is sent. Navigation results are new proxies; copies share the Java node.
#pragma once

#include <cstdint>

#include "qrk/proxies/CTolvexBaseObject.h"

namespace vyrqrk {

class CObjectArray;
class CProjectNode;
class CPropertyKey;
class CPropertyMap;
class CVariantArray;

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
};

}  // namespace vyrqrk
