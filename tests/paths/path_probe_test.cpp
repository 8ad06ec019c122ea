// The path forms that ask the file system: probing, existence, attributes, long and short names,
// sizes and the current directory, on real files in a temporary drive of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PathsTestSupport.h"
#include "foundation/CVyrDirectoryPathWin32.h"
#include "foundation/CVyrPathWin32.h"
#include "foundation/CVyrSmartPointer.h"
#include "foundation/VyrSystemServices.h"
#include "platform/files.h"
#include "platform/longpath.h"
#include "tests/platform/wine.h"

namespace Vyr::testing {
namespace {

using zembrix::platform::testing::UnderWine;

// A short name is made of 8.3 components where the volume has them (Windows, wine) and leads
// back to the long one; the POSIX layer makes none, so there it is the long name itself. Wine's
// short names are hashes of the long ones that may also fit a sibling of a similar name.
void ExpectShortFormOf(const std::u16string& shortForm, const std::u16string& longForm) {
#if !defined(_WIN32)
  EXPECT_EQ(shortForm, longForm);
#endif
  if (UnderWine()) return;
  std::u16string back(4096, u'\0');
  back.resize(GetLongPathNameW(shortForm.c_str(), &back[0], static_cast<DWORD>(back.size())));
  EXPECT_EQ(back, longForm);
}

class PathProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(drive_.Posix("dir"));
    drive_.Write("dir/x.txt", "hello");
  }
  CVyrBSTR Win(const std::string& relative) const { return Bstr(drive_.Win(relative)); }
  std::u16string WinUnits(const std::string& relative) const { return Wide(drive_.Win(relative)); }

  TempDrive drive_;
};

TEST_F(PathProbe, TheFileSystemDecidesTheKind) {
  CVyrNewPointer<CVyrPathWin32> directory(CVyrPathWin32::CreatePath(Win("dir"), true));
  EXPECT_TRUE(directory->IsDirectory());
  EXPECT_EQ(Units(directory->GetPath()), WinUnits("dir\\"));

  const std::string drive = drive_.Win().substr(0, 2);  // the folder's drive, "T:" or "C:"
  CVyrNewPointer<CVyrPathWin32> root(CVyrPathWin32::CreatePath(Bstr(drive), true));
  EXPECT_TRUE(root->IsDirectory());
  EXPECT_EQ(Units(root->GetPath()), Wide(drive + "\\"));

  CVyrNewPointer<CVyrPathWin32> file(CVyrPathWin32::CreatePath(Win("dir/x.txt"), true));
  EXPECT_TRUE(file->IsFile());
  EXPECT_EQ(Units(file->GetPath()), WinUnits("dir\\x.txt"));

  // Without probing the same folder written without a separator is a file.
  CVyrNewPointer<CVyrPathWin32> unprobed(CVyrPathWin32::CreatePath(Win("dir"), false));
  EXPECT_TRUE(unprobed->IsFile());

  EXPECT_TRUE(CVyrPathWin32(Win("dir"), true).IsDirectory());
  EXPECT_TRUE(CVyrPathWin32(Win("dir\\x.txt"), true).IsFile());
}

TEST_F(PathProbe, AMissingFileAndAMissingFolderFailDifferently) {
  try {
    CVyrNewPointer<CVyrPathWin32> path(CVyrPathWin32::CreatePath(Win("dir\\missing.txt"), true));
    ADD_FAILURE() << "no exception";
  } catch (const CVyrFileNotFoundException& e) {
    EXPECT_EQ(FirstArg(e), WinUnits("dir\\missing.txt"));
  }
  try {
    CVyrNewPointer<CVyrPathWin32> path(CVyrPathWin32::CreatePath(Win("nofolder\\x.txt"), true));
    ADD_FAILURE() << "no exception";
  } catch (const CVyrWin32Exception& e) {
    EXPECT_EQ(e.GetPlatformErrorCode(), ERROR_PATH_NOT_FOUND);
  }
  // An existing file written as a folder is that file, without the trailing separators.
  for (const char* text : {"dir\\x.txt\\", "dir\\x.txt\\\\", "dir/x.txt/"}) {
    SCOPED_TRACE(text);
    CVyrNewPointer<CVyrPathWin32> path(CVyrPathWin32::CreatePath(Win(text), true));
    EXPECT_TRUE(path->IsFile());
    EXPECT_EQ(Units(path->GetPath()), WinUnits("dir\\x.txt"));
  }
  // A missing one, or a path through a file, still fails as the file system says.
  EXPECT_THROW(CVyrNewPointer<CVyrPathWin32>(CVyrPathWin32::CreatePath(Win("dir\\no.txt\\"), true)),
               CVyrFileNotFoundException);
  try {
    CVyrNewPointer<CVyrPathWin32> path(CVyrPathWin32::CreatePath(Win("dir\\x.txt\\y\\"), true));
    ADD_FAILURE() << "no exception";
  } catch (const CVyrWin32Exception& e) {
    EXPECT_EQ(e.GetPlatformErrorCode(), ERROR_PATH_NOT_FOUND);
  }
  EXPECT_THROW(CVyrPathWin32(Win("dir\\missing.txt"), true), CVyrFileNotFoundException);
}

TEST_F(PathProbe, ExistenceAndFileExists) {
  EXPECT_TRUE(CVyrPathWin32::ExistsAt(Win("dir")));
  EXPECT_TRUE(CVyrPathWin32::ExistsAt(Win("dir\\x.txt")));
  EXPECT_FALSE(CVyrPathWin32::ExistsAt(Win("dir\\missing.txt")));
  EXPECT_FALSE(CVyrPathWin32::ExistsAt(Win("nofolder\\x.txt")));
  EXPECT_TRUE(CVyrDirectoryPathWin32(Win("dir")).Exists());
  EXPECT_FALSE(CVyrDirectoryPathWin32(Win("gone")).Exists());

  // The kind comes from the text: a folder without a trailing separator counts as a file.
  EXPECT_TRUE(FileExists(Win("dir")));
  EXPECT_FALSE(FileExists(Win("dir\\")));
  EXPECT_TRUE(FileExists(Win("dir/x.txt")));
  EXPECT_FALSE(FileExists(Win("dir\\missing.txt")));
  EXPECT_THROW(FileExists(CVyrBSTR(u"", 0)), CVyrInvalidPathException);
}

TEST_F(PathProbe, AttributesOfFilesAndFolders) {
  EXPECT_NE(CVyrPathWin32::GetAttributesAt(Win("dir")) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(CVyrPathWin32::GetAttributesAt(Win("dir\\x.txt")) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  CVyrNewPointer<CVyrPathWin32> file(CVyrPathWin32::CreatePath(Win("dir\\x.txt"), false));
  EXPECT_EQ(file->GetWin32Attributes(), CVyrPathWin32::GetAttributesAt(Win("dir\\x.txt")));
  EXPECT_THROW(CVyrPathWin32::GetAttributesAt(Win("dir\\none")), CVyrFileNotFoundException);
}

TEST_F(PathProbe, SizeOfAFile) {
  CVyrNewPointer<CVyrPathWin32> file(CVyrPathWin32::CreatePath(Win("dir\\x.txt"), false));
  EXPECT_EQ(file->GetSize(), 5u);
  drive_.Write("empty", "");
  CVyrNewPointer<CVyrPathWin32> empty(CVyrPathWin32::CreatePath(Win("empty"), false));
  EXPECT_EQ(empty->GetSize(), 0u);
  CVyrNewPointer<CVyrPathWin32> directory(CVyrPathWin32::CreatePath(Win("dir\\"), false));
  EXPECT_THROW(directory->GetSize(), CVyrInvalidPathException);
  CVyrNewPointer<CVyrPathWin32> missing(CVyrPathWin32::CreatePath(Win("none"), false));
  EXPECT_THROW(missing->GetSize(), CVyrFileNotFoundException);
}

TEST_F(PathProbe, LongAndShortNamesAreTheNamesAsWritten) {
  CVyrNewPointer<CVyrPathWin32> file(CVyrPathWin32::CreatePath(Win("dir\\x.txt"), false));
  EXPECT_EQ(Units(file->GetLongPathName()), WinUnits("dir\\x.txt"));
  ExpectShortFormOf(Units(file->GetShortPathName()), WinUnits("dir\\x.txt"));
  CVyrNewPointer<CVyrPathBase> longPath(file->GetLongPath());
  EXPECT_EQ(Units(longPath->GetPath()), WinUnits("dir\\x.txt"));
  CVyrNewPointer<CVyrPathBase> shortPath(file->GetShortPath());
  EXPECT_TRUE(shortPath->IsFile());

  // Wine gives any \\?\ path back as its long name, whether it exists or not.
  if (UnderWine()) return;
  CVyrNewPointer<CVyrPathWin32> missing(CVyrPathWin32::CreatePath(Win("none"), false));
  try {
    missing->GetLongPathName();
    ADD_FAILURE() << "no exception";
  } catch (const CVyrWin32Exception& e) {
    EXPECT_EQ(e.GetPlatformErrorCode(), ERROR_FILE_NOT_FOUND);
  }
}

TEST_F(PathProbe, LongNamesBeyondTheFirstBufferAreReadWhole) {
  // Nine components of 240 characters: longer than the first buffer of 2048 characters.
  std::string relative;
  for (int i = 0; i < 9; ++i) {
    relative += std::string(240, static_cast<char>('a' + i)) + "/";
    std::filesystem::create_directory(drive_.Posix(relative));
  }
  relative += "f.txt";
  drive_.Write(relative, "x");
  CVyrNewPointer<CVyrPathWin32> file(CVyrPathWin32::CreatePath(Win(relative), false));
  ASSERT_GT(file->GetPath().GetLength(), 2048);
  EXPECT_EQ(Units(file->GetLongPathName()), WinUnits(relative));
  ExpectShortFormOf(Units(file->GetShortPathName()), WinUnits(relative));
}

TEST(PathCurrentDirectory, RelativeTextsResolveAgainstIt) {
  const std::u16string current = Units(GetCurrentDir());
  ASSERT_FALSE(current.empty());
  ASSERT_EQ(current.back(), u'\\');
  CVyrNewPointer<CVyrPathBase> directory(CVyrPathWin32::GetCurrentDirectoryPath());
  EXPECT_TRUE(directory->IsDirectory());
  EXPECT_EQ(Units(directory->GetPath()), current);

  CVyrNewPointer<CVyrPathBase> absolute(CVyrPathWin32::MakeAbsolute(CVyrBSTR(u"x.txt"), nullptr));
  EXPECT_EQ(Units(absolute->GetPath()), current + u"x.txt");
  CVyrNewPointer<CVyrPathBase> longForm(CVyrPathWin32::MakeLongPath(CVyrBSTR(u"a")));
  EXPECT_EQ(Units(longForm->GetPath()), u"\\\\?\\" + current + u"a");
}

}  // namespace
}  // namespace Vyr::testing
