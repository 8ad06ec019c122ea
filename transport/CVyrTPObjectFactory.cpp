#include "transport/CVyrTPObjectFactory.h"

#include "transport/CVyrTPPool.h"
#include "transport/CVyrTPStringObject.h"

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

CVyrTPObjectFactory::~CVyrTPObjectFactory() = default;

bool CVyrTPObjectFactory::Register(CVyrTPObject* prototype) {
  m_prototypes.Register(prototype);
  return true;
}

CVyrTPObjectPtr CVyrTPObjectFactory::Create(std::uint64_t classId) {
  return m_prototypes.Create(classId);
}

void CVyrTPObjectFactory::Clear() { m_prototypes.Clear(); }

}  // namespace Vyr
