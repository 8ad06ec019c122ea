#include <memory>

#include "StreamTestDoubles.h"
#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrBufferOutputStream.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "foundation/CVyrOutputStreamMemory.h"

namespace {

using streams_test::Bytes;
using streams_test::Hex;
using streams_test::RaisesWithArgument;
using streams_test::RecordingOutputStream;
using Vyr::CVyrBSTR;
using Vyr::CVyrBuffer;
using Vyr::CVyrInvalidArgumentException;
using Vyr::CVyrStreamClosedException;

TEST(CVyrInputStreamMemoryTest, ReadsWhatIsLeftThenReportsTheEnd) {
  const Bytes bytes = Hex("01 02 03 04 05");
  Vyr::CVyrInputStreamMemory input(bytes.data(), 5);
  unsigned char out[4] = {};
  EXPECT_EQ(input.Available(), 5);
  EXPECT_EQ(input.Read(out, 4), 4);
  EXPECT_EQ(input.Available(), 1);
  EXPECT_EQ(input.Read(out, 4), 1);
  EXPECT_EQ(out[0], 0x05);
  EXPECT_EQ(input.Available(), 0);
  EXPECT_EQ(input.Read(out, 4), -1);
  EXPECT_EQ(input.Read(out, 0), -1);
}

TEST(CVyrInputStreamMemoryTest, ArgumentAndClosedErrors) {
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [] { Vyr::CVyrInputStreamMemory input(nullptr, 0); }, "pAddress"));
  const Bytes bytes = Hex("01 02");
  Vyr::CVyrInputStreamMemory input(bytes.data(), 2);
  unsigned char out[2];
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>([&] { input.Read(out, -1); },
                                                               "iBufferSize<0"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>([&] { input.Read(nullptr, 1); },
                                                               "pBuffer==0"));
  input.Close();
  EXPECT_THROW(input.Read(out, 1), CVyrStreamClosedException);
  EXPECT_THROW(input.Available(), CVyrStreamClosedException);
  input.Close();  // closing again only sets the flag again
}

TEST(CheckBufferArgumentsTest, SharedByBothInterfaces) {
  RecordingOutputStream output;
  EXPECT_NO_THROW(output.CheckBufferArguments(nullptr, 0));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { output.CheckBufferArguments(nullptr, -1); }, "iBufferSize<0"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { output.CheckBufferArguments(nullptr, 1); }, "pBuffer==0"));
  const Bytes bytes = Hex("01");
  Vyr::CVyrInputStreamMemory input(bytes.data(), 1);
  EXPECT_NO_THROW(input.CheckBufferArguments(nullptr, 0));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { input.CheckBufferArguments("x", -5); }, "iBufferSize<0"));
}

TEST(CVyrOutputStreamMemoryTest, AppendsToTheBufferAndNeedsOne) {
  CVyrBuffer buffer(16);
  Vyr::CVyrOutputStreamMemory output(&buffer);
  EXPECT_EQ(output.Write("abc", 3), 3);
  EXPECT_EQ(buffer.GetSize(), 3);
  output.Flush();

  Vyr::CVyrOutputStreamMemory unbound(nullptr);
  EXPECT_THROW(unbound.Write("abc", 3), Vyr::CVyrNotInitializedException);
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { unbound.Write(nullptr, 3); }, "pBuffer==0"));

  output.Close();
  EXPECT_THROW(output.Write("abc", 3), CVyrStreamClosedException);
  EXPECT_THROW(output.Flush(), CVyrStreamClosedException);
  EXPECT_EQ(buffer.GetSize(), 3);
}

TEST(CVyrBufferOutputStreamTest, WritesThroughTheBufferRules) {
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [] { Vyr::CVyrBufferOutputStream s(nullptr); }, "pBuffer"));
  CVyrBuffer buffer(16);
  Vyr::CVyrBufferOutputStream output(&buffer);
  EXPECT_EQ(output.Write(nullptr, 4), 0);
  EXPECT_EQ(output.Write("ab", 0), 0);
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>([&] { output.Write("ab", -1); },
                                                               "iBufferSize<0"));
  EXPECT_EQ(output.Write("ab", 2), 2);
  output.Close();
  EXPECT_THROW(output.Write("ab", 2), CVyrStreamClosedException);
  EXPECT_NO_THROW(output.Flush());
  EXPECT_EQ(buffer.GetSize(), 2);
}

struct WriteStringCase {
  int index;
  int count;
  const char* expected;  // the units written, as ASCII
};

class WriteStringTest : public ::testing::TestWithParam<WriteStringCase> {};

TEST_P(WriteStringTest, WritesTheSelectedUnitsAsRawBytes) {
  const WriteStringCase& c = GetParam();
  RecordingOutputStream output;
  const CVyrBSTR text(u"abcd");
  const int written = output.WriteString(text, c.index, c.count);
  const std::string expected(c.expected);
  EXPECT_EQ(written, static_cast<int>(expected.size() * 2));
  Bytes raw;
  for (char ch : expected) {
    raw.push_back(static_cast<unsigned char>(ch));
    raw.push_back(0);
  }
  EXPECT_EQ(output.data, raw);
  EXPECT_LE(output.writes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Units, WriteStringTest,
                         ::testing::Values(WriteStringCase{1, 2, "bc"},
                                           WriteStringCase{1, -1, "abcd"},
                                           WriteStringCase{4, 1, ""},
                                           WriteStringCase{0, 0, ""},
                                           WriteStringCase{2, 10, "cd"},
                                           WriteStringCase{3, 0x7FFFFFFF, "d"},
                                           WriteStringCase{0, 4, "abcd"}));

TEST(WriteStringRulesTest, NegativeIndexIsRefusedInsteadOfReadingBeforeTheString) {
  RecordingOutputStream output;
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { output.WriteString(CVyrBSTR(u"abcd"), -1, 2); }, "iIndex<0"));
  EXPECT_TRUE(output.writes.empty());
}

TEST(WriteStringRulesTest, NullStringAndClosedStream) {
  RecordingOutputStream output;
  EXPECT_EQ(output.WriteString(CVyrBSTR(), 0, -1), 0);
  output.Close();
  EXPECT_THROW(output.WriteString(CVyrBSTR(u"ab"), 0, -1), CVyrStreamClosedException);
}

}  // namespace
