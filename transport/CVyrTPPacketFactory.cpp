#include "transport/CVyrTPPacketFactory.h"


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

CVyrTPPacketFactory::~CVyrTPPacketFactory() = default;

bool CVyrTPPacketFactory::Register(CVyrTPPacket* prototype) {
  m_prototypes.Register(prototype);
  return true;
}

CVyrTPPacketPtr CVyrTPPacketFactory::Create(std::uint64_t classId) {
  return m_prototypes.Create(classId);
}

void CVyrTPPacketFactory::Clear() { m_prototypes.Clear(); }

}  // namespace Vyr
