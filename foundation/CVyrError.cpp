#include "foundation/CVyrError.h"

#include "foundation/CVyrMessageRegistry.h"

namespace Vyr {

CVyrBSTR CVyrError::GetMessage() const { return LookupErrorMessage(GetCode()); }

CVyrBSTR CVyrError::GetDescription() const { return CVyrBSTR(u"not yet implemented"); }

}  // namespace Vyr
