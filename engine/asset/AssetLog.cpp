// The formatted log lines of the asset-server operations.
#include <cstdarg>
#include <cstdio>

#include "engine/CLogger.h"
#include "engine/TranscodeController.h"

namespace {

constexpr std::size_t kLineSize = 4096;

}  // namespace

void TranscodeController::LogFormatted(int level, const char* className, const char* function,
                                       const char* format, ...) const {
  if (logger_ == nullptr) return;
  try {
    char text[kLineSize];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    logger_->Log(level, className, function, text);
  } catch (...) {
    // A line that cannot be logged (a host's callback that throws, memory running out) must not
    // end the operation that logs it, nor the lines after it.
    try {
      logger_->Log(level, className, function, "Exception occurred while processing log message");
    } catch (...) {
    }
  }
}
