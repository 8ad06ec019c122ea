#include "tests/qrk_proxies_integration/ProxyTestSupport.h"

#include "platform/environment.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"

namespace vyrqrk::testing {

zembrix::refbridge::RefBridge* BridgeTest::s_bridge = nullptr;

std::string Narrow(const CStringVariant& text) {
  CStringVariant copy(text);
  const char* utf8 = copy.GetBufferUTF8(nullptr);
  return utf8 == nullptr ? std::string() : utf8;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

void BridgeTest::SetUpTestSuite() {
  if (!zembrix::refbridge::RefBridge::Available()) return;
  s_bridge = new zembrix::refbridge::RefBridge();
  s_bridge->Start();
}

void BridgeTest::TearDownTestSuite() {
  delete s_bridge;
  s_bridge = nullptr;
}

void BridgeTest::SetUp() {
  if (s_bridge == nullptr) GTEST_SKIP() << "the reference bridge is not built here";
  s_bridge->Clear();
  RegisterBridgePrototypes();
  SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_PORT", std::to_string(s_bridge->Port()).c_str());
  SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_SERVER", nullptr);
}

void BridgeTest::TearDown() {
  StopRuntime();
  SetEnvironmentVariableA("VYR_GH_TOLVEXBRIDGE_PORT", nullptr);
}

void BridgeTest::StartRuntime(bool exceptionsEnabled) {
  CVyrExceptionHandler::CreateInstance(true, CStringVariant(LogPath().c_str()),
                                       CVyrExceptionHandler::LEVEL_ERROR)
      ->EnableExceptions(exceptionsEnabled);
  CVyrConnectionManager::CreateInstance(CStringVariant(""));
}

void BridgeTest::StopRuntime() {
  CVyrConnectionManager::DeleteInstance();
  CVyrExceptionHandler::DeleteInstance();
}

std::set<std::int64_t> BridgeTest::TableIds() {
  std::set<std::int64_t> ids;
  for (const auto& object : s_bridge->Objects()) ids.insert(object.objectId);
  return ids;
}

std::vector<std::string> BridgeTest::ObjectsBeyond(const std::set<std::int64_t>& before) {
  std::vector<std::string> left;
  for (const auto& object : s_bridge->Objects()) {
    if (before.count(object.objectId) == 0) {
      left.push_back(object.javaClass + " #" + std::to_string(object.objectId));
    }
  }
  return left;
}

TestProxy BridgeTest::NewRemoteList() {
  CAutoConnection connection;
  return TestProxy(connection.GetConnection()->NewObject(CStringVariant("java.util.ArrayList")));
}

CVyrException BridgeTest::LastError() {
  return CVyrExceptionHandler::GetInstance()->GetLastException();
}

}  // namespace vyrqrk::testing
