// The exported array of variants: a handle on a shared body, copied on the first append while
// other handles share it. It grows by appending and shrinks only by Clear.
#pragma once

#include <cstdint>

#include "qrk/runtime/CLockable.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class CNode;
class CNodeCollection;
class CObjectArray;
class CObjectMoniker;
class CProjectNode;
class CPropertyKey;
class CPropertyMap;
class CStringVariant;
class CStringVariantArray;
class CTolvexBaseObject;
class CUserAuthentication;
class CVariant;
class CVariantArrayInternal;
struct VariantArrayAccess;

class VYRQRK_EXPORT CVariantArray : public CLockable {
 public:
  CVariantArray();
  // Shares the other's body.
  CVariantArray(const CVariantArray& other);
  CVariantArray& operator=(const CVariantArray& other);
  ~CVariantArray() override;

  std::int32_t GetSize() const;
  std::int32_t GetLength() const { return GetSize(); }
  // An index out of range reports code 324 and, with exceptions disabled, gives a variant of
  // code 1; so does an array without body.
  const CVariant& Get(std::int32_t index) const;
  const CVariant& operator[](std::int32_t index) const { return Get(index); }

  void Add(bool value);
  void Add(int value);
  void Add(std::int64_t value);
  void Add(const CStringVariant& value);
  void Add(const char* utf8);
  void Add(const CStringVariantArray& value);
  void Add(const CNode& value);
  void Add(const CNodeCollection& value);
  void Add(const CObjectMoniker& value);
  void Add(const CProjectNode& value);
  void Add(const CUserAuthentication& value);
  void Add(const CTolvexBaseObject& value);
  void Add(const CPropertyKey& value);
  void Add(const CPropertyMap& value);
  // One base-object element (code 10) per object of the array.
  void Add(const CObjectArray& value);
  // The elements of the other array, flattened into this one.
  void Add(const CVariantArray& value);
  void Add(const CVariant& value);
  // A void element (code 25).
  void Add();

  // A fresh empty body; other handles keep the old one.
  void Clear();

  bool operator<(const CVariantArray& other) const;
  bool operator>(const CVariantArray& other) const;

  // Conversions with remote Java objects, over the calling thread's bridge connection.
  CTolvexBaseObject ToJavaArray();
  CTolvexBaseObject ToJavaList();
  static CVariantArray FromJavaArray(CTolvexBaseObject& source);
  static CVariantArray FromJavaList(CTolvexBaseObject& source);

 private:
  friend struct VariantArrayAccess;
  // Takes the body with the caller's reference.
  void Attach(CVariantArrayInternal* body);
  // Hands the body over with this handle's reference.
  CVariantArrayInternal* Detach();
  CVariantArrayInternal* Get() const { return m_body; }
  // Makes the body this handle's own before a write.
  void InitArrayInternal();
  void SpawnNewArray();
  void Append(const CVariant& value);
  CVariantArray* Self() const { return const_cast<CVariantArray*>(this); }

  CVariantArrayInternal* m_body;
};

// Inside the library: the bridge protocol builds and takes bodies.
struct VariantArrayAccess {
  static void Attach(CVariantArray& array, CVariantArrayInternal* body) { array.Attach(body); }
  static CVariantArrayInternal* Detach(CVariantArray& array) { return array.Detach(); }
  static CVariantArrayInternal* Body(const CVariantArray& array) { return array.Get(); }
};

}  // namespace vyrqrk
