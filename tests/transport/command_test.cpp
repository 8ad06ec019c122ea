// Commands and parameters: byte fixtures, the command writer on a connection, the command reader.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "foundation/CVyrExceptions.h"
#include "tp_test_support.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPCommandReader.h"
#include "transport/CVyrTPCommandWriter.h"
#include "transport/CVyrTPMemoryConnection.h"
#include "transport/CVyrTPMemoryPipe.h"
#include "transport/CVyrTPObject.h"
#include "transport/CVyrTPParameter.h"
#include "transport/CVyrTPParameterCollection.h"
#include "transport/CVyrTPStringObject.h"
#include "transport/TPProtocol.h"

namespace {

using namespace Vyr;
using tptest::Bytes;
using tptest::Hex;
using tptest::ToHex;
using tptest::WireReader;
using tptest::WireWriter;

const char kAck[] = "00 02 00 00 00 03 61 63 6B 00 04 00 00 00 00 02 06 00 00 00 00";

// The command "exec" with one parameter of each kind, as it follows the packet body.
const char kExecWithEveryKind[] =
    "00 02 00 00 00 04 65 78 65 63 00 04 00 00 00 00 02 06 00 00 00 05"  // exec, 5 parameters
    " 00 02 00 00 00 07 73 75 63 63 65 73 73 00 03 00 01"                 // success = true
    " 00 02 00 00 00 05 63 6F 75 6E 74 00 04 FF FF FF F9"                 // count = -7
    " 00 02 00 00 00 02 69 64 00 05 00 00 00 01 00 00 00 02"              // id = 2^32 + 2
    " 00 02 00 00 00 04 6E 61 6D 65 00 02 00 00 00 03 61 62 63"           // name = "abc"
    " 00 02 00 00 00 03 6F 62 6A 00 07 E4 05 CE E6 8C 4F 4A 3C";          // obj = plain object

// A connection whose outgoing bytes a test can look at and whose incoming bytes it scripts.
struct ConnectionFixture : testing::Test {
  CVyrTPMemoryPipe outgoing;
  CVyrTPMemoryPipe incoming;
  CVyrTPMemoryConnection connection{&outgoing, &incoming};

  void Feed(const Bytes& bytes) { incoming.Append(bytes.data(), bytes.size()); }
  // What went out after the header and packet body of one command packet.
  Bytes AfterPacket() {
    Bytes sent = outgoing.PendingBytes();
    WireReader reader(sent);
    CVyrTPHeader header;
    header.Read(&reader.in());
    CVyrTPCommandPacket packet;
    packet.Read(&reader.in());
    return Bytes(sent.end() - reader.remaining(), sent.end());
  }
};

TEST(Command, AckMatchesTheFixture) {
  WireWriter writer;
  CVyrTPCommand("ack").Write(&writer.out());
  EXPECT_EQ(kAck, ToHex(writer.bytes()));

  WireReader reader(Hex(kAck));
  CVyrTPCommand read;
  read.Read(&reader.in());
  EXPECT_STREQ("ack", read.GetName());
  EXPECT_EQ(0, read.GetValue());
  EXPECT_EQ(0, read.GetParameterCount());
  EXPECT_EQ(0, reader.remaining());
}

TEST(Command, NamesKeepTenBytes) {
  CVyrTPCommand twelve("abcdefghijkl");
  EXPECT_STREQ("abcdefghij", twelve.GetName());
  WireWriter writer;
  twelve.Write(&writer.out());
  WireReader reader(writer.bytes());
  CVyrTPCommand read;
  read.Read(&reader.in());
  EXPECT_STREQ("abcdefghij", read.GetName());

  // A longer name on the wire is cut and consumed completely.
  WireReader longName(tptest::Concat({Hex("00 02 00 00 00 0C"), tptest::Ascii("abcdefghijkl"),
                                      Hex("00 04 00 00 00 09 02 06 00 00 00 02")}));
  CVyrTPCommand cut;
  cut.Read(&longName.in());
  EXPECT_STREQ("abcdefghij", cut.GetName());
  EXPECT_EQ(9, cut.GetValue());
  EXPECT_EQ(2, cut.GetParameterCount());

  EXPECT_STREQ("UNDEF", CVyrTPCommand().GetName());
}

TEST(Command, NullArgumentsAreRefused) {
  CVyrTPCommand command;
  EXPECT_TP_THROW(command.Write(nullptr), CVyrInvalidArgumentException, "pOutputStream==0");
  EXPECT_TP_THROW(command.Read(nullptr), CVyrInvalidArgumentException, "pInputStream==0");
  EXPECT_TP_THROW(CVyrTPCommand(nullptr), CVyrInvalidArgumentException, "pName==0");
}

TEST(CommandResponse, WritesWhatItReadsBack) {
  CVyrTPCommandResponse response;
  response.SetName("result");
  response.SetValue(3);
  response.SetSuccess(true);
  response.SetText1("first");
  response.SetText2("done");
  response.SetResultCode(-2);
  response.SetParameterCount(1);
  WireWriter writer;
  response.Write(&writer.out());
  EXPECT_EQ(
      "00 02 00 00 00 06 72 65 73 75 6C 74 00 04 00 00 00 03 00 03 00 01"
      " 00 02 00 00 00 05 66 69 72 73 74 00 02 00 00 00 04 64 6F 6E 65"
      " 00 04 FF FF FF FE 02 06 00 00 00 01",
      ToHex(writer.bytes()));

  WireReader reader(writer.bytes());
  CVyrTPCommandResponse read;
  read.Read(&reader.in());
  EXPECT_STREQ("result", read.GetName());
  EXPECT_EQ(3, read.GetValue());
  EXPECT_TRUE(read.GetSuccess());
  EXPECT_STREQ("first", read.GetText1());
  EXPECT_STREQ("done", read.GetResultText());
  EXPECT_EQ(-2, read.GetResultCode());
  EXPECT_EQ(1, read.GetParameterCount());
}

TEST(CommandResponse, SuccessIsAnyNonZeroPatternAndLongTextsAreCut) {
  const std::string longText(600, 'q');
  WireReader reader(tptest::Concat(
      {Hex("00 02 00 00 00 01 78 00 04 00 00 00 00 00 03 01 00"), Hex("00 02 00 00 02 58"),
       tptest::Ascii(longText), Hex("00 02 00 00 00 00 00 04 00 00 00 00 01 06 00 00 00 00 EE")}));
  CVyrTPCommandResponse read;
  read.Read(&reader.in());
  EXPECT_TRUE(read.GetSuccess());
  EXPECT_EQ(std::string(256, 'q'), read.GetText1());
  EXPECT_STREQ("", read.GetResultText());
  EXPECT_EQ(1, reader.remaining());
}

TEST(Parameter, BoolFixtureAndEachKindRoundTrip) {
  WireWriter writer;
  CVyrTPParameterBool("success", true).Write(&writer.out());
  EXPECT_EQ("00 02 00 00 00 07 73 75 63 63 65 73 73 00 03 00 01", ToHex(writer.bytes()));

  WireReader reader(writer.bytes());
  CVyrTPParameterBool read("", false);
  read.Read(&reader.in());
  EXPECT_STREQ("success", read.GetName());
  EXPECT_TRUE(read.GetValue());

  WireReader pattern(Hex("00 02 00 00 00 01 62 00 03 01 00"));
  CVyrTPParameterBool high("", false);
  high.Read(&pattern.in());
  EXPECT_TRUE(high.GetValue()) << "true whenever the 16 bits are not 0";
}

TEST(Parameter, ListHeaderFixture) {
  CVyrTPParameterList list;
  list.SetCount(3);
  WireWriter writer;
  list.Write(&writer.out());
  EXPECT_EQ("02 06 00 00 00 03", ToHex(writer.bytes()));
  WireReader reader(Hex("FF 00 00 00 00 04"));
  EXPECT_EQ(4, CVyrTPParameterList(&reader.in()).GetCount());
}

TEST(Parameter, ObjectParameterOwnsOnlyWhenToldAndAlwaysAfterReading) {
  EXPECT_TP_THROW(CVyrTPParameterObject("o", nullptr, false), CVyrInvalidArgumentException,
                  "pObject==0");
  CVyrTPInt32Object borrowed(5);
  CVyrTPParameterObject parameter("o", &borrowed, false);
  WireWriter writer;
  parameter.Write(&writer.out());
  EXPECT_EQ("00 02 00 00 00 01 6F 00 04 00 00 00 05", ToHex(writer.bytes()));

  WireReader reader(Hex("00 02 00 00 00 01 70 00 02 00 00 00 01 7A"));
  parameter.Read(&reader.in());  // borrowed is left alone, the new object is owned
  EXPECT_STREQ("p", parameter.GetName());
  EXPECT_STREQ("z", dynamic_cast<CVyrTPStringObject*>(parameter.GetObject())->GetUTF8());
  EXPECT_EQ(5, borrowed.GetValue());
}

TEST_F(ConnectionFixture, RequestWithEveryParameterKindMatchesTheFixture) {
  CVyrTPCommandPacket packet;
  packet.SetCommandCount(1);
  CVyrTPCommand command("exec");
  command.SetParameterCount(5);
  CVyrTPObject plain;
  {
    CVyrTPCommandWriter writer(&connection, &packet);
    writer.WriteCommand(command);
    writer.WriteBool("success", true);
    writer.WriteInt32("count", -7);
    writer.WriteInt64("id", 0x100000002LL);
    writer.WriteString("name", "abc");
    writer.WriteObject("obj", &plain);
    writer.Flush();
  }
  EXPECT_EQ(ToHex(Hex(kExecWithEveryKind)), ToHex(AfterPacket()));

  // Read it back the way a reply is read.
  Feed(outgoing.PendingBytes());
  CVyrTPPacketPtr received = connection.Receive();
  ASSERT_NE(nullptr, received);
  EXPECT_EQ(1, dynamic_cast<CVyrTPCommandPacket&>(*received).GetCommandCount());
  CVyrTPCommandReader reader(&connection);
  CVyrTPCommand read;
  reader.ReadCommand(&read);
  EXPECT_STREQ("exec", read.GetName());
  CVyrTPParameterCollection parameters(&connection, read.GetParameterCount());
  EXPECT_TRUE(parameters.GetBool("success", false));
  EXPECT_EQ(-7, parameters.GetInt32("count", 0));
  EXPECT_EQ(0x100000002LL, parameters.GetInt64("id", 0));
  EXPECT_STREQ("abc", parameters.GetString("name"));
  ASSERT_NE(nullptr, parameters.GetObject("obj"));
  EXPECT_EQ(TP::kClassIdObject, parameters.GetObject("obj")->GetClassId());
  EXPECT_EQ(0, incoming.Available());
}

TEST_F(ConnectionFixture, NothingLeavesBeforeTheFlushAndThePacketGoesOnce) {
  CVyrTPCommandPacket packet;
  packet.SetCommandCount(1);
  CVyrTPCommandWriter writer(&connection, &packet);
  writer.WriteCommand(CVyrTPCommand("ack"));
  EXPECT_EQ(0, outgoing.GetBytesWritten());
  writer.Flush();
  writer.Flush();
  EXPECT_EQ(1, outgoing.GetWriteCalls()) << "one request, one transfer";
  EXPECT_EQ(kAck, ToHex(AfterPacket()));
}

TEST_F(ConnectionFixture, WriteStringKeepsTheWholeNameAndTheReaderTen) {
  CVyrTPCommandPacket packet;
  CVyrTPCommandWriter writer(&connection, &packet);
  writer.WriteString("abcdefghijkl", "v");
  writer.Flush();
  EXPECT_EQ("00 02 00 00 00 0C 61 62 63 64 65 66 67 68 69 6A 6B 6C 00 02 00 00 00 01 76",
            ToHex(AfterPacket()));

  Feed(AfterPacket());
  char name[TP::kMaxNameLength + 1];
  std::memset(name, '#', sizeof name);
  CVyrTPObjectPtr value = CVyrTPCommandReader(&connection).ReadParameter(name);
  EXPECT_STREQ("abcdefghij", name);
  EXPECT_STREQ("v", dynamic_cast<CVyrTPStringObject&>(*value).GetUTF8());
}

TEST_F(ConnectionFixture, ReplyParameterInt32ReadsAsInt32Object) {
  Feed(Hex("00 02 00 00 00 05 76 61 6C 75 65 00 04 00 00 00 2A"));
  char name[TP::kMaxNameLength + 1];
  CVyrTPObjectPtr value = CVyrTPCommandReader(&connection).ReadParameter(name);
  EXPECT_STREQ("value", name);
  EXPECT_EQ(42, dynamic_cast<CVyrTPInt32Object&>(*value).GetValue());
}

TEST_F(ConnectionFixture, WriterAndReaderRefuseNullArguments) {
  CVyrTPCommandPacket packet;
  EXPECT_TP_THROW(CVyrTPCommandWriter(nullptr, &packet), CVyrInvalidArgumentException,
                  "pConnection==0");
  EXPECT_TP_THROW(CVyrTPCommandWriter(&connection, nullptr), CVyrInvalidArgumentException,
                  "pCommandPacket==0");
  EXPECT_TP_THROW(CVyrTPCommandReader(nullptr), CVyrInvalidArgumentException,
                  "pConnection == 0");
  CVyrTPCommandReader reader(&connection);
  EXPECT_TP_THROW(reader.ReadCommand(nullptr), CVyrInvalidArgumentException, "pCommand==0");
  CVyrTPCommandWriter writer(&connection, &packet);
  EXPECT_TP_THROW(writer.WriteObject("o", nullptr), CVyrInvalidArgumentException, "pObject==0");
  EXPECT_EQ(0, outgoing.GetBytesWritten());
}

// A connection that has no output stream.
class NoStreamConnection : public CVyrTPConnection {
 public:
  CVyrDataOutputStream* GetOutputStream() override { return nullptr; }
  CVyrDataInputStream* GetInputStream() override { return nullptr; }
};

TEST(CommandWriter, ConnectionWithoutOutputStreamIsRefused) {
  NoStreamConnection connection;
  CVyrTPCommandPacket packet;
  EXPECT_TP_THROW(CVyrTPCommandWriter(&connection, &packet), CVyrInvalidArgumentException,
                  "pConnection->GetOutputStream()==0");
}

}  // namespace
