// A library named as the system's WinINet, built beside its test program: what a load by the
// bare name finds first there.
#include "platform/win32_types.h"

extern "C" ZEMBRIX_EXPORT int PlantedLibrary() { return 1; }
