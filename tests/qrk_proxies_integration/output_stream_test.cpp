// The output stream against the reference bridge, over a Java byte-array stream: pieces smaller
// and larger than one packet arrive identical and in order, the stream keeps one use of the
// thread's connection until it is closed or fails, and a write broken off by the bridge (a
// Java failure, a dropped connection, a connection cut in the middle of the block) is reported
// as a failure, never retried, and leaves the stream unbound.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/proxies/COutputStream.h"
#include "qrk/proxies/ContextText.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/runtime/QRKExceptions.h"
#include "tests/qrk_proxies_integration/StreamTestSupport.h"
#include "tests/qrk_proxies_integration/RemoteValueTestSupport.h"
#include "tests/platform/wine.h"

namespace vyrqrk::testing {
namespace {

using zembrix::refbridge::Steps;

constexpr const char* kStreamClass = "zembrix.refbridge.testing.ByteSink";

// Open() also sets m_name, the key under which Held() and Closes() question the Java side, so both
// speak of the stream opened last and stay usable once its C++ handles are gone.
class OutputStream : public RemoteValueTest {
 protected:
  // The releases are flushed and the rows counted before the base class tears down, because the
  // count needs both the bridge and the main object; a setup without either skips the check.
  void TearDown() override {
    if (s_bridge != nullptr && m_main != nullptr) {
      FlushReleasesOnAConnection();
      EXPECT_EQ(0, BridgeRowsOf(kStreamClass)) << "every stream handle was released";
    }
    RemoteValueTest::TearDown();
  }

  // A stream bound to a use of the thread's connection, as a node hands it out.
  COutputStream Open() {
    // The counter keeps the Java streams apart when one test opens several: the loop over failure
    // cases gets the test name followed by 1, 2 and so on, so bytes held for one case cannot pass
    // for another's.
    m_name = ::testing::UnitTest::GetInstance()->current_test_info()->name() +
             std::to_string(++m_opened);
    COutputStream stream = OutputStreamAccess::Adopt(NewRemote(kStreamClass, m_name.c_str()));
    OutputStreamAccess::Bind(stream, CVyrConnectionManager::GetInstance()->GetConnection());
    return stream;
  }
  // What the Java stream last opened holds, in hex.
  std::string Held() {
    static const CVyrJniMethod<CStringVariant> hexOf("hexOf", "T");
    // The query takes its connection apart from the stream's use, so the content can still be read
    // after the stream was closed or has failed.
    CAutoConnection connection;
    return Narrow(CallStaticMethod(connection.GetConnection(), hexOf, CStringVariant(kStreamClass),
                                   CVyrJniVariant(m_name.c_str())));
  }
  std::int32_t Closes() {
    static const CVyrJniMethod<std::int32_t> closesOf("closesOf", "T");
    CAutoConnection connection;
    return CallStaticMethod(connection.GetConnection(), closesOf, CStringVariant(kStreamClass),
                            CVyrJniVariant(m_name.c_str()));
  }
  // Two lowercase digits per byte, high half first, to match the text hexOf returns: 1, 2, 3
  // becomes 010203, and no bytes give an empty string.
  static std::string Hex(const std::vector<unsigned char>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 15];
    }
    return hex;
  }
  static std::int32_t Uses() { return CVyrConnectionManager::GetInstance()->GetThreadUseCount(); }
  static bool Bound(const COutputStream& stream) {
    return OutputStreamAccess::Connection(stream) != nullptr;
  }
  // Counts the execstream commands that reached the bridge after the mark, so a repeated write
  // would show up as a second one.
  int Writes(int mark) {
    int writes = 0;
    for (const auto& command : Since(mark)) writes += command.opcode == "execstream" ? 1 : 0;
    return writes;
  }
  std::string m_name;
  int m_opened = 0;
};

TEST_F(OutputStream, PiecesSmallerAndLargerThanAPacketArriveIdenticalAndInOrder) {
  // 4095, 4096 and 4097 lie just below, on and just above one boundary; the 0 is a write without
  // bytes, and the closing 3 shows that the stream is still in step after a piece of 1048576
  // bytes.
  const std::size_t sizes[] = {1, 0, 100, 4095, 4096, 4097, 8192, 65536, 1 << 20, 3};
  std::vector<unsigned char> all;
  {
    COutputStream stream = Open();
    EXPECT_EQ(1, Uses());
    const int mark = Mark();
    unsigned seed = 0;
    for (std::size_t size : sizes) {
      const std::vector<unsigned char> piece = Pattern(size, ++seed);
      static const unsigned char kNothing = 0;
      // data() of an empty vector may be null, so the piece of size 0 passes the address of a real
      // byte with length 0.
      stream.Write(piece.empty() ? &kNothing : piece.data(), static_cast<int>(size));
      all.insert(all.end(), piece.begin(), piece.end());
    }
    // Taken before Close(), so the ten pieces must account for all the commands; the empty piece
    // counts too, with a datalength of 0.
    const auto commands = Since(mark);
    ASSERT_EQ(std::size(sizes), commands.size()) << "one round trip per piece";
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
      EXPECT_EQ("execstream", commands[i].opcode);
      EXPECT_EQ("write", Arg(commands[i], "methodname"));
      EXPECT_EQ(std::to_string(sizes[i]), Arg(commands[i], "datalength"));
    }
    stream.Close();
    EXPECT_FALSE(Bound(stream));
    EXPECT_EQ(0, Uses()) << "the close gave the use back";
    EXPECT_EQ("close", CallsSince(mark).back());
  }
  // Compared inside EXPECT_TRUE, a mismatch prints only the verdict; EXPECT_EQ would print two
  // texts of 2269392 digits for the 1134696 bytes sent.
  EXPECT_TRUE(Held() == Hex(all)) << "the bridge holds every byte, in order";
  // The explicit Close() was followed by the end of the handle's scope, and the two together may
  // close the Java stream only once.
  EXPECT_EQ(1, Closes());
}

TEST_F(OutputStream, TheLastHandleClosesTheStreamAndGivesTheUseBack) {
  {
    COutputStream stream = Open();
    COutputStream copy = stream;
    const unsigned char bytes[] = {1, 2, 3};
    copy.Write(bytes, 3);
    {
      // This third handle ends at once and must take neither the use nor the stream with it.
      COutputStream goes = copy;
    }
    EXPECT_EQ(1, Uses()) << "copies share the one use";
    const int mark = Mark();
    // Assigning an empty stream drops this handle's share, as its destructor would.
    stream = COutputStream();
    EXPECT_TRUE(Since(mark).empty()) << "the copy is left: nothing closes";
    // Writes the first byte again through the remaining handle, which is why 01 follows 010203 in
    // the content expected below.
    copy.Write(bytes, 1);
    EXPECT_EQ(1, Writes(mark));
  }
  EXPECT_EQ(0, Uses());
  EXPECT_EQ("01020301", Held());
  EXPECT_EQ(1, Closes()) << "the last handle closed the stream";
}

TEST_F(OutputStream, AFailedWriteIsReportedOnceAndLeavesTheStreamUnboundAndTheUseGivenBack) {
  struct Case {
    const char* name;
    Steps steps;
    std::size_t size;
    bool connectionFailure;
  };
  const Case cases[] = {
      {"a Java failure", Steps().Exception("java.io.IOException", "disk full"), 10, false},
      {"a dropped connection", Steps().Drop(), 10, true},
      {"a block cut in its middle", Steps().Cut(5), 4000, true},
      {"a large block cut early", Steps().Cut(1000), 16 << 20, true},
  };
  // With exceptions on, the failed write arrives in the catch block, where its code and trace can
  // be read.
  Exceptions(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wine's blocking send of a block far larger than the socket's buffer now and then never
    // returns once the peer has reset the connection (Windows fails it); the smaller cuts stay.
    if (c.size > (1 << 20) && zembrix::platform::testing::UnderWine()) continue;
    COutputStream stream = Open();
    const std::vector<unsigned char> first = Pattern(100, 1);
    stream.Write(first.data(), 100);
    // Scripted only after the first 100 bytes went through, so the failure meets the second write
    // and the bridge already holds content that must stay unchanged.
    s_bridge->Script("execstream", c.steps);
    const int mark = Mark();
    const std::vector<unsigned char> block = Pattern(c.size, 2);
    std::int32_t code = 0;
    std::string trace;
    try {
      stream.Write(block.data(), static_cast<int>(block.size()));
      ADD_FAILURE() << "the write reported success";
    } catch (const CVyrException& e) {
      code = e.GetErrorCode();
      trace = Narrow(e.GetStackTrace());
    }
    // A broken connection reports a code from 200 to 299, a Java exception one from 500 upwards; a
    // write that did not throw leaves code at 0 and fails either check.
    if (c.connectionFailure) {
      EXPECT_GE(code, 200);
      EXPECT_LE(code, 299);
    } else {
      EXPECT_GE(code, 500);
    }
    EXPECT_EQ(1, Count(trace, "COutputStream::Write()\n")) << trace;
    EXPECT_FALSE(Bound(stream));
    EXPECT_EQ(0, Uses());
    // At most one, not exactly one, which leaves room for a broken-off command that the bridge did
    // not record.
    EXPECT_LE(Writes(mark), 1) << "never tried again";
    stream.Close();
    for (const std::string& call : CallsSince(mark)) {
      EXPECT_NE("close", call) << "no close after a failed write";
    }
    EXPECT_TRUE(Held() == Hex(first)) << "the bridge took none of the failed block";
    EXPECT_EQ(0, Closes());
      // The handle has to go before the flush, or the row of this case's stream would still be
      // counted below.
      stream = COutputStream();
    FlushReleases();
    EXPECT_EQ(0, BridgeRowsOf(kStreamClass));
  }
}

TEST_F(OutputStream, WithExceptionsOffAFailedWriteIsOnlyRecordedAndLaterWritesFailWith314) {
  Exceptions(false);
  COutputStream stream = Open();
  s_bridge->Script("execstream", Steps().Drop());
  const unsigned char byte = 9;
  stream.Write(&byte, 1);
  const std::int32_t code = LastError().GetErrorCode();
  EXPECT_GE(code, 200);
  EXPECT_LE(code, 299);
  // Set after the dropped write, so the empty list below proves that the second write and the
  // close were both stopped on the client.
  const int mark = Mark();
  stream.Write(&byte, 1);
  EXPECT_EQ(314, LastError().GetErrorCode());
  stream.Close();
  EXPECT_EQ(314, LastError().GetErrorCode()) << "a close of an unbound stream changes nothing";
  EXPECT_TRUE(Since(mark).empty());
  EXPECT_EQ(0, Uses());
  EXPECT_EQ(0, Closes());
}

}  // namespace
}  // namespace vyrqrk::testing
