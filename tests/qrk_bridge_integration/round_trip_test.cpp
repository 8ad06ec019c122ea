// The bridge command protocol against the reference bridge, a Java program with a codec of its
// own: connect, session, static and instance calls with every argument kind and return letter,
// object creation, instance tests, exception answers, callbacks, notifications and broken
// answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CVyrBSTR.h"
#include "qrk/bridge/CBulkReleaseManager.h"
#include "qrk/bridge/CINT64Array.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/runtime/CVyrConnection.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/CVyrInternalException.h"
#include "qrk/runtime/CVyrJniEventListener.h"
#include "qrk/runtime/CVyrRefManager.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"
#include "tests/refbridge/BridgeSuite.h"
#include "tests/refbridge/RefBridge.h"

namespace {

using namespace vyrqrk;
using zembrix::refbridge::BridgeSuite;
using zembrix::refbridge::RefBridge;
using zembrix::refbridge::Steps;

// Commands name this Java class by its full dotted name; a method called on it must match the Java
// side in both name and signature letters.
constexpr const char* kProbe = "zembrix.refbridge.testing.Probe";

// GetBufferUTF8 is called on a local copy because the parameter is const. The std::string is built
// before that copy is destroyed. A null buffer becomes an empty string, so a null text and an
// empty one compare equal here.
std::string Narrow(const CStringVariant& text) {
  CStringVariant copy(text);
  const char* utf8 = copy.GetBufferUTF8(nullptr);
  return utf8 == nullptr ? std::string() : utf8;
}

// Runs the statement and turns its outcome into a number: 0 when nothing is thrown, otherwise the
// code of the internal exception. An exception of another family is not caught and fails the test
// that called it.
template <class F>
std::int32_t CodeOf(F&& statement) {
  try {
    statement();
  } catch (const CVyrInternalExceptionBase& e) {
    return e.GetCode();
  }
  return 0;
}

// Gives each test a reference manager and one open command connection to the shared bridge. Tests
// read the bridge's log and object list through s_bridge, and read the current session id from the
// reference manager.
class RoundTrip : public BridgeSuite {
 protected:
  void SetUp() override {
    BridgeSuite::SetUp();
    // A skipped suite leaves both members null. GoogleTest still runs TearDown after a skip, which
    // is why the null check stands there.
    if (IsSkipped()) return;
    m_refManager = new CVyrRefManager();
    // The fixture holds this one reference and gives it back in TearDown; the manager is never
    // deleted directly.
    m_refManager->AddRef();
    m_connection = Connect();
  }
  void TearDown() override {
    // The connection was built on the reference manager's pointer, so it goes first, while the
    // fixture's reference still keeps the manager alive.
    m_connection.reset();
    if (m_refManager != nullptr) m_refManager->Release();
  }

  // Opens a further connection with an id of its own, the first being 1. It also overwrites the
  // session id in the shared reference manager, so after a second call the manager names the
  // session of the newest connection.
  std::unique_ptr<CVyrConnection> Connect() {
    auto connection = std::make_unique<CVyrConnection>(
        m_refManager, ++m_nextId, Vyr::CVyrBSTR(RefBridge::Host()), s_bridge->Port());
    connection->SetConnectionType(CVyrConnection::kCommandConnection);
    m_refManager->SetSessionId(connection->GetSession());
    return connection;
  }

  // A static call of the probe class converted by the letter.
  template <class T>
  T Static(char letter, const char* method, const char* signature,
           std::initializer_list<const CVyrJniVariant*> args = {}) {
    // Ten slots bound the number of arguments. Slots left unused stay null, and the first null
    // ends the list: with two arguments, slots 0 and 1 are filled and slot 2 ends them.
    const CVyrJniVariant* list[10] = {};
    int i = 0;
    for (const CVyrJniVariant* arg : args) list[i++] = arg;
    CJQRKResultPtr result =
        CJQRKCommand_ExecStaticMethod(kProbe, 0, method, signature, list).Execute(m_connection.get());
    T out{};
    // Nothing here ties T to the letter, so the caller must pair them, for example 'S' with
    // std::int16_t or 'A' with CINT64Array*. An answer that is not a value gives a null pointer
    // from the cast.
    m_connection->ConvertResult(letter, dynamic_cast<const CJQRKResult_Value*>(result.get()), &out);
    return out;
  }
  // The instance counterpart of Static: the object reference takes the place of the class name.
  // The target is dereferenced without a check, so it must hold an object.
  template <class T>
  T Call(const CJObjectPtr& target, char letter, const char* method, const char* signature,
         std::initializer_list<const CVyrJniVariant*> args = {}) {
    const CVyrJniVariant* list[10] = {};
    int i = 0;
    for (const CVyrJniVariant* arg : args) list[i++] = arg;
    CJQRKResultPtr result = CJQRKCommand_ExecMethod(*target.GetJObjectRef(), method, signature, list)
                                .Execute(m_connection.get());
    T out{};
    m_connection->ConvertResult(letter, dynamic_cast<const CJQRKResult_Value*>(result.get()), &out);
    return out;
  }

  CVyrRefManager* m_refManager = nullptr;
  std::unique_ptr<CVyrConnection> m_connection;
  // Raised before each use, so no two connections of one test share an id.
  int m_nextId = 0;
};

// The fixture has already connected by the time the body runs, so the log must open with its two
// commands in this order: connect, then the session request.
TEST_F(RoundTrip, ConnectAndSession) {
  EXPECT_EQ(s_bridge->Session(), m_refManager->GetSessionId());
  // The last session id is asked of the class and not of this connection, hence a bound and not an
  // equality.
  EXPECT_LE(m_refManager->GetSessionId(), CVyrConnection::GetLastSessionId());
  const auto received = s_bridge->Received();
  ASSERT_LE(2u, received.size());
  EXPECT_EQ("connect", received[0].opcode);
  EXPECT_EQ(0xCEC6E6EDFA804915ULL, received[0].packetClassId);
  EXPECT_EQ("getsession", received[1].opcode);
  ASSERT_NE(nullptr, received[1].Find("request"));
  EXPECT_EQ("get", received[1].Find("request")->value);
}

TEST_F(RoundTrip, StaticCallsWithEveryReturnLetter) {
  // The values are picked to expose narrowing: 1 << 40 does not fit in 32 bits, and the text has
  // two characters in three UTF-8 bytes.
  CVyrJniVariant yes(true), three(std::int32_t{3}), big(std::int64_t{1} << 40), text("h\xC3\xA9");
  CVyrJniVariant ab("ab"), cd("cd"), seven(std::int64_t{7}), twoHundred(std::int32_t{200});
  // A void call has no value to compare, so success is shown by the absence of an exception.
  EXPECT_EQ(0, CodeOf([&] { Static<int>('V', "nothing", ""); }));
  EXPECT_FALSE(Static<bool>('Z', "negate", "Z", {&yes}));
  EXPECT_EQ(4, Static<std::int32_t>('I', "plusOne", "I", {&three}));
  EXPECT_EQ((std::int64_t{1} << 40) + 1, Static<std::int64_t>('J', "plusOne", "J", {&big}));
  // 200 is above 127, the top of Java's signed byte. Its eight bits are 0xC8, which read as
  // unsigned give 200 again; the 16-bit case below holds 200 without wrapping.
  EXPECT_EQ(200, Static<std::uint8_t>('B', "toByte", "I", {&twoHundred}));
  EXPECT_EQ(200, Static<std::int16_t>('S', "toShort", "I", {&twoHundred}));
  EXPECT_EQ("abcd", Narrow(Static<CStringVariant>('T', "concat", "TT", {&ab, &cd})));
  EXPECT_EQ(u'h', Static<char16_t>('C', "firstChar", "T", {&text}));
  // Half of 7 is 3.5, which both floating-point widths hold exactly.
  EXPECT_DOUBLE_EQ(3.5, Static<double>('D', "half", "J", {&seven}));
  EXPECT_FLOAT_EQ(3.5f, Static<float>('F', "halfF", "J", {&seven}));
  CINT64Array* range = Static<CINT64Array*>('A', "range", "I", {&three});
  ASSERT_NE(nullptr, range);
  EXPECT_EQ((std::vector<std::int64_t>{0, 1, 2}), range->GetValues());
  // An 'A' result is a heap array that belongs to the caller, so it is deleted here.
  delete range;
  CJObjectPtr made = Static<CJObjectPtr>('L', "make", "T", {&text});
  ASSERT_TRUE(made.IsValid());
  // An object that comes back from a call must carry the current session, since its later release
  // is recorded under that session.
  EXPECT_EQ(m_refManager->GetSessionId(), made->GetSessionId());
  EXPECT_EQ("h\xC3\xA9", Narrow(Call<CStringVariant>(made, 'T', "getText", "")));
}

TEST_F(RoundTrip, EveryArgumentKind) {
  // Seed places the object on the bridge directly, so its id has to be wrapped by hand with the
  // current session and project 0.
  const std::int64_t id = s_bridge->Seed("java.lang.String", "s");
  CJObjectPtr seeded(id, m_refManager->GetSessionId(), 0);
  CVyrJniVariant flag(true), number(std::int32_t{3}), big(std::int64_t{4}), text("x"),
      object(seeded);
  // The signature has one entry per argument in the same order: Z, I, J and T are single letters,
  // while an object is written as L, the class name and a semicolon.
  EXPECT_EQ("Z=true,I=3,J=4,T=x,L=java.lang.String:s",
            Narrow(Static<CStringVariant>('T', "all", "ZIJTLjava.lang.Object;",
                                          {&flag, &number, &big, &text, &object})));
  // The null kind travels as a null object: it must be passed with an explicit count, since in
  // a list it ends the arguments.
  CVyrJniVariant nothing;
  const CVyrJniVariant* args[] = {&nothing};
  // Replaces the sending step of a static call, so that the argument count is given outright and
  // not found by looking for the end of a list. It keeps only the pointer to the argument array,
  // which must outlive Execute.
  struct Describe : CJQRKCommand_ExecStaticMethod {
    Describe(const CVyrJniVariant* const* a)
        : CJQRKCommand_ExecStaticMethod(kProbe, 0, "describe", "Ljava.lang.Object;", nullptr),
          m_args(a) {}
    void ExecuteCommand(CVyrConnection* c) override {
      static const char* const names[] = {"projectid", "classname", "methodname", "signature",
                                          "arg1"};
      const CVyrJniVariant p(std::int64_t{0}), k(kProbe), m("describe"),
          s("Ljava.lang.Object;");
      // Runs parallel to names: entry i is sent under names[i]. The fifth entry is the null
      // variant, sent as arg1, and the count of 5 makes sure it is written.
      const CVyrJniVariant* all[] = {&p, &k, &m, &s, m_args[0]};
      ExecuteCommandArgs(c, 5, names, all);
    }
    const CVyrJniVariant* const* m_args;
  } describe(args);
  CJQRKResultPtr result = describe.Execute(m_connection.get());
  CStringVariant answer;
  m_connection->ConvertResult('T', dynamic_cast<const CJQRKResult_Value*>(result.get()), &answer);
  EXPECT_EQ("null", Narrow(answer));

  CFastArray<ObjectInfo> infos;
  infos.Add(ObjectInfo{});
  infos.Add(ObjectInfo{});
  CVyrJniVariant list(&infos);
  EXPECT_EQ(2, Static<std::int32_t>('I', "countInfos",
                                    "Anet.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;",
                                    {&list}));
  const auto received = s_bridge->Received();
  // The call just made is the last command in the log, so its arg1 shows the type name under which
  // an object info list travels.
  ASSERT_FALSE(received.empty());
  ASSERT_NE(nullptr, received.back().Find("arg1"));
  EXPECT_EQ("objinfo", received.back().Find("arg1")->type);
}

TEST_F(RoundTrip, InstanceCallsWithEveryArgumentKindAndReturnLetter) {
  CVyrJniVariant abc("abc");
  CJObjectPtr probe = m_connection->NewObject(kProbe, "T", abc);
  const std::int64_t id = s_bridge->Seed("java.lang.String", "s");
  CJObjectPtr seeded(id, m_refManager->GetSessionId(), 0);
  // False and negative numbers complement the static test, which sends true and positive ones; a
  // lost sign would show in the answer text.
  CVyrJniVariant flag(false), number(std::int32_t{-2}), big(std::int64_t{-5}), text("y"),
      object(seeded), one(std::int32_t{1});
  EXPECT_EQ("abc:Z=false,I=-2,J=-5,T=y,L=java.lang.String:s",
            Narrow(Call<CStringVariant>(probe, 'T', "mix", "ZIJTLjava.lang.Object;",
                                        {&flag, &number, &big, &text, &object})));
  CFastArray<ObjectInfo> infos;
  infos.Add(ObjectInfo{});
  CVyrJniVariant list(&infos);
  EXPECT_EQ(4, Call<std::int32_t>(probe, 'I', "countInfosOf",
                                  "Anet.vyr.console.qrk.hppObjects.QRKHPPObjectInfoArray;", {&list}));
  EXPECT_FALSE(Call<bool>(probe, 'Z', "isEmpty", ""));
  EXPECT_EQ(3, Call<std::int64_t>(probe, 'J', "longLength", ""));
  // Index 1 of "abc" is 'b', both as a byte and as a character. The length of 3 gives the 1.5
  // expected from the two halving calls.
  EXPECT_EQ('b', Call<std::uint8_t>(probe, 'B', "byteAt", "I", {&one}));
  EXPECT_EQ(3, Call<std::int16_t>(probe, 'S', "shortLength", ""));
  EXPECT_EQ(u'b', Call<char16_t>(probe, 'C', "charAt", "I", {&one}));
  EXPECT_DOUBLE_EQ(1.5, Call<double>(probe, 'D', "halfLength", ""));
  EXPECT_FLOAT_EQ(1.5f, Call<float>(probe, 'F', "halfLengthF", ""));
  CINT64Array* codes = Call<CINT64Array*>(probe, 'A', "codes", "");
  ASSERT_NE(nullptr, codes);
  EXPECT_EQ((std::vector<std::int64_t>{'a', 'b', 'c'}), codes->GetValues());
  delete codes;
  CJObjectPtr twin = Call<CJObjectPtr>(probe, 'L', "twin", "");
  ASSERT_TRUE(twin.IsValid());
  // Reading the text through the new handle shows that twin refers to a different object from
  // probe, whose text is "abc".
  EXPECT_EQ("abcabc", Narrow(Call<CStringVariant>(twin, 'T', "getText", "")));
}

TEST_F(RoundTrip, ObjectCreationInstanceCallsFieldsAndInstanceTest) {
  CVyrJniVariant hello("hello");
  CJObjectPtr probe = m_connection->NewObject(kProbe, "T", hello);
  ASSERT_TRUE(probe.IsValid());
  EXPECT_EQ(5, Call<std::int32_t>(probe, 'I', "length", ""));
  CVyrJniVariant world("world!");
  EXPECT_EQ(0, CodeOf([&] { Call<int>(probe, 'V', "setText", "T", {&world}); }));
  EXPECT_EQ("world!", Narrow(Call<CStringVariant>(probe, 'T', "getText", "")));
  EXPECT_TRUE(m_connection->InstanceOf(probe, kProbe));
  EXPECT_TRUE(m_connection->InstanceOf(probe, "java.lang.Object"));
  // The negative case: without it, an instance test that answered true to everything would pass.
  EXPECT_FALSE(m_connection->InstanceOf(probe, "java.lang.String"));

  CVyrJniVariant count(std::int32_t{42});
  // Setting a field takes project and object id as separate numbers, while reading it takes the
  // object reference; 42 coming back shows that both address the same object.
  CJQRKCommand_SetField(0, probe->GetObjectId(), "count", count).Execute(m_connection.get());
  CJQRKResultPtr field =
      CJQRKCommand_GetField(*probe.GetJObjectRef(), "count").Execute(m_connection.get());
  std::int32_t value = 0;
  m_connection->ConvertResult('I', dynamic_cast<const CJQRKResult_Value*>(field.get()), &value);
  EXPECT_EQ(42, value);

  // A standard Java class works as it is.
  CVyrJniVariant abc("abc");
  CJObjectPtr string = m_connection->NewObject("java.lang.String", "T", abc);
  EXPECT_EQ(3, Call<std::int32_t>(string, 'I', "length", ""));
}

TEST_F(RoundTrip, StaticFieldsReferenceCountsAndDebug) {
  CVyrJniVariant text("kept");
  EXPECT_TRUE(CJQRKCommand_SetStaticField(kProbe, "lastText", text).Execute(m_connection.get())->IsValue());
  CJQRKResultPtr field = CJQRKCommand_GetStaticField(kProbe, "lastText").Execute(m_connection.get());
  CStringVariant value;
  m_connection->ConvertResult('T', static_cast<const CJQRKResult_Value*>(field.get()), &value);
  EXPECT_EQ("kept", Narrow(value));

  CJObjectPtr probe = m_connection->NewObject(kProbe);
  // Reads the bridge's object list afresh at each call. It gives -1 when the object is no longer
  // there, so a vanished object is not mistaken for one with a count of 0.
  const auto count = [&] {
    for (const auto& object : s_bridge->Objects()) {
      if (object.objectId == probe->GetObjectId()) return object.refCount;
    }
    return std::int64_t{-1};
  };
  // The count is compared with this starting value, so the test does not depend on how many
  // references creation leaves. The release below balances the added reference, and probe's own
  // stays intact.
  const std::int64_t before = count();
  CJQRKCommand_AddRef(probe->GetProjectId(), probe->GetObjectId()).Execute(m_connection.get());
  EXPECT_EQ(before + 1, count());
  CJQRKCommand_Release(probe->GetProjectId(), probe->GetObjectId()).Execute(m_connection.get());
  EXPECT_EQ(before, count());
  EXPECT_TRUE(CJQRKCommand_Debug().Execute(m_connection.get())->IsValue());
}

TEST_F(RoundTrip, StreamedWriteReachesTheObject) {
  CVyrJniVariant empty("");
  CJObjectPtr probe = m_connection->NewObject(kProbe, "T", empty);
  const char block[] = "streamed bytes";
  // The length is 14, the characters of the text without the closing zero that the array also
  // holds. A wrong length would show in the text read back, or put the next command out of step.
  CJQRKResultPtr result =
      CJQRKCommand_ExecStream(*probe.GetJObjectRef(), block, 14).Execute(m_connection.get());
  EXPECT_TRUE(result->IsValue());
  EXPECT_EQ("streamed bytes", Narrow(Call<CStringVariant>(probe, 'T', "getText", "")));
  // The connection is in step after the raw block.
  EXPECT_EQ(14, Call<std::int32_t>(probe, 'I', "length", ""));
}

TEST_F(RoundTrip, ExceptionAnswersSelectTheExceptionClassByJavaName) {
  CVyrExceptionHandler* handler = CVyrExceptionHandler::CreateInstance(false, CStringVariant(""), 3);
  handler->EnableExceptions(true);
  CVyrJniVariant cls("java.lang.IllegalStateException"), msg("boom");
  try {
    Static<int>('V', "fail", "TT", {&cls, &msg});
    ADD_FAILURE() << "no exception";
  } catch (const CVyrInternalJavaException& e) {
    EXPECT_EQ(537, e.GetCode());
    EXPECT_EQ("boom", Narrow(e.GetMessage()));
    try {
      // Mapping ends by throwing the public exception class chosen for the Java name, so the line
      // after it is reached only on failure.
      handler->MapInternalJavaException(e);
      ADD_FAILURE() << "not thrown";
    } catch (const CIllegalStateException& mapped) {
      EXPECT_EQ(537, mapped.GetErrorCode());
      EXPECT_EQ("java.lang.IllegalStateException", Narrow(mapped.GetClassPath()));
    }
  }
  // The script replaces the answer to the next static call, so the harmless method "nothing"
  // appears to fail. The extra value=17 must arrive as the internal exception's value and then as
  // the server error code.
  s_bridge->Script("execstatic", Steps().Exception("net.vyr.Tolvex.AuthentificationFailedException",
                                                   "no entry", {"value=17"}));
  try {
    Static<int>('V', "nothing", "");
    ADD_FAILURE() << "no exception";
  } catch (const CVyrInternalJavaException& e) {
    EXPECT_EQ(508, e.GetCode());
    EXPECT_EQ(17, e.GetValue());
    try {
      handler->MapInternalJavaException(e);
    } catch (const CAuthenticationFailedException& mapped) {
      EXPECT_EQ(17, mapped.GetServerErrorCode());
    }
  }
  // The connection stays in step after an exception answer.
  CVyrJniVariant three(std::int32_t{3});
  EXPECT_EQ(4, Static<std::int32_t>('I', "plusOne", "I", {&three}));
  // The handler is a shared instance, so it is removed before another test creates its own.
  CVyrExceptionHandler::DeleteInstance();
}

// A function template, so that its address can stand in a table row. The cast is made on a pointer
// and yields null on a mismatch instead of throwing. Derived classes match too, which is why the
// error code is checked as well.
template <class E>
bool IsA(const CVyrException& e) {
  return dynamic_cast<const E*>(&e) != nullptr;
}

TEST_F(RoundTrip, ExceptionClassTableOverTheWire) {
  struct Row {
    const char* javaClass;
    std::int32_t code;
    bool (*isExpected)(const CVyrException&);
    std::int32_t instance;
  };
  // The last two rows cover the general class: NoSuchElementException has its own code, 518, but
  // maps to CJavaException, and a class name unknown to the table gets 500.
  const Row rows[] = {
      {"net.vyr.console.qrk.InvalidObjectIdException", 533, &IsA<CInvalidObjectIdException>, 2},
      {"net.vyr.Tolvex.PropertyTypeException", 506, &IsA<CPropertyTypeException>, 2},
      {"net.vyr.Tolvex.MergeRequiredException", 510, &IsA<CMergeRequiredException>, 1},
      {"net.vyr.Tolvex.ServerCommandFailedException", 507, &IsA<CServerCommandFailedException>, 1},
      {"net.vyr.Tolvex.SingleOperationVetoException", 516, &IsA<CSingleOperationVetoException>, 2},
      {"java.lang.NullPointerException", 519, &IsA<CNullPointerException>, 2},
      {"java.lang.reflect.InvocationTargetException", 525, &IsA<CInvocationTargetException>, 2},
      {"java.util.NoSuchElementException", 518, &IsA<CJavaException>, 2},
      {"com.example.SomethingElse", 500, &IsA<CJavaException>, 2},
  };
  CVyrExceptionHandler* handler = CVyrExceptionHandler::CreateInstance(false, CStringVariant(""), 3);
  handler->EnableExceptions(true);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.javaClass);
    // Scripted once per row, just before the call that uses it up, so that each call gets its own
    // row's exception.
    s_bridge->Script("execstatic", Steps().Exception(row.javaClass, "failed"));
    try {
      Static<int>('V', "nothing", "");
      ADD_FAILURE() << "no exception";
    } catch (const CVyrInternalJavaException& e) {
      EXPECT_EQ(row.code, e.GetCode());
      try {
        handler->MapInternalJavaException(e);
        ADD_FAILURE() << "not thrown";
      } catch (const CVyrException& mapped) {
        EXPECT_TRUE(row.isExpected(mapped));
        EXPECT_EQ(row.code, mapped.GetErrorCode());
        EXPECT_EQ(row.instance, mapped.GetThrowingInstance());
      }
    }
  }
  CVyrExceptionHandler::DeleteInstance();
}

// Records what a callback delivers and returns an answer the test chooses. The event is
// dereferenced, so a callback scripted for this listener needs a real event object.
class CountingListener : public CVyrJniEventListener {
 public:
  using CVyrJniEventListener::CVyrJniEventListener;
  std::int32_t OnOperationFinished(jobject* event, CVyrConnection* connection) override {
    lastEvent = event->GetObjectId();
    ++calls;
    // Runs after the call is recorded and before the answer is returned, so a command sent from
    // here travels while the bridge still waits for the callback's answer.
    if (during) during(connection);
    return answer;
  }
  std::function<void(CVyrConnection*)> during;  // a nested call made from inside the callback
  // The sign selects the reply: 0 or more is sent as respvalue, a negative number as respexcep.
  std::int32_t answer = 0;
  std::int64_t lastEvent = 0;
  int calls = 0;
};

TEST_F(RoundTrip, CallbacksAreAnsweredWhileTheOuterCallWaits) {
  auto* listener = new CountingListener(m_connection.get());  // owned by the reference manager
  ASSERT_NE(0, listener->GetObjectId());
  for (std::int32_t answer : {3, -4}) {
    listener->answer = answer;
    // Both scripts wait for their own opcode, so creating the probe in between, which is a
    // newobject command, does not use them up.
    s_bridge->Script("execmethod", Steps().Callback(listener->GetObjectId(), 3, 55));
    s_bridge->Script("execstatic", Steps().Callback(listener->GetObjectId(), 3, 56));
    CVyrJniVariant hello("hello");
    CJObjectPtr probe = m_connection->NewObject(kProbe, "T", hello);
    EXPECT_EQ(5, Call<std::int32_t>(probe, 'I', "length", ""));
    EXPECT_EQ(55, listener->lastEvent);
    CVyrJniVariant three(std::int32_t{3});
    EXPECT_EQ(4, Static<std::int32_t>('I', "plusOne", "I", {&three}));
    EXPECT_EQ(56, listener->lastEvent);
    const char* expected = answer >= 0 ? "respvalue" : "respexcep";
    int answers = 0;
    for (const auto& command : s_bridge->Received()) {
      if (command.opcode != expected) continue;
      ++answers;
      ASSERT_NE(nullptr, command.Find("value"));
      EXPECT_EQ(std::to_string(answer), command.Find("value")->value);
    }
    // Each round makes two scripted calls with one callback each, so two replies carry this
    // round's answer; over the two rounds the listener is called four times.
    EXPECT_EQ(2, answers);
    s_bridge->Clear();
  }
  EXPECT_EQ(4, listener->calls);
}

TEST_F(RoundTrip, CallbackDuringACommandThatTakesNoneFailsAndTheConnectionIsDropped) {
  auto* listener = new CountingListener(m_connection.get());
  s_bridge->Script("newobject", Steps().Callback(listener->GetObjectId(), 3, 1));
  // The listener does run, but newobject takes no callbacks, so the call fails with 318. The
  // connection is then marked out of step, and the next command on it fails with 207.
  EXPECT_EQ(318, CodeOf([&] { m_connection->NewObject(kProbe); }));
  EXPECT_EQ(1, listener->calls);
  EXPECT_TRUE(m_connection->IsOutOfStep());
  EXPECT_EQ(207, CodeOf([&] { m_connection->NewObject(kProbe); }));
}

TEST_F(RoundTrip, NotificationsAreAcknowledged) {
  // This test registers no listener, and event 0 names no object; both notifications must be
  // acknowledged nonetheless, or the bridge would not go on to the real answer.
  s_bridge->Script("execmethod", Steps().Notify(7, 11, 0).Notify(7, 21, 0));
  CVyrJniVariant hello("hello");
  CJObjectPtr probe = m_connection->NewObject(kProbe, "T", hello);
  EXPECT_EQ(5, Call<std::int32_t>(probe, 'I', "length", ""));
  int acks = 0;
  for (const auto& command : s_bridge->Received()) acks += command.opcode == "ack" ? 1 : 0;
  EXPECT_EQ(2, acks);
}

TEST_F(RoundTrip, ANotificationDuringANestedCallIsAcknowledgedByThatCall) {
  auto* listener = new CountingListener(m_connection.get());
  CVyrJniVariant hello("hello");
  CJObjectPtr probe = m_connection->NewObject(kProbe, "T", hello);
  std::int32_t nested = 0;
  // The nested call uses the same connection as the outer one. The captured locals must stay alive
  // until the outer call returns, because the lambda runs inside it.
  listener->during = [&](CVyrConnection*) { nested = Call<std::int32_t>(probe, 'I', "length", ""); };
  // Drops the connect and newobject entries, so the order checked below starts with the outer
  // call.
  s_bridge->Clear();
  s_bridge->Script("execstatic", Steps().Callback(listener->GetObjectId(), 3, 9));
  s_bridge->Script("execmethod", Steps().Notify(7, 11, 0));
  CVyrJniVariant three(std::int32_t{3});
  EXPECT_EQ(4, Static<std::int32_t>('I', "plusOne", "I", {&three}));
  EXPECT_EQ(5, nested);
  std::vector<std::string> order;
  for (const auto& command : s_bridge->Received()) order.push_back(command.opcode);
  // The outer call goes out and meets the callback; the nested call is sent from inside it,
  // acknowledges its notification and gets 5; only then is the callback answered, and the outer
  // call returns 4.
  EXPECT_EQ((std::vector<std::string>{"execstatic", "execmethod", "ack", "respvalue"}), order);
}

TEST_F(RoundTrip, AReleaseListPastItsThresholdReachesTheBridgeWholeAndOnce) {
  // Without the bulk call (no connection to send it on) the queue grows past its threshold;
  // the next carrier takes every record.
  CBulkReleaseManager releases(60);
  // From here on, an object pointer that is destroyed records its release in this local queue.
  CBulkReleaseManager::SetActive(&releases);
  constexpr int kQueued = 150;
  std::vector<std::int64_t> ids;
  for (int i = 0; i < kQueued; ++i) ids.push_back(s_bridge->Seed("java.lang.Object"));
  // Each temporary pointer dies at the end of its statement, which queues one release. 150 records
  // are well past the threshold of 60, and none may be lost or sent yet.
  for (std::int64_t id : ids) CJObjectPtr(id, m_refManager->GetSessionId(), 0);
  EXPECT_EQ(kQueued, releases.GetPendingCount());
  CVyrJniVariant three(std::int32_t{3});
  EXPECT_EQ(4, Static<std::int32_t>('I', "plusOne", "I", {&three}));
  // The queue is a local object, so it is deactivated before it goes out of scope; otherwise later
  // pointers would reach a destroyed queue.
  CBulkReleaseManager::SetActive(nullptr);
  EXPECT_EQ(0, releases.GetPendingCount());
  int left = 0;
  for (const auto& object : s_bridge->Objects()) {
    // Counts just the ids seeded here, so other objects on the bridge do not disturb the result.
    left += std::find(ids.begin(), ids.end(), object.objectId) != ids.end() ? 1 : 0;
  }
  EXPECT_EQ(0, left);
  // Released once: the call after it finds nothing to carry and the bridge nothing to refuse.
  EXPECT_EQ(4, Static<std::int32_t>('I', "plusOne", "I", {&three}));
  ASSERT_FALSE(s_bridge->Received().empty());
  // The newest command must carry no release field, which shows that the queue was emptied by the
  // earlier one.
  EXPECT_EQ(nullptr, s_bridge->Received().back().Find("brelease"));
}

TEST_F(RoundTrip, ABridgeThatOnlyNotifiesIsBoundByTheTimeout) {
  s_bridge->Script("execstatic", Steps().Flood(7, 11, 0));
  // The limit has to cover the whole wait for the answer. If each notification started it anew, a
  // steady stream of them would keep the call waiting without end.
  m_connection->SetTimeout(300);
  EXPECT_EQ(318, CodeOf([&] { Static<int>('V', "nothing", ""); }));
}

TEST_F(RoundTrip, BrokenAnswersEndInConnectionFailures) {
  struct Row {
    const char* what;
    Steps steps;
    std::int32_t low;
    std::int32_t high;
  };
  // A lost connection may surface under several codes, so those rows accept 200 to 209, while an
  // unknown packet class must give exactly 318.
  const std::vector<Row> rows = {
      {"garbage", Steps().Raw({0x01, 0x02, 0x03}).Drop(), 200, 209},
      {"unknown packet class", Steps().InPacket(0x1122334455667788ULL), 318, 318},
      {"drop", Steps().Drop(), 200, 209},
      {"reset", Steps().Reset(), 200, 209},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row needs a fresh connection. One left out of step by the row before would refuse the
    // command with 207, which lies within 200 to 209 and would let a later row pass without
    // testing its answer.
    auto connection = Connect();
    s_bridge->Script("execstatic", row.steps);
    const CVyrJniVariant* none[] = {nullptr};
    const std::int32_t code = CodeOf([&] {
      // Sent directly and not through Static, which would use the fixture's own connection.
      CJQRKCommand_ExecStaticMethod(kProbe, 0, "nothing", "", none).Execute(connection.get());
    });
    EXPECT_LE(row.low, code);
    EXPECT_GE(row.high, code);
    EXPECT_TRUE(connection->IsOutOfStep());
  }
}

TEST_F(RoundTrip, AnEventObjectThatNoListenerTakesIsReleasedOnTheBridge) {
  // Threshold 1: without a connection manager the bulk call cannot be sent, so the record rides
  // on the next command.
  CBulkReleaseManager releases(1);
  CBulkReleaseManager::SetActive(&releases);
  const std::int64_t event = s_bridge->Seed("java.lang.Object");
  // No listener has the id 999 in this test, so nobody takes the event object and its release
  // falls to the bridge code.
  s_bridge->Script("execstatic", Steps().Notify(999, 11, event));
  CVyrJniVariant three(std::int32_t{3});
  EXPECT_EQ(4, Static<std::int32_t>('I', "plusOne", "I", {&three}));
  // The notification arrives after the first command has left, so its record is still queued; the
  // second call carries it, and the bridge ends up with no objects.
  EXPECT_EQ(1, releases.GetPendingCount());
  EXPECT_EQ(4, Static<std::int32_t>('I', "plusOne", "I", {&three}));
  CBulkReleaseManager::SetActive(nullptr);
  ASSERT_FALSE(s_bridge->Received().empty());
  EXPECT_NE(nullptr, s_bridge->Received().back().Find("brelease"));
  EXPECT_TRUE(s_bridge->Objects().empty());
}

}  // namespace
