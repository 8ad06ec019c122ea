// The harness against a real bridge process: start and stop, scripting, read-back, and the echo
// server. Requests travel as fixed bytes written out from the protocol's layouts, so these tests
// also check the bridge's codec from outside its own language.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/winsock.h"
#include "tests/refbridge/RefBridge.h"

namespace {

namespace ws = zembrix::platform::winsock;
using zembrix::refbridge::RefBridge;
using zembrix::refbridge::RefBridgeOptions;
using zembrix::refbridge::Steps;
using Bytes = std::vector<std::uint8_t>;

// Spaces are dropped first, so the fixtures can be grouped freely: "00 02" and "0002" both give
// {0x00, 0x02}. Text that std::stoi cannot read as a hex number makes it throw.
Bytes Hex(const std::string& digits) {
  Bytes bytes;
  std::string clean;
  for (char c : digits) {
    if (c != ' ') clean.push_back(c);
  }
  // Testing i + 1 keeps substr on whole pairs, and an empty string gives no bytes.
  for (std::size_t i = 0; i + 1 < clean.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(clean.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// A tagged TP String: 00 02, the 4-byte length, the bytes.
std::string TStr(const std::string& text) {
  char length[16];
  // The length counts bytes and is padded to eight digits: "get" becomes "00 02 00000003 676574 ".
  std::snprintf(length, sizeof length, "%08zX", text.size());
  std::string out = std::string("00 02 ") + length + " ";
  // The unsigned type matters for bytes from 0x80 up: a negative char would widen to FFFFFFxx and
  // no longer fit the two digits.
  for (unsigned char c : text) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", c);
    out += b;
  }
  return out + " ";
}

// Shared by the request and the answer, which differ only after it. Hex ignores the trailing
// space, which just keeps the joined pieces readable.
const std::string kHeaderStart = "56 59 52 54 50 02 00 ";
const std::string kOneCommand = "54 4B 01 00 01 06 00 00 00 01 ";

// The cast prints negative values in two's complement, high byte first: -1 gives "FFFFFFFF " and 1
// gives "00000001 ".
std::string Int32Hex(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X ", static_cast<std::uint32_t>(value));
  return text;
}

// "getsession" as the client writes it: session -1, last session 0 (or `last`), sequence 1.
Bytes GetSessionRequest(std::int32_t last = 0) {
  // The last eight bytes of this first row are the packet class id, which the first test reads
  // back as 0xA4137D867A8F49F2.
  return Hex(kHeaderStart + "00 00 00 01 00 05 A4 13 7D 86 7A 8F 49 F2 " +
             "00 00 00 02 00 05 00 00 00 00 00 00 00 01 00 00 00 00 " + kOneCommand +
             TStr("getsession") + "00 04 00 00 00 00 02 06 00 00 00 03 " + TStr("sessionid") +
             "00 04 FF FF FF FF " + TStr("request") + TStr("get") + TStr("glastsesid") +
             "00 04 " + Int32Hex(last));
}

// The bridge's answer to it, as its first message: a value packet, sequence 1, session 1.
Bytes GetSessionAnswer() {
  // Session 1 is written into these bytes, so comparing contents needs a bridge started with
  // FirstSessionOne. The size holds for any session, because a session takes four bytes whatever
  // its value; tests with other sessions use only that.
  return Hex(kHeaderStart + "00 00 00 01 00 05 C2 FA 5E F9 9D 4E 4B 65 " +
             "00 00 00 02 00 05 00 00 00 00 00 00 00 01 00 00 00 00 " + kOneCommand +
             TStr("getsession") + "00 04 00 00 00 00 02 06 00 00 00 02 " + TStr("sessionid") +
             "00 04 00 00 00 01 " + TStr("newsesid") + "00 04 00 00 00 01");
}

// A plain blocking TCP client that knows nothing of the protocol. Each instance owns one socket
// and one Winsock start-up, and the destructor gives both back.
class Client {
 public:
  explicit Client(int port) {
    ws::WSADATA data;
    // Winsock counts start-ups per process, so clients may overlap as long as each WSAStartup is
    // paired with the WSACleanup in the destructor.
    ws::WSAStartup(0x0101 /* 1.1 */, &data);
    socket_ = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ws::sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.S_un.S_addr = ws::htonl(INADDR_LOOPBACK);
    address.sin_port = ws::htons(static_cast<ws::u_short>(port));
    // The outcome is kept rather than asserted, because a refused connection is an expected result
    // in some tests, such as the one that stops the bridge.
    connected_ =
        ws::connect(socket_, reinterpret_cast<ws::sockaddr*>(&address), sizeof address) == 0;
  }
  ~Client() {
    ws::closesocket(socket_);
    ws::WSACleanup();
  }

  bool Connected() const { return connected_; }
  ws::SOCKET socket() const { return socket_; }

  // A failed ASSERT_EQ returns from Send alone and the calling test goes on. Code that expects
  // sends to fail, like the restart test's callers, uses socket() with ws::send directly.
  void Send(const Bytes& bytes) {
    ASSERT_EQ(static_cast<int>(bytes.size()),
              ws::send(socket_, reinterpret_cast<const char*>(bytes.data()),
                       static_cast<int>(bytes.size()), 0));
  }

  // Also true once the other side has closed or reset the connection, since recv would then return
  // at once. Zero polls without waiting. The time is split into seconds and microseconds: 1500 ms
  // becomes 1 s and 500000 us.
  bool Readable(int ms) {
    ws::fd_set set;
    ws::FdZero(&set);
    ws::FdSet(socket_, &set);
    ws::timeval timeout{ms / 1000, (ms % 1000) * 1000};
    return ws::select(0, &set, nullptr, nullptr, &timeout) > 0;
  }

  // Exactly n bytes, or fewer when the connection ends first.
  Bytes Read(std::size_t n) {
    Bytes bytes(n);
    std::size_t got = 0;
    // The 30 seconds apply to each wait, not to the whole read. Running out of time ends the loop
    // just as a closed connection does, so a short result can mean either.
    while (got < n && Readable(30000)) {
      int r = ws::recv(socket_, reinterpret_cast<char*>(bytes.data() + got),
                       static_cast<int>(n - got), 0);
      // Zero is an orderly end and a negative value an error such as a reset; both leave the bytes
      // read so far as the result.
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    bytes.resize(got);
    return bytes;
  }

 private:
  ws::SOCKET socket_ = INVALID_SOCKET;
  bool connected_ = false;
};

// With the default of 0 the bridge would choose its first session from its start time, and the
// comparison with GetSessionAnswer would fail.
RefBridgeOptions FirstSessionOne() {
  RefBridgeOptions options;
  options.firstSession = 1;  // the byte fixtures carry session 1
  return options;
}

// GoogleTest builds a new fixture object for each test, so each has its own bridge process, and
// sessions, objects and command numbers start afresh.
class RefBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp before Start and also keeps the test body from running.
    if (!RefBridge::Available()) GTEST_SKIP() << "the reference bridge is not built";
    bridge_.Start();
  }
  RefBridge bridge_{FirstSessionOne()};
};

TEST_F(RefBridgeTest, AnswersARequestAndReadsBackWhatArrived) {
  Client client(bridge_.Port());
  ASSERT_TRUE(client.Connected());
  client.Send(GetSessionRequest());
  // Reading the whole answer first makes sure the command has reached the bridge before its record
  // is asked for.
  EXPECT_EQ(GetSessionAnswer(), client.Read(GetSessionAnswer().size()));

  auto received = bridge_.Received();
  ASSERT_EQ(1u, received.size());
  EXPECT_EQ("getsession", received[0].opcode);
  EXPECT_EQ(0xA4137D867A8F49F2u, received[0].packetClassId);
  ASSERT_EQ(3u, received[0].params.size());
  EXPECT_EQ("sessionid", received[0].params[0].name);
  EXPECT_EQ("int32", received[0].params[0].type);
  EXPECT_EQ("-1", received[0].params[0].value);
  ASSERT_NE(nullptr, received[0].Find("request"));
  EXPECT_EQ("get", received[0].Find("request")->value);
  EXPECT_EQ(nullptr, received[0].Find("brelease"));
}

TEST_F(RefBridgeTest, HoldDelaysTheAnswerUntilReleased) {
  bridge_.Script("getsession", Steps().Hold("h"));
  Client client(bridge_.Port());
  client.Send(GetSessionRequest());
  // Without this wait the next check could pass merely because the request had not been handled
  // yet.
  ASSERT_TRUE(bridge_.WaitHeld("h"));
  EXPECT_FALSE(client.Readable(0));
  bridge_.Release("h");
  EXPECT_EQ(GetSessionAnswer(), client.Read(GetSessionAnswer().size()));
}

TEST_F(RefBridgeTest, ScriptedAnswersReplaceTheNormalOne) {
  bridge_.Script("getsession", Steps().Raw({0xDE, 0xAD}).Drop());
  Client client(bridge_.Port());
  client.Send(GetSessionRequest());
  // Asking for three bytes makes Read go on past the expected two, so any further byte would show
  // up in the comparison.
  EXPECT_EQ(Bytes({0xDE, 0xAD}), client.Read(3)) << "the raw bytes, then the end";
}

TEST_F(RefBridgeTest, ScriptsApplyAfterTheSkippedCommands) {
  bridge_.Script("getsession", Steps().Drop(), /*skip=*/1);
  Client client(bridge_.Port());
  client.Send(GetSessionRequest());
  EXPECT_EQ(GetSessionAnswer().size(), client.Read(GetSessionAnswer().size()).size());
  client.Send(GetSessionRequest());
  EXPECT_TRUE(client.Read(1).empty());
}

// Another connection's commands neither count toward the skip nor meet the fault.
TEST_F(RefBridgeTest, AScriptAimedAwayFromAConnectionIgnoresItsCommands) {
  Client other(bridge_.Port());
  other.Send(GetSessionRequest());
  ASSERT_EQ(GetSessionAnswer().size(), other.Read(GetSessionAnswer().size()).size());
  const int otherNumber = bridge_.Received().back().connection;
  // The connection's number comes from the record, as the client cannot know it. The script covers
  // all connections but this one, including those opened later.
  bridge_.Script("getsession", Steps().Drop(), /*skip=*/1, "!" + std::to_string(otherNumber));
  Client aimed(bridge_.Port());
  // Were these two commands counted, the first would use up the skip and the second would be
  // dropped.
  for (int i = 0; i < 2; ++i) {
    other.Send(GetSessionRequest());
    EXPECT_EQ(GetSessionAnswer().size(), other.Read(GetSessionAnswer().size()).size());
  }
  aimed.Send(GetSessionRequest());
  EXPECT_EQ(GetSessionAnswer().size(), aimed.Read(GetSessionAnswer().size()).size());
  // The aimed connection has now used up the skip, so the script is ready to fire; this command
  // must still pass it by.
  other.Send(GetSessionRequest());
  EXPECT_EQ(GetSessionAnswer().size(), other.Read(GetSessionAnswer().size()).size());
  aimed.Send(GetSessionRequest());
  EXPECT_TRUE(aimed.Read(1).empty()) << "the aimed connection's second command is dropped";
}

TEST_F(RefBridgeTest, CountsExecutionsApartFromWhatArrived) {
  // Both scripts match the same command. The first command uses up this script's skip and meets
  // the exception below, the second is dropped here, and the third finds no script left.
  bridge_.Script("getsession", Steps().Drop(), /*skip=*/1);
  bridge_.Script("getsession", Steps().Exception("java.lang.IllegalStateException", "no"));
  for (int i = 0; i < 3; ++i) {
    Client client(bridge_.Port());
    client.Send(GetSessionRequest());
    // Waits for the first byte of an answer or the end of the connection, so the commands are
    // handled one after another and their sequence numbers are certain.
    client.Read(1);
  }
  // The scripted exception and the drop replace the execution; the third runs.
  EXPECT_EQ(std::vector<int>({0, 0, 1}), bridge_.Executed());
  EXPECT_EQ(std::vector<int>({1}), bridge_.Executed(3));
  bridge_.Script("getsession", Steps().Drop());
  EXPECT_EQ("1", bridge_.Command("DISARM")) << "one script was left unused";
  EXPECT_EQ("0", bridge_.Command("DISARM"));
  bridge_.Clear();
  EXPECT_TRUE(bridge_.Executed().empty());
}

TEST_F(RefBridgeTest, AnAttachedHarnessDrivesTheSameBridgeAndLeavesItRunning) {
  RefBridge second;
  second.Attach(bridge_.Port(), bridge_.ControlPort());
  const std::int64_t id = second.Seed("java.lang.String", "shared");
  ASSERT_EQ(1u, bridge_.Objects().size());
  EXPECT_EQ(id, bridge_.Objects()[0].objectId);
  // Closes only the second harness's control connection, because that harness attached to the
  // bridge and did not start it.
  second.Stop();
  EXPECT_EQ("", bridge_.Command("PING")) << "the bridge outlives the attached harness";
}

TEST_F(RefBridgeTest, SeededObjectsAndSessionsCanBeReadBack) {
  const std::int64_t id = bridge_.Seed("java.lang.String", "hello world");
  auto objects = bridge_.Objects();
  ASSERT_EQ(1u, objects.size());
  EXPECT_EQ(id, objects[0].objectId);
  // Seeding itself counts as handing out one reference.
  EXPECT_EQ(1, objects[0].refCount);
  EXPECT_EQ("java.lang.String", objects[0].javaClass);
  EXPECT_EQ(1, bridge_.Session());
  EXPECT_EQ(2, bridge_.NewSession());
  EXPECT_EQ(3, bridge_.NewSession()) << "one no client took yet ends too";
  EXPECT_GT(bridge_.Seed("java.util.ArrayList"), id) << "ids are never reused";
}

TEST_F(RefBridgeTest, DropAfterAnswersInFullThenCloses) {
  bridge_.Script("getsession", Steps().DropAfter());
  Client client(bridge_.Port());
  client.Send(GetSessionRequest());
  EXPECT_EQ(GetSessionAnswer(), client.Read(GetSessionAnswer().size()));
  EXPECT_TRUE(client.Read(1).empty()) << "closed after the answer";
}

// A client's session as the bridge answers "getsession" with this last session; 0 when the
// connection fails.
std::int32_t AskSession(int port, std::int32_t last) {
  Client client(port);
  if (!client.Connected()) return 0;
  client.Send(GetSessionRequest(last));
  const Bytes answer = client.Read(GetSessionAnswer().size());
  // A cut-off answer gives 0 as well, which expectNew rejects because it requires a positive
  // session.
  if (answer.size() != GetSessionAnswer().size()) return 0;
  const std::size_t at = answer.size() - 4;  // "newsesid" is the last int32
  // The bytes arrive high byte first: 00 00 01 02 gives 258. They are widened to unsigned before
  // shifting, since a byte from 0x80 up shifted by 24 would not fit a signed int.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(answer[at]) << 24 |
                                   static_cast<std::uint32_t>(answer[at + 1]) << 16 |
                                   static_cast<std::uint32_t>(answer[at + 2]) << 8 |
                                   static_cast<std::uint32_t>(answer[at + 3]));
}

// Sessions begin where no earlier process can have been, and two clients never share one; a
// restart, in place or as a new process, begins above every session handed out before it.
TEST(RefBridgeSessionTest, SessionsNeverRepeatAcrossClientsAndRestarts) {
  if (!RefBridge::Available()) GTEST_SKIP() << "the reference bridge is not built";
  // Default options on purpose: the fixture's fixed first session would defeat the check that
  // sessions come from the start time.
  RefBridge bridge;
  bridge.Start();
  const int port = bridge.Port();
  std::vector<std::int32_t> seen;
  // Keeps each session it is given, so a later one is compared with all before it, across both
  // restarts.
  const auto expectNew = [&](std::int32_t session) {
    EXPECT_GT(session, 0);
    for (std::int32_t earlier : seen) EXPECT_NE(earlier, session);
    seen.push_back(session);
  };
  const std::int32_t first = bridge.Session();
  EXPECT_GT(first, 1) << "from the start time, not a fixed number";
  const std::int32_t a = AskSession(port, 0);
  EXPECT_EQ(first, a) << "the first client takes the newest session";
  expectNew(a);
  const std::int32_t b = AskSession(port, 0);
  expectNew(b);
  EXPECT_EQ(a, AskSession(port, a)) << "a client that names its session keeps it";
  // Naming the older session a has not changed which session is the newest.
  EXPECT_EQ(b, bridge.Session());
  bridge.Seed("java.lang.String", "old");

  Client held(port);
  ASSERT_TRUE(held.Connected());
  held.Send(GetSessionRequest(a));
  // The answer shows that the bridge has accepted this connection, so the restart below has a live
  // one to reset.
  EXPECT_EQ(GetSessionAnswer().size(), held.Read(GetSessionAnswer().size()).size());
  const std::int32_t restarted = bridge.Restart();
  EXPECT_GT(restarted, b);
  EXPECT_TRUE(held.Read(1).empty()) << "every client connection is reset";
  EXPECT_TRUE(bridge.Objects().empty());
  EXPECT_EQ(1, bridge.Seed("java.lang.String", "new")) << "a new process numbers from 1";
  const std::int32_t again = AskSession(port, a);
  EXPECT_EQ(restarted, again) << "the old session is unknown: a new one";
  expectNew(again);
  // Session b is unknown to the restarted bridge too, and its first session is already taken, so
  // another must be made.
  expectNew(AskSession(port, b));

  bridge.RestartProcess();
  EXPECT_EQ(port, bridge.Port());
  EXPECT_TRUE(bridge.Objects().empty());
  expectNew(AskSession(port, again));
  expectNew(AskSession(port, 0));
}

TEST_F(RefBridgeTest, BadRequestsAreReportedAsErrors) {
  // Drop and Silent are both terminal steps, and a script may hold only one.
  EXPECT_THROW(bridge_.Script("*", Steps().Drop().Silent()), std::runtime_error);
  EXPECT_THROW(bridge_.Command("NO-SUCH-REQUEST"), std::runtime_error);
  EXPECT_THROW(bridge_.Seed("no.such.Class"), std::runtime_error);
  // Only control requests have been made so far, so no client command can arrive within the 10 ms.
  EXPECT_FALSE(bridge_.WaitReceived(1, 10));
  bridge_.SetRecording(false);
  EXPECT_THROW(bridge_.Command("RECORD"), std::runtime_error);
}

TEST_F(RefBridgeTest, ThreadsSharingTheControlChannelEachGetTheirOwnAnswer) {
  // A test's restarter thread and its main thread share one control connection.
  for (int i = 0; i < 3; ++i) bridge_.Seed("java.lang.String", "x");
  std::atomic<int> wrong{0};
  // Wraps a request in a loop for a thread. The request is copied, because the lambda passed in is
  // gone by the time the thread runs; the counter is shared by reference.
  auto repeat = [&](auto request) {
    return [&wrong, request] {
      for (int i = 0; i < 300; ++i) {
        try {
          if (!request()) ++wrong;
        } catch (const std::exception&) {
          // An exception leaving a thread function would end the whole test process, so it is
          // counted as a wrong answer instead.
          ++wrong;
        }
      }
    };
  };
  // The three requests expect answers of different kinds: a number, a listing of several lines and
  // a time-out. An answer delivered to the wrong thread would therefore show up as a wrong value
  // or an exception.
  std::thread sessions(repeat([this] { return bridge_.Session() == 1; }));
  std::thread listings(repeat([this] { return bridge_.Objects().size() == 3u; }));
  std::thread waits(repeat([this] { return !bridge_.WaitHeld("never", 0); }));
  sessions.join();
  listings.join();
  waits.join();
  EXPECT_EQ(0, wrong.load());
}

TEST_F(RefBridgeTest, StopEndsTheProcess) {
  // Taken before the stop, so the check does not depend on what Port returns afterwards.
  const int port = bridge_.Port();
  bridge_.Stop();
  Client client(port);
  EXPECT_FALSE(client.Connected());
}

TEST(RefBridgeRestartTest, RestartsAmidTheCallsOfManyConnectionsEachAnswer) {
  if (!RefBridge::Available()) GTEST_SKIP() << "the reference bridge is not built";
  RefBridge bridge;
  bridge.Start();
  const int port = bridge.Port();
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  const auto caller = [&] {
    const Bytes request = GetSessionRequest();
    const std::size_t size = GetSessionAnswer().size();
    while (!stop) {
      // A restart resets the connection and ends the inner loop; the outer one then connects again
      // to the same port.
      Client client(port);
      while (client.Connected() && !stop) {
        const int sent = ws::send(client.socket(), reinterpret_cast<const char*>(request.data()),
                                  static_cast<int>(request.size()), 0);
        // A failed send or short answer is expected here during a restart, so it leads to a new
        // connection and not to a test failure.
        if (sent != static_cast<int>(request.size()) || client.Read(size).size() != size) break;
        ++answered;
      }
    }
  };
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; ++i) callers.emplace_back(caller);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int restarts = 0;
  for (; restarts < 20 && std::chrono::steady_clock::now() < deadline; ++restarts) {
    const int before = answered.load();
    // Waits for eight more answers, two per caller on average, so that each restart meets
    // connections in use. With 40 answered before, it goes on at 48.
    while (answered.load() < before + 8 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    EXPECT_GT(bridge.Restart(), 0);
  }
  // Must come before the joins, since the callers loop until they see it, and they use this
  // function's local variables by reference.
  stop = true;
  for (auto& thread : callers) thread.join();
  // Fewer than 20 means the 20-second limit ran out first.
  EXPECT_EQ(20, restarts) << "the callers stalled";
  EXPECT_TRUE(bridge.Objects().empty());
}

TEST(RefBridgeEchoTest, WritesBackEveryByte) {
  if (!RefBridge::Available()) GTEST_SKIP() << "the reference bridge is not built";
  RefBridgeOptions options;
  options.echoServer = true;
  RefBridge echo(options);
  echo.Start();
  Client client(echo.Port());
  // Any bytes would do for the echo server; the request is simply a ready block that must come
  // back unchanged.
  const Bytes bytes = GetSessionRequest();
  client.Send(bytes);
  EXPECT_EQ(bytes, client.Read(bytes.size()));
}

}  // namespace
