#include "qrk/runtime/CVyrExceptionHandler.h"

#include <atomic>

#include "foundation/CVyrAutoLock.h"
#include "foundation/CVyrBSTR.h"
#include "foundation/VyrLogText.h"
#include "platform/threads.h"
#include "qrk/runtime/CClientLogFile.h"
#include "qrk/runtime/CLanguage.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/ExceptionClassTable.h"
#include "qrk/runtime/InitCriticalSectionWithSpinCount.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"

namespace vyrqrk {

namespace {

std::atomic<CVyrExceptionHandler*> g_instance{nullptr};

constexpr std::int32_t kGeneralFailure = 301;
constexpr std::int32_t kVersionsIdentical = 514;
constexpr std::int32_t kConditionalSetPropertiesFailed = 535;
constexpr int kUnknownExceptionText = 54;
constexpr int kUnknownExceptionDescription = 114;

struct WarnLevelText {
  std::int32_t level;
  const char* entry;
};

constexpr WarnLevelText kWarnLevelTexts[] = {
    {CVyrExceptionHandler::LEVEL_DEBUG, "[QRK DEBUG]: Setting warn level to 'LEVEL_DEBUG'."},
    {CVyrExceptionHandler::LEVEL_INFO, "[QRK DEBUG]: Setting warn level to 'LEVEL_INFO'"},
    {CVyrExceptionHandler::LEVEL_WARNING, "[QRK DEBUG]: Setting warn level to 'LEVEL_WARNING'"},
    {CVyrExceptionHandler::LEVEL_ERROR, "[QRK DEBUG]: Setting warn level to 'LEVEL_ERROR'."},
};

// Java failures of the server itself rather than of the bridge.
bool IsServerCode(std::int32_t code) {
  return code == 507 || code == 508 || code == 510 || code == 511;
}

std::string Utf8Of(const CStringVariant& text) {
  CStringVariant copy(text);
  std::uint32_t size = 0;
  const char* bytes = copy.GetBufferUTF8(&size);
  return bytes == nullptr ? std::string() : std::string(bytes);
}

CStringVariant TextOf(const Vyr::CVyrBSTR& text) {
  return CStringVariant(text.GetText() == nullptr ? u"" : text.GetText());
}

// Message and stack trace come from the server or the caller, so their control characters are
// escaped. A stack trace keeps its line ends: it is one frame per line by design.
std::string EscapedTrace(const std::string& trace) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t end; (end = trace.find('\n', start)) != std::string::npos; start = end + 1) {
    out += Vyr::EscapeLogText(std::string_view(trace).substr(start, end - start));
    out += '\n';
  }
  return out + Vyr::EscapeLogText(std::string_view(trace).substr(start));
}

std::string ErrorEntry(const char* prefix, const CVyrException& exception) {
  return prefix + Vyr::EscapeLogText(Utf8Of(exception.GetErrorMessage())) + "\n" +
         EscapedTrace(Utf8Of(exception.GetStackTrace()));
}

}  // namespace

CVyrExceptionHandler::CVyrExceptionHandler() {
  InitCriticalSectionWithSpinCount(&m_lock, kLockSpinCount);
}

CVyrExceptionHandler::CVyrExceptionHandler(bool logEnabled, const CStringVariant& logPath,
                                           std::int32_t warnLevel)
    : CVyrExceptionHandler() {
  m_logEnabled = logEnabled;
  SetLogPath(logPath);
  if (warnLevel <= LEVEL_INFO) {
    WriteLog("\n\n", LEVEL_ERROR);  // the log's own blank lines, not a caller's text
    Log(CStringVariant("[QRK Info]: Starting QRK"), LEVEL_ERROR);
  }
  SetWarnLevel(warnLevel);
}

CVyrExceptionHandler::~CVyrExceptionHandler() {
  m_lastExceptions.clear();
  DeleteCriticalSection(&m_lock);
}

CVyrExceptionHandler* CVyrExceptionHandler::CreateInstance(bool logEnabled,
                                                           const CStringVariant& logPath,
                                                           std::int32_t warnLevel) {
  DeleteInstance();
  auto* handler = new CVyrExceptionHandler(logEnabled, logPath, warnLevel);
  delete g_instance.exchange(handler, std::memory_order_acq_rel);
  return handler;
}

CVyrExceptionHandler* CVyrExceptionHandler::GetInstance() {
  CVyrExceptionHandler* handler = g_instance.load(std::memory_order_acquire);
  if (handler != nullptr) return handler;
  auto* created = new CVyrExceptionHandler();
  if (g_instance.compare_exchange_strong(handler, created, std::memory_order_acq_rel)) {
    return created;
  }
  delete created;
  return handler;
}

void CVyrExceptionHandler::DeleteInstance() {
  delete g_instance.exchange(nullptr, std::memory_order_acq_rel);
}

void CVyrExceptionHandler::EnableLogFile(bool enable) {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  m_logEnabled = enable;
}

void CVyrExceptionHandler::EnableExceptions(bool enable) {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  m_exceptionsEnabled = enable;
}

bool CVyrExceptionHandler::IsExceptionsEnabled() {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  return m_exceptionsEnabled;
}

std::int32_t CVyrExceptionHandler::GetWarnLevel() {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  return m_warnLevel;
}

void CVyrExceptionHandler::SetLogPath(const CStringVariant& path) {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  m_logPath.clear();
  if (path.IsEmpty()) {
    m_logEnabled = false;
    return;
  }
  CStringVariant copy(path);
  std::uint32_t size = 0;
  const char* ansi = copy.GetBufferMBCS(&size);
  if (ansi != nullptr) m_logPath = ansi;
}

void CVyrExceptionHandler::SetWarnLevel(std::int32_t level) {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  m_warnLevel = level >= LEVEL_ERROR ? LEVEL_ERROR : level <= LEVEL_DEBUG ? LEVEL_DEBUG : level;
  m_debugLevel.store(m_warnLevel <= LEVEL_DEBUG, std::memory_order_relaxed);
  for (const WarnLevelText& row : kWarnLevelTexts) {
    if (row.level == m_warnLevel) WriteLog(row.entry, LEVEL_DEBUG);
  }
}

bool CVyrExceptionHandler::WouldLog(std::int32_t level) const {
  return m_logEnabled && level >= m_warnLevel && !m_logPath.empty();
}

void CVyrExceptionHandler::WriteLog(const std::string& utf8Text, std::int32_t level) {
  if (WouldLog(level)) CClientLogFile::WriteEntry(m_logPath, utf8Text);
}

void CVyrExceptionHandler::Log(const CStringVariant& text, std::int32_t level, bool lockHeld) {
  try {
    CRITICAL_SECTION* lock = lockHeld ? nullptr : &m_lock;
    Vyr::CVyrAutoCriticalSection guard(lock);
    if (WouldLog(level)) WriteLog(Vyr::EscapeLogText(Utf8Of(text)), level);
  } catch (...) {
    // A text that cannot be converted costs only its entry.
  }
}

void CVyrExceptionHandler::LogException(const CVyrException& exception) {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  try {
    if (WouldLog(LEVEL_ERROR)) WriteLog(ErrorEntry("[QRK ERROR]: ", exception), LEVEL_ERROR);
  } catch (...) {
  }
}

void CVyrExceptionHandler::ThrowGeneralFailure(const CStringVariant& stackTrace) {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  CQRKException failure(kUnknownExceptionText, kUnknownExceptionDescription, stackTrace,
                        kGeneralFailure, eQRK);
  if (m_logEnabled) LogException(failure);
  if (m_exceptionsEnabled) throw failure;
}

CVyrException CVyrExceptionHandler::GetLastException() {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  auto entry = m_lastExceptions.find(GetCurrentThreadId());
  return entry == m_lastExceptions.end() ? CVyrException() : entry->second;
}

void CVyrExceptionHandler::ClearLastException() {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  m_lastExceptions.erase(GetCurrentThreadId());
}

void CVyrExceptionHandler::RestoreLastException(const CVyrException& earlier) {
  if (earlier.GetErrorCode() == 0) return;
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  RecordLastException(earlier);
}

void CVyrExceptionHandler::RecordLastException(const CVyrException& exception) {
  m_lastExceptions[GetCurrentThreadId()] = exception;
}

CVyrException CVyrExceptionHandler::MapInternalQRKException(
    const CVyrInternalExceptionBase& exception, bool noLog, bool noThrow) {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  const CVyrException mapped(exception.GetMessage(), exception.GetDescription(),
                             TextOf(exception.GetLocation()), exception.GetCode(), eQRK);
  if (m_logEnabled && !noLog) {
    try {
      if (WouldLog(LEVEL_ERROR)) WriteLog(ErrorEntry("[QRK ERROR]: ", mapped), LEVEL_ERROR);
    } catch (...) {
    }
  }
  RecordLastException(mapped);
  if (m_exceptionsEnabled && !noThrow) ThrowQRKExceptionOfCode(mapped);
  return mapped;
}

void CVyrExceptionHandler::MapInternalJavaException(const CVyrInternalJavaException& exception) {
  Vyr::CVyrAutoCriticalSection guard(&m_lock);
  const std::int32_t code = exception.GetCode();
  const CVyrException mapped(exception.GetMessage(), exception.GetDescription(),
                             TextOf(exception.GetLocation()), code,
                             IsServerCode(code) ? eServer : eTolvexBridge);
  if (m_logEnabled) {
    try {
      const char* prefix = IsServerCode(code) ? "[SERVER ERROR]: " : "[TOLVEXBRIDGE ERROR]: ";
      if (WouldLog(LEVEL_ERROR)) WriteLog(ErrorEntry(prefix, mapped), LEVEL_ERROR);
    } catch (...) {
    }
  }
  RecordLastException(mapped);
  if (code == kConditionalSetPropertiesFailed) {
    // The reported map is shared with the exception that is thrown and released with it.
    CConditionalSetPropertiesFailedException failed(
        mapped.GetErrorMessage(), mapped.GetErrorDescription(), mapped.GetStackTrace(),
        exception.GetJavaClassName(), code, mapped.GetThrowingInstance());
    failed.SetProperties(exception.GetObjectReference());
    if (m_exceptionsEnabled) throw failed;
    return;
  }
  if (m_exceptionsEnabled || code == kVersionsIdentical) {
    ThrowJavaExceptionOfCode(mapped, exception.GetJavaClassName(), exception.GetValue());
  }
}

CVyrException CVyrExceptionHandler::MapException(const CVyrException& exception) {
  const CVyrInternalQRKException internal(
      exception.GetErrorMessage(), exception.GetErrorDescription(),
      Vyr::CVyrBSTR(exception.GetStackTrace().GetBufferWide()), exception.GetErrorCode());
  return MapInternalQRKException(internal, false, false);
}

}  // namespace vyrqrk
