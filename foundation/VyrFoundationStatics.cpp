#include "foundation/VyrFoundationStatics.h"

#include "foundation/CVyrLockWin32.h"
#include "foundation/CVyrLogWin32.h"
#include "foundation/CVyrMessageRegistry.h"

namespace Vyr {

namespace {

// Members are built in declaration order and destroyed in the reverse order, which is the
// foundation's load and exit order: the log sink closes under the global lock, then the lock
// goes, then the registry.
struct FoundationStatics {
  CVyrMessageRegistry registry;
  CVyrLockWin32 globalLock;
  CVyrLogWin32 processLog;
};

FoundationStatics& Statics() {
  static FoundationStatics statics;
  return statics;
}

// Built at load time rather than on first use, so that the order holds whichever object is
// asked for first. This unit is always linked: every message lookup comes through it.
[[maybe_unused]] const bool g_loaded = (Statics(), true);

}  // namespace

const CVyrMessageRegistry& GetMessageRegistry() { return Statics().registry; }
CVyrLockWin32& GetGlobalLock() { return Statics().globalLock; }
CVyrLogWin32& GetProcessLog() { return Statics().processLog; }

}  // namespace Vyr
