#include "transport/CVyrSocketInitWin32.h"

#include "foundation/CVyrExceptions.h"
#include "platform/winsock.h"

namespace Vyr {

namespace ws = zembrix::platform::winsock;

namespace {
constexpr WORD kWinsockVersion = 0x0101;
}  // namespace

CVyrSocketInitBase::~CVyrSocketInitBase() = default;

CVyrSocketInitWin32::CVyrSocketInitWin32() {
  ws::WSADATA data;
  const int error = ws::WSAStartup(kWinsockVersion, &data);
  if (error != 0) throw CVyrSocketInitException(error);
  m_bStarted = true;
}

CVyrSocketInitWin32::~CVyrSocketInitWin32() {
  if (m_bStarted) ws::WSACleanup();
}

}  // namespace Vyr
