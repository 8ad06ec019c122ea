// Attribute words and marks, file times with the correction for volumes that keep local times,
// and Touch.
#include "foundation/CVyrCString.h"
#include "foundation/CVyrExceptions.h"
#include "foundation/CVyrPathWin32.h"
#include "foundation/CVyrReadOnlyGuard.h"
#include "foundation/VyrOSVersion.h"
#include "foundation/VyrPathCalls.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/files_more.h"
#include "platform/handles.h"
#include "platform/time.h"

namespace Vyr {

using path_calls::FromFileTime;
using path_calls::LongText;
using path_calls::ThrowWin32;
using path_calls::ToFileTime;

namespace {

// One hour in the 100-nanosecond units of FILETIME: 3600 seconds times 10,000,000.
constexpr std::uint64_t kOneHour = 36000000000ull;
constexpr DWORD kFileSystemNameSize = 32;

// The library's flags and the Win32 attribute each stands for.
struct AttributeRow {
  std::uint32_t flag;
  DWORD win32;
};
// GetAttributes and SetAttributes both walk this table, so they translate the same marks in both
// directions. The directory and file flags have no row because they come from the kind of the path
// object.
constexpr AttributeRow kAttributeRows[] = {
    {ePathAttrReadOnly, FILE_ATTRIBUTE_READONLY},     {ePathAttrHidden, FILE_ATTRIBUTE_HIDDEN},
    {ePathAttrCompressed, FILE_ATTRIBUTE_COMPRESSED}, {ePathAttrArchive, FILE_ATTRIBUTE_ARCHIVE},
    {ePathAttrSystem, FILE_ATTRIBUTE_SYSTEM},
};

// File systems that keep their times in UTC, by the first four characters of their name.
const char16_t* const kUtcFileSystems[] = {u"NTFS", u"HPFS", u"OWFS"};

// Both tables describe a common year; the functions below add the leap day themselves.
constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Counts from 0: 1 March is 59 + 0 + 1 - 1 = 59 in a common year and 60 in a leap year.
int DayOfYear(int month, int day, bool leap) {
  return kDaysBefore[month - 1] + (leap && month > 2 ? 1 : 0) + day - 1;
}

// Day of the year of a transition rule (the n-th, 5 = last, weekday of a month), given the
// weekday of a known day of the same year.
int TransitionDay(const SYSTEMTIME& rule, bool leap, int knownDay, int knownWeekday) {
  const int month = rule.wMonth;
  const int first = DayOfYear(month, 1, leap);
  // Steps back from the known day to the first of the month. Adding 7 is needed because % keeps
  // the sign: for day 100 with weekday 3 and a first of the month on day 59, 3 - 41 = -38 leaves
  // -3, which becomes 4.
  const int firstWeekday = ((knownWeekday - (knownDay - first)) % 7 + 7) % 7;
  const int monthDays = kDaysIn[month - 1] + (leap && month == 2 ? 1 : 0);
  // For the last Sunday (wDay 5, weekday 0) of a 31-day month that starts on a Tuesday, the offset
  // is 28 + 5 = 33. That lies past the month, so one week comes off and 26 remains, the 27th. If
  // the month starts on a Friday, 28 + 2 = 30 already fits.
  int offset = 7 * (rule.wDay - 1) + ((rule.wDayOfWeek - firstWeekday) % 7 + 7) % 7;
  if (offset >= monthDays) offset -= 7;
  return first + offset;
}

// Keeps bad rules away from the month tables, where month 0 would give index -1. In such a rule
// wDay is the week within the month, hence 1 to 5.
bool IsValidRule(const SYSTEMTIME& rule) {
  return rule.wMonth >= 1 && rule.wMonth <= 12 && rule.wDay >= 1 && rule.wDay <= 5 &&
         rule.wDayOfWeek <= 6;
}

// The handle is returned unchecked, with the last error beside it; the callers test the handle
// first and read the error only when the open failed.
HANDLE CreateByRule(const CVyrBSTR& path, DWORD access, DWORD share, DWORD disposition,
                    DWORD flags, DWORD* error) {
  HANDLE handle;
  if (IsNT()) {
    handle = CreateFileW(LongText(path).GetText(), access, share, nullptr, disposition, flags,
                         nullptr);
  } else {
    handle = CreateFileA(path.GetCString().GetText(), access, share, nullptr, disposition, flags,
                         nullptr);
  }
  *error = GetLastError();
  return handle;
}

}  // namespace

// Replaces the whole attribute word, so a caller that changes one mark has to start from the word
// as it stands, as SetHidden and SetReadOnly do.
void CVyrPathWin32::SetWin32Attributes(std::uint32_t attributes) {
  BOOL ok;
  if (UseWideCalls()) {
    ok = SetFileAttributesW(LongText(GetPath()).GetText(), attributes);
  } else {
    ok = SetFileAttributesA(GetPath().GetCString().GetText(), attributes);
  }
  if (ok) return;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) throw CVyrFileNotFoundException(GetPath());
  ThrowWin32(error);
}

namespace {

// Sets or clears one bit of the word read; "normal" only ever stands alone.
std::uint32_t WithBit(std::uint32_t word, std::uint32_t bit, bool on) {
  word = on ? (word | bit) : (word & ~bit);
  // A plain file may read as 0x80, normal. Setting hidden, 0x02, gives 0x82, and dropping the
  // normal bit leaves 0x02.
  if (word != FILE_ATTRIBUTE_NORMAL) word &= ~FILE_ATTRIBUTE_NORMAL;
  return word;
}

}  // namespace

void CVyrPathWin32::SetHidden(bool hidden) {
  SetWin32Attributes(WithBit(GetWin32Attributes(), FILE_ATTRIBUTE_HIDDEN, hidden));
}

void CVyrPathWin32::SetReadOnly(bool readOnly) {
  SetWin32Attributes(WithBit(GetWin32Attributes(), FILE_ATTRIBUTE_READONLY, readOnly));
}

// Nothing is cached: this test, IsReadOnly and IsCompressed each query the file system again and
// raise when the query fails.
bool CVyrPathWin32::IsHidden() const { return (GetWin32Attributes() & FILE_ATTRIBUTE_HIDDEN) != 0; }

bool CVyrPathWin32::IsReadOnly() const {
  return (GetWin32Attributes() & FILE_ATTRIBUTE_READONLY) != 0;
}

// Looks at the read-only mark alone; access rights play no part.
bool CVyrPathWin32::IsWritable() const { return !IsReadOnly(); }

bool CVyrPathWin32::IsCompressed() const {
  return (GetWin32Attributes() & FILE_ATTRIBUTE_COMPRESSED) != 0;
}

std::uint32_t CVyrPathWin32::GetAttributes() const {
  const std::uint32_t win32 = GetWin32Attributes();
  // The kind comes from this object, not from the word read. A file whose word is 0x21, read-only
  // and archive, gives 0x02 | 0x04 | 0x20 = 0x26.
  std::uint32_t flags = IsDirectory() ? ePathAttrDirectory : ePathAttrFile;
  for (const AttributeRow& row : kAttributeRows) {
    if ((win32 & row.win32) != 0) flags |= row.flag;
  }
  return flags;
}

// Builds the word from nothing, so a mark that is absent from flags is left out of the new word.
// The directory and file flags are ignored, which lets a result of GetAttributes be passed back
// in.
void CVyrPathWin32::SetAttributes(std::uint32_t flags) {
  std::uint32_t win32 = 0;
  for (const AttributeRow& row : kAttributeRows) {
    if ((flags & row.flag) != 0) win32 |= row.win32;
  }
  SetWin32Attributes(win32);
}

void CVyrPathWin32::GetTimesAt(const CVyrBSTR& path, std::uint64_t& creation,
                               std::uint64_t& lastWrite, std::uint64_t& lastAccess) {
  if (path.IsEmpty()) throw CVyrInvalidPathException(path);
  CVyrBSTR entry(path);
  const char16_t last = entry.GetAt(entry.GetLength() - 1);
  // FindFirstFile does not accept a name that ends with a separator, so "C:\dir\" is looked up as
  // "C:\dir". A lone "\" becomes empty and raises below.
  if (last == u'\\' || last == u'/') entry = entry.Left(entry.GetLength() - 1);
  if (entry.IsEmpty()) throw CVyrInvalidPathException(path);

  FILETIME created{};
  FILETIME accessed{};
  FILETIME written{};
  HANDLE find;
  // The search result carries the times itself, so the entry is never opened and another program's
  // lock on it does not get in the way.
  if (UseWideCalls()) {
    WIN32_FIND_DATAW data{};
    find = FindFirstFileW(LongText(entry).GetText(), &data);
    created = data.ftCreationTime;
    accessed = data.ftLastAccessTime;
    written = data.ftLastWriteTime;
  } else {
    WIN32_FIND_DATAA data{};
    find = FindFirstFileA(entry.GetCString().GetText(), &data);
    created = data.ftCreationTime;
    accessed = data.ftLastAccessTime;
    written = data.ftLastWriteTime;
  }
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      throw CVyrPathNotFoundException(entry);
    }
    if (error == ERROR_ACCESS_DENIED) throw CVyrAccessDeniedException();
    ThrowWin32(error);
  }
  FindClose(find);
  creation = FromFileTime(created);
  lastAccess = FromFileTime(accessed);
  // Only the last-write time is corrected for the volume; the other two are passed on as the
  // search gave them.
  lastWrite = FromVolumeTime(entry, FromFileTime(written));
}

void CVyrPathWin32::SetTimesAt(const CVyrBSTR& path, const std::uint64_t* creation,
                               const std::uint64_t* lastWrite, const std::uint64_t* lastAccess) {
  // Has to come before the open, since a read-only file cannot be opened for writing. It lives
  // until the function is left, by which time the handle is closed, also when an exception is
  // thrown.
  CVyrReadOnlyGuard guard(path);
  DWORD error = ERROR_SUCCESS;
  HANDLE handle =
      CreateByRule(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, 0, &error);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      throw CVyrPathNotFoundException(path);
    }
    if (error == ERROR_ACCESS_DENIED) throw CVyrAccessDeniedException();
    ThrowWin32(error);
  }
  FILETIME created{};
  FILETIME written{};
  FILETIME accessed{};
  if (creation != nullptr) created = ToFileTime(*creation);
  if (lastAccess != nullptr) accessed = ToFileTime(*lastAccess);
  try {
    // ToVolumeTime queries the volume and works with strings, so it may throw; the plain handle
    // has no owner and must be closed by hand before the exception goes on.
    if (lastWrite != nullptr) written = ToFileTime(ToVolumeTime(path, *lastWrite));
  } catch (...) {
    CloseHandle(handle);
    throw;
  }
  // SetFileTime takes creation, access and write in that order, unlike this method's own
  // parameters. A null pointer keeps the time on disk.
  const BOOL ok = SetFileTime(handle, creation != nullptr ? &created : nullptr,
                              lastAccess != nullptr ? &accessed : nullptr,
                              lastWrite != nullptr ? &written : nullptr);
  // Saved before CloseHandle, which could replace the last error.
  error = GetLastError();
  CloseHandle(handle);
  if (!ok) ThrowWin32(error);
}

// This getter and the next two each fetch all three times and drop two; a caller that wants
// several gets them from one lookup with GetTimes.
std::uint64_t CVyrPathWin32::GetLastAccessTime() const {
  std::uint64_t creation, lastWrite, lastAccess;
  GetTimesAt(GetPath(), creation, lastWrite, lastAccess);
  return lastAccess;
}

std::uint64_t CVyrPathWin32::GetLastWriteTime() const {
  std::uint64_t creation, lastWrite, lastAccess;
  GetTimesAt(GetPath(), creation, lastWrite, lastAccess);
  return lastWrite;
}

std::uint64_t CVyrPathWin32::GetCreationTime() const {
  std::uint64_t creation, lastWrite, lastAccess;
  GetTimesAt(GetPath(), creation, lastWrite, lastAccess);
  return creation;
}

void CVyrPathWin32::GetTimes(std::uint64_t& creation, std::uint64_t& lastWrite,
                             std::uint64_t& lastAccess) const {
  GetTimesAt(GetPath(), creation, lastWrite, lastAccess);
}

void CVyrPathWin32::SetLastAccessTime(std::uint64_t time) {
  SetTimesAt(GetPath(), nullptr, nullptr, &time);
}

void CVyrPathWin32::SetLastWriteTime(std::uint64_t time) {
  SetTimesAt(GetPath(), nullptr, &time, nullptr);
}

void CVyrPathWin32::SetCreationTime(std::uint64_t time) {
  SetTimesAt(GetPath(), &time, nullptr, nullptr);
}

void CVyrPathWin32::SetTimes(const std::uint64_t* creation, const std::uint64_t* lastWrite,
                             const std::uint64_t* lastAccess) {
  SetTimesAt(GetPath(), creation, lastWrite, lastAccess);
}

void CVyrPathWin32::Touch() {
  DWORD error = ERROR_SUCCESS;
  // Opened without the read-only guard of SetTimesAt, so a read-only file fails here and raises.
  HANDLE handle = CreateByRule(GetPath(), GENERIC_WRITE, 0, OPEN_EXISTING, 0, &error);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) ThrowWin32(error);
  SYSTEMTIME now;
  GetSystemTime(&now);
  FILETIME stamp{};
  SystemTimeToFileTime(&now, &stamp);
  // Access and write time get the same stamp; the null keeps the creation time.
  const BOOL ok = SetFileTime(handle, nullptr, &stamp, &stamp);
  error = GetLastError();
  CloseHandle(handle);
  if (!ok) ThrowWin32(error);
}

bool CVyrPathWin32::IsUtcFileSystem(const CVyrBSTR& path) {
  char16_t wideName[kFileSystemNameSize] = {};
  char narrowName[kFileSystemNameSize] = {};
  CVyrBSTR name;
  if (HasDriveLetter(path)) {
    // Only the root of the drive is asked about: "D:\dir\f" gives "D:\".
    const char root[4] = {static_cast<char>(path.GetAt(0)), ':', '\\', 0};
    if (!GetVolumeInformationA(root, nullptr, 0, nullptr, nullptr, nullptr, narrowName,
                               kFileSystemNameSize)) {
      return true;
    }
    name = CVyrBSTR(narrowName);
  } else if (IsUncText(path)) {
    // Built without a probe, so the object merely splits the text and does not touch the share.
    const CVyrPathWin32 unc(path, false);
    const CVyrBSTR root = unc.GetShareRoot();
    if (root.IsEmpty()) return true;
    if (UseWideCalls()) {
      if (!GetVolumeInformationW(LongText(root).GetText(), nullptr, 0, nullptr, nullptr, nullptr,
                                 wideName, kFileSystemNameSize)) {
        return true;
      }
      name = CVyrBSTR(wideName);
    } else {
      if (!GetVolumeInformationA(root.GetCString().GetText(), nullptr, 0, nullptr, nullptr,
                                 nullptr, narrowName, kFileSystemNameSize)) {
        return true;
      }
      name = CVyrBSTR(narrowName);
    }
  } else {
    // Text with neither a drive nor a UNC start ends up here; a null root asks about the volume of
    // the current directory.
    if (!GetVolumeInformationA(nullptr, nullptr, 0, nullptr, nullptr, nullptr, narrowName,
                               kFileSystemNameSize)) {
      return true;
    }
    name = CVyrBSTR(narrowName);
  }
  for (const char16_t* utc : kUtcFileSystems) {
    // Compares the first four characters without regard to case. A shorter name such as "FAT"
    // fails the length test, and "FAT32" matches no entry, so both lead to false.
    if (name.GetLength() >= 4 && name.CompareNoCase(utc, 4) == 0) return true;
  }
  return false;
}

namespace {

// Shifts a last-write time between the volume's local form and UTC; sign +1 reads, -1 writes.
std::uint64_t CorrectVolumeTime(const CVyrBSTR& path, std::uint64_t time, int sign) {
  if (CVyrPathWin32::IsUtcFileSystem(path)) return time;
  TIME_ZONE_INFORMATION zone{};
  const DWORD id = GetTimeZoneInformation(&zone);
  // Without a daylight period, or when the query fails, there is no seasonal hour to correct.
  if (id == TIME_ZONE_ID_UNKNOWN || id == TIME_ZONE_ID_INVALID) return time;
  const FILETIME utc = ToFileTime(time);
  FILETIME local{};
  if (!FileTimeToLocalFileTime(&utc, &local)) return time;
  // Windows converts local volume times with the offset in force now, not the one in force at the
  // stamp's date, so an hour is wrong when the two seasons differ. The tests below cancel out when
  // they agree. Reading in summer adds an hour to a winter stamp, and reading in winter takes one
  // from a summer stamp; writing swaps the two values and so reverses both shifts.
  const std::uint64_t later = sign > 0 ? kOneHour : 0;
  const std::uint64_t earlier = sign > 0 ? 0 : kOneHour;
  std::uint64_t result = time;
  if (id == TIME_ZONE_ID_DAYLIGHT) result = result + later - earlier;
  if (CVyrPathWin32::IsDaylightTime(FromFileTime(local), zone)) result = result + earlier - later;
  return result;
}

}  // namespace

std::uint64_t CVyrPathWin32::FromVolumeTime(const CVyrBSTR& path, std::uint64_t time) {
  return CorrectVolumeTime(path, time, +1);
}

std::uint64_t CVyrPathWin32::ToVolumeTime(const CVyrBSTR& path, std::uint64_t time) {
  return CorrectVolumeTime(path, time, -1);
}

bool CVyrPathWin32::IsDaylightTime(std::uint64_t localTime, const TIME_ZONE_INFORMATION& zone) {
  // A zone without rules (month 0) has no daylight period.
  if (!IsValidRule(zone.DaylightDate) || !IsValidRule(zone.StandardDate)) return false;
  const FILETIME stamp = ToFileTime(localTime);
  SYSTEMTIME parts{};
  if (!FileTimeToSystemTime(&stamp, &parts)) return false;
  const bool leap = IsLeapYear(parts.wYear);
  const int day = DayOfYear(parts.wMonth, parts.wDay, leap);
  // The stamp's own day and weekday are the known point from which both transition days of its
  // year are worked out.
  const int start = TransitionDay(zone.DaylightDate, leap, day, parts.wDayOfWeek);
  const int end = TransitionDay(zone.StandardDate, leap, day, parts.wDayOfWeek);
  if (start > end) return false;
  // On the two days of change the hour decides. With a start hour of 2, 01:59 is still standard
  // time and 02:00 is daylight time; on the last day, hours below the standard rule's hour still
  // count as daylight.
  if (day == start) return parts.wHour >= zone.DaylightDate.wHour;
  if (day == end) return parts.wHour < zone.StandardDate.wHour;
  return day > start && day < end;
}

}  // namespace Vyr
