// The output and input streams over an open CVyrFileWin32.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PathsTestSupport.h"
#include "foundation/CVyrFileInputStream.h"
#include "foundation/CVyrFileOutputStream.h"
#include "foundation/CVyrFileWin32.h"
#include "foundation/CVyrSmartPointer.h"

namespace Vyr::testing {
namespace {

// Runs the streams handed out by a CVyrFileWin32 against real files on a temporary drive. A test
// opens the file, takes a stream from it with GetOutputStream or GetInputStream, and checks
// counts, positions and exceptions; written bytes are read back from the drive once the file is
// closed. Stream and file share one file position but have separate closed states. Closing a
// stream leaves the file usable, while closing the file makes calls on its open streams fail with
// another exception.
constexpr std::uint32_t kReadWrite = CVyrFileWin32::kAccessRead | CVyrFileWin32::kAccessWrite;

class FileStreams : public ::testing::Test {
 protected:
  CVyrBSTR Win(const std::string& relative) const { return Bstr(drive_.Win(relative)); }

  TempDrive drive_;
};

TEST_F(FileStreams, WriteLineWritesRawUnitsAndALineFeed) {
  {
    // Shared with no one: the file is read back once its handle is closed.
    CVyrFileWin32 file(Win("lines.txt"), kReadWrite, 0, true);
    CVyrNewPointer<CVyrFileOutputStream> out(file.GetOutputStream());
    // The result counts bytes: two UTF-16 units and the line feed are three units of two bytes, so
    // 6. No carriage return is added.
    EXPECT_EQ(out->WriteLine(CVyrBSTR(u"xy")), 6);
    EXPECT_EQ(out->WriteLine(CVyrBSTR()), 2);  // a null text gives the line feed alone
    out->Close();
  }
  const std::string bytes = drive_.Read("lines.txt");
  // The explicit length 8 is needed because the text holds zero bytes; without it the string would
  // end after the first one.
  EXPECT_EQ(bytes, std::string("\x78\x00\x79\x00\x0A\x00\x0A\x00", 8));
}

TEST_F(FileStreams, OutputWriteSeekAndClose) {
  CVyrFileWin32 file(Win("out.bin"), kReadWrite, 0, true);
  CVyrNewPointer<CVyrFileOutputStream> out(file.GetOutputStream());
  EXPECT_EQ(out->Write("abcdef", 6), 6);
  EXPECT_EQ(out->Write("abc", 0), 0);
  EXPECT_EQ(out->Seek(1, CVyrFileWin32::kSeekBegin), 1);
  EXPECT_EQ(out->Write("B", 1), 1);
  EXPECT_EQ(out->WriteString(CVyrBSTR(u"z"), 0, -1), 2);
  out->Close();
  EXPECT_TRUE(out->IsClosed());
  EXPECT_THROW(out->Close(), CVyrStreamClosedException);  // the flush of the second close
  EXPECT_THROW(out->Write("a", 1), CVyrStreamClosedException);
  EXPECT_THROW(out->Flush(), CVyrStreamClosedException);
  EXPECT_THROW(out->Seek(0, 0), CVyrStreamClosedException);
  EXPECT_THROW(out->WriteLine(CVyrBSTR(u"a")), CVyrStreamClosedException);
  // The file outlives the stream's close.
  EXPECT_EQ(file.Write("!", 1), 1);
  file.Close();
  // By offset: abcdef is written, B replaces offset 1, z and its zero byte replace 2 and 3, and
  // the file's own write puts ! at 4, where the stream left the shared position. Of the first
  // write, a and f remain.
  EXPECT_EQ(drive_.Read("out.bin"), std::string("aBz\0!f", 6));
}

TEST_F(FileStreams, OutputArgumentChecks) {
  CVyrFileWin32 file(Win("args.bin"), kReadWrite, 0, true);
  CVyrNewPointer<CVyrFileOutputStream> out(file.GetOutputStream());
  const struct {
    const void* buffer;
    int count;
    const char16_t* argument;
  } rows[] = {{nullptr, 1, u"pBuffer==0"}, {"x", -1, u"iBufferSize<0"}};
  for (const auto& row : rows) {
    try {
      out->Write(row.buffer, row.count);
      ADD_FAILURE() << "no exception";
    } catch (const CVyrInvalidArgumentException& e) {
      EXPECT_EQ(FirstArg(e), row.argument);
    }
  }
  try {
    CVyrFileOutputStream stream(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const CVyrInvalidArgumentException& e) {
    EXPECT_EQ(FirstArg(e), u"pFile");
  }
  try {
    CVyrFileInputStream stream(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const CVyrInvalidArgumentException& e) {
    EXPECT_EQ(FirstArg(e), u"pFile");
  }
}

TEST_F(FileStreams, InputReadsAvailableSeeksAndEndsWithMinusOne) {
  drive_.Write("ten.bin", "0123456789");
  CVyrFileWin32 file(Win("ten.bin"), CVyrFileWin32::kAccessRead, CVyrFileWin32::kShareRead, false);
  CVyrNewPointer<CVyrFileInputStream> in(file.GetInputStream());
  char buffer[4];
  EXPECT_EQ(in->Available(), 10);
  EXPECT_EQ(in->Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(in->Available(), 6);
  EXPECT_EQ(in->Seek(8, CVyrFileWin32::kSeekBegin), 8);
  // Available is the size less the position, here 10 - 8 = 2, so the four-byte read that follows
  // comes back short with 2.
  EXPECT_EQ(in->Available(), 2);
  EXPECT_EQ(in->Read(buffer, 4), 2);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(in->Read(buffer, 4), -1);  // the end, as every input stream reports it
  // A count of zero gives 0 even at the end, so a caller must not take 0 as the end mark.
  EXPECT_EQ(in->Read(buffer, 0), 0);
  EXPECT_EQ(in->GetPosition(), 10);
  // A position past the end gives a negative count.
  EXPECT_EQ(in->Seek(12, CVyrFileWin32::kSeekBegin), 12);
  EXPECT_EQ(in->Available(), -2);
  EXPECT_THROW(in->Read(nullptr, 1), CVyrInvalidArgumentException);
  EXPECT_THROW(in->Read(buffer, -1), CVyrInvalidArgumentException);

  in->Close();
  EXPECT_THROW(in->Read(buffer, 1), CVyrStreamClosedException);
  EXPECT_THROW(in->Available(), CVyrStreamClosedException);
  EXPECT_THROW(in->Seek(0, 0), CVyrStreamClosedException);
  // The file stays open.
  EXPECT_EQ(file.Seek(0, CVyrFileWin32::kSeekBegin), 0);
  EXPECT_EQ(file.Read(buffer, 1), 1);
}

TEST_F(FileStreams, ACallerThatLoopsUntilMinusOneReadsTheWholeFile) {
  std::string content;
  for (int i = 0; i < 1000; ++i) content += static_cast<char>('a' + i % 26);
  drive_.Write("loop.txt", content);
  CVyrFileWin32 file(Win("loop.txt"), CVyrFileWin32::kAccessRead, CVyrFileWin32::kShareRead, false);
  CVyrNewPointer<CVyrInputStream> in(file.GetInputStream());
  std::string read;
  char buffer[64];
  int count = 0;
  int calls = 0;
  // The cap of 100 calls keeps a stream that fails to report its end from looping forever; count
  // is then not -1 and the check below fails. With full reads, 1000 bytes take 15 buffers of 64
  // and one of 40, and the next read gives -1.
  while ((count = in->Read(buffer, sizeof buffer)) != -1 && ++calls < 100) {
    read.append(buffer, static_cast<std::size_t>(count));
  }
  EXPECT_EQ(count, -1);
  EXPECT_EQ(read, content);
}

TEST_F(FileStreams, AFileClosedUnderTheStreamsRaisesItsOwnException) {
  CVyrFileWin32 file(Win("gone.bin"), kReadWrite, 0, true);
  CVyrNewPointer<CVyrFileOutputStream> out(file.GetOutputStream());
  CVyrNewPointer<CVyrFileInputStream> in(file.GetInputStream());
  // The streams are not closed themselves, so the exception comes from the state of the file:
  // CVyrNotInitializedException, not CVyrStreamClosedException.
  file.Close();
  char buffer[1];
  EXPECT_THROW(out->Write("a", 1), CVyrNotInitializedException);
  EXPECT_THROW(in->Read(buffer, 1), CVyrNotInitializedException);
  EXPECT_THROW(in->Available(), CVyrNotInitializedException);
}

}  // namespace
}  // namespace Vyr::testing
