// Packets and the packet factory.
#include <string>

#include <gtest/gtest.h>

#include "foundation/CVyrExceptions.h"
#include "tp_test_support.h"
#include "transport/CVyrTPPacket.h"
#include "transport/CVyrTPPacketFactory.h"
#include "transport/TPProtocol.h"

namespace {

using namespace Vyr;
using tptest::Hex;
using tptest::ToHex;
using tptest::WireReader;
using tptest::WireWriter;

// Compared with ToHex output as it stands, so it has to keep the single spaces and capital
// letters. The body is a four-byte marker, two list tag bytes and the command count in four bytes.
const char kCommandPacketOne[] = "54 4B 01 00 01 06 00 00 00 01";
const char kResponsePacket[] =
    "54 4B 01 00"
    " 00 03 00 00"                    // status 0
    " 00 02 00 00 00 02 6F 6B"        // "ok"
    " 00 02 00 00 00 04 66 61 69 6C"  // "fail"
    " 00 04 00 00 01 F5"              // code 501
    " 01 06 00 00 00 01";             // one command follows

// The count is a number the caller supplies. A packet on which it was never set writes -1, FF FF
// FF FF, so SetCommandCount has to come before Write.
TEST(CommandPacket, BodyMatchesTheFixture) {
  CVyrTPCommandPacket packet;
  packet.SetCommandCount(1);
  WireWriter writer;
  packet.Write(&writer.out());
  EXPECT_EQ(kCommandPacketOne, ToHex(writer.bytes()));

  WireWriter fresh;
  CVyrTPCommandPacket().Write(&fresh.out());
  EXPECT_EQ("54 4B 01 00 01 06 FF FF FF FF", ToHex(fresh.bytes()));

  WireReader reader(Hex(kCommandPacketOne));
  CVyrTPCommandPacket read;
  read.Read(&reader.in());
  EXPECT_EQ(1, read.GetCommandCount());
  EXPECT_EQ(0, reader.remaining());
}

// The two bytes between marker and count are 07 02 here instead of the 01 06 that Write puts out.
// Read steps over them without a check and still finds the count 4.
TEST(CommandPacket, ListTagValuesAreIgnoredOnRead) {
  WireReader reader(Hex("54 4B 01 00 07 02 00 00 00 04"));
  CVyrTPCommandPacket read;
  read.Read(&reader.in());
  EXPECT_EQ(4, read.GetCommandCount());
}

// The three markers differ from the right one in the last byte, in the order of the first two, and
// in all non-zero bytes, so the whole marker has to be compared.
TEST(CommandPacket, WrongMarkerRaisesInvalidObject) {
  const char* const markers[] = {"54 4B 01 01 01 06 00 00 00 01", "4B 54 01 00 01 06 00 00 00 01",
                                 "00 00 00 00 01 06 00 00 00 01"};
  for (const char* hex : markers) {
    SCOPED_TRACE(hex);
    WireReader reader(Hex(hex));
    CVyrTPCommandPacket command;
    EXPECT_THROW(command.Read(&reader.in()), CVyrTPInvalidObjectException);
    // The failed read has already taken bytes from the first stream, so the response packet gets a
    // fresh one.
    WireReader again(Hex(hex));
    CVyrTPCommandResponsePacket response;
    EXPECT_THROW(response.Read(&again.in()), CVyrTPInvalidObjectException);
  }
}

TEST(CommandResponsePacket, BodyMatchesTheFixture) {
  CVyrTPCommandResponsePacket packet;
  packet.SetStatus(0);
  packet.SetText1("ok");
  packet.SetText2("fail");
  packet.SetCode(501);
  packet.SetCommandCount(1);
  WireWriter writer;
  packet.Write(&writer.out());
  // The fixture is pieced together from several literals, so it goes through Hex and ToHex to
  // bring both sides to the same form.
  EXPECT_EQ(ToHex(Hex(kResponsePacket)), ToHex(writer.bytes()));

  WireReader reader(Hex(kResponsePacket));
  CVyrTPCommandResponsePacket read;
  read.Read(&reader.in());
  EXPECT_EQ(0, read.GetStatus());
  EXPECT_STREQ("ok", read.GetText1());
  EXPECT_STREQ("fail", read.GetText2());
  EXPECT_EQ(501, read.GetCode());
  EXPECT_EQ(1, read.GetCommandCount());
  EXPECT_EQ(0, reader.remaining());
}

// Status and count start at -1, which tells "not set" from a real 0, but the code starts at 0. The
// texts start empty, not null, so callers can use them without a null check.
TEST(CommandResponsePacket, FreshPacketHasItsDefaults) {
  CVyrTPCommandResponsePacket packet;
  EXPECT_EQ(-1, packet.GetStatus());
  EXPECT_STREQ("", packet.GetText1());
  EXPECT_STREQ("", packet.GetText2());
  EXPECT_EQ(0, packet.GetCode());
  EXPECT_EQ(-1, packet.GetCommandCount());
}

TEST(CommandResponsePacket, LongTextsAreCutAndConsumedCompletely) {
  // 9000 is the 00 00 23 28 in the length field below. Of these bytes 256 are kept and the other
  // 8744 must still be consumed, or the reader would take x characters for the tag of the code
  // field. The closing AB is not part of the packet and shows that reading stops in time.
  const std::string second(9000, 'x');
  tptest::Bytes body = tptest::Concat(
      {Hex("54 4B 01 00 00 03 00 07 00 02 00 00 00 01 61 00 02 00 00 23 28"),
       tptest::Ascii(second), Hex("00 04 00 00 00 02 01 06 00 00 00 00 AB")});
  WireReader reader(body);
  CVyrTPCommandResponsePacket read;
  read.Read(&reader.in());
  EXPECT_EQ(7, read.GetStatus());
  EXPECT_STREQ("a", read.GetText1());
  EXPECT_EQ(std::string(256, 'x'), read.GetText2());
  EXPECT_EQ(2, read.GetCode());
  EXPECT_EQ(1, reader.remaining()) << "all 9000 bytes consumed, nothing more";
}

TEST(CommandResponsePacket, SettersKeepAtMost256Bytes) {
  CVyrTPCommandResponsePacket packet;
  packet.SetText1(std::string(300, 'y').c_str());
  EXPECT_EQ(std::string(256, 'y'), packet.GetText1());
  // Null clears the text: the getter then returns an empty string and not null.
  packet.SetText1(nullptr);
  EXPECT_STREQ("", packet.GetText1());
}

// These argument texts end in "==0", whereas the header's null checks give the bare parameter
// name.
TEST(CommandResponsePacket, NullStreamsAreRefused) {
  CVyrTPCommandResponsePacket packet;
  EXPECT_TP_THROW(packet.Write(nullptr), CVyrInvalidArgumentException, "pOutputStream==0");
  EXPECT_TP_THROW(packet.Read(nullptr), CVyrInvalidArgumentException, "pInputStream==0");
}

// A packet that tells when it is deleted.
class WatchedPacket : public CVyrTPCommandPacket {
 public:
  // Keeps a pointer to the caller's flag and writes through it in the destructor, so the flag has
  // to outlive the packet.
  explicit WatchedPacket(bool* deleted) : m_deleted(deleted) {}
  ~WatchedPacket() override { *m_deleted = true; }
  // An id of its own, for which a new factory has no prototype. With the inherited id, registering
  // this class would replace the command packet's prototype instead.
  std::uint64_t GetClassId() const override { return 0x0102030405060708ULL; }
  // Clones report to a flag of their own, so only the original is watched.
  CVyrTPPacket* Clone() const override { return new WatchedPacket(&s_cloneDeleted); }
  static inline bool s_cloneDeleted = false;

 private:
  bool* m_deleted;
};

TEST(Packet, ReleaseHonoursTheNoDeleteFlag) {
  bool deleted = false;
  auto* kept = new WatchedPacket(&deleted);
  kept->SetNoDelete();
  kept->Release();
  EXPECT_FALSE(deleted);
  // After SetNoDelete, Release leaves the object alone and the caller has to delete it.
  delete kept;
  EXPECT_TRUE(deleted);

  deleted = false;
  (new WatchedPacket(&deleted))->Release();
  EXPECT_TRUE(deleted);
}

TEST(Packet, HeaderIsMadeOnDemandAndReplacedByAttach) {
  CVyrTPCommandPacket packet;
  CVyrTPHeader* first = packet.GetHeader();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, packet.GetHeader());
  auto replacement = std::make_unique<CVyrTPHeader>();
  // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
  // AttachHeader takes over the ownership.
  CVyrTPHeader* second = replacement.get();
  packet.AttachHeader(std::move(replacement));  // the first is deleted (the leak checker sees it)
  EXPECT_EQ(second, packet.GetHeader());
}

TEST(PacketFactory, CreatesRegisteredClassesAndNullForUnknownIds) {
  CVyrTPPacketFactory factory;
  CVyrTPPacketPtr response = factory.Create(TP::kClassIdCommandResponsePacket);
  ASSERT_NE(nullptr, response);
  // The cast to a reference throws std::bad_cast if the factory made another class, so the test
  // fails here instead of going on with a wrong type.
  auto& typed = dynamic_cast<CVyrTPCommandResponsePacket&>(*response);
  EXPECT_EQ(-1, typed.GetStatus());
  EXPECT_EQ(CVyrTPCommandResponsePacket::ClassId, typed.GetClassId());

  CVyrTPPacketPtr command = factory.Create(TP::kClassIdCommandPacket);
  ASSERT_NE(nullptr, command);
  // typeid on a reference to a polymorphic class gives the dynamic type, so this asks for exactly
  // CVyrTPCommandPacket; a dynamic_cast would also accept a class derived from it.
  const CVyrTPPacket& made = *command;
  EXPECT_EQ(typeid(CVyrTPCommandPacket), typeid(made));

  // The id of the packet base class has no prototype. Like an unknown id it gives null, not an
  // exception, so callers of Create must check the result.
  EXPECT_EQ(nullptr, factory.Create(TP::kClassIdPacket));
  EXPECT_EQ(nullptr, factory.Create(0x0102030405060708ULL));
}

TEST(PacketFactory, SecondPrototypeReplacesAndReleasesTheFirst) {
  CVyrTPPacketFactory factory;
  bool firstDeleted = false;
  bool secondDeleted = false;
  // Register takes ownership of the prototype. A second one with the same class id takes its
  // place, and the first is released at that moment, not when the factory is destroyed.
  factory.Register(new WatchedPacket(&firstDeleted));
  factory.Register(new WatchedPacket(&secondDeleted));
  EXPECT_TRUE(firstDeleted);
  EXPECT_FALSE(secondDeleted);
  EXPECT_NE(nullptr, factory.Create(0x0102030405060708ULL));
  // The flags are declared after the factory and so go out of scope before it. Clear releases the
  // prototype while its flag still exists. It also drops the built-in prototypes, as the last
  // check shows.
  factory.Clear();
  EXPECT_TRUE(secondDeleted);
  EXPECT_EQ(nullptr, factory.Create(TP::kClassIdCommandPacket));
}

}  // namespace
