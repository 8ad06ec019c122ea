// The parts of the exception framework that every runner shares: the reconnect-once policy, the
// report of a Java failure, the unknown failure, and the lease of the calling thread's
// connection for one attempt.
#pragma once

#include <cstdint>

#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

class CVyrConnection;
class CVyrException;
class CVyrInternalJavaException;
class CVyrInternalQRKException;

namespace ExceptionFramework {

constexpr std::int32_t kFirstConnectionCode = 200;
constexpr std::int32_t kLastConnectionCode = 299;
constexpr std::int32_t kInvalidSessionCode = 319;

// A connection failure (codes 200-299) is logged and its connection, when it has one, dropped
// without the shutdown command; whether it was one.
bool IsConnectionError(const CVyrException& mapped, std::int32_t connectionId);
// Appends the context and decides: true when the call is to be tried again (the first
// connection failure of the call); otherwise the failure is reported (thrown when enabled).
bool HandleReconnect(CVyrInternalQRKException& failure, const CStringVariant& context,
                     std::int32_t& tries);
// Stamps the connection, refreshes the session when the bridge called it invalid on a
// connection the runner took itself, appends the context and reports the failure.
void ReportJavaException(CVyrInternalJavaException& failure, CVyrConnection* connection,
                         const CStringVariant& context, bool acquired);
// The session of the connection's reference manager, asked anew from the bridge; a failure to
// ask leaves it as it was.
void RefreshSession(CVyrConnection* connection);
// The handler's unknown failure (code 301).
void ThrowUnknownFailure(const CStringVariant& stackTrace);

// The calling thread's connection for one attempt, given back to the connection manager by id
// when the attempt ends: a connection dropped after a failure is never touched again.
class ConnectionLease {
 public:
  ConnectionLease() = default;
  ConnectionLease(const ConnectionLease&) = delete;
  ConnectionLease& operator=(const ConnectionLease&) = delete;
  ~ConnectionLease();

  void Hold(CVyrConnection* connection);
  void GiveBack() noexcept;

 private:
  std::int32_t m_connectionId = 0;
};

}  // namespace ExceptionFramework
}  // namespace vyrqrk
