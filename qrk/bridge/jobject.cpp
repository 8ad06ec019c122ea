#include "qrk/bridge/jobject.h"

#include <utility>

#include "platform/heap.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {

// ---- jobject

jobject::~jobject() = default;

void jobject::SetIds(std::int64_t objectId, std::int32_t sessionId, std::int64_t projectId) {
  CAutoLock lock(this);
  m_objectId = objectId;
  m_sessionId = sessionId;
  m_projectId = projectId;
}

std::int64_t jobject::AddRef() {
  CAutoLock lock(this);
  if (!m_hasCounter) {
    m_hasCounter = true;
    m_count = 0;
  }
  return ++m_count;
}

std::int64_t jobject::Release() {
  ObjectInfo released;
  {
    CAutoLock lock(this);
    if (!m_hasCounter) return 0;
    if (m_count > 0) --m_count;
    if (m_count > 0) return m_count;
    m_hasCounter = false;
    if (m_objectId == 0) return 0;
    released.sessionId = m_sessionId;
    released.objectId = m_objectId;
    released.projectId = m_projectId;
  }
  // Queued after the record's lock is given back, with the connection manager's lock before the
  // queue's, the order every command writer keeps. The queue needs no connection, so none is
  // asked for: a handle released in a destructor never makes one nor waits for a bridge.
  try {
    if (CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance()) {
      manager->AddToBulkRelease(released);
    } else if (CBulkReleaseManager* queue = CBulkReleaseManager::GetActive()) {
      queue->Add(released);
    }
  } catch (...) {
    // A handle release never fails: a refused record loses only the remote release, which the
    // bridge reclaims with the session.
  }
  return 0;
}

std::int64_t jobject::GetRefCount() {
  CAutoLock lock(this);
  return m_hasCounter ? m_count : 0;
}

void jobject::ResetForReuse() {
  CAutoLock lock(this);
  m_sessionId = -1;
  m_objectId = 0;
  m_projectId = 0;
  if (m_hasCounter && m_count > 0) --m_count;
}

// ---- CJObjectPtr

CJObjectPtr::CJObjectPtr() : m_p(CObjectPool::GetInstance().Take()) { m_p->AddRef(); }

CJObjectPtr::CJObjectPtr(std::int64_t objectId, std::int32_t sessionId, std::int64_t projectId)
    : m_p(CObjectPool::GetInstance().Take()) {
  m_p->SetIds(objectId, sessionId, projectId);
  m_p->AddRef();
}

CJObjectPtr::CJObjectPtr(const CJObjectPtr& other) : m_p(other.m_p) {
  if (m_p != nullptr) m_p->AddRef();
}

CJObjectPtr::CJObjectPtr(CJObjectPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }

CJObjectPtr& CJObjectPtr::operator=(const CJObjectPtr& other) {
  CopyFrom(other.m_p);
  return *this;
}

CJObjectPtr& CJObjectPtr::operator=(CJObjectPtr&& other) noexcept {
  if (this != &other) {
    ReleaseInternal();
    m_p = other.m_p;
    other.m_p = nullptr;
  }
  return *this;
}

CJObjectPtr::~CJObjectPtr() { ReleaseInternal(); }

void CJObjectPtr::AddRefInternal() {
  if (m_p != nullptr) m_p->AddRef();
}

void CJObjectPtr::ReleaseInternal() noexcept {
  jobject* record = m_p;
  m_p = nullptr;
  if (record == nullptr) return;
  if (record->Release() == 0) CObjectPool::GetInstance().Return(record);
}

void CJObjectPtr::CopyFrom(jobject* p) {
  if (p == m_p) return;
  if (p != nullptr) p->AddRef();
  ReleaseInternal();
  m_p = p;
}

jobject* CJObjectPtr::Detach() noexcept { return std::exchange(m_p, nullptr); }

void CJObjectPtr::Swap(CJObjectPtr& other) noexcept { std::swap(m_p, other.m_p); }

// ---- CObjectPool

CObjectPool& CObjectPool::GetInstance() {
  static CObjectPool* const pool = new CObjectPool();
  return *pool;
}

CObjectPool::CObjectPool(std::int32_t capacity)
    : m_capacity(capacity < 0 ? 0 : capacity), m_free(new jobject*[m_capacity > 0 ? m_capacity : 1]) {}

namespace {

// Process exit shuts the pool down; handles of static objects destroyed after this one return
// their records later, and the last of them empties the pool.
struct PoolShutdownAtExit {
  ~PoolShutdownAtExit() { CObjectPool::GetInstance().Shutdown(); }
} g_poolShutdownAtExit;

}  // namespace

CObjectPool::~CObjectPool() {
  Clear();
  delete[] m_free;
}

void CObjectPool::Shutdown() {
  CAutoLock lock(this);
  m_shutdownRequested = true;
  if (m_stats.handedOut <= 0) Clear();
}

void CObjectPool::Clear() {
  CAutoLock lock(this);
  for (std::int32_t i = 0; i <= m_top; ++i) {
    delete m_free[i];
    m_free[i] = nullptr;
  }
  m_top = -1;
}

jobject* CObjectPool::Take() {
  jobject* record = nullptr;
  {
    CAutoLock lock(this);
    ++m_stats.handedOut;
    if (m_stats.handedOut > m_handedOutPeak) m_handedOutPeak = m_stats.handedOut;
    if (m_top >= 0) {
      record = m_free[m_top--];
      ++m_stats.reused;
    } else {
      ++m_stats.created;
    }
  }
  if (record == nullptr) record = new jobject();
  record->ResetForReuse();
  return record;
}

void CObjectPool::Return(jobject* record) {
  if (record == nullptr) return;
  record->AddRef();  // an idle pooled record holds one count, which Take takes away again
  bool compact = false;
  {
    CAutoLock lock(this);
    --m_stats.handedOut;
    if (m_top + 1 < m_capacity) {
      m_free[++m_top] = record;
    } else {
      ++m_stats.discarded;
      delete record;
    }
    if (m_handedOutPeak - m_stats.handedOut >= kCompactAfterReturns) {
      m_handedOutPeak = m_stats.handedOut;
      compact = true;
    }
    if (m_shutdownRequested && m_stats.handedOut <= 0) {
      Clear();
      return;
    }
  }
  if (compact) HeapCompact(GetProcessHeap(), 0);
}

bool CObjectPool::CompactAfterReturns() {
  {
    CAutoLock lock(this);
    if (m_handedOutPeak <= m_stats.handedOut) return false;
    m_handedOutPeak = m_stats.handedOut;
  }
  HeapCompact(GetProcessHeap(), 0);
  return true;
}

CObjectPool::Statistics CObjectPool::GetStatistics() {
  CAutoLock lock(this);
  Statistics stats = m_stats;
  stats.stored = m_top + 1;
  stats.shutdownRequested = m_shutdownRequested;
  return stats;
}

}  // namespace vyrqrk
