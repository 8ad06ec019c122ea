#include "engine/BoundedWait.h"

#include "engine/FixedFormat.h"
#include "platform/time.h"

namespace {

constexpr DWORD kStopPollMilliseconds = 50;
constexpr DWORD kStopLimitMilliseconds = 60000;

}  // namespace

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

int WaitForStop(const std::function<int()>& readState, int running,
                const std::function<void(const std::string&)>& log) {
  const bool stopped = PollUntil(
      [&] {
        const int state = readState();
        log("Waiting for stop to complete");
        return state != running;
      },
      kStopPollMilliseconds, kStopLimitMilliseconds);
  if (stopped) return 0;
  log(FormatFixed(256, "The job still runs %u s after Stop",
                  static_cast<unsigned>(kStopLimitMilliseconds / 1000)));
  return -1;
}
