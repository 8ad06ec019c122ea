// The foundation's static objects, built at load time in this order, each destroyed in the
// reverse order at exit: the message registry, the global lock, the process log sink. The global
// lock serves only the log sink, which takes it at exit.
#pragma once

namespace Vyr {

class CVyrLockWin32;
class CVyrLogWin32;
class CVyrMessageRegistry;

const CVyrMessageRegistry& GetMessageRegistry();
CVyrLockWin32& GetGlobalLock();
CVyrLogWin32& GetProcessLog();

}  // namespace Vyr
