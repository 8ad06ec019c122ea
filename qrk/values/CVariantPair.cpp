#include "qrk/values/CVariantPair.h"

#include <memory>

#include "qrk/bridge/CHPPVariantObjects.h"
#include "qrk/runtime/CAutoLock.h"

namespace vyrqrk {

CVariantPair::CVariantPair() = default;

CVariantPair::CVariantPair(const CVariantPair& other) : CLockable() {
  CAutoLock lock(other.Self());
  m_first = other.m_first;
  m_second = other.m_second;
}

CVariantPair::CVariantPair(CHPPVariantPairObject* pair) {
  if (pair == nullptr) return;
  std::unique_ptr<CHPPVariantObject> first(pair->DetachFirst());
  std::unique_ptr<CHPPVariantObject> second(pair->DetachSecond());
  if (first) {
    std::unique_ptr<CVariant> value(first->Detach());
    if (value) m_first = *value;
  }
  if (second) {
    std::unique_ptr<CVariant> value(second->Detach());
    if (value) m_second = *value;
  }
}

CVariantPair& CVariantPair::operator=(const CVariantPair& other) {
  if (this == &other) return *this;
  // The source is copied under its own lock alone: no two pair locks are ever held together.
  CVariantPair copy(other);
  CAutoLock lock(this);
  Swap(copy);
  return *this;
}

CVariantPair::~CVariantPair() = default;

CVariant CVariantPair::GetFirst() const {
  CAutoLock lock(Self());
  return m_first;
}

CVariant CVariantPair::GetSecond() const {
  CAutoLock lock(Self());
  return m_second;
}

void CVariantPair::SetFirst(const CVariant& value) {
  CVariant copy(value);
  CAutoLock lock(this);
  m_first.Swap(copy);
}

void CVariantPair::SetSecond(const CVariant& value) {
  CVariant copy(value);
  CAutoLock lock(this);
  m_second.Swap(copy);
}

void CVariantPair::Swap(CVariantPair& other) noexcept {
  m_first.Swap(other.m_first);
  m_second.Swap(other.m_second);
}

bool CVariantPair::operator<(const CVariantPair& other) const {
  if (this == &other) return false;
  const CVariantPair left(*this);
  const CVariantPair right(other);
  if (left.m_first < right.m_first) return true;
  if (right.m_first < left.m_first) return false;
  return left.m_second < right.m_second;
}

bool CVariantPair::operator>(const CVariantPair& other) const { return other < *this; }

}  // namespace vyrqrk
