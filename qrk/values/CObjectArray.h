// The client library's list of server objects of one kind. It keeps the handles of the remote
// objects, not proxies, and builds a proxy of the asked class on each read. The first valid object
// added fixes the kind (an object-type code); objects of another kind are ignored until Clear.
#pragma once

#include <cstdint>
#include <memory>

#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CLockable.h"
#include "qrk/values/CFastArray.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class CDependency;
class CNode;
class CObjectMoniker;
class CProjectNode;
class CPropertyKey;
class CServerNode;
class CStringVariant;
class CTolvexBaseObject;

class VYRQRK_EXPORT CObjectArray : public CLockable {
 public:
  CObjectArray();
  // Under the other array's lock: its kind and its handles, each with a reference of its own.
  CObjectArray(const CObjectArray& other);
  ~CObjectArray() override;
  CObjectArray& operator=(const CObjectArray& other);
  // Without locking.
  void Swap(CObjectArray& other) noexcept;

  // The static type of the argument decides the kind: a project node passed as a node counts as
  // a node, any proxy passed as a CTolvexBaseObject as a plain proxy.
  void Add(const CTolvexBaseObject& object);
  void Add(const CNode& node);
  void Add(const CObjectMoniker& moniker);
  void Add(const CDependency& dependency);
  void Add(const CProjectNode& projectNode);
  void Add(const CPropertyKey& key);
  void Add(const CServerNode& serverNode);

  std::int32_t GetType() const;
  std::int32_t GetSize() const;
  std::int32_t Size() const { return GetSize(); }
  std::int32_t GetLength() const { return GetSize(); }
  // Releases the handles; the kind becomes 0 again, the storage stays.
  void Clear();

  // Proxies of the element; a kind the getter does not read gives a proxy without remote object,
  // an index out of range the same after reporting code 324.
  CTolvexBaseObject Get(std::int32_t index) const;
  CTolvexBaseObject GetTolvexBaseObject(std::int32_t index) const;
  CTolvexBaseObject operator[](std::int32_t index) const;
  CNode GetNode(std::int32_t index) const;
  CObjectMoniker GetObjectMoniker(std::int32_t index) const;
  CDependency GetDependency(std::int32_t index) const;
  CProjectNode GetProjectNode(std::int32_t index) const;
  CPropertyKey GetPropertyKey(std::int32_t index) const;
  CServerNode GetServerNode(std::int32_t index) const;

  // A shorter array is less; equal lengths compare the elements' proxies in order.
  bool operator<(const CObjectArray& other) const;
  bool operator>(const CObjectArray& other) const;

  // A new Java list of the elements in the bridge process; an empty array sends nothing and
  // gives a proxy without remote object.
  CTolvexBaseObject ToJavaList();

 protected:
  friend struct ObjectArrayAccess;
  // Appends a handle as it is, without kind or validity check (null appends a handle without
  // record).
  void Add(jobject* record);
  void Add(const CJObjectPtr& handle);
  void SetType(std::int32_t type) { m_type = type; }

 private:
  class Getter;
  void Add(const CTolvexBaseObject& object, std::int32_t type);
  template <class Proxy>
  Proxy Read(const Getter& getter, std::int32_t index) const;
  // The handle of an element, read without the kind filter of the getters.
  CJObjectPtr HandleAt(std::int32_t index) const;
  void ThrowGeneralException(const CStringVariant& context) const;
  CObjectArray* Self() const { return const_cast<CObjectArray*>(this); }

  std::int32_t m_type = 0;
  std::unique_ptr<CFastArray<CJObjectPtr>> m_impl;
};

// Inside the library: the conversion of remote lists fills arrays through the protected members.
struct ObjectArrayAccess {
  static void SetType(CObjectArray& array, std::int32_t type) { array.SetType(type); }
  static void Add(CObjectArray& array, const CJObjectPtr& handle) { array.Add(handle); }
  // The element's handle whatever the array's kind.
  static CJObjectPtr Handle(const CObjectArray& array, std::int32_t index) {
    return array.HandleAt(index);
  }
};

}  // namespace vyrqrk
