// Zero-terminated narrow text in the system ANSI code page, owned or borrowed.
#pragma once

#include <cstdint>

namespace Vyr {

class CVyrCString {
 public:
  CVyrCString() noexcept = default;
  // Null stays null; with copy the text is stored as an owned copy, else borrowed (the caller's
  // text must outlive the object).
  CVyrCString(const char* text, bool copy);
  CVyrCString(const CVyrCString& other);
  CVyrCString(CVyrCString&& other) noexcept;
  CVyrCString& operator=(const CVyrCString& other);
  CVyrCString& operator=(CVyrCString&& other) noexcept;
  virtual ~CVyrCString();

  // Releases an owned old text and stores an owned copy (null leaves the null string).
  void Set(const char* text);
  // Takes ownership of a new[] array.
  void Adopt(char* text) noexcept;
  // 0 for a null or empty text; else a decimal parse saturating at the 64-bit limits.
  std::int64_t ToInt64() const;
  const char* GetText() const noexcept { return m_text; }
  bool OwnsText() const noexcept { return m_owns; }
  void Swap(CVyrCString& other) noexcept;

 private:
  void Release() noexcept;

  bool m_owns = true;
  char* m_text = nullptr;
};

}  // namespace Vyr
