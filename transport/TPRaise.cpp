#include "transport/TPRaise.h"

#include "foundation/CVyrExceptions.h"

namespace Vyr {

void RaiseTPInvalidArgument(const char16_t* argument) {
  throw CVyrInvalidArgumentException(CVyrBSTR(argument));
}

void RaiseTPException(const char16_t* argument) {
  CVyrTPException exception;
  exception.AddArg(CVyrBSTR(argument));
  throw exception;
}

void RaiseTPInvalidObject() { throw CVyrTPInvalidObjectException(); }

}  // namespace Vyr
