// Every constructor and creator of a remote-backed object on a thread that can get no bridge
// connection (every pooled connection held by another thread, the maximum reached): it fails
// with code 315, sends nothing and leaves what it built invalid; the fixture's end checks that
// nothing of the test stays on the bridge.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "qrk/proxies/CCommandObject.h"
#include "qrk/proxies/CDependency.h"
#include "qrk/proxies/CListeners.h"
#include "qrk/proxies/CNodeCollection.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/CProjectNode.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CPropertyKey.h"
#include "qrk/values/CPropertyMap.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "tests/qrk_proxies_integration/BusyConnections.h"
#include "tests/qrk_proxies_integration/ProjectFixtureSupport.h"

namespace vyrqrk::testing {
namespace {

// Each table row is a captureless lambda that builds one proxy, if need be from a node and moniker
// prepared beforehand, and reports whether it came out valid. The parameterised fixture prepares
// those inputs while connections are free; the test body then occupies the pool and runs its row
// twice, first reading the last error, then catching the exception. Two smaller fixtures try
// operations on objects that already exist, a property batch and a listener's unregistration. Both
// repeat the call once the busy scope has closed, to show that the failure was only temporary. A
// mark taken before an attempt lets the test see whether that attempt sent anything.
constexpr int kNoConnectionCode = 315;

// What the rows build from, made while connections were still free.
struct Given {
  // Default-made members hold no remote object, so assigning a fresh Given releases whatever the
  // old one referred to.
  CNode node;
  CObjectMoniker moniker;
};

CStringVariant Str(const char* text) { return CStringVariant(text); }

// Wraps one variant, because the collection constructors and the Java calls below take their nodes
// or arguments as an array.
CVariantArray ArrayOf(const CVariant& element) {
  CVariantArray array;
  array.Add(element);
  return array;
}

// One constructor or creator: what it builds, and whether that came out valid.
struct Creation {
  const char* name;
  // A plain function pointer, so the lambdas may capture nothing; whatever they need from the
  // fixture has to arrive through the Given parameter.
  bool (*build)(const Given& given);
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const Creation& creation, std::ostream* out) { *out << creation.name; }

// Takes the proxy by value, so a row can pass a temporary and still have it asked as an ordinary
// modifiable object.
template <class Proxy>
bool Valid(Proxy proxy) {
  return proxy.IsValid();
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
const Creation kCreations[] = {
    {"PropertyMap", [](const Given&) { return Valid(CPropertyMap()); }},
    {"PropertyMapWithInitialSize", [](const Given&) { return Valid(CPropertyMap(8)); }},
    {"PropertyKey", [](const Given&) { return Valid(CPropertyKey(Str("Index"))); }},
    {"PropertyKeyWithFlags", [](const Given&) { return Valid(CPropertyKey(Str("Index"), 0)); }},
    {"EmptyNodeCollection", [](const Given&) { return Valid(CNodeCollection()); }},
    {"NodeCollectionOfNoElements",
     [](const Given&) { return Valid(CNodeCollection(CVariantArray())); }},
    {"NodeCollectionOfNodes",
     [](const Given& given) { return Valid(CNodeCollection(ArrayOf(CVariant(given.node)))); }},
    {"NodeCollectionOfMonikerTexts",
     [](const Given&) {
       // Whether this text names an existing node makes no difference: the row has to fail before
       // anything is sent.
       return Valid(CNodeCollection(ArrayOf(CVariant(Str("vyr://localhost/Busy/a#1")))));
     }},
    {"ObjectMonikerOfNode", [](const Given& given) { return Valid(CObjectMoniker(given.node)); }},
    {"ObjectMonikerOfNodeWithFlags",
     [](const Given& given) { return Valid(CObjectMoniker(given.node, true, false, true)); }},
    {"ObjectMonikerOfText",
     [](const Given&) { return Valid(CObjectMoniker(Str("vyr://localhost/Busy/a#1"))); }},
    {"Dependency",
     [](const Given& given) {
       // The moniker comes from SetUp because making it here would itself fail with 315, as the
       // ObjectMoniker rows show, and the row would no longer test the dependency alone.
       return Valid(CDependency(given.moniker, Str("p"),
                                static_cast<CDependency::eDependencyTypes>(1)));
     }},
    {"DependencyWithUsage",
     [](const Given& given) {
       return Valid(CDependency(given.moniker, Str("p"),
                                static_cast<CDependency::eDependencyTypes>(1), Str("use")));
     }},
    {"ProjectNodeByServerName",
     [](const Given&) { return Valid(CProjectNode(Str("server"), Str("Busy"))); }},
    {"ProjectNodeByAddress",
     [](const Given&) {
       return Valid(CProjectNode(Str("127.0.0.1"), Str("server"), Str("Busy")));
     }},
    {"ProjectNodeWithExtra",
     [](const Given&) {
       return Valid(CProjectNode(Str("127.0.0.1"), Str("x"), Str("server"), Str("Busy")));
     }},
    {"CommandObject", [](const Given&) { return Valid(CCommandObject(Str("KvCheckinCmd"))); }},
    {"NodeListener",
     [](const Given&) {
       // A listener is asked directly rather than through Valid, so the answer is that of the very
       // object constructed and not of a copy.
       CNodeListener listener;
       return listener.IsValid();
     }},
    {"ConnectionListener",
     [](const Given&) {
       CConnectionListener listener;
       return listener.IsValid();
     }},
    {"GuestUserAuthentication", [](const Given&) { return Valid(CUserAuthentication()); }},
    {"UserAuthentication",
     [](const Given&) { return Valid(CUserAuthentication(Str("ann"), Str("secret"))); }},
    {"VariantFallbackNodeCollection",
     [](const Given&) { return Valid(CVariant(5).GetNodeCollection()); }},
    {"VariantFallbackPropertyMap",
     [](const Given&) { return Valid(CVariant(5).GetPropertyMap()); }},
    {"VariantFallbackUserAuthentication",
     [](const Given&) { return Valid(CVariant(5).GetUserAuthentication()); }},
    {"CreateObject",
     [](const Given&) {
       return Valid(CTolvexBaseObject::CreateObject(Str("java.util.ArrayList")));
     }},
    {"CreateObjectWithArguments",
     [](const Given&) {
       // "I" is the JNI descriptor of an int parameter, so this asks for the ArrayList constructor
       // that takes an initial capacity, here 3.
       return Valid(CTolvexBaseObject::CreateObject(Str("java.util.ArrayList"), Str("I"),
                                                    ArrayOf(CVariant(3))));
     }},
    {"CreateObjectByStaticMethod",
     [](const Given&) {
       // The static counterpart: Integer.valueOf(int) called with 3, with the method name standing
       // between the class and the signature.
       return Valid(CTolvexBaseObject::CreateObject(Str("java.lang.Integer"), Str("valueOf"),
                                                    Str("I"), ArrayOf(CVariant(3))));
     }},
    {"CreateArray",
     [](const Given& given) {
       CObjectArray objects;
       objects.Add(given.node);
       return Valid(CTolvexBaseObject::CreateArray(objects, Str("")));
     }},
    {"VariantArrayToJavaArray",
     [](const Given&) { return Valid(ArrayOf(CVariant(3)).ToJavaArray()); }},
    {"VariantArrayToJavaList",
     [](const Given&) { return Valid(ArrayOf(CVariant(3)).ToJavaList()); }},
    {"StringArrayToJavaList",
     [](const Given&) {
       CStringVariantArray texts;
       texts.Add(Str("a"));
       return Valid(texts.ToJavaList());
     }},
    {"ObjectArrayToJavaList",
     [](const Given& given) {
       CObjectArray objects;
       objects.Add(given.node);
       return Valid(objects.ToJavaList());
     }},
    {"VariantAsJavaObject", [](const Given&) { return Valid(CVariant(3).GetObjectA()); }},
};

class NoFreeConnection : public ProjectTest, public ::testing::WithParamInterface<Creation> {
 protected:
  void SetUp() override {
    // The base goes first, since the bridge and the project helpers used below depend on it.
    ProjectTest::SetUp();
    // Without a bridge m_given stays default-made. GoogleTest still calls TearDown, which
    // therefore has to cope with that state.
    if (s_bridge == nullptr) return;
    const CNode project = Project("Busy");
    m_given.node = File(project, "a");
    m_given.moniker = CObjectMoniker(m_given.node);
    // A fatal failure in SetUp keeps the test body from running, so no row is tried with an
    // unusable moniker.
    ASSERT_TRUE(m_given.moniker.IsValid());
  }
  void TearDown() override {
    // The test body ends with exceptions enabled; they are switched off before the clean-up makes
    // calls of its own.
    Exceptions(false);
    // Released here, while the base fixture is still up: the member itself is destroyed only after
    // TearDown has returned.
    m_given = Given();
    ProjectTest::TearDown();
  }
  std::string Trace() { return Narrow(LastError().GetStackTrace()); }

  Given m_given;
};

TEST_P(NoFreeConnection, FailsWith315SendingNothingAndLeavesNothingValid) {
  // Holds the connections for both passes. As a local it lets go when the body ends, so TearDown
  // has connections again to release remote objects.
  BusyConnections busy;
  // The precondition of everything below: with one connection left over, the creation could
  // succeed and the expectations would fail for the wrong reason.
  ASSERT_TRUE(busy.AllHeld());
  Exceptions(false);
  int mark = Mark();
  EXPECT_FALSE(GetParam().build(m_given)) << "built without a connection";
  EXPECT_EQ(kNoConnectionCode, LastError().GetErrorCode()) << Trace();
  EXPECT_TRUE(Since(mark).empty()) << "nothing is sent";

  Exceptions(true);
  // A new mark, so that the second check covers only the attempt made with exceptions enabled.
  mark = Mark();
  try {
    GetParam().build(m_given);
    ADD_FAILURE() << "no exception with exceptions enabled";
  } catch (const CVyrException& e) {
    EXPECT_EQ(kNoConnectionCode, e.GetErrorCode());
  }
  EXPECT_TRUE(Since(mark).empty()) << "nothing is sent";
}

INSTANTIATE_TEST_SUITE_P(EveryCreation, NoFreeConnection, ::testing::ValuesIn(kCreations),
                         [](const ::testing::TestParamInfo<Creation>& row) {
                           return std::string(row.param.name);
                         });

class NoFreeConnectionWalk : public ProjectTest {};

// A walk by property batches that cannot begin for want of a connection keeps its collection:
// nothing is resolved, and the next call, with a connection, walks it.
TEST_F(NoFreeConnectionWalk, APropertyBatchFailsWith315AndKeepsTheCollection) {
  // The collection and the key are both made before the pool is occupied, because each needs a
  // connection of its own to come out valid.
  CNodeCollection collection(ArrayOf(CVariant(File(Project("BusyWalk"), "a"))));
  const CVariantArray keys = ArrayOf(CVariant(CPropertyKey(CStringVariant("Index"))));
  ASSERT_TRUE(collection.IsValid());
  {
    BusyConnections busy;
    ASSERT_TRUE(busy.AllHeld());
    Exceptions(false);
    const int mark = Mark();
    // An empty answer is also what a finished walk returns, so the size alone proves little; the
    // error code on the next line tells the two apart.
    EXPECT_EQ(0, collection.GetNextProperties(keys, false, true).GetSize());
    EXPECT_EQ(kNoConnectionCode, LastError().GetErrorCode());
    EXPECT_TRUE(Since(mark).empty()) << "nothing is sent";
  }
  EXPECT_TRUE(collection.IsValid());
  // The collection holds one node, so one pair here shows that the failed call did not use that
  // node up.
  EXPECT_EQ(1, collection.GetNextProperties(keys, false, false).GetSize());
  EXPECT_EQ(0, LastError().GetErrorCode());
}

class NoFreeConnectionListener : public ProjectTest {};

// Unregistering a listener on a thread that can get no connection fails as registering does:
// false with 315 and its message, nothing sent, and the listener is forgotten all the same.
TEST_F(NoFreeConnectionListener, UnregisteringFailsWith315) {
  // Constructed and registered while connections are free; the constructor would otherwise fail
  // with 315 already.
  CNodeListener listener;
  ASSERT_TRUE(m_main->RegisterListener(&listener));
  {
    BusyConnections busy;
    ASSERT_TRUE(busy.AllHeld());
    Exceptions(false);
    int mark = Mark();
    EXPECT_FALSE(m_main->UnregisterListener(&listener));
    // Copied at once, so the code, message and stack trace checked below all belong to the same
    // failure.
    const CVyrException failure = LastError();
    EXPECT_EQ(kNoConnectionCode, failure.GetErrorCode());
    EXPECT_EQ("All connections to TolvexBridge are busy. Failed to get connection to "
              "TolvexBridge.",
              Narrow(failure.GetErrorMessage()));
    EXPECT_EQ("CVyrConnectionManager::UnregisterListener()\n"
              "\tat CQRKMain::UnregisterListener()\n",
              Narrow(failure.GetStackTrace()));
    EXPECT_TRUE(Since(mark).empty()) << "nothing is sent";

    Exceptions(true);
    mark = Mark();
    try {
      // A repeated attempt still reports the missing connection, although the first one has
      // already dropped the listener.
      m_main->UnregisterListener(&listener);
      ADD_FAILURE() << "no exception with exceptions enabled";
    } catch (const CVyrException& e) {
      EXPECT_EQ(kNoConnectionCode, e.GetErrorCode());
    }
    EXPECT_TRUE(Since(mark).empty()) << "nothing is sent";
    // Back to error codes, so that the final unregistration reports through its return value and
    // the last error.
    Exceptions(false);
  }
  // With a connection again, the unregistration reaches the bridge.
  EXPECT_TRUE(m_main->UnregisterListener(&listener));
  EXPECT_EQ(0, LastError().GetErrorCode());
}

}  // namespace
}  // namespace vyrqrk::testing
