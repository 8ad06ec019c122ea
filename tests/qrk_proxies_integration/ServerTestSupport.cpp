/*
 * Puts the bridge's simulated server into a known state before a test and lists what is still held
 * after it. SetUp turns exceptions off, resets the server by a static call and then clears the
 * bridge. TearDown looks for leaks before the base class does its own tear-down, and only when
 * both bridge and main object exist.
 */
#include "tests/qrk_proxies_integration/ServerTestSupport.h"

#include <gmock/gmock.h>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"

namespace vyrqrk::testing {

namespace {

const CStringVariant& ServerClass() {
  static const CStringVariant name("net.vyr.Tolvex.SimulatedServer");
  return name;
}

bool IsServerClass(const std::string& javaClass) {
  // Searching backwards from position 0 can match only at the start, so these are prefix tests:
  // "net.vyr.Tolvex.Node" passes, "java.util.ArrayList" does not.
  return javaClass.rfind("net.vyr.Tolvex.", 0) == 0 || javaClass.rfind("net.vyr.common.", 0) == 0 ||
         javaClass.rfind("net.vyr.platform.", 0) == 0 ||
         javaClass.rfind("net.vyr.console.qrk.commands.", 0) == 0;
}

}  // namespace

void ServerTest::SetUp() {
  RemoteValueTest::SetUp();
  if (s_bridge == nullptr) return;
  Exceptions(false);
  CAutoConnection connection;
  static const CVyrJniVoidMethod reset("reset", "");
  CallStaticMethod(connection.GetConnection(), reset, ServerClass());
  s_bridge->Clear();
}

void ServerTest::TearDown() {
  if (s_bridge != nullptr && m_main != nullptr) {
    for (const std::string& row : ServerObjectsHeld()) {
      // ADD_FAILURE does not return, so each held row is reported and the base TearDown still
      // runs.
      ADD_FAILURE() << "still held by the bridge: " << row;
    }
  }
  RemoteValueTest::TearDown();
}

CNode ServerTest::Node(const char* project, const char* path) {
  CAutoConnection connection;
  static const CVyrJniMethod<CJObjectPtr> find("find", "TT");
  const CJObjectPtr node = CallStaticMethod(connection.GetConnection(), find, ServerClass(),
                                            CVyrJniVariant(project), CVyrJniVariant(path));
  // An invalid handle becomes an empty CNode, so callers check IsValid() on the result.
  return node.IsValid() ? ProxyAccess::Adopt<CNode>(node) : CNode();
}

std::vector<std::string> ServerTest::ServerObjectsHeld() {
  FlushReleases();
  std::vector<std::string> rows;
  for (const auto& object : s_bridge->Objects()) {
    if (!IsServerClass(object.javaClass)) continue;
    rows.push_back(std::to_string(object.objectId) + " " + std::to_string(object.refCount) + " " +
                   object.javaClass);
  }
  return rows;
}

int ServerTest::LastCode() {
  return CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode();
}

}  // namespace vyrqrk::testing
