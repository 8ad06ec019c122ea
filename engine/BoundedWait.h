// Waits that depend on another thread or on the plug-in, given an upper bound so that no host
// call can hang on them.
#pragma once

#include <functional>

#include "platform/win32_types.h"

// Calls done() until it holds, sleeping pollMilliseconds between calls, for at most
// limitMilliseconds of sleeping; the last result of done(). The limit counts requested sleep
// (the platform's Sleep seam), so a test that speeds the seam up speeds the limit up too.
bool PollUntil(const std::function<bool()>& done, DWORD pollMilliseconds,
               DWORD limitMilliseconds);
