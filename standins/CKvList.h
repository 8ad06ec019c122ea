// Stand-in for the core library's list object: an ordered list of element pointers that it does
// not own, made by New and freed by Delete. The number of lists alive is kept for tests.
#pragma once

#include <vector>

#include "standins/Fennick.h"

class FENNICK_EXPORT CKvList {
 public:
  static CKvList* New();
  static void Delete(CKvList* list);
  static int LiveCount();  // lists made and not deleted

  void Append(void* element);
  bool Contains(const void* element) const;
  int Count() const;
  // Null past the end.
  void* At(int index) const;

 private:
  CKvList() = default;
  ~CKvList() = default;
  std::vector<void*> elements_;
};
