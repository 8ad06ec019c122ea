/*
 * Walks a directory with a Win32 search handle and turns its entries into path objects. First
 * closes any earlier search, joins directory and filter into one pattern and reads the first
 * entry; Next reads on into the same find data, from which GetCurrent builds a new object. The end
 * of the listing is kept in m_done, apart from the handle, which stays open until the next First
 * or the destructor. Callers run First, then loop over IsDone, GetCurrent and Next.
 */
#include "foundation/CVyrPathIteratorWin32.h"

#include "foundation/CVyrCString.h"
#include "foundation/CVyrDirectoryPathWin32.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrFilePathWin32.h"
#include "foundation/CVyrPathWin32.h"
#include "foundation/CVyrSmartPointer.h"
#include "foundation/VyrOSVersion.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace Vyr {

namespace {

const char16_t kAllEntries[] = u"*.*";

bool IsDotName(const CVyrBSTR& name) {
  return name.Compare(u".") == 0 || name.Compare(u"..") == 0;
}

}  // namespace

CVyrPathIteratorWin32::CVyrPathIteratorWin32(const CVyrBSTR& directory, const CVyrBSTR& filter)
    : m_directory(directory), m_filter(filter) {}

CVyrPathIteratorWin32::CVyrPathIteratorWin32(const CVyrBSTR& directory)
    : CVyrPathIteratorWin32(directory, CVyrBSTR(kAllEntries)) {}

CVyrPathIteratorWin32::~CVyrPathIteratorWin32() { CloseSearch(); }

// May run with no search open: the reset handle makes a second call do nothing.
void CVyrPathIteratorWin32::CloseSearch() noexcept {
  if (m_search != INVALID_HANDLE_VALUE) FindClose(m_search);
  m_search = INVALID_HANDLE_VALUE;
}

void CVyrPathIteratorWin32::First() {
  CloseSearch();
  const CVyrBSTR pattern = m_directory + m_filter;
  // Holds for the whole search: Next, CurrentName and CurrentAttributes use it to pick the find
  // data that matches the call that opened the handle.
  m_wideInUse = IsNT();
  if (m_wideInUse) {
    // Normalised once more, so "\..\" and "\.\" steps go also from drive and UNC texts.
    CVyrNewPointer<CVyrPathBase> longForm(CVyrPathWin32::MakeLongPath(pattern));
    CVyrNewPointer<CVyrPathBase> absolute(
        CVyrPathWin32::MakeAbsolute(longForm->GetPath(), nullptr));
    m_search = FindFirstFileW(absolute->GetPath().GetText(), &m_wide);
  } else {
    m_search = FindFirstFileA(pattern.GetCString().GetText(), &m_narrow);
  }
  if (m_search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Set before the error is judged, so the listing counts as done even when First throws.
    m_done = true;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
    throw CVyrWin32Exception(static_cast<std::int32_t>(error));
  }
  m_done = false;
  // A directory that holds only "." and ".." is therefore done right after First.
  SkipDotEntries();
}

void CVyrPathIteratorWin32::Next() {
  if (m_search == INVALID_HANDLE_VALUE) throw CVyrNotInitializedException();
  const BOOL found = m_wideInUse ? FindNextFileW(m_search, &m_wide)
                                 : FindNextFileA(m_search, &m_narrow);
  if (found) return;
  const DWORD error = GetLastError();
  m_done = true;
  if (error == ERROR_NO_MORE_FILES) return;
  throw CVyrWin32Exception(static_cast<std::int32_t>(error));
}

bool CVyrPathIteratorWin32::IsDone() const { return m_done; }

void CVyrPathIteratorWin32::SetFilter(const CVyrBSTR& filter) { m_filter = filter; }

CVyrBSTR CVyrPathIteratorWin32::CurrentName() const {
  return m_wideInUse ? CVyrBSTR(zembrix::platform::AsU16(m_wide.cFileName))
                     : CVyrBSTR(m_narrow.cFileName);
}

DWORD CVyrPathIteratorWin32::CurrentAttributes() const {
  return m_wideInUse ? m_wide.dwFileAttributes : m_narrow.dwFileAttributes;
}

void CVyrPathIteratorWin32::SkipDotEntries() {
  while (!m_done && IsDotName(CurrentName())) Next();
}

CVyrPathBase* CVyrPathIteratorWin32::GetCurrent() {
  // Next does not skip, so a dot entry met later is passed over here. That can end the listing,
  // which is why the null result needs a check even after IsDone answered false.
  SkipDotEntries();
  if (m_done) return nullptr;
  const CVyrBSTR text = m_directory + CurrentName();
  // The library's allocation raises CVyrOutOfMemoryException itself.
  if ((CurrentAttributes() & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return new CVyrDirectoryPathWin32(text);
  }
  return new CVyrFilePathWin32(text);
}

}  // namespace Vyr
