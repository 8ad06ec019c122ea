// Answers that a broken or hostile bridge could send: cut at every byte, counts and lengths far
// beyond what arrived, unknown class ids, bad HPP strings and object-info lists. Each ends in an
// internal exception, and nothing is reserved beyond the bytes that arrived.
#include <gtest/gtest.h>

#include "bridge_test_support.h"
#include "foundation/CVyrException.h"
#include "qrk/bridge/CINT64Array.h"
#include "qrk/bridge/CJQRKCommands.h"
#include "qrk/bridge/CVyrTPJObjectInfoArray.h"
#include "qrk/bridge/HPPWire.h"
#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "qrk/runtime/CVyrJniEventListener.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRIDGE_TEST_SEES_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIDGE_TEST_SEES_ALLOCATIONS 1
#endif
#endif

#ifdef BRIDGE_TEST_SEES_ALLOCATIONS
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*onMalloc)(const volatile void*, std::size_t), void (*onFree)(const volatile void*));
#endif

namespace {

using namespace bridgetest;

// The largest single allocation made while it is installed.
struct LargestAllocation {
  static void OnMalloc(const volatile void*, std::size_t size) {
    if (size > bytes) bytes = size;
  }
  static void OnFree(const volatile void*) {}
  static inline std::size_t bytes = 0;
};
using namespace vyrqrk;

constexpr std::uint64_t kValue = 0xC2FA5EF99D4E4B65ULL;

std::int32_t Call(const Bytes& answer) {
  WireConnection wire;
  wire.Answer(answer);
  return CodeOf([&] { CJQRKCommand_ExecMethod(0, 1, "m", "", nullptr).Execute(&wire.connection()); });
}

TEST(HostileInput, EveryCutOfEveryAnswerKindFailsCleanly) {
  const std::vector<Bytes> answers = {
      ValueAnswer("execmethod", {Str("result"), Str("some text"), Str("array"),
                                 Cat({Obj(0x93B33891984846E4ULL), Be32(2), Be64(1), Be64(2)})}),
      Cat({Message(0xCDA1BF9EFF9549BCULL), Command("execmethod", 2), Str("message"), Str("m"),
           Str("realname"), Str("java.lang.NullPointerException")}),
      Cat({ResponseMessage(0xA4137D867A8F49F1ULL), ResponseCommand("x", true, "a", "b", 1, 1),
           Str("sessionid"), I32(7)}),
      Cat({Message(0x709BDDD39E6E4E54ULL), Command("response", 2), Str("objectid"), I64(5),
           Str("methodid"), I64(1)}),
  };
  EXPECT_EQ(0, Call(answers[0]));
  for (const Bytes& answer : answers) {
    for (std::size_t cut = 0; cut < answer.size(); ++cut) {
      SCOPED_TRACE(cut);
      const std::int32_t code = Call(Bytes(answer.begin(), answer.begin() + cut));
      EXPECT_TRUE(code == 209 || code == 318) << code;
    }
  }
}

TEST(HostileInput, HugeCountsCostOnlyWhatArrived) {
  struct Row {
    const char* what;
    Bytes answer;
  };
  const std::vector<Row> rows = {
      {"parameter count", Cat({Message(kValue), Command("execmethod", 0x7FFFFFFF), Str("a"), I32(1)})},
      {"string length", Cat({Message(kValue), Command("execmethod", 1), Str("a"), Hex("00 02"),
                             Be32(0x3FFFFFFF), Hex("41 42")})},
      {"negative string length", Cat({Message(kValue), Command("execmethod", 1), Str("a"),
                                      Hex("00 02 FF FF FF FF")})},
      {"int64 array count", Cat({Message(kValue), Command("execmethod", 1), Str("result"),
                                 Obj(0x93B33891984846E4ULL), Be32(0x7FFFFFFF), Be64(1)})},
      {"negative int64 array count", Cat({Message(kValue), Command("execmethod", 1), Str("result"),
                                          Obj(0x93B33891984846E4ULL), Be32(0x80000000)})},
      {"unknown value class id", Cat({Message(kValue), Command("execmethod", 1), Str("result"),
                                      Obj(0x0102030405060708ULL)})},
      {"invalid tag type", Cat({Message(kValue), Command("execmethod", 1), Str("result"),
                                Hex("00 09 00 00")})},
      {"object-info list (never accepted from the bridge)",
       Cat({Message(kValue), Command("execmethod", 1), Str("result"), Obj(0xF08B268236524552ULL),
            Be32(0x7FFFFFFF)})},
      {"bad packet marker", Cat({Hex("56 59 52 54 50 02 00"), Be32(1), I64(static_cast<std::int64_t>(kValue)),
                                 Be32(0), Hex("54 4B 02 00 01 06 00 00 00 01")})},
      {"bad header version", Hex("56 59 52 54 50 03 00 00 00 00 00")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
#ifdef BRIDGE_TEST_SEES_ALLOCATIONS
    LargestAllocation::bytes = 0;
    __sanitizer_install_malloc_and_free_hooks(&LargestAllocation::OnMalloc,
                                              &LargestAllocation::OnFree);
#endif
    const std::int32_t code = Call(row.answer);
#ifdef BRIDGE_TEST_SEES_ALLOCATIONS
    __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
    EXPECT_GT(LargestAllocation::bytes, 0u) << "the hooks saw the read";
    EXPECT_LT(LargestAllocation::bytes, 256u * 1024u) << "claims backed by a few bytes";
#endif
    EXPECT_TRUE(code == 209 || code == 318) << code;
  }
}

class HppReader {
 public:
  explicit HppReader(const Bytes& bytes)
      : m_bytes(bytes), m_memory(m_bytes.data(), static_cast<int>(m_bytes.size())), m_in(&m_memory) {}
  Vyr::CVyrDataInputStream& in() { return m_in; }

 private:
  Bytes m_bytes;
  Vyr::CVyrInputStreamMemory m_memory;
  Vyr::CVyrDataInputStream m_in;
};

bool ThrowsFoundation(const std::function<void()>& f) {
  try {
    f();
  } catch (const Vyr::CVyrException&) {
    return true;
  }
  return false;
}

TEST(HostileInput, HppStringsObjectReferencesAndObjectInfoLists) {
  {
    HppReader r(Hex("00 03 61 62 63"));
    EXPECT_EQ("abc", hpp::ReadString(r.in()));
  }
  {
    HppReader r(Hex("00 00"));
    EXPECT_EQ("", hpp::ReadString(r.in()));
  }
  for (const char* bad : {"FF FF", "80 00 41", "7F FF 41 42", "00"}) {
    SCOPED_TRACE(bad);
    HppReader r(Hex(bad));
    EXPECT_TRUE(ThrowsFoundation([&] { hpp::ReadString(r.in()); }));
  }
  {
    // Session 7, project 1, object 2.
    HppReader r(Hex("00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02"));
    CJObjectPtr handle = hpp::ReadObjectHandle(r.in());
    EXPECT_EQ(7, handle->GetSessionId());
    EXPECT_EQ(1, handle->GetProjectId());
    EXPECT_EQ(2, handle->GetObjectId());
  }
  for (const char* bad : {"00 00 00 07 00 00 00 00 00", "FF FF FF FF",
                          "7F FF FF FF 00 00 00 07 00 00 00 00 00 00 00 01"}) {
    SCOPED_TRACE(bad);
    HppReader r(Hex(bad));
    CVyrTPJObjectInfoArray list;
    EXPECT_TRUE(ThrowsFoundation([&] { list.TypeDeserialize(r.in(), false); }));
  }
  {
    HppReader r(Hex("00 00 00 01 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02"));
    CVyrTPJObjectInfoArray list;
    list.TypeDeserialize(r.in(), false);
    ASSERT_EQ(1, list.GetList()->GetCount());
    EXPECT_EQ(2, list.GetList()->Get(0).objectId);
  }
}

}  // namespace
