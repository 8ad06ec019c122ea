// The listing of one directory's entries as path objects.
#pragma once

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrIterator.h"

namespace Vyr {

class CVyrPathBase;

class CVyrPathIteratorBase : public CVyrIterator {
 public:
  ~CVyrPathIteratorBase() override;
  // Takes effect at the next First.
  virtual void SetFilter(const CVyrBSTR& filter) = 0;
  // A new directory or file path of the current entry, owned by the caller; does not advance.
  virtual CVyrPathBase* GetCurrent() = 0;

 protected:
  CVyrPathIteratorBase() = default;
};

}  // namespace Vyr
