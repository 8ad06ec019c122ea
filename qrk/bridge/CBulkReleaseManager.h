// The queue of remote objects whose last handle went. Its records ride on ordinary commands once
// the queue is within 20 of its threshold; at the threshold they go in one "bulkRelease" call,
// which is itself such a carrier: the records travel in its "brelease" parameter and its own
// list argument, written after the queue was emptied, is empty.
#pragma once

#include <atomic>
#include <cstdint>

#include "qrk/bridge/ObjectInfo.h"
#include "qrk/runtime/CLockable.h"
#include "qrk/values/CFastArray.h"

namespace vyrqrk {

class CVyrConnection;
class CVyrConnectionManager;

// The static "bulkRelease" call of the bridge helper over a list of releases.
class CBulkReleaseExecutor {
 public:
  using List = CFastArray<ObjectInfo>;

  explicit CBulkReleaseExecutor(const List& pending) : m_pending(pending) {}
  // The bridge's answer; -1 until the call has run.
  std::int32_t Execute(CVyrConnection* connection);
  std::int32_t GetResult() const { return m_result; }

 private:
  const List& m_pending;
  std::int32_t m_result = -1;
};

class CBulkReleaseManager : public CLockable {
 public:
  using List = CFastArray<ObjectInfo>;

  // Flushes run on the calling thread's connection of owner; without one, of the process's
  // connection manager.
  explicit CBulkReleaseManager(std::int32_t threshold, CVyrConnectionManager* owner = nullptr);
  ~CBulkReleaseManager() override;
  CBulkReleaseManager(const CBulkReleaseManager&) = delete;
  CBulkReleaseManager& operator=(const CBulkReleaseManager&) = delete;

  // The manager that command writers consult and handle releases queue with (the connection
  // manager installs its own); null when none is.
  static CBulkReleaseManager* GetActive();
  static void SetActive(CBulkReleaseManager* manager);

  // Both take the connection manager's lock before the queue's own, the order of every path
  // that reaches the queue through the connection manager.
  // Appends the record; at the threshold it flushes and answers true.
  bool Add(const ObjectInfo& record);
  // The bridge's answer to "bulkRelease"; 0 when a flush already runs or nothing waits; -1 when
  // no connection is to be had without making one (the records then wait for a carrier). A
  // failed call is thrown on, with the flushing mark cleared.
  std::int32_t Flush();
  void Clear();

  std::int32_t GetThreshold() const { return m_threshold; }
  // Read under the manager's lock by the command writer.
  const List& GetPending() const { return m_pending; }
  std::int32_t GetPendingCount() const { return m_pending.GetCount(); }
  // Whether a command may carry the queue, asked without the lock: below the carrying count a
  // command would take the lock only to leave it again, and every command of every thread does.
  // A true answer is checked again under the lock.
  bool MayCarry(std::int32_t margin) const {
    const std::int32_t pending = m_pendingCount.load(std::memory_order_acquire);
    return pending > 0 && pending >= m_threshold - margin;
  }

 private:
  CVyrConnectionManager* ConnectionManager() const;

  std::int32_t m_threshold;
  // The manager's own queue flushes through it also while it is being deleted, when it is no
  // longer the process's instance.
  CVyrConnectionManager* m_owner;
  List m_pending;
  std::atomic<std::int32_t> m_pendingCount{0};  // m_pending's count, stored under the lock
  bool m_flushing = false;
  static std::atomic<CBulkReleaseManager*> s_active;
};

}  // namespace vyrqrk
