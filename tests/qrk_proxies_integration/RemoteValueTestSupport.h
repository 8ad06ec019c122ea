// Set-up of the tests of the values that live in the bridge (property keys and maps, object
// arrays, the remote operations of strings and times): a running main object, what the bridge
// received since a mark, and what its object table holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CQRKMain.h"
#include "tests/qrk_proxies_integration/ProxyTestSupport.h"

namespace vyrqrk::testing {

class RemoteValueTest : public BridgeTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Tests of values made before any main object start without one and create it themselves:
  // a main object made again after one was deleted would reuse the first one's pooled locks in
  // other roles, which the thread checker reads as a lock-order inversion.
  virtual bool StartsWithMainObject() const { return true; }
  void CreateMainObject();

  void Exceptions(bool enabled);
  // Deletes the main object and waits until its one-way shutdown has reached the bridge.
  void StopMainObject();
  // The bridge's sequence number of the next command it receives.
  int Mark();
  std::vector<zembrix::refbridge::ReceivedCommand> Since(int mark);
  // One word per command since the mark: the method name of a call, "new <class>" of a creation,
  // else the op code.
  std::vector<std::string> CallsSince(int mark);
  // The last command since the mark that names the method, or null.
  const zembrix::refbridge::ReceivedCommand* LastCall(const std::string& method, int mark);
  // The bridge's reference count of the object, 0 when it holds none.
  std::int64_t BridgeRefCount(std::int64_t objectId);
  // Rows of the bridge's table whose class is javaClass.
  int BridgeRowsOf(const std::string& javaClass);
  void FlushReleases();
  CJObjectPtr NewRemote(const char* javaClass, const char* text = nullptr);
  static std::int64_t ObjectIdOf(const CTolvexBaseObject& proxy);
  // The remote object's toString.
  static std::string Text(const CTolvexBaseObject& proxy);
  // A call's argument as the bridge received it ("" when absent).
  static std::string Arg(const zembrix::refbridge::ReceivedCommand& command, const char* name);

  CQRKMain* m_main = nullptr;
  std::vector<zembrix::refbridge::ReceivedCommand> m_since;
};

}  // namespace vyrqrk::testing
