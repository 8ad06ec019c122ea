// One argument of a bridge call. An argument list is an array of pointers ended by a null
// pointer or by an argument of the null kind; EndMark() is the process-wide null argument that
// every wrapper appends.
#pragma once

#include <cstdint>

#include "qrk/bridge/ObjectInfo.h"
#include "qrk/values/CFastArray.h"

namespace vyrqrk {

class CJObjectPtr;
class CStringVariant;
class CVariantArrayInternal;
class jobject;

class CVyrJniVariant {
 public:
  enum EKind : std::int32_t {
    kObject = 0,
    kString = 1,
    kBool = 2,
    kInt = 3,
    kInt64 = 4,
    kObjectInfoList = 6,
    kVariantArray = 7,
    kNull = 8,
  };
  using ObjectInfoList = CFastArray<ObjectInfo>;

  CVyrJniVariant() = default;  // the null kind
  explicit CVyrJniVariant(const CStringVariant& text);
  // The string kind over text itself, not a copy: the command writer may convert it to UTF-8 in
  // place, so text must be the caller's own, and live while the argument is used. A copy of the
  // argument owns a copy of the text.
  static CVyrJniVariant Borrowing(CStringVariant& text);
  explicit CVyrJniVariant(const char* utf8);
  // Kind 0 holding one reference; a null record raises code 308.
  explicit CVyrJniVariant(jobject* record);
  explicit CVyrJniVariant(const CJObjectPtr& handle);
  explicit CVyrJniVariant(bool value);
  explicit CVyrJniVariant(std::int32_t value);
  explicit CVyrJniVariant(std::int64_t value);
  // Neither list is owned; the caller keeps it alive while the argument is used.
  explicit CVyrJniVariant(const ObjectInfoList* list);
  explicit CVyrJniVariant(CVariantArrayInternal* array);
  CVyrJniVariant(const CVyrJniVariant& other);
  CVyrJniVariant& operator=(const CVyrJniVariant& other);
  virtual ~CVyrJniVariant();

  static const CVyrJniVariant& EndMark();
  // True for the end of an argument list: a null pointer or the null kind.
  static bool IsEnd(const CVyrJniVariant* argument) {
    return argument == nullptr || argument->m_kind == kNull;
  }

  void Clear();

  EKind GetKind() const { return m_kind; }
  jobject* GetObject() const { return m_kind == kObject ? m_value.object : nullptr; }
  const CStringVariant* GetString() const { return m_kind == kString ? m_value.text : nullptr; }
  bool GetBool() const { return m_kind == kBool && m_value.b; }
  std::int32_t GetInt() const { return m_kind == kInt ? m_value.i : 0; }
  std::int64_t GetInt64() const { return m_kind == kInt64 ? m_value.l : 0; }
  const ObjectInfoList* GetObjectInfoList() const {
    return m_kind == kObjectInfoList ? m_value.list : nullptr;
  }
  CVariantArrayInternal* GetVariantArray() const {
    return m_kind == kVariantArray ? m_value.array : nullptr;
  }

  // A credential (password, key) travels as it is but is traced as "***".
  CVyrJniVariant& MarkCredential() {
    m_credential = true;
    return *this;
  }
  bool IsCredential() const { return m_credential; }

 private:
  struct BorrowTag {};
  CVyrJniVariant(CStringVariant& text, BorrowTag) : m_kind(kString), m_borrowed(true) {
    m_value.text = &text;
  }
  void CopyValue(const CVyrJniVariant& other);
  void Swap(CVyrJniVariant& other) noexcept;

  EKind m_kind = kNull;
  bool m_credential = false;
  bool m_borrowed = false;  // a string kind whose text is not deleted
  union Value {
    jobject* object;
    CStringVariant* text;
    bool b;
    std::int32_t i;
    std::int64_t l;
    const ObjectInfoList* list;
    CVariantArrayInternal* array;
  } m_value{};
};

}  // namespace vyrqrk
