#include "transport/SocketRaise.h"

#include "foundation/CVyrExceptions.h"
#include "platform/winsock.h"

namespace Vyr {

namespace ws = zembrix::platform::winsock;

void RaiseSocketError() { RaiseSocketError(ws::WSAGetLastError()); }

void RaiseSocketError(std::int32_t socketError) {
  if (socketError == WSAECONNABORTED || socketError == WSAECONNRESET) {
    throw CVyrSocketShutdownException(socketError);
  }
  if (socketError == WSAETIMEDOUT) throw CVyrTimeoutException();
  throw CVyrSocketException(socketError);
}

}  // namespace Vyr
