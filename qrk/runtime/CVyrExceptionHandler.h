// The one process-wide place where the client library writes its log file, keeps the last error
// of each calling thread and turns internal exceptions into the exported classes, throwing them
// only when the application has enabled exceptions.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "platform/sync.h"
#include "platform/win32_types.h"
#include "qrk/runtime/CVyrException.h"
#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

class CVyrInternalExceptionBase;
class CVyrInternalJavaException;

class CVyrExceptionHandler {
 public:
  enum eWarnLevel : std::int32_t {
    LEVEL_DEBUG = 0,
    LEVEL_INFO = 1,
    LEVEL_WARNING = 2,
    LEVEL_ERROR = 3,
  };

  // Log off, no path, warn level error, exceptions off.
  CVyrExceptionHandler();
  CVyrExceptionHandler(bool logEnabled, const CStringVariant& logPath, std::int32_t warnLevel);
  CVyrExceptionHandler(const CVyrExceptionHandler&) = delete;
  CVyrExceptionHandler& operator=(const CVyrExceptionHandler&) = delete;
  virtual ~CVyrExceptionHandler();

  // Replaces the process-wide handler by one with these settings.
  static CVyrExceptionHandler* CreateInstance(bool logEnabled, const CStringVariant& logPath,
                                              std::int32_t warnLevel);
  // The process-wide handler; a default one is made when there is none.
  static CVyrExceptionHandler* GetInstance();
  static void DeleteInstance();

  void EnableLogFile(bool enable);
  void EnableExceptions(bool enable);
  bool IsExceptionsEnabled();
  std::int32_t GetWarnLevel();
  // Whether the warn level is debug, read without the lock: every command asks it twice, from
  // every thread, and a lock there is passed by all of them.
  bool IsDebugLevel() const { return m_debugLevel.load(std::memory_order_relaxed); }
  // An empty path switches logging off.
  void SetLogPath(const CStringVariant& path);
  // Clamped to 0-3; the change is logged at the debug level.
  void SetWarnLevel(std::int32_t level);

  // One entry when logging is on, a path is set and the level reaches the warn level; never
  // fails. lockHeld tells that the caller already holds the handler's lock.
  void Log(const CStringVariant& text, std::int32_t level, bool lockHeld = false);
  void LogException(const CVyrException& exception);

  // Logs an unknown failure (code 301) and throws it when exceptions are enabled; it does not
  // become the thread's last error.
  void ThrowGeneralFailure(const CStringVariant& stackTrace);

  // The calling thread's last error, or an empty exception.
  CVyrException GetLastException();
  void ClearLastException();
  // Puts back the thread's error of before a call that the library made on the host's behalf
  // (a destructor's), which cleared it on its way; without an earlier error that call's own
  // stays.
  void RestoreLastException(const CVyrException& earlier);

  // Logs the failure, records it as the thread's last error and throws the exported class of its
  // code when exceptions are enabled and noThrow is false; otherwise returns it.
  CVyrException MapInternalQRKException(const CVyrInternalExceptionBase& exception, bool noLog,
                                        bool noThrow);
  // The same for a failure reported from the Java side; code 514 is thrown even when exceptions
  // are disabled.
  void MapInternalJavaException(const CVyrInternalJavaException& exception);
  // A public exception mapped again as an internal one of its code.
  CVyrException MapException(const CVyrException& exception);

 private:
  bool WouldLog(std::int32_t level) const;
  void WriteLog(const std::string& utf8Text, std::int32_t level);
  void RecordLastException(const CVyrException& exception);

  CRITICAL_SECTION m_lock;
  std::string m_logPath;  // system ANSI code page; empty when none
  bool m_logEnabled = false;
  std::int32_t m_warnLevel = LEVEL_ERROR;
  std::atomic<bool> m_debugLevel{false};  // written with m_warnLevel, under the lock
  bool m_exceptionsEnabled = false;
  // One entry per thread that failed and has not cleared it since: a thread's error stays until
  // its next framework call clears it.
  std::map<DWORD, CVyrException> m_lastExceptions;
};

}  // namespace vyrqrk
