// An input stream over an open CVyrFileWin32, which it neither owns nor closes. It counts its
// position from offset 0, the position of a file opened without append.
#pragma once

#include <cstdint>

#include "foundation/CVyrInputStream.h"

namespace Vyr {

class CVyrFileWin32;

class CVyrFileInputStream : public CVyrInputStream {
 public:
  // CVyrInvalidArgumentException "pFile" for a null file.
  explicit CVyrFileInputStream(CVyrFileWin32* file);
  ~CVyrFileInputStream() override;

  // The bytes read, or -1 at the end of the file.
  int Read(void* pBuffer, int iBufferSize) override;
  // Size minus position, at most 0x7FFFFFFF.
  int Available() override;
  virtual std::int64_t Seek(std::int64_t distance, std::int32_t mode);

  std::int64_t GetPosition() const noexcept { return m_position; }

 private:
  void RequireOpen() const;

  CVyrFileWin32* m_file;
  std::int64_t m_position = 0;
};

}  // namespace Vyr
