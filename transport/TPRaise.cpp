#include "transport/TPRaise.h"

#include "foundation/CVyrExceptions.h"

namespace Vyr {

void RaiseTPInvalidArgument(const WCHAR* argument) {
  throw CVyrInvalidArgumentException(CVyrBSTR(argument));
}

void RaiseTPException(const WCHAR* argument) {
  CVyrTPException exception;
  exception.AddArg(CVyrBSTR(argument));
  throw exception;
}

void RaiseTPInvalidObject() { throw CVyrTPInvalidObjectException(); }

}  // namespace Vyr
