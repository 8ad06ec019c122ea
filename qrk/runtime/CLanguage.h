// The message table of the client library: the texts that internal exceptions and the exception
// handler carry, by id.
#pragma once

#include <cstdint>

#include "platform/win32_types.h"
#include "qrk/values/QRKExport.h"

namespace vyrqrk {

class VYRQRK_EXPORT CLanguage {
 public:
  enum eLocales : std::int32_t { eEnglish = 1 };

  static constexpr std::int32_t kTextCount = 120;

  // The zero-terminated UTF-16 text of an id of the selected table; an id outside 0-119 gives
  // the text of id 0.
  static const char16_t* GetLocalizedString(int id);
  // Selects the table of a locale; false, leaving the selection alone, for a locale that has no
  // table.
  static bool SetLocale(eLocales locale);

 protected:
  CLanguage() = default;
  CLanguage(const CLanguage&) = default;
  CLanguage& operator=(const CLanguage&) = default;
  virtual ~CLanguage() = default;
};

}  // namespace vyrqrk
