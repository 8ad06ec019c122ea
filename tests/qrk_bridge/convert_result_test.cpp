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
  explicit Converted(std::initializer_list<Bytes> params)
      : Converted(ValueAnswer("execmethod", params), 0) {}
  // The answer's bytes as they stand.
  Converted(const Bytes& answer, int) {
    m_wire.Answer(answer);
    m_result = CJQRKCommand_ExecMethod(0, 1, "m", "", nullptr).Execute(&m_wire.connection());
  }
  template <class T>
  T As(char letter) {
    T out{};
    m_wire->ConvertResult(letter, static_cast<const CJQRKResult_Value*>(m_result.get()), &out);
    return out;
  }
  void Convert(char letter, void* out) {
    m_wire->ConvertResult(letter, static_cast<const CJQRKResult_Value*>(m_result.get()), out);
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

// A value answer that carries no "result" is no answer to a call that returns a value: each
// letter fails as a text without its string does, rather than read as 0, false or null.
TEST(ConvertResult, AMissingResultFailsEveryValueLetter) {
  // A value answer to "execmethod" with "sessionid" 7 and nothing else.
  const Bytes answer = Hex(
      "56 59 52 54 50 02 00 00 00 00 01 00 05 C2 FA 5E F9 9D 4E 4B 65 00 00 00 02 00 05 00 00 "
      "00 00 00 00 00 01 00 00 00 00 54 4B 01 00 01 06 00 00 00 01 00 02 00 00 00 0A 65 78 65 "
      "63 6D 65 74 68 6F 64 00 04 00 00 00 00 02 06 00 00 00 01 00 02 00 00 00 09 73 65 73 73 "
      "69 6F 6E 69 64 00 04 00 00 00 07");
  struct Row {
    char letter;
    void* out;
  };
  std::uint8_t b = 9;
  std::int32_t i = 9;
  std::int64_t j = 9;
  std::int16_t sh = 9;
  bool z = true;
  double d = 9;
  float f = 9;
  CJObjectPtr l;
  CStringVariant t;
  char16_t c = u'x';
  const Row rows[] = {{'B', &b}, {'I', &i}, {'J', &j}, {'S', &sh}, {'Z', &z},
                      {'D', &d}, {'F', &f}, {'L', &l}, {'T', &t},  {'C', &c}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("letter ") + row.letter);
    Converted none(answer, 0);
    std::string location;
    std::string description;
    try {
      none.Convert(row.letter, row.out);
      ADD_FAILURE() << "read as a value";
    } catch (const CVyrInternalExceptionBase& e) {
      EXPECT_EQ(308, e.GetCode());
      location = Narrow(CStringVariant(e.GetLocation().GetText()));
      description = Narrow(e.GetDescription());
    }
    EXPECT_EQ("vyrqrk::CInvalidParameter\nCVyrConnection::ConvertResult()\n", location);
    EXPECT_EQ("A result value was expected from the command call but no result was returned by "
              "the TolvexBridge.",
              description);
  }
  EXPECT_EQ(9, b);
  EXPECT_EQ(9, i);
  EXPECT_EQ(9, j);
  EXPECT_EQ(9, sh);
  EXPECT_TRUE(z);
  EXPECT_FALSE(l.IsValid());
  // A void call's answer needs no result.
  Converted none(answer, 0);
  EXPECT_EQ(0, none.CodeFor('V', nullptr));
}

// A result that is there is read whatever its value: -1 is false, object id 0 a null object.
TEST(ConvertResult, APresentResultIsReadWhateverItsValue) {
  Converted negative({Str("result"), I64(-1)});
  EXPECT_FALSE(negative.As<bool>('Z'));
  Converted zero({Str("result"), I64(0)});
  EXPECT_FALSE(zero.As<CJObjectPtr>('L').IsValid());
  EXPECT_EQ(0, zero.As<std::int32_t>('I'));
  EXPECT_DOUBLE_EQ(0.0, zero.As<double>('D'));
}

}  // namespace
