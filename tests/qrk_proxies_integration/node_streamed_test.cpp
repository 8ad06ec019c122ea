// Streamed node properties and local copies against the reference bridge's simulated server: a
// property written through the node's output stream in pieces smaller and larger than one
// packet and read back identical, copies between the server and local files, a copy that fails
// leaving no partial file behind, a write broken off leaving the property as it was, the local
// copies of file nodes with their sizes and times, and the bridge's object table left as it
// was found.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qrk/bridge/CVyrJniMethod.h"
#include "qrk/proxies/CNode.h"
#include "qrk/proxies/COutputStream.h"
#include "qrk/runtime/CAutoConnection.h"
#include "qrk/runtime/CVyrConnectionManager.h"
#include "qrk/runtime/CVyrExceptionHandler.h"
#include "qrk/values/CInt64Time.h"
#include "qrk/values/CPropertyKey.h"
#include "tests/qrk_proxies_integration/BusyConnections.h"
#include "tests/qrk_proxies_integration/StreamTestSupport.h"
#include "tests/qrk_proxies_integration/ServerTestSupport.h"

namespace vyrqrk::testing {
namespace {

using ::testing::ElementsAre;
using zembrix::refbridge::RefBridge;
using zembrix::refbridge::Steps;

// Java class whose static methods let a test ask for the stored size of a property, past the
// proxies under test, and make a copy fail on purpose.
constexpr const char* kStreamed = "net.vyr.Tolvex.StreamedProperties";
// Java class whose static method sets the modification time the server gives for a file.
constexpr const char* kLocalCopies = "net.vyr.Tolvex.LocalCopies";
// One hour in milliseconds, 3,600,000, in the 64-bit type of the times it is added to.
constexpr std::int64_t kHour = 3600 * 1000;

// Takes the bytes as they are, whitespace included, up to the end of the file. A file that cannot
// be opened gives an empty vector, so a comparison with real content fails.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream is closed when the function returns, so the bridge can
// open the complete file right after the call.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Files of the folder whose names hold the text.
int FilesWith(const std::string& folder, const std::string& part) {
  // Looks at the folder's direct entries only and accepts the text at any place in the name. A
  // folder that cannot be opened throws.
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    count += entry.path().filename().string().find(part) != std::string::npos ? 1 : 0;
  }
  return count;
}

// A stream holds one use of the thread's connection from its making until its close. The helpers
// therefore ask the server over scoped connections of their own, and the tests follow the use
// count through Uses to see that each use comes back exactly once, also after failures.
class NodeStreamed : public ServerTest {
 protected:
  // Pending releases are flushed first and the use count is read after them, both before the base
  // teardown runs. A test that leaves a stream's use behind fails here even if it checked nothing
  // itself.
  void TearDown() override {
    if (s_bridge != nullptr && m_main != nullptr) {
      FlushReleasesOnAConnection();
      EXPECT_EQ(0, CVyrConnectionManager::GetInstance()->GetThreadUseCount());
    }
    ServerTest::TearDown();
  }

  // This name hides the base fixture's form with two arguments, so the call has to be qualified.
  CNode Node(const char* path) { return ServerTest::Node("Demo", path); }
  // The size of the node's streamed property on the server; -1 when it has none.
  std::int64_t ServerSize(const CNode& node, const char* name) {
    // The scoped connection gives its use back on return, so a test may ask for a size while a
    // stream is open without upsetting the count it checks.
    CAutoConnection connection;
    return CallStaticMethod(connection.GetConnection(),
                            CVyrJniMethod<std::int64_t>("sizeOf", "Lnet.vyr.Tolvex.Node;T"),
                            CStringVariant(kStreamed), CVyrJniVariant(ProxyAccess::Handle(node)),
                            CVyrJniVariant(name));
  }
  // Arms the fault for a single copy: the next one breaks off after the given bytes and the one
  // after it runs through. It must be armed again before each copy that is meant to fail.
  void FailNextCopyAfter(std::int64_t bytes) {
    CAutoConnection connection;
    CallStaticMethod(connection.GetConnection(), CVyrJniVoidMethod("failNextCopyAfter", "J"),
                     CStringVariant(kStreamed), CVyrJniVariant(bytes));
  }
  // The time travels as two numbers, a 64-bit count of milliseconds (J) and a 32-bit one of
  // nanoseconds (I), the same two parts the comparison later reads from the server.
  void SetServerTime(const CNode& node, const CInt64Time& time) {
    CAutoConnection connection;
    CallStaticMethod(connection.GetConnection(),
                     CVyrJniVoidMethod("setServerModificationTime", "Lnet.vyr.Tolvex.Node;JI"),
                     CStringVariant(kLocalCopies), CVyrJniVariant(ProxyAccess::Handle(node)),
                     CVyrJniVariant(time.GetMilliseconds()), CVyrJniVariant(time.GetNanoseconds()));
  }
  // Writes the property through the node's output stream in the pieces and closes it.
  void WriteThroughStream(CNode& node, const char* name, const std::vector<std::size_t>& sizes,
                          std::vector<unsigned char>* all) {
    // Appends what it writes to the caller's vector, which then holds the value to expect on the
    // server. The property has it only after the close at the end.
    const CPropertyKey key{CStringVariant(name)};
    COutputStream stream = node.GetPropertyOutputStream(key);
    // A fatal assertion leaves only the function it stands in, which must return void. The calling
    // test goes on, with nothing appended to its vector.
    ASSERT_TRUE(stream.IsValid());
    unsigned seed = 0;
    for (std::size_t size : sizes) {
      // The seed joins the piece's number with the bytes written before it, so that pieces differ:
      // sizes 10 and 20 get the seeds 1 and 2 + 10 * 10 = 102.
      const std::vector<unsigned char> piece = Pattern(size, ++seed + 10 * all->size());
      static const unsigned char kNothing = 0;
      // An empty vector may give a null data pointer. A piece of length 0 passes the address of a
      // real byte instead, so that only the length says there is nothing to write.
      stream.Write(piece.empty() ? &kNothing : piece.data(), static_cast<int>(size));
      all->insert(all->end(), piece.begin(), piece.end());
    }
    stream.Close();
  }
  // The path the bridge opens (the bridge's own machine's).
  CStringVariant Local(const char* name) {
    // Paths handed to the bridge go through here, while the test's own reads and writes of the
    // same file use the Posix path. The two may be spelled differently for one file.
    return CStringVariant(RefBridge::BridgePath(m_drive.Posix(name)).c_str());
  }
  // Counts the calling thread's uses only: 1 while one stream is open, 0 once it is closed or was
  // never made.
  static std::int32_t Uses() { return CVyrConnectionManager::GetInstance()->GetThreadUseCount(); }
};

TEST_F(NodeStreamed, AStreamWrittenInPiecesAroundThePacketSizeReadsBackIdentical) {
  CNode file = Node("media/a.mxf");
  const CPropertyKey key{CStringVariant("Thumbnail")};
  // Sizes below, at and just above 4096, an empty piece in the middle, two large ones and a small
  // one at the end, 1,256,880 bytes in all. The last piece shows that the stream still works after
  // the largest.
  const std::vector<std::size_t> sizes = {1, 100, 4096, 4097, 0, 200000, (1 << 20) + 3, 7};
  std::vector<unsigned char> all;
  int mark = Mark();
  {
    COutputStream stream = file.GetPropertyOutputStream(key);
    ASSERT_TRUE(stream.IsValid());
    EXPECT_THAT(CallsSince(mark), ElementsAre("properties", "getOutputStream"));
    EXPECT_EQ("Lnet.vyr.Tolvex.PropertyKey;", Arg(*LastCall("getOutputStream", mark), "signature"));
    EXPECT_EQ(1, Uses()) << "the stream holds one use of the thread's connection";
    unsigned seed = 0;
    for (std::size_t size : sizes) {
      // A new seed for each piece, so pieces that were swapped, repeated or dropped would not pass
      // as the right content.
      const std::vector<unsigned char> piece = Pattern(size, ++seed);
      static const unsigned char kNothing = 0;
      stream.Write(piece.empty() ? &kNothing : piece.data(), static_cast<int>(size));
      EXPECT_EQ(0, m_main->GetLastError());
      all.insert(all.end(), piece.begin(), piece.end());
    }
    // -1 says that the property does not exist yet, although more than a megabyte was written.
    // ServerSize uses the same thread while the stream is still open.
    EXPECT_EQ(-1, ServerSize(file, "Thumbnail")) << "nothing is visible before the close";
    stream.Close();
    EXPECT_EQ(0, Uses());
  }
  EXPECT_EQ(static_cast<std::int64_t>(all.size()), ServerSize(file, "Thumbnail"));
  mark = Mark();
  EXPECT_TRUE(file.GetStreamedProperty(CStringVariant("Thumbnail"), Local("thumb.bin")));
  // The bridge copies straight into the file, by one static call with the node, the name and the
  // path as its arguments; that is why the name is arg2 and the path arg3.
  const auto* copy = LastCall("getStreamedPropertyToFile", mark);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ("execstatic", copy->opcode);
  EXPECT_EQ("Lnet.vyr.Tolvex.DbNode;TT", Arg(*copy, "signature"));
  EXPECT_EQ("Thumbnail", Arg(*copy, "arg2"));
  EXPECT_EQ(RefBridge::BridgePath(m_drive.Posix("thumb.bin")), Arg(*copy, "arg3"));
  EXPECT_TRUE(ReadFile(m_drive.Posix("thumb.bin")) == all) << "read back identical";
}

TEST_F(NodeStreamed, APropertyCopiedFromALocalFileReadsBackIntoAnother) {
  CNode file = Node("media/b.wav");
  const std::vector<unsigned char> content = Pattern(300000, 3);
  WriteFile(m_drive.Posix("in.bin"), content);
  const int mark = Mark();
  EXPECT_TRUE(file.SetStreamedProperty(CStringVariant("Waveform"), Local("in.bin")));
  EXPECT_EQ("Lnet.vyr.Tolvex.DbNode;TT",
            Arg(*LastCall("setStreamedPropertyFromFile", mark), "signature"));
  EXPECT_TRUE(file.GetStreamedProperty(CStringVariant("Waveform"), Local("out.bin")));
  EXPECT_TRUE(ReadFile(m_drive.Posix("out.bin")) == content);

  // A second write replaces the value whole.
  std::vector<unsigned char> shorter;
  WriteThroughStream(file, "Waveform", {10}, &shorter);
  EXPECT_TRUE(file.GetStreamedProperty(CStringVariant("Waveform"), Local("out.bin")));
  // 10 bytes now stand where 300,000 were, and out.bin already held the long value. A remainder of
  // it, on the server or in the file, would make the two differ.
  EXPECT_TRUE(ReadFile(m_drive.Posix("out.bin")) == shorter);
}

// Three reasons for false are told apart by the code: 0 for a property that is not there, 500 or
// more for a failure in the bridge, and 314 for a node without remote object.
TEST_F(NodeStreamed, MissingPropertiesAndFilesAnswerFalseAndCreateNothing) {
  CNode file = Node("media/a.mxf");
  EXPECT_FALSE(file.GetStreamedProperty(CStringVariant("Absent"), Local("absent.bin")));
  EXPECT_EQ(0, m_main->GetLastError()) << "an absent property is no failure";
  EXPECT_FALSE(m_drive.Exists("absent.bin"));
  EXPECT_FALSE(file.SetStreamedProperty(CStringVariant("Waveform"), Local("missing.bin")));
  EXPECT_GE(m_main->GetLastError(), 500) << "the bridge's failure to read the file";
  // The source file could not be read, so the property must not have come into being, not even
  // empty.
  EXPECT_EQ(-1, ServerSize(file, "Waveform"));
  CNode none;
  EXPECT_FALSE(none.GetStreamedProperty(CStringVariant("Waveform"), Local("x.bin")));
  EXPECT_EQ(314, m_main->GetLastError());
}

TEST_F(NodeStreamed, ACopyThatFailsLeavesTheLocalFileAsItWasAndNoPartBehind) {
  // The value has 150,000 bytes and the fault comes after 70,000, so each failing copy breaks off
  // midway, when there is already something that could be left behind.
  CNode file = Node("media/a.mxf");
  std::vector<unsigned char> value;
  WriteThroughStream(file, "Proxy", {150000}, &value);
  const std::vector<unsigned char> old = {'o', 'l', 'd'};
  WriteFile(m_drive.Posix("kept.bin"), old);
  struct Case {
    const char* target;
    bool existed;
  };
  // One target exists and must keep its three old bytes; the other does not exist and must not
  // appear.
  for (const Case& c : {Case{"kept.bin", true}, Case{"fresh.bin", false}}) {
    SCOPED_TRACE(c.target);
    FailNextCopyAfter(70000);
    EXPECT_FALSE(file.GetStreamedProperty(CStringVariant("Proxy"), Local(c.target)));
    EXPECT_GE(m_main->GetLastError(), 500);
    EXPECT_EQ(c.existed, m_drive.Exists(c.target));
    if (c.existed) {
      EXPECT_TRUE(ReadFile(m_drive.Posix(c.target)) == old) << "the old file is untouched";
    }
    // The count covers the whole folder, so a partial file left by the first case would also fail
    // the second.
    EXPECT_EQ(0, FilesWith(m_drive.root(), ".part-")) << "no partial file is left";
  }
  // Once the fault is gone the copy is whole.
  EXPECT_TRUE(file.GetStreamedProperty(CStringVariant("Proxy"), Local("kept.bin")));
  EXPECT_TRUE(ReadFile(m_drive.Posix("kept.bin")) == value);
}

TEST_F(NodeStreamed, ACopyWhoseConnectionDropsIsReportedNotAskedAgainAndTheNextArrivesWhole) {
  CNode file = Node("media/a.mxf");
  std::vector<unsigned char> value;
  WriteThroughStream(file, "Proxy", {50000}, &value);
  // The script serves one request: the first copy loses its connection, while the second finds the
  // bridge answering as usual.
  s_bridge->Script("execstatic/getStreamedPropertyToFile", Steps().Drop());
  // Counts requests sent, not copies that succeeded, so a silent second attempt after the drop
  // would show as 2.
  const auto copiesSince = [&](int mark) {
    int copies = 0;
    for (const std::string& call : CallsSince(mark)) copies += call == "getStreamedPropertyToFile";
    return copies;
  };
  int mark = Mark();
  // The request went out before the connection broke: the bridge may be copying already.
  EXPECT_FALSE(file.GetStreamedProperty(CStringVariant("Proxy"), Local("copy.bin")));
  const std::int32_t code = m_main->GetLastError();
  // Any code from 200 to 299 will do here. Failures inside the bridge, such as an unreadable file,
  // are told with 500 and more.
  EXPECT_TRUE(code >= 200 && code <= 299) << code;
  EXPECT_EQ(1, copiesSince(mark));
  mark = Mark();
  EXPECT_TRUE(file.GetStreamedProperty(CStringVariant("Proxy"), Local("copy.bin")));
  EXPECT_EQ(1, copiesSince(mark));
  EXPECT_TRUE(ReadFile(m_drive.Posix("copy.bin")) == value);
}

TEST_F(NodeStreamed, AStreamBrokenOffInAWriteLeavesThePropertyAsItWas) {
  CNode file = Node("media/a.mxf");
  std::vector<unsigned char> first;
  WriteThroughStream(file, "Proxy", {1000}, &first);
  // Three ways for a write to fail: the exchange is cut, the connection is dropped, or the Java
  // side throws. Each must leave the same state, so the rounds can follow one another on one
  // property.
  for (const Steps& steps : {Steps().Cut(100), Steps().Drop(),
                             Steps().Exception("java.io.IOException", "disk full")}) {
    SCOPED_TRACE(steps.Line());
    COutputStream stream = file.GetPropertyOutputStream(CPropertyKey(CStringVariant("Proxy")));
    const std::vector<unsigned char> piece = Pattern(5000, 9);
    // The first 2000 bytes are written before the script is set, so the fault meets a value that
    // is already under way; the remaining 3000 are the write that fails.
    stream.Write(piece.data(), 2000);
    s_bridge->Script("execstream", steps);
    stream.Write(piece.data() + 2000, 3000);
    EXPECT_NE(0, m_main->GetLastError()) << "the broken write is reported";
    // Closing after a failed write sends nothing but still gives the use back. A close that
    // reached the server could put the incomplete value in place of the 1000 bytes stored before.
    const int mark = Mark();
    stream.Close();
    EXPECT_TRUE(Since(mark).empty()) << "no close completes the broken value";
    EXPECT_EQ(0, Uses());
    EXPECT_EQ(1000, ServerSize(file, "Proxy"));
  }
}

TEST_F(NodeStreamed, AKeyWithoutAStreamGivesAnInvalidStreamAndTheUseBack) {
  CNode file = Node("media/a.mxf");
  // The call itself succeeds but answers with the handle 0, so a use was taken for a stream that
  // does not come to be. It has to be returned on this path, because no valid stream is left to
  // return it at its close.
  s_bridge->Script("execmethod/getOutputStream", Steps().Value({"result:int64:0"}));
  const CPropertyKey key{CStringVariant("Thumbnail")};
  EXPECT_EQ(0, Uses());
  COutputStream stream = file.GetPropertyOutputStream(key);
  EXPECT_FALSE(stream.IsValid());
  EXPECT_EQ(316, m_main->GetLastError());
  EXPECT_EQ(0, Uses()) << "the use was given back once";
  CNode none;
  COutputStream nothing = none.GetPropertyOutputStream(key);
  EXPECT_FALSE(nothing.IsValid());
  // A node without remote object fails with 314, unlike the 316 for a missing result, and leaves
  // the use count at 0 too.
  EXPECT_EQ(314, m_main->GetLastError());
  EXPECT_EQ(0, Uses());
}

TEST_F(NodeStreamed, WithEveryConnectionBusyNoStreamIsMadeAndNoUseIsTaken) {
  CNode file = Node("media/a.mxf");
  const CPropertyKey key{CStringVariant("Thumbnail")};
  // Keeps the connections taken until the end of the test. They do not show in Uses, which is 0
  // below even while they are held.
  BusyConnections busy;
  ASSERT_TRUE(busy.AllHeld());
  const int mark = Mark();
  COutputStream stream = file.GetPropertyOutputStream(key);
  EXPECT_FALSE(stream.IsValid());
  EXPECT_EQ(315, LastCode());
  EXPECT_THAT(Narrow(CVyrExceptionHandler::GetInstance()->GetLastException().GetStackTrace()),
              ::testing::HasSubstr("CNodeGetPropertyOutputStreamExecutor::Execute()\n"));
  EXPECT_TRUE(Since(mark).empty());
  EXPECT_EQ(0, Uses());
}

TEST_F(NodeStreamed, AStreamThatOutlivesTheMainObjectNoLongerTouchesItsConnection) {
  {
    // The order matters in this block: the node and the stream outlive the first main object, and
    // the second one has to exist before the closing brace destroys them.
    CNode file = Node("media/a.mxf");
    COutputStream stream = file.GetPropertyOutputStream(CPropertyKey(CStringVariant("Proxy")));
    const std::vector<unsigned char> piece = Pattern(100, 1);
    stream.Write(piece.data(), 100);
    StopMainObject();
    const int mark = Mark();
    stream.Write(piece.data(), 100);
    // Read from the exception handler itself, as the main object that other tests ask for the code
    // has been stopped.
    EXPECT_EQ(314, CVyrExceptionHandler::GetInstance()->GetLastException().GetErrorCode())
        << "its connection went with the main object";
    stream.Close();
    EXPECT_TRUE(Since(mark).empty());
    // A new main object takes the releases of the handles when they go.
    CreateMainObject();
    Exceptions(false);
  }
  // Asked through a new node and the new main object. The 100 bytes written before the stop never
  // became a value.
  EXPECT_EQ(-1, ServerSize(Node("media/a.mxf"), "Proxy")) << "the stream was never closed";
}

TEST_F(NodeStreamed, LocalCopiesOfFileNodes) {
  // One node of each sort: a plain file, a version-controlled file and a folder. The first two
  // have a local copy, but only the second tells its size.
  CNode plain = Node("media/a.mxf"), versioned = Node("media/b.wav"), folder = Node("media");
  EXPECT_TRUE(plain.ExistsLocalCopy());
  EXPECT_TRUE(versioned.ExistsLocalCopy());
  EXPECT_FALSE(folder.ExistsLocalCopy());
  EXPECT_EQ(5, versioned.GetLocalFileSize()) << "\"sound\"";
  EXPECT_EQ(-1, plain.GetLocalFileSize()) << "only version-controlled files answer";
  EXPECT_GE(m_main->GetLastError(), 500);
  EXPECT_TRUE(plain.GetLocalModificationTime().IsValid());
  EXPECT_FALSE(folder.GetLocalModificationTime().IsValid());
  // The code is 0 again after the failure above, so the calls that followed cleared it, and a
  // folder without a local time counts as no error.
  EXPECT_EQ(0, m_main->GetLastError());
}

TEST_F(NodeStreamed, TheLocalAndTheServerTimeCompare) {
  CNode file = Node("media/a.mxf"), folder = Node("media");
  int mark = Mark();
  // Without a local time the client asks whether there is a local copy at all. The answer no
  // settles it as "server newer", and the server's time is never fetched.
  EXPECT_EQ(eFileServerNewer, folder.CompareLocalAndServerTime()) << "no local copy";
  EXPECT_THAT(CallsSince(mark), ElementsAre("getLocalModificationTime", "existsLocalCopy"));

  // The file's own time is the base of all three rows, so the result does not depend on when the
  // file was made.
  const CInt64Time local = file.GetLocalModificationTime();
  ASSERT_TRUE(local.IsValid());
  struct Row {
    std::int64_t offset;
    eFileComparison expected;
  };
  for (const Row& row : {Row{0, eFileEqual}, Row{kHour, eFileServerNewer},
                         Row{-kHour, eFileLocalNewer}}) {
    SCOPED_TRACE(row.offset);
    CInt64Time server;
    // Only the milliseconds are moved and the nanoseconds stay equal, so the row with offset 0
    // matches in both parts. With +3,600,000 the server is an hour ahead and counts as newer.
    server.SetInt64Time(local.GetMilliseconds() + row.offset, local.GetNanoseconds());
    SetServerTime(file, server);
    // Taken after the server's time was set, so that the list below holds the comparison's own
    // calls: for each side the time object, then its two parts.
    mark = Mark();
    EXPECT_EQ(row.expected, file.CompareLocalAndServerTime());
    EXPECT_THAT(CallsSince(mark),
                ElementsAre("getLocalModificationTime", "getMillis", "getNanos",
                            "getServerModificationTime", "getMillis", "getNanos"));
  }
  // A local copy whose time the bridge does not tell.
  s_bridge->Script("execmethod/getLocalModificationTime", Steps().Value({"result:int64:0"}));
  // The same empty answer as for the folder above, but this node does have a local copy, so
  // nothing can be said about which side is newer.
  EXPECT_EQ(eFileUndetermined, file.CompareLocalAndServerTime());
  s_bridge->Script("execmethod/getLocalModificationTime",
                   Steps().Exception("java.io.IOException", "unreadable"));
  EXPECT_EQ(eFileUndetermined, file.CompareLocalAndServerTime())
      << "a failed nested call stops the comparison, which answers its default";
}

}  // namespace
}  // namespace vyrqrk::testing
