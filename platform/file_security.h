// Files that only their owner may read: the files in which the system keeps what must not be
// shown to other users of the machine. On the target platform this is a security descriptor
// whose access list grants the owner alone; on POSIX it is the owner-only permission mode.
#pragma once

#include "platform/export.h"

namespace zembrix::platform {

// Creates the file (a Windows path) when it is missing, readable and writable by its owner only;
// an existing file is left as it is. True when the file exists afterwards, false with the last
// error set otherwise (ERROR_PATH_NOT_FOUND for a missing folder, ERROR_ACCESS_DENIED, ...).
ZEMBRIX_PLATFORM_API bool CreateOwnerOnlyFile(const char16_t* winPath);

}  // namespace zembrix::platform
