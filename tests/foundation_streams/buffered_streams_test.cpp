/*
 * Checks the two buffering stream wrappers by watching what reaches the stream beneath them. The
 * output side holds bytes until a flush, a close, an overflow or its destruction; the input side
 * asks for a full buffer and serves small reads from it. Both go straight to the wrapped stream
 * for a large transfer. The doubles log the length of each write or request, so the tests prove
 * how calls are grouped as well as which bytes pass. The last constructor argument decides whether
 * the wrapper deletes the wrapped stream.
 */
#include "StreamTestDoubles.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrInputStreamBuffered.h"
#include "foundation/CVyrOutputStreamBuffered.h"

namespace {

using streams_test::Bytes;
using streams_test::RaisesWithArgument;
using streams_test::RecordingOutputStream;
using streams_test::ScriptedInputStream;
using Vyr::CVyrInputStreamBuffered;
using Vyr::CVyrInvalidArgumentException;
using Vyr::CVyrOutputStreamBuffered;
using Vyr::CVyrStreamClosedException;

// Byte i has the value i modulo 256, so a dropped or repeated byte shifts what follows it and the
// comparison fails.
Bytes Sequence(int count) {
  Bytes bytes(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
  return bytes;
}

TEST(CVyrOutputStreamBufferedTest, NothingReachesTheWrappedStreamBeforeAFlush) {
  RecordingOutputStream wrapped;
  CVyrOutputStreamBuffered output(&wrapped, 4096, false);
  const Bytes ten = Sequence(10);
  EXPECT_EQ(output.Write(ten.data(), 10), 10);
  EXPECT_TRUE(wrapped.writes.empty());
  EXPECT_EQ(wrapped.flushes, 0);
  output.Flush();
  EXPECT_EQ(wrapped.writes, std::vector<int>{10});
  EXPECT_EQ(wrapped.flushes, 1);
  EXPECT_EQ(wrapped.data, ten);
}

TEST(CVyrOutputStreamBufferedTest, OverflowFlushesTheWaitingBytesFirst) {
  RecordingOutputStream wrapped;
  CVyrOutputStreamBuffered output(&wrapped, 4096, false);
  const Bytes first = Sequence(4000);
  const Bytes second = Sequence(200);
  output.Write(first.data(), 4000);
  // 4000 + 200 exceeds 4096, so the waiting 4000 go out as a write of their own and the 200 wait
  // alone until Close.
  output.Write(second.data(), 200);
  EXPECT_EQ(wrapped.writes, std::vector<int>{4000});
  EXPECT_EQ(wrapped.flushes, 1);
  output.Close();
  EXPECT_EQ(wrapped.writes, (std::vector<int>{4000, 200}));
  EXPECT_EQ(wrapped.data.size(), 4200u);
}

TEST(CVyrOutputStreamBufferedTest, ALargeWriteBypassesTheBufferInOneCall) {
  RecordingOutputStream wrapped;
  CVyrOutputStreamBuffered output(&wrapped, 4096, false);
  const Bytes large = Sequence(5000);
  // 5000 bytes cannot fit in a buffer of 4096, so they pass in one piece and are not cut into
  // buffer-sized writes.
  EXPECT_EQ(output.Write(large.data(), 5000), 5000);
  EXPECT_EQ(wrapped.writes, std::vector<int>{5000});
  EXPECT_EQ(wrapped.flushes, 1);  // the flush before it had nothing to write
  EXPECT_EQ(wrapped.data, large);
}

TEST(CVyrOutputStreamBufferedTest, FlushBeforeAnyWriteDoesNotReachTheWrappedStream) {
  RecordingOutputStream wrapped;
  CVyrOutputStreamBuffered output(&wrapped, 4096, false);
  output.Flush();
  EXPECT_EQ(wrapped.flushes, 0);
}

TEST(CVyrOutputStreamBufferedTest, CloseFlushesAndASecondCloseRaises) {
  RecordingOutputStream wrapped;
  {
    CVyrOutputStreamBuffered output(&wrapped, 64, false);
    output.Write("abc", 3);
    output.Close();
    EXPECT_EQ(wrapped.data, (Bytes{'a', 'b', 'c'}));
    EXPECT_TRUE(output.IsClosed());
    EXPECT_FALSE(wrapped.IsClosed());
    // Close is not idempotent: once closed, the stream raises on Close, Write and Flush alike, so
    // code that may meet a closed stream has to ask IsClosed first.
    EXPECT_THROW(output.Close(), CVyrStreamClosedException);
    EXPECT_THROW(output.Write("d", 1), CVyrStreamClosedException);
    EXPECT_THROW(output.Flush(), CVyrStreamClosedException);
  }  // destroying a closed stream raises nothing
  EXPECT_EQ(wrapped.data.size(), 3u);
}

TEST(CVyrOutputStreamBufferedTest, DestructorFlushesAndSwallowsAFailingWrappedStream) {
  RecordingOutputStream wrapped;
  {
    CVyrOutputStreamBuffered output(&wrapped, 64, false);
    output.Write("abc", 3);
  }
  EXPECT_EQ(wrapped.data.size(), 3u);

  RecordingOutputStream failing;
  {
    CVyrOutputStreamBuffered output(&failing, 64, false);
    output.Write("abc", 3);
    // The failure starts after the bytes are buffered, so Flush raises and the destructor then
    // runs while the sink still fails. An exception that left the destructor would end the
    // program, since destructors are noexcept by default.
    failing.failWrites = true;
    EXPECT_THROW(output.Flush(), Vyr::CVyrIOException);
  }
  EXPECT_TRUE(failing.data.empty());
}

TEST(CVyrOutputStreamBufferedTest, DeletesTheWrappedStreamOnlyWhenOwned) {
  bool destroyed = false;
  auto* owned = new RecordingOutputStream(&destroyed);
  { CVyrOutputStreamBuffered output(owned, 16, true); }
  EXPECT_TRUE(destroyed);

  destroyed = false;
  // This stream lives on the stack and must not be deleted by the wrapper. The flag is read while
  // the stream is still alive, because its own destruction would set it too.
  RecordingOutputStream kept(&destroyed);
  { CVyrOutputStreamBuffered output(&kept, 16, false); }
  EXPECT_FALSE(destroyed);
}

TEST(CVyrOutputStreamBufferedTest, ArgumentErrors) {
  RecordingOutputStream wrapped;
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [] { CVyrOutputStreamBuffered s(nullptr, 16, false); }, "pOutputStream"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { CVyrOutputStreamBuffered s(&wrapped, 0, false); }, "iBufferSize"));
  CVyrOutputStreamBuffered output(&wrapped, 16, false);
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>([&] { output.Write("a", -1); },
                                                               "iBufferSize<0"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { output.Write(nullptr, 1); }, "pBuffer==0"));
}

TEST(CVyrInputStreamBufferedTest, OneLargeWrappedReadServesLaterSmallReads) {
  const Bytes bytes = Sequence(100);
  ScriptedInputStream wrapped(bytes);
  CVyrInputStreamBuffered input(&wrapped, 4096, false);
  unsigned char out[100] = {};
  // Asking for 10 bytes makes the wrapper request its whole 4096; the 100 that arrive leave 90 for
  // the next read, which needs no further wrapped call.
  EXPECT_EQ(input.Read(out, 10), 10);
  EXPECT_EQ(wrapped.requests, std::vector<int>{4096});
  EXPECT_EQ(input.Available(), 90);
  EXPECT_EQ(input.Read(out + 10, 90), 90);
  EXPECT_EQ(wrapped.requests.size(), 1u);
  EXPECT_EQ(Bytes(out, out + 100), bytes);
}

TEST(CVyrInputStreamBufferedTest, ALargeReadTakesTheBufferedBytesThenBypasses) {
  const Bytes bytes = Sequence(6000);
  ScriptedInputStream wrapped(bytes, 3);  // the first wrapped read brings only 3 bytes
  CVyrInputStreamBuffered input(&wrapped, 4096, false);
  unsigned char first;
  ASSERT_EQ(input.Read(&first, 1), 1);
  // Two bytes are buffered now; a large read returns them and one direct wrapped read.
  Bytes out(5000);
  // After the 2 buffered bytes 4998 are still wanted, more than the buffer holds, so they are
  // requested directly. The 3 bytes that come back end the call: a short read is returned to the
  // caller and not retried.
  EXPECT_EQ(input.Read(out.data(), 5000), 2 + 3);
  EXPECT_EQ(wrapped.requests, (std::vector<int>{4096, 4998}));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 5), Bytes(bytes.begin() + 1, bytes.begin() + 6));
}

TEST(CVyrInputStreamBufferedTest, EndOfTheWrappedStream) {
  ScriptedInputStream empty(Bytes{});
  CVyrInputStreamBuffered atEnd(&empty, 16, false);
  unsigned char out[8];
  EXPECT_EQ(atEnd.Read(out, 8), -1);

  ScriptedInputStream three(Bytes{1, 2, 3}, 3);
  CVyrInputStreamBuffered input(&three, 2, false);
  EXPECT_EQ(input.Read(out, 1), 1);  // buffers 1 2, keeps 2
  EXPECT_EQ(input.Read(out, 8), 1 + 1);  // the buffered 2, then a direct read of 3
  // The end is reported as -1 when no byte can be delivered, while a zero-length read returns 0
  // even there.
  EXPECT_EQ(input.Read(out, 1), -1);
  EXPECT_EQ(input.Read(out, 0), 0);
}

TEST(CVyrInputStreamBufferedTest, AvailableCountsBufferedAndWrappedBytes) {
  ScriptedInputStream wrapped(Sequence(50), 20);
  CVyrInputStreamBuffered input(&wrapped, 16, false);
  unsigned char out[4];
  input.Read(out, 4);  // one wrapped read of 16 brings 16
  // 16 - 4 = 12 bytes wait in the buffer and 50 - 16 = 34 are left in the wrapped stream.
  EXPECT_EQ(input.Available(), 12 + 34);
}

TEST(CVyrInputStreamBufferedTest, ArgumentsOwnershipAndClose) {
  ScriptedInputStream wrapped(Sequence(4));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [] { CVyrInputStreamBuffered s(nullptr, 16, false); }, "pInputStream"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { CVyrInputStreamBuffered s(&wrapped, -3, false); }, "iBufferSize"));
  CVyrInputStreamBuffered input(&wrapped, 16, false);
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { input.Read(nullptr, 2); }, "pBuffer==0"));
  unsigned char out[2];
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>([&] { input.Read(out, -2); },
                                                               "iBufferSize<0"));
  // Closing does not pass through to the wrapped stream, which this wrapper does not own.
  input.Close();
  EXPECT_TRUE(input.IsClosed());
  EXPECT_FALSE(wrapped.IsClosed());

  bool destroyed = false;
  auto* owned = new ScriptedInputStream(Sequence(4), 4, &destroyed);
  { CVyrInputStreamBuffered s(owned, 16, true); }
  EXPECT_TRUE(destroyed);
}

}  // namespace
