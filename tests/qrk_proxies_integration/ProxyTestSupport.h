// Shared set-up of the proxy tests: one reference bridge per test binary, a client log on a
// temporary drive, and a proxy whose runners the tests call directly.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "qrk/proxies/CTolvexBaseObject.h"
#include "qrk/runtime/CVyrException.h"
#include "qrk/values/CStringVariant.h"
#include "tests/platform/temp_drive.h"
#include "tests/refbridge/RefBridge.h"

namespace vyrqrk::testing {

std::string Narrow(const CStringVariant& text);
int Count(const std::string& text, const std::string& part);

// A proxy over any handle that opens the runners to the tests.
class TestProxy : public CTolvexBaseObject {
 public:
  TestProxy() = default;
  explicit TestProxy(const CJObjectPtr& handle) : CTolvexBaseObject(handle) {}
  using CTolvexBaseObject::ExceptionFrameworkConnection;
  using CTolvexBaseObject::ExceptionFrameworkConnectionObjectCreate;
  using CTolvexBaseObject::ExceptionFrameworkInternalQRK;
  using CTolvexBaseObject::ExceptionFrameworkNoConnection;
  using CTolvexBaseObject::ExceptionFrameworkOwnConnection;
  using CTolvexBaseObject::GetHandle;
  using CTolvexBaseObject::SetObjRef;
};

// Executors of every interface running one test body, counting their runs.
struct CountingExecutor : ITolvexBaseObjectExecutor,
                          ITolvexBaseObjectInitExecutor,
                          ITolvexBaseObjectExecutorNoConnection,
                          IConnectionExecutor {
  std::function<void(CVyrConnection*, CTolvexBaseObject*)> body;
  int runs = 0;
  CVyrConnection* lastConnection = nullptr;

  void Execute(CVyrConnection* connection, CTolvexBaseObject* proxy) override {
    ++runs;
    lastConnection = connection;
    body(connection, proxy);
  }
  void Execute(CTolvexBaseObject* proxy) override { Execute(nullptr, proxy); }
  void Execute(CVyrConnection* connection) override { Execute(connection, nullptr); }
};

class BridgeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Handler and connection manager as the main object makes them, without the main object.
  void StartRuntime(bool exceptionsEnabled);
  void StopRuntime();
  // A new java.util.ArrayList on the bridge.
  TestProxy NewRemoteList();
  // The ids the bridge's table holds now, and the objects ("Class #id") it holds beyond them.
  static std::set<std::int64_t> TableIds();
  static std::vector<std::string> ObjectsBeyond(const std::set<std::int64_t>& before);

  std::string LogPath() const { return m_drive.Win("client.log"); }
  std::string LogText() const { return m_drive.Read("client.log"); }
  CVyrException LastError();

  static zembrix::refbridge::RefBridge* s_bridge;
  zembrix::platform::testing::TempDrive m_drive;
};

}  // namespace vyrqrk::testing
