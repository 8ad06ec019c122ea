// The process-wide map from error codes to their English texts. Built once at load time and
// read-only afterwards, so lookups need no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "foundation/CVyrBSTR.h"

namespace Vyr {

struct VyrMessageRow {
  std::int32_t code;
  const char16_t* text;
};

class CVyrMessageRegistry {
 public:
  // Filled from the built-in rows.
  CVyrMessageRegistry();
  CVyrMessageRegistry(const CVyrMessageRegistry&) = delete;
  CVyrMessageRegistry& operator=(const CVyrMessageRegistry&) = delete;

  // The text of the code, or null when it has no row.
  const char16_t* Find(std::int32_t code) const;
  std::size_t GetCount() const noexcept { return m_texts.size(); }

  // The process's registry (see VyrFoundationStatics.h for its place in the load order).
  static const CVyrMessageRegistry& Instance();

 private:
  std::map<std::int32_t, const char16_t*> m_texts;
};

// The registry text of the code, or "unknown error".
CVyrBSTR LookupErrorMessage(std::int32_t code);

}  // namespace Vyr
