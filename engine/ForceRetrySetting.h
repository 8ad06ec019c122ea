// The process-wide force-retry setting that every "StartJob" copies into its job, turned on at
// start-up by the environment variable "KORVANEFORCERETRY".
#pragma once

constexpr const char* kForceRetryVariable = "KORVANEFORCERETRY";

bool ProcessForceRetry();
void SetProcessForceRetry(bool on);
// Turns the setting on when the variable holds a non-zero decimal integer; otherwise leaves it.
void ApplyForceRetryVariable();
