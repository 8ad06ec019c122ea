// The registry that every bridge connection of the process shares: the bridge session id and
// the listeners that callbacks and notifications from the bridge are routed to. Reference
// counted by its holders (the connection manager and every connection).
#pragma once

#include <cstdint>
#include <map>

#include "qrk/runtime/CLockable.h"

namespace vyrqrk {

class CTolvexBaseObject;
class CVyrConnection;
class CVyrJniEventListener;

class CVyrRefManager : public CLockable {
 public:
  CVyrRefManager();  // session -1, no holder
  CVyrRefManager(const CVyrRefManager&) = delete;
  CVyrRefManager& operator=(const CVyrRefManager&) = delete;

  std::int64_t AddRef();
  // At 0 the manager deletes itself.
  std::int64_t Release();
  std::int64_t GetRefCount();

  std::int32_t GetSessionId();
  void SetSessionId(std::int32_t sessionId);

  // Keyed by the object id of the listener's Java peer; the map owns the listener.
  void AddEventListener(CVyrJniEventListener* listener);
  // Forgets the listener without deleting it.
  void RemoveEventListener(CVyrJniEventListener* listener);
  CVyrJniEventListener* FindEventListener(std::int64_t objectId);
  // Deletes the listeners the map owns and forgets the others.
  void DeleteAllEventListeners();

  // Listener proxies by the object id of their remote handle (the caller names it until the
  // proxy base exists); not owned.
  void AddListener(std::int64_t objectId, CTolvexBaseObject* listener);
  void RemoveListener(std::int64_t objectId);
  CTolvexBaseObject* FindListener(std::int64_t objectId);
  // "unregister" for each listener on the connection (failures skipped), then none is left.
  void UnregisterAllListeners(CVyrConnection* connection);
  void ForgetAllListeners();

 private:
  ~CVyrRefManager() override;

  std::map<std::int64_t, CVyrJniEventListener*> m_eventListeners;
  std::map<std::int64_t, CTolvexBaseObject*> m_listeners;
  std::int32_t m_sessionId = -1;
  std::int64_t m_refCount = 0;
};

}  // namespace vyrqrk
