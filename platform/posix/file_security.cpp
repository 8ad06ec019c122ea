#include "platform/file_security.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/errors.h"
#include "platform/paths.h"

namespace zembrix::platform {

namespace {
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
}

bool CreateOwnerOnlyFile(const char16_t* winPath) {
  std::string path = ToPosixPath(winPath);
  if (path.empty()) return false;  // the last error is set by the mapping
  // Non-blocking so that a named pipe in the way cannot hang the caller.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, kOwnerOnly);
  if (fd < 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return false;
  }
  close(fd);
  return true;
}

}  // namespace zembrix::platform
