// The queue of remote objects whose last handle went. Its records ride on ordinary commands once
// the queue is within 20 of its threshold; the one bulk call at the threshold needs the
// connection manager and comes with it, so until then Flush finds no connection and keeps the
// records for the next carrier.
#pragma once

#include <atomic>
#include <cstdint>

#include "qrk/bridge/ObjectInfo.h"
#include "qrk/runtime/CLockable.h"
#include "qrk/values/CFastArray.h"

namespace vyrqrk {

class CBulkReleaseManager : public CLockable {
 public:
  using List = CFastArray<ObjectInfo>;

  explicit CBulkReleaseManager(std::int32_t threshold);
  ~CBulkReleaseManager() override;
  CBulkReleaseManager(const CBulkReleaseManager&) = delete;
  CBulkReleaseManager& operator=(const CBulkReleaseManager&) = delete;

  // The manager that command writers consult and handle releases queue with (the connection
  // manager installs its own); null when none is.
  static CBulkReleaseManager* GetActive();
  static void SetActive(CBulkReleaseManager* manager);

  // Appends the record; at the threshold it flushes and answers true.
  bool Add(const ObjectInfo& record);
  // 0 when a flush already runs or nothing waits; -1 when there is no connection to send on.
  std::int32_t Flush();
  void Clear();

  std::int32_t GetThreshold() const { return m_threshold; }
  // Read under the manager's lock by the command writer.
  const List& GetPending() const { return m_pending; }
  std::int32_t GetPendingCount() const { return m_pending.GetCount(); }

 private:
  std::int32_t m_threshold;
  List m_pending;
  bool m_flushing = false;
  static std::atomic<CBulkReleaseManager*> s_active;
};

}  // namespace vyrqrk
