#include "foundation/CVyrOutputStream.h"

#include <cstdint>

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/VyrStreamArguments.h"

namespace Vyr {

CVyrOutputStream::~CVyrOutputStream() = default;

int CVyrOutputStream::WriteString(const CVyrBSTR& s, int iIndex, int iCount) {
  if (m_bClosed) throw CVyrStreamClosedException();
  // A negative index would address units before the string.
  if (iIndex < 0) ThrowInvalidArgument(u"iIndex<0");
  const int length = s.GetLength();
  if (iIndex >= length) return 0;
  if (iCount < 0) {
    iIndex = 0;
    iCount = length;
  } else if (static_cast<std::int64_t>(iIndex) + iCount >= length) {
    iCount = length - iIndex;
  }
  return Write(s.GetText() + iIndex, iCount * 2);
}

void CVyrOutputStream::Close() { m_bClosed = true; }

void CVyrOutputStream::CheckBufferArguments(const void* pBuffer, int iBufferSize) const {
  CheckStreamBufferArguments(pBuffer, iBufferSize);
}

}  // namespace Vyr
