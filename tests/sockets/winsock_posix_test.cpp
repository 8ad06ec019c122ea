// What only the POSIX layer's Winsock does: errno values mapped to the Winsock numbers Windows
// reports for the same failure.
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/winsock.h"

namespace {

TEST(WinsockErrors, ErrnoTableGivesWinsockNumbers) {
  struct Row {
    int err;
    int wsa;
  };
  const Row rows[] = {
      {EINTR, 10004},        {EACCES, 10013},       {EFAULT, 10014},
      {EINVAL, 10022},       {EMFILE, 10024},       {EAGAIN, 10035},
      {EINPROGRESS, 10036},  {EALREADY, 10037},     {ENOTSOCK, 10038},
      {EBADF, 10038},        {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},
      {EPROTOTYPE, 10041},   {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043},
      {EOPNOTSUPP, 10045},   {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048},
      {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},    {ENETUNREACH, 10051},
      {ENETRESET, 10052},    {ECONNABORTED, 10053}, {ECONNRESET, 10054},
      {EPIPE, 10054},        {ENOBUFS, 10055},      {EISCONN, 10056},
      {ENOTCONN, 10057},     {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061},
      {ELOOP, 10062},        {ENAMETOOLONG, 10063}, {EHOSTUNREACH, 10065},
      {0, 10107},            {ENOENT, 10107},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.wsa, zembrix::platform::WsaErrorFromErrno(row.err)) << "errno " << row.err;
  }
}

// Only the plain form of a gathered send is served; the rest fails as unsupported.
TEST(WinsockGatheredSend, RefusesWhatThePosixLayerDoesNotServe) {
  namespace ws = zembrix::platform::winsock;
  ws::WSADATA data;
  ASSERT_EQ(0, ws::WSAStartup(ws::MAKEWORD(2, 2), &data));
  const ws::SOCKET s = ws::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  char byte = 'x';
  ws::WSABUF one = {1, &byte};
  ws::WSABUF many[ws::kMaxSendBuffers + 1];
  for (ws::WSABUF& piece : many) piece = one;
  ws::WSABUF nullPiece = {1, nullptr};
  DWORD sent = 0;
  struct Row {
    const char* name;
    ws::LPWSABUF buffers;
    DWORD count;
    LPDWORD sent;
    DWORD flags;
    int error;
  };
  const Row rows[] = {
      {"flags", &one, 1, &sent, 1, WSAEOPNOTSUPP},
      {"no count", &one, 1, nullptr, 0, WSAEFAULT},
      {"no buffers", nullptr, 1, &sent, 0, WSAEFAULT},
      {"a piece without bytes", &nullPiece, 1, &sent, 0, WSAEFAULT},
      {"too many pieces", many, ws::kMaxSendBuffers + 1, &sent, 0, WSAENOBUFS},
  };
  for (const Row& row : rows) {
    ws::WSASetLastError(0);
    EXPECT_EQ(SOCKET_ERROR, ws::WSASend(s, row.buffers, row.count, row.sent, row.flags, nullptr,
                                        nullptr))
        << row.name;
    EXPECT_EQ(row.error, ws::WSAGetLastError()) << row.name;
  }
  ws::closesocket(s);
  ws::WSACleanup();
}

}  // namespace
