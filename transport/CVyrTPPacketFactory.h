// The process-wide registry of packet prototypes keyed by class id; a received packet is made by
// cloning the prototype of the class id in its header.
#pragma once

#include <cstdint>

#include "transport/CVyrTPPacket.h"
#include "transport/TPPrototypeMap.h"

namespace Vyr {

class CVyrTPPacketFactory {
 public:
  // Built on first use with the command and command-response prototypes; lives until the
  // process ends.
  static CVyrTPPacketFactory* GetInstance();

  CVyrTPPacketFactory();
  virtual ~CVyrTPPacketFactory();
  CVyrTPPacketFactory(const CVyrTPPacketFactory&) = delete;
  CVyrTPPacketFactory& operator=(const CVyrTPPacketFactory&) = delete;

  // Takes ownership; an older prototype under the same id is released. Always true.
  virtual bool Register(CVyrTPPacket* prototype);
  // A clone owned by the caller, or null when no prototype is registered for the id.
  virtual CVyrTPPacketPtr Create(std::uint64_t classId);
  virtual void Clear();

 private:
  TPPrototypeMap<CVyrTPPacket, CVyrTPPacketPtr> m_prototypes;
};

}  // namespace Vyr
