/*
 * Starts and tears down the runtime's process-wide objects and carries the library's global calls
 * to the bridge. The constructor creates the counters, the exception handler and the connection
 * manager, then refuses a bridge whose product or version does not match. A call that needs the
 * bridge takes the object's lock, puts its arguments in a small executor on the stack and hands it
 * to ExceptionFrameworkConnection, which gets a connection, runs the executor and routes failures.
 * Calls about logging, warn levels, the last error or connection limits go straight to the handler
 * or the manager.
 */
#include "qrk/runtime/CQRKMain.h"

#include <string>

#include "foundation/VyrSystemServices.h"
#include "platform/registry.h"
#include "foundation/CVyrExceptions.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/JavaClassNames.h"
#include "qrk/bridge/JniMethodTable.h"
#include "qrk/bridge/jobject.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/proxies/ExceptionFramework.h"
#include "qrk/runtime/BridgeLocation.h"
#include "qrk/runtime/CAutoLock.h"
#include "qrk/runtime/CGlobalsBookKeeper.h"
#include "qrk/runtime/CLanguage.h"
#include "qrk/runtime/CPerformanceCounters.h"
#include "qrk/runtime/CQRKMainClientArgument.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/runtime/QRKMainExecutor.h"
#include "qrk/runtime/QRKVersion.h"

namespace vyrqrk {

namespace {

// These codes travel with the exceptions as their error code. They must not be 0, which
// GetLastErrorObject reads as no error recorded.
constexpr std::int32_t kInvalidPointerCode = 303;
constexpr std::int32_t kInvalidVersionCode = 305;
constexpr std::int32_t kInvalidObjectCode = 314;
constexpr std::int32_t kInvalidProductCode = 321;
constexpr std::int32_t kClientStartupCode = 322;
// The kMsg and kDesc numbers are text ids, not error codes. CLanguage knows ids 0 to 119 and
// answers any other with the text of id 0, so a wrong id shows up only as a wrong message.
constexpr int kMsgClientNotStarted = 22;
constexpr int kDescClientNotStarted = 80;
constexpr int kMsgInvalidObject = 25;
constexpr int kDescCannotCall = 100;
constexpr int kMsgInvalidPointer = 43;
constexpr int kDescInvalidPointer = 101;
constexpr int kMsgClientPathNotFound = 47;
constexpr int kDescClientPathNotFound = 107;
constexpr int kMsgIncompatibleProduct = 50;
constexpr int kMsgIncompatibleVersion = 51;
constexpr int kDescIncompatibleProduct = 110;

constexpr char16_t kClientExecutableName[] = u"VantrelAccess.exe";
constexpr char16_t kClientPathVariable[] = u"VYR_GH_CLIENT_PATH";
// Both mismatch errors of the constructor carry this text as their location.
constexpr char16_t kStartupTrace[] = u"CQRKMain::CQRKMain()\n\tat CQRKFactory::CreateQRKMain()\n";

std::u16string U16(const char* utf8) { return U16Of(CStringVariant(utf8)); }

// Marked noreturn because Execute relies on it: past the path check the executable is known to be
// a usable file.
[[noreturn]] void RaiseClientStartup(int messageId, int descriptionId) {
  throw CVyrInternalQRKException(messageId, descriptionId,
                                 Vyr::CVyrBSTR(u"vyrqrk::CClientStartupException:\n"
                                               u"CQRKMainOpenClientExecutor::Execute()\n"),
                                 kClientStartupCode);
}

// Starts the client program as a separate process. The path is looked for in four places, each
// tried only while the ones before gave nothing: the caller's argument, the installation folder in
// the registry, the environment variable, and last the bare program name. The connection goes
// unused here, yet ExceptionFrameworkConnection gets one before Execute runs, so opening the
// client still depends on the bridge.
class CQRKMainOpenClientExecutor : public IQRKMainExecutor {
 public:
  // A moniker argument of null or the empty text adds no argument.
  CQRKMainOpenClientExecutor(const CStringVariant& clientPath,
                             const Vyr::CVyrBSTR* monikerArgument = nullptr)
      : m_clientPath(clientPath), m_monikerArgument(monikerArgument) {}

  // The client, like the bridge, starts only from an absolute path to an existing file: a name
  // that the search path or the current folder would complete is taken from the client
  // library's folder or refused.
  void Execute(CVyrConnection*, CQRKMain*) override {
    // A path given by the caller is final: if it names no existing file the call fails, and
    // neither the registry nor the environment is consulted.
    Vyr::CVyrBSTR path = BstrOf(m_clientPath);
    if (path.IsEmpty()) {
      path = BridgeLocation::ReadClientRegistryValue(
          HKEY_LOCAL_MACHINE, BridgeLocation::kInstallationPathValue, true);
      // The registry value is a folder, so the program name is added: C:\Vyr becomes
      // C:\Vyr\VantrelAccess.exe. An empty value stays empty, which lets the next source be tried.
      if (!path.IsEmpty()) {
        path.Append(u'\\');
        path.Append(kClientExecutableName);
      }
    }
    // Unlike the registry value, the variable is used as it stands and so has to name the program
    // file itself.
    if (path.IsEmpty()) path = Vyr::GetEnv(Vyr::CVyrBSTR(kClientPathVariable));
    if (path.IsEmpty()) path = Vyr::CVyrBSTR(kClientExecutableName);
    const Vyr::CVyrBSTR executable = BridgeLocation::ExistingFileOf(path);
    // The path becomes the first word of the command line: a quote would end it early.
    if (executable.IsEmpty() || executable.Find(u'"') >= 0) {
      RaiseClientStartup(kMsgClientPathNotFound, kDescClientPathNotFound);
    }
    // Only a Vyr::CVyrException from the start becomes a startup error. It leaves as a
    // CVyrInternalQRKException, which the QRK handler in ExceptionFrameworkConnection receives.
    try {
      // The pointer and the count have to agree: null goes with 0, a moniker with 1.
      const bool withMoniker = m_monikerArgument != nullptr && !m_monikerArgument->IsEmpty();
      Vyr::ExecuteProcess(executable, withMoniker ? m_monikerArgument : nullptr,
                          withMoniker ? 1 : 0, false, true);
    } catch (const Vyr::CVyrException&) {
      RaiseClientStartup(kMsgClientNotStarted, kDescClientNotStarted);
    }
  }

 private:
  // A reference and a pointer to the caller's objects, not copies: both must outlive the executor.
  // The OpenClient methods ensure this by keeping everything on their own stack until the attempts
  // are over.
  const CStringVariant& m_clientPath;
  const Vyr::CVyrBSTR* m_monikerArgument;
};

constexpr char kReconnectTimeoutName[] = "net.vyr.Tolvex.GenericProjectConnection.ReconnectTimeout";
constexpr std::int64_t kDefaultReconnectTimeout = 3600000;

// Built at the first call and reused by later ones. The signature has one letter for each of the
// two arguments, so a change to the arguments in Execute needs a change here too.
const CVyrJniVoidMethod& LogServerActivityMethod() {
  static const CVyrJniVoidMethod method("logServerActivity", "ZT");
  return method;
}

// Passes the switch and the file name to a static method of the Java helper class. The file is
// held by reference, so the executor must not outlive the call that made it.
class CQRKMainLogServerActivityExecutor : public IQRKMainExecutor {
 public:
  CQRKMainLogServerActivityExecutor(bool enable, const CStringVariant& file)
      : m_enable(enable), m_file(file) {}
  void Execute(CVyrConnection* connection, CQRKMain*) override {
    CallStaticMethod(connection, LogServerActivityMethod(), JavaClassName(JavaClass::eQRKHelper),
                     CVyrJniVariant(m_enable), CVyrJniVariant(m_file));
  }

 private:
  bool m_enable;
  const CStringVariant& m_file;
};

// The Java side keeps a long; the library's value is the 32-bit long of the target platform.
class CQRKMainTimeoutExecutor : public IQRKMainExecutor {
 public:
  // The upper half of a larger value is lost: 5000000000 comes back as 705032704. The default of
  // 3600000 fits.
  std::int32_t GetResult() const { return static_cast<std::int32_t>(m_result); }

 protected:
  // Starts at 0 and is set only by a successful Execute, so a getter whose attempts fail without
  // throwing returns 0.
  std::int64_t m_result = 0;
};

// Reads the setting from the Java configuration in two round trips: a static call fetches the
// configuration object, then a call on that object asks for the named value. When the name has no
// value, the default passed along, 3600000 milliseconds or one hour, stands in.
class CQRKMainGetReconnectTimeoutExecutor : public CQRKMainTimeoutExecutor {
 public:
  void Execute(CVyrConnection* connection, CQRKMain*) override {
    const CJObjectPtr configuration = CallStaticMethod(
        connection, SharedJniMethod<JniMethod::eGetInstance>(),
        JavaClassName(JavaClass::eConfiguration));
    m_result = configuration->CallMethod(connection, SharedJniMethod<JniMethod::eGetLong>(),
                                         CVyrJniVariant(kReconnectTimeoutName),
                                         CVyrJniVariant(kDefaultReconnectTimeout));
  }
};

// Stores the setting under the same name that the getter reads, so the two must keep sharing
// kReconnectTimeoutName.
class CQRKMainSetReconnectTimeoutExecutor : public IQRKMainExecutor {
 public:
  explicit CQRKMainSetReconnectTimeoutExecutor(std::int32_t value) : m_value(value) {}
  void Execute(CVyrConnection* connection, CQRKMain*) override {
    const CJObjectPtr configuration = CallStaticMethod(
        connection, SharedJniMethod<JniMethod::eGetInstance>(),
        JavaClassName(JavaClass::eConfiguration));
    // Widened because the "J" constructor signature takes a 64-bit Java long; passing the 32-bit
    // value would not match it.
    const CVyrJniVariant number(static_cast<std::int64_t>(m_value));
    // The value is stored as an object, so the number is first wrapped in a Java Long created on
    // the bridge side.
    const CJObjectPtr value =
        connection->NewObject(JavaClassName(JavaClass::eLong), CStringVariant("J"), number);
    configuration->CallMethod(connection, SharedJniMethod<JniMethod::ePut>(),
                              CVyrJniVariant(kReconnectTimeoutName), CVyrJniVariant(value));
  }

 private:
  std::int32_t m_value;
};

// Unlike the reconnect timeout, this one is asked for by session: the connection's session id goes
// with the call.
class CQRKMainGetShutdownTimeoutExecutor : public CQRKMainTimeoutExecutor {
 public:
  void Execute(CVyrConnection* connection, CQRKMain*) override {
    m_result = CallStaticMethod(connection, SharedJniMethod<JniMethod::eGetShutdownTimeout>(),
                                JavaClassName(JavaClass::eQRKHelper),
                                CVyrJniVariant(connection->GetSessionId()));
  }
};

// Sends the session id first and then the value, widened to 64 bits for the Java side.
class CQRKMainSetShutdownTimeoutExecutor : public IQRKMainExecutor {
 public:
  explicit CQRKMainSetShutdownTimeoutExecutor(std::int32_t value) : m_value(value) {}
  void Execute(CVyrConnection* connection, CQRKMain*) override {
    CallStaticMethod(connection, SharedJniMethod<JniMethod::eSetShutdownTimeout>(),
                     JavaClassName(JavaClass::eQRKHelper),
                     CVyrJniVariant(connection->GetSessionId()),
                     CVyrJniVariant(static_cast<std::int64_t>(m_value)));
  }

 private:
  std::int32_t m_value;
};

}  // namespace

// The order matters: the handler is created before the manager, whose checks may fail and whose
// results are logged through it. A throw from here reaches CQRKFactory::CreateQRKMain, which logs
// it and returns null.
CQRKMain::CQRKMain(const CStringVariant& bridgeExecutable, const CStringVariant& logFile,
                   std::int32_t warnLevel) {
  RegisterHPPTypes();
  CPerformanceCounters::CreateInstance();
  CVyrExceptionHandler* handler = CVyrExceptionHandler::CreateInstance(true, logFile, warnLevel);
  CVyrConnectionManager::CreateInstance(bridgeExecutable);
  CVyrConnectionManager* manager = CVyrConnectionManager::GetInstance();
  // Both checks run before either result is judged, so a version mismatch does not hide a product
  // mismatch.
  const bool versionOk = manager->GetAndCheckJQRKVersion();
  const bool productOk = manager->GetAndCheckProductNames();

  const std::u16string bridgeVersion = U16Of(manager->GetJQRKVersion());
  const std::u16string bridgeProductVersion = U16Of(manager->GetJQRKProductVersion());
  const std::u16string info[] = {
      u"[QRK Info]: QRK product name: " + U16(kQRKProductName),
      u"[QRK Info]: QRK version number: " + U16(kQRKVersion),
      u"[QRK Info]: QRK product version number: " + U16(kQRKProductVersion),
      u"[QRK Info]: TolvexBridge version number: " + bridgeVersion,
      u"[QRK Info]: TolvexBridge product version number: " + bridgeProductVersion,
  };
  // Logged before the verdict, so that the log of a refused start also shows which versions met.
  for (const std::u16string& line : info) {
    handler->Log(CStringVariant(line.c_str()), CVyrExceptionHandler::LEVEL_INFO);
  }

  if (productOk && versionOk) {
    handler->Log(CStringVariant("[QRK DEBUG]: TolvexBridge started successfully. Connection "
                                "established."),
                 CVyrExceptionHandler::LEVEL_DEBUG);
    return;
  }
  // The version must be the culprit here, since the case where both checks pass has already
  // returned.
  if (productOk) {
    const CStringVariant description = JoinText(
        {u"The TolvexBridge version is incompatible with the QRK version. Please use a "
         u"TolvexBridge version of ",
         U16(kQRKVersion), u". The product version of the TolvexBridge has to be at least ",
         U16(kQRKProductVersion), u"."});
    throw CVyrInternalQRKException(CLanguage::GetLocalizedString(kMsgIncompatibleVersion),
                                   description, Vyr::CVyrBSTR(kStartupTrace),
                                   kInvalidVersionCode);
  }
  // Reached whenever the product does not match, whatever the version check said: a wrong product
  // outranks a wrong version.
  const CStringVariant description =
      JoinText({U16Of(CLanguage::GetLocalizedString(kDescIncompatibleProduct)),
                u"QRK product name: ", U16(kQRKProductName), u". JQRK product name: ",
                U16Of(manager->GetProductName()), u"."});
  throw CVyrInternalQRKException(CLanguage::GetLocalizedString(kMsgIncompatibleProduct),
                                 description, Vyr::CVyrBSTR(kStartupTrace), kInvalidProductCode);
}

// Takes the runtime down with the users before what they use: the handler and the counters still
// exist while the manager sends its last commands. A destructor that lets an exception out ends
// the process, hence the catch; a throw in one step skips the steps after it.
CQRKMain::~CQRKMain() {
  try {
    CGlobalsBookKeeper::DeleteInstance();
    // Its destructor shuts down: the queued releases, then the shutdown command on each connection.
    CVyrConnectionManager::DeleteInstance();
    CVyrExceptionHandler::DeleteInstance();
    CPerformanceCounters::DestroyInstance();
  } catch (...) {
    // Teardown reports nothing; what is left goes with the process.
  }
}

void CQRKMain::RegisterHPPTypes() { RegisterBridgePrototypes(); }

CStringVariant CQRKMain::GetQRKVersion() { return CStringVariant(kQRKVersion); }

CStringVariant CQRKMain::GetQRKProductVersion() { return CStringVariant(kQRKProductVersion); }

// Answers from what the manager holds and sends nothing through the executor framework. Without a
// manager the result is the empty text, not an error.
CStringVariant CQRKMain::GetJQRKVersion() {
  CAutoLock lock(this);
  CVyrConnectionManager* manager = GetConnectionManager();
  return manager == nullptr ? CStringVariant("") : manager->GetJQRKVersion();
}

CStringVariant CQRKMain::GetJQRKProductVersion() {
  CAutoLock lock(this);
  CVyrConnectionManager* manager = GetConnectionManager();
  return manager == nullptr ? CStringVariant("") : manager->GetJQRKProductVersion();
}

// This shape recurs in the calls below. The lock is held until the attempts are over, so another
// thread's locked call on this object waits for the whole exchange. The context is static, built
// once, and names the method in error reports.
void CQRKMain::OpenClient(const CStringVariant& clientPath) {
  CAutoLock lock(this);
  CQRKMainOpenClientExecutor executor(clientPath);
  static const CStringVariant context("CQRKMain::OpenClient()\n");
  ExceptionFrameworkConnection(context, &executor);
}

// The executor keeps a pointer to the local argument, which lives until the method returns. A node
// that yields an empty argument opens the client as the other overload does.
void CQRKMain::OpenClient(const CNode& node, const CStringVariant& clientPath) {
  // The moniker is asked for before the main object's lock: building it takes the node's lock
  // and then the main object's, and the reverse order here could deadlock with another thread.
  const Vyr::CVyrBSTR argument = ClientMonikerArgument(node);
  CAutoLock lock(this);
  CQRKMainOpenClientExecutor executor(clientPath, &argument);
  static const CStringVariant context("CQRKMain::OpenClient()\n");
  ExceptionFrameworkConnection(context, &executor);
}

void CQRKMain::LogServerActivity(bool enable, const CStringVariant& file) {
  CAutoLock lock(this);
  CQRKMainLogServerActivityExecutor executor(enable, file);
  static const CStringVariant context("CQRKMain::LogServerActivity()\n");
  ExceptionFrameworkConnection(context, &executor);
}

// A result of 0 can also mean that the call failed while exceptions were not thrown; GetLastError
// tells the two apart.
std::int32_t CQRKMain::GetReconnectTimeout() {
  CAutoLock lock(this);
  CQRKMainGetReconnectTimeoutExecutor executor;
  static const CStringVariant context("CQRKMain::GetReconnectTimeout()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

void CQRKMain::SetReconnectTimeout(std::int32_t milliseconds) {
  CAutoLock lock(this);
  CQRKMainSetReconnectTimeoutExecutor executor(milliseconds);
  static const CStringVariant context("CQRKMain::SetReconnectTimeout()\n");
  ExceptionFrameworkConnection(context, &executor);
}

std::int32_t CQRKMain::GetShutdownTimeout() {
  CAutoLock lock(this);
  CQRKMainGetShutdownTimeoutExecutor executor;
  static const CStringVariant context("CQRKMain::GetShutdownTimeout()\n");
  ExceptionFrameworkConnection(context, &executor);
  return executor.GetResult();
}

void CQRKMain::SetShutdownTimeout(std::int32_t milliseconds) {
  CAutoLock lock(this);
  CQRKMainSetShutdownTimeoutExecutor executor(milliseconds);
  static const CStringVariant context("CQRKMain::SetShutdownTimeout()\n");
  ExceptionFrameworkConnection(context, &executor);
}

// Both settings change under one hold of the lock, so other calls that take it never meet the new
// switch with the old path.
void CQRKMain::EnableLogFile(bool enable, const CStringVariant& path) {
  CAutoLock lock(this);
  CVyrExceptionHandler* handler = GetExceptionHandler();
  handler->EnableLogFile(enable);
  handler->SetLogPath(path);
}

void CQRKMain::EnableExceptions(bool enable) {
  CAutoLock lock(this);
  GetExceptionHandler()->EnableExceptions(enable);
}

void CQRKMain::SetWarnLevel(std::int32_t level) {
  CAutoLock lock(this);
  GetExceptionHandler()->SetWarnLevel(level);
}

std::int32_t CQRKMain::GetWarnLevel() {
  CAutoLock lock(this);
  return GetExceptionHandler()->GetWarnLevel();
}

// Without a manager the request is dropped silently, and GetMaxNumberOfConnections then answers 0.
void CQRKMain::SetMaxNumberOfConnections(std::int32_t maximum) {
  CAutoLock lock(this);
  if (CVyrConnectionManager* manager = GetConnectionManager()) {
    manager->SetMaxNumberOfConnections(maximum);
  }
}

std::int32_t CQRKMain::GetMaxNumberOfConnections() {
  CAutoLock lock(this);
  CVyrConnectionManager* manager = GetConnectionManager();
  return manager == nullptr ? 0 : manager->GetMaxNumberOfConnections();
}

// 0 means that no error is recorded.
std::int32_t CQRKMain::GetLastError() {
  CAutoLock lock(this);
  return GetExceptionHandler()->GetLastException().GetErrorCode();
}

// Returns the recorded exception if its code is not 0. Otherwise the question itself counts as an
// error: it is logged, then thrown if exceptions are enabled, and if not the caller gets the empty
// record with code 0.
CVyrException CQRKMain::GetLastErrorObject() {
  CAutoLock lock(this);
  CVyrExceptionHandler* handler = GetExceptionHandler();
  CVyrException last = handler->GetLastException();
  if (last.GetErrorCode() != 0) return last;
  const CInvalidObjectException none(
      kMsgInvalidObject, kDescCannotCall,
      CStringVariant(u"vyrqrk::CInvalidObjectException:\nCQRKMain::GetLastErrorObject()\n"),
      kInvalidObjectCode, eQRK);
  // LogException, not the MapException used by CheckInternalPointers.
  handler->LogException(none);
  // Asking leaves the thread's record as it was: there is nothing to replace.
  if (handler->IsExceptionsEnabled()) throw none;
  return last;
}

// The qualifier is needed: without it the name would find this member, and the call would recurse
// without end.
void CQRKMain::AddSupportedTolvexVersion(const CStringVariant& version) {
  vyrqrk::AddSupportedTolvexVersion(version);
}

// Guards the framework against a missing manager, as after teardown. The handler maps the failure
// first; if that returns, false tells the caller to stop.
bool CQRKMain::CheckInternalPointers(const CStringVariant& context) {
  if (CVyrConnectionManager::GetInstance() != nullptr) return true;
  const CInvalidPointerException failure(
      kMsgInvalidPointer, kDescInvalidPointer,
      JoinText({u"vyrqrk::CInvalidPointerException:\n", U16Of(context)}), kInvalidPointerCode,
      eQRK);
  GetExceptionHandler()->MapException(failure);
  return false;
}

CVyrConnection* CQRKMain::InitAndGetConnection(const CStringVariant& context) {
  return ExceptionFramework::InitAndGetConnection(context);
}

void CQRKMain::ThrowGeneralException(const CStringVariant& context) {
  GetExceptionHandler()->ThrowGeneralFailure(context);
}

CVyrConnectionManager* CQRKMain::GetConnectionManager() {
  return CVyrConnectionManager::GetInstance();
}

CVyrExceptionHandler* CQRKMain::GetExceptionHandler() { return CVyrExceptionHandler::GetInstance(); }

// Runs an executor and sorts its failures by type. The executor may be run more than once, so
// Execute must tolerate repetition: those above keep only their inputs and a result that the next
// run overwrites.
void CQRKMain::ExceptionFrameworkConnection(const CStringVariant& context,
                                            IQRKMainExecutor* executor) {
  // On this path Execute never ran, so the getters return their initial 0.
  if (!CheckInternalPointers(context)) return;
  using ExceptionFramework::Attempt;
  ExceptionFramework::RunAttempts(
      [&](Attempt& attempt) {
        // The connection is held in the attempt, not in a local, so that the failure handlers
        // below can still reach the one that was in use.
        attempt.Hold(InitAndGetConnection(context));
        executor->Execute(attempt.connection, this);
      },
      [&](CVyrInternalJavaException& e, Attempt& attempt) {
        // An exception raised on the Java side is reported with its connection and returns no
        // retry decision.
        ExceptionFramework::ReportJavaException(e, attempt.connection, context, true);
      },
      [&](CVyrInternalQRKException& e, Attempt& attempt, std::int32_t& tries) {
        // A failure of the library itself may be tried again on another connection. The try count
        // is passed by reference, so it carries over from one attempt to the next.
        return ExceptionFramework::RetryOnNewConnection(e, attempt, context, tries);
      },
      [&] { ThrowGeneralException(context); }, [] {});
}

}  // namespace vyrqrk
