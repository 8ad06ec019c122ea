// Lists one directory through the Win32 search functions, without "." and "..". It does not
// descend into subdirectories.
#pragma once

#include "foundation/CVyrBSTR.h"
#include "foundation/CVyrPathIteratorBase.h"
#include "platform/files.h"

namespace Vyr {

class CVyrPathIteratorWin32 : public CVyrPathIteratorBase {
 public:
  // The directory text ends with '\' and is used unchanged; the filter is appended to it.
  CVyrPathIteratorWin32(const CVyrBSTR& directory, const CVyrBSTR& filter);
  explicit CVyrPathIteratorWin32(const CVyrBSTR& directory);
  ~CVyrPathIteratorWin32() override;
  CVyrPathIteratorWin32(const CVyrPathIteratorWin32&) = delete;
  CVyrPathIteratorWin32& operator=(const CVyrPathIteratorWin32&) = delete;

  // A missing directory or no match gives an empty listing; other failures CVyrWin32Exception.
  void First() override;
  // CVyrNotInitializedException before First.
  void Next() override;
  bool IsDone() const override;
  void SetFilter(const CVyrBSTR& filter) override;
  // Null when the listing is done.
  CVyrPathBase* GetCurrent() override;

 private:
  void CloseSearch() noexcept;
  CVyrBSTR CurrentName() const;
  DWORD CurrentAttributes() const;
  void SkipDotEntries();

  bool m_done = true;
  CVyrBSTR m_directory;
  CVyrBSTR m_filter;
  WIN32_FIND_DATAA m_narrow{};
  WIN32_FIND_DATAW m_wide{};
  HANDLE m_search = INVALID_HANDLE_VALUE;
  bool m_wideInUse = true;
};

}  // namespace Vyr
