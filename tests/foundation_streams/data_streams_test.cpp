/*
 * Checks the typed data streams byte for byte, alone and stacked on buffered and memory streams.
 * Numbers travel big-endian, while a string is a big-endian byte count, a byte order mark and then
 * its units in little-endian order; the readers also take swapped units and text with no mark.
 * Tables of cases drive parameterized tests, where one hex fixture serves as expected output and
 * as input to read back. Two counts must be kept apart: the returned one leaves out the mark, and
 * the optional out parameter is the total moved on the stream.
 */
#include <climits>
#include <cstring>
#include <functional>
#include <limits>

#include "StreamTestDoubles.h"
#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrDataInputStream.h"
#include "foundation/CVyrDataOutputStream.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrInputStreamBuffered.h"
#include "foundation/CVyrInputStreamMemory.h"
#include "foundation/CVyrOutputStreamBuffered.h"
#include "foundation/CVyrOutputStreamMemory.h"
#include "foundation/CVyrReadAllowance.h"
#include "foundation/VyrBigEndian.h"

namespace {

using streams_test::Bytes;
using streams_test::Hex;
using streams_test::RaisesWithArgument;
using streams_test::RecordingOutputStream;
using streams_test::ScriptedInputStream;
using Vyr::CVyrBSTR;
using Vyr::CVyrDataInputStream;
using Vyr::CVyrDataOutputStream;
using Vyr::CVyrEndOfStreamException;

// One typed value: how to write it, its bytes on the wire, and a check that reading the bytes
// gives it back.
struct TypedCase {
  // Added to the failure message, since the generated test names carry just an index.
  const char* name;
  std::function<int(CVyrDataOutputStream&)> write;
  const char* bytes;
  // Makes its own checks and must consume exactly the fixture, because the tests look for leftover
  // bytes afterwards.
  std::function<void(CVyrDataInputStream&)> readBack;
};

// Multi-byte numbers have their high byte first: 258 ends in 01 02, and -2 as a short is FF FE.
// ReadShort hands that back as 0xFFFE, which is 65534 and not -2, so a caller that needs the sign
// must convert the result.
const TypedCase kTypedCases[] = {
    {"bool true", [](CVyrDataOutputStream& o) { return o.WriteBool(true); }, "01",
     [](CVyrDataInputStream& i) { EXPECT_TRUE(i.ReadBool()); }},
    {"bool false", [](CVyrDataOutputStream& o) { return o.WriteBool(false); }, "00",
     [](CVyrDataInputStream& i) { EXPECT_FALSE(i.ReadBool()); }},
    {"char", [](CVyrDataOutputStream& o) { return o.WriteChar('A'); }, "41",
     [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadChar(), 'A'); }},
    {"byte", [](CVyrDataOutputStream& o) { return o.WriteByte(0xE9); }, "E9",
     [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadByte(), 0xE9); }},
    {"short -2", [](CVyrDataOutputStream& o) { return o.WriteShort(-2); }, "FF FE",
     [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadShort(), 0xFFFE); }},
    {"ushort", [](CVyrDataOutputStream& o) { return o.WriteUShort(0x1234); }, "12 34",
     [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadUShort(), 0x1234); }},
    {"int 1", [](CVyrDataOutputStream& o) { return o.WriteInt(1); }, "00 00 00 01",
     [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadInt(), 1); }},
    {"int min", [](CVyrDataOutputStream& o) { return o.WriteInt(INT_MIN); }, "80 00 00 00",
     [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadInt32(), INT_MIN); }},
    {"long -1", [](CVyrDataOutputStream& o) { return o.WriteLong(-1); }, "FF FF FF FF",
     [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadLong(), -1); }},
    {"uint", [](CVyrDataOutputStream& o) { return o.WriteUInt(0xDEADBEEFu); }, "DE AD BE EF",
     [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadUInt(), 0xDEADBEEFu); }},
    {"int64 258", [](CVyrDataOutputStream& o) { return o.WriteInt64(258); },
     "00 00 00 00 00 00 01 02", [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadInt64(), 258); }},
    {"int64 min", [](CVyrDataOutputStream& o) { return o.WriteInt64(INT64_MIN); },
     "80 00 00 00 00 00 00 00",
     [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadInt64(), INT64_MIN); }},
    {"double 1.0", [](CVyrDataOutputStream& o) { return o.WriteDouble(1.0); },
     "3F F0 00 00 00 00 00 00", [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadDouble(), 1.0); }},
    {"double -2.5", [](CVyrDataOutputStream& o) { return o.WriteDouble(-2.5); },
     "C0 04 00 00 00 00 00 00", [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadDouble(), -2.5); }},
    {"float 1.0", [](CVyrDataOutputStream& o) { return o.WriteFloat(1.0f); }, "3F 80 00 00",
     [](CVyrDataInputStream& i) { EXPECT_EQ(i.ReadFloat(), 1.0f); }},
    {"BSTR Hi", [](CVyrDataOutputStream& o) { return o.WriteBSTR(CVyrBSTR(u"Hi")); },
     "00 00 00 06 FF FE 48 00 69 00",
     [](CVyrDataInputStream& i) {
       CVyrBSTR s;
       // The result of 4 counts the text alone; the length on the wire is 6 because it includes
       // the 2 bytes of mark.
       EXPECT_EQ(i.ReadBSTR(s), 4);
       EXPECT_EQ(s.Compare(u"Hi"), 0);
     }},
    {"BSTR non-ASCII",
     [](CVyrDataOutputStream& o) { return o.WriteBSTR(CVyrBSTR(u"\u00e9\u20ac")); },
     "00 00 00 06 FF FE E9 00 AC 20",
     [](CVyrDataInputStream& i) {
       CVyrBSTR s;
       i.ReadBSTR(s);
       // E9 00 and AC 20 are U+00E9 and U+20AC with the low byte first, so the units are
       // little-endian although the length before them is big-endian.
       EXPECT_EQ(s.Compare(u"\u00e9\u20ac"), 0);
     }},
    {"BSTR empty", [](CVyrDataOutputStream& o) { return o.WriteBSTR(CVyrBSTR(u"")); },
     "00 00 00 00",
     [](CVyrDataInputStream& i) {
       CVyrBSTR s;
       EXPECT_EQ(i.ReadBSTR(s), 0);
       // A zero length carries no mark and reads as an empty string, which is distinct from a null
       // one.
       EXPECT_FALSE(s.IsNull());
       EXPECT_EQ(s.GetLength(), 0);
     }},
    {"UTF-32", [](CVyrDataOutputStream& o) {
       // 0x1F600 needs more than 16 bits, so its bytes 00 F6 01 00 show the order across a whole
       // unit. The length is 8 bytes of text + 4 of mark = 12.
       const std::uint32_t units[] = {0x41, 0x1F600};
       return o.WriteUTF32(units, 8);
     },
     "00 00 00 0C FF FE 00 00 41 00 00 00 00 F6 01 00",
     [](CVyrDataInputStream& i) {
       // ReadUTF32 does not read the length itself: the caller takes it first and passes it on.
       // The array needs room for all 12 bytes, mark included, yet the text starts at index 0.
       EXPECT_EQ(i.ReadInt(), 12);
       std::uint32_t units[3] = {};
       EXPECT_EQ(i.ReadUTF32(units, 12), 8);
       EXPECT_EQ(units[0], 0x41u);
       EXPECT_EQ(units[1], 0x1F600u);
     }},
};

class TypedLayoutTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedLayoutTest, WritesTheFixtureInOneCallAndReadsItBack) {
  const TypedCase& c = GetParam();
  RecordingOutputStream sink;
  CVyrDataOutputStream output(&sink);
  const Bytes expected = Hex(c.bytes);
  c.write(output);
  EXPECT_EQ(sink.data, expected) << c.name;

  ScriptedInputStream source(expected, 1);  // one byte per read: values are assembled
  CVyrDataInputStream input(&source);
  c.readBack(input);
  EXPECT_EQ(source.Remaining(), 0) << c.name;
}

// Over buffered streams the numbers take an inline path into and out of the buffer: the same
// bytes, whether the value fits the room left, straddles the buffer's end or exceeds the buffer.
TEST_P(TypedLayoutTest, TheSameBytesThroughBufferedStreams) {
  const TypedCase& c = GetParam();
  const Bytes once = Hex(c.bytes);
  Bytes twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  // The value goes through twice, so the second copy starts at another offset. With size 5 an int
  // takes 4 bytes and the next finds room for 1; with size 1 a multi-byte value exceeds the
  // buffer; 64 holds both copies of the longest fixture, 2 * 16 = 32 bytes.
  for (int size : {1, 3, 5, 64}) {
    SCOPED_TRACE(size);
    Vyr::CVyrBuffer storage(16);
    {
      Vyr::CVyrOutputStreamMemory memory(&storage);
      Vyr::CVyrOutputStreamBuffered buffered(&memory, size, false);
      CVyrDataOutputStream output(&buffered);
      c.write(output);
      c.write(output);
      // The bytes have to be in storage before it is compared. At the end of the scope the streams
      // are destroyed in reverse order, so each wrapper goes before the stream it points to.
      output.Flush();
    }
    EXPECT_EQ(Bytes(storage.GetData(), storage.GetData() + storage.GetSize()), twice) << c.name;
    Vyr::CVyrInputStreamMemory memory(twice.data(), static_cast<int>(twice.size()));
    Vyr::CVyrInputStreamBuffered buffered(&memory, size, false);
    CVyrDataInputStream input(&buffered);
    c.readBack(input);
    c.readBack(input);
    EXPECT_EQ(input.Available(), 0) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Wire, TypedLayoutTest, ::testing::ValuesIn(kTypedCases));

TEST(DataStreamPathTest, ClosedStreamsRefuseNumbersAndBytesOnTheInlinePathToo) {
  Vyr::CVyrBuffer storage(16);
  Vyr::CVyrOutputStreamMemory sink(&storage);
  Vyr::CVyrOutputStreamBuffered bufferedOut(&sink, 64, false);
  CVyrDataOutputStream output(&bufferedOut);
  output.WriteInt(1);
  // The stream beneath is closed, not the data stream, and 60 of its 64 bytes are still free. Free
  // room alone must not let a number in; the closed state has to be seen as well. Close has
  // flushed the first int, which is the 4 bytes found in storage.
  bufferedOut.Close();
  EXPECT_THROW(output.WriteInt(2), Vyr::CVyrStreamClosedException);
  EXPECT_THROW(output.WriteFully("ab", 2), Vyr::CVyrStreamClosedException);
  EXPECT_EQ(storage.GetSize(), 4);

  const Bytes bytes = Hex("00 00 00 01 00 00 00 02");
  Vyr::CVyrInputStreamMemory source(bytes.data(), static_cast<int>(bytes.size()));
  Vyr::CVyrInputStreamBuffered bufferedIn(&source, 64, false);
  CVyrDataInputStream input(&bufferedIn);
  EXPECT_EQ(input.ReadInt(), 1);  // the buffer now holds the second value
  // Here the data stream itself is closed while its buffered source still holds four bytes, which
  // must not be served.
  input.Close();
  EXPECT_THROW(input.ReadInt(), Vyr::CVyrStreamClosedException);
  unsigned char two[2] = {};
  EXPECT_THROW(input.ReadFully(two, 2), Vyr::CVyrStreamClosedException);
  EXPECT_THROW(input.Read(two, 2), Vyr::CVyrStreamClosedException);
}

TEST(CVyrDataOutputStreamTest, TypedWritersUseOneWriteEach) {
  RecordingOutputStream sink;
  CVyrDataOutputStream output(&sink);
  EXPECT_EQ(output.WriteInt64(5), 8);
  EXPECT_EQ(output.WriteShort(5), 2);
  EXPECT_EQ(output.WriteBool(true), 1);
  EXPECT_EQ(sink.writes, (std::vector<int>{8, 2, 1}));
}

TEST(CVyrDataOutputStreamTest, StringsReportTheirBytes) {
  RecordingOutputStream sink;
  CVyrDataOutputStream output(&sink);
  int bytes = 0;
  // Returns the 4 text bytes and reports 10 for the wire: 4 of length + 2 of mark + 4 of text. The
  // default-constructed string gives 0 and 4, a bare zero length, the same bytes as an empty
  // string.
  EXPECT_EQ(output.WriteBSTR(CVyrBSTR(u"Hi"), &bytes), 4);
  EXPECT_EQ(bytes, 10);
  EXPECT_EQ(output.WriteBSTR(CVyrBSTR(), &bytes), 0);
  EXPECT_EQ(bytes, 4);
  EXPECT_EQ(sink.data, Hex("00 00 00 06 FF FE 48 00 69 00 00 00 00 00"));
  // Length, mark and text are three separate writes; the last 4 is the lone length of the second
  // string.
  EXPECT_EQ(sink.writes, (std::vector<int>{4, 2, 4, 4}));
}

TEST(CVyrDataOutputStreamTest, ABadCountLeavesNothingOnTheWire) {
  RecordingOutputStream sink;
  CVyrDataOutputStream output(&sink);
  // The count has to be checked before the length goes out, or a reader would wait for text that
  // does not follow. INT_MAX - 1 is refused because the 2 bytes of mark would take the length past
  // INT_MAX.
  EXPECT_TRUE(RaisesWithArgument<Vyr::CVyrInvalidArgumentException>(
      [&] { output.WriteUTF16(u"x", -2); }, "iBufferSize<0"));
  EXPECT_TRUE(RaisesWithArgument<Vyr::CVyrInvalidArgumentException>(
      [&] { output.WriteUTF32(nullptr, 4); }, "pBuffer==0"));
  EXPECT_TRUE(RaisesWithArgument<Vyr::CVyrInvalidArgumentException>(
      [&] { output.WriteUTF16(u"x", INT_MAX - 1); }, "iBufferSize"));
  EXPECT_TRUE(sink.data.empty());
}

TEST(CVyrDataOutputStreamTest, WriteFullyLoopsOverShortWritesAndRefusesAStall) {
  RecordingOutputStream sink;
  sink.acceptAtMost = 3;
  CVyrDataOutputStream output(&sink);
  EXPECT_EQ(output.WriteFully("abcdefgh", 8), 8);
  // The sink logs what it was offered, not what it took: 8 offered and 3 taken, 5 offered and 3
  // taken, then the last 2.
  EXPECT_EQ(sink.writes, (std::vector<int>{8, 5, 2}));
  EXPECT_EQ(output.WriteFully("abc", 0), 0);
  // A sink that takes nothing has to raise, since looping on it would make no progress.
  sink.acceptAtMost = 0;
  EXPECT_THROW(output.WriteFully("abc", 3), Vyr::CVyrIOException);
}

TEST(CVyrDataOutputStreamTest, CloseLeavesTheWrappedStreamOpenAndOwnershipDecidesDeletion) {
  EXPECT_TRUE(RaisesWithArgument<Vyr::CVyrInvalidArgumentException>(
      [] { CVyrDataOutputStream s(nullptr); }, "pOutputStream==NULL"));
  bool destroyed = false;
  RecordingOutputStream kept(&destroyed);
  {
    CVyrDataOutputStream output(&kept);
    EXPECT_EQ(output.GetStream(), &kept);
    output.Flush();
    output.Close();
    EXPECT_TRUE(output.IsClosed());
    EXPECT_FALSE(kept.IsClosed());
    EXPECT_EQ(kept.flushes, 1);
  }
  EXPECT_FALSE(destroyed);
  auto* owned = new RecordingOutputStream(&destroyed);
  { CVyrDataOutputStream output(owned, true); }
  EXPECT_TRUE(destroyed);
}

// One string on the wire, what ReadBSTR must make of it and where it must stop. The AA that ends
// several rows stands for a byte of the next value.
struct ReadBSTRCase {
  const char* name;
  const char* bytes;
  const char16_t* text;
  // Text bytes read, without the mark; an odd last byte counts although it is dropped from the
  // text.
  int result;
  // Bytes taken from the stream: the 4 of the length plus the length itself.
  int consumed;
};

class ReadBSTRTest : public ::testing::TestWithParam<ReadBSTRCase> {};

TEST_P(ReadBSTRTest, ReadsEveryMarkForm) {
  const ReadBSTRCase& c = GetParam();
  const Bytes bytes = Hex(c.bytes);
  ScriptedInputStream source(bytes);
  CVyrDataInputStream input(&source);
  // Starts with text so that an empty result has to replace it.
  CVyrBSTR s(u"old");
  int consumed = -1;
  EXPECT_EQ(input.ReadBSTR(s, &consumed), c.result) << c.name;
  EXPECT_EQ(consumed, c.consumed) << c.name;
  EXPECT_EQ(s.Compare(c.text), 0) << c.name;
  EXPECT_EQ(s.GetLength(), std::char_traits<char16_t>::length(c.text)) << c.name;
  EXPECT_FALSE(s.IsNull()) << c.name;
  EXPECT_EQ(source.Remaining(), static_cast<int>(bytes.size()) - c.consumed) << c.name;
}

// FE FF says the units are high byte first, so 00 48 becomes 0x48, an H; with no mark the first
// two bytes are already text, low byte first. In the odd row with a mark, 5 = 2 of mark + 2 for
// the H + 1 dropped, so the result is 3 and 4 + 5 = 9 bytes are consumed.
INSTANTIATE_TEST_SUITE_P(
    Wire, ReadBSTRTest,
    ::testing::Values(
        ReadBSTRCase{"little-endian mark", "00 00 00 06 FF FE 48 00 69 00", u"Hi", 4, 10},
        ReadBSTRCase{"swapped mark", "00 00 00 06 FE FF 00 48 00 69", u"Hi", 4, 10},
        ReadBSTRCase{"no mark", "00 00 00 04 48 00 69 00", u"Hi", 4, 8},
        ReadBSTRCase{"empty", "00 00 00 00 AA", u"", 0, 4},
        ReadBSTRCase{"mark only", "00 00 00 02 FF FE AA", u"", 0, 6},
        // An odd length: the last byte is read but not kept.
        ReadBSTRCase{"odd with mark", "00 00 00 05 FF FE 48 00 7A AA", u"H", 3, 9},
        ReadBSTRCase{"odd without mark", "00 00 00 03 48 00 7A AA", u"H", 3, 7},
        // One byte leaves no room for a mark; it must not take a byte of the next value.
        ReadBSTRCase{"single byte", "00 00 00 01 7A AA", u"", 1, 5}));

TEST(CVyrDataInputStreamTest, ANegativeLengthIsOutOfMemoryWithoutAllocating) {
  ScriptedInputStream source(Hex("80 00 00 00 FF FE 41 00"));
  CVyrDataInputStream input(&source);
  CVyrBSTR s(u"kept");
  // 80 00 00 00 is INT_MIN as a signed length. The caller's string must keep its old text when the
  // read fails.
  EXPECT_THROW(input.ReadBSTR(s), Vyr::CVyrOutOfMemoryException);
  EXPECT_EQ(s.Compare(u"kept"), 0);
}

// A length near 2^31 on a stream that holds a few bytes: no read is given room for more than
// what may be committed before bytes arrive, and the short stream is an end of stream.
TEST(CVyrDataInputStreamTest, AHugeClaimedLengthCommitsOnlyWhatArrives) {
  Bytes bytes = Hex("7F FF FF F0 FF FE");
  bytes.resize(bytes.size() + 100, 0x41);
  ScriptedInputStream source(bytes);
  CVyrDataInputStream input(&source);
  CVyrBSTR s(u"kept");
  // 7F FF FF F0 claims 2147483632 bytes and 102 follow. The failure comes after some text has been
  // read, and the caller's string must still be untouched.
  EXPECT_THROW(input.ReadBSTR(s), CVyrEndOfStreamException);
  EXPECT_LE(source.LargestRequest(), Vyr::kReadAllowanceStep + Vyr::kReadAllowanceStep / 4);
  EXPECT_EQ(s.Compare(u"kept"), 0);
}

TEST(CVyrDataInputStreamTest, AStringLargerThanTheAllowanceArrivingInPiecesIsRead) {
  // Counted in units of two bytes, so the text is six steps long and the allowance has to grow on
  // the way.
  const int units = 3 * Vyr::kReadAllowanceStep;
  Bytes bytes(4);
  Vyr::EncodeInt32BigEndian(2 * units + 2, bytes.data());
  // The swapped mark makes the reader turn each unit around, also where a 1000-byte piece ends.
  bytes.push_back(0xFE);
  bytes.push_back(0xFF);
  for (int i = 0; i < units; ++i) {
    // The 0x7F mask keeps the units below 0x8000 and so clear of the surrogate range. The first
    // unit is zero, which means the string's length must come from the byte count and not from a
    // search for a terminator.
    bytes.push_back(static_cast<unsigned char>((i >> 8) & 0x7F));
    bytes.push_back(static_cast<unsigned char>(i));
  }
  ScriptedInputStream source(bytes, 1000);
  source.availableCap = 1000;
  CVyrDataInputStream input(&source);
  CVyrBSTR s;
  EXPECT_EQ(input.ReadBSTR(s), 2 * units);
  ASSERT_EQ(s.GetLength(), units);
  for (int i = 0; i < units; i += 997) {
    ASSERT_EQ(s.GetAt(i), static_cast<char16_t>(i & 0x7FFF)) << i;
  }
}

struct ReadUTF16Case {
  const char* name;
  const char* bytes;
  // In bytes, with the mark included; the caller supplies it, because these fixtures have no
  // length in front.
  int length;
  // The expected start of the caller's buffer: little-endian units with the mark removed.
  const char* content;
  int result;
  int unit = 2;  // 4: ReadUTF32
};

class ReadUTF16Test : public ::testing::TestWithParam<ReadUTF16Case> {};

TEST_P(ReadUTF16Test, FillsTheCallersBuffer) {
  const ReadUTF16Case& c = GetParam();
  ScriptedInputStream source(Hex(c.bytes));
  CVyrDataInputStream input(&source);
  Bytes buffer(static_cast<std::size_t>(c.length) + 4, 0xCC);
  int consumed = -1;
  const int result = c.unit == 2 ? input.ReadUTF16(buffer.data(), c.length, &consumed)
                                 : input.ReadUTF32(buffer.data(), c.length, &consumed);
  EXPECT_EQ(result, c.result) << c.name;
  // A mark counts as consumed but not in the result: in the row with a plain mark 6 bytes are
  // taken and 4 returned.
  EXPECT_EQ(consumed, c.length) << c.name;
  // Just the text is compared. What lies between its end and the given length, 2 bytes in the row
  // with a plain mark, is left open.
  const Bytes content = Hex(c.content);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(content.size())), content)
      << c.name;
  // Nothing past the length the caller sized the buffer for.
  for (std::size_t i = static_cast<std::size_t>(c.length); i < buffer.size(); ++i) {
    EXPECT_EQ(buffer[i], 0xCC) << c.name;
  }
  EXPECT_EQ(source.Remaining(), 1) << c.name;
}

// A length shorter than one unit leaves no room for a mark, so the bytes are delivered as they
// are: 1 for UTF-16, 3 for UTF-32. The trailing AA of each row must stay unread.
INSTANTIATE_TEST_SUITE_P(
    Wire, ReadUTF16Test,
    ::testing::Values(ReadUTF16Case{"no mark", "48 00 69 00 AA", 4, "48 00 69 00", 4},
                      ReadUTF16Case{"mark", "FF FE 48 00 69 00 AA", 6, "48 00 69 00", 4},
                      ReadUTF16Case{"swapped", "FE FF 00 48 00 69 AA", 6, "48 00 69 00", 4},
                      ReadUTF16Case{"empty", "AA", 0, "", 0},
                      ReadUTF16Case{"one byte", "7A AA", 1, "7A", 1},
                      // Exactly one unit: a mark leaves an empty text, any other unit is the text.
                      ReadUTF16Case{"only a mark", "FF FE AA", 2, "", 0},
                      ReadUTF16Case{"only a swapped mark", "FE FF AA", 2, "", 0},
                      ReadUTF16Case{"one unit", "41 00 AA", 2, "41 00", 2},
                      ReadUTF16Case{"UTF-32 only a mark", "FF FE 00 00 AA", 4, "", 0, 4},
                      ReadUTF16Case{"UTF-32 only a swapped mark", "00 00 FE FF AA", 4, "", 0, 4},
                      ReadUTF16Case{"UTF-32 one unit", "41 00 00 00 AA", 4, "41 00 00 00", 4, 4},
                      ReadUTF16Case{"UTF-32 short", "41 00 00 AA", 3, "41 00 00", 3, 4}));

TEST(CVyrDataInputStreamTest, ReadUTF32Marks) {
  ScriptedInputStream source(Hex("00 00 FE FF 00 01 F6 00 41 00 00 00"));
  CVyrDataInputStream input(&source);
  std::uint32_t units[2] = {};
  // A swapped mark holds for one call. 00 01 F6 00 is turned into 0x1F600 here, while the next
  // call has no mark of its own and reads 41 00 00 00 low byte first.
  EXPECT_EQ(input.ReadUTF32(units, 8), 4);
  EXPECT_EQ(units[0], 0x1F600u);
  EXPECT_EQ(input.ReadUTF32(units, 4), 4);  // no mark: the unit itself
  EXPECT_EQ(units[0], 0x41u);
}

TEST(CVyrDataInputStreamTest, ReadUTF16RefusesANegativeLength) {
  ScriptedInputStream source(Hex("FF FE 41 00"));
  CVyrDataInputStream input(&source);
  unsigned char buffer[4];
  EXPECT_TRUE(RaisesWithArgument<Vyr::CVyrInvalidArgumentException>(
      [&] { input.ReadUTF16(buffer, -2); }, "iBufferSize<0"));
  // The refusal comes before the first read, so the stream position is unchanged.
  EXPECT_EQ(source.Remaining(), 4);
}

// A short stream is an end of stream, which is not an I/O exception: a handler written for I/O
// failures alone does not catch it.
TEST(CVyrDataInputStreamTest, AShortStreamRaisesEndOfStream) {
  ScriptedInputStream source(Hex("00 00 01"));
  CVyrDataInputStream input(&source);
  // The I/O handler is listed first, so it would catch the exception if the end-of-stream type
  // derived from the I/O type.
  try {
    input.ReadInt();
    FAIL() << "read an int from 3 bytes";
  } catch (const Vyr::CVyrIOException&) {
    FAIL() << "raised as an I/O exception";
  } catch (const CVyrEndOfStreamException& e) {
    EXPECT_EQ(e.GetErrorCode(), static_cast<std::int32_t>(0x8998010bu));
    EXPECT_EQ(streams_test::Ascii(e.GetErrorMessage()), "unknown error");
  }
}

TEST(CVyrDataInputStreamTest, ReadFullyAssemblesPiecesAndStopsAtAZeroRead) {
  ScriptedInputStream source(Hex("01 02 03 04 05"), 2);
  CVyrDataInputStream input(&source);
  unsigned char out[5];
  EXPECT_EQ(input.ReadFully(out, 5), 5);
  // Each request is for what is still missing: 5, then 3, then 1, after pieces of 2.
  EXPECT_EQ(source.requests, (std::vector<int>{5, 3, 1}));
  ScriptedInputStream stalled(Hex("01"));
  // One of the two bytes asked for is missing and the source answers 0; this must end as an end of
  // stream, just as -1 does.
  stalled.endResult = 0;
  CVyrDataInputStream stalling(&stalled);
  EXPECT_THROW(stalling.ReadFully(out, 2), CVyrEndOfStreamException);
}

TEST(CVyrDataInputStreamTest, AnyNonZeroByteIsTrue) {
  ScriptedInputStream source(Hex("02 FF 00"));
  CVyrDataInputStream input(&source);
  EXPECT_TRUE(input.ReadBool());
  EXPECT_TRUE(input.ReadBool());
  EXPECT_FALSE(input.ReadBool());
}

TEST(CVyrDataInputStreamTest, ClosedReadsAndOwnership) {
  EXPECT_TRUE(RaisesWithArgument<Vyr::CVyrInvalidArgumentException>(
      [] { CVyrDataInputStream s(nullptr); }, "pInputStream==NULL"));
  bool destroyed = false;
  ScriptedInputStream kept(Hex("01 02 03 04"), 4, &destroyed);
  {
    CVyrDataInputStream input(&kept);
    EXPECT_EQ(input.GetStream(), &kept);
    EXPECT_EQ(input.Available(), 4);
    unsigned char out[1];
    EXPECT_EQ(input.Read(out, 0), 0);
    input.Close();
    EXPECT_THROW(input.Read(out, 1), Vyr::CVyrStreamClosedException);
    EXPECT_THROW(input.ReadInt(), Vyr::CVyrStreamClosedException);
    EXPECT_FALSE(kept.IsClosed());
  }
  EXPECT_FALSE(destroyed);
  auto* owned = new ScriptedInputStream(Bytes{}, 1, &destroyed);
  { CVyrDataInputStream input(owned, true); }
  EXPECT_TRUE(destroyed);
}

TEST(BigEndianRecordTest, EncodesAndDecodes) {
  unsigned char bytes[8];
  // The encoders return the number of bytes they wrote, 4 or 8; -2 shows the sign carried through
  // all eight bytes and back.
  EXPECT_EQ(Vyr::EncodeInt32BigEndian(0x01020304, bytes), 4);
  EXPECT_EQ(Bytes(bytes, bytes + 4), Hex("01 02 03 04"));
  EXPECT_EQ(Vyr::DecodeInt32BigEndian(bytes), 0x01020304);
  EXPECT_EQ(Vyr::EncodeInt64BigEndian(-2, bytes), 8);
  EXPECT_EQ(Bytes(bytes, bytes + 8), Hex("FF FF FF FF FF FF FF FE"));
  EXPECT_EQ(Vyr::DecodeInt64BigEndian(bytes), -2);
}

}  // namespace

namespace {

// The path of every TP value: data stream, small buffered stream, memory, and back, with values
// straddling buffer boundaries and strings larger than the buffer.
TEST(DataStreamPathTest, MixedValuesRoundTripThroughBufferedMemoryStreams) {
  Vyr::CVyrBuffer storage(64);
  std::u16string longText(100, u'x');
  longText[50] = u'\u20ac';
  {
    // Each wrapper owns the stream under it, so the end of this scope deletes the buffered and the
    // memory stream. The storage is declared outside and stays.
    auto* memory = new Vyr::CVyrOutputStreamMemory(&storage);
    auto* buffered = new Vyr::CVyrOutputStreamBuffered(memory, 16, true);
    CVyrDataOutputStream output(buffered, true);
    for (int i = 0; i < 10; ++i) {
      output.WriteInt(i * 1000003);
      // The single byte moves the values after it off even offsets. With the string, a round is 17
      // or 23 bytes, more than the 16-byte buffer, so boundaries fall inside values.
      output.WriteBool(i % 2 == 0);
      output.WriteBSTR(CVyrBSTR(i % 3 == 0 ? u"" : u"ab"));
      // For i = 1 this is FF FF FF 00 00 00 00 00, which exercises the sign and the high half of
      // the value.
      output.WriteInt64(-(static_cast<std::int64_t>(i) << 40));
    }
    output.WriteBSTR(CVyrBSTR(longText.data(), static_cast<std::int32_t>(longText.size())));
    output.WriteDouble(0.1);
    output.Flush();
  }
  // The pointer is taken after writing is over, because growth can move the storage.
  auto* memory = new Vyr::CVyrInputStreamMemory(storage.GetData(), storage.GetSize());
  auto* buffered = new Vyr::CVyrInputStreamBuffered(memory, 16, true);
  CVyrDataInputStream input(buffered, true);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(input.ReadInt(), i * 1000003);
    EXPECT_EQ(input.ReadBool(), i % 2 == 0);
    CVyrBSTR s;
    input.ReadBSTR(s);
    EXPECT_EQ(s.Compare(i % 3 == 0 ? u"" : u"ab"), 0);
    EXPECT_EQ(input.ReadInt64(), -(static_cast<std::int64_t>(i) << 40));
  }
  CVyrBSTR s;
  EXPECT_EQ(input.ReadBSTR(s), 200);
  EXPECT_EQ(std::u16string(s.GetText(), static_cast<std::size_t>(s.GetLength())), longText);
  // 0.1 has no exact binary form, but the comparison can be exact because the eight bytes travel
  // unchanged.
  EXPECT_EQ(input.ReadDouble(), 0.1);
  EXPECT_EQ(input.Available(), 0);
  // The ten rounds, the long string and the double make 206 + 206 + 8 = 420 bytes; with those used
  // up, one more read has to meet the end.
  EXPECT_THROW(input.ReadByte(), CVyrEndOfStreamException);
}

}  // namespace
