#include "foundation/CVyrReadAllowance.h"

#include "foundation/CVyrInputStream.h"

namespace Vyr {

int ReadAllowance(CVyrInputStream* pStream, int iMissing, int iArrived) {
  int allowance = iArrived > kReadAllowanceStep ? iArrived : kReadAllowanceStep;
  if (allowance >= iMissing) return iMissing;
  // Only a large claim is worth asking the stream (a socket answers with a system call).
  const int available = pStream->Available();
  if (available > allowance) allowance = available;
  return allowance < iMissing ? allowance : iMissing;
}

}  // namespace Vyr
