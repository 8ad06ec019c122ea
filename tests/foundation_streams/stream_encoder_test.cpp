#include <tuple>

#include "StreamTestDoubles.h"
#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "foundation/CVyrOutputStreamMemory.h"
#include "foundation/CVyrStreamEncoder.h"

namespace {

using streams_test::Bytes;
using streams_test::Hex;
using streams_test::RaisesWithArgument;
using streams_test::RecordingOutputStream;
using streams_test::ScriptedInputStream;
using Vyr::CVyrBSTR;
using Vyr::CVyrStreamEncoder;

// Runs one conversion of `input` over a scripted stream serving `slice` bytes per read.
struct Conversion {
  Conversion(const char16_t* from, const Bytes& input, const char16_t* to, int chunk = 4096,
             int slice = 1 << 30)
      : source(input, slice), encoder(from, &source, to, &sink, chunk) {}
  ScriptedInputStream source;
  RecordingOutputStream sink;
  CVyrStreamEncoder encoder;
};

struct NameCase {
  const char16_t* name;
  CVyrStreamEncoder::EKind kind;
  CVyrStreamEncoder::EByteOrder order;
};

class EncodingNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(EncodingNameTest, ParsesToItsKindAndOrder) {
  CVyrStreamEncoder::EKind kind = CVyrStreamEncoder::eUTF32;
  CVyrStreamEncoder::EByteOrder order = CVyrStreamEncoder::eOrderBig;
  CVyrStreamEncoder::ParseEncodingName(GetParam().name, kind, order);
  EXPECT_EQ(kind, GetParam().kind);
  EXPECT_EQ(order, GetParam().order);
}

constexpr auto k8 = CVyrStreamEncoder::eUTF8;
constexpr auto k16 = CVyrStreamEncoder::eUTF16;
constexpr auto k32 = CVyrStreamEncoder::eUTF32;
constexpr auto kMark = CVyrStreamEncoder::eOrderFromMark;
constexpr auto kLE = CVyrStreamEncoder::eOrderLittle;
constexpr auto kBE = CVyrStreamEncoder::eOrderBig;

INSTANTIATE_TEST_SUITE_P(
    EveryAcceptedName, EncodingNameTest,
    ::testing::Values(NameCase{u"UTF-8", k8, kMark}, NameCase{u"UTF8", k8, kMark},
                      NameCase{u"UTF-16", k16, kMark}, NameCase{u"UTF16", k16, kMark},
                      NameCase{u"UTF-16LE", k16, kLE}, NameCase{u"UTF16LE", k16, kLE},
                      NameCase{u"UTF-16BE", k16, kBE}, NameCase{u"UTF16BE", k16, kBE},
                      NameCase{u"UTF-32", k32, kMark}, NameCase{u"UTF32", k32, kMark},
                      NameCase{u"UTF-32LE", k32, kLE}, NameCase{u"UTF32LE", k32, kLE},
                      NameCase{u"UTF-32BE", k32, kBE}, NameCase{u"UTF32BE", k32, kBE},
                      NameCase{u"utf8", k8, kMark}, NameCase{u"Utf-32be", k32, kBE},
                      NameCase{u"utf-16", k16, kMark}));

TEST(StreamEncoderTest, AnUnknownNameIsAnUnsupportedEncoding) {
  ScriptedInputStream input(Bytes{});
  RecordingOutputStream output;
  try {
    CVyrStreamEncoder encoder(u"Latin-1", &input, u"UTF-8", &output, 4096);
    FAIL() << "accepted Latin-1";
  } catch (const Vyr::CVyrUnsupportedEncodingException& e) {
    EXPECT_EQ(e.GetErrorCode(), static_cast<std::int32_t>(0x89980102u));
    EXPECT_EQ(streams_test::Ascii(e.GetErrorMessage()), "unsupported encoding: 'Latin-1'");
  }
  EXPECT_THROW(CVyrStreamEncoder(u"UTF-8", &input, u"UTF-7", &output, 4096),
               Vyr::CVyrUnsupportedEncodingException);
}

TEST(StreamEncoderTest, ConstructorArgumentErrorsInOrder) {
  ScriptedInputStream input(Bytes{});
  RecordingOutputStream output;
  using Vyr::CVyrInvalidArgumentException;
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { CVyrStreamEncoder e(u"", nullptr, u"", nullptr, 4096); }, "pInputStream"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { CVyrStreamEncoder e(u"", &input, u"", nullptr, 4096); }, "pOutputStream"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { CVyrStreamEncoder e(CVyrBSTR(), &input, u"", &output, 4096); }, "sEncodingIn"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { CVyrStreamEncoder e(u"UTF-8", &input, u"", &output, 4096); }, "sEncodingOut"));
  // The probe fills 4 bytes of the chunk; a chunk that cannot also hold a pending sequence
  // would stall.
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { CVyrStreamEncoder e(u"UTF-8", &input, u"UTF-16", &output, 4); }, "iChunkSize"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { CVyrStreamEncoder e(u"UTF-8", &input, u"UTF-32", &output, 0x7FFFFFFF); },
      "iChunkSize"));
}

TEST(StreamEncoderTest, SkipsTheUTF8MarkAndEndsWithMinusOne) {
  Conversion c(u"UTF-8", Hex("EF BB BF 41 42"), u"UTF-16");
  EXPECT_EQ(c.encoder.Convert(-1), 4);
  EXPECT_EQ(c.sink.data, Hex("41 00 42 00"));
  EXPECT_EQ(c.encoder.Convert(-1), -1);
  EXPECT_EQ(c.encoder.Finish(), 0);
}

TEST(StreamEncoderTest, EmptyInputWritesNothing) {
  Conversion c(u"UTF-8", Bytes{}, u"UTF-16");
  EXPECT_EQ(c.encoder.Convert(-1), -1);
  EXPECT_EQ(c.encoder.Finish(), -1);
  EXPECT_TRUE(c.sink.writes.empty());
}

struct MarkCase {
  const char16_t* from;
  const char* input;
  const char16_t* to;
  const char* output;
};

class ByteOrderMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ByteOrderMarkTest, DetectsOrConvertsTheMark) {
  const MarkCase& m = GetParam();
  Conversion c(m.from, Hex(m.input), m.to);
  c.encoder.Convert(-1);
  EXPECT_EQ(c.sink.data, Hex(m.output));
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ByteOrderMarkTest,
    ::testing::Values(
        // A name without order takes it from the mark and drops the mark.
        MarkCase{u"utf-16", "FE FF 00 41", u"UTF-8", "41"},
        MarkCase{u"UTF-16", "FF FE 41 00", u"UTF-8", "41"},
        MarkCase{u"UTF-32", "00 00 FE FF 00 00 00 41", u"UTF-8", "41"},
        MarkCase{u"UTF-32", "FF FE 00 00 41 00 00 00", u"UTF-8", "41"},
        // A name with order converts the mark as U+FEFF.
        MarkCase{u"UTF-16LE", "FF FE 41 00", u"UTF-8", "EF BB BF 41"},
        MarkCase{u"UTF-16BE", "00 41", u"UTF-8", "41"},
        // A cut mark is still taken as the mark.
        MarkCase{u"UTF-8", "EF BB", u"UTF-16", ""},
        // No mark: host (little-endian) order.
        MarkCase{u"UTF-16", "41 00 42 00", u"UTF-8", "41 42"},
        // Output order named: big-endian units.
        MarkCase{u"UTF-8", "41 C3 A9", u"UTF-16BE", "00 41 00 E9"},
        MarkCase{u"UTF-8", "41", u"UTF-32BE", "00 00 00 41"}));

TEST(StreamEncoderTest, ASequenceSplitAcrossChunksConverts) {
  Conversion c(u"UTF-8", Hex("41 42 43 44 E2 82 AC"), u"UTF-16", 6);
  EXPECT_EQ(c.encoder.Convert(-1), 10);
  EXPECT_EQ(c.sink.data, Hex("41 00 42 00 43 00 44 00 AC 20"));
}

TEST(StreamEncoderTest, ASurrogatePairSplitAcrossReadsConverts) {
  // The pair D83D DE00 arrives one byte per read.
  Conversion c(u"UTF-16LE", Hex("41 00 3D D8 00 DE"), u"UTF-8", 6, 1);
  c.encoder.Convert(-1);
  EXPECT_EQ(c.sink.data, Hex("41 F0 9F 98 80"));
}

TEST(StreamEncoderTest, InputEndingInsideASequenceIsExhausted) {
  {
    Conversion c(u"UTF-8", Hex("41 42 E2 82"), u"UTF-16");
    EXPECT_THROW(c.encoder.Convert(-1), Vyr::CVyrUTFSourceExhaustedException);
    EXPECT_EQ(c.sink.data, Hex("41 00 42 00"));
  }
  {
    Conversion c(u"UTF-16LE", Hex("41 00 3D D8"), u"UTF-8");
    EXPECT_THROW(c.encoder.Convert(-1), Vyr::CVyrUTFSourceExhaustedException);
    EXPECT_EQ(c.sink.data, Hex("41"));
  }
}

TEST(StreamEncoderTest, IllegalUTF8IsRaised) {
  Conversion c(u"UTF-8", Hex("41 C0 80"), u"UTF-16");
  EXPECT_THROW(c.encoder.Convert(-1), Vyr::CVyrUTFSourceIllegalException);
}

TEST(StreamEncoderTest, AShortWriteIsAnIOError) {
  Conversion c(u"UTF-8", Hex("41 42 43"), u"UTF-16");
  c.sink.acceptAtMost = 2;
  try {
    c.encoder.Convert(-1);
    FAIL() << "short write not reported";
  } catch (const Vyr::CVyrIOException& e) {
    EXPECT_EQ(streams_test::Ascii(e.GetErrorMessage()), "failed writing to output stream");
    EXPECT_EQ(streams_test::FirstArgument(e), "failed writing to output stream");
  }
}

TEST(StreamEncoderTest, ALimitBelowTheProbeConvertsNothingYet) {
  Conversion c(u"UTF-8", Hex("41 42 43 44 45 46"), u"UTF-16");
  EXPECT_EQ(c.encoder.Convert(3), 0);
  EXPECT_TRUE(c.sink.data.empty());
  EXPECT_EQ(c.encoder.Convert(-1), 12);
  EXPECT_EQ(c.sink.data, Hex("41 00 42 00 43 00 44 00 45 00 46 00"));
}

// The mark found by the probe stays skipped when the first call converted nothing.
TEST(StreamEncoderTest, AMarkProbedUnderASmallLimitIsStillSkipped) {
  Conversion c(u"UTF-8", Hex("EF BB BF 41 42"), u"UTF-16");
  EXPECT_EQ(c.encoder.Convert(2), 0);
  EXPECT_EQ(c.encoder.Convert(-1), 4);
  EXPECT_EQ(c.sink.data, Hex("41 00 42 00"));
}

TEST(StreamEncoderTest, ALimitBoundsTheBytesReadPerCall) {
  Conversion c(u"UTF-8", Hex("41 42 43 44 45 46 47 48"), u"UTF-8");
  EXPECT_EQ(c.encoder.Convert(6), 6);
  EXPECT_EQ(c.encoder.Convert(-1), 2);
  EXPECT_EQ(c.sink.data, Hex("41 42 43 44 45 46 47 48"));
}

TEST(StreamEncoderTest, LargeInputOverMemoryStreamsRoundTrips) {
  CVyrBSTR text;
  text.Allocate(20000);
  for (int i = 0; i < 20000; ++i) text.GetBuffer()[i] = static_cast<char16_t>(0x20 + i % 0x3000);
  Vyr::CVyrBuffer utf8(2048);
  {
    Vyr::CVyrInputStreamMemory in(text.GetText(), text.GetByteLength());
    Vyr::CVyrOutputStreamMemory out(&utf8);
    CVyrStreamEncoder encoder(u"UTF-16", &in, u"UTF-8", &out, 4096);
    encoder.Convert(-1);
  }
  Vyr::CVyrBuffer utf16(2048);
  Vyr::CVyrInputStreamMemory in(utf8.GetData(), utf8.GetSize());
  Vyr::CVyrOutputStreamMemory out(&utf16);
  CVyrStreamEncoder encoder(u"UTF-8", &in, u"UTF-16", &out, 4096);
  encoder.Convert(-1);
  ASSERT_EQ(utf16.GetSize(), text.GetByteLength());
  EXPECT_EQ(0, std::memcmp(utf16.GetData(), text.GetText(), utf16.GetSize()));
}

}  // namespace

namespace {

// "A", U+20AC and U+1F600 in each form; every pair of forms picks its own converter.
struct Form {
  const char16_t* name;
  const char* bytes;
};

const Form kForms[] = {
    {u"UTF-8", "41 E2 82 AC F0 9F 98 80"},
    {u"UTF-16LE", "41 00 AC 20 3D D8 00 DE"},
    {u"UTF-32LE", "41 00 00 00 AC 20 00 00 00 F6 01 00"},
};

class EncoderMatrixTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

// Every chunk size from the smallest up: sequences and units get cut at every place, also
// where source and target are the same form and the chunk is no multiple of its unit.
TEST_P(EncoderMatrixTest, ConvertsBetweenEveryPairOfFormsWhateverTheChunk) {
  const Form& from = kForms[std::get<0>(GetParam())];
  const Form& to = kForms[std::get<1>(GetParam())];
  for (int chunk = CVyrStreamEncoder::kMinChunkSize; chunk <= 16; ++chunk) {
    SCOPED_TRACE(chunk);
    Conversion c(from.name, Hex(from.bytes), to.name, chunk);
    c.encoder.Convert(-1);
    EXPECT_EQ(c.sink.data, Hex(to.bytes));
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, EncoderMatrixTest,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Range(0, 3)));

}  // namespace
