// The one place where a Winsock error number becomes an exception class.
#pragma once

#include <cstdint>

namespace Vyr {

// For the calling thread's last Winsock error, right after the failed call: 10053 and 10054
// raise CVyrSocketShutdownException, 10060 CVyrTimeoutException, any other number
// CVyrSocketException with that number as its platform code.
[[noreturn]] void RaiseSocketError();
[[noreturn]] void RaiseSocketError(std::int32_t socketError);

}  // namespace Vyr
