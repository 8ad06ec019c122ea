#include "qrk/bridge/CDebugHelper.h"

#include <cinttypes>
#include <cstdio>

#include "foundation/CVyrBSTR.h"
#include "qrk/bridge/CJQRKResult.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CStringVariant.h"
#include "transport/CVyrTPObject.h"
#include "transport/CVyrTPStringObject.h"
#include "transport/TPProtocol.h"

namespace vyrqrk {

namespace {

constexpr const char* kCredentialText = "***";

thread_local bool t_credentialResult = false;

std::string Decimal(std::int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  return text;
}

std::string Utf8Of(const CStringVariant& text) {
  CStringVariant copy(text);
  const char* utf8 = copy.GetBufferUTF8(nullptr);
  return utf8 == nullptr ? std::string() : std::string(utf8);
}

// One request item: type word, ':', name, "='", value text, "'".
std::string RequestItem(const char* name, const CVyrJniVariant& arg) {
  std::string type;
  std::string value;
  switch (arg.GetKind()) {
    case CVyrJniVariant::kObject:
      type = "object";
      value = Decimal(arg.GetObject()->GetObjectId());
      break;
    case CVyrJniVariant::kString:
      type = "string";
      value = Utf8Of(*arg.GetString());
      break;
    case CVyrJniVariant::kBool:
      type = "bool";
      value = arg.GetBool() ? "TRUE" : "FALSE";
      break;
    case CVyrJniVariant::kInt:
      type = "int";
      value = Decimal(arg.GetInt());
      break;
    case CVyrJniVariant::kInt64:
      type = "long";
      value = Decimal(arg.GetInt64());
      break;
    case CVyrJniVariant::kNull:
      type = "n/a";
      value = "<no value>";
      break;
    default:
      type = "<unknown>";
      value = "<unknown>";
      break;
  }
  if (arg.IsCredential()) value = kCredentialText;
  return type + ":" + (name == nullptr ? "" : name) + "='" + value + "'";
}

const char* KindWord(CJQRKResult::EResultType type) {
  switch (type) {
    case CJQRKResult::kValue:
      return "VALUE";
    case CJQRKResult::kException:
      return "EXCEPTION";
    case CJQRKResult::kResponse:
      return "RESPONSE";
    case CJQRKResult::kNotification:
      return "NOTIFICATION";
    case CJQRKResult::kShutdown:
      return "SHUTDOWN";
    case CJQRKResult::kReply:
      return "REPLY";
  }
  return "<unknown>";
}

// The type word of a TP value and its text (empty for the kinds that show none).
void DescribeValue(const Vyr::CVyrTPObject* object, std::string& type, std::string& value) {
  value.clear();
  switch (object == nullptr ? -1 : object->GetType()) {
    case 1:
      type = "binary";
      break;
    case Vyr::TP::kTypeString: {
      type = "string";
      const char* text = static_cast<const Vyr::CVyrTPStringObject*>(object)->GetUTF8();
      if (text != nullptr) value = text;
      break;
    }
    case Vyr::TP::kTypeInt16:
      type = "int16";
      value = Decimal(static_cast<const Vyr::CVyrTPInt16Object*>(object)->GetValue());
      break;
    case Vyr::TP::kTypeInt32:
      type = "int32";
      value = Decimal(static_cast<const Vyr::CVyrTPInt32Object*>(object)->GetValue());
      break;
    case Vyr::TP::kTypeInt64:
      type = "int64";
      value = Decimal(static_cast<const Vyr::CVyrTPInt64Object*>(object)->GetValue());
      break;
    case Vyr::TP::kTypeList:
      type = "list";
      break;
    case Vyr::TP::kTypeObject:
      type = "object";
      break;
    default:
      type = "unknown";
      break;
  }
}

}  // namespace

bool CDebugHelper::IsTracing() {
  return CVyrExceptionHandler::GetInstance()->IsDebugLevel();
}

std::string CDebugHelper::ConnectionIdentity(const CVyrConnection* connection) {
  char text[16];
  const auto identity = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(connection));
  std::snprintf(text, sizeof text, "0x%" PRIx32, identity);
  return text;
}

std::string CDebugHelper::FormatRequest(const CVyrConnection* connection, const char* opCode,
                                        std::int32_t count, const char* const* names,
                                        const CVyrJniVariant* const* args) {
  std::string line = "REQUEST: " + ConnectionIdentity(connection) + ": opcode='" + opCode + "'";
  std::string items;
  for (std::int32_t i = 0; i < count; ++i) {
    if (args[i] == nullptr) continue;
    if (!items.empty()) items += ",";
    items += RequestItem(names[i], *args[i]);
  }
  if (!items.empty()) line += ": (" + items + ")";
  return line;
}

std::string CDebugHelper::FormatResult(const CVyrConnection* connection, const char* opCode,
                                       const CJQRKResult& result) {
  std::string line = std::string("RESULT(") + KindWord(result.GetResultType()) + "): " +
                     ConnectionIdentity(connection) + ": opcode='" + opCode + "': ";
  if (!result.IsValue()) {
    return line + " sessionid='" + Decimal(result.GetSessionId()) + "' ";
  }
  const Vyr::CVyrTPParameterCollection* params = result.GetParams();
  if (params == nullptr) return line;
  auto iterator = params->GetIterator();
  Vyr::CVyrBSTR name;
  Vyr::CVyrTPObject* object = nullptr;
  bool first = true;
  std::string type;
  std::string value;
  while (iterator.Next(name, object)) {
    if (!first) line += ",";
    first = false;
    DescribeValue(object, type, value);
    if (!value.empty() && CCredentialResultScope::IsActive()) value = kCredentialText;
    line += Utf8Of(CStringVariant(name.GetText())) + ":" + type;
    if (!value.empty()) line += "='" + value + "'";
  }
  return line;
}

void CDebugHelper::TraceRequest(const CVyrConnection* connection, const char* opCode,
                                std::int32_t count, const char* const* names,
                                const CVyrJniVariant* const* args) {
  if (!IsTracing()) return;
  LogLine(FormatRequest(connection, opCode, count, names, args));
}

void CDebugHelper::TraceResult(const CVyrConnection* connection, const char* opCode,
                               const CJQRKResult& result) {
  if (!IsTracing()) return;
  LogLine(FormatResult(connection, opCode, result));
}

CCredentialResultScope::CCredentialResultScope() : m_outer(t_credentialResult) {
  t_credentialResult = true;
}

CCredentialResultScope::~CCredentialResultScope() { t_credentialResult = m_outer; }

bool CCredentialResultScope::IsActive() { return t_credentialResult; }

void CDebugHelper::LogLine(const std::string& utf8) {
  CVyrExceptionHandler::GetInstance()->Log(CStringVariant::FromUTF8(utf8.c_str()),
                                           CVyrExceptionHandler::LEVEL_DEBUG, false);
}

}  // namespace vyrqrk
