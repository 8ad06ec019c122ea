// The protocol's tables against their rows: op codes, parameter names, packet classes and the
// performance counters.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "qrk/bridge/BridgeProtocol.h"
#include "qrk/bridge/CINT64Array.h"
#include "qrk/bridge/CQRKPackets.h"
#include "qrk/runtime/CPerformanceCounters.h"
#include "transport/CVyrTPObjectFactory.h"
#include "transport/CVyrTPPacketFactory.h"

namespace {

using namespace vyrqrk;

// The enum value is the index into kOpCodes, so an op code added or moved in one must be changed
// in the other and in this list, at the same position.
TEST(Tables, OpCodesInTableOrder) {
  const char* const expected[] = {
      "ack",        "addref",     "cmdlistener", "connect",      "debug",    "execmethod",
      "execstatic", "execstream", "execstatst",  "getfield",     "getsession", "getstatic",
      "instanceof", "newobject",  "notification", "register",    "release",  "respexcep",
      "respvalue",  "setfield",   "setstatic",   "shutdown",     "unregister"};
  // Stops the test when the count differs, because the loop would otherwise index past the end of
  // a shorter table.
  ASSERT_EQ(23, static_cast<int>(bridge::OpCode::kCount));
  for (int i = 0; i < 23; ++i) EXPECT_STREQ(expected[i], bridge::kOpCodes[i]) << i;
}

TEST(Tables, ParameterNamesInTableOrder) {
  const char* const expected[] = {
      "classname", "realname",  "datalength", "eventid",    "fieldname",  "instanceof",
      "listenerid", "localmsg", "message",    "methodid",   "methodname", "newsesid",
      "objectid",  "projectid", "protmajorv", "protminorv", "request",    "result",
      "resulttype", "sessionid", "signature", "stacktrace", "success",    "timeout",
      "socketonly", "value",    "brelease",   "glastsesid", "arg1",       "arg2",
      "arg3",      "arg4",      "arg5",       "arg6",       "arg7",       "arg8",
      "arg9",      "arg10"};
  ASSERT_EQ(38, static_cast<int>(bridge::Param::kCount));
  for (int i = 0; i < 38; ++i) EXPECT_STREQ(expected[i], bridge::kParams[i]) << i;
  // ArgName counts from 1: "arg1" stands at index 28 of the table, so ArgName(9) is the entry at
  // index 36. Beyond the tenth it gives null instead of a name.
  EXPECT_STREQ("arg9", bridge::ArgName(9));
  EXPECT_EQ(nullptr, bridge::ArgName(11));
}

// Registration has to come first, since the factories create objects only from registered
// prototypes.
TEST(Tables, EveryPacketClassIsRegisteredUnderItsId) {
  RegisterBridgePrototypes();
  RegisterBridgePrototypes();  // a second call changes nothing
  struct Row {
    std::uint64_t id;
    bool responseBody;
  };
  // The flag says whether the class derives from CVyrTPCommandResponsePacket, so a class
  // registered under the right id but with the wrong body is caught too.
  const Row rows[] = {{0xCEC6E6EDFA804915ULL, false}, {0x20D98D535A114A35ULL, false},
                      {0xCDA1BF9EFF9549BCULL, false}, {0x709BDDD39E6E4E54ULL, false},
                      {0x571DF32D9E194D2CULL, false}, {0xC2FA5EF99D4E4B65ULL, false},
                      {0x46E5F770F0974EBFULL, true},  {0xA1F3343FEB004751ULL, true}};
  for (const Row& row : rows) {
    Vyr::CVyrTPPacketPtr packet = Vyr::CVyrTPPacketFactory::GetInstance()->Create(row.id);
    // An unregistered id yields an empty pointer; the assertion ends the test before the pointer
    // is used.
    ASSERT_TRUE(packet) << std::hex << row.id;
    EXPECT_EQ(row.id, packet->GetClassId());
    EXPECT_EQ(row.responseBody,
              dynamic_cast<Vyr::CVyrTPCommandResponsePacket*>(packet.get()) != nullptr);
  }
  Vyr::CVyrTPObjectPtr array = Vyr::CVyrTPObjectFactory::GetInstance()->Create(0x93B33891984846E4ULL);
  EXPECT_NE(nullptr, dynamic_cast<CINT64Array*>(array.get()));
  // Only sent: the bridge never answers with an object-info list.
  EXPECT_FALSE(Vyr::CVyrTPObjectFactory::GetInstance()->Create(0xF08B268236524552ULL));
}

TEST(Tables, PerformanceCounters) {
  CPerformanceCounters::CreateInstance();
  CPerformanceCounters& counters = *CPerformanceCounters::GetInstance();
  // Valid counters run from 1 to 32. The ids just outside, 0 and 33, are refused with false on
  // update, read as -1 and have a placeholder for a description.
  EXPECT_FALSE(counters.UpdateCounter(static_cast<CPerformanceCounters::ECounters>(0), 1));
  EXPECT_FALSE(counters.UpdateCounter(static_cast<CPerformanceCounters::ECounters>(33), 1));
  EXPECT_TRUE(counters.UpdateCounter(CPerformanceCounters::kReceivedReplies, 2));
  EXPECT_EQ(2, counters.GetCounter(32));
  EXPECT_EQ(-1, counters.GetCounter(33));
  EXPECT_STREQ("<unknown counter>", counters.GetCounterDescription(-5));
  EXPECT_STREQ("total number of calls into the Tolvex", counters.GetCounterDescription(1));
  EXPECT_STREQ("valuereturn command", counters.GetCounterDescription(24));
  EXPECT_STREQ("received replies", counters.GetCounterDescription(32));
  // The copy takes the 2 with it and is a separate object from the instance.
  CPerformanceCounters copy(counters);
  EXPECT_EQ(2, copy.GetCounter(32));
  CPerformanceCounters::CreateInstance();
  // A second CreateInstance starts from zero, so counter 32 falls from 2 to 0. The instance is
  // fetched anew here; the reference taken above should not be used past that call.
  EXPECT_EQ(0, CPerformanceCounters::GetInstance()->GetCounter(32));
  CPerformanceCounters::DestroyInstance();
  EXPECT_EQ(nullptr, CPerformanceCounters::GetInstance());
}

// Counts from many threads at once all arrive, whichever stripe each thread adds to; a copy and
// an assignment carry the totals; a total wraps as one 32-bit counter.
TEST(Tables, PerformanceCountersAddUpAcrossThreads) {
  // A local object, not the shared instance. The threads hold it by reference, so they must be
  // joined before it goes out of scope.
  CPerformanceCounters counters;
  constexpr int kThreads = 24;
  constexpr int kCounts = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&counters] {
      for (int i = 0; i < kCounts; ++i) {
        counters.UpdateCounter(CPerformanceCounters::kTotalCalls, 1);
        counters.UpdateCounter(CPerformanceCounters::kReceivedValues, 3);
      }
    });
  }
  // The totals are complete only once all threads have ended: 24 times 2000 gives 48000 calls, and
  // three times that, 144000, received values.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(kThreads * kCounts, counters.GetCounter(CPerformanceCounters::kTotalCalls));
  EXPECT_EQ(3 * kThreads * kCounts, counters.GetCounter(CPerformanceCounters::kReceivedValues));
  EXPECT_EQ(0, counters.GetCounter(CPerformanceCounters::kReceivedReplies));
  CPerformanceCounters copy(counters);
  EXPECT_EQ(kThreads * kCounts, copy.GetCounter(CPerformanceCounters::kTotalCalls));
  CPerformanceCounters assigned;
  // The target starts with a count of its own so that the assignment is seen to replace it:
  // kReceivedReplies must read 0 afterwards, not 5.
  assigned.UpdateCounter(CPerformanceCounters::kReceivedReplies, 5);
  assigned = counters;
  EXPECT_EQ(0, assigned.GetCounter(CPerformanceCounters::kReceivedReplies));
  EXPECT_EQ(3 * kThreads * kCounts, assigned.GetCounter(CPerformanceCounters::kReceivedValues));

  // The largest 32-bit value is added from another thread and the final 1 from this one, so the
  // two may lie in different stripes. The sum must still wrap, to -2147483648, as if it were one
  // counter.
  std::thread([&assigned] {
    assigned.UpdateCounter(CPerformanceCounters::kReceivedReplies, 2147483647);
  }).join();
  assigned.UpdateCounter(CPerformanceCounters::kReceivedReplies, 1);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  EXPECT_EQ(-2147483647 - 1, assigned.GetCounter(CPerformanceCounters::kReceivedReplies));
}

}  // namespace
