// Tagged values of the TP wire: the polymorphic base CVyrTPObject and the built-in value classes.
// A tag is [subtype, type] and, for type 7, the 64-bit class id; the body follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vyr {

class CVyrDataOutputStream;
class CVyrDataInputStream;

class CVyrTPObject {
 public:
  CVyrTPObject();
  virtual ~CVyrTPObject();

  // The class's constant id; the id that is written always comes from here.
  virtual std::uint64_t GetClassId() const;
  virtual void Release();
  // The tag when asked, then the body (the base has none).
  virtual void TypeSerialize(CVyrDataOutputStream& out, bool withTag) const;
  virtual void TypeDeserialize(CVyrDataInputStream& in, bool withTag);
  virtual void WriteTagged(CVyrDataOutputStream& out) const;
  virtual void ReadTagged(CVyrDataInputStream& in);
  // A new object of the same class in its default state; copies nothing of the value.
  virtual CVyrTPObject* Clone() const;

  // Objects are made and released for every value of every message: storage of the size of the
  // built-in classes is recycled through the TP pool, larger storage comes from the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* storage, std::size_t size) noexcept;

  std::int32_t GetSubType() const { return m_iSubType; }
  std::int32_t GetType() const { return m_iType; }
  // The class id of the last type-7 tag read, 0 otherwise.
  std::uint64_t GetReadClassId() const { return m_uReadClassId; }

 protected:
  CVyrTPObject(std::int32_t type, std::int32_t subType);

  std::int32_t m_iSubType;
  std::int32_t m_iType;
  std::uint64_t m_uReadClassId;
};

// Owner of a TP object that disposes of it the way the protocol asks, through Release.
struct CVyrTPObjectReleaser {
  void operator()(CVyrTPObject* object) const noexcept {
    if (object != nullptr) object->Release();
  }
};
using CVyrTPObjectPtr = std::unique_ptr<CVyrTPObject, CVyrTPObjectReleaser>;

class CVyrTPInt16Object : public CVyrTPObject {
 public:
  explicit CVyrTPInt16Object(std::int16_t value = 0);
  std::uint64_t GetClassId() const override;
  void TypeSerialize(CVyrDataOutputStream& out, bool withTag) const override;
  void TypeDeserialize(CVyrDataInputStream& in, bool withTag) override;
  CVyrTPObject* Clone() const override;

  std::int16_t GetValue() const { return m_sValue; }
  void SetValue(std::int16_t value) { m_sValue = value; }

 private:
  std::int16_t m_sValue;
};

class CVyrTPInt32Object : public CVyrTPObject {
 public:
  explicit CVyrTPInt32Object(std::int32_t value = 0);
  // Reads a whole tagged Int32; the tag is kept as it came.
  explicit CVyrTPInt32Object(CVyrDataInputStream& in);
  std::uint64_t GetClassId() const override;
  void TypeSerialize(CVyrDataOutputStream& out, bool withTag) const override;
  void TypeDeserialize(CVyrDataInputStream& in, bool withTag) override;
  CVyrTPObject* Clone() const override;

  std::int32_t GetValue() const { return m_iValue; }
  void SetValue(std::int32_t value) { m_iValue = value; }

 private:
  std::int32_t m_iValue;
};

class CVyrTPInt64Object : public CVyrTPObject {
 public:
  explicit CVyrTPInt64Object(std::int64_t value = 0);
  std::uint64_t GetClassId() const override;
  void TypeSerialize(CVyrDataOutputStream& out, bool withTag) const override;
  void TypeDeserialize(CVyrDataInputStream& in, bool withTag) override;
  CVyrTPObject* Clone() const override;

  std::int64_t GetValue() const { return m_lValue; }
  void SetValue(std::int64_t value) { m_lValue = value; }

 private:
  std::int64_t m_lValue;
};

// A list header: a count of items that follow outside the object.
class CVyrTPObjectList : public CVyrTPObject {
 public:
  CVyrTPObjectList();
  explicit CVyrTPObjectList(std::int32_t subType);
  // Reads a whole tagged list header; the tag is kept as it came, unchecked.
  explicit CVyrTPObjectList(CVyrDataInputStream& in);
  std::uint64_t GetClassId() const override;
  void TypeSerialize(CVyrDataOutputStream& out, bool withTag) const override;
  void TypeDeserialize(CVyrDataInputStream& in, bool withTag) override;
  CVyrTPObject* Clone() const override;

  std::int32_t GetCount() const { return m_iCount; }
  void SetCount(std::int32_t count) { m_iCount = count; }

 private:
  std::int32_t m_iCount;
};

class CVyrTPObjectListTerminator : public CVyrTPObject {
 public:
  CVyrTPObjectListTerminator() = default;
  std::uint64_t GetClassId() const override;
  CVyrTPObject* Clone() const override;
};

// What an object parameter without an object sends.
class CVyrTPNULLObject : public CVyrTPObject {
 public:
  CVyrTPNULLObject() = default;
  std::uint64_t GetClassId() const override;
  CVyrTPObject* Clone() const override;
};

}  // namespace Vyr
