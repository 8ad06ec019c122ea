/*
 * Implements the tagged union that carries one call argument. The kind decides what the union
 * holds and who owns it: a string is an own copy unless borrowed, an object holds one counted
 * reference, and the list and array kinds are bare pointers. Copying, assignment and destruction
 * all go through CopyValue, Swap and Clear, which keep kind, value and ownership in step.
 */
#include "qrk/bridge/CVyrJniVariant.h"

#include <utility>

#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

namespace {

constexpr int kInvalidParameterMessage = 19;
constexpr int kInvalidParameterDescription = 77;
constexpr std::int32_t kInvalidParameterCode = 308;

}  // namespace

CVyrJniVariant::CVyrJniVariant(const CStringVariant& text) : m_kind(kString) {
  m_value.text = new CStringVariant(text);
}

CVyrJniVariant CVyrJniVariant::Borrowing(CStringVariant& text) {
  return CVyrJniVariant(text, BorrowTag{});
}

CVyrJniVariant::CVyrJniVariant(const char* utf8) : m_kind(kString) {
  m_value.text = new CStringVariant(CStringVariant::FromUTF8(utf8));
}

CVyrJniVariant::CVyrJniVariant(jobject* record) {
  if (record == nullptr) {
    throw CVyrInternalQRKException(
        kInvalidParameterMessage, kInvalidParameterDescription,
        Vyr::CVyrBSTR("vyrqrk::CInvalidParameterException:\nCVyrJniVariant::CVyrJniVariant()\n"),
        kInvalidParameterCode);
  }
  // Taken only after the null check; Clear gives this reference back.
  record->AddRef();
  m_kind = kObject;
  m_value.object = record;
}

CVyrJniVariant::CVyrJniVariant(const CJObjectPtr& handle)
    : CVyrJniVariant(handle.GetJObjectRef()) {}

CVyrJniVariant::CVyrJniVariant(bool value) : m_kind(kBool) { m_value.b = value; }
CVyrJniVariant::CVyrJniVariant(std::int32_t value) : m_kind(kInt) { m_value.i = value; }
CVyrJniVariant::CVyrJniVariant(std::int64_t value) : m_kind(kInt64) { m_value.l = value; }
CVyrJniVariant::CVyrJniVariant(const ObjectInfoList* list) : m_kind(kObjectInfoList) {
  m_value.list = list;
}
CVyrJniVariant::CVyrJniVariant(CVariantArrayInternal* array) : m_kind(kVariantArray) {
  m_value.array = array;
}

CVyrJniVariant::CVyrJniVariant(const CVyrJniVariant& other) { CopyValue(other); }

CVyrJniVariant& CVyrJniVariant::operator=(const CVyrJniVariant& other) {
  if (this != &other) {
    // The copy is made before anything here changes, so a failing copy leaves this argument as it
    // was. After the swap the old value sits in copy and is released with it.
    CVyrJniVariant copy(other);
    Swap(copy);
  }
  return *this;
}

CVyrJniVariant::~CVyrJniVariant() {
  // Releasing a record or returning it to the pool may throw, and an exception that leaves a
  // destructor ends the process.
  try {
    Clear();
  } catch (...) {
  }
}

const CVyrJniVariant& CVyrJniVariant::EndMark() {
  // Allocated and not deleted, so the mark stays usable for calls made while other statics are
  // destroyed at exit.
  static const CVyrJniVariant* const endMark = new CVyrJniVariant();
  return *endMark;
}

void CVyrJniVariant::Clear() {
  // The value is moved to locals and the argument set to the null kind first, so that a throw
  // during the release can't lead to a second release by the destructor.
  const EKind kind = m_kind;
  const Value value = m_value;
  const bool borrowed = m_borrowed;
  m_kind = kNull;
  m_value = Value{};
  m_borrowed = false;
  if (kind == kString) {
    if (!borrowed) delete value.text;
  } else if (kind == kObject) {
    // A count of 0 means this was the last reference; the record then goes back to the pool
    // instead of being deleted.
    if (value.object->Release() == 0) CObjectPool::GetInstance().Return(value.object);
  }
}

// Expects a target that holds nothing, because it overwrites the value without releasing it. The
// borrowed flag isn't copied: a string is duplicated here and has to be deleted later.
void CVyrJniVariant::CopyValue(const CVyrJniVariant& other) {
  switch (other.m_kind) {
    case kString:
      m_value.text = new CStringVariant(*other.m_value.text);
      break;
    case kObject:
      other.m_value.object->AddRef();
      m_value = other.m_value;
      break;
    default:
      m_value = other.m_value;
      break;
  }
  m_kind = other.m_kind;
  m_credential = other.m_credential;
}

void CVyrJniVariant::Swap(CVyrJniVariant& other) noexcept {
  std::swap(m_kind, other.m_kind);
  std::swap(m_credential, other.m_credential);
  // Must travel with the value, or a borrowed text would be deleted and an owned one leaked.
  std::swap(m_borrowed, other.m_borrowed);
  std::swap(m_value, other.m_value);
}

}  // namespace vyrqrk
