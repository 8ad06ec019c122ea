/*
 * Lists real folders on a temporary drive and checks which entries come out, in what form, and
 * which errors are raised. A walk is First, then GetCurrent and Next until IsDone. The listings
 * are compared as sorted vectors or as a set, so the tests do not depend on the order in which the
 * file system returns entries.
 */
#include <algorithm>
#include <set>

#include "DiropsTestSupport.h"
#include "foundation/CVyrPathIteratorWin32.h"

namespace Vyr::testing {
namespace {

struct Listed {
  std::u16string text;
  bool directory;
  // Sorting goes by text alone, while equality also checks the kind, so a wrong directory flag
  // shows up as a mismatch.
  bool operator<(const Listed& other) const { return text < other.text; }
  bool operator==(const Listed& other) const {
    return text == other.text && directory == other.directory;
  }
};

std::vector<Listed> ListAll(CVyrPathIteratorBase& iterator) {
  std::vector<Listed> entries;
  for (iterator.First(); !iterator.IsDone(); iterator.Next()) {
    PathPtr entry(iterator.GetCurrent());
    entries.push_back({Units(entry->GetPath()), entry->IsDirectory()});
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

class PathIterator : public ::testing::Test {
 protected:
  std::string T(const std::string& relative) const { return drive_.Win(relative); }
  std::u16string TU(const std::string& relative) const { return drive_.WinW(relative); }

  TempDrive drive_;
};

TEST_F(PathIterator, EmptyAndMissingDirectoriesAreDoneAtOnce) {
  MakeFolder(drive_, "empty");
  // The last directory lacks its parent too; even then First must not throw.
  for (const std::string& directory : {T("empty\\"), T("missing\\"), T("missing\\deeper\\")}) {
    SCOPED_TRACE(directory);
    CVyrPathIteratorWin32 iterator(Bstr(directory));
    EXPECT_NO_THROW(iterator.First());
    EXPECT_TRUE(iterator.IsDone());
  }
}

TEST_F(PathIterator, NextBeforeFirstIsNotInitialized) {
  CVyrPathIteratorWin32 iterator(Bstr(T("")));
  // A loop that forgets First runs zero times, because an unstarted iterator already counts as
  // done.
  EXPECT_TRUE(iterator.IsDone());
  EXPECT_THROW(iterator.Next(), CVyrNotInitializedException);
}

TEST_F(PathIterator, EntriesComeOutByKindWithoutDotEntries) {
  MakeFolder(drive_, "d/sub");
  drive_.Write("d/f.txt", "x");
  drive_.Write("d/g.dat", "y");
  CVyrPathIteratorWin32 iterator(Bstr(T("d\\")));
  // Written in ascending order to match the sorted result. A folder's path ends in a separator, a
  // file's does not.
  const std::vector<Listed> expected = {
      {TU("d\\f.txt"), false}, {TU("d\\g.dat"), false}, {TU("d\\sub\\"), true}};
  EXPECT_EQ(ListAll(iterator), expected);
  // First starts over.
  EXPECT_EQ(ListAll(iterator), expected);
}

TEST_F(PathIterator, FilterSelectsAndSetFilterTakesEffectAtFirst) {
  MakeFolder(drive_, "d");
  // b.TXT shows that matching ignores case; the bare name txt has no dot and must not match *.txt.
  for (const char* name : {"a.txt", "b.TXT", "c.log", "txt"})
    drive_.Write(std::string("d/") + name, "");
  PathPtr directory = MakePath(T("d\\"));
  std::unique_ptr<CVyrPathIteratorBase> iterator(directory->GetIterator(Bstr("*.txt")));
  EXPECT_EQ(ListAll(*iterator),
            (std::vector<Listed>{{TU("d\\a.txt"), false}, {TU("d\\b.TXT"), false}}));
  iterator->SetFilter(Bstr("*.log"));
  EXPECT_EQ(ListAll(*iterator), (std::vector<Listed>{{TU("d\\c.log"), false}}));
  iterator->SetFilter(Bstr("*.none"));
  iterator->First();
  EXPECT_TRUE(iterator->IsDone());
}

TEST_F(PathIterator, ParentStepsInTheDirectoryTextAreResolved) {
  MakeFolder(drive_, "d/sub");
  drive_.Write("d/f.txt", "");
  // The text resolves to d. Listing sub instead would find nothing and stop at the assertion
  // below.
  CVyrPathIteratorWin32 iterator(Bstr(T("d\\sub\\..\\")));
  iterator.First();
  ASSERT_FALSE(iterator.IsDone());
  std::set<std::u16string> names;
  for (; !iterator.IsDone(); iterator.Next()) {
    PathPtr entry(iterator.GetCurrent());
    names.insert(Units(entry->GetName()));
  }
  EXPECT_EQ(names, (std::set<std::u16string>{u"f.txt", u"sub"}));
}

TEST_F(PathIterator, ListingAFileIsAnInvalidPath) {
  drive_.Write("f.txt", "");
  PathPtr file = MakePath(T("f.txt"));
  try {
    // The delete matters only if the call wrongly returns: it frees the iterator before the test
    // fails.
    delete file->GetIterator(Bstr("*.*"));
    FAIL() << "no exception";
  } catch (const CVyrInvalidPathException& e) {
    EXPECT_EQ(FirstArg(e), TU("f.txt"));
  }
}

}  // namespace
}  // namespace Vyr::testing
