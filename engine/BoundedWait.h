// Waits that depend on another thread or on the plug-in, given an upper bound so that no host
// call can hang on them.
#pragma once

#include <functional>
#include <string>

#include "platform/win32_types.h"

// Calls done() until it holds, sleeping pollMilliseconds between calls, for at most
// limitMilliseconds of sleeping; the last result of done(). The limit counts requested sleep
// (the platform's Sleep seam), so a test that speeds the seam up speeds the limit up too.
bool PollUntil(const std::function<bool()>& done, DWORD pollMilliseconds,
               DWORD limitMilliseconds);

// The job object's wait once its Stop was forwarded: reads the state through readState, again
// every 50 ms for as long as it is `running`, and for at most 60 s of requested sleep; log gets
// "Waiting for stop to complete" after each reading and, at the limit, the line that says so.
// Stop's result: 0, or -1 when the job still runs at the limit (a plug-in that keeps reporting
// "running" must not hold the job mutex for ever).
int WaitForStop(const std::function<int()>& readState, int running,
                const std::function<void(const std::string&)>& log);
