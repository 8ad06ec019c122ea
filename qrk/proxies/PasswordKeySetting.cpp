#include "qrk/proxies/PasswordKeySetting.h"

#include "foundation/CVyrBSTR.h"
#include "foundation/VyrSystemServices.h"

namespace vyrqrk {

CStringVariant ReadPasswordKeySetting() {
  const Vyr::CVyrBSTR value = Vyr::GetEnv(Vyr::CVyrBSTR(kPasswordKeyVariable));
  if (value.IsEmpty()) return CStringVariant(kDefaultPasswordKey);
  return CStringVariant(value.GetText());
}

const CStringVariant& PasswordKey() {
  static const CStringVariant key = ReadPasswordKeySetting();
  return key;
}

}  // namespace vyrqrk
