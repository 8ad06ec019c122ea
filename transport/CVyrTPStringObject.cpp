#include "transport/CVyrTPStringObject.h"

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrUTF8String.h"
#include "transport/CVyrTPPool.h"
#include "transport/TPProtocol.h"
#include "transport/TPRaise.h"
#include "transport/TPStreamOperations.h"

namespace Vyr {

CVyrTPStringObject::CVyrTPStringObject()
    : CVyrTPObject(TP::kTypeString, TP::kSubTypeNone),
      m_pString(CVyrTPPool::GetInstance()->GetString()) {
  // A recycled string comes back cleared but may keep its buffer; only a null string holds no
  // text, so the buffer is dropped here.
  m_pString->SetUTF8(nullptr, -1);
}

CVyrTPStringObject::CVyrTPStringObject(const char* utf8) : CVyrTPStringObject() {
  SetUTF8(utf8, -1);
}

CVyrTPStringObject::CVyrTPStringObject(CVyrDataInputStream& in) : CVyrTPStringObject() {
  TypeDeserialize(in, true);
}

CVyrTPStringObject::CVyrTPStringObject(const CVyrBSTR& text) : CVyrTPStringObject() {
  SetSubType(TP::kSubTypeWideString);
  m_pString->SetBSTR(text);
}

CVyrTPStringObject::~CVyrTPStringObject() {
  m_pString->Clear();
  CVyrTPPool::GetInstance()->ReturnString(m_pString);
}

std::uint64_t CVyrTPStringObject::GetClassId() const { return TP::kClassIdString; }

void CVyrTPStringObject::TypeSerialize(CVyrDataOutputStream& out, bool withTag) const {
  CVyrTPObject::TypeSerialize(out, withTag);
  WriteTPString(out, m_pString->GetBuffer(), GetLength(), false);
}

void CVyrTPStringObject::TypeDeserialize(CVyrDataInputStream& in, bool withTag) {
  CVyrTPObject::TypeDeserialize(in, withTag);
  ReadTPStringBody(in, *m_pString);
}

CVyrTPObject* CVyrTPStringObject::Clone() const { return new CVyrTPStringObject(); }

void CVyrTPStringObject::SetUTF8(const char* bytes, std::int32_t length) {
  m_pString->SetUTF8(bytes, length);
}

const char* CVyrTPStringObject::GetUTF8() const { return m_pString->GetBuffer(); }

std::int32_t CVyrTPStringObject::GetLength() const { return m_pString->GetLength(); }

void CVyrTPStringObject::GetBSTR(CVyrBSTR& out) const { out = m_pString->GetBSTR(); }

void CVyrTPStringObject::SetSubType(std::int32_t subType) {
  if (subType > TP::kMaxSubType) RaiseTPInvalidArgument(u"iSubType>255");
  m_iSubType = subType;
}

}  // namespace Vyr
