#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

#include <chrono>
#include <thread>

#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"

namespace vyrqrk::testing {

using zembrix::refbridge::ReceivedCommand;

void RemoteValueTest::SetUp() {
  BridgeTest::SetUp();
  if (s_bridge == nullptr || !StartsWithMainObject()) return;
  CreateMainObject();
  s_bridge->Clear();
}

void RemoteValueTest::CreateMainObject() {
  m_main = CQRKFactory::CreateQRKMain(CStringVariant(""), CStringVariant(LogPath().c_str()),
                                      CVyrExceptionHandler::LEVEL_ERROR);
  ASSERT_NE(nullptr, m_main);
}

void RemoteValueTest::TearDown() {
  CQRKFactory::InvalidateQRKMain();
  BridgeTest::TearDown();
}

void RemoteValueTest::Exceptions(bool enabled) {
  CVyrExceptionHandler::GetInstance()->EnableExceptions(enabled);
}

void RemoteValueTest::StopMainObject() {
  const int mark = Mark();
  CQRKFactory::InvalidateQRKMain();
  m_main = nullptr;
  for (int i = 0; i < 500; ++i) {
    const auto received = Since(mark);
    if (!received.empty() && received.back().opcode == "shutdown") return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "the shutdown did not arrive";
}

int RemoteValueTest::Mark() {
  const auto received = s_bridge->Received();
  return received.empty() ? 1 : received.back().seq + 1;
}

std::vector<ReceivedCommand> RemoteValueTest::Since(int mark) { return s_bridge->Received(mark); }

std::vector<std::string> RemoteValueTest::CallsSince(int mark) {
  std::vector<std::string> calls;
  for (const ReceivedCommand& command : Since(mark)) {
    if (const auto* method = command.Find("methodname")) {
      calls.push_back(method->value);
    } else if (command.opcode == "newobject") {
      calls.push_back("new " + Arg(command, "classname"));
    } else {
      calls.push_back(command.opcode);
    }
  }
  return calls;
}

const ReceivedCommand* RemoteValueTest::LastCall(const std::string& method, int mark) {
  m_since = Since(mark);
  const ReceivedCommand* found = nullptr;
  for (const ReceivedCommand& command : m_since) {
    const auto* name = command.Find("methodname");
    if (name != nullptr && name->value == method) found = &command;
  }
  return found;
}

std::int64_t RemoteValueTest::BridgeRefCount(std::int64_t objectId) {
  for (const auto& object : s_bridge->Objects()) {
    if (object.objectId == objectId) return object.refCount;
  }
  return 0;
}

int RemoteValueTest::BridgeRowsOf(const std::string& javaClass) {
  int rows = 0;
  for (const auto& object : s_bridge->Objects()) rows += object.javaClass == javaClass ? 1 : 0;
  return rows;
}

void RemoteValueTest::FlushReleases() { CVyrConnectionManager::GetInstance()->FlushBulkRelease(); }

CJObjectPtr RemoteValueTest::NewRemote(const char* javaClass, const char* text) {
  CAutoConnection connection;
  if (text == nullptr) return connection.GetConnection()->NewObject(CStringVariant(javaClass));
  const CVyrJniVariant argument(text);
  return connection.GetConnection()->NewObject(CStringVariant(javaClass), CStringVariant("T"),
                                               argument);
}

std::int64_t RemoteValueTest::ObjectIdOf(const CTolvexBaseObject& proxy) {
  const CJObjectPtr& handle = ProxyAccess::Handle(proxy);
  return handle.GetJObjectRef() == nullptr ? 0 : handle->GetObjectId();
}

std::string RemoteValueTest::Text(const CTolvexBaseObject& proxy) {
  CTolvexBaseObject copy(proxy);
  return Narrow(copy.ToString());
}

std::string RemoteValueTest::Arg(const ReceivedCommand& command, const char* name) {
  const auto* param = command.Find(name);
  return param == nullptr ? std::string() : param->value;
}

}  // namespace vyrqrk::testing
