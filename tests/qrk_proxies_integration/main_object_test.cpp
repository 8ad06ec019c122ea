// The main object and its factory against the reference bridge: start-up with the bridge's
// product and version checks in their order, the fallback through the bridge's Version class,
// teardown, the settings and the last error, the factory's failure log, and the start of the
// desktop client.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "foundation/CVyrBSTR.h"
#include "platform/environment.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/runtime/CPerformanceCounters.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CQRKMain.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/runtime/QRKVersion.h"
#include "tests/qrk_proxies_integration/ProxyTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using zembrix::refbridge::Steps;

constexpr const char* kUtilities = "net.vyr.Tolvex.TolvexUtilities";

class MainObject : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    if (s_bridge == nullptr) return;
    m_before = TableIds();
  }
  void TearDown() override {
    if (s_bridge != nullptr) {
      CQRKFactory::InvalidateQRKMain();
      CPerformanceCounters::DestroyInstance();
      ClearSupportedTolvexVersions();
      CallUtilities("reset", "");
    }
    BridgeTest::TearDown();
  }

  // A call of the bridge's TolvexUtilities on a connection of the test's own.
  template <class... Arguments>
  void CallUtilities(const char* method, const char* signature, const Arguments&... arguments) {
    auto* refManager = new CVyrRefManager();
    refManager->AddRef();
    {
      CVyrConnection connection(refManager, 1000, Vyr::CVyrBSTR(s_bridge->Host()),
                                s_bridge->Port());
      connection.SetConnectionType(CVyrConnection::kCommandConnection);
      refManager->SetSessionId(connection.GetSession());
      const CVyrJniVoidMethod descriptor(method, signature);
      CallStaticMethod(&connection, descriptor, CStringVariant(kUtilities), arguments...);
    }
    refManager->Release();
  }
  void Simulate(const char* product, const char* version, const char* productVersion) {
    CallUtilities("simulate", "TTT", CVyrJniVariant(product), CVyrJniVariant(version),
                  CVyrJniVariant(productVersion));
  }
  void WithoutVersionCommand() {
    s_bridge->Script("execstatic/getCommandObject",
                     Steps().Exception("net.vyr.Tolvex.CommandFailedException", "no command"));
  }

  CQRKMain* Create(std::int32_t warnLevel = CVyrExceptionHandler::LEVEL_ERROR) {
    return CQRKFactory::CreateQRKMain(CStringVariant(""), CStringVariant(LogPath().c_str()),
                                      warnLevel);
  }

  bool ReceivedCall(const std::string& method) {
    for (const auto& command : s_bridge->Received()) {
      for (const auto& param : command.params) {
        if (param.value == method) return true;
      }
    }
    return false;
  }

  std::set<std::int64_t> m_before;
};

TEST_F(MainObject, StartsTheRuntimeAndTearsItDownLeavingNothingOnTheBridge) {
  CQRKMain* main = Create(CVyrExceptionHandler::LEVEL_INFO);
  ASSERT_NE(nullptr, main);
  EXPECT_EQ(main, CQRKFactory::GetQRKMain());
  // A second creation returns the first object and ignores its arguments.
  EXPECT_EQ(main, CQRKFactory::CreateQRKMain(CStringVariant("elsewhere"), CStringVariant(""), 0));
  EXPECT_EQ("5.0.0.0", Narrow(main->GetQRKVersion()));
  EXPECT_EQ("3.0.5.38705", Narrow(main->GetQRKProductVersion()));
  EXPECT_EQ("5.0.0.0", Narrow(main->GetJQRKVersion()));
  EXPECT_EQ("3.0.5.38705", Narrow(main->GetJQRKProductVersion()));
  EXPECT_NE(nullptr, CPerformanceCounters::GetInstance());
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("[QRK Info]: QRK product name: Guildhall"));
  EXPECT_THAT(log, HasSubstr("[QRK Info]: QRK version number: 5.0.0.0"));
  EXPECT_THAT(log, HasSubstr("[QRK Info]: QRK product version number: 3.0.5.38705"));
  EXPECT_THAT(log, HasSubstr("[QRK Info]: TolvexBridge version number: 5.0.0.0"));
  EXPECT_THAT(log, HasSubstr("[QRK Info]: TolvexBridge product version number: 3.0.5.38705"));
  // Written at the debug level only.
  EXPECT_THAT(log, Not(HasSubstr("TolvexBridge started successfully")));
  // The bridge's own command said yes: no Version object was needed.
  EXPECT_TRUE(ReceivedCall("invokeCommandSetStringMethod"));
  EXPECT_FALSE(ReceivedCall("net.vyr.common.Version"));

  CTolvexBaseObject created = CTolvexBaseObject::CreateObject(CStringVariant("java.util.ArrayList"));
  EXPECT_EQ("java.util.ArrayList", Narrow(created.GetJavaClassPath()));
  created.Invalidate();

  CQRKFactory::InvalidateQRKMain();
  EXPECT_EQ(nullptr, CQRKFactory::GetQRKMain());
  EXPECT_EQ(nullptr, CVyrConnectionManager::GetInstance());
  EXPECT_EQ(nullptr, CPerformanceCounters::GetInstance());
  // The releases were answered before the connections closed; the one-way shutdown that
  // closes them reaches the bridge in its own time.
  EXPECT_EQ(m_before, TableIds());
  bool shutdownArrived = false;
  for (int i = 0; i < 500 && !shutdownArrived; ++i) {
    const auto received = s_bridge->Received();
    shutdownArrived = !received.empty() && received.back().opcode == "shutdown";
    if (!shutdownArrived) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(shutdownArrived);
}

TEST_F(MainObject, TheStartUpLogsSuccessAtTheDebugLevel) {
  ASSERT_NE(nullptr, Create(CVyrExceptionHandler::LEVEL_DEBUG));
  EXPECT_THAT(LogText(),
              HasSubstr("[QRK DEBUG]: TolvexBridge started successfully. Connection established."));
}

struct CheckRow {
  const char* product;
  const char* version;
  const char* productVersion;
  bool commandPresent;
  std::vector<const char*> supported;
  std::int32_t code;  // 0: created
};

const CheckRow kCheckRows[] = {
    {"Guildhall", "5.0.0.0", "3.0.5.38705", true, {}, 0},
    {"GUILDHALL", "5.0.0.0", "3.0.5.38705", true, {}, 0},
    {"Guildhall Pro", "5.0.0.0", "3.0.5.38705", true, {}, 321},
    // A wrong product is reported even when the version is wrong as well.
    {"Other", "4.0.0.0", "3.0.5.38705", true, {}, 321},
    {"Guildhall", "4.0.0.0", "3.0.5.38705", true, {}, 305},
    // Without the bridge's command: the Version class decides, then the product version.
    {"Guildhall", "5.0.0.0", "3.0.5.38705", false, {}, 0},
    {"Guildhall", "5.0.0.0", "3.0.5.38704", false, {}, 305},
    {"Guildhall", "5.0.0.0", "3.0.6.38705", false, {}, 0},
    {"Guildhall", "5.0.0.0", "2.0.0.40000", false, {}, 0},
    {"Guildhall", "5.0.0.0", "38705", false, {}, 305},
    {"Guildhall", "4.0.0.0", "3.0.5.38705", false, {}, 305},
    // The command's yes is not second-guessed by the product version.
    {"Guildhall", "5.0.0.0", "3.0.5.38704", true, {}, 0},
    // A version of the supported list is accepted whatever the product version.
    {"Guildhall", "4.2.0.0", "1.0", false, {"4.1.0.0", "4.2.0.0"}, 0},
    {"Guildhall", "4.2.0.0", "1.0", true, {"4.2.0.0"}, 0},
    {"Guildhall", "4.3.0.0", "1.0", false, {"4.2.0.0"}, 305},
};

// One start-up per test, each with the bridge made another product or version.
class BridgeChecks : public MainObject, public ::testing::WithParamInterface<CheckRow> {};

TEST_P(BridgeChecks, ProductFirstThenVersion) {
  const CheckRow& row = GetParam();
  Simulate(row.product, row.version, row.productVersion);
  if (!row.commandPresent) WithoutVersionCommand();
  for (const char* version : row.supported) {
    CQRKMain::AddSupportedTolvexVersion(CStringVariant(version));
  }
  CQRKMain* main = Create();
  EXPECT_EQ(row.code == 0, main != nullptr);
  const std::string log = LogText();
  if (row.code == 321) {
    EXPECT_THAT(log,
                HasSubstr(std::string("[QRK ERROR]: The TolvexBridge is incompatible with the "
                                      "QRK.\nDescription: The TolvexBridge is incompatible with "
                                      "the QRK. Both need to be from the same product family.QRK "
                                      "product name: Guildhall. JQRK product name: ") +
                          row.product +
                          ".\nCQRKMain::CQRKMain()\n\tat CQRKFactory::CreateQRKMain()\n"));
  } else if (row.code == 305) {
    EXPECT_THAT(log, HasSubstr("[QRK ERROR]: The TolvexBridge version is incompatible with the "
                               "QRK.\nDescription: The TolvexBridge version is incompatible with "
                               "the QRK version. Please use a TolvexBridge version of 5.0.0.0. "
                               "The product version of the TolvexBridge has to be at least "
                               "3.0.5.38705.\nCQRKMain::CQRKMain()\n\tat "
                               "CQRKFactory::CreateQRKMain()\n"));
  } else {
    EXPECT_THAT(log, Not(HasSubstr("[QRK ERROR]")));
  }
  if (!row.commandPresent) {
    EXPECT_TRUE(ReceivedCall("net.vyr.common.Version"));
  }
  // A failed creation leaves its runtime behind until the next one.
  CVyrConnectionManager::DeleteInstance();
}

INSTANTIATE_TEST_SUITE_P(Rows, BridgeChecks, ::testing::ValuesIn(kCheckRows));

TEST_F(MainObject, AnEmptyLogNameSuppressesTheFailureLog) {
  Simulate("Other", "5.0.0.0", "3.0.5.38705");
  EXPECT_EQ(nullptr, CQRKFactory::CreateQRKMain(CStringVariant(""), CStringVariant(""), 3));
  EXPECT_TRUE(std::filesystem::is_empty(m_drive.root()));
}

TEST_F(MainObject, SettingsAndTheLastError) {
  CQRKMain* main = Create();
  ASSERT_NE(nullptr, main);
  main->SetWarnLevel(7);
  EXPECT_EQ(3, main->GetWarnLevel());
  main->SetWarnLevel(-4);
  EXPECT_EQ(0, main->GetWarnLevel());
  EXPECT_EQ(30, main->GetMaxNumberOfConnections());
  main->SetMaxNumberOfConnections(1);
  EXPECT_EQ(5, main->GetMaxNumberOfConnections());

  // Nothing recorded yet: disabled exceptions give an empty object, enabled ones throw.
  EXPECT_EQ(0, main->GetLastError());
  EXPECT_EQ(0, main->GetLastErrorObject().GetErrorCode());
  main->EnableExceptions(true);
  EXPECT_THROW(main->GetLastErrorObject(), CInvalidObjectException);
  main->EnableExceptions(false);

  TestProxy invalid;
  EXPECT_EQ("", Narrow(invalid.ToString()));
  EXPECT_EQ(314, main->GetLastError());
  const CVyrException last = main->GetLastErrorObject();
  EXPECT_EQ(314, last.GetErrorCode());
  EXPECT_EQ(eQRK, last.GetThrowingInstance());

  main->EnableLogFile(true, CStringVariant(m_drive.Win("other.log").c_str()));
  main->SetWarnLevel(3);
  invalid.ToString();
  EXPECT_THAT(m_drive.Read("other.log"), HasSubstr("[QRK ERROR]: The object itself is invalid."));
  main->EnableLogFile(true, CStringVariant(""));
  invalid.ToString();
  EXPECT_EQ(1, Count(m_drive.Read("other.log"), "[QRK ERROR]"));
}

TEST_F(MainObject, TimeoutsAndTheServerActivityLogAreTheBridges) {
  CQRKMain* main = Create();
  ASSERT_NE(nullptr, main);
  EXPECT_EQ(3600000, main->GetReconnectTimeout());
  main->SetReconnectTimeout(120000);
  EXPECT_EQ(120000, main->GetReconnectTimeout());
  main->SetReconnectTimeout(3600000);
  main->SetShutdownTimeout(90000);
  EXPECT_EQ(90000, main->GetShutdownTimeout());
  main->LogServerActivity(true, CStringVariant("T:\\server.log"));
  EXPECT_TRUE(ReceivedCall("logServerActivity"));
  EXPECT_TRUE(ReceivedCall("T:\\server.log"));
  EXPECT_EQ(0, main->GetLastError());
  // A failure leaves the preset and the error.
  s_bridge->Script("execstatic/getShutdownTimeout",
                   Steps().Exception("java.lang.IllegalStateException", "stopped"));
  EXPECT_EQ(0, main->GetShutdownTimeout());
  EXPECT_EQ(537, main->GetLastError());
  EXPECT_THAT(Narrow(main->GetLastErrorObject().GetStackTrace()),
              HasSubstr("\tat CQRKMain::GetShutdownTimeout()\n"));
}

// ---- the desktop client

class DesktopClient : public MainObject {
 protected:
  void SetUp() override {
    MainObject::SetUp();
    if (s_bridge == nullptr) return;
    SetEnvironmentVariableA("VYR_GH_CLIENT_PATH", nullptr);
    // A client that tells it was started, also on the search path.
    std::filesystem::create_directories(m_drive.Posix("path"));
    for (const char* name : {"client.exe", "path/VantrelAccess.exe"}) {
      std::filesystem::copy_file(ZEMBRIX_ARGS_PROBE, m_drive.Posix(name));
    }
#if defined(_WIN32)
    SetEnvironmentVariableA("ZEMBRIX_ARGS_PROBE_OUT", m_drive.Win("started").c_str());
#else
    SetEnvironmentVariableA("ZEMBRIX_ARGS_PROBE_OUT", m_drive.Posix("started").c_str());
#endif
    const char* path = std::getenv("PATH");
    m_path = path == nullptr ? "" : path;
#if defined(_WIN32)
    SetSearchPath(m_drive.Win("path") + ";" + m_path);
#else
    SetSearchPath(m_drive.Posix("path") + ":" + m_path);
#endif
    m_main = Create();
    ASSERT_NE(nullptr, m_main);
  }
  void TearDown() override {
    if (s_bridge != nullptr && !IsSkipped()) {
      SetSearchPath(m_path);
      SetEnvironmentVariableA("VYR_GH_CLIENT_PATH", nullptr);
      SetEnvironmentVariableA("ZEMBRIX_ARGS_PROBE_OUT", nullptr);
    }
    MainObject::TearDown();
  }

  static void SetSearchPath(const std::string& path) {
    SetEnvironmentVariableA("PATH", path.c_str());
  }

  bool Started() {
    for (int i = 0; i < 1000 && !m_drive.Exists("started"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_drive.Exists("started");
  }

  std::string m_path;
  CQRKMain* m_main = nullptr;
};

TEST_F(DesktopClient, StartsFromAnAbsolutePathToAnExistingFile) {
  m_main->OpenClient(CStringVariant(m_drive.Win("client.exe").c_str()));
  EXPECT_EQ(0, m_main->GetLastError());
  EXPECT_TRUE(Started());
}

TEST_F(DesktopClient, StartsFromTheClientPathVariable) {
  SetEnvironmentVariableA("VYR_GH_CLIENT_PATH", m_drive.Win("client.exe").c_str());
  m_main->OpenClient(CStringVariant(""));
  EXPECT_EQ(0, m_main->GetLastError());
  EXPECT_TRUE(Started());
}

TEST_F(DesktopClient, NeverStartsThroughTheSearchPath) {
  for (const char* given : {"", "VantrelAccess.exe", "T:\\missing.exe", "T:\\path"}) {
    SCOPED_TRACE(given);
    m_main->OpenClient(CStringVariant(given));
    const CVyrException last = m_main->GetLastErrorObject();
    EXPECT_EQ(322, last.GetErrorCode());
    EXPECT_EQ("The specified client path could not be found.", Narrow(last.GetErrorMessage()));
    EXPECT_EQ("vyrqrk::CClientStartupException:\nCQRKMainOpenClientExecutor::Execute()\n\tat "
              "CQRKMain::OpenClient()\n",
              Narrow(last.GetStackTrace()));
  }
  m_main->EnableExceptions(true);
  EXPECT_THROW(m_main->OpenClient(CStringVariant("")), CClientStartupException);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(m_drive.Exists("started"));
}

TEST_F(DesktopClient, APathWithAQuoteIsRefusedAsNotFound) {
  if (s_bridge == nullptr) return;
#if defined(_WIN32)
  GTEST_SKIP() << "Windows names hold no quote, so no such client can exist there";
#endif
  // The path becomes the first word of the command line, where a quote would end it early. POSIX
  // names may hold one, so the file exists and only the quote refuses it.
  const std::string name = "quote\"d client.sh";
  m_drive.Write(name, "#!/bin/sh\ntouch '" + m_drive.Posix("started") + "'\n");
  std::filesystem::permissions(m_drive.Posix(name), std::filesystem::perms::owner_all);
  m_main->OpenClient(CStringVariant(m_drive.Win(name).c_str()));
  const CVyrException last = m_main->GetLastErrorObject();
  EXPECT_EQ(322, last.GetErrorCode());
  EXPECT_EQ("The specified client path could not be found.", Narrow(last.GetErrorMessage()));
  CQRKFactory::InvalidateQRKMain();
  EXPECT_EQ(m_before, TableIds());
}

}  // namespace
}  // namespace vyrqrk::testing
