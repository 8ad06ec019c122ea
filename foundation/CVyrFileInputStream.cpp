#include "foundation/CVyrFileInputStream.h"

#include <cstdint>

#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrFileWin32.h"

namespace Vyr {

namespace {
constexpr std::int64_t kMaxAvailable = 0x7FFFFFFF;
// A position past the end gives a negative count; it keeps its sign when it does not fit.
constexpr std::int64_t kMinAvailable = -0x7FFFFFFF - 1;
}  // namespace

CVyrFileInputStream::CVyrFileInputStream(CVyrFileWin32* file) : m_file(file) {
  if (file == nullptr) ThrowInvalidArgument(u"pFile");
}

CVyrFileInputStream::~CVyrFileInputStream() { m_file = nullptr; }

void CVyrFileInputStream::RequireOpen() const {
  if (m_bClosed) throw CVyrStreamClosedException();
}

int CVyrFileInputStream::Read(void* pBuffer, int iBufferSize) {
  RequireOpen();
  CheckBufferArguments(pBuffer, iBufferSize);
  const std::int32_t read = m_file->Read(pBuffer, iBufferSize);
  // The stream contract ends with -1; callers loop until they see it.
  if (read == 0 && iBufferSize > 0) return -1;
  m_position += read;
  return read;
}

int CVyrFileInputStream::Available() {
  RequireOpen();
  const std::int64_t left = m_file->GetSize() - m_position;
  if (left > kMaxAvailable) return static_cast<int>(kMaxAvailable);
  return static_cast<int>(left < kMinAvailable ? kMinAvailable : left);
}

std::int64_t CVyrFileInputStream::Seek(std::int64_t distance, std::int32_t mode) {
  RequireOpen();
  m_position = m_file->Seek(distance, mode);
  return m_position;
}

}  // namespace Vyr
