// Prototypes keyed by class id under one lock: the common core of the object and packet
// factories. Every read of a message clones through it, on every thread, so the lock is striped:
// a clone takes its thread's stripe, a change takes them all. T has GetClassId(), Clone() and Release(); Ptr owns a T and releases it.
#pragma once

#include <cstdint>
#include <map>

#include "transport/TPCriticalSection.h"
#include "transport/TPRaise.h"

namespace Vyr {

template <typename T, typename Ptr>
class TPPrototypeMap {
 public:
  TPPrototypeMap() = default;
  ~TPPrototypeMap() { Clear(); }
  TPPrototypeMap(const TPPrototypeMap&) = delete;
  TPPrototypeMap& operator=(const TPPrototypeMap&) = delete;

  // Takes ownership; an older prototype under the same class id is released. Registering the
  // prototype that is already there changes nothing.
  void Register(T* prototype) {
    if (prototype == nullptr) RaiseTPInvalidArgument(u"pPrototype==0");
    Ptr owned(prototype);
    const auto key = static_cast<std::int64_t>(owned->GetClassId());
    TPExclusiveGuard guard(m_lock);
    auto [position, inserted] = m_prototypes.try_emplace(key, owned.get());
    if (!inserted && position->second != owned.get()) {
      position->second->Release();
      position->second = owned.get();
    }
    owned.release();
  }

  // A clone owned by the caller, or null when no prototype is registered for the id.
  Ptr Create(std::uint64_t classId) {
    TPSharedGuard guard(m_lock);
    const auto position = m_prototypes.find(static_cast<std::int64_t>(classId));
    if (position == m_prototypes.end()) return nullptr;
    return Ptr(position->second->Clone());
  }

  // Releases every prototype in key order and empties the map.
  void Clear() {
    TPExclusiveGuard guard(m_lock);
    for (auto& entry : m_prototypes) entry.second->Release();
    m_prototypes.clear();
  }

 private:
  TPStripedLock m_lock;
  std::map<std::int64_t, T*> m_prototypes;  // keys compared as signed 64-bit
};

}  // namespace Vyr
