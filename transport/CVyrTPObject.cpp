#include "transport/CVyrTPObject.h"

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "transport/CVyrTPPool.h"
#include "transport/TPProtocol.h"
#include "transport/TPStreamOperations.h"

namespace Vyr {

CVyrTPObject::CVyrTPObject() : CVyrTPObject(TP::kTypeObject, TP::kSubTypeNone) {}

CVyrTPObject::CVyrTPObject(std::int32_t type, std::int32_t subType)
    : m_iSubType(subType), m_iType(type), m_uReadClassId(0) {}

CVyrTPObject::~CVyrTPObject() = default;

std::uint64_t CVyrTPObject::GetClassId() const { return TP::kClassIdObject; }

void CVyrTPObject::Release() { delete this; }

// Every value of the wire recycles its storage.
static_assert(sizeof(CVyrTPInt16Object) <= CVyrTPObjectStorage::kSize &&
                  sizeof(CVyrTPInt32Object) <= CVyrTPObjectStorage::kSize &&
                  sizeof(CVyrTPInt64Object) <= CVyrTPObjectStorage::kSize &&
                  sizeof(CVyrTPObjectList) <= CVyrTPObjectStorage::kSize,
              "a built-in value class outgrew the pooled storage");

void* CVyrTPObject::operator new(std::size_t size) {
  if (size <= CVyrTPObjectStorage::kSize) return CVyrTPPool::GetInstance()->GetObjectStorage();
  return ::operator new(size);
}

void CVyrTPObject::operator delete(void* storage, std::size_t size) noexcept {
  if (storage == nullptr) return;
  if (size <= CVyrTPObjectStorage::kSize) {
    CVyrTPPool::GetInstance()->ReturnObjectStorage(storage);
  } else {
    ::operator delete(storage);
  }
}

void CVyrTPObject::TypeSerialize(CVyrDataOutputStream& out, bool withTag) const {
  if (withTag) WriteTagged(out);
}

void CVyrTPObject::TypeDeserialize(CVyrDataInputStream& in, bool withTag) {
  if (withTag) ReadTagged(in);
}

void CVyrTPObject::WriteTagged(CVyrDataOutputStream& out) const {
  WriteTPObjectTag(out, m_iType, m_iSubType, GetClassId());
}

void CVyrTPObject::ReadTagged(CVyrDataInputStream& in) {
  ReadTPObjectTag(in, m_iType, m_iSubType, m_uReadClassId);
}

CVyrTPObject* CVyrTPObject::Clone() const { return new CVyrTPObject(); }

// Int16 ------------------------------------------------------------------------------------------

CVyrTPInt16Object::CVyrTPInt16Object(std::int16_t value)
    : CVyrTPObject(TP::kTypeInt16, TP::kSubTypeNone), m_sValue(value) {}

std::uint64_t CVyrTPInt16Object::GetClassId() const { return TP::kClassIdInt16; }

void CVyrTPInt16Object::TypeSerialize(CVyrDataOutputStream& out, bool withTag) const {
  CVyrTPObject::TypeSerialize(out, withTag);
  WriteTPInt16(out, m_sValue, false);
}

void CVyrTPInt16Object::TypeDeserialize(CVyrDataInputStream& in, bool withTag) {
  CVyrTPObject::TypeDeserialize(in, withTag);
  m_sValue = static_cast<std::int16_t>(ReadTPInt16(in, false));
}

CVyrTPObject* CVyrTPInt16Object::Clone() const { return new CVyrTPInt16Object(); }

// Int32 ------------------------------------------------------------------------------------------

CVyrTPInt32Object::CVyrTPInt32Object(std::int32_t value)
    : CVyrTPObject(TP::kTypeInt32, TP::kSubTypeNone), m_iValue(value) {}

CVyrTPInt32Object::CVyrTPInt32Object(CVyrDataInputStream& in) : CVyrTPInt32Object() {
  TypeDeserialize(in, true);
}

std::uint64_t CVyrTPInt32Object::GetClassId() const { return TP::kClassIdInt32; }

void CVyrTPInt32Object::TypeSerialize(CVyrDataOutputStream& out, bool withTag) const {
  CVyrTPObject::TypeSerialize(out, withTag);
  WriteTPInt32(out, m_iValue, false);
}

void CVyrTPInt32Object::TypeDeserialize(CVyrDataInputStream& in, bool withTag) {
  CVyrTPObject::TypeDeserialize(in, withTag);
  m_iValue = ReadTPInt32(in, false);
}

CVyrTPObject* CVyrTPInt32Object::Clone() const { return new CVyrTPInt32Object(); }

// Int64 ------------------------------------------------------------------------------------------

CVyrTPInt64Object::CVyrTPInt64Object(std::int64_t value)
    : CVyrTPObject(TP::kTypeInt64, TP::kSubTypeNone), m_lValue(value) {}

std::uint64_t CVyrTPInt64Object::GetClassId() const { return TP::kClassIdInt64; }

void CVyrTPInt64Object::TypeSerialize(CVyrDataOutputStream& out, bool withTag) const {
  CVyrTPObject::TypeSerialize(out, withTag);
  WriteTPInt64(out, m_lValue, false);
}

void CVyrTPInt64Object::TypeDeserialize(CVyrDataInputStream& in, bool withTag) {
  CVyrTPObject::TypeDeserialize(in, withTag);
  m_lValue = ReadTPInt64(in, false);
}

CVyrTPObject* CVyrTPInt64Object::Clone() const { return new CVyrTPInt64Object(); }

// List header ------------------------------------------------------------------------------------

CVyrTPObjectList::CVyrTPObjectList() : CVyrTPObjectList(TP::kSubTypeNone) {}

CVyrTPObjectList::CVyrTPObjectList(std::int32_t subType)
    : CVyrTPObject(TP::kTypeList, subType), m_iCount(0) {}

CVyrTPObjectList::CVyrTPObjectList(CVyrDataInputStream& in) : CVyrTPObjectList() {
  TypeDeserialize(in, true);
}

std::uint64_t CVyrTPObjectList::GetClassId() const { return TP::kClassIdObjectList; }

void CVyrTPObjectList::TypeSerialize(CVyrDataOutputStream& out, bool withTag) const {
  CVyrTPObject::TypeSerialize(out, withTag);
  WriteTPInt32(out, m_iCount, false);
}

void CVyrTPObjectList::TypeDeserialize(CVyrDataInputStream& in, bool withTag) {
  CVyrTPObject::TypeDeserialize(in, withTag);
  m_iCount = ReadTPInt32(in, false);
}

CVyrTPObject* CVyrTPObjectList::Clone() const { return new CVyrTPObjectList(); }

// Bodiless type-7 classes ------------------------------------------------------------------------

std::uint64_t CVyrTPObjectListTerminator::GetClassId() const {
  return TP::kClassIdObjectListTerminator;
}

CVyrTPObject* CVyrTPObjectListTerminator::Clone() const { return new CVyrTPObjectListTerminator(); }

std::uint64_t CVyrTPNULLObject::GetClassId() const { return TP::kClassIdNULLObject; }

CVyrTPObject* CVyrTPNULLObject::Clone() const { return new CVyrTPNULLObject(); }

}  // namespace Vyr
