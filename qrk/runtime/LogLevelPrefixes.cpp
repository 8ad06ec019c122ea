#include "qrk/runtime/LogLevelPrefixes.h"

namespace vyrqrk {

const Vyr::CVyrBSTR kLogPrefixDebug(u"[QRK DEBUG");
const Vyr::CVyrBSTR kLogPrefixInfo(u"[QRK INFO");
const Vyr::CVyrBSTR kLogPrefixWarning(u"[QRK WARNING");
const Vyr::CVyrBSTR kLogPrefixError(u"[QRK ERROR");
const Vyr::CVyrBSTR kLogPrefixJavaError(u"[JAVA ERROR");
const Vyr::CVyrBSTR kLogPrefixServerError(u"[SERVER ERROR");
const Vyr::CVyrBSTR kLogPrefixNone(u"");

}  // namespace vyrqrk
