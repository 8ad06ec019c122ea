// The Winsock 1.1 subset of the Win32 seam: IPv4 TCP sockets with Winsock's types, constants,
// error numbers and documented behaviour; on Windows the system's Winsock, on POSIX over BSD
// sockets. In both builds:
// - the constants (SOL_SOCKET, INVALID_SOCKET, WSAECONNRESET, ...) are global macros, as
//   Winsock's own are, so the code above uses them unqualified;
// - types and functions live in namespace zembrix::platform::winsock (using-declarations of the
//   system's on Windows), since on POSIX the C library's own headers (pulled in by the standard
//   C++ headers) already claim fd_set, timeval, u_long and select at global scope;
// - the FD_ macros are functions (FdZero, FdSet, WSAFDIsSet) for the same reason.
// On POSIX, SOCKET values are the system's descriptors, and the differences from the BSD calls
// that the code above relies on are:
// - failures report through WSAGetLastError with Winsock's numbers (10053, 10054, 10060, ...);
// - select waits with poll, so descriptors of any value work; the sets hold up to FdSetSize (64)
//   sockets, as Winsock's do, and nfds is ignored;
// - send never raises SIGPIPE in the process; a broken connection fails with WSAECONNRESET;
// - calls interrupted by a signal are retried, select with the time that is left;
// - every call before WSAStartup (or after the matching WSACleanup) fails with
//   WSANOTINITIALISED.
#pragma once

#include "platform/win32_types.h"

#if defined(_WIN32)

namespace zembrix::platform::winsock {

using ::SOCKET;
using ::u_char;
using ::u_short;
using ::u_int;
using ::u_long;
using ::in_addr;
using ::sockaddr;
using ::sockaddr_in;
using ::hostent;
using ::timeval;
using ::linger;
using ::fd_set;
using ::WSADATA;
using ::LPWSADATA;
using ::WSABUF;
using ::LPWSABUF;

using ::WSAStartup;
using ::WSACleanup;
using ::WSAGetLastError;
using ::WSASetLastError;
using ::socket;
using ::closesocket;
using ::connect;
using ::bind;
using ::listen;
using ::accept;
using ::recv;
using ::send;
using ::WSASend;
using ::shutdown;
using ::select;
using ::setsockopt;
using ::getsockopt;
using ::ioctlsocket;
using ::getpeername;
using ::getsockname;
using ::inet_addr;
using ::inet_ntoa;
using ::gethostbyname;
using ::htons;
using ::ntohs;
using ::htonl;
using ::ntohl;

constexpr int FdSetSize = FD_SETSIZE;

inline int WSAFDIsSet(SOCKET s, fd_set* set) { return ::__WSAFDIsSet(s, set); }
inline void FdZero(fd_set* set) { FD_ZERO(set); }
// Adds the socket unless it is there already or the set is full.
inline void FdSet(SOCKET s, fd_set* set) { FD_SET(s, set); }

}  // namespace zembrix::platform::winsock

#else  // POSIX

namespace zembrix::platform::winsock {

typedef UINT_PTR SOCKET;
typedef unsigned char u_char;
typedef unsigned short u_short;
typedef unsigned int u_int;
typedef std::uint32_t u_long;  // 32 bits, as on Win64

constexpr int FdSetSize = 64;

constexpr WORD MAKEWORD(int low, int high) {
  return static_cast<WORD>((low & 0xff) | ((high & 0xff) << 8));
}

struct in_addr {
  union {
    struct {
      u_char s_b1, s_b2, s_b3, s_b4;
    } S_un_b;
    u_long S_addr;
  } S_un;
};

struct sockaddr {
  u_short sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  short sin_family;
  u_short sin_port;  // network order
  struct in_addr sin_addr;  // network order
  char sin_zero[8];
};

struct hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;  // each entry points at h_length bytes in network order
};

struct timeval {
  LONG tv_sec;
  LONG tv_usec;
};

struct linger {
  u_short l_onoff;
  u_short l_linger;  // seconds
};

struct fd_set {
  u_int fd_count;
  SOCKET fd_array[FdSetSize];
};

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;
struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
};
typedef WSADATA* LPWSADATA;

// One piece of a gathered send.
struct WSABUF {
  ULONG len;
  CHAR* buf;
};
typedef WSABUF* LPWSABUF;
struct WSAOVERLAPPED;
typedef WSAOVERLAPPED* LPWSAOVERLAPPED;
typedef void (*LPWSAOVERLAPPED_COMPLETION_ROUTINE)(DWORD error, DWORD transferred,
                                                   LPWSAOVERLAPPED overlapped, DWORD flags);

// Returns 0 or the error (nothing is stored for WSAGetLastError). Versions below 1.1 are refused
// with WSAVERNOTSUPPORTED; anything higher is served as 2.2 at most. Calls are counted.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
int connect(SOCKET s, const struct sockaddr* name, int namelen);
int bind(SOCKET s, const struct sockaddr* name, int namelen);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrlen);
int recv(SOCKET s, char* buf, int len, int flags);
int send(SOCKET s, const char* buf, int len, int flags);
// The pieces in order, as one send of their bytes together: returns 0 with the count sent
// (which may be less than the total, as with send), or SOCKET_ERROR. Only the plain form: flags
// other than 0, overlapped I/O or a completion routine fail with WSAEOPNOTSUPP, more than
// kMaxSendBuffers pieces with WSAENOBUFS.
constexpr DWORD kMaxSendBuffers = 16;
int WSASend(SOCKET s, LPWSABUF buffers, DWORD bufferCount, LPDWORD bytesSent, DWORD flags,
            LPWSAOVERLAPPED overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE completion);
int shutdown(SOCKET s, int how);
// Read, write and exception sets (any may be null); timeout null waits for ever. Returns the
// number of sockets ready, 0 on time-out, SOCKET_ERROR on failure (WSAEINVAL when every set is
// empty). A reset or closed connection is readable and writable; the exception set reports
// out-of-band data.
int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds,
           const struct timeval* timeout);
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
int ioctlsocket(SOCKET s, LONG cmd, u_long* argp);
int getpeername(SOCKET s, struct sockaddr* name, int* namelen);
int getsockname(SOCKET s, struct sockaddr* name, int* namelen);

// Dotted IPv4 text (the inet_aton forms) -> address in network order, or INADDR_NONE.
u_long inet_addr(const char* cp);
// Dotted text in a per-thread buffer, valid until the thread's next call.
char* inet_ntoa(struct in_addr in);
// IPv4 addresses of the name in a per-thread answer, valid until the thread's next call; null
// with WSAHOST_NOT_FOUND, WSATRY_AGAIN, WSANO_RECOVERY or WSANO_DATA.
struct hostent* gethostbyname(const char* name);

u_short htons(u_short value);
u_short ntohs(u_short value);
u_long htonl(u_long value);
u_long ntohl(u_long value);

int WSAFDIsSet(SOCKET s, fd_set* set);
inline void FdZero(fd_set* set) { set->fd_count = 0; }
// Adds the socket unless it is there already or the set is full, as FD_SET does.
void FdSet(SOCKET s, fd_set* set);

}  // namespace zembrix::platform::winsock

namespace zembrix::platform {

// errno -> Winsock error number, as Winsock reports the same failure. Unknown values give
// WSASYSCALLFAILURE so that no failure ever reads as success.
int WsaErrorFromErrno(int err);

}  // namespace zembrix::platform

// Winsock's constants, global as on Windows.
#define INVALID_SOCKET (~static_cast<::zembrix::platform::winsock::SOCKET>(0))
#define SOCKET_ERROR (-1)
#define AF_INET 2
#define SOCK_STREAM 1
#define IPPROTO_TCP 6
#define INADDR_ANY static_cast<::zembrix::platform::winsock::u_long>(0x00000000u)
#define INADDR_LOOPBACK static_cast<::zembrix::platform::winsock::u_long>(0x7f000001u)
#define INADDR_NONE static_cast<::zembrix::platform::winsock::u_long>(0xffffffffu)
#define SOL_SOCKET 0xffff
#define SO_REUSEADDR 0x0004
#define SO_KEEPALIVE 0x0008
#define SO_LINGER 0x0080
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002
#define SO_SNDTIMEO 0x1005  // DWORD milliseconds; 0 waits for ever
#define SO_RCVTIMEO 0x1006
#define SO_ERROR 0x1007
#define TCP_NODELAY 0x0001
#define FIONREAD static_cast<LONG>(0x4004667Fu)
#define FIONBIO static_cast<LONG>(0x8004667Eu)
#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2
#define MSG_PEEK 0x2
// Winsock error numbers.
#define WSABASEERR 10000
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEDESTADDRREQ 10039
#define WSAEMSGSIZE 10040
#define WSAEPROTOTYPE 10041
#define WSAENOPROTOOPT 10042
#define WSAEPROTONOSUPPORT 10043
#define WSAESOCKTNOSUPPORT 10044
#define WSAEOPNOTSUPP 10045
#define WSAEPFNOSUPPORT 10046
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAENETRESET 10052
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETOOMANYREFS 10059
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAELOOP 10062
#define WSAENAMETOOLONG 10063
#define WSAEHOSTDOWN 10064
#define WSAEHOSTUNREACH 10065
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSASYSCALLFAILURE 10107
#define WSAHOST_NOT_FOUND 11001
#define WSATRY_AGAIN 11002
#define WSANO_RECOVERY 11003
#define WSANO_DATA 11004

#endif  // POSIX
