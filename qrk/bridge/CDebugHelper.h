// The command trace: at the debug warn level every command and every result that ends a receive
// loop is one line of the client log. Arguments marked as credentials are written as "***",
// since the client log is a file on disk.
#pragma once

#include <cstdint>
#include <string>

namespace vyrqrk {

class CJQRKResult;
class CVyrConnection;
class CVyrJniVariant;

class CDebugHelper {
 public:
  // True when the exception handler's warn level is debug: only then is anything formatted.
  static bool IsTracing();

  static std::string FormatRequest(const CVyrConnection* connection, const char* opCode,
                                   std::int32_t count, const char* const* names,
                                   const CVyrJniVariant* const* args);
  static std::string FormatResult(const CVyrConnection* connection, const char* opCode,
                                  const CJQRKResult& result);
  // "0x" and the low 32 bits of the connection's identity in lowercase hexadecimal.
  static std::string ConnectionIdentity(const CVyrConnection* connection);

  static void TraceRequest(const CVyrConnection* connection, const char* opCode,
                           std::int32_t count, const char* const* names,
                           const CVyrJniVariant* const* args);
  static void TraceResult(const CVyrConnection* connection, const char* opCode,
                          const CJQRKResult& result);
  // Hands a finished UTF-8 line to the client log at the debug level.
  static void LogLine(const std::string& utf8);
};

// While one lives on a thread, the values that results traced on that thread carry are
// written as "***": the answer is a credential (an encrypted password).
class CCredentialResultScope {
 public:
  CCredentialResultScope();
  CCredentialResultScope(const CCredentialResultScope&) = delete;
  CCredentialResultScope& operator=(const CCredentialResultScope&) = delete;
  ~CCredentialResultScope();

  static bool IsActive();

 private:
  bool m_outer;
};

}  // namespace vyrqrk
