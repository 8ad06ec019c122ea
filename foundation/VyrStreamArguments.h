// Checks and raise sites that the stream classes share.
#pragma once

namespace Vyr {

// Raises the argument error CheckStreamBufferArguments found.
[[noreturn]] void ThrowBufferArgumentError(int iBufferSize);

// CVyrInvalidArgumentException "iBufferSize<0" for a negative size, "pBuffer==0" for a null
// buffer with a positive size; a null buffer with size 0 passes. Inline: it guards every value.
inline void CheckStreamBufferArguments(const void* pBuffer, int iBufferSize) {
  if (iBufferSize < 0 || (pBuffer == nullptr && iBufferSize > 0)) {
    ThrowBufferArgumentError(iBufferSize);
  }
}

// CVyrIOException whose message text and single argument are "failed writing to output stream".
[[noreturn]] void ThrowWriteFailed();

}  // namespace Vyr
