#include "platform/crt_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace zembrix::platform {
namespace {

// The stream's descriptor and its place in the sharing table; in text mode also the raw bytes
// read ahead, so that a '\r' at the end of one read can wait for the next to see whether a '\n'
// follows.
struct CrtStream {
  int fd = -1;
  bool text = false;
  std::string posixPath;
  std::string raw;
  std::size_t rawPos = 0;
  FileShareLeasePtr lease;

  std::size_t Unread() const { return raw.size() - rawPos; }
};

constexpr std::size_t kReadChunk = 4096;

// The tests' full disk (SetCrtDiskSpaceForTests): the folder and the bytes still free in it.
struct DiskSpace {
  std::atomic<bool> armed{false};
  std::mutex lock;
  std::string folder;  // POSIX path with a trailing '/'
  long long free = 0;
};

DiskSpace& TestDiskSpace() {
  static DiskSpace* const space = new DiskSpace;
  return *space;
}

// How many of size bytes fit on the tests' disk for the file; all of them when it is not there.
std::size_t TakeDiskSpace(const std::string& posixPath, std::size_t size) {
  DiskSpace& space = TestDiskSpace();
  if (!space.armed.load(std::memory_order_acquire)) return size;
  std::lock_guard<std::mutex> guard(space.lock);
  if (!space.armed.load() || posixPath.compare(0, space.folder.size(), space.folder) != 0) {
    return size;
  }
  const std::size_t fits =
      space.free <= 0 ? 0 : std::min<std::size_t>(size, static_cast<std::size_t>(space.free));
  space.free -= static_cast<long long>(fits);
  return fits;
}

ssize_t WriteAll(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t put = ::write(fd, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return -1;
    done += static_cast<std::size_t>(put);
  }
  return static_cast<ssize_t>(done);
}

ssize_t ReadSome(int fd, char* data, std::size_t size) {
  for (;;) {
    ssize_t got = ::read(fd, data, size);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

// Writes what fits on the disk; short of the whole, fails as a full disk does.
ssize_t WriteToDisk(const CrtStream& stream, const char* data, std::size_t size) {
  const std::size_t fits = TakeDiskSpace(stream.posixPath, size);
  if (WriteAll(stream.fd, data, fits) < 0) return -1;
  if (fits == size) return static_cast<ssize_t>(size);
  SetLastErrorFromErrno(ENOSPC);
  errno = ENOSPC;
  return -1;
}

ssize_t StreamWrite(void* cookie, const char* data, std::size_t size) {
  auto* stream = static_cast<CrtStream*>(cookie);
  if (!stream->text) return WriteToDisk(*stream, data, size);
  std::string translated;
  translated.reserve(size + size / 8 + 1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') translated += '\r';
    translated += data[i];
  }
  if (WriteToDisk(*stream, translated.data(), translated.size()) < 0) return -1;
  return static_cast<ssize_t>(size);
}

// Reads more raw bytes after the unread ones; returns the count read, 0 at the end, -1 on error.
ssize_t ReadAhead(CrtStream* stream) {
  std::string kept = stream->raw.substr(stream->rawPos);
  char chunk[kReadChunk];
  ssize_t got = ReadSome(stream->fd, chunk, sizeof chunk);
  if (got > 0) kept.append(chunk, static_cast<std::size_t>(got));
  stream->raw.swap(kept);
  stream->rawPos = 0;
  return got;
}

ssize_t StreamRead(void* cookie, char* data, std::size_t size) {
  auto* stream = static_cast<CrtStream*>(cookie);
  if (!stream->text) return ReadSome(stream->fd, data, size);
  std::size_t out = 0;
  while (out < size) {
    if (stream->Unread() == 0) {
      if (out > 0) break;
      ssize_t got = ReadAhead(stream);
      if (got < 0) return -1;
      if (got == 0) break;
    }
    char c = stream->raw[stream->rawPos];
    if (c == '\r') {
      if (stream->Unread() == 1) {
        ssize_t got = ReadAhead(stream);
        if (got < 0) return out > 0 ? static_cast<ssize_t>(out) : -1;
      }
      if (stream->Unread() > 1 && stream->raw[stream->rawPos + 1] == '\n') {
        ++stream->rawPos;  // "\r\n" reads as "\n"
        continue;
      }
    }
    data[out++] = c;
    ++stream->rawPos;
  }
  return static_cast<ssize_t>(out);
}

int StreamSeek(void* cookie, off64_t* offset, int whence) {
  auto* stream = static_cast<CrtStream*>(cookie);
  off64_t distance = *offset;
  if (whence == SEEK_CUR) distance -= static_cast<off64_t>(stream->Unread());
  off64_t position = lseek64(stream->fd, distance, whence);
  if (position < 0) return -1;
  stream->raw.clear();
  stream->rawPos = 0;
  *offset = position;
  return 0;
}

int StreamClose(void* cookie) {
  std::unique_ptr<CrtStream> stream(static_cast<CrtStream*>(cookie));
  int result = close(stream->fd);
  return result;
}

struct ParsedMode {
  int flags = 0;
  DWORD access = 0;
  bool text = true;
  bool valid = false;
};

// fopen's modes, with the Windows 't' and 'b'; the letters Windows adds for caching hints and
// inheritance ('c', 'n', 'N', 'S', 'R', 'T', 'D') are accepted and have no effect.
ParsedMode ParseMode(const char* mode) {
  ParsedMode parsed;
  if (mode == nullptr) return parsed;
  bool plus = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r':
      parsed.flags = plus ? O_RDWR : O_RDONLY;
      parsed.access = GENERIC_READ | (plus ? GENERIC_WRITE : 0);
      break;
    case 'w':
      parsed.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      parsed.access = GENERIC_WRITE | (plus ? GENERIC_READ : 0);
      break;
    case 'a':
      parsed.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      parsed.access = GENERIC_WRITE | (plus ? GENERIC_READ : 0);
      break;
    default:
      return parsed;
  }
  for (const char* c = mode + 1; *c != '\0'; ++c) {
    if (*c == 'b') {
      parsed.text = false;
    } else if (*c == 'x') {
      parsed.flags |= O_EXCL;
    } else if (std::strchr("+tecnNSRTD", *c) == nullptr) {
      return parsed;
    }
  }
  parsed.valid = true;
  return parsed;
}

FILE* Fail(int err) {
  SetLastErrorFromErrno(err);
  errno = err;
  return nullptr;
}

FILE* OpenPosix(const std::string& posix, const char* mode) {
  ParsedMode parsed = ParseMode(mode);
  if (!parsed.valid) return Fail(EINVAL);
  // Truncation waits for the sharing check, so that a refused open leaves the file intact.
  bool truncate = (parsed.flags & O_TRUNC) != 0;
  int fd = open(posix.c_str(), (parsed.flags & ~O_TRUNC) | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(errno);
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    int err = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    return Fail(err);
  }
  // The run-time library opens files sharing reading and writing with others.
  FileShareLeasePtr lease = AcquireFileShare(fd, parsed.access, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (!lease) {
    DWORD error = GetLastError();
    close(fd);
    errno = EACCES;
    SetLastError(error);
    return nullptr;
  }
  if (truncate && ftruncate(fd, 0) != 0) {
    int err = errno;
    close(fd);
    return Fail(err);
  }
  std::unique_ptr<CrtStream> stream(new (std::nothrow) CrtStream);
  if (!stream) {
    close(fd);
    return Fail(ENOMEM);
  }
  stream->fd = fd;
  stream->text = parsed.text;
  stream->posixPath = posix;
  stream->lease = std::move(lease);

  cookie_io_functions_t functions{};
  functions.read = StreamRead;
  functions.write = StreamWrite;
  functions.seek = StreamSeek;
  functions.close = StreamClose;
  // fopencookie takes the standard letters only.
  const char* cookieMode = mode[0] == 'r' ? (std::strchr(mode, '+') ? "r+" : "r")
                           : mode[0] == 'w' ? (std::strchr(mode, '+') ? "w+" : "w")
                                            : (std::strchr(mode, '+') ? "a+" : "a");
  FILE* file = fopencookie(stream.get(), cookieMode, functions);
  if (file == nullptr) {
    int err = errno;
    close(fd);
    return Fail(err);
  }
  stream.release();  // owned by the FILE now; freed by StreamClose
  return file;
}

}  // namespace

bool SetCrtDiskSpaceForTests(const char* winFolder, long long bytes) {
  DiskSpace& space = TestDiskSpace();
  std::lock_guard<std::mutex> guard(space.lock);
  space.armed.store(false);
  if (winFolder == nullptr) return true;
  std::string folder = ToPosixPath(winFolder);
  if (folder.empty()) return false;
  if (folder.back() != '/') folder += '/';
  space.folder = folder;
  space.free = bytes;
  space.armed.store(true, std::memory_order_release);
  return true;
}

FILE* OpenCrtFile(const char* winPath, const char* mode) {
  std::string posix = ToPosixPath(winPath);
  if (posix.empty()) {
    DWORD error = GetLastError();
    errno = error == ERROR_INVALID_NAME ? EINVAL : ENOENT;
    return nullptr;
  }
  return OpenPosix(posix, mode);
}

FILE* OpenCrtFile(const char16_t* winPath, const char* mode) {
  std::string posix = ToPosixPath(winPath);
  if (posix.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  return OpenPosix(posix, mode);
}

}  // namespace zembrix::platform
