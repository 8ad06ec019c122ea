// Checks and raise sites that the stream classes share.
#pragma once

namespace Vyr {

// CVyrInvalidArgumentException "iBufferSize<0" for a negative size, "pBuffer==0" for a null
// buffer with a positive size; a null buffer with size 0 passes.
void CheckStreamBufferArguments(const void* pBuffer, int iBufferSize);

// CVyrIOException whose message text and single argument are "failed writing to output stream".
[[noreturn]] void ThrowWriteFailed();

}  // namespace Vyr
