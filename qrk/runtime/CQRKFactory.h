// Keeper of the client library's single main object.
#pragma once

#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class CQRKMain;

class VYRQRK_EXPORT CQRKFactory {
 public:
  // The main object, or null when none has been created; never fails.
  static CQRKMain* GetQRKMain();

  CQRKFactory() = delete;
};

}  // namespace vyrqrk
