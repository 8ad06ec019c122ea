#include "foundation/CVyrException.h"

#include "foundation/CVyrError.h"

namespace Vyr {

namespace {

struct HResultRow {
  std::int32_t code;
  std::int32_t hresult;
};

constexpr HResultRow kHResults[] = {
    {VYR_E_OUT_OF_MEMORY, VYR_HR_E_OUTOFMEMORY},
    {VYR_E_INVALID_ARGUMENT, VYR_HR_E_INVALIDARG},
    {VYR_E_NOT_IMPLEMENTED, VYR_HR_E_NOTIMPL},
};

}  // namespace

CVyrException::CVyrLogInfoContext::CVyrLogInfoContext(const CVyrLogInfoContext& other)
    : CVyrTokenList() {
  AddAll(other);
}

CVyrException::CVyrLogInfoContext& CVyrException::CVyrLogInfoContext::operator=(
    const CVyrLogInfoContext& other) {
  CVyrLogInfoContext copy(other);
  Swap(copy);
  return *this;
}

CVyrException::CVyrException(std::int32_t code, const CVyrException* cause)
    : m_code(code), m_logInfo(code, kLogLevel) {
  if (cause != nullptr) m_cause = cause->Clone();
}

CVyrException::CVyrException(const CVyrException& other) : CVyrLibraryObject() {
  CopyFrom(other);
}

CVyrException& CVyrException::operator=(const CVyrException& other) {
  CopyFrom(other);
  return *this;
}

CVyrException::~CVyrException() { delete m_cause; }

void CVyrException::CopyFrom(const CVyrException& other) {
  if (&other == this) return;
  // Everything that can fail is built before anything of this exception changes; the clone of
  // the cause comes last, so nothing can fail once it exists.
  CVyrExceptionArgs args(other.m_args);
  CVyrLogInfo logInfo(other.m_logInfo);
  CVyrBSTR messageText(other.m_messageText);
  CVyrException* cause = other.m_cause != nullptr ? other.m_cause->Clone() : nullptr;
  m_code = other.m_code;
  m_args.Swap(args);
  delete m_cause;
  m_cause = cause;
  m_logInfo.m_code = logInfo.m_code;
  m_logInfo.m_text.Swap(logInfo.m_text);
  m_logInfo.m_level = logInfo.m_level;
  m_logInfo.m_context.Swap(logInfo.m_context);
  m_status = other.m_status;
  m_messageText.Swap(messageText);
}

void CVyrException::GetErrorMessage(CVyrBSTR& message) const {
  message = CVyrError(GetErrorCode()).GetMessage();
}

void CVyrException::GetDescription(CVyrBSTR& description) const {
  description = CVyrError(GetErrorCode()).GetDescription();
}

CVyrBSTR CVyrException::GetErrorMessage() const {
  CVyrBSTR message;
  GetErrorMessage(message);
  return message;
}

CVyrBSTR CVyrException::GetDescription() const {
  CVyrBSTR description;
  GetDescription(description);
  return description;
}

std::int32_t CVyrException::GetErrorCode() const { return m_code; }

std::int32_t CVyrException::GetCode() const { return m_code; }

std::int32_t CVyrException::GetHResult() const {
  const std::int32_t code = GetErrorCode();
  for (const HResultRow& row : kHResults) {
    if (row.code == code) return row.hresult;
  }
  return VYR_HR_E_FAIL;
}

void CVyrException::Throw() const { throw CVyrException(*this); }

CVyrException* CVyrException::Clone() const { return new CVyrException(*this); }

}  // namespace Vyr
