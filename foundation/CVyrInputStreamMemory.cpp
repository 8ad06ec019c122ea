#include "foundation/CVyrInputStreamMemory.h"

#include <cstring>

#include "foundation/CVyrExceptions.h"
#include "foundation/VyrStreamArguments.h"

namespace Vyr {

CVyrInputStreamMemory::CVyrInputStreamMemory(const void* pAddress, int iSize)
    : m_pAddress(static_cast<const unsigned char*>(pAddress)),
      m_pPosition(static_cast<const unsigned char*>(pAddress)),
      m_iSize(iSize) {
  if (pAddress == nullptr) ThrowInvalidArgument(u"pAddress");
}

CVyrInputStreamMemory::~CVyrInputStreamMemory() {
  m_pAddress = nullptr;
  m_pPosition = nullptr;
}

int CVyrInputStreamMemory::Read(void* pBuffer, int iBufferSize) {
  if (m_bClosed) throw CVyrStreamClosedException();
  CheckBufferArguments(pBuffer, iBufferSize);
  const int available = Available();
  const int n = iBufferSize < available ? iBufferSize : available;
  if (n < 1) return -1;
  std::memcpy(pBuffer, m_pPosition, static_cast<std::size_t>(n));
  m_pPosition += n;
  return n;
}

int CVyrInputStreamMemory::Available() {
  if (m_bClosed) throw CVyrStreamClosedException();
  return m_iSize - static_cast<int>(m_pPosition - m_pAddress);
}

}  // namespace Vyr
