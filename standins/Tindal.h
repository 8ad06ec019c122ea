// Stand-in for the maker's event-log library.
#pragma once

#include "platform/export.h"

#if defined(Tindal_EXPORTS)
#define TINDAL_EXPORT ZEMBRIX_DLL_EXPORT
#else
#define TINDAL_EXPORT ZEMBRIX_DLL_IMPORT
#endif

TINDAL_EXPORT void SetIgnoreRegisterEventSourceErrors(bool on);
TINDAL_EXPORT bool GetIgnoreRegisterEventSourceErrors();  // recorded for tests
