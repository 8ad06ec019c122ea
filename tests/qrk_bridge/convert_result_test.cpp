// Conversion of a value answer by its return-type letter.
#include <gtest/gtest.h>

#include <cmath>

#include "bridge_test_support.h"
#include "qrk/bridge/CINT64Array.h"
#include "qrk/bridge/CJQRKCommands.h"

namespace {

using namespace bridgetest;
using namespace vyrqrk;

// The value result of an answer whose "result" (and the extra parameters) are given.
class Converted {
 public:
  explicit Converted(std::initializer_list<Bytes> params) {
    m_wire.Answer(ValueAnswer("execmethod", params));
    m_result = CJQRKCommand_ExecMethod(0, 1, "m", "", nullptr).Execute(&m_wire.connection());
  }
  template <class T>
  T As(char letter) {
    T out{};
    m_wire->ConvertResult(letter, static_cast<const CJQRKResult_Value*>(m_result.get()), &out);
    return out;
  }
  std::int32_t CodeFor(char letter, void* out) {
    return CodeOf([&] {
      m_wire->ConvertResult(letter, static_cast<const CJQRKResult_Value*>(m_result.get()), out);
    });
  }

 private:
  WireConnection m_wire;
  CJQRKResultPtr m_result;
};

TEST(ConvertResult, IntegerLettersTakeTheLowBitsOfTheInt64) {
  Converted c({Str("result"), I64(0x1234567890ABCDEFLL)});
  EXPECT_EQ(0xEF, c.As<std::uint8_t>('B'));
  EXPECT_EQ(static_cast<std::int32_t>(0x90ABCDEF), c.As<std::int32_t>('I'));
  EXPECT_EQ(0x1234567890ABCDEFLL, c.As<std::int64_t>('J'));
  EXPECT_EQ(static_cast<std::int16_t>(0xCDEF), c.As<std::int16_t>('S'));
  EXPECT_TRUE(c.As<bool>('Z'));
  Converted negative({Str("result"), I64(-1)});
  EXPECT_FALSE(negative.As<bool>('Z'));
  Converted fromInt16({Str("result"), I16(1)});
  EXPECT_TRUE(fromInt16.As<bool>('Z'));
}

TEST(ConvertResult, TextCharacterAndFloatingLetters) {
  Converted text({Str("result"), Str("\xC3\xA9t\xC3\xA9")});
  EXPECT_EQ("\xC3\xA9t\xC3\xA9", Narrow(text.As<CStringVariant>('T')));
  EXPECT_EQ(u'\u00E9', text.As<char16_t>('C'));
  Converted number({Str("result"), Str("2.5")});
  EXPECT_DOUBLE_EQ(2.5, number.As<double>('D'));
  EXPECT_FLOAT_EQ(2.5f, number.As<float>('F'));
}

TEST(ConvertResult, RemoteObjectAndInt64Array) {
  Converted object({Str("result"), I64(12), Str("projectid"), I64(3)});
  CJObjectPtr handle = object.As<CJObjectPtr>('L');
  ASSERT_TRUE(handle.IsValid());
  EXPECT_EQ(12, handle->GetObjectId());
  EXPECT_EQ(3, handle->GetProjectId());
  EXPECT_EQ(7, handle->GetSessionId());

  Converted array({Str("result"), Cat({Obj(0x93B33891984846E4ULL), Be32(3), Be64(1), Be64(2),
                                       Be64(static_cast<std::uint64_t>(-3))})});
  CINT64Array* values = array.As<CINT64Array*>('A');
  ASSERT_NE(nullptr, values);
  EXPECT_EQ((std::vector<std::int64_t>{1, 2, -3}), values->GetValues());
  delete values;
}

TEST(ConvertResult, Failures) {
  Converted number({Str("result"), I64(1)});
  EXPECT_EQ(0, number.CodeFor('V', nullptr));
  EXPECT_EQ(308, number.CodeFor('I', nullptr));
  CStringVariant text;
  EXPECT_EQ(308, number.CodeFor('T', &text));  // the result is no string
  CINT64Array* array = nullptr;
  EXPECT_EQ(317, number.CodeFor('A', &array));
  std::int32_t out = 0;
  EXPECT_EQ(309, number.CodeFor('Q', &out));
  WireConnection wire;
  EXPECT_EQ(308, CodeOf([&] { wire->ConvertResult('I', nullptr, &out); }));
}

}  // namespace
