#include "foundation/CVyrIterator.h"

#include "foundation/CVyrPathIteratorBase.h"

namespace Vyr {

CVyrIterator::~CVyrIterator() = default;

CVyrPathIteratorBase::~CVyrPathIteratorBase() = default;

}  // namespace Vyr
