// The process-wide owner of every bridge connection: a pool of command connections up to a
// maximum, one bound to each calling thread while that thread has calls in flight (nested calls
// share it by a use count), idle ones handed out last-in first-out. It also holds the reference
// manager that all connections share and the queue of remote releases.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "qrk/bridge/ObjectInfo.h"
#include "qrk/runtime/CLockable.h"
#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

class CBulkReleaseManager;
class CTolvexBaseObject;
class CVyrConnection;
class CVyrRefManager;

class CVyrConnectionManager : public CLockable {
 public:
  static constexpr std::int32_t kDefaultMaxConnections = 30;
  static constexpr std::int32_t kLeastMaxConnections = 5;
  static constexpr std::int32_t kBulkReleaseThreshold = 60;
  static constexpr std::int32_t kConstructionAttempts = 10;

  // Deletes any instance, then makes a new one the instance.
  static void CreateInstance(const CStringVariant& bridgeExecutable);
  // Null before creation and after deletion.
  static CVyrConnectionManager* GetInstance();
  static void DeleteInstance();

  // Opens the first connection (finding or starting the bridge); a bridge that answers with
  // code 208 gets kConstructionAttempts chances, and the last failure is thrown on.
  explicit CVyrConnectionManager(const CStringVariant& bridgeExecutable);
  CVyrConnectionManager(const CVyrConnectionManager&) = delete;
  CVyrConnectionManager& operator=(const CVyrConnectionManager&) = delete;
  // Flushes the releases, sends every pooled connection the shutdown command and closes it;
  // never throws.
  ~CVyrConnectionManager() override;

  // The calling thread's connection: the one bound to it (one use more), else the last freed
  // one that its bridge has not closed meanwhile (closed ones are dropped), else a new one below
  // the maximum; null when every connection is busy, and while the thread's connection is one
  // that broke in a nested call and its outer call still holds.
  CVyrConnection* GetConnection();
  // Ends one use by the calling thread; at the last one the connection is freed, or closed when
  // the pool is above its maximum. Ids of 0 or below, and ids other than that of the thread's
  // connection, are ignored.
  void ReleaseConnection(std::int32_t connectionId);
  // A new connection of the type (0 command, 1 notification) with its session checked; command
  // connections join the pool, a notification connection belongs to the caller.
  CVyrConnection* CreateConnection(std::int32_t type);
  // Drops a pooled connection. One that the calling thread still uses in an outer call is closed
  // at once but deleted only when that thread's last use ends.
  void CloseConnection(std::int32_t connectionId, bool sendShutdown);
  // Below kLeastMaxConnections counts as kLeastMaxConnections; idle connections above the new
  // maximum are closed, busy ones when they are given back.
  void SetMaxNumberOfConnections(std::int32_t maximum);
  std::int32_t GetMaxNumberOfConnections();
  // -1 without a reference manager.
  std::int32_t GetSessionId();

  // Queues a remote release; at the threshold the queue is sent in one call.
  void AddToBulkRelease(const ObjectInfo& record);
  // Sends the queued releases; errors are swallowed.
  void FlushBulkRelease();
  // A connection for the bulk release: the calling thread's, or an idle one bound to it; never a
  // new one, so that a release never waits for a bridge. Given back with ReleaseConnection.
  CVyrConnection* GetExistingConnection();

  // "register" on the calling thread's connection; once confirmed, notifications for the
  // listener's Java object reach it. Null gives false; internal failures are thrown on.
  bool RegisterListener(CTolvexBaseObject* listener);
  // "unregister"; the listener is forgotten even when the bridge call fails. Null gives false;
  // no connection raises the internal 315, as registration does.
  bool UnregisterListener(CTolvexBaseObject* listener);
  // Returns once no other thread delivers a notification to the listener; after its
  // unregistration it may then be freed. Waits with no lock held by the caller, since a
  // listener's callback may take any lock its thread can.
  void WaitForNotifications(const CTolvexBaseObject* listener);

  // The bridge's answers to the main object's start-up questions, each asked on the calling
  // thread's connection and kept: is it of this product (the name in any case), and does it speak
  // this client-library version.
  bool GetAndCheckProductNames();
  CStringVariant GetProductName();
  CStringVariant GetJQRKProductVersion();
  bool GetAndCheckJQRKVersion();
  CStringVariant GetJQRKVersion();

  std::int32_t GetPoolCount();
  // The uses of the connection bound to the calling thread; 0 when none is bound.
  std::int32_t GetThreadUseCount();
  // Whether the connection is the one bound to the calling thread (so it still exists).
  bool IsThreadConnection(const CVyrConnection* connection);
  CVyrRefManager* GetRefManager() const { return m_refManager; }
  CBulkReleaseManager* GetBulkReleaseManager() const { return m_bulkRelease.get(); }

 private:
  struct Binding {
    CVyrConnection* connection = nullptr;
    std::int32_t useCount = 0;
    // Closed while an outer call of the thread still used it: deleted at the last use.
    bool dropped = false;
  };

  void Shutdown();
  // Queues the releases that earlier managers of the process left unsent, those of another
  // session than this one's dropped.
  void AdoptUndeliveredReleases();
  // Leaves what is still queued to the next manager: run when this one can send no more.
  void KeepUndeliveredReleases();
  // Unregisters every registered listener on the calling thread's connection, if it has one.
  void UnregisterAllListenersQuietly() noexcept;
  // The calling thread's binding, or the last free connection bound to it; null when none.
  CVyrConnection* BindExisting();
  void Bind(CVyrConnection* connection);
  void ReleaseRefManager();

  CVyrRefManager* m_refManager = nullptr;
  std::unique_ptr<CBulkReleaseManager> m_bulkRelease;
  std::vector<std::int32_t> m_freeIds;
  std::map<std::int32_t, CVyrConnection*> m_pool;
  std::map<std::uint32_t, Binding> m_threadConnections;
  CStringVariant m_bridgeExecutable;
  std::int32_t m_maximum = kDefaultMaxConnections;
  std::int32_t m_nextId = 1;
  CStringVariant m_bridgeVersion;
  CStringVariant m_productVersion;
  CStringVariant m_productName;
};

}  // namespace vyrqrk
