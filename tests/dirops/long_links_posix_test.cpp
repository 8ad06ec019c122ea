// A tree copy copies a link's whole text, however long: around and well past the first buffer
// the POSIX layer reads it into.
#include <filesystem>
#include <string>

#include "DiropsTestSupport.h"

namespace Vyr::testing {
namespace {

namespace fs = std::filesystem;

// A text of exactly `length` bytes that still names a.txt beside the link: "./" steps, one more
// slash when the length is odd.
std::string LinkTextOfLength(std::size_t length) {
  const std::string name = "a.txt";
  std::string text;
  while (text.size() + 2 + name.size() <= length) text += "./";
  if (text.size() + name.size() < length) text += "/";
  return text + name;
}

TEST(LongLinks, TreeCopyKeepsTheWholeLinkText) {
  TempDrive drive('T');
  MakeFolder(drive, "src");
  drive.Write("src/a.txt", "a");
  const std::size_t lengths[] = {255, 256, 257, 511, 512, 1000, 4000};
  for (std::size_t length : lengths) {
    const std::string text = LinkTextOfLength(length);
    ASSERT_EQ(text.size(), length);
    fs::create_symlink(text, drive.Posix("src/link" + std::to_string(length)));
  }

  MakePath("T:\\src\\")->Copy(Bstr("T:\\copy\\"), false, nullptr, nullptr);
  for (std::size_t length : lengths) {
    SCOPED_TRACE(length);
    const std::string entry = "copy/link" + std::to_string(length);
    ASSERT_TRUE(fs::is_symlink(drive.Posix(entry)));
    EXPECT_EQ(fs::read_symlink(drive.Posix(entry)).string(), LinkTextOfLength(length));
    EXPECT_EQ(drive.Read(entry), "a");
  }
}

}  // namespace
}  // namespace Vyr::testing
