/*
 * Holds one process-wide flag, initially false, in an atomic so threads need no lock.
 */
#include "standins/Tindal.h"

#include <atomic>

namespace {
std::atomic<bool> ignoreRegisterEventSourceErrors{false};
}  // namespace

void SetIgnoreRegisterEventSourceErrors(bool on) { ignoreRegisterEventSourceErrors = on; }
bool GetIgnoreRegisterEventSourceErrors() { return ignoreRegisterEventSourceErrors; }
