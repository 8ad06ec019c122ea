/*
 * Holds the process's CQRKMain in an atomic pointer and turns a failure of its constructor into a
 * null result. CreateQRKMain returns the stored object or builds one; when building throws, the
 * reason goes through CQRKFactoryInternal to the log file, if a path was given. InvalidateQRKMain
 * empties the pointer, after which a new object can be created.
 */
#include "qrk/runtime/CQRKFactory.h"

#include <atomic>
#include <string>

#include "foundation/CVyrAutoLock.h"
#include "foundation/CVyrLockWin32.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/runtime/CClientLogFile.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrInternalException.h"

namespace vyrqrk {

namespace {

std::atomic<CQRKMain*> g_main{nullptr};

// The conversion works on a local copy, and the std::string takes the characters before that copy
// is destroyed; a null buffer gives an empty string.
std::string Utf8Of(const CStringVariant& text) {
  CStringVariant copy(text);
  const char* utf8 = copy.GetBufferUTF8(nullptr);
  return utf8 == nullptr ? std::string() : std::string(utf8);
}

std::string AnsiOf(const CStringVariant& text) {
  CStringVariant copy(text);
  const char* ansi = copy.GetBufferMBCS(nullptr);
  return ansi == nullptr ? std::string() : std::string(ansi);
}

// Serialises the writes of creation failures to their log file.
class CQRKFactoryInternal {
 public:
  // Built at the first failure to be logged and shared by later ones, so that one lock covers
  // their writes.
  static CQRKFactoryInternal& Instance() {
    static CQRKFactoryInternal instance;
    return instance;
  }
  virtual ~CQRKFactoryInternal() = default;

  void LogException(const std::string& path, const CVyrInternalExceptionBase& failure) {
    const Vyr::CVyrBSTR& location = failure.GetLocation();
    WriteLog(path, "[QRK ERROR]: " + Utf8Of(failure.GetMessage()) + "\nDescription: " +
                       Utf8Of(failure.GetDescription()) + "\n" +
                       Utf8Of(CStringVariant(location.GetText() == nullptr ? u""
                                                                           : location.GetText())));
  }
  void LogUnknown(const std::string& path) {
    WriteLog(path,
             "[QRK Internal ERROR CQRKFactory]: The CQRKMain object could not be created( Reason "
             "unknown ).");
  }

 private:
  void WriteLog(const std::string& path, const std::string& text) {
    try {
      // Taken inside the try, so a failure to lock is swallowed like a failure to write.
      Vyr::CVyrAutoLock guard(&m_lock);
      CClientLogFile::AppendEntry(path, text);
    } catch (...) {
      // The failure log never fails the creation a second time.
    }
  }

  Vyr::CVyrLockWin32 m_lock;
};

}  // namespace

CQRKMain* CQRKFactory::CreateQRKMain(const CStringVariant& bridgeExecutable,
                                     const CStringVariant& logFile, std::int32_t warnLevel) {
  if (CQRKMain* existing = g_main.load()) return existing;
  const std::string failureLog = AnsiOf(logFile);
  try {
    RegisterBridgePrototypes();
    auto* created = new CQRKMain(bridgeExecutable, logFile, warnLevel);
    // Published only once the constructor has returned: code that runs during construction still
    // gets null from GetQRKMain.
    g_main.store(created);
    return created;
  } catch (const CVyrInternalExceptionBase& failure) {
    if (!failureLog.empty()) CQRKFactoryInternal::Instance().LogException(failureLog, failure);
  } catch (...) {
    if (!failureLog.empty()) CQRKFactoryInternal::Instance().LogUnknown(failureLog);
  }
  return nullptr;
}

CQRKMain* CQRKFactory::GetQRKMain() { return g_main.load(); }

// The pointer is cleared before the destructor runs, so teardown code finds no main object, and a
// second call deletes null, which does nothing.
void CQRKFactory::InvalidateQRKMain() { delete g_main.exchange(nullptr); }

}  // namespace vyrqrk
