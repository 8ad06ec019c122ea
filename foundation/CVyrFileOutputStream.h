// An output stream over an open CVyrFileWin32, which it neither owns nor closes.
#pragma once

#include <cstdint>

#include "foundation/CVyrOutputStream.h"

namespace Vyr {

class CVyrBSTR;
class CVyrFileWin32;

class CVyrFileOutputStream : public CVyrOutputStream {
 public:
  // CVyrInvalidArgumentException "pFile" for a null file.
  explicit CVyrFileOutputStream(CVyrFileWin32* file);
  ~CVyrFileOutputStream() override;

  int Write(const void* pBuffer, int iBufferSize) override;
  void Flush() override;
  // Flushes the file, then closes the stream; the file stays open.
  void Close() override;
  virtual std::int64_t Seek(std::int64_t distance, std::int32_t mode);
  // The text and one line feed as raw host-order UTF-16 units in one write; the bytes written.
  virtual std::int32_t WriteLine(const CVyrBSTR& text);

 private:
  void RequireOpen() const;

  CVyrFileWin32* m_file;
};

}  // namespace Vyr
