// The Windows body of TempDrive: the folder's own path is its Windows form; the letter is unused.
#include "temp_drive.h"

namespace zembrix::platform::testing {

TempDrive::TempDrive(char letter)
    : letter_(letter), root_(MakeFolder()), winRoot_(root_ + "\\") {}

TempDrive::~TempDrive() { RemoveFolder(root_); }

}  // namespace zembrix::platform::testing
