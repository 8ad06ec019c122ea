#include "transport/CVyrTPObjectFactory.h"

#include "foundation/CVyrAutoLock.h"
#include "transport/CVyrTPPool.h"
#include "transport/CVyrTPStringObject.h"
#include "transport/TPRaise.h"

namespace Vyr {

CVyrTPObjectFactory* CVyrTPObjectFactory::GetInstance() {
  // Never destroyed: objects released during process exit may still reach it.
  static CVyrTPObjectFactory* const instance = new CVyrTPObjectFactory();
  return instance;
}

CVyrTPObjectFactory::CVyrTPObjectFactory() {
  // The String prototype borrows from the pool, which must therefore exist first.
  CVyrTPPool::GetInstance();
  Register(new CVyrTPObject());
  Register(new CVyrTPObjectList());
  Register(new CVyrTPObjectListTerminator());
  Register(new CVyrTPNULLObject());
  Register(new CVyrTPInt16Object());
  Register(new CVyrTPInt32Object());
  Register(new CVyrTPInt64Object());
  Register(new CVyrTPStringObject());
}

CVyrTPObjectFactory::~CVyrTPObjectFactory() { Clear(); }

bool CVyrTPObjectFactory::Register(CVyrTPObject* prototype) {
  if (prototype == nullptr) RaiseTPInvalidArgument(u"pPrototype==0");
  CVyrTPObjectPtr owned(prototype);
  const auto key = static_cast<std::int64_t>(owned->GetClassId());
  CVyrAutoCriticalSection guard(m_lock.Get());
  auto [position, inserted] = m_prototypes.try_emplace(key, owned.get());
  if (!inserted && position->second != owned.get()) {
    position->second->Release();
    position->second = owned.get();
  }
  owned.release();
  return true;
}

CVyrTPObjectPtr CVyrTPObjectFactory::Create(std::uint64_t classId) {
  CVyrAutoCriticalSection guard(m_lock.Get());
  const auto position = m_prototypes.find(static_cast<std::int64_t>(classId));
  if (position == m_prototypes.end()) return nullptr;
  return CVyrTPObjectPtr(position->second->Clone());
}

void CVyrTPObjectFactory::Clear() {
  CVyrAutoCriticalSection guard(m_lock.Get());
  for (auto& entry : m_prototypes) entry.second->Release();
  m_prototypes.clear();
}

}  // namespace Vyr
