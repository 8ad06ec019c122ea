// The BSD socket calls behind platform/winsock.cpp, with fundamental types only so that the
// Winsock names and the system's never meet in one file. Every call returns -1 on failure with
// errno set, and retries what a signal interrupted (except Poll, whose caller owns the clock).
// Internal to the platform library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zembrix::platform::bsd {

// Addresses and ports are in network order throughout.
struct Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
};

enum class Option {
  kReuseAddress,
  kKeepAlive,
  kLinger,  // value: seconds, or -1 for off
  kSendBuffer,
  kReceiveBuffer,
  kSendTimeout,  // value: milliseconds, 0 for ever
  kReceiveTimeout,
  kError,  // read only: the pending errno, 0 for none
  kNoDelay,
};

// Plain data, so that arrays of it cost nothing to set up; PollEntry{} clears one.
struct PollEntry {
  int fd;
  bool wantRead;
  bool wantWrite;
  bool wantExcept;
  bool readable;
  bool writable;
  bool exceptional;
  bool invalid;
};

// An IPv4 TCP stream socket that is closed on exec and never raises SIGPIPE.
int Socket();
int Close(int fd);
// An interrupted connect is waited for until it completes, as the uninterrupted call would.
int Connect(int fd, const Endpoint& to);
int Bind(int fd, const Endpoint& at);
int Listen(int fd, int backlog);
int Accept(int fd, Endpoint* from);
long Receive(int fd, void* buffer, std::size_t length, bool peek);
long Send(int fd, const void* bytes, std::size_t length);
struct Piece {
  const void* bytes;
  std::size_t length;
};
// The pieces' bytes in order with one call.
long SendGathered(int fd, const Piece* pieces, std::size_t count);
// how: 0 receive, 1 send, 2 both.
int Shutdown(int fd, int how);
// The most entries one Poll takes: three sets of Winsock's 64 sockets.
constexpr std::size_t kMaxPollEntries = 3 * 64;

// One poll of at most kMaxPollEntries entries, without allocating; timeoutMs -1 waits for ever.
// Readable and writable include hang-up and error states; exceptional means out-of-band data.
int Poll(PollEntry* entries, std::size_t count, int timeoutMs);
int SetOption(int fd, Option option, int value);
int GetOption(int fd, Option option, int* value);
int BytesAvailable(int fd, int* count);
int SetNonBlocking(int fd, bool nonBlocking);
// Whether the descriptor is in blocking mode (false when it cannot be read).
bool IsBlocking(int fd);
int PeerName(int fd, Endpoint* peer);
int SockName(int fd, Endpoint* local);

// Dotted IPv4 text in the forms inet_aton accepts.
bool ParseIPv4(const char* text, std::uint32_t* address);
std::string FormatIPv4(std::uint32_t address);
// IPv4 addresses of a name; on failure returns the Winsock error (11001-11004), else 0.
int Resolve(const char* name, std::string* canonicalName, std::vector<std::uint32_t>* addresses);

}  // namespace zembrix::platform::bsd
