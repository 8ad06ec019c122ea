// The handle on a property list that lives in the bridge process (Java class
// "net.vyr.Tolvex.connection.PropertyList"; lists of the class "net.vyr.Tolvex.PropertyMap" read
// from the bridge are wrapped the same way). The client keeps no entries: every operation is a
// remote call. Copies share the remote list.
#pragma once

#include <cstdint>

#include "qrk/proxies/RemoteProxy.h"
#include "qrk/values/CObjectArray.h"

// The Windows headers map GetObject to its A or W form. The member keeps the name that those
// headers give it in the exported symbol (GetObjectA) and is called GetObject everywhere.
#pragma push_macro("GetObject")
#undef GetObject

namespace vyrqrk {

class CConditionalSetPropertiesFailedException;
class CPropertyKey;

class VYRQRK_EXPORT CPropertyMap : public CTolvexBaseObject {
 public:
  // A new, empty remote list; without a main object the map stays invalid and nothing is sent.
  CPropertyMap();
  // A new remote list made by its constructor that takes one int; -1 is the default constructor.
  explicit CPropertyMap(std::int32_t initial);
  CPropertyMap(const CPropertyMap& other) = default;
  ~CPropertyMap() override = default;
  CPropertyMap& operator=(const CPropertyMap& other) = default;

  void Clear();
  // The defaults are applied by the remote list; a failed call returns the preset (false, -1,
  // the empty string, an invalid object), never the default.
  bool GetBool(const CPropertyKey& key) const;
  bool GetBool(const CPropertyKey& key, bool defaultValue) const;
  std::int64_t GetInt64(const CPropertyKey& key) const;
  std::int64_t GetInt64(const CPropertyKey& key, std::int64_t defaultValue) const;
  CStringVariant GetString(const CPropertyKey& key) const;
  CStringVariant GetString(const CPropertyKey& key, CStringVariant& defaultValue) const;
  // Null stands for the empty string.
  CStringVariant GetString(const CPropertyKey& key, const char* defaultValue) const;
  CTolvexBaseObject GetObjectA(const CPropertyKey& key) const;
  CTolvexBaseObject GetObjectA(const CPropertyKey& key, CTolvexBaseObject& defaultValue) const;
  CTolvexBaseObject GetObject(const CPropertyKey& key) const { return GetObjectA(key); }
  CTolvexBaseObject GetObject(const CPropertyKey& key, CTolvexBaseObject& defaultValue) const {
    return GetObjectA(key, defaultValue);
  }
#if defined(_WIN32)
  CTolvexBaseObject GetObjectW(const CPropertyKey& key) const { return GetObjectA(key); }
  CTolvexBaseObject GetObjectW(const CPropertyKey& key, CTolvexBaseObject& defaultValue) const {
    return GetObjectA(key, defaultValue);
  }
#endif
  // The keys in the remote list's order, as an array of property keys.
  CObjectArray GetKeys() const;
  bool IsEmpty() const;
  // Copies every entry of the other map into this one.
  void Add(const CPropertyMap& other);
  void Add(const CPropertyKey& key, bool value);
  void Add(const CPropertyKey& key, std::int64_t value);
  void Add(const CPropertyKey& key, const CStringVariant& value);
  // Null stands for the empty string.
  void Add(const CPropertyKey& key, const char* value);
  void Add(const CPropertyKey& key, const CTolvexBaseObject& value);
  // The value the entry held.
  CTolvexBaseObject Remove(const CPropertyKey& key);
  std::int32_t GetSize() const;

 protected:
  friend struct ::vyrqrk::ProxyAccess;
  explicit CPropertyMap(const CJObjectPtr& handle) : CTolvexBaseObject(handle) {}

 private:
  friend class CConditionalSetPropertiesFailedException;
  // Wraps a remote list read from the bridge; null gives a map whose handle holds no record.
  explicit CPropertyMap(jobject* record);
  void Init(std::int32_t initial);
  void Run(const CStringVariant& context, ITolvexBaseObjectExecutor* executor) const;
};

}  // namespace vyrqrk

#pragma pop_macro("GetObject")
