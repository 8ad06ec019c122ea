#include "engine/asset/QRKText.h"

#include <cstdint>

#include "qrk/runtime/CVyrException.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/TransferStrings.h"

namespace {

struct NameRow {
  int value;
  const char* name;
};

constexpr NameRow kThrowingInstances[] = {
    {0, "ThrowingInstance: Unknown"},
    {1, "ThrowingInstance: Server"},
    {2, "ThrowingInstance: TolvexBridge"},
    {3, "ThrowingInstance: QRK"},
    {0, nullptr},
};

constexpr NameRow kErrorCodes[] = {
    {0, "ERROR_NOT_SET"},
    {301, "E_GENERAL_FAILURE"},
    {302, "E_INVALID_POINTER_EXCEPTION_HANDLER"},
    {303, "E_INVALID_POINTER_CONNECTION_MANAGER"},
    {304, "E_INVALID_POINTER_REFERENCE_MANAGER"},
    {306, "E_TOLVEXBRIDGE_STARTUP_FAILED"},
    {307, "E_INVALID_RESPONSE"},
    {308, "E_INVALID_PARAMETER"},
    {309, "E_INVALID_RETURN_SIGNATURE"},
    {310, "E_EVENT_LISTENER_MISSING"},
    {311, "E_INVALID_NOTIFICATION"},
    {312, "E_INVALID_SIGNATURE"},
    {313, "E_CONNECTION_LOST"},
    {314, "E_INVALID_OBJECT"},
    {315, "E_NO_CONNECTION_AVAILABLE"},
    {316, "E_INITIALIZATION_FAILED"},
    {317, "E_WRONG_TYPE"},
    {318, "E_COMMUNICATION"},
    {501, "E_COMMAND_FAILED"},
    {502, "E_BROKEN_LINK"},
    {503, "E_MESSENGER_NOT_SUPPORTED"},
    {504, "E_PROPERTY"},
    {505, "E_PROPERTY_NOT_SET"},
    {506, "E_PROPERTY_TYPE"},
    {507, "E_SERVER_COMMAND_FAILED"},
    {508, "E_AUTHENTICATION_FAILED"},
    {510, "E_MERGE_REQUIRED"},
    {511, "E_NO_SUCH_VERSION"},
    {513, "E_SERVER_CONNECTION_FAILED"},
    {514, "E_VERSIONS_IDENTICAL"},
    {515, "E_OPERATION_VETO"},
    {516, "E_SINGLE_OPERATION_VETO"},
    {517, "E_UNKNOWN_HOST"},
    {518, "E_NO_SUCH_ELEMENT"},
    {519, "E_NULL_POINTER"},
    {520, "E_NO_SUCH_METHOD"},
    {521, "E_CLASS_CAST"},
    {522, "E_CLASS_NOT_FOUND"},
    {523, "E_NO_SUCH_FIELD"},
    {524, "E_ILLEGAL_ACCESS"},
    {525, "E_INVOCATION_TARGET"},
    {526, "E_ILLEGAL_ARGUMENT"},
    {527, "E_INTROSPECTION"},
    {528, "E_SECURITY"},
    {0, nullptr},
};

std::string LookupName(int value, const NameRow* table, const char* fallback) {
  for (const NameRow* row = table; row->name != nullptr; ++row) {
    if (row->value == value) return std::string(" +--> ") + row->name;
  }
  return std::string(" +--> ") + fallback;
}

}  // namespace

vyrqrk::CStringVariant QRKText(const std::string& text) {
  vyrqrk::CStringVariant result;
  result.SetMBCS(text.c_str(), static_cast<std::int32_t>(text.size()));
  return result;
}

std::string EngineText(const vyrqrk::CStringVariant& text) {
  vyrqrk::CStringVariant copy(text);
  const vyrqrk::CStringMBCS bytes = copy.GetMBCS();
  std::uint32_t size = 0;
  const char* data = bytes.GetString(&size);
  if (data == nullptr) return std::string();
  // The size may count the terminator.
  std::string result(data, size);
  result.resize(std::char_traits<char>::length(result.c_str()));
  return result;
}

std::string ThrowingInstanceName(int instance) {
  return LookupName(instance, kThrowingInstances, "ThrowingInstance: 'Invalid value'");
}

std::string ErrorCodeName(int code) { return LookupName(code, kErrorCodes, "Uncategorized..."); }

std::vector<std::string> ExceptionLines(const vyrqrk::CVyrException& failure) {
  return {
      "Exception Occurred.  Error Message --> " + EngineText(failure.GetErrorMessage()),
      " Error Description --> " + EngineText(failure.GetErrorDescription()),
      " Stack Trace --> " + EngineText(failure.GetStackTrace()),
      " Class Path --> ",
      ThrowingInstanceName(failure.GetThrowingInstance()),
      ErrorCodeName(failure.GetErrorCode()),
  };
}
