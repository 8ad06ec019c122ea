// A lockable pair of variants, ordered by first, then second.
#pragma once

#include "qrk/runtime/CLockable.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class CHPPVariantPairObject;
struct VariantPairAccess;

class VYRQRK_EXPORT CVariantPair : public CLockable {
 public:
  CVariantPair();
  CVariantPair(const CVariantPair& other);
  CVariantPair& operator=(const CVariantPair& other);
  ~CVariantPair() override;

  CVariant GetFirst() const;
  CVariant GetSecond() const;
  void SetFirst(const CVariant& value);
  void SetSecond(const CVariant& value);
  // Without locking.
  void Swap(CVariantPair& other) noexcept;

  bool operator<(const CVariantPair& other) const;
  bool operator>(const CVariantPair& other) const;

 protected:
  friend struct VariantPairAccess;
  // Takes the two variants out of the bridge's pair object; null gives a default pair.
  explicit CVariantPair(CHPPVariantPairObject* pair);

 private:
  CVariantPair* Self() const { return const_cast<CVariantPair*>(this); }

  CVariant m_first;
  CVariant m_second;
};

struct VariantPairAccess {
  static CVariantPair FromBridge(CHPPVariantPairObject* pair) { return CVariantPair(pair); }
};

}  // namespace vyrqrk
