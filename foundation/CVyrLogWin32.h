// The process log sink: one process-wide log stream, empty at start. Nothing in the system opens
// it; the sink's operations act only when one is attached.
#pragma once

#include <cstdio>

#include "foundation/CVyrLibraryObject.h"

namespace Vyr {

class CVyrLogBase : public CVyrLibraryObject {
 public:
  virtual bool Flush() = 0;
  virtual bool Close() = 0;
};

class CVyrLogWin32 : public CVyrLogBase {
 public:
  CVyrLogWin32() = default;
  CVyrLogWin32(const CVyrLogWin32&) = delete;
  CVyrLogWin32& operator=(const CVyrLogWin32&) = delete;
  // Closes the log stream under the foundation's global lock.
  ~CVyrLogWin32() override;

  // Flushes an open stream and reports whether that worked; true without one.
  bool Flush() override;
  // Flushes, closes and forgets an open stream; always true.
  bool Close() override;

  // Hands the process log an open stream (closed with fclose by Close); a previous one is closed.
  static void Attach(std::FILE* stream);
  static bool IsOpen();
};

}  // namespace Vyr
