/*
 * Implements copy-on-write arrays of variants and the reference counting beneath them. An append
 * turns its argument into variants, locks the handle, has InitArrayInternal provide a body with a
 * single holder, and only then writes to it. Assignment, comparison and the adding of whole
 * variant arrays work on snapshots from the copy constructor, which cost one reference and no
 * element copies. Where both locks are needed, the handle's is taken before its body's, and new
 * code must keep that order.
 */
#include "qrk/values/CVariantArray.h"

#include <utility>

#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArrayInternal.h"

namespace vyrqrk {

CVariantArrayInternal::CVariantArrayInternal() : m_elements(CFastArray<CVariant>::kInitialCapacity, -1) {}

CVariantArrayInternal::~CVariantArrayInternal() = default;

const CVariant& CVariantArrayInternal::NoElement() {
  // The variant is allocated and not deleted, so references to it stay valid even while other
  // static objects are destroyed at exit.
  static const CVariant* const unset = [] {
    auto* variant = new CVariant();
    VariantAccess::SetType(*variant, QRKObjectType::eUnsetResult);
    return variant;
  }();
  return *unset;
}

const CVariant& CVariantArrayInternal::Get(std::int32_t index) const {
  try {
    return m_elements.Get(index);
  } catch (const CVyrInternalQRKException& failure) {
    CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
    if (handler != nullptr) handler->MapInternalQRKException(failure, false, false);
  }
  return NoElement();
}

std::int32_t CVariantArrayInternal::AddRef() {
  CAutoLock lock(this);
  return ++m_refCount;
}

std::int32_t CVariantArrayInternal::Release() {
  CAutoLock lock(this);
  --m_refCount;
  // The elements go while the lock is held, but the body cannot be deleted here, since that would
  // destroy the lock CAutoLock still has to release. With two holders, the first Release returns 1
  // and keeps the elements; the second returns 0 and the caller deletes.
  if (m_refCount <= 0) {
    m_refCount = 0;
    m_elements.RemoveAll();
  }
  return m_refCount;
}

std::int32_t CVariantArrayInternal::GetRefCount() {
  CAutoLock lock(this);
  return m_refCount;
}

void ReleaseVariantArrayBody(CVariantArrayInternal* body) noexcept {
  if (body == nullptr) return;
  try {
    if (body->Release() <= 0) delete body;
  } catch (...) {
  }
}

CVariantArray::CVariantArray() : m_body(new CVariantArrayInternal()) {}

CVariantArray::CVariantArray(const CVariantArray& other) : CLockable(), m_body(nullptr) {
  // The source's lock covers both reading the pointer and AddRef; without it the source could drop
  // the last reference in between and leave this handle a deleted body.
  CAutoLock lock(other.Self());
  if (other.m_body != nullptr) {
    other.m_body->AddRef();
    m_body = other.m_body;
  }
}

CVariantArray& CVariantArray::operator=(const CVariantArray& other) {
  if (this == &other) return *this;
  // The source is read under its own lock alone, so that two threads assigning two arrays to
  // each other never hold both locks.
  CVariantArray copy(other);
  // Declared after copy, the lock is destroyed first, so the old body, by then in copy, is
  // released with this array's lock already free.
  CAutoLock lock(this);
  std::swap(m_body, copy.m_body);
  return *this;
}

CVariantArray::~CVariantArray() {
  ReleaseVariantArrayBody(m_body);
  m_body = nullptr;
}

std::int32_t CVariantArray::GetSize() const {
  CAutoLock lock(Self());
  return m_body == nullptr ? 0 : m_body->GetCount();
}

const CVariant& CVariantArray::Get(std::int32_t index) const {
  CAutoLock lock(Self());
  if (m_body == nullptr) return CVariantArrayInternal::NoElement();
  return m_body->Get(index);
}

void CVariantArray::InitArrayInternal() {
  if (m_body == nullptr) {
    m_body = new CVariantArrayInternal();
    return;
  }
  // Held from the count test to the end of the copy, so no other holder can let go midway.
  // GetRefCount takes the same lock again on this thread, so it has to be re-entrant.
  CAutoLock lock(m_body);
  if (m_body->GetRefCount() > 1) SpawnNewArray();
}

void CVariantArray::SpawnNewArray() {
  auto* fresh = new CVariantArrayInternal();
  CVariantArrayInternal* old = m_body;
  try {
    const std::int32_t count = old->GetCount();
    for (std::int32_t i = 0; i < count; ++i) fresh->Add(old->Get(i));
  } catch (...) {
    delete fresh;
    throw;
  }
  m_body = fresh;
  // The count was above 1 and the body's lock is still held, so this leaves at least 1 and does
  // not delete the locked body.
  ReleaseVariantArrayBody(old);
}

void CVariantArray::Append(const CVariant& value) {
  CAutoLock lock(this);
  InitArrayInternal();
  m_body->Add(value);
}

void CVariantArray::Add(bool value) { Append(CVariant(value)); }
void CVariantArray::Add(int value) { Append(CVariant(value)); }
void CVariantArray::Add(std::int64_t value) { Append(CVariant(value)); }
void CVariantArray::Add(const CStringVariant& value) { Append(CVariant(value)); }
void CVariantArray::Add(const char* utf8) { Append(CVariant(utf8)); }
void CVariantArray::Add(const CStringVariantArray& value) { Append(CVariant(value)); }
void CVariantArray::Add(const CNode& value) { Append(CVariant(value)); }
void CVariantArray::Add(const CNodeCollection& value) { Append(CVariant(value)); }
void CVariantArray::Add(const CObjectMoniker& value) { Append(CVariant(value)); }
void CVariantArray::Add(const CProjectNode& value) { Append(CVariant(value)); }
void CVariantArray::Add(const CUserAuthentication& value) { Append(CVariant(value)); }
void CVariantArray::Add(const CTolvexBaseObject& value) { Append(CVariant(value)); }
void CVariantArray::Add(const CPropertyKey& value) { Append(CVariant(value)); }
void CVariantArray::Add(const CPropertyMap& value) { Append(CVariant(value)); }
// The copy is made before Append runs, so value may be an element of this same array even if the
// body is replaced.
void CVariantArray::Add(const CVariant& value) { Append(CVariant(value)); }

void CVariantArray::Add() {
  CVariant element;
  element.SetVoid();
  Append(element);
}

void CVariantArray::Add(const CObjectArray& value) {
  const CObjectArray objects(value);
  const std::int32_t count = objects.GetSize();
  CAutoLock lock(this);
  InitArrayInternal();
  for (std::int32_t i = 0; i < count; ++i) m_body->Add(CVariant(objects.Get(i)));
}

void CVariantArray::Add(const CVariantArray& value) {
  // A snapshot of the argument, also when it is this array: its body cannot change while the
  // snapshot shares it.
  const CVariantArray source(value);
  CAutoLock lock(this);
  // When the argument is this array, source raises the count to 2, so the handle moves to a new
  // body while the loop reads the old one: [a, b] added to itself ends as [a, b, a, b].
  InitArrayInternal();
  if (source.m_body == nullptr) return;
  const std::int32_t count = source.m_body->GetCount();
  for (std::int32_t i = 0; i < count; ++i) m_body->Add(source.m_body->Get(i));
}

void CVariantArray::Clear() {
  CAutoLock lock(this);
  if (m_body == nullptr) return;
  ReleaseVariantArrayBody(m_body);
  // Null first: if the allocation throws, the handle reads as size 0 instead of pointing to a body
  // it gave up.
  m_body = nullptr;
  m_body = new CVariantArrayInternal();
}

void CVariantArray::Attach(CVariantArrayInternal* body) {
  CAutoLock lock(this);
  ReleaseVariantArrayBody(m_body);
  m_body = body;
}

CVariantArrayInternal* CVariantArray::Detach() {
  CAutoLock lock(this);
  CVariantArrayInternal* body = m_body;
  m_body = nullptr;
  return body;
}

bool CVariantArray::operator<(const CVariantArray& other) const {
  if (this == &other) return false;
  const CVariantArray left(*this);
  const CVariantArray right(other);
  const std::int32_t count = left.GetSize();
  const std::int32_t otherCount = right.GetSize();
  // Length decides before content, so [9] sorts before [1, 1]; elements count only between arrays
  // of equal length.
  if (count != otherCount) return count < otherCount;
  for (std::int32_t i = 0; i < count; ++i) {
    const CVariant& mine = left.m_body->Get(i);
    const CVariant& theirs = right.m_body->Get(i);
    if (mine < theirs) return true;
    if (theirs < mine) return false;
  }
  return false;
}

bool CVariantArray::operator>(const CVariantArray& other) const { return other < *this; }

}  // namespace vyrqrk
