// The process-wide registry of TP value prototypes keyed by class id. Objects read from the wire
// are made by cloning the prototype of their class id.
#pragma once

#include <cstdint>

#include "transport/CVyrTPObject.h"
#include "transport/TPPrototypeMap.h"

namespace Vyr {

class CVyrTPObjectFactory {
 public:
  // Built on first use, with the built-in prototypes; lives until the process ends.
  static CVyrTPObjectFactory* GetInstance();

  // A factory of its own with the built-in prototypes (the process uses GetInstance).
  CVyrTPObjectFactory();
  virtual ~CVyrTPObjectFactory();
  CVyrTPObjectFactory(const CVyrTPObjectFactory&) = delete;
  CVyrTPObjectFactory& operator=(const CVyrTPObjectFactory&) = delete;

  // Takes ownership; an older prototype under the same class id is released. Always true.
  virtual bool Register(CVyrTPObject* prototype);
  // A clone of the prototype, owned by the caller, or null when none is registered for the id.
  virtual CVyrTPObjectPtr Create(std::uint64_t classId);
  // Releases every prototype in key order and empties the map.
  virtual void Clear();

 private:
  TPPrototypeMap<CVyrTPObject, CVyrTPObjectPtr> m_prototypes;
};

}  // namespace Vyr
