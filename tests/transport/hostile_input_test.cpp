// What a hostile or broken peer can send: every way the read side must fail cleanly, with the
// exception the layer defines and without touching memory it does not own or allocating for
// bytes that never arrive.
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/CVyrExceptions.h"
#include "tp_test_support.h"
#include "transport/CVyrTPCommand.h"
#include "transport/CVyrTPCommandReader.h"
#include "transport/CVyrTPHeader.h"
#include "transport/CVyrTPMemoryConnection.h"
#include "transport/CVyrTPMemoryPipe.h"
#include "transport/CVyrTPObjectReader.h"
#include "transport/CVyrTPPacket.h"
#include "transport/CVyrTPParameterCollection.h"
#include "transport/CVyrTPStringObject.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a predefined macro, Clang through __has_feature. The
// Clang query sits in an #if of its own because a preprocessor without __has_feature could not
// parse the call, even behind a defined() test on the same line.
#define TP_TEST_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TP_TEST_HAS_ASAN 1
#endif
#endif

#ifdef TP_TEST_HAS_ASAN
// The sanitizer runtime's allocation hooks (its interface header is not installed everywhere).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*onMalloc)(const volatile void*, std::size_t), void (*onFree)(const volatile void*));
#endif

namespace {

using namespace Vyr;
using tptest::Bytes;
using tptest::Hex;

// One complete message: header, response packet, response record and two parameters.
const char kReply[] =
    "56 59 52 54 50 02 00"
    " 00 00 00 01 00 05 A4 13 7D 86 7A 8F 49 F1 00 00 00 02 00 05 00 00 00 00 00 00 00 07"
    " 00 00 00 00"
    " 54 4B 01 00 00 03 00 00 00 02 00 00 00 02 6F 6B 00 02 00 00 00 00 00 04 00 00 00 00"
    " 01 06 00 00 00 01"
    " 00 02 00 00 00 06 72 65 73 75 6C 74 00 04 00 00 00 00 00 03 00 01"
    " 00 02 00 00 00 00 00 02 00 00 00 02 6F 6B 00 04 00 00 00 00 02 06 00 00 00 02"
    " 00 02 00 00 00 05 76 61 6C 75 65 00 02 00 00 00 03 61 62 63"
    " 00 02 00 00 00 02 69 64 00 07 E4 05 CE E6 8C 4F 4A 3C";

// Reads one whole reply the way the bridge protocol does; true when everything was read.
bool ReadReply(CVyrTPConnection& connection) {
  // The calls follow the order of the bytes: Receive takes the header and the packet body, the
  // reader takes the response record, and the collection takes the parameters. Each step starts
  // where the one before stopped, so none can be left out or moved.
  CVyrTPPacketPtr packet = connection.Receive();
  if (!packet) return false;
  CVyrTPCommandReader reader(&connection);
  CVyrTPCommandResponse command;
  reader.ReadCommand(&command);
  // The number of parameters stands at the end of the response record, so the record must be read
  // before the collection can be built. The constructor reads all of them at once; GetString below
  // just looks up a stored value.
  CVyrTPParameterCollection parameters(&connection, command.GetParameterCount());
  return parameters.GetString("value") != nullptr;
}

struct Wire {
  // The pipe has to stay declared above the connection, which holds its address. Members are
  // destroyed in reverse order, so the connection goes first while the pipe still exists.
  CVyrTPMemoryPipe pipe;
  CVyrTPMemoryConnection connection{&pipe, &pipe};
  // All input is in the pipe before the first read. A read that wants more than was appended ends
  // the stream instead of waiting for a sender.
  explicit Wire(const Bytes& bytes) { pipe.Append(bytes.data(), bytes.size()); }
};

TEST(HostileInput, WholeReplyReads) {
  Wire wire(Hex(kReply));
  EXPECT_TRUE(ReadReply(wire.connection));
  // The last parameter, "id", is just a tag and a class id, so nothing may be left over once those
  // eight bytes are read.
  EXPECT_EQ(0, wire.pipe.Available());
}

// The cut runs from 0, an empty stream, to one byte short of the whole reply. Even the empty
// stream has to throw: ReadReply returning false would fail the test.
TEST(HostileInput, ReplyCutAtEveryByteEndsTheStream) {
  const Bytes reply = Hex(kReply);
  for (std::size_t cut = 0; cut < reply.size(); ++cut) {
    SCOPED_TRACE(cut);
    Wire wire(Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_THROW(ReadReply(wire.connection), CVyrEndOfStreamException);
  }
}

TEST(HostileInput, ReplyCutAtEveryByteAndDeliveredByteByByte) {
  const Bytes reply = Hex(kReply);
  // Tries the cuts 0, 7, 14 and so on. The read limit of one byte makes each read come back short,
  // so code that took a short read for a complete one, or for the end of the stream, would show up
  // here.
  for (std::size_t cut = 0; cut < reply.size(); cut += 7) {
    SCOPED_TRACE(cut);
    Wire wire(Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(cut)));
    wire.pipe.SetReadLimit(1);
    EXPECT_THROW(ReadReply(wire.connection), CVyrEndOfStreamException);
  }
}

// One fixture for each tag from 2 to 7. For the String of nine bytes, cuts 0 and 1 fall in the
// tag, 2 to 5 in the length, and 6 to 8 in the text; all have to end in the same exception.
TEST(HostileInput, EveryTaggedFixtureCutShortEndsTheStream) {
  const char* const fixtures[] = {
      "00 02 00 00 00 03 61 62 63", "00 03 FF FE", "00 04 00 00 00 01",
      "00 05 00 00 00 00 00 00 01 02", "00 06 00 00 00 03", "00 07 FD E8 1A 44 EE CC 4B 30"};
  for (const char* hex : fixtures) {
    const Bytes whole = Hex(hex);
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
      SCOPED_TRACE(std::string(hex) + " cut at " + std::to_string(cut));
      tptest::WireReader reader(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
      EXPECT_THROW(CVyrTPObjectReader(&reader.in()).ReadObject(), CVyrEndOfStreamException);
    }
  }
}

TEST(HostileInput, BadLengthsAndTypesGiveTheirExceptions) {
  struct Case {
    const char* what;
    const char* hex;
    // Picks the read path under test. The functions start directly on the connection's input
    // stream, so a case holds just the bytes of that one element, without a header or packet
    // around it.
    std::function<void(CVyrTPConnection&)> read;
    std::int32_t code;
    const char* argument;
  };
  auto object = [](CVyrTPConnection& c) { CVyrTPObjectReader(c.GetInputStream()).ReadObject(); };
  auto command = [](CVyrTPConnection& c) {
    CVyrTPCommand read;
    CVyrTPCommandReader(&c).ReadCommand(&read);
  };
  auto response = [](CVyrTPConnection& c) {
    CVyrTPCommandResponse read;
    CVyrTPCommandReader(&c).ReadCommand(&read);
  };
  auto header = [](CVyrTPConnection& c) { CVyrTPHeader().Read(c.GetInputStream()); };
  auto responsePacket = [](CVyrTPConnection& c) {
    CVyrTPCommandResponsePacket().Read(c.GetInputStream());
  };
  // Lengths are signed 32-bit values, so FF FF FF FF is -1 and is refused as an invalid argument,
  // while a positive length above the limit is a protocol error. The limit lies below 2^31-2 but
  // not below 0x3FFFFFFF, a length that gets past the check in
  // HugeAnnouncedLengthsAreReadOnlyAsFarAsBytesArrive and fails later for want of bytes.
  const Case cases[] = {
      {"negative String length", "00 02 FF FF FF FF", object, VYR_E_INVALID_ARGUMENT, "iSize<0"},
      {"most negative String length", "00 02 80 00 00 00", object, VYR_E_INVALID_ARGUMENT,
       "iSize<0"},
      {"String length 2^31-1", "00 02 7F FF FF FF 61", object, VYR_E_TP,
       "string length exceeds the limit"},
      {"String length 2^31-2", "00 02 7F FF FF FE 61", object, VYR_E_TP,
       "string length exceeds the limit"},
      {"negative command name length", "00 02 FF FF FF FE 61", command, VYR_E_INVALID_ARGUMENT,
       "iSize<0"},
      {"negative response text length",
       "00 02 00 00 00 01 61 00 04 00 00 00 00 00 03 00 01 00 02 80 00 00 01", response,
       VYR_E_INVALID_ARGUMENT, "iSize<0"},
      {"negative packet text length", "54 4B 01 00 00 03 00 00 00 02 FF FF FF FF",
       responsePacket, VYR_E_INVALID_ARGUMENT, "iSize<0"},
      {"negative header String length",
       "56 59 52 54 50 02 00 00 00 00 03 00 02 FF FF FF 00", header, VYR_E_INVALID_ARGUMENT,
       "iSize<0"},
      {"header String above the limit",
       "56 59 52 54 50 02 00 00 00 00 03 00 02 7F FF FF FF", header, VYR_E_TP,
       "string length exceeds the limit"},
      {"unknown type", "00 2A 00 00", object, VYR_E_TP_INVALID_OBJECT, ""},
      {"unknown class id", "00 07 00 00 00 00 00 00 00 01", object, VYR_E_TP_INVALID_OBJECT, ""},
      {"header id 0x7FFF", "56 59 52 54 50 02 00 00 00 7F FF 00 04 00 00 00 01", header,
       VYR_E_INVALID_ARGUMENT, "iHeaderId"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wire wire(Hex(c.hex));
    // The cases raise different exception types, so the common base is caught and the error code
    // and first argument are compared. An exception of another family passes this handler, and
    // gtest reports it as a failure.
    try {
      c.read(wire.connection);
      ADD_FAILURE() << "no exception";
    } catch (const CVyrException& e) {
      EXPECT_EQ(c.code, e.GetErrorCode());
      EXPECT_EQ(c.argument, tptest::FirstArgument(e));
    }
  }
}

TEST(HostileInput, HugeAnnouncedLengthsAreReadOnlyAsFarAsBytesArrive) {
  // A length far beyond the bytes that follow: the read fails at the end of the stream.
  const char* const cases[] = {
      "00 02 3F FF FF FF 61 62 63",  // String object
      "00 02 00 00 10 00 61",        // String object, 4096
  };
  for (const char* hex : cases) {
    SCOPED_TRACE(hex);
    tptest::WireReader reader(Hex(hex));
    EXPECT_THROW(CVyrTPObjectReader(&reader.in()).ReadObject(), CVyrEndOfStreamException);
  }
  // Bounded reads discard what they cannot keep, as far as it comes.
  Wire wire(Hex("00 02 7F FF FF FF 61 62 63 64 65 66 67 68 69 6A 6B 6C"));
  // ReadObject refuses this same length of 2^31-1 at once, but a command name is read into a
  // bounded field: the excess is thrown away as it arrives. The read therefore goes through the 12
  // bytes present and then meets the end of the stream.
  CVyrTPCommand command;
  EXPECT_THROW(CVyrTPCommandReader(&wire.connection).ReadCommand(&command),
               CVyrEndOfStreamException);
}

TEST(HostileInput, HugeCountsCostOnlyWhatArrives) {
  // A command announcing 2^31-1 parameters with one present, and a packet announcing as many
  // commands: the counts are numbers, nothing is reserved for them.
  Wire wire(Hex("00 02 00 00 00 01 61 00 04 00 00 00 05"));
  // The first parameter, "a" with the value 5, is read whole; the exception comes when the name of
  // the second one is due.
  EXPECT_THROW(CVyrTPParameterCollection(&wire.connection, 0x7FFFFFFF), CVyrEndOfStreamException);

  Wire negative(Hex(""));
  // A negative count reads nothing. The stream is empty, so an attempt to read even one parameter
  // would throw here.
  CVyrTPParameterCollection none(&negative.connection, -5);
  EXPECT_EQ(0u, none.GetCount());

  // The packet body ends with the count and Read does not go on to the commands, so the largest
  // signed value is stored as it came.
  tptest::WireReader packet(Hex("54 4B 01 00 01 06 7F FF FF FF"));
  CVyrTPCommandPacket read;
  read.Read(&packet.in());
  EXPECT_EQ(0x7FFFFFFF, read.GetCommandCount());
}

#ifdef TP_TEST_HAS_ASAN
// Records the largest single allocation while installed.
struct Probe {
  // Runs inside the allocator for each allocation, so it must not allocate anything itself; it
  // just compares and stores a number.
  static void OnMalloc(const volatile void*, std::size_t size) {
    if (size > largest) largest = size;
  }
  static void OnFree(const volatile void*) {}
  // Static because the hooks are plain function pointers that get no context argument, which
  // leaves shared storage as the way to hand the result to the test.
  static inline std::size_t largest = 0;
};
#endif

TEST(HostileInput, LargestAllocationFollowsTheBytesThatArrived) {
#ifndef TP_TEST_HAS_ASAN
  // Without the hooks there is nothing to measure, so the test reports itself as skipped rather
  // than passing without a check.
  GTEST_SKIP() << "allocation sizes are observed through the sanitizer's hooks";
#else
  // Warm the process-wide objects so their one-time allocations do not count.
  { tptest::WireReader warm(Hex("00 02 00 00 00 01 61")); CVyrTPObjectReader(&warm.in()).ReadObject(); }
  __sanitizer_install_malloc_and_free_hooks(&Probe::OnMalloc, &Probe::OnFree);
  // Reset right before the measured block, so that the maximum belongs to the read below.
  Probe::largest = 0;
  {
    tptest::WireReader reader(Hex("00 02 3F FF FF FF 61 62 63"));
    EXPECT_THROW(CVyrTPObjectReader(&reader.in()).ReadObject(), CVyrEndOfStreamException);
  }
  __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
  // Guards the next check: had the hooks seen nothing, largest would still be 0 and the upper
  // bound would hold without proving anything.
  EXPECT_GT(Probe::largest, 0u) << "the hooks saw the read";
  // The bound covers the largest single allocation of the whole block, including those of Hex and
  // of the exception. It is 262144 bytes against an announced 1073741823, so reserving the
  // announced size would miss it by far.
  EXPECT_LT(Probe::largest, 256u * 1024u) << "a 1 GiB claim backed by 3 bytes";
#endif
}

}  // namespace
