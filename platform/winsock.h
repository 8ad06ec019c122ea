// The Winsock 1.1 subset of the Win32 seam: IPv4 TCP sockets with Winsock's types, constants,
// error numbers and documented behaviour, over BSD sockets. SOCKET values are the system's
// descriptors. Differences from the BSD calls that the code above relies on:
// - failures report through WSAGetLastError with Winsock's numbers (10053, 10054, 10060, ...);
// - select waits with poll, so descriptors of any value work; the sets hold up to FdSetSize (64)
//   sockets, as Winsock's do, and nfds is ignored;
// - send never raises SIGPIPE in the process; a broken connection fails with WSAECONNRESET;
// - calls interrupted by a signal are retried, select with the time that is left;
// - every call before WSAStartup (or after the matching WSACleanup) fails with
//   WSANOTINITIALISED.
// The names live in namespace zembrix::platform::winsock, since the C library's own headers
// (pulled in by the standard C++ headers) already claim fd_set, timeval, u_long and select at
// global scope; a Windows build fills the namespace with using-declarations of the real API.
// The FD_ macros are functions here (FdZero, FdSet, WSAFDIsSet) for the same reason.
#pragma once

#include "platform/win32_types.h"

namespace zembrix::platform::winsock {

typedef UINT_PTR SOCKET;
typedef unsigned char u_char;
typedef unsigned short u_short;
typedef unsigned int u_int;
typedef std::uint32_t u_long;  // 32 bits, as on Win64

constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
constexpr int SOCKET_ERROR = -1;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int IPPROTO_TCP = 6;
constexpr u_long INADDR_ANY = 0x00000000u;
constexpr u_long INADDR_LOOPBACK = 0x7f000001u;
constexpr u_long INADDR_NONE = 0xffffffffu;

constexpr int SOL_SOCKET = 0xffff;
constexpr int SO_REUSEADDR = 0x0004;
constexpr int SO_KEEPALIVE = 0x0008;
constexpr int SO_LINGER = 0x0080;
constexpr int SO_SNDBUF = 0x1001;
constexpr int SO_RCVBUF = 0x1002;
constexpr int SO_SNDTIMEO = 0x1005;  // DWORD milliseconds; 0 waits for ever
constexpr int SO_RCVTIMEO = 0x1006;
constexpr int SO_ERROR = 0x1007;
constexpr int TCP_NODELAY = 0x0001;

constexpr LONG FIONREAD = static_cast<LONG>(0x4004667Fu);
constexpr LONG FIONBIO = static_cast<LONG>(0x8004667Eu);

constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

constexpr int MSG_PEEK = 0x2;

constexpr int FdSetSize = 64;

// Winsock error numbers.
constexpr int WSABASEERR = 10000;
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETOOMANYREFS = 10059;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAELOOP = 10062;
constexpr int WSAENAMETOOLONG = 10063;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSASYSCALLFAILURE = 10107;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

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
