// What only the POSIX layer gives the path attributes: a folder made read-only through its mode
// bits (Windows keeps no read-only mark for a folder from them).
#include "DiropsTestSupport.h"
#include "foundation/CVyrExceptions.h"

namespace Vyr::testing {
namespace {

class PathAttributesPosix : public ::testing::Test {
 protected:
  TempDrive drive_{'T'};
};

TEST_F(PathAttributesPosix, AFailedTimeWriteSetsALiftedMarkAgain) {
  MakeFolder(drive_, "d");
  MakeReadOnly(drive_, "d", true);
  PathPtr directory = MakePath("T:\\d\\");
  ASSERT_TRUE(directory->IsReadOnly());
  // Directories cannot be opened for their times; the mark lifted for the try comes back.
  EXPECT_THROW(directory->SetLastWriteTime(1), CVyrAccessDeniedException);
  EXPECT_TRUE(directory->IsReadOnly());
  MakeReadOnly(drive_, "d", false);
}

}  // namespace
}  // namespace Vyr::testing
