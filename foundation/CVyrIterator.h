// The walk of a sequence: First, then GetCurrent and Next while IsDone is false.
#pragma once

#include "foundation/CVyrLibraryObject.h"

namespace Vyr {

class CVyrIterator : public CVyrLibraryObject {
 public:
  ~CVyrIterator() override;
  // Starts, or starts again.
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool IsDone() const = 0;

 protected:
  CVyrIterator() = default;
};

}  // namespace Vyr
