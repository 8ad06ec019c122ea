// Property keys against the reference bridge: creation with its flags, the four remote
// operations with what they send, copies that share the remote key, every failure with its code
// and context text, and keys without or after the main object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "qrk/runtime/CQRKFactory.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/JavaExceptions.h"
#include "qrk/runtime/QRKExceptions.h"
#include "qrk/values/CPropertyKey.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using zembrix::refbridge::Steps;

constexpr const char* kKeyClass = "net.vyr.Tolvex.PropertyKey";

// The tests note a position with Mark() and ask Since(), CallsSince() or LastCall() what came
// after it, so earlier commands, such as those that created a key, do not disturb a check.
class PropertyKey : public RemoteValueTest {};

TEST_F(PropertyKey, CreationSendsTheNameAndTheFlags) {
  struct Row {
    const char* name;
    int flags;  // -1: the constructor without flags
    int sent;
  };
  // The constructor without flags sends 17. The second row shows that an explicit 0 travels as 0
  // and is not taken for a missing value.
  const Row rows[] = {{"title", -1, 17}, {"title", 0, 0}, {"size", 5, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int mark = Mark();
    const CPropertyKey key = row.flags < 0 ? CPropertyKey(CStringVariant(row.name))
                                           : CPropertyKey(CStringVariant(row.name), row.flags);
    // The key is const so that the getters are used on a const object; the cast lets IsValid() be
    // called on it too.
    ASSERT_TRUE(const_cast<CPropertyKey&>(key).IsValid());
    const auto* get = LastCall("get", mark);
    ASSERT_NE(nullptr, get);
    EXPECT_EQ("execstatic", get->opcode);
    EXPECT_EQ(kKeyClass, Arg(*get, "classname"));
    EXPECT_EQ("TI", Arg(*get, "signature"));
    EXPECT_EQ("string", get->Find("arg1")->type);
    EXPECT_EQ(row.name, Arg(*get, "arg1"));
    EXPECT_EQ("int32", get->Find("arg2")->type);
    EXPECT_EQ(std::to_string(row.sent), Arg(*get, "arg2"));
    // Name and flags are read back through remote calls, so they confirm what the bridge stored
    // and not merely what was passed in.
    EXPECT_EQ(row.name, Narrow(key.GetPropertyName()));
    EXPECT_EQ(row.sent, key.GetFlags());
  }
  EXPECT_EQ(0, m_main->GetLastError());
}

TEST_F(PropertyKey, RemoteOperationsAndWhatTheySend) {
  const CPropertyKey title(CStringVariant("title"));
  int mark = Mark();
  // The first argument becomes the index in the name, title[2], and the second the flags of the
  // new key.
  const CPropertyKey part = title.DeriveKey(2, 9);
  EXPECT_EQ("II", Arg(*LastCall("deriveKey", mark), "signature"));
  EXPECT_EQ("title[2]", Narrow(part.GetPropertyName()));
  EXPECT_EQ(9, part.GetFlags());

  // Created separately from title, so it is another remote object, yet equal by name and flags.
  // The next key differs only in its flags, 0 against 17, and that alone makes it unequal.
  CPropertyKey same(CStringVariant("title"));
  CPropertyKey other(CStringVariant("title"), 0);
  mark = Mark();
  EXPECT_TRUE(title.Equals(same));
  const auto* equals = LastCall("equals", mark);
  EXPECT_EQ("Ljava.lang.Object;", Arg(*equals, "signature"));
  EXPECT_EQ(std::to_string(ObjectIdOf(same)), Arg(*equals, "arg1"));
  EXPECT_FALSE(title.Equals(other));

  mark = Mark();
  title.GetFlags();
  title.GetPropertyName();
  // Each getter goes to the bridge every time, so exactly these two calls must appear, in this
  // order.
  EXPECT_THAT(CallsSince(mark), ElementsAre("getFlags", "getPropertyName"))
      << "nothing is kept on the client";
  EXPECT_EQ("", Arg(*LastCall("getFlags", mark), "signature"));
  EXPECT_EQ(0, m_main->GetLastError());
}

TEST_F(PropertyKey, CopiesShareTheRemoteKeyAndCreateNoJavaObject) {
  std::int64_t id = 0;
  {
    const CPropertyKey key(CStringVariant("shared"));
    // Kept outside the block, because the bridge is asked about this id once more after the last
    // handle has gone.
    id = ObjectIdOf(key);
    CPropertyKey assigned(CStringVariant("other"));
    // Read before the assignment, after which this handle no longer refers to its first key.
    const std::int64_t otherId = ObjectIdOf(assigned);
    const int mark = Mark();
    CPropertyKey copy(key);
    assigned = key;
    EXPECT_TRUE(Since(mark).empty()) << "copies send nothing";
    EXPECT_EQ(id, ObjectIdOf(copy));
    EXPECT_EQ(id, ObjectIdOf(assigned));
    // The three are key, copy and assigned, counted on the client; the bridge sees a single
    // reference for all of them.
    EXPECT_EQ(3, ProxyAccess::Handle(key)->GetRefCount());
    // Releases do not reach the bridge at once, so its counts are only meaningful after a flush.
    FlushReleases();
    EXPECT_EQ(1, BridgeRefCount(id)) << "one reference on the bridge for all copies";
    EXPECT_EQ(0, BridgeRefCount(otherId)) << "the replaced key was released";
    EXPECT_EQ("shared", Narrow(assigned.GetPropertyName()));
  }
  FlushReleases();
  EXPECT_EQ(0, BridgeRefCount(id));
  EXPECT_EQ(0, BridgeRowsOf(kKeyClass));
}

// ---- failures

struct Failure {
  std::int32_t code;
  const char* message;
  const char* trace;
};

// Code and trace are always compared, the trace as a whole with its line breaks; a null message
// means that the text is not checked. The pointers are only borrowed, so their texts must live
// until this returns.
void ExpectFailure(const CVyrException& e, const Failure& expected) {
  EXPECT_EQ(expected.code, e.GetErrorCode());
  if (expected.message != nullptr) {
    EXPECT_EQ(expected.message, Narrow(e.GetErrorMessage()));
  }
  EXPECT_EQ(expected.trace, Narrow(e.GetStackTrace()));
}

TEST_F(PropertyKey, AnUnboundKeyFailsEveryOperationWith314AndReturnsThePresets) {
  CPropertyKey unbound;
  CPropertyKey other(CStringVariant("other"));
  struct Row {
    const char* context;
    // Runs the operation and checks the preset it returns; the loop below then checks the error it
    // left behind.
    std::function<void()> call;
  };
  const Row rows[] = {
      {"CPropertyKey::DeriveKey()\n",
       [&] { EXPECT_FALSE(unbound.DeriveKey(1, 2).IsValid()); }},
      {"CPropertyKey::Equals()\n", [&] { EXPECT_FALSE(unbound.Equals(other)); }},
      {"CPropertyKey::GetFlags()\n", [&] { EXPECT_EQ(-1, unbound.GetFlags()); }},
      {"CPropertyKey::GetPropertyName()\n",
       [&] { EXPECT_EQ("", Narrow(unbound.GetPropertyName())); }},
  };
  const int mark = Mark();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.context);
    row.call();
    // The temporary string behind c_str() lives until the end of this full expression, so the
    // pointer stays valid throughout the call.
    ExpectFailure(m_main->GetLastErrorObject(),
                  {314, "The object itself is invalid.",
                   (std::string("vyrqrk::CInvalidObjectException:\n") + row.context).c_str()});
  }
  EXPECT_TRUE(Since(mark).empty());
  // Switched on only after the loop, whose rows need the calls to return their presets instead of
  // throwing.
  Exceptions(true);
  EXPECT_THROW(unbound.GetFlags(), CInvalidObjectException);
}

TEST_F(PropertyKey, FailuresOfBoundKeysCarryTheirCodeAndContext) {
  // Created before the script is set, so the scripted exception meets the creation of the second
  // key and this one stays bound.
  CPropertyKey key(CStringVariant("title"));
  // A creation that failed leaves a key without record, which no call may send.
  s_bridge->Script("execstatic/get", Steps().Exception("java.lang.IllegalStateException", "no"));
  CPropertyKey failed(CStringVariant("broken"));
  EXPECT_FALSE(failed.IsValid());
  EXPECT_EQ(nullptr, ProxyAccess::Handle(failed).GetJObjectRef());
  CPropertyKey wrapped(static_cast<jobject*>(nullptr));
  EXPECT_EQ(nullptr, ProxyAccess::Handle(wrapped).GetJObjectRef());

  struct Row {
    const char* name;
    const char* script;  // match, or null
    Steps steps;
    std::function<void()> call;
    Failure expected;
  };
  // The first two rows are refused on the client, where the argument is converted, and so need no
  // script. The others reach the bridge, which answers with a null object, an exception or no
  // result at all.
  const Row rows[] = {
      {"other key without record", nullptr, Steps(), [&] { EXPECT_FALSE(key.Equals(failed)); },
       {308, "Invalid parameter.",
        "vyrqrk::CInvalidParameterException:\nCVyrJniVariant::CVyrJniVariant()\n"
        "\tat CPropertyKey::Equals()\n"}},
      {"wrapped null", nullptr, Steps(), [&] { EXPECT_FALSE(key.Equals(wrapped)); },
       {308, nullptr,
        "vyrqrk::CInvalidParameterException:\nCVyrJniVariant::CVyrJniVariant()\n"
        "\tat CPropertyKey::Equals()\n"}},
      {"derived key null", "execmethod/deriveKey",
       Steps().Value({"result:int64:0", "projectid:int64:0"}),
       [&] { EXPECT_FALSE(key.DeriveKey(1, 1).IsValid()); },
       {316, "The resulting CPropertyKey object could not be initialized.",
        "vyrqrk::CInitializationFailedException:\nCPropertyKeyDeriveKeyExecutor::Execute()\n"
        "\tat CPropertyKey::DeriveKey()\n"}},
      {"bridge exception", "execmethod/getFlags",
       Steps().Exception("net.vyr.Tolvex.PropertyException", "refused"),
       [&] { EXPECT_EQ(-1, key.GetFlags()); },
       {504, "refused",
        "net.vyr.Tolvex.PropertyException: refused\n\tat (scripted)\n"
        "\tat CPropertyKey::GetFlags()\n"}},
      {"missing result", "execmethod/getPropertyName", Steps().Value({}),
       [&] { EXPECT_EQ("", Narrow(key.GetPropertyName())); },
       {308, nullptr,
        "vyrqrk::CInvalidParameter\nCVyrConnection::ConvertResult()\n"
        "\tat CPropertyKey::GetPropertyName()\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Set just before the call, so the scripted answer goes to this row's operation.
    if (row.script != nullptr) s_bridge->Script(row.script, row.steps);
    const int mark = Mark();
    row.call();
    ExpectFailure(m_main->GetLastErrorObject(), row.expected);
    if (row.script == nullptr) {
      EXPECT_TRUE(Since(mark).empty()) << "refused before the call";
    }
  }
}

TEST_F(PropertyKey, ACreatedKeyThatCannotBeBoundFailsWith316) {
  // The call itself succeeds but returns object id 0, so the failure arises on the client when the
  // key is to be bound, and its context is Init() and not a remote operation.
  s_bridge->Script("execstatic/get", Steps().Value({"result:int64:0", "projectid:int64:0"}));
  CPropertyKey key(CStringVariant("null"));
  EXPECT_FALSE(key.IsValid());
  ExpectFailure(m_main->GetLastErrorObject(),
                {316, "The resulting CPropertyKey object could not be initialized.",
                 "vyrqrk::CInitializationFailedException:\nCPropertyKeyCreateExecutor::Execute()\n"
                 "\tat CPropertyKey::Init()\n"});
  // The description is a text of its own: unlike the message checked above, it does not contain
  // the word object.
  EXPECT_EQ("The resulting CPropertyKey could not be initialized.",
            Narrow(m_main->GetLastErrorObject().GetErrorDescription()));
  Exceptions(true);
  // The creation above has already met the first script, so the same answer is set again for the
  // one that must throw.
  s_bridge->Script("execstatic/get", Steps().Value({"result:int64:0", "projectid:int64:0"}));
  EXPECT_THROW(CPropertyKey(CStringVariant("null")), CInitializationFailedException);
}

// Keeps the setup from creating the main object, so the test decides itself when the runtime
// starts.
class PropertyKeyBeforeTheMainObject : public PropertyKey {
 protected:
  bool StartsWithMainObject() const override { return false; }
};

TEST_F(PropertyKeyBeforeTheMainObject, AKeyIsUnboundSendsNothingAndLaterTravelsAsObjectIdZero) {
  const int mark = Mark();
  CPropertyKey lonely(CStringVariant("lonely"));
  EXPECT_FALSE(lonely.IsValid());
  // This sets it apart from a key whose creation failed, which has no handle at all: that one is
  // refused as a parameter with 308, while this one can be sent as id 0.
  EXPECT_NE(nullptr, ProxyAccess::Handle(lonely).GetJObjectRef()) << "a handle on object id 0";
  EXPECT_EQ("", Narrow(lonely.GetPropertyName()));
  // Asked of the handler directly, since there is no main object yet whose last error could be
  // read.
  EXPECT_EQ(314, CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode());
  EXPECT_EQ(-1, lonely.GetFlags());
  EXPECT_TRUE(Since(mark).empty());

  CreateMainObject();
  const CPropertyKey key(CStringVariant("title"));
  const int equalsMark = Mark();
  EXPECT_FALSE(key.Equals(lonely));
  EXPECT_EQ("0", Arg(*LastCall("equals", equalsMark), "arg1"));
  // Comparing with object id 0 is an ordinary call that answers false; it records no error.
  EXPECT_EQ(0, m_main->GetLastError());
}

TEST_F(PropertyKey, AKeyUsedAfterTheMainObjectIsGoneReportsNoConnection) {
  CPropertyKey key(CStringVariant("title"));
  StopMainObject();
  const int mark = Mark();
  // Validity is judged by the handle alone, so it does not tell whether a call can still get a
  // connection.
  EXPECT_TRUE(key.IsValid()) << "the handle outlives the runtime";
  EXPECT_EQ("", Narrow(key.GetPropertyName()));
  const CVyrException last = CVyrExceptionHandler::GetInstance()->GetLastException();
  EXPECT_EQ(315, last.GetErrorCode());
  // The context appears twice: first as the text the exception itself was raised with, then as the
  // line added when it passes through the method.
  EXPECT_EQ("vyrqrk::CNoConnectionAvailableException:\nCPropertyKey::GetPropertyName()\n"
            "\tat CPropertyKey::GetPropertyName()\n",
            Narrow(last.GetStackTrace()));
  EXPECT_TRUE(Since(mark).empty());
  // Comes last, after the exception was copied into last, and removes the handler that was still
  // used after the main object had gone.
  CVyrExceptionHandler::DeleteInstance();
}

}  // namespace
}  // namespace vyrqrk::testing
