// The parts of the exception framework that every runner shares: the reconnect-once policy, the
// report of a Java failure, the unknown failure, and the lease of the calling thread's
// connection for one attempt.
#pragma once

#include <cstdint>

#include "qrk/runtime/CVyrException.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

class CVyrConnection;

namespace ExceptionFramework {

constexpr std::int32_t kFirstConnectionCode = 200;
constexpr std::int32_t kLastConnectionCode = 299;
constexpr std::int32_t kInvalidSessionCode = 319;

// A connection failure (codes 200-299) is logged and its connection, when it has one, dropped
// without the shutdown command; whether it was one.
bool IsConnectionError(const CVyrException& mapped, std::int32_t connectionId);
bool IsConnectionCode(std::int32_t code);
// Appends the context and decides: true when the call is to be tried again (the first
// connection failure of the call, when the attempt may be repeated); otherwise the failure is
// reported (thrown when enabled).
bool HandleReconnect(CVyrInternalQRKException& failure, const CStringVariant& context,
                     std::int32_t& tries, bool repeatable = true);
// Stamps the connection, refreshes the session when the bridge called it invalid on a
// connection the runner took itself, appends the context and reports the failure.
void ReportJavaException(CVyrInternalJavaException& failure, CVyrConnection* connection,
                         const CStringVariant& context, bool acquired);
// The session of the connection's reference manager, asked anew from the bridge; a failure to
// ask leaves it as it was.
void RefreshSession(CVyrConnection* connection);
// The handler's unknown failure (code 301).
void ThrowUnknownFailure(const CStringVariant& stackTrace);

// Clears the thread's last error and returns its connection; none raises code 315 with the
// context in its location.
CVyrConnection* InitAndGetConnection(const CStringVariant& context);
// The internal failure 315 (no free connection) with the location text given.
[[noreturn]] void RaiseNoConnection(const CStringVariant& location);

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

// What one attempt of a runner holds: the connection it took, given back when it ends, and
// what it needs to know whether it may be repeated. A retry must never send again a request
// that the bridge may have carried out, so an attempt is repeatable only while nothing of it
// can have reached the bridge: its connection could not be had (the connect failed), or the
// calling thread has handed no byte to a socket since the attempt held its connection (the
// write of its first request failed before any byte went). An attempt on a connection that an
// outer call of the thread holds is never repeated: the thread has no other connection to
// repeat it on.
class Attempt {
 public:
  Attempt();

  void Hold(CVyrConnection* taken);
  // Uses a connection that the caller owns; it is neither given back nor repeated on.
  void Use(CVyrConnection* given) { connection = given; }
  bool IsRepeatable() const;
  // For a runner that takes no connection itself: nothing of the attempt can have reached the
  // bridge and no outer call holds the thread's connection.
  bool IsRepeatableWithoutConnection() const;

  ConnectionLease lease;
  CVyrConnection* connection = nullptr;

 private:
  bool m_held = false;
  bool m_shared = false;
  std::uint64_t m_sentMark;
};

// The loop that every runner shares: run the attempt until it returns or a failure ends the
// call. A Java failure goes to onJava, an internal one to onQRK, which says whether to try
// again; an exported exception of a nested call is mapped again by its code; anything else
// goes to onOther. failed runs first on every failure, while the attempt still holds its
// connection.
template <class Body, class OnJava, class OnQRK, class OnOther, class Failed>
void RunAttempts(Body&& body, OnJava&& onJava, OnQRK&& onQRK, OnOther&& onOther,
                 Failed&& failed) {
  std::int32_t tries = 0;
  for (;;) {
    Attempt attempt;
    try {
      body(attempt);
      return;
    } catch (CVyrInternalJavaException& e) {
      failed();
      onJava(e, attempt);
      return;
    } catch (CVyrInternalQRKException& e) {
      failed();
      if (onQRK(e, attempt, tries)) continue;
      return;
    } catch (const CVyrException& e) {
      failed();
      CVyrExceptionHandler::GetInstance()->MapException(e);
      return;
    } catch (...) {
      failed();
      onOther();
      return;
    }
  }
}

// The reconnect-once policy for an internal failure on the attempt's connection.
bool RetryOnNewConnection(CVyrInternalQRKException& failure, const Attempt& attempt,
                          const CStringVariant& context, std::int32_t& tries);

}  // namespace ExceptionFramework
}  // namespace vyrqrk
