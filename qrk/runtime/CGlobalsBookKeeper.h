// The process-wide holder of the empty objects that creators and getters hand out when they have
// nothing to return. Created on first use; the main object deletes it first at teardown.
#pragma once

#include "qrk/bridge/jobject.h"
#include "qrk/proxies/CTolvexBaseObject.h"

namespace vyrqrk {

class CGlobalsBookKeeper {
 public:
  static CGlobalsBookKeeper* GetInstance();
  static void DeleteInstance();

  CGlobalsBookKeeper() = default;
  CGlobalsBookKeeper(const CGlobalsBookKeeper&) = delete;
  CGlobalsBookKeeper& operator=(const CGlobalsBookKeeper&) = delete;
  virtual ~CGlobalsBookKeeper();

  const CJObjectPtr& GetEmptyObjectPtr() const { return m_emptyHandle; }
  CTolvexBaseObject& GetEmptyBaseObject() { return m_emptyBaseObject; }

 private:
  CJObjectPtr m_emptyHandle;
  CTolvexBaseObject m_emptyBaseObject;
};

}  // namespace vyrqrk
