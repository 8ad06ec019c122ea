#include "platform/winsock_bsd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zembrix::platform::bsd {
namespace {

#if defined(MSG_NOSIGNAL)
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;  // SO_NOSIGPIPE is set on every socket instead
#endif

sockaddr_in ToSockaddr(const Endpoint& endpoint) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = endpoint.port;
  address.sin_addr.s_addr = endpoint.address;
  return address;
}

Endpoint FromSockaddr(const sockaddr_in& address) {
  return Endpoint{address.sin_addr.s_addr, address.sin_port};
}

void SetCloseOnExecAndNoSigPipe(int fd) {
  ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
#if defined(SO_NOSIGPIPE)
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
}

struct OptionName {
  Option option;
  int level;
  int name;
};

constexpr OptionName kOptionNames[] = {
    {Option::kReuseAddress, SOL_SOCKET, SO_REUSEADDR},
    {Option::kKeepAlive, SOL_SOCKET, SO_KEEPALIVE},
    {Option::kLinger, SOL_SOCKET, SO_LINGER},
    {Option::kSendBuffer, SOL_SOCKET, SO_SNDBUF},
    {Option::kReceiveBuffer, SOL_SOCKET, SO_RCVBUF},
    {Option::kSendTimeout, SOL_SOCKET, SO_SNDTIMEO},
    {Option::kReceiveTimeout, SOL_SOCKET, SO_RCVTIMEO},
    {Option::kError, SOL_SOCKET, SO_ERROR},
    {Option::kNoDelay, IPPROTO_TCP, TCP_NODELAY},
};

const OptionName* FindOption(Option option) {
  for (const OptionName& entry : kOptionNames) {
    if (entry.option == option) return &entry;
  }
  return nullptr;
}

// Waits until an interrupted connect has finished and returns its outcome.
int FinishInterruptedConnect(int fd) {
  for (;;) {
    pollfd entry{fd, POLLOUT, 0};
    int ready = ::poll(&entry, 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return -1;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return -1;
    if (error == 0) return 0;
    errno = error;
    return -1;
  }
}

struct ResolverError {
  int eai;
  int wsa;
};

constexpr ResolverError kResolverErrors[] = {
    {EAI_NONAME, 11001},  // WSAHOST_NOT_FOUND
    {EAI_AGAIN, 11002},   // WSATRY_AGAIN
    {EAI_FAIL, 11003},    // WSANO_RECOVERY
#if defined(EAI_NODATA)
    {EAI_NODATA, 11004},  // WSANO_DATA
#endif
#if defined(EAI_ADDRFAMILY)
    {EAI_ADDRFAMILY, 11004},
#endif
};

}  // namespace

int Socket() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd >= 0) SetCloseOnExecAndNoSigPipe(fd);
  return fd;
}

int Close(int fd) {
  // The descriptor is gone even when close reports EINTR; retrying could close another one.
  int result = ::close(fd);
  if (result != 0 && errno == EINTR) return 0;
  return result;
}

int Connect(int fd, const Endpoint& to) {
  sockaddr_in address = ToSockaddr(to);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
  if (errno == EINTR) return FinishInterruptedConnect(fd);
  return -1;
}

int Bind(int fd, const Endpoint& at) {
  sockaddr_in address = ToSockaddr(at);
  return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

int Listen(int fd, int backlog) { return ::listen(fd, backlog); }

int Accept(int fd, Endpoint* from) {
  for (;;) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    int accepted = ::accept(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (accepted < 0 && errno == EINTR) continue;
    if (accepted < 0) return -1;
    SetCloseOnExecAndNoSigPipe(accepted);
    if (from != nullptr) *from = FromSockaddr(address);
    return accepted;
  }
}

long Receive(int fd, void* buffer, std::size_t length, bool peek) {
  for (;;) {
    ssize_t count = ::recv(fd, buffer, length, peek ? MSG_PEEK : 0);
    if (count < 0 && errno == EINTR) continue;
    return static_cast<long>(count);
  }
}

long Send(int fd, const void* bytes, std::size_t length) {
  for (;;) {
    ssize_t count = ::send(fd, bytes, length, kSendFlags);
    if (count < 0 && errno == EINTR) continue;
    return static_cast<long>(count);
  }
}

long SendGathered(int fd, const Piece* pieces, std::size_t count) {
  constexpr std::size_t kMost = 64;
  if (count > kMost) {
    errno = ENOBUFS;
    return -1;
  }
  iovec vectors[kMost];
  for (std::size_t i = 0; i < count; ++i) {
    vectors[i].iov_base = const_cast<void*>(pieces[i].bytes);
    vectors[i].iov_len = pieces[i].length;
  }
  msghdr message{};
  message.msg_iov = vectors;
  message.msg_iovlen = count;
  for (;;) {
    ssize_t sent = ::sendmsg(fd, &message, kSendFlags);
    if (sent < 0 && errno == EINTR) continue;
    return static_cast<long>(sent);
  }
}

int Shutdown(int fd, int how) {
  static constexpr int kHow[] = {SHUT_RD, SHUT_WR, SHUT_RDWR};
  if (how < 0 || how > 2) {
    errno = EINVAL;
    return -1;
  }
  return ::shutdown(fd, kHow[how]);
}

int Poll(PollEntry* entries, std::size_t count, int timeoutMs) {
  if (count > kMaxPollEntries) {
    errno = EINVAL;
    return -1;
  }
  pollfd fds[kMaxPollEntries];
  for (std::size_t i = 0; i < count; ++i) {
    fds[i].fd = entries[i].fd;
    fds[i].events = static_cast<short>((entries[i].wantRead ? POLLIN : 0) |
                                       (entries[i].wantWrite ? POLLOUT : 0) |
                                       (entries[i].wantExcept ? POLLPRI : 0));
  }
  int ready = ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
  if (ready < 0) return -1;
  for (std::size_t i = 0; i < count; ++i) {
    const short got = fds[i].revents;
    const bool broken = (got & (POLLHUP | POLLERR)) != 0;
    PollEntry& entry = entries[i];
    entry.invalid = (got & POLLNVAL) != 0;
    entry.readable = entry.wantRead && ((got & POLLIN) != 0 || broken);
    entry.writable = entry.wantWrite && ((got & POLLOUT) != 0 || broken);
    entry.exceptional = entry.wantExcept && (got & POLLPRI) != 0;
  }
  return ready;
}

int SetOption(int fd, Option option, int value) {
  const OptionName* name = FindOption(option);
  if (name == nullptr) {
    errno = ENOPROTOOPT;
    return -1;
  }
  switch (option) {
    case Option::kLinger: {
      struct linger setting{};
      setting.l_onoff = value >= 0 ? 1 : 0;
      setting.l_linger = value >= 0 ? value : 0;
      return ::setsockopt(fd, name->level, name->name, &setting, sizeof setting);
    }
    case Option::kSendTimeout:
    case Option::kReceiveTimeout: {
      const auto ms = static_cast<std::uint32_t>(value);
      timeval setting{};
      setting.tv_sec = static_cast<time_t>(ms / 1000);
      setting.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
      return ::setsockopt(fd, name->level, name->name, &setting, sizeof setting);
    }
    case Option::kError:
      errno = ENOPROTOOPT;
      return -1;
    default:
      return ::setsockopt(fd, name->level, name->name, &value, sizeof value);
  }
}

int GetOption(int fd, Option option, int* value) {
  const OptionName* name = FindOption(option);
  if (name == nullptr) {
    errno = ENOPROTOOPT;
    return -1;
  }
  switch (option) {
    case Option::kLinger: {
      struct linger setting{};
      socklen_t length = sizeof setting;
      if (::getsockopt(fd, name->level, name->name, &setting, &length) != 0) return -1;
      *value = setting.l_onoff != 0 ? setting.l_linger : -1;
      return 0;
    }
    case Option::kSendTimeout:
    case Option::kReceiveTimeout: {
      timeval setting{};
      socklen_t length = sizeof setting;
      if (::getsockopt(fd, name->level, name->name, &setting, &length) != 0) return -1;
      *value = static_cast<int>(static_cast<std::uint32_t>(setting.tv_sec * 1000 +
                                                           setting.tv_usec / 1000));
      return 0;
    }
    default: {
      int setting = 0;
      socklen_t length = sizeof setting;
      if (::getsockopt(fd, name->level, name->name, &setting, &length) != 0) return -1;
      *value = setting;
      return 0;
    }
  }
}

int BytesAvailable(int fd, int* count) { return ::ioctl(fd, FIONREAD, count); }

int SetNonBlocking(int fd, bool nonBlocking) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return -1;
  flags = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags);
}

bool IsBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_NONBLOCK) == 0;
}

int PeerName(int fd, Endpoint* peer) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
  *peer = FromSockaddr(address);
  return 0;
}

int SockName(int fd, Endpoint* local) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
  *local = FromSockaddr(address);
  return 0;
}

bool ParseIPv4(const char* text, std::uint32_t* address) {
  in_addr parsed{};
  if (::inet_aton(text, &parsed) == 0) return false;
  *address = parsed.s_addr;
  return true;
}

std::string FormatIPv4(std::uint32_t address) {
  char text[INET_ADDRSTRLEN] = {};
  in_addr value{};
  value.s_addr = address;
  ::inet_ntop(AF_INET, &value, text, sizeof text);
  return text;
}

int Resolve(const char* name, std::string* canonicalName, std::vector<std::uint32_t>* addresses) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* answer = nullptr;
  const int result = ::getaddrinfo(name, nullptr, &hints, &answer);
  if (result != 0) {
    for (const ResolverError& entry : kResolverErrors) {
      if (entry.eai == result) return entry.wsa;
    }
    return 11003;  // WSANO_RECOVERY
  }
  addresses->clear();
  canonicalName->assign(answer->ai_canonname != nullptr ? answer->ai_canonname : name);
  for (const addrinfo* entry = answer; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
    bool seen = false;
    for (std::uint32_t known : *addresses) seen = seen || known == address->sin_addr.s_addr;
    if (!seen) addresses->push_back(address->sin_addr.s_addr);
  }
  ::freeaddrinfo(answer);
  return addresses->empty() ? 11004 : 0;
}

}  // namespace zembrix::platform::bsd
