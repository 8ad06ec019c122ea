#include "transport/CVyrTPCommand.h"

#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "transport/CVyrTPObject.h"
#include "transport/CVyrTPParameter.h"
#include "transport/TPRaise.h"
#include "transport/TPStreamOperations.h"
#include "transport/TPText.h"

namespace Vyr {

namespace {

constexpr char kUndefinedName[] = "UNDEF";
// Name and texts of a response record are read through buffers of this size.
constexpr std::int32_t kResponseReadCapacity = 512;

// Reads a tagged String through a buffer of the given capacity and keeps what fits the field.
template <std::size_t N>
void ReadBoundedField(CVyrDataInputStream& in, char (&field)[N], std::int32_t capacity) {
  char buffer[kResponseReadCapacity + 1];
  const std::int32_t length = ReadTPStringBounded(in, buffer, capacity, true);
  buffer[length < capacity ? length : capacity] = '\0';
  CopyBoundedText(field, buffer);
}

}  // namespace

// Plain command ----------------------------------------------------------------------------------

CVyrTPCommand::CVyrTPCommand() : m_szName{}, m_iValue(0), m_iParameterCount(0) {
  CopyBoundedText(m_szName, kUndefinedName);
}

CVyrTPCommand::CVyrTPCommand(const char* name) : CVyrTPCommand() {
  if (name == nullptr) RaiseTPInvalidArgument(u"pName==0");
  SetName(name);
}

void CVyrTPCommand::SetName(const char* name) { CopyBoundedText(m_szName, name); }

void CVyrTPCommand::ReadName(CVyrDataInputStream& in, std::int32_t capacity) {
  ReadBoundedField(in, m_szName, capacity);
}

void CVyrTPCommand::Write(CVyrDataOutputStream* out) const {
  if (out == nullptr) RaiseTPInvalidArgument(u"pOutputStream==0");
  WriteTPString(*out, m_szName, true);
  WriteTPInt32(*out, m_iValue, true);
  CVyrTPParameterList parameters;
  parameters.SetCount(m_iParameterCount);
  parameters.Write(out);
}

void CVyrTPCommand::Read(CVyrDataInputStream* in) {
  if (in == nullptr) RaiseTPInvalidArgument(u"pInputStream==0");
  ReadName(*in, TP::kMaxNameLength);
  m_iValue = ReadTPInt32(*in, true);
  m_iParameterCount = CVyrTPParameterList(in).GetCount();
}

// Response record --------------------------------------------------------------------------------

CVyrTPCommandResponse::CVyrTPCommandResponse()
    : m_iValue2(0), m_bSuccess(false), m_szText1{}, m_szResultText{}, m_iResultCode(0) {}

void CVyrTPCommandResponse::SetText1(const char* text) { CopyBoundedText(m_szText1, text); }

void CVyrTPCommandResponse::SetText2(const char* text) { CopyBoundedText(m_szResultText, text); }

void CVyrTPCommandResponse::Write(CVyrDataOutputStream* out) const {
  if (out == nullptr) RaiseTPInvalidArgument(u"pOutputStream==0");
  WriteTPString(*out, GetName(), true);
  WriteTPInt32(*out, GetValue(), true);
  WriteTPInt16(*out, m_bSuccess ? 1 : 0, true);
  WriteTPString(*out, m_szText1, true);
  WriteTPString(*out, m_szResultText, true);
  WriteTPInt32(*out, m_iResultCode, true);
  // Every reader ignores the tag's subtype; this is the one of a command's parameter list.
  CVyrTPObjectList parameters(TP::kSubTypeParameterList);
  parameters.SetCount(GetParameterCount());
  parameters.TypeSerialize(*out, true);
}

void CVyrTPCommandResponse::Read(CVyrDataInputStream* in) {
  if (in == nullptr) RaiseTPInvalidArgument(u"pInputStream==0");
  ReadName(*in, kResponseReadCapacity);
  SetValue(ReadTPInt32(*in, true));
  m_bSuccess = ReadTPInt16(*in, true) != 0;
  ReadBoundedField(*in, m_szText1, kResponseReadCapacity);
  ReadBoundedField(*in, m_szResultText, kResponseReadCapacity);
  m_iResultCode = ReadTPInt32(*in, true);
  SetParameterCount(CVyrTPObjectList(*in).GetCount());
}

}  // namespace Vyr
