/*
 * Runs the Win32 file calls on a mapped test drive and pins three things for each: the return
 * value, the last error and what is left on the drive. Files are set up and checked through the
 * drive object's own helpers, while the calls under test take the Windows path it builds. The last
 * error is shared state that a later call may change, so the tests read it right after the call it
 * belongs to. Where wine is known to answer differently, UnderWine() skips the expectation.
 */
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "file_marks.h"
#include "temp_drive.h"
#include "wine.h"


namespace zembrix::platform {
namespace {

using testing::TempDrive;
using testing::UnderWine;
using testing::WithoutArchive;

// googletest builds a new fixture for each test, so each test gets its own drive_ and counts on no
// file left by another.
class Files : public ::testing::Test {
 protected:
  TempDrive drive_;

  // The caller owns the handle and must close it. A failed open returns INVALID_HANDLE_VALUE and
  // leaves the last error for the test to read.
  HANDLE Open(const std::string& relative, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileA(drive_.Win(relative).c_str(), access, share, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  // Gathers names in the order the search gives them, so callers can check the order too. A search
  // that cannot start gives an empty list, with the last error still to be read.
  std::vector<std::string> Find(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(drive_.Win(pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    // Checked before FindClose, which could change the last error. A loop that ended for another
    // reason than running out of names fails here.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
  }
};

TEST_F(Files, CreateWriteSeekReadAndSize) {
  HANDLE file = Open("data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
  EXPECT_EQ(written, 10u);
  LONG high = 0;
  // The write left the position at 10. Moving to 2 and reading three bytes gives "234" and leaves
  // it at 5, but the next seek counts from the end: 10 - 1 = 9, and then 9 - 2 = 7.
  EXPECT_EQ(SetFilePointer(file, 2, &high, FILE_BEGIN), 2u);
  char buffer[16] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file, buffer, 3, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "234");
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_END), 9u);
  EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_CURRENT), 7u);
  // At the end: success with 0 bytes.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), 10u);
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(read, 0u);
  // Starts at 99 so that the 0 expected below must have been written by the call.
  DWORD sizeHigh = 99;
  EXPECT_EQ(GetFileSize(file, &sizeHigh), 10u);
  EXPECT_EQ(sizeHigh, 0u);
  // Before the start: ERROR_NEGATIVE_SEEK, position unchanged.
  EXPECT_EQ(SetFilePointer(file, -11, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  // A move by 0 from the current position only reports it. The refused seek aimed at 10 - 11 = -1
  // and must have left the position at 10.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 10u);

  // SetEndOfFile cuts at the current position, so the seek has to come first. Of the ten bytes,
  // "0123" stay.
  EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
  EXPECT_TRUE(SetEndOfFile(file));
  LARGE_INTEGER size{};
  EXPECT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 4);
  EXPECT_TRUE(FlushFileBuffers(file));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(drive_.Read("data.bin"), "0123");
  // The first close ended the handle, so closing it once more must fail rather than report
  // success.
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Files, PositionsBeyond4GiBNeedTheHighHalf) {
  HANDLE file = Open("big.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER distance{};
  distance.QuadPart = 0x100000000LL;  // 4 GiB, sparse
  ASSERT_TRUE(SetFilePointerEx(file, distance, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file));
  DWORD high = 0;
  // 4 GiB is 0x1'00000000: the low half is 0 and the high half 1. A caller that looks only at the
  // return value would take the file for empty.
  EXPECT_EQ(GetFileSize(file, &high), 0u);
  EXPECT_EQ(high, 1u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  // Without the high half, the end does not fit: refused, not truncated.
  SetLastError(0);
  if (!UnderWine()) {  // wine moves there and gives the low half
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(NO_ERROR));
  }
  // The high half goes both ways: in, it is the upper part of the distance (0 here); out, it is
  // the upper part of the new position (1, for 4 GiB).
  LONG distanceHigh = 0;
  EXPECT_EQ(SetFilePointer(file, 0, &distanceHigh, FILE_END), 0u);
  EXPECT_EQ(distanceHigh, 1);
  // A position whose low half reads as INVALID_SET_FILE_POINTER is told apart by NO_ERROR.
  distanceHigh = 0;
  // With a high half given, the low half is read as unsigned: -1 with high 0 means 0xFFFFFFFF, the
  // position one byte below 4 GiB, and not a step before the start. Without the pointer, -1 would
  // be a negative distance.
  EXPECT_EQ(SetFilePointer(file, -1, &distanceHigh, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(distanceHigh, 0);
  CloseHandle(file);
}

// One row gives the disposition, whether a file holding "old" is there beforehand, and what must
// follow.
struct DispositionCase {
  DWORD disposition;
  bool exists;
  bool succeeds;
  // Checked on success too: CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file and still
  // report ERROR_ALREADY_EXISTS.
  DWORD lastError;
  const char* contentAfter;  // null: no file
};

TEST_F(Files, CreationDispositionsAsWindows) {
  const DispositionCase cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  int row = 0;
  for (const DispositionCase& c : cases) {
    // Each row has a file name of its own, case0, case1 and so on, so what one row leaves cannot
    // change whether the next row's file exists.
    std::string name = "case" + std::to_string(row++);
    if (c.exists) drive_.Write(name, "old");
    // An unlikely value is set first, so the rows that expect ERROR_SUCCESS show that a successful
    // open resets the last error.
    SetLastError(12345);
    HANDLE file = Open(name, GENERIC_WRITE, 0, c.disposition);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.succeeds) << name;
    EXPECT_EQ(GetLastError(), c.lastError) << name;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // Null and "" differ here: null means that no file may have appeared, "" that there is one and
    // it is empty.
    EXPECT_EQ(drive_.Exists(name), c.contentAfter != nullptr) << name;
    if (c.contentAfter) {
      EXPECT_EQ(drive_.Read(name), c.contentAfter) << name;
    }
  }
}

TEST_F(Files, OpenErrorsTellMissingFileFromMissingFolder) {
  EXPECT_EQ(Open("missing.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Open("no\\folder.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // Even a creating disposition makes only the file, never the folders on its path.
  EXPECT_EQ(Open("no\\folder.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(CreateDirectoryA(drive_.Win("folder").c_str(), nullptr));
  // A folder cannot be opened as a plain file. Windows refuses it with access denied, although the
  // name exists.
  EXPECT_EQ(Open("folder", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(CreateFileA("\\\\server\\share\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  // Wine, without a network redirector, calls a server it cannot reach a missing folder.
  if (!UnderWine()) {
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_NETPATH));
  }
}

TEST_F(Files, HandleAccessIsEnforced) {
  drive_.Write("r.txt", "abc");
  HANDLE reader = Open("r.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // Starts at 7 so that the 0 below shows the refused write cleared the count.
  DWORD written = 7;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(written, 0u);
  EXPECT_FALSE(SetEndOfFile(reader));
  CloseHandle(reader);
  EXPECT_EQ(drive_.Read("r.txt"), "abc");
}

// Two opens in order. The second succeeds only if each side's share mode covers the access of the
// other, so the check runs in both directions.
struct ShareCase {
  DWORD firstAccess, firstShare, secondAccess, secondShare;
  bool secondOpens;
};

TEST_F(Files, SharingModesOfOpenHandlesAreEnforced) {
  constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE;
  constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
  const ShareCase cases[] = {
      {R, SR, R, SR, true},
      {R, SR, W, SR | SW, false},       // the first does not let others write
      {W, SR, R, SR, false},            // the second does not let the first write
      {W, SR, R, SR | SW, true},        // the retry of the foundation's file open
      {W, 0, R, SR | SW, false},
      {R | W, SR | SW, R | W, SR | SW, true},
      {R, SR, 0, 0, true},              // attribute-only opens take no part
  };
  drive_.Write("shared.txt", "x");
  for (const ShareCase& c : cases) {
    HANDLE first = Open("shared.txt", c.firstAccess, c.firstShare, OPEN_EXISTING);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = Open("shared.txt", c.secondAccess, c.secondShare, OPEN_EXISTING);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens)
        << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/" << c.secondShare;
    if (second == INVALID_HANDLE_VALUE) {
      // 32 is ERROR_SHARING_VIOLATION, which is distinct from access denied (5).
      EXPECT_EQ(GetLastError(), 32u);
    } else {
      CloseHandle(second);
    }
    // The first handle has to go before the next row, or it would take part in that row's sharing
    // check.
    CloseHandle(first);
  }
  // Closing the handle ends the conflict.
  HANDLE again = Open("shared.txt", W, 0, OPEN_EXISTING);
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  CloseHandle(again);
}

TEST_F(Files, MoveFileNeverReplacesAnExistingTarget) {
  drive_.Write("a.log", "A");
  drive_.Write("b.log", "B");
  EXPECT_FALSE(MoveFileA(drive_.Win("a.log").c_str(), drive_.Win("b.log").c_str()));
  // 183 is ERROR_ALREADY_EXISTS. Both files are read back to show that the refused move touched
  // neither side.
  EXPECT_EQ(GetLastError(), 183u);
  EXPECT_EQ(drive_.Read("a.log"), "A");
  EXPECT_EQ(drive_.Read("b.log"), "B");

  EXPECT_TRUE(MoveFileA(drive_.Win("a.log").c_str(), drive_.Win("c.log").c_str()));
  EXPECT_FALSE(drive_.Exists("a.log"));
  EXPECT_EQ(drive_.Read("c.log"), "A");

  EXPECT_FALSE(MoveFileA(drive_.Win("missing.log").c_str(), drive_.Win("d.log").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Here the source exists and the target's folder does not, so the error speaks of the path,
  // where a missing source gives ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(MoveFileA(drive_.Win("c.log").c_str(), drive_.Win("nofolder\\d.log").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // Folders move too, and do not replace one either.
  ASSERT_TRUE(CreateDirectoryA(drive_.Win("dir1").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(drive_.Win("dir2").c_str(), nullptr));
  EXPECT_FALSE(MoveFileW(drive_.WinW("dir1").c_str(), drive_.WinW("dir2").c_str()));
  EXPECT_EQ(GetLastError(), 183u);
  EXPECT_TRUE(MoveFileW(drive_.WinW("dir1").c_str(), drive_.WinW("dir3").c_str()));

  // A file held open without delete sharing cannot be moved.
  HANDLE held = Open("c.log", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_FALSE(MoveFileA(drive_.Win("c.log").c_str(), drive_.Win("e.log").c_str()));
  EXPECT_EQ(GetLastError(), 32u);
  CloseHandle(held);
}

TEST_F(Files, DeleteFileCodes) {
  drive_.Write("x.txt", "x");
  EXPECT_TRUE(DeleteFileA(drive_.Win("x.txt").c_str()));
  EXPECT_FALSE(drive_.Exists("x.txt"));
  EXPECT_FALSE(DeleteFileA(drive_.Win("x.txt").c_str()));
  // 2 is ERROR_FILE_NOT_FOUND; below, 3 is ERROR_PATH_NOT_FOUND and 5 is ERROR_ACCESS_DENIED, the
  // answer for both a folder and a read-only file.
  EXPECT_EQ(GetLastError(), 2u);
  EXPECT_FALSE(DeleteFileA(drive_.Win("nofolder\\x.txt").c_str()));
  EXPECT_EQ(GetLastError(), 3u);
  ASSERT_TRUE(CreateDirectoryA(drive_.Win("folder").c_str(), nullptr));
  EXPECT_FALSE(DeleteFileA(drive_.Win("folder").c_str()));
  EXPECT_EQ(GetLastError(), 5u);

  drive_.Write("ro.txt", "x");
  ASSERT_TRUE(SetFileAttributesA(drive_.Win("ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(DeleteFileA(drive_.Win("ro.txt").c_str()));
  EXPECT_EQ(GetLastError(), 5u);
  // The read-only mark has to be cleared first. With it, the deletes below would be refused for
  // the mark, and the sharing rules would not be what is tested.
  ASSERT_TRUE(SetFileAttributesA(drive_.Win("ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL));

  HANDLE held = Open("ro.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_FALSE(DeleteFileW(drive_.WinW("ro.txt").c_str()));
  EXPECT_EQ(GetLastError(), 32u);
  CloseHandle(held);
  // Delete sharing is the only difference from the open above, and it is what lets the delete
  // succeed while the handle is still open.
  HANDLE sharing = Open("ro.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
  EXPECT_TRUE(DeleteFileW(drive_.WinW("ro.txt").c_str()));
  CloseHandle(sharing);
}

TEST_F(Files, DirectoriesAndAttributes) {
  EXPECT_TRUE(CreateDirectoryA(drive_.Win("d").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(drive_.Win("d").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryA(drive_.Win("no\\d").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  drive_.Write("d/f.txt", "x");
  EXPECT_EQ(GetFileAttributesA(drive_.Win("d").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // Windows puts the archive mark on a new file by itself, so a file's marks are compared through
  // WithoutArchive. The folder above is compared exactly.
  EXPECT_EQ(WithoutArchive(GetFileAttributesA(drive_.Win("d\\f.txt").c_str())),
            FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(SetFileAttributesW(drive_.WinW("d\\f.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(WithoutArchive(GetFileAttributesW(drive_.WinW("d\\f.txt").c_str())),
            FILE_ATTRIBUTE_READONLY);
  // Read-only files do not open for writing, whoever runs the test (wine lets root write them).
  if (!UnderWine()) {
    EXPECT_EQ(Open("d\\f.txt", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  // Needed for the clean-up below as well: DeleteFileA refuses a read-only file, and the folder
  // could then not be emptied and removed.
  ASSERT_TRUE(SetFileAttributesW(drive_.WinW("d\\f.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA(drive_.Win("d\\missing").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA(drive_.Win("missing\\x").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  EXPECT_FALSE(RemoveDirectoryA(drive_.Win("d").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(RemoveDirectoryA(drive_.Win("d\\f.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  ASSERT_TRUE(DeleteFileA(drive_.Win("d\\f.txt").c_str()));
  EXPECT_TRUE(RemoveDirectoryW(drive_.WinW("d").c_str()));
  // The folder's parent still exists and only the last name is missing, so this is
  // ERROR_FILE_NOT_FOUND and not ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(RemoveDirectoryW(drive_.WinW("d").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, FindFirstFileListsMatchesAndEndsWithNoMoreFiles) {
  for (const char* name : {"x.aaf", "TranscodeSource12.AAF", "a.jpeg", "b.JPG", "keep.txt"}) {
    drive_.Write(name, "1234");
  }
  // The order counts in this comparison. Case is ignored in matching, while names come back in the
  // case they were written with.
  EXPECT_EQ(Find("*AAF"), (std::vector<std::string>{"TranscodeSource12.AAF", "x.aaf"}));
  EXPECT_EQ(Find("*JPG"), (std::vector<std::string>{"b.JPG"}));
  std::vector<std::string> all = Find("*");
  // An assertion, since the two lines below index the list. The total of 7 is the five files with
  // "." and "..".
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0], ".");
  EXPECT_EQ(all[1], "..");
  EXPECT_EQ(all.size(), 7u);

  WIN32_FIND_DATAA data;
  // A name without wildcards is a search with one result, so the first FindNextFileA already ends
  // it.
  HANDLE find = FindFirstFileA(drive_.Win("keep.txt").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "keep.txt");
  EXPECT_EQ(data.nFileSizeLow, 4u);
  EXPECT_EQ(WithoutArchive(data.dwFileAttributes), FILE_ATTRIBUTE_NORMAL);
  // The high half of a FILETIME grows by one about every 429 seconds (2^32 steps of 100 ns) from
  // 1601, so a real write time cannot have 0 there.
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  EXPECT_FALSE(FindNextFileA(find, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(find));

  // No match in an existing folder is a missing file; a folder that does not exist is a missing
  // path.
  EXPECT_EQ(FindFirstFileA(drive_.Win("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA(drive_.Win("missing\\*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  WIN32_FIND_DATAW wide;
  find = FindFirstFileW(drive_.WinW("*.AAF").c_str(), &wide);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::u16string(AsU16(wide.cFileName)), u"TranscodeSource12.AAF");
  EXPECT_TRUE(FindClose(find));
  if (!UnderWine()) {  // wine closes a closed search again
    EXPECT_FALSE(FindClose(find));
  }
}

TEST_F(Files, FindResultsCanBeDeletedWhileIterating) {
  for (const char* name : {"one.AAF", "two.aaf", "three.aaf"}) drive_.Write(name, "x");
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(drive_.Win("*AAF").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  int deleted = 0;
  do {
    // The found name carries no folder, so it is put on the drive again before the delete, and it
    // is used before FindNextFileA overwrites data. Only successful deletes count: a name returned
    // twice would fail the second time, and a skipped one would leave the sum below 3.
    deleted += DeleteFileA(drive_.Win(data.cFileName).c_str()) ? 1 : 0;
  } while (FindNextFileA(find, &data));
  FindClose(find);
  EXPECT_EQ(deleted, 3);
}

TEST_F(Files, FileTimesRoundTrip) {
  HANDLE file = Open("t.txt", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME when = FileTimeFromUnix(1000000000, 0);
  // Null for the creation and access times means leave them alone. Only the write time moves back,
  // to 1000000000 seconds after the Unix epoch, so the access time from the file's creation stays
  // later than it.
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &when));
  FILETIME write{}, access{};
  ASSERT_TRUE(GetFileTime(file, nullptr, &access, &write));
  EXPECT_EQ(UnixSecondsFromFileTime(write), 1000000000);
  EXPECT_GT(UnixSecondsFromFileTime(access), 1000000000);  // left as it was
  CloseHandle(file);
}

}  // namespace
}  // namespace zembrix::platform
