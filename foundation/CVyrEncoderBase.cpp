#include "foundation/CVyrEncoderBase.h"

namespace Vyr {

CVyrEncoderBase::~CVyrEncoderBase() = default;

}  // namespace Vyr
