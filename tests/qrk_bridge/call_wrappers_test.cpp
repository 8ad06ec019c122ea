// The call wrappers of remote objects and descriptors, against the bytes they send and answers
// laid out as the bridge sends them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bridge_test_support.h"
#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/bridge/CVyrJniVariant.h"
#include "qrk/bridge/jobject.h"
#include "qrk/runtime/CLanguage.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;

constexpr std::uint64_t kPlain = 0xA4137D867A8F49F2ULL;
constexpr std::uint64_t kException = 0xCDA1BF9EFF9549BCULL;

Bytes Session() { return Cat({Str("sessionid"), I32(WireConnection::kSession)}); }

std::string Ascii(const char16_t* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out.push_back(static_cast<char>(*text));
  return out;
}
std::string LocalizedText(int id) { return Ascii(CLanguage::GetLocalizedString(id)); }

TEST(CallWrappers, AHandleWithoutAnObjectIsRefusedBeforeAnythingIsSent) {
  WireConnection wire;
  CJObjectPtr none;
  const CVyrJniMethod<bool> locked("isLocked", "");
  const CVyrJniMethod<CJObjectPtr> parent("getParent", "");
  const CVyrJniVoidMethod logout("logout", "");
  const unsigned char block[] = {1};
  struct Case {
    const char* name;
    std::function<void()> call;
    int descriptionId;
    const char* location;
  };
  const Case cases[] = {
      {"a call with a result", [&] { none->CallMethod(&wire.connection(), locked); }, 100,
       "vyrqrk::CInvalidObjectException:\njobject::CallMethod()\n"},
      {"a call with an argument", [&] {
         none->CallMethod(&wire.connection(), parent, CVyrJniVariant(std::int32_t{1}));
       }, 100, "vyrqrk::CInvalidObjectException:\njobject::CallMethod()\n"},
      {"a void call", [&] { none->CallMethod(&wire.connection(), logout); }, 83,
       "vyrqrk::CInvalidObjectException:\njobject::CallMethod()\n"},
      {"a streamed write", [&] { none->CallStreamedMethod(&wire.connection(), logout, block, 1); },
       83, "vyrqrk::CInvalidObjectException:\njobject::CallStreamedMethod\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const CVyrInternalQRKException& e) {
      EXPECT_EQ(314, e.GetCode());
      EXPECT_EQ(LocalizedText(25), Narrow(e.GetMessage()));
      EXPECT_EQ(LocalizedText(c.descriptionId), Narrow(e.GetDescription()));
      EXPECT_EQ(c.location, Ascii(e.GetLocation().GetText()));
    }
    EXPECT_TRUE(wire.TakeWritten().empty());
  }
}

TEST(CallWrappers, WithoutAConnectionNothingIsSentAndTheResultStaysEmpty) {
  CJObjectPtr object(5, WireConnection::kSession, 3);
  EXPECT_FALSE(object->CallMethod(nullptr, CVyrJniMethod<bool>("isLocked", "")));
  EXPECT_EQ(0, object->CallMethod(nullptr, CVyrJniMethod<std::int32_t>("size", "")));
  EXPECT_EQ(0, object->CallMethod(nullptr, CVyrJniMethod<std::int64_t>("longValue", "")));
  EXPECT_TRUE(object->CallMethod(nullptr, CVyrJniMethod<CStringVariant>("toString", "")).IsEmpty());
  EXPECT_FALSE(object->CallMethod(nullptr, CVyrJniMethod<CJObjectPtr>("getParent", "")).IsValid());
  object->CallMethod(nullptr, CVyrJniVoidMethod("logout", ""));
  const unsigned char block[] = {1};
  object->CallStreamedMethod(nullptr, CVyrJniVoidMethod("write", ""), block, 1);
  EXPECT_FALSE(object->IsInstanceOf(nullptr, "a.B"));
  const CStringVariant helper("q.H");
  EXPECT_FALSE(CallStaticMethod(nullptr, CVyrJniMethod<CJObjectPtr>("find", "T"), helper,
                                CVyrJniVariant("x"))
                   .IsValid());
  EXPECT_TRUE(CallStaticMethod(nullptr, CVyrJniMethod<CStringVariant>("name", ""), helper)
                  .IsEmpty());
  CallStaticMethod(nullptr, CVyrJniVoidMethod("run", ""), helper);
}

TEST(CallWrappers, AnInstanceCallSendsTheRecordsIdsAndTheDescriptor) {
  WireConnection wire;
  CJObjectPtr object(5, WireConnection::kSession, 3);
  // Without arguments the list is only the end mark: no "arg" parameter goes out.
  wire.Answer(ValueAnswer("execmethod", {Str("result"), I64(12)}));
  EXPECT_EQ(12, object->CallMethod(&wire.connection(), CVyrJniMethod<std::int32_t>("size", "")));
  ExpectRequest(Cat({Message(kPlain), Command("execmethod", 5), Session(), Str("projectid"),
                     I64(3), Str("objectid"), I64(5), Str("methodname"), Str("size"),
                     Str("signature"), Str("")}),
                wire.TakeWritten());
  // A remote object answer becomes a handle of the answer's ids.
  wire.Answer(ValueAnswer("execmethod", {Str("result"), I64(9), Str("projectid"), I64(3),
                                         Str("sessionid"), I64(WireConnection::kSession)}));
  CJObjectPtr child = object->CallMethod(
      &wire.connection(), CVyrJniMethod<CJObjectPtr>("get", "TI"), CVyrJniVariant("name"),
      CVyrJniVariant(std::int32_t{2}));
  ASSERT_TRUE(child.IsValid());
  EXPECT_EQ(9, child->GetObjectId());
  EXPECT_EQ(3, child->GetProjectId());
  ExpectRequest(Cat({Message(kPlain), Command("execmethod", 7), Session(), Str("projectid"),
                     I64(3), Str("objectid"), I64(5), Str("methodname"), Str("get"),
                     Str("signature"), Str("TI"), Str("arg1"), Str("name"), Str("arg2"),
                     I32(2)}),
                wire.TakeWritten());
}

TEST(CallWrappers, AStreamedCallAlwaysCallsWrite) {
  WireConnection wire;
  CJObjectPtr object(5, WireConnection::kSession, 3);
  const unsigned char block[] = {0xAB, 0xCD};
  wire.Answer(ValueAnswer("execstream", {}));
  object->CallStreamedMethod(&wire.connection(), CVyrJniVoidMethod("append", "[B"), block, 2);
  ExpectRequest(Cat({Message(kPlain), Command("execstream", 5), Session(), Str("projectid"),
                     I64(3), Str("objectid"), I64(5), Str("methodname"), Str("write"),
                     Str("datalength"), I32(2), Hex("AB CD")}),
                wire.TakeWritten());
}

TEST(CallWrappers, FailuresPassThroughAndVoidAndStreamedCallsAddThemselvesToTheTrace) {
  const Bytes failure = Cat({Message(kException), Command("execmethod", 5), Str("sessionid"),
                             I64(7), Str("message"), Str("boom"), Str("localmsg"), Str("boom"),
                             Str("stacktrace"), Str("at Java\n"), Str("realname"),
                             Str("java.lang.NullPointerException")});
  CJObjectPtr object(5, WireConnection::kSession, 3);
  const unsigned char block[] = {1};
  struct Case {
    const char* name;
    std::function<void(CVyrConnection*)> call;
    const char* location;
  };
  const Case cases[] = {
      {"a call with a result",
       [&](CVyrConnection* c) { object->CallMethod(c, CVyrJniMethod<bool>("isLocked", "")); },
       "at Java\n"},
      {"a void call",
       [&](CVyrConnection* c) { object->CallMethod(c, CVyrJniVoidMethod("logout", "")); },
       "at Java\n\tat jobject::CallMethodInternal()\n"},
      {"a streamed write",
       [&](CVyrConnection* c) {
         object->CallStreamedMethod(c, CVyrJniVoidMethod("write", ""), block, 1);
       },
       "at Java\n\tat jobject::CallStreamedMethod()\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WireConnection wire;
    wire.Answer(failure);
    std::string location;
    EXPECT_EQ(519, CodeOf([&] { c.call(&wire.connection()); }, &location));
    EXPECT_EQ(c.location, location);
  }
}

}  // namespace
