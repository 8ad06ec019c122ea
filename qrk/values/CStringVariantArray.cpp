#include "qrk/values/CStringVariantArray.h"

#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {

namespace {

std::unique_ptr<CFastArray<CStringVariant>> NewRecord() noexcept {
  try {
    return std::make_unique<CFastArray<CStringVariant>>();
  } catch (...) {
    return nullptr;
  }
}

const CStringVariant& OutOfRangeResult() {
  static const CStringVariant invalid;
  return invalid;
}

const CStringVariant& NoRecordResult() {
  static const CStringVariant empty("");
  return empty;
}

}  // namespace

CStringVariantArray::CStringVariantArray() : m_impl(NewRecord()) {}

CStringVariantArray::CStringVariantArray(const CStringVariantArray& other) : m_impl(NewRecord()) {
  if (!m_impl) return;
  try {
    const std::int32_t count = other.GetSize();
    for (std::int32_t i = 0; i < count; ++i) m_impl->Add(other.Get(i));
  } catch (...) {
    m_impl.reset();
  }
}

CStringVariantArray::~CStringVariantArray() = default;

CStringVariantArray& CStringVariantArray::operator=(const CStringVariantArray& other) {
  if (this != &other) {
    CStringVariantArray copy(other);
    Swap(copy);
  }
  return *this;
}

void CStringVariantArray::Swap(CStringVariantArray& other) noexcept { m_impl.swap(other.m_impl); }

void CStringVariantArray::Add(const CStringVariant& value) noexcept {
  if (!m_impl) return;
  try {
    m_impl->Add(value);
  } catch (...) {
    // The array keeps its previous count.
  }
}

const CStringVariant& CStringVariantArray::Get(std::int32_t index) const {
  if (!m_impl) return NoRecordResult();
  try {
    return m_impl->Get(index);
  } catch (const CVyrInternalQRKException& failure) {
    CVyrExceptionHandler::GetInstance()->MapInternalQRKException(failure, false, false);
  }
  return OutOfRangeResult();
}

std::int32_t CStringVariantArray::GetSize() const noexcept {
  return m_impl ? m_impl->GetSize() : 0;
}

void CStringVariantArray::Clear() noexcept {
  if (m_impl) m_impl->RemoveAll();
}

bool CStringVariantArray::operator<(const CStringVariantArray& other) const {
  if (this == &other) return false;
  const std::int32_t count = GetSize();
  if (count != other.GetSize()) return count < other.GetSize();
  for (std::int32_t i = 0; i < count; ++i) {
    const CStringVariant& mine = Get(i);
    const CStringVariant& theirs = other.Get(i);
    if (mine < theirs) return true;
    if (mine > theirs) return false;
  }
  return false;
}

bool CStringVariantArray::operator>(const CStringVariantArray& other) const {
  if (this == &other) return false;
  const std::int32_t count = GetSize();
  if (count != other.GetSize()) return count > other.GetSize();
  for (std::int32_t i = 0; i < count; ++i) {
    const CStringVariant& mine = Get(i);
    const CStringVariant& theirs = other.Get(i);
    if (mine > theirs) return true;
    if (mine < theirs) return false;
  }
  return false;
}

bool CStringVariantArray::operator==(const CStringVariantArray& other) const {
  if (this == &other) return true;
  const std::int32_t count = GetSize();
  if (count != other.GetSize()) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    if (Get(i) != other.Get(i)) return false;
  }
  return true;
}

}  // namespace vyrqrk
