// The connection: what Send puts on the wire, what Receive makes of it, and the process-wide
// sequence counter.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/CVyrExceptions.h"
#include "tp_test_support.h"
#include "transport/CVyrTPConnection.h"
#include "transport/CVyrTPHeader.h"
#include "transport/CVyrTPMemoryConnection.h"
#include "transport/CVyrTPMemoryPipe.h"
#include "transport/CVyrTPPacket.h"
#include "transport/CVyrTPPacketFactory.h"
#include "transport/CVyrTPPool.h"
#include "transport/TPProtocol.h"

namespace {

using namespace Vyr;
using tptest::Bytes;
using tptest::Hex;
using tptest::ToHex;
using tptest::WireReader;

// The sequence number in the header at the start of bytes.
std::int64_t SequenceOf(const Bytes& bytes) {
  WireReader reader(bytes);
  CVyrTPHeader header;
  header.Read(&reader.in());
  return header.GetInt64(TP::kHeaderIdSequence, -1);
}

TEST(Connection, SendWritesHeaderAndBodyAndFlushDeliversThem) {
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  CVyrTPCommandPacket packet;
  packet.SetCommandCount(1);
  connection.Send(&packet);
  EXPECT_EQ(0, pipe.GetBytesWritten()) << "nothing reaches the transport before a flush";
  connection.Flush();
  const Bytes sent = pipe.PendingBytes();
  const std::int64_t sequence = SequenceOf(sent);
  ASSERT_GT(sequence, 0);
  const Bytes expected = tptest::Concat(
      {Hex("56 59 52 54 50 02 00 00 00 00 01 00 05 A4 13 7D 86 7A 8F 49 F2 00 00 00 02 00 05"),
       Hex("00 00 00 00"),
       {static_cast<unsigned char>(sequence >> 24), static_cast<unsigned char>(sequence >> 16),
        static_cast<unsigned char>(sequence >> 8), static_cast<unsigned char>(sequence)},
       Hex("00 00 00 00 54 4B 01 00 01 06 00 00 00 01")});
  EXPECT_EQ(ToHex(expected), ToHex(sent));

  CVyrTPPacketPtr received = connection.Receive();
  ASSERT_NE(nullptr, received);
  EXPECT_EQ(TP::kClassIdCommandPacket, received->GetClassId());
  EXPECT_EQ(sequence, received->GetHeader()->GetInt64(TP::kHeaderIdSequence, 0));
  EXPECT_EQ(1, dynamic_cast<CVyrTPCommandPacket&>(*received).GetCommandCount());
}

TEST(Connection, EachMessageTakesTheNextNumberWhateverConnectionSendsIt) {
  CVyrTPMemoryPipe first;
  CVyrTPMemoryPipe second;
  CVyrTPMemoryConnection a(&first, &first);
  CVyrTPMemoryConnection b(&second, &second);
  CVyrTPCommandPacket packet;
  a.Send(&packet);
  a.Flush();
  b.Send(&packet);  // the same packet again: its header is reused with new values
  b.Flush();
  EXPECT_EQ(SequenceOf(first.PendingBytes()) + 1, SequenceOf(second.PendingBytes()));
}

// A connection keeps its headers from one message to the next: after the first exchange, sending
// a packet without a header of its own and receiving (and recycling) the answer take no table
// from the TP pool, so threads calling at once do not meet on the pool's lock. A recycled header
// reads the next message as a new one would: nothing of the message before stays in it.
TEST(Connection, SteadyTrafficTakesNoHeaderTableFromThePool) {
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  CVyrTPPool* pool = CVyrTPPool::GetInstance();
  auto exchange = [&connection](std::int32_t commands) {
    CVyrTPCommandPacket packet;
    packet.SetCommandCount(commands);
    connection.Send(&packet);
    connection.Flush();
    CVyrTPPacketPtr received = connection.Receive();
    EXPECT_NE(nullptr, received);
    if (!received) return std::int64_t{-1};
    EXPECT_EQ(commands, dynamic_cast<CVyrTPCommandPacket&>(*received).GetCommandCount());
    const std::int64_t sequence = received->GetHeader()->GetInt64(TP::kHeaderIdSequence, 0);
    EXPECT_EQ(0, received->GetHeader()->GetKind(3)) << "a field of the message before";
    connection.Recycle(std::move(received));
    return sequence;
  };
  exchange(1);
  const CObjectFreeListCounters before = pool->GetHeaderTableCounters();
  std::int64_t last = exchange(2);
  for (std::int32_t i = 3; i < 10; ++i) {
    const std::int64_t sequence = exchange(i);
    EXPECT_GT(sequence, last);
    last = sequence;
  }
  const CObjectFreeListCounters after = pool->GetHeaderTableCounters();
  EXPECT_EQ(before.hits, after.hits);
  EXPECT_EQ(before.created, after.created);
  EXPECT_EQ(before.inUse, after.inUse);

  // A header that held a third field: the recycled header forgets it before the next read.
  CVyrTPCommandPacket marked;
  marked.SetCommandCount(1);
  marked.GetHeader()->SetInt32(3, 77);
  connection.Send(&marked);
  connection.Flush();
  CVyrTPPacketPtr received = connection.Receive();
  ASSERT_NE(nullptr, received);
  EXPECT_EQ(CVyrTPHeader::kKindInt32, received->GetHeader()->GetKind(3));
  connection.Recycle(std::move(received));
  exchange(1);
}

// A command packet class of its own id that counts its clones and deletions.
class CountedPacket : public CVyrTPCommandPacket {
 public:
  static constexpr std::uint64_t kClassId = 0x0123456789ABCDEFULL;
  static int s_made;
  static int s_deleted;
  ~CountedPacket() override { ++s_deleted; }
  std::uint64_t GetClassId() const override { return kClassId; }
  CVyrTPPacket* Clone() const override {
    ++s_made;
    return new CountedPacket();
  }
};
int CountedPacket::s_made = 0;
int CountedPacket::s_deleted = 0;

// A recycled packet is read into again by the next message of its class (no packet is made for
// it, none deleted); a message of another class gets a packet of its own class.
TEST(Connection, ARecycledPacketTakesTheNextMessageOfItsClass) {
  CVyrTPPacketFactory::GetInstance()->Register(new CountedPacket());
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  CountedPacket command;
  command.SetCommandCount(3);
  connection.Send(&command);
  connection.Flush();
  CVyrTPPacketPtr first = connection.Receive();
  ASSERT_NE(nullptr, first);
  const int made = CountedPacket::s_made;
  const int deleted = CountedPacket::s_deleted;
  connection.Recycle(std::move(first));

  command.SetCommandCount(5);
  connection.Send(&command);
  connection.Flush();
  CVyrTPPacketPtr second = connection.Receive();
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(made, CountedPacket::s_made);
  EXPECT_EQ(deleted, CountedPacket::s_deleted);
  EXPECT_EQ(CountedPacket::kClassId, second->GetClassId());
  EXPECT_EQ(5, dynamic_cast<CVyrTPCommandPacket&>(*second).GetCommandCount());
  connection.Recycle(std::move(second));

  CVyrTPCommandResponsePacket response;
  response.SetCommandCount(1);
  response.SetText1("done");
  connection.Send(&response);
  connection.Flush();
  CVyrTPPacketPtr third = connection.Receive();
  ASSERT_NE(nullptr, third);
  EXPECT_EQ(TP::kClassIdCommandResponsePacket, third->GetClassId());
  auto* answer = dynamic_cast<CVyrTPCommandResponsePacket*>(third.get());
  ASSERT_NE(nullptr, answer);
  EXPECT_STREQ("done", answer->GetText1());
  EXPECT_EQ(deleted + 1, CountedPacket::s_deleted) << "the kept packet of the other class goes";
}

TEST(Connection, ResponsePacketTravelsWithItsFields) {
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  CVyrTPCommandResponsePacket packet;
  packet.SetStatus(2);
  packet.SetText1("why");
  packet.SetCommandCount(0);
  connection.Send(&packet);
  connection.Flush();
  CVyrTPPacketPtr received = connection.Receive();
  auto& response = dynamic_cast<CVyrTPCommandResponsePacket&>(*received);
  EXPECT_EQ(2, response.GetStatus());
  EXPECT_STREQ("why", response.GetText1());
  EXPECT_EQ(0, pipe.Available());
}

TEST(Connection, UnknownPacketClassGivesNullAndLeavesTheBody) {
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  const Bytes message =
      Hex("56 59 52 54 50 02 00 00 00 00 01 00 05 01 02 03 04 05 06 07 08 00 00 00 00"
          " 54 4B 01 00 01 06 00 00 00 00");
  pipe.Append(message.data(), message.size());
  EXPECT_EQ(nullptr, connection.Receive());
  EXPECT_EQ(10, connection.GetInputStream()->Available());
}

TEST(Connection, HeaderWithoutClassIdGivesNull) {
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  const Bytes message = Hex("56 59 52 54 50 02 00 00 00 00 00");
  pipe.Append(message.data(), message.size());
  EXPECT_EQ(nullptr, connection.Receive());
}

TEST(Connection, ReceiveSurvivesBytesArrivingOneAtATime) {
  CVyrTPMemoryPipe pipe;
  pipe.SetReadLimit(1);
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  CVyrTPCommandResponsePacket packet;
  packet.SetText2(std::string(300, 'r').c_str());
  connection.Send(&packet);
  connection.Flush();
  CVyrTPPacketPtr received = connection.Receive();
  EXPECT_EQ(std::string(256, 'r'),
            dynamic_cast<CVyrTPCommandResponsePacket&>(*received).GetText2());
}

TEST(Connection, NullPacketAndClosedConnectionAreRefused) {
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  EXPECT_TP_THROW(connection.Send(nullptr), CVyrInvalidArgumentException, "pPacket == 0");
  connection.Close();
  EXPECT_THROW(connection.GetOutputStream(), CVyrTPNotConnectedException);
  EXPECT_THROW(connection.GetInputStream(), CVyrTPNotConnectedException);
  CVyrTPCommandPacket packet;
  EXPECT_THROW(connection.Send(&packet), CVyrTPNotConnectedException);
}

TEST(Connection, TransportFailuresPassThroughUnchanged) {
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection(&pipe, &pipe);
  CVyrTPCommandPacket packet;
  connection.Send(&packet);
  pipe.SetBroken(true);
  try {
    connection.Flush();
    ADD_FAILURE() << "the flush reached a broken transport without failing";
  } catch (const CVyrSocketShutdownException& e) {
    EXPECT_EQ(10054, e.GetPlatformErrorCode());
  }
  EXPECT_THROW(connection.Receive(), CVyrSocketShutdownException);
}

TEST(Connection, SequenceNumbersAreUniqueAndContiguousAcrossThreads) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 500;
  std::vector<std::vector<std::int32_t>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&taken, t] {
      for (int i = 0; i < kPerThread; ++i) {
        taken[t].push_back(CVyrTPConnection::NextSequenceNumber());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<std::int32_t> all;
  for (const auto& numbers : taken) {
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << "increasing per thread";
    all.insert(all.end(), numbers.begin(), numbers.end());
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end())) << "no number twice";
  EXPECT_EQ(kThreads * kPerThread - 1, all.back() - all.front()) << "no gaps";
}

TEST(ConnectionDeathTest, FirstMessageOfTheProcessCarriesOne) {
  // A fresh process: the threadsafe style runs the statement in a new run of this binary.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CVyrTPMemoryPipe pipe;
        CVyrTPMemoryConnection connection(&pipe, &pipe);
        CVyrTPCommandPacket packet;
        connection.Send(&packet);
        connection.Send(&packet);
        connection.Flush();
        const std::int64_t first = connection.Receive()->GetHeader()->GetInt64(2, 0);
        const std::int64_t second = connection.Receive()->GetHeader()->GetInt64(2, 0);
        std::_Exit(first == 1 && second == 2 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
