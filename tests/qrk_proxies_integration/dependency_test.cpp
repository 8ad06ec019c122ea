// Dependencies and the node's dependency operations against the reference bridge: dependencies
// added, read, narrowed, resolved into collections and removed, in both directions between two
// nodes; the per-node properties of a dependency; a resolved collection that changes while it is
// walked; targets that are deleted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrk/proxies/CDependency.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/QRKObjectType.h"
#include "tests/qrk_proxies_integration/ProjectFixtureSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;

// Adds, filters, resolves and removes dependencies between nodes of a project on the reference
// bridge and compares the outcome as text. Describe turns an array of dependencies into strings
// and Walk does so for resolved nodes, so one expectation covers both content and order. Where the
// result alone cannot show what was sent, a test takes a Mark and looks at the calls made since.
// The types are plain numbers cast to the enum, because the tests only need values they can tell
// apart.
CDependency::eDependencyTypes Type(int value) {
  return static_cast<CDependency::eDependencyTypes>(value);
}

class Dependencies : public ProjectTest {
 protected:
  // "payload/usage/type->target" per dependency.
  static std::vector<std::string> Describe(const CObjectArray& dependencies) {
    std::vector<std::string> described;
    for (std::int32_t i = 0; i < dependencies.GetSize(); ++i) {
      CDependency dependency = dependencies.GetDependency(i);
      CObjectMoniker target = dependency.GetTargetMoniker();
      // An empty usage leaves two slashes side by side: payload "uses c", no usage and type 4
      // towards c give "uses c//4->c". The target is resolved to its node first, so the text also
      // proves that the moniker leads there.
      described.push_back(Narrow(dependency.GetPayload()) + "/" + Narrow(dependency.GetUsage()) +
                          "/" + std::to_string(dependency.GetType()) + "->" +
                          Text(target.Resolve()));
    }
    return described;
  }
};

TEST_F(Dependencies, AddedInBothDirectionsReadAndResolved) {
  const CNode root = Project("Links");
  CNode a = File(root, "a");
  CNode b = File(root, "b");
  CNode c = File(root, "c");
  EXPECT_TRUE(a.AddDependency(CObjectMoniker(b), CStringVariant("uses b"), Type(3),
                              CStringVariant("render")));
  EXPECT_TRUE(a.AddDependency(CObjectMoniker(c), CStringVariant("uses c"), Type(4)));
  // The way back is added as a ready-made dependency instead of single arguments. It is the only
  // one b lists afterwards: being the target of a's dependency adds nothing to b.
  EXPECT_TRUE(b.AddDependency(CDependency(CObjectMoniker(a), CStringVariant("back"), Type(3),
                                          CStringVariant("render"))));

  const CObjectArray fromA = a.GetDependencies();
  EXPECT_EQ(QRKObjectType::eDependency, fromA.GetType());
  EXPECT_THAT(Describe(fromA), ElementsAre("uses b/render/3->b", "uses c//4->c"));
  EXPECT_THAT(Describe(b.GetDependencies()), ElementsAre("back/render/3->a"));
  EXPECT_THAT(Describe(c.GetDependencies()), ElementsAre());
  // An empty result still reports the dependency type, so the type does not depend on there being
  // a first element.
  EXPECT_EQ(QRKObjectType::eDependency, c.GetDependencies().GetType());

  EXPECT_THAT(Describe(a.GetDependencies(CStringVariant("render"))),
              ElementsAre("uses b/render/3->b"));
  EXPECT_THAT(Describe(a.GetDependencies(Type(4))), ElementsAre("uses c//4->c"));
  // Both filters must match the same dependency. "render" fits only the one to b and type 4 only
  // the one to c, so together they leave nothing.
  EXPECT_THAT(Describe(a.GetDependencies(CStringVariant("render"), Type(4))), ElementsAre());
  EXPECT_THAT(Describe(a.GetDependencies(CStringVariant("render"), Type(3))),
              ElementsAre("uses b/render/3->b"));

  // The resolved forms take the same filters as the calls above but give the target nodes in place
  // of the dependencies.
  EXPECT_EQ("b,c", Walk(a.GetDependenciesResolved()));
  EXPECT_EQ("a", Walk(b.GetDependenciesResolved()));
  EXPECT_EQ("b", Walk(a.GetDependenciesResolved(CStringVariant("render"))));
  EXPECT_EQ("c", Walk(a.GetDependenciesResolved(Type(4))));
  EXPECT_EQ("", Walk(a.GetDependenciesResolved(CStringVariant("render"), Type(4))));
  EXPECT_EQ("", Walk(c.GetDependenciesResolved()));
  EXPECT_EQ(0, LastError().GetErrorCode());
}

TEST_F(Dependencies, TheCombinedFilterNarrowsByTypeFirstThenByUsage) {
  const CNode root = Project("Order");
  CNode a = File(root, "a");
  const CNode b = File(root, "b");
  a.AddDependency(CObjectMoniker(b), CStringVariant("p"), Type(2), CStringVariant("u"));
  const int mark = Mark();
  a.GetDependencies(CStringVariant("u"), Type(2));
  const int resolved = Mark();
  a.GetDependenciesResolved(CStringVariant("u"), Type(2));
  // Keeps only the two narrowing calls, in the order they were made, and ignores the rest of the
  // traffic.
  const auto narrowing = [&](int from) {
    std::vector<std::string> calls;
    for (const std::string& call : CallsSince(from)) {
      if (call == "type" || call == "usage") calls.push_back(call);
    }
    return calls;
  };
  // The first mark lies before both calls, so each contributes one pair. The second mark was taken
  // between them and sees only the pair of the resolving call.
  EXPECT_THAT(narrowing(mark), ElementsAre("type", "usage", "type", "usage"));
  EXPECT_THAT(narrowing(resolved), ElementsAre("type", "usage"));
}

TEST_F(Dependencies, RemovedOneByOneByArrayAndAll) {
  const CNode root = Project("Removal");
  CNode a = File(root, "a");
  std::vector<CNode> targets;
  for (const char* name : {"t1", "t2", "t3", "t4"}) targets.push_back(File(root, name));
  CObjectArray added;
  for (const CNode& target : targets) {
    added.Add(CDependency(CObjectMoniker(target), CStringVariant("p"), Type(1)));
  }
  EXPECT_TRUE(a.AddDependencies(added));
  EXPECT_EQ("t1,t2,t3,t4", Walk(a.GetDependenciesResolved()));
  EXPECT_TRUE(a.RemoveDependency(added.GetDependency(0)));
  EXPECT_EQ("t2,t3,t4", Walk(a.GetDependenciesResolved()));
  CObjectArray two;
  // The local array is not changed by removals on the node. Index 1 and 3 therefore still mean t2
  // and t4 although t1 has already gone, and t3 is left.
  two.Add(added.GetDependency(1));
  two.Add(added.GetDependency(3));
  EXPECT_TRUE(a.RemoveDependencies(two));
  EXPECT_EQ("t3", Walk(a.GetDependenciesResolved()));
  EXPECT_TRUE(a.RemoveAllDependencies());
  EXPECT_EQ(0, a.GetDependencies().GetSize());

  // An array of nodes is no array of dependencies: nothing is sent beyond the node's check.
  CObjectArray nodes;
  nodes.Add(targets[0]);
  const int mark = Mark();
  EXPECT_FALSE(a.AddDependencies(nodes));
  EXPECT_FALSE(a.RemoveDependencies(nodes));
  EXPECT_TRUE(Since(mark).empty());
  EXPECT_EQ(0, a.GetDependencies().GetSize());
  // The refusal leaves the last error at 0, so the returned false is the only sign of it.
  EXPECT_EQ(0, LastError().GetErrorCode());
}

TEST_F(Dependencies, AnEmptyUsageMakesTheDependencyWithoutUsage) {
  const CNode root = Project("Usage");
  CNode a = File(root, "a");
  const CNode b = File(root, "b");
  const int mark = Mark();
  a.AddDependency(CObjectMoniker(b), CStringVariant("p"), Type(5), CStringVariant(""));
  // Describe shows an empty usage but not which constructor was called, so the test also looks for
  // the signature that was sent when the dependency was created.
  bool sawThreeArguments = false;
  for (const auto& command : Since(mark)) {
    const auto* signature = command.Find("signature");
    if (command.opcode == "newobject" && signature != nullptr &&
        signature->value ==
            "Lnet.vyr.Tolvex.ref.ObjectMoniker;TLnet.vyr.Tolvex.ref.DependencyType;") {
      sawThreeArguments = true;
    }
  }
  EXPECT_TRUE(sawThreeArguments);
  EXPECT_THAT(Describe(a.GetDependencies()), ElementsAre("p//5->b"));
}

TEST_F(Dependencies, EachNodeKeepsItsOwnPropertiesOfADependency) {
  const CNode root = Project("Props");
  CNode a = File(root, "a");
  CNode b = File(root, "b");
  const CNode target = File(root, "target");
  // One dependency object is added to two nodes. Its properties are kept per node, which is why
  // each property call below names the node first.
  CDependency shared(CObjectMoniker(target), CStringVariant("p"), Type(1));
  a.AddDependency(shared);
  b.AddDependency(shared);
  const CPropertyKey role(CStringVariant("Role"));
  const CPropertyKey other(CStringVariant("Other"));
  shared.SetProperty(a, role, CStringVariant("main"));
  shared.SetProperty(b, role, CStringVariant("spare"));
  EXPECT_EQ("main", Narrow(shared.GetProperty(a, role)));
  EXPECT_EQ("spare", Narrow(shared.GetProperty(b, role)));
  EXPECT_EQ("none", Narrow(shared.GetProperty(a, other, CStringVariant("none"))));

  CObjectArray keys;
  keys.Add(role);
  keys.Add(other);
  CPropertyMap map = shared.GetProperties(a, keys);
  EXPECT_TRUE(map.IsValid());
  shared.RemoveProperty(a, role);
  EXPECT_EQ("gone", Narrow(shared.GetProperty(a, role, CStringVariant("gone"))));
  EXPECT_EQ("spare", Narrow(shared.GetProperty(b, role)));
  // The key array also holds Other, which was not set on b. Removing it along with Role is no
  // error, as the check of the last error below shows.
  shared.RemoveAllProperties(b, keys);
  EXPECT_EQ("gone", Narrow(shared.GetProperty(b, role, CStringVariant("gone"))));
  // This check has to come before the next read, which sets the last error to 314 on purpose.
  EXPECT_EQ(0, LastError().GetErrorCode());

  // An unset property without default is no value: an invalid object.
  EXPECT_EQ("", Narrow(shared.GetProperty(a, role)));
  EXPECT_EQ(314, LastError().GetErrorCode());
  // A key array of another kind gives the default map and asks nothing.
  CObjectArray notKeys;
  notKeys.Add(a);
  const int mark = Mark();
  shared.GetProperties(a, notKeys);
  EXPECT_EQ(0, Calls(mark, "getAll"));
}

TEST_F(Dependencies, AResolvedCollectionChangedWhileWalkedAndDeletedTargets) {
  const CNode root = Project("Moving");
  CNode a = File(root, "a");
  const CNode folder = ProjectTest::Numbered(root, "f", 120);
  const CVariantArray targets = Children(folder);
  CObjectArray dependencies;
  for (std::int32_t i = 0; i < targets.GetSize(); ++i) {
    // Dependency i points to child i, so the index ranges used further down are also ranges of
    // node names.
    dependencies.Add(
        CDependency(CObjectMoniker(targets.Get(i).GetNode()), CStringVariant("p"), Type(1)));
  }
  ASSERT_TRUE(a.AddDependencies(dependencies));
  const CNodeCollection resolved = a.GetDependenciesResolved();
  CNodeCollectionIterator it = resolved.Begin();
  std::string names;
  // Takes the nodes 0 to 54 and leaves the iterator on 55. The removal that follows concerns 60 to
  // 119, which this walk has not reached yet.
  for (int i = 0; i < 55; ++i, ++it) names += (names.empty() ? "" : ",") + Text(it.GetNode());
  CObjectArray half;
  for (std::int32_t i = 60; i < 120; ++i) half.Add(dependencies.GetDependency(i));
  ASSERT_TRUE(a.RemoveDependencies(half));
  // Goes on with the same iterator after the removal, and still comes to the nodes whose
  // dependencies are gone.
  for (; it != resolved.End(); ++it) names += "," + Text(it.GetNode());
  EXPECT_EQ(Numbers(0, 120), names) << "the walk keeps the nodes of its beginning";
  // A walk begun now sees only what is left, the nodes 0 to 59.
  EXPECT_EQ(Numbers(0, 60), Walk(resolved)) << "the collection follows the node's list";

  // A target deleted on the server drops out of the resolved nodes, its dependency stays.
  Delete(targets.Get(0).GetNode());
  // With node 0 deleted, 59 nodes resolve from 60 dependencies, so the two counts need not agree.
  EXPECT_EQ(Numbers(1, 60), Walk(a.GetDependenciesResolved()));
  EXPECT_EQ(60, a.GetDependencies().GetSize());
  EXPECT_EQ(0, LastError().GetErrorCode());
}

TEST_F(Dependencies, WithoutARemoteObjectTheTypeIsOne) {
  CDependency none;
  // The number 1 is also used as an ordinary type in these tests. Only the last error 314 tells
  // this result from a real type 1.
  EXPECT_EQ(1, none.GetType());
  EXPECT_EQ(314, LastError().GetErrorCode());
}

}  // namespace
}  // namespace vyrqrk::testing
