/*
 * Walks a remote node collection through a cache of node handles. A read (ReadNode) or a step
 * (GotoNext) looks at the position in the cache; where the cache is used up and was not the last
 * batch, FetchBatch runs an executor on the connection that refills it. The position is an index
 * into the current batch, not into the collection, and kEnd marks a finished walk. Reads and steps
 * hold the iterator's lock, since both can refill the cache. The destructor sends a close only if
 * the position is not kEnd and no other holder is left.
 */
#include <utility>
#include <vector>

#include "qrk/bridge/CINT64Array.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CNodeExecutors.h"
#include "qrk/proxies/CNodeExecutors.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/RemoteValueSupport.h"

namespace vyrqrk {

// An index equal to Count() with lastBatch false means a batch still to be fetched. A new cache (0
// of 0) is in that state, so the first read or step fetches.
struct CNodeCollectionIterator::BatchCache {
  std::vector<CJObjectPtr> handles;
  std::int32_t index = 0;
  bool lastBatch = false;

  std::int32_t Count() const { return static_cast<std::int32_t>(handles.size()); }
};

namespace {

constexpr int kMsgIteratorNotInitialized = 35;
constexpr int kDescIteratorNotInitialized = 92;

const CVyrJniMethod<CINT64Array*>& NextIteratorElementsMethod() {
  static const CVyrJniMethod<CINT64Array*> method(
      "nextIteratorElements", "IJLnet.vyr.Tolvex.collections.NodeIterator;I");
  return method;
}
const CVyrJniVoidMethod& CloseMethod() {
  static const CVyrJniVoidMethod method("close", "");
  return method;
}

// The index against a count as the position tests compare it: -1 lies beyond any count.
bool Beyond(std::int32_t index, std::int32_t count) {
  // As unsigned, -1 becomes 4294967295, so Beyond(-1, 50) is true, while Beyond(50, 50) is false:
  // one past the batch is not yet the end.
  return static_cast<std::uint32_t>(index) > static_cast<std::uint32_t>(count);
}

class CNodeCollectionIteratorGetNextElements : public CNodeBaseExecutor {
 public:
  explicit CNodeCollectionIteratorGetNextElements(std::vector<CJObjectPtr>& handles)
      : m_handles(handles) {}
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    // Flag and handles are reset before the bridge call, so a call that throws or returns null
    // leaves no nodes and no further batch.
    m_lastBatch = true;
    m_handles.clear();
    const CJObjectPtr& iterator = ProxyAccess::Handle(*proxy);
    const std::int32_t sessionId = iterator->GetSessionId();
    const std::int64_t projectId = iterator->GetProjectId();
    std::unique_ptr<CINT64Array> ids(CallStaticMethod(
        connection, NextIteratorElementsMethod(), JavaClassName(JavaClass::eQRKHelper),
        CVyrJniVariant(sessionId), CVyrJniVariant(projectId), CVyrJniVariant(iterator),
        CVyrJniVariant(CNodeCollectionIterator::kBatchSize)));
    if (!ids) return;
    for (const std::int64_t id : ids->GetValues()) m_handles.emplace_back(id, sessionId, projectId);
    // A full batch cannot tell whether more nodes follow: 50 ids call for another fetch, 49 end
    // the walk, and a collection of exactly 100 nodes needs a third fetch, which brings none.
    if (ids->GetValues().size() >= static_cast<std::size_t>(CNodeCollectionIterator::kBatchSize)) {
      m_lastBatch = false;
    }
  }
  bool IsLastBatch() const { return m_lastBatch; }

 private:
  std::vector<CJObjectPtr>& m_handles;
  bool m_lastBatch = true;
};

class CNodeCollectionIteratorClose : public CNodeBaseExecutor {
 public:
  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    // Held by reference, so that this method adds no holder to the count tested below.
    const CJObjectPtr& iterator = ProxyAccess::Handle(*proxy);
    jobject* record = iterator.GetJObjectRef();
    CAutoLock lock(record);
    // Another copy still walks the Java iterator.
    if (record->GetObjectId() == 0 || record->GetRefCount() != 1) return;
    record->CallMethod(connection, CloseMethod());
  }
};

}  // namespace

CNodeCollectionIterator::CNodeCollectionIterator() : m_cache(std::make_unique<BatchCache>()) {}

CNodeCollectionIterator::CNodeCollectionIterator(std::int32_t index)
    : m_cache(std::make_unique<BatchCache>()) {
  m_cache->index = index;
}

CNodeCollectionIterator::CNodeCollectionIterator(const CJObjectPtr& handle)
    : CTolvexBaseObject(handle), m_cache(std::make_unique<BatchCache>()) {}

CNodeCollectionIterator::CNodeCollectionIterator(const CNodeCollectionIterator& other)
    : CTolvexBaseObject(other) {
  CAutoLock lock(const_cast<CNodeCollectionIterator*>(&other));
  // The copy gets its own handles and index: a later step of one iterator does not move the other.
  m_cache = std::make_unique<BatchCache>(*other.m_cache);
}

CNodeCollectionIterator& CNodeCollectionIterator::operator=(const CNodeCollectionIterator& other) {
  if (this == &other) return *this;
  CAutoLock lock(this);
  CAutoLock otherLock(const_cast<CNodeCollectionIterator*>(&other));
  // The copy is made before anything changes, so a failure here leaves this iterator as it was.
  // After the swap it holds the old state, and its destructor closes the old remote iterator if
  // that was the last holder.
  CNodeCollectionIterator copy(other);
  Swap(copy);
  return *this;
}

void CNodeCollectionIterator::Swap(CNodeCollectionIterator& other) {
  if (this == &other) return;
  CTolvexBaseObject::Swap(other);
  CAutoLock lock(this);
  CAutoLock otherLock(&other);
  std::swap(m_cache, other.m_cache);
}

CNodeCollectionIterator::~CNodeCollectionIterator() {
  try {
    CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
    // The close is no call of the host's: the error of the walk that the host reads after the
    // iterator is gone (a failed step, a failed read of a node) must survive it.
    const CVyrException earlier =
        handler != nullptr ? handler->GetLastException() : CVyrException();
    // The inner try keeps a failed close from skipping the restore of the earlier error below.
    try {
      if (IsValid() && CVyrConnectionManager::GetInstance() != nullptr) {
        CNodeCollectionIteratorClose executor;
        static const CStringVariant context(
            "CNodeCollectionIterator::~CNodeCollectionIterator()\n");
        ExceptionFrameworkConnection(context, &executor);
      }
    } catch (...) {
      // A destructor reports nothing further: the failure is the thread's last error.
    }
    if (handler != nullptr) handler->RestoreLastException(earlier);
  } catch (...) {
  }
  // The cached handles go with the cache.
}

bool CNodeCollectionIterator::IsValidNow() const {
  auto* self = const_cast<CNodeCollectionIterator*>(this);
  CAutoLock lock(self);
  // The base test is called by its qualified name: a plain IsValid() would dispatch to the
  // override, which calls this method again without end. IsEqual already holds the lock here, so
  // one thread must be able to take it twice.
  return self->CTolvexBaseObject::IsValid() && m_cache->index != kEnd;
}

bool CNodeCollectionIterator::IsValid() { return IsValidNow(); }

// Also a position at the end of the last batch is done: no read goes past the cache.
bool CNodeCollectionIterator::IsDone() const {
  const std::int32_t count = m_cache->Count();
  if (Beyond(m_cache->index, count)) return true;
  return m_cache->lastBatch && m_cache->index >= count;
}

bool CNodeCollectionIterator::HasMoreElements() const {
  const std::int32_t count = m_cache->Count();
  // Callers rule out kEnd first: an end iterator with an empty cache has index -1, count 0 and
  // lastBatch false, which this test would take for a batch to fetch.
  return !m_cache->lastBatch && (m_cache->index >= count || count == 0);
}

void CNodeCollectionIterator::FetchBatch(const CStringVariant& context) {
  CNodeCollectionIteratorGetNextElements executor(m_cache->handles);
  ExceptionFrameworkConnection(context, &executor);
  m_cache->index = 0;
  m_cache->lastBatch = executor.IsLastBatch();
}

template <class Node>
Node CNodeCollectionIterator::ReadNode(const CStringVariant& context, const char16_t* location) {
  CAutoLock lock(this);
  if (IsDone()) return Node();
  if (HasMoreElements()) {
    FetchBatch(context);
    // The fetch may bring nothing, as for an empty collection. Index 0 of 0 in a last batch is
    // then done, and without this test handles[0] would be read from an empty vector.
    if (IsDone()) return Node();
  }
  Node node;
  if (!ProxyAccess::Bind(node, m_cache->handles[static_cast<std::size_t>(m_cache->index)])) {
    CVyrInternalQRKException failure(kMsgIteratorNotInitialized, kDescIteratorNotInitialized,
                                     Vyr::CVyrBSTR(location),
                                     RemoteValue::kInitializationFailedCode);
    CVyrExceptionHandler::GetInstance()->MapInternalQRKException(failure, false, false);
    return Node();
  }
  return node;
}

CNode CNodeCollectionIterator::GetNode() {
  static const CStringVariant context("CNodeCollectionIterator::GetNode()\n");
  return ReadNode<CNode>(
      context,
      u"vyrqrk::CInitializationFailedException:\nCNodeCollectionIterator::GetNode()\n");
}

CProjectNode CNodeCollectionIterator::GetProjectNode() {
  static const CStringVariant context("CNodeCollectionIterator::GetProjectNode()\n");
  return ReadNode<CProjectNode>(
      context,
      u"vyrqrk::CInitializationFailedException:\nCNodeCollectionIterator::GetProjectNode()\n");
}

CProjectNode CNodeCollectionIterator::GetProjectObject() { return GetProjectNode(); }

// A step moves past the node the position names. A batch still to be fetched (a fresh iterator,
// or one just past a full batch) is fetched first, and a step off the end of a full batch fetches
// the next one at once: so the walk neither repeats the first node of a batch nor offers an
// empty node after the last one.
void CNodeCollectionIterator::GotoNext() {
  CAutoLock lock(this);
  if (m_cache->index == kEnd) return;
  static const CStringVariant context("CNodeCollectionIterator::GotoNext()\n");
  if (HasMoreElements()) FetchBatch(context);
  const std::int32_t count = m_cache->Count();
  // With 30 nodes in the last batch the step from index 29 goes to kEnd, not to 30. An empty last
  // batch also ends here, since 0 >= -1.
  if (m_cache->lastBatch && m_cache->index >= count - 1) {
    m_cache->index = kEnd;
    return;
  }
  if (count != 0 && m_cache->index < count) ++m_cache->index;
  if (m_cache->index >= count) {
    FetchBatch(context);
    // For a collection of exactly 50 nodes the step from index 49 fetches an empty batch. Going to
    // kEnd now makes the iterator equal to an end iterator before the next read.
    if (m_cache->lastBatch && m_cache->Count() == 0) m_cache->index = kEnd;
  }
}

bool CNodeCollectionIterator::IsEqual(const CNodeCollectionIterator& other) const {
  auto* self = const_cast<CNodeCollectionIterator*>(this);
  auto* that = const_cast<CNodeCollectionIterator*>(&other);
  CAutoLock lock(self);
  CAutoLock otherLock(that);
  const bool valid = IsValidNow();
  const bool otherValid = other.IsValidNow();
  if (!valid && !otherValid) return true;
  if (m_cache->index == kEnd && other.m_cache->index == kEnd) return true;
  // One valid and one finished iterator differ, which keeps a loop against an end iterator
  // running.
  if (valid != otherValid) return false;
  if (GetHandle()->GetObjectId() != other.GetHandle()->GetObjectId()) return false;
  if (m_cache->index != other.m_cache->index) return false;
  const std::int32_t count = m_cache->Count();
  if (count != other.m_cache->Count()) return false;
  if (m_cache->index >= count) return true;
  const auto at = static_cast<std::size_t>(m_cache->index);
  // Two copies can stand at the same index of different full batches, say at 10 in the first and
  // 10 in the second; the node's id tells them apart.
  return m_cache->handles[at]->GetObjectId() == other.m_cache->handles[at]->GetObjectId();
}

}  // namespace vyrqrk
