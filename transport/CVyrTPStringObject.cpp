#include "transport/CVyrTPStringObject.h"

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrUTF8String.h"
#include "transport/CVyrTPPool.h"
#include "transport/TPProtocol.h"
#include "transport/TPRaise.h"
#include "transport/TPStreamOperations.h"

namespace Vyr {

static_assert(sizeof(CVyrTPStringObject) <= CVyrTPObjectStorage::kSize,
              "String values outgrew the pooled storage");

namespace {
// A string longer than this goes back to the pool without its buffer, so that recycled strings
// do not keep large allocations alive.
constexpr int kLargestPooledText = 4096;
}  // namespace

CVyrTPStringObject::CVyrTPStringObject()
    : CVyrTPObject(TP::kTypeString, TP::kSubTypeNone),
      m_pString(CVyrTPPool::GetInstance()->GetString()),
      m_bHasText(false) {}

CVyrTPStringObject::CVyrTPStringObject(const char* utf8) : CVyrTPStringObject() {
  SetUTF8(utf8, -1);
}

CVyrTPStringObject::CVyrTPStringObject(CVyrDataInputStream& in) : CVyrTPStringObject() {
  TypeDeserialize(in, true);
}

CVyrTPStringObject::CVyrTPStringObject(const CVyrBSTR& text) : CVyrTPStringObject() {
  SetSubType(TP::kSubTypeWideString);
  m_pString->SetBSTR(text);
  m_bHasText = true;
}

CVyrTPStringObject::~CVyrTPStringObject() {
  if (m_pString->GetLength() > kLargestPooledText) {
    m_pString->SetUTF8(nullptr, -1);
  } else {
    m_pString->Clear();
  }
  CVyrTPPool::GetInstance()->ReturnString(m_pString);
}

std::uint64_t CVyrTPStringObject::GetClassId() const { return TP::kClassIdString; }

void CVyrTPStringObject::TypeSerialize(CVyrDataOutputStream& out, bool withTag) const {
  CVyrTPObject::TypeSerialize(out, withTag);
  WriteTPString(out, m_pString->GetBuffer(), GetLength(), false);
}

void CVyrTPStringObject::TypeDeserialize(CVyrDataInputStream& in, bool withTag) {
  CVyrTPObject::TypeDeserialize(in, withTag);
  m_bHasText = false;
  ReadTPStringBody(in, *m_pString);
  m_bHasText = true;
}

CVyrTPObject* CVyrTPStringObject::Clone() const { return new CVyrTPStringObject(); }

void CVyrTPStringObject::SetUTF8(const char* bytes, std::int32_t length) {
  if (bytes == nullptr) {
    if (length > 0) RaiseTPInvalidArgument(u"pString==0");
    m_pString->Clear();
    m_bHasText = false;
    return;
  }
  m_bHasText = false;
  m_pString->SetUTF8(bytes, length);
  m_bHasText = true;
}

const char* CVyrTPStringObject::GetUTF8() const {
  return m_bHasText ? m_pString->GetBuffer() : nullptr;
}

std::int32_t CVyrTPStringObject::GetLength() const {
  return m_bHasText ? m_pString->GetLength() : 0;
}

void CVyrTPStringObject::GetBSTR(CVyrBSTR& out) const {
  if (m_bHasText) {
    out = m_pString->GetBSTR();
  } else {
    out = CVyrUTF8String().GetBSTR();
  }
}

void CVyrTPStringObject::SetSubType(std::int32_t subType) {
  if (subType > TP::kMaxSubType) RaiseTPInvalidArgument(u"iSubType>255");
  m_iSubType = subType;
}

}  // namespace Vyr
