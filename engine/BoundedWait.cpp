#include "engine/BoundedWait.h"

#include "platform/time.h"

bool PollUntil(const std::function<bool()>& done, DWORD pollMilliseconds,
               DWORD limitMilliseconds) {
  unsigned long long slept = 0;
  for (;;) {
    if (done()) return true;
    if (slept >= limitMilliseconds) return false;
    Sleep(pollMilliseconds);
    slept += pollMilliseconds;
  }
}
