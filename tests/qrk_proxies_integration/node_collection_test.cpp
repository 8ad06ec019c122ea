// Node collections against the reference bridge: walks by iterator and by property batches over
// collections smaller than, equal to and larger than a batch, the wrong-mode failures, batch
// boundaries that neither skip nor repeat a node, a collection that changes while it is walked,
// copies of iterators and the closing of the Java iterator, collections from moniker texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CVariantPair.h"
#include "qrk/values/QRKObjectType.h"
#include "tests/qrk_proxies_integration/ProjectFixtureSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Fills folders with files named n000, n001 and so on, wraps the children in a collection and
// walks it either by iterator or by property answers turned into "name=index" texts. Because a
// node's name and index both follow from its position, a skipped, repeated or misplaced node shows
// up as a plain text difference. Marks in the bridge's command log let the tests count the remote
// calls behind a walk as well as its result. The first way of walking binds a collection, so tests
// that need both ways build a separate collection for each.
class NodeCollections : public ProjectTest {
 protected:
  // A collection of count numbered nodes, made from a variant array of them.
  CNodeCollection Numbered(const char* project, std::int32_t count) {
    // The qualified name is needed: inside this class, plain Numbered means the overload that
    // returns a collection.
    const CNode folder = ProjectTest::Numbered(Project(project), "f", count);
    return CNodeCollection(Children(folder));
  }
  static CVariantArray IndexKey() {
    CVariantArray keys;
    keys.Add(CPropertyKey(CStringVariant("Index")));
    return keys;
  }
  // "name=index" per pair of a property answer.
  static std::vector<std::string> Pairs(const CVariantArray& answer) {
    std::vector<std::string> pairs;
    for (std::int32_t i = 0; i < answer.GetSize(); ++i) {
      const CVariantPair& pair = answer.Get(i).GetVariantPair();
      const CVariantArray values = pair.GetSecond().GetVariantArray();
      // A node that answers with anything but exactly one value yields "?", as in "n003=?", so it
      // fails the comparison visibly instead of dropping out of the list.
      pairs.push_back(Text(pair.GetFirst().GetNode()) + "=" +
                      (values.GetSize() == 1 ? Narrow(values.Get(0).GetString()) : "?"));
    }
    return pairs;
  }
  // Covers the half-open range from first to end: ExpectedPairs(0, 2) gives "n000=0" and "n001=1",
  // and equal bounds give an empty list.
  static std::vector<std::string> ExpectedPairs(int first, int end) {
    std::vector<std::string> pairs;
    char name[16];
    for (int i = first; i < end; ++i) {
      std::snprintf(name, sizeof name, "n%03d", i);
      pairs.push_back(std::string(name) + "=" + std::to_string(i));
    }
    return pairs;
  }
};

// Chosen around the batch of fifty: nothing, a single node, exactly one full batch, one node more
// than that, and two full batches with twenty left over.
const std::int32_t kSizes[] = {0, 1, 50, 51, 120};

TEST_F(NodeCollections, AnIteratorWalksEveryNodeOnceAskingFiftyAtATime) {
  for (const std::int32_t size : kSizes) {
    SCOPED_TRACE(size);
    // The size is part of the project name, so each round works in a project of its own.
    const CNodeCollection collection = Numbered(("Walk" + std::to_string(size)).c_str(), size);
    const int mark = Mark();
    // The call count expected below works out as 2 for 50 nodes (a full batch, then an empty one),
    // 2 for 51 (50 and 1), and 3 for 120 (50, 50 and 20).
    EXPECT_EQ(Numbers(0, size), Walk(collection));
    // One batch per fifty nodes and one more that is short (possibly empty) and ends the walk.
    EXPECT_EQ(size == 0 ? 0 : size / 50 + 1, Calls(mark, "nextIteratorElements"));
    for (const auto& command : Since(mark)) {
      const auto* name = command.Find("methodname");
      // Not every logged command has a method name, hence the null test. For the matching ones the
      // last parameter is the number of elements asked for.
      if (name != nullptr && name->value == "nextIteratorElements") {
        EXPECT_EQ("50", command.params.back().value);
      }
    }
    EXPECT_EQ(0, LastError().GetErrorCode());
  }
}

TEST_F(NodeCollections, StepsAloneCountTheNodesAndTheWalkEndsRightAfterTheLastNode) {
  for (const std::int32_t size : kSizes) {
    SCOPED_TRACE(size);
    const CNodeCollection collection = Numbered(("Steps" + std::to_string(size)).c_str(), size);
    int steps = 0;
    CNodeCollectionIterator it = collection.Begin();
    // The bound on steps stops an iterator that never reaches its end after size + 1 steps, so
    // such a fault shows as a wrong count and not as a hanging test.
    for (; it != collection.End() && steps <= size; ++it) ++steps;
    EXPECT_EQ(size, steps);
    EXPECT_TRUE(it == collection.End());
    EXPECT_FALSE(it.IsValid());
    // Past the end: an empty node, the end again, and no bridge call.
    const int mark = Mark();
    EXPECT_FALSE(it.GetNode().IsValid());
    ++it;
    EXPECT_TRUE(it == collection.End());
    EXPECT_TRUE(Since(mark).empty());
  }
}

TEST_F(NodeCollections, ABatchBoundaryNeitherSkipsNorRepeatsANode) {
  const CNodeCollection collection = Numbered("Boundary", 120);
  CNodeCollectionIterator it = collection.Begin();
  // A first step before any read moves past the first node.
  ++it;
  EXPECT_EQ("n001", Text(it.GetNode()));
  // From n001, 48 steps lead to n049, the last node of the first batch; the single step after the
  // check is the one that crosses into the second.
  for (int i = 1; i < 49; ++i) ++it;
  EXPECT_EQ("n049", Text(it.GetNode()));
  ++it;
  EXPECT_EQ("n050", Text(it.GetNode()));
  // Reading twice does not move; a step without a read moves as one with it.
  EXPECT_EQ("n050", Text(it.GetNode()));
  // 49 steps lead from n050 to n099. The extra step then crosses the second boundary without n099
  // having been read, so the fetch cannot depend on a read.
  for (int i = 50; i < 99; ++i) ++it;
  ++it;
  EXPECT_EQ("n100", Text(it.GetNode()));
  // 19 steps lead to n119, the last node, and one more has to land on the end even though the
  // third batch was short.
  for (int i = 100; i < 119; ++i) ++it;
  EXPECT_EQ("n119", Text(it.GetNode()));
  ++it;
  EXPECT_TRUE(it == collection.End());
}

TEST_F(NodeCollections, PropertiesComeAllAtOnceOrInBatchesOfFifty) {
  for (const std::int32_t size : kSizes) {
    SCOPED_TRACE(size);
    CNodeCollection all = Numbered(("All" + std::to_string(size)).c_str(), size);
    EXPECT_THAT(Pairs(all.GetProperties(IndexKey(), false, false)),
                ElementsAreArray(ExpectedPairs(0, size)));

    // A fresh collection for the batches, so that they start from an untouched cursor.
    CNodeCollection batched = Numbered(("Batched" + std::to_string(size)).c_str(), size);
    std::vector<std::string> pairs;
    std::vector<int> sizes;
    // Five rounds are enough: 120 nodes need four answers (50, 50, 20 and 0). The limit also ends
    // the loop if batches kept coming.
    for (int round = 0; round < 5; ++round) {
      const std::vector<std::string> batch =
          Pairs(batched.GetNextProperties(IndexKey(), false, false));
      // Recorded before the empty check, so the closing answer of size 0 is part of the list
      // compared below.
      sizes.push_back(static_cast<int>(batch.size()));
      pairs.insert(pairs.end(), batch.begin(), batch.end());
      if (batch.empty()) break;
    }
    EXPECT_THAT(pairs, ElementsAreArray(ExpectedPairs(0, size)));
    std::vector<int> expected;
    // For 120 this gives 50, 50, 20 and then the closing 0; for 50 it gives 50 and 0; for an empty
    // collection just 0.
    for (int left = size; left > 0; left -= 50) expected.push_back(left < 50 ? left : 50);
    expected.push_back(0);
    EXPECT_EQ(expected, sizes);
    EXPECT_EQ(0, LastError().GetErrorCode());
  }
}

TEST_F(NodeCollections, OnlyTheFirstBatchResolvesTheCollection) {
  CNodeCollection collection = Numbered("Links", 3);
  // Taken after the collection is built, so the counts cover the two batch calls alone. The Java
  // iterator made for the first batch has to serve the second, hence a single getIterator.
  const int mark = Mark();
  collection.GetNextProperties(IndexKey(), false, true);
  collection.GetNextProperties(IndexKey(), false, true);
  EXPECT_EQ(1, Calls(mark, "resolve"));
  EXPECT_EQ(1, Calls(mark, "getIterator"));
  EXPECT_EQ(2, Calls(mark, "nodeCollectionGetNextProperties"));
}

TEST_F(NodeCollections, TheFirstWayOfWalkingFixesIt) {
  // Enabled for the EXPECT_THROW checks; the later part of the test switches back to read the
  // codes and stack traces.
  Exceptions(true);
  {
    CNodeCollection walked = Numbered("ModeIterator", 3);
    EXPECT_EQ(Numbers(0, 3), Walk(walked));
    EXPECT_THROW(walked.GetProperties(IndexKey(), false, false), CWrongIterationTypeException);
    EXPECT_THROW(walked.GetNextProperties(IndexKey(), false, false),
                 CWrongIterationTypeException);
    // Walking it again by iterator is the same way.
    EXPECT_EQ(Numbers(0, 3), Walk(walked));
  }
  CNodeCollection byProperties = Numbered("ModeProperties", 3);
  // The answer is ignored: the call is made only to bind the collection to walking by properties.
  byProperties.GetProperties(IndexKey(), false, false);
  EXPECT_THROW(byProperties.Begin(), CWrongIterationTypeException);
  EXPECT_THROW(byProperties.End(), CWrongIterationTypeException);
  Exceptions(false);
  // With exceptions off, Begin still returns an iterator. It has to equal the one from End, so
  // that a loop over a wrongly used collection runs zero times.
  const CNodeCollectionIterator begin = byProperties.Begin();
  EXPECT_EQ(325, LastError().GetErrorCode());
  EXPECT_EQ("vyrqrk::CWrongIterationTypeException:\nCNodeCollectionBeginExecutor::Execute()\n"
            "\tat CNodeCollection::Begin()\n",
            Narrow(LastError().GetStackTrace()));
  // End fails as well and replaces the last error, which is why the trace checked next names End
  // alone and no longer Begin.
  EXPECT_TRUE(begin == byProperties.End());
  EXPECT_EQ(325, LastError().GetErrorCode());
  EXPECT_EQ("vyrqrk::CWrongIterationTypeException:\nCNodeCollection::End()\n",
            Narrow(LastError().GetStackTrace()));
  EXPECT_EQ(3, byProperties.GetNextProperties(IndexKey(), false, false).GetSize())
      << "the batches are the same way, with a cursor of their own";
}

TEST_F(NodeCollections, AWalkTakesTheNodesOfTheMomentItBegan) {
  const CNode folder = ProjectTest::Numbered(Project("Changing"), "f", 120);
  // This collection follows the folder on the server, unlike the array from Children, which keeps
  // the nodes it was filled with.
  const CNodeCollection live = LiveChildren(folder);
  std::vector<CNode> children;
  const CVariantArray all = Children(folder);
  // The nodes are kept by position so that they can be deleted by index while the walk is under
  // way.
  for (std::int32_t i = 0; i < all.GetSize(); ++i) children.push_back(all.Get(i).GetNode());
  std::string names;
  CNodeCollectionIterator it = live.Begin();
  // Reads n000 to n059, which leaves the iterator ten nodes into its second batch.
  for (int i = 0; i < 60; ++i, ++it) names += (names.empty() ? "" : ",") + Text(it.GetNode());
  // The server changes the folder in the walk's second batch: nodes already walked and nodes
  // still ahead go, a node comes.
  for (int i = 10; i < 20; ++i) Delete(children[i]);
  // n070 to n079 lie ahead of the iterator but within the batch that holds n050 to n099.
  for (int i = 70; i < 80; ++i) Delete(children[i]);
  File(folder, "late");
  for (; it != live.End(); ++it) names += "," + Text(it.GetNode());
  // All 120 names are expected, the deleted ones included and "late" missing, although the batch
  // starting at n100 is reached only after the changes.
  EXPECT_EQ(Numbers(0, 120), names);
  // A walk begun now sees the folder as it is.
  EXPECT_EQ(Numbers(0, 10) + "," + Numbers(20, 70) + "," + Numbers(80, 120) + ",late", Walk(live));
  EXPECT_EQ(0, LastError().GetErrorCode());
}

TEST_F(NodeCollections, CopiesOfAnIteratorWalkApartAndOnlyTheLastClosesTheJavaIterator) {
  const CNodeCollection collection = Numbered("Copies", 60);
  const int mark = Mark();
  {
    CNodeCollectionIterator first = collection.Begin();
    for (int i = 0; i < 10; ++i) ++first;
    {
      CNodeCollectionIterator second = first;
      EXPECT_TRUE(second == first);
      // From n010, 45 steps lead to n055, so the copy moves into the second batch while the first
      // iterator stays in the first batch and must keep its own position.
      for (int i = 0; i < 45; ++i) ++second;
      EXPECT_EQ("n055", Text(second.GetNode()));
      EXPECT_EQ("n010", Text(first.GetNode()));
      EXPECT_FALSE(second == first);
    }
    // The copy is gone by now, but the Java iterator must stay open because the first iterator
    // still uses it.
    EXPECT_EQ(0, Calls(mark, "close"));
    EXPECT_EQ("n010", Text(first.GetNode()));
  }
  EXPECT_EQ(1, Calls(mark, "close"));
  // An iterator at its end no longer counts as valid and closes nothing.
  const int after = Mark();
  { EXPECT_EQ(Numbers(0, 60), Walk(collection)); }
  EXPECT_EQ(0, Calls(after, "close"));
}

TEST_F(NodeCollections, EmptyCollectionsBeginAtTheirEndAndCompareByTypeAndNodes) {
  const CNodeCollection empty;
  EXPECT_TRUE(empty.Begin() == empty.End());
  const CNodeCollection fromNothing{CVariantArray()};
  EXPECT_TRUE(empty == fromNothing);
  CNodeCollection typed;
  // Both collections are empty, so the type is the only thing that can make them differ.
  typed.SetType(7);
  EXPECT_EQ(7, typed.GetType());
  EXPECT_TRUE(empty != typed);

  const CNode folder = ProjectTest::Numbered(Project("Equal"), "f", 55);
  // Two collections made separately over the same nodes, so their equality cannot come from
  // sharing one remote object.
  const CNodeCollection a(Children(folder));
  const CNodeCollection b(Children(folder));
  EXPECT_TRUE(a == b);
  CVariantArray shorter;
  const CVariantArray all = Children(folder);
  // Copies 54 of the 55 nodes; the only difference is the last node, which lies beyond the first
  // fifty.
  for (std::int32_t i = 0; i < 54; ++i) shorter.Add(all.Get(i));
  EXPECT_FALSE(CNodeCollection(all) == CNodeCollection(shorter));
}

TEST_F(NodeCollections, ACollectionOfMonikerTextsWalksTheirNodes) {
  const CNode folder = ProjectTest::Numbered(Project("Named"), "f", 3);
  const CVariantArray nodes = Children(folder);
  CVariantArray texts;
  // Added in reverse, so the walk shows that the collection keeps the order of the texts and not
  // that of the folder.
  for (std::int32_t i = nodes.GetSize() - 1; i >= 0; --i) {
    texts.Add(CObjectMoniker(nodes.Get(i).GetNode()).ToString());
  }
  EXPECT_EQ("n002,n001,n000", Walk(CNodeCollection(texts)));
  // One text that names no node spoils the whole collection, even though the three before it are
  // good.
  texts.Add(CStringVariant("vyr://localhost/Named/gone#999"));
  const CNodeCollection broken(texts);
  EXPECT_EQ(539, LastError().GetErrorCode());
  EXPECT_FALSE(const_cast<CNodeCollection&>(broken).IsValid());
}

TEST_F(NodeCollections, AnArrayOfOtherValuesMakesNoCollection) {
  CVariantArray numbers;
  numbers.Add(5);
  // One mark serves both refusals. Building the mixed array sends commands of its own in between,
  // so the final check counts one method name and does not expect an empty log.
  const int mark = Mark();
  CNodeCollection none(numbers);
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(314, LastError().GetErrorCode());
  EXPECT_EQ("vyrqrk::CInvalidObjectException:\nCNodeCollection::CNodeCollection()\n",
            Narrow(LastError().GetStackTrace()));
  // A node first and then something else fails in the executor, before any collection is made.
  CVariantArray mixed = Children(ProjectTest::Numbered(Project("Mixed"), "f", 1));
  mixed.Add(5);
  CNodeCollection refused(mixed);
  EXPECT_FALSE(refused.IsValid());
  EXPECT_EQ(308, LastError().GetErrorCode());
  EXPECT_EQ(0, Calls(mark, "createNodeCollection"));
}

TEST_F(NodeCollections, WithoutAMainObjectACollectionHasNoRemoteObject) {
  // Stopped before either constructor runs, so both the default and the array form have to cope
  // without a main object.
  StopMainObject();
  CNodeCollection empty;
  CNodeCollection fromArray{CVariantArray()};
  EXPECT_FALSE(empty.IsValid());
  EXPECT_FALSE(fromArray.IsValid());
}

}  // namespace
}  // namespace vyrqrk::testing
