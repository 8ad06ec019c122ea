/*
 * Checks CVariant and the values it carries, above all CVariantPair and CVariantArray, without a
 * Java bridge. A table with one row per type code drives the general test of copying, assigning,
 * ordering and naming; the later tests cover getters on the wrong code, shared array bodies, index
 * errors and use from several threads. The Access classes set codes, handles and array bodies
 * directly, so remote objects are just CJObjectPtr records built from numbers. Errors are recorded
 * in CVyrExceptionHandler, which tests that provoke them delete at the end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "qrk/bridge/jobject.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CStringVariant.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/CVariantArrayInternal.h"
#include "qrk/values/CVariantPair.h"

namespace vyrqrk {
namespace {

using namespace QRKObjectType;

// A null buffer reads as empty text, because building a std::string from a null pointer is
// undefined behaviour.
std::string Utf8(const CStringVariant& text) {
  CStringVariant copy(text);
  std::uint32_t size = 0;
  const char* bytes = copy.GetBufferUTF8(&size);
  return bytes == nullptr ? std::string() : std::string(bytes);
}

// Sets the code alone and stores no value, which is enough for codes such as eDelimiter whose
// variants do not order among themselves.
CVariant OfType(eQRKObjectType type) {
  CVariant v;
  VariantAccess::SetType(v, type);
  return v;
}

// Attaches a handle record without contacting anything. The table's identity rows pass ids 1 and 2
// to get two distinct records of one type.
CVariant Remote(eQRKObjectType type, std::int64_t objectId) {
  CVariant v;
  VariantAccess::SetHandle(v, type, CJObjectPtr(objectId, 7, 1));
  return v;
}

CInt64Time TimeAt(std::int64_t milliseconds) {
  CInt64Time t;
  t.SetInt64Time(milliseconds, 0);
  return t;
}

CVariantArray Ints(std::initializer_list<int> values) {
  CVariantArray array;
  for (int v : values) array.Add(v);
  return array;
}

// The CVariant parameters let plain values convert on the way in: PairOf(true, 100) holds a
// boolean and an integer.
CVariantPair PairOf(const CVariant& first, const CVariant& second) {
  CVariantPair pair;
  pair.SetFirst(first);
  pair.SetSecond(second);
  return pair;
}

// One type is set for the whole array, and the elements are handles with the ids 100, 101 and so
// on.
CObjectArray ObjectsOf(int count) {
  CObjectArray objects;
  ObjectArrayAccess::SetType(objects, eNode);
  for (int i = 0; i < count; ++i) ObjectArrayAccess::Add(objects, CJObjectPtr(100 + i, 7, 1));
  return objects;
}

CStringVariantArray TextsOf(std::initializer_list<const char*> texts) {
  CStringVariantArray array;
  for (const char* t : texts) array.Add(CStringVariant(t));
  return array;
}

// How two variants of one code compare: with kNone neither is less, with kValue the row's low is
// less than its high, and with kIdentity exactly one is less but which one is left open.
enum class Order { kNone, kValue, kIdentity };

struct CodeRow {
  // Written as a number instead of the enumerator, so that renumbering the enumeration makes the
  // test fail.
  std::int32_t code;
  // Two values of the code; with Order::kValue the first is less than the second.
  std::function<CVariant()> low;
  // Factories instead of stored variants: each call gives a fresh value, and building the table
  // creates no variants.
  std::function<CVariant()> high;
  Order order;
  // The exact text expected from GetJavaClassPath; empty for codes that name no Java class, such
  // as 0, 9 and 23.
  const char* javaClass;
};

// Every code: how a variant of it is made, how two of them order, the Java class it names.
const std::vector<CodeRow>& CodeRows() {
  // Built once, on the first call, and shared by later calls, so the returned reference stays
  // valid.
  static const std::vector<CodeRow> rows = {
      {0, [] { return CVariant(); }, [] { return CVariant(); }, Order::kNone, ""},
      {1, [] { return OfType(eUnsetResult); }, [] { return OfType(eUnsetResult); }, Order::kNone, ""},
      {2, [] { return CVariant(true); }, [] { return CVariant(false); }, Order::kValue,
       "java.lang.Boolean"},
      {3, [] { return CVariant(-5); }, [] { return CVariant(7); }, Order::kValue, "java.lang.Integer"},
      {4, [] { return CVariant(-(std::int64_t{1} << 40)); }, [] { return CVariant(std::int64_t{3}); },
       Order::kValue, "java.lang.Long"},
      {5, [] { return Remote(eNode, 1); }, [] { return Remote(eNode, 2); }, Order::kIdentity,
       "net.vyr.Tolvex.Node"},
      {6, [] { return Remote(eDependency, 1); }, [] { return Remote(eDependency, 2); },
       Order::kIdentity, "net.vyr.Tolvex.ref.Dependency"},
      {7, [] { return OfType(eBranchNode); }, [] { return OfType(eBranchNode); }, Order::kNone,
       "net.vyr.Tolvex.BranchNode"},
      {8, [] { return OfType(eChangeSetNode); }, [] { return OfType(eChangeSetNode); },
       Order::kNone, "net.vyr.Tolvex.ChangeSetNode"},
      {9, [] { return CVariant(TimeAt(1000)); }, [] { return CVariant(TimeAt(900000)); },
       Order::kValue, ""},
      {10, [] { return Remote(eBaseObject, 1); }, [] { return Remote(eBaseObject, 2); },
       Order::kIdentity, "java.lang.Object"},
      {11, [] { return Remote(eNodeCollection, 1); }, [] { return Remote(eNodeCollection, 2); },
       Order::kIdentity, "net.vyr.Tolvex.collections.NodeCollection"},
      {12, [] { return Remote(eNodeGenerator, 1); }, [] { return Remote(eNodeGenerator, 2); },
       Order::kIdentity, "net.vyr.Tolvex.collections.NodeGenerator"},
      {13, [] { return CVariant(ObjectsOf(1)); }, [] { return CVariant(ObjectsOf(2)); },
       Order::kValue, "java.util.List"},
      {14, [] { return Remote(eObjectMoniker, 1); }, [] { return Remote(eObjectMoniker, 2); },
       Order::kIdentity, "net.vyr.Tolvex.ref.ObjectMoniker"},
      {15, [] { return Remote(eProjectNode, 1); }, [] { return Remote(eProjectNode, 2); },
       Order::kIdentity, "net.vyr.Tolvex.ProjectNode"},
      {16, [] { return Remote(ePropertyKey, 1); }, [] { return Remote(ePropertyKey, 2); },
       Order::kIdentity, "net.vyr.Tolvex.PropertyKey"},
      {17, [] { return Remote(ePropertyMap, 1); }, [] { return Remote(ePropertyMap, 2); },
       Order::kIdentity, "net.vyr.Tolvex.PropertyMap"},
      {18, [] { return Remote(eServerNode, 1); }, [] { return Remote(eServerNode, 2); },
       Order::kIdentity, "net.vyr.Tolvex.ServerNode"},
      {19, [] { return CVariant("apple"); }, [] { return CVariant(CStringVariant("banana")); },
       Order::kValue, "java.lang.String"},
      {20, [] { return CVariant(TextsOf({"z"})); }, [] { return CVariant(TextsOf({"a", "b"})); },
       Order::kValue, "java.util.List"},
      {21, [] { return Remote(eUserAuthentication, 1); },
       [] { return Remote(eUserAuthentication, 2); }, Order::kIdentity,
       "net.vyr.Tolvex.UserAuthentification"},
      {22, [] { return CVariant(Ints({1, 2})); }, [] { return CVariant(Ints({1, 3})); },
       Order::kValue, "java.util.List"},
      {23, [] { return CVariant(PairOf(1, 9)); }, [] { return CVariant(PairOf(2, 0)); },
       Order::kValue, ""},
      {24, [] { return OfType(eDelimiter); }, [] { return OfType(eDelimiter); }, Order::kNone, ""},
      {25, [] { return CVariant(static_cast<void*>(nullptr)); }, [] {
         // The second way to code 25: SetVoid must give the same type as constructing from a null
         // void pointer, and neither may order before the other.
         CVariant v;
         v.SetVoid();
         return v;
       }, Order::kNone, "java.lang.Void"},
      {26, [] { return OfType(eReserved); }, [] { return OfType(eReserved); }, Order::kNone, ""},
  };
  return rows;
}

TEST(Variant, EveryCodeIsHeldCopiedAssignedComparedAndNamed) {
  // Codes 0 to 26 make 27 rows, so a dropped or doubled row is noticed before the loop runs.
  ASSERT_EQ(CodeRows().size(), 27u);
  for (const CodeRow& row : CodeRows()) {
    SCOPED_TRACE(row.code);
    CVariant low = row.low();
    CVariant high = row.high();
    EXPECT_EQ(low.GetType(), row.code);
    EXPECT_EQ(high.GetType(), row.code);
    EXPECT_EQ(Utf8(low.GetJavaClassPath()), row.javaClass);

    // A copy must be neither less nor greater than its source. This holds for the identity rows
    // too, since a copied handle refers to the same record.
    const CVariant copy(low);
    EXPECT_EQ(copy.GetType(), row.code);
    EXPECT_FALSE(copy < low);
    EXPECT_FALSE(low < copy);
    EXPECT_FALSE(low < low);

    CVariant assigned;
    assigned = high;
    // Self-assignment must not release the value before it is copied; comparing with high
    // afterwards shows that it survived.
    assigned = assigned;
    EXPECT_EQ(assigned.GetType(), row.code);
    EXPECT_FALSE(assigned < high || high < assigned);

    switch (row.order) {
      case Order::kNone:
        EXPECT_FALSE(low < high);
        EXPECT_FALSE(low > high);
        break;
      case Order::kValue:
        EXPECT_TRUE(low < high);
        EXPECT_FALSE(high < low);
        EXPECT_TRUE(high > low);
        break;
      case Order::kIdentity:
        // Only the strictness is checked: one direction must be true and the other false, because
        // nothing fixes which record comes first.
        EXPECT_NE(low < high, high < low) << "a strict order of distinct records";
        EXPECT_EQ(low < high, high > low);
        break;
    }
    // Different codes order by code alone.
    if (row.code > 0) {
      EXPECT_TRUE(CVariant() < low);
    }
    if (row.code < 26) {
      // Code 26 is the highest, so each lower code sorts before it whatever value it holds.
      EXPECT_TRUE(low < OfType(eReserved));
    }
  }
}

TEST(Variant, ScalarsAndPayloadsReadBackAndFallBackOnOtherCodes) {
  const CVariant text("héllo");
  EXPECT_EQ(Utf8(text.GetString()), "héllo");
  // Getters do not convert between types. On a string they give the neutral value of the type
  // asked for: false, 0, an empty array, a pair of unset variants or a null pointer.
  EXPECT_FALSE(text.GetBool());
  EXPECT_EQ(text.GetInt(), 0);
  EXPECT_EQ(text.GetInt64(), 0);
  EXPECT_EQ(text.GetVariantArray().GetSize(), 0);
  EXPECT_EQ(text.GetStringArray().GetSize(), 0);
  EXPECT_EQ(text.GetObjectArray().GetSize(), 0);
  EXPECT_EQ(text.GetVariantPair().GetFirst().GetType(), eNone);
  EXPECT_EQ(text.GetVoid(), nullptr);
  // The time getter is the exception: on another code it returns the current time, not 0. The
  // clock is read first, so the result cannot sort before it.
  const CInt64Time before = CInt64Time::Now();
  EXPECT_FALSE(text.GetInt64Time() < before) << "the current time";

  EXPECT_TRUE(CVariant(true).GetBool());
  EXPECT_EQ(CVariant(-3).GetInt(), -3);
  EXPECT_EQ(CVariant(std::int64_t{1} << 50).GetInt64(), std::int64_t{1} << 50);
  EXPECT_EQ(CVariant(TimeAt(5000)).GetInt64Time().GetMilliseconds(), 5000);
  EXPECT_EQ(CVariant(Ints({4, 5})).GetVariantArray().GetSize(), 2);
  EXPECT_EQ(CVariant(TextsOf({"a"})).GetStringArray().GetSize(), 1);
  EXPECT_EQ(CVariant(PairOf(1, 2)).GetVariantPair().GetSecond().GetInt(), 2);
  // A pointer that is not null gives eVoid as well. The casts only turn the address of a const
  // object into the void* the constructor takes.
  EXPECT_EQ(CVariant(const_cast<void*>(static_cast<const void*>(&before))).GetType(), eVoid);

  // A string stays the copy it was made from.
  CStringVariant source("one");
  CVariant held(source);
  source.SetUTF8("two");
  EXPECT_EQ(Utf8(held.GetString()), "one");

  CVariant owner;
  // The variant takes over the new array, so the test must not delete it.
  owner.SetObjectArray(new CObjectArray(ObjectsOf(2)));
  EXPECT_EQ(owner.GetObjectArray().GetSize(), 2);
  owner.SetInt(1);  // the owned array goes with the old value
  EXPECT_EQ(owner.GetType(), eInt);
}

TEST(Variant, ProxyGettersShareTheRemoteObjectAndFallBackWithoutABridge) {
  // A project node can also be read as a plain node and as a base object, but not as a server
  // node. Nor does it work in reverse: the plain node below is not accepted as a project node.
  const CVariant project = Remote(eProjectNode, 42);
  CNode node = project.GetNode();
  ASSERT_TRUE(node.IsValid());
  CTolvexBaseObject base = project.GetTolvexBaseObject();
  EXPECT_TRUE(base.IsValid());
  EXPECT_FALSE(project.GetServerNode().IsValid());

  const CVariant plainNode = Remote(eNode, 43);
  EXPECT_FALSE(plainNode.GetProjectNode().IsValid());
  EXPECT_TRUE(plainNode.GetNode().IsValid());

  // A copy adds a reference to the same record; nothing new is made.
  CJObjectPtr handle(44, 7, 1);
  CVariant v;
  VariantAccess::SetHandle(v, eNode, handle);
  // Read after SetHandle, so the reference held by v is already counted and the copy accounts for
  // exactly one more.
  const std::int64_t references = handle->GetRefCount();
  const CVariant copy(v);
  EXPECT_EQ(handle->GetRefCount(), references + 1);
  EXPECT_FALSE(copy < v || v < copy);

  // Monikers and credentials are no base objects; an empty handle gives the default proxies.
  EXPECT_FALSE(Remote(eObjectMoniker, 45).GetTolvexBaseObject().IsValid());
  EXPECT_FALSE(Remote(eUserAuthentication, 46).GetTolvexBaseObject().IsValid());
  // The braces matter: with parentheses this line would declare a function. The variant keeps the
  // node's code although the proxy has no remote object.
  const CVariant fromInvalid{CNode()};
  EXPECT_EQ(fromInvalid.GetType(), eNode);
  EXPECT_FALSE(fromInvalid.GetNode().IsValid());

  // The getters that build a fresh proxy on a mismatch do so without crashing when there is no
  // bridge: they give proxies without remote object.
  const CVariant number(3);
  EXPECT_FALSE(number.GetNodeCollection().IsValid());
  EXPECT_FALSE(number.GetPropertyMap().IsValid());
  EXPECT_FALSE(number.GetUserAuthentication().IsValid());
  EXPECT_FALSE(number.GetPropertyKey().IsValid());
  EXPECT_FALSE(number.GetObjectMoniker().IsValid());

  // Without a bridge GetObject gives an object without remote object; a value that would need a
  // new Java object reports the missing connection instead of crashing.
  for (CVariant value : {CVariant(), Remote(eObjectMoniker, 47), Remote(eUserAuthentication, 48),
                         CVariant(static_cast<void*>(nullptr)), CVariant(TimeAt(1))}) {
    EXPECT_FALSE(value.GetObject().IsValid());
  }
  // An integer has to be boxed into a new Java object, which cannot be made here. The object comes
  // back without remote object and the failure is recorded as the last exception.
  CVariant boxed(5);
  EXPECT_FALSE(boxed.GetObject().IsValid());
  EXPECT_NE(0, CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode());
  CVariant list(CVariantArray{});
  EXPECT_FALSE(list.GetObject().IsValid());
  // This test has no fixture to clean up, so it removes the recorded errors itself.
  CVyrExceptionHandler::DeleteInstance();
}

TEST(Variant, BooleansOrderTrueFirst) {
  // The reverse of C++, where false is less than true; code that sorts variants sees true first.
  EXPECT_TRUE(CVariant(true) < CVariant(false));
  EXPECT_FALSE(CVariant(false) < CVariant(true));
  EXPECT_TRUE(CVariant(false) > CVariant(true));
  EXPECT_FALSE(CVariant(true) < CVariant(true));
  EXPECT_TRUE(CVariant(1000) < CVariant("a")) << "code 3 before code 19";
}

TEST(VariantPair, OrdersByFirstThenSecond) {
  EXPECT_FALSE(CVariantPair() < CVariantPair());
  EXPECT_FALSE(CVariantPair() > CVariantPair());
  EXPECT_EQ(CVariantPair().GetFirst().GetType(), eNone);
  // The first members decide, 1 before 2, even though the seconds, 9 and 0, would order the other
  // way.
  EXPECT_TRUE(PairOf(1, 9) < PairOf(2, 0));
  EXPECT_TRUE(PairOf(1, 2) < PairOf(1, 3));
  EXPECT_FALSE(PairOf(1, 3) < PairOf(1, 2));
  // The members follow the variant order, so true comes before false and the seconds are not
  // looked at.
  EXPECT_TRUE(PairOf(true, 100) < PairOf(false, 0));
  CVariantPair pair = PairOf(5, 6);
  pair = pair;
  EXPECT_EQ(pair.GetSecond().GetInt(), 6);
  EXPECT_FALSE(pair < pair);
  // A null argument gives a pair of unset variants instead of failing.
  const CVariantPair none = VariantPairAccess::FromBridge(nullptr);
  EXPECT_EQ(none.GetSecond().GetType(), eNone);
}

class VariantArrayTest : public ::testing::Test {
 protected:
  void TearDown() override { CVyrExceptionHandler::DeleteInstance(); }
};

TEST_F(VariantArrayTest, GrowsByHalfAfterItsFirstHundred) {
  CVariantArray array;
  for (int i = 0; i < 100; ++i) array.Add(i);
  EXPECT_EQ(VariantArrayAccess::Body(array)->GetCapacity(), 100);
  // The first hundred fit exactly; the 101st element forces the growth, by half of 100 to 150.
  array.Add(100);
  EXPECT_EQ(VariantArrayAccess::Body(array)->GetCapacity(), 150);
  for (int i = 0; i < 101; ++i) ASSERT_EQ(array.Get(i).GetInt(), i);
}

TEST_F(VariantArrayTest, CopiesShareUntilOneOfThemWrites) {
  CVariantArray first = Ints({1, 2});
  CVariantArray second;
  second = first;
  // Assignment shares one body between both arrays, so it copies no elements until one side
  // writes.
  EXPECT_EQ(VariantArrayAccess::Body(first), VariantArrayAccess::Body(second));
  second.Add(3);
  EXPECT_NE(VariantArrayAccess::Body(first), VariantArrayAccess::Body(second));
  EXPECT_EQ(first.GetSize(), 2);
  EXPECT_EQ(second.GetSize(), 3);
  // After the split each array writes to its own body: index 2 holds 9 in the first and 3 in the
  // second.
  first.Add(9);
  EXPECT_EQ(second.GetSize(), 3);
  EXPECT_EQ(second.Get(2).GetInt(), 3);
  EXPECT_EQ(first.Get(2).GetInt(), 9);

  CVariantArray copy(first);
  // Clear counts as a write too: it must empty the copy and leave the shared elements to the first
  // array.
  copy.Clear();
  EXPECT_EQ(copy.GetSize(), 0);
  EXPECT_EQ(first.GetSize(), 3);

  // A variant holding an array shares it the same way.
  CVariant held(first);
  CVariantArray out = held.GetVariantArray();
  // The array handed out shares the variant's body, so this Add must split it off first and leave
  // three elements inside the variant.
  out.Add(10);
  EXPECT_EQ(held.GetVariantArray().GetSize(), 3);
}

TEST_F(VariantArrayTest, AddingArraysFlattensThem) {
  CVariantArray array = Ints({1, 2});
  // Source and target are the same array, so the number of elements to append has to be settled
  // before the first one goes in; a loop up to the growing size would not end. {1, 2} becomes {1,
  // 2, 1, 2}.
  array.Add(array);
  ASSERT_EQ(array.GetSize(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(array.Get(i).GetInt(), i % 2 + 1) << i;

  CVariantArray objects;
  objects.Add(ObjectsOf(3));
  ASSERT_EQ(objects.GetSize(), 3);
  // The elements arrive with the general code eBaseObject, although the object array was typed
  // eNode.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(objects.Get(i).GetType(), eBaseObject) << i;

  CVariantArray mixed;
  mixed.Add(true);
  mixed.Add(std::int64_t{5});
  mixed.Add("text");
  // Only variant arrays and object arrays are flattened. A string array stays one element, and so
  // does a variant array already wrapped in a CVariant, hence seven elements from seven calls.
  mixed.Add(TextsOf({"a", "b"}));
  mixed.Add();
  mixed.Add(CVariant(Ints({7})));
  mixed.Add(CNode());
  const std::int32_t expected[] = {eBool, eInt64, eString, eStringArray, eVoid, eVariantArray,
                                   eNode};
  ASSERT_EQ(mixed.GetSize(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(mixed.Get(i).GetType(), expected[i]) << i;
}

TEST_F(VariantArrayTest, OrdersByLengthThenElements) {
  EXPECT_TRUE(Ints({1, 2}) < Ints({1, 3}));
  // One element sorts before two, although 5 is greater than 1.
  EXPECT_TRUE(Ints({5}) < Ints({1, 1}));
  EXPECT_FALSE(Ints({1, 1}) < Ints({5}));
  EXPECT_TRUE(Ints({1, 1}) > Ints({5}));
  const CVariantArray same = Ints({4});
  EXPECT_FALSE(same < same);
  EXPECT_FALSE(Ints({4}) < Ints({4}));
}

TEST_F(VariantArrayTest, IndexErrorsReportCode324OrGiveAnUnsetVariant) {
  const CVariantArray array = Ints({1, 2});
  CVyrExceptionHandler* handler = CVyrExceptionHandler::GetInstance();
  for (int index : {-1, 2}) {
    handler->ClearLastException();
    // A bad index gives a variant of code 1, not the code 0 of a default-made variant, so callers
    // can tell the two apart.
    EXPECT_EQ(array.Get(index).GetType(), eUnsetResult) << index;
    EXPECT_EQ(handler->GetLastException().GetErrorCode(), 324) << index;
  }
  handler->EnableExceptions(true);
  EXPECT_THROW(array.Get(2), CIndexOutOfBoundsException);
  EXPECT_THROW(array[-1], CIndexOutOfBoundsException);
}

TEST_F(VariantArrayTest, TheSharedUnsetVariantIsOnlyEverRead) {
  // Reads of an array without body from many threads: the shared code-1 variant is never
  // written, so they do not race.
  CVariantArray detached = Ints({1});
  // Takes the body away and leaves the array without one. The test keeps the pointer until Attach
  // gives it back.
  CVariantArrayInternal* body = VariantArrayAccess::Detach(detached);
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 6; ++t) {
    readers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        // Indexes 0 to 2 are read; even 0, valid while the body was attached, must now give the
        // unset variant. Failures are counted in an atomic and checked after the join.
        if (detached.Get(i % 3).GetType() != eUnsetResult) ++wrong;
        if (detached.GetSize() != 0) ++wrong;
      }
    });
  }
  // All readers must be finished before Attach, which changes the array they read.
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong.load(), 0);
  VariantArrayAccess::Attach(detached, body);
  EXPECT_EQ(detached.GetSize(), 1);
}

TEST_F(VariantArrayTest, CrosswiseTwoValueOperationsNeverWaitForEachOther) {
  // Two threads assign, compare and append the same two values in opposite directions; with the
  // receiver's lock taken before the argument's this would deadlock.
  CVariant a(CVariant(Ints({1, 2})));
  CVariant b(CVariant(Ints({3})));
  CVariantArray x = Ints({1});
  CVariantArray y = Ints({2});
  CVariantPair p = PairOf(1, 2);
  CVariantPair q = PairOf(3, 4);
  // Each round reads and writes both values of each kind, so the two threads keep needing the same
  // two locks at the same time.
  auto work = [](CVariant& v1, CVariant& v2, CVariantArray& a1, CVariantArray& a2,
                 CVariantPair& p1, CVariantPair& p2) {
    for (int i = 0; i < 300; ++i) {
      v1 = v2;
      (void)(v1 < v2);
      a1 = a2;
      (void)(a1 < a2);
      // Done six times per thread, at i = 0, 50 and so on up to 250. The array was just assigned
      // from the other, so an append can about double it; doing so in all 300 rounds could exhaust
      // memory.
      if (i % 50 == 0) a1.Add(a2);
      p1 = p2;
      (void)(p1 < p2);
    }
  };
  // std::thread copies its arguments, so std::ref is needed to let both threads work on the same
  // six objects.
  std::thread one(work, std::ref(a), std::ref(b), std::ref(x), std::ref(y), std::ref(p),
                  std::ref(q));
  // The same objects with each pair swapped: what is the receiver in one thread is the argument in
  // the other.
  std::thread two(work, std::ref(b), std::ref(a), std::ref(y), std::ref(x), std::ref(q),
                  std::ref(p));
  one.join();
  two.join();
  // The contents depend on how the threads interleave, so only the type is checked: both began as
  // variant arrays and were assigned nothing else. A deadlock would show earlier, as a join that
  // does not return.
  EXPECT_EQ(a.GetType(), eVariantArray);
  EXPECT_EQ(b.GetType(), eVariantArray);
}

}  // namespace
}  // namespace vyrqrk
