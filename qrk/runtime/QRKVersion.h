// What the client library says of itself, and the bridge versions it accepts besides its own.
#pragma once

#include <vector>

#include "qrk/values/CStringVariant.h"

namespace vyrqrk {

inline constexpr char kQRKVersion[] = "5.0.0.0";
inline constexpr char kQRKProductVersion[] = "3.0.5.38705";
inline constexpr char kQRKProductName[] = "Guildhall";

// The further accepted bridge versions, process-wide, in the order added.
void AddSupportedTolvexVersion(const CStringVariant& version);
std::vector<CStringVariant> SupportedTolvexVersions();
void ClearSupportedTolvexVersions();

}  // namespace vyrqrk
