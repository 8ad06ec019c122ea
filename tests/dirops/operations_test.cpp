/*
 * Runs create, delete, copy, move and rename on files and folders under two temporary drives.
 * Results are checked from two sides: through the path object, by its text, attributes and
 * exceptions, and on disk, through the drive helpers and std::filesystem. Where progress matters,
 * a test passes the Record callback with a Recorder as its context and then compares the collected
 * reports. Move and Rename also update the path object they are called on, so tests read its new
 * path afterwards and go on using the same object.
 */
#include <filesystem>

#include "platform/files.h"
#include "platform/handles.h"

#include "DiropsTestSupport.h"

namespace Vyr::testing {
namespace {

namespace fs = std::filesystem;

class DirectoryOperations : public ::testing::Test {
 protected:
  // Gives the owner full rights back on whatever a test left read-only, while both folders still
  // exist: gtest calls TearDown before the fixture's members are destroyed. The add option keeps
  // the other permission bits as they are.
  void TearDown() override {
    std::error_code ignored;
    for (const TempDrive* drive : {&t_, &u_}) {
      for (auto& entry : fs::recursive_directory_iterator(drive->root(), ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
  }

  // Paths in the two folders, in Windows form.
  std::string T(const std::string& relative) const { return t_.Win(relative); }
  std::u16string TU(const std::string& relative) const { return t_.WinW(relative); }
  std::string U(const std::string& relative) const { return u_.Win(relative); }
  std::u16string UU(const std::string& relative) const { return u_.WinW(relative); }

  // Copies mostly go from t_ to u_. The moves here stay inside t_, so their expected results do
  // not depend on whether the two drives are one volume.
  TempDrive t_{'T'};
  TempDrive u_{'U'};
};

TEST_F(DirectoryOperations, CreateDirectoryMakesWhatIsMissing) {
  const struct {
    std::string path;
    bool parents;
    const char* created;  // relative to T:, null when nothing is made
  } rows[] = {
      {T("a\\b\\c\\"), true, "a/b/c"},
      {T(""), true, nullptr},
      {T("f\\x.txt"), true, "f"},
      {T("a\\b\\c\\"), false, "a/b/c"},  // exists already
      {T("g\\"), false, "g"},
  };
  // The rows share one drive and run in order: the fourth succeeds without parents only because
  // the first has already made a\b\c. For f\x.txt, which has no closing separator, just the folder
  // f is made, as the check after the loop confirms.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    PathPtr path = MakePath(row.path);
    EXPECT_NO_THROW(path->CreateDirectory(row.parents));
    if (row.created != nullptr) {
      EXPECT_TRUE(fs::is_directory(t_.Posix(row.created)));
    }
  }
  EXPECT_FALSE(t_.Exists("f/x.txt"));
}

TEST_F(DirectoryOperations, CreateDirectoryWithoutParentsOrOnABadRootRaises) {
  try {
    // Both p and p\q are missing. The call must fail without leaving p behind as a half-made path.
    MakePath(T("p\\q\\r\\"))->CreateDirectory(false);
    FAIL() << "no exception";
  } catch (const CVyrWin32Exception& e) {
    EXPECT_EQ(e.GetPlatformErrorCode(), ERROR_PATH_NOT_FOUND);
  }
  EXPECT_FALSE(t_.Exists("p"));
  // The root of the folder's drive in long form, and a drive that cannot be.
  for (const std::string& root : {"\\\\?\\" + T("").substr(0, 3), std::string("1:\\")}) {
    SCOPED_TRACE(root);
    try {
      // The first three characters of T("") are the drive, such as T:\, which makes the first root
      // \\?\T:\. Asking for parents does not help here: the argument itself is refused.
      MakePath(root)->CreateDirectory(true);
      FAIL() << "no exception";
    } catch (const CVyrInvalidArgumentException& e) {
      EXPECT_EQ(FirstArg(e), u"path");
    }
  }
}

TEST_F(DirectoryOperations, DeleteWithoutRecursionRefusesAFullDirectory) {
  MakeFolder(t_, "d");
  t_.Write("d/f.txt", "x");
  try {
    MakePath(T("d\\"))->Delete(false, nullptr, nullptr);
    FAIL() << "no exception";
  } catch (const CVyrDirectoryNotEmptyException& e) {
    // The cast compares bit patterns, since the literal has its top bit set and does not fit a
    // signed 32-bit integer.
    EXPECT_EQ(static_cast<std::uint32_t>(e.GetPlatformErrorCode()), 0x89980351u);
    EXPECT_EQ(Units(e.GetPath()), TU("d\\"));
  }
  EXPECT_TRUE(t_.Exists("d/f.txt"));
  MakeFolder(t_, "empty");
  // The same call without recursion succeeds here, so it was the content of d that caused the
  // refusal above.
  MakePath(T("empty\\"))->Delete(false, nullptr, nullptr);
  EXPECT_FALSE(t_.Exists("empty"));
}

TEST_F(DirectoryOperations, RecursiveDeleteReportsEachEntryDeepestFirst) {
  MakeFolder(t_, "d/sub/deeper");
  t_.Write("d/f.txt", "x");
  t_.Write("d/sub/g.txt", "y");
  Recorder recorder;
  PathPtr directory = MakePath(T("d\\"));
  directory->Delete(true, Record, &recorder);
  EXPECT_FALSE(t_.Exists("d"));
  // The five are d, d\sub, d\sub\deeper, d\f.txt and d\sub\g.txt; the top directory counts too.
  ASSERT_EQ(recorder.reports.size(), 5u);
  std::vector<std::u16string> order;
  for (const Report& report : recorder.reports) {
    // Each report describes its own entry as one of one. The counts are not a running total over
    // the tree.
    EXPECT_EQ(report.itemsTotal, 1);
    EXPECT_EQ(report.itemsDone, 1);
    EXPECT_EQ(report.bytesTotal, 0u);
    EXPECT_TRUE(report.destination.empty());
    order.push_back(report.source);
  }
  EXPECT_EQ(order.back(), TU("d\\"));
  // Gives the position of a text in the reports, or order.size() if it never came, so a missing
  // child fails the comparisons below. Only a child before its folder is required; the order among
  // siblings is left open.
  auto at = [&order](const std::u16string& text) {
    return std::find(order.begin(), order.end(), text) - order.begin();
  };
  EXPECT_LT(at(TU("d\\sub\\deeper\\")), at(TU("d\\sub\\")));
  EXPECT_LT(at(TU("d\\sub\\g.txt")), at(TU("d\\sub\\")));
  EXPECT_LT(at(TU("d\\f.txt")), at(TU("d\\")));
}

TEST_F(DirectoryOperations, DeletingAMissingFileRaisesFileNotFound) {
  try {
    MakePath(T("missing.txt"))->Delete(false, nullptr, nullptr);
    FAIL() << "no exception";
  } catch (const CVyrFileNotFoundException& e) {
    EXPECT_EQ(FirstArg(e), TU("missing.txt"));
  }
}

// One row of the chunk test: done holds the expected bytesDone of each report in turn, so its
// length is also the expected number of reports.
struct CopyCase {
  const char* name;
  std::size_t size;
  std::vector<std::uint64_t> done;
};

class FileCopy : public DirectoryOperations,
                 public ::testing::WithParamInterface<CopyCase> {};

TEST_P(FileCopy, ReportsEachChunk) {
  const CopyCase& row = GetParam();
  std::string content(row.size, '\0');
  // i * 7 alone repeats every 256 bytes, which would make all 65536-byte chunks alike and hide a
  // swapped or repeated one. The second term shifts them: byte 0 is 0, while byte 65536 is 261 mod
  // 256 = 5.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 251);
  MakeFolder(t_, "a");
  t_.Write("a/x.bin", content);
  Recorder recorder;
  PathPtr source = MakePath(T("a\\x.bin"));
  // The closing separator marks out as a folder. It does not exist yet, so the copy has to make
  // it, and the file keeps its name.
  source->Copy(Bstr(U("out\\")), false, Record, &recorder);
  EXPECT_EQ(u_.Read("out/x.bin"), content);
  ASSERT_EQ(recorder.reports.size(), row.done.size());
  for (std::size_t i = 0; i < row.done.size(); ++i) {
    const Report& report = recorder.reports[i];
    EXPECT_EQ(report.bytesDone, row.done[i]);
    EXPECT_EQ(report.bytesTotal, row.size);
    EXPECT_EQ(report.itemsTotal, 1);
    // The item is not counted as done in any chunk report, not even the one that reaches the full
    // size.
    EXPECT_EQ(report.itemsDone, 0);
    EXPECT_EQ(report.source, TU("a\\x.bin"));
    EXPECT_EQ(report.destination, UU("out\\x.bin"));
    EXPECT_EQ(report.context, &recorder);
  }
}

// 150000 bytes are two full chunks of 65536 and a rest of 18928. A file that ends exactly on a
// full chunk gets one more report with the same count; one that ends on a short chunk does not. An
// empty file gives no report at all.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FileCopy,
    ::testing::Values(CopyCase{"three_chunks", 150000, {65536, 131072, 150000}},
                      CopyCase{"exactly_one_chunk", 65536, {65536, 65536}},
                      CopyCase{"one_byte", 1, {1}}, CopyCase{"empty", 0, {}}),
    [](const ::testing::TestParamInfo<CopyCase>& param) { return std::string(param.param.name); });

TEST_F(DirectoryOperations, CancelledCopyLeavesNoTarget) {
  t_.Write("x.bin", std::string(150000, 'q'));
  Recorder recorder;
  // Left alone, a copy of this size reports three times. Cancelling at the first report must stop
  // it there and remove the partly written target.
  recorder.cancelAt = 1;
  try {
    MakePath(T("x.bin"))->Copy(Bstr(U("y.bin")), false, Record, &recorder);
    FAIL() << "no exception";
  } catch (const CVyrOperationCanceledException& e) {
    // An assertion rather than an expectation, because the lines below read three arguments by
    // index: the operation, the source and the destination.
    ASSERT_EQ(e.GetArgs().GetCount(), 3);
    EXPECT_EQ(Units(e.GetArgs().GetAt(0)), u"file copy");
    EXPECT_EQ(Units(e.GetArgs().GetAt(1)), TU("x.bin"));
    EXPECT_EQ(Units(e.GetArgs().GetAt(2)), UU("y.bin"));
  }
  EXPECT_FALSE(u_.Exists("y.bin"));
  EXPECT_EQ(recorder.reports.size(), 1u);
}

TEST_F(DirectoryOperations, FileCopyKeepsTimesAndReplacesAnExistingTarget) {
  MakeFolder(t_, "a");
  t_.Write("a/x.txt", "new content");
  PathPtr source = MakePath(T("a\\x.txt"));
  // A fixed value, so the target can show the same time only if the copy took it over from the
  // source.
  const std::uint64_t written = 129000000000000000ull;
  source->SetLastWriteTime(written);
  MakeFolder(u_, "out");
  // Longer than the new content, so a copy that overwrote without shortening the file would leave
  // a tail behind.
  u_.Write("out/x.txt", "old and longer content");
  for (bool flag : {true, false}) {
    // Both flag values replace an existing target for this copy, unlike Move, where true refuses
    // to.
    source->Copy(Bstr(U("out\\")), flag, nullptr, nullptr);
    EXPECT_EQ(u_.Read("out/x.txt"), "new content");
    EXPECT_EQ(MakePath(U("out\\x.txt"))->GetLastWriteTime(), written);
  }
  // To a file name: that name, its folders made as needed.
  source->Copy(Bstr(U("deep\\er\\renamed.txt")), false, nullptr, nullptr);
  EXPECT_EQ(u_.Read("deep/er/renamed.txt"), "new content");
}

TEST_F(DirectoryOperations, DirectoryCopyCopiesTheTree) {
  MakeFolder(t_, "src/sub/empty");
  t_.Write("src/a.txt", "a");
  t_.Write("src/sub/b.txt", "b");
  // With and without the closing separator the destination is the receiving directory.
  for (const char* relative : {"copy\\", "other"}) {
    SCOPED_TRACE(relative);
    Recorder recorder;
    MakePath(T("src\\"))->Copy(Bstr(U(relative)), false, Record, &recorder);
    const std::string root = relative;
    const std::string base = root.back() == '\\' ? root.substr(0, root.size() - 1) : root;
    EXPECT_EQ(u_.Read(base + "/a.txt"), "a");
    EXPECT_EQ(u_.Read(base + "/sub/b.txt"), "b");
    EXPECT_TRUE(fs::is_directory(u_.Posix(base + "/sub/empty")));
    // A tree copy stays silent even when a callback is given; the single file copy is the one that
    // reports chunks.
    EXPECT_TRUE(recorder.reports.empty());
  }
  EXPECT_TRUE(t_.Exists("src/sub/b.txt"));
}

TEST_F(DirectoryOperations, FileCopyTakesOverTheSourcesMarks) {
  MakeFolder(t_, "a");
  t_.Write("a/ro.txt", "kept");
  PathPtr source = MakePath(T("a\\ro.txt"));
  source->SetAttributes(ePathAttrReadOnly | ePathAttrHidden | ePathAttrArchive);
  source->Copy(Bstr(U("out\\")), false, nullptr, nullptr);
  EXPECT_EQ(u_.Read("out/ro.txt"), "kept");
  // Wine's copy takes no marks over.
  if (zembrix::platform::testing::UnderWine()) return;
  // ePathAttrFile was not among the marks set on the source: GetAttributes reports the kind of
  // entry together with its marks.
  EXPECT_EQ(MakePath(U("out\\ro.txt"))->GetAttributes(),
            ePathAttrFile | ePathAttrReadOnly | ePathAttrHidden | ePathAttrArchive);
  // A plain source gives a plain copy, also over a target that had marks of its own.
  PathPtr plain = MakePath(T("a\\ro.txt"));
  plain->SetAttributes(0);
  PathPtr copy = MakePath(U("out\\ro.txt"));
  // The source has neither of these marks now, so both must be gone after the copy; merging old
  // and new marks would fail the test.
  copy->SetAttributes(ePathAttrHidden | ePathAttrSystem);
  plain->Copy(Bstr(U("out\\")), false, nullptr, nullptr);
  EXPECT_EQ(copy->GetAttributes(), ePathAttrFile);
}

TEST_F(DirectoryOperations, DirectoryCopyIntoItselfIsRefused) {
  MakeFolder(t_, "src/sub");
  t_.Write("src/a.txt", "a");
  // One destination is a new folder deep inside the source, one is the source in other letter
  // case, and one leads back into it through a parent step. A tree copied into itself could keep
  // meeting the folders it has just made.
  for (const std::string& destination :
       {T("src\\sub\\inner\\"), T("SRC\\"), T("src\\..\\src\\x\\")}) {
    SCOPED_TRACE(destination);
    try {
      MakePath(T("src\\"))->Copy(Bstr(destination), false, nullptr, nullptr);
      FAIL() << "no exception";
    } catch (const CVyrInvalidArgumentException& e) {
      EXPECT_EQ(FirstArg(e), u"pDestination");
    }
  }
  EXPECT_FALSE(t_.Exists("src/sub/inner"));
  // The cast selects the overload that takes a path object, where null is refused as an invalid
  // argument.
  EXPECT_THROW(MakePath(T("src\\"))->Copy(static_cast<CVyrPathBase*>(nullptr), false, nullptr,
                                           nullptr),
               CVyrInvalidArgumentException);
}

TEST_F(DirectoryOperations, MoveOfAReadOnlyFileIntoADirectory) {
  MakeFolder(t_, "a");
  MakeFolder(t_, "b");
  t_.Write("a/x.txt", "payload");
  PathPtr file = MakePath(T("a\\x.txt"));
  const std::uint64_t written = 128000000000000000ull;
  file->SetLastWriteTime(written);
  MakeReadOnly(t_, "a/x.txt", true);
  Recorder recorder;
  file->Move(Bstr(T("b\\")), false, Record, &recorder);
  EXPECT_EQ(Units(file->GetPath()), TU("b\\x.txt"));
  EXPECT_FALSE(t_.Exists("a/x.txt"));
  EXPECT_EQ(t_.Read("b/x.txt"), "payload");
  EXPECT_TRUE(file->IsReadOnly());
  EXPECT_EQ(file->GetLastWriteTime(), written);
  // This move gives a single report with the item already done, while the chunk reports of a copy
  // keep itemsDone at 0.
  ASSERT_EQ(recorder.reports.size(), 1u);
  EXPECT_EQ(recorder.reports[0].source, TU("a\\x.txt"));
  EXPECT_EQ(recorder.reports[0].destination, TU("b\\x.txt"));
  EXPECT_EQ(recorder.reports[0].itemsDone, 1);
}

TEST_F(DirectoryOperations, MoveOntoAnExistingTarget) {
  MakeFolder(t_, "b");
  t_.Write("x.txt", "new");
  t_.Write("b/x.txt", "old");
  PathPtr file = MakePath(T("x.txt"));
  try {
    // With true an existing target is an error, and with false, further down, it is replaced.
    file->Move(Bstr(T("b\\")), true, nullptr, nullptr);
    FAIL() << "no exception";
  } catch (const CVyrFileAlreadyExistsException& e) {
    EXPECT_EQ(FirstArg(e), TU("b\\x.txt"));
  }
  EXPECT_EQ(t_.Read("x.txt"), "new");
  EXPECT_EQ(t_.Read("b/x.txt"), "old");
  // A failed move must leave the object on its old path; the next call relies on that to move the
  // same file again.
  EXPECT_EQ(Units(file->GetPath()), TU("x.txt"));
  file->Move(Bstr(T("b\\")), false, nullptr, nullptr);
  EXPECT_EQ(t_.Read("b/x.txt"), "new");
  EXPECT_FALSE(t_.Exists("x.txt"));
  EXPECT_THROW(MakePath(T("gone.txt"))->Move(Bstr(T("b\\")), false, nullptr, nullptr),
               CVyrFileNotFoundException);
  EXPECT_THROW(file->Move(Bstr(u""), false, nullptr, nullptr), CVyrInvalidPathException);
}

TEST_F(DirectoryOperations, MoveOntoItselfOrItsOwnTreeIsRefused) {
  MakeFolder(t_, "a/inner");
  MakeFolder(t_, "b");
  t_.Write("a/inner/y.txt", "keep too");
  t_.Write("a/x.txt", "keep");
  // The '/' steps are appended to the result of T instead of being passed through it, so they
  // reach Move exactly as written.
  const struct {
    std::string source;
    std::string destination;
  } rows[] = {
      {T("a\\"), T("")},             // the drive holds the source
      {T("a\\"), T("A")},            // the source itself
      {T("a\\"), T("a\\inner\\")},   // inside the source
      {T("a\\x.txt"), T("a\\")},     // the file onto itself
      {T("a\\"), T("") + "b/../a/inner\\"},  // inside the source, through '/' steps
      {T("a\\x.txt"), T("") + "b/../a\\"},   // the file onto itself, through '/' steps
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.source + " -> " + row.destination);
    PathPtr source = MakePath(row.source);
    try {
      source->Move(Bstr(row.destination), false, nullptr, nullptr);
      FAIL() << "no exception";
    } catch (const CVyrInvalidArgumentException& e) {
      EXPECT_EQ(FirstArg(e), u"pDestination");
    }
    // Checked after every row, because the rows share one tree and a move that slipped through
    // would spoil the ones that follow.
    EXPECT_EQ(t_.Read("a/x.txt"), "keep");
    EXPECT_TRUE(fs::is_directory(t_.Posix("a/inner")));
    EXPECT_EQ(t_.Read("a/inner/y.txt"), "keep too");
  }
}

TEST_F(DirectoryOperations, RenameWithinTheDirectory) {
  MakeFolder(t_, "a/dir");
  t_.Write("a/old.txt", "x");
  MakeReadOnly(t_, "a/old.txt", true);
  PathPtr file = MakePath(T("a\\old.txt"));
  Win32(file).Rename(Bstr("new.txt"));
  EXPECT_EQ(Units(file->GetPath()), TU("a\\new.txt"));
  EXPECT_EQ(t_.Read("a/new.txt"), "x");
  EXPECT_TRUE(file->IsReadOnly());
  PathPtr directory = MakePath(T("a\\dir\\"));
  // The new name has no separator, yet the path of a renamed directory must still end in one.
  Win32(directory).Rename(Bstr("renamed"));
  EXPECT_EQ(Units(directory->GetPath()), TU("a\\renamed\\"));
  EXPECT_TRUE(fs::is_directory(t_.Posix("a/renamed")));
  try {
    Win32(MakePath(T("a\\missing.txt"))).Rename(Bstr("x.txt"));
    FAIL() << "no exception";
  } catch (const CVyrPathNotFoundException& e) {
    EXPECT_EQ(Units(e.GetPath()), TU("a\\missing.txt"));
  }
  // The target is never replaced.
  t_.Write("a/other.txt", "other");
  // The file is still read-only from the start of the test, so this also checks that a failed
  // rename leaves that mark in place.
  EXPECT_THROW(Win32(file).Rename(Bstr("other.txt")), CVyrWin32Exception);
  EXPECT_EQ(t_.Read("a/other.txt"), "other");
  EXPECT_TRUE(file->IsReadOnly());
}

}  // namespace
}  // namespace Vyr::testing

namespace Vyr::testing {
namespace {

TEST_F(DirectoryOperations, MoveOfADirectoryOnTheSameVolume) {
  MakeFolder(t_, "from/sub");
  t_.Write("from/sub/f.txt", "f");
  MakeFolder(t_, "to");
  PathPtr directory = MakePath(T("from\\"));
  // The folder to exists but to\moved does not, so the directory takes the destination as its new
  // path instead of landing below it.
  directory->Move(Bstr(T("to\\moved\\")), true, nullptr, nullptr);
  EXPECT_EQ(Units(directory->GetPath()), TU("to\\moved\\"));
  EXPECT_EQ(t_.Read("to/moved/sub/f.txt"), "f");
  EXPECT_FALSE(t_.Exists("from"));
}

TEST_F(DirectoryOperations, CopyOfAFileOntoItselfKeepsItsContent) {
  MakeFolder(t_, "a");
  t_.Write("a/x.txt", "content");
  EXPECT_THROW(MakePath(T("a\\x.txt"))->Copy(Bstr(T("a\\")), false, nullptr, nullptr),
               CVyrWin32Exception);
  EXPECT_EQ(t_.Read("a/x.txt"), "content");
}

}  // namespace
}  // namespace Vyr::testing
