#include "qrk/runtime/CQRKFactory.h"

namespace vyrqrk {

// No main object can be created yet, so every caller takes its path for a library that is not
// running.
CQRKMain* CQRKFactory::GetQRKMain() { return nullptr; }

}  // namespace vyrqrk
