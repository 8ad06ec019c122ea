#include "qrk/runtime/CVyrConnectionManager.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "foundation/VyrSystemServices.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/CVyrRefManager.h"

namespace vyrqrk {
namespace {

constexpr std::int32_t kSocketShutdownCode = 208;

std::atomic<CVyrConnectionManager*> g_instance{nullptr};

std::uint32_t CallingThread() { return Vyr::GetThreadId(); }

// A record of an earlier session than the current one: its object went with the bridge process
// that held it, and its id may name another object now.
bool OfAnotherSession(const ObjectInfo& record, std::int32_t current) {
  return record.sessionId > 0 && current > 0 && record.sessionId != current;
}

// Releases that a manager could not send before it went (its connections were lost, as when a
// start-up is cut off). The bridge keeps a session's objects across its connections, so a later
// manager of the process sends those of the session it gets; the others are dropped.
struct UndeliveredReleases {
  std::mutex mutex;
  std::vector<ObjectInfo> records;
};

UndeliveredReleases& Undelivered() {
  // Never destroyed: a manager may go at process exit, after the statics.
  static UndeliveredReleases* const undelivered = new UndeliveredReleases();
  return *undelivered;
}

}  // namespace

void CVyrConnectionManager::CreateInstance(const CStringVariant& bridgeExecutable) {
  DeleteInstance();
  g_instance.store(new CVyrConnectionManager(bridgeExecutable));
}

CVyrConnectionManager* CVyrConnectionManager::GetInstance() { return g_instance.load(); }

void CVyrConnectionManager::DeleteInstance() { delete g_instance.exchange(nullptr); }

CVyrConnectionManager::CVyrConnectionManager(const CStringVariant& bridgeExecutable)
    : m_bridgeExecutable(bridgeExecutable) {
  for (std::int32_t attempt = 1;; ++attempt) {
    m_refManager = new CVyrRefManager();
    m_refManager->AddRef();
    try {
      CVyrConnection* first = CreateConnection(CVyrConnection::kCommandConnection);
      m_freeIds.push_back(first->GetConnectionId());
      m_bulkRelease = std::make_unique<CBulkReleaseManager>(kBulkReleaseThreshold, this);
      CBulkReleaseManager::SetActive(m_bulkRelease.get());
      AdoptUndeliveredReleases();
      return;
    } catch (const CVyrInternalQRKException& e) {
      Shutdown();
      // A bridge that is still shutting down its previous session gets a few more chances; the
      // last refusal is reported rather than leaving a manager without a reference manager.
      if (e.GetCode() != kSocketShutdownCode || attempt == kConstructionAttempts) throw;
    } catch (...) {
      Shutdown();
      throw;
    }
  }
}

CVyrConnectionManager::~CVyrConnectionManager() {
  try {
    Shutdown();
  } catch (...) {
    // A destructor reports nothing; the bridge reclaims what the session held.
  }
  m_nextId = 1;
}

CVyrConnection* CVyrConnectionManager::GetConnection() {
  CAutoLock lock(this);
  if (CVyrConnection* existing = BindExisting()) return existing;
  // A thread whose connection broke in a nested call has none until its outer call ends: the
  // outer call's commands went on the broken one, and a second connection of the thread would
  // be bound over it.
  if (m_threadConnections.count(CallingThread()) != 0) return nullptr;
  if (static_cast<std::int32_t>(m_pool.size()) >= m_maximum) return nullptr;
  CVyrConnection* created = CreateConnection(CVyrConnection::kCommandConnection);
  Bind(created);
  return created;
}

CVyrConnection* CVyrConnectionManager::GetExistingConnection() {
  CAutoLock lock(this);
  return BindExisting();
}

CVyrConnection* CVyrConnectionManager::BindExisting() {
  auto bound = m_threadConnections.find(CallingThread());
  if (bound != m_threadConnections.end()) {
    if (bound->second.dropped) return nullptr;
    ++bound->second.useCount;
    return bound->second.connection;
  }
  while (!m_freeIds.empty()) {
    const std::int32_t id = m_freeIds.back();
    m_freeIds.pop_back();
    auto pooled = m_pool.find(id);
    if (pooled == m_pool.end()) return nullptr;
    // One that its bridge closed while it was idle is replaced before anything is written on
    // it, so that the call needs no retry that could send a request twice.
    if (!pooled->second->IsUsableWhileIdle()) {
      CloseConnection(id, false);
      continue;
    }
    Bind(pooled->second);
    return pooled->second;
  }
  return nullptr;
}

void CVyrConnectionManager::Bind(CVyrConnection* connection) {
  Binding& binding = m_threadConnections[CallingThread()];
  binding.connection = connection;
  binding.useCount = 1;
  binding.dropped = false;
}

void CVyrConnectionManager::ReleaseConnection(std::int32_t connectionId) {
  if (connectionId <= 0) return;
  CAutoLock lock(this);
  auto bound = m_threadConnections.find(CallingThread());
  // A use of a connection that was dropped since (its binding went with it) is over already;
  // it must not end a use of the connection the thread holds now.
  if (bound == m_threadConnections.end() ||
      bound->second.connection->GetConnectionId() != connectionId) {
    return;
  }
  if (--bound->second.useCount > 0) return;
  const Binding binding = bound->second;
  m_threadConnections.erase(bound);
  if (binding.dropped) {
    delete binding.connection;
    return;
  }
  const std::int32_t id = binding.connection->GetConnectionId();
  if (static_cast<std::int32_t>(m_pool.size()) > m_maximum) {
    CloseConnection(id, true);
  } else {
    m_freeIds.push_back(id);
  }
}

CVyrConnection* CVyrConnectionManager::CreateConnection(std::int32_t type) {
  CAutoLock lock(this);
  // Ids stay unique across both types, although only command connections are pooled.
  auto connection = std::make_unique<CVyrConnection>(m_refManager, m_nextId++, m_bridgeExecutable);
  connection->SetConnectionType(type);
  const std::int32_t session = connection->GetSession();
  const std::int32_t known = m_refManager->GetSessionId();
  if (session != known) {
    m_refManager->SetSessionId(session);
    // The bridge started a new session: every object of the old one is gone, and a release of
    // its ids would reach objects of the new one.
    if (known != -1) {
      if (m_bulkRelease) m_bulkRelease->Clear();
      CVyrConnection::RaiseInvalidSession(
          u"vyrqrk::CVyrInternalQRKException:\nCVyrConnectionManager::CreateConnection()\n");
    }
  }
  if (type == CVyrConnection::kCommandConnection) {
    m_pool[connection->GetConnectionId()] = connection.get();
  }
  return connection.release();
}

void CVyrConnectionManager::CloseConnection(std::int32_t connectionId, bool sendShutdown) {
  CAutoLock lock(this);
  auto pooled = m_pool.find(connectionId);
  if (pooled == m_pool.end()) return;
  CVyrConnection* connection = pooled->second;
  m_pool.erase(pooled);
  m_freeIds.erase(std::remove(m_freeIds.begin(), m_freeIds.end(), connectionId), m_freeIds.end());
  if (sendShutdown) connection->SendShutdown();
  connection->Close();
  auto bound = m_threadConnections.find(CallingThread());
  if (bound != m_threadConnections.end() && bound->second.connection == connection) {
    // A nested call's failure: the outer call still reads from it, so it lives, closed, until
    // the thread's last use ends.
    if (bound->second.useCount > 1) {
      bound->second.dropped = true;
      return;
    }
    m_threadConnections.erase(bound);
  }
  delete connection;
}

void CVyrConnectionManager::SetMaxNumberOfConnections(std::int32_t maximum) {
  CAutoLock lock(this);
  m_maximum = std::max(maximum, kLeastMaxConnections);
  while (static_cast<std::int32_t>(m_pool.size()) > m_maximum && !m_freeIds.empty()) {
    CloseConnection(m_freeIds.back(), true);
  }
}

std::int32_t CVyrConnectionManager::GetMaxNumberOfConnections() {
  CAutoLock lock(this);
  return m_maximum;
}

std::int32_t CVyrConnectionManager::GetPoolCount() {
  CAutoLock lock(this);
  return static_cast<std::int32_t>(m_pool.size());
}

std::int32_t CVyrConnectionManager::GetThreadUseCount() {
  CAutoLock lock(this);
  auto bound = m_threadConnections.find(CallingThread());
  return bound == m_threadConnections.end() ? 0 : bound->second.useCount;
}

bool CVyrConnectionManager::IsThreadConnection(const CVyrConnection* connection) {
  CAutoLock lock(this);
  auto bound = m_threadConnections.find(CallingThread());
  return connection != nullptr && bound != m_threadConnections.end() &&
         bound->second.connection == connection;
}

std::int32_t CVyrConnectionManager::GetSessionId() {
  CAutoLock lock(this);
  return m_refManager == nullptr ? -1 : m_refManager->GetSessionId();
}

void CVyrConnectionManager::AddToBulkRelease(const ObjectInfo& record) {
  CAutoLock lock(this);
  if (OfAnotherSession(record, GetSessionId())) return;
  if (m_bulkRelease) m_bulkRelease->Add(record);
}

void CVyrConnectionManager::AdoptUndeliveredReleases() {
  std::vector<ObjectInfo> records;
  {
    UndeliveredReleases& undelivered = Undelivered();
    std::lock_guard<std::mutex> guard(undelivered.mutex);
    records.swap(undelivered.records);
  }
  for (const ObjectInfo& record : records) {
    try {
      AddToBulkRelease(record);
    } catch (const CVyrInternalExceptionBase&) {
      // A flush at the threshold that failed keeps the records queued for the next carrier.
    }
  }
}

void CVyrConnectionManager::KeepUndeliveredReleases() {
  CAutoLock queueLock(m_bulkRelease.get());
  const CBulkReleaseManager::List& pending = m_bulkRelease->GetPending();
  if (pending.GetCount() == 0) return;
  UndeliveredReleases& undelivered = Undelivered();
  std::lock_guard<std::mutex> guard(undelivered.mutex);
  for (std::int32_t i = 0; i < pending.GetCount(); ++i) {
    undelivered.records.push_back(pending.Get(i));
  }
}

void CVyrConnectionManager::FlushBulkRelease() {
  CAutoLock lock(this);
  try {
    if (m_bulkRelease) m_bulkRelease->Flush();
  } catch (const CVyrInternalExceptionBase&) {
    // The records stay queued for the next carrier.
  }
  CObjectPool::GetInstance().CompactAfterReturns();
}

void CVyrConnectionManager::Shutdown() {
  CAutoLock lock(this);
  if (m_refManager != nullptr) {
    FlushBulkRelease();
    m_refManager->DeleteAllEventListeners();
    UnregisterAllListenersQuietly();
  }
  if (m_bulkRelease) {
    FlushBulkRelease();
    KeepUndeliveredReleases();
    CBulkReleaseManager::SetActive(nullptr);
    m_bulkRelease.reset();
  }
  for (auto& [thread, binding] : m_threadConnections) {
    if (binding.dropped) delete binding.connection;
  }
  m_threadConnections.clear();
  for (auto& [id, connection] : m_pool) {
    connection->SendShutdown();
    connection->Close();
    delete connection;
  }
  m_pool.clear();
  m_freeIds.clear();
  ReleaseRefManager();
}

void CVyrConnectionManager::ReleaseRefManager() {
  CVyrRefManager* refManager = m_refManager;
  m_refManager = nullptr;
  if (refManager == nullptr) return;
  while (refManager->Release() > 0) {
  }
}

}  // namespace vyrqrk
