// Variants and variant arrays against the reference bridge: Java arrays and lists made of them
// and read back, remote objects of single values, bean properties, and the creators that take
// their arguments from a variant array.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrk/bridge/VariantConversion.h"
#include "qrk/proxies/CNode.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/proxies/CObjectMoniker.h"
#include "qrk/proxies/CServerNode.h"
#include "qrk/proxies/CUserAuthentication.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CObjectArray.h"
#include "qrk/values/CStringVariantArray.h"
#include "qrk/values/CVariant.h"
#include "qrk/values/CVariantArray.h"
#include "qrk/values/CVariantArrayInternal.h"
#include "qrk/values/CVariantPair.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using namespace QRKObjectType;

// The buffer is asked of a local copy, and its characters are copied into the result while that
// copy is still alive. A null buffer becomes the empty string. The reported size is not used, so
// the result ends at the first zero byte.
std::string Utf8(const CStringVariant& text) {
  CStringVariant copy(text);
  std::uint32_t size = 0;
  const char* bytes = copy.GetBufferUTF8(&size);
  return bytes == nullptr ? std::string() : std::string(bytes);
}

class VariantConversion : public RemoteValueTest {
 protected:
  // Makes the remote object first and then hands its handle to a proxy of the wanted type. Nothing
  // here checks that the Java class fits the proxy type, so the caller has to pair them correctly.
  template <class Proxy>
  Proxy New(const char* javaClass, const char* text) {
    return ProxyAccess::Adopt<Proxy>(NewRemote(javaClass, text));
  }
  // Compares whole call names, so "new java.lang.String" does not also count a "new
  // java.lang.StringBuilder".
  int Count(const std::vector<std::string>& calls, const std::string& call) {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

TEST_F(VariantConversion, AJavaArrayOfBoxedValuesAndStringsReadsBack) {
  CVariantArray empty;
  // The mark is a position in the bridge's traffic. What is read after it covers just the
  // conversion below, not the calls that set the test up.
  int mark = Mark();
  EXPECT_FALSE(empty.ToJavaArray().IsValid());
  EXPECT_TRUE(Since(mark).empty()) << "an empty array sends nothing";

  CVariantArray array;
  array.Add(true);
  array.Add(7);
  array.Add("s");
  // 2 to the power 40 does not fit into 32 bits, so this element has to travel as a Long, and a
  // cut to int would show when it is read back.
  array.Add(std::int64_t{1} << 40);
  CStringVariantArray texts;
  texts.Add(CStringVariant("x"));
  texts.Add(CStringVariant("y"));
  array.Add(texts);
  mark = Mark();
  CTolvexBaseObject javaArray = array.ToJavaArray();
  ASSERT_TRUE(javaArray.IsValid()) << m_main->GetLastError();
  const std::vector<std::string> calls = CallsSince(mark);
  EXPECT_EQ(1, Count(calls, "new java.lang.Boolean"));
  EXPECT_EQ(1, Count(calls, "new java.lang.Integer"));
  EXPECT_EQ(1, Count(calls, "new java.lang.Long"));
  // One string is the element "s". The other two are "x" and "y", since the nested string array
  // becomes a Java array whose strings are made one by one.
  EXPECT_EQ(3, Count(calls, "new java.lang.String"));

  const CVariantArray back = CVariantArray::FromJavaArray(javaArray);
  // The nested string array counts as one element, so five were added and five come back. The
  // assertion stops the test before the reads by index below.
  ASSERT_EQ(5, back.GetSize()) << m_main->GetLastError();
  EXPECT_TRUE(back.Get(0).GetBool());
  EXPECT_EQ(7, back.Get(1).GetInt());
  EXPECT_EQ("s", Utf8(back.Get(2).GetString()));
  EXPECT_EQ(std::int64_t{1} << 40, back.Get(3).GetInt64());
  ASSERT_EQ(eStringArray, back.Get(4).GetType());
  EXPECT_EQ("y", Utf8(back.Get(4).GetStringArray().Get(1)));
}

TEST_F(VariantConversion, ServerNodesTimesAndValuelessCodesStayNull) {
  CVariantArray array;
  array.Add(1);
  array.Add(CVariant(New<CServerNode>("net.vyr.Tolvex.ServerNode", "host")));
  array.Add(CVariant(CInt64Time()));
  array.Add(CVariant());
  const int mark = Mark();
  CTolvexBaseObject javaArray = array.ToJavaArray();
  ASSERT_TRUE(javaArray.IsValid());
  // Four elements but a single store: the server node, the time and the void value leave their
  // slots as the new Java array has them, which is null. The array itself stays valid, unlike with
  // the elements of the next test.
  EXPECT_EQ(1, Count(CallsSince(mark), "set")) << "only the int is stored";
}

TEST_F(VariantConversion, AMonikerOrCredentialEndsTheArrayWith308) {
  for (const CVariant& element :
       {CVariant(New<CObjectMoniker>("net.vyr.Tolvex.ref.ObjectMoniker", "m")), CVariant(CNode())}) {
    CVariantArray array;
    // The int in front could be converted by itself. The refused element behind it still makes the
    // whole result invalid, so the caller never gets a half-filled array.
    array.Add(1);
    array.Add(element);
    EXPECT_FALSE(array.ToJavaArray().IsValid());
    EXPECT_EQ(308, m_main->GetLastError());
  }
  // With exceptions enabled the same refusal is thrown instead of being left as the last error.
  Exceptions(true);
  CVariantArray array;
  array.Add(CVariant(New<CObjectMoniker>("net.vyr.Tolvex.ref.ObjectMoniker", "m")));
  EXPECT_THROW(array.ToJavaArray(), CInvalidParameterException);
}

TEST_F(VariantConversion, AnObjectArrayElementKeepsEveryObject) {
  CObjectArray nodes;
  nodes.Add(New<CNode>("net.vyr.Tolvex.Node", "a"));
  nodes.Add(New<CNode>("net.vyr.Tolvex.Node", "b"));
  nodes.Add(New<CNode>("net.vyr.Tolvex.Node", "c"));
  CVariantArray array;
  array.Add(CVariant(nodes));
  CTolvexBaseObject javaArray = array.ToJavaArray();
  ASSERT_TRUE(javaArray.IsValid()) << m_main->GetLastError();
  const CVariantArray back = CVariantArray::FromJavaArray(javaArray);
  ASSERT_EQ(1, back.GetSize());
  // The object array comes back as a base object holding a Java array, not as a variant array, so
  // its content needs a second conversion.
  CTolvexBaseObject nested = back.Get(0).GetTolvexBaseObject();
  const CVariantArray objects = CVariantArray::FromJavaArray(nested);
  ASSERT_EQ(3, objects.GetSize()) << "not only the last object";
  EXPECT_EQ("a", Text(objects.Get(0).GetNode()));
  EXPECT_EQ("c", Text(objects.Get(2).GetNode()));
}

TEST_F(VariantConversion, FromJavaArrayReadsServerNodesAsBaseObjects) {
  CTolvexBaseObject invalid;
  // An invalid source gives an empty array and costs no request.
  int mark = Mark();
  EXPECT_EQ(0, CVariantArray::FromJavaArray(invalid).GetSize());
  EXPECT_TRUE(Since(mark).empty());

  const CServerNode server = New<CServerNode>("net.vyr.Tolvex.ServerNode", "host");
  CObjectArray servers;
  servers.Add(server);
  CTolvexBaseObject javaArray = CTolvexBaseObject::CreateArray(servers, CStringVariant(""));
  ASSERT_TRUE(javaArray.IsValid()) << m_main->GetLastError();
  const CVariantArray back = CVariantArray::FromJavaArray(javaArray);
  ASSERT_EQ(1, back.GetSize());
  // The array reader gives a server node as a plain base object, whereas JavaObjectToVariant
  // reports eServerNode for the same class in the last test of this fixture.
  EXPECT_EQ(eBaseObject, back.Get(0).GetType());
  // Equal object ids show that the element is the very remote object that was put in, not another
  // one that looks like it.
  EXPECT_EQ(ObjectIdOf(server), ObjectIdOf(back.Get(0).GetTolvexBaseObject()));
}

TEST_F(VariantConversion, AListRoundTripsThroughTheBridgeAndSharesNoStorage) {
  CVariantPair pair;
  pair.SetFirst(CVariant("k"));
  pair.SetSecond(CVariant(2));
  CVariantArray nested;
  nested.Add(5);
  CVariantArray array;
  array.Add(true);
  array.Add(-3);
  // This is -8589934592, below the 32-bit range. It is written as a product because shifting a
  // negative number left is undefined before C++20.
  array.Add(std::int64_t{-1} * (std::int64_t{1} << 33));
  // Two UTF-8 bytes for one character show whether the text survives beyond ASCII. The escape ends
  // before the "x", which is not a hexadecimal digit.
  array.Add("t\xC3\xA9xt");
  array.Add(CVariant(New<CNode>("net.vyr.Tolvex.Node", "n")));
  array.Add(CVariant(nested));
  array.Add(CVariant(pair));
  // Adds a void element, the eighth. It keeps its place in the list, so the size read back is 8
  // and not 7.
  array.Add();
  const int mark = Mark();
  CTolvexBaseObject list = array.ToJavaList();
  ASSERT_TRUE(list.IsValid()) << m_main->GetLastError();
  // The whole list, nested values included, goes over in one call, while ToJavaArray makes and
  // stores its elements one at a time.
  EXPECT_THAT(CallsSince(mark), ElementsAre("variantArrayToJavaList"));

  const CVariantArray back = CVariantArray::FromJavaList(list);
  ASSERT_EQ(8, back.GetSize()) << m_main->GetLastError();
  // Compares the bodies behind the two arrays: the one read back has its own and is not a second
  // handle to the source.
  EXPECT_NE(VariantArrayAccess::Body(back), VariantArrayAccess::Body(array));
  EXPECT_TRUE(back.Get(0).GetBool());
  EXPECT_EQ(-3, back.Get(1).GetInt());
  EXPECT_EQ(std::int64_t{-1} * (std::int64_t{1} << 33), back.Get(2).GetInt64());
  EXPECT_EQ("t\xC3\xA9xt", Utf8(back.Get(3).GetString()));
  ASSERT_EQ(eNode, back.Get(4).GetType());
  EXPECT_EQ("n", Text(back.Get(4).GetNode()));
  ASSERT_EQ(eVariantArray, back.Get(5).GetType());
  EXPECT_EQ(5, back.Get(5).GetVariantArray().Get(0).GetInt());
  ASSERT_EQ(eVariantPair, back.Get(6).GetType());
  EXPECT_EQ("k", Utf8(back.Get(6).GetVariantPair().GetFirst().GetString()));
  EXPECT_EQ(eBaseObject, back.Get(7).GetType()) << "a void element comes back as no object";

  CTolvexBaseObject invalid;
  EXPECT_EQ(0, CVariantArray::FromJavaList(invalid).GetSize());
}

TEST_F(VariantConversion, GetObjectMakesOnlyWhatIsNotRemoteAlready) {
  CVariant number(41);
  int mark = Mark();
  CTolvexBaseObject boxed = number.GetObject();
  // An int has no remote object yet, so exactly one is made for it.
  EXPECT_THAT(CallsSince(mark), ElementsAre("new java.lang.Integer"));
  EXPECT_EQ("41", Text(boxed));

  const CNode node = New<CNode>("net.vyr.Tolvex.Node", "n");
  CVariant nodeValue(node);
  mark = Mark();
  const CTolvexBaseObject same = nodeValue.GetObject();
  EXPECT_TRUE(Since(mark).empty()) << "the node's own object, nothing new";
  EXPECT_EQ(ObjectIdOf(node), ObjectIdOf(same));

  // A moniker, which ends ToJavaArray with 308, simply gives an invalid object here, as do the
  // void value and the time. None of the three sends a request.
  for (CVariant none : {CVariant(New<CObjectMoniker>("net.vyr.Tolvex.ref.ObjectMoniker", "m")),
                        CVariant(), CVariant(CInt64Time())}) {
    mark = Mark();
    CTolvexBaseObject nothing = none.GetObject();
    EXPECT_FALSE(nothing.IsValid());
    EXPECT_TRUE(Since(mark).empty());
  }

  CVariantArray array;
  array.Add("a");
  CVariant listValue(array);
  // The text has the form of a Java list. A Java array would print its type and hash code instead,
  // so a variant array is turned into a list here.
  EXPECT_EQ("[a]", Text(listValue.GetObject()));
}

TEST_F(VariantConversion, BeanPropertiesGoThroughTheConverter) {
  // The probe starts with "before", so reading "after" below proves that the setter reached the
  // remote object.
  CTolvexBaseObject probe = New<CTolvexBaseObject>("zembrix.refbridge.testing.Probe", "before");
  probe.SetBeanProperty(CStringVariant("text"), CVariant("after"));
  EXPECT_EQ(0, m_main->GetLastError());
  const CVariant text = probe.GetBeanProperty(CStringVariant("text"));
  ASSERT_EQ(eString, text.GetType());
  EXPECT_EQ("after", Utf8(text.GetString()));

  CTolvexBaseObject list = CTolvexBaseObject::CreateObject(CStringVariant("java.util.ArrayList"));
  // ArrayList has no getter of that name. By the bean convention for booleans the property is read
  // through isEmpty(), which is true for the new list.
  const CVariant empty = list.GetBeanProperty(CStringVariant("empty"));
  EXPECT_EQ(eBool, empty.GetType());
  EXPECT_TRUE(empty.GetBool());
  // An unknown property gives a void variant.
  EXPECT_EQ(eNone, probe.GetBeanProperty(CStringVariant("nothingHere")).GetType());
}

TEST_F(VariantConversion, CreatorsTakeAtMostNineArgumentsFromTheArray) {
  CVariantArray text;
  text.Add("abc");
  // With three arguments the second is the signature of a constructor. The call with four
  // arguments further down names a static method before the signature.
  CTolvexBaseObject builder = CTolvexBaseObject::CreateObject(
      CStringVariant("java.lang.StringBuilder"), CStringVariant("T"), text);
  EXPECT_EQ("abc", Text(builder));

  CVariantArray five;
  five.Add(5);
  CTolvexBaseObject boxed = CTolvexBaseObject::CreateObject(
      CStringVariant("java.lang.Integer"), CStringVariant("valueOf"), CStringVariant("I"), five);
  EXPECT_EQ("5", Text(boxed));

  CVariantArray twelve;
  // The values are 0 to 11. Nine are sent, so arg1 holds 0, arg9 holds 8, and 9, 10 and 11 are
  // left out.
  for (int i = 0; i < 12; ++i) twelve.Add(i);
  const int mark = Mark();
  CTolvexBaseObject refused = CTolvexBaseObject::CreateObject(
      CStringVariant("java.util.ArrayList"), CStringVariant("IIIIIIIII"), twelve);
  // ArrayList has no constructor with nine ints, so the creation has to fail. The request was
  // still recorded, and its arguments are what the checks below look at.
  EXPECT_FALSE(refused.IsValid()) << "no such constructor";
  // The vector has to outlive the pointer taken into it below. If several creations were recorded,
  // the last one is kept.
  const std::vector<zembrix::refbridge::ReceivedCommand> received = Since(mark);
  const zembrix::refbridge::ReceivedCommand* command = nullptr;
  for (const auto& c : received) {
    if (c.opcode == "newobject") command = &c;
  }
  ASSERT_NE(nullptr, command);
  EXPECT_EQ("8", Arg(*command, "arg9"));
  EXPECT_EQ("", Arg(*command, "arg10"));

  CObjectArray projects;
  // An empty array has no element to tell its type from, so the type is set directly. The class of
  // the created Java array follows from it.
  ObjectArrayAccess::SetType(projects, eProjectNode);
  CTolvexBaseObject array = CTolvexBaseObject::CreateArray(projects, CStringVariant(""));
  ASSERT_TRUE(array.IsValid()) << m_main->GetLastError();
  EXPECT_EQ("[Lnet.vyr.Tolvex.ProjectNode;", Utf8(array.GetJavaClassPath()));
  EXPECT_EQ(0, CVariantArray::FromJavaArray(array).GetSize());
}

TEST_F(VariantConversion, TheConverterAsksTheBridgeWhatAnObjectIs) {
  CObjectArray noStrings;
  CTolvexBaseObject stringArray =
      CTolvexBaseObject::CreateArray(noStrings, CStringVariant("java.lang.String"));
  // The same single int is sent as a Java array and as a list, and both are expected to be
  // recognised as a variant array.
  CVariantArray items;
  items.Add(4);
  CTolvexBaseObject objectArray = items.ToJavaArray();
  CTolvexBaseObject list = items.ToJavaList();
  struct Row {
    const char* what;
    CJObjectPtr handle;
    eQRKObjectType code;
  };
  const Row rows[] = {
      {"string", NewRemote("java.lang.String", "hello"), eString},
      {"node", NewRemote("net.vyr.Tolvex.Node", "n"), eNode},
      {"project", NewRemote("net.vyr.Tolvex.ProjectNode", "p"), eProjectNode},
      {"server", NewRemote("net.vyr.Tolvex.ServerNode", "s"), eServerNode},
      {"String[]", ProxyAccess::Handle(stringArray), eStringArray},
      {"Object[]", ProxyAccess::Handle(objectArray), eVariantArray},
      {"list", ProxyAccess::Handle(list), eVariantArray},
      {"other object", NewRemote("java.lang.StringBuilder", "b"), eBaseObject},
      {"no object id", CJObjectPtr(0, 1, 0), eNone},
  };
  CAutoConnection connection;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The converter is called directly here, so its internal exceptions reach the test. Catching
    // them for each row lets the remaining rows run, and the trace names the row that failed.
    try {
      const CVariant value = JavaObjectToVariant(connection.GetConnection(), row.handle);
      EXPECT_EQ(row.code, value.GetType());
    } catch (const CVyrInternalExceptionBase& e) {
      ADD_FAILURE() << "code " << e.GetCode() << " " << Utf8(CStringVariant(e.GetLocation().GetText()));
    }
  }
  // These reads pick rows by position, 0 for the string and 6 for the list, so a row inserted
  // further up would shift them.
  EXPECT_EQ("hello", Utf8(JavaObjectToVariant(connection.GetConnection(), rows[0].handle).GetString()));
  EXPECT_EQ(4, JavaObjectToVariant(connection.GetConnection(), rows[6].handle)
                   .GetVariantArray()
                   .Get(0)
                   .GetInt());
}

}  // namespace
}  // namespace vyrqrk::testing
