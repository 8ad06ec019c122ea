#include "engine/ForceRetrySetting.h"

#include <atomic>

#include "engine/HostSettings.h"
#include "platform/environment.h"

namespace {

std::atomic<bool> g_forceRetry{false};

}  // namespace

bool ProcessForceRetry() { return g_forceRetry.load(); }

void SetProcessForceRetry(bool on) { g_forceRetry.store(on); }

void ApplyForceRetryVariable() {
  char value[256] = {};
  DWORD length = GetEnvironmentVariableA(kForceRetryVariable, value, sizeof(value));
  if (length == 0 || length >= sizeof(value)) return;
  if (DecimalValue(value) != 0) SetProcessForceRetry(true);
}
