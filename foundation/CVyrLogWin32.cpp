#include "foundation/CVyrLogWin32.h"

#include "foundation/CVyrAutoLock.h"
#include "foundation/CVyrLockWin32.h"
#include "foundation/VyrFoundationStatics.h"

namespace Vyr {

namespace {

// The one process-wide log stream; constant-initialised, so it exists before any static.
std::FILE* g_logStream = nullptr;

}  // namespace

CVyrLogWin32::~CVyrLogWin32() {
  try {
    CVyrAutoLock guard(&GetGlobalLock());
    Close();
  } catch (...) {
    // The lock could not be had: the stream stays open rather than the process ending here.
  }
}

bool CVyrLogWin32::Flush() { return g_logStream == nullptr || std::fflush(g_logStream) == 0; }

bool CVyrLogWin32::Close() {
  if (g_logStream != nullptr) {
    std::fflush(g_logStream);
    std::fclose(g_logStream);
    g_logStream = nullptr;
  }
  return true;
}

void CVyrLogWin32::Attach(std::FILE* stream) {
  if (g_logStream != nullptr && g_logStream != stream) std::fclose(g_logStream);
  g_logStream = stream;
}

bool CVyrLogWin32::IsOpen() { return g_logStream != nullptr; }

}  // namespace Vyr
