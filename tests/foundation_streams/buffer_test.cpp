/*
 * Checks a growable byte buffer through its public calls: how capacity grows and shrinks, which
 * arguments it refuses, and how it fills from an input stream or backs an output stream. Size
 * counts the bytes held and capacity the storage behind them, so both are read after a call to
 * tell kept storage from new. The stream cases use a scripted source that hands out a fixed array,
 * in short pieces where a case needs them.
 */
#include <climits>

#include "StreamTestDoubles.h"
#include "foundation/CVyrBuffer.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrReadAllowance.h"

namespace {

using streams_test::Bytes;
using streams_test::RaisesWithArgument;
using streams_test::ScriptedInputStream;
using Vyr::CVyrBuffer;
using Vyr::CVyrInvalidArgumentException;

TEST(CVyrBufferTest, GrowsInWholeChunksAboveCapacityPlusRequest) {
  CVyrBuffer buffer(256);
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 0);
  const Bytes ten(10, 0x41);
  EXPECT_EQ(buffer.Append(ten.data(), 10), 10);
  EXPECT_EQ(buffer.GetCapacity(), 256);
  // Growth adds the request to the capacity, not to the size, and rounds up to whole chunks: 256 +
  // 300 = 556 gives 3 * 256 = 768, although the 310 bytes held would fit in 512.
  const Bytes more(300, 0x42);
  EXPECT_EQ(buffer.Append(more.data(), 300), 300);
  EXPECT_EQ(buffer.GetCapacity(), 768);
  EXPECT_EQ(buffer.GetSize(), 310);
  EXPECT_EQ(buffer.GetData()[9], 0x41);
  EXPECT_EQ(buffer.GetData()[10], 0x42);

  CVyrBuffer sized(4, 256);
  EXPECT_EQ(sized.GetCapacity(), 4);
  sized.Append(ten.data(), 5);
  EXPECT_EQ(sized.GetCapacity(), 256);
}

TEST(CVyrBufferTest, AppendEdgeCases) {
  CVyrBuffer buffer(8);
  // Null data and a zero count both append nothing and allocate nothing, so the data pointer is
  // still null afterwards; a negative count raises instead.
  EXPECT_EQ(buffer.Append(nullptr, 5), 0);
  EXPECT_EQ(buffer.Append("x", 0), 0);
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { buffer.Append("x", -1); }, "iBufferSize<0"));
  EXPECT_EQ(buffer.AppendByte(7), 1);
  EXPECT_EQ(buffer.GetSize(), 1);
  EXPECT_EQ(buffer.GetCapacity(), 8);
}

TEST(CVyrBufferTest, ArgumentErrors) {
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>([] { CVyrBuffer b(0); },
                                                               "iChunkSize"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>([] { CVyrBuffer b(16, -1); },
                                                               "iChunkSize"));
  CVyrBuffer buffer(16);
  buffer.Append("abcd", 4);
  // The upper limit is the size of 4, not the capacity of 16, so SetSize cannot expose storage
  // that no append has filled. A relative -1 would likewise lengthen the content to 5.
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { buffer.SetSize(5, false); }, "iPosition"));
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { buffer.SetSize(-1, true); }, "iPosition"));
  ScriptedInputStream input(Bytes{1, 2});
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>(
      [&] { buffer.AppendFromStream(&input, -1); }, "iSize<0"));
}

TEST(CVyrBufferTest, SetSizeRelativeAndAbsoluteKeepStorage) {
  CVyrBuffer buffer(16);
  buffer.Append("abcd", 4);
  // A relative size is a count taken off the end: 4 - 1 = 3.
  buffer.SetSize(1, true);
  EXPECT_EQ(buffer.GetSize(), 3);
  buffer.SetSize(0, false);
  EXPECT_EQ(buffer.GetSize(), 0);
  EXPECT_EQ(buffer.GetCapacity(), 16);
}

TEST(CVyrBufferTest, ResetShrinksOnlyAnOvergrownBuffer) {
  CVyrBuffer grown(256);
  const Bytes bytes(700, 1);
  grown.Append(bytes.data(), 700);
  ASSERT_EQ(grown.GetCapacity(), 768);
  // A capacity of 768 is above the 256-byte chunk, so Reset goes back to one chunk. The second
  // buffer's 100 bytes are below its chunk size, and there the same storage stays in use.
  grown.Reset();
  EXPECT_EQ(grown.GetCapacity(), 256);
  EXPECT_EQ(grown.GetSize(), 0);

  CVyrBuffer small(100, 256);
  small.Append(bytes.data(), 50);
  const unsigned char* storage = small.GetData();
  small.Reset();
  EXPECT_EQ(small.GetData(), storage);
  EXPECT_EQ(small.GetCapacity(), 100);
  EXPECT_EQ(small.GetSize(), 0);
}

// Sizes near 2^31 must not wrap into a "fits" answer and a copy past the storage.
TEST(CVyrBufferTest, GrowthBeyond32BitsIsRefusedAndLeavesTheBufferAsItWas) {
  CVyrBuffer buffer(256);
  buffer.Append("abcdefghij", 10);
  unsigned char* storage = buffer.GetData();
  const char one = 'x';
  // One byte stands behind this pointer, so the refusal has to come before any copy. Neither 10 +
  // INT_MAX nor, in the Grow call, 256 + INT_MAX - 100 fits in an int.
  EXPECT_THROW(buffer.Append(&one, INT_MAX), Vyr::CVyrOutOfMemoryException);
  EXPECT_THROW(buffer.Grow(INT_MAX - 100), Vyr::CVyrOutOfMemoryException);
  EXPECT_EQ(buffer.GetData(), storage);
  EXPECT_EQ(buffer.GetSize(), 10);
  EXPECT_EQ(buffer.GetCapacity(), 256);
  EXPECT_TRUE(RaisesWithArgument<CVyrInvalidArgumentException>([&] { buffer.Grow(-1); },
                                                               "iSize<0"));
}

TEST(CVyrBufferTest, AppendFromStreamReadsUntilCountOrEnd) {
  CVyrBuffer buffer(4);
  buffer.Append("ab", 2);
  ScriptedInputStream input(Bytes{'c', 'd', 'e', 'f', 'g'}, 2);
  // The source yields at most 2 bytes a read, so 4 bytes take two reads. The later request for 10
  // finds one byte left and returns 1 without raising.
  EXPECT_EQ(buffer.AppendFromStream(&input, 4), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetData()), 6), "abcdef");
  EXPECT_EQ(buffer.AppendFromStream(&input, 10), 1);
  EXPECT_EQ(buffer.GetSize(), 7);
  EXPECT_EQ(buffer.AppendFromStream(&input, 0), 0);
}

// A stream that answers 0 instead of -1 at its end must not hold the reader in a loop.
TEST(CVyrBufferTest, AppendFromStreamStopsAtAZeroRead) {
  CVyrBuffer buffer(16);
  ScriptedInputStream input(Bytes{1, 2, 3});
  input.endResult = 0;
  EXPECT_EQ(buffer.AppendFromStream(&input, 100), 3);
}

// A count claimed by a peer commits storage only as the bytes arrive.
TEST(CVyrBufferTest, AppendFromStreamDoesNotCommitTheClaimedCountUpFront) {
  CVyrBuffer buffer(256);
  ScriptedInputStream input(Bytes(1000, 0x5A));
  EXPECT_EQ(buffer.AppendFromStream(&input, INT_MAX - 1), 1000);
  EXPECT_EQ(buffer.GetSize(), 1000);
  // The ceiling is one allowance step plus one chunk of rounding, although the count asked for is
  // close to 2^31.
  EXPECT_LE(buffer.GetCapacity(), Vyr::kReadAllowanceStep + 256);
  EXPECT_LE(input.LargestRequest(), Vyr::kReadAllowanceStep + 256);
}

TEST(CVyrBufferTest, AppendFromStreamOfALargeValueReachesItsEnd) {
  const int size = 5 * Vyr::kReadAllowanceStep + 17;
  Bytes bytes(static_cast<std::size_t>(size));
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  CVyrBuffer buffer(256);
  ScriptedInputStream input(bytes, 3000);
  EXPECT_EQ(buffer.AppendFromStream(&input, size), size);
  EXPECT_EQ(Bytes(buffer.GetData(), buffer.GetData() + size), bytes);
}

TEST(CVyrBufferTest, CreateOutputStreamAppendsToTheBuffer) {
  CVyrBuffer buffer(8);
  // The caller owns the returned stream. It is declared after the buffer, so it is destroyed first
  // and does not outlive the buffer it appends to.
  std::unique_ptr<Vyr::CVyrOutputStream> stream(buffer.CreateOutputStream());
  EXPECT_EQ(stream->Write("hello", 5), 5);
  EXPECT_EQ(buffer.GetSize(), 5);
}

}  // namespace
