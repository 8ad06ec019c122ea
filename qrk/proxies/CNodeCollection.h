// The proxy of a collection of nodes in the bridge process (Java class
// "net.vyr.Tolvex.collections.NodeCollection") and of an iterator over it. A collection is walked
// one way only: node by node with an iterator (Begin), or by the nodes' properties in batches
// (GetProperties, GetNextProperties); the first way used fixes it, and the other then fails with
// code 325. The iterator asks the bridge for the object ids of up to 50 nodes at once and serves
// them from its cache.
#pragma once

#include <cstdint>
#include <memory>

#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CTolvexBaseObject.h"

// The Windows headers map GetObject to its A or W form. The member keeps the name that those
// headers give it in the exported symbol (GetObjectA) and is called GetObject everywhere.
#pragma push_macro("GetObject")
#undef GetObject

namespace vyrqrk {

class CNodeCollection;
class CProjectNode;
class CVariantArray;

class VYRQRK_EXPORT CNodeCollectionIterator : public CTolvexBaseObject {
 public:
  // Nodes asked of the bridge at once; a smaller batch is the last.
  static constexpr std::int32_t kBatchSize = 50;
  // The index of an iterator at the end.
  static constexpr std::int32_t kEnd = -1;

  // Index 0, no nodes, no remote iterator.
  CNodeCollectionIterator();
  // Shares the remote iterator and copies the cached nodes and the position.
  CNodeCollectionIterator(const CNodeCollectionIterator& other);
  CNodeCollectionIterator& operator=(const CNodeCollectionIterator& other);
  // The last proxy of a remote iterator closes it.
  ~CNodeCollectionIterator() override;
  void Swap(CNodeCollectionIterator& other);

  // The node at the position, fetching the next batch when the cache is used up; an empty node
  // at the end. The position does not move.
  CNode GetNode();
  CNode operator*() { return GetNode(); }
  CNode GetObjectA() { return GetNode(); }
  CNode GetObject() { return GetNode(); }
#if defined(_WIN32)
  CNode GetObjectW() { return GetNode(); }
#endif
  CProjectNode GetProjectNode();
  CProjectNode GetProjectObject();

  // To the next node; at the end it stays there.
  void GotoNext();
  void operator++() { GotoNext(); }
  void operator++(int) { GotoNext(); }

  // By position: two iterators at the end are equal whatever they walked.
  bool IsEqual(const CNodeCollectionIterator& other) const;
  bool operator==(const CNodeCollectionIterator& other) const { return IsEqual(other); }
  bool operator!=(const CNodeCollectionIterator& other) const { return !IsEqual(other); }

  // A remote iterator and a position before the end.
  bool IsValid() override;

 private:
  friend class CNodeCollection;
  friend struct ProxyAccess;
  struct BatchCache;

  explicit CNodeCollectionIterator(std::int32_t index);
  explicit CNodeCollectionIterator(const CJObjectPtr& handle);

  bool IsDone() const;
  bool HasMoreElements() const;
  bool IsValidNow() const;
  // The next batch into the cache, at index 0.
  void FetchBatch(const CStringVariant& context);
  template <class Node>
  Node ReadNode(const CStringVariant& context, const char16_t* location);

  std::unique_ptr<BatchCache> m_cache;
};

class VYRQRK_EXPORT CNodeCollection : public CTolvexBaseObject {
 public:
  // A new empty Java collection; without a main object an invalid one and no bridge traffic.
  CNodeCollection();
  // A Java collection of the array's nodes, or of the nodes its moniker texts name.
  explicit CNodeCollection(const CVariantArray& nodes);
  // Shares the remote collection with its type and mode; a fresh property cursor.
  CNodeCollection(const CNodeCollection& other);
  CNodeCollection& operator=(const CNodeCollection& other);
  ~CNodeCollection() override;
  // Each keeps its own property cursor.
  void Swap(CNodeCollection& other);

  void SetType(std::int32_t type);
  std::int32_t GetType() const;

  CNodeCollectionIterator Begin() const;
  CNodeCollectionIterator begin() const { return Begin(); }
  CNodeCollectionIterator End() const;
  CNodeCollectionIterator end() const { return End(); }

  // The properties of all nodes at once.
  CVariantArray GetProperties(const CVariantArray& keys, bool first, bool second);
  // The properties of the next batch of at most 50 nodes; the second flag adds the link keys on
  // the first call.
  CVariantArray GetNextProperties(const CVariantArray& keys, bool first, bool second);

  // The same type and the same nodes in the same order.
  bool operator==(const CNodeCollection& other) const;
  bool operator!=(const CNodeCollection& other) const { return !(*this == other); }

 protected:
  friend struct ::vyrqrk::ProxyAccess;
  explicit CNodeCollection(const CJObjectPtr& handle);
  explicit CNodeCollection(jobject* record);

 private:
  enum eIterationMode : std::int32_t { eNotWalked = 0, eByIterator = 1, eByProperties = 2 };
  CNodeCollection* Self() const { return const_cast<CNodeCollection*>(this); }

  std::int32_t m_type = 0;
  std::int32_t m_iterationMode = eNotWalked;
  std::unique_ptr<CNodeCollectionIterator> m_propertyCursor;
};

}  // namespace vyrqrk

#pragma pop_macro("GetObject")
