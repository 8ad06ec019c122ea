// Property maps against the reference bridge: creation, every operation with the method and
// signature it sends, remote defaults, the keys in order, copies that share the remote list,
// every failure with its code and context text, and maps without or after the main object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/QRKObjectType.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using zembrix::refbridge::Steps;

// The class name that creation commands must carry, and the one under which the bridge's list
// objects are counted in the copy test.
constexpr const char* kListClass = "net.vyr.Tolvex.connection.PropertyList";
// Reads without a default send this alone; those with one append the default's type, so a bool
// default makes it "Lnet.vyr.Tolvex.PropertyKey;Z".
constexpr const char* kKeySignature = "Lnet.vyr.Tolvex.PropertyKey;";

// Mark() notes a position in the bridge's record of commands and Since(mark) or LastCall(method,
// mark) look only at what came after it, so where a test takes its mark decides what it checks.
class PropertyMap : public RemoteValueTest {
 protected:
  // Building a key may itself call the bridge (a scripted failure of "execstatic/get" makes it
  // fail), so tests that count commands build their keys before taking the mark.
  CPropertyKey Key(const char* name) { return CPropertyKey(CStringVariant(name)); }
};

TEST_F(PropertyMap, CreationUsesTheDefaultOrTheIntConstructor) {
  struct Row {
    int argument;  // -2: the constructor without argument
    const char* signature;
    const char* arg1;
  };
  // -1 must act like the constructor without argument and send no capacity, while 8 goes out as an
  // int argument "8".
  const Row rows[] = {{-2, "", ""}, {-1, "", ""}, {8, "I", "8"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.argument);
    const int mark = Mark();
    CPropertyMap map = row.argument == -2 ? CPropertyMap() : CPropertyMap(row.argument);
    EXPECT_TRUE(map.IsValid());
    // The commands are copied before GetSize() and IsEmpty() run, as those send requests of their
    // own and would break the count of one.
    const auto commands = Since(mark);
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ("newobject", commands[0].opcode);
    EXPECT_EQ(kListClass, Arg(commands[0], "classname"));
    EXPECT_EQ(row.signature, Arg(commands[0], "signature"));
    EXPECT_EQ(row.arg1, Arg(commands[0], "arg1"));
    EXPECT_EQ(0, map.GetSize());
    EXPECT_TRUE(map.IsEmpty());
  }
}

// The rows share one map and depend on their order: the five puts fill it, the reads then fetch
// those values, and the size of 5 holds only after them.
TEST_F(PropertyMap, EveryValueKindTravelsWithItsSignature) {
  CPropertyMap map;
  // Keys and the remote object exist before the loop, so that their own creation is not counted in
  // a row's single call.
  const CPropertyKey flag = Key("flag"), count = Key("count"), name = Key("name"),
                     empty = Key("empty"), node = Key("node");
  const CTolvexBaseObject remote = ProxyAccess::Adopt<CTolvexBaseObject>(
      NewRemote("net.vyr.Tolvex.Node", "alpha"));
  struct Row {
    const char* method;
    const char* signature;
    std::function<void()> call;
  };
  // The value's type picks the signature: Z for bool, J for 64 bits, T for text, while an object
  // goes through the general put of two java.lang.Object. The value 1 << 40 does not fit into 32
  // bits, so a truncated one would show. A null text is stored as an entry that reads back as "",
  // which is why it counts towards the size of 5.
  const Row rows[] = {
      {"put", "Lnet.vyr.Tolvex.PropertyKey;Z", [&] { map.Add(flag, true); }},
      {"put", "Lnet.vyr.Tolvex.PropertyKey;J", [&] { map.Add(count, std::int64_t{1} << 40); }},
      {"put", "Lnet.vyr.Tolvex.PropertyKey;T", [&] { map.Add(name, CStringVariant("Ärger")); }},
      {"put", "Lnet.vyr.Tolvex.PropertyKey;T",
       [&] { map.Add(empty, static_cast<const char*>(nullptr)); }},
      {"put", "Ljava.lang.Object;Ljava.lang.Object;", [&] { map.Add(node, remote); }},
      {"getBoolean", kKeySignature, [&] { EXPECT_TRUE(map.GetBool(flag)); }},
      {"getLong", kKeySignature, [&] { EXPECT_EQ(std::int64_t{1} << 40, map.GetInt64(count)); }},
      {"getString", kKeySignature, [&] { EXPECT_EQ("Ärger", Narrow(map.GetString(name))); }},
      {"getString", kKeySignature, [&] { EXPECT_EQ("", Narrow(map.GetString(empty))); }},
      {"getObject", kKeySignature,
       [&] { EXPECT_EQ(ObjectIdOf(remote), ObjectIdOf(map.GetObject(node))); }},
      {"size", "", [&] { EXPECT_EQ(5, map.GetSize()); }},
      {"isEmpty", "", [&] { EXPECT_FALSE(map.IsEmpty()); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.method);
    const int mark = Mark();
    row.call();
    ASSERT_EQ(1u, Since(mark).size()) << "one remote call";
    EXPECT_EQ(row.signature, Arg(*LastCall(row.method, mark), "signature"));
    EXPECT_EQ(0, m_main->GetLastError());
  }
}

// The default travels as a second argument and the remote list chooses between it and the entry;
// the proxy only hands back the answer. The signatures prove this, as the results alone would not.
TEST_F(PropertyMap, DefaultsAreAppliedByTheRemoteList) {
  CPropertyMap map;
  const CPropertyKey absent = Key("absent");
  // One mark serves both reads below, since LastCall() searches by method name and getBoolean and
  // getLong differ.
  int mark = Mark();
  EXPECT_TRUE(map.GetBool(absent, true));
  EXPECT_EQ("Lnet.vyr.Tolvex.PropertyKey;Z", Arg(*LastCall("getBoolean", mark), "signature"));
  EXPECT_EQ(5, map.GetInt64(absent, 5));
  EXPECT_EQ("Lnet.vyr.Tolvex.PropertyKey;J", Arg(*LastCall("getLong", mark), "signature"));
  CStringVariant fallback("fallback");
  EXPECT_EQ("fallback", Narrow(map.GetString(absent, fallback)));
  EXPECT_EQ("fallback", Narrow(fallback)) << "the caller's default stays as it was";
  // A new mark keeps the getString sent above, with "fallback" as its default, out of the lookup.
  mark = Mark();
  EXPECT_EQ("", Narrow(map.GetString(absent, static_cast<const char*>(nullptr))));
  const auto* getString = LastCall("getString", mark);
  EXPECT_EQ("Lnet.vyr.Tolvex.PropertyKey;T", Arg(*getString, "signature"));
  // The type is checked beside the empty value, so that a null default is shown to go out as an
  // empty string argument.
  EXPECT_EQ("string", getString->Find("arg2")->type);
  EXPECT_EQ("", Arg(*getString, "arg2"));
  CTolvexBaseObject fallbackObject = ProxyAccess::Adopt<CTolvexBaseObject>(
      NewRemote("net.vyr.Tolvex.Node", "fallback"));
  mark = Mark();
  // Object ids are compared because the returned proxy is another C++ object; the same id means
  // the same remote object.
  EXPECT_EQ(ObjectIdOf(fallbackObject), ObjectIdOf(map.GetObject(absent, fallbackObject)));
  EXPECT_EQ("Lnet.vyr.Tolvex.PropertyKey;Ljava.lang.Object;",
            Arg(*LastCall("getObject", mark), "signature"));
  EXPECT_EQ(0, m_main->GetLastError());
}

// A listing of n entries costs 2n + 3 calls: keySet and iterator, then n pairs of hasNext and
// next, and a last hasNext that ends the walk. That makes 3 calls for an empty map and 7 for two
// entries.
TEST_F(PropertyMap, KeysComeInTheListsOrderAsAnArrayOfPropertyKeys) {
  CPropertyMap map;
  int mark = Mark();
  CObjectArray none = map.GetKeys();
  EXPECT_EQ(0, none.GetSize());
  // Even without elements the array carries its element type, so callers can check it before
  // looking at the size.
  EXPECT_EQ(QRKObjectType::ePropertyKey, none.GetType());
  EXPECT_THAT(CallsSince(mark), ElementsAre("keySet", "iterator", "hasNext"));

  // "second" goes in first, so a listing sorted by name would fail the order checked below.
  map.Add(Key("second"), true);
  map.Add(Key("first"), std::int64_t{1});
  mark = Mark();
  CObjectArray keys = map.GetKeys();
  EXPECT_THAT(CallsSince(mark),
              ElementsAre("keySet", "iterator", "hasNext", "next", "hasNext", "next", "hasNext"));
  ASSERT_EQ(2, keys.GetSize());
  EXPECT_EQ("second", Narrow(keys.GetPropertyKey(0).GetPropertyName()));
  EXPECT_EQ("first", Narrow(keys.GetPropertyKey(1).GetPropertyName()));
  // A key taken from the listing must find its entry again, not just carry the right name.
  EXPECT_TRUE(map.GetBool(keys.GetPropertyKey(0)));
  // Releases are collected and sent later; without the flush the bridge could still hold both
  // objects when they are counted.
  FlushReleases();
  EXPECT_EQ(0, BridgeRowsOf("java.util.LinkedHashMap$LinkedKeySet"));
  EXPECT_EQ(0, BridgeRowsOf("java.util.LinkedHashMap$LinkedKeyIterator"))
      << "the key set and its iterator were released";
}

TEST_F(PropertyMap, AKeyListingBrokenOffIsReportedAndTheNextStartsAfresh) {
  CPropertyMap map;
  map.Add(Key("a"), true);
  map.Add(Key("b"), true);
  // The connection breaks after the first key has been read: the walk is not begun again on
  // a new connection, as requests of it went out already.
  s_bridge->Script("execmethod/next", Steps().Drop(), 1);
  int mark = Mark();
  const CObjectArray broken = map.GetKeys();
  const std::int32_t code = m_main->GetLastError();
  // 200 to 299 are the connection codes; which of them comes up depends on how the break is
  // noticed.
  EXPECT_TRUE(code >= 200 && code <= 299) << code;
  int walks = 0;
  // Counts the keySet calls, since that call opens a walk: a second one would mean that the
  // listing had been retried.
  for (const std::string& call : CallsSince(mark)) walks += call == "keySet";
  EXPECT_EQ(1, walks);
  mark = Mark();
  // The map's handle outlives the lost connection, and the new walk returns both keys from the
  // start instead of going on after "a".
  const CObjectArray keys = map.GetKeys();
  EXPECT_EQ(0, m_main->GetLastError());
  ASSERT_EQ(2, keys.GetSize());
  EXPECT_EQ("a", Narrow(keys.GetPropertyKey(0).GetPropertyName()));
  EXPECT_EQ("b", Narrow(keys.GetPropertyKey(1).GetPropertyName()));
}

TEST_F(PropertyMap, RemoveClearAndAddingAnotherMap) {
  CPropertyMap map;
  const CPropertyKey a = Key("a"), b = Key("b");
  map.Add(a, CStringVariant("alpha"));
  map.Add(b, false);
  CPropertyMap more;
  more.Add(Key("c"), std::int64_t{3});
  int mark = Mark();
  // The two entries of the map and the one of the other, under distinct keys, give the size of 3
  // below.
  map.Add(more);
  EXPECT_EQ("Ljava.util.Map;", Arg(*LastCall("putAll", mark), "signature"));
  EXPECT_EQ(3, map.GetSize());
  mark = Mark();
  const CTolvexBaseObject removed = map.Remove(a);
  // Unlike put and get, remove is declared with java.lang.Object, so a PropertyKey signature would
  // be wrong here.
  EXPECT_EQ("Ljava.lang.Object;", Arg(*LastCall("remove", mark), "signature"));
  EXPECT_EQ("alpha", Text(removed)) << "the value the entry held";
  EXPECT_EQ(2, map.GetSize());
  mark = Mark();
  map.Clear();
  EXPECT_EQ("", Arg(*LastCall("clear", mark), "signature"));
  EXPECT_TRUE(map.IsEmpty());
  // putAll copied the entry, so clearing the target leaves the source map as it was.
  EXPECT_EQ(1, more.GetSize());
}

TEST_F(PropertyMap, CopiesShareTheRemoteListAndCreateNoJavaObject) {
  std::int64_t id = 0;
  {
    CPropertyMap map;
    id = ObjectIdOf(map);
    // Creates a second remote list of its own, which the assignment below must give up. The mark
    // follows it, so that its creation is not taken for a copy's.
    CPropertyMap assigned(4);
    const int mark = Mark();
    CPropertyMap copy(map);
    assigned = map;
    EXPECT_TRUE(Since(mark).empty()) << "copies send nothing";
    copy.Add(Key("through copy"), true);
    assigned.Add(Key("through assignment"), true);
    // Two entries written through two other handles are seen through the first, which proves one
    // shared list.
    EXPECT_EQ(2, map.GetSize());
    EXPECT_TRUE(map.GetBool(Key("through copy")));
    FlushReleases();
    // Three C++ maps stand on the list, yet the bridge counts one reference: copies are counted on
    // the client side only.
    EXPECT_EQ(1, BridgeRefCount(id));
    EXPECT_EQ(1, BridgeRowsOf(kListClass)) << "the replaced list was released";
    assigned.Clear();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_TRUE(copy.IsEmpty());
  }
  // The last of the three handles went with the block; only then is the shared list's release due,
  // and the flush sends it.
  FlushReleases();
  EXPECT_EQ(0, BridgeRowsOf(kListClass));
}

// Names such as "k0_0" to "k3_9" never repeat across threads, so 4 threads with 10 entries must
// leave exactly 40; a lost or mixed-up put would show as a smaller number.
TEST_F(PropertyMap, ThreadsReachOneRemoteListThroughOneMapOrThroughCopies) {
  CPropertyMap map;
  constexpr int kThreads = 4;
  constexpr int kEntries = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes it, the map by reference
    // because the even threads are to use the same object. It outlives the threads, which are
    // joined below.
    threads.emplace_back([&map, t] {
      // Even threads share the map itself, odd ones work through a copy of their own.
      CPropertyMap copy(map);
      CPropertyMap& target = t % 2 == 0 ? map : copy;
      for (int i = 0; i < kEntries; ++i) {
        const CPropertyKey key(CStringVariant(("k" + std::to_string(t) + "_" + std::to_string(i)).c_str()));
        target.Add(key, std::int64_t{i});
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(kThreads * kEntries, map.GetSize());
  EXPECT_EQ(kThreads * kEntries, map.GetKeys().GetSize());
  EXPECT_EQ(0, m_main->GetLastError());
}

// ---- failures

void ExpectLast(CQRKMain* main, std::int32_t code, const std::string& trace) {
  // One error object is read for both checks, so that code and trace belong to the same failure.
  const CVyrException last = main->GetLastErrorObject();
  EXPECT_EQ(code, last.GetErrorCode());
  EXPECT_EQ(trace, Narrow(last.GetStackTrace()));
}

class PropertyMapBeforeTheMainObject : public PropertyMap {
 protected:
  // The main object is then missing until the test calls CreateMainObject(), so m_main must not be
  // used before that.
  bool StartsWithMainObject() const override { return false; }
};

TEST_F(PropertyMapBeforeTheMainObject, AnUnboundMapFailsEveryOperationWith314) {
  const int before = Mark();
  CPropertyMap unbound;
  EXPECT_FALSE(unbound.IsValid());
  EXPECT_TRUE(Since(before).empty());
  // Creating the main object afterwards does not bind the map; it only gives the test a place to
  // read errors from. The key is built after it, so that a failure can only be due to the map.
  CreateMainObject();
  const CPropertyKey key = Key("k");
  CStringVariant fallback("x");
  CTolvexBaseObject nothing;
  struct Row {
    const char* context;
    std::function<void()> call;
  };
  // A failure answers with a preset: false, -1, an empty text, an invalid object or an empty
  // array. GetBool() gets true as default and still gives false, GetInt64() gets 5 and gives -1.
  // IsEmpty() gives false as well, so that alone does not mean that there are entries.
  const Row rows[] = {
      {"CPropertyMap::Clear()\n", [&] { unbound.Clear(); }},
      {"CPropertyMap::GetBool()\n", [&] { EXPECT_FALSE(unbound.GetBool(key, true)); }},
      {"CPropertyMap::GetInt64()\n", [&] { EXPECT_EQ(-1, unbound.GetInt64(key, 5)); }},
      {"CPropertyMap::GetString()\n",
       [&] { EXPECT_EQ("", Narrow(unbound.GetString(key, fallback))); }},
      {"CPropertyMap::GetObject()\n", [&] { EXPECT_FALSE(unbound.GetObject(key).IsValid()); }},
      {"CPropertyMap::GetKeys()\n", [&] { EXPECT_EQ(0, unbound.GetKeys().GetSize()); }},
      {"CPropertyMap::IsEmpty()\n", [&] { EXPECT_FALSE(unbound.IsEmpty()); }},
      {"CPropertyMap::Add()\n", [&] { unbound.Add(key, true); }},
      {"CPropertyMap::Remove()\n", [&] { EXPECT_FALSE(unbound.Remove(key).IsValid()); }},
      {"CPropertyMap::GetSize()\n", [&] { EXPECT_EQ(-1, unbound.GetSize()); }},
  };
  const int mark = Mark();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.context);
    row.call();
    ExpectLast(m_main, 314, std::string("vyrqrk::CInvalidObjectException:\n") + row.context);
  }
  // The check for a bound map comes before any traffic, so the ten failed operations left no
  // command.
  EXPECT_TRUE(Since(mark).empty());
  Exceptions(true);
  EXPECT_THROW(unbound.GetSize(), CInvalidObjectException);
}

TEST_F(PropertyMap, FailedCallsReturnThePresetsNotTheDefaults) {
  CPropertyMap map;
  const CPropertyKey key = Key("k");
  // Both the stored value and the default are true, so the false below can only be the preset for
  // a failed call.
  map.Add(key, true);
  CStringVariant fallback("fallback");
  s_bridge->Script("execmethod/getBoolean",
                   Steps().Exception("net.vyr.Tolvex.PropertyException", "no"));
  EXPECT_FALSE(map.GetBool(key, true));
  EXPECT_EQ(504, m_main->GetLastError());
  s_bridge->Script("execmethod/getLong", Steps().Exception("net.vyr.Tolvex.PropertyException", "no"));
  // A default covers a missing entry, not an error: 5 was sent along, but the exception yields -1.
  EXPECT_EQ(-1, map.GetInt64(key, 5));
  s_bridge->Script("execmethod/getString",
                   Steps().Exception("net.vyr.Tolvex.PropertyException", "no"));
  EXPECT_EQ("", Narrow(map.GetString(key, fallback)));
  EXPECT_EQ(504, m_main->GetLastError());
}

TEST_F(PropertyMap, FailuresCarryTheirCodeAndContext) {
  CPropertyMap map;
  // These keys must be built before the script below makes the creation of a key fail.
  const CPropertyKey present = Key("present"), absent = Key("absent"), nulled = Key("nulled");
  map.Add(present, true);
  map.Add(nulled, CTolvexBaseObject());  // an object on no remote object is stored as null
  // Creations that failed leave handles without record.
  CPropertyMap failedMap(-5);
  EXPECT_FALSE(failedMap.IsValid());
  EXPECT_EQ(526, m_main->GetLastError()) << "the list refused a negative capacity";
  s_bridge->Script("execstatic/get", Steps().Exception("java.lang.IllegalStateException", "no"));
  const CPropertyKey failedKey = Key("failed");
  CTolvexBaseObject fallback;
  // The shared start of three traces: the argument is refused while it is converted for the call,
  // and the row adds the operation's own line.
  const std::string invalidParameter =
      "vyrqrk::CInvalidParameterException:\nCVyrJniVariant::CVyrJniVariant()\n\tat ";
  struct Row {
    const char* name;
    std::function<void()> call;
    std::int32_t code;
    std::string trace;  // empty: not compared (the bridge's own stack trace)
    // False only leaves the traffic unchecked; it does not claim that something was sent.
    bool sendsNothing;
  };
  // Handles without record fail with 308 before the call goes out. A null answer where an object
  // is due gives 316, so removing a key that was never set is reported as an error too. "present"
  // holds a bool, hence 506 when it is read as text, while a key without entry and without default
  // gives 505.
  const Row rows[] = {
      {"other map without record", [&] { map.Add(failedMap); }, 308,
       invalidParameter + "CPropertyMap::Add()\n", true},
      {"key without record", [&] { EXPECT_FALSE(map.GetBool(failedKey)); }, 308,
       invalidParameter + "CPropertyMap::GetBool()\n", true},
      {"key without record in Add", [&] { map.Add(failedKey, CStringVariant("v")); }, 308,
       invalidParameter + "CPropertyMap::Add()\n", true},
      {"default object of no remote object", [&] {
         EXPECT_FALSE(map.GetObject(absent, fallback).IsValid());
       }, 316,
       "vyrqrk::CInitializationFailedException:\nCPropertyMapGetObjectDefaultExecutor::Execute()\n"
       "\tat CPropertyMap::GetObject()\n", false},
      {"object null", [&] { EXPECT_FALSE(map.GetObject(nulled).IsValid()); }, 316,
       "vyrqrk::CInitializationFailedException:\nCPropertyMapGetObjectExecutor::Execute()\n"
       "\tat CPropertyMap::GetObject()\n", false},
      {"removed null", [&] { EXPECT_FALSE(map.Remove(absent).IsValid()); }, 316,
       "vyrqrk::CInitializationFailedException:\nCPropertyMapRemoveExecutor::Execute()\n"
       "\tat CPropertyMap::Remove()\n", false},
      {"not set", [&] { EXPECT_FALSE(map.GetBool(absent)); }, 505, "", false},
      {"wrong type", [&] { EXPECT_EQ("", Narrow(map.GetString(present))); }, 506, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int mark = Mark();
    row.call();
    const CVyrException last = m_main->GetLastErrorObject();
    EXPECT_EQ(row.code, last.GetErrorCode());
    if (!row.trace.empty()) {
      EXPECT_EQ(row.trace, Narrow(last.GetStackTrace()));
    }
    if (row.sendsNothing) {
      EXPECT_TRUE(Since(mark).empty());
    }
  }
  // The removal is repeated inside the lambda because the last error after the loop is that of the
  // "wrong type" row.
  EXPECT_EQ("The resulting CTolvexBaseObject object could not be initialized.",
            [&] {
              map.Remove(absent);
              return Narrow(m_main->GetLastErrorObject().GetErrorMessage());
            }());

  // With exceptions on, the same failures must arrive as their own types, the constructor's
  // included.
  Exceptions(true);
  EXPECT_THROW(map.GetBool(absent), CPropertyNotSetException);
  EXPECT_THROW(map.GetString(present), CPropertyTypeException);
  EXPECT_THROW(map.Add(failedMap), CInvalidParameterException);
  EXPECT_THROW(map.Remove(absent), CInitializationFailedException);
  EXPECT_THROW(CPropertyMap(-5), CIllegalArgumentException);
}

TEST_F(PropertyMap, ACreatedListThatCannotBeBoundFailsWith316) {
  // The bridge reports success but names object id 0, so the failure has to be found by the proxy
  // when it binds the handle.
  s_bridge->Script("newobject", Steps().Value({"objectid:int64:0", "projectid:int64:0"}));
  CPropertyMap map;
  EXPECT_FALSE(map.IsValid());
  EXPECT_EQ(nullptr, ProxyAccess::Handle(map).GetJObjectRef());
  const CVyrException last = m_main->GetLastErrorObject();
  EXPECT_EQ(316, last.GetErrorCode());
  // Message and description differ by the one word "object"; the exact texts are compared, so they
  // must not be unified.
  EXPECT_EQ("The resulting CPropertyMap object could not be initialized.",
            Narrow(last.GetErrorMessage()));
  EXPECT_EQ("The resulting CPropertyMap could not be initialized.",
            Narrow(last.GetErrorDescription()));
  EXPECT_EQ("vyrqrk::CInitializationFailedException:\nCPropertyMapCreateExecutor::Execute()\n"
            "\tat CPropertyMap::Init()\n",
            Narrow(last.GetStackTrace()));
}

TEST_F(PropertyMap, AKeySetOrIteratorOfNoObjectFailsWith314) {
  CPropertyMap map;
  // The first round has no key set to ask for an iterator, the second has a key set but no
  // iterator to walk.
  for (const char* call : {"execmethod/keySet", "execmethod/iterator"}) {
    SCOPED_TRACE(call);
    s_bridge->Script(call, Steps().Value({"result:int64:0", "projectid:int64:0"}));
    const CObjectArray keys = map.GetKeys();
    EXPECT_EQ(0, keys.GetSize());
    const CVyrException last = m_main->GetLastErrorObject();
    EXPECT_EQ(314, last.GetErrorCode());
    EXPECT_EQ("The object itself is invalid. You can't call a method on an invalid object.",
              Narrow(last.GetErrorDescription()));
    // The map itself is valid; the trace's jobject::CallMethod() line tells this 314 from that of
    // an unbound map, which names only the map's operation.
    EXPECT_EQ("vyrqrk::CInvalidObjectException:\njobject::CallMethod()\n"
              "\tat CPropertyMap::GetKeys()\n",
              Narrow(last.GetStackTrace()));
  }
}

TEST_F(PropertyMapBeforeTheMainObject, AKeyBuiltWithoutAMainObjectTravelsAsObjectIdZero) {
  const CPropertyKey lonely = Key("lonely");
  CreateMainObject();
  CPropertyMap map;
  const int mark = Mark();
  // Unlike a key whose creation failed, which is refused with 308 and sends nothing, this one is
  // sent as a null key. The true is the default coming back, not a stored value.
  EXPECT_TRUE(map.GetBool(lonely, true)) << "the list holds nothing under the null key";
  EXPECT_EQ("0", Arg(*LastCall("getBoolean", mark), "arg1"));
  EXPECT_EQ(0, m_main->GetLastError());
}

TEST_F(PropertyMap, AMapUsedAfterTheMainObjectIsGoneReportsNoConnection) {
  CPropertyMap map;
  const CPropertyKey key = Key("k");
  map.Add(key, true);
  StopMainObject();
  const int mark = Mark();
  EXPECT_FALSE(map.GetBool(key));
  EXPECT_EQ(-1, map.GetSize());
  // The main object is gone, so the error is read from the handler itself; it is the one GetSize()
  // left.
  EXPECT_EQ(315, CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode());
  EXPECT_TRUE(Since(mark).empty());
  // Removes the handler together with the recorded 315, as no main object is left in this test to
  // do so.
  CVyrExceptionHandler::DeleteInstance();
}

}  // namespace
}  // namespace vyrqrk::testing
