// The POSIX body of TempDrive: the folder becomes a drive of the platform layer's drive table.
#include "temp_drive.h"

#include "platform/paths.h"

namespace zembrix::platform::testing {

TempDrive::TempDrive(char letter)
    : letter_(letter), root_(MakeFolder()), winRoot_(std::string(1, letter) + ":\\") {
  MapDrive(letter_, root_);
}

TempDrive::~TempDrive() {
  UnmapDrive(letter_);
  RemoveFolder(root_);
}

}  // namespace zembrix::platform::testing
