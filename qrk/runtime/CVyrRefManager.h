// The registry that every bridge connection of the process shares: the bridge session id and
// the listeners that callbacks and notifications from the bridge are routed to. Reference
// counted by its holders (the connection manager and every connection).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "qrk/runtime/CLockable.h"

namespace vyrqrk {

class CTolvexBaseObject;
class CVyrConnection;
class CVyrJniEventListener;

class CVyrRefManager;

// One dispatch to a listener found in the registry. While it lives, a thread that forgets the
// listener waits for it to end, so the listener is not freed under its callback.
template <class Listener>
class CListenerDispatch {
 public:
  CListenerDispatch(CVyrRefManager* registry, Listener* listener)
      : m_registry(listener == nullptr ? nullptr : registry), m_listener(listener) {}
  CListenerDispatch(const CListenerDispatch&) = delete;
  CListenerDispatch& operator=(const CListenerDispatch&) = delete;
  ~CListenerDispatch();

  Listener* Get() const { return m_listener; }

 private:
  CVyrRefManager* m_registry;
  Listener* m_listener;
};

class CVyrRefManager : public CLockable {
 public:
  CVyrRefManager();  // session -1, no holder
  CVyrRefManager(const CVyrRefManager&) = delete;
  CVyrRefManager& operator=(const CVyrRefManager&) = delete;

  std::int64_t AddRef();
  // At 0 the manager deletes itself.
  std::int64_t Release();
  std::int64_t GetRefCount();

  // Read without the lock (every command sends it, from every thread); written under it.
  std::int32_t GetSessionId() const { return m_sessionId.load(std::memory_order_acquire); }
  void SetSessionId(std::int32_t sessionId);

  // Keyed by the object id of the listener's Java peer; the map owns the listener.
  void AddEventListener(CVyrJniEventListener* listener);
  // Forgets the listener without deleting it, once no other thread dispatches to it.
  void RemoveEventListener(CVyrJniEventListener* listener);
  CVyrJniEventListener* FindEventListener(std::int64_t objectId);
  CListenerDispatch<CVyrJniEventListener> BeginEventDispatch(std::int64_t objectId);
  // Deletes the listeners the map owns and forgets the others.
  void DeleteAllEventListeners();

  // Listener proxies by the object id of their remote handle (the caller names it until the
  // proxy base exists); not owned.
  void AddListener(std::int64_t objectId, CTolvexBaseObject* listener);
  void RemoveListener(std::int64_t objectId);
  CTolvexBaseObject* FindListener(std::int64_t objectId);
  CListenerDispatch<CTolvexBaseObject> BeginNotification(std::int64_t objectId);
  // "unregister" for each listener on the connection (failures skipped), then none is left.
  void UnregisterAllListeners(CVyrConnection* connection);
  void ForgetAllListeners();

  // Returns once no other thread is inside a dispatch to the listener. The calling thread's own
  // dispatches are not waited for: a listener may unregister itself from its callback.
  void WaitForDispatches(const void* listener);

 private:
  template <class Listener>
  friend class CListenerDispatch;

  ~CVyrRefManager() override;

  // Called with the registry's lock held, so that a listener is never found after its removal
  // without the removal seeing the dispatch.
  void StartDispatch(const void* listener);
  void EndDispatch(const void* listener);

  std::mutex m_dispatchLock;
  std::condition_variable m_dispatchEnded;
  std::vector<std::pair<const void*, std::thread::id>> m_dispatches;

  std::map<std::int64_t, CVyrJniEventListener*> m_eventListeners;
  std::map<std::int64_t, CTolvexBaseObject*> m_listeners;
  std::atomic<std::int32_t> m_sessionId{-1};
  std::int64_t m_refCount = 0;
};

template <class Listener>
CListenerDispatch<Listener>::~CListenerDispatch() {
  if (m_registry != nullptr) m_registry->EndDispatch(m_listener);
}

}  // namespace vyrqrk
