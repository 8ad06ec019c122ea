#include "transport/CVyrSocketBase.h"

namespace Vyr {

CVyrSocketBase::~CVyrSocketBase() = default;

}  // namespace Vyr
