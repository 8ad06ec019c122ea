// The TP header: the magic, the version and the numbered fields, against byte fixtures.
#include <gtest/gtest.h>

#include "foundation/CVyrExceptions.h"
#include "tp_test_support.h"
#include "transport/CVyrTPHeader.h"
#include "transport/TPProtocol.h"

namespace {

using namespace Vyr;
using tptest::Hex;
using tptest::ToHex;
using tptest::WireReader;
using tptest::WireWriter;

// Five magic bytes, then one byte each for major version 2 and minor version 0. A header follows
// at once with its first field id, so fixtures are built by putting field bytes after this prefix.
const char kMagicAndVersion[] = "56 59 52 54 50 02 00";
// A header announcing a command packet with sequence number 1.
const char kCommandHeaderSequence1[] =
    "56 59 52 54 50 02 00"
    " 00 00 00 01 00 05 A4 13 7D 86 7A 8F 49 F2"
    " 00 00 00 02 00 05 00 00 00 00 00 00 00 01"
    " 00 00 00 00";

// The result is used in two ways: Hex parses it as input, and some tests compare it unparsed with
// ToHex output. For the second use the hex has to be in ToHex's own form, with single spaces and
// capital letters.
std::string Fields(const char* hex) { return std::string(kMagicAndVersion) + " " + hex; }

// The sequence number (field 2) is set before the class id (field 1), yet the fixture has field 1
// first. The bytes match only if Write orders the fields by id and not by the order of the setter
// calls.
TEST(Header, CommandPacketHeaderWithSequenceOneMatchesTheFixture) {
  CVyrTPHeader header;
  header.SetInt64(TP::kHeaderIdSequence, 1);
  header.SetInt64(TP::kHeaderIdClassId, static_cast<std::int64_t>(TP::kClassIdCommandPacket));
  WireWriter writer;
  header.Write(&writer.out());
  EXPECT_EQ(ToHex(Hex(kCommandHeaderSequence1)), ToHex(writer.bytes()));

  WireReader reader(Hex(kCommandHeaderSequence1));
  CVyrTPHeader read;
  read.Read(&reader.in());
  EXPECT_EQ(static_cast<std::int64_t>(TP::kClassIdCommandPacket),
            read.GetInt64(TP::kHeaderIdClassId, 0));
  EXPECT_EQ(1, read.GetInt64(TP::kHeaderIdSequence, 0));
  EXPECT_EQ(2, read.GetMajorVersion());
  EXPECT_EQ(0, read.GetMinorVersion());
  // Read has to consume the end mark and stop right behind it, because the packet body starts at
  // the next byte of the same stream.
  EXPECT_EQ(0, reader.remaining());
}

// The end mark is a field id of zero in four bytes, with no type tag or value after it.
TEST(Header, EmptyHeaderIsMagicVersionAndEndMark) {
  WireWriter writer;
  CVyrTPHeader().Write(&writer.out());
  EXPECT_EQ(Fields("00 00 00 00"), ToHex(writer.bytes()));
}

// Each field is a four-byte id, a two-byte type tag and the value, big-endian. A bool has no tag
// of its own: SetBool(4, true) goes out with tag 3 and value 00 01, just as an Int16 of 1 would. A
// string is its byte length and then its bytes, without a terminator, so "ab" takes 00 00 00 02 61
// 62.
TEST(Header, EveryKindIsWrittenWithItsTagInIdOrder) {
  CVyrTPHeader header;
  header.SetString(31, "ab");  // set first, written last
  header.SetInt16(3, -1);
  header.SetBool(4, true);
  header.SetInt32(5, 7);
  WireWriter writer;
  header.Write(&writer.out());
  EXPECT_EQ(Fields("00 00 00 03 00 03 FF FF"
                   " 00 00 00 04 00 03 00 01"
                   " 00 00 00 05 00 04 00 00 00 07"
                   " 00 00 00 1F 00 02 00 00 00 02 61 62"
                   " 00 00 00 00"),
            ToHex(writer.bytes()));
}

TEST(Header, ReadFieldsKeepTheirKinds) {
  WireReader reader(Hex(Fields("00 00 00 03 00 03 FF FF"
                               " 00 01 00 01 00 04 00 00 00 09"
                               " 00 00 00 07 00 02 00 00 00 02 68 69"
                               " 00 00 00 00")));
  CVyrTPHeader header;
  header.Read(&reader.in());
  EXPECT_EQ(CVyrTPHeader::kKindInt16, header.GetKind(3));
  // The 16-bit value is not sign-extended on reading. SetInt16 with -1 writes the same FF FF, so a
  // negative Int16 that crosses the wire comes back from GetValue as 65535.
  EXPECT_EQ(65535, header.GetValue(3)) << "the unsigned 16-bit pattern";
  // The id on the wire is 0x00010001; its upper half is dropped, which leaves slot 1.
  EXPECT_EQ(CVyrTPHeader::kKindInt32, header.GetKind(1)) << "only the low 16 bits name the slot";
  EXPECT_EQ(9, header.GetValue(1));
  EXPECT_EQ(CVyrTPHeader::kKindString, header.GetKind(7));
  EXPECT_STREQ("hi", header.GetString(7));
}

// The end test looks at the low 16 bits, so 0x00010000 counts as an end mark. All four id bytes
// are consumed and the AA behind them stays in the stream.
TEST(Header, IdWhoseLowBitsAreZeroEndsTheList) {
  WireReader reader(Hex(Fields("00 01 00 00 AA")));
  CVyrTPHeader header;
  header.Read(&reader.in());
  EXPECT_EQ(1, reader.remaining());
}

// Field 1 holds an Int32. GetInt64 does not widen it, although the value would fit, but throws;
// the default is returned just for a field that is absent, like field 2 here.
TEST(Header, GetInt64ChecksTheKind) {
  WireReader reader(Hex(Fields("00 00 00 01 00 04 00 00 00 01 00 00 00 00")));
  CVyrTPHeader header;
  header.Read(&reader.in());
  EXPECT_TP_THROW(header.GetInt64(1, 0), CVyrTPException, "invalid header type");
  EXPECT_EQ(42, header.GetInt64(2, 42));
}

TEST(Header, RepeatedFieldReplacesTheEarlierValue) {
  // Two String fields and then an Int64 under the same id: each replaces the one before, and the
  // texts do not outlive their slot (the leak checker watches this one).
  WireReader reader(Hex(Fields("00 00 00 02 00 02 00 00 00 03 61 62 63"
                               " 00 00 00 02 00 02 00 00 00 01 7A"
                               " 00 00 00 05 00 02 00 00 00 01 79"
                               " 00 00 00 05 00 05 00 00 00 00 00 00 00 08"
                               " 00 00 00 00")));
  CVyrTPHeader header;
  header.Read(&reader.in());
  EXPECT_STREQ("z", header.GetString(2));
  EXPECT_EQ(CVyrTPHeader::kKindInt64, header.GetKind(5));
  // Asking for the string of a slot that holds another kind gives null, whereas GetInt64 throws on
  // a kind mismatch.
  EXPECT_EQ(nullptr, header.GetString(5));
  EXPECT_EQ(8, header.GetInt64(5, 0));
  header.SetString(2, "again");
  header.SetString(2, nullptr);
  EXPECT_EQ(nullptr, header.GetString(2));
}

TEST(Header, IdsOutsideTheTableAreRefused) {
  CVyrTPHeader header;
  EXPECT_TP_THROW(header.SetInt64(32, 1), CVyrInvalidArgumentException, "iHeaderId");
  EXPECT_TP_THROW(header.SetInt64(-1, 1), CVyrInvalidArgumentException, "iHeaderId");
  EXPECT_TP_THROW(header.GetInt64(32, 0), CVyrInvalidArgumentException, "iHeaderId");
  // 31 is the highest slot, so this pair marks the upper bound from the accepted side, next to the
  // refused 32.
  header.SetInt64(31, 1);
  EXPECT_EQ(1, header.GetInt64(31, 0));

  // Every kind of field: each reads its slot id on its own path.
  const char* const wire[] = {
      "00 00 00 20 00 04 00 00 00 01 00 00 00 00",  // 32
      "00 00 FF FF 00 04 00 00 00 01 00 00 00 00",  // -1 as a signed 16-bit slot
      "00 00 80 00 00 04 00 00 00 01 00 00 00 00",  // -32768
      "00 00 00 20 00 03 00 01 00 00 00 00",        // Int16 in 32
      "00 00 7F FF 00 03 00 01 00 00 00 00",        // Int16 in 32767
      "00 00 FF FE 00 03 00 01 00 00 00 00",        // Int16 in -2
      "00 00 00 20 00 02 00 00 00 01 61 00 00 00 00",                    // String in 32
      "00 00 00 20 00 05 00 00 00 00 00 00 00 01 00 00 00 00",           // Int64 in 32
  };
  // The slot number is taken as a signed 16-bit value, so FF FF means -1 and 80 00 means -32768.
  // Checking the upper bound alone would let these through, hence negative slots appear beside 32
  // and 32767.
  for (const char* fields : wire) {
    SCOPED_TRACE(fields);
    WireReader reader(Hex(Fields(fields)));
    CVyrTPHeader read;
    EXPECT_TP_THROW(read.Read(&reader.in()), CVyrInvalidArgumentException, "iHeaderId");
  }
}

// The version has to match exactly: 2.1 is refused just like 3.0 and 1.0, so a newer minor version
// is not taken as compatible. The two messages tell a wrong magic from a wrong version.
TEST(Header, ProtocolAndVersionAreChecked) {
  struct Case {
    const char* hex;
    const char* argument;
  };
  const Case cases[] = {
      {"56 59 52 54 51 02 00 00 00 00 00", "unsupported protocol"},
      {"00 00 00 00 00 02 00 00 00 00 00", "unsupported protocol"},
      {"56 59 52 54 50 02 01 00 00 00 00", "unsupported protocol version"},
      {"56 59 52 54 50 03 00 00 00 00 00", "unsupported protocol version"},
      {"56 59 52 54 50 01 00 00 00 00 00", "unsupported protocol version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    WireReader reader(Hex(c.hex));
    CVyrTPHeader header;
    EXPECT_TP_THROW(header.Read(&reader.in()), CVyrTPException, c.argument);
  }
}

// Tags 6 and 7 are known to the object reader, but a header field may carry just the kinds with
// tags 2 to 5. Since a header cannot skip a value whose size it does not know, an unexpected tag
// ends the read with an exception.
TEST(Header, FieldsOfOtherTagTypesAreRefused) {
  const char* const fields[] = {
      "00 00 00 01 00 06 00 00 00 01 00 00 00 00",
      "00 00 00 01 00 07 FD E8 1A 44 EE CC 4B 30 00 00 00 00",
      "00 00 00 01 00 00 00 00 00 00",
      "00 00 00 01 00 09 00 00 00 00",
  };
  for (const char* hex : fields) {
    SCOPED_TRACE(hex);
    WireReader reader(Hex(Fields(hex)));
    CVyrTPHeader header;
    EXPECT_TP_THROW(header.Read(&reader.in()), CVyrTPException, "invalid object found on stream");
  }
}

TEST(Header, NullStreamsAreRefused) {
  CVyrTPHeader header;
  EXPECT_TP_THROW(header.Write(nullptr), CVyrInvalidArgumentException, "pOutputStream");
  EXPECT_TP_THROW(header.Read(nullptr), CVyrInvalidArgumentException, "pInputStream");
}

}  // namespace
