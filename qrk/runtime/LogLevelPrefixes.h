// The texts that open client-log lines by their level. The library's own log writers compose
// their prefixes themselves; these are offered to its users as they are.
#pragma once

#include "foundation/CVyrBSTR.h"

namespace vyrqrk {

extern const Vyr::CVyrBSTR kLogPrefixDebug;
extern const Vyr::CVyrBSTR kLogPrefixInfo;
extern const Vyr::CVyrBSTR kLogPrefixWarning;
extern const Vyr::CVyrBSTR kLogPrefixError;
extern const Vyr::CVyrBSTR kLogPrefixJavaError;
extern const Vyr::CVyrBSTR kLogPrefixServerError;
// A line of no level.
extern const Vyr::CVyrBSTR kLogPrefixNone;

}  // namespace vyrqrk
