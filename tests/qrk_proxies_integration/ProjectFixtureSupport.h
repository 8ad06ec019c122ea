// Set-up of the tests of node collections, monikers and dependencies: nodes of the simulated
// server built through the bridge's project fixtures, and the check that a test leaves no object
// of its own in the bridge's table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

namespace vyrqrk::testing {

class ProjectTest : public RemoteValueTest {
 protected:
  static constexpr const char* kFixtures = "zembrix.refbridge.testing.ProjectFixtures";

  void SetUp() override {
    RemoteValueTest::SetUp();
    if (s_bridge == nullptr) return;
    m_before = TableIds();
  }
  // Every handle the test took is given back by the time it ends.
  void TearDown() override {
    if (s_bridge != nullptr && m_main != nullptr) {
      FlushReleases();
      EXPECT_EQ(ObjectsBeyond(m_before), std::vector<std::string>());
    }
    RemoteValueTest::TearDown();
  }

  template <class... Arguments>
  static CJObjectPtr Fixture(const char* method, const char* signature,
                             const Arguments&... arguments) {
    CAutoConnection connection;
    const CVyrJniMethod<CJObjectPtr> descriptor(method, signature);
    return CallStaticMethod(connection.GetConnection(), descriptor, CStringVariant(kFixtures),
                            arguments...);
  }
  template <class... Arguments>
  static void FixtureVoid(const char* method, const char* signature,
                          const Arguments&... arguments) {
    CAutoConnection connection;
    const CVyrJniVoidMethod descriptor(method, signature);
    CallStaticMethod(connection.GetConnection(), descriptor, CStringVariant(kFixtures),
                     arguments...);
  }
  static CVyrJniVariant NodeArg(const CNode& node) {
    return CVyrJniVariant(ProxyAccess::Handle(node));
  }

  static CNode Project(const char* name) {
    return ProxyAccess::Adopt<CNode>(Fixture("project", "T", CVyrJniVariant(name)));
  }
  static CNode Folder(const CNode& parent, const char* name) {
    return ProxyAccess::Adopt<CNode>(
        Fixture("folder", "Lnet.vyr.Tolvex.Node;T", NodeArg(parent), CVyrJniVariant(name)));
  }
  static CNode File(const CNode& parent, const char* name) {
    return ProxyAccess::Adopt<CNode>(
        Fixture("file", "Lnet.vyr.Tolvex.Node;T", NodeArg(parent), CVyrJniVariant(name)));
  }
  // A folder of count files "n000" ... with the property "Index".
  static CNode Numbered(const CNode& parent, const char* name, std::int32_t count) {
    return ProxyAccess::Adopt<CNode>(Fixture("numbered", "Lnet.vyr.Tolvex.Node;TI", NodeArg(parent),
                                             CVyrJniVariant(name), CVyrJniVariant(count)));
  }
  // The folder's children as a variant array of nodes.
  static CVariantArray Children(const CNode& folder) {
    CTolvexBaseObject list = ProxyAccess::Adopt<CTolvexBaseObject>(
        Fixture("children", "Lnet.vyr.Tolvex.Node;", NodeArg(folder)));
    return CVariantArray::FromJavaList(list);
  }
  static CNodeCollection LiveChildren(const CNode& folder) {
    return ProxyAccess::Adopt<CNodeCollection>(
        Fixture("liveChildren", "Lnet.vyr.Tolvex.Node;", NodeArg(folder)));
  }
  static void Delete(const CNode& node) {
    FixtureVoid("delete", "Lnet.vyr.Tolvex.Node;", NodeArg(node));
  }

  // The names of the nodes a walk gives, joined by ",".
  static std::string Walk(const CNodeCollection& collection) {
    std::string names;
    for (CNodeCollectionIterator it = collection.Begin(); it != collection.End(); ++it) {
      names += (names.empty() ? "" : ",") + Text(it.GetNode());
    }
    return names;
  }
  // "n000,n001,..." for the numbers from first below end.
  static std::string Numbers(int first, int end) {
    std::string names;
    char name[16];
    for (int i = first; i < end; ++i) {
      std::snprintf(name, sizeof name, "n%03d", i);
      names += (names.empty() ? "" : ",") + std::string(name);
    }
    return names;
  }
  int Calls(int mark, const std::string& method) {
    int count = 0;
    for (const std::string& call : CallsSince(mark)) count += call == method ? 1 : 0;
    return count;
  }

  std::set<std::int64_t> m_before;
};

}  // namespace vyrqrk::testing
