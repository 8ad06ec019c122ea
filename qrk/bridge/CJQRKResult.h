// What a receive loop returns: one result per answer of the bridge. A result owns its parameter
// collection and is handed on by owning pointer, never shared.
#pragma once

#include <cstdint>
#include <memory>

#include "qrk/values/CStringVariant.h"
#include "transport/CVyrTPParameterCollection.h"

namespace vyrqrk {

class CJQRKResult {
 public:
  enum EResultType : std::int32_t {
    kValue = 1,
    kException = 2,
    kResponse = 3,
    kNotification = 4,
    kShutdown = 5,
    kReply = 6,
  };

  CJQRKResult(const CJQRKResult&) = delete;
  CJQRKResult& operator=(const CJQRKResult&) = delete;
  virtual ~CJQRKResult();

  bool IsValue() const { return m_type == kValue; }
  bool IsException() const { return m_type == kException; }
  bool IsResponse() const { return m_type == kResponse; }
  bool IsNotification() const { return m_type == kNotification; }
  bool IsShutdown() const { return m_type == kShutdown; }
  bool IsReply() const { return m_type == kReply; }
  EResultType GetResultType() const { return m_type; }
  std::int32_t GetSessionId() const { return m_sessionId; }
  const Vyr::CVyrTPParameterCollection* GetParams() const { return m_params.get(); }

 protected:
  CJQRKResult(EResultType type, std::int32_t sessionId,
              std::unique_ptr<Vyr::CVyrTPParameterCollection> params);

 private:
  EResultType m_type;
  std::int32_t m_sessionId;
  std::unique_ptr<Vyr::CVyrTPParameterCollection> m_params;
};

using CJQRKResultPtr = std::unique_ptr<CJQRKResult>;

class CJQRKResult_Value : public CJQRKResult {
 public:
  CJQRKResult_Value(std::int32_t sessionId, std::unique_ptr<Vyr::CVyrTPParameterCollection> params);
};

class CJQRKResult_Response : public CJQRKResult {
 public:
  explicit CJQRKResult_Response(std::int32_t sessionId);
};

class CJQRKResult_Notification : public CJQRKResult {
 public:
  explicit CJQRKResult_Notification(std::int32_t sessionId);
};

class CJQRKResult_Shutdown : public CJQRKResult {
 public:
  CJQRKResult_Shutdown();
};

class CJQRKResult_Reply : public CJQRKResult {
 public:
  CJQRKResult_Reply(std::int32_t sessionId, bool success, std::int32_t resultCode, const CStringVariant& message,
                    std::unique_ptr<Vyr::CVyrTPParameterCollection> params = nullptr);
  bool IsSuccess() const { return m_success; }
  std::int32_t GetResultCode() const { return m_resultCode; }
  const CStringVariant& GetMessage() const { return m_message; }

 private:
  bool m_success;
  std::int32_t m_resultCode;
  CStringVariant m_message;
};

}  // namespace vyrqrk
