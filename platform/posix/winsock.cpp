/*
 * Offers the Winsock calls for IPv4 TCP sockets on top of the bsd helper layer. Most socket calls
 * follow one path: check that WSAStartup is in force, turn the SOCKET into a descriptor, check the
 * arguments, call the helper and translate errno into a Winsock number. The last error is kept per
 * thread, while the startup count is shared by the whole process. Select merges its three sets
 * into one poll list and writes the results back into the caller's sets. Name lookups and address
 * texts are returned in per-thread storage that the next such call on that thread overwrites.
 */
#include "platform/winsock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/winsock_bsd.h"

namespace zembrix::platform {
namespace {

using namespace winsock;

// Pairs one errno value with the Winsock number reported for it.
struct ErrnoToWsa {
  int err;
  int wsa;
};

// The one table from errno to Winsock's numbers.
constexpr ErrnoToWsa kErrnoToWsa[] = {
    {EINTR, WSAEINTR},
    {EBADF, WSAENOTSOCK},  // a SOCKET that names no descriptor
    {EACCES, WSAEACCES},
    {EPERM, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EAGAIN, WSAEWOULDBLOCK},
    {EINPROGRESS, WSAEINPROGRESS},
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {EPIPE, WSAECONNRESET},  // the peer is gone; Winsock reports the reset it saw
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {ELOOP, WSAELOOP},
    {ENAMETOOLONG, WSAENAMETOOLONG},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
#if defined(ESHUTDOWN)
    {ESHUTDOWN, WSAESHUTDOWN},
#endif
#if defined(ETOOMANYREFS)
    {ETOOMANYREFS, WSAETOOMANYREFS},
#endif
#if defined(EHOSTDOWN)
    {EHOSTDOWN, WSAEHOSTDOWN},
#endif
#if defined(ESOCKTNOSUPPORT)
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
#endif
#if defined(EPFNOSUPPORT)
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
#endif
};

}  // namespace

int WsaErrorFromErrno(int err) {
  // Searches from the top, so the first entry wins if a platform gives two errno names the same
  // value. A value not in the table becomes WSASYSCALLFAILURE.
  for (const ErrnoToWsa& entry : kErrnoToWsa) {
    if (entry.err == err) return entry.wsa;
  }
  return WSASYSCALLFAILURE;
}

}  // namespace zembrix::platform

namespace zembrix::platform::winsock {
namespace {

namespace bsd = zembrix::platform::bsd;

// Successful calls do not reset it, so it has a meaning only right after a failure.
thread_local int t_lastError = 0;
// Successful WSAStartup calls not yet matched by WSACleanup; the socket calls work only while it
// is above 0.
std::atomic<int> g_startCount{0};

// Returns SOCKET_ERROR so that callers can record and return in one statement. Functions with
// another failure value set t_lastError themselves or ignore this result.
int Fail(int wsaError) {
  t_lastError = wsaError;
  return SOCKET_ERROR;
}

// Has to run straight after the failed call, before anything else can change errno.
int FailFromErrno() { return Fail(WsaErrorFromErrno(errno)); }

// A blocking socket whose time-out option ran out reports EAGAIN; Winsock calls that a time-out.
int FailTransferFromErrno(int fd) {
  // The same errno on a non-blocking socket goes through the table instead and becomes
  // WSAEWOULDBLOCK.
  if (errno == EAGAIN && bsd::IsBlocking(fd)) return Fail(WSAETIMEDOUT);
  return FailFromErrno();
}

bool Started() {
  // Comes first in the calls that use it, so a missing startup is reported ahead of any bad
  // argument.
  if (g_startCount.load(std::memory_order_acquire) > 0) return true;
  t_lastError = WSANOTINITIALISED;
  return false;
}

// The descriptor of a SOCKET, or -1 (WSAENOTSOCK) for a value no descriptor can have.
int Descriptor(SOCKET s) {
  // SOCKET is unsigned, so INVALID_SOCKET and other huge values are caught here before the cast
  // could make them negative. Whether the descriptor is open is left to the system call.
  if (s > static_cast<SOCKET>(INT_MAX)) {
    t_lastError = WSAENOTSOCK;
    return -1;
  }
  return static_cast<int>(s);
}

// Checks a caller's IPv4 address argument and reads it.
bool ReadEndpoint(const sockaddr* name, int namelen, bsd::Endpoint* endpoint) {
  // A longer length is accepted; only the first sizeof(sockaddr_in) bytes are read.
  if (name == nullptr || namelen < static_cast<int>(sizeof(sockaddr_in))) {
    t_lastError = WSAEFAULT;
    return false;
  }
  sockaddr_in address;
  // Copied out, since the caller's buffer need not be aligned for a sockaddr_in.
  std::memcpy(&address, name, sizeof address);
  if (address.sin_family != AF_INET) {
    t_lastError = WSAEAFNOSUPPORT;
    return false;
  }
  // Address and port are passed on as they stand, in the byte order the caller stored;
  // WriteEndpoint likewise swaps nothing.
  endpoint->address = address.sin_addr.S_un.S_addr;
  endpoint->port = address.sin_port;
  return true;
}

// Fills a caller's address buffer; false (WSAEFAULT) when it is missing or too small.
bool WriteEndpoint(const bsd::Endpoint& endpoint, sockaddr* name, int* namelen) {
  if (name == nullptr || namelen == nullptr || *namelen < static_cast<int>(sizeof(sockaddr_in))) {
    t_lastError = WSAEFAULT;
    return false;
  }
  // Starts zeroed, so the padding handed to the caller holds no stray stack bytes.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = endpoint.port;
  address.sin_addr.S_un.S_addr = endpoint.address;
  std::memcpy(name, &address, sizeof address);
  *namelen = sizeof address;
  return true;
}

// Decides how an option's value is laid out in the caller's buffer. kInt and kMilliseconds are
// both copied as a plain four-byte integer; kLinger needs conversion to and from a structure.
enum class OptionForm { kInt, kMilliseconds, kLinger };

struct OptionEntry {
  int level;
  int name;
  bsd::Option option;
  OptionForm form;
};

// Options missing here are refused with WSAENOPROTOOPT by both setsockopt and getsockopt. A new
// one needs the right form, as that sets the buffer size demanded of the caller.
constexpr OptionEntry kOptions[] = {
    {SOL_SOCKET, SO_REUSEADDR, bsd::Option::kReuseAddress, OptionForm::kInt},
    {SOL_SOCKET, SO_KEEPALIVE, bsd::Option::kKeepAlive, OptionForm::kInt},
    {SOL_SOCKET, SO_LINGER, bsd::Option::kLinger, OptionForm::kLinger},
    {SOL_SOCKET, SO_SNDBUF, bsd::Option::kSendBuffer, OptionForm::kInt},
    {SOL_SOCKET, SO_RCVBUF, bsd::Option::kReceiveBuffer, OptionForm::kInt},
    {SOL_SOCKET, SO_SNDTIMEO, bsd::Option::kSendTimeout, OptionForm::kMilliseconds},
    {SOL_SOCKET, SO_RCVTIMEO, bsd::Option::kReceiveTimeout, OptionForm::kMilliseconds},
    {SOL_SOCKET, SO_ERROR, bsd::Option::kError, OptionForm::kInt},
    {IPPROTO_TCP, TCP_NODELAY, bsd::Option::kNoDelay, OptionForm::kInt},
};

// Level and name must both match, since the same number can mean different options at different
// levels.
const OptionEntry* FindOption(int level, int name) {
  for (const OptionEntry& entry : kOptions) {
    if (entry.level == level && entry.name == name) return &entry;
  }
  return nullptr;
}

int OptionSize(OptionForm form) {
  return form == OptionForm::kLinger ? static_cast<int>(sizeof(linger)) : 4;
}

// The time-out of select in whole milliseconds, rounded up; -1 for none.
bool PollTimeout(const timeval* timeout, long long* ms) {
  if (timeout == nullptr) {
    *ms = -1;
    return true;
  }
  // Negative parts are refused, which keeps -1 free to mean no time-out. Rounding up turns 2 s and
  // 1500 us into 2002 ms, and 1 us into 1 ms, not into a poll that returns at once.
  if (timeout->tv_sec < 0 || timeout->tv_usec < 0) return false;
  *ms = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
  return true;
}

// The distinct sockets of select's three sets, on the stack: a select allocates nothing.
struct PollList {
  // Has to hold three full sets of distinct sockets, because AddToPoll appends an entry for each
  // new one.
  bsd::PollEntry entries[bsd::kMaxPollEntries];
  std::size_t count = 0;
  const bsd::PollEntry* begin() const { return entries; }
  const bsd::PollEntry* end() const { return entries + count; }
};

// The member pointer picks the flag to set, so one function serves the read, write and except
// sets. A null set adds nothing.
void AddToPoll(fd_set* set, PollList& list, bool bsd::PollEntry::*want) {
  if (set == nullptr) return;
  for (u_int i = 0; i < set->fd_count && i < static_cast<u_int>(FdSetSize); ++i) {
    // A value beyond the descriptor range is stored as -1, which Select answers with WSAENOTSOCK
    // once the sets are gathered.
    const int fd = set->fd_array[i] > static_cast<SOCKET>(INT_MAX)
                       ? -1
                       : static_cast<int>(set->fd_array[i]);
    bsd::PollEntry* found = nullptr;
    // A socket already listed by another set is reused: one in both the read and the write set
    // becomes a single entry with two flags.
    for (std::size_t e = 0; e < list.count; ++e) {
      if (list.entries[e].fd == fd) found = &list.entries[e];
    }
    if (found == nullptr) {
      found = &list.entries[list.count++];
      *found = bsd::PollEntry{};
      found->fd = fd;
    }
    found->*want = true;
  }
}

// Keeps the sockets of the set that are ready; returns how many remain.
int KeepReady(fd_set* set, const PollList& entries, bool bsd::PollEntry::*ready) {
  if (set == nullptr) return 0;
  // Packs the survivors to the front in place. kept never passes i, so no unread element is
  // overwritten: {5, 7, 9} with 7 and 9 ready becomes {7, 9} and a count of 2.
  u_int kept = 0;
  for (u_int i = 0; i < set->fd_count && i < static_cast<u_int>(FdSetSize); ++i) {
    for (const bsd::PollEntry& entry : entries) {
      if (static_cast<SOCKET>(entry.fd) == set->fd_array[i] && entry.*ready) {
        set->fd_array[kept++] = set->fd_array[i];
        // Stops at the first match, so a socket is not stored twice for one slot.
        break;
      }
    }
  }
  set->fd_count = kept;
  return static_cast<int>(kept);
}

bool HostIsLittleEndian() {
  // On a little-endian host the low byte of 1 comes first in memory.
  const std::uint16_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

// Owns everything a returned hostent points to. The entry refers to the name and the address list,
// and the list refers to the address elements, so they must stay together and unchanged while a
// caller reads them.
struct HostAnswer {
  std::string name;
  std::vector<std::uint32_t> addresses;
  std::vector<char*> addressList;
  char* noAliases[1] = {nullptr};
  hostent entry{};
};

}  // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) {
  // The low byte is the major version and the high byte the minor one, so 0x0101 asks for 1.1.
  const int major = versionRequested & 0xff;
  const int minor = (versionRequested >> 8) & 0xff;
  if (data == nullptr) return WSAEFAULT;
  // The two refusals return their code directly and do not add to the startup count, so no
  // WSACleanup is due for them.
  if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
  std::memset(data, 0, sizeof *data);
  // A request above 2.2 is answered with 2.2; a lower one, such as 1.1 or 2.0, is granted as
  // asked.
  data->wVersion = (major > 2 || (major == 2 && minor > 2)) ? MAKEWORD(2, 2) : versionRequested;
  data->wHighVersion = MAKEWORD(2, 2);
  // The two limits are filled in for version 1 callers only; later versions get 0.
  data->iMaxSockets = major == 1 ? 32767 : 0;
  data->iMaxUdpDg = major == 1 ? 65467 : 0;
  std::strcpy(data->szDescription, "WinSock 2.0");
  std::strcpy(data->szSystemStatus, "Running");
  g_startCount.fetch_add(1, std::memory_order_acq_rel);
  return 0;
}

int WSACleanup() {
  int count = g_startCount.load(std::memory_order_acquire);
  // Lowers the count only while it is positive. A failed exchange reloads count, so racing
  // cleanups each take one and the total cannot drop below 0. After a successful exchange count
  // still holds the old, positive value, which is what the test below relies on.
  while (count > 0 &&
         !g_startCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
  }
  if (count <= 0) return Fail(WSANOTINITIALISED);
  return 0;
}

int WSAGetLastError() { return t_lastError; }

void WSASetLastError(int error) { t_lastError = error; }

SOCKET socket(int af, int type, int protocol) {
  if (!Started()) return INVALID_SOCKET;
  // Family, type and protocol are tested in that order, so the first mismatch decides the error.
  // Protocol 0 is taken as TCP.
  if (af != AF_INET) {
    t_lastError = WSAEAFNOSUPPORT;
    return INVALID_SOCKET;
  }
  if (type != SOCK_STREAM) {
    t_lastError = WSAESOCKTNOSUPPORT;
    return INVALID_SOCKET;
  }
  if (protocol != 0 && protocol != IPPROTO_TCP) {
    t_lastError = WSAEPROTONOSUPPORT;
    return INVALID_SOCKET;
  }
  const int fd = bsd::Socket();
  if (fd < 0) {
    // Called only to record the error; its SOCKET_ERROR is not the failure value of this function.
    FailFromErrno();
    return INVALID_SOCKET;
  }
  return static_cast<SOCKET>(fd);
}

int closesocket(SOCKET s) {
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0) return SOCKET_ERROR;
  return bsd::Close(fd) == 0 ? 0 : FailFromErrno();
}

int connect(SOCKET s, const sockaddr* name, int namelen) {
  bsd::Endpoint to;
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  // The descriptor is tested first, so a bad socket is reported ahead of a bad address.
  if (fd < 0 || !ReadEndpoint(name, namelen, &to)) return SOCKET_ERROR;
  return bsd::Connect(fd, to) == 0 ? 0 : FailFromErrno();
}

int bind(SOCKET s, const sockaddr* name, int namelen) {
  bsd::Endpoint at;
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0 || !ReadEndpoint(name, namelen, &at)) return SOCKET_ERROR;
  return bsd::Bind(fd, at) == 0 ? 0 : FailFromErrno();
}

int listen(SOCKET s, int backlog) {
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0) return SOCKET_ERROR;
  return bsd::Listen(fd, backlog) == 0 ? 0 : FailFromErrno();
}

SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen) {
  if (!Started()) return INVALID_SOCKET;
  const int fd = Descriptor(s);
  if (fd < 0) return INVALID_SOCKET;
  // Tested before accepting: a bad buffer found afterwards would cost the caller a connection
  // already taken off the queue. A null addr is allowed and means the peer's address is not
  // wanted.
  if (addr != nullptr && (addrlen == nullptr || *addrlen < static_cast<int>(sizeof(sockaddr_in)))) {
    t_lastError = WSAEFAULT;
    return INVALID_SOCKET;
  }
  bsd::Endpoint from;
  const int accepted = bsd::Accept(fd, &from);
  if (accepted < 0) {
    FailFromErrno();
    return INVALID_SOCKET;
  }
  // Cannot fail here, as the buffer was checked above.
  if (addr != nullptr) WriteEndpoint(from, addr, addrlen);
  return static_cast<SOCKET>(accepted);
}

int recv(SOCKET s, char* buf, int len, int flags) {
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0) return SOCKET_ERROR;
  // A null buffer is allowed for a length of 0.
  if (len < 0 || (buf == nullptr && len > 0)) return Fail(WSAEFAULT);
  // Only MSG_PEEK is supported; any other bit fails the call instead of being ignored.
  if ((flags & ~MSG_PEEK) != 0) return Fail(WSAEOPNOTSUPP);
  const long count = bsd::Receive(fd, buf, static_cast<std::size_t>(len), (flags & MSG_PEEK) != 0);
  // The count fits an int because len is one. A count of 0 is passed on as success, not turned
  // into an error.
  return count < 0 ? FailTransferFromErrno(fd) : static_cast<int>(count);
}

int send(SOCKET s, const char* buf, int len, int flags) {
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0) return SOCKET_ERROR;
  if (len < 0 || (buf == nullptr && len > 0)) return Fail(WSAEFAULT);
  // Unlike recv, no flag at all is accepted.
  if (flags != 0) return Fail(WSAEOPNOTSUPP);
  const long count = bsd::Send(fd, buf, static_cast<std::size_t>(len));
  return count < 0 ? FailTransferFromErrno(fd) : static_cast<int>(count);
}

int WSASend(SOCKET s, LPWSABUF buffers, DWORD bufferCount, LPDWORD bytesSent, DWORD flags,
            LPWSAOVERLAPPED overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE completion) {
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0) return SOCKET_ERROR;
  // Only the plain synchronous form is offered, so a caller asking for overlapped completion gets
  // an error and never waits for a signal that will not come.
  if (flags != 0 || overlapped != nullptr || completion != nullptr) return Fail(WSAEOPNOTSUPP);
  if (bytesSent == nullptr || (buffers == nullptr && bufferCount > 0)) return Fail(WSAEFAULT);
  // The pieces live in a fixed array on the stack, which sets this limit. It must be checked
  // before the loop fills the array.
  if (bufferCount > kMaxSendBuffers) return Fail(WSAENOBUFS);
  bsd::Piece pieces[kMaxSendBuffers];
  // Summed in 64 bits, since the 32-bit lengths together may exceed a DWORD.
  std::uint64_t total = 0;
  for (DWORD i = 0; i < bufferCount; ++i) {
    if (buffers[i].buf == nullptr && buffers[i].len > 0) return Fail(WSAEFAULT);
    pieces[i] = bsd::Piece{buffers[i].buf, buffers[i].len};
    total += buffers[i].len;
  }
  // The count must fit the DWORD it is reported in.
  if (total > 0xFFFFFFFFu) return Fail(WSAEINVAL);
  // The pieces point straight into the caller's buffers, so nothing is copied here. bytesSent is
  // written only after success.
  const long count = bsd::SendGathered(fd, pieces, bufferCount);
  if (count < 0) return FailTransferFromErrno(fd);
  *bytesSent = static_cast<DWORD>(count);
  return 0;
}

int shutdown(SOCKET s, int how) {
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0) return SOCKET_ERROR;
  return bsd::Shutdown(fd, how) == 0 ? 0 : FailFromErrno();
}

namespace {

// Works in three stages: gather the sockets, poll until something is ready or time runs out, then
// cut the sets down. The sets are changed only in the last stage, so a failing call leaves them as
// they were.
int Select(fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout) {
  long long totalMs = 0;
  if (!PollTimeout(timeout, &totalMs)) return Fail(WSAEINVAL);
  PollList entries;
  AddToPoll(readfds, entries, &bsd::PollEntry::wantRead);
  AddToPoll(writefds, entries, &bsd::PollEntry::wantWrite);
  AddToPoll(exceptfds, entries, &bsd::PollEntry::wantExcept);
  // With no socket in any set the call fails, so select cannot serve as a plain sleep.
  if (entries.count == 0) return Fail(WSAEINVAL);
  for (const bsd::PollEntry& entry : entries) {
    if (entry.fd < 0) return Fail(WSAENOTSOCK);
  }

  using Clock = std::chrono::steady_clock;
  // Without a time-out totalMs is -1 and this deadline goes unused, as leftMs then stays negative
  // throughout.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(totalMs);
  long long leftMs = totalMs;
  for (;;) {
    // Poll takes an int, so a longer wait is cut into slices of at most INT_MAX ms, about 24.8
    // days.
    const int pollMs = leftMs < 0 ? -1 : static_cast<int>(leftMs > INT_MAX ? INT_MAX : leftMs);
    const int ready = bsd::Poll(entries.entries, entries.count, pollMs);
    if (ready >= 0) {
      // A capped slice that ends with nothing ready is not the time-out yet. With 3000000000 ms,
      // the first slice takes 2147483647 and about 852516353 remain for the next round.
      if (ready == 0 && leftMs > INT_MAX) {
        leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                     .count();
        if (leftMs > 0) continue;
      }
      break;
    }
    // An interruption by a signal is not reported; the wait goes on with the time left.
    if (errno != EINTR) return FailFromErrno();
    if (totalMs >= 0) {
      // Rounded up, so that an interruption never shortens the wait.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      // A passed deadline must become 0, because a negative value would mean waiting for ever.
      leftMs = left.count() < 0 ? 0 : left.count();
    }
  }
  for (const bsd::PollEntry& entry : entries) {
    if (entry.invalid) return Fail(WSAENOTSOCK);
  }
  // A socket ready in two sets counts twice, as the result is the sum over the sets.
  return KeepReady(readfds, entries, &bsd::PollEntry::readable) +
         KeepReady(writefds, entries, &bsd::PollEntry::writable) +
         KeepReady(exceptfds, entries, &bsd::PollEntry::exceptional);
}

}  // namespace

int select(int /*nfds*/, fd_set* readfds, fd_set* writefds, fd_set* exceptfds,
           const timeval* timeout) {
  if (!Started()) return SOCKET_ERROR;
  // Like the system call it stands for, it reports failures and never throws.
  try {
    return Select(readfds, writefds, exceptfds, timeout);
  } catch (const std::exception&) {
    return Fail(WSAENOBUFS);
  }
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0) return SOCKET_ERROR;
  const OptionEntry* entry = FindOption(level, optname);
  // The pending error can be read but not set, so SO_ERROR is refused here although the table
  // lists it.
  if (entry == nullptr || entry->option == bsd::Option::kError) return Fail(WSAENOPROTOOPT);
  if (optval == nullptr || optlen < OptionSize(entry->form)) return Fail(WSAEFAULT);
  int value = 0;
  if (entry->form == OptionForm::kLinger) {
    linger setting;
    std::memcpy(&setting, optval, sizeof setting);
    // The structure is folded into one number: off becomes -1, on with 0 seconds becomes 0, and on
    // with 5 becomes 5. getsockopt unfolds it by the same rule.
    value = setting.l_onoff != 0 ? setting.l_linger : -1;
  } else {
    std::memcpy(&value, optval, sizeof value);
  }
  return bsd::SetOption(fd, entry->option, value) == 0 ? 0 : FailFromErrno();
}

int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0) return SOCKET_ERROR;
  const OptionEntry* entry = FindOption(level, optname);
  if (entry == nullptr) return Fail(WSAENOPROTOOPT);
  if (optval == nullptr || optlen == nullptr || *optlen < OptionSize(entry->form)) {
    return Fail(WSAEFAULT);
  }
  int value = 0;
  if (bsd::GetOption(fd, entry->option, &value) != 0) return FailFromErrno();
  // The pending error is an errno value and needs the same translation as a failed call; 0 has to
  // stay 0, since it means no error.
  if (entry->option == bsd::Option::kError && value != 0) value = WsaErrorFromErrno(value);
  if (entry->form == OptionForm::kLinger) {
    linger setting{};
    // Any value from 0 up means lingering is on, so an interval of 0 stays distinct from off.
    setting.l_onoff = value >= 0 ? 1 : 0;
    setting.l_linger = static_cast<u_short>(value >= 0 ? value : 0);
    std::memcpy(optval, &setting, sizeof setting);
  } else {
    std::memcpy(optval, &value, sizeof value);
  }
  *optlen = OptionSize(entry->form);
  return 0;
}

int ioctlsocket(SOCKET s, LONG cmd, u_long* argp) {
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0) return SOCKET_ERROR;
  if (argp == nullptr) return Fail(WSAEFAULT);
  // Reports the readable byte count; argp is written only when the query succeeds.
  if (cmd == FIONREAD) {
    int count = 0;
    if (bsd::BytesAvailable(fd, &count) != 0) return FailFromErrno();
    *argp = static_cast<u_long>(count);
    return 0;
  }
  // Here argp is input: any non-zero value makes the socket non-blocking, and 0 makes it blocking
  // again.
  if (cmd == FIONBIO) return bsd::SetNonBlocking(fd, *argp != 0) == 0 ? 0 : FailFromErrno();
  return Fail(WSAEINVAL);
}

int getpeername(SOCKET s, sockaddr* name, int* namelen) {
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0) return SOCKET_ERROR;
  bsd::Endpoint peer;
  // The system is asked before the caller's buffer is checked, so an unconnected socket is
  // reported ahead of a missing buffer.
  if (bsd::PeerName(fd, &peer) != 0) return FailFromErrno();
  return WriteEndpoint(peer, name, namelen) ? 0 : SOCKET_ERROR;
}

int getsockname(SOCKET s, sockaddr* name, int* namelen) {
  if (!Started()) return SOCKET_ERROR;
  const int fd = Descriptor(s);
  if (fd < 0) return SOCKET_ERROR;
  bsd::Endpoint local;
  if (bsd::SockName(fd, &local) != 0) return FailFromErrno();
  return WriteEndpoint(local, name, namelen) ? 0 : SOCKET_ERROR;
}

u_long inet_addr(const char* cp) {
  std::uint32_t address = 0;
  if (cp == nullptr || !bsd::ParseIPv4(cp, &address)) return INADDR_NONE;
  return address;
}

char* inet_ntoa(in_addr in) {
  thread_local char text[16];
  try {
    const std::string formatted = bsd::FormatIPv4(in.S_un.S_addr);
    std::strncpy(text, formatted.c_str(), sizeof text - 1);
    text[sizeof text - 1] = '\0';
  } catch (const std::exception&) {
    return nullptr;
  }
  return text;
}

hostent* gethostbyname(const char* name) {
  if (!Started()) return nullptr;
  if (name == nullptr) {
    t_lastError = WSAEFAULT;
    return nullptr;
  }
  // Lives as long as the thread, and each lookup reuses it. The caller must not free the result,
  // and must copy what it needs before the next lookup.
  thread_local HostAnswer answer;
  try {
    const int error = bsd::Resolve(name, &answer.name, &answer.addresses);
    if (error != 0) {
      // Resolve already yields Winsock numbers, so no errno translation is applied.
      t_lastError = error;
      return nullptr;
    }
    answer.addressList.clear();
    // Taken by reference, because the list stores the address of each element in the vector, not
    // of a loop copy.
    for (std::uint32_t& address : answer.addresses) {
      answer.addressList.push_back(reinterpret_cast<char*>(&address));
    }
    // The list ends with a null pointer, which is how callers find its end.
    answer.addressList.push_back(nullptr);
  } catch (const std::exception&) {
    t_lastError = WSAENOBUFS;
    return nullptr;
  }
  // The pointers are set afresh on each lookup, since the string and the vectors may have moved
  // their storage.
  answer.entry.h_name = &answer.name[0];
  answer.entry.h_aliases = answer.noAliases;
  answer.entry.h_addrtype = AF_INET;
  answer.entry.h_length = 4;
  answer.entry.h_addr_list = answer.addressList.data();
  return &answer.entry;
}

u_short htons(u_short value) {
  // On a little-endian host 8080, which is 0x1F90, becomes 0x901F.
  return HostIsLittleEndian() ? static_cast<u_short>((value >> 8) | (value << 8)) : value;
}

// Swapping twice restores the value, so both directions share one function.
u_short ntohs(u_short value) { return htons(value); }

u_long htonl(u_long value) {
  if (!HostIsLittleEndian()) return value;
  // Each byte moves to its mirrored place: 0x01020304 becomes 0x04030201.
  return ((value & 0xffu) << 24) | ((value & 0xff00u) << 8) | ((value >> 8) & 0xff00u) |
         (value >> 24);
}

u_long ntohl(u_long value) { return htonl(value); }

int WSAFDIsSet(SOCKET s, fd_set* set) {
  if (set == nullptr) return 0;
  // Bounded by FdSetSize as well, so a count larger than the array does not lead past its end.
  for (u_int i = 0; i < set->fd_count && i < static_cast<u_int>(FdSetSize); ++i) {
    if (set->fd_array[i] == s) return 1;
  }
  return 0;
}

void FdSet(SOCKET s, fd_set* set) {
  // A socket already present or a full set leaves the set unchanged, with no error reported. The
  // set itself must not be null.
  if (WSAFDIsSet(s, set) != 0 || set->fd_count >= static_cast<u_int>(FdSetSize)) return;
  set->fd_array[set->fd_count++] = s;
}

}  // namespace zembrix::platform::winsock
