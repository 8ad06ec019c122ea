// The handle on a property key that lives in the bridge process (Java class
// "net.vyr.Tolvex.PropertyKey"), made from a property name and flags. Nothing is kept on the
// client: name and flags are read from the remote key on each call. Copies share the remote key.
#pragma once

#include <cstdint>

#include "qrk/proxies/RemoteProxy.h"

namespace vyrqrk {

class VYRQRK_EXPORT CPropertyKey : public CTolvexBaseObject {
 public:
  static constexpr std::int32_t kDefaultFlags = 17;

  // A key without remote object; what results are bound into.
  CPropertyKey() = default;
  CPropertyKey(const CPropertyKey& other) = default;
  // A new remote key; without a main object the key stays invalid and nothing is sent.
  explicit CPropertyKey(const CStringVariant& name);
  CPropertyKey(const CStringVariant& name, std::int32_t flags);
  // Wraps a remote key read from the bridge; null gives a key whose handle holds no record.
  explicit CPropertyKey(jobject* record);
  ~CPropertyKey() override = default;
  CPropertyKey& operator=(const CPropertyKey& other) = default;

  // A new key that the remote key derives from the two numbers.
  CPropertyKey DeriveKey(std::int32_t first, std::int32_t second) const;
  // Remote equality; other is not changed.
  bool Equals(CPropertyKey& other) const;
  std::int32_t GetFlags() const;
  CStringVariant GetPropertyName() const;

 protected:
  friend struct ::vyrqrk::ProxyAccess;
  explicit CPropertyKey(const CJObjectPtr& handle) : CTolvexBaseObject(handle) {}

 private:
  void Init(const CStringVariant& name, std::int32_t flags);
  CPropertyKey* Self() const { return const_cast<CPropertyKey*>(this); }
};

}  // namespace vyrqrk
