// The key that the bridge is given with every already-encrypted password. It is a setting of
// ours rather than a text built into the library: the environment variable
// ZEMBRIX_QRK_PASSWORD_KEY, "tazelqor" when it is unset or empty.
#pragma once

#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

inline constexpr char16_t kPasswordKeyVariable[] = u"ZEMBRIX_QRK_PASSWORD_KEY";
inline constexpr char kDefaultPasswordKey[] = "tazelqor";

// The setting as it is now.
CStringVariant ReadPasswordKeySetting();
// The setting as read on the first use in the process.
const CStringVariant& PasswordKey();

}  // namespace vyrqrk
