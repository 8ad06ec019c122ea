// Keeper of the client library's single main object.
#pragma once

#include <cstdint>

#include "qrk/values/CStringVariant.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class CQRKMain;

class VYRQRK_EXPORT CQRKFactory {
 public:
  // The existing main object (the arguments are then ignored), else a new one. A failed
  // creation returns null, throws nothing and appends its reason to logFile unless that is
  // empty.
  static CQRKMain* CreateQRKMain(const CStringVariant& bridgeExecutable,
                                 const CStringVariant& logFile, std::int32_t warnLevel);
  // The main object, or null when none has been created; never fails.
  static CQRKMain* GetQRKMain();
  // Deletes the main object, tearing the runtime down.
  static void InvalidateQRKMain();

  CQRKFactory() = delete;
};

}  // namespace vyrqrk
