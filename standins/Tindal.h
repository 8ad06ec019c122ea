// Stand-in for the maker's event-log library.
#pragma once

#define TINDAL_EXPORT __attribute__((visibility("default")))

TINDAL_EXPORT void SetIgnoreRegisterEventSourceErrors(bool on);
TINDAL_EXPORT bool GetIgnoreRegisterEventSourceErrors();  // recorded for tests
