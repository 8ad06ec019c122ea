// What only the POSIX layer's drive table gives the directory operations: symbolic links made
// freely (Windows needs a privilege for them), and two drives T: and U: that are two volumes, so
// that a move between them copies and deletes (on Windows both temporary folders are on one).
#include <filesystem>

#include "platform/files.h"
#include "platform/handles.h"

#include "DiropsTestSupport.h"

namespace Vyr::testing {
namespace {

namespace fs = std::filesystem;

class DirectoryOperationsPosix : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ignored;
    for (const TempDrive* drive : {&t_, &u_}) {
      for (auto& entry : fs::recursive_directory_iterator(drive->root(), ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
  }

  TempDrive t_{'T'};
  TempDrive u_{'U'};
};

TEST_F(DirectoryOperationsPosix, RecursiveDeleteRemovesLinksWithoutEnteringThem) {
  MakeFolder(u_, "keep");
  u_.Write("keep/precious.txt", "data");
  MakeFolder(t_, "d");
  t_.Write("d/f.txt", "x");
  fs::create_directory_symlink(u_.Posix("keep"), t_.Posix("d/link"));
  fs::create_symlink(u_.Posix("keep/precious.txt"), t_.Posix("d/file-link"));
  fs::create_directory_symlink(u_.Posix("keep"), t_.Posix("top-link"));

  MakePath("T:\\d\\")->Delete(true, nullptr, nullptr);
  EXPECT_FALSE(t_.Exists("d"));
  MakePath("T:\\top-link\\")->Delete(true, nullptr, nullptr);
  EXPECT_FALSE(t_.Exists("top-link"));
  EXPECT_EQ(u_.Read("keep/precious.txt"), "data");
}

TEST_F(DirectoryOperationsPosix, DirectoryCopyCopiesLinksAsLinks) {
  MakeFolder(u_, "outside");
  u_.Write("outside/precious.txt", "data");
  MakeFolder(t_, "src/sub");
  t_.Write("src/a.txt", "a");
  fs::create_directory_symlink(u_.Posix("outside"), t_.Posix("src/away"));
  fs::create_directory_symlink("..", t_.Posix("src/sub/up"));  // the tree's own ancestor
  fs::create_symlink("a.txt", t_.Posix("src/a-link"));
  fs::create_symlink("missing.txt", t_.Posix("src/dangling"));

  MakePath("T:\\src\\")->Copy(Bstr("T:\\copy\\"), false, nullptr, nullptr);
  EXPECT_EQ(t_.Read("copy/a.txt"), "a");
  const struct {
    const char* entry;
    std::string target;
  } links[] = {
      {"copy/away", u_.Posix("outside")},
      {"copy/sub/up", ".."},
      {"copy/a-link", "a.txt"},
      {"copy/dangling", "missing.txt"},
  };
  for (const auto& link : links) {
    SCOPED_TRACE(link.entry);
    ASSERT_TRUE(fs::is_symlink(t_.Posix(link.entry)));
    EXPECT_EQ(fs::read_symlink(t_.Posix(link.entry)).string(), link.target);
  }
  std::size_t entries = 0;
  for (auto it = fs::recursive_directory_iterator(t_.Posix("copy")); it != decltype(it)(); ++it) {
    ++entries;
  }
  EXPECT_EQ(entries, 6u);  // a.txt, sub, the four links; nothing from behind them
  EXPECT_EQ(u_.Read("outside/precious.txt"), "data");
}

TEST_F(DirectoryOperationsPosix, MoveAcrossVolumesCopiesThenDeletes) {
  MakeFolder(t_, "tree/sub");
  t_.Write("tree/a.txt", "a");
  t_.Write("tree/sub/b.txt", "b");
  Recorder recorder;
  PathPtr directory = MakePath("T:\\tree\\");
  directory->Move(Bstr("U:\\moved"), false, Record, &recorder);
  EXPECT_EQ(Units(directory->GetPath()), u"U:\\moved\\");
  EXPECT_TRUE(directory->IsDirectory());
  EXPECT_FALSE(t_.Exists("tree"));
  EXPECT_EQ(u_.Read("moved/a.txt"), "a");
  EXPECT_EQ(u_.Read("moved/sub/b.txt"), "b");
  // Only the deletion reports: four entries, the top directory last.
  ASSERT_EQ(recorder.reports.size(), 4u);
  EXPECT_EQ(recorder.reports.back().source, u"T:\\tree\\");

  // A file to a drive root: no parent to create.
  t_.Write("f.txt", "f");
  PathPtr file = MakePath("T:\\f.txt");
  file->Move(Bstr("U:\\"), false, nullptr, nullptr);
  EXPECT_EQ(Units(file->GetPath()), u"U:\\f.txt");
  EXPECT_EQ(u_.Read("f.txt"), "f");
}

TEST_F(DirectoryOperationsPosix, AFailedCrossVolumeCopyKeepsTheSource) {
  MakeFolder(t_, "tree");
  t_.Write("tree/a.txt", "a");
  t_.Write("tree/locked.txt", "locked");
  // Held without any sharing: the copy cannot read it.
  HANDLE held = CreateFileW(u"T:\\tree\\locked.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  PathPtr directory = MakePath("T:\\tree\\");
  try {
    directory->Move(Bstr("U:\\moved\\"), false, nullptr, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const CVyrWin32Exception& e) {
    EXPECT_EQ(e.GetPlatformErrorCode(), ERROR_SHARING_VIOLATION);
  }
  CloseHandle(held);
  EXPECT_EQ(Units(directory->GetPath()), u"T:\\tree\\");
  EXPECT_EQ(t_.Read("tree/a.txt"), "a");
  EXPECT_TRUE(t_.Exists("tree/locked.txt"));
}

}  // namespace
}  // namespace Vyr::testing
