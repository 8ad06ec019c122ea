#include "qrk/bridge/CJQRKResult.h"

#include <utility>

namespace vyrqrk {

CJQRKResult::CJQRKResult(EResultType type, long sessionId,
                         std::unique_ptr<Vyr::CVyrTPParameterCollection> params)
    : m_type(type), m_sessionId(sessionId), m_params(std::move(params)) {}

CJQRKResult::~CJQRKResult() = default;

CJQRKResult_Value::CJQRKResult_Value(long sessionId,
                                     std::unique_ptr<Vyr::CVyrTPParameterCollection> params)
    : CJQRKResult(kValue, sessionId, std::move(params)) {}

CJQRKResult_Response::CJQRKResult_Response(long sessionId)
    : CJQRKResult(kResponse, sessionId, nullptr) {}

CJQRKResult_Notification::CJQRKResult_Notification(long sessionId)
    : CJQRKResult(kNotification, sessionId, nullptr) {}

CJQRKResult_Shutdown::CJQRKResult_Shutdown() : CJQRKResult(kShutdown, -1, nullptr) {}

CJQRKResult_Reply::CJQRKResult_Reply(long sessionId, bool success, long resultCode,
                                     const CStringVariant& message,
                                     std::unique_ptr<Vyr::CVyrTPParameterCollection> params)
    : CJQRKResult(kReply, sessionId, std::move(params)),
      m_success(success),
      m_resultCode(resultCode),
      m_message(message) {}

}  // namespace vyrqrk
