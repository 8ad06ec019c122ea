// The client library's tagged value: one value whose kind is an object-type code. Scalars are held
// inline, strings, times and collections as an owned payload, server objects as a counted handle
// on the remote Java object.
//
// Operations that read a second lockable object (copying, assignment, comparison) never hold two
// locks at once: the other object is first copied under its own lock, and only then is this one
// locked. Two threads working on the same two variants in opposite directions therefore cannot
// wait for each other.
#pragma once

#include <cstdint>

#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/runtime/CLockable.h"
#include "qrk/values/QRKExport.h"
#include "qrk/values/QRKObjectType.h"

#pragma push_macro("GetObject")
#undef GetObject

namespace vyrqrk {

class CInt64Time;
class CJObjectPtr;
class CNode;
class CNodeCollection;
class CObjectArray;
class CObjectMoniker;
class CProjectNode;
class CPropertyKey;
class CPropertyMap;
class CServerNode;
class CStringVariant;
class CStringVariantArray;
class CUserAuthentication;
class CVariantArray;
class CVariantPair;
class jobject;
struct VariantAccess;

class VYRQRK_EXPORT CVariant : public CLockable {
 public:
  CVariant();
  CVariant(bool value);                 // NOLINT: a variant stands for its value
  CVariant(int value);                  // NOLINT
  CVariant(std::int64_t value);            // NOLINT
  CVariant(const CInt64Time& value);    // NOLINT
  CVariant(const CNode& value);         // NOLINT
  CVariant(const CServerNode& value);   // NOLINT
  CVariant(const CNodeCollection& value);      // NOLINT
  CVariant(const CObjectMoniker& value);       // NOLINT
  CVariant(const CProjectNode& value);         // NOLINT
  CVariant(const CUserAuthentication& value);  // NOLINT
  CVariant(const CTolvexBaseObject& value);    // NOLINT
  CVariant(const CPropertyKey& value);         // NOLINT
  CVariant(const CPropertyMap& value);         // NOLINT
  CVariant(const CObjectArray& value);         // NOLINT
  CVariant(const CStringVariant& value);       // NOLINT
  CVariant(const char* utf8);                  // NOLINT
  CVariant(const CStringVariantArray& value);  // NOLINT
  CVariant(const CVariantArray& value);        // NOLINT
  CVariant(const CVariantPair& value);         // NOLINT
  // Code 25 whatever the pointer; the pointer is not kept.
  CVariant(void* ignored);                     // NOLINT
  CVariant(const CVariant& other);
  CVariant& operator=(const CVariant& other);
  ~CVariant() override;

  void SetBool(bool value);
  void SetInt(int value);
  void SetInt64(std::int64_t value);
  void SetInt64Time(const CInt64Time& value);
  void SetNode(const CNode& value);
  void SetServerNode(const CServerNode& value);
  void SetNodeCollection(const CNodeCollection& value);
  void SetObjectMoniker(const CObjectMoniker& value);
  void SetProjectNode(const CProjectNode& value);
  void SetUserAuthentication(const CUserAuthentication& value);
  void SetTolvexBaseObject(const CTolvexBaseObject& value);
  void SetPropertyKey(const CPropertyKey& value);
  void SetPropertyMap(const CPropertyMap& value);
  void SetObjectArray(const CObjectArray& value);
  // Takes ownership of the array.
  void SetObjectArray(CObjectArray* value);
  void SetString(const CStringVariant& value);
  void SetString(const char* utf8);
  void SetStringArray(const CStringVariantArray& value);
  void SetVariantArray(const CVariantArray& value);
  void SetVariantPair(const CVariantPair& value);
  void SetVoid();

  // No getter fails on another code: each gives its fallback.
  QRKObjectType::eQRKObjectType GetType() const;
  bool GetBool() const;
  int GetInt() const;
  std::int64_t GetInt64() const;
  // The current time unless the variant holds a time.
  CInt64Time GetInt64Time() const;
  const CStringVariant& GetString() const;
  const CStringVariantArray& GetStringArray() const;
  const CVariantArray& GetVariantArray() const;
  const CObjectArray& GetObjectArray() const;
  const CVariantPair& GetVariantPair() const;
  // Proxies over the held remote object, or an invalid proxy. The fallbacks of the node
  // collection, property map and user authentication run their default constructors.
  CNode GetNode() const;
  CProjectNode GetProjectNode() const;
  CServerNode GetServerNode() const;
  CObjectMoniker GetObjectMoniker() const;
  CPropertyKey GetPropertyKey() const;
  CNodeCollection GetNodeCollection() const;
  CPropertyMap GetPropertyMap() const;
  CUserAuthentication GetUserAuthentication() const;
  CTolvexBaseObject GetTolvexBaseObject() const;
  void* GetVoid() const { return nullptr; }
  // The Java class that stands for the code; "" for codes without one.
  CStringVariant GetJavaClassPath();
  // The value as a remote Java object: the held object itself, a new Java list of an array, a
  // new boxed value or string, or an object without remote object for the other codes.
  CTolvexBaseObject GetObjectA();
  CTolvexBaseObject GetObject() { return GetObjectA(); }
#if defined(_WIN32)
  CTolvexBaseObject GetObjectW() { return GetObjectA(); }
#endif

  // Exchanges code and value without locking; callers hold the locks.
  void Swap(CVariant& other) noexcept;
  bool operator<(const CVariant& other) const;
  bool operator>(const CVariant& other) const;

 protected:
  friend struct VariantAccess;
  void SetNode(const CJObjectPtr& handle);
  void SetServerNode(const CJObjectPtr& handle);
  void SetNodeCollection(const CJObjectPtr& handle);
  void SetObjectMoniker(const CJObjectPtr& handle);
  void SetProjectNode(const CJObjectPtr& handle);
  void SetUserAuthentication(const CJObjectPtr& handle);
  void SetTolvexBaseObject(const CJObjectPtr& handle);
  void SetPropertyKey(const CJObjectPtr& handle);
  void SetPropertyMap(const CJObjectPtr& handle);
  // Takes ownership of the array.
  void SetStringArray(CStringVariantArray* value);
  // Changes the code only; for variants without payload.
  void SetType(QRKObjectType::eQRKObjectType type);

 private:
  void Init(std::int32_t type);
  void Clear() noexcept;
  void CopyTo(CVariant& target) const;
  // The record of the held handle, null for other codes and for an empty handle.
  jobject* GetObjRef() const;
  const CJObjectPtr* Handle() const;
  void SetHandle(std::int32_t type, const CJObjectPtr& handle);
  void SetProxy(std::int32_t type, const CTolvexBaseObject& proxy);
  void Replace(CVariant& value);
  // A proxy over the held remote object when the code is accepted, else the class's default.
  template <class Proxy, class Accepts>
  Proxy ProxyOrFallback(Accepts accepts) const;
  CVariant* Self() const { return const_cast<CVariant*>(this); }

  union Value {
    bool b;
    std::int32_t i;
    std::int64_t l;
    void* p;
  } m_value{};
  std::int32_t m_type = QRKObjectType::eNone;
};

// Inside the library: the bridge-side converters store the objects they receive.
struct VariantAccess {
  static void SetHandle(CVariant& variant, QRKObjectType::eQRKObjectType type,
                        const CJObjectPtr& handle);
  static void SetType(CVariant& variant, QRKObjectType::eQRKObjectType type) {
    variant.SetType(type);
  }
  static void SetStringArray(CVariant& variant, CStringVariantArray* value) {
    variant.SetStringArray(value);
  }
  // The held handle; null when the variant holds none.
  static const CJObjectPtr* Handle(const CVariant& variant) { return variant.Handle(); }
};

}  // namespace vyrqrk

#pragma pop_macro("GetObject")
