// The HPP value objects that carry variants between the client and the bridge: one variant, a
// pair, an array and a delimited list of pairs. Bodies nested inside another body carry no tag.
//
// Reading is bounded: counts grow storage only as elements arrive, nesting stops at
// kMaxVariantDepth, and a class name that is not UTF-8 is refused; each refusal raises
// CVyrTPInvalidObjectException.
#pragma once

#include <cstdint>
#include <memory>

#include "qrk/bridge/BridgeProtocol.h"
#include "qrk/values/CVariant.h"
#include "transport/CVyrTPObject.h"

namespace vyrqrk {

class CVariantArrayInternal;

namespace hpp {

// Variant bodies nested deeper than this are refused.
constexpr std::int32_t kMaxVariantDepth = 64;

// The Java class a variant of the code is sent under; "" where none.
const char* WireClassName(std::int32_t code);
// Codes 9, 20 and codes without a payload rule raise code 308 before anything is written.
void WriteVariantBody(Vyr::CVyrDataOutputStream& out, const CVariant& value);
void ReadVariantBody(Vyr::CVyrDataInputStream& in, CVariant& value, std::int32_t depth = 0);
void WriteArrayBody(Vyr::CVyrDataOutputStream& out, const CVariantArrayInternal* body);
// A new body with one reference, owned by the caller.
CVariantArrayInternal* ReadArrayBody(Vyr::CVyrDataInputStream& in, std::int32_t depth = 0);

}  // namespace hpp

class CHPPQRKBaseObject : public Vyr::CVyrTPObject {};

class CHPPVariantObject : public CHPPQRKBaseObject {
 public:
  static constexpr std::uint64_t ClassId = bridge::kClassIdHPPVariant;

  CHPPVariantObject();
  // Holds a copy of the value.
  explicit CHPPVariantObject(const CVariant& value);
  ~CHPPVariantObject() override;
  CHPPVariantObject(const CHPPVariantObject&) = delete;
  CHPPVariantObject& operator=(const CHPPVariantObject&) = delete;

  std::uint64_t GetClassId() const override { return ClassId; }
  void TypeSerialize(Vyr::CVyrDataOutputStream& out, bool withTag) const override;
  void TypeDeserialize(Vyr::CVyrDataInputStream& in, bool withTag) override;
  Vyr::CVyrTPObject* Clone() const override { return new CHPPVariantObject(); }

  const CVariant* Get() const { return m_value.get(); }
  void Attach(CVariant* value) { m_value.reset(value); }
  CVariant* Detach() { return m_value.release(); }

 private:
  std::unique_ptr<CVariant> m_value;
};

class CVariantPair;

class CHPPVariantPairObject : public Vyr::CVyrTPObject {
 public:
  static constexpr std::uint64_t ClassId = bridge::kClassIdHPPVariantPair;

  CHPPVariantPairObject();
  explicit CHPPVariantPairObject(const CVariantPair& pair);
  ~CHPPVariantPairObject() override;
  CHPPVariantPairObject(const CHPPVariantPairObject&) = delete;
  CHPPVariantPairObject& operator=(const CHPPVariantPairObject&) = delete;

  std::uint64_t GetClassId() const override { return ClassId; }
  void TypeSerialize(Vyr::CVyrDataOutputStream& out, bool withTag) const override;
  void TypeDeserialize(Vyr::CVyrDataInputStream& in, bool withTag) override;
  Vyr::CVyrTPObject* Clone() const override { return new CHPPVariantPairObject(); }

  CHPPVariantObject* GetFirst() const { return m_first.get(); }
  CHPPVariantObject* GetSecond() const { return m_second.get(); }
  CHPPVariantObject* DetachFirst() { return m_first.release(); }
  CHPPVariantObject* DetachSecond() { return m_second.release(); }

 private:
  std::unique_ptr<CHPPVariantObject> m_first;
  std::unique_ptr<CHPPVariantObject> m_second;
};

class CHPPVariantArrayObject : public CHPPQRKBaseObject {
 public:
  static constexpr std::uint64_t ClassId = bridge::kClassIdHPPVariantArray;

  // A new empty body of its own.
  CHPPVariantArrayObject();
  // Over an existing body, with one reference more. Whoever drops the last reference deletes the
  // body, so a body never outlives its holders nor leaks when a reader gives up.
  explicit CHPPVariantArrayObject(CVariantArrayInternal* body);
  ~CHPPVariantArrayObject() override;
  CHPPVariantArrayObject(const CHPPVariantArrayObject&) = delete;
  CHPPVariantArrayObject& operator=(const CHPPVariantArrayObject&) = delete;

  std::uint64_t GetClassId() const override { return ClassId; }
  void TypeSerialize(Vyr::CVyrDataOutputStream& out, bool withTag) const override;
  void TypeDeserialize(Vyr::CVyrDataInputStream& in, bool withTag) override;
  Vyr::CVyrTPObject* Clone() const override { return new CHPPVariantArrayObject(); }

  CVariantArrayInternal* Get() const { return m_body; }
  // Releases the held body and owns the given one (with the caller's reference).
  void Attach(CVariantArrayInternal* body);
  // Hands the body over with this object's reference.
  CVariantArrayInternal* Detach();

 private:
  void ReleaseBody() noexcept;

  CVariantArrayInternal* m_body;
};

class CHPPVariantArrayOfVariantPairsObject : public Vyr::CVyrTPObject {
 public:
  static constexpr std::uint64_t ClassId = bridge::kClassIdHPPVariantArrayOfVariantPairs;

  CHPPVariantArrayOfVariantPairsObject();
  ~CHPPVariantArrayOfVariantPairsObject() override;
  CHPPVariantArrayOfVariantPairsObject(const CHPPVariantArrayOfVariantPairsObject&) = delete;
  CHPPVariantArrayOfVariantPairsObject& operator=(const CHPPVariantArrayOfVariantPairsObject&) =
      delete;

  std::uint64_t GetClassId() const override { return ClassId; }
  // Read only: writing sends the tag alone.
  void TypeSerialize(Vyr::CVyrDataOutputStream& out, bool withTag) const override;
  // Pair bodies up to and including the pair whose first member is the delimiter.
  void TypeDeserialize(Vyr::CVyrDataInputStream& in, bool withTag) override;
  Vyr::CVyrTPObject* Clone() const override { return new CHPPVariantArrayOfVariantPairsObject(); }

  // The variants, each holding one pair.
  CVariantArrayInternal* Get() const { return m_body; }
  void Attach(CVariantArrayInternal* body);
  CVariantArrayInternal* Detach();

 private:
  CVariantArrayInternal* m_body;
};

// The copy of a value result's HPP object that the return letter asks for ('H', 'M', 'N'),
// stored into out (a pointer to the matching class pointer; the caller owns the copy). False
// when the object is missing or of another class.
bool CopyHPPResult(char returnLetter, const Vyr::CVyrTPObject* object, void* out);

}  // namespace vyrqrk
