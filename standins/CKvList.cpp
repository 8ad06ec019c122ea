#include "standins/CKvList.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<int> liveLists{0};
}  // namespace

CKvList* CKvList::New() {
  ++liveLists;
  return new CKvList();
}

void CKvList::Delete(CKvList* list) {
  if (list == nullptr) return;
  --liveLists;
  delete list;
}

int CKvList::LiveCount() { return liveLists.load(); }

void CKvList::Append(void* element) { elements_.push_back(element); }

bool CKvList::Contains(const void* element) const {
  return std::find(elements_.begin(), elements_.end(), element) != elements_.end();
}

int CKvList::Count() const { return static_cast<int>(elements_.size()); }

void* CKvList::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return elements_[static_cast<std::size_t>(index)];
}
