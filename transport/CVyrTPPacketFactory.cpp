#include "transport/CVyrTPPacketFactory.h"

#include "foundation/CVyrAutoLock.h"
#include "transport/TPRaise.h"

namespace Vyr {

CVyrTPPacketFactory* CVyrTPPacketFactory::GetInstance() {
  // Never destroyed, like the object factory.
  static CVyrTPPacketFactory* const instance = new CVyrTPPacketFactory();
  return instance;
}

CVyrTPPacketFactory::CVyrTPPacketFactory() {
  Register(new CVyrTPCommandPacket());
  Register(new CVyrTPCommandResponsePacket());
}

CVyrTPPacketFactory::~CVyrTPPacketFactory() { Clear(); }

bool CVyrTPPacketFactory::Register(CVyrTPPacket* prototype) {
  if (prototype == nullptr) RaiseTPInvalidArgument(u"pPrototype==0");
  CVyrTPPacketPtr owned(prototype);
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

CVyrTPPacketPtr CVyrTPPacketFactory::Create(std::uint64_t classId) {
  CVyrAutoCriticalSection guard(m_lock.Get());
  const auto position = m_prototypes.find(static_cast<std::int64_t>(classId));
  if (position == m_prototypes.end()) return nullptr;
  return CVyrTPPacketPtr(position->second->Clone());
}

void CVyrTPPacketFactory::Clear() {
  CVyrAutoCriticalSection guard(m_lock.Get());
  for (auto& entry : m_prototypes) entry.second->Release();
  m_prototypes.clear();
}

}  // namespace Vyr
