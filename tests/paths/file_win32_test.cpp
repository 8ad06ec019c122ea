// CVyrFileWin32 on real files: open modes, reads, writes, seeks, appends, sharing and the retry,
// the state rules and the argument checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PathsTestSupport.h"
#include "foundation/CVyrFileWin32.h"
#include "foundation/CVyrPathWin32.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/handles.h"

namespace Vyr::testing {
namespace {

// Drives CVyrFileWin32 through its closed and open states on files in a temporary drive. The
// fixture turns a relative name into a full Windows path, and Hold opens the same file directly
// through CreateFileW, which gives the tests a competing handle or a way to grow a file outside
// the class. Results are checked through the object, and in several tests also by reading the file
// back from the drive. The sharing tests depend on order: the competing handle must exist before
// Open is called and is closed by hand.
constexpr std::uint32_t kRead = CVyrFileWin32::kAccessRead;
constexpr std::uint32_t kWrite = CVyrFileWin32::kAccessWrite;
constexpr std::uint32_t kAppend = CVyrFileWin32::kAccessAppend;
constexpr std::uint32_t kShareRead = CVyrFileWin32::kShareRead;
constexpr std::uint32_t kShareBoth = CVyrFileWin32::kShareRead | CVyrFileWin32::kShareWrite;

class FileWin32 : public ::testing::Test {
 protected:
  CVyrBSTR Win(const std::string& relative) const { return Bstr(drive_.Win(relative)); }
  std::u16string WinUnits(const std::string& relative) const { return Wide(drive_.Win(relative)); }
  // A handle of this process on the file, as another opener would hold it.
  HANDLE Hold(const std::string& relative, DWORD access, DWORD share) const {
    // The string is kept in a local because c_str points into it during the call. OPEN_EXISTING
    // creates nothing, so the file has to be written first; a missing one gives
    // INVALID_HANDLE_VALUE. The caller owns the handle and closes it.
    const std::u16string name = WinUnits(relative);
    return CreateFileW(name.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
  }

  TempDrive drive_;
};

TEST_F(FileWin32, WriteSeekReadAndSize) {
  CVyrFileWin32 file;
  file.Open(Win("data.bin"), kRead | kWrite, 0, true);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Write("0123456789", 10), 10);
  file.Flush();
  EXPECT_EQ(file.GetSize(), 10);
  EXPECT_EQ(file.Seek(0, CVyrFileWin32::kSeekBegin), 0);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  // Four bytes were read, so two back from position 4 is 2, and the next read of 8 takes exactly
  // the rest of the ten bytes.
  EXPECT_EQ(file.Seek(-2, CVyrFileWin32::kSeekCurrent), 2);
  EXPECT_EQ(file.Read(buffer, 8), 8);
  EXPECT_EQ(std::string(buffer, 8), "23456789");
  // The file reports its end as a count of 0, where the input stream over it reports -1.
  EXPECT_EQ(file.Read(buffer, 8), 0);  // the end of the file
  EXPECT_EQ(file.Seek(-1, CVyrFileWin32::kSeekEnd), 9);
  // A null buffer is accepted with a count of zero; with a count of 1 it is refused, as
  // ClosedFilesAndBadArguments checks.
  EXPECT_EQ(file.Read(nullptr, 0), 0);
  EXPECT_EQ(Units(file.GetPathName()), WinUnits("data.bin"));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(drive_.Read("data.bin"), "0123456789");

  // Reopened by a path object, the file keeps its content without truncation.
  CVyrNewPointer<CVyrPathBase> path(CVyrPathWin32::CreatePath(Win("data.bin"), false));
  file.Open(path.Get(), kRead, kShareRead, false);
  EXPECT_EQ(file.GetSize(), 10);
}

TEST_F(FileWin32, AppendCreatesAndWritesAtTheEnd) {
  {
    CVyrFileWin32 file;
    // The last argument is false and the file does not exist yet: append access creates it, where
    // read access with the same flag raises CVyrFileNotFoundException.
    file.Open(Win("log.txt"), kAppend, kShareRead, false);
    EXPECT_EQ(file.Write("ab", 2), 2);
  }
  {
    CVyrFileWin32 file(Win("log.txt"), kAppend, kShareRead, false);
    // The constructor swallows a failed open, so success has to be asked for before the file is
    // used.
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Write("cd", 2), 2);
  }
  EXPECT_EQ(drive_.Read("log.txt"), "abcd");
  {
    // With true as the last argument the old content goes even under append access: abcd is
    // replaced by x.
    CVyrFileWin32 file(Win("log.txt"), kAppend, kShareRead, true);
    EXPECT_EQ(file.Write("x", 1), 1);
  }
  EXPECT_EQ(drive_.Read("log.txt"), "x");
}

TEST_F(FileWin32, AppendFindsTheEndOfFilesOfFourGigabytesAndMore) {
  // Ten bytes past 4 GiB: a size cut to 32 bits would come out as 10, so the position checks below
  // tell a full 64-bit end from a shortened one.
  const std::uintmax_t size = 0x100000000ull + 10;  // sparse: no disk space needed
  drive_.Write("big.bin", "");
  {
    // Grown by the file API: a C runtime may fill the gap with zeros where the API leaves a hole.
    HANDLE grow = Hold("big.bin", GENERIC_WRITE, 0);
    ASSERT_NE(grow, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    // SetEndOfFile sets the end at the current file pointer, so the pointer has to be moved first;
    // if the move fails, the second call is skipped and error holds the reason.
    const bool grown = SetFilePointerEx(grow, end, nullptr, FILE_BEGIN) && SetEndOfFile(grow);
    // Taken before CloseHandle, which may replace the last error.
    const DWORD error = GetLastError();
    // This handle shares with no one, so it must be closed before the Open below. Closing it ahead
    // of the skip also keeps it from leaking.
    CloseHandle(grow);
    if (!grown) GTEST_SKIP() << "no sparse file of 4 GiB here: error " << error;
  }
  CVyrFileWin32 file;
  file.Open(Win("big.bin"), kRead | kAppend, kShareRead, false);
  ASSERT_TRUE(file.IsOpen());
  // A seek of zero from the current position reads that position without moving it, which shows
  // that Open itself went to the end before any write.
  EXPECT_EQ(file.Seek(0, CVyrFileWin32::kSeekCurrent), static_cast<std::int64_t>(size));
  EXPECT_EQ(file.Write("z", 1), 1);
  EXPECT_EQ(file.GetSize(), static_cast<std::int64_t>(size + 1));
  EXPECT_EQ(file.Seek(-1, CVyrFileWin32::kSeekEnd), static_cast<std::int64_t>(size));
  char last = 0;
  EXPECT_EQ(file.Read(&last, 1), 1);
  EXPECT_EQ(last, 'z');
}

TEST_F(FileWin32, AMissingFileOrFolderIsNotFound) {
  // Open reports a missing folder with the same exception as a missing file, although Windows has
  // separate error codes for the two.
  for (const char* relative : {"none.txt", "nofolder\\none.txt"}) {
    SCOPED_TRACE(relative);
    CVyrFileWin32 file;
    try {
      file.Open(Win(relative), kRead, kShareRead, false);
      ADD_FAILURE() << "no exception";
    } catch (const CVyrFileNotFoundException& e) {
      EXPECT_EQ(FirstArg(e), WinUnits(relative));
    }
    // The name that was tried stays with the object.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(Units(file.GetPathName()), WinUnits(relative));
    CVyrNewPointer<CVyrPathBase> path(file.GetPath());
    EXPECT_EQ(Units(path->GetPath()), WinUnits(relative));
  }
}

TEST_F(FileWin32, AReaderGetsPastAWriterThroughTheRetry) {
  drive_.Write("held.txt", "held");
  // Sharing is checked in both directions. This handle lets others read, but it holds write
  // access, so a new opener must also grant write sharing to get in.
  HANDLE writer = Hold("held.txt", GENERIC_WRITE, FILE_SHARE_READ);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  {
    // Read sharing alone conflicts with the writer; the retry adds write sharing.
    CVyrFileWin32 reader;
    reader.Open(Win("held.txt"), kRead, kShareRead, false);
    char buffer[4];
    EXPECT_EQ(reader.Read(buffer, 4), 4);
  }
  {
    // No retry without read sharing.
    CVyrFileWin32 reader;
    try {
      reader.Open(Win("held.txt"), kRead, 0, false);
      ADD_FAILURE() << "no exception";
    } catch (const CVyrWin32Exception& e) {
      EXPECT_EQ(e.GetPlatformErrorCode(), ERROR_SHARING_VIOLATION);
    }
    EXPECT_FALSE(reader.IsOpen());
  }
  CloseHandle(writer);
}

TEST_F(FileWin32, AFileHeldWithoutWriteSharingRefusesASecondWriter) {
  drive_.Write("locked.txt", "locked");
  HANDLE holder = Hold("locked.txt", GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  CVyrFileWin32 writer;
  try {
    // The holder grants read sharing alone, so write access is refused whatever sharing the writer
    // offers, and widening it in a retry cannot help.
    writer.Open(Win("locked.txt"), kWrite, kShareRead, false);  // retried, and refused again
    ADD_FAILURE() << "no exception";
  } catch (const CVyrWin32Exception& e) {
    EXPECT_EQ(e.GetPlatformErrorCode(), ERROR_SHARING_VIOLATION);
  }
  // A reader that lets others read gets in.
  CVyrFileWin32 reader(Win("locked.txt"), kRead, kShareRead, false);
  EXPECT_TRUE(reader.IsOpen());
  // The reader was opened with read sharing alone, so its handle would still refuse the writer
  // after the holder is gone. Both have to be closed first.
  reader.Close();
  CloseHandle(holder);
  // The same object opens after its earlier failure without a Close in between, since a failed
  // Open leaves it in the closed state.
  writer.Open(Win("locked.txt"), kWrite, kShareRead, false);
  EXPECT_TRUE(writer.IsOpen());
}

TEST_F(FileWin32, OpenAndCloseFollowTheTwoStates) {
  drive_.Write("a.txt", "a");
  drive_.Write("b.txt", "b");
  CVyrFileWin32 file;
  file.Open(Win("a.txt"), kRead, kShareBoth, false);
  try {
    file.Open(Win("b.txt"), kRead, kShareBoth, false);
    ADD_FAILURE() << "no exception";
  } catch (const CVyrFileAlreadyOpenException& e) {
    // The argument names the file that is already open, a.txt, not the one that was asked for; the
    // refused call leaves the object on a.txt.
    EXPECT_EQ(FirstArg(e), WinUnits("a.txt"));
  }
  EXPECT_EQ(Units(file.GetPathName()), WinUnits("a.txt"));
  file.Close();
  EXPECT_THROW(file.GetPathName(), CVyrNotInitializedException);
  EXPECT_THROW(file.GetPath(), CVyrNotInitializedException);
  EXPECT_THROW(file.Close(), CVyrNotInitializedException);

  // A failed open leaves the name of the attempt; Close on the closed object still drops it.
  EXPECT_THROW(file.Open(Win("none.txt"), kRead, kShareRead, false), CVyrFileNotFoundException);
  EXPECT_EQ(Units(file.GetPathName()), WinUnits("none.txt"));
  EXPECT_THROW(file.Close(), CVyrNotInitializedException);
  EXPECT_THROW(file.GetPathName(), CVyrNotInitializedException);

  // The constructor swallows the failure and keeps nothing.
  CVyrFileWin32 failed(Win("none.txt"), kRead, kShareRead, false);
  EXPECT_FALSE(failed.IsOpen());
  EXPECT_THROW(failed.GetSize(), CVyrNotInitializedException);
  EXPECT_THROW(failed.GetPathName(), CVyrNotInitializedException);
}

TEST_F(FileWin32, ClosedFilesAndBadArguments) {
  CVyrFileWin32 file;
  char buffer[4] = {};
  // A null buffer or a zero count returns 0 before the state is tested, even though this file was
  // never opened. With a buffer and a positive count the closed state raises its exception.
  EXPECT_EQ(file.Write(nullptr, 4), 0);
  EXPECT_EQ(file.Write(buffer, 0), 0);
  EXPECT_THROW(file.Read(buffer, 4), CVyrNotInitializedException);
  EXPECT_THROW(file.Write(buffer, 4), CVyrNotInitializedException);
  EXPECT_THROW(file.Seek(0, 7), CVyrNotInitializedException);  // the state is tested first
  EXPECT_THROW(file.Flush(), CVyrNotInitializedException);
  EXPECT_THROW(file.GetSize(), CVyrNotInitializedException);
  EXPECT_THROW(file.GetOutputStream(), CVyrNotInitializedException);
  EXPECT_THROW(file.GetInputStream(), CVyrNotInitializedException);

  const struct {
    const char* what;
    std::function<void()> call;
    const char16_t* argument;
  } rows[] = {
      {"null buffer read", [&] { file.Read(nullptr, 1); }, u"pBuffer"},
      {"null path object", [&] { file.Open(static_cast<CVyrPathBase*>(nullptr), 1, 1, false); },
       u"pPath"},
  };
  // These rows run while the file is closed, so they also fix the order of the checks: Read
  // refuses a null buffer before it tests the state.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    try {
      row.call();
      ADD_FAILURE() << "no exception";
    } catch (const CVyrInvalidArgumentException& e) {
      EXPECT_EQ(FirstArg(e), row.argument);
    }
  }

  // The seek rows need an open file, because on a closed one the state is tested before the mode.
  file.Open(Win("args.bin"), kRead | kWrite, 0, true);
  const struct {
    const char* what;
    std::function<void()> call;
    const char16_t* argument;
  } openRows[] = {
      {"seek mode", [&] { file.Seek(0, 3); }, u"SeekMode"},
      {"negative seek mode", [&] { file.Seek(0, -1); }, u"SeekMode"},
      // A negative count never reaches the system as a huge unsigned one.
      {"negative read", [&] { file.Read(buffer, -1); }, u"iCount<0"},
      {"negative write", [&] { file.Write(buffer, -1); }, u"iCount<0"},
  };
  for (const auto& row : openRows) {
    SCOPED_TRACE(row.what);
    try {
      row.call();
      ADD_FAILURE() << "no exception";
    } catch (const CVyrInvalidArgumentException& e) {
      EXPECT_EQ(FirstArg(e), row.argument);
    }
  }
  // The refused negative write left nothing in the newly created file.
  EXPECT_EQ(file.GetSize(), 0);
  // A seek before the start is the system's refusal.
  EXPECT_THROW(file.Seek(-1, CVyrFileWin32::kSeekBegin), CVyrWin32Exception);
}

// The narrow calls, as on a system outside the NT family.
class NarrowFile : public CVyrFileWin32 {
 public:
  // This is the only override; the rest of what NarrowFile runs is inherited from CVyrFileWin32.
  bool IsNT() const override { return false; }
};

TEST_F(FileWin32, NarrowCallsOpenTheSameFiles) {
  {
    NarrowFile file;
    file.Open(Win("narrow.txt"), kWrite, 0, true);
    EXPECT_EQ(file.Write("ok", 2), 2);
  }
  EXPECT_EQ(drive_.Read("narrow.txt"), "ok");
  NarrowFile file;
  // The narrow calls must report a missing folder with the same exception as the wide ones.
  EXPECT_THROW(file.Open(Win("nofolder\\x"), kRead, kShareRead, false), CVyrFileNotFoundException);
}

}  // namespace
}  // namespace Vyr::testing
