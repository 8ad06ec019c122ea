#include "transport/CVyrTPParameter.h"

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "transport/CVyrTPObject.h"
#include "transport/CVyrTPObjectReader.h"
#include "transport/TPRaise.h"
#include "transport/TPStreamOperations.h"
#include "transport/TPText.h"

namespace Vyr {

namespace {

CVyrDataInputStream& CheckedIn(CVyrDataInputStream* in) {
  if (in == nullptr) RaiseTPInvalidArgument(u"pInputStream==0");
  return *in;
}

CVyrDataOutputStream& CheckedOut(CVyrDataOutputStream* out) {
  if (out == nullptr) RaiseTPInvalidArgument(u"pOutputStream==0");
  return *out;
}

}  // namespace

// Name ------------------------------------------------------------------------------------------

CVyrTPParameter::CVyrTPParameter(const char* name) : m_szName{} {
  CopyBoundedText(m_szName, name);
}

CVyrTPParameter::CVyrTPParameter(CVyrDataInputStream* in) : m_szName{} {
  CVyrTPParameter::Read(in);
}

void CVyrTPParameter::Write(CVyrDataOutputStream* out) const {
  WriteTPString(CheckedOut(out), m_szName, true);
}

void CVyrTPParameter::Read(CVyrDataInputStream* in) {
  const std::int32_t length =
      ReadTPStringBounded(CheckedIn(in), m_szName, TP::kMaxNameLength, true);
  m_szName[length < TP::kMaxNameLength ? length : TP::kMaxNameLength] = '\0';
}

void CVyrTPParameter::Release() { delete this; }

// Bool -------------------------------------------------------------------------------------------

CVyrTPParameterBool::CVyrTPParameterBool(const char* name, bool value)
    : CVyrTPParameter(name), m_bValue(value) {}

void CVyrTPParameterBool::Write(CVyrDataOutputStream* out) const {
  CVyrTPParameter::Write(out);
  WriteTPInt16(*out, m_bValue ? 1 : 0, true);
}

void CVyrTPParameterBool::Read(CVyrDataInputStream* in) {
  CVyrTPParameter::Read(in);
  m_bValue = ReadTPInt16(*in, true) != 0;
}

// Int32 ------------------------------------------------------------------------------------------

CVyrTPParameterInt32::CVyrTPParameterInt32(const char* name, std::int32_t value)
    : CVyrTPParameter(name), m_iValue(value) {}

void CVyrTPParameterInt32::Write(CVyrDataOutputStream* out) const {
  CVyrTPParameter::Write(out);
  WriteTPInt32(*out, m_iValue, true);
}

void CVyrTPParameterInt32::Read(CVyrDataInputStream* in) {
  CVyrTPParameter::Read(in);
  m_iValue = ReadTPInt32(*in, true);
}

// Int64 ------------------------------------------------------------------------------------------

CVyrTPParameterInt64::CVyrTPParameterInt64(const char* name, std::int64_t value)
    : CVyrTPParameter(name), m_lValue(value) {}

void CVyrTPParameterInt64::Write(CVyrDataOutputStream* out) const {
  CVyrTPParameter::Write(out);
  WriteTPInt64(*out, m_lValue, true);
}

void CVyrTPParameterInt64::Read(CVyrDataInputStream* in) {
  CVyrTPParameter::Read(in);
  m_lValue = ReadTPInt64(*in, true);
}

// Object -----------------------------------------------------------------------------------------

CVyrTPParameterObject::CVyrTPParameterObject(const char* name, CVyrTPObject* object,
                                             bool ownsObject)
    : CVyrTPParameter(name), m_bOwnsObject(ownsObject), m_pObject(object) {
  if (object == nullptr) RaiseTPInvalidArgument(u"pObject==0");
}

CVyrTPParameterObject::~CVyrTPParameterObject() { ReleaseOwned(); }

void CVyrTPParameterObject::ReleaseOwned() {
  CVyrTPObject* object = m_pObject;
  const bool owned = m_bOwnsObject;
  m_pObject = nullptr;
  m_bOwnsObject = false;
  if (owned && object != nullptr) object->Release();
}

void CVyrTPParameterObject::Write(CVyrDataOutputStream* out) const {
  CVyrTPParameter::Write(out);
  if (m_pObject != nullptr) {
    m_pObject->TypeSerialize(*out, true);
  } else {
    CVyrTPNULLObject().TypeSerialize(*out, true);
  }
}

void CVyrTPParameterObject::Read(CVyrDataInputStream* in) {
  CVyrTPParameter::Read(in);
  ReleaseOwned();
  m_pObject = CVyrTPObjectReader(in).ReadObject().release();
  m_bOwnsObject = true;
}

// Parameter list header --------------------------------------------------------------------------

CVyrTPParameterList::CVyrTPParameterList() : m_iCount(0) {}

CVyrTPParameterList::CVyrTPParameterList(CVyrDataInputStream* in) : m_iCount(0) {
  CVyrTPParameterList::Read(in);
}

void CVyrTPParameterList::Write(CVyrDataOutputStream* out) const {
  CVyrDataOutputStream& stream = CheckedOut(out);
  WriteTPObjectTag(stream, TP::kTypeList, TP::kSubTypeParameterList, 0);
  stream.WriteInt(m_iCount);
}

void CVyrTPParameterList::Read(CVyrDataInputStream* in) {
  CVyrDataInputStream& stream = CheckedIn(in);
  stream.ReadShort();  // the tag's two bytes, whatever they say: the count follows them
  m_iCount = stream.ReadInt();
}

}  // namespace Vyr
