#include "qrk/runtime/CVyrRefManager.h"

#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrJniEventListener.h"

namespace vyrqrk {

CVyrRefManager::CVyrRefManager() = default;

CVyrRefManager::~CVyrRefManager() { DeleteAllEventListeners(); }

std::int64_t CVyrRefManager::AddRef() {
  CAutoLock lock(this);
  return ++m_refCount;
}

std::int64_t CVyrRefManager::Release() {
  std::int64_t left = 0;
  {
    CAutoLock lock(this);
    if (m_refCount > 0) --m_refCount;
    left = m_refCount;
  }
  if (left == 0) delete this;
  return left;
}

std::int64_t CVyrRefManager::GetRefCount() {
  CAutoLock lock(this);
  return m_refCount;
}

void CVyrRefManager::SetSessionId(std::int32_t sessionId) {
  CAutoLock lock(this);
  m_sessionId.store(sessionId, std::memory_order_release);
}

void CVyrRefManager::AddEventListener(CVyrJniEventListener* listener) {
  if (listener == nullptr) return;
  CAutoLock lock(this);
  m_eventListeners[listener->GetObjectId()] = listener;
}

void CVyrRefManager::RemoveEventListener(CVyrJniEventListener* listener) {
  if (listener == nullptr) return;
  {
    CAutoLock lock(this);
    auto found = m_eventListeners.find(listener->GetObjectId());
    if (found != m_eventListeners.end() && found->second == listener) {
      m_eventListeners.erase(found);
    }
  }
  WaitForDispatches(listener);
}

CVyrJniEventListener* CVyrRefManager::FindEventListener(std::int64_t objectId) {
  CAutoLock lock(this);
  auto found = m_eventListeners.find(objectId);
  return found == m_eventListeners.end() ? nullptr : found->second;
}

CListenerDispatch<CVyrJniEventListener> CVyrRefManager::BeginEventDispatch(
    std::int64_t objectId) {
  CAutoLock lock(this);
  auto found = m_eventListeners.find(objectId);
  CVyrJniEventListener* listener = found == m_eventListeners.end() ? nullptr : found->second;
  if (listener != nullptr) StartDispatch(listener);
  return CListenerDispatch<CVyrJniEventListener>(this, listener);
}

void CVyrRefManager::DeleteAllEventListeners() {
  std::map<std::int64_t, CVyrJniEventListener*> listeners;
  {
    CAutoLock lock(this);
    listeners.swap(m_eventListeners);
  }
  // Each destructor unregisters its listener again; the map is already empty by then. Listeners
  // with an owner of their own are only forgotten, so that their owner deletes them once.
  for (auto& entry : listeners) {
    if (entry.second->IsOwnedByRegistry()) {
      delete entry.second;
    } else {
      entry.second->DetachFromRegistry();
    }
  }
}

void CVyrRefManager::AddListener(std::int64_t objectId, CTolvexBaseObject* listener) {
  if (listener == nullptr) return;
  CAutoLock lock(this);
  m_listeners[objectId] = listener;
}

void CVyrRefManager::RemoveListener(std::int64_t objectId) {
  CAutoLock lock(this);
  m_listeners.erase(objectId);
}

CTolvexBaseObject* CVyrRefManager::FindListener(std::int64_t objectId) {
  CAutoLock lock(this);
  auto found = m_listeners.find(objectId);
  return found == m_listeners.end() ? nullptr : found->second;
}

CListenerDispatch<CTolvexBaseObject> CVyrRefManager::BeginNotification(std::int64_t objectId) {
  CAutoLock lock(this);
  auto found = m_listeners.find(objectId);
  CTolvexBaseObject* listener = found == m_listeners.end() ? nullptr : found->second;
  if (listener != nullptr) StartDispatch(listener);
  return CListenerDispatch<CTolvexBaseObject>(this, listener);
}

void CVyrRefManager::UnregisterAllListeners(CVyrConnection* connection) {
  std::map<std::int64_t, CTolvexBaseObject*> listeners;
  {
    CAutoLock lock(this);
    listeners.swap(m_listeners);
  }
  if (connection == nullptr) return;
  for (auto& entry : listeners) {
    try {
      connection->UnregisterListener(*entry.second);
    } catch (...) {
      // The others are still unregistered; the bridge drops this one with the session.
    }
  }
}

void CVyrRefManager::ForgetAllListeners() {
  CAutoLock lock(this);
  m_listeners.clear();
}

void CVyrRefManager::StartDispatch(const void* listener) {
  std::lock_guard<std::mutex> guard(m_dispatchLock);
  m_dispatches.emplace_back(listener, std::this_thread::get_id());
}

void CVyrRefManager::EndDispatch(const void* listener) {
  {
    std::lock_guard<std::mutex> guard(m_dispatchLock);
    const auto self = std::make_pair(listener, std::this_thread::get_id());
    for (auto entry = m_dispatches.rbegin(); entry != m_dispatches.rend(); ++entry) {
      if (*entry == self) {
        m_dispatches.erase(std::next(entry).base());
        break;
      }
    }
  }
  m_dispatchEnded.notify_all();
}

void CVyrRefManager::WaitForDispatches(const void* listener) {
  if (listener == nullptr) return;
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock<std::mutex> guard(m_dispatchLock);
  m_dispatchEnded.wait(guard, [&] {
    for (const auto& entry : m_dispatches) {
      if (entry.first == listener && entry.second != self) return false;
    }
    return true;
  });
}

}  // namespace vyrqrk
