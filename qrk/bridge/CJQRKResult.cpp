#include "qrk/bridge/CJQRKResult.h"

#include <utility>

namespace vyrqrk {

CJQRKResult::CJQRKResult(EResultType type, std::int32_t sessionId,
                         std::unique_ptr<Vyr::CVyrTPParameterCollection> params)
    : m_type(type), m_sessionId(sessionId), m_params(std::move(params)) {}

CJQRKResult::~CJQRKResult() = default;

CJQRKResult_Value::CJQRKResult_Value(std::int32_t sessionId,
                                     std::unique_ptr<Vyr::CVyrTPParameterCollection> params)
    : CJQRKResult(kValue, sessionId, std::move(params)) {}

CJQRKResult_Response::CJQRKResult_Response(std::int32_t sessionId)
    : CJQRKResult(kResponse, sessionId, nullptr) {}

CJQRKResult_Notification::CJQRKResult_Notification(std::int32_t sessionId)
    : CJQRKResult(kNotification, sessionId, nullptr) {}

CJQRKResult_Shutdown::CJQRKResult_Shutdown() : CJQRKResult(kShutdown, -1, nullptr) {}

CJQRKResult_Reply::CJQRKResult_Reply(std::int32_t sessionId, bool success, std::int32_t resultCode,
                                     const CStringVariant& message,
                                     std::unique_ptr<Vyr::CVyrTPParameterCollection> params)
    : CJQRKResult(kReply, sessionId, std::move(params)),
      m_success(success),
      m_resultCode(resultCode),
      m_message(message) {}

}  // namespace vyrqrk
