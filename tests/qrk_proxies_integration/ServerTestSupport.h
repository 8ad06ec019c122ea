// Set-up of the tests against the reference bridge's simulated server: a main object with
// exceptions disabled, the standard projects made afresh, nodes reached by their project and
// path, and at the end of each test the check that the bridge holds no node, command or event of
// the test any more.
#pragma once

#include <string>

#include "qrk/proxies/CNode.h"
#include "qrk/values/CVariant.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

namespace vyrqrk::testing {

class ServerTest : public RemoteValueTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The node at the path below the project's root ("" for the root), as the bridge finds it.
  CNode Node(const char* project, const char* path);
  // The bridge's rows of the server's objects (nodes, commands, events, keys ...), one text each
  // ("objectId refCount class"), after the queued releases went.
  std::vector<std::string> ServerObjectsHeld();
  // The thread's last error code, 0 for none.
  int LastCode();
};

}  // namespace vyrqrk::testing
